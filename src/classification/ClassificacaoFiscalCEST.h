// The CEST correction: the classifications whose CEST is not permitted for
// their NCM, each with a suggested CEST that the user may change (typed, or
// chosen among the CESTs the NCM permits) and a mark; "&Aplicar Correção"
// writes the marked suggestions, each classification committed by itself.
//
// The list is read once, when the dialog opens (and again after applying):
// marks and suggestions stay while lookups opened from the dialog come and go.
// The list's "CEST" button creates it, runs it modally and releases it.
#pragma once

#include <framework/Filter5.h>

#include <memory>

namespace Ui {
class TF_Classificacao_Fiscal_CEST;
}
namespace data {
class DataSource;
class Query;
class UpdateSql;
} // namespace data
namespace ui {
class SpeedButton;
}

namespace classification {

class TF_Classificacao_Fiscal_CEST : public framework::TFilter5 {
    Q_OBJECT
public:
    explicit TF_Classificacao_Fiscal_CEST(QWidget *owner = nullptr);
    ~TF_Classificacao_Fiscal_CEST() override;

    // The first activation reads the list; without divergences it says so
    // and closes the dialog.
    void FormActivate();
    // Writes every marked row's suggestion after the user confirms, then
    // reads the list again.  An error stops the run: the rows written before
    // it stay written, the user is warned and the error is reported.
    void btnAtualizarClick();
    // The suggestion cell's button: the lookup of the CESTs permitted for the
    // row's NCM; the chosen code becomes the row's suggestion.
    void grdCESTTBCestSugeridoPropertiesButtonClick();
    void b_SelecionarTodosEtqOVClick();
    void b_DesmarcarTodosEtqOvClick();
    void b_InverterSelecaoEtqOVClick();

protected:
    void showEvent(QShowEvent *event) override;
    void retranslate() override;

private:
    bool carregaDivergencias();
    QString pesquisaCEST();
    QString abrePesquisa(const QString &statement);
    // 'M' marks every row, 'D' unmarks it, 'I' inverts its mark.
    void marcaRegistros(char modo);
    void aplicaCorrecoes();
    // "Aguarde!! " over the whole dialog while the list is read, or in its
    // place in the bottom strip.
    void mostraAguarde(bool sobreTudo);
    void escondeAguarde();
    void zeraProgresso();

    std::unique_ptr<Ui::TF_Classificacao_Fiscal_CEST> ui_;
    QWidget *body_;
    data::Query *Q_CEST_NCM;
    data::UpdateSql *upd_CEST_NCM;
    data::DataSource *DS_CEST_NCM;
    ui::SpeedButton *btnAtualizar;
    bool activated_ = false;
    bool noUpdate_ = false;
};

// The list's "CEST" button: creates the dialog, runs it modally and
// releases it, also when it fails.
void corrigeCest(QWidget *owner);

} // namespace classification
