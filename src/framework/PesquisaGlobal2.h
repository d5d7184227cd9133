// The lookup dialogs that search by column, comparison and letter case: a
// modal pick-list over a caller's SELECT that returns one column of the
// confirmed row (null on cancel).  TF_PesquisaGlobal5 confirms a search that
// finds a single row at once.
#pragma once

#include "LookupDialog.h"

#include <QVariant>

namespace dataui {
class GridColumn;
}
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace framework {

// pgSingle: the list alone; pgWordSearch: the list with the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The marker lines of the statements the lookups and list forms rewrite.
inline const QString kClausulaWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kClausulaOrderBy = QStringLiteral("/* Clausula ORDER BY */");

class TF_PesquisaGlobal2 : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *owner = nullptr);
    ~TF_PesquisaGlobal2() override;

    // Shows SQL (a complete SELECT, maybe with its own WHERE and ORDER BY)
    // modally; returns column ResultField (1-based) of the confirmed row in
    // its own type, or null on cancel or an empty list.  DefaultField and
    // DefaultOperator (1-based) preselect the search column and comparison.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QPushButton *B_Pesquisa;
    ui::MenuItem *Localizar1; // the item of PopupMenu2

    // The condition for a comparison entry of ComboBox2, put after the
    // column expression; the value is the bound parameter :PESQUISA.
    static QString Predicado(const QString &comparison);
    // The value bound for a comparison: the LIKE forms get their wildcards.
    static QString searchPattern(const QString &comparison, const QString &value);

    virtual void FormShow();
    void B_OKClick();
    void B_CancelaClick();
    virtual void B_PesquisaClick();
    virtual void DBGrid1TitleClick(dataui::GridColumn *column);
    virtual void DBGrid1DblClick();

protected:
    // The comparison chosen in ComboBox2 ("Contendo", "Iniciado",
    // "Finalizado" or an operator), whatever the language shown.
    QString currentComparison() const;
    // The comparisons of ComboBox2, in their order.
    virtual QStringList comparisons() const;
    // Puts the caller's statement into the query, opens it and fills the
    // search panel.
    void prepare(const QStringList &sqlLines, int DefaultField, int DefaultOperator, pgStyle Style);
    // Builds ComboBox1 from the open query's columns.
    virtual void fillSearchFields(int DefaultField);
    // Replaces the condition between the marker lines with the search.
    void insertSearchCondition();
    // Runs the search (no wait cursor); false when it did nothing.
    virtual bool search();
    // Reopens the query ordered by the column, the condition kept.
    void sortBy(dataui::GridColumn *column);
    // Lines appended after the ORDER BY marker that the order must keep.
    virtual QStringList linesKeptBySort(const QStringList &) const { return {}; }
    // Enter in the search panel.
    virtual void searchFromPanel();
    void confirm();
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    virtual void retranslate();
    static void fillComparisons(QComboBox *box, const QStringList &comparisons);
    static QString comparisonText(const QString &comparison);

    pgStyle style_ = pgWordSearch;
    bool searchButton_ = true; // B_Pesquisa belongs to the search panel
    bool fitColumns_ = true;   // columns fitted to their contents on every opening
};

class TF_PesquisaGlobal5 : public TF_PesquisaGlobal2 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *owner = nullptr);

    // As TF_PesquisaGlobal2::Open; OrderField, when not empty, orders the
    // list by that column first.  ComboBox2 starts with "Iniciado", so
    // "Contendo" is DefaultOperator 3.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField);

    ui::SpeedButton *B_Localiza;

    void FormShow() override;
    void B_PesquisaClick() override;
    virtual void B_LocalizaClick();

protected:
    QStringList comparisons() const override;
    void fillSearchFields(int DefaultField) override;
    void retranslate() override;
    // Hides the ROWID columns after every opening.
    void hideRowIdColumns();
};

} // namespace framework
