/*
 * Ties an edit box, its lookup button and F3 to one check of the typed code. Leaving the box runs
 * check, which reads the code, asks the finder for a row and runs the empty, not-found or found
 * action. A value chosen in the lookup is written by setCode and goes through the same check, so
 * both ways fill the dependent fields alike. A refusal puts the focus back and throws, so code
 * after a call to check runs only when the code was accepted. The form sets the callbacks before
 * the box is used.
 */
#include "CodeField.h"

#include <module/SharedRoutines.h>

#include <data/Transaction.h>
#include <dataui/FieldLink.h>
#include <ui/ExitChecks.h>
#include <ui/Guarded.h>
#include <ui/KeyHandling.h>
#include <ui/Prompts.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

namespace framework {

CodeField::CodeField(QWidget *edit, QAbstractButton *button, QObject *parent)
    : QObject(parent)
    , edit_(edit)
    , button_(button) {
    ui::setExitHandler(edit, [this](QWidget *) { check(); });
    if (button)
        connect(button, &QAbstractButton::clicked, this,
                ui::guardedSlot(button, [this] { lookupClick(); }));
    ui::bindLookupKey(edit, [this] { f3(); });
}

// The exit handler holds this object's pointer and must go with it. The box may have been
// destroyed first, in which case the QPointer is null.
CodeField::~CodeField() {
    if (edit_)
        ui::setExitHandler(edit_, {});
}

CodeField &CodeField::readFrom(Source source) {
    source_ = source;
    return *this;
}
CodeField &CodeField::find(Finder finder) {
    finder_ = std::move(finder);
    return *this;
}
CodeField &CodeField::whenEmpty(Action action) {
    empty_ = std::move(action);
    return *this;
}
CodeField &CodeField::refuseEmpty(bool refuse) {
    refuseEmpty_ = refuse;
    return *this;
}
// Shares its four members with acceptNotFound: each call replaces the other's settings, so the
// last one made decides whether an unknown code is refused.
CodeField &CodeField::whenNotFound(Message kind, const QString &text, Action clear) {
    notFoundKind_ = kind;
    notFoundText_ = text;
    notFoundClear_ = std::move(clear);
    refuseNotFound_ = true;
    return *this;
}
CodeField &CodeField::acceptNotFound(Action clear) {
    notFoundKind_ = Message::None;
    notFoundText_.clear();
    notFoundClear_ = std::move(clear);
    refuseNotFound_ = false;
    return *this;
}
CodeField &CodeField::whenFound(FoundAction action) {
    found_ = std::move(action);
    return *this;
}
CodeField &CodeField::lookup(Lookup lookup) {
    lookup_ = std::move(lookup);
    return *this;
}
CodeField &CodeField::whenCancelled(Action action, bool checkAfter) {
    cancelled_ = std::move(action);
    checkAfterCancel_ = checkAfter;
    return *this;
}
CodeField &CodeField::f3OnlyWhenEnabled(bool only) {
    f3OnlyWhenEnabled_ = only;
    return *this;
}
CodeField &CodeField::withoutF3() {
    f3_ = false;
    return *this;
}

QVariant CodeField::code() const {
    if (!edit_)
        return {};
    // A data-aware box with no field gives null and does not fall back to its text. A plain
    // QLineEdit is read by its text even under Source::Field.
    if (source_ == Source::Field) {
        if (auto *aware = dynamic_cast<dataui::DataAware *>(edit_.data())) {
            if (const data::Field *f = aware->link().field())
                return f->value();
            return {};
        }
    }
    const auto *line = qobject_cast<const QLineEdit *>(edit_.data());
    if (!line)
        return {};
    return source_ == Source::TrimmedText ? line->text().trimmed() : line->text();
}

void CodeField::setCode(const QVariant &value) {
    if (!edit_)
        return;
    if (auto *aware = dynamic_cast<dataui::DataAware *>(edit_.data())) {
        // The modified mark is dropped before the write, so text typed but not yet stored does not
        // compete with the chosen value; the reload comes last to show what the field now holds.
        aware->link().setModified(false);
        aware->link().write(value);
        aware->link().reload();
    } else if (auto *line = qobject_cast<QLineEdit *>(edit_.data())) {
        line->setText(value.isNull() ? QString() : module::keyText(value));
    }
}

void CodeField::focusBack() {
    ui::focusIfPossible(edit_);
}

void CodeField::check() {
    const QVariant value = code();
    // Blanks alone count as empty, even when the source does not trim.
    if (value.isNull() || value.toString().trimmed().isEmpty()) {
        if (empty_)
            empty_();
        if (refuseEmpty_) {
            focusBack();
            throw ui::SilentAbort();
        }
        return;
    }
    // Without a finder any non-empty code is accepted, and the found action receives an empty row.
    const std::optional<Row> row = finder_ ? finder_(value) : std::optional<Row>(Row());
    if (!row) {
        switch (notFoundKind_) {
        case Message::Error:
            ui::showError(notFoundText_);
            break;
        case Message::Warning:
            ui::showWarning(notFoundText_);
            break;
        case Message::Information:
            ui::showInformation(notFoundText_);
            break;
        case Message::None:
            break;
        }
        // Runs before the focus returns and before the throw, since nothing after the throw would
        // be reached.
        if (notFoundClear_)
            notFoundClear_();
        if (refuseNotFound_) {
            focusBack();
            throw ui::SilentAbort();
        }
        return;
    }
    if (found_)
        found_(*row);
}

void CodeField::lookupClick() {
    if (!edit_)
        return;
    // Moving the focus makes the box being left run its own exit check, which may refuse and take
    // the focus back.
    edit_->setFocus(Qt::OtherFocusReason);
    // Another box whose exit was refused keeps the focus: no lookup then.
    QWidget *focused = QApplication::focusWidget();
    // A child of the box holding the focus counts as the box itself. In an inactive window the
    // focus says nothing about a refusal, so the lookup goes on.
    if (edit_->window()->isActiveWindow() && focused && focused != edit_ &&
        !edit_->isAncestorOf(focused))
        return;
    const QVariant chosen = lookup_ ? lookup_() : QVariant();
    // Null stands for a cancel, and also for a field without a lookup callback.
    if (!chosen.isNull()) {
        setCode(chosen);
        check();
        return;
    }
    if (cancelled_)
        cancelled_();
    if (checkAfterCancel_)
        check();
}

void CodeField::f3() {
    if (!f3_)
        return;
    // Qt ignores click() on a disabled button, so that case calls the lookup directly unless
    // f3OnlyWhenEnabled was set. With no button, or one already destroyed, F3 opens the lookup
    // too.
    if (button_ && button_->isEnabled())
        button_->click();
    else if (!button_ || !f3OnlyWhenEnabled_)
        lookupClick();
}

CodeField::Finder CodeField::findRow(const QString &sql, data::ParamType bindAs,
                                     std::function<void(data::Query &)> bindMore) {
    // The captures are copies because the finder outlives this call. Each search builds its own
    // query and binds the parameters before rowOf opens it.
    return [sql, bindAs, bindMore](const QVariant &code) -> std::optional<Row> {
        data::TransientQuery q(module::kDataBase, sql.split(u'\n'));
        if (q.paramCount() > 0) {
            data::Param &p = q.param(0);
            p.setDataType(bindAs);
            // Only a String binding turns the code into key text; other types receive the value as
            // it was read.
            p.setValue(bindAs == data::ParamType::String ? QVariant(module::keyText(code)) : code);
        }
        if (bindMore)
            bindMore(q);
        return rowOf(q);
    };
}

std::optional<CodeField::Row> CodeField::rowOf(data::Query &q) {
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    Row row;
    // Names go to upper case so that row["NOME"] works however the statement spells the column; of
    // two columns with one name the later stays.
    for (int i = 0; i < q.fieldCount(); ++i)
        row.insert(q.field(i).name().toUpper(), q.field(i).value());
    return row;
}

CodeField::Finder CodeField::findColumn(const QString &table, const QString &column,
                                        const QString &keyColumn, const QString &extraCondition) {
    return [=](const QVariant &code) -> std::optional<Row> {
        const QVariant v = module::BuscaCampo(table, column, keyColumn, extraCondition, code);
        // A row that exists but has null in this column is also reported as not found, so the
        // column should be one that registered codes fill.
        if (v.isNull())
            return std::nullopt;
        return Row{{column.toUpper(), v}};
    };
}

} // namespace framework
