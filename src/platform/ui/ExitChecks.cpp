/*
 * Runs a handler when the focus leaves a widget and lets it refuse the move by throwing. An
 * ExitCheck object, a child of the watched widget, filters FocusOut events; the outcome is kept as
 * a dynamic property on the widget, and a refused widget gets the focus back. The same handlers
 * can be run on request through runExitCheck, leaveFocused and recheckRefused. These paths share
 * the flag running, raised while a handler works, so focus moves it causes start no second check.
 */
#include "ExitChecks.h"

#include "Guarded.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace ui {

// isVisible() also needs the parents shown, so a widget on a page at the back fails here.
bool canTakeFocus(const QWidget *w) {
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

bool focusIfPossible(QWidget *w) {
    if (!canTakeFocus(w))
        return false;
    w->setFocus(Qt::OtherFocusReason);
    return true;
}

namespace {

bool running = false;

// Marks an exit check as running for its lifetime.
class RunningScope {
public:
    // Keeps the earlier value so scopes can nest: an inner scope ending inside an outer one leaves
    // running true.
    RunningScope()
        : previous_(std::exchange(running, true)) {}
    ~RunningScope() { running = previous_; }

private:
    bool previous_;
};

const char *const refusedProperty = "ui_exitRefused";

// An unset property reads as false, and writing only on a change avoids needless property change
// events.
void markRefused(QWidget *w, bool refused) {
    if (w && w->property(refusedProperty).toBool() != refused)
        w->setProperty(refusedProperty, refused);
}

// Gives the focus back to a widget whose exit was refused, bringing the
// page that holds it to the front first.
void focusBack(QWidget *w) {
    if (!w)
        return;
    // Must come before the focus test, which fails while the page is hidden.
    showPageOf(w);
    if (canTakeFocus(w))
        w->setFocus(Qt::OtherFocusReason);
}

// The widget that Tab (forward) or Shift+Tab reaches from w now.
QWidget *nextTabStop(QWidget *w, bool forward) {
    // The focus chain is a ring through the whole window, so coming back to w means there is no
    // other stop.
    for (QWidget *p = forward ? w->nextInFocusChain() : w->previousInFocusChain(); p && p != w;
         p = forward ? p->nextInFocusChain() : p->previousInFocusChain()) {
        // The chain also holds the inner widgets of w; stopping at one of them would not leave w.
        if (p->window() != w->window() || w->isAncestorOf(p))
            continue;
        if (p->isVisible() && p->isEnabled() && (p->focusPolicy() & Qt::TabFocus) &&
            !p->focusProxy())
            return p;
    }
    return nullptr;
}

// Owned by the widget it watches and found again through its object name.
class ExitCheck : public QObject {
public:
    ExitCheck(QWidget *widget, ExitHandler handler)
        : QObject(widget)
        , widget_(widget)
        , handler_(std::move(handler)) {
        setObjectName(QStringLiteral("ui_exitCheck"));
        install();
    }

    ~ExitCheck() override { uninstall(); }

    const ExitHandler &handler() const { return handler_; }
    void setHandler(ExitHandler h) { handler_ = std::move(h); }

    static ExitCheck *of(const QWidget *w) {
        // ExitCheck has no Q_OBJECT, so findChild matches on the name alone; no other child object
        // may use this name.
        return w ? w->findChild<ExitCheck *>(QStringLiteral("ui_exitCheck"),
                                             Qt::FindDirectChildrenOnly)
                 : nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::FocusOut || running || !widget_)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening a popup or menu does not count as leaving the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            reason == Qt::MenuBarFocusReason)
            return false;
        // Qt has already moved focusWidget() to the receiver when FocusOut arrives; it is null
        // when nothing takes the focus.
        QWidget *next = QApplication::focusWidget();
        if (next && (next == widget_ || widget_->isAncestorOf(next)))
            return false; // the focus moves inside the widget

        RunningScope scope;
        // Let the widget (and the filters after this one) see the focus loss
        // first, so a data-aware widget has written its field when the check runs.
        watched->removeEventFilter(this);
        // With the filter off, the resent event does not come back here. The returns below give
        // true to stop the original delivery, so the widget handles the event once.
        QCoreApplication::sendEvent(watched, event);
        if (watched == widget_ || widget_->isAncestorOf(static_cast<QWidget *>(watched)))
            watched->installEventFilter(this);
        if (!widget_)
            return true;
        if (ownValueRefused(widget_)) {
            // The widget refused its own text and took the focus back.
            markRefused(widget_, true);
            return true;
        }

        // The handler may delete the widget and this object with it; the local guarded pointer
        // then turns null, while widget_ would be gone.
        const QPointer<QWidget> widget = widget_;
        // A control the user clicked keeps the focus that the check's
        // effects might move elsewhere; Tab and Enter follow the check.
        const QPointer<QWidget> clicked = reason == Qt::MouseFocusReason ? next : nullptr;
        // Held until the mark and the focus are settled, then given to reportError, since an
        // exception must not escape into Qt's event loop. SilentAbort leaves it empty: a refusal
        // without a report.
        std::exception_ptr error;
        bool refused = false;
        try {
            if (handler_)
                handler_(widget);
        } catch (const SilentAbort &) {
            refused = true;
        } catch (...) {
            refused = true;
            error = std::current_exception();
        }
        markRefused(widget, refused);
        if (!refused && clicked && widget && clicked->window() == widget->window() &&
            QApplication::focusWidget() != clicked && canTakeFocus(clicked))
            clicked->setFocus(Qt::MouseFocusReason);
        // Tab goes to what comes next once the check is done: a field it
        // enabled (a choice the situation leaves open) is not skipped.
        if (!refused && widget && next && QApplication::focusWidget() == next &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            // For example, Tab left A for C because B was disabled; the handler enables B, so this
            // finds B and the focus moves on from C. If the handler moved the focus itself, the
            // test above leaves it there.
            QWidget *after = nextTabStop(widget, reason == Qt::TabFocusReason);
            // When next lies inside after, the focus is already in the right compound widget.
            if (after && after != next && !after->isAncestorOf(next))
                after->setFocus(reason);
        }
        // The scope is still active, so the widget that loses the focus here does not run its own
        // check.
        if (refused) {
            if (canTakeFocus(widget)) {
                widget->setFocus(Qt::OtherFocusReason);
            } else {
                // Hidden by a page change still under way (a plain tab
                // widget): bring its page back once the change is done.
                QTimer::singleShot(0, widget, [widget] { focusBack(widget); });
            }
        }
        if (error)
            reportError(widget, error);
        return true;
    }

private:
    // Focus events reach the last widget of a proxy chain, so the filter goes on all of them. The
    // chain is read when the check is created; proxies must be set before that.
    void install() {
        for (QWidget *p = widget_; p; p = p->focusProxy())
            p->installEventFilter(this);
    }
    void uninstall() {
        for (QWidget *p = widget_; p; p = p->focusProxy())
            p->removeEventFilter(this);
    }

    QPointer<QWidget> widget_;
    ExitHandler handler_;
};

