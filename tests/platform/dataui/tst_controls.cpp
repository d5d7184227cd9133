// Data-aware widgets: showing the current record, typing enters edit state,
// leaving writes the field.
#include "Fixture.h"

#include <dataui/DBNumEdit.h>
#include <dataui/DataControls.h>
#include <ui/ExitChecks.h>
#include <ui/Guarded.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using data::DataSetState;

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editShowsRecordAndWritesOnExit();
    void editShowsDisplayTextOnlyWhileUnfocused();
    void memoAndLabel();
    void longLabelNeverWidensItsForm();
    void checkBoxStoresOneAndZero_data();
    void checkBoxStoresOneAndZero();
    void radioGroupStoresItemValues();
    void dateEdit_data();
    void dateEdit();
    void lookupComboStoresTheKey();
    void numEditBinding();
    void errorsGoToTheHandler();
    void exitCheckSeesTheWrittenField();
    void refusedValueKeepsFocusAndText_data();
    void refusedValueKeepsFocusAndText();
    void radioGroupByKeyboard();
    void dateEditClickGoesToFirstEmpty();

private:
    // Makes w the focused widget of the shown form.
    void focus(QWidget *w);
    std::unique_ptr<ListFixture> fx_;
    std::unique_ptr<QWidget> form_;
    QLineEdit *other_ = nullptr; // somewhere else to move the focus to
    QStringList reported_;
};

void TestControls::init() {
    // errors raised inside Qt's event handling are recorded, not shown
    reported_.clear();
    ui::setErrorHandler(
        [this](QObject *, const std::exception &e) { reported_ << QString::fromUtf8(e.what()); });
    fx_ = std::make_unique<ListFixture>();
    form_ = std::make_unique<QWidget>();
    new QVBoxLayout(form_.get());
    other_ = new QLineEdit(form_.get());
    form_->layout()->addWidget(other_);
}

void TestControls::cleanup() {
    ui::setErrorHandler({});
    form_.reset();
    fx_.reset();
}

