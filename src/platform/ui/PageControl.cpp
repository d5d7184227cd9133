/*
 * Puts the exit check of the focused field in front of each page change it recognises as the
 * user's. Mouse, wheel and mnemonic events are caught in a filter on the tab bar, while the Ctrl
 * keys arrive in keyPressEvent() and go through requestPage(). Both paths ask leaveCurrentPage(),
 * which on acceptance sets focusNewPage_. The currentChanged handler uses that flag up to move the
 * focus, so a change made by code alone leaves the focus where it is.
 */
#include "PageControl.h"

#include "ExitChecks.h"
#include "Guarded.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>

namespace ui {

PageControl::PageControl(QWidget *parent)
    : QTabWidget(parent) {
    tabBar()->installEventFilter(this);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (std::exchange(focusNewPage_, false))
            focusFirstField();
    });
}

bool PageControl::leaveCurrentPage() {
    QWidget *page = currentWidget();
    QWidget *focused = QApplication::focusWidget();
    // With the focus outside the page there is no field to leave: the change is allowed, and
    // focusNewPage_ stays false.
    if (!page || !focused || !page->isAncestorOf(focused))
        return true;
    // Starts as a refusal, so an error that guarded() catches keeps the page.
    bool accepted = false;
    guarded(this, [&] { accepted = leaveFocused(focused->window()); });
    if (accepted)
        focusNewPage_ = true;
    return accepted;
}

bool PageControl::requestPage(int index) {
    if (index == currentIndex())
        return true;
    if (index < 0 || index >= count() || !isTabEnabled(index))
        return false;
    if (!leaveCurrentPage()) {
        emit pageRefused(index);
        return false;
    }
    setCurrentIndex(index);
    // setCurrentIndex() has already emitted currentChanged if the page changed; this clears the
    // flag if it did not.
    focusNewPage_ = false;
    return true;
}

void PageControl::focusFirstField() {
    QWidget *page = currentWidget();
    if (!page)
        return;
    // The first widget of the page in tab order that takes the focus by Tab.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        // The focus chain runs through the whole window and comes back to page, so widgets of
        // other parts are skipped and the loop ends.
        if (!page->isAncestorOf(w))
            continue;
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool PageControl::eventFilter(QObject *watched, QEvent *event) {
    if (watched != tabBar())
        return QTabWidget::eventFilter(watched, event);
    int requested = -1;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            requested = tabBar()->tabAt(mouse->position().toPoint());
        break;
    }
    case QEvent::Wheel:
        // The wheel asks for a page only where the style lets it change tabs. Turning it up on
        // page 0 gives -1, the same as no request.
        if (tabBar()->style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, tabBar()))
            requested =
                currentIndex() + (static_cast<QWheelEvent *>(event)->angleDelta().y() > 0 ? -1 : 1);
        break;
    case QEvent::Shortcut: {
        // A tab's Alt+letter: the tab whose caption has that mnemonic.
        const QKeySequence key = static_cast<QShortcutEvent *>(event)->key();
        for (int i = 0; i < count() && requested == -1; ++i) {
            if (QKeySequence::mnemonic(tabText(i)) == key)
                requested = i;
        }
        break;
    }
    default:
        break;
    }
    // Nothing to check: the event goes on to the tab bar as usual.
    if (requested == -1 || requested == currentIndex())
        return false;
    if (requested >= 0 && (requested >= count() || !isTabEnabled(requested)))
        return false;
    if (!leaveCurrentPage()) {
        emit pageRefused(requested);
        return true; // the event is swallowed: the page stays
    }
    // The change follows at once, while the event is delivered.
    QTimer::singleShot(0, this, [this] { focusNewPage_ = false; });
    // The tab bar changes the page itself when it gets the event. If it doesn't, the timer above
    // clears the flag, so that a later setCurrentIndex() from code doesn't move the focus.
    return false;
}

int PageControl::pageForKey(const QKeyEvent *event) const {
    // The keypad's PgUp and PgDown carry KeypadModifier and count like the others.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int n = count();
    if (n < 2 || !(mods & Qt::ControlModifier))
        return -1;
    const int key = event->key();
    int step = 0;
    if (key == Qt::Key_Tab || key == Qt::Key_PageDown)
        step = (mods & Qt::ShiftModifier) && key == Qt::Key_Tab ? -1 : 1;
    else if (key == Qt::Key_Backtab || key == Qt::Key_PageUp)
        step = -1;
    if (step == 0)
        return -1;
    // The next enabled page, wrapping as QTabWidget does.
    for (int i = 1; i < n; ++i) {
        // The second "+ n) % n" brings a negative remainder back into range: from page 0 of 3 with
        // step -1, -1 % 3 is -1, and -1 + 3 gives page 2.
        const int index = ((currentIndex() + step * i) % n + n) % n;
        if (isTabEnabled(index))
            return index;
    }
    // All the other pages are disabled.
    return -1;
}

void PageControl::keyPressEvent(QKeyEvent *event) {
    const int requested = pageForKey(event);
    if (requested < 0) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    // Accepted even when the exit check refuses, so the key doesn't travel on to the parent
    // widgets.
    event->accept();
    requestPage(requested);
}

} // namespace ui
