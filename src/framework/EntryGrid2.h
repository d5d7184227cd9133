// Base of the list forms: a tool bar and context menu with the usual
// commands, the user's rights, sorting by a click on a column title, and the
// state the filter and the print-out work from.
#pragma once

#include <QPointer>
#include <QWidget>

namespace data {
class Query;
}
namespace dataui {
class Grid;
class GridColumn;
} // namespace dataui
namespace ui {
class ContextMenu;
class KeyPreview;
class MenuItem;
class SpeedButton;
class ToolBarStrip;
} // namespace ui
class QAction;
class QVBoxLayout;

namespace framework {

class TF_EntryGrid2 : public QWidget {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget *owner = nullptr);
    ~TF_EntryGrid2() override;

    // State (public, as derived forms and the filter use it).
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    data::Query *MainTableFiltro = nullptr;
    dataui::Grid *Grid = nullptr;
    // The grid suite's table view and banded table view: grids too here.
    dataui::Grid *cxGridTV = nullptr;
    dataui::Grid *cxGridBandTV = nullptr;
    data::Query *MainTable = nullptr;

    // Screen.
    ui::ToolBarStrip *Panel_ToolBar;
    ui::SpeedButton *B_Novo;
    ui::SpeedButton *B_Altera;
    ui::SpeedButton *B_Exclui;
    QWidget *ToolButton5;
    ui::SpeedButton *B_Filtro;
    ui::SpeedButton *B_Print;
    QWidget *ToolButton6;
    ui::SpeedButton *B_Sair;
    ui::ContextMenu *PopupMenu1;
    ui::MenuItem *Novo1;
    ui::MenuItem *Altera1;
    ui::MenuItem *Exclui1;
    ui::MenuItem *Filtro1;
    ui::MenuItem *Imprime1;
    ui::MenuItem *Sair1;
    ui::MenuItem *Permisses1;

    void SetMaintableFiltro(data::Query *query) { MainTableFiltro = query; }
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    void AplicaFiltro(const QString &condicao);
    void AtualizaValueFields(const QString &pChaveUnica);

    // Handlers (a derived form replaces the virtual ones).
    virtual void FormShow();
    virtual void FormDestroy();
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    void B_SairClick();
    void OnCliqueTitulo(dataui::GridColumn *column);

protected:
    // Puts the form's body (its grid) below the tool bar.
    void setBody(QWidget *body);
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    virtual void retranslate();

private:
    // Runs the filter builder (hidden: at once, without showing it) with
    // that extra condition and applies a changed statement.
    void runFilter(const QString &extra, bool hidden);

    QVBoxLayout *layout_;
    ui::KeyPreview *keyPreview_;
    bool destroyed_ = false;
    bool centred_ = false;
};

// Orders the column's dataset by that column, ascending, and remembers the
// ordering when the dataset is a list form's filtered query.
void OrdenaColuna(dataui::Grid *grid, dataui::GridColumn *column);

} // namespace framework
