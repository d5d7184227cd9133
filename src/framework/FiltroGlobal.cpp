/*
 * Lets the user write a WHERE criterion and choose sort columns, then turns them into a statement
 * around a base query. Filtro is the entry: it loads the lists from the caller's query, saves its
 * parameters, and either shows the dialog or confirms at once. Both ways pass through B_OKClick,
 * which opens a variant of the statement that yields no rows and accepts the real one only if that
 * succeeds. The criterion, extra condition, ordering and SQL_MAINTABLE must be set before Filtro
 * is called. The buttons append pieces of SQL to the criterion, which stays free text.
 */
#include "FiltroGlobal.h"
#include "ui_FiltroGlobal.h"

#include <module/ModuleError.h>
#include <module/SharedRoutines.h>

#include <data/Query.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/Prompts.h>

#include <QEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>

namespace framework {

namespace {

// The title sorting of the list forms searches for this exact text, in this letter case, to cut
// off an ordering; both must stay the same.
const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");
// Marks a descending item in the chosen list. columnOfItem strips it and sortClause moves it out
// of the quotes, so its leading blank counts.
const QString kDesc = QStringLiteral(" desc");

bool needsQuotes(const QString &item) {
    // Blanks and control characters, commas and quotes would split or confuse the list when
    // fromCommaText reads it back.
    for (const QChar c : item)
        if (c <= u' ' || c == u',' || c == u'"')
            return true;
    return false;
}

QString quotedName(QString name) {
    name.replace(u'"', QLatin1String("\"\""));
    return u'"' + name + u'"';
}

// The sort item's column: the item without a final " desc".
QString columnOfItem(const QString &item) {
    return item.endsWith(kDesc, Qt::CaseInsensitive) ? item.left(item.size() - kDesc.size()) : item;
}

QStringList itemsOf(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

QString toCommaText(const QStringList &items) {
    QStringList parts;
    // An empty item is written as nothing and is lost on reading: A, empty, B gives A,,B, which
    // comes back as A and B.
    for (const QString &item : items)
        parts << (needsQuotes(item) ? quotedName(item) : item);
    return parts.join(u',');
}

// Reads toCommaText's form back: "NOME desc",CODIGO gives the items NOME desc and CODIGO. Outside
// quotes a blank separates items just as a comma does, so A B gives two.
QStringList fromCommaText(const QString &text) {
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i] <= u' ')
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                // Inside quotes a doubled quote stands for one and the item goes on; a single one
                // ends it. A missing end quote lets the item run to the end of the text.
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && text[i] > u' ' && text[i] != u',')
                item += text[i++];
        }
        if (!item.isEmpty())
            out << item;
        skipBlanks();
        // Takes at most one comma per turn, which also moves past an empty item, so the loop
        // cannot stand still.
        if (i < n && text[i] == u',') {
            ++i;
            skipBlanks();
        }
    }
    return out;
}

QString sortClause(const QStringList &sortItems) {
    // An item with " desc" holds a blank, so toCommaText quotes it whole: NOME desc becomes "NOME
    // desc", which as SQL would name a column. Moving the end quote gives "NOME" desc.
    QString list = toCommaText(sortItems).trimmed();
    static const QRegularExpression descInQuotes(QStringLiteral(" desc\""),
                                                 QRegularExpression::CaseInsensitiveOption);
    while (list.contains(descInQuotes))
        list.replace(descInQuotes, QStringLiteral("\" desc"));
    return list;
}

FilterStatements buildFilterStatements(const QString &base, const QString &criterion,
                                       const QString &extra, const QStringList &sortItems) {
    const QString w = criterion.trimmed();
    const QString e = extra.trimmed();
    QString condition;
    // The brackets keep an OR in the criterion from escaping the extra condition: A = 1 OR B = 2
    // with C = 3 gives (A = 1 OR B = 2) AND (C = 3). They do the same for the 1 = 0 added below.
    if (!w.isEmpty() && !e.isEmpty())
        condition = u'(' + w + QStringLiteral(") AND (") + e + u')';
    else if (!w.isEmpty())
        condition = u'(' + w + u')';
    else if (!e.isEmpty())
        condition = u'(' + e + u')';

    FilterStatements st;
    st.result = QStringLiteral("SELECT * FROM ( ") + base + QStringLiteral(") X");
    // The check statement differs from the result only by a condition that is never true, so the
    // database judges the criterion and the ordering without returning rows.
    st.check = st.result;
    if (!condition.isEmpty()) {
        st.result += QStringLiteral(" where ") + condition;
        st.check += QStringLiteral(" where ") + condition + QStringLiteral(" and 1 = 0");
    } else {
        st.check += QStringLiteral(" where 1 = 0");
    }
    if (!sortItems.isEmpty()) {
        // The marker goes right before the ordering and after the condition, so cutting there
        // later leaves the filter whole.
        const QString order = kOrderMarker + QStringLiteral(" order by ") + sortClause(sortItems);
        st.result += order;
        st.check += order;
    }
    return st;
}

