// The detail form bases and the code field, on a real host database: test
// forms of each base edit a test table through a cached query, as the
// register's forms edit theirs.
#include "FormDriving.h"
#include "TestHost.h"

#include <framework/CodeField.h>
#include <framework/DetailGrid2.h>
#include <framework/DetailGrid5.h>
#include <module/DataModuleLibrary.h>
#include <module/Module.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Database.h>
#include <data/Query.h>
#include <data/UpdateSql.h>
#include <dataui/DataControls.h>
#include <dataui/Grid.h>
#include <ui/ExitChecks.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/Languages.h>
#include <ui/LocalMenu.h>
#include <ui/PageControl.h>
#include <ui/ScriptedPrompts.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("BRAXO_FIS.TESTE_DETALHE");

// The caller's side: a cached query over the test table with its update
// object and data source; new rows take their id from a sequence.
struct Lista {
    // Declared before ds because ds takes its address: members are built in this order and
    // destroyed in reverse, so the data source goes before the query it reads.
    data::Query query{module::kDataBase};
    data::UpdateSql upd;
    data::DataSource ds{&query};

    Lista() {
        query.setObjectName(QStringLiteral("Q_Teste"));
        // To the database the two marker lines are plain SQL comments; titleClickSorts relies on
        // them to find where a new sort clause goes. The initial ORDER BY ID makes first() land on
        // row 1, which lockDown and other scenarios count on.
        query.setSql({QStringLiteral("SELECT ID, CODIGO, NOME, UF FROM BRAXO_FIS.TESTE_DETALHE"),
                      QStringLiteral("/* Clausula WHERE */"),
                      QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY ID")});
        upd.setInsertSql(
            {QStringLiteral("INSERT INTO BRAXO_FIS.TESTE_DETALHE (ID, CODIGO, NOME, UF) "
                            "VALUES (:ID, :CODIGO, :NOME, :UF)")});
        // The WHERE clause uses :OLD_ID and not :ID, so the row is addressed by its key before the
        // edit even though the statement sets ID as well.
        upd.setModifySql(
            {QStringLiteral("UPDATE BRAXO_FIS.TESTE_DETALHE SET ID = :ID, CODIGO = :CODIGO, "
                            "NOME = :NOME, UF = :UF WHERE ID = :OLD_ID")});
        upd.setDeleteSql(
            {QStringLiteral("DELETE FROM BRAXO_FIS.TESTE_DETALHE WHERE ID = :OLD_ID")});
        // With cached updates a posted row stays in the query until it is applied. That is why the
        // scenarios check the query's state, updatesPending() and the table itself separately.
        query.setCachedUpdates(true);
        query.setUpdateObject(&upd);
        // The id is drawn as soon as the row is inserted, before anything is typed. A fresh record
        // therefore already holds a value, and closing it brings up the save question, which
        // scenarios that end on a new record must script. The sequence starts at 100, clear of the
        // fixed ids 1 to 3 and 50.
        query.setAfterInsert([](data::Query &q) {
            q.fieldByName(QStringLiteral("ID"))
                .setValue(module::ProximoSequencial(QStringLiteral("BRAXO_FIS.SQ_TESTE_DETALHE")));
        });
        query.open();
    }
};

// A speed button of a class derived from the platform's.
class OwnButton : public ui::SpeedButton {
    Q_OBJECT
public:
    using ui::SpeedButton::SpeedButton;
};

// The body every test form puts below the tool bar: two bound edits, a
// state code with its lookup button, a grid of states, and a speed button of
// a derived class (which the lock-down must leave alone).
template <class Base> class TestForm : public Base {
public:
    dataui::DBEdit *dbeNome;
    dataui::DBEdit *dbeCodigo;
    dataui::DBEdit *dbeUF;
    QToolButton *btnUF;
    QLabel *lblEstado;
    dataui::Grid *grdEstados;
    OwnButton *btnProprio;
    // A query separate from the edited one, so moving through the grid of states leaves the
    // current record where it is. It must stay ahead of dsEstados, which is built from its
    // address.
    data::Query estados{module::kDataBase};
    data::DataSource dsEstados{&estados};
    framework::CodeField *uf;
    // Counts FormShow calls. Opening the form adds one, and B_Novo adds another when it goes on to
    // a new record; novoOnFailingRow uses this to tell a refused save (still 1) from a successful
    // one (2).
    int shows = 0;
    // The sender of the latest FormShow; it is B_Novo when the new record was started from inside
    // the form.
    QObject *lastShowSender = nullptr;
    QVariant lookupAnswer;
    // Written by the code check: whether a transaction was open on the record's database while the
    // state code was looked up. validationStopsSave expects false, meaning the check comes before
    // the save opens its transaction.
    bool checkedInTransaction = false;

    // Binds the edits to the caller's data source, which has to outlive the form. The scenarios
    // get this by declaring Lista before the form, so the form is destroyed first.
    explicit TestForm(data::DataSource *source)
        : Base(nullptr) {
        // Inherited members need this-> throughout the template: Base depends on the template
        // parameter, so the compiler does not look into it for unqualified names.
        this->setWindowTitle(QStringLiteral("Detalhe de teste"));
        auto *body = new QWidget(this);
        auto *column = new QVBoxLayout(body);
        // The edits are created in the order name, code, state, which is also Qt's default tab
        // order. enterInGrid relies on it when Enter moves from dbeNome to dbeCodigo.
        dbeNome = new dataui::DBEdit(body);
        dbeNome->setObjectName(QStringLiteral("dbeNome"));
        dbeCodigo = new dataui::DBEdit(body);
        dbeCodigo->setObjectName(QStringLiteral("dbeCodigo"));
        dbeUF = new dataui::DBEdit(body);
        dbeUF->setObjectName(QStringLiteral("dbeUF"));
        btnUF = new QToolButton(body);
        btnUF->setText(QStringLiteral("..."));
        lblEstado = new QLabel(body);
        const std::initializer_list<std::pair<dataui::DBEdit *, const char *>> bound = {
            {dbeNome, "NOME"}, {dbeCodigo, "CODIGO"}, {dbeUF, "UF"}};
        for (auto [edit, field] : bound) {
            edit->setDataSource(source);
            edit->setDataField(QString::fromLatin1(field));
            column->addWidget(edit);
        }
        column->addWidget(btnUF);
        column->addWidget(lblEstado);
        estados.setSql(
            {QStringLiteral("SELECT UF, NOME, CODIGO_IBGE FROM BRAXO_MAT.ESTADO ORDER BY UF")});
        estados.open();
        grdEstados = new dataui::Grid(body);
        grdEstados->setObjectName(QStringLiteral("grdEstados"));
        grdEstados->setDataSource(&dsEstados);
        // Three columns, numbered 0 to 2. enterInGrid starts in column 2 to see Enter wrap back to
        // column 0.
        grdEstados->addColumn(QStringLiteral("UF"), QStringLiteral("UF"));
        grdEstados->addColumn(QStringLiteral("NOME"), QStringLiteral("Estado"));
        grdEstados->addColumn(QStringLiteral("CODIGO_IBGE"), QStringLiteral("IBGE"));
        // Starts editable so that lockDown can see the grid turn read-only and later come back.
        grdEstados->setReadOnly(false);
        column->addWidget(grdEstados);
        // Placed on the same tool bar as the form's own buttons, so if the lock-down skips it, the
        // reason is its class and not its position.
        btnProprio = new OwnButton(this->Panel_ToolBar->toolBar());
        btnProprio->setObjectName(QStringLiteral("btnProprio"));
        this->Panel_ToolBar->addWidget(btnProprio);
        this->setBody(body);
        this->resize(420, 330);

        // Ties the edit, its button and the callbacks together. The callbacks capture this and
        // write to lblEstado, so they are valid only while the form lives.
        uf = new framework::CodeField(dbeUF, btnUF, this);
        // Wraps the standard lookup to note the transaction state first. MainTable is tested
        // before use because the check could run with no record opened. findColumn returns a
        // callable, which is then applied to the code: SP yields a row whose NOME is São Paulo.
        uf->find([this](const QVariant &code) {
              checkedInTransaction =
                  this->MainTable && this->MainTable->database()->inTransaction();
              return framework::CodeField::findColumn(QStringLiteral("BRAXO_MAT.ESTADO"),
                                                      QStringLiteral("NOME"),
                                                      QStringLiteral("UF"))(code);
          })
            .whenEmpty([this] { lblEstado->clear(); })
            .whenNotFound(framework::CodeField::Message::Error,
                          QStringLiteral("Estado não cadastrado!"), [this] { lblEstado->clear(); })
            .whenFound([this](const framework::CodeField::Row &row) {
                // The row carries the column the lookup asked for, NOME, and that text becomes the
                // label; the empty and not-found cases clear it, so no earlier state's name
                // lingers.
                lblEstado->setText(row.value(QStringLiteral("NOME")).toString());
            })
            .lookup([this] { return lookupAnswer; });
    }

    // FirstTabField is set before the base's FormShow so that the base already finds it there;
    // closeQuestion expects the focus in dbeNome once the form is up.
    void FormShow(QObject *sender) override {
        ++shows;
        lastShowSender = sender;
        this->FirstTabField = dbeNome;
        Base::FormShow(sender);
    }
};

using Form2 = TestForm<framework::TF_DetailGrid2>;
using Form5 = TestForm<framework::TF_DetailGrid5>;

// A detail form with pages, as the register's detail form has: the name and
// code on the first page, the state code with its check and the list of
// states with the form's own menu on the second.
class PagedForm : public framework::TF_DetailGrid2 {
public:
    ui::PageControl *pgcDetalhe;
    dataui::DBEdit *dbeNome;
    dataui::DBEdit *dbeCodigo;
    dataui::DBEdit *dbeUF;
    QToolButton *btnUF;
    dataui::Grid *grdEstados;
    ui::LocalMenu *PopupMenuEstados;
    ui::MenuItem *AdicionaEstado1;
    // Must precede dsEstados, which takes its address.
    data::Query estados{module::kDataBase};
    data::DataSource dsEstados{&estados};
    framework::CodeField *uf;

    explicit PagedForm(data::DataSource *source)
        : TF_DetailGrid2(nullptr) {
        pgcDetalhe = new ui::PageControl(this);
        pgcDetalhe->setObjectName(QStringLiteral("pgcDetalhe"));
        // The pages are filled first and join the page control through the addTab calls below.
        auto *tbsGeral = new QWidget;
        auto *geral = new QVBoxLayout(tbsGeral);
        dbeNome = new dataui::DBEdit(tbsGeral);
        dbeCodigo = new dataui::DBEdit(tbsGeral);
        geral->addWidget(dbeNome);
        geral->addWidget(dbeCodigo);
        auto *tbsEstado = new QWidget;
        auto *estado = new QVBoxLayout(tbsEstado);
        dbeUF = new dataui::DBEdit(tbsEstado);
        btnUF = new QToolButton(tbsEstado);
        grdEstados = new dataui::Grid(tbsEstado);
        estado->addWidget(dbeUF);
        estado->addWidget(btnUF);
        estado->addWidget(grdEstados);
        // The order of these two calls fixes the page numbers the tests use: 0 for the name and
        // code, 1 for the state code and the grid.
        pgcDetalhe->addTab(tbsGeral, QStringLiteral("&Geral"));
        pgcDetalhe->addTab(tbsEstado, QStringLiteral("&Estado"));
        // The object names are built from the field names, giving dbeNOME, dbeCODIGO and dbeUF.
        // The first two differ in case from the names TestForm sets, so a lookup by name has to
        // allow for it.
        for (auto [edit, field] :
             {std::pair{dbeNome, "NOME"}, std::pair{dbeCodigo, "CODIGO"}, std::pair{dbeUF, "UF"}}) {
            edit->setObjectName(QStringLiteral("dbe") + QString::fromLatin1(field));
            edit->setDataSource(source);
            edit->setDataField(QString::fromLatin1(field));
        }
        estados.setSql({QStringLiteral("SELECT UF, NOME FROM BRAXO_MAT.ESTADO ORDER BY UF")});
        estados.open();
        grdEstados->setDataSource(&dsEstados);
        // The item takes Insert, the same key that starts a new record elsewhere in the form.
        // ownListMenuKeys checks that the focus decides between them.
        PopupMenuEstados = new ui::LocalMenu(grdEstados, QStringLiteral("PopupMenuEstados"));
        AdicionaEstado1 =
            PopupMenuEstados->addItem(QStringLiteral("AdicionaEstado1"),
                                      QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
        setBody(pgcDetalhe);
        resize(420, 330);
        // Uses the plain lookup and handles just the not-found case: this form shows no state name
        // and does not record the transaction state.
        uf = new framework::CodeField(dbeUF, btnUF, this);
        uf->find(framework::CodeField::findColumn(QStringLiteral("BRAXO_MAT.ESTADO"),
                                                  QStringLiteral("NOME"), QStringLiteral("UF")))
            .whenNotFound(framework::CodeField::Message::Error,
                          QStringLiteral("Estado não cadastrado!"));
    }

    // Same order as in TestForm: the field is chosen before the base's FormShow runs.
    void FormShow(QObject *sender) override {
        FirstTabField = dbeNome;
        TF_DetailGrid2::FormShow(sender);
    }
};

// A form on the second base that leaves FirstTabField to the base.
class PlainForm5 : public framework::TF_DetailGrid5 {
public:
    dataui::DBEdit *dbeNome;
    dataui::DBEdit *dbeCodigo;
    // Takes a null source too, as noExitCheckWhileDestroyed passes; the edits are then bound to
    // nothing. focusCodigo decides whether the form already has a focused control before it is
    // first shown.
    PlainForm5(data::DataSource *source, bool focusCodigo)
        : TF_DetailGrid5(nullptr) {
        auto *body = new QWidget(this);
        auto *column = new QVBoxLayout(body);
        dbeNome = new dataui::DBEdit(body);
        dbeCodigo = new dataui::DBEdit(body);
        dbeNome->setDataSource(source);
        dbeNome->setDataField(QStringLiteral("NOME"));
        dbeCodigo->setDataSource(source);
        dbeCodigo->setDataField(QStringLiteral("CODIGO"));
        column->addWidget(dbeNome);
        column->addWidget(dbeCodigo);
        setBody(body);
        // The form is not visible yet, so Qt just remembers dbeCodigo as the window's focus
        // widget. firstTabFieldOfSecondBase expects the base to adopt it as FirstTabField.
        if (focusCodigo)
            dbeCodigo->setFocus(); // the form's active control
    }
};

} // namespace

// Qt Test calls initTestCase once, init and cleanup around each data row, and cleanupTestCase
// last. The private templates hold the scenarios, and the slots of the same name pick Form2 or
// Form5 from the row's base number. Forms run modally, so the steps and checks are handed to
// whenModal before the call that opens the form and run while that call is blocked. Rows 1 to 3
// are shared by the tests, so a test that adds rows deletes them again, while cleanup restores
// names and states.
class TestDetailForms : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // The module's database is given this session's handle in initTestCase, so queries made here
    // run in the same session as the forms and see their uncommitted work.
    // callersTransactionSurvives depends on that.
    std::unique_ptr<sql::EmbeddedSession> session_;
    // Both lists are filled by the error handler: errors_ takes each message, errorCodes_ just the
    // codes of database errors. init empties them before each test.
    QList<int> errorCodes_;
    QStringList errors_;

    QVariant scalar(const QString &sql) { return sql::scalar(*session_, sql); }
    // The condition is appended to the statement as raw SQL; the default 1 = 1 counts the whole
    // table. Uncommitted changes of the shared session are counted too.
    int count(const QString &where = QStringLiteral("1 = 1")) {
        return scalar(QStringLiteral("select count(*) from braxo_fis.teste_detalhe where ") + where)
            .toInt();
    }
    // Changes the login held by the database session, from which the forms' rights follow. It
    // stays in force until set again, so a scenario that switches must switch back.
    void setUser(const QString &login) {
        sql::exec(*session_, QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_USUARIO(:l); END;"),
                  {{QStringLiteral("l"), login}});
    }
    // Looks the database up by name and uses the result at once, so it can be called only after
    // initTestCase has set the module up.
    static bool inTransaction() { return data::Database::find(module::kDataBase)->inTransaction(); }

    template <class Form> void runMode(const char *mode, Form &form, Lista &lista) {
        if (qstrcmp(mode, "novo") == 0)
            form.NovoRegistro(lista.query);
        else
            form.AlteraRegistro(lista.query);
    }

    // Types text into a bound edit and leaves it (Tab), so the field holds it.
    static void type(dataui::DBEdit *edit, const QString &text) {
        // The old text is selected so that the typed keys replace it instead of being added to it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Writes the text to the field while the focus stays in the edit. validationStopsSave
        // types its state code without this step, so that the save itself has to pick the text up.
        edit->updateRecord();
    }

    // ---- scenarios, one per base -------------------------------------------------

    template <class Form> void closeQuestion(ui::Answer answer) {
        // Starts a new record, types into it and closes the form. Yes must leave one more row in
        // the query and the table, No must leave none, and Cancel must keep the form open with its
        // text, after which a second close is answered No.
        Lista lista;
        Form form(&lista.ds);
        const int rows = lista.query.rowCount();
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::YesNoCancel,
                     QStringLiteral("Dados alterados. Deseja gravar o registro?"), answer);
        // After a Cancel the form is still open and the second click on B_Sair asks again. The
        // scripted No lets the form close, which is what makes the modal NovoRegistro call return.
        if (answer == ui::Answer::Cancel)
            boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
        // Registered before NovoRegistro because that call blocks until the form closes; the steps
        // run inside it.
        formdriving::whenModal(&form, [&] {
            QCOMPARE(QApplication::focusWidget(), form.dbeNome);
            type(form.dbeNome, QStringLiteral("Digitado"));
            type(form.dbeCodigo, QStringLiteral("DIG"));
            form.B_Sair->click();
            if (answer == ui::Answer::Cancel) {
                // Cancel must change nothing: the form stays up, the typed text is still there and
                // the record is still being inserted.
                QVERIFY(form.isVisible());
                QCOMPARE(form.dbeNome->text(), QStringLiteral("Digitado"));
                QCOMPARE(lista.query.state(), data::DataSetState::Insert);
                form.B_Sair->click();
            }
        });
        // Opens the form on a new record and returns once it has closed, so the checks below see
        // the final outcome.
        form.NovoRegistro(lista.query);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(lista.query.state(), data::DataSetState::Browse);
        const bool saved = answer == ui::Answer::Yes;
        QCOMPARE(lista.query.rowCount(), rows + (saved ? 1 : 0));
        QCOMPARE(count(QStringLiteral("codigo = 'DIG'")), saved ? 1 : 0);
        // Whatever the answer, nothing may stay in the cache, or a later save through this query
        // would carry it along.
        QVERIFY(!lista.query.updatesPending());
        // Frees the code DIG for the next data row, since CODIGO is unique. When the record was
        // not saved, this deletes nothing.
        sql::exec(*session_, QStringLiteral("delete braxo_fis.teste_detalhe where codigo = 'DIG'"));
    }

