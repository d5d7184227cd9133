/*
 * Shows a modal list of classifications whose CEST diverges from their NCM and writes the
 * corrections the user marks. corrigeCest runs the dialog, and its first show queues FormActivate,
 * which loads the list through carregaDivergencias and closes the dialog if nothing diverges.
 * Marks and suggestions are edits in the cached query Q_CEST_NCM, and they reach the database only
 * when btnAtualizarClick passes the marked rows to CestCorrectionWriter. After that the list is
 * read again, so remaining marks are dropped. Loading, marking and applying share one progress bar
 * and one waiting label, and each resets what it used, also on failure.
 */
#include "ClassificacaoFiscalCEST.h"

#include "CestCorrecao.h"
#include "ui_ClassificacaoFiscalCEST.h"

#include <framework/Lookups.h>
#include <framework/PesquisaGlobal2.h>
#include <framework/UserRights.h>
#include <module/ModuleError.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <data/UpdateSql.h>
#include <dataui/DataControls.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/Prompts.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>

namespace classification {

namespace {

// The database function decides what diverges. Its two binds are set in carregaDivergencias, and
// its result must keep the column names that the grid and aplicaCorrecoes look up.
const char *kDivergentesSql = R"(select *
  from table(braxo_fis.pkg_cest_ncm_permitido.ppl_cest_divergente(:p_codigo_ncm, :p_listar_todos)))";

// Long loops paint the progress at this pace; clicks and keys wait until
// the loop is over.
constexpr int kPaintEveryMs = 40;

// User input stays queued, so a click cannot start a second loop over the same query halfway
// through the first. Paint and timer events are still handled.
void paintPending() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TF_Classificacao_Fiscal_CEST::TF_Classificacao_Fiscal_CEST(QWidget *owner)
    : TFilter5(owner)
    , ui_(std::make_unique<Ui::TF_Classificacao_Fiscal_CEST>()) {
    setObjectName(QStringLiteral("F_Classificacao_Fiscal_CEST"));

    // The list: cached, with an update object that has no statements, so
    // marks and suggestions live in the list only.
    Q_CEST_NCM = new data::Query(module::kDataBase, this);
    Q_CEST_NCM->setObjectName(QStringLiteral("Q_CEST_NCM"));
    Q_CEST_NCM->setSqlText(QString::fromUtf8(kDivergentesSql));
    upd_CEST_NCM = new data::UpdateSql(this);
    upd_CEST_NCM->setObjectName(QStringLiteral("upd_CEST_NCM"));
    Q_CEST_NCM->setCachedUpdates(true);
    Q_CEST_NCM->setUpdateObject(upd_CEST_NCM);
    DS_CEST_NCM = new data::DataSource(Q_CEST_NCM, this);
    DS_CEST_NCM->setObjectName(QStringLiteral("DS_CEST_NCM"));

    body_ = new QWidget(this);
    ui_->setupUi(body_);
    body_->setObjectName(QStringLiteral("Panel_Corpo_CEST"));
    setDesignedBody(body_);
    // Needs both the controls made by setupUi and the data source created above.
    dataui::bindDataSources(body_, {DS_CEST_NCM});

    // The tool bar: no OK, "&Sair", "&Aplicar Correção".
    okButton()->hide();
    btnAtualizar = addToolButton(QStringLiteral("btnAtualizar"));
    btnAtualizar->setEnabled(false);

    dataui::Grid *grid = ui_->grdCEST;
    grid->addColumn(QStringLiteral("ID_CLASSIFICACAO_FISCAL"), QString(), 60);
    grid->addColumn(QStringLiteral("CODIGO_CLASSIFICACAO"), QString(), 80);
    grid->addColumn(QStringLiteral("CODIGO_NCM"), QString(), 80);
    grid->addColumn(QStringLiteral("DESCRICAO"), QString(), 450);
    grid->addColumn(QStringLiteral("CODIGO_CEST_ATUAL"), QString(), 90);
    dataui::GridColumn &sugerido =
        grid->addColumn(QStringLiteral("CODIGO_CEST_SUGERIDO"), QString(), 100);
    sugerido.setKind(dataui::ColumnKind::Button);
    // Only this column and ATUALIZA are opened for typing here, as they are the two values the
    // user decides.
    sugerido.setReadOnly(false);
    dataui::GridColumn &aplicar = grid->addColumn(QStringLiteral("ATUALIZA"), QString(), 60);
    aplicar.setKind(dataui::ColumnKind::CheckBox);
    // aplicaCorrecoes takes a row only when ATUALIZA reads as the integer 1, so the checked value
    // must stay in step with that test.
    aplicar.setCheckValues(QStringLiteral("1"), QStringLiteral("0"));
    aplicar.setAlignment(Qt::AlignCenter);
    aplicar.setReadOnly(false);

    zeraProgresso();

    connect(btnAtualizar, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { btnAtualizarClick(); }));
    connect(grid, &dataui::Grid::buttonClicked, this,
            ui::guardedSlot(this, [this](dataui::GridColumn *column, int) {
                if (column->fieldName() == QLatin1String("CODIGO_CEST_SUGERIDO"))
                    grdCESTTBCestSugeridoPropertiesButtonClick();
            }));
    connect(ui_->b_SelecionarTodosEtqOV, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { b_SelecionarTodosEtqOVClick(); }));
    connect(ui_->b_DesmarcarTodosEtqOv, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { b_DesmarcarTodosEtqOvClick(); }));
    connect(ui_->b_InverterSelecaoEtqOV, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { b_InverterSelecaoEtqOVClick(); }));

    // Comes last because it sets texts on the button and on the grid columns, which were added
    // with empty titles and must exist by now.
    retranslate();
}