TF_FiltroGlobal::TF_FiltroGlobal(QWidget *owner)
    : QDialog(owner)
    , ui_(std::make_unique<Ui::TF_FiltroGlobal>()) {
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    setFont(ui::formFont());
    auto *body = new QWidget(this);
    // The Designer form is built on an inner widget, which leaves room for the tool bar strip
    // above it.
    ui_->setupUi(body);
    body->setObjectName(QStringLiteral("Panel_Corpo"));
    ui::ToolBarStrip *strip = ui::addToolBarStrip(this, body);
    B_OK = strip->addButton(QStringLiteral("B_OK"));
    B_Cancela = strip->addButton(QStringLiteral("B_Cancela"));
    resize(477, 348);

    QFont memoFont = ui_->MemoWhere->font();
    memoFont.setPixelSize(13);
    ui_->MemoWhere->setFont(memoFont);

    Query1 = new data::Query(module::kDataBase, this);
    Query1->setObjectName(QStringLiteral("Query1"));

    connect(B_OK, &QToolButton::clicked, this, ui::guardedSlot(this, [this] {
                // A refused check sets no modal result, so the dialog stays open for the criterion
                // to be corrected.
                if (B_OKClick())
                    ui::setModalResult(this, ui::mrOk);
            }));
    connect(B_Cancela, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { ui::setModalResult(this, ui::mrCancel); }));

    struct Comparison {
        QPushButton *button;
        const char *title;
        const char *op;
    };
    const Comparison comparisons[] = {
        {ui_->B_Igual, QT_TR_NOOP("Valor igual a"), "="},
        {ui_->B_Diferente, QT_TR_NOOP("Diferente de"), "<>"},
        {ui_->B_Menor, QT_TR_NOOP("Menor que"), "<"},
        {ui_->B_Maior, QT_TR_NOOP("Maior que"), ">"},
        {ui_->B_MenorIgual, QT_TR_NOOP("Menor ou igual a"), "<="},
        {ui_->B_MaiorIgual, QT_TR_NOOP("Maior ou igual a"), ">="},
    };
    for (const Comparison &c : comparisons) {
        // The entry is captured by value because the table is local to the constructor and gone by
        // the time of a click.
        connect(c.button, &QPushButton::clicked, this, ui::guardedSlot(this, [this, c] {
                    Expressao(tr(c.title), QString::fromLatin1(c.op));
                }));
    }
    auto appends = [this](QPushButton *button, const char *text) {
        connect(button, &QPushButton::clicked, this,
                ui::guardedSlot(this, [this, text] { append(QString::fromLatin1(text)); }));
    };
    appends(ui_->B_AbreParenteses, " ( ");
    appends(ui_->B_FechaParenteses, " ) ");
    appends(ui_->B_E, " AND ");
    appends(ui_->B_OU, " OR ");
    connect(ui_->B_IniciadoPor, &QPushButton::clicked, this,
            ui::guardedSlot(this, [this] { ExpressaoLike(1); }));
    connect(ui_->B_Contendo, &QPushButton::clicked, this,
            ui::guardedSlot(this, [this] { ExpressaoLike(2); }));
    connect(ui_->B_FinalizadoPor, &QPushButton::clicked, this,
            ui::guardedSlot(this, [this] { ExpressaoLike(3); }));
    connect(ui_->B_Periodo, &QPushButton::clicked, this,
            ui::guardedSlot(this, [this] { Periodo(); }));
    connect(ui_->B_Limpar, &QPushButton::clicked, this, [this] { ui_->MemoWhere->clear(); });
    connect(ui_->B_Restaurar, &QPushButton::clicked, this,
            [this] { ui_->MemoWhere->setPlainText(StrWhere); });
    connect(ui_->B_adiciona, &QPushButton::clicked, this,
            ui::guardedSlot(this, [this] { B_adicionaClick(); }));
    connect(ui_->ListFieldOrder, &QListWidget::itemDoubleClicked, this,
            ui::guardedSlot(this, [this] { B_adicionaClick(); }));
    connect(ui_->B_Remove, &QPushButton::clicked, this,
            ui::guardedSlot(this, [this] { B_RemoveClick(); }));
    connect(ui_->ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this,
            ui::guardedSlot(this, [this] { B_RemoveClick(); }));
    retranslate();
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