void TestControls::focus(QWidget *w) {
    if (!form_->isVisible()) {
        form_->show();
        QApplication::setActiveWindow(form_.get());
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    w->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

void TestControls::editShowsRecordAndWritesOnExit() {
    auto *e = new dataui::DBEdit(form_.get());
    form_->layout()->addWidget(e);
    e->setDataSource(&fx_->ds);
    e->setDataField(QStringLiteral("NOME"));
    QCOMPARE(e->text(), "um");
    QCOMPARE(e->maxLength(), 20);
    fx_->q.next();
    QCOMPARE(e->text(), "dois");

    focus(e);
    e->selectAll();
    QTest::keyClicks(e, "novo");
    QCOMPARE(fx_->q.state(), DataSetState::Edit); // typing entered edit state
    QCOMPARE(e->text(), "novo");                  // and kept what was typed
    QCOMPARE(fx_->q.fieldByName("NOME").text(), "dois");
    focus(other_);
    QCOMPARE(fx_->q.fieldByName("NOME").text(), "novo"); // leaving wrote it
    e->setUpperCase(true);
    focus(e);
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClicks(e, "uf ");
    QCOMPARE(e->text(), "UF NOVO"); // the whole text, as typed text is
    focus(other_);
    QCOMPARE(fx_->q.fieldByName("NOME").text(), "UF NOVO");
    e->setUpperCase(false);

    // Cancelling shows the record's value again; so does a change of row.
    fx_->q.cancel();
    QCOMPARE(e->text(), "dois");
    fx_->q.fieldByName("NOME"); // still there
    fx_->q.edit();
    fx_->q.fieldByName("NOME").setText("de fora");
    QCOMPARE(e->text(), "de fora"); // a write elsewhere shows at once
    fx_->q.post();
    fx_->q.close();
    QCOMPARE(e->text(), "");
}

void TestControls::editShowsDisplayTextOnlyWhileUnfocused() {
    fx_->q.fieldByName("VALOR").setDisplayFormat(QStringLiteral("##0.00"));
    auto *e = new dataui::DBEdit(form_.get());
    form_->layout()->addWidget(e);
    e->setDataSource(&fx_->ds);
    e->setDataField(QStringLiteral("VALOR"));
    QCOMPARE(e->text(), "1234,50");
    focus(e);
    QCOMPARE(e->text(), "1234,5");
    e->selectAll();
    QTest::keyClicks(e, "abc");
    QSignalSpy failed(e, &dataui::DBEdit::writeFailed);
    other_->setFocus(Qt::TabFocusReason);
    QCOMPARE(failed.count(), 1); // no number: refused, the field keeps its value
    QCOMPARE(reported_.size(), 1);
    QCOMPARE(fx_->q.fieldByName("VALOR").toDouble(), 1234.5);
    QCOMPARE(e->text(), "abc"); // and the box the text and the focus
    QCOMPARE(QApplication::focusWidget(), e);
    e->selectAll();
    QTest::keyClicks(e, "7,25");
    focus(other_);
    QCOMPARE(fx_->q.fieldByName("VALOR").toDouble(), 7.25);
    QCOMPARE(e->text(), "7,25");
}

void TestControls::memoAndLabel() {
    auto *m = new dataui::DBMemo(form_.get());
    auto *l = new dataui::DBLabel(form_.get());
    form_->layout()->addWidget(m);
    form_->layout()->addWidget(l);
    for (auto *w : std::initializer_list<dataui::DataAware *>{m, l}) {
        w->link().setDataSource(&fx_->ds);
        w->link().setFieldName(QStringLiteral("NOME"));
    }
    QCOMPARE(m->toPlainText(), "um");
    QCOMPARE(l->text(), "um");
    QCOMPARE(fx_->q.state(), DataSetState::Browse); // showing is no edit
    focus(m);
    QTest::keyClick(m, Qt::Key_End);
    QTest::keyClicks(m, "x");
    QTest::keyClick(m, Qt::Key_Return);
    QTest::keyClicks(m, "y");
    QCOMPARE(fx_->q.state(), DataSetState::Edit);
    m->updateRecord();
    QCOMPARE(fx_->q.fieldByName("NOME").text(), "umx\ny");
    QCOMPARE(l->text(), "umx\ny");
}

// A long text in a label does not make its form wider than the room it
// has: it ends in "…" there, whole again when the form widens.
void TestControls::longLabelNeverWidensItsForm() {
    auto *l = new dataui::DBLabel(form_.get());
    form_->layout()->addWidget(l);
    l->link().setDataSource(&fx_->ds);
    l->link().setFieldName(QStringLiteral("NOME"));
    fx_->q.edit();
    fx_->q.fieldByName("NOME").setText("Regime nao cumulativo 7,6%");
    fx_->q.post();
    const int whole = l->fontMetrics().horizontalAdvance(l->text());
    QVERIFY(l->minimumSizeHint().width() < whole / 2);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->resize(whole / 2, form_->height());
    QTRY_VERIFY(l->width() < whole);
    QVERIFY(form_->width() < whole);
    QVERIFY(l->isElided());
    QCOMPARE(l->text(), "Regime nao cumulativo 7,6%"); // the text itself is whole
    QImage narrow = l->grab().toImage();
    form_->resize(whole * 2, form_->height());
    QTRY_VERIFY(!l->isElided());
    QVERIFY(l->grab().toImage() != narrow);
}

void TestControls::checkBoxStoresOneAndZero_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("checked");   // as shown
    QTest::addColumn<QString>("stored"); // after a click
    QTest::newRow("1 shows checked") << 0 << true << "0";
    QTest::newRow("0 shows unchecked") << 1 << false << "1";
    QTest::newRow("null shows unchecked") << 2 << false << "1";
}

void TestControls::checkBoxStoresOneAndZero() {
    QFETCH(int, row);
    QFETCH(bool, checked);
    QFETCH(QString, stored);
    auto *c = new dataui::DBCheckBox(QStringLiteral("Ativo"), form_.get());
    form_->layout()->addWidget(c);
    c->setDataSource(&fx_->ds);
    c->setProperty("dataField", QStringLiteral("ATIVO")); // as a Designer form sets it
    QCOMPARE(c->dataField(), "ATIVO");
    fx_->q.moveTo(row);
    QCOMPARE(c->isChecked(), checked);
    form_->show();
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); // on the box
    QCOMPARE(fx_->q.state(), DataSetState::Edit);
    QCOMPARE(fx_->q.fieldByName("ATIVO").text(), stored);
    QCOMPARE(c->isChecked(), !checked);
}

