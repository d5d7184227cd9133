/*
 * Holds what the lookup dialogs share: helpers that assemble and search statement text, a modal
 * run that hands back one value, and the constructor that wires up the common window. The
 * constructor links query, data source and grid, so opening the query fills the grid and may refit
 * its columns. Enter goes to one of two callbacks, depending on where the focus is. runAndTake()
 * then reads the chosen record's value from the query while it is still open.
 */
#include "LookupText.h"

#include "LookupDialog.h"

#include "PesquisaGlobal2.h"

#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/KeyHandling.h>

#include <QKeyEvent>
#include <QVBoxLayout>

namespace framework {

// The where and order by lines come last, each on its own line. A statement of three lines gives
// seven: head at 0, tail at 4, where at 5 and order by at 6.
QStringList wrapStatement(const QString &statement, const QString &head, const QString &tail) {
    QStringList lines{head};
    lines << statement.split(u'\n');
    lines << tail << kClausulaWhere << kClausulaOrderBy;
    return lines;
}

// Searching from the end passes over the same text in earlier lines. A result of 0 means either
// the first line or no match, so the marker should be known to be present.
int lastLineWith(const QStringList &lines, const QString &marker) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).contains(marker))
            return int(i);
    }
    return 0;
}

// Inner quotes are doubled before the outer ones are added, so A"B becomes "A""B".
QString quotedName(const QString &name) {
    QString n = name;
    n.replace(u'"', QLatin1String("\"\""));
    return u'"' + n + u'"';
}

QVariant runAndTake(QWidget *form, data::Query *query, int resultField) {
    // Closes the query on every way out. The returned value is built before this destructor runs,
    // so the field is read from an open query.
    struct Closer {
        data::Query *q;
        ~Closer() { q->close(); }
    } closer{query};
    const int result = ui::runModal(form);
    // resultField counts from 1: with three fields, 1 to 3 are valid and 3 reads field(2).
    // Anything else, a cancel or an empty result gives an invalid QVariant.
    if (result != ui::mrOk || !query->isActive() || query->isEmpty() || resultField < 1 ||
        resultField > query->fieldCount())
        return {};
    return query->field(resultField - 1).value();
}

void fitToContents(dataui::Grid *grid) {
    grid->setFitColumns(true);
}

LookupDialog::LookupDialog(QWidget *owner, const QString &objectName, const QString &panelItemName,
                           std::function<void()> enterInPanel, std::function<void()> enterInGrid,
                           std::function<bool()> fitColumns)
    : QWidget(owner, Qt::Window | Qt::Dialog) {
    setObjectName(objectName);
    setFont(ui::formFont());
    resize(705, 440);

    Query = new data::Query(module::kDataBase, this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new data::DataSource(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // 51 pixels high, more when its controls need it (three radio buttons
    // in a column do)
    Panel1->setMinimumHeight(51);
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    DBGrid1 = new dataui::Grid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    // fitColumns is asked again at each change, so its answer may differ from one opening to the
    // next. A closed query is left unfitted.
    QObject::connect(DataSource1, &data::DataSource::dataSetChanged, this,
                     [grid = DBGrid1, query = Query, fitColumns] {
                         if (query->isActive() && (!fitColumns || fitColumns()))
                             fitToContents(grid);
                     });

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(Panel1);
    // The stretch gives spare height to the grid, while the panel keeps its fixed vertical policy.
    bodyLayout->addWidget(DBGrid1, 1);
    Panel_ToolBar = ui::addToolBarStrip(this, body);
    B_OK = Panel_ToolBar->addButton(QStringLiteral("B_OK"));
    B_Cancela = Panel_ToolBar->addButton(QStringLiteral("B_Cancela"));

    PopupMenu1 = new ui::ContextMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 =
        PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QString(), QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    // Enter is answered by the key preview (in the grid it confirms, in the
    // search panel it searches), so OK1 carries no shortcut of its own.
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QString(), QKeySequence(), B_OK);
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QString(),
                                   QKeySequence(Qt::Key_Escape), B_Cancela);
    // Qt emits customContextMenuRequested only under this policy; without it the connection below
    // would stay silent.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(DBGrid1, &QWidget::customContextMenuRequested, PopupMenu1,
                     [menu = PopupMenu1, grid = DBGrid1](const QPoint &pos) {
                         menu->popup(grid->mapToGlobal(pos));
                     });
    PopupMenu2 = new ui::ContextMenu(Panel1, QStringLiteral("PopupMenu2"));
    panelItem_ = PopupMenu2->addItem(panelItemName, QString(), QKeySequence());

    keyPreview_ = new ui::KeyPreview(this);
    // Both Enter callbacks are called without a test, so a derived dialog must pass real
    // functions; an empty one would throw. Only fitColumns may be empty.
    keyPreview_->setKeyHandler([panel = Panel1, grid = DBGrid1, enterInPanel,
                                enterInGrid](QWidget *focused, QKeyEvent *event) {
        if (!ui::isEnterKey(event))
            return false;
        if (panel->isAncestorOf(focused)) {
            enterInPanel();
            return true;
        }
        // isAncestorOf() does not count the widget itself, so the grid is compared too; the second
        // test covers focus in a child, such as a cell editor.
        if (focused == grid || grid->isAncestorOf(focused)) {
            enterInGrid();
            return true;
        }
        // Enter elsewhere, for example on a tool bar button, is reported as not handled.
        return false;
    });
}

LookupDialog::~LookupDialog() = default;

} // namespace framework
