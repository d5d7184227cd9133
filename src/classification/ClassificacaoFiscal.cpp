/*
 * Runs the classification list: a query with cached updates feeds a read-only grid, while new,
 * changed and deleted records go through a detail form working on the same query. The query's
 * events carry the record logic: opening loads the NCM data for the row colours, inserting fills
 * the key and the defaults, and posting saves pending child rows and then checks the rules. The
 * detail form and the FCP window are built on first use and deleted in FormDestroy.
 */
#include "ClassificacaoFiscal.h"

#include "ClassificacaoFiscalAtualizaNCM.h"
#include "ClassificacaoFiscalCEST.h"
#include "ClassificacaoFiscalDetalhe.h"
#include "ClassificacaoFiscalDetalheGeracaoFCP.h"
#include "ListaSql.h"
#include "Recusas.h"
#include "SituacaoNcm.h"

#include <framework/UserRights.h>
#include <module/Module.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <data/Transaction.h>
#include <data/UpdateSql.h>
#include <dataui/DBNumEdit.h>
#include <dataui/DataControls.h>
#include <dataui/Grid.h>
#include <ui/ExitChecks.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/PageControl.h>
#include <ui/Prompts.h>

#include <algorithm>

#include <QHeaderView>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>

namespace classification {

// Set at the end of the constructor; as a QPointer it turns null by itself when the form is
// destroyed. A second form would replace the first here.
QPointer<TF_Classificacao_Fiscal> F_Classificacao_Fiscal;

namespace {

// Names and parameters come from the same list in the same order, so each value lands in its own
// column: "(ID_CLASSIFICACAO_FISCAL, DESCRICAO, ...)" pairs with "(:ID_CLASSIFICACAO_FISCAL,
// :DESCRICAO, ...)".
QStringList insertSql() {
    const QStringList &cols = classificationColumns();
    QStringList params;
    for (const QString &c : cols)
        params << u':' + c;
    return {QStringLiteral("INSERT /*PRG #1500*/ INTO BRAXO_FIS.CLASSIFICACAO_FISCAL"),
            u'(' + cols.join(QLatin1String(", ")) + u')', QStringLiteral("VALUES"),
            u'(' + params.join(QLatin1String(", ")) + u')'};
}

// Each column gives one line, such as "  DESCRICAO = :DESCRICAO", and every line but the last gets
// a comma, since SQL allows none before the where clause.
QStringList modifySql() {
    QStringList sets;
    for (const QString &c : classificationColumns())
        sets << QStringLiteral("  %1 = :%1").arg(c);
    QStringList lines{QStringLiteral("UPDATE /*PRG #1500*/ BRAXO_FIS.CLASSIFICACAO_FISCAL SET")};
    for (qsizetype i = 0; i < sets.size(); ++i)
        lines << sets[i] + (i + 1 < sets.size() ? QStringLiteral(",") : QString());
    // The row is found by the OLD_ parameter because the SET list also assigns the key, through
    // the parameter without that prefix.
    lines << QStringLiteral("where ID_CLASSIFICACAO_FISCAL = :OLD_ID_CLASSIFICACAO_FISCAL");
    return lines;
}

} // namespace

// The insert and update statements are both built from this list, so a column missing here is not
// saved by either. DESCRICAO_REDUZIDA is absent because it only serves the grid. The static list
// is built on the first call and the returned reference stays valid.
const QStringList &classificationColumns() {
    static const QStringList cols = {
        QStringLiteral("ID_CLASSIFICACAO_FISCAL"),
        QStringLiteral("DESCRICAO"),
        QStringLiteral("CODIGO_CLASSIFICACAO"),
        QStringLiteral("DESCRICAO_SIF"),
        QStringLiteral("CODIGO_NCM"),
        QStringLiteral("CODIGO_TIPO_TRIBUTACAO"),
        QStringLiteral("ALIQUOTA_IPI"),
        QStringLiteral("CODIGO_SITUACAO_IPI"),
        QStringLiteral("ISENCAO_PIS_COFINS"),
        QStringLiteral("CREDITO_PRESUMIDO_PIS_COFINS"),
        QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"),
        QStringLiteral("ALIQUOTA_PIS"),
        QStringLiteral("ALIQUOTA_COFINS"),
        QStringLiteral("ID_NATUREZA_RECEITA_PIS_COFINS"),
        QStringLiteral("ISENCAO_PIS_COFINS_FISICA"),
        QStringLiteral("CREDITO_PRESUMIDO_PC_FISICA"),
        QStringLiteral("CODIGO_SITUACAO_PC_FISICA"),
        QStringLiteral("ALIQUOTA_PIS_FISICA"),
        QStringLiteral("ALIQUOTA_COFINS_FISICA"),
        QStringLiteral("ID_NATUREZA_RECEITA_PC_FISICA"),
        QStringLiteral("ID_OBSERVACAO_PIS_COFINS"),
        QStringLiteral("ID_OBSERVACAO_PC_FISICA"),
        QStringLiteral("METODO_AJUSTE_PIS_COFINS_A"),
        QStringLiteral("METODO_AJUSTE_PIS_COFINS_B"),
        QStringLiteral("METODO_AJUSTE_PIS_COFINS_C"),
        QStringLiteral("CODIGO_CEST"),
        QStringLiteral("UNIDADE_TRIBUTAVEL"),
        QStringLiteral("CODIGO_IBGE"),
        QStringLiteral("DESCRICAO_IBGE"),
        QStringLiteral("UNIDADE_MEDIDA_IBGE"),
        QStringLiteral("INICIO_VIGENCIA"),
        QStringLiteral("FIM_VIGENCIA"),
        QStringLiteral("POSSUI_EXCECAO_REGRA_DIFAL"),
        QStringLiteral("FORMA_CALCULO_DIFAL"),
    };
    return cols;
}

TF_Classificacao_Fiscal::TF_Classificacao_Fiscal(QWidget *owner)
    : TF_EntryGrid2(owner) {
    setObjectName(QStringLiteral("F_Classificacao_Fiscal"));
    resize(882, 411);

    Q_Classificacao_Fiscal = new data::Query(module::kDataBase, this);
    Q_Classificacao_Fiscal->setObjectName(QStringLiteral("Q_Classificacao_Fiscal"));
    Q_Classificacao_Fiscal->setSqlText(QString::fromUtf8(kListaClassificacaoSql));
    Upd_Classificacao_Fiscal = new data::UpdateSql(this);
    Upd_Classificacao_Fiscal->setObjectName(QStringLiteral("Upd_Classificacao_Fiscal"));
    Upd_Classificacao_Fiscal->setInsertSql(insertSql());
    Upd_Classificacao_Fiscal->setModifySql(modifySql());
    Upd_Classificacao_Fiscal->setDeleteSql(
        {QStringLiteral("DELETE /*PRG #1500*/ FROM BRAXO_FIS.CLASSIFICACAO_FISCAL"),
         QStringLiteral("where ID_CLASSIFICACAO_FISCAL = :OLD_ID_CLASSIFICACAO_FISCAL")});
    // Posted rows stay in the query's cache, and the update object holds the three statements that
    // write them to the table.
    Q_Classificacao_Fiscal->setCachedUpdates(true);
    Q_Classificacao_Fiscal->setUpdateObject(Upd_Classificacao_Fiscal);
    Q_Classificacao_Fiscal->setAfterInsert(
        [this](data::Query &) { Q_Classificacao_FiscalAfterInsert(); });
    Q_Classificacao_Fiscal->setAfterOpen(
        [this](data::Query &) { Q_Classificacao_FiscalAfterOpen(); });
    Q_Classificacao_Fiscal->setBeforePost(
        [this](data::Query &) { Q_Classificacao_FiscalBeforePost(); });
    DS_Classificacao_Fiscal = new data::DataSource(Q_Classificacao_Fiscal, this);
    DS_Classificacao_Fiscal->setObjectName(QStringLiteral("DS_Classificacao_Fiscal"));

    DBGrid1 = new dataui::Grid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Classificacao_Fiscal);
    DBGrid1->setReadOnly(true);
    DBGrid1->setIndicator(true);
    // Must exist before the grid asks for a row style: estiloNcm uses this pointer without testing
    // it.
    situacaoNcm_ = std::make_unique<SituacaoNcm>();
    DBGrid1->setRowStyle([this](int row) { return estiloNcm(row); });
    // The order of these five columns is a contract: retranslate() and fitColumns() address them
    // by index, 0 to 4, with the description at 3. A column added or moved here has to be followed
    // there.
    DBGrid1->addColumn(QStringLiteral("ID_CLASSIFICACAO_FISCAL"), QString());
    DBGrid1->addColumn(QStringLiteral("CODIGO_CLASSIFICACAO"), QString(), 69);
    DBGrid1->addColumn(QStringLiteral("CODIGO_NCM"), QString(), 80);
    DBGrid1->addColumn(QStringLiteral("DESCRICAO_REDUZIDA"), QString(), 541);
    DBGrid1->addColumn(QStringLiteral("CODIGO_CEST"), QString(), 86);
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->column(i).setTitleAlignment(Qt::AlignCenter);
    setBody(DBGrid1);
    connect(DBGrid1, &dataui::Grid::titleClicked, this,
            ui::guardedSlot(this, [this](dataui::GridColumn *c) { OnCliqueTitulo(c); }));
    connect(DBGrid1, &dataui::Grid::rowDoubleClicked, this,
            ui::guardedSlot(this, [this] { DBGrid1DblClick(); }));

