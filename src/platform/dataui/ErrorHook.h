// Errors raised while a data-aware widget or a grid writes a field or moves
// the dataset come from inside Qt's event handling, which must never see an
// exception: they go to one handler instead.  A data::Abort is dropped
// before it (the check that threw it has told the user already).  Without a
// handler they are logged as warnings.
#pragma once

#include <exception>
#include <functional>

class QObject;

namespace dataui {

using ErrorHandler = std::function<void(QObject *sender, std::exception_ptr error)>;

// Installs the handler; returns the previous one.
ErrorHandler setErrorHandler(ErrorHandler handler);
void reportError(QObject *sender, std::exception_ptr error);

// Runs f; an error goes to reportError.  True when f ran to its end.
template <class F> bool guarded(QObject *sender, F &&f) {
    try {
        f();
        return true;
    } catch (...) {
        reportError(sender, std::current_exception());
        return false;
    }
}

} // namespace dataui
