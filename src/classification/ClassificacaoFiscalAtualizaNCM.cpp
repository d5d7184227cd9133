/*
 * Lets the user bring the fiscal classification register into line with the official NCM list, in
 * a dialog with two pages. On first activation the list is fetched from the service and imported,
 * then both queries are read: differences between list and register, and items whose
 * classification has expired. Marks and suggestions live only in the cached lists until aplica
 * sends one PL/SQL block per marked row. Both lists are then read again, and after a failure the
 * user's choices are carried over. The pages share one progress bar and one apply button, which
 * follow the visible page.
 */
#include "ClassificacaoFiscalAtualizaNCM.h"

#include "CestCorrecao.h"
#include "ImportacaoNCM.h"
#include "ServicoNCM.h"
#include "ui_ClassificacaoFiscalAtualizaNCM.h"

#include <framework/Lookups.h>
#include <framework/PesquisaGlobal2.h>
#include <framework/UserRights.h>
#include <module/ModuleError.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <data/Transaction.h>
#include <data/UpdateSql.h>
#include <dataui/DataControls.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/PageControl.h>
#include <ui/Prompts.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>

namespace classification {

namespace {

// Page 1: the NCMs in force that no classification carries, and the
// classifications whose NCM validity differs from the list's, matched by
// the NCM written with or without dots.
const char *kDivergenteSql = R"(select /*PRG #1510*/ X.*,
       case when exists (select 1
                           from braxo_fis.classificacao_fiscal CF
                          where CF.FIM_VIGENCIA is null
                            and CF.CODIGO_NCM is not null
                            and instr(CF.CODIGO_NCM, '.') > 0) then 1 else 0 end FORMATAR,
       (select nvl(max(CM.CODIGO_CLASSIFICACAO) + 1, 0)
          from braxo_fis.classificacao_fiscal CM)
         + row_number() over (order by X.NCM_FORMATADO, X.ID_CLASSIFICACAO_FISCAL) CODIGO_CLASSIFICACAO,
       case when exists (select 1
                           from braxo_fis.classificacao_fiscal CI
                          where CI.ID_CLASSIFICACAO_FISCAL = CI.CODIGO_CLASSIFICACAO) then 1 else 0 end IGUAL
  from (select C.ID_CLASSIFICACAO_FISCAL,
               C.CODIGO_CLASSIFICACAO CODIGO_CLASSIFICACAO_FISCAL,
               C.DESCRICAO DESC_CLASSIFICACAO_FISCAL,
               WS.NCM_FORMATADO, WS.NCM, WS.INICIO_VIGENCIA, WS.FIM_VIGENCIA,
               WS.DESCRICAO DESC_NCM,
               WS.CODIGO_SITUACAO_PC_FISICA CST_PIS,
               WS.ALIQUOTA_PIS_FISICA ALIQUOTA_PIS,
               WS.ALIQUOTA_COFINS_FISICA ALIQUOTA_COFINS,
               'Atualizar' OPERACAO, 0 APLICAR
          from braxo_fis.ncm_ws WS
          join braxo_fis.classificacao_fiscal C
            on C.CODIGO_NCM = WS.NCM
         where (C.INICIO_VIGENCIA <> WS.INICIO_VIGENCIA or C.FIM_VIGENCIA <> WS.FIM_VIGENCIA)
            or (C.FIM_VIGENCIA is null and WS.FIM_VIGENCIA is not null)
        union
        select C.ID_CLASSIFICACAO_FISCAL,
               C.CODIGO_CLASSIFICACAO CODIGO_CLASSIFICACAO_FISCAL,
               C.DESCRICAO DESC_CLASSIFICACAO_FISCAL,
               WS.NCM_FORMATADO, WS.NCM, WS.INICIO_VIGENCIA, WS.FIM_VIGENCIA,
               WS.DESCRICAO DESC_NCM,
               WS.CODIGO_SITUACAO_PC_FISICA CST_PIS,
               WS.ALIQUOTA_PIS_FISICA ALIQUOTA_PIS,
               WS.ALIQUOTA_COFINS_FISICA ALIQUOTA_COFINS,
               'Atualizar' OPERACAO, 0 APLICAR
          from braxo_fis.ncm_ws WS
          join braxo_fis.classificacao_fiscal C
            on C.CODIGO_NCM = WS.NCM_FORMATADO
         where (C.INICIO_VIGENCIA <> WS.INICIO_VIGENCIA or C.FIM_VIGENCIA <> WS.FIM_VIGENCIA)
            or (C.FIM_VIGENCIA is null and WS.FIM_VIGENCIA is not null)
        union
        select null ID_CLASSIFICACAO_FISCAL,
               null CODIGO_CLASSIFICACAO_FISCAL,
               WS.NCM_FORMATADO DESC_CLASSIFICACAO_FISCAL,
               WS.NCM_FORMATADO, WS.NCM, WS.INICIO_VIGENCIA, WS.FIM_VIGENCIA,
               WS.DESCRICAO DESC_NCM,
               WS.CODIGO_SITUACAO_PC_FISICA CST_PIS,
               WS.ALIQUOTA_PIS_FISICA ALIQUOTA_PIS,
               WS.ALIQUOTA_COFINS_FISICA ALIQUOTA_COFINS,
               'Incluir' OPERACAO, 0 APLICAR
          from braxo_fis.ncm_ws WS
         where WS.FIM_VIGENCIA is null
           and not exists (select 1
                             from braxo_fis.classificacao_fiscal C
                            where C.CODIGO_NCM = WS.NCM
                               or C.CODIGO_NCM = WS.NCM_FORMATADO)) X
 order by X.NCM_FORMATADO)";

// Page 2: materials, services and products (the principal product, or the
// material without one) whose classification's NCM has expired; the
// suggestion's columns start empty with the classification's types.
const char *kExpiradoSql = R"(select /*PRG #1510*/ X.*,
       S.CODIGO_NCM NCM_SUGERIDO,
       S.ID_CLASSIFICACAO_FISCAL ID_CLASSIFICACAO_SUGERIDO,
       S.CODIGO_CLASSIFICACAO CODIGO_CLASSIFICACAO_SUGERIDO,
       S.DESCRICAO DESC_CLASSIFICACAO_SUGERIDO
  from (select nvl(P.CODIGO_PRODUTO, M.CODIGO_MATERIAL) CODIGO,
               nvl(P.DESCRICAO, M.NOME) DESC_PRODUTO_MATERIAL,
               P.CODIGO_PRODUTO,
               M.CODIGO_MATERIAL,
               case when nvl(M.TIPO_PRODUTO, 0) = 1 then 'Produto'
                    when nvl(M.TIPO_SERVICO, 0) = 1 then 'Serviço'
                    when P.CODIGO_PRODUTO is not null then 'Produto'
                    else 'Material' end TIPO,
               C.CODIGO_NCM NCM_ATUAL,
               C.FIM_VIGENCIA FIM_VIGENCIA_ATUAL,
               C.ID_CLASSIFICACAO_FISCAL,
               C.DESCRICAO DESC_CLASSIFICACAO_FISCAL,
               null ID_CLASSIFICACAO_NULO,
               0 APLICAR
          from braxo_mat.material M
          left join braxo_ven.produto P
            on P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
          join braxo_fis.classificacao_fiscal C
            on C.ID_CLASSIFICACAO_FISCAL = nvl(P.ID_CLASSIFICACAO_FISCAL, M.ID_CLASSIFICACAO_FISCAL)
         where nvl(P.PRINCIPAL, 1) = 1
           and C.FIM_VIGENCIA <= trunc(sysdate)) X
  left join braxo_fis.classificacao_fiscal S
    on S.ID_CLASSIFICACAO_FISCAL = X.ID_CLASSIFICACAO_NULO
 order by X.CODIGO)";

