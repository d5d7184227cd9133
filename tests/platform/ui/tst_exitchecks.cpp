// Exit checks: refusing keeps the focus, a box does not restart the check,
// and the run-once before a save.
#include "UiTestSupport.h"
#include "ui/ExitChecks.h"
#include "ui/Guarded.h"
#include "ui/Prompts.h"
#include "ui/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

namespace {

// An edit that logs when it handles its own focus loss (where a data-aware
// edit writes its field).
class LoggingEdit : public QLineEdit {
public:
    LoggingEdit(QStringList &log, QWidget *parent)
        : QLineEdit(parent)
        , log_(log) {}

protected:
    void focusOutEvent(QFocusEvent *e) override {
        log_ << objectName() + ":write";
        QLineEdit::focusOutEvent(e);
    }

private:
    QStringList &log_;
};

struct Form {
    QStringList log;
    QWidget window;
    LoggingEdit *a;
    LoggingEdit *b;
    QLineEdit *c;

    Form() {
        auto *layout = new QVBoxLayout(&window);
        a = new LoggingEdit(log, &window);
        a->setObjectName("a");
        b = new LoggingEdit(log, &window);
        b->setObjectName("b");
        c = new QLineEdit(&window);
        layout->addWidget(a);
        layout->addWidget(b);
        layout->addWidget(c);
        window.show();
        window.activateWindow();
    }
};

// Closes every real message box that opens during a check.
void closeBoxesSoon() {
    uitest::onNextModal([](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

class TestExitChecks : public QObject {
    Q_OBJECT
    // No test may wait on a box: anything not scripted fails the test.
    std::unique_ptr<ScriptedPrompts> boxes_;
private slots:
    void init() { boxes_ = std::make_unique<ScriptedPrompts>(); }
    void cleanup() {
        QVERIFY2(boxes_->finished(), qPrintable(boxes_->problems()));
        boxes_.reset();
    }
    void leavingRunsCheckOnce_data();
    void leavingRunsCheckOnce();
    void errorOtherThanAbortIsReported();
    void otherWindowIsNotAnExit();
    void clickWinsOverTheCheckFocusMove_data();
    void clickWinsOverTheCheckFocusMove();
    void compoundWidget();
    void runExitCheckOfFocused_data();
    void runExitCheckOfFocused();
    void runExitCheckOfFocusedPropagatesErrors();
    void runExitCheckDirectly();
};

void TestExitChecks::leavingRunsCheckOnce_data() {
    QTest::addColumn<bool>("realBox"); // the check opens a real message box
    QTest::addColumn<bool>("refuse");

    QTest::newRow("accepts") << false << false;
    QTest::newRow("refuses") << false << true;
    QTest::newRow("box, accepts") << true << false;
    QTest::newRow("box, refuses") << true << true;
}

void TestExitChecks::leavingRunsCheckOnce() {
    QFETCH(bool, realBox);
    QFETCH(bool, refuse);

    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.a->setFocus();
    QTRY_VERIFY(f.a->hasFocus());

    int aRuns = 0, bRuns = 0;
    setExitHandler(f.a, [&](QWidget *sender) {
        ++aRuns;
        QCOMPARE(sender, f.a);
        f.log << "a:check";
        if (realBox) {
            closeBoxesSoon();
            QtPrompts().message(PromptKind::Error, {}, "Situação Tributária não cadastrada!");
        }
        if (refuse)
            throw SilentAbort();
    });
    setExitHandler(f.b, [&](QWidget *) { ++bRuns; });

    QTest::keyClick(f.a, Qt::Key_Tab);
    QTest::qWait(100); // let any focus ping-pong show itself
    // The box deactivated the form; give it back its activation as a window
    // manager does (the offscreen platform does not).
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTest::qWait(20);
    QCOMPARE(aRuns, 1);
    QCOMPARE(bRuns, 0);
    QCOMPARE(f.log.mid(0, 2), QStringList({"a:write", "a:check"}));
    QCOMPARE(QApplication::focusWidget(), refuse ? static_cast<QWidget *>(f.a) : f.b);

    // Leaving again runs it again, once.
    QWidget *from = QApplication::focusWidget();
    QTest::keyClick(from, Qt::Key_Tab);
    QTest::qWait(50);
    QCOMPARE(refuse ? aRuns : bRuns, refuse ? 2 : 1);
}

void TestExitChecks::errorOtherThanAbortIsReported() {
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.a->setFocus();
    QTRY_VERIFY(f.a->hasFocus());
    QStringList reported;
    const ErrorHandler previous = setErrorHandler(
        [&](QObject *, const std::exception &e) { reported << QString::fromUtf8(e.what()); });
    setExitHandler(f.a,
                   [](QWidget *) { throw std::runtime_error("ORA-00942: tabela inexistente"); });

    QTest::keyClick(f.a, Qt::Key_Tab);
    QCOMPARE(reported, QStringList({"ORA-00942: tabela inexistente"}));
    QVERIFY(f.a->hasFocus());
    setErrorHandler(previous);
}

// A check that moves the focus on (to the next field to fill) does so when
// the field is left by Tab, but not when the user clicked another control.
void TestExitChecks::clickWinsOverTheCheckFocusMove_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << "b";
    QTest::newRow("click") << int(Qt::MouseFocusReason) << "c";
}

void TestExitChecks::clickWinsOverTheCheckFocusMove() {
    QFETCH(int, reason);
    QFETCH(QString, focusAfter);
    Form f;
    f.c->setObjectName("c");
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.a->setFocus();
    QTRY_VERIFY(f.a->hasFocus());
    int bRuns = 0;
    setExitHandler(f.a, [&](QWidget *) { focusIfPossible(f.b); });
    setExitHandler(f.b, [&](QWidget *) { ++bRuns; });
    f.c->setFocus(Qt::FocusReason(reason));
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    QCOMPARE(bRuns, 0); // b only passed the focus on
}

void TestExitChecks::otherWindowIsNotAnExit() {
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.a->setFocus();
    QTRY_VERIFY(f.a->hasFocus());
    int runs = 0;
    setExitHandler(f.a, [&](QWidget *) { ++runs; });

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(runs, 0);
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_VERIFY(f.a->hasFocus());
    QCOMPARE(runs, 0);

    // Removing the handler stops the checks.
    setExitHandler(f.a, {});
    QVERIFY(!hasExitHandler(f.a));
    QTest::keyClick(f.a, Qt::Key_Tab);
    QCOMPARE(runs, 0);
}

void TestExitChecks::compoundWidget() {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *date = new QDateEdit(&window);
    auto *next = new QLineEdit(&window);
    layout->addWidget(date);
    layout->addWidget(next);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    int runs = 0;
    setExitHandler(date, [&](QWidget *sender) {
        ++runs;
        QCOMPARE(sender, date);
        throw SilentAbort();
    });
    date->setFocus();
    QTRY_VERIFY(date->hasFocus());
    // Moving between the sections of the date is no exit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(runs, 0);
    next->setFocus(Qt::MouseFocusReason);
    QCOMPARE(runs, 1);
    QVERIFY(date->hasFocus());
    QVERIFY(!next->hasFocus());
}

void TestExitChecks::runExitCheckOfFocused_data() {
    QTest::addColumn<QString>("handler"); // none, accept, refuse
    QTest::addColumn<bool>("eligible");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("accepts") << "accept" << true << true << QStringList({"a:write", "a:check"});
    QTest::newRow("refuses") << "refuse" << true << false << QStringList({"a:write", "a:check"});
    QTest::newRow("no handler") << "none" << true << true << QStringList({"a:write"});
    QTest::newRow("not eligible") << "refuse" << false << true << QStringList();
}

void TestExitChecks::runExitCheckOfFocused() {
    QFETCH(QString, handler);
    QFETCH(bool, eligible);
    QFETCH(bool, result);
    QFETCH(QStringList, log);

    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.a->setFocus();
    QTRY_VERIFY(f.a->hasFocus());
    f.log.clear();
    if (handler != "none") {
        setExitHandler(f.a, [&, refuse = handler == "refuse"](QWidget *) {
            f.log << "a:check";
            // A box shown by the check takes the focus without a second run.
            closeBoxesSoon();
            QtPrompts().message(PromptKind::Warning, {}, "Natureza de Operação não encontrada !");
            if (refuse)
                throw SilentAbort();
        });
    }
    const bool accepted =
        ui::runExitCheckOfFocused(&f.window, [&](QWidget *w) { return eligible && w == f.a; });
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTest::qWait(20);
    QCOMPARE(accepted, result);
    QCOMPARE(f.log, log);
    QVERIFY(f.a->hasFocus()); // the focus is back
}

void TestExitChecks::runExitCheckOfFocusedPropagatesErrors() {
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.b->setFocus();
    QTRY_VERIFY(f.b->hasFocus());
    setExitHandler(f.b, [](QWidget *) { throw std::runtime_error("falha"); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ui::runExitCheckOfFocused(&f.window));
    QVERIFY(f.b->hasFocus());
    QVERIFY(!exitCheckRunning());

    // Nothing focused: nothing to run.
    setExitHandler(f.b, {});
    f.b->clearFocus();
    QVERIFY(ui::runExitCheckOfFocused(&f.window));
}

void TestExitChecks::runExitCheckDirectly() {
    Form f;
    QVERIFY(runExitCheck(f.c));
    bool refuse = true;
    bool sawRunning = false;
    setExitHandler(f.c, [&](QWidget *) {
        sawRunning = exitCheckRunning();
        if (refuse)
            throw SilentAbort();
    });
    QVERIFY(!runExitCheck(f.c));
    QVERIFY(sawRunning);
    refuse = false;
    QVERIFY(runExitCheck(f.c));
    QVERIFY(!exitCheckRunning());
}

QTEST_MAIN(TestExitChecks)
#include "tst_exitchecks.moc"
