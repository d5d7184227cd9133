// Key preview (Enter as Tab, form shortcuts anywhere), the digits filter and
// F3 on a code box.
#include "ui/FormChrome.h"
#include "ui/Guarded.h"
#include "ui/KeyHandling.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace ui;

namespace {

// A window holding one of each kind of input, a strip whose buttons are also reachable through
// menu shortcuts, and a KeyPreview on the window. Tests build a fresh one, put the focus on an
// input, send keys to it and then read where the focus went, what the text became and which strip
// buttons were clicked. The constructor shows and activates the window, but activation arrives
// later, so a test must wait for it before setting the focus. The digits filter and lookup key
// tests need none of this and use bare widgets.
struct Form {
    QWidget window;
    QLineEdit *edit1, *edit2, *edit3;
    QPlainTextEdit *memo;
    QTextEdit *richMemo;
    QTableView *grid;
    // A view does not own its model, so the model is held here by value.
    QStandardItemModel model{3, 3};
    ToolBarStrip *strip;
    SpeedButton *novo, *exclui, *sair;
    ContextMenu *menu;
    KeyPreview *preview;

    Form() {
        auto *body = new QWidget;
        auto *layout = new QVBoxLayout(body);
        edit1 = new QLineEdit("um");
        memo = new QPlainTextEdit;
        grid = new QTableView;
        grid->setModel(&model);
        richMemo = new QTextEdit;
        edit2 = new QLineEdit("dois");
        edit3 = new QLineEdit("três");
        // This order, not the order of creation above, sets the Tab order, since each widget joins
        // the focus chain when the layout gives it a parent. Enter in edit1 therefore leads to
        // edit2, and Enter in edit2 to memo.
        for (QWidget *w :
             std::initializer_list<QWidget *>{edit1, edit2, memo, grid, richMemo, edit3})
            layout->addWidget(w);
        strip = addToolBarStrip(&window, body);
        novo = strip->addButton("B_Novo", "&Novo", "Cria um novo registro");
        exclui = strip->addButton("B_Exclui", "&Exclui", "Exclui o registro corrente");
        sair = strip->addButton("B_Sair", "&Sair", "Fechar a tela");
        menu = new ContextMenu(&window, "PopupMenu1");
        menu->addItem("Novo1", "&Novo", QKeySequence(Qt::Key_Insert), novo);
        menu->addItem("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), exclui);
        menu->addSeparatorItem("N1");
        menu->addItem("Sair1", "&Sair", QKeySequence(Qt::Key_Escape), sair);
        preview = new KeyPreview(&window);
        window.show();
        window.activateWindow();
    }

    // Data rows are built before any Form exists, so they carry names instead of pointers. An
    // unlisted name gives null, which the callers use without a check, so a new input needs an
    // entry here.
    QWidget *byName(const QString &name) {
        const QMap<QString, QWidget *> map{{"edit1", edit1}, {"edit2", edit2},
                                           {"edit3", edit3}, {"memo", memo},
                                           {"grid", grid},   {"richMemo", richMemo}};
        return map.value(name);
    }
};

} // namespace

class TestKeyHandling : public QObject {
    Q_OBJECT
private slots:
    void enterRules_data();
    void enterRules();
    void keyHandlerSeesKeysFirst();
    void formShortcutsAnywhere_data();
    void formShortcutsAnywhere();
    void digitsDotFilter_data();
    void digitsDotFilter();
    void digitsDotShortcutsAndPaste();
    void lookupKey_data();
    void lookupKey();
};

void TestKeyHandling::enterRules_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("enterAsTab");
    QTest::addColumn<QString>("focusAfter");

    QTest::newRow("edit: Enter as Tab") << "edit1" << int(Qt::Key_Return) << true << "edit2";
    QTest::newRow("edit: keypad Enter") << "edit1" << int(Qt::Key_Enter) << true << "edit2";
    QTest::newRow("edit before memo") << "edit2" << int(Qt::Key_Return) << true << "memo";
    QTest::newRow("memo keeps Enter") << "memo" << int(Qt::Key_Return) << true << "memo";
    QTest::newRow("rich memo keeps Enter")
        << "richMemo" << int(Qt::Key_Return) << true << "richMemo";
    QTest::newRow("grid keeps Enter") << "grid" << int(Qt::Key_Return) << true << "grid";
    // The control case: with the same key and field as the first row, the focus must stay, which
    // shows that the move comes from the preview.
    QTest::newRow("preview off") << "edit1" << int(Qt::Key_Return) << false << "edit1";
}

