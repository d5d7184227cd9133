/*
 * Shows a caller's SELECT as a modal pick-list and narrows or reorders it by rewriting lines of
 * the wrapped statement. Open wraps the SELECT, prepare opens it and fills the search panel, and
 * runAndTake runs the form and takes the result. Searching and sorting find their place by the two
 * marker lines, so these must stay in the statement, WHERE before ORDER BY. The second dialog
 * reuses this path through virtual methods, with its own order of comparisons, its own search
 * button and an immediate confirmation when one row is left.
 */
#include "PesquisaGlobal2.h"

#include "LookupText.h"

#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/KeyHandling.h>

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace framework {

namespace {
const QString kSearchParam = QStringLiteral("PESQUISA");
} // namespace

// The last lambda reads fitColumns_ on demand, because the member is not yet initialised while the
// base constructor runs.
TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner)
    : LookupDialog(
          owner, QStringLiteral("F_PesquisaGlobal2"), QStringLiteral("Localizar1"),
          [this] { searchFromPanel(); }, [this] { B_OKClick(); }, [this] { return fitColumns_; }) {
    Localizar1 = panelItem_;

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(150);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setMinimumWidth(85);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    B_Pesquisa = new QPushButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    auto *cases = new QVBoxLayout;
    cases->setSpacing(0);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    row->addWidget(Word_Search, 1);
    row->addLayout(cases);
    row->addWidget(B_Pesquisa);
    // The search panel comes before the grid in tab order.
    setTabOrder(B_Pesquisa, DBGrid1);

    connect(B_OK, &QToolButton::clicked, this, ui::guardedSlot(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_CancelaClick(); }));
    connect(B_Pesquisa, &QPushButton::clicked, this,
            ui::guardedSlot(this, [this] { B_PesquisaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this,
            ui::guardedSlot(this, [this] { B_PesquisaClick(); }));
    // The slot calls a virtual method, so in TF_PesquisaGlobal5 the same menu items and Enter lead
    // to its locate action.
    connect(Localizar1, &QAction::triggered, this,
            ui::guardedSlot(this, [this] { B_PesquisaClick(); }));
    connect(DBGrid1, &dataui::Grid::titleClicked, this,
            ui::guardedSlot(this, [this](dataui::GridColumn *c) { DBGrid1TitleClick(c); }));
    connect(DBGrid1, &dataui::Grid::rowDoubleClicked, this,
            ui::guardedSlot(this, [this] { DBGrid1DblClick(); }));
    // Virtual calls do not reach a derived class during construction, so the names are qualified
    // and TF_PesquisaGlobal5 repeats both steps for itself. The captions come first, while
    // ComboBox2 is still empty; fillComparisons translates its items as it adds them.
    TF_PesquisaGlobal2::retranslate();
    fillComparisons(ComboBox2, TF_PesquisaGlobal2::comparisons());
}

// The comparisons shown in the user's language; each item keeps its
// comparison (the Portuguese word or the operator) as its data.
void TF_PesquisaGlobal2::fillComparisons(QComboBox *box, const QStringList &comparisons) {
    box->clear();
    for (const QString &c : comparisons)
        box->addItem(comparisonText(c), c);
}

// Each word is a literal inside tr() so that the translation tools can extract it. Operators are
// shown as they are.
QString TF_PesquisaGlobal2::comparisonText(const QString &comparison) {
    if (comparison == QLatin1String("Contendo"))
        return tr("Contendo");
    if (comparison == QLatin1String("Iniciado"))
        return tr("Iniciado");
    if (comparison == QLatin1String("Finalizado"))
        return tr("Finalizado");
    return comparison;
}

QString TF_PesquisaGlobal2::currentComparison() const {
    const QVariant key = ComboBox2->currentData();
    return key.isValid() ? key.toString() : ComboBox2->currentText();
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

void TF_PesquisaGlobal2::retranslate() {
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK") + QStringLiteral("\tEnter"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("&Localizar") + QStringLiteral("\tEnter"));
    // Only the visible text changes; the item data and the selection stay, so a language switch
    // does not alter the chosen comparison.
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, comparisonText(ComboBox2->itemData(i).toString()));
}

void TF_PesquisaGlobal2::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QStringList TF_PesquisaGlobal2::comparisons() const {
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

// Iniciado gives LIKE :PESQUISA and <= gives <= :PESQUISA. A new LIKE word has to be added here,
// in searchPattern, in comparisonText and in the comparisons lists together.
QString TF_PesquisaGlobal2::Predicado(const QString &comparison) {
    if (comparison == QLatin1String("Contendo") || comparison == QLatin1String("Iniciado") ||
        comparison == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE :") + kSearchParam;
    return comparison + QStringLiteral(" :") + kSearchParam;
}

// For the value ANA, Contendo gives %ANA%, Iniciado gives ANA%, Finalizado gives %ANA, and an
// operator such as = leaves ANA unchanged.
QString TF_PesquisaGlobal2::searchPattern(const QString &comparison, const QString &value) {
    if (comparison == QLatin1String("Contendo"))
        return u'%' + value + u'%';
    if (comparison == QLatin1String("Iniciado"))
        return value + u'%';
    if (comparison == QLatin1String("Finalizado"))
        return u'%' + value;
    return value;
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style) {
    prepare(wrapStatement(SQL), DefaultField, DefaultOperator, Style);
    return runAndTake(this, Query, ResultField);
}

// The query must be open before the search fields are filled, as their names come from its
// columns. The word typed at an earlier opening is not cleared.
void TF_PesquisaGlobal2::prepare(const QStringList &sqlLines, int DefaultField, int DefaultOperator,
                                 pgStyle Style) {
    style_ = Style;
    Query->close();
    Query->setSqlText(sqlLines.join(u'\n'));
    Query->open();
    const bool search = Style == pgWordSearch;
    Panel1->setVisible(search);
    // TF_PesquisaGlobal5 sets searchButton_ to false; without that test this line would bring its
    // hidden button back at each opening.
    B_Pesquisa->setVisible(search && searchButton_);
    Pesquisar1->setEnabled(search);
    if (search) {
        fillSearchFields(DefaultField);
        // The caller counts from 1 and the box from 0, so 3 selects index 2: Finalizado in this
        // dialog, Contendo in TF_PesquisaGlobal5.
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
}

void TF_PesquisaGlobal2::fillSearchFields(int DefaultField) {
    ComboBox1->clear();
    ComboBox1->addItems(Query->fieldNames());
    ComboBox1->setCurrentIndex(DefaultField - 1);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Restoring a minimised window also sends a show event, a spontaneous one, which must not
    // recentre the form or move the focus.
    if (!event->spontaneous())
        ui::guarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal2::FormShow() {
    ui::centreOnScreen(this);
    if (style_ == pgWordSearch && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_OKClick() {
    confirm();
}

void TF_PesquisaGlobal2::confirm() {
    // Nothing is copied here: runAndTake reads the result from the query's current row once the
    // modal run has ended, so the query has to stay open and on that row.
    ui::setModalResult(this, ui::mrOk);
}

void TF_PesquisaGlobal2::B_CancelaClick() {
    ui::setModalResult(this, ui::mrCancel);
}

void TF_PesquisaGlobal2::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal2::searchFromPanel() {
    Localizar1->trigger();
    // With the focus in the grid, the next Enter confirms the current row instead of searching
    // again.
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    ui::WaitCursor wait;
    search();
}

bool TF_PesquisaGlobal2::search() {
    insertSearchCondition();
    Query->open();
    return true;
}

void TF_PesquisaGlobal2::insertSearchCondition() {
    QStringList lines = Query->sql();
    // The last match counts, so a marker inside the caller's own wrapped statement is passed over.
    const int whereLine = lastLineWith(lines, kClausulaWhere);
    const int orderLine = lastLineWith(lines, kClausulaOrderBy);
    if (orderLine > whereLine)
        lines.erase(lines.begin() + whereLine, lines.begin() + orderLine);

    const QString quoted = quotedName(ComboBox1->currentText());
    QString expression;
    QString value = Word_Search->text();
    // Column and value are brought to the same case, so the comparison ignores case, also for
    // operators such as = and <. With the third button both are left as they are and the match is
    // exact.
    if (RadioMaiuscula->isChecked()) {
        expression = QStringLiteral("Upper(") + quoted + u')';
        value = value.toUpper();
    } else if (RadioMinuscula->isChecked()) {
        expression = QStringLiteral("Lower(") + quoted + u')';
        value = value.toLower();
    } else {
        expression = quoted;
    }
    const QString comparison = currentComparison();
    lines.insert(whereLine, kClausulaWhere);
    lines.insert(whereLine + 1,
                 QStringLiteral("WHERE ") + expression + u' ' + Predicado(comparison));
    Query->setSql(lines);
    // The first search is what brings :PESQUISA into the statement, so the value can be bound only
    // after setSql. It is trimmed before the wildcards are added; otherwise outer spaces would
    // become part of the pattern.
    Query->ParamByName(kSearchParam).setAsString(searchPattern(comparison, value.trimmed()));
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(dataui::GridColumn *column) {
    if (column)
        sortBy(column);
}

// Cuts the statement at the ORDER BY marker, which keeps the wrapped SELECT and any search
// condition, and appends the marker with the new order. Lines after the old marker are lost unless
// linesKeptBySort returns them; those go in front of the marker. The order is ascending each time,
// with no switch on a second click.
void TF_PesquisaGlobal2::sortBy(dataui::GridColumn *column) {
    ui::WaitCursor wait;
    QStringList lines = Query->sql();
    const int orderLine = lastLineWith(lines, kClausulaOrderBy);
    const QStringList kept = linesKeptBySort(lines.mid(orderLine + 1));
    lines = lines.mid(0, orderLine);
    lines << kept << kClausulaOrderBy
          << QStringLiteral("ORDER BY ") + quotedName(column->fieldName());
    Query->setSql(lines);
    Query->open();
}

// ---- TF_PesquisaGlobal5 ---------------------------------------------------

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *owner)
    : TF_PesquisaGlobal2(owner) {
    // Replaces the object name that the base constructor has given.
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    B_Localiza = Panel_ToolBar->addButton(QStringLiteral("B_Localiza"));
    B_Localiza->setEnabled(false);
    searchButton_ = false;
    B_Pesquisa->hide();
    // Replaces the list filled by the base constructor, which could use only its own comparisons.
    fillComparisons(ComboBox2, TF_PesquisaGlobal5::comparisons());
    // The button's enabled state doubles as the test for a non-empty word, and B_PesquisaClick
    // relies on it.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
    connect(B_Localiza, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_LocalizaClick(); }));
    connect(DataSource1, &data::DataSource::dataSetChanged, this, [this] { hideRowIdColumns(); });
    // Has to come after B_Localiza is created, since this version sets that button's caption and
    // hint.
    TF_PesquisaGlobal5::retranslate();
}

void TF_PesquisaGlobal5::retranslate() {
    // The base version runs first because it sets a different caption on Pesquisar1, which is
    // overwritten below.
    TF_PesquisaGlobal2::retranslate();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setHint(tr("Localiza um registro"));
    Pesquisar1->setText(tr("&Localizar"));
}

QStringList TF_PesquisaGlobal5::comparisons() const {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField) {
    QStringList lines = wrapStatement(SQL);
    // The order line goes behind the ORDER BY marker. A search therefore leaves it in place, while
    // a click on a column title replaces it.
    if (!OrderField.isEmpty())
        lines << QStringLiteral("ORDER BY \"") + OrderField.trimmed() + u'"';
    prepare(lines, DefaultField, DefaultOperator, Style);
    B_Localiza->setVisible(Style == pgWordSearch);
    return runAndTake(this, Query, ResultField);
}

void TF_PesquisaGlobal5::fillSearchFields(int DefaultField) {
    // DefaultField counts all the query's columns, ROWID included, so the selection is made before
    // any are removed. With ROWID, CODE and NAME, 3 selects NAME, which stays selected when it
    // moves to index 1. The loop runs backwards so that a removal does not shift entries still to
    // be checked.
    TF_PesquisaGlobal2::fillSearchFields(DefaultField);
    for (int i = ComboBox1->count() - 1; i >= 0; --i) {
        if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
            ComboBox1->removeItem(i);
    }
}

void TF_PesquisaGlobal5::hideRowIdColumns() {
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        dataui::GridColumn &c = DBGrid1->column(i);
        if (c.fieldName().toUpper() == QLatin1String("ROWID"))
            c.setVisible(false);
    }
}

void TF_PesquisaGlobal5::FormShow() {
    ui::centreOnScreen(this);
    if (style_ == pgWordSearch) {
        Word_Search->setFocus();
        // The word from the last opening is still there; selecting it lets the user type over it
        // or search with it again.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// F3 and Enter in the search panel locate, as the tool-bar button does.
void TF_PesquisaGlobal5::B_PesquisaClick() {
    if (B_Localiza->isEnabled())
        B_LocalizaClick();
}

// One row found is confirmed at once and closes the dialog; several leave it open on the first
// row; none leaves it open with an empty list. The inner block ends the wait cursor before the
// dialog is confirmed.
void TF_PesquisaGlobal5::B_LocalizaClick() {
    {
        ui::WaitCursor wait;
        if (!search())
            return;
    }
    if (Query->rowCount() == 1)
        B_OKClick();
    else if (Query->rowCount() > 1)
        Query->first();
}

} // namespace framework
