// The classification list's record rules and the detail form with its IPI
// page, on a real host database: rules posted directly on the list's query,
// and the form driven as a user meets it (the list's commands, keys, the
// lookup dialog, the database read afterwards).
#include "ClassificationDb.h"
#include "FormDriving.h"
#include "Widgets.h"

#include <classification/ClassificacaoFiscal.h>
#include <classification/ClassificacaoFiscalDetalhe.h>
#include <classification/ClassificacaoFiscalDetalheCliente.h>
#include <classification/ClassificacaoFiscalDetalheFCP.h>
#include <classification/ClassificacaoFiscalDetalhePISCOFINSCFOP.h>
#include <framework/Lookups.h>
#include <framework/PesquisaGlobal2.h>
#include <module/Module.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Database.h>
#include <data/Query.h>
#include <dataui/DBNumEdit.h>
#include <dataui/DataControls.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/ScriptedPrompts.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <ui/PageControl.h>

using classification::TF_Classificacao_Fiscal;
using classification::TF_Classificacao_Fiscal_Detalhe;

using namespace formdriving;
using fixtures::named;

namespace {

// The key column's name serves in two places: locate() searches the list by it, and the
// IPI-by-CFOP query takes its parameter and reads its key field under the same name.
const QString kId = QStringLiteral("ID_CLASSIFICACAO_FISCAL");

} // namespace

// Each test gets its own database, list and detail form from init() and gives them back in
// cleanup(). Rule tests go through post() or post a query themselves. Form tests hand their steps
// to whenModal() first, then call what opens the form, and check the database and the prompts once
// that call has returned. Prompts are queued in a ScriptedPrompts object before the action that
// raises them, and finished() tells at the end whether the questions and the queue agreed.
class TestClassificacaoDetalhe : public QObject {
    Q_OBJECT

    // A fresh copy of the host database for each test; the module's session.
    fixtures::ClassificationDb db_;
    // Not owned. init() points it at db_'s session after each fresh(), so it must not be used
    // before that or kept from one test to the next.
    sql::EmbeddedSession *session_ = nullptr;
    // Built anew by init() and reset by cleanup(). The references that lista(), detalhe() and
    // field() hand out come from this object, so they belong to one test only.
    std::unique_ptr<TF_Classificacao_Fiscal> list_;
    // Both lists are filled by the handler that init() installs and cleared there too. Tests that
    // expect a clean save end by checking that errors_ is empty; refusedByTheDatabase() reads
    // errorCodes_ instead.
    QList<int> errorCodes_;
    QStringList errors_;

    // A null id means that the statement has no parameter, so such a statement may not contain
    // :id. With an id, the one placeholder :id is bound to it, which is how the tests read back a
    // record whose key was only known at run time.
    QVariant scalar(const QString &sql, const QVariant &id = {}) {
        if (id.isNull())
            return sql::scalar(*session_, sql);
        return sql::scalar(*session_, sql, {{QStringLiteral("id"), id}});
    }
    // Tells the database who is working, which decides the rights. init() sets FISCAL before it
    // builds the list; a test that needs other rights calls this again as its first step, before
    // the form is opened.
    void setUser(const QString &login) {
        sql::exec(*session_, QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_USUARIO(:l); END;"),
                  {{QStringLiteral("l"), login}});
    }
    // Asks the database object registered under the module's name, not session_, so it tells what
    // the module itself has open. It is used after a refused save and at the end of each test.
    static bool inTransaction() { return data::Database::find(module::kDataBase)->inTransaction(); }
    // Looks the query up by name at each call and dereferences the result, so list_ must exist: it
    // may be called from init() on and until the reset in cleanup().
    data::Query &lista() { return *named<data::Query>(list_.get(), "Q_Classificacao_Fiscal"); }
    TF_Classificacao_Fiscal_Detalhe &detalhe() { return *list_->detalhe(); }
    // Gives the field of the list's current record. The form's controls edit this same query, so a
    // test can type in a box and read the unsaved value here.
    data::Field &field(const char *name) { return lista().fieldByName(QString::fromLatin1(name)); }

    // Opens the query on demand. Tests that change the table with SQL close the list first and
    // rely on this to read the new values. QVERIFY leaves only this helper when the id is missing;
    // the failure is recorded and control goes back to the calling test.
    void locate(int id) {
        if (!lista().isActive())
            lista().open();
        QVERIFY(lista().locate(kId, id));
    }

    // Posts the record after setting the values; true when the rules accepted it.
    bool post(const QList<std::pair<const char *, QVariant>> &values) {
        // A refused post is not cancelled here: the record stays in edit with the values set so
        // far. The caller either cancels it or calls post() again, perhaps with an empty list, to
        // try the same record once more.
        lista().edit();
        for (const auto &[name, value] : values)
            field(name).setValue(value);
        // Abort is how the record rules stop a post after they have shown their message. Any other
        // exception is not taken for a refusal and leaves the helper.
        try {
            lista().post();
            return true;
        } catch (const data::Abort &) {
            return false;
        }
    }

private slots:
    // Qt Test runs this once, before the first test. The two lookup hooks are set before
    // module::load(), so that they are in place when the module loads.
    void initTestCase() {
        module::loadHooks().createLookups = &framework::createLookupDialogs;
        module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
        module::load();
    }

    // Qt Test runs this before each test and before each row of a data-driven test, so the eleven
    // rows of recordRules() each start from a fresh database. The order matters: the session comes
    // from the fresh database, the user is set through that session, and the list is built last.
    void init() {
        db_.fresh();
        session_ = &db_.session();
        // DBSync installs the error dialog; the tests read what reaches it.
        ui::setErrorHandler([this](QObject *, const std::exception &e) {
            errors_ << QString::fromUtf8(e.what());
            // The cast gives null for an exception that did not come from the database. Its text
            // is still in errors_, so errorCodes_ can be the shorter of the two lists.
            if (auto *oracle = dynamic_cast<const sql::Error *>(&e))
                errorCodes_ << oracle->code();
        });
        // Cleared before the list is built, so an error raised while it is being built counts for
        // this test.
        errorCodes_.clear();
        errors_.clear();
        setUser(QStringLiteral("FISCAL"));
        list_ = std::make_unique<TF_Classificacao_Fiscal>();
    }

    // Qt Test runs this after each test, failed ones included, so the list may still be in edit
    // here. The open record is cancelled first and the cached changes are dropped after it, so
    // that the list is destroyed with nothing left to save.
    void cleanup() {
        if (lista().isActive()) {
            if (lista().isEditing())
                lista().cancel();
            lista().cancelUpdates();
        }
        list_.reset();
        // Checked after the list is gone: a test that left a transaction open on the module's
        // database fails here, even if its own checks passed.
        QVERIFY(!inTransaction());
    }

    // ---- record rules ------------------------------------------------------------------

    void recordRules_data() {
        // Each row sets one column of record 19 and names the message that must refuse it. The
        // digits count and the dots do not: "2204.21.00" has eight and passes, "2204.21" has six
        // and "2204.21.001" has nine, and both are refused.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message"); // empty: accepted

        const QString ncmMissing =
            QStringLiteral("Por favor informe o código NCM da Classificação Fiscal!");
        const QString ncmLength =
            QStringLiteral("Código NCM inválido, é necessário informar 8 ou 2 dígitos!");
        const QString cestLength =
            QStringLiteral("Código CEST inválido, é necessário informar 7 dígitos!");
        QTest::newRow("ncm 8 with dots") << "CODIGO_NCM" << QVariant("2204.21.00") << QString();
        QTest::newRow("ncm 8 plain") << "CODIGO_NCM" << QVariant("22042100") << QString();
        QTest::newRow("ncm chapter") << "CODIGO_NCM" << QVariant("22") << QString();
        QTest::newRow("ncm 6") << "CODIGO_NCM" << QVariant("220421") << ncmLength;
        QTest::newRow("ncm 6 with dots") << "CODIGO_NCM" << QVariant("2204.21") << ncmLength;
        QTest::newRow("ncm 9") << "CODIGO_NCM" << QVariant("2204.21.001") << ncmLength;
        // An empty NCM has a message of its own, not the one about the length. An empty CEST, in
        // the next row, is accepted, so its length rule applies only when something was entered.
        QTest::newRow("ncm empty") << "CODIGO_NCM" << QVariant() << ncmMissing;
        QTest::newRow("cest empty") << "CODIGO_CEST" << QVariant() << QString();
        QTest::newRow("cest 7 with dots") << "CODIGO_CEST" << QVariant("03.021.00") << QString();
        QTest::newRow("cest 7 plain") << "CODIGO_CEST" << QVariant("0302100") << QString();
        QTest::newRow("cest 6") << "CODIGO_CEST" << QVariant("030210") << cestLength;
    }