void TestKeyHandling::enterRules() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(bool, enterAsTab);
    QFETCH(QString, focusAfter);

    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.preview->setEnterAsTab(enterAsTab);
    QWidget *start = f.byName(from);
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());
    // The keypad's Enter arrives with KeypadModifier set, so code that accepts only unmodified
    // keys would miss it.
    const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
    QCOMPARE(QApplication::focusWidget(), f.byName(focusAfter));
    // Unmoved focus alone would also fit a swallowed key; the line break proves that the memo
    // received it.
    if (from == "memo")
        QCOMPARE(f.memo->toPlainText(), QString("\n"));
    if (from == "edit1")
        QCOMPARE(f.edit1->text(), QString("um"));
}

void TestKeyHandling::keyHandlerSeesKeysFirst() {
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QList<int> seen;
    f.preview->setKeyHandler([&](QWidget *focused, QKeyEvent *e) {
        seen << e->key();
        // Returning true swallows the key, false lets it go on to the focused widget.
        return focused == f.edit1 && e->key() == Qt::Key_X; // swallow X in edit1
    });
    f.edit1->setFocus();
    QTRY_VERIFY(f.edit1->hasFocus());
    f.edit1->clear();
    QTest::keyClicks(f.edit1, "axb");
    QCOMPARE(f.edit1->text(), QString("ab"));
    // X is listed although it never reached the edit, and each key appears once, so a press is not
    // handed to the handler twice.
    QCOMPARE(seen, QList<int>({Qt::Key_A, Qt::Key_X, Qt::Key_B}));

    // A handler that fails swallows the key and reports the error.
    int reported = 0;
    // The error handler is not tied to the form and captures a local by reference, so the previous
    // one is put back before the test ends.
    const ErrorHandler previous =
        setErrorHandler([&](QObject *, const std::exception &) { ++reported; });
    f.preview->setKeyHandler([](QWidget *, QKeyEvent *) -> bool { throw std::runtime_error("x"); });
    QTest::keyClick(f.edit1, Qt::Key_C);
    QCOMPARE(f.edit1->text(), QString("ab"));
    QCOMPARE(reported, 1);
    setErrorHandler(previous);
}

void TestKeyHandling::formShortcutsAnywhere_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("clicked");

    const QKeyCombination insert(Qt::Key_Insert), ctrlDel(Qt::CTRL | Qt::Key_Delete),
        esc(Qt::Key_Escape);
    // Three inputs that treat keys differently, times three shortcuts, make nine rows.
    for (const char *focus : {"edit1", "memo", "grid"}) {
        QTest::addRow("%s Insert", focus) << focus << insert << "B_Novo";
        QTest::addRow("%s Ctrl+Del", focus) << focus << ctrlDel << "B_Exclui";
        QTest::addRow("%s Esc", focus) << focus << esc << "B_Sair";
    }
}

void TestKeyHandling::formShortcutsAnywhere() {
    QFETCH(QString, focus);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, clicked);

    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QStringList clicks;
    for (SpeedButton *b : f.strip->buttons())
        connect(b, &QAbstractButton::clicked, b, [&clicks, b] { clicks << b->objectName(); });
    f.edit1->setText("texto");
    QWidget *w = f.byName(focus);
    w->setFocus();
    QTRY_VERIFY(w->hasFocus());
    QTest::keyClick(w, key.key(), key.keyboardModifiers());
    // Comparing the whole list also catches a key that clicks its button twice, for instance once
    // through the preview and once through the action's own shortcut.
    QCOMPARE(clicks, QStringList({clicked}));
    QCOMPARE(f.edit1->text(), QString("texto")); // the edit did not act on the key

    // A disabled item does nothing.
    clicks.clear();
    for (QAction *a : f.menu->actions())
        a->setEnabled(false);
    QTest::keyClick(w, key.key(), key.keyboardModifiers());
    QVERIFY(clicks.isEmpty());
}

void TestKeyHandling::digitsDotFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    QTest::newRow("digits and dot") << "8471.30.12"
                                    << "8471.30.12";
    // Keeps 8, 4, 7, 1, 3 and 0. The comma is dropped, not turned into a dot.
    QTest::newRow("letters and signs dropped") << "84a7-1,3 0/b"
                                               << "847130";
    QTest::newRow("accented and space dropped") << "1ç2 é3"
                                                << "123";
}