    B_Print->setVisible(false);
    ToolButton5->setVisible(false);
    ToolButton6->setVisible(false);
    // At least their design widths; wider when a language's caption needs it.
    B_FundoCombatePobreza = Panel_ToolBar->addButton(QStringLiteral("B_FundoCombatePobreza"));
    B_FundoCombatePobreza->setDesignWidth(201);
    btnCEST = Panel_ToolBar->addButton(QStringLiteral("btnCEST"));
    btnCEST->setDesignWidth(110);
    btnNCM = Panel_ToolBar->addButton(QStringLiteral("btnNCM"));
    btnNCM->setDesignWidth(110);
    Panel_ToolBar->addSeparator(QStringLiteral("ToolButton7"));
    connect(B_FundoCombatePobreza, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_FundoCombatePobrezaClick(); }));
    connect(btnCEST, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { btnCESTClick(); }));
    connect(btnNCM, &QToolButton::clicked, this, ui::guardedSlot(this, [this] { btnNCMClick(); }));

    MainTable = Q_Classificacao_Fiscal;
    F_Classificacao_Fiscal = this;
    // Comes last because it sets the titles of the grid columns and the texts of the three
    // buttons, all of which must exist by then.
    retranslate();
}

// The detail form and the FCP generation are built when first opened: the
// list shows without them.
TF_Classificacao_Fiscal_Detalhe *TF_Classificacao_Fiscal::detalhe() {
    if (!detalhe_)
        criaDetalhe();
    return detalhe_;
}

