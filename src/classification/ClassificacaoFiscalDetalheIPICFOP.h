// The IPI-by-CFOP editor: enters or changes one IPI variation of the detail
// form's list (CFOP, IPI situation, type of taxation, rate, observation).
#pragma once

#include <framework/DetailGrid2.h>

#include <memory>

namespace data {
class DataSource;
}
namespace framework {
class CodeField;
}
namespace Ui {
class TF_Classificacao_Fiscal_Detalhe_IPI_CFOP;
}

namespace classification {

class EstadoIpi;

class TF_Classificacao_Fiscal_Detalhe_IPI_CFOP : public framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    // source: the detail form's DS_IPI_CFOP; estado: the zero-rate flag the
    // detail form shares with this editor.
    TF_Classificacao_Fiscal_Detalhe_IPI_CFOP(data::DataSource *source, EstadoIpi *estado,
                                             QWidget *owner);
    ~TF_Classificacao_Fiscal_Detalhe_IPI_CFOP() override;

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
    EstadoIpi *estado_;
    framework::CodeField *cfop_;
    framework::CodeField *situacao_;
};

} // namespace classification
