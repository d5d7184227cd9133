// The single-form and tool-dialog bases: their frame, Esc, the two Enter
// rules and the buttons that leave the focused control first.  Each test
// builds its own forms over a scratch database with one list.
#include "Fixture.h"

#include <framework/Filter5.h>
#include <framework/GlobalForm5.h>
#include <framework/SingleForm5.h>

#include <dataui/Grid.h>
#include <ui/ExitChecks.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/ScriptedPrompts.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The body both test forms carry: two edits, a memo, a grid over the
// fixture's list and a last edit, in that tab order.
struct Body {
    // These pointers stay unset until build() runs. The body widget owns the controls, so they
    // dangle once the form is destroyed.
    QLineEdit *edtCodigo;
    QLineEdit *edtNome;
    QPlainTextEdit *memo;
    dataui::Grid *grid;
    QLineEdit *edtFim;

    // Fills the pointers and returns the body for setBody(). No setTabOrder() call follows, so the
    // order of creation is the tab order; moving a block here changes where Enter leads in the
    // tests below.
    QWidget *build(QWidget *parent, data::DataSource *source) {
        auto *body = new QWidget(parent);
        auto *column = new QVBoxLayout(body);
        // The object name is set along with each edit because the data-driven tests look controls
        // up by name through findChild().
        const auto edit = [&](const char *name) {
            auto *e = new QLineEdit(body);
            e->setObjectName(QLatin1String(name));
            column->addWidget(e);
            return e;
        };
        edtCodigo = edit("edtCodigo");
        edtNome = edit("edtNome");
        memo = new QPlainTextEdit(body);
        memo->setObjectName(QStringLiteral("memo"));
        column->addWidget(memo);
        grid = new dataui::Grid(body);
        grid->setObjectName(QStringLiteral("grid"));
        grid->setDataSource(source);
        // Column positions matter to the tests: ID is 0, NOME is 1 and VALOR is 2, so Enter in
        // VALOR is the case that wraps.
        grid->addColumn(QStringLiteral("ID"), QStringLiteral("Id"));
        grid->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
        grid->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"));
        column->addWidget(grid);
        edtFim = edit("edtFim");
        return body;
    }
};

// Inheriting Body publicly lets a test write form.edtNome directly. build() is called from the
// constructor body, when the base form already exists and can serve as parent.
class SingleForm : public framework::TF_Single_Form5, public Body {
public:
    explicit SingleForm(data::DataSource *source) {
        setWindowTitle(QStringLiteral("Formulário de teste"));
        setBody(build(this, source));
    }
};

// The same body on the tool-dialog base, so that a difference in how Enter behaves comes from the
// base and not from the controls.
class FilterDialog : public framework::TFilter5, public Body {
public:
    explicit FilterDialog(data::DataSource *source) {
        setWindowTitle(QStringLiteral("Diálogo de teste"));
        setBody(build(this, source));
    }
};

// Shows form, gives it the focus and makes it the active window.
void showActive(QWidget *form) {
    form->show();
    QApplication::setActiveWindow(form);
    // QVERIFY returns from this helper only. If activation fails, the failure is recorded but the
    // calling test still goes on.
    QVERIFY(QTest::qWaitForWindowActive(form));
}

// Runs step once form is the active modal window; a form still open
// afterwards is hidden, so no test hangs.
void whenModal(QWidget *form, std::function<void()> step, int attempts = 0) {
    // The first try waits 0 ms and so runs as soon as an event loop turns; later ones wait 10 ms.
    // With form as context, a pending try is dropped if the form is destroyed. The step is copied,
    // but whatever it captures by reference must live until the modal run ends.
    QTimer::singleShot(attempts == 0 ? 0 : 10, form, [=] {
        if (QApplication::activeModalWidget() != form) {
            // Gives up at attempt 301, after about 3 seconds of 10 ms waits, without running step.
            if (attempts > 300) {
                form->hide();
                return;
            }
            whenModal(form, step, attempts + 1);
            return;
        }
        // Focus set inside step only becomes the application's focus widget if the form is in the
        // active window.
        QApplication::setActiveWindow(form);
        step();
        // A dialog that refused to close is still open here and would keep the modal run going.
        // Step must therefore record visibility and focus itself, before this point.
        if (form->isVisible())
            form->hide();
    });
}

} // namespace