// Defined here because deleting the object held by ui_ needs the complete Ui type, which this file
// includes.
TF_Classificacao_Fiscal_CEST::~TF_Classificacao_Fiscal_CEST() = default;

void TF_Classificacao_Fiscal_CEST::retranslate() {
    TFilter5::retranslate();
    ui_->retranslateUi(body_);
    setWindowTitle(tr("Código CEST Divergente"));
    cancelButton()->setText(tr("&Sair"));
    btnAtualizar->setText(tr("&Aplicar Correção"));
    btnAtualizar->setHint(tr("Substituir CEST incorreto pelo CEST Sugerido"));
    // Titles are matched to columns by position, so they follow the order of the addColumn calls:
    // index 5, "CEST Sugerido", belongs to CODIGO_CEST_SUGERIDO. A new column needs a title at the
    // same position, or the loop reads past the array.
    const QString titles[] = {tr("Código"),      tr("Classificação"), tr("NCM"),    tr("Descrição"),
                              tr("Código CEST"), tr("CEST Sugerido"), tr("Aplicar")};
    for (int i = 0; i < ui_->grdCEST->columnCount(); ++i)
        ui_->grdCEST->column(i).setTitle(titles[i]);
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored, and must not centre or load again.
void TF_Classificacao_Fiscal_CEST::showEvent(QShowEvent *event) {
    TFilter5::showEvent(event);
    if (event->spontaneous() || activated_)
        return;
    ui::centreOnScreen(this);
    // After the modal run has started, so that closing the dialog ends it.
    QTimer::singleShot(0, this, ui::guardedSlot(this, [this] { FormActivate(); }));
}

// The unique_ptr deletes the dialog on return and also when runModal throws, so the owner does not
// collect finished dialogs.
void corrigeCest(QWidget *owner) {
    const auto dialog = std::make_unique<TF_Classificacao_Fiscal_CEST>(owner);
    ui::runModal(dialog.get());
}

// ---- reading the list --------------------------------------------------------------

void TF_Classificacao_Fiscal_CEST::FormActivate() {
    // Once: activations after a lookup closes keep the marks and suggestions.
    if (activated_)
        return;
    // Set before events are processed and the list is read, so a nested call returns at once and a
    // failed load is not repeated by a later activation.
    activated_ = true;
    // Must be read before the list is loaded, since carregaDivergencias uses it to decide whether
    // the apply button is enabled.
    noUpdate_ = framework::readUserRights().noUpdate;
    ui::processPendingEvents();
    if (carregaDivergencias())
        return;
    ui::processPendingEvents();
    ui::showInformation(tr("Não encontrado NCM com CEST divergente!"));
    close();
}

// Reads the list anew and returns whether it has rows. Only FormActivate uses the result: after
// applying, an empty list leaves the dialog open with its button disabled.
bool TF_Classificacao_Fiscal_CEST::carregaDivergencias() {
    btnAtualizar->setEnabled(false);
    mostraAguarde(true);
    paintPending();
    // Runs on both the normal and the failing path. The button comes back only for an open list
    // with rows and a user allowed to update.
    const auto done = [this] {
        btnAtualizar->setEnabled(Q_CEST_NCM->isActive() && !Q_CEST_NCM->isEmpty() && !noUpdate_);
        escondeAguarde();
    };
    try {
        Q_CEST_NCM->close();
        Q_CEST_NCM->ParamByName(QStringLiteral("P_CODIGO_NCM")).setAsString(QStringLiteral("0"));
        Q_CEST_NCM->ParamByName(QStringLiteral("p_listar_todos")).setAsFloat(0);
        Q_CEST_NCM->open();
    } catch (...) {
        done();
        throw;
    }
    done();
    return !Q_CEST_NCM->isEmpty();
}

// ---- applying ----------------------------------------------------------------------

void TF_Classificacao_Fiscal_CEST::btnAtualizarClick() {
    // A disabled button sends no click, but a direct call of this method could still arrive here.
    if (!btnAtualizar->isEnabled())
        return;
    // A suggestion still being typed is part of its row.
    if (!leaveFocusedControl())
        return;
    Q_CEST_NCM->checkBrowseMode();
    if (!ui::askYesNo(tr("Deseja Aplicar as Correções dos registros?")))
        return;

    // The first error is kept while the progress is reset and the list reloaded, so the screen
    // shows the database's state before the error goes on to the caller. An error from the reload
    // is reported only if applying had succeeded.
    std::exception_ptr error;
    try {
        aplicaCorrecoes();
        ui::showInformation(
            tr("Processo Concluido! Aguarde uns Minutos para Atualização dos Dados"));
    } catch (...) {
        error = std::current_exception();
        ui::showWarning(
            tr("Erro ao efetuaar correções! Aguarde uns Minutos para Atualização dos Dados"));
    }
    zeraProgresso();
    try {
        carregaDivergencias();
    } catch (...) {
        if (!error)
            error = std::current_exception();
    }
    if (error)
        std::rethrow_exception(error);
}

// Hands each row marked 1 to the writer, in list order. An exception from a write ends the loop,
// so later rows are not reached.
void TF_Classificacao_Fiscal_CEST::aplicaCorrecoes() {
    data::Query &q = *Q_CEST_NCM;
    q.first();
    const int rows = q.rowCount();
    // At least 1, because a range of 0 to 0 would turn the bar into a busy indicator when there
    // are no rows.
    ui_->ProgressBar1->setRange(0, std::max(rows, 1));
    ui_->ProgressBar1->setValue(0);
    // Column positions are looked up once, then values are read by row and column without moving
    // the current record.
    const int id = q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).index();
    const int codigo = q.fieldByName(QStringLiteral("CODIGO_CLASSIFICACAO")).index();
    const int atual = q.fieldByName(QStringLiteral("CODIGO_CEST_ATUAL")).index();
    const int sugerido = q.fieldByName(QStringLiteral("CODIGO_CEST_SUGERIDO")).index();
    const int atualiza = q.fieldByName(QStringLiteral("ATUALIZA")).index();

    CestCorrectionWriter writer(module::kDataBase);
    QElapsedTimer painted;
    painted.start();
    for (int row = 0; row < rows; ++row) {
        if (q.value(row, atualiza).toInt() == 1)
            writer.write({q.value(row, id), q.value(row, codigo), q.value(row, atual),
                          q.value(row, sugerido)});
        ui_->ProgressBar1->setValue(row + 1);
        // Painting is limited by time, not by rows: 1,000 rows at 1 ms each repaint about 25 times
        // instead of 1,000.
        if (painted.elapsed() >= kPaintEveryMs) {
            paintPending();
            painted.restart();
        }
    }
    paintPending();
}

