// The general PIS/COFINS rule of one kind of buyer (legal person, or final
// consumer / natural person) on the classification detail form: the
// situation, the two rates, the non-taxed revenue nature and the
// observation, with their checks and lookups. The form builds one for each
// kind from a table of names; the two differ in nothing else.
#pragma once

#include "ClassificacaoFiscalDetalhePISCOFINSCFOP.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

namespace data {
class Query;
}
namespace framework {
class CodeField;
}

namespace classification {

class PisCofinsRegra : public QObject {
    Q_OBJECT
public:
    // Object names of the controls and names of the record's fields.
    struct Nomes {
        const char *tipo; // "J" or "F", passed to desabilitaCampos
        const char *editSituacao, *botaoSituacao, *editAliquotaPis, *editAliquotaCofins;
        const char *editNatureza, *botaoNatureza, *editObservacao, *botaoObservacao;
        const char *situacao, *descricaoSituacao, *aliquotaPis, *aliquotaCofins;
        const char *idNatureza, *descNatureza, *idObservacao, *descObservacao;
        const char *codigoNatureza;
    };
    static const Nomes PessoaJuridica;
    static const Nomes PessoaFisica;

    struct Form {
        std::function<data::Query *()> record; // the classification record
        std::function<void(const QString &)> desabilitaCampos;
        std::function<bool()> readOnly;
    };

    // Finds the controls by name under body.
    PisCofinsRegra(const Nomes &nomes, QWidget *body, Form form, QObject *parent);
    ~PisCofinsRegra() override;

    // The checks run on leaving each field (a refusal throws data::Abort).
    void checkSituacao();
    void checkNatureza();
    void checkObservacao();
    // The revenue-nature box and its button: enabled when rule asks a nature
    // of the record's situation (the button only when buttonAllowed);
    // otherwise greyed, and the record's nature cleared.
    void refreshNatureza(const RegraNaturezaReceita &rule, bool buttonAllowed);
    const char *tipo() const { return nomes_.tipo; }

    framework::CodeField *situacao() const { return situacao_; }
    framework::CodeField *natureza() const { return natureza_; }
    framework::CodeField *observacao() const { return observacao_; }

private:
    QVariant situacaoCode() const;
    void setField(const char *name, const QVariant &value);
    void setRatesEnabled(bool enabled);

    const Nomes &nomes_;
    Form form_;
    QPointer<QWidget> aliquotaPis_;
    QPointer<QWidget> aliquotaCofins_;
    QPointer<QWidget> editNatureza_;
    QPointer<QAbstractButton> botaoNatureza_;
    framework::CodeField *situacao_;
    framework::CodeField *natureza_;
    framework::CodeField *observacao_;
};

} // namespace classification
