// The page control keeps a refused field's page: every way the user has of
// changing the page first leaves the focused field, and a refusal keeps the
// page and the focus.  A plain tab widget gets its page back after the fact.
#include "ui/ExitChecks.h"
#include "ui/Guarded.h"
#include "ui/KeyHandling.h"
#include "ui/PageControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

namespace {

// Two pages: the first with a name, the second with a code that refuses
// "XX" (as a code field refuses a code that is not registered).
struct Form {
    QWidget window;
    QTabWidget *pages;
    QLineEdit *nome, *outro, *codigo;
    int checks = 0;

    explicit Form(bool pageControl) {
        auto *layout = new QVBoxLayout(&window);
        pages = pageControl ? new PageControl : new QTabWidget;
        layout->addWidget(pages);
        auto *geral = new QWidget;
        auto *g = new QVBoxLayout(geral);
        nome = new QLineEdit("nome");
        outro = new QLineEdit("outro");
        g->addWidget(nome);
        g->addWidget(outro);
        auto *impostos = new QWidget;
        auto *i = new QVBoxLayout(impostos);
        codigo = new QLineEdit;
        i->addWidget(codigo);
        pages->addTab(geral, "&Geral");
        pages->addTab(impostos, "&Impostos");
        setExitHandler(codigo, [this](QWidget *) {
            ++checks;
            if (codigo->text() == "XX")
                throw SilentAbort();
        });
        new KeyPreview(&window);
        window.show();
        window.activateWindow();
    }

    // On the second page with "XX" typed into the code.
    void refusedCode() {
        pages->setCurrentIndex(1);
        codigo->setFocus();
        QTest::keyClicks(codigo, "XX");
        checks = 0;
    }
};

using Action = std::function<void(Form &)>;

} // namespace

class TestPageControl : public QObject {
    Q_OBJECT
private slots:
    void refusedCodeKeepsPage_data();
    void refusedCodeKeepsPage();
    void acceptedCodeMovesToFirstField();
    void plainTabWidgetGetsPageBack();
};

void TestPageControl::refusedCodeKeepsPage_data() {
    QTest::addColumn<Action>("move");
    QTest::newRow("click on a tab") << Action([](Form &f) {
        QTabBar *bar = f.pages->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    });
    QTest::newRow("double click on a tab") << Action([](Form &f) {
        QTabBar *bar = f.pages->tabBar();
        QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    });
    QTest::newRow("Ctrl+Tab") << Action(
        [](Form &f) { QTest::keyClick(f.codigo, Qt::Key_Tab, Qt::ControlModifier); });
    QTest::newRow("Ctrl+PgUp") << Action(
        [](Form &f) { QTest::keyClick(f.codigo, Qt::Key_PageUp, Qt::ControlModifier); });
    QTest::newRow("tab's Alt+letter")
        << Action([](Form &f) { QTest::keyClick(f.codigo, Qt::Key_G, Qt::AltModifier); });
    QTest::newRow("requestPage") << Action(
        [](Form &f) { QVERIFY(!static_cast<PageControl *>(f.pages)->requestPage(0)); });
}

void TestPageControl::refusedCodeKeepsPage() {
    QFETCH(Action, move);
    Form f(true);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.refusedCode();
    QSignalSpy refused(static_cast<PageControl *>(f.pages), &PageControl::pageRefused);
    move(f);
    QCOMPARE(f.pages->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), f.codigo);
    QCOMPARE(f.checks, 1);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().at(0).toInt(), 0);
    QVERIFY(wasRefused(f.codigo));
    // A save asked for now runs the check again and is refused.
    QVERIFY(!runExitCheckOfFocused(&f.window));
    QCOMPARE(QApplication::focusWidget(), f.codigo);
}

void TestPageControl::acceptedCodeMovesToFirstField() {
    Form f(true);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.refusedCode();
    f.codigo->clear();
    QTest::keyClicks(f.codigo, "01");
    QTabBar *bar = f.pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(f.pages->currentIndex(), 0);
    QCOMPARE(f.checks, 1); // once, not again when the page hides the box
    QCOMPARE(QApplication::focusWidget(), f.nome);
    QVERIFY(!wasRefused(f.codigo));
    // Back with Ctrl+Tab from a field without a check.
    QTest::keyClick(f.nome, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(f.pages->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), f.codigo);
}

void TestPageControl::plainTabWidgetGetsPageBack() {
    Form f(false);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.refusedCode();
    QTabBar *bar = f.pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    // the page changed, the box lost the focus, its check refused and
    // brought its page back with the focus
    QCOMPARE(f.checks, 1);
    QTRY_COMPARE(f.pages->currentIndex(), 1);
    QTRY_COMPARE(QApplication::focusWidget(), f.codigo);
    QCOMPARE(f.pages->currentWidget(), f.codigo->parentWidget());
    QVERIFY(!runExitCheckOfFocused(&f.window));
}

QTEST_MAIN(TestPageControl)
#include "tst_pagecontrol.moc"