void TestControls::radioGroupStoresItemValues() {
    auto *g = new dataui::DBRadioGroup(form_.get());
    form_->layout()->addWidget(g);
    g->setItems({QStringLiteral("Base única"), QStringLiteral("Base dupla")},
                {QStringLiteral("U"), QStringLiteral("D")});
    g->setDataSource(&fx_->ds);
    g->setDataField(QStringLiteral("FORMA"));
    QCOMPARE(g->itemIndex(), 0);
    fx_->q.next();
    QCOMPARE(g->itemIndex(), 1);
    fx_->q.next();
    QCOMPARE(g->itemIndex(), -1); // null: none checked
    form_->show();
    QTest::mouseClick(g->button(1), Qt::LeftButton);
    QCOMPARE(fx_->q.fieldByName("FORMA").text(), "D");
    QCOMPARE(g->itemIndex(), 1);
    fx_->q.cancel();
    QCOMPARE(g->itemIndex(), -1);
}

void TestControls::dateEdit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a date") << "31122023" << QVariant(QDateTime(QDate(2023, 12, 31), QTime(0, 0)))
                            << false;
    QTest::newRow("empty is null") << "" << QVariant() << false;
    QTest::newRow("no such day") << "31022023"
                                 << QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0))) << true;
}

// A value its box cannot take is reported, and the box keeps the focus and
// the typed text; a save (runExitCheckOfFocused) stops there, the box's own
// exit check does not run on the old value, and a corrected value goes on.
void TestControls::refusedValueKeepsFocusAndText_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("stored");
    QTest::newRow("date") << "date"
                          << "31022026"
                          << "31/02/2026"
                          << "28022026"
                          << "2026-02-28T00:00:00.000";
    QTest::newRow("number") << "number"
                            << "abc"
                            << "abc"
                            << "1,5"
                            << "1.5";
}

void TestControls::refusedValueKeepsFocusAndText() {
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, corrected);
    QFETCH(QString, stored);
    QLineEdit *box = nullptr;
    QString field;
    if (kind == QLatin1String("date")) {
        auto *d = new dataui::DBDateEdit(form_.get());
        d->setDataSource(&fx_->ds);
        d->setDataField(field = QStringLiteral("DATA"));
        box = d;
    } else {
        auto *e = new dataui::DBEdit(form_.get());
        e->setDataSource(&fx_->ds);
        e->setDataField(field = QStringLiteral("VALOR"));
        box = e;
    }
    form_->layout()->addWidget(box);
    int checks = 0;
    ui::setExitHandler(box, [&](QWidget *) { ++checks; });
    const QVariant before = fx_->q.fieldByName(field).value();
    focus(box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, typed);

    QTest::keyClick(box, Qt::Key_Tab); // leaving by Tab
    QCOMPARE(reported_.size(), 1);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), shown);
    QCOMPARE(fx_->q.fieldByName(field).value(), before);
    QCOMPARE(checks, 0);
    QVERIFY(ui::ownValueRefused(box));

    other_->setFocus(Qt::MouseFocusReason); // leaving by a click
    QCOMPARE(reported_.size(), 2);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), shown);

    QVERIFY(!ui::runExitCheckOfFocused(form_.get())); // a save stops
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(checks, 0);

    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, corrected);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), other_);
    QCOMPARE(reported_.size(), 3); // Tab, click, save: nothing after the correction
    QCOMPARE(checks, 1);
    QVERIFY(!ui::ownValueRefused(box));
    const QVariant now = fx_->q.fieldByName(field).value();
    QCOMPARE(now.typeId() == QMetaType::QDateTime ? now.toDateTime().toString(Qt::ISODateWithMs)
                                                  : now.toString(),
             stored);
}

