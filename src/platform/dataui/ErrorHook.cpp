/*
 * Keeps one shared error handler and passes caught exceptions to it, or logs a warning while none
 * is installed.
 */
#include "ErrorHook.h"

#include <data/Errors.h>

#include <QtGlobal>

namespace dataui {

namespace {
ErrorHandler &handler() {
    static ErrorHandler h;
    return h;
}
} // namespace

ErrorHandler setErrorHandler(ErrorHandler h) {
    ErrorHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

void reportError(QObject *sender, std::exception_ptr error) {
    // Rethrowing is how the type of the stored exception is found, so error must hold one. With a
    // handler set, the two later catches fall through to the call below.
    try {
        std::rethrow_exception(error);
    } catch (const data::Abort &) {
        return;
    } catch (const std::exception &e) {
        if (!handler()) {
            qWarning("%s", e.what());
            return;
        }
    } catch (...) {
        if (!handler()) {
            qWarning("unknown error");
            return;
        }
    }
    try {
        handler()(sender, error);
    } catch (...) {
        qWarning("the error handler failed");
    }
}

} // namespace dataui
