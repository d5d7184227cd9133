// Listings of what a list form's grid shows: one line per record of the
// grid's dataset, one column per grid column with the grid's titles and
// widths, assembled at run time on the framework's report page.  A column
// that overflows a portrait page turns it to landscape; one that overflows
// a landscape page is left out.
#pragma once

#include "Relatorio.h"

namespace dataui {
class Grid;
}

namespace framework {

// A grid taken as the grid suite's table view, or as its banded table view
// (they list their columns by their own rules).
struct TableView {
    dataui::Grid *grid;
};
struct BandedTableView {
    dataui::Grid *grid;
};

class TF_Listagem : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Listagem(QObject *parent = nullptr);
    // The visible columns, aligned as the grid aligns them.
    void CriaRelatorio(dataui::Grid *Grid);
};

class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject *parent = nullptr);
    // Every column; numbers to the right.
    void CriaRelatorio(dataui::Grid *Grid);
    // Every column; numbers, texts and dates to the right.
    void CriaRelatorio(TableView cxGridTV);
    // The visible columns; numbers, texts and dates to the right.
    void CriaRelatorio(BandedTableView cxGridBDTV);
};

} // namespace framework