    // B_Novo saves the current record and then starts another. The first save fails on a duplicate
    // code and must leave the user on the same row; with the code corrected, the same row saves
    // and a new record begins.
    template <class Form> void novoOnFailingRow() {
        Lista lista;
        Form form(&lista.ds);
        const int rows = lista.query.rowCount();
        ui::ScriptedPrompts boxes;
        formdriving::whenModal(&form, [&] {
            type(form.dbeNome, QStringLiteral("Repetido"));
            type(form.dbeCodigo, QStringLiteral("A1")); // taken by row 1
            form.B_Novo->click();
            QVERIFY(form.isVisible());
            // 1 is Oracle's code for a violated unique constraint. It arrives through the error
            // handler, and exactly once, while the form stays open.
            QCOMPARE(errorCodes_, QList<int>{1});
            QVERIFY(!inTransaction());
            // The state is Edit and no longer Insert: the row was posted to the cache before the
            // database refused it, and is then opened again for correction. That is also why the
            // count is already rows + 1, for example 4 where the list began with 3.
            QCOMPARE(lista.query.state(), data::DataSetState::Edit);
            QCOMPARE(lista.query.rowCount(), rows + 1);
            QCOMPARE(lista.query.fieldByName(QStringLiteral("CODIGO")).text(),
                     QStringLiteral("A1"));
            QCOMPARE(form.dbeNome->text(), QStringLiteral("Repetido"));
            QCOMPARE(form.shows, 1); // no new record was started
            // corrected, the same row saves
            type(form.dbeCodigo, QStringLiteral("B9"));
            form.B_Novo->click();
            QCOMPARE(count(QStringLiteral("codigo = 'B9' and nome = 'Repetido'")), 1);
            // A successful save goes straight on to a new record, so the state is Insert, and
            // FormShow ran a second time with the button as its sender.
            QCOMPARE(lista.query.state(), data::DataSetState::Insert);
            QCOMPARE(form.shows, 2);
            QCOMPARE(form.lastShowSender, form.B_Novo);
            form.B_Sair->click();
        });
        // Queued after the callback is registered but still in time, because the callback does not
        // run until NovoRegistro opens the form.
        boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No); // the fresh record has an id
        form.NovoRegistro(lista.query);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // One row more than at the start: the saved B9. The fresh record answered with No is gone.
        QCOMPARE(lista.query.rowCount(), rows + 1);
        QCOMPARE(lista.query.state(), data::DataSetState::Browse);
        sql::exec(*session_, QStringLiteral("delete braxo_fis.teste_detalhe where codigo = 'B9'"));
    }

    // Checks the keys inside a grid: first Enter moving from cell to cell, then the form's
    // template menu taking Enter and Insert for its own items once it is attached to the grid.
    template <class Form> void enterInGrid() {
        Lista lista;
        Form form(&lista.ds);
        ui::ScriptedPrompts boxes;
        formdriving::whenModal(&form, [&] {
            // outside a grid Enter moves on as Tab
            form.dbeNome->setFocus();
            QTest::keyClick(form.dbeNome, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), form.dbeCodigo);
            dataui::Grid *grid = form.grdEstados;
            grid->setFocus();
            // Third row, last column. Enter goes to column 0 of the same row, the next Enter to
            // column 1, and the focus stays in the grid throughout.
            grid->setCurrentIndex(grid->model()->index(2, 2));
            QTest::keyClick(grid, Qt::Key_Return);
            QCOMPARE(grid->currentIndex().column(), 0);
            QCOMPARE(grid->currentIndex().row(), 2);
            QTest::keyClick(grid, Qt::Key_Return);
            QCOMPARE(grid->currentIndex().column(), 1);
            QCOMPARE(QApplication::focusWidget(), grid);
            // with the template menu on the grid its change item takes its key
            int changes = 0;
            // Attaches the form's template menu to the grid. From here on the change item answers
            // to plain Enter on the second base and to Alt+Enter on the first.
            form.usePopupMenu2(grid);
            QObject::connect(form.Modifica1, &QAction::triggered, [&] { ++changes; });
            if (std::is_base_of_v<framework::TF_DetailGrid5, Form>)
                QTest::keyClick(grid, Qt::Key_Return);
            else
                QTest::keyClick(grid, Qt::Key_Return, Qt::AltModifier);
            QCOMPARE(changes, 1);
            // The cell is still the one from before, so the key was used up by the menu item and
            // did not move the cursor as well.
            QCOMPARE(grid->currentIndex().column(), 1);
            // Insert could trigger both the menu's add item and the new-record button. With the
            // focus in the grid, the item must take it alone.
            int adds = 0, news = 0;
            QObject::connect(form.Adiciona1, &QAction::triggered, [&] { ++adds; });
            QObject::connect(form.B_Novo, &QToolButton::clicked, [&] { ++news; });
            QTest::keyClick(grid, Qt::Key_Insert);
            QCOMPARE(adds, 1);
            QCOMPARE(news, 0);
            // Nothing was changed, so the form closes without a question; boxes expects none.
            form.B_Sair->click();
        });
        // AlteraRegistro edits the query's current row, so the row is chosen first.
        lista.query.first();
        form.AlteraRegistro(lista.query);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // Opens the form as a user without the right to change, twice in a row, then as one who has
    // it. While locked, the saving and editing commands are disabled, the grid is read-only and
    // typing has no lasting effect. The original states are kept in the saved-objects table and
    // put back when a new record is opened with full rights.
    template <class Form> void lockDown() {
        Lista lista;
        Form form(&lista.ds);
        lista.query.first();
        const QString name = lista.query.fieldByName(QStringLiteral("NOME")).text();
        form.btnProprio->setEnabled(true);
        form.Exclui1->setEnabled(false);                  // restored as it was, not enabled
        // A child of the form that is a window in its own right. Its button is a descendant of the
        // form as well, so the lock-down must stop at window borders to leave it enabled.
        auto *subEditor = new QWidget(&form, Qt::Window); // its buttons are its own
        auto *subButton = new ui::SpeedButton(subEditor);
        setUser(QStringLiteral("SEMALTERA"));
        ui::ScriptedPrompts boxes; // nothing may be asked
        formdriving::whenModal(&form, [&] {
            QVERIFY(form.NO_Update);
            QVERIFY(!form.B_Novo->isEnabled());
            QVERIFY(!form.B_Grava->isEnabled());
            QVERIFY(form.B_Sair->isEnabled());
            QVERIFY(!form.Novo1->isEnabled());
            QVERIFY(!form.Grava1->isEnabled());
            QVERIFY(form.Sair1->isEnabled());
            QVERIFY(!form.Adiciona1->isEnabled());
            QVERIFY(!form.Modifica1->isEnabled());
            QVERIFY(form.grdEstados->isReadOnly());
            QVERIFY(form.btnProprio->isEnabled()); // a derived class is left alone
            QVERIFY(subButton->isEnabled());
            QVERIFY(!form.OnShow);
            // The sum is 9, with the show handler in entry 0 and the controls after it. The exit
            // button and exit item are not touched and so are not counted.
            QCOMPARE(form.savedObjectsCount(), 1 + 2 + 5 + 1); // show handler, buttons, items, grid
            QCOMPARE(form.savedObject(0).OnShow != nullptr, true);
            // The edit accepts the keys, but the text must go nowhere: Ctrl+S leaves the form
            // open, Esc closes it without a question, and the checks further down find the old
            // name in both the query and the table.
            type(form.dbeNome, QStringLiteral("Alterado sem direito"));
            QTest::keyClick(form.dbeNome, Qt::Key_S, Qt::ControlModifier); // Ctrl+S does nothing
            QVERIFY(form.isVisible());
            QTest::keyClick(form.dbeNome, Qt::Key_Escape);
            QVERIFY(!form.isVisible());
        });
        form.AlteraRegistro(lista.query);
        // The locked opening still counts as one FormShow, although OnShow is empty while the form
        // is up.
        QCOMPARE(form.shows, 1);
        // a second lock-down in a row: the show handler is put back first, and
        // the controls' original states are what the table keeps
        formdriving::whenModal(&form, [&] {
            QVERIFY(!form.B_Grava->isEnabled());
            // Entry 2 is one of the two buttons, enabled before the first lock-down. False here
            // would mean that the second pass had recorded the locked state, and the button would
            // later come back disabled.
            QCOMPARE(form.savedObject(2).Enabled, true);
            form.B_Sair->click();
        });
        form.AlteraRegistro(lista.query);
        // The login belongs to the shared session, so it is switched back for the new-record step
        // below and for the tests that follow.
        setUser(QStringLiteral("FISCAL"));
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(form.shows, 2);
        QCOMPARE(lista.query.state(), data::DataSetState::Browse);
        // The text typed while locked is in neither the query nor, by the next check, the table.
        QCOMPARE(lista.query.fieldByName(QStringLiteral("NOME")).text(), name);
        QCOMPARE(scalar(QStringLiteral("select nome from braxo_fis.teste_detalhe where id = 1"))
                     .toString(),
                 name);

        // the next new record gets its controls back
        boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
        // With full rights the controls return to their recorded states, not simply to enabled:
        // Exclui1 was disabled before the lock-down and stays so. The saved-objects table is
        // emptied afterwards.
        formdriving::whenModal(&form, [&] {
            QVERIFY(!form.NO_Update);
            QVERIFY(form.B_Novo->isEnabled());
            QVERIFY(form.B_Grava->isEnabled());
            QVERIFY(form.Novo1->isEnabled());
            QVERIFY(form.Grava1->isEnabled());
            QVERIFY(form.Adiciona1->isEnabled());
            QVERIFY(!form.Exclui1->isEnabled());
            QVERIFY(!form.grdEstados->isReadOnly());
            QCOMPARE(form.savedObjectsCount(), 0);
            form.B_Sair->click();
        });
        form.NovoRegistro(lista.query);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // Two locked openings and this one make three.
        QCOMPARE(form.shows, 3); // the show handler is back
    }

    // A state code that does not exist must stop the save before a transaction is opened or
    // anything is written, and leave the user in the refused field. Correcting the code then lets
    // the same save through.
    template <class Form> void validationStopsSave() {
        Lista lista;
        Form form(&lista.ds);
        lista.query.first();
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Error, QStringLiteral("Estado não cadastrado!"));
        bool committed = false;
        // The hook's argument tells whether the commit is for a deletion; here it matters only
        // that the hook ran.
        form.OnCommit = [&](bool) { committed = true; };
        formdriving::whenModal(&form, [&] {
            type(form.dbeNome, QStringLiteral("Com estado"));
            // The code is typed without type(), so it is still just text in the edit. click() on a
            // button does not move the focus in Qt, so the save has to run the pending check
            // itself.
            form.dbeUF->setFocus();
            form.dbeUF->selectAll();
            QTest::keyClicks(form.dbeUF, QStringLiteral("XX"));
            form.B_Grava->click();
            QVERIFY(form.isVisible());
            QVERIFY(!committed);
            // The lookup ran with no transaction open, which shows that the check comes before the
            // save starts one.
            QVERIFY(!form.checkedInTransaction);
            QVERIFY(!inTransaction());
            QCOMPARE(QApplication::focusWidget(), form.dbeUF);
            QCOMPARE(lista.query.state(), data::DataSetState::Edit);
            // The name typed earlier was valid but must not be in the table either: the refused
            // code holds back the whole record.
            QCOMPARE(
                scalar(
                    QStringLiteral(
                        "select count(*) from braxo_fis.teste_detalhe where nome = 'Com estado'"))
                    .toInt(),
                0);
            form.dbeUF->selectAll();
            QTest::keyClicks(form.dbeUF, QStringLiteral("SP"));
            // The save succeeds and closes the form, so no click on B_Sair is needed for
            // AlteraRegistro to return.
            form.B_Grava->click();
        });
        form.AlteraRegistro(lista.query);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY(committed);
        QCOMPARE(form.lblEstado->text(), QStringLiteral("São Paulo"));
        QCOMPARE(count(QStringLiteral("nome = 'Com estado' and uf = 'SP'")), 1);
        // A refused code is reported by its prompt and does not go through the error handler.
        QVERIFY(errorCodes_.isEmpty());
    }

