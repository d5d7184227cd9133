/*
 * Passes a caught exception to the installed error handler, or to an error box while none is
 * installed. reportError() rethrows the stored exception to sort it by type.
 */
#include "Guarded.h"

#include "Prompts.h"

#include <QCoreApplication>
#include <QDebug>

#include <stdexcept>

namespace ui {

namespace {

ErrorHandler &installedHandler() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static ErrorHandler handler;
    return handler;
}

void defaultHandler(QObject *, const std::exception &error) {
    showError(QString::fromUtf8(error.what()));
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler handler) {
    return std::exchange(installedHandler(), std::move(handler));
}

void reportError(QObject *sender, std::exception_ptr error) {
    if (!error)
        return;
    // Works on a copy, so a handler that calls setErrorHandler() does not replace itself while
    // running.
    const ErrorHandler handler = installedHandler() ? installedHandler() : defaultHandler;
    // The outer try catches what the handler itself throws.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const SilentAbort &) {
            return;
        } catch (const std::exception &e) {
            handler(sender, e);
        } catch (...) {
            handler(sender, std::runtime_error(
                                QCoreApplication::translate("ErrorHandler", "Erro desconhecido")
                                    .toStdString()));
        }
    } catch (const std::exception &e) {
        qWarning("ui::reportError: the error handler failed: %s", e.what());
    } catch (...) {
        qWarning("ui::reportError: the error handler failed");
    }
}

} // namespace ui
