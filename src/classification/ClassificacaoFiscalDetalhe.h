// The classification detail form: edits the list's current classification
// (every data-aware control is bound to the list's data source) together with
// the child lists that hang on it, and the rules of its IPI page.
#pragma once

#include <framework/DetailGrid2.h>
#include <framework/DetailGrid5.h>

#include "Regras.h"

#include <QPointer>

#include <functional>

#include <memory>

namespace data {
class DataSource;
class Query;
class UpdateSql;
} // namespace data
namespace dataui {
class Grid;
}
namespace framework {
class CodeField;
}
namespace ui {
class LocalMenu;
class SpeedButton;
} // namespace ui
namespace Ui {
class TF_Classificacao_Fiscal_Detalhe;
}
class QWidget;

namespace classification {

class PisCofinsRegra;

class TF_Classificacao_Fiscal_Detalhe : public framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    // source is the list's data source (DS_Classificacao_Fiscal).
    TF_Classificacao_Fiscal_Detalhe(data::DataSource *source, QWidget *owner);
    ~TF_Classificacao_Fiscal_Detalhe() override;

    // ---- what the list asks of the record's form -----------------------------------
    // Posts the child rows being entered or changed (their own checks may
    // refuse, with data::Abort).
    void gravaLinhasPendentes();
    // Whether the IPI rate box shows zero (also when empty).
    bool aliquotaIpiZero() const;
    // Shows a refusal of the record's rules: its box, then the page where
    // the field it concerns lives, with the focus in it; throws data::Abort.
    [[noreturn]] void recusa(const Recusa &r);

    // "O" when the output PIS/COFINS situation with that code requires a
    // non-taxed revenue nature, "N" otherwise.
    QString obrigaNaturezaReceitaNTributada(const QString &codigoSituacaoPisCofins);
    // Refreshes the revenue-nature fields: "J" legal person, "F" natural
    // person, "T" both.
    void desabilitaCampos(const QString &vTipo);
    void habilitaFormaCalculoDifal(bool enabled);

    // ---- handlers ---------------------------------------------------------------
    void FormShow(QObject *sender) override;
    bool FormClose() override;
    void FormActivate() override;
    // The IPI situation check (leaving dbEdtSituacaoTrib).
    void dbEdtSituacaoTribExit();
    void b_situacaoIpiClick();
    // The PIS/COFINS situation checks (leaving DBEdtSituacaoTribPISCOFINS,
    // DBEdtSituacaoTribPISCOFINSFisica).
    void DBEdtSituacaoTribPISCOFINSExit();
    void DBEdtSituacaoTribPISCOFINSFisicaExit();
    // The lookup of the CESTs permitted for the record's NCM; a cancel
    // clears the CEST.
    void btnCestClick();
    // The type-of-taxation rule.
    void cxDBRadioGroup1PropertiesChange();
    void B_NovoIPIClick();
    void B_ModificaIPIClick();
    void B_ExcluiIPIClick();
    void b_NovoClienteClick();
    void B_ExcluiClienteClick();
    void Q_IPI_CFOPAfterInsert();
    void Q_IPI_CFOPBeforePost();
    void Q_ClienteSuspensaoAfterInsert();
    // The FCP rows: the editor's buttons (nothing while disabled), the row
    // checks and the write after each posted row.
    void btnIncluirFundoCombatePobrezaClick();
    void btnAlteraFundoCombatePobrezaClick();
    void btnExcluiFundoCombatePobrezaClick();
    void Q_FundoCombatePobrezaBeforePost();
    // The PIS/COFINS variations per CFOP (legal and natural persons) and per
    // client: the editors' buttons and the checks of a row being posted.
    void BInserirPisCofinsCfopClick();
    void BEditPisCofinsCfopClick();
    void BExcluirPisCofinsCfopClick();
    void btnIncluirCfopFisicaClick();
    void btnAlteraCfopFisicaClick();
    void btnExcluirCfopFisicaClick();
    void btnIncluiVariacaoClienteClick();
    void btnAlteraVariacaoClienteClick();
    void btnExcluiVariacaoClienteClick();
    void Q_CFOP_PIS_COFINSBeforePost();
    void Q_CFOP_PIS_COFINS_FISICABeforePost();
    void Q_ClientePisCofinsBeforePost();
    void Q_FundoCombatePobrezaAfterPost();

protected:
    void retranslate() override;

private:
    void buildChildLists();
    void createEditors();
    void openChildLists();
    void closeChildLists();
    // Saves the record when it is being edited or inserted and puts it back
    // into edit state (a child row then finds its classification written).
    void saveRecordFirst();
    // The three buttons of a child list: its local menu (items acting only
    // while their button is enabled) and the double click that changes.
    ui::LocalMenu *wireChildList(QWidget *part, const char *menuName,
                                 const char *const itemNames[3], ui::SpeedButton *const buttons[3],
                                 dataui::Grid *grid, const std::function<void()> handlers[3]);
    // The insert, change and delete of a list edited by a TF_DetailGrid2
    // editor, and of one edited by a TF_DetailGrid5 editor (the latter do
    // nothing while their button is disabled).
    void childInsert(framework::TF_DetailGrid2 *editor, data::Query &q);
    void childChange(framework::TF_DetailGrid2 *editor, data::Query &q);
    void childDelete(framework::TF_DetailGrid2 *editor, data::Query &q);
    enum class ChildAction { Insert, Change, Delete };
    void childAction5(ui::SpeedButton *button, framework::TF_DetailGrid5 *editor, data::Query &q,
                      ChildAction action);
    // The checks of a PIS/COFINS-by-CFOP row of either kind of buyer.
    void pisCofinsCfopBeforePost(data::Query &q, framework::TF_DetailGrid2 *editor,
                                 const QString &table, const QString &key);
    // Read-only controls for a user who may not change the record.
    void setControlsReadOnly(bool readOnly);
    QVariant recordId() const;