private slots:
    // The order matters: the host supplies the session, the module is loaded before its database
    // is given the session's handle, and the test tables come after that.
    void initTestCase() {
        host_ = std::make_unique<TestHost>();
        session_ = host_->session();
        module::load();
        // Hands the test's session to the module's database, so the forms and the checks share one
        // transaction.
        module::DBSync(session_->handle());
        // The cast yields null for exceptions that are not database errors; those add their
        // message but no code. The handler captures this and is removed in cleanupTestCase.
        ui::setErrorHandler([this](QObject *, const std::exception &e) {
            errors_ << QString::fromUtf8(e.what());
            if (auto *oracle = dynamic_cast<const sql::Error *>(&e))
                errorCodes_ << oracle->code();
        });
        // Several scenarios lean on this schema. The unique CODIGO makes novoOnFailingRow fail on
        // A1; the item's reference, with no cascade, makes the delete of row 3 fail; the sequence
        // starts above the fixed ids. Tables come before their rows, and row 3 before the item
        // that points to it.
        for (const char *ddl : {
                 "CREATE TABLE BRAXO_FIS.TESTE_DETALHE (ID NUMBER(10) NOT NULL, CODIGO "
                 "VARCHAR2(10), "
                 "NOME VARCHAR2(40) NOT NULL, UF VARCHAR2(2), CONSTRAINT PK_TESTE_DETALHE PRIMARY "
                 "KEY (ID), "
                 "CONSTRAINT UK_TESTE_DETALHE UNIQUE (CODIGO))",
                 "CREATE TABLE BRAXO_FIS.TESTE_DETALHE_ITEM (ID NUMBER(10) NOT NULL PRIMARY KEY, "
                 "ID_TESTE NUMBER(10) REFERENCES BRAXO_FIS.TESTE_DETALHE (ID))",
                 "CREATE SEQUENCE BRAXO_FIS.SQ_TESTE_DETALHE START WITH 100",
                 "INSERT INTO BRAXO_FIS.TESTE_DETALHE VALUES (1, 'A1', 'Primeiro', 'SP')",
                 "INSERT INTO BRAXO_FIS.TESTE_DETALHE VALUES (2, 'A2', 'Segundo', 'RJ')",
                 "INSERT INTO BRAXO_FIS.TESTE_DETALHE VALUES (3, 'A3', 'Terceiro', NULL)",
                 "INSERT INTO BRAXO_FIS.TESTE_DETALHE_ITEM VALUES (1, 3)",
                 "INSERT INTO BRAXO.USUARIO (LOGIN, NOME, ATIVO) VALUES ('SEMALTERA', 'Sem "
                 "alteração', 1)",
                 "INSERT INTO BRAXO.USUARIO_PERMISSAO VALUES ('SEMALTERA', 'CLASSIFICACAO_FISCAL', "
                 "1, 0, 1)",
             })
            sql::exec(*session_, QString::fromUtf8(ddl));
    }

    // Runs before each data row, so a test sees just the errors it caused itself.
    void init() {
        errorCodes_.clear();
        errors_.clear();
    }

    // A transaction left open fails the test that left it. The update then resets the shared rows:
    // decode gives id 1 its name Primeiro and leaves other ids with the value they have. CODIGO is
    // not reset, so a test that changes it on rows 1 to 3 would have to restore it.
    void cleanup() {
        QVERIFY(!inTransaction());
        sql::exec(*session_,
                  QStringLiteral(
                      "update braxo_fis.teste_detalhe set nome = decode(id, 1, 'Primeiro', 2, "
                      "'Segundo', 3, 'Terceiro', nome), uf = decode(id, 1, 'SP', 2, 'RJ', uf)"));
    }

    // Two bases times three answers give six rows, named such as "2 no" or "5 cancel". The answers
    // travel as int and are cast back in the test.
    void closeQuestion_data() {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("answer");
        for (int base : {2, 5}) {
            QTest::addRow("%d no", base) << base << int(ui::Answer::No);
            QTest::addRow("%d cancel", base) << base << int(ui::Answer::Cancel);
            QTest::addRow("%d yes", base) << base << int(ui::Answer::Yes);
        }
    }
    // Shares its name with the scenario template above; the explicit template argument in the
    // calls selects the template, so the slot does not call itself.
    void closeQuestion() {
        QFETCH(int, base);
        QFETCH(int, answer);
        base == 2 ? closeQuestion<Form2>(ui::Answer(answer))
                  : closeQuestion<Form5>(ui::Answer(answer));
    }

    // Shared by the tests that need just the base number. Qt Test takes slots ending in _data as
    // data providers, so this one is not run as a test.
    void bases_data() {
        QTest::addColumn<int>("base");
        QTest::newRow("TF_DetailGrid2") << 2;
        QTest::newRow("TF_DetailGrid5") << 5;
    }

    void novoOnFailingRow_data() { bases_data(); }
    void novoOnFailingRow() {
        QFETCH(int, base);
        base == 2 ? novoOnFailingRow<Form2>() : novoOnFailingRow<Form5>();
    }

    void enterInGrid_data() { bases_data(); }
    void enterInGrid() {
        QFETCH(int, base);
        base == 2 ? enterInGrid<Form2>() : enterInGrid<Form5>();
    }

    void lockDown_data() { bases_data(); }
    void lockDown() {
        QFETCH(int, base);
        base == 2 ? lockDown<Form2>() : lockDown<Form5>();
    }

    void validationStopsSave_data() { bases_data(); }
    void validationStopsSave() {
        QFETCH(int, base);
        base == 2 ? validationStopsSave<Form2>() : validationStopsSave<Form5>();
    }

    // pergunta says whether the form is to ask, and retorno carries an answer obtained beforehand:
    // 6 deletes, while 7 and 0 do not. The first base takes neither argument, so its rows hold
    // true and 0 as fillers.
    void deletes_data() {
        QTest::addColumn<int>("base");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<int>("retorno");
        QTest::addColumn<int>("answer"); // 0: no question
        QTest::addColumn<bool>("deleted");
        QTest::newRow("2 answered no") << 2 << true << 0 << int(ui::Answer::No) << false;
        QTest::newRow("2 answered yes") << 2 << true << 0 << int(ui::Answer::Yes) << true;
        QTest::newRow("5 answered no") << 5 << true << 0 << int(ui::Answer::No) << false;
        QTest::newRow("5 answered yes") << 5 << true << 0 << int(ui::Answer::Yes) << true;
        QTest::newRow("5 asked before, yes") << 5 << false << 6 << 0 << true;
        QTest::newRow("5 asked before, no") << 5 << false << 7 << 0 << false;
        QTest::newRow("5 no question, no answer") << 5 << false << 0 << 0 << false;
    }
    // Deletes a row made for the purpose and checks that the hook, the query, the table and the
    // cache agree on whether it went.
    void deletes() {
        QFETCH(int, base);
        QFETCH(bool, pergunta);
        QFETCH(int, retorno);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        // Inserted before Lista is created, because its query reads the rows when it opens. Id 50
        // lies below the sequence's start at 100, so no new record can take it.
        sql::exec(*session_,
                  QStringLiteral(
                      "insert into braxo_fis.teste_detalhe values (50, 'DEL', 'Apagar', null)"));
        Lista lista;
        QVERIFY(lista.query.locate(QStringLiteral("ID"), 50));
        const int rows = lista.query.rowCount();
        ui::ScriptedPrompts boxes;
        // An answer of 0 queues nothing, so a question that should not have been asked shows up
        // when the prompts are checked.
        if (answer)
            boxes.expect(ui::PromptKind::YesNo, QStringLiteral("Deseja excluir registro?"),
                         ui::Answer(answer));
        bool commitHook = false;
        if (base == 2) {
            Form2 form(&lista.ds);
            // The hook receives true for a deletion. The flag stays false if the hook does not
            // run, so one comparison with deleted covers both cases.
            form.OnCommit = [&](bool deletion) { commitHook = deletion; };
            form.ExcluiRegistro(lista.query);
        } else {
            Form5 form(&lista.ds);
            form.OnCommit = [&](bool deletion) { commitHook = deletion; };
            form.ExcluiRegistro(lista.query, pergunta, retorno);
        }
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(commitHook, deleted);
        QCOMPARE(lista.query.rowCount(), rows - (deleted ? 1 : 0));
        QCOMPARE(count(QStringLiteral("id = 50")), deleted ? 0 : 1);
        QVERIFY(!lista.query.updatesPending());
        // Removes the row in the cases where the deletion was declined; otherwise it finds
        // nothing.
        sql::exec(*session_, QStringLiteral("delete braxo_fis.teste_detalhe where id = 50"));
    }

    // A refused delete rolls back and discards every cached change.
    void failedDelete() {
        Lista lista;
        lista.query.first(); // a pending change of another row goes too
        // post() puts the new name in the cache, not in the table. It serves as the unrelated
        // change that the failed delete has to discard.
        lista.query.edit();
        lista.query.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Pendente"));
        lista.query.post();
        QVERIFY(lista.query.locate(QStringLiteral("ID"), 3)); // has an item
        const int rows = lista.query.rowCount();
        Form5 form(&lista.ds);
        try {
            // False with 6 means already confirmed, so the delete runs without a prompt. Here the
            // database error reaches the caller as an exception, unlike a failed save from a
            // button, which goes to the error handler.
            form.ExcluiRegistro(lista.query, false, 6);
            QFAIL("no error");
        } catch (const sql::Error &e) {
            // 2292 is Oracle's code for a parent row that still has child rows; here it is the
            // item pointing to row 3.
            QCOMPARE(e.code(), 2292);
        }
        QVERIFY(!inTransaction());
        QCOMPARE(lista.query.rowCount(), rows);
        QVERIFY(!lista.query.updatesPending());
        QVERIFY(lista.query.locate(QStringLiteral("ID"), 1));
        // Row 1 shows its stored name again, so the edit posted above was dropped together with
        // the refused delete.
        QCOMPARE(lista.query.fieldByName(QStringLiteral("NOME")).text(),
                 QStringLiteral("Primeiro"));
        QCOMPARE(count(QStringLiteral("id = 3")), 1);
    }

    // A save or a delete inside a transaction the caller opened leaves that
    // transaction open: the caller commits or rolls back.
    void callersTransactionSurvives() {
        Lista lista;
        Form2 form(&lista.ds);
        data::Database *db = data::Database::find(module::kDataBase);
        // Plays the part of a caller that already has a transaction open when it uses the form.
        db->startTransaction();
        QVERIFY(lista.query.locate(QStringLiteral("ID"), 2));
        // Altera and Grava are called directly, without AlteraRegistro and without showing the
        // form, so the test names the table to work on itself.
        form.MainTable = &lista.query;
        form.Altera();
        lista.query.fieldByName(QStringLiteral("NOME"))
            .setValue(QStringLiteral("Segundo alterado"));
        // Applies the change inside the open transaction: the record is back in Browse, but the
        // transaction is neither committed nor closed.
        form.Grava();
        QVERIFY(db->inTransaction());
        QCOMPARE(lista.query.state(), data::DataSetState::Browse);
        QVERIFY(lista.query.locate(QStringLiteral("ID"), 3));
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::YesNo, QStringLiteral("Deseja excluir registro?"),
                     ui::Answer::Yes);
        const auto item = [this] {
            return scalar(QStringLiteral("select count(*) from braxo_fis.teste_detalhe_item"))
                .toInt();
        };
        // The item has to go first, or its reference would refuse the delete of row 3. This
        // happens in the same transaction, so the rollback brings the item back, which item() then
        // confirms.
        sql::exec(*session_, QStringLiteral("delete braxo_fis.teste_detalhe_item"));
        form.ExcluiRegistro(lista.query);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY(db->inTransaction());
        // the caller's own session sees both, and its rollback undoes both
        QCOMPARE(count(QStringLiteral("nome = 'Segundo alterado'")), 1);
        QCOMPARE(count(QStringLiteral("id = 3")), 0);
        db->rollback();
        QCOMPARE(count(QStringLiteral("nome = 'Segundo alterado'")), 0);
        QCOMPARE(count(QStringLiteral("id = 3")), 1);
        QCOMPARE(item(), 1);
        // on its own the save commits
        lista.query.close();
        // Closing and opening reads the rows again after the rollback, so the next edit starts
        // from what the table now holds.
        lista.query.open();
        QVERIFY(lista.query.locate(QStringLiteral("ID"), 2));
        form.Altera();
        lista.query.fieldByName(QStringLiteral("NOME"))
            .setValue(QStringLiteral("Segundo alterado"));
        form.Grava();
        // With no outer transaction the save opens its own and closes it again, and the new name
        // stays in the table.
        QVERIFY(!db->inTransaction());
        QCOMPARE(count(QStringLiteral("nome = 'Segundo alterado'")), 1);
    }

    // A code refused on the second page holds whatever the user does next:
    // a click on the first page's tab, Ctrl+S, Esc with a Yes to the save.
    void refusedCodeHoldsAcrossPages() {
        // Each attempt to get past the bad code must produce one refusal and leave the focus in
        // dbeUF on the second page. The expected prompts are queued just before the action that
        // causes them.
        Lista lista;
        lista.query.first();
        PagedForm form(&lista.ds);
        ui::ScriptedPrompts boxes;
        const QString refused = QStringLiteral("Estado não cadastrado!");
        bool committed = false;
        form.OnCommit = [&](bool) { committed = true; };
        formdriving::whenModal(&form, [&] {
            QTabBar *tabs = form.pgcDetalhe->tabBar();
            // A real mouse click on the tab, so the page change takes the path a user's click
            // would take, with the focus still in a field.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            QCOMPARE(form.pgcDetalhe->currentIndex(), 1);
            form.dbeUF->setFocus();
            form.dbeUF->selectAll();
            QTest::keyClicks(form.dbeUF, QStringLiteral("XX"));
            boxes.expect(ui::PromptKind::Error, refused);
            // The refused code blocks the page change: the index stays 1 although the first tab
            // was clicked.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            QCOMPARE(form.pgcDetalhe->currentIndex(), 1);
            QCOMPARE(QApplication::focusWidget(), form.dbeUF);
            boxes.expect(ui::PromptKind::Error, refused);
            QTest::keyClick(form.dbeUF, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(form.isVisible());
            QCOMPARE(QApplication::focusWidget(), form.dbeUF);
            boxes
                .expect(ui::PromptKind::YesNoCancel,
                        QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                        ui::Answer::Yes)
                .expect(ui::PromptKind::Error, refused);
            // One key brings two prompts: Esc asks whether to save, Yes starts the save, and the
            // save's own check refuses the code again. The form has to stay open in spite of the
            // Yes.
            QTest::keyClick(form.dbeUF, Qt::Key_Escape);
            QVERIFY(form.isVisible());
            QCOMPARE(QApplication::focusWidget(), form.dbeUF);
            QVERIFY(!committed);
            QCOMPARE(count(QStringLiteral("uf = 'XX'")), 0);
            QVERIFY(!inTransaction());
            // corrected, the page changes and the record saves
            form.dbeUF->selectAll();
            QTest::keyClicks(form.dbeUF, QStringLiteral("RJ"));
            // With RJ accepted, the same click that was blocked before now changes the page, and
            // the focus lands in the first field there.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            QCOMPARE(form.pgcDetalhe->currentIndex(), 0);
            QCOMPARE(QApplication::focusWidget(), form.dbeNome);
            // Saves and closes the form, which lets AlteraRegistro return.
            QTest::keyClick(form.dbeNome, Qt::Key_S, Qt::ControlModifier);
        });
        form.AlteraRegistro(lista.query);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY(committed);
        QCOMPARE(count(QStringLiteral("id = 1 and uf = 'RJ'")), 1);
        QVERIFY(errors_.isEmpty());
    }

    // Insert in the form's own list runs the list's item; anywhere else it
    // starts a new record.
    void ownListMenuKeys() {
        // Two counters tell which command took the key: adds for the list's own item, news for the
        // form's new-record button.
        Lista lista;
        lista.query.first();
        PagedForm form(&lista.ds);
        ui::ScriptedPrompts boxes;
        int adds = 0, news = 0;
        QObject::connect(form.AdicionaEstado1, &QAction::triggered, [&] { ++adds; });
        QObject::connect(form.B_Novo, &QToolButton::clicked, [&] { ++news; });
        formdriving::whenModal(&form, [&] {
            form.pgcDetalhe->setCurrentIndex(1);
            form.grdEstados->setFocus();
            QTest::keyClick(form.grdEstados, Qt::Key_Insert);
            QCOMPARE(adds, 1);
            QCOMPARE(news, 0);
            // Still editing the same record, so Insert in the list did not start a new one.
            QCOMPARE(lista.query.state(), data::DataSetState::Edit);
            form.pgcDetalhe->setCurrentIndex(0);
            form.dbeNome->setFocus();
            QTest::keyClick(form.dbeNome, Qt::Key_Insert);
            QCOMPARE(adds, 1);
            QCOMPARE(news, 1);
            // The first record was unchanged, so it is left without a question. The new one
            // already has an id, which is why closing it below needs a scripted No.
            QCOMPARE(lista.query.state(), data::DataSetState::Insert);
            boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
            form.B_Sair->click();
        });
        form.AlteraRegistro(lista.query);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY(errors_.isEmpty());
    }

    // The second base takes FirstTabField once the derived form is built.
    // A form destroyed while one of its fields holds the focus runs no exit
    // check: the field loses the focus as it dies, when the form that the
    // check belongs to is already half destroyed.
    void noExitCheckWhileDestroyed_data() {
        QTest::addColumn<bool>("embedded");
        QTest::newRow("a window of its own") << false;
        QTest::newRow("inside another window") << true;
    }
    // Deletes a form while its edit has the focus and counts the runs of the exit handler, once
    // with the form as a window and once inside another one.
    void noExitCheckWhileDestroyed() {
        QFETCH(bool, embedded);
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        // Gives the host another field that can take the focus when the form goes away.
        layout->addWidget(new QLineEdit(&host));
        // Created on the heap so that it can be deleted in mid-test. When it is embedded, the
        // host's layout makes it a child, and deleting it first takes it out of the host's
        // children, so it is not destroyed twice.
        auto *form = new PlainForm5(nullptr, false);
        if (embedded)
            layout->addWidget(form);
        QWidget *window = embedded ? &host : static_cast<QWidget *>(form);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A widget gets the focus only in an active window, so the window is shown, awaited and
        // activated before setFocus.
        QApplication::setActiveWindow(window);
        int ran = 0;
        // The handler writes to a local variable by reference, which outlives the form because the
        // form is deleted below.
        ui::setExitHandler(form->dbeNome, [&ran](QWidget *) { ++ran; });
        form->dbeNome->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form->dbeNome));
        delete form;
        QCOMPARE(ran, 0);
    }

    void firstTabFieldOfSecondBase() {
        Lista lista;
        lista.query.first();
        // With no focused control the base is expected to take the first field, dbeNome; with one,
        // it takes that control, dbeCodigo.
        for (bool focusCodigo : {false, true}) {
            PlainForm5 form(&lista.ds, focusCodigo);
            // Still empty after the constructors: the base fills it when the form is opened, by
            // which time the derived fields exist.
            QVERIFY(!form.FirstTabField);
            QWidget *expected = focusCodigo ? form.dbeCodigo : form.dbeNome;
            formdriving::whenModal(&form, [&] {
                QCOMPARE(form.FirstTabField.data(), expected);
                QCOMPARE(QApplication::focusWidget(), expected);
                form.B_Sair->click();
            });
            form.ConsultaRegistro(lista.query);
        }
    }

    // Opens a record for viewing on both bases: saving is disabled and the query stays in Browse.
    // The bases differ in what they do on closing: the second gives back remembered states, while
    // the first enables its four commands outright.
    void consultaRegistro() {
        Lista lista;
        lista.query.first();
        Form5 form(&lista.ds);
        form.Novo1->setEnabled(false); // remembered and given to both new-record commands
        ui::ScriptedPrompts boxes;
        formdriving::whenModal(&form, [&] {
            QVERIFY(!form.B_Grava->isEnabled());
            QVERIFY(!form.Grava1->isEnabled());
            QCOMPARE(lista.query.state(), data::DataSetState::Browse);
            form.B_Sair->click();
        });
        form.ConsultaRegistro(lista.query);
        QVERIFY(form.B_Grava->isEnabled() && form.Grava1->isEnabled());
        // Novo1 was disabled beforehand and its state goes to both new-record commands, so B_Novo
        // ends up disabled although the test did not disable it.
        QVERIFY(!form.B_Novo->isEnabled() && !form.Novo1->isEnabled());

        Form2 form2(&lista.ds);
        form2.Novo1->setEnabled(false);
        formdriving::whenModal(&form2, [&] {
            QVERIFY(!form2.B_Novo->isEnabled());
            form2.B_Sair->click();
        });
        form2.ConsultaRegistro(lista.query);
        QVERIFY(form2.B_Novo->isEnabled() &&
                form2.Novo1->isEnabled()); // the four come back enabled
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // Clicking a column title replaces the sort clause after the ORDER BY marker and opens the
    // query again. Missing markers are added first.
    void titleClickSorts() {
        Lista lista;
        Form5 form(&lista.ds);
        dataui::Grid grid;
        grid.setDataSource(&lista.ds);
        grid.addColumn(QStringLiteral("NOME"));
        form.CliqueTitulo(&grid.column(0));
        QStringList sql = lista.query.sql();
        // The last three lines show that ORDER BY ID was replaced rather than followed by a second
        // sort clause.
        QCOMPARE(sql.mid(sql.size() - 3), (QStringList{QStringLiteral("/* Clausula WHERE */"),
                                                       QStringLiteral("/* Clausula ORDER BY */"),
                                                       QStringLiteral("ORDER BY \"NOME\"")}));
        QVERIFY(lista.query.isActive());
        lista.query.first();
        QCOMPARE(lista.query.fieldByName(QStringLiteral("NOME")).text(),
                 QStringLiteral("Primeiro"));
        form.CliqueTitulo(&grid.column(0));
        // A second click reuses the marker that is there; adding another would leave two sort
        // clauses in the statement.
        QCOMPARE(lista.query.sql().count(QStringLiteral("/* Clausula ORDER BY */")), 1);

        // without the marker the WHERE marker comes first
        lista.query.setSql({QStringLiteral("SELECT ID, NOME FROM BRAXO_FIS.TESTE_DETALHE")});
        // Starting from a single line, the click adds both markers and the sort clause, giving
        // four lines with WHERE ahead of ORDER BY.
        form.CliqueTitulo(&grid.column(0));
        QCOMPARE(lista.query.sql(),
                 (QStringList{QStringLiteral("SELECT ID, NOME FROM BRAXO_FIS.TESTE_DETALHE"),
                              QStringLiteral("/* Clausula WHERE */"),
                              QStringLiteral("/* Clausula ORDER BY */"),
                              QStringLiteral("ORDER BY \"NOME\"")}));
    }

    // The captions and the questions follow the language.
    void languages() {
        // Both forms are built before the language changes, so their captions have to follow a
        // switch made while they exist.
        ui::LanguageDispatcher *dispatcher = module::DataModule_Library->siLangDispatcher_Main;
        Lista lista;
        Form2 form2(&lista.ds);
        Form5 form5(&lista.ds);
        dispatcher->setActiveLanguage(ui::LanguageDispatcher::Spanish);
        QCOMPARE(form5.B_Grava->text(), QStringLiteral("&Graba"));
        QCOMPARE(form5.B_Sair->hint(), QStringLiteral("Cerrar la ventana"));
        QCOMPARE(form2.B_Sair->hint(), QStringLiteral("Cerrar la pantalla"));
        ui::ScriptedPrompts boxes;
        // Both bases ask the same text, one after the other. The answers are No, so the shared
        // rows stay in place.
        boxes
            .expect(ui::PromptKind::YesNo, QStringLiteral("¿Desea borrar el registro?"),
                    ui::Answer::No)
            .expect(ui::PromptKind::YesNo, QStringLiteral("¿Desea borrar el registro?"),
                    ui::Answer::No);
        form5.ExcluiRegistro(lista.query);
        form2.ExcluiRegistro(lista.query);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        dispatcher->setActiveLanguage(ui::LanguageDispatcher::English);
        QCOMPARE(framework::TF_DetailGrid5::IDS_0(), QStringLiteral("Delete the record?"));
        QCOMPARE(framework::TF_DetailGrid5::IDS_1(),
                 QStringLiteral("Data changed. Save the record?"));
        QCOMPARE(form2.Sair1->text(), QStringLiteral("E&xit"));
        // Back to Portuguese, because the texts other tests expect in their prompts are in that
        // language.
        dispatcher->setActiveLanguage(ui::LanguageDispatcher::Portuguese);
        QCOMPARE(form5.B_Grava->text(), QStringLiteral("&Grava"));
        QCOMPARE(framework::TF_DetailGrid5::IDS_1(),
                 QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    }

    void screenshots() {
        // The folder comes from the environment if set, otherwise from the system's temporary
        // folder.
        const QString dir = qEnvironmentVariable("FISCAL_SCREENSHOTS", QDir::tempPath());
        Lista lista;
        lista.query.first();
        Form2 form2(&lista.ds);
        Form5 form5(&lista.ds);
        form2.setWindowTitle(QStringLiteral("TF_DetailGrid2"));
        form5.setWindowTitle(QStringLiteral("TF_DetailGrid5"));
        for (framework::DetailForm *form : {static_cast<framework::DetailForm *>(&form2),
                                            static_cast<framework::DetailForm *>(&form5)}) {
            // Captures by copy because the callback runs after this loop has ended, when the loop
            // variable no longer exists.
            formdriving::whenModal(form, [=] {
                QVERIFY(
                    form->grab().save(dir + u'/' + form->objectName() + QStringLiteral(".png")));
                form->B_Sair->click();
            });
        }
        // Each call shows its form, whose registered callback takes the picture and closes it: the
        // first while editing, the second while viewing.
        form2.AlteraRegistro(lista.query);
        form5.ConsultaRegistro(lista.query);
    }

    // The error handler is removed first because it captures this object. LibExit comes before the
    // session is released, since the module's database works on that session's handle.
    void cleanupTestCase() {
        ui::setErrorHandler({});
        module::LibExit();
        session_.reset();
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include after it provides the
// meta-objects of the Q_OBJECT classes defined in this source; without it the program would not
// link.
QTEST_MAIN(TestDetailForms)
#include "test_detail_forms.moc"