// ---- the suggestion's lookup -------------------------------------------------------

void TF_Classificacao_Fiscal_CEST::grdCESTTBCestSugeridoPropertiesButtonClick() {
    if (!Q_CEST_NCM->isActive() || Q_CEST_NCM->isEmpty())
        return;
    const QString cest = pesquisaCEST();
    // An empty result means nothing was chosen, and the row keeps its present suggestion.
    if (cest.isEmpty())
        return;
    Q_CEST_NCM->edit();
    Q_CEST_NCM->fieldByName(QStringLiteral("CODIGO_CEST_SUGERIDO")).setValue(cest);
    // Posts into the cached list only. The mark in ATUALIZA is not set here, so choosing a
    // suggestion does not by itself select the row for correction.
    Q_CEST_NCM->post();
}

// The search is limited by the current row's NCM; a null NCM is passed on as an empty string.
QString TF_Classificacao_Fiscal_CEST::pesquisaCEST() {
    const data::Field &ncm = Q_CEST_NCM->fieldByName(QStringLiteral("CODIGO_NCM"));
    return abrePesquisa(
        permittedCestSql(ncm.value().isNull() ? QString() : ncm.value().toString()));
}

QString TF_Classificacao_Fiscal_CEST::abrePesquisa(const QString &statement) {
    // The search dialog is a shared global created elsewhere, so its absence is reported as an
    // error instead of dereferencing a null pointer.
    if (!framework::F_PesquisaGlobal5)
        throw module::ModuleError(QStringLiteral("O diálogo de pesquisa não foi criado"));
    const QVariant chosen =
        framework::F_PesquisaGlobal5->Open(statement, 1, 2, 3, framework::pgWordSearch, QString());
    // The window system would make the dialog active again; offscreen it is
    // done here.
    activateWindow();
    return chosen.isNull() ? QString() : chosen.toString();
}

