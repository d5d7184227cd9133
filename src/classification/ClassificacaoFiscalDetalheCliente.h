// The per-client PIS/COFINS variation editor: one client's own situation,
// rates, revenue nature and observation on a classification.
#pragma once

#include "ClassificacaoFiscalDetalhePISCOFINSCFOP.h"

#include <framework/DetailGrid5.h>

#include <memory>

namespace data {
class DataSource;
}
namespace dataui {
class DBEdit;
class DBLabel;
} // namespace dataui
namespace framework {
class CodeField;
}
namespace Ui {
class TF_ClassificacaoFiscalDetalheCliente;
}
class QToolButton;

namespace classification {

class TF_ClassificacaoFiscalDetalheCliente : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // source: the detail form's DS_ClientePisCofins; regra: the
    // revenue-nature rule evaluated on the row's situation.
    TF_ClassificacaoFiscalDetalheCliente(data::DataSource *source, RegraNaturezaReceita regra,
                                         QWidget *owner);
    ~TF_ClassificacaoFiscalDetalheCliente() override;

    // The statement of the last lookup opened and what it returned.
    QString SQL;
    QVariant Result;

    void FormShow(QObject *sender) override;
    void btnClienteClick();
    void dbeClienteExit();
    void btnSituacaoTributariaClick();
    void dbeSituacaoTributariaExit();
    void btnNaturezaReceitaClick();
    void dbeNaturezaReceitaExit();
    void btnObsPisCofinsClick();
    void dbeObsPisCofinsExit();

protected:
    void retranslate() override;

private:
    dataui::DBEdit *dbeCliente;
    dataui::DBEdit *dbeSituacaoTributaria;
    dataui::DBEdit *dbeAliquotaPis;
    dataui::DBEdit *dbeAliquotaCofins;
    dataui::DBEdit *dbeNaturezaReceita;
    dataui::DBEdit *dbeObsPisCofins;
    dataui::DBLabel *dbtCliente;
    dataui::DBLabel *dbtSituacaoTributaria;
    dataui::DBLabel *dbtNaturezaReceita;
    dataui::DBLabel *dbetObsPisCofins;
    QToolButton *btnCliente;
    QToolButton *btnSituacaoTributaria;
    QToolButton *btnNaturezaReceita;
    QToolButton *btnObsPisCofins;
    QVariant value(const char *field) const;
    void setField(const char *field, const QVariant &value);
    // The lookup of a search handler: SQL and Result remembered.
    QVariant pesquisaGuardada(const QString &sql);
    // The revenue-nature box by the rule on the row's situation.
    void naturezaPelaSituacao();

    std::unique_ptr<Ui::TF_ClassificacaoFiscalDetalheCliente> ui_;
    data::DataSource *source_;
    RegraNaturezaReceita regra_;
    framework::CodeField *cliente_;
    framework::CodeField *situacao_;
    framework::CodeField *natureza_;
    framework::CodeField *observacao_;
};

} // namespace classification
