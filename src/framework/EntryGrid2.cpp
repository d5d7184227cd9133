/*
 * Runs a list form from its first show to its end: reads the user's rights, opens the main query,
 * and re-sorts, filters or prints it on command. The statement found at the show is kept as the
 * base that each filter wraps, while the last criterion, ordering and extra condition are carried
 * from one filter run to the next. Title clicks rewrite the ORDER BY part of the current statement
 * and store the column in that same state, so the filter dialog starts from it. The clause marker
 * in the SQL text is what lets sorting and filtering work on each other's statements.
 */
#include "EntryGrid2.h"

#include "FiltroGlobal.h"
#include "Listagem.h"
#include "UserRights.h"

#include <module/Module.h>
#include <module/SharedRoutines.h>

#include <data/Database.h>
#include <data/Query.h>
#include <data/Transaction.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/KeyHandling.h>

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace framework {

namespace {

// Sorts the query of the column; toggle: a second click on the same column
// sorts descending.  Returns the quoted column name.
QString sortByColumn(dataui::GridColumn *column, bool toggle) {
    // Example for NOME with toggle: SELECT * FROM T has no marker, so it becomes SELECT * FROM
    // (SELECT * FROM T) X, then the marker line, then ORDER BY "NOME" ASC. The next click finds
    // the ASC text and writes DESC; the one after finds no ASC and writes ASC again.
    ui::WaitCursor wait;
    data::Query *query = column->dataSet();
    if (!query)
        return {};
    QString name = column->fieldName();
    name.replace(u'"', QLatin1String("\"\""));
    const QString quoted = u'"' + name + u'"';
    QString s = query->sqlText();
    QString direction;
    if (toggle) {
        // The direction is read back from the statement itself, so no separate state is kept. The
        // trailing comment is part of the text searched for; both places must spell it alike.
        direction = s.contains(QStringLiteral("ORDER BY ") + quoted +
                               QStringLiteral(" ASC /* ORDER ASC */"))
                        ? QStringLiteral(" DESC /* ORDER DESC */")
                        : QStringLiteral(" ASC /* ORDER ASC */");
    }
    const QString marker = QStringLiteral("/* Clausula ORDER BY */");
    // Cutting at the marker drops the former ordering but keeps a filter's where part, which
    // stands before it. Without a marker the statement is wrapped, so an ordering of its own stays
    // inside the brackets. The line break before the closing bracket keeps it out of a final "--"
    // comment.
    const qsizetype at = s.indexOf(marker);
    if (at >= 0)
        s = s.left(at);
    else
        s = QStringLiteral("SELECT * FROM (") + s + QStringLiteral("\n) X");
    QStringList lines = s.split(u'\n');
    // Text cut right after a line break ends in an empty line; removing it stops repeated clicks
    // from piling up blank lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    lines << marker << QStringLiteral("ORDER BY ") + quoted + direction;
    query->setSql(lines);
    query->open();
    return quoted;
}

void rememberOrder(dataui::GridColumn *column, const QString &quoted) {
    data::Query *query = column->dataSet();
    // The nearest list form above the grid decides, even when its filtered query is another one.
    // The name is stored in quotes and without a direction; fromCommaText takes the quotes off
    // when runFilter reads it, so "NOME" arrives as NOME.
    for (QObject *o = column->grid().parent(); o; o = o->parent()) {
        if (auto *form = qobject_cast<TF_EntryGrid2 *>(o)) {
            if (form->MainTableFiltro == query)
                form->ULTIMO_ORDER_BY_Filtro = quoted;
            return;
        }
    }
}

} // namespace

void OrdenaColuna(dataui::Grid *, dataui::GridColumn *column) {
    if (!column)
        return;
    const QString quoted = sortByColumn(column, false);
    rememberOrder(column, quoted);
}

TF_EntryGrid2::TF_EntryGrid2(QWidget *owner)
    : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("F_EntryGrid2"));
    resize(630, 341);
    setFont(ui::formFont());

    Panel_ToolBar = new ui::ToolBarStrip(this);
    B_Novo = Panel_ToolBar->addButton(QStringLiteral("B_Novo"));
    B_Altera = Panel_ToolBar->addButton(QStringLiteral("B_Altera"));
    B_Exclui = Panel_ToolBar->addButton(QStringLiteral("B_Exclui"));
    ToolButton5 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton5"), 8);
    B_Filtro = Panel_ToolBar->addButton(QStringLiteral("B_Filtro"));
    B_Print = Panel_ToolBar->addButton(QStringLiteral("B_Print"));
    B_Print->setEnabled(false);
    ToolButton6 = Panel_ToolBar->addDivider(QStringLiteral("ToolButton6"), 8);
    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"));

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(Panel_ToolBar);

    PopupMenu1 = new ui::ContextMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QString(), QKeySequence(Qt::Key_Insert),
                                B_Novo);
    Altera1 = PopupMenu1->addItem(QStringLiteral("Altera1"), QString(),
                                  QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    Exclui1 = PopupMenu1->addItem(QStringLiteral("Exclui1"), QString(),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Filtro1 = PopupMenu1->addItem(QStringLiteral("Filtro1"), QString(),
                                  QKeySequence(Qt::CTRL | Qt::Key_F), B_Filtro);
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QString(),
                                   QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    PopupMenu1->addSeparatorItem(QStringLiteral("N2"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QString(),
                                QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);
    PopupMenu1->addSeparatorItem(QStringLiteral("N3"));
    Permisses1 = PopupMenu1->addItem(QStringLiteral("Permisses1"), QString(), QKeySequence());

    keyPreview_ = new ui::KeyPreview(this);

    connect(B_Novo, &QToolButton::clicked, this, ui::guardedSlot(this, [this] { B_NovoClick(); }));
    connect(B_Altera, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_AlteraClick(); }));
    connect(B_Exclui, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_ExcluiClick(); }));
    connect(B_Filtro, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_FiltroClick(); }));
    connect(B_Print, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_PrintClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, ui::guardedSlot(this, [this] { B_SairClick(); }));
    // The buttons and menu items are made without texts and get them here, so this must come after
    // the last of them. The call is qualified because a derived override cannot run while the base
    // is being built.
    TF_EntryGrid2::retranslate();
}