void TestKeyHandling::digitsDotFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, text);

    QLineEdit edit;
    installDigitsDotFilter(&edit);
    QSignalSpy enter(&edit, &QLineEdit::returnPressed);
    // Each character as the key press a keyboard sends (QTest knows ASCII only).
    for (QChar c : typed) {
        // For ASCII letters and digits the Qt key code equals the upper-case character, so 'a'
        // gives Key_A. A dot gets Key_unknown and must still be accepted, so the filter has to
        // judge it by the event's text.
        const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode()
                        : c == ' '                                ? int(Qt::Key_Space)
                                                                  : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        // sendEvent delivers before it returns, which is why the events can live on the stack.
        QApplication::sendEvent(&edit, &press);
        QApplication::sendEvent(&edit, &release);
    }
    QCOMPARE(edit.text(), text);

    // Backspace, Enter and the editing keys still work.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // For the first row, 8471.30.12 becomes 8471.30.1 here, and 471.30.1 after Home and Delete.
    QCOMPARE(edit.text(), text.chopped(1));
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.text(), text.chopped(1).mid(1));
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
}

// Ctrl+A/C/X/V/Z keep their meaning in a digits-and-dot box; what is
// pasted (by key or by the box's menu) keeps its digits and dots.
void TestKeyHandling::digitsDotShortcutsAndPaste() {
    QLineEdit edit;
    installDigitsDotFilter(&edit);
    edit.show();
    QClipboard *clipboard = QGuiApplication::clipboard();
    QTest::keyClicks(&edit, "8471");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // Empty only if Ctrl+A selected everything; a lone Backspace would leave 847.
    QCOMPARE(edit.text(), QString());

    clipboard->setText(QStringLiteral("NCM: 1905.90.90 (biscoitos)"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("1905.90.90"));
    edit.clear();
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit.text(), QStringLiteral("1905.90.90"));

    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    // Until Ctrl+C the clipboard still held the unfiltered text, so this comparison shows that the
    // copy took place.
    QCOMPARE(clipboard->text(), QStringLiteral("1905.90.90"));
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit.text(), QString());
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    // Undo brings back what was cut, so the filter must leave the edit's undo history usable.
    QCOMPARE(edit.text(), QStringLiteral("1905.90.90"));
    edit.clear();

    clipboard->setText(QStringLiteral("21.064.00-0"));
    // paste() is called without any key event, so filtering key presses alone would let the hyphen
    // through.
    edit.paste(); // the box's own menu
    QCOMPARE(edit.text(), QStringLiteral("21.064.000"));
    // The kept text has 2 + 1 + 3 + 1 + 3 = 10 characters, and the cursor must end up behind the
    // last one.
    QCOMPARE(edit.cursorPosition(), 10);

    // A limit counts what is kept of the pasted text.
    edit.clear();
    // Cutting to 10 characters first would leave "NCM: 1905." and so only "1905."; the text has to
    // be filtered before the limit applies.
    edit.setMaxLength(10);
    clipboard->setText(QStringLiteral("NCM: 1905.90.90 (biscoitos)"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("1905.90.90"));
    // The limit itself must come out of the paste unchanged.
    QCOMPARE(edit.maxLength(), 10);
}

void TestKeyHandling::lookupKey_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("onlyWhenEnabled");
    QTest::addColumn<int>("runs");

    QTest::newRow("enabled") << true << false << 1;
    // QAbstractButton::click() does nothing on a disabled button, so this row needs the clicked
    // signal to be raised in another way.
    QTest::newRow("disabled, runs anyway") << false << false << 1;
    QTest::newRow("disabled, only when enabled") << false << true << 0;
}

void TestKeyHandling::lookupKey() {
    QFETCH(bool, enabled);
    QFETCH(bool, onlyWhenEnabled);
    QFETCH(int, runs);

    QWidget window;
    auto *box = new QLineEdit(&window);
    auto *button = new SpeedButton(&window);
    button->setEnabled(enabled);
    bindLookupKey(box, button, onlyWhenEnabled);
    int clicked = 0;
    connect(button, &QAbstractButton::clicked, button, [&] { ++clicked; });
    QTest::keyClick(box, Qt::Key_F3);
    QCOMPARE(clicked, runs);
    // Neither a modified F3 nor another function key may count as the lookup key, so the total
    // stays as it was.
    QTest::keyClick(box, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_F4);
    QCOMPARE(clicked, runs);

    // The action form runs a function; its errors are reported, not thrown.
    QLineEdit other;
    int actions = 0;
    bindLookupKey(&other, [&] {
        ++actions;
        // The binding has to stop this exception itself: if it escaped the key event, it would
        // pass through keyClick and the comparison below would not be reached.
        throw SilentAbort();
    });
    QTest::keyClick(&other, Qt::Key_F3);
    QCOMPARE(actions, 1);
}

QTEST_MAIN(TestKeyHandling)
#include "tst_keyhandling.moc"
