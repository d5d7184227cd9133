// The editors of the classification's child lists and the FCP generation, on
// a real host database, driven as a user meets them: typed codes left with
// Tab, F3 and the real lookup dialog, the tool-bar buttons and their keys,
// and the database read afterwards.
#include "ClassificationDb.h"
#include "FormDriving.h"
#include "Widgets.h"

#include <classification/ClassificacaoFiscal.h>
#include <classification/ClassificacaoFiscalDetalhe.h>
#include <classification/ClassificacaoFiscalDetalheCliente.h>
#include <classification/ClassificacaoFiscalDetalheFCP.h>
#include <classification/ClassificacaoFiscalDetalheGeracaoFCP.h>
#include <classification/ClassificacaoFiscalDetalheIPICFOP.h>
#include <classification/ClassificacaoFiscalDetalhePISCOFINSCFOP.h>
#include <framework/Lookups.h>
#include <framework/PesquisaGlobal2.h>
#include <module/Module.h>
#include <module/ModuleError.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Database.h>
#include <data/Query.h>
#include <dataui/DataControls.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/NumEdit.h>
#include <ui/ScriptedPrompts.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

#include <algorithm>

using namespace classification;

using namespace formdriving;
using fixtures::named;

namespace {

// This name serves twice in openChild: as the column that finds the parent row and as the
// parameter that ties a child query to it.
const QString kId = QStringLiteral("ID_CLASSIFICACAO_FISCAL");

} // namespace

// Each test gets a new database copy and a new list form from init(). It opens a child list or the
// generation form, hands whenModal a lambda that plays the user, and only then makes the call that
// shows the form, because that call returns after the form has closed. Expected prompts are queued
// in a ScriptedPrompts before the action that raises them. The stored rows are read through
// session_ afterwards, and cleanup() drops pending edits and checks that no transaction is left
// open.
class TestEditores : public QObject {
    Q_OBJECT

    // A fresh copy of the host database for each test; the module's session.
    fixtures::ClassificationDb db_;
    // The zero-rate flag an IPI-by-CFOP editor made here reads and sets.
    classification::EstadoIpi estadoIpi_;
    // Points into db_ and is not owned. init() takes it again after every fresh(), and it is null
    // until the first init(), so scalar(), count() and setUser() cannot be used before then.
    sql::EmbeddedSession *session_ = nullptr;
    // Owns the list form, through which the tests reach the detail form and the generation form.
    // init() builds it and cleanup() destroys it, so pointers and references taken from it must
    // not outlive one test.
    std::unique_ptr<TF_Classificacao_Fiscal> list_;
    // Collects the texts that reach the error handler installed by init(). Tests that expect no
    // error dialog check that it is empty; generationRefusals compares it with the exact message.
    QStringList errors_;

    QVariant scalar(const QString &sql) { return sql::scalar(*session_, sql); }
    // The argument is everything after "from": a table name, with a where clause if needed. It is
    // joined to the statement unescaped, so pass fixed text only.
    int count(const QString &where) {
        return scalar(QStringLiteral("select count(*) from ") + where).toInt();
    }
    // The login travels as a bound parameter of a PL/SQL block run on session_, so the session
    // must exist already.
    void setUser(const QString &login) {
        sql::exec(*session_, QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_USUARIO(:l); END;"),
                  {{QStringLiteral("l"), login}});
    }
    // Finds the database by the module's name at each call instead of going through session_. The
    // result is dereferenced at once, so a database must be registered under that name.
    static bool inTransaction() { return data::Database::find(module::kDataBase)->inTransaction(); }
    // Looks the query up by object name inside the current list form. The reference dies with
    // list_, so take it again in each test instead of keeping it.
    data::Query &lista() { return *named<data::Query>(list_.get(), "Q_Classificacao_Fiscal"); }
    TF_Classificacao_Fiscal_Detalhe &detalhe() { return *list_->detalhe(); }

    // The list on classification id, and a child list of it opened.
    void openChild(int id, data::Query *child) {
        // The parent list is opened only when it is not active yet, so calling this helper several
        // times in one test, as screenshots() does, keeps the list open and merely moves its
        // current row.
        if (!lista().isActive())
            lista().open();
        // A failed check returns from this helper only, not from the test that called it. The
        // child list is then left as it was, and the caller runs on to fail in its own checks.
        QVERIFY(lista().locate(kId, id));
        // The child is closed before its parameter changes, so that open() runs the query for the
        // new id instead of keeping rows read for an earlier one.
        child->close();
        data::Param &p = child->ParamByName(kId);
        // The parameter is typed as a float and given a double, so id 19 is passed as 19.0.
        p.setDataType(data::ParamType::Float);
        p.setValue(double(id));
        child->open();
    }

    // Wraps the detail form's own rule as the callback that the PIS/COFINS and client editors
    // take. It captures this and resolves detalhe() at each call, so it may be used only while
    // list_ is alive.
    RegraNaturezaReceita regra() {
        return [this](const QString &s) { return detalhe().obrigaNaturezaReceitaNTributada(s); };
    }

