/*
 * Filters keys before the widgets handle them. KeyPreview sits on the application and, for the
 * widgets of its form, lets the form's shortcuts go before the edit boxes, offers each key press
 * to a handler and turns Enter into Tab. The other filters sit on a single box and its focus
 * proxies. Qt runs application filters before those of an object, so a key that KeyPreview
 * swallows does not reach them.
 */
#include "KeyHandling.h"

#include "Guarded.h"
#include "LocalMenu.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>

namespace ui {

bool isEnterKey(const QKeyEvent *event) {
    const int key = event->key();
    // The Enter of the numeric keypad carries KeypadModifier, which must not count; Shift+Enter or
    // Ctrl+Enter is not a plain Enter.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier;
}

bool keepsEnter(const QWidget *w) {
    // The focus may be in an inner widget, such as a cell editor of a list, so the parents are
    // searched up to the window.
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
            qobject_cast<const QTextEdit *>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

KeyPreview::KeyPreview(QWidget *form)
    : QObject(form)
    , form_(form) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    qApp->removeEventFilter(this);
}

bool KeyPreview::inForm(QObject *o) const {
    if (!form_ || !o->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(o);
    // isAncestorOf() is false for the widget itself and for widgets in another window, so a dialog
    // opened from the form is not previewed.
    return w == form_ || form_->isAncestorOf(w);
}

bool KeyPreview::formShortcut(QKeyEvent *event) const {
    // The keypad flag is removed so that Ctrl+5 matches from either block of keys. Only one key
    // combination is compared, so a shortcut of several strokes does not match.
    const QKeySequence pressed(
        QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    for (QAction *a : form_->actions()) {
        if (a->isEnabled() && a->shortcuts().contains(pressed))
            return true;
    }
    return false;
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    if (!inForm(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *focused = static_cast<QWidget *>(watched);

    if (type == QEvent::ShortcutOverride) {
        // A key that a part around the focus owns (a list's own menu) is
        // that part's.
        if (localMenuItemFor(focused, key))
            return false;
        // Leave the event unaccepted so the shortcut map tries the form's shortcut.
        if (formShortcut(key)) {
            event->ignore();
            // Returning true keeps the edit box from seeing the event and claiming the key for its
            // own editing.
            return true;
        }
        return false;
    }

    // A key press reaches the parents of a widget that ignored it: look at
    // the first delivery only.
    if (QApplication::focusWidget() && watched != QApplication::focusWidget())
        return false;

    if (handler_) {
        // Starts as true so that a key whose handler throws is dropped after the error is
        // reported, and does not go on to the widget.
        bool swallow = true;
        guarded(form_, [&] { swallow = handler_(focused, key); });
        if (swallow)
            return true;
    }
    if (enterAsTab_ && isEnterKey(key) && !keepsEnter(focused)) {
        // The Tab passes through this filter again, so handler_ sees it too; as it is not Enter,
        // it is not converted a second time.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focused, &tab);
        return true;
    }
    return false;
}

namespace {

bool isDigitOrDot(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

// What reaches the box by other ways than typing (its context menu's
// paste, a drop) keeps only digits and dots too.
class DigitsDotValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text instead of rejecting it, and moves the cursor back by the characters
    // dropped before it: "1a2" with the cursor at 2 becomes "12" with the cursor at 1.
    State validate(QString &input, int &pos) const override {
        QString kept;
        int keptPos = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (!isDigitOrDot(input.at(i)))
                continue;
            kept += input.at(i);
            if (i < pos)
                ++keptPos;
        }
        if (kept.size() != input.size()) {
            input = kept;
            pos = keptPos;
        }
        return Acceptable;
    }
};

class DigitsDotFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace || isEnterKey(key))
            return false;
        if (key->matches(QKeySequence::Paste)) {
            // The clipboard's text, without what cannot be typed (the box's
            // validator drops it): the length limit applies to what is kept.
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                // A read-only box stays unchanged, but the key is still swallowed.
                if (!edit->isReadOnly()) {
                    const int limit = edit->maxLength();
                    // With a limit of 5, "1-2-3-4-5" pasted into an empty box would be cut to
                    // "1-2-3" and leave "123"; with the limit lifted "12345" is kept. Putting the
                    // limit back cuts what is still too long.
                    edit->setMaxLength(32767);
                    edit->paste();
                    edit->setMaxLength(limit);
                }
                return true;
            }
            return false;
        }
        // Shortcuts (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z...) keep their meaning.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false; // editing keys, Tab, Esc, clipboard keys
        // One key press can carry several characters; a single unwanted one drops them all.
        for (QChar c : text) {
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.'))
                return true;
        }
        return false;
    }
};

class KeyAction : public QObject {
public:
    KeyAction(QWidget *box, std::function<void()> action)
        : QObject(box)
        , action_(std::move(action)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // F3 with Shift, Ctrl, Alt or Meta is left to others.
        if (key->key() != Qt::Key_F3 || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // The key counts as used even when the action throws.
        guarded(watched, action_);
        return true;
    }

private:
    std::function<void()> action_;
};

// Installs filter on w and on the widgets w hands its focus to.
void installOnFocusChain(QWidget *w, QObject *filter) {
    // Keys go to the widget at the end of the proxy chain, so a filter on the outer widget alone
    // would come too late. The chain is read now: a proxy set later is not covered.
    for (QWidget *p = w; p; p = p->focusProxy())
        p->installEventFilter(filter);
}

} // namespace

void installDigitsDotFilter(QWidget *edit) {
    installOnFocusChain(edit, new DigitsDotFilter(edit));
    for (QWidget *p = edit; p; p = p->focusProxy()) {
        // setValidator() does not take ownership, so the line edit is made the validator's parent.
        if (auto *line = qobject_cast<QLineEdit *>(p))
            line->setValidator(new DigitsDotValidator(line));
    }
}

void bindLookupKey(QWidget *codeBox, std::function<void()> action) {
    installOnFocusChain(codeBox, new KeyAction(codeBox, std::move(action)));
}

void bindLookupKey(QWidget *codeBox, QAbstractButton *button, bool onlyWhenEnabled) {
    // The filter belongs to the code box and may outlive the button.
    QPointer<QAbstractButton> target(button);
    bindLookupKey(codeBox, [target, onlyWhenEnabled] {
        if (!target)
            return;
        // click() has no effect on a disabled button, so when that state is to be ignored the
        // signal is emitted directly.
        if (target->isEnabled())
            target->click();
        else if (!onlyWhenEnabled)
            emit target->clicked(false);
    });
}

} // namespace ui
