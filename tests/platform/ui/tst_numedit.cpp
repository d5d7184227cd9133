// The numeric edit: Brazilian format, decimals, separators while unfocused.
#include "ui/NumEdit.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

// Checks the numeric edit from its static conversions up to real key and mouse input. The
// conversion rows pair a double with its Brazilian text, a full stop between thousands and a comma
// before the decimals. The text shown also depends on the focus, so several tests put the box in a
// window beside another one and move between them. Those tests wait for the window to become
// active first, since focus changes do not take effect before that. Each test builds its own boxes
// and relies on no other.
class TestNumEdit : public QObject {
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void parse_data();
    void parse();
    void focusShowsPlainNumber();
    void clickThenTypeReplaces();
    void typing_data();
    void typing();
    void emptyBox();
};

void TestNumEdit::format_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("text");

    QTest::newRow("rate, grouped") << 1234.5 << 2 << true << "1.234,50";
    QTest::newRow("rate, plain") << 1234.5 << 2 << false << "1234,50";
    QTest::newRow("four places") << 0.1234 << 4 << true << "0,1234";
    // Grouping applies to the whole part only: 1234567 gets two full stops, while the three
    // decimals stay together.
    QTest::newRow("three places, millions") << 1234567.891 << 3 << true << "1.234.567,891";
    QTest::newRow("no places") << 1234567.0 << 0 << true << "1.234.567";
    // 2.675 lies above 2.65, the middle between 2.6 and 2.7, so one place gives 2,7.
    QTest::newRow("rounds half up") << 2.675 << 1 << true << "2,7";
    QTest::newRow("more places than given") << 1.23456 << 2 << true << "1,23";
    QTest::newRow("negative") << -1234.5 << 2 << true << "-1.234,50";
    QTest::newRow("zero") << 0.0 << 2 << true << "0,00";
    // At two places -0.001 rounds to zero, and the sign has to go with it: "0,00", not "-0,00".
    QTest::newRow("tiny negative is zero") << -0.001 << 2 << true << "0,00";
    QTest::newRow("under a thousand") << 999.99 << 2 << true << "999,99";
}

void TestNumEdit::format() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(bool, grouped);
    QFETCH(QString, text);

    // The static function is checked first, then the same row through a box. A failure here points
    // at the conversion and one below at the widget.
    QCOMPARE(NumEdit::format(value, decimals, grouped), text);

    NumEdit edit;
    edit.setDecimals(decimals);
    edit.setShowSeparator(grouped);
    // The box is never shown and has no focus, so the separator setting takes effect at once in
    // text().
    edit.setValue(value);
    QCOMPARE(edit.text(), text);
    // Compared with the parsed text and not with the row's value, since places are lost on the
    // way: 1.23456 at two places shows "1,23" and reads back as 1.23.
    QCOMPARE(edit.value(), NumEdit::parse(text));
}

void TestNumEdit::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("grouped") << "1.234,50" << 1234.5;
    QTest::newRow("plain") << "1234,5" << 1234.5;
    QTest::newRow("empty") << "" << 0.0;
    // Texts that are only the start of a number count as zero and not as an error. They occur
    // while the user is still typing.
    QTest::newRow("minus only") << "-" << 0.0;
    QTest::newRow("comma only") << "," << 0.0;
    QTest::newRow("negative") << "-0,25" << -0.25;
    QTest::newRow("integer") << "18" << 18.0;
}

void TestNumEdit::parse() {
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows doubles a small relative difference, so decimal fractions need not match to
    // the last bit, while the rows expecting 0.0 need a true zero.
    QCOMPARE(NumEdit::parse(text), value);
}

void TestNumEdit::focusShowsPlainNumber() {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *elsewhere = new QLineEdit(&window); // takes the focus first
    auto *edit = new NumEdit(&window);
    auto *other = new NumEdit(&window);
    // Serves as the contrast: without separators its text must look the same before and after the
    // focus moves.
    other->setShowSeparator(false);
    layout->addWidget(elsewhere);
    layout->addWidget(edit);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The first focus arrives with activation. The numeric boxes must be unfocused when their
    // values are set, or the grouped text would not appear.
    QTRY_VERIFY(elsewhere->hasFocus());

    edit->setValue(1234.5);
    other->setValue(9876.5);
    QCOMPARE(edit->text(), QString("1.234,50"));
    QCOMPARE(other->text(), QString("9876,50"));
    edit->setFocus(Qt::TabFocusReason);
    QCOMPARE(edit->text(), QString("1234,50"));
    QCOMPARE(edit->selectedText(), QString("1234,50")); // Tab selects it all
    edit->setValue(5000);                               // set while focused: plain
    QCOMPARE(edit->text(), QString("5000,00"));
    // End leaves the caret behind the last digit with nothing selected, so the two Backspaces
    // remove exactly the two zeros of "5000,00".
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString("5000,"));
    other->setFocus(Qt::TabFocusReason);
    // Leaving the box formats what was typed: "5000," gets its two places and its separator back.
    QCOMPARE(edit->text(), QString("5.000,00"));
    QCOMPARE(other->text(), QString("9876,50"));
    QCOMPARE(edit->value(), 5000.0);
}