// Run for a marked row of page 1 whose operation is Incluir. The code comes from kDivergenteSql,
// where every row gets the highest existing code plus 1 plus its row number: with 120 as the
// highest, the first row carries 122 and the second 123. These numbers are fixed when the list is
// read, so a list left open does not notice codes taken meanwhile.
const char *kIncluirNcm = R"(begin
  braxo_fis.pkg_classificacao_fiscal.incluir_ncm(p_desc_ncm => :p_desc_ncm,
                                                 p_igual_codigo => :p_igual_codigo,
                                                 p_codigo_classificacao => :p_codigo_classificacao,
                                                 p_ncm => :p_ncm,
                                                 p_ncm_formatado => :p_ncm_formatado,
                                                 p_formatar => :p_formatar,
                                                 p_inicio_vigencia => :p_inicio_vigencia,
                                                 p_fim_vigencia => :p_fim_vigencia,
                                                 p_cst_pis => :p_cst_pis,
                                                 p_aliquota_pis => :p_aliquota_pis,
                                                 p_aliquota_cofins => :p_aliquota_cofins);
end;)";

// Run for a marked row of page 1 whose operation is Atualizar. Only the id and the two validity
// dates are sent; the description and the rates of the list do not reach the existing
// classification.
const char *kAtualizaNcm = R"(begin
  braxo_fis.pkg_classificacao_fiscal.atualiza_ncm(p_id_classificacao_fiscal => :p_id_classificacao_fiscal,
                                                  p_inicio_vigencia => :p_inicio_vigencia,
                                                  p_fim_vigencia => :p_fim_vigencia);
end;)";

// Moves one item of page 2 to the suggested classification. A material without a product passes an
// empty code, which Oracle treats as null, so only the material is updated. The block commits by
// itself, the product before the material, so rows done before a failure stay done. An error
// inside it skips the last line, which is why aplica leaves replication mode itself in that case.
const char *kMoveMaterial = R"(begin
  braxo.pkg_rpl.enable_replication_mode;
  if :codigo_produto is not null then
    update braxo_ven.produto
       set id_classificacao_fiscal = :p_id_classificacao_fiscal
     where codigo_produto = :codigo_produto;
    commit;
  end if;
  update braxo_mat.material
     set id_classificacao_fiscal = :p_id_classificacao_fiscal
   where codigo_material = :codigo_material;
  commit;
  braxo.pkg_rpl.disable_replication_mode;
end;)";

// sugereClassificacao reads this result by position: 0 is the id, 2 the description and 3 the NCM.
// Keep the order when adding columns.
const char *kClassificacaoSql =
    R"(select c.id_classificacao_fiscal, c.codigo_classificacao, c.descricao, c.codigo_ncm
  from braxo_fis.classificacao_fiscal c
 where c.id_classificacao_fiscal = :p_id_classificacao_fiscal)";

// Offers the classifications with no end date or with one of today or later. trunc(sysdate) drops
// the time of day, so an end date of today still counts as in force here.
const char *kPesquisaClassificacao = R"(select c.id_classificacao_fiscal "Chave",
       c.codigo_classificacao "Código",
       substr(c.descricao, 1, 240) "Descrição",
       c.codigo_ncm "NCM"
  from braxo_fis.classificacao_fiscal c
 where c.fim_vigencia is null
    or c.fim_vigencia >= trunc(sysdate))";

// Shortest time in milliseconds between two repaints in the long loops. At 40 there are at most 25
// repaints a second, so a loop of two seconds repaints about 50 times, however many rows it
// handles.
constexpr int kPaintEveryMs = 40;