TF_ClassificacaoFiscalDetalheGeracaoFCP *TF_Classificacao_Fiscal::geracaoFcp() {
    // The flag limits the window to one construction. If the pointer is null while the flag is
    // set, null is returned, and B_FundoCombatePobrezaClick then does nothing.
    if (!geracaoFcp_ && !geracaoFcpCriada_) {
        geracaoFcpCriada_ = true;
        // The FCP generation belongs to the module's application object.
        module::ModuleApp *app = module::application();
        // With the main window as parent, Qt would not delete this window together with the list,
        // which is why FormDestroy deletes it explicitly. Without an application object the list
        // itself is the parent.
        geracaoFcp_ = new TF_ClassificacaoFiscalDetalheGeracaoFCP(Q_Classificacao_Fiscal,
                                                                  app ? app->mainWindow() : this);
    }
    return geracaoFcp_;
}

void TF_Classificacao_Fiscal::criaDetalhe() {
    // The detail form receives the list's own data source, so both show the same current record
    // and an edit there is an edit of this query.
    detalhe_ = new TF_Classificacao_Fiscal_Detalhe(DS_Classificacao_Fiscal, this);
}

TF_Classificacao_Fiscal::~TF_Classificacao_Fiscal() {
    // Runs in the destructor's body, while the query and data source still exist: Qt deletes a
    // widget's children later, in the base destructors.
    ui::guarded(this, [this] { FormDestroy(); });
}