TF_EntryGrid2::~TF_EntryGrid2() {
    // By now the derived part is gone, so this reaches the FormDestroy of this class and not an
    // override. A derived form that needs its own must call it from its own destructor; destroyed_
    // then makes the second run do nothing.
    ui::guarded(this, [this] { FormDestroy(); });
}

void TF_EntryGrid2::retranslate() {
    B_Novo->setText(tr("&Novo"));
    B_Novo->setHint(tr("Cria um novo registro"));
    // Depends on the rights, so that a language change after the show keeps the right caption.
    B_Altera->setText(NO_Update ? tr("&Visualiza") : tr("&Altera"));
    B_Altera->setHint(tr("Altera o registro corrente"));
    B_Exclui->setText(tr("&Exclui"));
    B_Exclui->setHint(tr("Exclui o registro corrente"));
    B_Filtro->setText(tr("&Filtro"));
    B_Filtro->setHint(tr("Filtra os dados"));
    B_Print->setText(tr("&Imprime"));
    B_Print->setHint(tr("Imprime relatório de conferência"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a tela"));
    Novo1->setText(tr("&Novo"));
    Altera1->setText(tr("&Altera"));
    Exclui1->setText(tr("&Exclui"));
    Filtro1->setText(tr("&Filtro"));
    Imprime1->setText(tr("&Imprime"));
    Sair1->setText(tr("&Sair"));
    Permisses1->setText(tr("Permissões"));
}

void TF_EntryGrid2::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TF_EntryGrid2::setBody(QWidget *body) {
    // The stretch of 1 gives the body the height the tool bar leaves.
    layout_->addWidget(body, 1);
}

void TF_EntryGrid2::showEvent(QShowEvent *event) {
    // Spontaneous shows come from the window system, such as a restore after minimising, and must
    // not reread the rights or open the query again. centred_ keeps the place the user gave the
    // form when it is hidden and shown again.
    if (!event->spontaneous() && !centred_) {
        ui::centreOnScreen(this);
        centred_ = true;
    }
    QWidget::showEvent(event);
    if (!event->spontaneous())
        ui::guarded(this, [this] { FormShow(); });
}

void TF_EntryGrid2::FormShow() {
    // A form that names no separate query to filter uses its main one.
    if (!MainTableFiltro)
        MainTableFiltro = MainTable;
    // Taken as the text stands at the show. runFilter builds on this base rather than on the
    // current statement, so a new criterion replaces the previous one instead of nesting in it.
    if (MainTableFiltro)
        SQL_INICIAL_Filtro = MainTableFiltro->sqlText();
    const UserRights rights = readUserRights();
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
    B_Novo->setEnabled(!NO_Insert);
    // Without the right to update, the button stays enabled and is only renamed, since the record
    // may still be viewed.
    B_Altera->setText(NO_Update ? tr("&Visualiza") : tr("&Altera"));
    B_Exclui->setEnabled(!NO_Delete);
    // The menu items copy the buttons' states, so they must follow the lines that set those.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    // The print-out lists a designated grid; a form that hides the command
    // has no shortcut to it either.
    B_Print->setEnabled(Grid || cxGridTV || cxGridBandTV);
    Imprime1->setEnabled(B_Print->isEnabled() && !B_Print->isHidden());
    if (MainTable)
        MainTable->open();
}

void TF_EntryGrid2::FormDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    if (MainTable)
        MainTable->close();
}

void TF_EntryGrid2::B_SairClick() {
    close();
}

namespace {

// Windows the list opens belong to the module's application object.
QWidget *applicationOwner(QWidget *fallback) {
    module::ModuleApp *app = module::application();
    return app ? app->mainWindow() : fallback;
}

} // namespace

void TF_EntryGrid2::B_FiltroClick() {
    runFilter(ULTIMA_CONDICAO_EXTRA, false);
}

void TF_EntryGrid2::AplicaFiltro(const QString &condicao) {
    runFilter(condicao, true);
}

// A visible run reuses the last extra condition, and only a hidden run changes it. So a condition
// set by AplicaFiltro stays in force while the user edits the criterion through B_FiltroClick.
void TF_EntryGrid2::runFilter(const QString &extra, bool hidden) {
    if (!MainTableFiltro)
        return;
    const QString old = MainTableFiltro->sqlText();
    auto filtro = std::make_unique<TF_FiltroGlobal>(applicationOwner(this));
    filtro->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    filtro->setCriterio(ULTIMO_CRITERIO_Filtro);
    filtro->CONDICAO_EXTRA = extra;
    filtro->setOrdenacao(fromCommaText(ULTIMO_ORDER_BY_Filtro));
    // May throw when a hidden run fails its check; the stored state and the query's statement are
    // then still untouched.
    const QString statement = filtro->Filtro(MainTableFiltro, hidden);
    // Everything needed later is copied out before the dialog is destroyed by reset().
    const QList<FilterParameter> params = std::exchange(filtro->ParametersValues, {});
    filtro->ParametersCount = 0;
    const QString criterio = filtro->criterio();
    const QString ordem = toCommaText(filtro->ordenacao());
    const QString condicao = filtro->CONDICAO_EXTRA;
    filtro.reset();

    // A cancelled dialog returns the query's own text, so it ends here, with the criterion and
    // ordering of the last applied filter kept.
    if (statement.toLower() == old.toLower())
        return;
    ULTIMO_CRITERIO_Filtro = criterio;
    ULTIMO_ORDER_BY_Filtro = ordem;
    if (hidden)
        ULTIMA_CONDICAO_EXTRA = condicao;
    ui::WaitCursor wait;
    MainTableFiltro->setSqlText(statement);
    // The values were saved from the query before its text changed. They go back by name, type
    // before value, and must be in place before open().
    for (const FilterParameter &p : params) {
        data::Param &param = MainTableFiltro->ParamByName(p.name);
        param.setDataType(p.dataType);
        param.setValue(p.value);
    }
    MainTableFiltro->open();
}

void TF_EntryGrid2::B_PrintClick() {
    QString title = windowTitle();
    // "[*]" is Qt's placeholder for the modified mark; windowTitle() returns it literally.
    title.remove(QStringLiteral("[*]"));
    // The first grid that is set wins, in this order. The wrappers TableView and BandedTableView
    // only choose the overload, as both views have the same pointer type.
    if (Grid) {
        TF_Listagem report(applicationOwner(this));
        report.CriaRelatorio(Grid);
        report.setTitulo(tr("Listagem ") + title);
        report.preview();
    } else if (cxGridTV) {
        TF_Listagem5 report(applicationOwner(this));
        report.CriaRelatorio(TableView{cxGridTV});
        report.setTitulo(tr("Listagem ") + title);
        report.preview();
    } else if (cxGridBandTV) {
        TF_Listagem5 report(applicationOwner(this));
        report.CriaRelatorio(BandedTableView{cxGridBandTV});
        report.setTitulo(tr("Listagem ") + title);
        report.preview();
    }
}

void TF_EntryGrid2::OnCliqueTitulo(dataui::GridColumn *column) {
    if (!column)
        return;
    const QString quoted = sortByColumn(column, true);
    rememberOrder(column, quoted);
}

void TF_EntryGrid2::AtualizaValueFields(const QString &pChaveUnica) {
    if (!MainTable || !MainTable->updateObject())
        return;
    data::UpdateSql *upd = MainTable->updateObject();
    const QStringList savedModify = upd->modifySql();
    // The destructor puts the real update statement back on every way out, including the early
    // return for an empty result and an exception from post() or applyUpdates().
    struct Restore {
        data::UpdateSql *u;
        QStringList s;
        ~Restore() { u->setModifySql(s); }
    } restore{upd, savedModify};

    data::TransientQuery q(
        module::kDataBase,
        {QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro + QStringLiteral(" )"),
         QStringLiteral(" WHERE ") + pChaveUnica + QStringLiteral(" = :pChaveUnica")});
    // The base statement's own parameters are filled by position from the main query; the key is
    // appended last and is recognised by its name in any letter case. Its type follows the kind of
    // the key field.
    for (int i = 0; i < q.paramCount(); ++i) {
        data::Param &p = q.param(i);
        if (p.name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0) {
            const data::Field &key = MainTable->fieldByName(pChaveUnica);
            p.setValue(key.value());
            switch (key.kind()) {
            case data::FieldKind::Number:
                p.setDataType(data::ParamType::Float);
                break;
            case data::FieldKind::DateTime:
                p.setDataType(data::ParamType::DateTime);
                break;
            default:
                p.setDataType(data::ParamType::String);
                break;
            }
        } else if (i < MainTable->paramCount()) {
            p.setDataType(MainTable->param(i).dataType());
            p.setValue(MainTable->param(i).value());
        }
    }
    q.open();
    if (q.isEmpty())
        return;
    // The reread values are meant for the row on screen only. While they are posted and applied,
    // the update statement is one that sets a column of DUAL to itself, so the form's own update
    // is not used.
    upd->setModifySql({QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY")});
    MainTable->edit();
    // Fields are paired by position, so both queries must give their columns in the same order;
    // surplus ones on either side are left alone.
    for (int i = 0; i < q.fieldCount() && i < MainTable->fieldCount(); ++i)
        MainTable->field(i).setValue(q.field(i).value());
    MainTable->post();
    MainTable->applyUpdates();
    MainTable->commitUpdates();
}

} // namespace framework
