/*
 * Runs a lookup dialog that can hand back one row or a set of marked rows. Open copies the
 * caller's parameters into the form, prepares the query and shows the dialog modally;
 * fillSearchFields then maps the query's columns to the fixed grid columns, and search rebuilds
 * the statement for a new run. Marks are values of the SEL column in the query's cached rows,
 * written by a double click or by markRows and read back by Open. multi_ and
 * parametrosPesquisaAtivo_ carry the mode of the current call between these methods, so Open sets
 * them before it calls prepare.
 */
#include "PesquisaGlobal5Report.h"

#include "LookupText.h"

#include <data/DataSource.h>
#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/Prompts.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>

namespace framework {

namespace {
// Name of the column that holds the marks. With multi-selection the caller's SQL has to deliver
// it, as markRows and the double click write to it by this name.
const QString kSel = QStringLiteral("SEL");

// Removes the entries equal to name, ignoring case. It walks from the end because a removal shifts
// the later indexes, which have then been visited already.
void removeItem(QComboBox *box, const QString &name) {
    for (int i = box->count() - 1; i >= 0; --i) {
        if (box->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            box->removeItem(i);
    }
}
} // namespace

// Builds the extra panel, the grid columns and the button strip once; Open and fillSearchFields
// later decide what is shown. Both panels start hidden.
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *owner)
    : TF_PesquisaGlobal5(owner) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    // The marks live in the query's cache only; nothing is ever applied.
    Query->setCachedUpdates(true);

    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto *activeLayout = new QVBoxLayout(pnlAtivo);
    activeLayout->setContentsMargins(4, 0, 4, 0);
    activeLayout->setSpacing(0);
    activeLayout->addWidget(chkAtivos);
    activeLayout->addWidget(chkInativos);
    Panel1->layout()->addWidget(pnlAtivo);
    pnlAtivo->hide();

    fitColumns_ = false;
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    QPalette current = DBGrid1->palette();
    // Both colour groups are set so that the selected row keeps its colour when the grid loses the
    // focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        current.setColor(g, QPalette::Highlight, QColor(10, 36, 106));
        current.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    DBGrid1->setPalette(current);
    DBGrid1->setReadOnly(false);
    // The check column is added first and so becomes grid section 0, which fillSearchFields fixes
    // at 22 pixels. The data columns follow and the active column comes last.
    grdColunSelecionado = &DBGrid1->addColumn(kSel, QString(), 22);
    grdColunSelecionado->setKind(dataui::ColumnKind::CheckBox);
    grdColunSelecionado->setCheckValues(QStringLiteral("1"), QStringLiteral("0"));
    grdColunSelecionado->setReadOnly(false);
    for (int i = 0; i < DataColumns; ++i)
        grdColunas.push_back(&DBGrid1->addColumn(QString()));
    grdAtivo = &DBGrid1->addColumn(QString());
    grdAtivo->setVisible(false);
    // The current row is tested first, so an inactive row shows white on blue while it is selected
    // and turns red once the cursor leaves it. A flag other than the text 1, an empty one
    // included, counts as inactive.
    DBGrid1->setRowStyle([this](int row) {
        dataui::RowStyle s;
        if (row == Query->currentRow()) {
            s.background = QColor(10, 36, 106);
            s.foreground = Qt::white;
            return s;
        }
        s.foreground = Qt::black;
        if (activeShown()) {
            const data::Field *active = Query->findField(parametrosPesquisaAtivo_);
            if (active && active->textOf(Query->value(row, active->index())) != QLatin1String("1"))
                s.foreground = Qt::red;
        }
        return s;
    });