void TF_Classificacao_Fiscal::retranslate() {
    TF_EntryGrid2::retranslate();
    setWindowTitle(tr("Classificação Fiscal - Tabela TIPI"));
    DBGrid1->column(0).setTitle(tr("Código"));
    DBGrid1->column(1).setTitle(tr("Classificação"));
    DBGrid1->column(2).setTitle(tr("NCM"));
    DBGrid1->column(3).setTitle(tr("Descrição"));
    DBGrid1->column(4).setTitle(tr("Código CEST"));
    B_FundoCombatePobreza->setText(tr("FCP - Fundo Combate Pobreza"));
    B_FundoCombatePobreza->setHint(
        tr("Insere os registros referentes ao Fundo de Combate a Pobreza "
           "por faixa de Código de Classificação"));
    btnCEST->setText(tr("CEST"));
    btnCEST->setHint(tr("Corrigir Códigos CEST Divergentes"));
    btnNCM->setText(tr("NCM"));
    btnNCM->setHint(tr("Atualizar tabela de NCM"));
    // Before the form is shown its viewport has no final width, so fitting is left to showEvent.
    // Once visible, a change of language can change the title widths, and the columns are fitted
    // again.
    if (isVisible())
        fitColumns();
}

void TF_Classificacao_Fiscal::showEvent(QShowEvent *event) {
    TF_EntryGrid2::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window,
    // and need no new setup. NO_Insert is read at this point, so it must be set before the form is
    // shown.
    if (!event->spontaneous()) {
        // The generation inserts rows: it needs the insert right, as "Novo" does.
        B_FundoCombatePobreza->setEnabled(!NO_Insert);
        fitColumns();
    }
}

// Gives the four fixed columns their widths first and leaves what remains to the description.
void TF_Classificacao_Fiscal::fitColumns() {
    QHeaderView *header = DBGrid1->horizontalHeader();
    const QFontMetrics digits(DBGrid1->font());
    // Design widths; the code shows up to six digits.
    const int design[] = {digits.horizontalAdvance(QStringLiteral("000000")) + 12, 69, 80, 0, 86};
    int others = 0;
    // Column 3 is left out, so its 0 in the design array is just a filler that keeps the indexes
    // aligned. The others take the larger of design width and title width, so a longer translated
    // title is not cut.
    for (int i : {0, 1, 2, 4}) {
        const int w = std::max(design[i], header->sectionSizeHint(i));
        DBGrid1->column(i).setWidth(w);
        others += w;
    }
    // The description fills the rest of the grid (the scroll bar's room
    // kept), so every column shows at the list's size.
    const int scrollBar = DBGrid1->verticalScrollBar()->isVisible()
                              ? 0
                              : DBGrid1->verticalScrollBar()->sizeHint().width();
    // A visible scroll bar has already narrowed the viewport and counts as 0; a hidden one has its
    // width reserved, so its later appearance does not push columns out. With a viewport of 860, a
    // hidden bar of 16 and 330 for the others, 514 remain.
    const int room = DBGrid1->viewport()->width() - scrollBar - others;
    // In a narrow window the room can be small or even negative; the title's width is then the
    // lower limit.
    DBGrid1->column(3).setWidth(std::max(room, header->sectionSizeHint(3)));
}