class TestToolForms : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so an error handler set earlier does not
    // carry over.
    void init() { ui::setErrorHandler({}); }

    // The frame of the three bases: the strip with its parts and buttons,
    // captions, and the border each one has.
    void frames() {
        framework::TF_Global_Form5 global;
        QCOMPARE(global.windowTitle(), QStringLiteral("<Inserir um Título>"));
        QVERIFY(global.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        global.show();
        QCOMPARE(global.minimumSize(), global.maximumSize()); // fixed border
        auto *strip = global.findChild<QWidget *>(QStringLiteral("Panel_ToolBar"));
        QVERIFY(strip);
        QCOMPARE(strip->height(), 37);
        QCOMPARE(strip->palette().color(QPalette::Window), QColor(Qt::white));
        // The part's name doubles as the failure message, which tells which of the four is
        // missing.
        for (const char *part :
             {"Panel_TopToolBar", "ToolBar1", "Panel_Separator_1", "Bevel_Panel"})
            QVERIFY2(strip->findChild<QWidget *>(QLatin1String(part)), part);

        ListFixture f;
        SingleForm single(&f.ds);
        QVERIFY(!(single.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(single.windowFlags() & Qt::WindowMinimizeButtonHint);
        auto *sair = single.findChild<ui::SpeedButton *>(QStringLiteral("B_Sair"));
        QVERIFY(sair);
        QCOMPARE(sair->parentWidget()->objectName(), QStringLiteral("ToolBar1"));
        QCOMPARE(sair->text(), QStringLiteral("&Sair"));
        QCOMPARE(sair->toolTip(), QStringLiteral("Fechar a tela"));
        auto *sair1 = single.findChild<QAction *>(QStringLiteral("Sair1"));
        QVERIFY(sair1);
        QCOMPARE(sair1->shortcut(), QKeySequence(Qt::Key_Escape));
        // A QAction's shortcut works only once the action is added to a widget; being a child
        // object that findChild() can reach is not enough.
        QVERIFY(single.actions().contains(sair1));

        FilterDialog dialog(&f.ds);
        QStringList buttons;
        // findChildren() gives the buttons in child order, which is not proof of their place on
        // screen. The x() comparison further down checks that separately.
        for (auto *b : dialog.findChild<QWidget *>(QStringLiteral("ToolBar1"))
                           ->findChildren<ui::SpeedButton *>(QString(), Qt::FindDirectChildrenOnly))
            buttons << b->objectName() + u'=' + b->text();
        QCOMPARE(buttons, QStringList({QStringLiteral("SpeedButton2=&OK"),
                                       QStringLiteral("SpeedButton1=&Cancela")}));
        // Shown before measuring, because the layout gives the buttons their final position and
        // size only then.
        showActive(&dialog);
        const auto *ok = dialog.findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton2"));
        const auto *cancela = dialog.findChild<ui::SpeedButton *>(QStringLiteral("SpeedButton1"));
        QVERIFY(ok->x() < cancela->x());
        QCOMPARE(ok->height(), 26);
        QVERIFY(ok->width() >= 70);
    }

    // Esc closes a single form from any of its controls.
    void singleFormEscapeFromAnyControl_data() {
        // Each value is an object name given in build(). An edit, a memo and a grid each have key
        // handling of their own that could swallow Esc.
        QTest::addColumn<QString>("control");
        QTest::newRow("edit") << QStringLiteral("edtNome");
        QTest::newRow("memo") << QStringLiteral("memo");
        QTest::newRow("grid") << QStringLiteral("grid");
    }
    void singleFormEscapeFromAnyControl() {
        QFETCH(QString, control);
        ListFixture f;
        SingleForm form(&f.ds);
        showActive(&form);
        auto *w = form.findChild<QWidget *>(control);
        w->setFocus();
        // The key goes to the control and not to the form, so the control gets the first chance to
        // take it.
        QTest::keyClick(w, Qt::Key_Escape);
        // Retries while events are processed, so the form may close directly or a little later.
        QTRY_VERIFY(!form.isVisible());
    }

    // Enter in a single form: Tab in edits, a new line in the memo, the next
    // column (wrapping) in the grid.
    void singleFormEnter() {
        ListFixture f;
        SingleForm form(&f.ds);
        showActive(&form);
        form.edtCodigo->setFocus();
        QTest::keyClick(form.edtCodigo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.edtNome);

        // Typing on both sides of Enter shows that the line break lands at the cursor and that the
        // memo still receives keys afterwards.
        form.memo->setFocus();
        QTest::keyClicks(form.memo, QStringLiteral("a"));
        QTest::keyClick(form.memo, Qt::Key_Return);
        QTest::keyClicks(form.memo, QStringLiteral("b"));
        QCOMPARE(form.memo->toPlainText(), QStringLiteral("a\nb"));
        QCOMPARE(QApplication::focusWidget(), form.memo);

        form.grid->setFocus();
        // Starts at row 1, column 1. The first Enter goes to column 2, the second wraps to column
        // 0 of the same row and does not move on to row 2.
        form.grid->setCurrentIndex(form.grid->model()->index(1, 1));
        QTest::keyClick(form.grid, Qt::Key_Return);
        QCOMPARE(form.grid->currentIndex().column(), 2);
        QTest::keyClick(form.grid, Qt::Key_Return);
        QCOMPARE(form.grid->currentIndex().column(), 0);
        QCOMPARE(form.grid->currentIndex().row(), 1);
        QCOMPARE(QApplication::focusWidget(), form.grid);
    }

    // Enter in a tool dialog leaves the memo too; the grid keeps its own.
    void filterEnter() {
        ListFixture f;
        FilterDialog dialog(&f.ds);
        showActive(&dialog);
        dialog.edtNome->setFocus();
        // The keypad's Enter has its own key code, Key_Enter, apart from the main key's
        // Key_Return. This test sends both, so a rule that knows just one of them fails.
        QTest::keyClick(dialog.edtNome, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), dialog.memo);

        QTest::keyClicks(dialog.memo, QStringLiteral("linha"));
        // The text must stay "linha" with no line break added: the key is used up by the move to
        // the grid.
        QTest::keyClick(dialog.memo, Qt::Key_Return);
        QCOMPARE(dialog.memo->toPlainText(), QStringLiteral("linha"));
        QCOMPARE(QApplication::focusWidget(), dialog.grid);

        // Starts in the last column, so a single Enter already shows the wrap from 2 to 0. The
        // dialog must also stay visible, which rules out Enter acting as OK.
        dialog.grid->setCurrentIndex(dialog.grid->model()->index(0, 2));
        QTest::keyClick(dialog.grid, Qt::Key_Return);
        QCOMPARE(dialog.grid->currentIndex().column(), 0);
        QCOMPARE(QApplication::focusWidget(), dialog.grid);
        QVERIFY(dialog.isVisible());
    }

    // The OK and cancel buttons (and Esc) first leave the focused box: its
    // exit check runs, and while it refuses the dialog stays open with the
    // focus in the box.
    void filterButtonsLeaveTheBoxFirst_data() {
        // "how" is a button's object name or the word Esc. A result of mrNone marks a row where
        // leaving is refused; it is not compared with what runModal() returns.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::newRow("OK, valid")
            << QStringLiteral("SpeedButton2") << QStringLiteral("12") << int(ui::mrOk);
        QTest::newRow("cancel, valid")
            << QStringLiteral("SpeedButton1") << QStringLiteral("12") << int(ui::mrCancel);
        QTest::newRow("Esc, valid")
            << QStringLiteral("Esc") << QStringLiteral("12") << int(ui::mrCancel);
        QTest::newRow("OK, refused")
            << QStringLiteral("SpeedButton2") << QStringLiteral("X") << int(ui::mrNone);
        QTest::newRow("cancel, refused")
            << QStringLiteral("SpeedButton1") << QStringLiteral("X") << int(ui::mrNone);
        QTest::newRow("Esc, refused")
            << QStringLiteral("Esc") << QStringLiteral("X") << int(ui::mrNone);
    }
    void filterButtonsLeaveTheBoxFirst() {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(int, result);
        ListFixture f;
        FilterDialog dialog(&f.ds);
        QStringList checked;
        // Notes the text at each run, so the test can tell one run from two. "12" passes; "X"
        // warns first and then throws, which is how the check refuses.
        ui::setExitHandler(dialog.edtCodigo, [&](QWidget *) {
            checked << dialog.edtCodigo->text();
            if (dialog.edtCodigo->text() == QLatin1String("X")) {
                ui::showWarning(QStringLiteral("Código inválido"));
                throw ui::SilentAbort();
            }
        });
        ui::ScriptedPrompts boxes;
        // The warning is scripted just for refused rows, as a valid code shows none.
        if (result == ui::mrNone)
            boxes.expect(ui::PromptKind::Warning, QStringLiteral("Código inválido"));

        bool stayedOpen = false;
        QWidget *focusAfter = nullptr;
        // Must be set up before runModal(), which does not return until the dialog is closed.
        whenModal(&dialog, [&] {
            dialog.edtCodigo->setFocus();
            QTest::keyClicks(dialog.edtCodigo, typed);
            if (how == QLatin1String("Esc"))
                QTest::keyClick(dialog.edtCodigo, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog.findChild<QToolButton *>(how), Qt::LeftButton);
            // Lets queued events finish first, so that a close still on its way is not taken for a
            // dialog that stayed open.
            QCoreApplication::processEvents();
            // Results are stored and compared after the modal run: whenModal() hides the dialog
            // next, and a failing QCOMPARE in here would leave only the lambda.
            stayedOpen = dialog.isVisible();
            focusAfter = QApplication::focusWidget();
        });
        const int ran = ui::runModal(&dialog);
        // Exactly one run is expected. A second one, say when the dialog is hidden, would give a
        // list of two entries and fail.
        QCOMPARE(checked, QStringList{typed});
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // The return value is left out for refused rows, since there whenModal() ended the dialog
        // and not the button or Esc.
        if (result == ui::mrNone) {
            QVERIFY(stayedOpen);
            QCOMPARE(focusAfter, dialog.edtCodigo);
        } else {
            QVERIFY(!stayedOpen);
            QCOMPARE(ran, result);
        }
    }

    // Esc in a grid's cell editor undoes the cell and leaves the dialog open.
    void filterEscapeInCellEditor() {
        ListFixture f;
        FilterDialog dialog(&f.ds);
        // The test makes both the grid and its NOME column writable, so that typing can open a
        // cell editor.
        dialog.grid->setReadOnly(false);
        dialog.grid->column(1).setReadOnly(false);
        showActive(&dialog);
        dialog.grid->setFocus();
        dialog.grid->setCurrentIndex(dialog.grid->model()->index(0, 1));
        QTest::keyClicks(dialog.grid, QStringLiteral("z"));
        QVERIFY(QApplication::focusWidget() != dialog.grid); // the cell editor has it
        // Sent to whichever widget has the focus, which is the editor by now. The first Esc must
        // end there; the one sent to the grid below is the one that closes the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        // Read from the query and not from the grid, to show that the typed "z" never reached the
        // data.
        QCOMPARE(f.q.value(0, 1).toString(), QStringLiteral("um"));
        QTest::keyClick(dialog.grid, Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
    }
};

// Creates the QApplication that the widgets need, then runs the private slots as tests.
QTEST_MAIN(TestToolForms)
#include "test_tool_forms.moc"
