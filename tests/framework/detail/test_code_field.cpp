// The code field on a real host database: the check with its empty,
// not-found and found actions, the lookup button, the cancel action and F3.
#include "TestHost.h"

#include <framework/CodeField.h>
#include <module/Module.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <dataui/DataControls.h>
#include <ui/ExitChecks.h>
#include <ui/Guarded.h>
#include <ui/ScriptedPrompts.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using framework::CodeField;

namespace {

// Types into, leaves and clicks around a small form on a database session, then compares the
// actions run, the focus, the field and the prompts with each case's expectations. The form ties
// one code field to a bound box and one to a plain edit, and the first one's actions append to a
// trail that the tests read back. One session serves the whole run, while each data row gets a new
// form, so no trail, callback or pending edit carries over. Expected prompts must be queued before
// the step that raises them.
const QString kNotFound = QStringLiteral("Estado não cadastrado!");

// A form with a state code bound to a cached query over the states, a plain
// edit for an IBGE code, a second bound box and their lookup buttons.
struct Form : QWidget {
    // Must stay ahead of ds, which takes its address: members are destroyed in reverse order, so
    // the source goes before the query.
    data::Query query{module::kDataBase};
    data::DataSource ds{&query};
    dataui::DBEdit *dbeUF = new dataui::DBEdit(this);
    QToolButton *btnUF = new QToolButton(this);
    QLineEdit *edtIBGE = new QLineEdit(this);
    QToolButton *btnIBGE = new QToolButton(this);
    QLabel *lblNome = new QLabel(this);
    CodeField *uf;
    CodeField *ibge;
    QStringList trail; // what the actions did, in order
    QVariant chosen;   // what the lookup answers
    // Noted inside the state lookup's callback, because the focus after the click would not tell
    // where it was when the lookup opened.
    QWidget *focusAtLookup = nullptr;

    Form() {
        auto *column = new QVBoxLayout(this);
        for (QWidget *w : {static_cast<QWidget *>(dbeUF), static_cast<QWidget *>(btnUF),
                           static_cast<QWidget *>(edtIBGE), static_cast<QWidget *>(btnIBGE),
                           static_cast<QWidget *>(lblNome)})
            column->addWidget(w);
        // The order fixes the row the form starts on: the cancelled lookups expect AC, the first
        // code, to be still in the box.
        query.setSql({QStringLiteral("SELECT UF, NOME FROM BRAXO_MAT.ESTADO ORDER BY UF")});
        // Codes typed by the tests, such as ZZ, stay pending in the query. Nothing here applies
        // them, so the states table keeps its rows.
        query.setCachedUpdates(true);
        query.open();
        dbeUF->setDataSource(&ds);
        dbeUF->setDataField(QStringLiteral("UF"));

        uf = new CodeField(dbeUF, btnUF, this);
        uf->find(CodeField::findColumn(QStringLiteral("BRAXO_MAT.ESTADO"), QStringLiteral("NOME"),
                                       QStringLiteral("UF")))
            .whenEmpty([this] { trail << QStringLiteral("empty"); })
            .whenNotFound(CodeField::Message::Error, kNotFound,
                          [this] {
                              // The label is emptied only here; the empty action leaves it alone,
                              // which is how the tests tell the two apart.
                              trail << QStringLiteral("cleared");
                              lblNome->clear();
                          })
            .whenFound([this](const CodeField::Row &row) {
                trail << QStringLiteral("found");
                lblNome->setText(row.value(QStringLiteral("NOME")).toString());
            })
            .lookup([this] {
                // A null chosen, its value in a new form, counts as a cancelled lookup.
                trail << QStringLiteral("lookup");
                focusAtLookup = QApplication::focusWidget();
                return chosen;
            });

        ibge = new CodeField(edtIBGE, btnIBGE, this);
        // Trimming and the Float parameter work together: "  35 " becomes 35 and matches the
        // numeric code.
        ibge->readFrom(CodeField::Source::TrimmedText)
            .find(CodeField::findRow(
                QStringLiteral("select nome from braxo_mat.estado where codigo_ibge = :codigo"),
                data::ParamType::Float))
            .acceptNotFound([this] { edtIBGE->clear(); })
            .whenFound([this](const CodeField::Row &row) {
                lblNome->setText(row.value(QStringLiteral("NOME")).toString());
            })
            .lookup([this] { return chosen; });
    }
};

} // namespace

class TestCodeField : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // Comes from host_ and is declared after it, so it is released first even if the final cleanup
    // is not reached.
    std::unique_ptr<sql::EmbeddedSession> session_;
    std::unique_ptr<Form> form_;

