#include "DataControls.h"

#include "Grid.h"

#include <data/Errors.h>
#include <ui/ExitChecks.h>
#include <ui/Guarded.h>

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace dataui {

namespace {
bool leavesForOtherWindow(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
           reason == Qt::MenuBarFocusReason;
}

// Leaving a widget writes what was typed.  A text that is no valid value is
// reported and kept, and the widget keeps the focus (ui::refuseOwnValue);
// when the focus only goes to another window (a message box, a lookup) the
// text waits, unreported, for the user to leave the widget.  A widget whose
// window is closing shows its field again.
template <class W> void writeOnExit(W *w, FieldLink &link, Qt::FocusReason reason) {
    std::exception_ptr error;
    QString message;
    try {
        w->updateRecord();
        ui::acceptOwnValue(w);
        return;
    } catch (const data::Error &e) {
        message = e.message();
        error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    if (!w->isVisible()) {
        link.reload();
        ui::acceptOwnValue(w);
        return;
    }
    if (leavesForOtherWindow(reason))
        return;
    if (!message.isEmpty())
        emit w->writeFailed(message);
    const QPointer<W> widget(w);
    ui::refuseOwnValue(w, [widget, error] {
        if (widget)
            ui::reportError(widget, error);
    });
}

// The user started changing a widget: the dataset goes into edit state.
void startEdit(QObject *w, FieldLink &link) {
    link.setModified(true);
    ui::guarded(w, [&] { link.edit(); });
}

// A click or a choice writes at once.
void writeNow(QObject *w, FieldLink &link, const QVariant &value) {
    ui::guarded(w, [&] { link.write(value); });
    link.reload();
}
} // namespace

// ---- DBEdit ------------------------------------------------------------------

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent)
    , link_([this] { showField(); }, this) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (upperCase_ && typed != typed.toUpper()) {
            const int at = cursorPosition();
            setText(typed.toUpper());
            setCursorPosition(at);
        }
        startEdit(this, link_);
    });
    connect(this, &QLineEdit::returnPressed, this,
            [this] { writeOnExit(this, link_, Qt::OtherFocusReason); });
}

void DBEdit::showField() {
    const data::Field *f = link_.field();
    if (!f) {
        setMaxLength(32767);
        clear();
        return;
    }
    setMaxLength(f->kind() == data::FieldKind::Text && f->size() > 0 ? f->size() : 32767);
    setText(hasFocus() ? f->text() : f->displayText());
}

void DBEdit::updateRecord() {
    if (link_.isModified())
        link_.write(text());
}

void DBEdit::focusInEvent(QFocusEvent *event) {
    if (!link_.isModified())
        showField();
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    writeOnExit(this, link_, event->reason());
    if (!link_.isModified())
        showField();
}

// ---- DBMemo ------------------------------------------------------------------

DBMemo::DBMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , link_([this] { showField(); }, this) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_)
            startEdit(this, link_);
    });
}

void DBMemo::showField() {
    const QScopedValueRollback guard(loading_, true);
    const data::Field *f = link_.field();
    setPlainText(f ? f->text() : QString());
}

void DBMemo::updateRecord() {
    if (link_.isModified())
        link_.write(toPlainText());
}

void DBMemo::focusOutEvent(QFocusEvent *event) {
    QPlainTextEdit::focusOutEvent(event);
    if (!ui::guarded(this, [this] { updateRecord(); }))
        link_.reload();
}

// ---- DBLabel -----------------------------------------------------------------

DBLabel::DBLabel(QWidget *parent)
    : ui::ElidingLabel(parent)
    , link_(
          [this] {
              const data::Field *f = link_.field();
              setText(f ? f->displayText() : QString());
          },
          this) {}

// ---- DBCheckBox --------------------------------------------------------------

DBCheckBox::DBCheckBox(QWidget *parent)
    : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
    , link_([this] { showField(); }, this) {
    connect(this, &QCheckBox::clicked, this,
            [this](bool on) { writeNow(this, link_, on ? checked_ : unchecked_); });
}

void DBCheckBox::showField() {
    const data::Field *f = link_.field();
    setChecked(f && f->text() == checked_);
}

// ---- DBRadioGroup ------------------------------------------------------------

DBRadioGroup::DBRadioGroup(QWidget *parent)
    : QGroupBox(parent)
    , link_([this] { showField(); }, this)
    , group_(new QButtonGroup(this)) {
    new QGridLayout(this);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        writeNow(this, link_, values_.value(id));
        emit itemClicked(id);
    });
    connect(group_, &QButtonGroup::idToggled, this, [this] { updateTabStop(); });
    connect(this, &QObject::objectNameChanged, this, [this] { nameItems(); });
}