    // Runs one value through post() and compares three things: the message shown, the answer of
    // post() and the state the list is left in.
    void recordRules() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        locate(19);
        ui::ScriptedPrompts boxes;
        // For an accepted value nothing is queued, so finished() below also verifies that the rule
        // kept quiet.
        if (!message.isEmpty())
            boxes.expect(ui::PromptKind::Error, message);
        const bool posted = post({{column.toLatin1().constData(), value}});
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(posted, message.isEmpty());
        // A refused record stays in Edit, which lets the user correct it. An accepted one returns
        // to Browse although nothing has been written yet.
        QCOMPARE(lista().state(), posted ? data::DataSetState::Browse : data::DataSetState::Edit);
        // posting only caches: the database still has the record as it was
        QCOMPARE(scalar(QStringLiteral("select codigo_ncm from braxo_fis.classificacao_fiscal "
                                       "where id_classificacao_fiscal = 19"))
                     .toString(),
                 QStringLiteral("2204.21.00"));
    }

    // Only a period with both ends set and the end earlier than the start is refused. The first
    // row misses by a single day and the second has equal ends, so together they pin the limit; a
    // period with one end open passes whichever end it is.
    void validity_data() {
        QTest::addColumn<QVariant>("inicio");
        QTest::addColumn<QVariant>("fim");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("end before start")
            << QVariant(QDate(2024, 1, 1)) << QVariant(QDate(2023, 12, 31)) << false;
        QTest::newRow("equal") << QVariant(QDate(2024, 1, 1)) << QVariant(QDate(2024, 1, 1))
                               << true;
        QTest::newRow("start without end") << QVariant(QDate(2024, 1, 1)) << QVariant() << true;
        QTest::newRow("end without start") << QVariant() << QVariant(QDate(2023, 12, 31)) << true;
    }

    // Both dates go into one post(), so the rule compares the two values of the row and not a new
    // date with one already stored in record 19.
    void validity() {
        QFETCH(QVariant, inicio);
        QFETCH(QVariant, fim);
        QFETCH(bool, accepted);
        locate(19);
        ui::ScriptedPrompts boxes;
        if (!accepted)
            boxes.expect(ui::PromptKind::Error,
                         QStringLiteral("ATENÇÃO: Data de vigência inicial maior que a data de "
                                        "vigência final. Por favor Verifique"));
        QCOMPARE(post({{"INICIO_VIGENCIA", inicio}, {"FIM_VIGENCIA", fim}}), accepted);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // The revenue nature: required by an exempt output situation, and it must
    // belong to the situation of its kind of buyer.
    void revenueNature() {
        locate(34); // legal and natural person: situation 8 with nature 14
        const QString required =
            QStringLiteral("Para Situação Tributária de PIS/Cofins de Saída \"Tributada com "
                           "alíquota Zero\" ou \"Isenta\"  é "
                           "obrigatório informar a Natureza Receita Não Tributada!");
        {
            // Each refusal has its own block and its own prompts, so finished() speaks for one
            // post() alone. Here only the nature is emptied; the stored situation 8 stays and
            // makes it required.
            ui::ScriptedPrompts boxes;
            boxes.expect(ui::PromptKind::Warning, required);
            QVERIFY(!post({{"CODIGO_NATUREZA_RECEITA", QVariant()}}));
            QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        }
        // Puts the stored nature 14 back. Without it the next post would still have an empty
        // nature and meet the first message again, not the one about a nature of another
        // situation.
        lista().cancel();
        {
            // nature 14 belongs to situation 8, not to 7
            ui::ScriptedPrompts boxes;
            boxes.expect(
                ui::PromptKind::Error,
                QStringLiteral(
                    "ATENÇÃO: O código de Natureza Receita Não Tributada não pertence a Situação "
                    "Tributária de PIS/COFINS informada. Por favor Verifique"));
            // The first page is selected beforehand so that the jump can be seen: the refusal has
            // to bring page 1 and, within it, the page for legal persons to the front.
            named<ui::PageControl>(&detalhe(), "pgcImpostos")->setCurrentIndex(0);
            QVERIFY(!post({{"CODIGO_SITUACAO_PIS_COFINS", 7}}));
            QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
            QCOMPARE(named<ui::PageControl>(&detalhe(), "pgcImpostos")->currentIndex(), 1);
            QCOMPARE(named<ui::PageControl>(&detalhe(), "pgcPisCofins")->currentWidget(),
                     named<QWidget>(&detalhe(), "tbsPessoaJuridica"));
        }
        // Restores situation 8 for legal persons, so that in the next block the situation for
        // natural persons is the only wrong value.
        lista().cancel();
        {
            ui::ScriptedPrompts boxes;
            boxes.expect(
                ui::PromptKind::Error,
                QStringLiteral(
                    "ATENÇÃO: O código de Natureza Receita Não Tributada não pertence a Situação "
                    "Tributária de PIS/COFINS(Consumidor Final/Pessoa Física) informada. Por "
                    "favor Verifique"));
            // The previous block left the page for legal persons in front, so the check below
            // holds only if this refusal changed to the page for natural persons.
            QVERIFY(!post({{"CODIGO_SITUACAO_PC_FISICA", 7}}));
            QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
            QCOMPARE(named<ui::PageControl>(&detalhe(), "pgcPisCofins")->currentWidget(),
                     named<QWidget>(&detalhe(), "tbsPessoaFisica"));
        }
    }

    // A pending IPI-by-CFOP row is posted before the classification, and its
    // refusal stops the classification.
    void pendingCfopRowFirst() {
        locate(1); // CFOPs 5109 and 7101
        data::Query &cfop = *named<data::Query>(&detalhe(), "Q_IPI_CFOP");
        // The form is not shown in this test, so the test itself supplies the key and opens the
        // query that hangs on the classification.
        cfop.ParamByName(kId).setAsFloat(1);
        cfop.open();
        QCOMPARE(cfop.rowCount(), 2);
        // The new row already has its key, 1, and type 2 before the test sets anything; the two
        // checks below fix these defaults.
        cfop.append();
        QCOMPARE(cfop.fieldByName(kId).toInt(), 1);
        QCOMPARE(cfop.fieldByName(QStringLiteral("TIPO_TRIBUTACAO_IPI")).toInt(), 2);
        cfop.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).setValue(5109);
        // A rate of 5 on a row of type 2 is deliberate input: the post must bring it down to 0,
        // which is checked once the row has been accepted.
        cfop.fieldByName(QStringLiteral("ALIQUOTA_IPI")).setValue(5);
        {
            ui::ScriptedPrompts boxes;
            boxes.expect(ui::PromptKind::Error,
                         QStringLiteral("ATENÇÃO: CFOP já Cadastrado. Por favor Verifique"));
            // The list is posted, not the row. The prompt about the CFOP can therefore only come
            // from the pending row being posted along with the classification; 5109 is already
            // there.
            QVERIFY(!post({{"DESCRICAO", QStringLiteral("Alterada")}}));
            QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        }
        // After the refusal both datasets are still where the user left them, the row in Insert
        // and the classification in Edit, so neither loses its values.
        QCOMPARE(cfop.state(), data::DataSetState::Insert);
        QCOMPARE(lista().state(), data::DataSetState::Edit);
        // Only the CFOP is corrected. The other values of the row and the changed description are
        // still in place from the refused attempt.
        cfop.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).setValue(5102);
        {
            ui::ScriptedPrompts boxes;
            // No value is passed, yet "Alterada" is accepted now: it was set by the refused post()
            // and stayed in the record. The empty prompt queue shows that the second attempt asks
            // nothing.
            QVERIFY(post({}));
            QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        }
        QCOMPARE(cfop.state(), data::DataSetState::Browse);
        // The row has been accepted but not written; it waits in the query's cache. cleanup()
        // drops only the list's own changes, so this test has to drop these itself before it
        // closes the query.
        QVERIFY(cfop.updatesPending());
        QCOMPARE(cfop.fieldByName(QStringLiteral("DESCRICAO_TIPO_TRIBUTACAO_IPI")).text(),
                 QStringLiteral("(2) Isento"));
        QCOMPARE(cfop.fieldByName(QStringLiteral("ALIQUOTA_IPI")).toDouble(),
                 0.0); // exempt: rate 0
        // The test set DESCRICAO, not this field, so the value shows that the reduced description
        // follows the full one.
        QCOMPARE(field("DESCRICAO_REDUZIDA").text(), QStringLiteral("Alterada"));
        cfop.cancelUpdates();
        cfop.close();
    }

    // The IPI-by-CFOP row checks: a CFOP twice in one classification is
    // refused; changing a row without changing its CFOP is accepted.
    void cfopRowChecks() {
        // This test posts the rows of the CFOP query directly and leaves the classification alone,
        // so what is refused or accepted here is the row check by itself.
        locate(1);
        data::Query &cfop = *named<data::Query>(&detalhe(), "Q_IPI_CFOP");
        cfop.ParamByName(kId).setAsFloat(1);
        cfop.open();
        QVERIFY(cfop.locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5109));
        // One set of prompts covers both posts. Nothing is queued for the first one, so a message
        // there would make the test fail although the post went through.
        ui::ScriptedPrompts boxes;
        cfop.edit();
        // With type 1 the row keeps its rate of 4.5. In pendingCfopRowFirst() a rate on a row of
        // type 2 became 0, so the two tests together show that the type decides.
        cfop.fieldByName(QStringLiteral("TIPO_TRIBUTACAO_IPI")).setValue(1);
        cfop.fieldByName(QStringLiteral("ALIQUOTA_IPI")).setValue(4.5);
        cfop.post();
        QCOMPARE(cfop.fieldByName(QStringLiteral("DESCRICAO_TIPO_TRIBUTACAO_IPI")).text(),
                 QStringLiteral("(1) Tributado"));
        QCOMPARE(cfop.fieldByName(QStringLiteral("ALIQUOTA_IPI")).toDouble(), 4.5);
        // The same row is now moved from 5109 to 7101, which the classification's other row
        // already has. This time the CFOP changes, so the search for a duplicate must find it.
        cfop.edit();
        cfop.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).setValue(7101);
        boxes.expect(ui::PromptKind::Error,
                     QStringLiteral("ATENÇÃO: CFOP já Cadastrado. Por favor Verifique"));
        // Without the helper post() nothing catches the Abort, so the exception itself is
        // expected. The row stays in edit after it and is cancelled below.
        QVERIFY_THROWS_EXCEPTION(data::Abort, cfop.post());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        cfop.cancel();
        cfop.cancelUpdates();
        cfop.close();
    }

    // ---- the form ----------------------------------------------------------------------

    // The IPI situation decides the type of taxation and the rate.
    void ipiSituation_data() {
        // "item" is the position in the radio group, counted from 0, while the stored type is one
        // higher: item 1 is type 2. "radioEnabled" is true only where the code leaves the type to
        // the user.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("radioEnabled");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("rateShown");
        QTest::addColumn<double>("rate");
        QTest::newRow("exempt, type 2") << "52" << false << 1 << false << 0.0;
        // The type is item 0, as for "50", and still the rate is hidden and 0. The situation
        // itself decides about the rate here; the selected type alone does not.
        QTest::newRow("taxed at zero") << "51" << false << 0 << false << 0.0;
        QTest::newRow("taxed") << "50" << false << 0 << true << 6.5;
        // "99" fixes no type, so the radio group opens up while item 0 and the rate of 6.5 stay as
        // record 19 had them.
        QTest::newRow("without type") << "99" << true << 0 << true << 6.5;
    }

    void ipiSituation() {
        QFETCH(QString, code);
        QFETCH(bool, radioEnabled);
        QFETCH(int, item);
        QFETCH(bool, rateShown);
        QFETCH(double, rate);
        locate(19); // situation 50, taxed at 6.5 %
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        // The steps are registered here and run while AlteraRegistro() below shows the form. They
        // capture by reference, which works because this function does not return before they are
        // done.
        whenModal(&d, [&] {
            // These checks fix the starting point: focus in the first box, the IPI page in front
            // and the rate visible. Only because the rate is visible now does its absence later
            // say something about the typed code.
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(&d, "DBEdit2"));
            QCOMPARE(named<ui::PageControl>(&d, "pgcImpostos")->currentWidget(),
                     named<QWidget>(&d, "TSIpi"));
            QVERIFY(named<dataui::DBNumEdit>(&d, "DBNumEdit1")->isVisible());
            // The code is examined when the box is left, so it must be typed and left, not just
            // typed. The focus moving on shows that it was accepted; a refused code keeps the
            // focus, as unknownIpiSituation() shows.
            typeAndLeave(named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"), code);
            QVERIFY(QApplication::focusWidget() != named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"));
            QCOMPARE(named<dataui::DBRadioGroup>(&d, "cxDBRadioGroup1")->isEnabled(), radioEnabled);
            QCOMPARE(named<dataui::DBRadioGroup>(&d, "cxDBRadioGroup1")->itemIndex(), item);
            QCOMPARE(named<dataui::DBNumEdit>(&d, "DBNumEdit1")->isVisible(), rateShown);
            QCOMPARE(named<QLabel>(&d, "lblAliquota")->isVisible(), rateShown);
            QCOMPARE(field("ALIQUOTA_IPI").toDouble(), rate);
            QVERIFY(!field("DESCRICAO_SITUACAO_IPI").text().isEmpty());
            // Runs for "99" alone. Button 2 is the third type, which hides the rate and sets it to
            // 0; going back to button 0 makes the rate visible again.
            if (radioEnabled) {
                // the user's choice drives the rate
                QTest::mouseClick(named<dataui::DBRadioGroup>(&d, "cxDBRadioGroup1")->button(2),
                                  Qt::LeftButton);
                QVERIFY(!named<dataui::DBNumEdit>(&d, "DBNumEdit1")->isVisible());
                QCOMPARE(field("ALIQUOTA_IPI").toDouble(), 0.0);
                QCOMPARE(field("CODIGO_TIPO_TRIBUTACAO").toInt(), 3);
                QTest::mouseClick(named<dataui::DBRadioGroup>(&d, "cxDBRadioGroup1")->button(0),
                                  Qt::LeftButton);
                QVERIFY(named<dataui::DBNumEdit>(&d, "DBNumEdit1")->isVisible());
            }
            // Retyping "50" leaves the record as it was, so closing asks nothing. The other codes
            // have changed it, and the question is answered with No so that nothing is saved.
            if (code != QLatin1String("50"))
                boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // Two of the rows set the rate to 0 in the form. The table still has 6.5, so answering No
        // discarded the change.
        QCOMPARE(scalar(QStringLiteral("select aliquota_ipi from braxo_fis.classificacao_fiscal "
                                       "where id_classificacao_fiscal = 19"))
                     .toDouble(),
                 6.5);
    }

    // Two ways of being refused in the same box, one with a message and one without. In both the
    // focus has to stay, so that the user cannot get past the box.
    void unknownIpiSituation() {
        locate(19);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            boxes.expect(ui::PromptKind::Error,
                         QStringLiteral("Situação Tributária não cadastrada!"));
            typeAndLeave(named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"), QStringLiteral("77"));
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"));
            // an empty code is refused without a message
            named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib")->selectAll();
            QTest::keyClick(named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"), Qt::Key_Backspace);
            QTest::keyClick(named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"), Qt::Key_Tab);
            // The backspace has really emptied the field, so the refusal that follows is about an
            // empty code and not about the 77 typed before. No prompt is queued for it, so a
            // message here would show up in finished().
            QVERIFY(field("CODIGO_SITUACAO_IPI").isNull());
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"));
            // The field was emptied and the stored 50 is gone from the record, so closing asks
            // whether to save; No throws the change away.
            boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // F3 in the IPI situation opens the lookup of every situation; a chosen
    // row is checked like a typed code, a cancel changes nothing.
    void ipiSituationLookup() {
        locate(19);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib")->setFocus();
            // Stays 0 unless the lookup opens and its steps run, so the comparison after the key
            // press also proves that F3 opened it.
            int offered = 0;
            // Must be registered before the key press: the lookup opens and closes inside
            // keyClick(), which returns only when the dialog is gone.
            onNextModal(&d, [&](QWidget *w) {
                auto *lookup = qobject_cast<framework::TF_PesquisaGlobal2 *>(w);
                QVERIFY(lookup);
                offered = lookup->Query->rowCount();
                ui::setModalResult(w, ui::mrCancel);
            });
            QTest::keyClick(named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"), Qt::Key_F3);
            QCOMPARE(offered, 14);
            // After the cancelled lookup the record still has its own code. The CEST lookup
            // behaves differently: there a cancel empties the field, as cestLookup() checks.
            QCOMPARE(field("CODIGO_SITUACAO_IPI").text(), QStringLiteral("50"));
            // The second lookup is answered with a choice. The row is found through the query's
            // first column, whatever its name, and the OK button takes the row the query stands
            // on.
            onNextModal(&d, [&](QWidget *w) {
                auto *lookup = qobject_cast<framework::TF_PesquisaGlobal2 *>(w);
                QVERIFY(
                    lookup->Query->locate(lookup->Query->field(0).name(), QStringLiteral("52")));
                lookup->B_OK->click();
            });
            QTest::keyClick(named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"), Qt::Key_F3);
            QCOMPARE(field("CODIGO_SITUACAO_IPI").text(), QStringLiteral("52"));
            QCOMPARE(field("DESCRICAO_SITUACAO_IPI").text(), QStringLiteral("Saída isenta"));
            // These are the results that ipiSituation() expects for a typed "52": radio group
            // greyed at item 1 and no rate. The lookup thus goes through the same check as the
            // keyboard.
            QVERIFY(!named<dataui::DBRadioGroup>(&d, "cxDBRadioGroup1")->isEnabled());
            QCOMPARE(named<dataui::DBRadioGroup>(&d, "cxDBRadioGroup1")->itemIndex(), 1);
            QVERIFY(!named<dataui::DBNumEdit>(&d, "DBNumEdit1")->isVisible());
            boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // Leaving an empty IPI situation is refused, and so is a page change
    // asked for while the focus is there.
    void pageChangeWhileRefused() {
        // The box is emptied and never left by key; only the click on another tab tries to take
        // the focus away. That makes the page change itself the thing under test.
        locate(19);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            QTabBar *tabs = named<ui::PageControl>(&d, "pgcImpostos")->tabBar();
            named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib")->setFocus(Qt::MouseFocusReason);
            named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib")->selectAll();
            QTest::keyClick(named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"), Qt::Key_Backspace);
            // The click goes to the tab bar, in its own coordinates, at the middle of the second
            // tab. Selecting the page from code would not take the path of a user's click.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            QCOMPARE(named<ui::PageControl>(&d, "pgcImpostos")->currentWidget(),
                     named<QWidget>(&d, "TSIpi"));
            QCOMPARE(QApplication::focusWidget(), named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"));
            // Now a known code is typed, again without leaving the box. The second click has to do
            // both: have the code accepted and change the page.
            QTest::keyClicks(named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"), QStringLiteral("52"));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            QCOMPARE(named<ui::PageControl>(&d, "pgcImpostos")->currentIndex(), 1);
            // The group is greyed because "52" fixes the type. That proves the code was examined
            // on the way to the other page and not skipped by the click.
            QVERIFY(!named<dataui::DBRadioGroup>(&d, "cxDBRadioGroup1")->isEnabled());
            boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // The lists' keys win while the focus is in them: Insert in the
    // suspended clients adds a client, not a new classification.
    void listKeys() {
        locate(1);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            named<ui::PageControl>(&d, "pgcImpostos")
                ->setCurrentWidget(named<QWidget>(&d, "TSIpi"));
            named<dataui::Grid>(&d, "DBGrid1")->setFocus(Qt::MouseFocusReason);
            // Becomes true only if a dialog opens and it is the lookup, so a new classification or
            // no dialog at all would fail the check below.
            bool lookupOpened = false;
            onNextModal(&d, [&](QWidget *w) {
                lookupOpened = qobject_cast<framework::TF_PesquisaGlobal2 *>(w) != nullptr;
                // Cancelled, so no client is added and the form can be closed later without a
                // question.
                ui::setModalResult(w, ui::mrCancel);
            });
            QTest::keyClick(named<dataui::Grid>(&d, "DBGrid1"), Qt::Key_Insert);
            QVERIFY(lookupOpened);
            // If the form had taken the Insert key, the list would be in Insert with another id.
            // It is still editing record 1, so the key went to the grid.
            QCOMPARE(lista().state(), data::DataSetState::Edit);
            QCOMPARE(field("ID_CLASSIFICACAO_FISCAL").toInt(), 1);
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // The Overview's request: the user changes the NCM of a classification
    // in the list and saves; the list shows the changed row without a new read.
    void changeNcmThroughTheList() {
        // The list has to be visible on screen, because the form is opened with a double click on
        // one of its cells.
        list_->show();
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
        locate(19);
        // The position and the number of rows are noted before the change. Afterwards the same row
        // must show the new values and the count must be equal, which rules out an added or moved
        // row.
        const int row = lista().currentRow();
        const int rows = lista().rowCount();
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        const QString description =
            QStringLiteral("Vinho tinto seco Cabernet Sauvignon, garrafa de 750 ml - safra 2024");
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            // Letters are dropped while typing and dots are kept: from "2204.x21.1a0" there
            // remains "2204.21.10". That is a valid NCM of eight digits, so the box can be left.
            typeAndLeave(named<dataui::DBEdit>(&d, "DBEdit3"), QStringLiteral("2204.x21.1a0"));
            QCOMPARE(named<dataui::DBEdit>(&d, "DBEdit3")->text(), QStringLiteral("2204.21.10"));
            typeAndLeave(d.findChild<QWidget *>(QStringLiteral("DBMemo1")), description);
            named<dataui::DBEdit>(&d, "DBEdit3")->setFocus();
            // Edits the end as a user would: "2204.21.10" loses its last digit and becomes
            // "2204.21.1", and the typed 2 makes it "2204.21.12". The changed value is not left
            // with Tab; the click on the save button follows at once.
            QTest::keyClick(named<dataui::DBEdit>(&d, "DBEdit3"), Qt::Key_End);
            QTest::keyClick(named<dataui::DBEdit>(&d, "DBEdit3"), Qt::Key_Backspace);
            QTest::keyClicks(named<dataui::DBEdit>(&d, "DBEdit3"), QStringLiteral("2"));
            // No step closes the form: a successful save ends it, and the double click that opened
            // it then returns.
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        dataui::Grid *grid = named<dataui::Grid>(list_.get(), "DBGrid1");
        // Cell positions are relative to the viewport of the grid, so the double click below goes
        // to the viewport and not to the grid itself.
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QCOMPARE(
            scalar(QStringLiteral(
                       "select codigo_ncm || ' ' || descricao from braxo_fis.classificacao_fiscal "
                       "where id_classificacao_fiscal = 19"))
                .toString(),
            QStringLiteral("2204.21.12 ") + description);
        QCOMPARE(lista().state(), data::DataSetState::Browse);
        // Nothing is left waiting in the cache, and the grid cells below come from the list as it
        // stands; no close and open lies between the save and these checks.
        QVERIFY(!lista().updatesPending());
        QCOMPARE(lista().rowCount(), rows);
        // Columns 2 and 3 of the grid show the NCM and the description, in the row noted before
        // the form was opened.
        QCOMPARE(grid->model()->index(row, 2).data().toString(), QStringLiteral("2204.21.12"));
        QCOMPARE(grid->model()->index(row, 3).data().toString(), description);
    }

    // A new record that the database refuses (another session took its id
    // meanwhile): rolled back, the form stays open with what the user typed.
    void refusedByTheDatabase() {
        // The form is opened by the list's own button for a new record, so the list is shown
        // first. The steps then find the record already in Insert.
        list_->show();
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        QVariant id;
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            QCOMPARE(lista().state(), data::DataSetState::Insert);
            // The new record has its id before it is saved. That is what makes the collision
            // possible: the steps can take the id and give it to another row.
            id = field("ID_CLASSIFICACAO_FISCAL").value();
            // Type 1 and "U" are there before anything was typed; they are the defaults of a new
            // record.
            QCOMPARE(field("CODIGO_TIPO_TRIBUTACAO").toInt(), 1);
            QCOMPARE(field("FORMA_CALCULO_DIFAL").text(), QStringLiteral("U"));
            // Writes a row under the id just given out, as another user would have done meanwhile.
            // It happens while the form is open, so the record on the screen knows nothing of it.
            sql::exec(*session_,
                      QStringLiteral(
                          "insert into braxo_fis.classificacao_fiscal (id_classificacao_fiscal, "
                          "descricao, codigo_ncm) values (:id, 'Outra sessão', '22')"),
                      {{QStringLiteral("id"), id}});
            typeAndLeave(named<dataui::DBEdit>(&d, "DBEdit2"), QStringLiteral("9990"));
            typeAndLeave(d.findChild<QWidget *>(QStringLiteral("DBMemo1")),
                         QStringLiteral("Agua mineral"));
            typeAndLeave(named<dataui::DBEdit>(&d, "DBEdit3"), QStringLiteral("22011000"));
            named<dataui::DBEdit>(&d, "DBEdit3")->setFocus();
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            QVERIFY(d.isVisible());
            // Exactly one database error has reached the user, with code 1: the id exists already.
            // The record rules had nothing to object to, as no prompt was queued.
            QCOMPARE(errorCodes_, QList<int>{1});
            // The failed save must not leave its transaction open, and the record must still be in
            // edit with the typed values. Otherwise the user would have to type everything again.
            QVERIFY(!inTransaction());
            QVERIFY(lista().isEditing());
            QCOMPARE(named<dataui::DBEdit>(&d, "DBEdit3")->text(), QStringLiteral("22011000"));
            QCOMPARE(field("CODIGO_CLASSIFICACAO").toInt(), 9990);
            QCOMPARE(field("DESCRICAO").text(), QStringLiteral("Agua mineral"));
            // The record is still unsaved after the error, so closing asks about it. Here the full
            // text of the question is checked as well.
            boxes.expect(ui::PromptKind::YesNoCancel,
                         QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                         ui::Answer::No);
            d.B_Sair->click();
        });
        QTest::mouseClick(list_->B_Novo, Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // The row inserted by SQL has the same id but no such code, so a count of 0 means that
        // nothing typed in the form was written.
        QCOMPARE(scalar(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal where "
                                       "codigo_classificacao "
                                       "= 9990"))
                     .toInt(),
                 0);
    }

    // "&Novo" then "&Exclui" from the list: the record is written with its
    // defaults and deleted after the question.
    void newAndDeleteThroughTheList() {
        setUser(QStringLiteral("ADMIN")); // may delete
        list_->show();
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        // Taken before anything is added: the count must be one higher after the new record and
        // back at this value after the deletion.
        const int rows = lista().rowCount();
        QVariant id;
        ui::ScriptedPrompts boxes;
        // first a record whose situation fixes the type ("53": other, no rate)
        locate(20);
        // Record 20 is opened and closed only for the state it leaves in the form: radio group
        // greyed, rate hidden. The new record below must not inherit it.
        whenModal(&d, [&] {
            QVERIFY(!named<dataui::DBRadioGroup>(&d, "cxDBRadioGroup1")->isEnabled());
            QVERIFY(!named<dataui::DBNumEdit>(&d, "DBNumEdit1")->isVisible());
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        // The same form object is used again, this time opened by the list's button for a new
        // record.
        whenModal(&d, [&] {
            id = field("ID_CLASSIFICACAO_FISCAL").value();
            // a new record runs the whole showing sequence: nothing of the
            // previous record's IPI state stays
            QVERIFY(named<dataui::DBRadioGroup>(&d, "cxDBRadioGroup1")->isEnabled());
            QVERIFY(named<dataui::DBNumEdit>(&d, "DBNumEdit1")->isVisible());
            typeAndLeave(named<dataui::DBEdit>(&d, "DBEdit2"), QStringLiteral("9991"));
            typeAndLeave(d.findChild<QWidget *>(QStringLiteral("DBMemo1")),
                         QStringLiteral("Agua de coco"));
            typeAndLeave(named<dataui::DBEdit>(&d, "DBEdit3"), QStringLiteral("2009.89.90"));
            // "52" fixes type 2 and rate 0. Neither is entered by the test; both are read back
            // from the table at the end.
            typeAndLeave(named<dataui::DBEdit>(&d, "dbEdtSituacaoTrib"), QStringLiteral("52"));
            // adding an IPI variation saves the record first and keeps it in edit
            onNextModal(&d, [&](QWidget *w) { // the editor opens on a new row, left without saving
                QCOMPARE(w, named<framework::TF_DetailGrid2>(
                                &d, "F_Classificacao_Fiscal_Detalhe_IPI_CFOP"));
                // Leaving the editor with its new row unsaved raises a question, so the answer is
                // queued here, just before the button that causes it.
                boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
                named<framework::TF_DetailGrid2>(&d, "F_Classificacao_Fiscal_Detalhe_IPI_CFOP")
                    ->B_Sair->click();
            });
            // One click on the button for a new variation does two things in order: it saves the
            // classification, which the variation needs as its parent, and then opens the editor.
            QTest::mouseClick(named<ui::SpeedButton>(&d, "B_NovoIPI"), Qt::LeftButton);
            QCOMPARE(
                scalar(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal where "
                                      "id_classificacao_fiscal = :id"),
                       id)
                    .toInt(),
                1);
            // The save in between has not ended the work on the record: it is in Edit, no longer
            // in Insert, and the form is still open for the final save.
            QCOMPARE(lista().state(), data::DataSetState::Edit);
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        QTest::mouseClick(list_->B_Novo, Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QCOMPARE(lista().rowCount(), rows + 1);
        // Five columns in one string: the NCM as typed, type 2 and rate 0 from situation 52, and
        // the defaults "U" and 0 for the DIFAL columns, which the test never touched.
        QCOMPARE(
            scalar(
                QStringLiteral(
                    "select codigo_ncm || '|' || codigo_tipo_tributacao || '|' || aliquota_ipi || "
                    "'|' || forma_calculo_difal || '|' || possui_excecao_regra_difal from "
                    "braxo_fis.classificacao_fiscal where codigo_classificacao = 9991"))
                .toString(),
            QStringLiteral("2009.89.90|2|0|U|0"));
        // The list stands on the new record. This matters for the next step, because the delete
        // button works on the current record.
        QCOMPARE(field("ID_CLASSIFICACAO_FISCAL").value(), id);
        // the question names the record it deletes
        boxes.expect(ui::PromptKind::YesNo,
                     QStringLiteral("Deseja excluir registro?\n2009.89.90 – Agua de coco"),
                     ui::Answer::Yes);
        QTest::mouseClick(list_->B_Exclui, Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(lista().rowCount(), rows);
        QCOMPARE(scalar(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal where "
                                       "codigo_classificacao "
                                       "= 9991"))
                     .toInt(),
                 0);
    }

    // Clients with IPI suspension: added through the lookup dialog (a new
    // record is saved first), removed after the question.
    void suspendedClients() {
        list_->show();
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        QVariant id;
        QList<qlonglong> offered;
        ui::ScriptedPrompts boxes;
        // The first client is added to a record that has never been saved. The steps save it only
        // through that button and press the save button at the very end.
        whenModal(&d, [&] {
            id = field("ID_CLASSIFICACAO_FISCAL").value();
            typeAndLeave(d.findChild<QWidget *>(QStringLiteral("DBMemo1")),
                         QStringLiteral("Isotonico"));
            typeAndLeave(named<dataui::DBEdit>(&d, "DBEdit3"), QStringLiteral("22029900"));
            named<dataui::DBEdit>(&d, "DBEdit3")->setFocus();
            // The order is chosen for the checks below: 107 goes in first, so the second lookup
            // can be tested for its absence, and 105 goes in last although it is expected in the
            // first row.
            for (const int client : {107, 105}) {
                onNextModal(&d, [&](QWidget *w) {
                    auto *lookup = qobject_cast<framework::TF_PesquisaGlobal2 *>(w);
                    QVERIFY(lookup);
                    // Emptied at each opening, so after the loop it has the rows of the second
                    // lookup only.
                    offered.clear();
                    for (int r = 0; r < lookup->Query->rowCount(); ++r)
                        offered << lookup->Query->value(r, 0).toLongLong();
                    QVERIFY(lookup->Query->locate(lookup->Query->field(0).name(), client));
                    lookup->B_OK->click();
                });
                QTest::mouseClick(named<ui::SpeedButton>(&d, "b_NovoCliente"), Qt::LeftButton);
                // the new record was written before its first client
                QCOMPARE(scalar(QStringLiteral(
                                    "select count(*) from braxo_fis.classificacao_fiscal where "
                                    "id_classificacao_fiscal = :id"),
                                id)
                             .toInt(),
                         1);
            }
            // Makes the next check meaningful: an empty lookup would not contain 107 either.
            QVERIFY(offered.size() > 2);
            QVERIFY(!offered.contains(107)); // already in the list at the second add
            QCOMPARE(lista().state(), data::DataSetState::Edit);
            QCOMPARE(named<data::Query>(&d, "Q_ClienteSuspensao")->rowCount(), 2);
            // 105 was added last and stands first, so the list is sorted by client and not by the
            // order of entry. The deletions below count on 105 being that first row.
            QCOMPARE(named<dataui::Grid>(&d, "DBGrid1")->model()->index(0, 0).data().toString(),
                     QStringLiteral("105"));
            const QString question = QStringLiteral(
                "Deseja excluir registro?\n105 – Comercial Exportadora Atlântico Ltda");
            // The same question is answered twice. No must leave both clients, Yes must remove
            // one.
            boxes.expect(ui::PromptKind::YesNo, question, ui::Answer::No);
            QTest::mouseClick(named<ui::SpeedButton>(&d, "B_ExcluiCliente"), Qt::LeftButton);
            QCOMPARE(named<data::Query>(&d, "Q_ClienteSuspensao")->rowCount(), 2);
            boxes.expect(ui::PromptKind::YesNo, question, ui::Answer::Yes);
            // Goes back to the first row, client 105, so that the queued question names the right
            // client.
            named<data::Query>(&d, "Q_ClienteSuspensao")->first();
            QTest::mouseClick(named<ui::SpeedButton>(&d, "B_ExcluiCliente"), Qt::LeftButton);
            QCOMPARE(named<data::Query>(&d, "Q_ClienteSuspensao")->rowCount(), 1);
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        QTest::mouseClick(list_->B_Novo, Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QCOMPARE(scalar(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal where "
                                       "id_classificacao_fiscal = :id"),
                        id)
                     .toInt(),
                 1);
        // 105 was deleted and 107 is still there, so the button removed the row the question
        // named. The classification itself is stored once, as counted above.
        QCOMPARE(scalar(QStringLiteral(
                            "select codigo_cliente from braxo_fis.classificacao_fis_sem_ipi where "
                            "id_classificacao_fiscal = :id"),
                        id)
                     .toInt(),
                 107);
    }

    // FCP rows through the editor: a zero rate and a state already present are
    // refused (a changed row keeping its own state passes), a negative rate is
    // written, and the list is re-read after each saved row.
    void fcpRows() {
        locate(1);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        // The id and description are read before the form opens; the message about a state already
        // present repeats both of them.
        const QVariant id = field("ID_CLASSIFICACAO_FISCAL").value();
        const QString descricao = field("DESCRICAO").text();
        // The form knows the editor under its base class. The cast gives the FCP editor itself, or
        // null if the object is of another kind, which the next line catches.
        auto *fcp = qobject_cast<classification::TF_ClassificacaoFiscalDetalheFCP *>(
            named<framework::TF_DetailGrid5>(&d, "F_ClassificacaoFiscalDetalheFCP"));
        QVERIFY(fcp);
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            named<ui::PageControl>(&d, "pgcImpostos")
                ->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("TabSheet1")));
            QVERIFY(named<dataui::Grid>(&d, "dbgFundoCombatePobreza")->isVisible());
            // Counts in this test are relative to the rows classification 1 already has, so the
            // test does not depend on how many there are.
            const int before = named<data::Query>(&d, "Q_FundoCombatePobreza")->rowCount();
            onNextModal(&d, [&](QWidget *w) {
                QCOMPARE(w, static_cast<QWidget *>(fcp));
                typeAndLeave(named<QLineEdit>(fcp, "dbdtUF"), QStringLiteral("SP"));
                // The state is filled in and the rate still has its starting value, so the save is
                // refused. The editor stays open, and the steps go on in the same window.
                boxes.expect(ui::PromptKind::Information,
                             QStringLiteral("ATENÇÃO: É necessário informar o campo \"% "
                                            "Aliquota\"! Por favor verifique."));
                fcp->B_Grava->click();
                QVERIFY(fcp->isVisible());
                // The rate is typed with a decimal comma. A negative value counts as entered, so
                // this save succeeds and closes the editor.
                typeAndLeave(named<QWidget>(fcp, "dbeAliquotaFCP"), QStringLiteral("-1,5"));
                fcp->B_Grava->click();
            });
            QTest::mouseClick(named<ui::SpeedButton>(&d, "btnIncluirFundoCombatePobreza"),
                              Qt::LeftButton);
            QCOMPARE(named<data::Query>(&d, "Q_FundoCombatePobreza")->rowCount(), before + 1);
            QVERIFY(named<data::Query>(&d, "Q_FundoCombatePobreza")
                        ->locate(QStringLiteral("UF"), QStringLiteral("SP")));
            // The saved row has its own key, so the list shows the row as it was stored and not
            // just the values typed in the editor.
            QVERIFY(!named<data::Query>(&d, "Q_FundoCombatePobreza")
                         ->fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL_FCP"))
                         .isNull());
            // the same state again: refused with the focus on the state
            onNextModal(&d, [&](QWidget *) {
                typeAndLeave(named<QLineEdit>(fcp, "dbdtUF"), QStringLiteral("SP"));
                typeAndLeave(named<QWidget>(fcp, "dbeAliquotaFCP"), QStringLiteral("2"));
                boxes.expect(
                    ui::PromptKind::Warning,
                    QStringLiteral(
                        "ATENÇÃO: A UF informada já foi cadastrada para Classificação Fiscal: (") +
                        module::keyText(id) + QStringLiteral(") ") + descricao +
                        QStringLiteral("."));
                QCOMPARE(named<data::Query>(&d, "Q_FundoCombatePobreza")
                             ->fieldByName(QStringLiteral("UF"))
                             .text(),
                         QStringLiteral("SP"));
                // Before the save is pressed, the typed state has already reached the query and
                // the row is in Insert. The refusal below is thus about a value the query really
                // has.
                QCOMPARE(int(named<data::Query>(&d, "Q_FundoCombatePobreza")->state()),
                         int(data::DataSetState::Insert));
                fcp->B_Grava->click();
                QVERIFY(fcp->isVisible());
                QCOMPARE(QApplication::focusWidget(),
                         static_cast<QWidget *>(named<QLineEdit>(fcp, "dbdtUF")));
                // The refused row is still open, so leaving the editor asks about it. No drops it,
                // and the count after the click is unchanged.
                boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
                fcp->B_Sair->click();
            });
            QTest::mouseClick(named<ui::SpeedButton>(&d, "btnIncluirFundoCombatePobreza"),
                              Qt::LeftButton);
            QCOMPARE(named<data::Query>(&d, "Q_FundoCombatePobreza")->rowCount(), before + 1);
            // changing the row keeps its state
            QVERIFY(named<data::Query>(&d, "Q_FundoCombatePobreza")
                        ->locate(QStringLiteral("UF"), QStringLiteral("SP")));
            // Only the rate is touched. The duplicate check runs against a list that contains this
            // very row, so it has to leave the row's own state out.
            onNextModal(&d, [&](QWidget *) {
                typeAndLeave(named<QWidget>(fcp, "dbeAliquotaFCP"), QStringLiteral("2"));
                fcp->B_Grava->click();
            });
            QTest::mouseClick(named<ui::SpeedButton>(&d, "btnAlteraFundoCombatePobreza"),
                              Qt::LeftButton);
            // moving the row to a state the classification has (RJ) is refused too
            QVERIFY(named<data::Query>(&d, "Q_FundoCombatePobreza")
                        ->locate(QStringLiteral("UF"), QStringLiteral("SP")));
            // The row is changed from SP to RJ, so this time the check must compare with the other
            // rows. The message and the focus are the same as for a new row.
            onNextModal(&d, [&](QWidget *) {
                typeAndLeave(named<QLineEdit>(fcp, "dbdtUF"), QStringLiteral("RJ"));
                boxes.expect(
                    ui::PromptKind::Warning,
                    QStringLiteral(
                        "ATENÇÃO: A UF informada já foi cadastrada para Classificação Fiscal: (") +
                        module::keyText(id) + QStringLiteral(") ") + descricao +
                        QStringLiteral("."));
                fcp->B_Grava->click();
                QVERIFY(fcp->isVisible());
                QCOMPARE(QApplication::focusWidget(),
                         static_cast<QWidget *>(named<QLineEdit>(fcp, "dbdtUF")));
                boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
                fcp->B_Sair->click();
            });
            QTest::mouseClick(named<ui::SpeedButton>(&d, "btnAlteraFundoCombatePobreza"),
                              Qt::LeftButton);
            // Checked while the form is still open, so that a wrong prompt in the steps above is
            // reported before the deletion adds another one.
            QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
            // The 2 comes from the accepted change, which replaced -1.5. The row is still found
            // under SP, so the refused move to RJ was not written.
            QCOMPARE(scalar(QStringLiteral(
                                "select aliquota_fcp from braxo_fis.classificacao_fiscal_fcp where "
                                "id_classificacao_fiscal = :id and uf = 'SP'"),
                            id)
                         .toDouble(),
                     2.0);
            QVERIFY(named<data::Query>(&d, "Q_FundoCombatePobreza")
                        ->locate(QStringLiteral("UF"), QStringLiteral("SP")));
            boxes.expect(ui::PromptKind::YesNo, {}, ui::Answer::Yes);
            QTest::mouseClick(named<ui::SpeedButton>(&d, "btnExcluiFundoCombatePobreza"),
                              Qt::LeftButton);
            QCOMPARE(named<data::Query>(&d, "Q_FundoCombatePobreza")->rowCount(), before);
            // Closing asks nothing although rows were added, changed and deleted: they were saved
            // on their own, and the classification itself has not changed.
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QCOMPARE(
            scalar(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal_fcp where "
                                  "id_classificacao_fiscal = :id and uf = 'SP'"),
                   id)
                .toInt(),
            0);
    }

    // The PIS/COFINS variations per CFOP through their editors: a required
    // nature missing sends the focus to the editor's nature box; a CFOP twice
    // for one kind of buyer is refused, once for each kind accepted; a stored
    // nature of another situation is refused by the row check; the list's
    // keys and double click reach the buttons.
    void pisCofinsCfopLists() {
        locate(1); // legal: 5109 and 7101; natural: 5102
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        // The two kinds of buyer have one editor each, both of the same class, told apart by their
        // object names. Comparing the opened window with pj or pf shows which of them a button
        // brought up.
        auto *pj = qobject_cast<classification::PisCofinsCfopEditor *>(
            named<framework::TF_DetailGrid2>(&d, "F_ClassificacaoFiscalDetalhePISCOFINSCFOP"));
        auto *pf =
            qobject_cast<classification::PisCofinsCfopEditor *>(named<framework::TF_DetailGrid2>(
                &d, "F_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica"));
        QVERIFY(pj && pf);
        const QString required =
            QStringLiteral("Para Situação Tributária de PIS/Cofins de Saída \"Tributada com "
                           "alíquota Zero\" ou \"Isenta\"  é "
                           "obrigatório informar a Natureza Receita Não Tributada!");
        const QString twice = QStringLiteral("ATENÇÃO: CFOP já Cadastrado. Por favor Verifique");
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            named<ui::PageControl>(&d, "pgcImpostos")
                ->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("TSPisCofins")));
            QCOMPARE(named<dataui::Grid>(&d, "DBGrid2")->model()->rowCount(), 2);
            onNextModal(&d, [&](QWidget *w) {
                QCOMPARE(w, static_cast<QWidget *>(pj));
                // This row has two faults at once: CFOP 5109 is already present, and situation 7
                // has no nature. The saves below show the order of the checks, the nature first
                // and the duplicate after it.
                typeAndLeave(named<dataui::DBEdit>(pj, "dbEdtCFOP"), QStringLiteral("5109"));
                typeAndLeave(named<dataui::DBEdit>(pj, "dbEdtSituacaoTrib"), QStringLiteral("7"));
                boxes.expect(ui::PromptKind::Warning, required);
                pj->B_Grava->click();
                QVERIFY(pj->isVisible());
                QCOMPARE(QApplication::focusWidget(),
                         static_cast<QWidget *>(named<dataui::DBEdit>(pj, "DBEdtNatuReceNT")));
                // With the nature filled in, the next save gets as far as the duplicate. Changing
                // the CFOP to 5102 removes that too, and the third save closes the editor.
                typeAndLeave(named<dataui::DBEdit>(pj, "DBEdtNatuReceNT"), QStringLiteral("102"));
                boxes.expect(ui::PromptKind::Error, twice);
                pj->B_Grava->click();
                QVERIFY(pj->isVisible());
                typeAndLeave(named<dataui::DBEdit>(pj, "dbEdtCFOP"), QStringLiteral("5102"));
                pj->B_Grava->click();
            });
            QTest::mouseClick(named<ui::SpeedButton>(&d, "BInserirPisCofinsCfop"), Qt::LeftButton);
            QCOMPARE(named<data::Query>(&d, "Q_CFOP_PIS_COFINS")->rowCount(), 3);
            QVERIFY(named<data::Query>(&d, "Q_CFOP_PIS_COFINS")
                        ->locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5102));
            // The columns with joined text show the code, a dash and the description, filled from
            // the codes that were typed.
            QCOMPARE(named<data::Query>(&d, "Q_CFOP_PIS_COFINS")
                         ->fieldByName(QStringLiteral("CONCAT_SITUACAO"))
                         .text(),
                     QStringLiteral("7 - Operação Isenta da Contribuição"));
            QVERIFY(named<data::Query>(&d, "Q_CFOP_PIS_COFINS")
                        ->fieldByName(QStringLiteral("CONCAT_NATUREZA_RECEITA_PC"))
                        .text()
                        .startsWith(QStringLiteral("102 - ")));

            // the same CFOP for natural persons is accepted
            named<ui::PageControl>(&d, "pgcPisCofins")
                ->setCurrentWidget(named<QWidget>(&d, "tbsPessoaFisica"));
            onNextModal(&d, [&](QWidget *w) {
                QCOMPARE(w, static_cast<QWidget *>(pf));
                // 5109 is in the list for legal persons but not in this one, which has 5102 only.
                // The duplicate check must look at one kind of buyer at a time.
                typeAndLeave(named<dataui::DBEdit>(pf, "dbEdtCFOP"), QStringLiteral("5109"));
                typeAndLeave(named<dataui::DBEdit>(pf, "dbEdtSituacaoTrib"), QStringLiteral("1"));
                typeAndLeave(named<QLineEdit>(pf, "dbEdtAliquota"), QStringLiteral("1,65"));
                pf->B_Grava->click();
            });
            QTest::mouseClick(named<ui::SpeedButton>(&d, "btnIncluirCfopFisica"), Qt::LeftButton);
            QCOMPARE(named<data::Query>(&d, "Q_CFOP_PIS_COFINS_FISICA")->rowCount(), 2);

            // keys in the list: Insert opens the editor empty, Alt+Enter on
            // the current row, a double click too; Ctrl+Del deletes it
            // (the form is the active window again once an editor has closed,
            // as a window manager makes it)
            const auto focusList = [&] {
                QApplication::setActiveWindow(&d);
                named<dataui::Grid>(&d, "dbgPisCofinsFisica")->setFocus(Qt::MouseFocusReason);
            };
            focusList();
            QVERIFY(named<data::Query>(&d, "Q_CFOP_PIS_COFINS_FISICA")
                        ->locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5109));
            QStringList shown;
            // Notes which window opened and which CFOP it showed, then leaves the editor. The same
            // steps serve the three ways of opening it, and the list of notes is compared at the
            // end.
            const auto note = [&](QWidget *w) {
                shown << w->objectName() + u':' + named<dataui::DBEdit>(pf, "dbEdtCFOP")->text();
                pf->B_Sair->click();
            };
            // One answer for three openings: only the new row is unsaved when its editor is left.
            // The two existing rows are looked at and not changed, so leaving them asks nothing.
            boxes.expect(ui::PromptKind::YesNoCancel, {},
                         ui::Answer::No); // the new row left unsaved
            onNextModal(&d, note);
            QTest::keyClick(named<dataui::Grid>(&d, "dbgPisCofinsFisica"), Qt::Key_Insert);
            focusList();
            onNextModal(&d, note);
            QTest::keyClick(named<dataui::Grid>(&d, "dbgPisCofinsFisica"), Qt::Key_Return,
                            Qt::AltModifier);
            focusList();
            QVERIFY(named<data::Query>(&d, "Q_CFOP_PIS_COFINS_FISICA")
                        ->locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5102));
            const int row = named<data::Query>(&d, "Q_CFOP_PIS_COFINS_FISICA")->currentRow();
            // The row was located again because a double click needs a place on the screen: the
            // position of CFOP 5102 gives the cell to click.
            onNextModal(&d, note);
            QTest::mouseDClick(
                named<dataui::Grid>(&d, "dbgPisCofinsFisica")->viewport(), Qt::LeftButton, {},
                named<dataui::Grid>(&d, "dbgPisCofinsFisica")
                    ->visualRect(
                        named<dataui::Grid>(&d, "dbgPisCofinsFisica")->model()->index(row, 1))
                    .center());
            // The first note has no CFOP after the colon, which is a new row; the other two show
            // the rows that were current when the key or the double click came.
            QCOMPARE(shown, (QStringList{pf->objectName() + QStringLiteral(":"),
                                         pf->objectName() + QStringLiteral(":5109"),
                                         pf->objectName() + QStringLiteral(":5102")}));
            // Three editors were opened and left without saving, so the number of rows is the same
            // as before.
            QCOMPARE(named<data::Query>(&d, "Q_CFOP_PIS_COFINS_FISICA")->rowCount(), 2);
            QVERIFY(named<data::Query>(&d, "Q_CFOP_PIS_COFINS_FISICA")
                        ->locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5109));
            focusList();
            boxes.expect(ui::PromptKind::YesNo, {}, ui::Answer::Yes);
            QTest::keyClick(named<dataui::Grid>(&d, "dbgPisCofinsFisica"), Qt::Key_Delete,
                            Qt::ControlModifier);
            QCOMPARE(named<data::Query>(&d, "Q_CFOP_PIS_COFINS_FISICA")->rowCount(), 1);

            // a stored nature of another situation: nature 14 belongs to 8
            data::Query &legal = *named<data::Query>(&d, "Q_CFOP_PIS_COFINS");
            QVERIFY(legal.locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 7101));
            // The query is changed directly here, past the editor and its boxes. Only the check on
            // the row is left to notice that nature 14 does not go with situation 7.
            legal.edit();
            legal.fieldByName(QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"))
                .setValue(QStringLiteral("7"));
            boxes.expect(
                ui::PromptKind::Error,
                QStringLiteral(
                    "ATENÇÃO: O código de Natureza Receita Não Tributada não pertence a Situação "
                    "Tributária informada. Por favor Verifique"));
            QVERIFY_THROWS_EXCEPTION(data::Abort, legal.post());
            // Takes the refused change back, so that the row is unchanged and the form can be
            // closed without a question.
            legal.cancel();
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        // The inner select puts the rows in order before they are joined, and a missing nature
        // would appear as "-". The nature typed as 102 is stored as id 13: the box takes a code
        // and the table keeps an id. Row 7101 still has 8 and 14, so the refused change left no
        // trace.
        QCOMPARE(
            scalar(
                QStringLiteral(
                    "select group_concat(codigo_natureza_operacao || '/' || "
                    "codigo_situacao_pis_cofins || '/' || ifnull(id_natureza_receita_pis_cofins, "
                    "'-'), ' ') from (select * from braxo_fis.classificacao_fiscal_pc where "
                    "id_classificacao_fiscal = :id order by codigo_natureza_operacao)"),
                1)
                .toString(),
            QStringLiteral("5102/7/13 5109/6/12 7101/8/14"));
        // Of the two rows only 5102 is left; 5109 was added through the editor and deleted with
        // the key.
        QCOMPARE(scalar(QStringLiteral(
                            "select count(*) from braxo_fis.classificacao_fiscal_pc_fisica where "
                            "id_classificacao_fiscal = :id"),
                        1)
                     .toInt(),
                 1);
    }

    // The variations per client through their editor: the client, the
    // situation and a nature the situation asks for are required, each
    // refusal with the focus on its box; a client already present is refused
    // on insert, and a changed row may not take a client already present;
    // empty rates are stored as 0.
    void clientVariations() {
        locate(1); // client 105 with situation 8
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        auto *e = qobject_cast<classification::TF_ClassificacaoFiscalDetalheCliente *>(
            named<framework::TF_DetailGrid5>(&d, "F_ClassificacaoFiscalDetalheCliente"));
        QVERIFY(e);
        data::Query &q = *named<data::Query>(&d, "Q_ClientePisCofins");
        ui::ScriptedPrompts boxes;
        // Queues the message, presses save and checks that the editor stayed open with the focus
        // on the given box. It changes no value, so the caller sets up the row first and can go on
        // correcting the same row afterwards.
        const auto refused = [&](const char *message, QWidget *box) {
            boxes.expect(ui::PromptKind::Information, QString::fromUtf8(message));
            e->B_Grava->click();
            QVERIFY(e->isVisible());
            QCOMPARE(QApplication::focusWidget(), box);
        };
        whenModal(&d, [&] {
            named<ui::PageControl>(&d, "pgcImpostos")
                ->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("TSPisCofins")));
            named<ui::PageControl>(&d, "pgcPisCofins")
                ->setCurrentWidget(named<QWidget>(&d, "tbsClientes"));
            QCOMPARE(q.rowCount(), 1);
            onNextModal(&d, [&](QWidget *w) {
                QCOMPARE(w, static_cast<QWidget *>(e));
                // Each refusal below removes one fault and leaves the next, so the sequence also
                // fixes the order of the checks: client, situation, nature, and last the client
                // already present.
                typeAndLeave(named<dataui::DBEdit>(e, "dbeSituacaoTributaria"),
                             QStringLiteral("7"));
                refused("ATENÇÃO: É necessário informar o campo Cliente! Por favor verifique.",
                        named<dataui::DBEdit>(e, "dbeCliente"));
                typeAndLeave(named<dataui::DBEdit>(e, "dbeCliente"), QStringLiteral("105"));
                // The client is filled in now and the situation is emptied again, so the message
                // has to move on to the next required box.
                typeAndLeave(named<dataui::DBEdit>(e, "dbeSituacaoTributaria"), QString());
                refused("ATENÇÃO: É necessário informar o campo Situacao Tributária! Por favor "
                        "verifique.",
                        named<dataui::DBEdit>(e, "dbeSituacaoTributaria"));
                typeAndLeave(named<dataui::DBEdit>(e, "dbeSituacaoTributaria"),
                             QStringLiteral("7"));
                // Situation 7 asks for a nature, so its box must be open before the save complains
                // that it is empty.
                QVERIFY(named<dataui::DBEdit>(e, "dbeNaturezaReceita")->isEnabled());
                refused("ATENÇÃO: É necessário informar o campo Natureza Receita Não Tributada! "
                        "Por favor verifique.",
                        named<dataui::DBEdit>(e, "dbeNaturezaReceita"));
                // With the nature in place the row is complete. What remains is that client 105
                // already has a variation.
                typeAndLeave(named<dataui::DBEdit>(e, "dbeNaturezaReceita"), QStringLiteral("102"));
                refused("ATENÇÃO: O Cliente informado já foi cadastrado! Selecione outro cliente "
                        "ou altere o "
                        "registro existente.",
                        named<dataui::DBEdit>(e, "dbeCliente"));
                // Another client and a situation that asks for no nature. Both rates are emptied
                // on purpose: the save must store 0 for them and not a missing value.
                typeAndLeave(named<dataui::DBEdit>(e, "dbeCliente"), QStringLiteral("103"));
                typeAndLeave(named<dataui::DBEdit>(e, "dbeSituacaoTributaria"),
                             QStringLiteral("1"));
                typeAndLeave(named<dataui::DBEdit>(e, "dbeAliquotaPis"), QString());
                typeAndLeave(named<dataui::DBEdit>(e, "dbeAliquotaCofins"), QString());
                e->B_Grava->click();
            });
            QTest::mouseClick(named<ui::SpeedButton>(&d, "btnIncluiVariacaoCliente"),
                              Qt::LeftButton);
            QCOMPARE(q.rowCount(), 2);
            // changing the existing client's row looks for no duplicate
            QVERIFY(q.locate(QStringLiteral("CODIGO_CLIENTE"), 105));
            const int row = q.currentRow();
            // The client box is not touched, so the row may be saved although client 105 is in the
            // list: it is this row.
            onNextModal(&d, [&](QWidget *) {
                QCOMPARE(named<dataui::DBEdit>(e, "dbeCliente")->text(), QStringLiteral("105"));
                typeAndLeave(named<dataui::DBEdit>(e, "dbeObsPisCofins"), QStringLiteral("1"));
                e->B_Grava->click();
            });
            QTest::mouseDClick(
                named<dataui::Grid>(&d, "dbgVariacaoCliente")->viewport(), Qt::LeftButton, {},
                named<dataui::Grid>(&d, "dbgVariacaoCliente")
                    ->visualRect(
                        named<dataui::Grid>(&d, "dbgVariacaoCliente")->model()->index(row, 1))
                    .center());
            // The editor closes only after an accepted save, so its being gone shows that no
            // duplicate was reported.
            QVERIFY(!e->isVisible());
            // the new row may not be changed to the client already present
            QVERIFY(q.locate(QStringLiteral("CODIGO_CLIENTE"), 103));
            onNextModal(&d, [&](QWidget *) {
                typeAndLeave(named<dataui::DBEdit>(e, "dbeCliente"), QStringLiteral("105"));
                refused("ATENÇÃO: O Cliente informado já foi cadastrado! Selecione outro cliente "
                        "ou altere o "
                        "registro existente.",
                        named<dataui::DBEdit>(e, "dbeCliente"));
                // The refused change of client is still in the editor. No drops it, and client 103
                // keeps its row.
                boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
                e->B_Sair->click();
            });
            QTest::mouseClick(named<ui::SpeedButton>(&d, "btnAlteraVariacaoCliente"),
                              Qt::LeftButton);
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        // Both rows in one string, with "-" for a missing observation. 103 has the zeros that
        // stand for its emptied rates; 105 has kept situation 8 and gained observation 1.
        QCOMPARE(
            scalar(QStringLiteral(
                       "select group_concat(codigo_cliente || '/' || codigo_situacao_pis_cofins || "
                       "'/' "
                       "|| aliquota_pis || '/' || aliquota_cofins || '/' || "
                       "ifnull(id_observacao_pis_cofins, '-'), ' ') from (select * from "
                       "braxo_fis.classificacao_fiscal_cliente where id_classificacao_fiscal = :id "
                       "order by codigo_cliente)"),
                   1)
                .toString(),
            QStringLiteral("103/1/0/0/- 105/8/0/0/1"));
    }

    // The enabled and greyed PIS/COFINS and DIFAL controls follow each record
    // shown: a zero-rated record's state never stays for the next one.
    void stateFollowsTheRecord() {
        // Gives record 10 the DIFAL exception and takes it from record 1. Zero rating and
        // exception then go together, so show() can check both groups of controls with one flag.
        sql::exec(
            *session_,
            QStringLiteral("update braxo_fis.classificacao_fiscal set possui_excecao_regra_difal = "
                           "case id_classificacao_fiscal when 10 then '1' else '0' end where "
                           "id_classificacao_fiscal in (1, 10)"));
        // The table was changed behind the list's back; closed here, the list is read again by the
        // first locate().
        lista().close();
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        // Opens the record, compares the controls with the expected state and closes the form
        // unchanged. The same form object is used for each call, which is what could carry a state
        // over.
        const auto show = [&](int id, bool zeroRated) {
            locate(id);
            whenModal(&d, [&] {
                // The four rates are the opposite of the nature boxes: a zero-rated record has the
                // rates greyed and the natures open, a taxed one the reverse.
                for (const char *name : {"DBNumEdit3", "DBNumEdit4", "DBEAliquotaPisFisica",
                                         "DBEAliquotaCofinsFisica"})
                    QVERIFY2(d.findChild<QWidget *>(QString::fromLatin1(name))->isEnabled() ==
                                 !zeroRated,
                             name);
                QCOMPARE(named<dataui::DBEdit>(&d, "DBEdtNatuReceNT")->isEnabled(), zeroRated);
                QCOMPARE(named<dataui::DBEdit>(&d, "DBEdtNatuReceNTFisica")->isEnabled(),
                         zeroRated);
                QCOMPARE(named<QWidget>(&d, "B_NatuReceNT")->isEnabled(), zeroRated);
                QCOMPARE(named<dataui::DBCheckBox>(&d, "CkB_PossuiExcecaoDIFAL")->isChecked(),
                         zeroRated);
                QCOMPARE(named<dataui::DBRadioGroup>(&d, "RdG_FormaCalculoDifal")->isEnabled(),
                         zeroRated);
                d.B_Sair->click();
            });
            d.AlteraRegistro(lista());
        };
        // The order goes from zero-rated to taxed and back, so both changes of state are covered:
        // controls that must open up and controls that must be greyed again.
        show(10, true); // situation 6 for both kinds, DIFAL exception ticked
        show(1, false); // situation 1, no exception
        show(10, true);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
    }

    // The settlement flags store "1" ticked and "0" unticked.
    void settlementFlags() {
        const QString flags =
            QStringLiteral("select metodo_ajuste_pis_cofins_a || metodo_ajuste_pis_cofins_b || "
                           "metodo_ajuste_pis_cofins_c from braxo_fis.classificacao_fiscal where "
                           "id_classificacao_fiscal = :id");
        const QString before = scalar(flags, 1).toString();
        // Starts from a known mix, A unticked, B ticked and C unticked, so that the clicks cover
        // ticking as well as unticking.
        sql::exec(*session_,
                  QStringLiteral(
                      "update braxo_fis.classificacao_fiscal set metodo_ajuste_pis_cofins_a = "
                      "0, metodo_ajuste_pis_cofins_b = 1, metodo_ajuste_pis_cofins_c = 0 where "
                      "id_classificacao_fiscal = 1"));
        lista().close();
        locate(1);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            named<ui::PageControl>(&d, "pgcImpostos")
                ->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("TSPisCofins")));
            named<ui::PageControl>(&d, "pgcPisCofins")
                ->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("tbsApuracaoPisCofins")));
            // A and B are clicked and C is left alone. From 0, 1, 0 the result must be 1, 0, 0,
            // which is the "100" read back at the end.
            for (const char *name : {"cbxMetodoA", "cbxMetodoB"}) {
                auto *box = d.findChild<QCheckBox *>(QString::fromLatin1(name));
                QVERIFY(box && box->isVisible());
                QCOMPARE(box->toolTip(), QStringLiteral("Método que será calculado o ajuste"));
                // The click lands near the left edge at half height, where the tick box is drawn,
                // and not in the middle of the widget.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            }
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QCOMPARE(scalar(flags, 1).toString(), QStringLiteral("100"));
    }

    // A user without update rights sees the record with every control read-only.
    void readOnlyWithoutUpdateRights() {
        // The user is changed before the record is opened, because the form decides at that point
        // what may be edited.
        setUser(QStringLiteral("CONSULTA"));
        locate(1);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        const QString ncm = field("CODIGO_NCM").text();
        ui::ScriptedPrompts boxes; // nothing may be asked
        whenModal(&d, [&] {
            // The search goes through the whole tree below the form, and the editors with their
            // own windows belong to it. Comparing window() keeps the check to the boxes on the
            // form itself.
            for (auto *edit : d.findChildren<dataui::DBEdit *>()) {
                if (edit->window() == &d) // not the editors' boxes
                    QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
            }
            for (auto *memo : d.findChildren<dataui::DBMemo *>()) {
                if (memo->window() == &d)
                    QVERIFY(memo->isReadOnly());
            }
            QVERIFY(named<dataui::DBNumEdit>(&d, "DBNumEdit1")->isReadOnly());
            QVERIFY(!named<dataui::DBRadioGroup>(&d, "cxDBRadioGroup1")->isEnabled());
            QVERIFY(!d.findChild<QComboBox *>(QStringLiteral("Combo_Utrib"))->isEnabled());
            QVERIFY(!d.findChild<QToolButton *>(QStringLiteral("b_situacaoIpi"))->isEnabled());
            // The buttons come in different types, so each is cast to QWidget to fit into one
            // list. They cover saving, new records and the lists of each tax page.
            for (QWidget *b :
                 {static_cast<QWidget *>(d.B_Grava), static_cast<QWidget *>(d.B_Novo),
                  static_cast<QWidget *>(named<ui::SpeedButton>(&d, "B_NovoIPI")),
                  static_cast<QWidget *>(named<ui::SpeedButton>(&d, "B_ExcluiIPI")),
                  static_cast<QWidget *>(named<ui::SpeedButton>(&d, "b_NovoCliente")),
                  static_cast<QWidget *>(named<ui::SpeedButton>(&d, "B_ExcluiCliente")),
                  static_cast<QWidget *>(
                      named<ui::SpeedButton>(&d, "btnIncluirFundoCombatePobreza")),
                  static_cast<QWidget *>(
                      named<ui::SpeedButton>(&d, "btnExcluiFundoCombatePobreza")),
                  static_cast<QWidget *>(named<ui::SpeedButton>(&d, "BInserirPisCofinsCfop")),
                  static_cast<QWidget *>(named<ui::SpeedButton>(&d, "btnExcluirCfopFisica")),
                  static_cast<QWidget *>(named<ui::SpeedButton>(&d, "btnIncluiVariacaoCliente"))})
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            QVERIFY(!named<ui::MenuItem>(&d, "MenuItem1")->isEnabled());
            QVERIFY(!named<ui::MenuItem>(&d, "AdicionaFCP1")->isEnabled());
            // The button to leave is the one that must keep working, or the user could not get out
            // of the form.
            QVERIFY(d.B_Sair->isEnabled());
            // Typing is tried as well, because a box can say that it is read-only and the text is
            // what counts: it must still be the stored NCM.
            QTest::keyClicks(named<dataui::DBEdit>(&d, "DBEdit3"), QStringLiteral("99"));
            QCOMPARE(named<dataui::DBEdit>(&d, "DBEdit3")->text(), ncm);
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // For a user who may update, the form puts the record into edit. Here the list is still in
        // Browse, so there was nothing to save and nothing to ask.
        QCOMPARE(lista().state(), data::DataSetState::Browse);
        QCOMPARE(field("CODIGO_NCM").text(), ncm);
    }

    // The CEST lookup offers only the CESTs permitted for the record's NCM:
    // exact permissions compared by their digits (written with or without
    // dots), prefix permissions by their leading digits; a quote in the NCM
    // stays inside its literal. Cancelling clears the CEST.
    void cestLookup_data() {
        // The expected lists are in sorted order, because the test sorts what it reads before
        // comparing.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("ncm"); // written over the record's NCM when given
        QTest::addColumn<QStringList>("offered");
        const QStringList pipes{QStringLiteral("01.002.00"), QStringLiteral("10.006.00")};
        QTest::newRow("exact, with and without dots")
            << 14 << QString()
            << QStringList{QStringLiteral("03.001.00"), QStringLiteral("03.002.00")};
        QTest::newRow("exact, only the same digits")
            << 1 << QString() << QStringList{QStringLiteral("17.002.00")};
        QTest::newRow("prefix of four digits") << 26 << QString() << pipes;
        // Up to the quote the NCM has the same four leading digits as the record's own, so the
        // same two CESTs must be offered. A quote that ended the literal early would show as a
        // database error or another list.
        QTest::newRow("quote in the NCM") << 26 << QStringLiteral("3917'23.00") << pipes;
        QTest::newRow("nothing permitted") << 8 << QString() << QStringList{};
    }
    void cestLookup() {
        QFETCH(int, id);
        QFETCH(QString, ncm);
        QFETCH(QStringList, offered);
        locate(id);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            // The value goes straight into the field and not through the box, so it reaches the
            // lookup with its quote.
            if (!ncm.isEmpty())
                field("CODIGO_NCM").setValue(ncm);
            auto *button = d.findChild<QToolButton *>(QStringLiteral("btnCest"));
            QVERIFY(button);
            QStringList seen;
            onNextModal(&d, [&](QWidget *w) {
                auto *lookup = qobject_cast<framework::TF_PesquisaGlobal2 *>(w);
                QVERIFY(lookup);
                data::Query &q = *lookup->Query;
                for (int row = 0; row < q.rowCount(); ++row)
                    seen << q.value(row, 0).toString();
                // Takes the last of the expected CESTs. Where nothing is permitted there is
                // nothing to choose, and the record must end without a CEST.
                if (!offered.isEmpty()) {
                    QVERIFY(q.locate(q.field(0).name(), offered.last()));
                    lookup->B_OK->click();
                }
            });
            QTest::mouseClick(button, Qt::LeftButton);
            seen.sort();
            QCOMPARE(seen, offered);
            // The errors are checked right after the lookup, while the form is open, so that a
            // failed query is not mistaken for an empty one.
            QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
            // Asks the form for its focus widget, not the application, so the answer does not
            // depend on which window is active after the dialog has closed.
            QCOMPARE(d.focusWidget(), static_cast<QWidget *>(named<QLineEdit>(&d, "DBEdit1")));
            if (!offered.isEmpty()) {
                QCOMPARE(field("CODIGO_CEST").text(), offered.last());
                // The CEST just chosen must be gone after a cancelled lookup. Because a value is
                // there first, the check below is about clearing and not about a field that was
                // empty anyway.
                onNextModal(&d, [](QWidget *w) { ui::setModalResult(w, ui::mrCancel); });
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QVERIFY(field("CODIGO_CEST").isNull());
            boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // The DIFAL exception stores "1"/"0"; the calculation form can be chosen
    // only while it is ticked and keeps "U"/"D" when it is unticked; every
    // record shown gets the state of its own exception. The IBGE texts are
    // kept in upper case.
    void difalAndIbge() {
        // Flag and calculation form come first, then the two IBGE texts, split by bars. The first
        // comparison uses only the part before the first bar, the last one the whole string.
        const QString read =
            QStringLiteral("select possui_excecao_regra_difal || forma_calculo_difal || '|' || "
                           "descricao_ibge || '|' || "
                           "unidade_medida_ibge from braxo_fis.classificacao_fiscal where "
                           "id_classificacao_fiscal = 5");
        // Finds a button by its caption and gives null when there is none, so the caller checks
        // the result before clicking.
        auto radio = [](TF_Classificacao_Fiscal_Detalhe &d, const QString &text) -> QRadioButton * {
            for (auto *b : named<dataui::DBRadioGroup>(&d, "RdG_FormaCalculoDifal")
                               ->findChildren<QRadioButton *>())
                if (b->text() == text)
                    return b;
            return nullptr;
        };
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        // ticked with "D": untick and save
        locate(5);
        // Record 5 comes ticked with "D". Unticking must write "0" and grey the choice but leave
        // "D" alone, so the table shows "0D" after the save.
        whenModal(&d, [&] {
            named<ui::PageControl>(&d, "pgcImpostos")
                ->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("TbS_DIFAL")));
            QVERIFY(named<dataui::DBCheckBox>(&d, "CkB_PossuiExcecaoDIFAL")->isChecked());
            QVERIFY(named<dataui::DBRadioGroup>(&d, "RdG_FormaCalculoDifal")->isEnabled());
            QTest::mouseClick(named<dataui::DBCheckBox>(&d, "CkB_PossuiExcecaoDIFAL"),
                              Qt::LeftButton, {}, QPoint(8, 8));
            QCOMPARE(field("POSSUI_EXCECAO_REGRA_DIFAL").text(), QStringLiteral("0"));
            QVERIFY(!named<dataui::DBRadioGroup>(&d, "RdG_FormaCalculoDifal")->isEnabled());
            QCOMPARE(field("FORMA_CALCULO_DIFAL").text(), QStringLiteral("D"));
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        d.AlteraRegistro(lista());
        QCOMPARE(scalar(read).toString().section(u'|', 0, 0), QStringLiteral("0D"));
        // another record, ticked: its form can be chosen again
        locate(16);
        // A ticked record in between: the form was left with the choice greyed, and this record
        // must open it again without a click.
        whenModal(&d, [&] {
            QVERIFY(named<dataui::DBCheckBox>(&d, "CkB_PossuiExcecaoDIFAL")->isChecked());
            QVERIFY(named<dataui::DBRadioGroup>(&d, "RdG_FormaCalculoDifal")->isEnabled());
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        // back to the first: greyed; tick it, choose "U", fill the IBGE page
        locate(5);
        // Back on record 5, now stored as unticked. It must be greyed although the record before
        // it was not.
        whenModal(&d, [&] {
            QVERIFY(!named<dataui::DBCheckBox>(&d, "CkB_PossuiExcecaoDIFAL")->isChecked());
            QVERIFY(!named<dataui::DBRadioGroup>(&d, "RdG_FormaCalculoDifal")->isEnabled());
            named<ui::PageControl>(&d, "pgcImpostos")
                ->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("TbS_DIFAL")));
            QTest::mouseClick(named<dataui::DBCheckBox>(&d, "CkB_PossuiExcecaoDIFAL"),
                              Qt::LeftButton, {}, QPoint(8, 8));
            QVERIFY(named<dataui::DBRadioGroup>(&d, "RdG_FormaCalculoDifal")->isEnabled());
            QRadioButton *unica = radio(d, QStringLiteral("Base Única (Por Fora)"));
            QVERIFY(unica);
            QTest::mouseClick(unica, Qt::LeftButton, {}, QPoint(8, unica->height() / 2));
            named<ui::PageControl>(&d, "pgcImpostos")
                ->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("TSIBGE")));
            // Both texts are typed in lower case or mixed case and are read back in capitals: "kg"
            // becomes "KG".
            typeAndLeave(d.findChild<QWidget *>(QStringLiteral("dbDescricaoIBGE")),
                         QStringLiteral("Ovos de pascoa"));
            typeAndLeave(d.findChild<QWidget *>(QStringLiteral("dbMedUndIBGE")),
                         QStringLiteral("kg"));
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QCOMPARE(scalar(read).toString(), QStringLiteral("1U|OVOS DE PASCOA|KG"));
    }

    // The general PIS/COFINS rule of each kind of buyer, typed as a user
    // does: the situation decides whether the rates may be typed (a zero-rate
    // or exempt situation zeroes and greys them) and whether a revenue
    // nature is asked for; input situations never ask for one. A nature of
    // another situation is refused; the observation is checked by its id.
    void pisCofinsRule_data() {
        // "rates" tells both that the rate boxes are open and that their values survive.
        // "goodNature" is a code that belongs to the situation; it is empty where the test empties
        // the box instead.
        QTest::addColumn<bool>("fisica");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<bool>("rates");  // rates editable and kept
        QTest::addColumn<bool>("nature"); // revenue nature asked for
        QTest::addColumn<QString>("goodNature");
        // The same four situations run for both kinds of buyer, which makes eight rows. The prefix
        // keeps their names apart.
        for (const bool fisica : {false, true}) {
            const char *kind = fisica ? "natural person, " : "legal person, ";
            QTest::newRow((QByteArray(kind) + "taxed").constData())
                << fisica << "1" << true << false << QString();
            QTest::newRow((QByteArray(kind) + "taxed at rate zero").constData())
                << fisica << "6" << false << true << QStringLiteral("101");
            QTest::newRow((QByteArray(kind) + "exempt").constData())
                << fisica << "7" << false << true << QString();
            QTest::newRow((QByteArray(kind) + "input").constData())
                << fisica << "50" << true << false << QString();
        }
    }
    void pisCofinsRule() {
        QFETCH(bool, fisica);
        QFETCH(QString, situacao);
        QFETCH(bool, rates);
        QFETCH(bool, nature);
        QFETCH(QString, goodNature);
        // The form has a separate set of boxes for each kind of buyer, so the test picks the
        // object name by the row's flag and needs only one set of steps.
        const auto name = [&](const char *legal, const char *natural) {
            return QString::fromLatin1(fisica ? natural : legal);
        };
        locate(10); // both kinds: situation 6 with nature 9 and observation 1
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            auto *pages = d.findChild<QTabWidget *>(QStringLiteral("pgcImpostos"));
            pages->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("TSPisCofins")));
            // The form opens with the page for legal persons in front, also for the rows about
            // natural persons, which then change the page themselves.
            QCOMPARE(named<ui::PageControl>(&d, "pgcPisCofins")->currentWidget(),
                     named<QWidget>(&d, "tbsPessoaJuridica"));
            named<ui::PageControl>(&d, "pgcPisCofins")
                ->setCurrentWidget(fisica ? named<QWidget>(&d, "tbsPessoaFisica")
                                          : named<QWidget>(&d, "tbsPessoaJuridica"));
            auto *sit = d.findChild<QLineEdit *>(
                name("DBEdtSituacaoTribPISCOFINS", "DBEdtSituacaoTribPISCOFINSFisica"));
            auto *pis = d.findChild<QLineEdit *>(name("DBNumEdit3", "DBEAliquotaPisFisica"));
            auto *cofins = d.findChild<QLineEdit *>(name("DBNumEdit4", "DBEAliquotaCofinsFisica"));
            auto *nat = d.findChild<QLineEdit *>(name("DBEdtNatuReceNT", "DBEdtNatuReceNTFisica"));
            auto *obs =
                d.findChild<QLineEdit *>(name("dbeObservacaoPisCofins", "dbeObservacaoPCFisica"));
            const char *idNature =
                fisica ? "ID_NATUREZA_RECEITA_PC_FISICA" : "ID_NATUREZA_RECEITA_PIS_COFINS";
            // the record starts zero-rated with a nature: rates greyed
            QVERIFY(!pis->isEnabled());
            QVERIFY(nat->isEnabled());
            // Every rate of both kinds of buyer is set: the situation typed
            // zeroes (or keeps) the two of its own kind and never the other's.
            static const char *const allRates[][2] = {
                {"ALIQUOTA_PIS", "ALIQUOTA_COFINS"},
                {"ALIQUOTA_PIS_FISICA", "ALIQUOTA_COFINS_FISICA"}};
            // The record starts with its rates greyed, so 1.65 is set on the fields directly.
            // Without a value other than 0 the zeroing could not be seen.
            for (const auto &kindRates : allRates)
                for (const char *rate : kindRates)
                    field(rate).setValue(1.65);
            typeAndLeave(sit, situacao);
            QCOMPARE(pis->isEnabled(), rates);
            QCOMPARE(cofins->isEnabled(), rates);
            // k is 0 for the legal and 1 for the natural person's rates, so (k == 1) == fisica
            // picks the pair of the kind under test. For a natural person with situation 6, the
            // pair k = 1 must be 0.0 and the pair k = 0 must still be 1.65.
            for (int k = 0; k < 2; ++k)
                for (const char *rate : allRates[k])
                    QVERIFY2(field(rate).toDouble() == ((k == 1) == fisica && !rates ? 0.0 : 1.65),
                             rate);
            QVERIFY(!field(fisica ? "DESCRICAO_PIS_COFINS_FISICA" : "DESCRICAO_PIS_COFINS")
                         .text()
                         .isEmpty());
            QCOMPARE(nat->isEnabled(), nature);
            // A situation that asks for no nature clears the stored one. One that asks keeps it
            // for the moment: with 7 typed, the nature of the old situation 6 is still there until
            // the box is changed.
            QCOMPARE(field(idNature).isNull(), !nature);
            if (nature) {
                boxes.expect(ui::PromptKind::Error,
                             QStringLiteral("Natureza Receita Não Tributada Não Cadastrada!"));
                // The refused code leaves the focus in the box and the id empty, so the nature the
                // record had before is not kept behind the wrong text.
                typeAndLeave(nat, QStringLiteral("001")); // a nature of situation 4
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(nat));
                QVERIFY(field(idNature).isNull());
                // In the exempt rows the box is cleared by key, and leaving it empty is accepted
                // here: no message is queued. Whether a nature is required is a matter for the
                // save, which these rows never reach.
                if (goodNature.isEmpty()) { // none of its own: emptied
                    nat->selectAll();
                    QTest::keyClick(nat, Qt::Key_Delete);
                }
                typeAndLeave(nat, goodNature);
                QCOMPARE(field(idNature).isNull(), goodNature.isEmpty());
                // The code 101 typed in the box is stored as id 6, so the record keeps the key of
                // the nature and not its code.
                if (!goodNature.isEmpty())
                    QCOMPARE(field(idNature).toLongLong(), 6);
            }
            boxes.expect(ui::PromptKind::Information,
                         QStringLiteral("ATENÇÃO: Observação PIS/COFINS inválida!"));
            // An observation that does not exist keeps the focus in its box, like the other checks
            // on leaving. With 2 the description is filled in for the kind of buyer under test.
            typeAndLeave(obs, QStringLiteral("999"));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(obs));
            typeAndLeave(obs, QStringLiteral("2"));
            QVERIFY(field(fisica ? "DESC_OBSERVACAO_PC_FISICA" : "DESC_OBSERVACAO_PIS_COFINS")
                        .text()
                        .startsWith(QStringLiteral("Regime monofásico")));
            // The situation and rates were changed, so closing asks; No leaves record 10 as it
            // was.
            boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
    }

    // Pictures of every page, in Portuguese, for a look by eye.
    void screenshots() {
        locate(1);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        // The only things compared here are the entries of the unit box; the pictures themselves
        // are saved and checked for nothing but a successful save.
        whenModal(&d, [&] {
            // the unit list: ten entries, the first one empty, the record's shown
            auto *units = d.findChild<QComboBox *>(QStringLiteral("Combo_Utrib"));
            QCOMPARE(units->count(), 10);
            QCOMPARE(units->itemText(0), QString());
            QCOMPARE(units->itemText(9), QStringLiteral("G"));
            QCOMPARE(units->currentText(), QStringLiteral("KG"));
            // Pending events are processed first, so that the page just selected is laid out and
            // painted before the picture is taken. The files go into the folder of the test
            // program and replace those of the previous run.
            const auto save = [&](const QString &name) {
                QApplication::processEvents();
                QVERIFY(d.grab().save(QCoreApplication::applicationDirPath() + u'/' + name));
            };
            for (int page = 0; page < named<ui::PageControl>(&d, "pgcImpostos")->count(); ++page) {
                named<ui::PageControl>(&d, "pgcImpostos")->setCurrentIndex(page);
                save(QStringLiteral("detalhe_pagina_%1.png").arg(page));
            }
            named<ui::PageControl>(&d, "pgcImpostos")
                ->setCurrentWidget(d.findChild<QWidget *>(QStringLiteral("TSPisCofins")));
            // Counts from 1, so the first inner page gets no picture of its own name in this loop.
            for (int page = 1; page < named<ui::PageControl>(&d, "pgcPisCofins")->count(); ++page) {
                named<ui::PageControl>(&d, "pgcPisCofins")->setCurrentIndex(page);
                save(QStringLiteral("detalhe_pis_cofins_%1.png").arg(page));
            }
            d.B_Sair->click();
        });
        d.AlteraRegistro(lista());
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests. The class with Q_OBJECT is declared in this source file and not in a header, so the
// generated moc code has to be included below it.
QTEST_MAIN(TestClassificacaoDetalhe)
#include "test_classificacao_detalhe.moc"
