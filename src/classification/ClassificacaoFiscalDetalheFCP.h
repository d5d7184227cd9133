// The FCP editor: enters or changes one row of the detail form's FCP list
// (one rate per state, optionally bound to an ICMS rate).
#pragma once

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
class TF_ClassificacaoFiscalDetalheFCP;
}
class QToolButton;

namespace classification {

class TF_ClassificacaoFiscalDetalheFCP : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // source: the detail form's DS_FundoCombatePobreza.
    TF_ClassificacaoFiscalDetalheFCP(data::DataSource *source, QWidget *owner);
    ~TF_ClassificacaoFiscalDetalheFCP() override;

    void FormShow(QObject *sender) override;
    void b_UFClick();
    // The state's name, empty (and no message) for a state that does not exist.
    void dbdtUFExit();

protected:
    void retranslate() override;

private:
    dataui::DBEdit *dbdtUF;
    dataui::DBEdit *dbeAliquotaFCP;
    dataui::DBEdit *dbeAliquotaICMS;
    dataui::DBLabel *dbt_NomeEstado;
    QToolButton *b_UF;
    std::unique_ptr<Ui::TF_ClassificacaoFiscalDetalheFCP> ui_;
    data::DataSource *source_;
    framework::CodeField *uf_;
};

} // namespace classification