void TF_FiltroGlobal::retranslate() {
    setWindowTitle(tr("Filtro"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
}

void TF_FiltroGlobal::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui_->retranslateUi(this);
        // Runs after the generated texts, so the caption set here is the one that stands.
        retranslate();
    }
    QDialog::changeEvent(event);
}

QString TF_FiltroGlobal::criterio() const {
    return ui_->MemoWhere->toPlainText();
}

void TF_FiltroGlobal::setCriterio(const QString &text) {
    ui_->MemoWhere->setPlainText(text);
}

QStringList TF_FiltroGlobal::ordenacao() const {
    return itemsOf(ui_->ListFieldOrderSelect);
}

void TF_FiltroGlobal::setOrdenacao(const QStringList &items) {
    ui_->ListFieldOrderSelect->clear();
    ui_->ListFieldOrderSelect->addItems(items);
}

QString TF_FiltroGlobal::Filtro(data::Query *MainTable, bool Oculto) {
    // literal() looks up the column kinds through this pointer, so the query must outlive the
    // dialog's use.
    MTable = MainTable;
    ParametersValues.clear();
    // The base statement may hold parameters. Their values are saved for the check query, and for
    // the caller to put back once it has set the new text.
    for (int i = 0; i < MainTable->paramCount(); ++i) {
        const data::Param &p = MainTable->param(i);
        ParametersValues.append({p.value(), p.name(), p.dataType()});
    }
    ParametersCount = int(ParametersValues.size());

    const QStringList columns = MainTable->fieldNames();
    ui_->ListFieldWhere->clear();
    ui_->ListFieldWhere->addItems(columns);
    QStringList chosen;
    // Columns already chosen for sorting are left out of the available list. They are compared
    // without " desc" and in any letter case, so NOME desc hides NOME.
    for (const QString &item : ordenacao())
        chosen << columnOfItem(item);
    ui_->ListFieldOrder->clear();
    for (const QString &column : columns)
        if (!chosen.contains(column, Qt::CaseInsensitive))
            ui_->ListFieldOrder->addItem(column);
    // The criterion at the start is what the restore button brings back.
    StrWhere = criterio();

    if (Oculto) {
        // In a hidden run B_OKClick has already shown its message, so the abort carries none; it
        // only keeps the caller from applying a statement.
        if (!B_OKClick())
            throw ui::SilentAbort();
        return ResultCommand;
    }
    ui_->PageControl1->setCurrentIndex(0);
    ui_->MemoWhere->setFocus();
    ui::centreOnScreen(this);
    if (ui::runModal(this) == ui::mrOk)
        return ResultCommand;
    // Cancelling returns the current text unchanged, by which the caller sees that there is
    // nothing to apply.
    return MainTable->sqlText();
}

bool TF_FiltroGlobal::B_OKClick() {
    const FilterStatements st =
        buildFilterStatements(SQL_MAINTABLE, criterio(), CONDICAO_EXTRA, ordenacao());
    Query1->close();
    Query1->setSqlText(st.check);
    for (const FilterParameter &p : ParametersValues) {
        // A saved parameter that the check statement does not have is passed over.
        if (data::Param *q = Query1->findParam(p.name)) {
            q->setValue(p.value);
            q->setDataType(p.dataType);
        }
    }
    try {
        Query1->open();
        Query1->close();
    } catch (const ui::SilentAbort &) {
        throw;
    } catch (const std::exception &error) {
        Query1->close();
        ui::showError(
            tr("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\n") +
            module::userErrorText(error));
        return false;
    }
    // Set only after the check has succeeded, so a failed attempt leaves the previous result.
    ResultCommand = st.result;
    return true;
}