// ---- marking -----------------------------------------------------------------------

void TF_Classificacao_Fiscal_CEST::b_SelecionarTodosEtqOVClick() {
    marcaRegistros('M');
}
void TF_Classificacao_Fiscal_CEST::b_DesmarcarTodosEtqOvClick() {
    marcaRegistros('D');
}
void TF_Classificacao_Fiscal_CEST::b_InverterSelecaoEtqOVClick() {
    marcaRegistros('I');
}

// Rewrites ATUALIZA row by row, with novaMarca working out the new value from the mode and the
// present mark. The mode character is cast straight to Marcacao, so the letters passed by the
// three buttons must match that type's values. A null mark counts as 0.
void TF_Classificacao_Fiscal_CEST::marcaRegistros(char modo) {
    data::Query &q = *Q_CEST_NCM;
    if (!q.isActive() || q.isEmpty())
        return;
    // A suggestion still being typed is kept first.
    if (!leaveFocusedControl())
        return;
    q.checkBrowseMode();
    const int rows = q.rowCount();
    ui_->ProgressBar1->setRange(0, rows);
    ui_->ProgressBar1->setValue(0);
    mostraAguarde(false);
    data::Field &atualiza = q.fieldByName(QStringLiteral("ATUALIZA"));
    // The grid follows once, at the end.
    q.disableControls();
    // Every disableControls needs its enableControls, so this runs on both paths; otherwise the
    // grid would stop following the query.
    const auto done = [&] {
        q.enableControls();
        zeraProgresso();
        escondeAguarde();
    };
    try {
        QElapsedTimer painted;
        painted.start();
        for (int row = 0; row < rows; ++row) {
            q.moveTo(row);
            q.edit();
            atualiza.setValue(novaMarca(Marcacao(modo), atualiza.value().toInt()));
            q.post();
            ui_->ProgressBar1->setValue(row + 1);
            if (painted.elapsed() >= kPaintEveryMs) {
                paintPending();
                painted.restart();
            }
        }
        q.first();
    } catch (...) {
        // A row left in edit by the failure is cancelled before the controls are enabled again.
        // Rows already posted keep their new marks.
        if (q.isEditing())
            q.cancel();
        done();
        throw;
    }
    done();
    ui_->grdCEST->setFocus(Qt::OtherFocusReason);
}

// ---- waiting and progress ----------------------------------------------------------

void TF_Classificacao_Fiscal_CEST::mostraAguarde(bool sobreTudo) {
    QLabel *aguarde = ui_->pnlAguarde;
    if (sobreTudo) {
        // Taken out of the layout first, since the layout would otherwise go on setting the
        // label's geometry.
        ui_->layoutRodape->removeWidget(aguarde);
        aguarde->setParent(body_);
        aguarde->setGeometry(body_->rect());
        aguarde->raise();
    }
    // Needed in both cases, because setParent hides a widget.
    aguarde->show();
}

void TF_Classificacao_Fiscal_CEST::escondeAguarde() {
    QLabel *aguarde = ui_->pnlAguarde;
    aguarde->hide();
    // The parent tells whether the label was lifted over the body. If so, it returns to the footer
    // just before the progress bar: with the bar at index 2, the label takes 2 and the bar moves
    // to 3.
    if (aguarde->parentWidget() != ui_->pnlRodape) {
        aguarde->setParent(ui_->pnlRodape);
        ui_->layoutRodape->insertWidget(ui_->layoutRodape->indexOf(ui_->ProgressBar1), aguarde);
    }
}

void TF_Classificacao_Fiscal_CEST::zeraProgresso() {
    // An empty bar (a range of 0 to 0 would draw a busy bar).
    ui_->ProgressBar1->setRange(0, 1);
    ui_->ProgressBar1->setValue(0);
}

} // namespace classification
