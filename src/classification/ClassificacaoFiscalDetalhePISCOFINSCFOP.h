// The PIS/COFINS-by-CFOP editors: one form configured twice, for the
// variations of sales to legal persons and to final consumers or natural
// persons.  The twins differ only in their list, caption and rate boxes
// (numeric edits with four decimals for legal persons, plain edit boxes for
// natural persons).
#pragma once

#include <framework/DetailGrid2.h>

#include <functional>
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
class TF_ClassificacaoFiscalDetalhePISCOFINSCFOP;
}
class QLineEdit;
class QToolButton;

namespace classification {

// "O" when a PIS/COFINS situation requires a non-taxed revenue nature, "N"
// otherwise (the detail form's obrigaNaturezaReceitaNTributada).
using RegraNaturezaReceita = std::function<QString(const QString &codigoSituacao)>;

// Enables a revenue-nature box and its search button when the situation asks
// for a nature (buttonAllowed false keeps the button disabled); otherwise
// greys both and runs clear.  Returns whether a nature is asked for.
bool aplicaRegraNatureza(const RegraNaturezaReceita &regra, const QString &situacao, QWidget *edit,
                         QWidget *button, bool buttonAllowed, const std::function<void()> &clear);

class PisCofinsCfopEditor : public framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    enum class Pessoa { Juridica, Fisica };

    ~PisCofinsCfopEditor() override;

    Pessoa pessoa() const { return pessoa_; }

    void FormShow(QObject *sender) override;
    void b_CFOPClick();
    void dbEdtCFOPExit();
    void b_situacaoIpiClick();
    // The situation must belong to the operation (entry or exit) of the
    // row's CFOP.
    void dbEdtSituacaoTribExit();
    void BNatuReceNTClick();
    void DBEdtNatuReceNTExit();
    void btnObservacaoPisCofinsClick();
    void dbeObservacaoPisCofinsExit();
    // The revenue-nature box is enabled exactly when the situation requires
    // a nature; otherwise the row's nature is cleared.
    void desabilitaCampos();

protected:
    // source: the list's data source; regra: the revenue-nature rule.
    PisCofinsCfopEditor(Pessoa pessoa, data::DataSource *source, RegraNaturezaReceita regra,
                        QWidget *owner);
    void retranslate() override;

private:
    dataui::DBEdit *dbEdtCFOP;
    dataui::DBEdit *dbEdtSituacaoTrib;
    QLineEdit *dbEdtAliquota; // PIS
    QLineEdit *DBEdit1;       // COFINS
    dataui::DBEdit *DBEdtNatuReceNT;
    dataui::DBEdit *dbeObservacaoPisCofins;
    dataui::DBLabel *dbtCFOP;
    dataui::DBLabel *dbtSituacaoTrib;
    dataui::DBLabel *DBTNatuReceNT;
    dataui::DBLabel *dbtObservacaoPisCofins;
    QToolButton *b_CFOP;
    QToolButton *b_situacaoIpi;
    QToolButton *BNatuReceNT;
    QToolButton *btnObservacaoPisCofins;
    QVariant value(const char *field) const;
    void setField(const char *field, const QVariant &value);
    void setRatesEnabled(bool enabled);
    // Steps that end the situation check, found or empty.
    void afterSituation();

    Pessoa pessoa_;
    std::unique_ptr<Ui::TF_ClassificacaoFiscalDetalhePISCOFINSCFOP> ui_;
    data::DataSource *source_;
    RegraNaturezaReceita regra_;
    framework::CodeField *cfop_;
    framework::CodeField *situacao_;
    framework::CodeField *natureza_;
    framework::CodeField *observacao_;
};

// The variations for sales to legal persons (list Q_CFOP_PIS_COFINS).
class TF_ClassificacaoFiscalDetalhePISCOFINSCFOP : public PisCofinsCfopEditor {
    Q_OBJECT
public:
    TF_ClassificacaoFiscalDetalhePISCOFINSCFOP(data::DataSource *source, RegraNaturezaReceita regra,
                                               QWidget *owner)
        : PisCofinsCfopEditor(Pessoa::Juridica, source, std::move(regra), owner) {}
};

// The variations for final consumers and natural persons (list
// Q_CFOP_PIS_COFINS_FISICA).
class TF_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica : public PisCofinsCfopEditor {
    Q_OBJECT
public:
    TF_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica(data::DataSource *source,
                                                     RegraNaturezaReceita regra, QWidget *owner)
        : PisCofinsCfopEditor(Pessoa::Fisica, source, std::move(regra), owner) {}
};

} // namespace classification