void TF_FiltroGlobal::append(const QString &text) {
    // Writes at the end of the criterion wherever the caret was, then leaves the caret there so
    // that typing goes on after the new piece.
    QTextCursor cursor(ui_->MemoWhere->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    ui_->MemoWhere->setTextCursor(cursor);
}

QString TF_FiltroGlobal::selectedColumn() const {
    const QListWidgetItem *item = ui_->ListFieldWhere->currentItem();
    // A list can have a current item that is not selected; that counts as no choice.
    return item && item->isSelected() ? item->text() : QString();
}

// Writes a typed value as SQL by the kind of its column: D'AGUA for a text column becomes
// 'D''AGUA', while 10 for a number stays 10. An unknown column also takes the value as typed. No
// value means that an error was already shown and the caller must stop.
std::optional<QString> TF_FiltroGlobal::literal(const QString &column, const QString &value) const {
    const data::Field *field = MTable ? MTable->findField(column) : nullptr;
    if (!field)
        return value;
    switch (field->kind()) {
    case data::FieldKind::Text:
    case data::FieldKind::Memo: {
        QString text = value;
        text.replace(u'\'', QLatin1String("''"));
        return u'\'' + text + u'\'';
    }
    case data::FieldKind::DateTime: {
        // The day and month may have one digit; the output pads them to two. An impossible date
        // fails isValid() and never reaches the criterion.
        const QDate date = QDate::fromString(value.trimmed(), QStringLiteral("d/M/yyyy"));
        if (!date.isValid()) {
            ui::showError(tr("Data Inválida!\nEstilo válido : DD/MM/AAAA"));
            return std::nullopt;
        }
        return QStringLiteral("TO_DATE('") + date.toString(QStringLiteral("dd/MM/yyyy")) +
               QStringLiteral("', 'DD-MM-YYYY')");
    }
    default:
        return value;
    }
}

void TF_FiltroGlobal::Expressao(const QString &title, const QString &op) {
    // The prompt comes before the column is checked, so a missing choice is reported only after
    // the answer.
    const std::optional<QString> value = ui::inputText(title, QString(), QString());
    const QString column = selectedColumn();
    if (column.isEmpty()) {
        ui::showError(tr("Selecione um campo disponível!"));
        return;
    }
    if (!value || value->isEmpty())
        return;
    const std::optional<QString> lit = literal(column, *value);
    if (!lit)
        return;
    // For CODIGO, >= and 10 this adds "CODIGO" >= 10. The leading blank keeps it apart from the
    // text before it.
    append(u' ' + quotedName(column) + u' ' + op.trimmed() + u' ' + *lit);
}

void TF_FiltroGlobal::ExpressaoLike(int option) {
    const QString column = selectedColumn();
    // Checked before the prompt and reported by an exception, unlike in Expressao.
    if (column.isEmpty())
        throw module::ModuleError(tr("Nenhum campo foi selecionado !"));
    const QString title = option == 1   ? tr("Iniciado por")
                          : option == 2 ? tr("Contendo")
                                        : tr("Finalizado por");
    const std::optional<QString> value = ui::inputText(title, QString(), QString());
    if (!value || value->isEmpty())
        return;
    QString text = value->trimmed();
    text.replace(u'\'', QLatin1String("''"));
    // For SAO the options give 'SAO%', '%SAO%' and '%SAO'. The value is quoted as text whatever
    // the column's kind, and a % or _ typed by the user still works as a wildcard.
    const QString pattern = option == 1   ? text + u'%'
                            : option == 2 ? u'%' + text + u'%'
                                          : u'%' + text;
    append(u' ' + quotedName(column) + QStringLiteral(" like '") + pattern + u'\'');
}

void TF_FiltroGlobal::Periodo() {
    const QString column = selectedColumn();
    if (column.isEmpty()) {
        ui::showError(tr("Selecione um campo disponível!"));
        return;
    }
    const std::optional<QString> first = ui::inputText(tr("Valor Inicial"), QString(), QString());
    if (!first)
        return;
    // Each bound is converted right after its prompt, so a bad first date ends the dialogue before
    // the second question. Nothing is appended until both are ready.
    const std::optional<QString> from = literal(column, *first);
    if (!from)
        return;
    const std::optional<QString> last = ui::inputText(tr("Valor Final"), QString(), QString());
    if (!last)
        return;
    const std::optional<QString> to = literal(column, *last);
    if (!to)
        return;
    append(u' ' + quotedName(column) + QStringLiteral(" BETWEEN ") + *from +
           QStringLiteral(" AND ") + *to);
}

void TF_FiltroGlobal::B_adicionaClick() {
    QListWidgetItem *item = ui_->ListFieldOrder->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString column = item->text();
    ui_->ListFieldOrderSelect->addItem(ui_->ckDesc->isChecked() ? column + kDesc : column);
    // takeItem hands over ownership, so the item must be deleted here; its text was copied before
    // that.
    delete ui_->ListFieldOrder->takeItem(ui_->ListFieldOrder->row(item));
}

void TF_FiltroGlobal::B_RemoveClick() {
    QListWidgetItem *item = ui_->ListFieldOrderSelect->currentItem();
    if (!item || !item->isSelected())
        return;
    // The column goes back without " desc", at the end of the available list and not in its former
    // place.
    ui_->ListFieldOrder->addItem(columnOfItem(item->text()));
    delete ui_->ListFieldOrderSelect->takeItem(ui_->ListFieldOrderSelect->row(item));
}

} // namespace framework
