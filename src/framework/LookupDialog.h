// What every lookup dialog is made of: the query and its data source, the
// search panel Panel1 (empty: each dialog fills it) above the read-only grid
// DBGrid1, the tool bar with B_OK and B_Cancela, the context menu PopupMenu1
// (Pesquisar1 F3, OK1, Cancela1 Esc) shown on the grid, the search panel's
// menu PopupMenu2 with one item, and the key preview: Enter in the panel
// runs the dialog's panel action, Enter in the grid its confirmation.
#pragma once

#include <QWidget>

#include <functional>

namespace data {
class DataSource;
class Query;
} // namespace data
namespace dataui {
class Grid;
}
namespace ui {
class ContextMenu;
class KeyPreview;
class MenuItem;
class SpeedButton;
class ToolBarStrip;
} // namespace ui

namespace framework {

class LookupDialog : public QWidget {
    Q_OBJECT
public:
    data::Query *Query;
    data::DataSource *DataSource1;
    ui::ToolBarStrip *Panel_ToolBar;
    ui::SpeedButton *B_OK;
    ui::SpeedButton *B_Cancela;
    QWidget *Panel1;
    dataui::Grid *DBGrid1;
    ui::ContextMenu *PopupMenu1;
    ui::MenuItem *Pesquisar1;
    ui::MenuItem *OK1;
    ui::MenuItem *Cancela1;
    ui::ContextMenu *PopupMenu2;

protected:
    // The grid's columns are fitted to their contents after every opening
    // while fitColumns says so (always when it is empty).
    LookupDialog(QWidget *owner, const QString &objectName, const QString &panelItemName,
                 std::function<void()> enterInPanel, std::function<void()> enterInGrid,
                 std::function<bool()> fitColumns);
    ~LookupDialog() override;

    // The item of PopupMenu2.
    ui::MenuItem *panelItem_;
    ui::KeyPreview *keyPreview_;
};

} // namespace framework