// Tab reaches the group where it stands, at its chosen item; the arrow keys
// choose; the next Tab leaves it.  Items are named after the group.
void TestControls::radioGroupByKeyboard() {
    auto *before = new QLineEdit(form_.get());
    before->setObjectName(QStringLiteral("before"));
    form_->layout()->addWidget(before);
    auto *g = new dataui::DBRadioGroup(form_.get());
    g->setObjectName(QStringLiteral("grupo"));
    form_->layout()->addWidget(g);
    auto *after = new QLineEdit(form_.get());
    form_->layout()->addWidget(after);
    // items made after the widgets around the group, as a form sets them
    g->setItems({QStringLiteral("Tributado"), QStringLiteral("Isento"), QStringLiteral("Outros")},
                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    g->setDataSource(&fx_->ds);
    g->setDataField(QStringLiteral("ATIVO")); // "1": the first item
    QCOMPARE(g->button(2)->objectName(), QStringLiteral("grupo_2"));
    fx_->q.next(); // "0": none chosen
    QCOMPARE(g->itemIndex(), -1);

    focus(before);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g->button(0));
    QTest::keyClick(g->button(0), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), g->button(1));
    QCOMPARE(g->itemIndex(), 1);
    QCOMPARE(fx_->q.fieldByName("ATIVO").text(), "2");
    QTest::keyClick(g->button(1), Qt::Key_Down);
    QCOMPARE(g->itemIndex(), 2);
    QTest::keyClick(g->button(2), Qt::Key_Down); // the last one stays
    QCOMPARE(g->itemIndex(), 2);
    QTest::keyClick(g->button(2), Qt::Key_Up);
    QCOMPARE(g->itemIndex(), 1);
    QTest::keyClick(g->button(1), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), g->button(1)); // back at the chosen item
    QTest::keyClick(g->button(1), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), before);

    g->setEnabled(false); // a situation that fixes the type: Tab passes by
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
}

// A click in an empty date box (or past what was typed) puts the caret at
// the first empty position, so typed digits are not lost.
void TestControls::dateEditClickGoesToFirstEmpty() {
    auto *d = new dataui::DBDateEdit(form_.get());
    form_->layout()->addWidget(d);
    d->setDataSource(&fx_->ds);
    d->setDataField(QStringLiteral("DATA"));
    fx_->q.next(); // null date
    focus(other_);
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 4, d->height() / 2));
    QCOMPARE(QApplication::focusWidget(), d);
    QCOMPARE(d->cursorPosition(), 0);
    QTest::keyClicks(d, "0503");
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 4, d->height() / 2));
    QCOMPARE(d->cursorPosition(), 6); // after "05/03/"
    QTest::keyClicks(d, "2026");
    focus(other_);
    QCOMPARE(fx_->q.fieldByName("DATA").toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
}

void TestControls::dateEdit() {
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(bool, refused);
    auto *d = new dataui::DBDateEdit(form_.get());
    form_->layout()->addWidget(d);
    d->setDataSource(&fx_->ds);
    d->setDataField(QStringLiteral("DATA"));
    QCOMPARE(d->text(), "02/01/2024");
    QSignalSpy failed(d, &dataui::DBDateEdit::writeFailed);
    focus(d);
    d->selectAll();
    QTest::keyClick(d, Qt::Key_Delete);
    QTest::keyClick(d, Qt::Key_Home);
    QTest::keyClicks(d, typed);
    other_->setFocus(Qt::TabFocusReason);
    QCOMPARE(failed.count(), refused ? 1 : 0);
    QCOMPARE(fx_->q.fieldByName("DATA").value(), stored);
    QCOMPARE(QApplication::focusWidget(), refused ? static_cast<QWidget *>(d) : other_);
}