// Repaints during a long loop without delivering clicks or keys. Qt keeps the user's input for
// later, so no button can start a second run while the first is still going through the rows.
// Timers and other events are still delivered.
void paintPending() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The values a block receives from a row: an empty number is 0 and an empty
// date the zero date, as the host's procedures expect.
QVariant numero(const QVariant &v) {
    return v.isNull() ? QVariant(0) : QVariant(v.toDouble());
}
QVariant data_(const QVariant &v) {
    return v.isNull() ? QVariant(ImportacaoNCM::dataZero()) : v;
}

// Runs one PL/SQL block on a query that lives only for this call. The keys of the map must be the
// bind names of the block without the colon. Errors are passed on to the caller.
void execBlock(const char *text, const QVariantMap &params) {
    data::TransientQuery q(module::kDataBase, QString::fromUtf8(text).split(u'\n'));
    for (auto it = params.begin(); it != params.end(); ++it) {
        data::Param &p = q.ParamByName(it.key());
        p.setValue(it.value());
    }
    q.execSql();
}

} // namespace

TF_Classificacao_Fiscal_Atualiza_NCM::TF_Classificacao_Fiscal_Atualiza_NCM(QWidget *owner)
    : TFilter5(owner)
    , ui_(std::make_unique<Ui::TF_Classificacao_Fiscal_Atualiza_NCM>()) {
    setObjectName(QStringLiteral("F_Classificacao_Fiscal_Atualiza_NCM"));

    // The lists: cached, with update objects that have no statements, so
    // marks and suggestions live in the lists only.
    const auto lista = [this](const char *name, const char *text, data::UpdateSql *&upd,
                              const char *updName) {
        // Query and update object are children of the dialog and go with it. The update object is
        // also handed back through the reference parameter, which sets the member named in the
        // call.
        auto *q = new data::Query(module::kDataBase, this);
        q->setObjectName(QString::fromLatin1(name));
        q->setSqlText(QString::fromUtf8(text));
        upd = new data::UpdateSql(this);
        upd->setObjectName(QString::fromLatin1(updName));
        q->setCachedUpdates(true);
        q->setUpdateObject(upd);
        return q;
    };
    Q_NCM_Divergente =
        lista("Q_NCM_Divergente", kDivergenteSql, upd_NCM_Divergente, "upd_NCM_Divergente");
    Q_NCM_Expirado = lista("Q_NCM_Expirado", kExpiradoSql, upd_NCM_Expirado, "upd_NCM_Expirado");
    // Every post on the list of page 2 passes this check, not only the one after a search: marking
    // rows and restoring choices post as well, and must be ready for a refusal.
    Q_NCM_Expirado->setBeforePost([this](data::Query &) { Q_NCM_ExpiradoBeforePost(); });
    DS_NCM_Divergente = new data::DataSource(Q_NCM_Divergente, this);
    DS_NCM_Divergente->setObjectName(QStringLiteral("DS_NCM_Divergente"));
    DS_NCM_Expirado = new data::DataSource(Q_NCM_Expirado, this);
    DS_NCM_Expirado->setObjectName(QStringLiteral("DS_NCM_Expirado"));
    importacao_ = new ImportacaoNCM(this);

    body_ = new QWidget(this);
    ui_->setupUi(body_);
    body_->setObjectName(QStringLiteral("Panel_Corpo_NCM"));
    setDesignedBody(body_);
    dataui::bindDataSources(body_, {DS_NCM_Divergente, DS_NCM_Expirado});

    // The tool bar: the OK button kept without caption, "&Sair", and
    // "&Aplicar Correção".
    okButton()->setFixedWidth(8);
    okButton()->setEnabled(false);
    btnAtualizar = addToolButton(QStringLiteral("btnAtualizar"));

    // Pale yellow background for the cells the user may change: the suggestion and the two mark
    // columns.
    const QColor aplicar(255, 255, 202);
    dataui::Grid *g1 = ui_->grdNCMDivergente;
    // Titles stay empty here because retranslate sets them by position. The order of these calls
    // must match the title array and the bands there.
    g1->addColumn(QStringLiteral("ID_CLASSIFICACAO_FISCAL"), QString(), 60);
    g1->addColumn(QStringLiteral("CODIGO_CLASSIFICACAO_FISCAL"), QString(), 80);
    g1->addColumn(QStringLiteral("DESC_NCM"), QString(), 420);
    g1->addColumn(QStringLiteral("NCM_FORMATADO"), QString(), 80);
    g1->addColumn(QStringLiteral("INICIO_VIGENCIA"), QString(), 80);
    g1->addColumn(QStringLiteral("FIM_VIGENCIA"), QString(), 80);
    g1->addColumn(QStringLiteral("OPERACAO"), QString(), 70);
    dataui::GridColumn &aplicar1 = g1->addColumn(QStringLiteral("APLICAR"), QString(), 60);
    for (dataui::Grid *g : {g1, ui_->grdNCMExpirado})
        g->setReadOnly(false);
    // The loop stops one short of the end, so the last column, APLICAR, stays editable: with 8
    // columns, 0 to 6 become read-only. A column added after APLICAR would break this.
    for (int i = 0; i + 1 < g1->columnCount(); ++i)
        g1->column(i).setReadOnly(true);

    dataui::Grid *g2 = ui_->grdNCMExpirado;
    g2->addColumn(QStringLiteral("CODIGO"), QString(), 80);
    g2->addColumn(QStringLiteral("DESC_PRODUTO_MATERIAL"), QString(), 220);
    g2->addColumn(QStringLiteral("TIPO"), QString(), 70);
    g2->addColumn(QStringLiteral("NCM_ATUAL"), QString(), 80);
    g2->addColumn(QStringLiteral("FIM_VIGENCIA_ATUAL"), QString(), 100);
    // This reference is used again after three more addColumn calls, so it relies on the grid
    // keeping existing columns in place when it grows.
    dataui::GridColumn &sugerido =
        g2->addColumn(QStringLiteral("ID_CLASSIFICACAO_SUGERIDO"), QString(), 110);
    g2->addColumn(QStringLiteral("DESC_CLASSIFICACAO_SUGERIDO"), QString(), 170);
    g2->addColumn(QStringLiteral("NCM_SUGERIDO"), QString(), 80);
    dataui::GridColumn &aplicar2 = g2->addColumn(QStringLiteral("APLICAR"), QString(), 60);
    for (int i = 0; i + 1 < g2->columnCount(); ++i)
        g2->column(i).setReadOnly(true);
    // The loop above has just made this column read-only with the others, so it has to be opened
    // again after the loop. The id can be typed or picked with the button.
    sugerido.setKind(dataui::ColumnKind::Button);
    sugerido.setReadOnly(false);
    sugerido.setBackground(aplicar);
    for (dataui::GridColumn *c : {&aplicar1, &aplicar2}) {
        c->setKind(dataui::ColumnKind::CheckBox);
        // The checked and unchecked values must stay 1 and 0: the queries deliver APLICAR as 0,
        // and aplica takes exactly the rows where it reads 1.
        c->setCheckValues(QStringLiteral("1"), QStringLiteral("0"));
        c->setAlignment(Qt::AlignCenter);
        c->setReadOnly(false);
        c->setBackground(aplicar);
    }
    zeraProgresso();

    // Handlers of this dialog can throw: aplica passes its error on, and a refused post aborts. Qt
    // does not support exceptions leaving a slot, so each handler is wrapped in guardedSlot; a new
    // connection needs the same.
    connect(btnAtualizar, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { btnAtualizarClick(); }));
    connect(ui_->pgnAtualizaNCM, &QTabWidget::currentChanged, this,
            ui::guardedSlot(this, [this](int) { pgnAtualizaNCMChange(); }));
    // The signal comes for any column of the grid, so the handler looks at the field name before
    // it opens the search.
    connect(g2, &dataui::Grid::buttonClicked, this,
            ui::guardedSlot(this, [this](dataui::GridColumn *column, int) {
                if (column->fieldName() == QLatin1String("ID_CLASSIFICACAO_SUGERIDO"))
                    grdNCMExpiradoDBBandedTBClassificacaooFiscalSugeridoPropertiesButtonClick();
            }));
    connect(g2, &dataui::Grid::cellEdited, this,
            ui::guardedSlot(this, [this](dataui::GridColumn *column, int) {
                if (column->fieldName() == QLatin1String("ID_CLASSIFICACAO_SUGERIDO"))
                    grdNCMExpiradoDBBandedTBClassificacaooFiscalSugeridoPropertiesValidate();
            }));
    connect(ui_->b_SelecionarTodosEtqOV, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { b_SelecionarTodosEtqOVClick(); }));
    connect(ui_->b_DesmarcarTodosEtqOv, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { b_DesmarcarTodosEtqOvClick(); }));
    connect(ui_->b_InverterSelecaoEtqOV, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { b_InverterSelecaoEtqOVClick(); }));

    // Changing the page can run pgnAtualizaNCMChange, which uses both queries and the apply
    // button. It therefore comes after all of them exist.
    ui_->pgnAtualizaNCM->setCurrentIndex(0);
    retranslate();
}