    // Raw access to the database file, for what the engine does not offer
    // (a trigger that refuses one insert).
    void rawExec(const char *sql) {
        // This is a second connection to the same file, separate from session_. SQLite commits
        // each statement run here by itself, so a trigger made this way is in the file before the
        // form under test starts its inserts.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(db_.file().toUtf8().constData(), &db), SQLITE_OK);
        char *message = nullptr;
        // SQLite allocates the message only on failure. Its text is copied first, then the message
        // is freed and the connection closed, and the result is checked last, because a failed
        // QVERIFY2 returns at once and would skip any release placed after it.
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        const QString text = QString::fromUtf8(message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
        QVERIFY2(rc == SQLITE_OK, qPrintable(text));
    }

private slots:
    // Runs once, before the first test. Both lookup hooks are set before load(), so they are in
    // place for whatever loading the module does with them.
    void initTestCase() {
        module::loadHooks().createLookups = &framework::createLookupDialogs;
        module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
        module::load();
    }

    // Runs before each test and before each data row. The order matters: fresh() first, then
    // session_ from the new copy, then the login, which is sent through session_, and the list
    // form last, so that its construction already finds the user set.
    void init() {
        db_.fresh();
        session_ = &db_.session();
        // DBSync installs the error dialog; the tests read what reaches it.
        ui::setErrorHandler(
            [this](QObject *, const std::exception &e) { errors_ << module::errorText(e); });
        // The fixture object is shared by all tests, so texts gathered by the previous one would
        // otherwise count against this one.
        errors_.clear();
        setUser(QStringLiteral("FISCAL"));
        list_ = std::make_unique<TF_Classificacao_Fiscal>();
    }

    // Qt Test runs this after a failed test too, when the list may still be open or in edit. The
    // edit is cancelled before the cached updates are dropped, and both happen while the form
    // still exists.
    void cleanup() {
        if (lista().isActive()) {
            if (lista().isEditing())
                lista().cancel();
            lista().cancelUpdates();
        }
        // The form goes before the transaction check, so the check also covers anything its
        // destruction does to the database.
        list_.reset();
        QVERIFY(!inTransaction());
    }

    // ---- the FCP generation ----------------------------------------------------------

    // A range whose first two classifications have the state already: only
    // the third gets a row, with an ICMS rate of 0 stored as null; the same
    // run again inserts nothing and still reports success.  Ctrl+S runs it.
    void generationSkipsPresentStates() {
        setUser(QStringLiteral("FISCAL"));
        TF_ClassificacaoFiscalDetalheGeracaoFCP *g = list_->geracaoFcp();
        QVERIFY(g);
        // The global pointer must name the same form object that the list hands out, since code
        // may reach the form either way.
        QCOMPARE(F_ClassificacaoFiscalDetalheGeracaoFCP.data(), g);
        // Taken once, outside the loop. Both runs are compared with before + 1: the first adds the
        // single absent row, and the second must leave the count where it was.
        const int before = count(QStringLiteral("braxo_fis.classificacao_fiscal_fcp"));
        const QString question =
            QStringLiteral("Confirma a inserção da alíquota de FCP para o Estado de \"RJ - Rio de "
                           "Janeiro\" para todos os NCMs "
                           "contidos no intervalo de classificação informado?");
        // Codes 250 to 270 cover ids 15, 16 and 17. On run 0 only 17 lacks an RJ row and gets one;
        // on run 1 all three have it. The question and the success message are expected both
        // times.
        for (int run = 0; run < 2; ++run) {
            ui::ScriptedPrompts boxes;
            // The lambda is registered here but runs only once the form is showing, which the
            // button click further down brings about. A failed check inside it leaves the lambda,
            // not the test function.
            whenModal(g, [&] {
                QVERIFY(g->NO_Delete); // the rights were read before the form showed
                QVERIFY(!g->B_Novo->isVisible());
                QCOMPARE(QApplication::focusWidget(), named<QLineEdit>(g, "dbeClassificacaoIni"));
                QVERIFY(named<QLineEdit>(g, "dbeClassificacaoIni")
                            ->text()
                            .isEmpty()); // emptied at every showing
                typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoIni"), QStringLiteral("250"));
                QCOMPARE(named<QLabel>(g, "lb_ClassificacaoIni")->text(),
                         QStringLiteral("REFRIGERANTE SABOR GUARANÁ, GARRAFA PET DE 2 LITROS"));
                typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoFim"), QStringLiteral("270"));
                // Typed in lower case on purpose: the box must hold RJ, the form in which the
                // state appears in the confirmation text and in the stored rows.
                typeAndLeave(named<QLineEdit>(g, "dbdtUF"), QStringLiteral("rj"));
                QCOMPARE(named<QLineEdit>(g, "dbdtUF")->text(), QStringLiteral("RJ"));
                QCOMPARE(named<QLabel>(g, "lb_NomeEstado")->text(),
                         QStringLiteral("Rio de Janeiro"));
                typeAndLeave(named<ui::NumEdit>(g, "dbeAliquotaFCP"), QStringLiteral("1.5"));
                typeAndLeave(named<ui::NumEdit>(g, "dbeAliquotaICMS"), QStringLiteral("0"));
                // Both prompts are queued before Ctrl+S because they appear while that key is
                // being handled. They are listed in the order in which they must come: the
                // confirmation, then the success message.
                boxes.expect(ui::PromptKind::YesNo, question, ui::Answer::Yes);
                boxes.expect(ui::PromptKind::Information,
                             QStringLiteral("Registros incluídos com sucesso!"));
                // The key is sent to an edit box and not to a button, so what is tested is that
                // the form picks up the shortcut from within its fields.
                QTest::keyClick(named<ui::NumEdit>(g, "dbeAliquotaICMS"), Qt::Key_S,
                                Qt::ControlModifier);
            });
            QTest::mouseClick(named<ui::SpeedButton>(list_.get(), "B_FundoCombatePobreza"),
                              Qt::LeftButton);
            // finished() is asked after the form has closed, so a prompt that was expected but did
            // not come shows here, with problems() giving the details.
            QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
            QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
            QCOMPARE(count(QStringLiteral("braxo_fis.classificacao_fiscal_fcp")), before + 1);
        }
        // Both rates are read as one text, so a single comparison covers them. nvl spells a null
        // out, which keeps the two cases apart: a stored zero would read 1.5|0, while the expected
        // null reads 1.5|null.
        QCOMPARE(
            scalar(QStringLiteral(
                       "select aliquota_fcp || '|' || nvl(to_char(aliquota_icms), 'null') from "
                       "braxo_fis.classificacao_fiscal_fcp where id_classificacao_fiscal = 17 "
                       "and uf = 'RJ'"))
                .toString(),
            QStringLiteral("1.5|null"));
        // the rows already there keep their rates
        QCOMPARE(count(QStringLiteral(
                     "braxo_fis.classificacao_fiscal_fcp where uf = 'RJ' and aliquota_fcp = 2 "
                     "and id_classificacao_fiscal in (15, 16)")),
                 2);
    }

    // Equal range ends: that classification alone; a rate of 0 is accepted
    // and an empty ICMS rate stored as null.  The new-record key does nothing.
    void generationSingleCode() {
        TF_ClassificacaoFiscalDetalheGeracaoFCP *g = list_->geracaoFcp();
        // The range 290 to 290 stands for one classification, id 19, so exactly one row must be
        // added to this count.
        const int before = count(QStringLiteral("braxo_fis.classificacao_fiscal_fcp"));
        ui::ScriptedPrompts boxes;
        whenModal(g, [&] {
            typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoIni"), QStringLiteral("290"));
            typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoFim"), QStringLiteral("290"));
            // Insert is pressed halfway through the input. The form must stay open, and the final
            // count of before + 1 shows that the key added no row of its own.
            QTest::keyClick(named<QLineEdit>(g, "dbeClassificacaoFim"), Qt::Key_Insert);
            QVERIFY(g->isVisible());
            typeAndLeave(named<QLineEdit>(g, "dbdtUF"), QStringLiteral("SP"));
            typeAndLeave(named<ui::NumEdit>(g, "dbeAliquotaFCP"), QStringLiteral("0"));
            // The wording of the question is not given here; generationSkipsPresentStates checks
            // it in full.
            boxes.expect(ui::PromptKind::YesNo, {}, ui::Answer::Yes);
            boxes.expect(ui::PromptKind::Information,
                         QStringLiteral("Registros incluídos com sucesso!"));
            // Saves with the button, where generationSkipsPresentStates uses Ctrl+S, so both ways
            // into the generation are covered.
            QTest::mouseClick(g->B_Grava, Qt::LeftButton);
        });
        QTest::mouseClick(named<ui::SpeedButton>(list_.get(), "B_FundoCombatePobreza"),
                          Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(count(QStringLiteral("braxo_fis.classificacao_fiscal_fcp")), before + 1);
        // The typed FCP rate of 0 is kept as 0, while the ICMS box that was left alone ends up
        // null, hence 0|null. The two rates treat zero differently: generationSkipsPresentStates
        // shows that a typed ICMS rate of 0 becomes null.
        QCOMPARE(
            scalar(QStringLiteral(
                       "select aliquota_fcp || '|' || nvl(to_char(aliquota_icms), 'null') from "
                       "braxo_fis.classificacao_fiscal_fcp where id_classificacao_fiscal = 19 "
                       "and uf = 'SP'"))
                .toString(),
            QStringLiteral("0|null"));
    }

    // What the generation refuses, before any question: each required box,
    // a final code below the initial one, a code that is not an integer
    // (the error dialog), and a code that does not exist (its box emptied).
    void generationRefusals_data() {
        // Each row spoils one input and keeps the others valid, so the warning can come from that
        // input only. The last column names the box that must hold the focus after the refusal.
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("fcp");
        QTest::addColumn<QString>("warning"); // empty: an error dialog
        QTest::addColumn<QString>("focus");

        const QString ini =
            QStringLiteral("O campo \"Código Classificação Inicial\" deve ser preenchido.");
        QTest::newRow("no initial") << ""
                                    << "290"
                                    << "SP"
                                    << "2" << ini << "dbeClassificacaoIni";
        QTest::newRow("no final") << "250"
                                  << ""
                                  << "SP"
                                  << "2"
                                  << "O campo \"Código Classificação Final\" deve ser preenchido."
                                  << "dbeClassificacaoFim";
        // The state is a single space, not an empty text: a box holding only blanks must count as
        // not filled in.
        QTest::newRow("no state") << "250"
                                  << "290"
                                  << " "
                                  << "2"
                                  << "O campo \"UF\" deve ser preenchido."
                                  << "dbdtUF";
        QTest::newRow("no rate") << "250"
                                 << "290"
                                 << "SP"
                                 << ""
                                 << "O campo \"Alíquota FCP\" deve ser preenchido."
                                 << "dbeAliquotaFCP";
        // Both codes exist, so only their order is wrong. Equal codes are not refused, as
        // generationSingleCode shows, although the message speaks of the initial code being
        // smaller.
        QTest::newRow("final below initial") << "290"
                                             << "250"
                                             << "SP"
                                             << "2"
                                             << "O campo \"Código Classificação Inicial\" deve ser "
                                                "menor que o campo \"Código Classificação Final\"."
                                             << "dbeClassificacaoIni";
        // This input reaches the error handler and not a warning box, so the warning column is
        // empty and the focus is not checked for this row.
        QTest::newRow("not an integer") << "29x"
                                        << "290"
                                        << "SP"
                                        << "2"
                                        << ""
                                        << "";
    }

    void generationRefusals() {
        QFETCH(QString, ini);
        QFETCH(QString, fim);
        QFETCH(QString, uf);
        QFETCH(QString, fcp);
        QFETCH(QString, warning);
        QFETCH(QString, focus);
        TF_ClassificacaoFiscalDetalheGeracaoFCP *g = list_->geracaoFcp();
        // Every refusal must leave the table untouched, so this count is compared unchanged at the
        // end.
        const int before = count(QStringLiteral("braxo_fis.classificacao_fiscal_fcp"));
        ui::ScriptedPrompts boxes;
        whenModal(g, [&] {
            // typed without leaving the boxes: Ctrl+S runs no exit check
            named<QLineEdit>(g, "dbeClassificacaoIni")->setText(ini);
            named<QLineEdit>(g, "dbeClassificacaoFim")->setText(fim);
            named<QLineEdit>(g, "dbdtUF")->setText(uf);
            if (!fcp.isEmpty())
                named<ui::NumEdit>(g, "dbeAliquotaFCP")->setValue(fcp.toDouble());
            // setText() moves no focus, so the form is still on the box where it opened. For the
            // rows that expect another box, the focus checked below can therefore only come from
            // the refusal itself.
            QCOMPARE(QApplication::focusWidget(), named<QLineEdit>(g, "dbeClassificacaoIni"));
            if (!warning.isEmpty())
                boxes.expect(ui::PromptKind::Warning, warning);
            QTest::keyClick(named<QLineEdit>(g, "dbeClassificacaoIni"), Qt::Key_S,
                            Qt::ControlModifier);
            QVERIFY(g->isVisible());
            if (warning.isEmpty()) {
                // The whole list is compared, so exactly one error must have been reported,
                // quoting the text as it was typed.
                QCOMPARE(errors_,
                         QStringList{QStringLiteral("'29x' não é um valor inteiro válido")});
            } else {
                QVERIFY(errors_.isEmpty());
                QCOMPARE(QApplication::focusWidget()->objectName(), focus);
            }
            // A refused run keeps the form open, so the lambda must close it; otherwise the click
            // that opened it would not return.
            g->B_Sair->click();
        });
        QTest::mouseClick(named<ui::SpeedButton>(list_.get(), "B_FundoCombatePobreza"),
                          Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(count(QStringLiteral("braxo_fis.classificacao_fiscal_fcp")), before);
    }

    // A code that does not exist disappears from its box with its name,
    // without a message; so does a state.
    void generationUnknownCodes() {
        TF_ClassificacaoFiscalDetalheGeracaoFCP *g = list_->geracaoFcp();
        ui::ScriptedPrompts boxes; // nothing may be asked
        whenModal(g, [&] {
            // A valid code goes in first so that the label holds a name. The unknown code after it
            // then proves that the name is removed, not merely that it was never set.
            typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoIni"), QStringLiteral("250"));
            QVERIFY(!named<QLabel>(g, "lb_ClassificacaoIni")->text().isEmpty());
            typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoIni"), QStringLiteral("9999"));
            QVERIFY(named<QLineEdit>(g, "dbeClassificacaoIni")->text().isEmpty());
            QVERIFY(named<QLabel>(g, "lb_ClassificacaoIni")->text().isEmpty());
            typeAndLeave(named<QLineEdit>(g, "dbdtUF"), QStringLiteral("XX"));
            QVERIFY(named<QLineEdit>(g, "dbdtUF")->text().isEmpty());
            QVERIFY(named<QLabel>(g, "lb_NomeEstado")->text().isEmpty());
            // the lookups: the classification's code, the state's UF
            answerLookup(g, 290);
            // The answer is registered before the click because the lookup is modal: the click
            // returns only once the dialog has been answered.
            named<QToolButton>(g, "B_ClassificacaoFim")->click();
            QCOMPARE(named<QLineEdit>(g, "dbeClassificacaoFim")->text(), QStringLiteral("290"));
            QVERIFY(named<QLabel>(g, "lb_ClassificacaoFim")
                        ->text()
                        .startsWith(QStringLiteral("VINHO TINTO")));
            // Here the row is picked by its UF column and the dialog's own OK button is pressed,
            // so the test shows which value the form takes over from the chosen row.
            onNextModal(g, [](QWidget *w) {
                auto *lookup = qobject_cast<framework::TF_PesquisaGlobal2 *>(w);
                QVERIFY(lookup->Query->locate(QStringLiteral("UF"), QStringLiteral("BA")));
                lookup->B_OK->click();
            });
            named<QToolButton>(g, "b_UF")->click();
            QCOMPARE(named<QLineEdit>(g, "dbdtUF")->text(), QStringLiteral("BA"));
            QCOMPARE(named<QLabel>(g, "lb_NomeEstado")->text(), QStringLiteral("Bahia"));
            g->B_Sair->click();
        });
        QTest::mouseClick(named<ui::SpeedButton>(list_.get(), "B_FundoCombatePobreza"),
                          Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // One insert that the database refuses rolls back the whole run (the
    // rows inserted before it too) and shows the database's message; the
    // form stays open with its inputs.
    void generationRollsBackOnFailure() {
        // SQLite holds schema and table as one quoted name with a dot in it. The trigger fires for
        // id 17, inside the range, after ids 15 and 16 have been tried. RAISE(ABORT) undoes only
        // the failing statement and leaves the transaction open, so the earlier rows vanish only
        // if the generation rolls back itself.
        rawExec(
            "CREATE TRIGGER fcp_recusa BEFORE INSERT ON \"BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP\" "
            "WHEN NEW.ID_CLASSIFICACAO_FISCAL = 17 BEGIN SELECT RAISE(ABORT, 'FCP recusado'); END");
        TF_ClassificacaoFiscalDetalheGeracaoFCP *g = list_->geracaoFcp();
        const int before = count(QStringLiteral("braxo_fis.classificacao_fiscal_fcp"));
        ui::ScriptedPrompts boxes;
        QString shown;
        whenModal(g, [&] {
            typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoIni"), QStringLiteral("250"));
            typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoFim"), QStringLiteral("280"));
            typeAndLeave(named<QLineEdit>(g, "dbdtUF"), QStringLiteral("SP"));
            typeAndLeave(named<ui::NumEdit>(g, "dbeAliquotaFCP"), QStringLiteral("2"));
            boxes.expect(ui::PromptKind::YesNo, {}, ui::Answer::Yes);
            // No text is given for the error box here; its content is checked after the form has
            // closed, through the recorded prompts.
            boxes.expect(ui::PromptKind::Error);
            QTest::mouseClick(g->B_Grava, Qt::LeftButton);
            QVERIFY(g->isVisible());
            // Checked while the form is still open, so the rollback must have happened by the time
            // the error was dismissed and not when the form closes.
            QVERIFY(!inTransaction());
            QCOMPARE(named<QLineEdit>(g, "dbeClassificacaoFim")->text(), QStringLiteral("280"));
            QVERIFY(!named<QProgressBar>(g, "pbGeracao")->isVisible());
            g->B_Sair->click();
        });
        QTest::mouseClick(named<ui::SpeedButton>(list_.get(), "B_FundoCombatePobreza"),
                          Qt::LeftButton);
        // The trigger is removed before the checks that follow, since the first one to fail ends
        // the test.
        rawExec("DROP TRIGGER fcp_recusa");
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // The error is the last prompt recorded. Only a part of its text is looked for, because
        // the trigger's words may be wrapped in a longer database message.
        QVERIFY(boxes.records().last().text.contains(QStringLiteral("FCP recusado")));
        QCOMPARE(count(QStringLiteral("braxo_fis.classificacao_fiscal_fcp")), before);
        // A count equal to the earlier one could hide one row lost and another gained, so the SP
        // rows are counted on their own: there must be none.
        QCOMPARE(count(QStringLiteral("braxo_fis.classificacao_fiscal_fcp where uf = 'SP'")), 0);
    }
    // ---- the IPI-by-CFOP editor ----------------------------------------------------------

    // A new variation: a situation taxed at rate zero fixes "Tributado", greys
    // the type and hides and zeroes the rate; a situation without type lets
    // the user choose, "Isento" and "Outros" hiding and zeroing the rate.
    void ipiTypeOfTaxation() {
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        // The editor works on the detail form's data source and shares estadoIpi_ with this class,
        // so the flag outlives the editor.
        auto *e = new TF_Classificacao_Fiscal_Detalhe_IPI_CFOP(
            named<data::DataSource>(&d, "DS_IPI_CFOP"), &estadoIpi_, &d);
        openChild(19, named<data::Query>(&d, "Q_IPI_CFOP"));
        data::Query &q = *named<data::Query>(&d, "Q_IPI_CFOP");
        // Reads the rate from the dataset and not from its box, because the box is hidden in just
        // those cases where the rate must have been set to zero.
        const auto rate = [&] { return q.fieldByName(QStringLiteral("ALIQUOTA_IPI")).toDouble(); };
        ui::ScriptedPrompts boxes;
        whenModal(e, [&] {
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "dbEdtCFOP"));
            QCOMPARE(named<dataui::DBRadioGroup>(e, "rdTipoTrib")->itemIndex(),
                     1); // the list's default: "Isento"
            QVERIFY(named<dataui::DBRadioGroup>(e, "rdTipoTrib")->isEnabled());
            QVERIFY(!named<QLineEdit>(e, "dbEdtAliquota")->isVisible());
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtCFOP"), QStringLiteral("5102"));
            QCOMPARE(named<dataui::DBLabel>(e, "dbtCFOP")->text(),
                     QStringLiteral("Venda de mercadoria adquirida ou recebida de terceiros"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"), QStringLiteral("51"));
            QCOMPARE(named<dataui::DBLabel>(e, "dbtSituacaoTrib")->text(),
                     QStringLiteral("Saída tributada com alíquota zero"));
            // Situation 51 moves the group from index 1, the default, to index 0 and locks it. The
            // rate stays hidden although the type is "Tributado", since this situation is taxed at
            // zero.
            QCOMPARE(named<dataui::DBRadioGroup>(e, "rdTipoTrib")->itemIndex(), 0);
            QVERIFY(!named<dataui::DBRadioGroup>(e, "rdTipoTrib")->isEnabled());
            QVERIFY(!named<QLineEdit>(e, "dbEdtAliquota")->isVisible() &&
                    !named<QLabel>(e, "lblAliquota")->isVisible());
            QCOMPARE(rate(), 0.0);
            // Situation 99 brings no type of its own. The group is unlocked and stays at index 0,
            // and as the zero-rate case is over, the rate box comes back.
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"), QStringLiteral("99"));
            QVERIFY(named<dataui::DBRadioGroup>(e, "rdTipoTrib")->isEnabled());
            QCOMPARE(named<dataui::DBRadioGroup>(e, "rdTipoTrib")->itemIndex(),
                     0); // a situation without type keeps the row's
            QVERIFY(named<QLineEdit>(e, "dbEdtAliquota")->isVisible() &&
                    named<QLabel>(e, "lblPorcentagem")->isVisible());
            typeAndLeave(named<QLineEdit>(e, "dbEdtAliquota"), QStringLiteral("5.5"));
            QCOMPARE(rate(), 5.5);
            // A rate of 5.5 was entered just before, so reading 0 after choosing "Outros" proves
            // that the value was cleared and not only hidden. The same is done below for "Isento"
            // with 4.5.
            named<dataui::DBRadioGroup>(e, "rdTipoTrib")->button(2)->click();
            QVERIFY(!named<QLineEdit>(e, "dbEdtAliquota")->isVisible());
            QCOMPARE(rate(), 0.0);
            named<dataui::DBRadioGroup>(e, "rdTipoTrib")->button(0)->click();
            QVERIFY(named<QLineEdit>(e, "dbEdtAliquota")->isVisible());
            typeAndLeave(named<QLineEdit>(e, "dbEdtAliquota"), QStringLiteral("4.5"));
            named<dataui::DBRadioGroup>(e, "rdTipoTrib")->button(1)->click();
            QCOMPARE(rate(), 0.0);
            // Going back to "Tributado" shows the rate box again, and the rate is typed anew
            // because "Isento" had set it to zero; the row saved below must carry 4.5.
            named<dataui::DBRadioGroup>(e, "rdTipoTrib")->button(0)->click();
            typeAndLeave(named<QLineEdit>(e, "dbEdtAliquota"), QStringLiteral("4.5"));
            typeAndLeave(named<dataui::DBMemo>(e, "DBMemo1"), QStringLiteral("Venda tributada"));
            QTest::mouseClick(e->B_Grava, Qt::LeftButton);
        });
        // Shows the editor on a new row of the query. Everything in the lambda above happens
        // inside this call.
        e->NovoRegistro(q);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        // The type is stored as a code and not as the index of the button: button 0 is saved as 1.
        // The expected text therefore reads 5102|99|1|4.5 and then the observation.
        QCOMPARE(
            scalar(QStringLiteral(
                       "select codigo_natureza_operacao || '|' || codigo_situacao_ipi || '|' || "
                       "tipo_tributacao_ipi || '|' || aliquota_ipi || '|' || observacao from "
                       "braxo_fis.classificacao_fiscal_cfop where id_classificacao_fiscal = 19"))
                .toString(),
            QStringLiteral("5102|99|1|4.5|Venda tributada"));
        // the list shows the names of the row just entered
        QVERIFY(q.locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5102));
        QCOMPARE(q.fieldByName(QStringLiteral("DESCRICAO_SITUACAO_IPI")).text(),
                 QStringLiteral("Outras saídas"));
    }

    // The code checks of an existing variation: an empty CFOP is accepted
    // (its name cleared), an unknown one refused with a warning, an unknown
    // situation with an error, an empty situation silently; F3 opens each
    // lookup, a cancel changes nothing.
    void ipiCodeChecks() {
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        auto *e = new TF_Classificacao_Fiscal_Detalhe_IPI_CFOP(
            named<data::DataSource>(&d, "DS_IPI_CFOP"), &estadoIpi_, &d);
        openChild(1, named<data::Query>(&d, "Q_IPI_CFOP"));
        data::Query &q = *named<data::Query>(&d, "Q_IPI_CFOP");
        // AlteraRegistro edits the row the query stands on, so the position must be set before the
        // call.
        QVERIFY(q.locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 7101));
        ui::ScriptedPrompts boxes;
        whenModal(e, [&] {
            // the situation of the row (54, "Outros") was checked on showing
            QVERIFY(!named<dataui::DBRadioGroup>(e, "rdTipoTrib")->isEnabled());
            QCOMPARE(named<dataui::DBRadioGroup>(e, "rdTipoTrib")->itemIndex(), 2);
            // Each message is queued just before the input that causes it, which ties it to that
            // input: a warning for CFOP 1234 here, an error for situation 77 further on.
            boxes.expect(ui::PromptKind::Warning,
                         QStringLiteral("Natureza de Operação não encontrada !"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtCFOP"), QStringLiteral("1234"));
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "dbEdtCFOP"));
            // The refused code kept the focus in the box; an empty one lets it move on to the
            // situation. The situation box behaves differently and holds the focus when empty too.
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtCFOP"), QString());
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"));
            QVERIFY(named<dataui::DBLabel>(e, "dbtCFOP")->text().isEmpty());
            boxes.expect(ui::PromptKind::Error,
                         QStringLiteral("Situação Tributária não cadastrada!"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"), QStringLiteral("77"));
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"), QString());
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"));
            // F3 in the situation: every situation offered; a cancel changes nothing
            int offered = 0;
            // A null answer stands for cancelling the dialog, and offered receives the number of
            // rows it showed.
            answerLookup(e, QVariant(), &offered);
            f3(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"));
            QCOMPARE(offered, 14);
            // The box had been emptied by hand just before, so the field must still be null: the
            // cancelled search puts nothing in it.
            QVERIFY(q.fieldByName(QStringLiteral("CODIGO_SITUACAO_IPI")).isNull());
            answerLookup(e, QStringLiteral("50"));
            f3(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"));
            QCOMPARE(named<dataui::DBLabel>(e, "dbtSituacaoTrib")->text(),
                     QStringLiteral("Saída tributada"));
            QCOMPARE(named<dataui::DBRadioGroup>(e, "rdTipoTrib")->itemIndex(), 0);
            // F3 in the CFOP: every CFOP offered, one chosen
            answerLookup(e, 5910, &offered);
            f3(named<dataui::DBEdit>(e, "dbEdtCFOP"));
            // Compared with the whole table, so the lookup must show the CFOPs without any filter.
            QCOMPARE(offered, count(QStringLiteral("braxo_mat.natureza_operacao")));
            QCOMPARE(q.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).toInt(), 5910);
            QCOMPARE(named<dataui::DBLabel>(e, "dbtCFOP")->text(),
                     QStringLiteral("Remessa em bonificação, doação ou brinde"));
            // The row now differs from the stored one, so closing asks whether to save. Answering
            // No must discard the chosen 5910, which the query after the call confirms.
            boxes.expect(ui::PromptKind::YesNoCancel,
                         QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                         ui::Answer::No);
            e->B_Sair->click();
        });
        e->AlteraRegistro(q);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // Looks the row up by its own key and not by the CFOP, so a changed code would be read as
        // such and not as an absent row. It must still be 7101.
        QCOMPARE(
            scalar(QStringLiteral(
                       "select codigo_natureza_operacao from braxo_fis.classificacao_fiscal_cfop "
                       "where id_classificacao_fiscal_cfop = 1"))
                .toInt(),
            7101);
    }

    // ---- the FCP editor ------------------------------------------------------------------

    // A state that does not exist leaves its name empty without a message;
    // F3 returns the UF of the chosen state.
    void fcpEditor() {
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        auto *e = new TF_ClassificacaoFiscalDetalheFCP(
            named<data::DataSource>(&d, "DS_FundoCombatePobreza"), &d);
        openChild(19, named<data::Query>(&d, "Q_FundoCombatePobreza"));
        data::Query &q = *named<data::Query>(&d, "Q_FundoCombatePobreza");
        ui::ScriptedPrompts boxes; // no message but the close question
        whenModal(e, [&] {
            QCOMPARE(QApplication::focusWidget(), named<QLineEdit>(e, "dbdtUF"));
            // The unknown state stays in the field in upper case and the focus moves on to the
            // rate. The generation form differs: there an unknown state is wiped from its box.
            typeAndLeave(named<QLineEdit>(e, "dbdtUF"), QStringLiteral("xx"));
            QCOMPARE(q.fieldByName(QStringLiteral("UF")).text(), QStringLiteral("XX"));
            QVERIFY(q.fieldByName(QStringLiteral("NOME_ESTADO")).text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), named<QWidget>(e, "dbeAliquotaFCP"));
            onNextModal(e, [](QWidget *w) {
                auto *lookup = qobject_cast<framework::TF_PesquisaGlobal2 *>(w);
                QCOMPARE(lookup->ComboBox1->currentIndex(), 0); // the search starts on the name
                QVERIFY(lookup->Query->locate(QStringLiteral("UF"), QStringLiteral("PE")));
                lookup->B_OK->click();
            });
            f3(named<QLineEdit>(e, "dbdtUF"));
            QCOMPARE(q.fieldByName(QStringLiteral("UF")).text(), QStringLiteral("PE"));
            QCOMPARE(named<dataui::DBLabel>(e, "dbt_NomeEstado")->text(),
                     QStringLiteral("Pernambuco"));
            // The boxes are fetched as plain widgets, so this test does not depend on which edit
            // class the form uses for its rates.
            typeAndLeave(named<QWidget>(e, "dbeAliquotaFCP"), QStringLiteral("2"));
            typeAndLeave(named<QWidget>(e, "dbeAliquotaICMS"), QStringLiteral("18"));
            QTest::mouseClick(e->B_Grava, Qt::LeftButton);
        });
        e->NovoRegistro(q);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        // Reading by classification and state together shows that both parts of the new row
        // arrived: the id from the open child list and the UF from the lookup.
        QCOMPARE(scalar(QStringLiteral(
                            "select aliquota_fcp || '|' || aliquota_icms from "
                            "braxo_fis.classificacao_fiscal_fcp where id_classificacao_fiscal = 19 "
                            "and uf = 'PE'"))
                     .toString(),
                 QStringLiteral("2|18"));
    }

    // ---- the PIS/COFINS-by-CFOP twins ----------------------------------------------------

    void pisCofinsCfop_data() {
        // The twin editors run through the same test body, once for each row; only the data
        // source, the class and the table read at the end differ.
        QTest::addColumn<bool>("fisica");
        QTest::newRow("legal person") << false;
        QTest::newRow("natural person") << true;
    }

    // The situation must belong to the CFOP's operation; an exempt exit
    // situation zeroes and greys the rates and asks for a revenue nature of
    // its own; cancelling the observation search clears the observation.
    void pisCofinsCfop() {
        QFETCH(bool, fisica);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        data::DataSource *ds = fisica ? named<data::DataSource>(&d, "ds_CFOP_PIS_COFINS_FISICA")
                                      : named<data::DataSource>(&d, "DS_CFOP_PIS_COFINS");
        // The two classes are different types, so one branch is cast to their common base to give
        // the conditional expression a single type. Everything below uses that base only.
        PisCofinsCfopEditor *e =
            fisica ? static_cast<PisCofinsCfopEditor *>(
                         new TF_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica(ds, regra(), &d))
                   : new TF_ClassificacaoFiscalDetalhePISCOFINSCFOP(ds, regra(), &d);
        // The query is taken from the data source, so each twin works on its own child list
        // without a second choice here.
        data::Query &q = *ds->dataSet();
        openChild(19, &q);
        const QString table = fisica ? QStringLiteral("braxo_fis.classificacao_fiscal_pc_fisica")
                                     : QStringLiteral("braxo_fis.classificacao_fiscal_pc");
        // The rate is a numeric box for the legal person and not for the natural person. That is
        // why the test reaches both rate boxes through QLineEdit.
        QCOMPARE(qobject_cast<ui::NumEdit *>(named<QLineEdit>(e, "dbEdtAliquota")) != nullptr,
                 !fisica);
        ui::ScriptedPrompts boxes;
        whenModal(e, [&] {
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "dbEdtCFOP"));
            QVERIFY(!named<dataui::DBEdit>(e, "DBEdtNatuReceNT")
                         ->isEnabled()); // no situation: no nature
            // without a CFOP the situation list is the one of CFOP 0: empty
            int offered = -1;
            // offered starts at -1, so reading 0 afterwards proves that the dialog was opened and
            // was empty, not that it was never shown.
            answerLookup(e, QVariant(), &offered);
            f3(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"));
            QCOMPARE(offered, 0);
            // leaving the situation box, even empty, by the keyboard sends the
            // focus to the PIS rate; a click on another box wins
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"));
            // Backtab goes backwards, so arriving at the PIS rate shows that the editor chose the
            // target and not the tab order.
            QTest::keyClick(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), named<QLineEdit>(e, "dbEdtAliquota"));
            // Both moves carry the mouse reason, as a click would. The box clicked last must keep
            // the focus and not be overruled by the jump to the PIS rate.
            named<dataui::DBEdit>(e, "dbEdtSituacaoTrib")->setFocus(Qt::MouseFocusReason);
            named<dataui::DBEdit>(e, "dbEdtCFOP")->setFocus(Qt::MouseFocusReason);
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "dbEdtCFOP"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtCFOP"), QStringLiteral("5102"));
            QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
            QCOMPARE(named<dataui::DBLabel>(e, "dbtCFOP")->text(),
                     QStringLiteral("Venda de mercadoria adquirida ou recebida de terceiros"));
            answerLookup(e, QVariant(), &offered);
            f3(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"));
            // CFOP 5102 is an exit, so only the situations marked S may be offered.
            QCOMPARE(offered,
                     count(QStringLiteral(
                         "braxo_fis.situacao_tributaria_pis_cofins where operacao = 'S'")));
            // an entry situation for an exit CFOP
            boxes.expect(ui::PromptKind::Error,
                         QStringLiteral("Situação Tributária não cadastrada!"));
            // Situation 50 exists, but for the other direction, so the message is the one for an
            // unknown code and the focus stays in the box.
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"), QStringLiteral("50"));
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"), QStringLiteral("1"));
            QVERIFY(named<QLineEdit>(e, "dbEdtAliquota")->isEnabled());
            QCOMPARE(QApplication::focusWidget(), named<QLineEdit>(e, "dbEdtAliquota"));
            // Rates other than zero are entered first. Situation 7 must then bring both fields to
            // 0, which would prove nothing if they had been zero before.
            typeAndLeave(named<QLineEdit>(e, "dbEdtAliquota"), QStringLiteral("1.65"));
            typeAndLeave(named<QLineEdit>(e, "DBEdit1"), QStringLiteral("7.6"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"), QStringLiteral("7"));
            QCOMPARE(named<dataui::DBLabel>(e, "dbtSituacaoTrib")->text(),
                     QStringLiteral("Operação Isenta da Contribuição"));
            QVERIFY(!named<QLineEdit>(e, "dbEdtAliquota")->isEnabled() &&
                    !named<QLineEdit>(e, "DBEdit1")->isEnabled());
            QCOMPARE(q.fieldByName(QStringLiteral("ALIQUOTA_PIS")).toDouble(), 0.0);
            QCOMPARE(q.fieldByName(QStringLiteral("ALIQUOTA_COFINS")).toDouble(), 0.0);
            QVERIFY(named<dataui::DBEdit>(e, "DBEdtNatuReceNT")->isEnabled() &&
                    named<QToolButton>(e, "BNatuReceNT")->isEnabled());
            // a nature of another situation is refused
            boxes.expect(ui::PromptKind::Error,
                         QStringLiteral("Natureza Receita Não Tributada Não Cadastrada!"));
            // Code 113 is a real revenue nature, which clientEditor accepts under situation 6, but
            // it does not belong to situation 7. The field must stay null and the focus in the
            // box.
            typeAndLeave(named<dataui::DBEdit>(e, "DBEdtNatuReceNT"), QStringLiteral("113"));
            QVERIFY(q.fieldByName(QStringLiteral("ID_NATUREZA_RECEITA_PIS_COFINS")).isNull());
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "DBEdtNatuReceNT"));
            typeAndLeave(named<dataui::DBEdit>(e, "DBEdtNatuReceNT"), QStringLiteral("102"));
            // The user types the nature's code and the row keeps its id: 102 is stored as 13.
            QCOMPARE(q.fieldByName(QStringLiteral("ID_NATUREZA_RECEITA_PIS_COFINS")).toInt(), 13);
            typeAndLeave(named<dataui::DBEdit>(e, "dbeObservacaoPisCofins"), QStringLiteral("1"));
            QVERIFY(!named<dataui::DBLabel>(e, "dbtObservacaoPisCofins")->text().isEmpty());
            // Here cancelling a search has an effect: it wipes the observation that was typed
            // before. In the IPI editor a cancelled search leaves the row alone.
            answerLookup(e, QVariant());
            f3(named<dataui::DBEdit>(e, "dbeObservacaoPisCofins"));
            QVERIFY(q.fieldByName(QStringLiteral("ID_OBSERVACAO_PIS_COFINS")).isNull());
            QVERIFY(named<dataui::DBLabel>(e, "dbtObservacaoPisCofins")->text().isEmpty());
            answerLookup(e, 2);
            f3(named<dataui::DBEdit>(e, "dbeObservacaoPisCofins"));
            QCOMPARE(q.fieldByName(QStringLiteral("ID_OBSERVACAO_PIS_COFINS")).toInt(), 2);
            // a situation that needs no nature clears the one chosen
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"), QStringLiteral("1"));
            QVERIFY(!named<dataui::DBEdit>(e, "DBEdtNatuReceNT")->isEnabled());
            // The nature is cleared and not just greyed out; otherwise the row could be saved with
            // a nature that its situation does not allow.
            QVERIFY(q.fieldByName(QStringLiteral("ID_NATUREZA_RECEITA_PIS_COFINS")).isNull());
            QVERIFY(named<QLineEdit>(e, "dbEdtAliquota")
                        ->isEnabled()); // enabled again, the rates left at 0
            // Situation 1 removed the nature, so situation and nature are entered again to give
            // the saved row both. The rates are not typed, since situation 7 fixes them at 0.
            typeAndLeave(named<dataui::DBEdit>(e, "dbEdtSituacaoTrib"), QStringLiteral("7"));
            typeAndLeave(named<dataui::DBEdit>(e, "DBEdtNatuReceNT"), QStringLiteral("102"));
            QTest::mouseClick(e->B_Grava, Qt::LeftButton);
        });
        e->NovoRegistro(q);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        // Reads 5102|7|0|0|13|2: the CFOP, the situation, two zeroed rates, the id of nature 102
        // and the observation chosen in the lookup.
        QCOMPARE(
            scalar(
                QStringLiteral(
                    "select codigo_natureza_operacao || '|' || codigo_situacao_pis_cofins || '|' "
                    "|| aliquota_pis || '|' || aliquota_cofins || '|' || "
                    "id_natureza_receita_pis_cofins || '|' || id_observacao_pis_cofins from ") +
                table + QStringLiteral(" where id_classificacao_fiscal = 19"))
                .toString(),
            QStringLiteral("5102|7|0|0|13|2"));
    }

    // ---- the per-client editor ----------------------------------------------------------

    // The client list leaves out the clients already there; a cancelled
    // search clears its field and runs the check; the situation sets the
    // rates and the revenue nature.
    void clientEditor() {
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        auto *e = new TF_ClassificacaoFiscalDetalheCliente(
            named<data::DataSource>(&d, "DS_ClientePisCofins"), regra(), &d);
        openChild(1, named<data::Query>(&d, "Q_ClientePisCofins"));
        data::Query &q = *named<data::Query>(&d, "Q_ClientePisCofins");
        ui::ScriptedPrompts boxes;
        whenModal(e, [&] {
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(e, "dbeCliente"));
            QList<QVariant> offered;
            // The fourth argument collects the values offered and not only their number, because
            // the test needs to know which clients are in the list.
            answerLookup(e, 103, nullptr, &offered);
            f3(named<dataui::DBEdit>(e, "dbeCliente"));
            QVERIFY(!offered.isEmpty());
            // Client 105 already has a row under classification 1 and must be left out, while 103
            // has none and must be offered.
            QVERIFY(std::none_of(offered.begin(), offered.end(),
                                 [](const QVariant &v) { return v.toInt() == 105; }));
            QVERIFY(std::any_of(offered.begin(), offered.end(),
                                [](const QVariant &v) { return v.toInt() == 103; }));
            // The editor keeps both the answer of its last search and the statement it ran; the
            // statement must be limited to classification 1, the one opened above.
            QCOMPARE(e->Result.toInt(), 103);
            QVERIFY(e->SQL.contains(QStringLiteral("= 1")));
            QVERIFY(!named<dataui::DBLabel>(e, "dbtCliente")->text().isEmpty());
            // Cancelling removes client 103, which the search before had put in, together with its
            // name.
            answerLookup(e, QVariant());
            f3(named<dataui::DBEdit>(e, "dbeCliente"));
            QVERIFY(q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).isNull());
            QVERIFY(named<dataui::DBLabel>(e, "dbtCliente")->text().isEmpty());
            // An invalid client is reported as information and not as an error, and the field is
            // emptied. The valid code 103 is then typed, because the earlier choice is gone.
            boxes.expect(ui::PromptKind::Information,
                         QStringLiteral("ATENÇÃO: O cliente informado é inválido!"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbeCliente"), QStringLiteral("999999"));
            QVERIFY(q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).isNull());
            typeAndLeave(named<dataui::DBEdit>(e, "dbeCliente"), QStringLiteral("103"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbeSituacaoTributaria"), QStringLiteral("6"));
            QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
            QVERIFY(!named<dataui::DBEdit>(e, "dbeAliquotaPis")->isEnabled() &&
                    !named<dataui::DBEdit>(e, "dbeAliquotaCofins")->isEnabled());
            QVERIFY(named<dataui::DBEdit>(e, "dbeNaturezaReceita")->isEnabled());
            // Nature 102 is refused under situation 6 although pisCofinsCfop accepts it under
            // situation 7; with 113 it is the other way round. The check therefore depends on the
            // pair, not on the code alone.
            boxes.expect(
                ui::PromptKind::Information,
                QStringLiteral("ATENÇÃO: A Natureza Receita Não Tributada informada é inválida!"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbeNaturezaReceita"), QStringLiteral("102"));
            QVERIFY(q.fieldByName(QStringLiteral("CODIGO_NATUREZA_RECEITA")).isNull());
            typeAndLeave(named<dataui::DBEdit>(e, "dbeNaturezaReceita"), QStringLiteral("113"));
            QVERIFY(named<dataui::DBLabel>(e, "dbtNaturezaReceita")
                        ->text()
                        .startsWith(QStringLiteral("Tabela 4.3.13")));
            // cancelling the situation search clears it: rates enabled, no nature
            answerLookup(e, QVariant());
            f3(named<dataui::DBEdit>(e, "dbeSituacaoTributaria"));
            QVERIFY(named<dataui::DBLabel>(e, "dbtSituacaoTributaria")->text().isEmpty());
            // With no situation there is nothing to fix the rates or to ask for a nature, so the
            // state set by situation 6 is undone: rates open, nature closed and its id null.
            QVERIFY(named<dataui::DBEdit>(e, "dbeAliquotaPis")->isEnabled());
            QVERIFY(!named<dataui::DBEdit>(e, "dbeNaturezaReceita")->isEnabled());
            QVERIFY(q.fieldByName(QStringLiteral("ID_NATUREZA_RECEITA_PIS_COFINS")).isNull());
            // The cancelled search took away situation and nature, so both are entered again
            // before saving.
            typeAndLeave(named<dataui::DBEdit>(e, "dbeSituacaoTributaria"), QStringLiteral("6"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbeNaturezaReceita"), QStringLiteral("113"));
            typeAndLeave(named<dataui::DBEdit>(e, "dbeObsPisCofins"), QStringLiteral("1"));
            QTest::mouseClick(e->B_Grava, Qt::LeftButton);
        });
        e->NovoRegistro(q);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        // Reads 6|0|0|8|1: the situation, both rates at zero though none was typed, nature 113
        // stored as its id 8, and the observation. The row is found by classification and client.
        QCOMPARE(scalar(QStringLiteral(
                            "select codigo_situacao_pis_cofins || '|' || aliquota_pis || '|' || "
                            "aliquota_cofins || '|' || id_natureza_receita_pis_cofins || '|' || "
                            "id_observacao_pis_cofins from braxo_fis.classificacao_fiscal_cliente "
                            "where id_classificacao_fiscal = 1 and codigo_cliente = 103"))
                     .toString(),
                 QStringLiteral("6|0|0|8|1"));
    }

    // Pictures of every editor on an existing row, for a look by eye.
    void screenshots() {
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        // All child lists are opened on classification 16 before any editor is built, so each
        // editor finds its query active.
        for (data::Query *child :
             {named<data::Query>(&d, "Q_IPI_CFOP"), named<data::Query>(&d, "Q_CFOP_PIS_COFINS"),
              named<data::Query>(&d, "Q_CFOP_PIS_COFINS_FISICA"),
              named<data::Query>(&d, "Q_ClientePisCofins"),
              named<data::Query>(&d, "Q_FundoCombatePobreza")})
            openChild(16, child);
        // Describes one picture: the part of its file name, the form, and the query whose current
        // row it shows. A null query marks the generation form, which edits no row.
        struct Shot {
            const char *name;
            framework::DetailForm *form;
            data::Query *query;
        };
        const Shot shots[] = {
            {"ipi_cfop",
             new TF_Classificacao_Fiscal_Detalhe_IPI_CFOP(
                 named<data::DataSource>(&d, "DS_IPI_CFOP"), &estadoIpi_, &d),
             named<data::Query>(&d, "Q_IPI_CFOP")},
            {"pis_cofins_cfop",
             new TF_ClassificacaoFiscalDetalhePISCOFINSCFOP(
                 named<data::DataSource>(&d, "DS_CFOP_PIS_COFINS"), regra(), &d),
             named<data::Query>(&d, "Q_CFOP_PIS_COFINS")},
            {"pis_cofins_cfop_fisica",
             new TF_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica(
                 named<data::DataSource>(&d, "ds_CFOP_PIS_COFINS_FISICA"), regra(), &d),
             named<data::Query>(&d, "Q_CFOP_PIS_COFINS_FISICA")},
            {"cliente",
             new TF_ClassificacaoFiscalDetalheCliente(
                 named<data::DataSource>(&d, "DS_ClientePisCofins"), regra(), &d),
             named<data::Query>(&d, "Q_ClientePisCofins")},
            {"fcp",
             new TF_ClassificacaoFiscalDetalheFCP(
                 named<data::DataSource>(&d, "DS_FundoCombatePobreza"), &d),
             named<data::Query>(&d, "Q_FundoCombatePobreza")},
            {"geracao_fcp", list_->geracaoFcp(), nullptr},
        };
        for (const Shot &shot : shots) {
            ui::ScriptedPrompts boxes;
            whenModal(shot.form, [&] {
                // Handles pending layout and paint events first, so that the picture shows the
                // finished form.
                QApplication::processEvents();
                // Saved beside the test program under the shot's name, for example editor_fcp.png,
                // replacing the picture of an earlier run. Only the saving is checked, not the
                // content.
                QVERIFY(shot.form->grab().save(
                    QCoreApplication::applicationDirPath() +
                    QStringLiteral("/editor_%1.png").arg(QLatin1String(shot.name))));
                shot.form->B_Sair->click();
            });
            // Forms without a query are run directly. The others derive from one of two grid
            // bases, each with its own ConsultaRegistro, so the cast picks the right one. The last
            // branch does not check its cast: a new editor added to the table with a query must
            // derive from one of these two.
            if (!shot.query)
                ui::runModal(shot.form);
            else if (auto *g2 = qobject_cast<framework::TF_DetailGrid2 *>(shot.form))
                g2->ConsultaRegistro(*shot.query);
            else
                qobject_cast<framework::TF_DetailGrid5 *>(shot.form)->ConsultaRegistro(*shot.query);
            QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file and uses Q_OBJECT, so its generated moc code has to be included after it.
QTEST_MAIN(TestEditores)
#include "test_editores.moc"
