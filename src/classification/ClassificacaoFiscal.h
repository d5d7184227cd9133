// The register of fiscal classifications: the module's main list form.
#pragma once

#include <framework/EntryGrid2.h>

#include <memory>

namespace data {
class DataSource;
class Query;
class UpdateSql;
} // namespace data

namespace dataui {
struct RowStyle;
}

namespace classification {

class SituacaoNcm;
class TF_Classificacao_Fiscal_Detalhe;
class TF_ClassificacaoFiscalDetalheGeracaoFCP;

// The 34 columns of BRAXO_FIS.CLASSIFICACAO_FISCAL in the order the module
// writes them.
const QStringList &classificationColumns();

class TF_Classificacao_Fiscal : public framework::TF_EntryGrid2 {
    Q_OBJECT
public:
    explicit TF_Classificacao_Fiscal(QWidget *owner = nullptr);
    ~TF_Classificacao_Fiscal() override;

    void FormDestroy() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void DBGrid1DblClick();
    void B_FundoCombatePobrezaClick();
    void btnCESTClick();
    void btnNCMClick();
    void Q_Classificacao_FiscalAfterInsert();
    // The record rules: a refusal shows its message and throws data::Abort.
    void Q_Classificacao_FiscalBeforePost();
    void Q_Classificacao_FiscalAfterOpen();

    // The detail form, built when first asked for.
    TF_Classificacao_Fiscal_Detalhe *detalhe();
    // The FCP generation form of this list, built when first asked for (null
    // once released).
    TF_ClassificacaoFiscalDetalheGeracaoFCP *geracaoFcp();

protected:
    void retranslate() override;
    void showEvent(QShowEvent *event) override;

private:
    // Creates the record's form over the list's data source.
    void criaDetalhe();
    // Widths of the list's columns: each at least as wide as its title and
    // its design width, the description taking what the grid has left.
    void fitColumns();
    // Colours the rows whose NCM expired or is not in the official list.
    dataui::RowStyle estiloNcm(int row) const;

    data::Query *Q_Classificacao_Fiscal;
    data::UpdateSql *Upd_Classificacao_Fiscal;
    data::DataSource *DS_Classificacao_Fiscal;
    dataui::Grid *DBGrid1;
    ui::SpeedButton *B_FundoCombatePobreza;
    ui::SpeedButton *btnCEST;
    ui::SpeedButton *btnNCM;
    TF_Classificacao_Fiscal_Detalhe *detalhe_ = nullptr;
    QPointer<TF_ClassificacaoFiscalDetalheGeracaoFCP> geracaoFcp_;
    bool geracaoFcpCriada_ = false;
    std::unique_ptr<SituacaoNcm> situacaoNcm_;
};

// The current list form (null when none is alive).
extern QPointer<TF_Classificacao_Fiscal> F_Classificacao_Fiscal;

} // namespace classification