// Defined here because deleting the Ui object through its unique_ptr needs the complete class,
// which ui_ClassificacaoFiscalAtualizaNCM.h provides.
TF_Classificacao_Fiscal_Atualiza_NCM::~TF_Classificacao_Fiscal_Atualiza_NCM() = default;

// Sets all texts again and can be run any number of times. The base class goes first, so the
// captions set below replace any it gives the same buttons. It needs the columns and the apply
// button, hence its place at the end of the constructor.
void TF_Classificacao_Fiscal_Atualiza_NCM::retranslate() {
    TFilter5::retranslate();
    ui_->retranslateUi(body_);
    setWindowTitle(tr("Códigos NCM Divergentes"));
    okButton()->setText(QString());
    cancelButton()->setText(tr("&Sair"));
    btnAtualizar->setText(tr("&Aplicar Correção"));
    // One title for each of the 8 columns, in the order they were added. The loop runs to the
    // grid's column count, so a column added without a title here would read past the array.
    const QString t1[] = {tr("Código"), tr("Classificação"), tr("Descrição"), tr("NCM"),
                          tr("Ínicio"), tr("Fim"),           tr("Operação"),  tr(" Aplicar ")};
    for (int i = 0; i < ui_->grdNCMDivergente->columnCount(); ++i)
        ui_->grdNCMDivergente->column(i).setTitle(t1[i]);
    // Each band gives its title, first column and number of columns: 0 to 3, 4 and 5, 6 and 7.
    // Together they must cover the 8 columns without gap or overlap.
    ui_->grdNCMDivergente->setBands({{QString(), 0, 4}, {tr("Vigência"), 4, 2}, {QString(), 6, 2}});
    const QString t2[] = {tr("Código"),
                          tr("Descrição"),
                          tr("Tipo"),
                          tr("NCM"),
                          tr("Data Fim Vigência"),
                          tr("Classificação Fiscal"),
                          tr("Descrição"),
                          tr("NCM"),
                          tr(" Aplicar ")};
    for (int i = 0; i < ui_->grdNCMExpirado->columnCount(); ++i)
        ui_->grdNCMExpirado->column(i).setTitle(t2[i]);
    // Same scheme for the 9 columns of page 2: three for the item, two for its present NCM, three
    // for the suggestion and one for the mark.
    ui_->grdNCMExpirado->setBands({{tr("Material/ Produto ou Serviço"), 0, 3},
                                   {tr("NCM Atual"), 3, 2},
                                   {tr("NCM Surgerido"), 5, 3},
                                   {QString(), 8, 1}});
}