void TF_Classificacao_Fiscal::FormDestroy() {
    TF_EntryGrid2::FormDestroy();
    // The pointer is cleared after the deletion, so a second run of this method deletes nothing
    // twice.
    delete detalhe_;
    detalhe_ = nullptr;
    // The generation form goes with the list that created it: no window of
    // the module may outlive it when the host unloads the module.
    delete geracaoFcp_.data();
}

void TF_Classificacao_Fiscal::B_NovoClick() {
    // Returning before detalhe() also avoids building the detail form for a user who cannot
    // insert.
    if (NO_Insert)
        return;
    detalhe()->NovoRegistro(*Q_Classificacao_Fiscal);
}

void TF_Classificacao_Fiscal::B_AlteraClick() {
    TF_EntryGrid2::B_AlteraClick();
    // An empty list has no current record to hand to the detail form, so nothing opens.
    if (!Q_Classificacao_Fiscal->isEmpty())
        detalhe()->AlteraRegistro(*Q_Classificacao_Fiscal);
}

void TF_Classificacao_Fiscal::B_ExcluiClick() {
    TF_EntryGrid2::B_ExcluiClick();
    // Deleting needs both the right and a current record; the detail form, which receives the
    // query, carries out the deletion.
    if (NO_Delete)
        return;
    if (!Q_Classificacao_Fiscal->isEmpty())
        detalhe()->ExcluiRegistro(*Q_Classificacao_Fiscal);
}

void TF_Classificacao_Fiscal::DBGrid1DblClick() {
    if (!Q_Classificacao_Fiscal->isEmpty())
        detalhe()->AlteraRegistro(*Q_Classificacao_Fiscal);
}

// The user's rights are read first; a failure shows nothing.  Afterwards a
// change of the list left pending is cancelled.
void TF_Classificacao_Fiscal::B_FundoCombatePobrezaClick() {
    // This call builds the window on first use, so the member can be used directly below.
    if (!geracaoFcp())
        return;
    const framework::UserRights rights = framework::readUserRights();
    // The window is kept between clicks, so the rights just read are copied into it each time;
    // otherwise it would go on with those of its first opening.
    geracaoFcp_->NO_Insert = rights.noInsert;
    geracaoFcp_->NO_Update = rights.noUpdate;
    geracaoFcp_->NO_Delete = rights.noDelete;
    if (rights.noInsert) {
        ui::showWarning(tr("Usuário sem permissão para incluir registros."));
        return;
    }
    // Does not return until the window is closed, so the check for a pending edit below sees the
    // state it left behind.
    ui::runModal(geracaoFcp_);
    if (Q_Classificacao_Fiscal->isEditing())
        Q_Classificacao_Fiscal->cancel();
}

// The NCM update is opened from here once it exists.
void TF_Classificacao_Fiscal::btnCESTClick() {
    corrigeCest(this);
}
void TF_Classificacao_Fiscal::btnNCMClick() {
    atualizaTabelaNcm(this);
}

// Runs as soon as a row is inserted, before the user types. The key is drawn from the sequence at
// that moment, so a record cancelled afterwards leaves a gap in the numbers.
void TF_Classificacao_Fiscal::Q_Classificacao_FiscalAfterInsert() {
    data::Query &q = *Q_Classificacao_Fiscal;
    q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL"))
        .setValue(module::ProximoSequencial(QStringLiteral("BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL")));
    q.fieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")).setValue(1);
    // These flags start at 0 instead of null, so an untouched record is stored with definite
    // values.
    for (const char *flag :
         {"ISENCAO_PIS_COFINS", "CREDITO_PRESUMIDO_PIS_COFINS", "CREDITO_PRESUMIDO_PC_FISICA",
          "ISENCAO_PIS_COFINS_FISICA", "METODO_AJUSTE_PIS_COFINS_A", "METODO_AJUSTE_PIS_COFINS_B",
          "METODO_AJUSTE_PIS_COFINS_C", "POSSUI_EXCECAO_REGRA_DIFAL"})
        q.fieldByName(QString::fromLatin1(flag)).setValue(0);
    q.fieldByName(QStringLiteral("FORMA_CALCULO_DIFAL")).setValue(QStringLiteral("U"));
}

