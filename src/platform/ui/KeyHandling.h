// Keys of a form: key preview with Enter as Tab, key filters of edit boxes,
// and F3 on a code box running its lookup.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace ui {

// The form sees every key pressed inside it before the focused widget does.
//
// Enter (Return or the keypad's Enter, without Ctrl/Alt/Shift):
// - in a grid (inside a QAbstractItemView, its editors included) it is left to
//   the grid;
// - in a multi-line box (QPlainTextEdit, QTextEdit) it keeps its meaning;
// - anywhere else it is swallowed and the focus moves on as with Tab.
//
// The form's own shortcuts (the enabled actions added to the form, as a
// ContextMenu on the form adds its items) win over the focused widget, so an
// edit box cannot keep Ctrl+Delete or Insert to itself.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Called with each key press inside the form before anything else; return
    // true to swallow the key.  Runs under guarded(): an error is reported and
    // the key swallowed.
    using KeyHandler = std::function<bool(QWidget *focused, QKeyEvent *event)>;

    explicit KeyPreview(QWidget *form);
    ~KeyPreview() override;

    void setKeyHandler(KeyHandler handler) { handler_ = std::move(handler); }
    void setEnterAsTab(bool on) { enterAsTab_ = on; }
    bool enterAsTab() const { return enterAsTab_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inForm(QObject *o) const;
    bool formShortcut(QKeyEvent *event) const;

    QPointer<QWidget> form_;
    KeyHandler handler_;
    bool enterAsTab_ = true;
};

bool isEnterKey(const QKeyEvent *event);
// True when Enter in w belongs to w: w is a grid, a multi-line box, or inside one.
bool keepsEnter(const QWidget *w);

// Lets only digits, the full stop, Backspace and Enter be typed into edit
// (the NCM and CEST boxes); editing keys without a character (arrows,
// Delete, Tab, Esc) and shortcuts (Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z) pass.
// What is pasted keeps its digits and dots only.  The filter is a child of
// edit.
void installDigitsDotFilter(QWidget *edit);

// F3 in codeBox clicks button.  When the button is disabled the click's
// handlers run anyway (clicked() is emitted) unless onlyWhenEnabled is set.
void bindLookupKey(QWidget *codeBox, QAbstractButton *button, bool onlyWhenEnabled = false);
// F3 in codeBox runs action (under guarded()).
void bindLookupKey(QWidget *codeBox, std::function<void()> action);

} // namespace ui