// Prepares the first showing only. Spontaneous events come from the window system, for instance
// when a minimised window is restored, and must not start the refresh.
void TF_Classificacao_Fiscal_Atualiza_NCM::showEvent(QShowEvent *event) {
    TFilter5::showEvent(event);
    if (event->spontaneous() || activated_)
        return;
    ui_->pgnAtualizaNCM->setCurrentIndex(0); // FormShow
    ui::centreOnScreen(this);
    // Starts the refresh from the event loop, after this show event has returned, because it runs
    // long and handles events itself.
    QTimer::singleShot(0, this, ui::guardedSlot(this, [this] { FormActivate(); }));
}

// Blocks until the dialog is closed. The unique_ptr deletes it on return or on an exception, and
// Qt then takes it off its owner's children, so it is not deleted twice.
void atualizaTabelaNcm(QWidget *owner) {
    const auto dialog = std::make_unique<TF_Classificacao_Fiscal_Atualiza_NCM>(owner);
    ui::runModal(dialog.get());
}

// ---- the refresh and the lists -----------------------------------------------------

void TF_Classificacao_Fiscal_Atualiza_NCM::FormActivate() {
    // Once: the window system activates the dialog again when the lookup of
    // a suggestion closes, and the marks and suggestions must stay.
    if (activated_)
        return;
    // Set before the work starts, since the event handling below could bring another activation
    // in. A refresh that fails is therefore not tried again in this dialog. The right is read
    // before the refresh because the refresh ends by enabling or disabling the apply button.
    activated_ = true;
    // Applying writes the register: only with the right to change it.
    noUpdate_ = framework::readUserRights().noUpdate;
    ui::processPendingEvents();
    atualizaTabelaNCM(); // the lists are read at its end
    ui::processPendingEvents();
}

// Fetches the official list, imports it and reads both lists. If the service answers with another
// status than OK, the import is left out and the lists show the data already stored. If something
// throws, the waiting panel and the bar are reset and the lists are not read.
void TF_Classificacao_Fiscal_Atualiza_NCM::atualizaTabelaNCM() {
    mostraAguarde();
    paintPending();
    const auto done = [this] {
        escondeAguarde();
        zeraProgresso();
    };
    try {
        importacao_->abreNCM_WS();
        QString body, status;
        consultaServicoNCM(body, status);
        if (status == QLatin1String("OK")) {
            QElapsedTimer painted;
            painted.start();
            // The callback keeps a reference to the local timer, so it must be taken off the
            // importer before the timer's block ends; it is cleared both after the import and in
            // the handler below.
            importacao_->setProgresso([this, &painted](int feitos, int total) {
                // The upper limit is at least 1 because Qt shows a range of 0 to 0 as a busy
                // indicator instead of an empty bar.
                ui_->ProgressBar1->setRange(0, std::max(total, 1));
                ui_->ProgressBar1->setValue(feitos);
                if (painted.elapsed() >= kPaintEveryMs) {
                    paintPending();
                    painted.restart();
                }
            });
            importacao_->importaNCM(body);
            importacao_->setProgresso({});
        }
    } catch (...) {
        // An exception from the import skips the clearing above, and the importer lives as long as
        // the dialog, so the callback must not stay behind with a reference to a timer that is
        // gone.
        importacao_->setProgresso({});
        done();
        throw;
    }
    done();
    carregaListas();
}

// Reads both lists anew, which drops all marks and suggestions, as they are stored nowhere else. A
// caller that wants to keep them must save them first, as aplica does. The button is updated last
// because a list may have become empty.
void TF_Classificacao_Fiscal_Atualiza_NCM::carregaListas() {
    Q_NCM_Divergente->close();
    Q_NCM_Divergente->open();
    Q_NCM_Expirado->close();
    Q_NCM_Expirado->open();
    pgnAtualizaNCMChange();
}

data::Query &TF_Classificacao_Fiscal_Atualiza_NCM::listaAtiva() const {
    return ui_->pgnAtualizaNCM->currentIndex() == 0 ? *Q_NCM_Divergente : *Q_NCM_Expirado;
}

void TF_Classificacao_Fiscal_Atualiza_NCM::pgnAtualizaNCMChange() {
    const data::Query &q = listaAtiva();
    // An open list without rows disables the button; a list that is not open leaves it enabled,
    // and a click then goes through aplica, which ends by reading both lists again. Without the
    // right to change, the button is disabled in every case.
    btnAtualizar->setEnabled((!q.isActive() || !q.isEmpty()) && !noUpdate_);
}

// ---- applying ----------------------------------------------------------------------

void TF_Classificacao_Fiscal_Atualiza_NCM::btnAtualizarClick() {
    // The enabled state carries the user's right as well as the empty-list check, so this test
    // also stops a call that does not come from a click.
    if (!btnAtualizar->isEnabled())
        return;
    // A suggestion still being typed is part of its row.
    if (!leaveFocusedControl())
        return;
    if (ui_->pgnAtualizaNCM->currentIndex() == 0)
        aplicaCorrecaoNCM();
    else
        aplicaCorrecaoExpirados();
}

void TF_Classificacao_Fiscal_Atualiza_NCM::aplicaCorrecaoNCM() {
    aplica(true);
}
void TF_Classificacao_Fiscal_Atualiza_NCM::aplicaCorrecaoExpirados() {
    aplica(false);
}

