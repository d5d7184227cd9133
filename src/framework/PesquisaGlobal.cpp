/*
 * Runs a modal pick-list over the statement a caller has put into Query, and reorders a grid's
 * query when a column title is clicked. Open shows the form, and showing it clears the search word
 * and reopens the query. A search leaves the statement alone: it binds a new pattern and reopens.
 * Confirming copies the current row into Results and ends the modal run, after which Open reads
 * its one column and closes the query. Query, ResultField and WordSearch therefore have to be set
 * before Open is called.
 */
#include "PesquisaGlobal.h"

#include "LookupText.h"

#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/KeyHandling.h>
#include <ui/Prompts.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

namespace framework {

namespace {
const QString kWordSearch = QStringLiteral("WordSearch");

// Drops the final line break of a piece of the statement.
QString withoutFinalBreak(QString s) {
    while (s.endsWith(u'\n') || s.endsWith(u'\r'))
        s.chop(1);
    return s;
}
} // namespace

// Splits the statement's text at WHERE and ORDER BY, keeps the condition and writes a new order
// behind it. Without a column, or a grid bound to a query, nothing happens. For select * from T
// where A = 1 order by "B", where is 16 and order is 28, so the pieces are select * from T, then A
// = 1, then "B".
void AlternaOrdemColuna(dataui::Grid *grid, dataui::GridColumn *column) {
    ui::WaitCursor wait;
    data::Query *query = grid ? grid->dataSet() : nullptr;
    if (!query || !column)
        return;
    const QString oldText = query->sqlText();
    struct Saved {
        QString name;
        data::ParamType type;
        QVariant value;
    };
    // Name, type and value are copied out before the statement changes, because they are put back
    // after either the new or the old text is set.
    std::vector<Saved> saved;
    for (int i = 0; i < query->paramCount(); ++i)
        saved.push_back(
            {query->param(i).name(), query->param(i).dataType(), query->param(i).value()});
    auto restoreParams = [&] {
        for (const Saved &s : saved) {
            // Parameters are matched by name; one the current statement lacks is skipped.
            if (data::Param *p = query->findParam(s.name)) {
                p->setDataType(s.type);
                p->setValue(s.value);
            }
        }
    };

    // Keywords are looked up in a lower-cased copy so that they match in any case, while the
    // pieces are cut from the original text, where names and literals keep theirs.
    const QString lower = oldText.toLower();
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype order = lower.indexOf(QLatin1String("order by"));
    QString head, condition, orderText;
    if (where >= 0)
        head = oldText.left(where);
    else if (order >= 0)
        head = oldText.left(order);
    else
        head = oldText;
    if (where >= 0) {
        // Six steps over the word where and the one character after it; the nine below does the
        // same for order by.
        const qsizetype from = where + 6;
        condition = order > where ? oldText.mid(from, order - from) : oldText.mid(from);
    }
    if (order >= 0)
        orderText = oldText.mid(order + 9);
    head = withoutFinalBreak(head);
    condition = withoutFinalBreak(condition);
    orderText = withoutFinalBreak(orderText);

    QString name = column->fieldName();
    name.replace(u'"', QLatin1String("\"\""));
    const QString quoted = u'"' + name + u'"';
    QString text = head;
    if (!condition.trimmed().isEmpty())
        text += QStringLiteral(" where ") + condition.trimmed();
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction =
        lower.contains((QStringLiteral(" order by ") + quoted + ascending).toLower())
            ? QStringLiteral(" DESC /* ORDER DESC */")
            : ascending;
    if (orderText.trimmed() != quoted)
        text += QStringLiteral(" order by ") + quoted + direction;
    text.replace(u'\r', u' ').replace(u'\n', u' ');

    query->setSql({text});
    restoreParams();
    try {
        query->open();
    } catch (...) {
        // The old text, its parameters and its rows come back before SilentAbort is thrown, so the
        // grid is filled again and the caller does not carry on as if the sort had worked.
        ui::showError(QCoreApplication::translate("framework", "Erro no filtro!"));
        query->setSqlText(oldText);
        restoreParams();
        query->open();
        throw ui::SilentAbort();
    }
}

// Enter in the search panel searches (Pesquisar2); in the grid it confirms (OK1).
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *owner)
    : LookupDialog(
          owner, QStringLiteral("F_PesquisaGlobal"), QStringLiteral("Pesquisar2"),
          [this] { Pesquisar2->trigger(); }, [this] { OK1->trigger(); }, {}) {
    // The lambda given to the base constructor reads Pesquisar2 when it runs, so this has to be
    // set before the panel's Enter can be handled.
    Pesquisar2 = panelItem_;

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    RadioConteudo = new QRadioButton(Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioConteudo->setChecked(true);
    RadioIniciado = new QRadioButton(Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado = new QRadioButton(Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QPushButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    auto *modes = new QHBoxLayout;
    modes->addWidget(Label1);
    modes->addWidget(RadioConteudo);
    modes->addWidget(RadioIniciado);
    modes->addWidget(RadioFinalizado);
    modes->addStretch(1);
    auto *word = new QHBoxLayout;
    word->addWidget(Word_Search, 1);
    word->addWidget(B_Pesquisa);
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(6, 2, 6, 2);
    panel->setSpacing(2);
    panel->addLayout(modes);
    panel->addLayout(word);
    // The search panel comes before the grid in tab order.
    setTabOrder(B_Pesquisa, DBGrid1);

    // Both menu items press the button instead of searching themselves, so all three ways in pass
    // through the one guarded slot below.
    connect(Pesquisar1, &QAction::triggered, B_Pesquisa, &QPushButton::click);
    connect(Pesquisar2, &QAction::triggered, B_Pesquisa, &QPushButton::click);
    connect(B_OK, &QToolButton::clicked, this, ui::guardedSlot(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_CancelaClick(); }));
    connect(B_Pesquisa, &QPushButton::clicked, this,
            ui::guardedSlot(this, [this] { B_PesquisaClick(); }));
    connect(DBGrid1, &dataui::Grid::titleClicked, this,
            ui::guardedSlot(this, [this](dataui::GridColumn *c) { DBGrid1TitleClick(c); }));
    connect(DBGrid1, &dataui::Grid::rowDoubleClicked, this,
            ui::guardedSlot(this, [this] { B_OKClick(); }));
    retranslate();
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

void TF_PesquisaGlobal::retranslate() {
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioConteudo->setText(tr("Conteúdo"));
    RadioConteudo->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioIniciado->setText(tr("Iniciado por"));
    RadioIniciado->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioFinalizado->setText(tr("Finalizado por"));
    RadioFinalizado->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    // A menu shows the text after the tab in its shortcut column; it registers no shortcut. Enter
    // itself is handled through the lambdas given to the base constructor.
    OK1->setText(tr("OK") + QStringLiteral("\tEnter"));
    Cancela1->setText(tr("Cancela"));
    Pesquisar2->setText(tr("&Localizar") + QStringLiteral("\tEnter"));
}

void TF_PesquisaGlobal::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QVariant TF_PesquisaGlobal::Open() {
    // Closes the query on every way out, but only after the return value has been built from it.
    struct Closer {
        data::Query *q;
        ~Closer() { q->close(); }
    } closer{Query};
    // The query is examined only after the modal run, since showing the form is what opens it. A
    // ResultField of 1 reads field 0; 0 or a number above the field count gives null.
    if (ui::runModal(this) != ui::mrOk || !Query->isActive() || Query->isEmpty() ||
        ResultField < 1 || ResultField > Query->fieldCount())
        return {};
    return Query->field(ResultField - 1).value();
}

QVariant TF_PesquisaGlobal::GetResults(int index) const {
    // QList::value returns a null variant for an index outside the list. Cancelling does not clear
    // Results, so the row confirmed earlier is still readable then.
    return Results.value(index - 1);
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for them would wipe the typed word and reopen the query.
    if (!event->spontaneous())
        ui::guarded(this, [this] { FormShow(); });
}

void TF_PesquisaGlobal::FormShow() {
    ui::centreOnScreen(this);
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    // The parameter is touched only in search mode, as a plain statement need not have it. With
    // the word just cleared the pattern is % or %%, so the list starts unfiltered by any word.
    if (WordSearch) {
        Word_Search->setFocus();
        setWordParam();
    }
    Query->close();
    Query->open();
}

// Typing ana binds %ANA%, ANA% or %ANA, depending on the radio button. Only the word is
// upper-cased here, so the caller's statement has to upper-case its column if case is to be
// ignored.
void TF_PesquisaGlobal::setWordParam() {
    const QString word = Word_Search->text().trimmed().toUpper();
    QString pattern;
    if (RadioIniciado->isChecked())
        pattern = word + u'%';
    else if (RadioFinalizado->isChecked())
        pattern = u'%' + word;
    else
        pattern = u'%' + word + u'%';
    Query->ParamByName(kWordSearch).setAsString(pattern);
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    ui::WaitCursor wait;
    setWordParam();
    Query->close();
    Query->open();
}

// The row is copied now because Open closes the query before the caller can ask for other columns.
// An empty list still ends with OK, leaving Results empty and Open returning null.
void TF_PesquisaGlobal::B_OKClick() {
    Results.clear();
    if (Query->isActive() && !Query->isEmpty()) {
        for (int i = 0; i < Query->fieldCount(); ++i)
            Results << Query->field(i).value();
    }
    ui::setModalResult(this, ui::mrOk);
}

void TF_PesquisaGlobal::B_CancelaClick() {
    ui::setModalResult(this, ui::mrCancel);
}

void TF_PesquisaGlobal::DBGrid1TitleClick(dataui::GridColumn *column) {
    AlternaOrdemColuna(DBGrid1, column);
}

} // namespace framework
