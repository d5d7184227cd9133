// Helpers shared by the tests of src/platform/ui.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace uitest {

// Runs action on the next modal widget that opens (polling, so it also works
// when the modal box opens later inside the same call).  Gives up after
// timeoutMs, closing nothing, so a test fails instead of hanging.
inline void onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 5000) {
    auto *timer = new QTimer(qApp);
    auto elapsed = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, elapsed, timeoutMs] {
        *elapsed += 10;
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (*elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

} // namespace uitest
