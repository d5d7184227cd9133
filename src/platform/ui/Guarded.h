// Running event handlers: the silent abort and the handler of unhandled errors.
//
// Qt must never see an exception, so every handler that may throw runs through
// guarded(): a SilentAbort ends it quietly, any other error goes to the
// installed error handler (the module's error dialog), or to an error box
// while none is installed.
#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include <data/Errors.h>

class QObject;

namespace ui {

// Refuses an operation with nothing shown: a check that has already shown its
// own message throws it, and the handler that started the operation swallows it.
// It is the data components' Abort, so a refusal thrown by a dataset event and
// one thrown by an exit check are the same thing.
using SilentAbort = data::Abort;

// Receives every error that escapes a guarded handler; sender is the object
// whose event started the handler (may be null).
using ErrorHandler = std::function<void(QObject *sender, const std::exception &error)>;

// Installs the handler of unhandled errors; an empty one restores the default
// (an error box with the error's text).  Returns the previous handler.
ErrorHandler setErrorHandler(ErrorHandler handler);

// Hands an error to the installed handler.  A SilentAbort is dropped; an
// exception that is not a std::exception is reported as an unknown error.
// Never throws: an error raised by the handler itself is logged and dropped.
void reportError(QObject *sender, std::exception_ptr error);

// Runs f; a SilentAbort ends it quietly, any other error is reported.
// Returns true when f ran to its end.
template <class F> bool guarded(QObject *sender, F &&f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const SilentAbort &) {
    } catch (...) {
        reportError(sender, std::current_exception());
    }
    return false;
}

// A slot for connect(): calls f with the signal's arguments under guarded().
//   connect(B_Novo, &QToolButton::clicked, this, ui::guardedSlot(this, [this] { B_NovoClick(); }));
template <class F> auto guardedSlot(QObject *sender, F f) {
    return [sender, f = std::move(f)](auto &&...args) {
        guarded(sender, [&] {
            if constexpr (std::is_invocable_v<F &, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

} // namespace ui