void DBRadioGroup::nameItems() {
    for (QAbstractButton *b : group_->buttons())
        b->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(group_->id(b)));
}

// The buttons are created after the form's other widgets, so they would come
// last in the tab order: they go where the group stands, after the last
// widget before it that Tab reaches.
void DBRadioGroup::placeInTabOrder() {
    const QList<QAbstractButton *> buttons = group_->buttons();
    if (buttons.isEmpty())
        return;
    QWidget *before = nullptr;
    for (QWidget *w = previousInFocusChain(); w && w != this; w = w->previousInFocusChain()) {
        if (isAncestorOf(w))
            continue;
        if (w == window())
            break;
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            before = w;
            break;
        }
    }
    if (!before)
        return;
    QWidget *previous = before;
    for (int i = 0; i < buttons.size(); ++i) {
        QWidget *b = group_->button(i);
        QWidget::setTabOrder(previous, b);
        previous = b;
    }
}

// Only the chosen item (or the first one) is a Tab stop; the others are
// reached by the arrow keys.
void DBRadioGroup::updateTabStop() {
    const QList<QAbstractButton *> buttons = group_->buttons();
    const int stop = std::max(0, group_->checkedId());
    for (QAbstractButton *b : buttons)
        b->setFocusPolicy(group_->id(b) == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void DBRadioGroup::showEvent(QShowEvent *event) {
    placeInTabOrder();
    QGroupBox::showEvent(event);
}

bool DBRadioGroup::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    auto *button = qobject_cast<QAbstractButton *>(watched);
    const auto *key = static_cast<QKeyEvent *>(event);
    int step = 0;
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up)
        step = -1;
    else if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down)
        step = 1;
    if (!button || step == 0 || (key->modifiers() & ~Qt::KeypadModifier))
        return QGroupBox::eventFilter(watched, event);
    // The arrow keys choose the item before or after, skipping disabled ones.
    const int count = int(group_->buttons().size());
    for (int i = group_->id(button) + step; i >= 0 && i < count; i += step) {
        QAbstractButton *next = group_->button(i);
        if (next->isEnabled() && next->isVisible()) {
            next->setFocus(Qt::TabFocusReason);
            next->click();
            break;
        }
    }
    return true;
}

void DBRadioGroup::setItems(const QStringList &captions, const QStringList &values) {
    captions_ = captions;
    values_ = values.isEmpty() ? captions : values;
    rebuild();
}

void DBRadioGroup::setItemCaptions(const QStringList &captions) {
    const QList<QAbstractButton *> buttons = group_->buttons();
    if (captions.size() == captions_.size() && buttons.size() == captions.size()) {
        // A retranslation: the same items with other captions.
        captions_ = captions;
        for (int i = 0; i < captions.size(); ++i)
            group_->button(i)->setText(captions[i]);
        return;
    }
    setItems(captions, values_.size() == captions.size() ? values_ : QStringList());
}

void DBRadioGroup::setValues(const QStringList &values) {
    values_ = values;
    showField();
}

void DBRadioGroup::setColumns(int columns) {
    columns_ = std::max(1, columns);
    rebuild();
}