namespace {

// The columns that name a row of either list, and those the user chooses.
const char *const kChaveLinha[] = {
    "OPERACAO", "NCM", "ID_CLASSIFICACAO_FISCAL", "CODIGO", "CODIGO_PRODUTO", "CODIGO_MATERIAL"};
// Names that a list does not have are skipped: page 1 has only APLICAR of these, page 2 has all
// four.
const char *const kEscolhaLinha[] = {"APLICAR", "ID_CLASSIFICACAO_SUGERIDO",
                                     "DESC_CLASSIFICACAO_SUGERIDO", "NCM_SUGERIDO"};

// Builds a key that finds the same row after the list was read again, when its position may have
// changed. Fields the list lacks are left out, while null values keep their place as empty text.
// On page 1 a new NCM 01012100 gives "Incluir|01012100|"; on page 2 material 300 without a
// product, in classification 57, gives "57|300||300".
QString chaveLinha(const data::Query &q, int row) {
    QStringList parts;
    for (const char *name : kChaveLinha)
        if (const data::Field *f = q.findField(QLatin1String(name)))
            parts << q.value(row, f->index()).toString();
    return parts.join(u'|');
}

using Escolhas = QHash<QString, QVariantMap>;

// Takes the choices of every row, marked or not, without moving the current row. A closed list
// gives an empty result, and restauraEscolhas then does nothing. If two rows had the same key, the
// later one would win.
Escolhas escolhasDe(const data::Query &q) {
    Escolhas out;
    if (!q.isActive())
        return out;
    for (int row = 0; row < q.rowCount(); ++row) {
        QVariantMap chosen;
        for (const char *name : kEscolhaLinha)
            if (const data::Field *f = q.findField(QLatin1String(name)))
                chosen.insert(QLatin1String(name), q.value(row, f->index()));
        out.insert(chaveLinha(q, row), chosen);
    }
    return out;
}

// Writes saved choices back into a list that was just read. Rows are matched by key: new rows keep
// their loaded values, and choices of rows that have left the list are dropped.
void restauraEscolhas(data::Query &q, const Escolhas &escolhas) {
    if (escolhas.isEmpty() || !q.isActive())
        return;
    for (int row = 0; row < q.rowCount(); ++row) {
        const auto it = escolhas.constFind(chaveLinha(q, row));
        if (it == escolhas.constEnd())
            continue;
        q.moveTo(row);
        q.edit();
        for (auto v = it->constBegin(); v != it->constEnd(); ++v)
            q.fieldByName(v.key()).setValue(v.value());
        // On page 2 the post can be refused by Q_NCM_ExpiradoBeforePost. Cancelling puts the row
        // back to its loaded values, and the loop goes on with the remaining rows.
        try {
            q.post();
        } catch (...) {
            q.cancel(); // a suggestion no longer valid is chosen again by the user
        }
    }
    q.first();
}

} // namespace