void TestControls::lookupComboStoresTheKey() {
    data::Query groups(QStringLiteral("Data_Base"));
    groups.setSqlText(QStringLiteral("SELECT ID, NOME FROM TESTE.GRUPO ORDER BY ID"));
    groups.open();
    data::DataSource groupSource(&groups);
    auto *c = new dataui::DBLookupComboBox(form_.get());
    form_->layout()->addWidget(c);
    c->setListSource(&groupSource);
    c->setKeyField(QStringLiteral("ID"));
    c->setListField(QStringLiteral("NOME"));
    c->setDataSource(&fx_->ds);
    c->setDataField(QStringLiteral("ID_GRUPO"));
    QCOMPARE(c->count(), 2);
    QCOMPARE(c->currentText(), "Grupo dez");
    fx_->q.moveTo(2);
    QCOMPARE(c->currentIndex(), -1);
    form_->show();
    c->setCurrentIndex(1);
    emit c->activated(1); // what a choice in the list sends
    QCOMPARE(fx_->q.state(), DataSetState::Edit);
    QCOMPARE(fx_->q.fieldByName("ID_GRUPO").toInt(), 20);
    QCOMPARE(c->keyValue().toInt(), 20);
}

void TestControls::numEditBinding() {
    auto *n = new dataui::DBNumEdit(form_.get());
    form_->layout()->addWidget(n);
    n->setDecimals(2);
    n->setDataSource(&fx_->ds);
    n->setDataField(QStringLiteral("VALOR"));
    QCOMPARE(n->value(), 1234.5);
    QCOMPARE(n->text(), "1.234,50"); // grouped while unfocused
    fx_->q.moveTo(2);
    QVERIFY(n->isEmpty()); // null shows empty
    QCOMPARE(n->value(), 0.0);
    focus(n);
    QTest::keyClicks(n, "3,5");
    QCOMPARE(fx_->q.state(), DataSetState::Edit);
    focus(other_);
    QCOMPARE(fx_->q.fieldByName("VALOR").toDouble(), 3.5);
    focus(n);
    n->selectAll();
    QTest::keyClick(n, Qt::Key_Delete);
    focus(other_);
    QVERIFY(fx_->q.fieldByName("VALOR").isNull()); // emptied: null again
}

void TestControls::errorsGoToTheHandler() {
    // Typing into an empty dataset inserts; a failing new-record handler must
    // not escape into Qt but reach the error handler; a silent abort reaches
    // nothing.
    fx_->q.close();
    fx_->q.setSqlText(QStringLiteral("SELECT ID, NOME FROM TESTE.ITEM WHERE ID < 0"));
    fx_->q.open();
    bool silent = false;
    fx_->q.setNewRecord([&](data::Query &) {
        if (silent)
            throw data::Abort();
        throw sql::Error(2289, QStringLiteral("sequence does not exist"));
    });
    auto *e = new dataui::DBEdit(form_.get());
    form_->layout()->addWidget(e);
    e->setDataSource(&fx_->ds);
    e->setDataField(QStringLiteral("NOME"));
    focus(e);
    QTest::keyClicks(e, "a");
    QCOMPARE(reported_.size(), 1);
    QVERIFY(reported_[0].contains("ORA-02289"));
    QCOMPARE(fx_->q.state(), DataSetState::Browse);
    silent = true;
    QTest::keyClicks(e, "b");
    QCOMPARE(reported_.size(), 1);
    fx_->q.setNewRecord({}); // the handler refers to this function's locals
}

void TestControls::exitCheckSeesTheWrittenField() {
    auto *e = new dataui::DBEdit(form_.get());
    form_->layout()->addWidget(e);
    e->setDataSource(&fx_->ds);
    e->setDataField(QStringLiteral("NOME"));
    QStringList seen;
    ui::setExitHandler(e, [&](QWidget *) {
        seen << fx_->q.fieldByName("NOME").text();
        if (seen.last() == "x")
            throw data::Abort(); // refused: the focus stays
    });
    focus(e);
    e->selectAll();
    QTest::keyClicks(e, "x");
    other_->setFocus(Qt::TabFocusReason);
    QCOMPARE(seen, QStringList{"x"});
    QTRY_COMPARE(QApplication::focusWidget(), e);

    // Before a save: the check of the focused widget runs once, after the
    // text was written.
    e->selectAll();
    QTest::keyClicks(e, "y");
    QVERIFY(ui::runExitCheckOfFocused(form_.get()));
    QCOMPARE(seen, (QStringList{"x", "y"}));
    QCOMPARE(QApplication::focusWidget(), e);
    ui::setExitHandler(e, {});
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
