// The older lookup dialog: the caller puts its statement (with a string
// parameter WordSearch when searching) into Query; the search panel only
// chooses how the word matches.  Every column of the confirmed row is kept.
#pragma once

#include "LookupDialog.h"

#include <QVariant>

namespace dataui {
class GridColumn;
}
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace framework {

class TF_PesquisaGlobal : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *owner = nullptr);
    ~TF_PesquisaGlobal() override;

    // Column ResultField (1-based) of the confirmed row, or null.
    QVariant Open();
    // Column index (1-based) of the row confirmed last; null out of range.
    QVariant GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false;
    QVariantList Results;

    QLabel *Label1;
    QRadioButton *RadioConteudo;
    QRadioButton *RadioIniciado;
    QRadioButton *RadioFinalizado;
    QLineEdit *Word_Search;
    QPushButton *B_Pesquisa;
    ui::MenuItem *Pesquisar2; // the item of PopupMenu2

    void FormShow();
    void B_OKClick();
    void B_CancelaClick();
    void B_PesquisaClick();
    void DBGrid1TitleClick(dataui::GridColumn *column);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void retranslate();

private:
    void setWordParam();
};

// A click on a column title of a grid over a query: orders the query by that
// column, ascending, then descending on the next click; the statement's
// condition and parameters are kept.  "Erro no filtro!" and the old order
// back when the new statement fails.
void AlternaOrdemColuna(dataui::Grid *grid, dataui::GridColumn *column);

} // namespace framework