    std::unique_ptr<Ui::TF_Classificacao_Fiscal_Detalhe> ui_;
    data::DataSource *source_;
    framework::CodeField *situacaoIpi_;
    // The general PIS/COFINS rule of each kind of buyer.
    PisCofinsRegra *pessoaJuridica_ = nullptr;
    PisCofinsRegra *pessoaFisica_ = nullptr;
    bool readOnly_ = false;
    // The zero-rate flag of the IPI situation looked up last, shared with
    // the IPI-by-CFOP editor.
    EstadoIpi estadoIpi_;
    Consultas consultas_ = consultasDoBanco();

    // The child lists of the record.
    data::Query *Q_IPI_CFOP;
    data::UpdateSql *Updt_IPI_CFOP;
    data::DataSource *DS_IPI_CFOP;
    data::Query *Q_ClienteSuspensao;
    data::UpdateSql *Upd_ClienteSuspensao;
    data::DataSource *DS_ClienteSuspensao;
    data::Query *Q_CFOP_PIS_COFINS;
    data::UpdateSql *Upd_CFOP_PIS_COFINS;
    data::DataSource *DS_CFOP_PIS_COFINS;
    data::Query *Q_CFOP_PIS_COFINS_FISICA;
    data::UpdateSql *upd_CFOP_PIS_COFINS_FISICA;
    data::DataSource *ds_CFOP_PIS_COFINS_FISICA;
    data::Query *Q_ClientePisCofins;
    data::UpdateSql *UPD_ClientePisCofins;
    data::DataSource *DS_ClientePisCofins;
    data::Query *Q_FundoCombatePobreza;
    data::UpdateSql *UPD_FundoCombatePobreza;
    data::DataSource *DS_FundoCombatePobreza;
    data::Query *Q_Utrib;
    data::DataSource *DS_Utrib;

    // The local menus of the lists.
    ui::LocalMenu *ppmSuspensaoIpi;
    ui::LocalMenu *ppmFundoCombatePobreza;
    ui::LocalMenu *ppmVariacaoPisCofins;
    ui::LocalMenu *ppmVariacaoPisCofinsFisica;
    ui::LocalMenu *ppVariacaoClientes;

    // The editors of the child lists, created with the form.
    QPointer<framework::TF_DetailGrid2> F_IPI_CFOP;
    QPointer<framework::TF_DetailGrid2> F_ClassificacaoFiscalDetalhePISCOFINSCFOP;
    QPointer<framework::TF_DetailGrid2> F_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica;
    QPointer<framework::TF_DetailGrid5> F_ClassificacaoFiscalDetalheCliente;
    QPointer<framework::TF_DetailGrid5> F_ClassificacaoFiscalDetalheFCP;
};

} // namespace classification