// Applies the marked rows of one page, with one block per row. Any error is kept in a variable
// instead of leaving at once, because the bar must be reset and the lists read again in every
// case; it is thrown again at the very end. Saying no to the question, or having no mark, also
// leads through the reload, but without saved choices, so the marks are then gone.
void TF_Classificacao_Fiscal_Atualiza_NCM::aplica(bool paginaNCM) {
    data::Query &q = paginaNCM ? *Q_NCM_Divergente : *Q_NCM_Expirado;
    std::exception_ptr error;
    bool concluido = false;
    try {
        q.checkBrowseMode();
        if (q.isActive() && !q.isEmpty()) {
            const int aplicarCol = q.fieldByName(QStringLiteral("APLICAR")).index();
            bool algum = false;
            // Stops at the first marked row; one is enough to go on to the question.
            for (int row = 0; row < q.rowCount() && !algum; ++row)
                algum = q.value(row, aplicarCol).toInt() == 1;
            if (!algum) {
                ui::showWarning(tr("Nenhum Registro Selecionado para fazer a Correção!"));
            } else if (ui::askYesNo(
                           paginaNCM
                               ? tr("Deseja aplicar a correção do NCM no Cadastro de "
                                    "Classificação Fiscal para todos os Códigos selecionados?")
                               : tr("Deseja aplicar a correção do NCM dos Materiais, Serviços e "
                                    "Produtos selecionados?"))) {
                try {
                    const int rows = q.rowCount();
                    ui_->ProgressBar1->setRange(0, std::max(rows, 1));
                    ui_->ProgressBar1->setValue(0);
                    const auto col = [&](const char *name) {
                        return q.fieldByName(QString::fromLatin1(name)).index();
                    };
                    QElapsedTimer painted;
                    painted.start();
                    // Rows are read by number, so the current row does not move and nothing is
                    // edited during the loop. Unmarked rows only advance the bar.
                    for (int row = 0; row < rows; ++row) {
                        if (q.value(row, aplicarCol).toInt() == 1) {
                            const auto v = [&](const char *name) {
                                return q.value(row, col(name));
                            };
                            if (paginaNCM) {
                                const QString op = v("OPERACAO").toString().left(1);
                                if (op == QLatin1String("I"))
                                    execBlock(
                                        kIncluirNcm,
                                        {{QStringLiteral("p_desc_ncm"), v("DESC_NCM")},
                                         {QStringLiteral("p_igual_codigo"), numero(v("IGUAL"))},
                                         {QStringLiteral("p_codigo_classificacao"),
                                          numero(v("CODIGO_CLASSIFICACAO"))},
                                         {QStringLiteral("p_ncm"), v("NCM")},
                                         {QStringLiteral("p_ncm_formatado"), v("NCM_FORMATADO")},
                                         {QStringLiteral("p_formatar"), numero(v("FORMATAR"))},
                                         {QStringLiteral("p_inicio_vigencia"),
                                          data_(v("INICIO_VIGENCIA"))},
                                         {QStringLiteral("p_fim_vigencia"),
                                          data_(v("FIM_VIGENCIA"))},
                                         {QStringLiteral("p_cst_pis"),
                                          module::keyText(v("CST_PIS"))},
                                         {QStringLiteral("p_aliquota_pis"),
                                          numero(v("ALIQUOTA_PIS"))},
                                         {QStringLiteral("p_aliquota_cofins"),
                                          numero(v("ALIQUOTA_COFINS"))}});
                                else if (op == QLatin1String("A"))
                                    execBlock(kAtualizaNcm,
                                              {{QStringLiteral("p_id_classificacao_fiscal"),
                                                numero(v("ID_CLASSIFICACAO_FISCAL"))},
                                               {QStringLiteral("p_inicio_vigencia"),
                                                data_(v("INICIO_VIGENCIA"))},
                                               {QStringLiteral("p_fim_vigencia"),
                                                data_(v("FIM_VIGENCIA"))}});
                            } else if (v("ID_CLASSIFICACAO_SUGERIDO").toDouble() > 0) {
                                // Reached only with a suggested id above 0. A marked row without a
                                // suggestion is passed over and does not stop the others.
                                try {
                                    execBlock(kMoveMaterial,
                                              {{QStringLiteral("p_id_classificacao_fiscal"),
                                                numero(v("ID_CLASSIFICACAO_SUGERIDO"))},
                                               {QStringLiteral("codigo_produto"),
                                                v("CODIGO_PRODUTO").toString()},
                                               {QStringLiteral("codigo_material"),
                                                v("CODIGO_MATERIAL").toString()}});
                                } catch (...) {
                                    // The session never stays in replication mode.
                                    try {
                                        execBlock(
                                            "begin braxo.pkg_rpl.disable_replication_mode; end;",
                                            {});
                                    } catch (...) {
                                    }
                                    // The inner handler has finished by now, so this throws the
                                    // error of the move again and not one raised while leaving
                                    // replication mode.
                                    throw;
                                }
                            }
                        }
                        ui_->ProgressBar1->setValue(row + 1);
                        if (painted.elapsed() >= kPaintEveryMs) {
                            paintPending();
                            painted.restart();
                        }
                    }
                    ui::showInformation(tr("Processo de atualização concluído com sucesso!"));
                    concluido = true;
                } catch (...) {
                    // Tells the user first, then hands the error to the outer handler, so that the
                    // reload still takes place. The rows after the failed one are not tried.
                    ui::showWarning(tr("Erro ao efetuar correções! Aguarde uns Minutos para "
                                       "Atualização dos Dados"));
                    throw;
                }
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    zeraProgresso();
    // After a failure the rows not applied keep the user's marks and
    // suggestions, so that the next try needs no choosing again.
    const Escolhas escolhas1 = error ? escolhasDe(*Q_NCM_Divergente) : Escolhas();
    const Escolhas escolhas2 = error ? escolhasDe(*Q_NCM_Expirado) : Escolhas();
    try {
        carregaListas();
        restauraEscolhas(*Q_NCM_Divergente, escolhas1);
        restauraEscolhas(*Q_NCM_Expirado, escolhas2);
    } catch (...) {
        // A failure of the reload is reported only if applying went well; otherwise the first
        // error, which is the cause, is kept.
        if (!error)
            error = std::current_exception();
    }
    // Goes on to page 2 after a finished run on page 1, since classifications that just received
    // an end date can bring new items into that list. It follows the reload so that the page shows
    // the fresh rows.
    if (concluido && paginaNCM)
        ui_->pgnAtualizaNCM->setCurrentIndex(1);
    if (error)
        std::rethrow_exception(error);
}

// ---- the suggested classification --------------------------------------------------

void TF_Classificacao_Fiscal_Atualiza_NCM::
    grdNCMExpiradoDBBandedTBClassificacaooFiscalSugeridoPropertiesButtonClick() {
    if (!Q_NCM_Expirado->isActive() || Q_NCM_Expirado->isEmpty())
        return;
    // An empty id means that nothing was chosen in the search; the row then keeps the suggestion
    // it had.
    const QString id = pesquisaClassificacao();
    if (id.isEmpty())
        return;
    sugereClassificacao(id, true);
}

// Runs after the id was typed into the cell. The description and NCM are filled in, but the row is
// left in edit state, and the check for an end date comes only when it is posted.
void TF_Classificacao_Fiscal_Atualiza_NCM::
    grdNCMExpiradoDBBandedTBClassificacaooFiscalSugeridoPropertiesValidate() {
    const data::Field &id =
        Q_NCM_Expirado->fieldByName(QStringLiteral("ID_CLASSIFICACAO_SUGERIDO"));
    if (id.value().toDouble() > 0)
        sugereClassificacao(id.value().toDouble(), false);
}

// Reads the classification and puts it into the current row as the
// suggestion (an id of no classification: 0 and empty texts).
void TF_Classificacao_Fiscal_Atualiza_NCM::sugereClassificacao(const QVariant &id, bool post) {
    data::TransientQuery c(module::kDataBase, QString::fromUtf8(kClassificacaoSql).split(u'\n'));
    c.ParamByName(QStringLiteral("p_id_classificacao_fiscal")).setValue(id);
    c.open();
    c.first();
    data::Query &q = *Q_NCM_Expirado;
    if (!q.isEditing())
        q.edit();
    // An unknown id becomes 0 and not null. Both Q_NCM_ExpiradoBeforePost and aplica treat 0 as no
    // suggestion, so the row can be posted and is passed over when applying.
    q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_SUGERIDO"))
        .setValue(c.isEmpty() ? QVariant(0) : c.field(0).value());
    q.fieldByName(QStringLiteral("DESC_CLASSIFICACAO_SUGERIDO"))
        .setValue(c.isEmpty() ? QVariant() : c.field(2).value());
    q.fieldByName(QStringLiteral("NCM_SUGERIDO"))
        .setValue(c.isEmpty() ? QVariant() : c.field(3).value());
    if (post)
        q.post();
}

// Refuses to post a row whose suggested classification has an end date. Rows without a suggestion
// pass at once and cost no query, which matters when a whole list is marked.
void TF_Classificacao_Fiscal_Atualiza_NCM::Q_NCM_ExpiradoBeforePost() {
    const QVariant id =
        Q_NCM_Expirado->fieldByName(QStringLiteral("ID_CLASSIFICACAO_SUGERIDO")).value();
    if (id.toDouble() <= 0)
        return;
    data::TransientQuery c(
        module::kDataBase,
        {QStringLiteral("select 1"), QStringLiteral("  from braxo_fis.classificacao_fiscal c"),
         QStringLiteral(" where c.id_classificacao_fiscal = :p_id_classificacao_fiscal"),
         QStringLiteral("   and c.FIM_VIGENCIA is not null")});
    c.ParamByName(QStringLiteral("p_id_classificacao_fiscal")).setValue(id.toDouble());
    c.open();
    if (c.isEmpty())
        return;
    ui::showWarning(tr("Não é possível gravar porque a Classificação Fiscal escolhida possui  NCM "
                       "com vigência expirada! Por favor, efetue a correção para prosseguir."));
    // The user has already seen the message, so the exception only has to stop the post. Callers
    // that loop over rows must catch it or let it end their loop.
    throw ui::SilentAbort();
}

QString TF_Classificacao_Fiscal_Atualiza_NCM::pesquisaClassificacao() {
    return abrePesquisa(QString::fromUtf8(kPesquisaClassificacao));
}

// The search dialog is shared and created elsewhere; without it there is an error instead of a
// null access. Returns the chosen key as text, or an empty text when nothing was chosen.
QString TF_Classificacao_Fiscal_Atualiza_NCM::abrePesquisa(const QString &statement) {
    if (!framework::F_PesquisaGlobal5)
        throw module::ModuleError(tr("O diálogo de pesquisa não foi criado"));
    const QVariant chosen =
        framework::F_PesquisaGlobal5->Open(statement, 1, 2, 3, framework::pgWordSearch, QString());
    // Brings this dialog back to the front after the search. The activated_ flag keeps that
    // activation from starting the refresh again.
    activateWindow();
    return chosen.isNull() ? QString() : module::keyText(chosen);
}

// ---- marking -----------------------------------------------------------------------

void TF_Classificacao_Fiscal_Atualiza_NCM::b_SelecionarTodosEtqOVClick() {
    marcaRegistros('M');
}
void TF_Classificacao_Fiscal_Atualiza_NCM::b_DesmarcarTodosEtqOvClick() {
    marcaRegistros('D');
}
void TF_Classificacao_Fiscal_Atualiza_NCM::b_InverterSelecaoEtqOVClick() {
    marcaRegistros('I');
}

void TF_Classificacao_Fiscal_Atualiza_NCM::marcaRegistros(char modo) {
    data::Query &q = listaAtiva();
    if (!q.isActive() || q.isEmpty())
        return;
    if (!leaveFocusedControl())
        return;
    q.checkBrowseMode();
    const int rows = q.rowCount();
    // The list has at least one row here, so the range needs no lower bound of 1 as in aplica.
    ui_->ProgressBar1->setRange(0, rows);
    ui_->ProgressBar1->setValue(0);
    mostraAguarde();
    data::Field &aplicar = q.fieldByName(QStringLiteral("APLICAR"));
    // Keeps the grid from following every row change in the loop. It must be paired with
    // enableControls, which is why both the normal and the failing path call done.
    q.disableControls();
    const auto done = [&] {
        q.enableControls();
        zeraProgresso();
        escondeAguarde();
    };
    try {
        QElapsedTimer painted;
        painted.start();
        for (int row = 0; row < rows; ++row) {
            // The APLICAR field gives the value of the current row, so unlike in aplica the loop
            // has to move through the list.
            q.moveTo(row);
            const int nova = novaMarca(Marcacao(modo), aplicar.value().toInt());
            // Rows that already have the wanted mark are not edited, which also spares the check
            // on posting on page 2.
            if (nova != aplicar.value().toInt()) {
                q.edit();
                aplicar.setValue(nova);
                q.post();
            }
            ui_->ProgressBar1->setValue(row + 1);
            if (painted.elapsed() >= kPaintEveryMs) {
                paintPending();
                painted.restart();
            }
        }
        q.first();
    } catch (...) {
        // A refused post leaves its row in edit state, so the edit is dropped before the controls
        // come back. Rows handled earlier keep their new marks.
        if (q.isEditing())
            q.cancel();
        done();
        throw;
    }
    done();
}

// ---- closing -----------------------------------------------------------------------

void TF_Classificacao_Fiscal_Atualiza_NCM::closeEvent(QCloseEvent *event) {
    // Asks before closing as long as either list has rows, whether marked or not. A list that was
    // never opened counts as empty, so after a failed refresh the dialog closes without a
    // question.
    const auto temLinhas = [](const data::Query *q) { return q->isActive() && !q->isEmpty(); };
    if ((temLinhas(Q_NCM_Divergente) || temLinhas(Q_NCM_Expirado)) &&
        !ui::askYesNo(
            tr("Ainda existem registros pra serem corrigidos! Deseja sair mesmo assim?"))) {
        // Ignoring the event keeps the dialog open. The base class must not see the event in this
        // case, hence the return.
        event->ignore();
        return;
    }
    TFilter5::closeEvent(event);
}

// ---- waiting and progress ----------------------------------------------------------

void TF_Classificacao_Fiscal_Atualiza_NCM::mostraAguarde() {
    ui_->pnlAguarde->show();
}

void TF_Classificacao_Fiscal_Atualiza_NCM::escondeAguarde() {
    ui_->pnlAguarde->hide();
}

void TF_Classificacao_Fiscal_Atualiza_NCM::zeraProgresso() {
    // Range 0 to 1 with value 0 gives an empty bar at rest; 0 to 0 would make Qt show a running
    // busy indicator.
    ui_->ProgressBar1->setRange(0, 1);
    ui_->ProgressBar1->setValue(0);
}

} // namespace classification