void DBRadioGroup::rebuild() {
    for (QAbstractButton *b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    auto *grid = static_cast<QGridLayout *>(layout());
    const int rows = int((captions_.size() + columns_ - 1) / columns_);
    for (int i = 0; i < captions_.size(); ++i) {
        auto *b = new QRadioButton(captions_[i], this);
        group_->addButton(b, i);
        b->installEventFilter(this);
        grid->addWidget(b, i % std::max(rows, 1), i / std::max(rows, 1));
    }
    nameItems();
    placeInTabOrder();
    showField();
    updateTabStop();
}

QAbstractButton *DBRadioGroup::button(int index) const {
    return group_->button(index);
}

int DBRadioGroup::itemIndex() const {
    return group_->checkedId();
}

void DBRadioGroup::setItemIndex(int index) {
    group_->setExclusive(false);
    for (QAbstractButton *b : group_->buttons())
        b->setChecked(group_->id(b) == index);
    group_->setExclusive(true);
    updateTabStop();
}

void DBRadioGroup::showField() {
    const data::Field *f = link_.field();
    setItemIndex(f && !f->isNull() ? int(values_.indexOf(f->text())) : -1);
}

// ---- DBDateEdit --------------------------------------------------------------

DBDateEdit::DBDateEdit(QWidget *parent)
    : QLineEdit(parent)
    , link_([this] { showField(); }, this) {
    setInputMask(QStringLiteral("99/99/9999;_"));
    connect(this, &QLineEdit::textEdited, this, [this] { startEdit(this, link_); });
}

void DBDateEdit::showField() {
    const data::Field *f = link_.field();
    if (!f || f->isNull())
        setText(QString());
    else
        setText(f->toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
}

QDate DBDateEdit::date() const {
    return QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
}

void DBDateEdit::updateRecord() {
    if (!link_.isModified())
        return;
    QString digits = text();
    digits.remove(QLatin1Char('/'));
    if (digits.trimmed().isEmpty()) {
        link_.write(QVariant());
        return;
    }
    const QDate d = date();
    if (!d.isValid())
        throw data::Error(tr("'%1' não é uma data válida").arg(text()));
    link_.write(QDateTime(d, QTime(0, 0)));
}

void DBDateEdit::mouseReleaseEvent(QMouseEvent *event) {
    QLineEdit::mouseReleaseEvent(event);
    if (hasSelectedText())
        return;
    const int firstEmpty = int(displayText().indexOf(QLatin1Char('_')));
    if (firstEmpty >= 0 && cursorPosition() > firstEmpty)
        setCursorPosition(firstEmpty);
}

void DBDateEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    writeOnExit(this, link_, event->reason());
}

// ---- DBLookupComboBox --------------------------------------------------------

DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : QComboBox(parent)
    , link_([this] { showField(); }, this) {
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!loading_)
            writeNow(this, link_, itemData(index));
    });
}

void DBLookupComboBox::setListSource(data::DataSource *source) {
    disconnect(listConnection_);
    listSource_ = source;
    if (source)
        listConnection_ =
            connect(source, &data::DataSource::dataSetChanged, this, &DBLookupComboBox::fill);
    fill();
}

void DBLookupComboBox::setKeyField(const QString &name) {
    keyField_ = name;
    fill();
}

void DBLookupComboBox::setListField(const QString &name) {
    listField_ = name;
    fill();
}

void DBLookupComboBox::fill() {
    {
        const QScopedValueRollback guard(loading_, true);
        clear();
        data::Query *q = listSource_ ? listSource_->dataSet() : nullptr;
        const data::Field *key = q && q->isActive() ? q->findField(keyField_) : nullptr;
        const data::Field *shown = q && q->isActive() ? q->findField(listField_) : nullptr;
        if (key && shown)
            for (int r = 0; r < q->rowCount(); ++r)
                addItem(shown->displayTextOf(q->value(r, shown->index())),
                        q->value(r, key->index()));
    }
    showField();
}

void DBLookupComboBox::showField() {
    const QScopedValueRollback guard(loading_, true);
    const data::Field *f = link_.field();
    int found = -1;
    if (f && !f->isNull()) {
        // compare text forms, so 1 and 1.0 or "1" and 1 are the same key
        const QString wanted = f->text();
        for (int i = 0; i < count() && found < 0; ++i)
            if (f->textOf(itemData(i)) == wanted)
                found = i;
    }
    setCurrentIndex(found);
}

} // namespace dataui

namespace dataui {

void bindAll(QWidget *root, data::DataSource *source) {
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (auto *aware = dynamic_cast<DataAware *>(w))
            aware->link().setDataSource(source);
    }
}

void bindDataSources(QWidget *root, std::initializer_list<data::DataSource *> sources) {
    const auto find = [&](const QString &name, const QObject *user) -> data::DataSource * {
        for (data::DataSource *s : sources) {
            if (s && s->objectName() == name)
                return s;
        }
        throw data::Error(QStringLiteral("A fonte de dados '%1' de '%2' não foi dada ao formulário")
                              .arg(name, user->objectName()));
    };
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (auto *aware = dynamic_cast<DataAware *>(w)) {
            const QString name = aware->link().dataSourceName();
            if (!name.isEmpty())
                aware->link().setDataSource(find(name, w));
        } else if (auto *grid = qobject_cast<Grid *>(w)) {
            if (!grid->dataSourceName().isEmpty())
                grid->setDataSource(find(grid->dataSourceName(), w));
        }
        if (auto *combo = qobject_cast<DBLookupComboBox *>(w)) {
            if (!combo->listSourceName().isEmpty())
                combo->setListSource(find(combo->listSourceName(), w));
        }
    }
}

} // namespace dataui
