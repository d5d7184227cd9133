// Exit checks: a handler that runs when a widget loses the focus and can
// refuse the exit.
//
// The handler refuses by throwing: a SilentAbort after showing its own
// message, or any other error, which is then reported (guarded()).  Either
// way the focus goes back to the widget, and a page of a page control (a
// QTabWidget) that holds it is brought to the front first.  The widget is
// marked refused until its check accepts: a save runs the check of every
// widget of the form still marked so, so a refused value is never saved
// because the focus got away from its field.  While one check runs (its message
// boxes included) no other check starts, so a box taking the focus cannot
// start the check again.  Focus lost to another window or to a popup is not
// an exit.
#pragma once

#include <functional>

class QWidget;

namespace ui {

using ExitHandler = std::function<void(QWidget *sender)>;

// Whether w can take the focus now: visible, enabled and focusable.
bool canTakeFocus(const QWidget *w);
// Gives w the focus when it can take it; false when it cannot.
bool focusIfPossible(QWidget *w);

// Attaches handler to widget (replacing any earlier one); an empty handler
// removes it.  A compound widget's inner editor (its focus proxy) counts as
// the widget.
void setExitHandler(QWidget *widget, ExitHandler handler);
ExitHandler exitHandler(const QWidget *widget);
bool hasExitHandler(const QWidget *widget);

// Runs the exit handler of widget now, as if it were left, without moving the
// focus.  False when the handler refused with a SilentAbort; other errors
// propagate.  True when there is no handler.
bool runExitCheck(QWidget *widget);

// Before a save: runs the exit handler of the focused widget of form exactly
// once.  The widget first loses the focus with its handler held back (so a
// data-aware widget writes its text into its field), then the handler runs
// with the widget as sender, then the focus goes back to the widget if it can
// take it.  When eligible is given and rejects the focused widget, nothing
// happens.  Returns false when the handler refused with a SilentAbort; any
// other error propagates after the focus is back.
// Then the check of every other widget of form still marked refused runs
// again; the first that refuses gets the focus and false is returned.
bool runExitCheckOfFocused(QWidget *form, const std::function<bool(QWidget *)> &eligible = {});

// The focused widget of form is left as the user leaves it: it loses the
// focus (writing its field), its handler runs once; on a refusal the focus
// goes back and false is returned.  On acceptance the focus goes back only
// when focusBackAfter is set (a page change leaves it to the new page).
bool leaveFocused(QWidget *form, const std::function<bool(QWidget *)> &eligible = {},
                  bool focusBackAfter = false);
// Runs the check of every widget of form marked refused; false (focus in
// that widget) at the first that still refuses.
bool recheckRefused(QWidget *form);
// Whether the last check of widget refused.
bool wasRefused(const QWidget *widget);
// Removes the exit handlers of every widget of form.  A form calls it when it
// is destroyed: the focused widget loses the focus as it dies, and no
// handler may then run on the half-destroyed form.
void dropExitChecks(QWidget *form);
// Drops the refused marks of every widget of form (a new record starts).
void forgetRefusals(QWidget *form);
// Brings the pages (tab pages, stacked pages) holding widget to the front.
void showPageOf(QWidget *widget);

// True while an exit check is running.
bool exitCheckRunning();

// Called by a widget that could not take what was typed into it as it lost
// the focus (a date that does not exist, letters in a number): report shows
// why, then the widget gets the focus back with the typed text kept, and no
// other check runs meanwhile.  The widget stays marked until
// acceptOwnValue(): its exit check does not run on the old value, and a
// save (runExitCheckOfFocused, leaveFocused) stops there.
void refuseOwnValue(QWidget *widget, const std::function<void()> &report);
void acceptOwnValue(QWidget *widget);
bool ownValueRefused(const QWidget *widget);

} // namespace ui