    pnlMultiplasSelecao = new ui::ToolBarStrip(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos = pnlMultiplasSelecao->addButton(QStringLiteral("b_SelecionarTodos"));
    b_DesmarcarTodos = pnlMultiplasSelecao->addButton(QStringLiteral("b_DesmarcarTodos"));
    b_InverterSelecao = pnlMultiplasSelecao->addButton(QStringLiteral("b_InverterSelecao"));
    for (ui::SpeedButton *b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        b->setDesignWidth(110);
    layout()->addWidget(pnlMultiplasSelecao);
    pnlMultiplasSelecao->hide();

    // The clicked signal comes from the user's action and not from setChecked, so FormShow can
    // reset both boxes without starting a search for each.
    connect(chkAtivos, &QCheckBox::clicked, this,
            ui::guardedSlot(this, [this] { B_LocalizaClick(); }));
    connect(chkInativos, &QCheckBox::clicked, this,
            ui::guardedSlot(this, [this] { B_LocalizaClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { b_InverterSelecaoClick(); }));
    // The qualified name makes explicit what holds in a constructor: an override in a further
    // derived class is not reached from here.
    TF_PesquisaGlobal5Report::retranslate();
}

void TF_PesquisaGlobal5Report::retranslate() {
    TF_PesquisaGlobal5::retranslate();
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    b_SelecionarTodos->setText(tr("Selecionar Todos"));
    b_SelecionarTodos->setHint(tr("Selecionar Todos"));
    b_DesmarcarTodos->setText(tr("Desmarcar Todos"));
    b_DesmarcarTodos->setHint(tr("Desmarcar Todos"));
    b_InverterSelecao->setText(tr("Inverter Seleção"));
    b_InverterSelecao->setHint(tr("Inverter Seleção"));
}

// isHidden reports the panel's own hide flag. isVisible would be false until the dialog itself is
// on screen, and this is also needed before that.
bool TF_PesquisaGlobal5Report::activeShown() const {
    return !pnlAtivo->isHidden();
}

// Wraps the caller's SQL as a derived table T, so that conditions added outside it can name its
// output columns, aliases included.
QStringList TF_PesquisaGlobal5Report::statement() const {
    return wrapStatement(parametrosPesquisa.Sql, QStringLiteral("SELECT T.*  FROM ("),
                         QStringLiteral(") T "));
}

// Gives the filter for the two check boxes. With ATIVO as the column, Ativos alone gives " AND
// ATIVO = 1 " and Inativos alone " AND ATIVO = 0 "; both checked give an empty text, which filters
// nothing. The leading AND needs a condition before it in the statement.
QString TF_PesquisaGlobal5Report::activeLine() const {
    const bool on = chkAtivos->isChecked();
    const bool off = chkInativos->isChecked();
    if (on && !off)
        return QStringLiteral(" AND ") + parametrosPesquisaAtivo_ + QStringLiteral(" = 1 ");
    if (off && !on)
        return QStringLiteral(" AND ") + parametrosPesquisaAtivo_ + QStringLiteral(" = 0 ");
    return QString();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> result;
    try {
        TParametrosPesquisa &p = parametrosPesquisa;
        // The mode has to be known before prepare, because fillSearchFields places the columns by
        // it.
        multi_ = p.utilizaMultiplasSelecao;
        // Without a named active column, the word ATIVO found in the SQL text, in whatever case
        // and place, selects a column of that name.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        parametrosPesquisaAtivo_ = p.nomeCampoAtivo;
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        pnlMultiplasSelecao->setVisible(multi_);
        prepare(statement(), p.DefaultField.toInt(), p.DefaultOperator.toInt(), pgWordSearch);
        B_Localiza->setVisible(true);
        if (ui::runModal(this) == ui::mrOk && Query->isActive()) {
            QStringList list;
            // Without the SEL column the 1-based position drops by one; with it, SEL takes index 0
            // and the number fits as it is. A ResultField of 2 reads index 1 in single mode and
            // index 2 in multi mode, the second data column both times.
            const int column = multi_ ? p.ResultField.toInt() : p.ResultField.toInt() - 1;
            // A position outside the query leaves the list empty, and the caller gets an empty
            // list, not the missing value that means cancel.
            if (column >= 0 && column < Query->fieldCount()) {
                const data::Field &f = Query->field(column);
                // Single mode returns the text of the query's current row.
                if (!multi_) {
                    if (!Query->isEmpty())
                        list << f.text();
                } else if (Query->rowCount() == 1) {
                    list << f.textOf(Query->value(0, column));
                } else if (const data::Field *sel = Query->findField(kSel)) {
                    for (int row = 0; row < Query->rowCount(); ++row) {
                        if (sel->textOf(Query->value(row, sel->index())) == QLatin1String("1"))
                            list << f.textOf(Query->value(row, column));
                    }
                }
            }
            result = list;
        }
    } catch (...) {
        result.reset();
        ui::reportError(this, std::current_exception());
    }
    // The texts have been copied into the list by now, so the query can close. This and the reset
    // below also run after a failure, and no parameter leaks into the next call.
    ui::guarded(this, [this] { Query->close(); });
    parametrosPesquisa = TParametrosPesquisa();
    return result;
}

void TF_PesquisaGlobal5Report::fillSearchFields(int DefaultField) {
    TF_PesquisaGlobal5::fillSearchFields(DefaultField);
    const QStringList names = Query->fieldNames();
    // Distance between a grid column and its query field. In multi mode SEL fills grid column 0;
    // otherwise that column gets no field and the first field goes to grid column 1.
    const int offset = multi_ ? 0 : 1;
    std::vector<dataui::GridColumn *> columns{grdColunSelecionado};
    columns.insert(columns.end(), grdColunas.begin(), grdColunas.end());
    for (int g = 0; g < int(columns.size()); ++g) {
        const int q = g - offset;
        const QString name = q >= 0 && q < names.size() ? names.at(q) : QString();
        columns[g]->setFieldName(name);
        if (g > 0)
            columns[g]->setTitle(name);
        // Undoes the hiding left by an earlier run with fewer columns.
        columns[g]->setVisible(true);
    }
    grdColunSelecionado->setFieldName(multi_ ? names.value(0) : kSel);
    grdColunSelecionado->setVisible(multi_);
    grdColunSelecionado->setTitle(multi_ ? QString() : kSel);
    grdAtivo->setFieldName(parametrosPesquisaAtivo_);
    if (!parametrosPesquisaAtivo_.isEmpty())
        removeItem(ComboBox1, parametrosPesquisaAtivo_);
    // The count is taken after the active column has left the box but before SEL does. With SEL,
    // A, B and ATIVO listed, 3 remain and grid columns 0 to 2 stay visible. Hiding goes by
    // position, so the active column belongs at the end of the select list.
    const int remaining = ComboBox1->count();
    for (int g = remaining + offset; g < int(columns.size()); ++g)
        columns[g]->setVisible(false);
    removeItem(ComboBox1, kSel);
    QHeaderView *header = DBGrid1->horizontalHeader();
    // Up to three entries share the grid's width; more are fitted once and can then be resized by
    // the user.
    if (remaining > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        DBGrid1->fitColumns();
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
    // Comes after the general mode, which would otherwise stretch the check column too.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, 22);
}

// Returns false without touching the query when both situations are unchecked. Otherwise the
// statement starts afresh, so conditions of the previous search do not pile up.
bool TF_PesquisaGlobal5Report::search() {
    if (activeShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::showInformation(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return false;
    }
    Query->setSql(statement());
    insertSearchCondition();
    if (activeShown()) {
        QStringList lines = Query->sql();
        lines << activeLine();
        Query->setSql(lines);
    }
    Query->open();
    return true;
}

// The active-row line sits after the ORDER BY marker; an order keeps it.
QStringList TF_PesquisaGlobal5Report::linesKeptBySort(const QStringList &after) const {
    QStringList kept;
    for (const QString &line : after) {
        if (!line.trimmed().startsWith(QLatin1String("ORDER BY"), Qt::CaseInsensitive))
            kept << line;
    }
    return kept;
}

void TF_PesquisaGlobal5Report::FormShow() {
    TF_PesquisaGlobal5::FormShow();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // After the show: a search that finds one row closes the dialog.
    QTimer::singleShot(0, this, ui::guardedSlot(this, [this] {
                           // The dialog may have been closed before the timer fires.
                           if (isVisible())
                               B_LocalizaClick();
                       }));
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick() {
    if (!Query->isActive() || Query->isEmpty())
        return;
    // Marks the clicked row before confirming, so it is returned together with the rows marked
    // earlier.
    if (multi_) {
        Query->edit();
        Query->fieldByName(kSel).setValue(1);
        Query->post();
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    markRows(Mark::All);
}
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    markRows(Mark::None);
}
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    markRows(Mark::Invert);
}

// Sets the mark in each row by moving the query's cursor through the rows, then puts the cursor
// back where it was. Does nothing on a closed or empty query.
void TF_PesquisaGlobal5Report::markRows(Mark mark) {
    if (!Query->isActive() || Query->isEmpty())
        return;
    const int current = Query->currentRow();
    Query->disableControls();
    // The destructor turns the controls on again even when a row fails with an exception; without
    // it the grid would stay frozen.
    struct Enable {
        data::Query *q;
        ~Enable() { q->enableControls(); }
    } enable{Query};
    data::Field &sel = Query->fieldByName(kSel);
    for (int row = 0; row < Query->rowCount(); ++row) {
        Query->moveTo(row);
        Query->edit();
        switch (mark) {
        case Mark::All:
            sel.setValue(1);
            break;
        case Mark::None:
            sel.setValue(0);
            break;
        case Mark::Invert:
            // A mark other than 1, an empty one included, turns into 1.
            sel.setValue(sel.text() == QLatin1String("1") ? 0 : 1);
            break;
        }
        Query->post();
    }
    Query->moveTo(current);
}

} // namespace framework
