#include "DataControls.h"

#include "Grid.h"

#include <data/Errors.h>
#include <ui/Guarded.h>

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace dataui {

namespace {
// Leaving a widget writes what was typed; a text that is no valid value
// shows the field again and is reported.
template <class W> void writeOnExit(W *w, FieldLink &link) {
    try {
        w->updateRecord();
    } catch (const data::Error &e) {
        link.reload();
        emit w->writeFailed(e.message());
        ui::reportError(w, std::current_exception());
    } catch (...) {
        link.reload();
        ui::reportError(w, std::current_exception());
    }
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

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent), link_([this] { showField(); }, this) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString &typed) {
        if (upperCase_ && typed != typed.toUpper()) {
            const int at = cursorPosition();
            setText(typed.toUpper());
            setCursorPosition(at);
        }
        startEdit(this, link_);
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { writeOnExit(this, link_); });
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
    writeOnExit(this, link_);
    if (!link_.isModified())
        showField();
}

// ---- DBMemo ------------------------------------------------------------------

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent), link_([this] { showField(); }, this) {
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
    : QLabel(parent), link_(
                          [this] {
                              const data::Field *f = link_.field();
                              setText(f ? f->displayText() : QString());
                          },
                          this) {}

// ---- DBCheckBox --------------------------------------------------------------

DBCheckBox::DBCheckBox(QWidget *parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent), link_([this] { showField(); }, this) {
    connect(this, &QCheckBox::clicked, this,
            [this](bool on) { writeNow(this, link_, on ? checked_ : unchecked_); });
}

void DBCheckBox::showField() {
    const data::Field *f = link_.field();
    setChecked(f && f->text() == checked_);
}

// ---- DBRadioGroup ------------------------------------------------------------

DBRadioGroup::DBRadioGroup(QWidget *parent)
    : QGroupBox(parent), link_([this] { showField(); }, this), group_(new QButtonGroup(this)) {
    new QGridLayout(this);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        writeNow(this, link_, values_.value(id));
        emit itemClicked(id);
    });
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
        grid->addWidget(b, i % std::max(rows, 1), i / std::max(rows, 1));
    }
    showField();
}

QAbstractButton *DBRadioGroup::button(int index) const { return group_->button(index); }

int DBRadioGroup::itemIndex() const { return group_->checkedId(); }

void DBRadioGroup::setItemIndex(int index) {
    group_->setExclusive(false);
    for (QAbstractButton *b : group_->buttons())
        b->setChecked(group_->id(b) == index);
    group_->setExclusive(true);
}

void DBRadioGroup::showField() {
    const data::Field *f = link_.field();
    setItemIndex(f && !f->isNull() ? int(values_.indexOf(f->text())) : -1);
}

// ---- DBDateEdit --------------------------------------------------------------

DBDateEdit::DBDateEdit(QWidget *parent)
    : QLineEdit(parent), link_([this] { showField(); }, this) {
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

QDate DBDateEdit::date() const { return QDate::fromString(text(), QStringLiteral("dd/MM/yyyy")); }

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
        throw data::Error(QStringLiteral("'%1' não é uma data válida").arg(text()));
    link_.write(QDateTime(d, QTime(0, 0)));
}

void DBDateEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    writeOnExit(this, link_);
}

// ---- DBLookupComboBox --------------------------------------------------------

DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : QComboBox(parent), link_([this] { showField(); }, this) {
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