// The widget whose exit check covers w: w itself or the nearest parent inside
// form that has one (w may be the inner editor of a compound widget).
QWidget *checkedWidget(QWidget *w, const QWidget *form) {
    for (QWidget *p = w; p && p != form; p = p->parentWidget()) {
        if (ExitCheck::of(p))
            return p;
        if (p->isWindow())
            break;
    }
    // Without a check on the way up, w itself is returned, and its handler is then empty.
    return w;
}

} // namespace

// An empty handler removes the check. A new one replaces the old in place, leaving the installed
// filters as they are.
void setExitHandler(QWidget *widget, ExitHandler handler) {
    ExitCheck *check = ExitCheck::of(widget);
    if (!handler) {
        delete check;
        return;
    }
    if (check)
        check->setHandler(std::move(handler));
    else
        new ExitCheck(widget, std::move(handler));
}

ExitHandler exitHandler(const QWidget *widget) {
    const ExitCheck *check = ExitCheck::of(widget);
    return check ? check->handler() : ExitHandler();
}

bool hasExitHandler(const QWidget *widget) {
    return ExitCheck::of(widget) != nullptr;
}

bool exitCheckRunning() {
    return running;
}

namespace {
// Set by the widget for its own text, apart from the handler's verdict; it stays until
// acceptOwnValue clears it.
const char *const ownRefusalProperty = "ui_ownValueRefused";
}

// The mark is set before the report so that a check waiting on the same focus loss sees it and
// skips its handler. The report may delete the widget, hence the guarded pointer.
void refuseOwnValue(QWidget *widget, const std::function<void()> &report) {
    if (!widget)
        return;
    const QPointer<QWidget> w = widget;
    RunningScope scope;
    w->setProperty(ownRefusalProperty, true);
    if (report)
        report();
    if (!w)
        return;
    if (canTakeFocus(w))
        w->setFocus(Qt::OtherFocusReason);
    else
        QTimer::singleShot(0, w, [w] { focusBack(w); });
}

