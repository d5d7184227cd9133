#include "ExitChecks.h"

#include "Guarded.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

bool running = false;

// Marks an exit check as running for its lifetime.
class RunningScope {
public:
    RunningScope()
        : previous_(std::exchange(running, true))
    {
    }
    ~RunningScope() { running = previous_; }

private:
    bool previous_;
};

bool canTakeFocus(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

class ExitCheck : public QObject {
public:
    ExitCheck(QWidget *widget, ExitHandler handler)
        : QObject(widget)
        , widget_(widget)
        , handler_(std::move(handler))
    {
        setObjectName(QStringLiteral("ui_exitCheck"));
        install();
    }

    ~ExitCheck() override { uninstall(); }

    const ExitHandler &handler() const { return handler_; }
    void setHandler(ExitHandler h) { handler_ = std::move(h); }

    static ExitCheck *of(const QWidget *w)
    {
        return w ? w->findChild<ExitCheck *>(QStringLiteral("ui_exitCheck"),
                                             Qt::FindDirectChildrenOnly)
                 : nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut || running || !widget_)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || reason == Qt::MenuBarFocusReason)
            return false;
        QWidget *next = QApplication::focusWidget();
        if (next && (next == widget_ || widget_->isAncestorOf(next)))
            return false; // the focus moves inside the widget

        RunningScope scope;
        // Let the widget (and the filters after this one) see the focus loss
        // first, so a data-aware widget has written its field when the check runs.
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        if (watched == widget_ || widget_->isAncestorOf(static_cast<QWidget *>(watched)))
            watched->installEventFilter(this);
        if (!widget_)
            return true;

        const QPointer<QWidget> widget = widget_;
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
        if (refused && canTakeFocus(widget))
            widget->setFocus(Qt::OtherFocusReason);
        if (error)
            reportError(widget, error);
        return true;
    }

private:
    void install()
    {
        for (QWidget *p = widget_; p; p = p->focusProxy())
            p->installEventFilter(this);
    }
    void uninstall()
    {
        for (QWidget *p = widget_; p; p = p->focusProxy())
            p->removeEventFilter(this);
    }

    QPointer<QWidget> widget_;
    ExitHandler handler_;
};

// The widget whose exit check covers w: w itself or the nearest parent inside
// form that has one (w may be the inner editor of a compound widget).
QWidget *checkedWidget(QWidget *w, const QWidget *form)
{
    for (QWidget *p = w; p && p != form; p = p->parentWidget()) {
        if (ExitCheck::of(p))
            return p;
        if (p->isWindow())
            break;
    }
    return w;
}

} // namespace

void setExitHandler(QWidget *widget, ExitHandler handler)
{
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

ExitHandler exitHandler(const QWidget *widget)
{
    const ExitCheck *check = ExitCheck::of(widget);
    return check ? check->handler() : ExitHandler();
}

bool hasExitHandler(const QWidget *widget)
{
    return ExitCheck::of(widget) != nullptr;
}

bool exitCheckRunning()
{
    return running;
}

bool runExitCheck(QWidget *widget)
{
    const ExitHandler handler = exitHandler(widget);
    if (!handler)
        return true;
    RunningScope scope;
    try {
        handler(widget);
    } catch (const SilentAbort &) {
        return false;
    }
    return true;
}

bool runExitCheckOfFocused(QWidget *form, const std::function<bool(QWidget *)> &eligible)
{
    QWidget *focused = form->focusWidget();
    if (!focused)
        return true;
    const QPointer<QWidget> target = checkedWidget(focused, form);
    if (eligible && !eligible(target))
        return true;
    const ExitHandler handler = exitHandler(target);

    RunningScope scope;
    focused->clearFocus();
    std::exception_ptr error;
    bool accepted = true;
    try {
        if (handler && target)
            handler(target);
    } catch (const SilentAbort &) {
        accepted = false;
    } catch (...) {
        error = std::current_exception();
    }
    if (canTakeFocus(target))
        target->setFocus(Qt::OtherFocusReason);
    if (error)
        std::rethrow_exception(error);
    return accepted;
}

} // namespace ui
