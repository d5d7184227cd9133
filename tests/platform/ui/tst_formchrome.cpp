// The tool-bar strip and its look, the context menu, edit colours, the wait
// cursor and the modal run.
#include "ui/FormChrome.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace ui;

// Builds real widgets, applies the ui helpers to them and reads back geometry, palettes, actions,
// cursors and modal results. The strip and context menu tests each build their own SampleForm,
// while the others work on bare widgets, so no form is carried from one test to the next. Two
// things reach beyond a test: the override cursor, which belongs to the whole application and must
// be clear again at the end, and the screenshot that the strip test saves to disk.
class TestFormChrome : public QObject {
    Q_OBJECT
private slots:
    void stripLayoutAndLook();
    void contextMenuClicksButtons();
    void editColours();
    void formFontAndPlace();
    void waitCursorRestoredInEveryCase();
    void modalRun_data();
    void modalRun();
};

namespace {

// A list-form-like sample: the strip with its buttons and dividers over a grid.
struct SampleForm {
    QWidget window;
    ToolBarStrip *strip;
    SampleForm() {
        window.setWindowTitle("Classificação Fiscal - Tabela TIPI");
        // The strip test compares against this width: the strip, its top panel and its bevel must
        // all be 630 wide, so change the numbers together.
        window.resize(630, 341);
        auto *grid = new QTableView;
        strip = addToolBarStrip(&window, grid);
        strip->addButton("B_Novo", "&Novo", "Cria um novo registro");
        strip->addButton("B_Altera", "&Altera", "Altera o registro corrente");
        strip->addButton("B_Exclui", "&Exclui", "Exclui o registro corrente");
        strip->addDivider("ToolButton5");
        strip->addButton("B_Filtro", "&Filtro", "Filtra os dados");
        // Disabled on purpose: the context menu test needs a button that ignores its menu item.
        strip->addButton("B_Print", "&Imprime", "Imprime relatório de conferência")
            ->setEnabled(false);
        strip->addDivider("ToolButton6");
        strip->addButton("B_Sair", "&Sair", "Fechar a tela");
        window.setFont(formFont()); // the buttons keep their bold
    }
};

} // namespace

void TestFormChrome::stripLayoutAndLook() {
    SampleForm f;
    f.window.show();
    // Layouts settle the geometry when the window is shown, so the rectangles below are only
    // meaningful after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    QCOMPARE(f.strip->objectName(), QString("Panel_ToolBar"));
    QCOMPARE(f.strip->geometry(), QRect(0, 0, 630, 37));
    auto *top = f.strip->findChild<QWidget *>("Panel_TopToolBar");
    auto *bevel = f.strip->findChild<QWidget *>("Bevel_Panel");
    QVERIFY(top && bevel);
    QCOMPARE(top->geometry(), QRect(0, 0, 630, 5));
    // The bevel closes the strip, at 37 - 3 = 34. With rows 0 to 4 taken by the top panel, 29 rows
    // remain between them for buttons 26 high.
    QCOMPARE(bevel->geometry(), QRect(0, 34, 630, 3));
    QCOMPARE(f.strip->toolBar()->objectName(), QString("ToolBar1"));

    const QList<SpeedButton *> buttons = f.strip->buttons();
    QCOMPARE(buttons.size(), 6);
    // x holds the right edge of the previous button. Gaps are allowed because of the dividers,
    // overlaps are not.
    int x = 0;
    for (SpeedButton *b : buttons) {
        QCOMPARE(b->size(), QSize(67, 26));
        QVERIFY(b->x() >= x); // left to right, in order
        x = b->x() + b->width();
        QVERIFY(b->font().bold());
        QCOMPARE(b->font().pixelSize(), 11);
        QVERIFY(b->autoRaise());
        // Without a focus policy, a click on a tool button leaves the focus in the field being
        // edited.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        // The colour group is named because the window is only known to be exposed, not active,
        // and because B_Print is disabled.
        QCOMPARE(b->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 0x80));
        QCOMPARE(b->statusTip(), b->toolTip());
    }
    QCOMPARE(buttons[0]->toolTip(), QString("Cria um novo registro"));
    // Gaps: the dividers are 8 pixels wide.
    QCOMPARE(buttons[3]->x() - (buttons[2]->x() + 67), 8);
    // The '&' makes Alt+letter an accelerator.
    QCOMPARE(buttons[0]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_N));

    // A look at it: white strip, bold navy captions with underlined accelerators.
    const QImage shot = f.window.grab().toImage();
    QCOMPARE(shot.pixelColor(300, 2), QColor(Qt::white));
    // Row 20 lies between the top panel and the bevel, and x = 620 is at the empty right end of
    // the tool bar: the buttons and dividers need about 6 * 67 + 2 * 8 = 418 pixels.
    QCOMPARE(shot.pixelColor(620, 20), QColor(Qt::white));
    bool navyInButton = false;
    // A button's geometry is relative to the tool bar. Adding the tool bar's position gives strip
    // coordinates, which equal window coordinates because the strip sits at (0, 0).
    const QRect r = buttons[0]->geometry().translated(f.strip->toolBar()->pos());
    // One exact match is enough, as smoothed glyph edges blend into the background and would not
    // compare equal.
    for (int py = r.top(); py <= r.bottom() && !navyInButton; ++py)
        for (int px = r.left(); px <= r.right() && !navyInButton; ++px)
            navyInButton = shot.pixelColor(px, py) == QColor(0, 0, 0x80);
    QVERIFY(navyInButton);
    // The directory must already exist, since save() does not create it and a failed save fails
    // the test.
    const QString dir = qEnvironmentVariable("FISCAL_SCREENSHOTS", QDir::tempPath());
    QVERIFY(shot.save(dir + "/ui_toolbar_strip.png"));
}