private slots:
    // The session must be open before DBSync can take its handle, and it stays open until LibExit
    // has run.
    void initTestCase() {
        host_ = std::make_unique<TestHost>();
        session_ = host_->session();
        module::load();
        module::DBSync(session_->handle());
        // QFAIL returns from this handler only, so the test records the failure and then carries
        // on with its next statement.
        ui::setErrorHandler([](QObject *, const std::exception &e) { QFAIL(e.what()); });
    }

    void init() {
        form_ = std::make_unique<Form>();
        form_->show();
        form_->activateWindow();
        // Focus changes drive the exit checks, so the window has to be active before a test moves
        // the focus.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        form_->dbeUF->setFocus();
    }
    void cleanup() { form_.reset(); }

    void check_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("refuseEmpty");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("trail");
        QTest::addColumn<QString>("name");
        QTest::newRow("found") << "RJ" << false << true << QStringList{} << QStringList{"found"}
                               << "Rio de Janeiro";
        QTest::newRow("not found")
            << "ZZ" << false << false << QStringList{kNotFound} << QStringList{"cleared"} << "";
        // The text is looked up as typed: "rj" does not match RJ and takes the same path as ZZ.
        QTest::newRow("lower case is another code")
            << "rj" << false << false << QStringList{kNotFound} << QStringList{"cleared"} << "";
        QTest::newRow("empty accepted")
            << "" << false << true << QStringList{} << QStringList{"empty"} << "antes";
        // Refusing an empty code raises no error box; the empty action still runs and the focus
        // simply stays.
        QTest::newRow("empty refused")
            << "" << true << false << QStringList{} << QStringList{"empty"} << "antes";
    }
    void check() {
        QFETCH(QString, code);
        QFETCH(bool, refuseEmpty);
        QFETCH(bool, accepted);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, trail);
        QFETCH(QString, name);
        Form &f = *form_;
        f.uf->refuseEmpty(refuseEmpty);
        // A marker that separates a label nobody touched ("antes") from one that was cleared ("").
        f.lblNome->setText(QStringLiteral("antes"));
        ui::ScriptedPrompts prompts;
        for (const QString &text : boxes)
            prompts.expect(ui::PromptKind::Error, text);
        // typed, then left for the other box
        f.dbeUF->selectAll();
        // Typing replaces the selected AC, but an empty code has no keys to send, so Delete
        // removes the selection instead.
        if (code.isEmpty())
            QTest::keyClick(f.dbeUF, Qt::Key_Delete);
        else
            QTest::keyClicks(f.dbeUF, code);
        // Leaving the box runs the check. A refusal brings the focus back to the state box, which
        // the focus comparison below relies on.
        f.edtIBGE->setFocus();
        QVERIFY2(prompts.finished(), qPrintable(prompts.problems()));
        QCOMPARE(f.trail, trail);
        QCOMPARE(f.lblNome->text(), name);
        QCOMPARE(QApplication::focusWidget(),
                 accepted ? static_cast<QWidget *>(f.edtIBGE) : static_cast<QWidget *>(f.dbeUF));
        // The field takes the typed code even when the exit is refused: after ZZ it holds ZZ.
        QCOMPARE(f.query.fieldByName(QStringLiteral("UF")).text(), code);
        // run directly, the refusal is an abort
        f.trail.clear();
        if (accepted) {
            f.uf->check();
        } else {
            // The first box was used up by the exit, so the direct call needs its own. The refused
            // empty code shows none and only aborts.
            if (!boxes.isEmpty())
                prompts.expect(ui::PromptKind::Error, kNotFound);
            QVERIFY_THROWS_EXCEPTION(ui::SilentAbort, f.uf->check());
            QVERIFY2(prompts.finished(), qPrintable(prompts.problems()));
        }
    }

    void lookupButton_data() {
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<bool>("checkAfterCancel");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("trail");
        QTest::addColumn<bool>("refused");
        QTest::newRow("chosen") << QVariant(QStringLiteral("MG")) << false << "MG"
                                << QStringList{"lookup", "found"} << false;
        // The chosen code is written before it is checked, so ZZ remains in the box and field
        // after the refusal.
        QTest::newRow("chosen, not registered") << QVariant(QStringLiteral("ZZ")) << false << "ZZ"
                                                << QStringList{"lookup", "cleared"} << true;
        QTest::newRow("cancelled")
            << QVariant() << false << "AC" << QStringList{"lookup", "cancelled"} << false;
        // The check runs on the unchanged AC, hence "found" after "cancelled".
        QTest::newRow("cancelled, checked anyway")
            << QVariant() << true << "AC" << QStringList{"lookup", "cancelled", "found"} << false;
    }
    void lookupButton() {
        QFETCH(QVariant, chosen);
        QFETCH(bool, checkAfterCancel);
        QFETCH(QString, field);
        QFETCH(QStringList, trail);
        QFETCH(bool, refused);
        Form &f = *form_;
        f.uf->whenCancelled([&f] { f.trail << QStringLiteral("cancelled"); }, checkAfterCancel);
        f.chosen = chosen;
        // It also puts the focus elsewhere: click() does not move it, so finding it in the state
        // box at lookup time shows that the code field did.
        f.edtIBGE->setFocus(); // leaving the state box checks it
        QCOMPARE(f.trail, QStringList{QStringLiteral("found")});
        f.trail.clear();
        ui::ScriptedPrompts prompts;
        if (refused)
            prompts.expect(ui::PromptKind::Error, kNotFound);
        f.btnUF->click();
        QVERIFY2(prompts.finished(), qPrintable(prompts.problems()));
        QCOMPARE(f.focusAtLookup, f.dbeUF); // the box has the focus when the lookup opens
        QCOMPARE(f.trail, trail);
        QCOMPARE(f.query.fieldByName(QStringLiteral("UF")).text(), field);
        QCOMPARE(f.dbeUF->text(), field);
        QCOMPARE(QApplication::focusWidget(), f.dbeUF);
    }

    // A box whose exit is refused keeps the focus, and the other lookup does not open.
    void lookupAfterARefusedExit() {
        Form &f = *form_;
        f.edtIBGE->setFocus();
        f.edtIBGE->setText(QStringLiteral("  35 "));
        int lookups = 0;
        // Replaces the form's lookup with one that counts its calls and answers null, so even an
        // unwanted opening would change no text.
        f.ibge->lookup([&] { return ++lookups, QVariant(); });
        f.uf->refuseEmpty();
        // Leaving the IBGE box runs its check on the text set above, which fills the label
        // compared next.
        f.dbeUF->setFocus();
        QCOMPARE(f.lblNome->text(), QStringLiteral("São Paulo")); // trimmed, bound as a number
        f.dbeUF->selectAll();
        QTest::keyClick(f.dbeUF, Qt::Key_Delete);
        // Opening this lookup first needs the focus in the IBGE box. The empty state box refuses
        // to give it up, so the count stays 0.
        f.btnIBGE->click();
        QCOMPARE(lookups, 0);
        QCOMPARE(QApplication::focusWidget(), f.dbeUF);
    }

    void plainEditLookupAndNoMessage() {
        Form &f = *form_;
        f.chosen = 33.0; // a number from the lookup is written as Oracle's text
        // The value is written and then checked at once: 33.0 becomes "33", not "33.0", and the
        // row found fills the label.
        f.btnIBGE->click();
        QCOMPARE(f.edtIBGE->text(), QStringLiteral("33"));
        QCOMPARE(f.lblNome->text(), QStringLiteral("Rio de Janeiro"));
        // not registered: emptied without a message, the exit accepted
        ui::ScriptedPrompts prompts;
        f.edtIBGE->setText(QStringLiteral("98"));
        // Runs the edit's exit check directly, without moving the focus. It returns true because
        // the not-found action accepts the exit after emptying the box.
        QVERIFY(ui::runExitCheck(f.edtIBGE));
        QCOMPARE(f.edtIBGE->text(), QString());
        QVERIFY(prompts.records().isEmpty());
    }

    void f3_data() {
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<int>("mode"); // 0 default, 1 only when enabled, 2 without F3
        QTest::addColumn<bool>("opens");
        QTest::newRow("enabled button") << true << 0 << true;
        // By default F3 does not depend on the button's state; only mode 1 ties the two together.
        QTest::newRow("disabled button") << false << 0 << true;
        QTest::newRow("disabled button, only when enabled") << false << 1 << false;
        QTest::newRow("enabled button, only when enabled") << true << 1 << true;
        QTest::newRow("without F3") << true << 2 << false;
    }
    void f3() {
        QFETCH(bool, buttonEnabled);
        QFETCH(int, mode);
        QFETCH(bool, opens);
        Form &f = *form_;
        f.btnUF->setEnabled(buttonEnabled);
        if (mode == 1)
            f.uf->f3OnlyWhenEnabled();
        else if (mode == 2)
            f.uf->withoutF3();
        // The key goes to the box, not the button. chosen is null here, so the lookup ends as
        // cancelled and only its opening is tested.
        QTest::keyClick(f.dbeUF, Qt::Key_F3);
        QCOMPARE(f.trail.contains(QStringLiteral("lookup")), opens);
    }

    // The form goes first because its query uses the database, and the session last, after the
    // module has shut down.
    void cleanupTestCase() {
        form_.reset();
        ui::setErrorHandler({});
        module::LibExit();
        session_.reset();
    }
};

// The Q_OBJECT class is defined in this source file, so moc's output has to be included after it
// for the test to link.
QTEST_MAIN(TestCodeField)
#include "test_code_field.moc"
