// Helpers the lookup dialogs share: the wrapped statement, the marker lines,
// quoting a column name and the modal run that takes the result.
#pragma once

#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;
namespace data {
class DataSource;
class Query;
}
namespace dataui {
class Grid;
}
namespace ui {
class ContextMenu;
class KeyPreview;
class MenuItem;
class SpeedButton;
class ToolBarStrip;
}

namespace framework {

// "SELECT * FROM (", the statement's lines, ")", then the two marker lines.
QStringList wrapStatement(const QString &statement, const QString &head = QStringLiteral("SELECT * FROM ("),
                          const QString &tail = QStringLiteral(")"));
// Index of the last line containing marker; 0 when none does.
int lastLineWith(const QStringList &lines, const QString &marker);
// The name in double quotes, an embedded double quote doubled.
QString quotedName(const QString &name);
// Runs form modally; on OK, the value of column resultField (1-based) of the
// current row of query (null on an empty list or a column out of range).
// The query is closed afterwards in every case.
QVariant runAndTake(QWidget *form, data::Query *query, int resultField);
// Fits the grid's columns to their contents, the last one filling the rest.
void fitToContents(dataui::Grid *grid);

// What every lookup dialog is made of: the query and its data source, the
// search panel (empty: each dialog fills it) above the read-only grid, the
// tool bar with B_OK and B_Cancela, the context menu PopupMenu1 (Pesquisar1
// F3, OK1, Cancela1 Esc) shown on the grid, the search panel's menu
// PopupMenu2 with one item, and the key preview: Enter in the panel runs
// enterInPanel, Enter in the grid enterInGrid.
struct LookupFrame {
    data::Query *query;
    data::DataSource *source;
    QWidget *panel;
    dataui::Grid *grid;
    ui::ToolBarStrip *toolBar;
    ui::SpeedButton *ok;
    ui::SpeedButton *cancel;
    ui::ContextMenu *menu;
    ui::MenuItem *searchItem;
    ui::MenuItem *okItem;
    ui::MenuItem *cancelItem;
    ui::ContextMenu *panelMenu;
    ui::MenuItem *panelItem;
    ui::KeyPreview *keys;
};
// Builds the frame on form (named objectName); the grid's columns are
// fitted to their contents after every opening while fitColumns says so.
LookupFrame buildLookupFrame(QWidget *form, const QString &objectName, const QString &panelItemName,
                             std::function<void()> enterInPanel, std::function<void()> enterInGrid,
                             std::function<bool()> fitColumns);

} // namespace framework