void acceptOwnValue(QWidget *widget) {
    if (widget && widget->property(ownRefusalProperty).toBool())
        widget->setProperty(ownRefusalProperty, false);
}

bool ownValueRefused(const QWidget *widget) {
    return widget && widget->property(ownRefusalProperty).toBool();
}

// Moves no focus. SilentAbort becomes false, while other exceptions reach the caller after the
// widget is marked; without a handler the result is true.
bool runExitCheck(QWidget *widget) {
    // A copy, so the function outlives a handler that replaces or removes its own check.
    const ExitHandler handler = exitHandler(widget);
    if (!handler)
        return true;
    RunningScope scope;
    try {
        handler(widget);
    } catch (const SilentAbort &) {
        markRefused(widget, true);
        return false;
    } catch (...) {
        markRefused(widget, true);
        throw;
    }
    markRefused(widget, false);
    return true;
}

// Climbs to the window so that nested pages all come to the front. A tab widget keeps its pages in
// an inner stack, and must be switched itself for its tab bar to follow.
void showPageOf(QWidget *widget) {
    for (QWidget *p = widget; p && !p->isWindow(); p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
        if (!stack)
            continue;
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(p);
        else
            stack->setCurrentWidget(p);
    }
}

bool wasRefused(const QWidget *widget) {
    return widget && widget->property(refusedProperty).toBool();
}

void dropExitChecks(QWidget *form) {
    const QList<ExitCheck *> checks =
        form->findChildren<ExitCheck *>(QStringLiteral("ui_exitCheck"));
    qDeleteAll(checks);
}

// Clears the handlers' verdicts but keeps the checks, and leaves ownValueRefused as it is.
void forgetRefusals(QWidget *form) {
    const QList<ExitCheck *> checks =
        form->findChildren<ExitCheck *>(QStringLiteral("ui_exitCheck"));
    for (ExitCheck *c : checks)
        markRefused(static_cast<QWidget *>(c->parent()), false);
}

// The eligible test limits just the focused widget; earlier refusals are rechecked even when it
// says no.
bool runExitCheckOfFocused(QWidget *form, const std::function<bool(QWidget *)> &eligible) {
    if (!leaveFocused(form, eligible, true))
        return false;
    return recheckRefused(form);
}

bool leaveFocused(QWidget *form, const std::function<bool(QWidget *)> &eligible,
                  bool focusBackAfter) {
    QWidget *focused = form->focusWidget();
    if (!focused)
        return true;
    const QPointer<QWidget> target = checkedWidget(focused, form);
    if (eligible && !eligible(target))
        return true;
    const ExitHandler handler = exitHandler(target);

    RunningScope scope;
    // Makes the widget see a focus loss, so it can write its field, while the scope keeps
    // eventFilter from running the handler, which is called once below.
    focused->clearFocus();
    std::exception_ptr error;
    bool accepted = true;
    try {
        // The refusal may have been set during clearFocus(), on the checked widget or on its inner
        // editor.
        if (ownValueRefused(target) || ownValueRefused(focused))
            accepted = false;
        else if (handler && target)
            handler(target);
    } catch (const SilentAbort &) {
        accepted = false;
    } catch (...) {
        accepted = false;
        error = std::current_exception();
    }
    if (handler)
        markRefused(target, !accepted);
    // An accepted widget stays without focus unless the caller asked for it back.
    if (!accepted || focusBackAfter)
        focusBack(target);
    if (error)
        std::rethrow_exception(error);
    return accepted;
}

// Stops at the first widget that still refuses. With A, B and C marked, if A now passes and B
// refuses, A is cleared, B gets the focus and C keeps its mark for the next call.
bool recheckRefused(QWidget *form) {
    const QList<ExitCheck *> checks =
        form->findChildren<ExitCheck *>(QStringLiteral("ui_exitCheck"));
    for (ExitCheck *c : checks) {
        const QPointer<QWidget> w = static_cast<QWidget *>(c->parent());
        // Widgets in a separate window, such as a child dialog, are passed over.
        if (!wasRefused(w) || w->window() != form->window())
            continue;
        const ExitHandler handler = c->handler();
        RunningScope scope;
        bool accepted = true;
        std::exception_ptr error;
        try {
            if (handler)
                handler(w);
        } catch (const SilentAbort &) {
            accepted = false;
        } catch (...) {
            accepted = false;
            error = std::current_exception();
        }
        markRefused(w, !accepted);
        if (!accepted) {
            focusBack(w);
            if (error)
                std::rethrow_exception(error);
            return false;
        }
    }
    return true;
}

} // namespace ui