// "text" is what remains after the refused characters. A refused key is dropped alone and the keys
// after it still count.
void TestNumEdit::typing_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("decimal comma") << 2 << "12,5"
                                   << "12,5" << 12.5;
    QTest::newRow("full stop is the comma") << 2 << "12.5"
                                            << "12,5" << 12.5;
    QTest::newRow("extra places refused") << 2 << "1,2345"
                                          << "1,23" << 1.23;
    // Uses four places so that the limit on decimals cannot be what stops the second comma. The 3
    // is then accepted as a second decimal, giving 1,23.
    QTest::newRow("second comma refused") << 4 << "1,2,3"
                                          << "1,23" << 1.23;
    QTest::newRow("letters refused") << 2 << "1a2b"
                                     << "12" << 12.0;
    // Only the comma is dropped, so the 5 joins the whole part and 12,5 becomes 125.
    QTest::newRow("no places: no comma") << 0 << "12,5"
                                         << "125" << 125.0;
    QTest::newRow("minus first only") << 2 << "-3-4"
                                      << "-34" << -34.0;
}

void TestNumEdit::typing() {
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, value);

    NumEdit edit;
    edit.setDecimals(decimals);
    QSignalSpy edited(&edit, &NumEdit::valueEdited);
    // The keys are sent straight to the box, so it needs neither a window nor the focus.
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.value(), value);
    QVERIFY(!edited.isEmpty());
    // Only the last signal is compared, as earlier ones carry the values of half-typed numbers.
    QCOMPARE(edited.last().at(0).toDouble(), value);

    // setValue is no edit.
    edited.clear();
    edit.setValue(1);
    QVERIFY(edited.isEmpty());
}

void TestNumEdit::emptyBox() {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new NumEdit(&window);
    auto *other = new NumEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // An empty box and one showing zero both give 0.0 from value(). Only isEmpty() tells them
    // apart.
    QVERIFY(edit->isEmpty());
    QCOMPARE(edit->value(), 0.0);
    // Leaving an empty box keeps it empty; a lone minus is emptied.
    edit->setFocus();
    other->setFocus();
    QCOMPARE(edit->text(), QString());
    edit->setFocus();
    // A lone minus is accepted while typing but is no number, so leaving the box must clear it and
    // not turn it into 0,00.
    QTest::keyClick(edit, Qt::Key_Minus);
    other->setFocus();
    QVERIFY(edit->isEmpty());
    // Gives clearValue() something to remove, since the box is already empty at this point.
    edit->setValue(3);
    edit->clearValue();
    QVERIFY(edit->isEmpty());
    QCOMPARE(edit->value(), 0.0);
}

QTEST_MAIN(TestNumEdit)
// A click into a box selects its value, so typing replaces it; a second
// click (the box already focused) places the caret as usual.
void TestNumEdit::clickThenTypeReplaces() {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *elsewhere = new QLineEdit(&window);
    auto *edit = new NumEdit(&window);
    // Four places make zero show as "0,0000", a text that would visibly mix with the typed digits
    // if it were not selected.
    edit->setDecimals(4);
    layout->addWidget(elsewhere);
    layout->addWidget(edit);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setValue(0);
    QCOMPARE(edit->text(), QString("0,0000"));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), QString("0,0000"));
    // Replaces the whole selection. Without it the keys would go in at the caret, among the zeros
    // already there.
    QTest::keyClicks(edit, "1,65");
    QCOMPARE(edit->value(), 1.65);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    QVERIFY(!edit->hasSelectedText());
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // "1,65" loses just its last digit. It was not padded to four places, because the focus never
    // left the box.
    QCOMPARE(edit->text(), QString("1,6"));
}

#include "tst_numedit.moc"
