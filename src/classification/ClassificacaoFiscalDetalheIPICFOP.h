// The IPI-by-CFOP editor: enters or changes one IPI variation of the detail
// form's list (CFOP, IPI situation, type of taxation, rate, observation).
#pragma once

#include <framework/DetailGrid2.h>

#include <memory>

namespace data {
class DataSource;
}
namespace dataui {
class DBEdit;
class DBLabel;
class DBMemo;
class DBRadioGroup;
} // namespace dataui
namespace framework {
class CodeField;
}
namespace Ui {
class TF_Classificacao_Fiscal_Detalhe_IPI_CFOP;
}
class QLabel;
class QToolButton;

namespace classification {

class TF_Classificacao_Fiscal_Detalhe_IPI_CFOP : public framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    // source: the detail form's DS_IPI_CFOP.
    TF_Classificacao_Fiscal_Detalhe_IPI_CFOP(data::DataSource *source, QWidget *owner);
    ~TF_Classificacao_Fiscal_Detalhe_IPI_CFOP() override;

    dataui::DBEdit *dbEdtCFOP;
    dataui::DBEdit *dbEdtSituacaoTrib;
    dataui::DBRadioGroup *rdTipoTrib;
    dataui::DBEdit *dbEdtAliquota;
    dataui::DBMemo *DBMemo1;
    dataui::DBLabel *dbtCFOP;
    dataui::DBLabel *dbtSituacaoTrib;
    QLabel *lblAliquota;
    QLabel *lblPorcentagem;
    QToolButton *b_CFOP;
    QToolButton *b_situacaoIpi;

    void FormShow(QObject *sender) override;
    void b_CFOPClick();
    void dbEdtCFOPExit();
    void b_situacaoIpiClick();
    // The IPI situation check: an empty code is refused silently.
    void dbEdtSituacaoTribExit();
    // The type-of-taxation rule: the rate is shown only for "Tributado"
    // without the zero-rate flag, and zeroed for "Isento", "Outros" or the flag.
    void cxDBRadioGroup1PropertiesChange();

protected:
    void retranslate() override;

private:
    std::unique_ptr<Ui::TF_Classificacao_Fiscal_Detalhe_IPI_CFOP> ui_;
    data::DataSource *source_;
    framework::CodeField *cfop_;
    framework::CodeField *situacao_;
};

} // namespace classification
