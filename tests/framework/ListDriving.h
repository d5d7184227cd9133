// Driving the list commands' windows in tests: acting on the next modal
// window, clicking list items as the user does.
#pragma once

#include "ListFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace listfixture {

// Runs action on the next modal window once it shows.  A window the action
// leaves open is cancelled, so no test hangs.
inline void onModal(std::function<void(QWidget *)> action, QWidget *below = nullptr) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [action, timer, attempt, below] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != below && w->isVisible()) {
            QApplication::setActiveWindow(w);
            action(w);
            if (w->isVisible())
                ui::setModalResult(w, ui::mrCancel);
            *attempt = nullptr;
            return;
        }
        if (timer->elapsed() > 10000) {
            qWarning("no modal window came");
            *attempt = nullptr;
            return;
        }
        QTimer::singleShot(10, *attempt);
    };
    QTimer::singleShot(0, *attempt);
}

// Clicks the list item showing text, as the user does.
inline bool clickItem(QListWidget *list, const QString &text, bool doubleClick = false) {
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list->scrollToItem(found.first());
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (doubleClick)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    return true;
}

inline QStringList itemTexts(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace listfixture
