// The NCM table update: refreshes the module's copy of the official NCM list
// from the fiscal web service, then shows on page 1 the NCMs in force that no
// classification carries ("Incluir") and the classifications whose NCM
// validity differs ("Atualizar"), and on page 2 the materials and products
// whose classification's NCM has expired, each with a suggested replacement.
// "&Aplicar Correção" applies the marked rows of the page shown.
//
// The refresh and the lists are read once, when the dialog opens (and the
// lists again after applying): marks and suggestions stay while the lookup of
// a suggestion comes and goes.  The list's "NCM" button creates the dialog,
// runs it modally and releases it.
#pragma once

#include <framework/Filter5.h>

#include <memory>

namespace Ui {
class TF_Classificacao_Fiscal_Atualiza_NCM;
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

class ImportacaoNCM;

class TF_Classificacao_Fiscal_Atualiza_NCM : public framework::TFilter5 {
    Q_OBJECT
public:
    explicit TF_Classificacao_Fiscal_Atualiza_NCM(QWidget *owner = nullptr);
    ~TF_Classificacao_Fiscal_Atualiza_NCM() override;

    // The first activation: the refresh from the service, then both lists.
    void FormActivate();
    void btnAtualizarClick();
    void b_SelecionarTodosEtqOVClick();
    void b_DesmarcarTodosEtqOvClick();
    void b_InverterSelecaoEtqOVClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void retranslate() override;

private:
    void atualizaTabelaNCM();
    void carregaListas();
    void pgnAtualizaNCMChange();
    void aplicaCorrecaoNCM();
    void aplicaCorrecaoExpirados();
    void aplica(bool paginaNCM);
    void marcaRegistros(char modo);
    void grdNCMExpiradoDBBandedTBClassificacaooFiscalSugeridoPropertiesButtonClick();
    void grdNCMExpiradoDBBandedTBClassificacaooFiscalSugeridoPropertiesValidate();
    void Q_NCM_ExpiradoBeforePost();
    void sugereClassificacao(const QVariant &id, bool post);
    QString pesquisaClassificacao();
    QString abrePesquisa(const QString &statement);
    data::Query &listaAtiva() const;
    void mostraAguarde();
    void escondeAguarde();
    void zeraProgresso();

    std::unique_ptr<Ui::TF_Classificacao_Fiscal_Atualiza_NCM> ui_;
    QWidget *body_;
    data::Query *Q_NCM_Divergente;
    data::Query *Q_NCM_Expirado;
    data::UpdateSql *upd_NCM_Divergente;
    data::UpdateSql *upd_NCM_Expirado;
    data::DataSource *DS_NCM_Divergente;
    data::DataSource *DS_NCM_Expirado;
    ImportacaoNCM *importacao_;
    ui::SpeedButton *btnAtualizar;
    bool activated_ = false;
    bool noUpdate_ = false;
};

// The list's "NCM" button: creates the dialog, runs it modally and releases
// it, also when it fails.
void atualizaTabelaNcm(QWidget *owner);

} // namespace classification