// The record's rules (Regras.h); a refusal shows its message, with the
// detail form's page and focus on the field it concerns, and throws
// data::Abort.
void TF_Classificacao_Fiscal::Q_Classificacao_FiscalBeforePost() {
    data::Query &q = *Q_Classificacao_Fiscal;
    // Pending child rows are posted first (their own rules may refuse).
    if (detalhe_)
        detalhe_->gravaLinhasPendentes();
    // A rate left at zero is stored as 0, not empty.
    if (detalhe_ && detalhe_->aliquotaIpiZero())
        q.fieldByName(QStringLiteral("ALIQUOTA_IPI")).setValue(0);
    // The rules read the query's values only now, after child rows are posted and a zero IPI rate
    // has been set, so they judge what will be stored. An empty result means the record is
    // accepted.
    if (const Resultado r = RegraClassificacao(consultasDoBanco()).verifica(valoresDe(q))) {
        // The post can also happen before a detail form was built; the refusal then goes to the
        // free function, with null in place of a form.
        if (detalhe_)
            detalhe_->recusa(*r);
        classification::recusa(*r, nullptr);
    }
    // The grid's description follows the record without a new read.
    q.fieldByName(QStringLiteral("DESCRICAO_REDUZIDA"))
        .setValue(q.fieldByName(QStringLiteral("DESCRICAO")).text().left(255));
}

// Reads the NCM by row number instead of moving the query's current record, so painting the grid
// does not disturb the selection or an edit in progress.
dataui::RowStyle TF_Classificacao_Fiscal::estiloNcm(int row) const {
    dataui::RowStyle style;
    // With no NCM data loaded, rows keep the default style; otherwise every NCM would be looked up
    // in an empty table.
    if (situacaoNcm_->vazia() || !Q_Classificacao_Fiscal->isActive())
        return style;
    const data::Field *ncm = Q_Classificacao_Fiscal->findField(QStringLiteral("CODIGO_NCM"));
    if (!ncm)
        return style;
    const SituacaoNcm::Resultado r =
        situacaoNcm_->situacao(Q_Classificacao_Fiscal->value(row, ncm->index()).toString());
    // An expired NCM gets a reddish background and its end date as a tooltip, an unknown one a
    // yellowish background; any other state leaves the style as it was.
    if (r.estado == SituacaoNcm::Estado::Expirado) {
        style.background = QColor(255, 214, 214);
        style.toolTip = tr("NCM expirado em %1").arg(r.fim.toString(QStringLiteral("dd/MM/yyyy")));
    } else if (r.estado == SituacaoNcm::Estado::Desconhecido) {
        style.background = QColor(255, 236, 190);
        style.toolTip = tr("NCM não consta da tabela oficial");
    }
    return style;
}

// The date passed for judging expiry comes from the server, so a wrong clock on the workstation
// does not change the colours.
void TF_Classificacao_Fiscal::Q_Classificacao_FiscalAfterOpen() {
    // One read of the official list's copy per opening, for the colours.
    situacaoNcm_->carrega(module::DataHoraServidor().date());
    // Set at every opening, once the fields can be looked up. The format fixes two decimals, so a
    // rate of 7.6 shows as 7.60; the stored value does not change.
    for (const char *rate :
         {"ALIQUOTA_PIS", "ALIQUOTA_COFINS", "ALIQUOTA_PIS_FISICA", "ALIQUOTA_COFINS_FISICA"})
        Q_Classificacao_Fiscal->fieldByName(QString::fromLatin1(rate))
            .setDisplayFormat(QStringLiteral("##0.00"));
}

} // namespace classification
