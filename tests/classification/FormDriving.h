// Driving the register's forms as a user does, for the tests of the
// classification forms: modal forms and the dialogs they open, typing into
// boxes, F3 and the lookup dialog.
#pragma once

#include <data/Query.h>
#include <framework/PesquisaGlobal2.h>
#include <ui/FormChrome.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace formdriving {

// Runs step once form is the active modal window; a form still open
// afterwards is hidden (a failure unless mayStayOpen), so no test can hang.
inline void whenModal(QWidget *form, std::function<void()> step, bool mayStayOpen = false,
                      int attempts = 0) {
    QTimer::singleShot(attempts == 0 ? 0 : 10, form, [=] {
        if (QApplication::activeModalWidget() != form) {
            if (attempts > 500) {
                QTest::qFail("the form never showed", __FILE__, __LINE__);
                form->hide();
                return;
            }
            whenModal(form, step, mayStayOpen, attempts + 1);
            return;
        }
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form))
            QApplication::setActiveWindow(form);
        step();
        if (form->isVisible()) {
            if (!mayStayOpen)
                QTest::qFail("the form was left open", __FILE__, __LINE__);
            form->hide();
        }
    });
}

// Runs step on the next modal window other than below (an editor or lookup
// opened from a form); a window left open is cancelled.
inline void onNextModal(QWidget *below, std::function<void(QWidget *)> step, int attempts = 0) {
    QTimer::singleShot(10, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == below || !w->isVisible()) {
            if (attempts > 500) {
                QTest::qFail("no dialog came", __FILE__, __LINE__);
                return;
            }
            onNextModal(below, step, attempts + 1);
            return;
        }
        QApplication::setActiveWindow(w);
        step(w);
        if (w->isVisible())
            ui::setModalResult(w, ui::mrCancel);
    });
}

// Answers the next lookup: the row whose first column holds value (null:
// cancel).  rows receives how many rows the lookup offered, offered their
// first column.
inline void answerLookup(QWidget *below, const QVariant &value, int *rows = nullptr,
                         QList<QVariant> *offered = nullptr) {
    onNextModal(below, [=](QWidget *w) {
        auto *lookup = qobject_cast<framework::TF_PesquisaGlobal2 *>(w);
        QVERIFY(lookup);
        if (rows)
            *rows = lookup->Query->rowCount();
        if (offered) {
            offered->clear();
            for (int r = 0; r < lookup->Query->rowCount(); ++r)
                *offered << lookup->Query->value(r, 0);
        }
        if (value.isNull()) {
            lookup->B_Cancela->click();
            return;
        }
        QVERIFY(lookup->Query->locate(lookup->Query->field(0).name(), value));
        lookup->B_OK->click();
    });
}

// F3 in a code box; once its lookup has closed, the box's window is the
// active one again (as a window manager makes it).
inline void f3(QWidget *box) {
    QTest::keyClick(box, Qt::Key_F3);
    QApplication::setActiveWindow(box->window());
}

// Types into a box as a user does (an empty text empties it), then leaves it
// with Tab.
inline void typeAndLeave(QWidget *box, const QString &text) {
    box->setFocus(Qt::MouseFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    else
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace formdriving
