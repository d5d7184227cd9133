// Exit checks: a handler that runs when a widget loses the focus and can
// refuse the exit.
//
// The handler refuses by throwing: a SilentAbort after showing its own
// message, or any other error, which is then reported (guarded()).  Either
// way the focus goes back to the widget.  While one check runs (its message
// boxes included) no other check starts, so a box taking the focus cannot
// start the check again.  Focus lost to another window or to a popup is not
// an exit.
#pragma once

#include <functional>

class QWidget;

namespace ui {

using ExitHandler = std::function<void(QWidget *sender)>;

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
bool runExitCheckOfFocused(QWidget *form, const std::function<bool(QWidget *)> &eligible = {});

// True while an exit check is running.
bool exitCheckRunning();

} // namespace ui