void TestFormChrome::contextMenuClicksButtons() {
    SampleForm f;
    auto *novo = f.strip->findChild<SpeedButton *>("B_Novo");
    auto *print = f.strip->findChild<SpeedButton *>("B_Print");
    // Declared after f, so the menu is destroyed while the window it was built on still exists.
    ContextMenu menu(&f.window, "PopupMenu1");
    MenuItem *novo1 = menu.addItem("Novo1", "&Novo", QKeySequence(Qt::Key_Insert), novo);
    MenuItem *imprime1 =
        menu.addItem("Imprime1", "&Imprime", QKeySequence(Qt::CTRL | Qt::Key_P), print);
    menu.addSeparatorItem("N3");
    // An item with no button behind it; triggering it below must change neither count.
    MenuItem *permissoes = menu.addItem("Permisses1", "Permissões", QKeySequence());
    int novoClicks = 0, printClicks = 0;
    connect(novo, &QAbstractButton::clicked, novo, [&] { ++novoClicks; });
    connect(print, &QAbstractButton::clicked, print, [&] { ++printClicks; });

    QCOMPARE(f.window.contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(f.window.actions().contains(novo1));
    // With this context the shortcut works while the focus is in the window or one of its
    // children, without the menu being open.
    QCOMPARE(novo1->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    QCOMPARE(menu.actions().size(), 4);
    novo1->trigger();
    imprime1->trigger(); // the button is disabled: nothing happens
    permissoes->trigger();
    QCOMPARE(novoClicks, 1);
    QCOMPARE(printClicks, 0);
}

void TestFormChrome::editColours() {
    QLineEdit edit;
    setEditEnabled(&edit, false);
    QVERIFY(!edit.isEnabled());
    QCOMPARE(edit.palette().color(QPalette::Disabled, QPalette::Base), menuColour());
    setEditEnabled(&edit, true);
    QVERIFY(edit.isEnabled());
    QCOMPARE(edit.palette().color(QPalette::Active, QPalette::Base), windowColour());
    // If both colours were equal, the comparisons above could not tell the two states apart.
    QVERIFY(menuColour() != windowColour());
}

void TestFormChrome::formFontAndPlace() {
    QCOMPARE(formFont().pixelSize(), 11);
    QWidget form;
    form.resize(630, 341);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    centreOnScreen(&form);
    const QPoint offset =
        form.frameGeometry().center() - form.screen()->availableGeometry().center();
    // Integer centres round, so an offset of (1, 1) passes while (2, 1) fails.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));

    // A form opened over its owner is centred on it, inside the screen's
    // available area, and no larger than that area (its minimum kept).
    const QRect available = form.screen()->availableGeometry();
    // Moves the owner into a corner, so that being centred on it differs from being centred on the
    // screen.
    form.move(available.topLeft() + QPoint(10, 10));
    // Qt::Window makes it a top-level window although form is its parent and will delete it.
    auto *small = new QWidget(&form, Qt::Window);
    small->resize(200, 100);
    centreOnScreen(small);
    const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 4; };
    QVERIFY(near(small->frameGeometry().center(), form.frameGeometry().center()));
    auto *huge = new QWidget(&form, Qt::Window);
    auto *layout = new QVBoxLayout(huge);
    auto *field = new QLineEdit(huge);
    field->setMinimumWidth(300);
    layout->addWidget(field);
    huge->resize(available.width() * 2, available.height() * 2);
    centreOnScreen(huge);
    QVERIFY(available.contains(huge->geometry()));
    QVERIFY(huge->width() >= 300);
    auto *placed = new QWidget(&form, Qt::Window);
    placed->resize(100, 100);
    // Must be queued before runModal, which blocks; the timer fires inside its event loop and ends
    // it.
    QTimer::singleShot(0, placed, [placed] { setModalResult(placed, mrOk); });
    runModal(placed); // placed over its owner when it opens
    QVERIFY(near(placed->frameGeometry().center(), form.frameGeometry().center()));
}

void TestFormChrome::waitCursorRestoredInEveryCase() {
    QVERIFY(!QGuiApplication::overrideCursor());
    try {
        WaitCursor outer;
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner(Qt::BusyCursor);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Unwinding destroys outer before the handler is entered, so the cursor stack has gone 1,
        // 2, 1 and back to 0.
        throw std::runtime_error("falha no meio");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestFormChrome::modalRun_data() {
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<int>("set"); // -1: closed without a result
    QTest::addColumn<int>("result");

    for (bool dialog : {false, true}) {
        const char *kind = dialog ? "dialog" : "widget";
        QTest::addRow("%s OK", kind) << dialog << int(mrOk) << int(mrOk);
        QTest::addRow("%s Yes", kind) << dialog << int(mrYes) << int(mrYes);
        QTest::addRow("%s closed", kind) << dialog << -1 << int(mrCancel);
    }
}

void TestFormChrome::modalRun() {
    QFETCH(bool, dialog);
    QFETCH(int, set);
    QFETCH(int, result);

    // The test keeps ownership: the form is still read after runModal returns, so closing must not
    // delete it.
    std::unique_ptr<QWidget> form(dialog ? static_cast<QWidget *>(new QDialog) : new QWidget);
    bool wasModal = false;
    QTimer::singleShot(20, form.get(), [&] {
        // Sampled before closing, because the form stops being the active modal widget once it
        // closes.
        wasModal = QApplication::activeModalWidget() == form.get();
        if (set < 0)
            form->close();
        else
            setModalResult(form.get(), set);
    });
    QCOMPARE(runModal(form.get()), result);
    QVERIFY(wasModal);
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(TestFormChrome)
#include "tst_formchrome.moc"
