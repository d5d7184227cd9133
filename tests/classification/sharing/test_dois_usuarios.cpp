// Two clerks on one database: the register's forms of this session against
// what a second session (the other clerk) writes meanwhile.  Each test gets
// its own host database.
#include "FormDriving.h"
#include "TestHost.h"
#include "Widgets.h"

#include <classification/ClassificacaoFiscal.h>
#include <classification/ClassificacaoFiscalDetalhe.h>
#include <classification/ClassificacaoFiscalDetalheFCP.h>
#include <classification/ClassificacaoFiscalDetalheGeracaoFCP.h>
#include <framework/Lookups.h>
#include <module/Module.h>
#include <module/SharedRoutines.h>

#include <data/Database.h>
#include <data/Query.h>
#include <dataui/DBNumEdit.h>
#include <dataui/DataControls.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/PageControl.h>
#include <ui/ScriptedPrompts.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QToolButton>

#include <chrono>
#include <thread>

using classification::TF_Classificacao_Fiscal;
using classification::TF_Classificacao_Fiscal_Detalhe;

using namespace formdriving;
using fixtures::named;

namespace {

// Key column by which locate() finds a record in the list.
const QString kId = QStringLiteral("ID_CLASSIFICACAO_FISCAL");
// Tail of the conflict questions, blank line included; the tests append it to the sentence that
// tells what happened.
const QString kSimNao =
    QStringLiteral("\n\nSim: ler o registro de novo (suas alterações serão perdidas).\n"
                   "Não: continuar editando.");
// Expected in two places: among errors_ when a save meets the lock, and in an error box when the
// FCP generation does.
const QString kEmUso =
    QStringLiteral("O cadastro está em uso por outro usuário. Nada foi gravado; tente "
                   "novamente em alguns instantes.");

} // namespace

// Each test opens the list on session_, lets other_ write at a chosen moment and then compares the
// form, the list and the stored rows. The steps for a modal form are registered with whenModal
// before the click or key that opens it, and have run by the time that call returns. Questions are
// answered by ScriptedPrompts, while exceptions end up in errors_. A failed QVERIFY inside a step
// or a helper leaves just that lambda or helper.
class TestDoisUsuarios : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // Declared after host_, as other_ is, so that the sessions are destroyed before the host that
    // made them.
    std::unique_ptr<sql::EmbeddedSession> session_; // this clerk's, handed to the module
    std::unique_ptr<sql::EmbeddedSession> other_;   // the other clerk's
    std::unique_ptr<TF_Classificacao_Fiscal> list_;
    // Databases of earlier tests, kept until the end: the module may still
    // hold their sessions until the next hand-over.
    std::vector<std::unique_ptr<TestHost>> oldHosts_;
    // Declared after oldHosts_ for the same reason: members go in reverse order, so the old
    // sessions are destroyed before their databases.
    std::vector<std::unique_ptr<sql::EmbeddedSession>> oldSessions_;
    // Messages that reached the error handler, in order of arrival; boxes answered by
    // ScriptedPrompts are checked apart from these.
    QStringList errors_;

    // Reads through the other clerk's session, so the answer is what the database holds and not
    // what this clerk's form has typed or pending. Without an id no parameter is bound, which
    // suits statements that have no :id.
    QVariant stored(const QString &sql, const QVariant &id = {}) {
        return sql::scalar(*other_, sql,
                           id.isNull() ? QVariantMap{} : QVariantMap{{QStringLiteral("id"), id}});
    }
    // Dereferences list_, so showList() must have run; the same goes for detalhe() and field().
    data::Query &lista() { return *named<data::Query>(list_.get(), "Q_Classificacao_Fiscal"); }
    TF_Classificacao_Fiscal_Detalhe &detalhe() { return *list_->detalhe(); }
    data::Field &field(const char *name) { return lista().fieldByName(QString::fromLatin1(name)); }
    QWidget *memo() { return detalhe().findChild<QWidget *>(QStringLiteral("DBMemo1")); }

    // The user is set on the session before the form is built, because the form's buttons follow
    // that user's rights: CONSULTA finds the FCP button disabled. The delete tests pass ADMIN.
    void showList(const QString &user = QStringLiteral("FISCAL")) {
        sql::exec(*session_, QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_USUARIO(:l); END;"),
                  {{QStringLiteral("l"), user}});
        list_ = std::make_unique<TF_Classificacao_Fiscal>();
        list_->show();
        // The keys and focus changes of the tests need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
    }
    // Puts the list's cursor on the record, which is the one that the edit and delete commands
    // then act on.
    void locate(int id) { QVERIFY(lista().locate(kId, id)); }

private slots:
    // QTest runs this before every test function and cleanup() after it, so no test sees rows or
    // errors of another.
    void init() {
        errors_.clear();
        host_ = std::make_unique<TestHost>();
        // Both sessions come from one host and so work on the same database, which is what lets
        // them collide.
        session_ = host_->session();
        other_ = host_->session();
        module::loadHooks().createLookups = &framework::createLookupDialogs;
        module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
        // The module gets the handle while session_ goes on owning the session, so the session has
        // to outlive the module's use of it.
        module::DBSync(session_->handle());
        // A data::Error is recorded with its own message, other exceptions with what() read as
        // UTF-8. The static_cast is sound because the dynamic_cast has just succeeded on the same
        // object.
        ui::setErrorHandler([this](QObject *, const std::exception &e) {
            errors_ << (dynamic_cast<const data::Error *>(&e)
                            ? static_cast<const data::Error &>(e).message()
                            : QString::fromUtf8(e.what()));
        });
    }

    void cleanup() {
        // A test that stopped early may have no list or an inactive query. Otherwise the open edit
        // is dropped first and then the pending updates, so the list is destroyed with nothing
        // left to write.
        if (list_ && lista().isActive()) {
            lista().cancel();
            lista().cancelUpdates();
        }
        list_.reset();
        // Holds for every test: a stopped save or a refused delete must not leave a transaction
        // open on the module's database.
        QVERIFY(!data::Database::find(module::kDataBase)->inTransaction());
        // The module was not given this session, so it can go at once; session_ is moved aside
        // instead of being destroyed.
        other_.reset();
        oldSessions_.push_back(std::move(session_));
        oldHosts_.push_back(std::move(host_));
    }

    // A save after the other clerk deleted the record: told, nothing
    // written, the typed values stay; read again, the record leaves the
    // list and the form closes.
    void saveAfterTheOtherDeleted() {
        // Written before the list opens, so the list reads record 9002 along with the others.
        sql::exec(
            *other_,
            QStringLiteral("insert into braxo_fis.classificacao_fiscal (id_classificacao_fiscal, "
                           "descricao, codigo_ncm, codigo_classificacao, codigo_tipo_tributacao, "
                           "codigo_situacao_ipi, aliquota_ipi, forma_calculo_difal) values (9002, "
                           "'Bala de goma', '1704.90.90', 9002, 1, '50', 0, 'U')"));
        showList();
        locate(9002);
        // Counts the new record too, hence the rows - 1 expected at the end.
        const int rows = lista().rowCount();
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            QApplication::setActiveWindow(&d); // as the window manager makes it
            // The comma is the decimal sign here: "12,5" must come back as 12.5.
            typeAndLeave(named<dataui::DBNumEdit>(&d, "DBNumEdit1"), QStringLiteral("12,5"));
            // The delete falls between the form's reading of the record and its save, which is the
            // conflict to be detected.
            sql::exec(
                *other_,
                QStringLiteral(
                    "delete braxo_fis.classificacao_fiscal where id_classificacao_fiscal = 9002"));
            // The answer has to be queued before the key press, since the question comes up while
            // that key is being handled.
            boxes.expect(ui::PromptKind::YesNo,
                         QStringLiteral("Registro excluído por outro usuário.\nNada foi gravado.") +
                             kSimNao,
                         ui::Answer::No);
            QTest::keyClick(named<dataui::DBNumEdit>(&d, "DBNumEdit1"), Qt::Key_S,
                            Qt::ControlModifier);
            // "Não" goes back to editing: the form stays open, the query stays in Edit and the box
            // keeps 12.5.
            QVERIFY(d.isVisible());
            QCOMPARE(lista().state(), data::DataSetState::Edit);
            QCOMPARE(named<dataui::DBNumEdit>(&d, "DBNumEdit1")->value(), 12.5);
            // The stopped save must not bring the deleted record back.
            QCOMPARE(
                stored(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal where "
                                      "id_classificacao_fiscal = 9002"))
                    .toInt(),
                0);
            // again, and this time read again: gone from the list, the form closes
            boxes.expect(ui::PromptKind::YesNo, {}, ui::Answer::Yes);
            // The answer "No" settled nothing, so the same save meets the same conflict and asks
            // again.
            QTest::keyClick(named<dataui::DBNumEdit>(&d, "DBNumEdit1"), Qt::Key_S,
                            Qt::ControlModifier);
        });
        // Alt+Return in the grid opens the record's form; the steps registered above run while it
        // is open.
        QTest::keyClick(named<dataui::Grid>(list_.get(), "DBGrid1"), Qt::Key_Return,
                        Qt::AltModifier);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // The conflict is told by a question alone; nothing may reach the error handler as well.
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QCOMPARE(lista().rowCount(), rows - 1);
        QVERIFY(!lista().locate(kId, 9002));
        // A leftover update for the vanished record would be tried again at the next save.
        QVERIFY(!lista().updatesPending());
        QCOMPARE(stored(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal where "
                                       "id_classificacao_fiscal = 9002"))
                     .toInt(),
                 0);
    }

    // Both clerks change one record: the second save is stopped and names
    // what the other changed; "keep editing" keeps the typed rate, "read
    // again" shows the other's description and the stored rate, and the save
    // after it writes.
    void saveAfterTheOtherChanged() {
        showList();
        locate(19);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        const QString theirs =
            QStringLiteral("Vinho tinto seco, garrafa de 750 ml (descrição da outra sessão)");
        // The question names the field by its label. The rate is not listed, because this clerk
        // changed it and the other did not.
        const QString changed =
            QStringLiteral("Registro alterado por outro usuário: Descrição.\nNada foi gravado.") +
            kSimNao;
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            QApplication::setActiveWindow(&d); // as the window manager makes it
            typeAndLeave(named<dataui::DBNumEdit>(&d, "DBNumEdit1"), QStringLiteral("7,25"));
            // No begin() precedes this, so the change stands at once and the save below finds it.
            sql::exec(
                *other_,
                QStringLiteral("update braxo_fis.classificacao_fiscal set descricao = :d where "
                               "id_classificacao_fiscal = 19"),
                {{QStringLiteral("d"), theirs}});
            boxes.expect(ui::PromptKind::YesNo, changed, ui::Answer::No);
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(named<dataui::DBNumEdit>(&d, "DBNumEdit1")->value(), 7.25);
            // One read shows both columns: the rate is still the stored 6.5, so the typed 7.25 was
            // not written, and the other's description is untouched.
            QCOMPARE(stored(QStringLiteral("select aliquota_ipi || '|' || descricao from "
                                           "braxo_fis.classificacao_fiscal "
                                           "where id_classificacao_fiscal = 19"))
                         .toString(),
                     QStringLiteral("6.5|") + theirs);
            // After "Não" nothing was read again, so the second click meets the same change and
            // gets the same question.
            boxes.expect(ui::PromptKind::YesNo, changed, ui::Answer::Yes);
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(lista().state(), data::DataSetState::Edit);
            // Reading again gives up the typed 7.25 and shows the stored 6.5.
            QCOMPARE(named<dataui::DBNumEdit>(&d, "DBNumEdit1")->value(), 6.5);
            QCOMPARE(qobject_cast<QPlainTextEdit *>(memo())->toPlainText(), theirs);
            // The form now starts from the record as the other clerk left it, so this save meets
            // no conflict and no box is expected.
            typeAndLeave(named<dataui::DBNumEdit>(&d, "DBNumEdit1"), QStringLiteral("7,25"));
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        QTest::mouseClick(list_->B_Altera, Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        // Both changes survive: this clerk's 7.25 next to the other's description.
        QCOMPARE(
            stored(
                QStringLiteral(
                    "select aliquota_ipi || '|' || descricao from braxo_fis.classificacao_fiscal "
                    "where id_classificacao_fiscal = 19"))
                .toString(),
            QStringLiteral("7.25|") + theirs);
        // The list shows the other's text too, without being opened again.
        QCOMPARE(field("DESCRICAO").text(), theirs);
    }

    // A child row: the other clerk changed the ICMS rate of an FCP row that
    // this one edits; nothing is written and the field is named by its
    // editor's label.
    void childRowChangedByTheOther() {
        showList();
        locate(19);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        // The editor is found by its object name under a general base type and then cast, because
        // the steps need its own buttons.
        auto *fcp = qobject_cast<classification::TF_ClassificacaoFiscalDetalheFCP *>(
            named<framework::TF_DetailGrid5>(&d, "F_ClassificacaoFiscalDetalheFCP"));
        QVERIFY(fcp);
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            QApplication::setActiveWindow(&d); // as the window manager makes it
            // The edit button works on the current child row, so the cursor has to be on BA before
            // it is clicked.
            QVERIFY(named<data::Query>(&d, "Q_FundoCombatePobreza")
                        ->locate(QStringLiteral("UF"), QStringLiteral("BA")));
            // The editor opens on top of the detail form, so its steps are registered in turn,
            // before the click on the button below that opens it.
            onNextModal(&d, [&](QWidget *) {
                typeAndLeave(named<QWidget>(fcp, "dbeAliquotaFCP"), QStringLiteral("3"));
                // The other clerk changes a different column of the same row; that alone is enough
                // to stop the save.
                sql::exec(*other_,
                          QStringLiteral(
                              "update braxo_fis.classificacao_fiscal_fcp set aliquota_icms = 20 "
                              "where id_classificacao_fiscal = 19 and uf = 'BA'"));
                boxes.expect(
                    ui::PromptKind::YesNo,
                    QStringLiteral("Registro alterado por outro usuário: Somente se Alíquota ICMS "
                                   "igual.\nNada foi gravado.") +
                        kSimNao,
                    ui::Answer::No);
                fcp->B_Grava->click();
                QVERIFY(fcp->isVisible());
                // The typed 3 is still in the query's row although nothing was written.
                QCOMPARE(named<data::Query>(&d, "Q_FundoCombatePobreza")
                             ->fieldByName(QStringLiteral("ALIQUOTA_FCP"))
                             .toDouble(),
                         3.0);
                // Leaving with an unsaved rate asks once more; "No" here leaves the editor without
                // saving, which is why the stored rate stays 2.
                boxes.expect(ui::PromptKind::YesNoCancel, {}, ui::Answer::No);
                fcp->B_Sair->click();
            });
            QTest::mouseClick(named<ui::SpeedButton>(&d, "btnAlteraFundoCombatePobreza"),
                              Qt::LeftButton);
            // No box is expected for this exit: the dropped child edit leaves the detail form with
            // nothing to ask about.
            d.B_Sair->click();
        });
        QTest::mouseClick(list_->B_Altera, Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        // "2|20" means that the typed 3 was not stored and the other's ICMS rate of 20 was kept.
        QCOMPARE(
            stored(QStringLiteral(
                       "select aliquota_fcp || '|' || aliquota_icms from "
                       "braxo_fis.classificacao_fiscal_fcp where id_classificacao_fiscal = 19 and "
                       "uf = 'BA'"))
                .toString(),
            QStringLiteral("2|20"));
    }

    // The last row of the list has a dependent FCP row: the delete is refused
    // and the cursor stays on it, so a second Ctrl+Del asks about the same
    // record, named in the question.
    void refusedDeleteKeepsTheRecord() {
        showList(QStringLiteral("ADMIN"));
        // On the last row a delete that went through would leave the cursor one row up, so the
        // checks below would notice a cursor that was not put back.
        lista().last();
        const QVariant id = field("ID_CLASSIFICACAO_FISCAL").value();
        // Built from the row's own fields before the delete, so the second round proves that the
        // question is still about this record.
        const QString question = QStringLiteral("Deseja excluir registro?\n") +
                                 field("CODIGO_NCM").text() + QStringLiteral(" – ") +
                                 field("DESCRICAO").text();
        const int rows = lista().rowCount();
        // Added after the list was read, so the list cannot know of it and the refusal has to come
        // from the database.
        sql::exec(*other_,
                  QStringLiteral(
                      "insert into braxo_fis.classificacao_fiscal_fcp (id_classificacao_fiscal, "
                      "uf, aliquota_fcp) values (:id, 'SP', 2)"),
                  {{QStringLiteral("id"), id}});
        // Gives the grid the focus before Ctrl+Del is sent to it.
        named<dataui::Grid>(list_.get(), "DBGrid1")->setFocus();
        for (int attempt = 0; attempt < 2; ++attempt) {
            ui::ScriptedPrompts boxes;
            boxes.expect(ui::PromptKind::YesNo, question, ui::Answer::Yes);
            QTest::keyClick(named<dataui::Grid>(list_.get(), "DBGrid1"), Qt::Key_Delete,
                            Qt::ControlModifier);
            QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
            // Each round adds one error: 1 after the first attempt, 2 after the second.
            QCOMPARE(errors_.size(), attempt + 1);
            QCOMPARE(lista().rowCount(), rows);
            QCOMPARE(lista().currentRow(), rows - 1);
            QCOMPARE(field("ID_CLASSIFICACAO_FISCAL").value(), id);
            // The refused delete must not stay queued, or a later save would try it again.
            QVERIFY(!lista().updatesPending());
        }
        QCOMPARE(stored(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal where "
                                       "id_classificacao_fiscal = :id"),
                        id)
                     .toInt(),
                 1);
    }

    // A delete of a record that the other clerk deleted meanwhile: told, and
    // the record leaves the list.
    void deleteAfterTheOtherDeleted() {
        sql::exec(
            *other_,
            QStringLiteral("insert into braxo_fis.classificacao_fiscal (id_classificacao_fiscal, "
                           "descricao, codigo_ncm) values (9003, 'Pastilha', '1704.90.90')"));
        showList(QStringLiteral("ADMIN"));
        locate(9003);
        const int rows = lista().rowCount();
        // Deleted after the list was read: the row is still shown and can be chosen, but no longer
        // exists in the database.
        sql::exec(
            *other_,
            QStringLiteral(
                "delete braxo_fis.classificacao_fiscal where id_classificacao_fiscal = 9003"));
        ui::ScriptedPrompts boxes;
        // The boxes are expected in this order: first the usual question, then the error once the
        // delete finds no record.
        boxes.expect(ui::PromptKind::YesNo,
                     QStringLiteral("Deseja excluir registro?\n1704.90.90 – Pastilha"),
                     ui::Answer::Yes);
        boxes.expect(ui::PromptKind::Error,
                     QStringLiteral("Registro alterado ou excluído por outro usuário. Nada "
                                    "foi excluído; o registro foi lido de novo."));
        QTest::mouseClick(list_->B_Exclui, Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // The list was read again, so the row is gone from it although this clerk's delete removed
        // nothing.
        QCOMPARE(lista().rowCount(), rows - 1);
        QVERIFY(!lista().updatesPending());
    }

    // The other clerk holds the write lock: the save waits, then says the
    // register is in use, writes nothing and keeps the typed values; with
    // the lock released while it waits, it saves.
    void saveWhileTheOtherHoldsTheLock() {
        QCOMPARE(session_->busyTimeout(), sql::kLockTimeoutMs); // the host's session
        // One second bounds the wait on a held lock; the time measured below is checked against
        // it.
        session_->setBusyTimeout(1000);
        showList();
        locate(19);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        qint64 waited = 0;
        whenModal(&d, [&] {
            QApplication::setActiveWindow(&d); // as the window manager makes it
            typeAndLeave(named<dataui::DBNumEdit>(&d, "DBNumEdit1"), QStringLiteral("8"));
            // The open transaction keeps the write lock until the rollback; without begin() the
            // update would finish at once and hold nobody up.
            other_->begin();
            // This touches record 1, not 19: the save has to wait although nobody changed its
            // record.
            sql::exec(*other_, QStringLiteral(
                                   "update braxo_fis.classificacao_fiscal set descricao_sif = 'x' "
                                   "where id_classificacao_fiscal = 1"));
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            waited = clock.elapsed();
            // Here the message goes through the error handler and not through a box, so no prompt
            // is queued.
            QCOMPARE(errors_, QStringList{kEmUso});
            QVERIFY(d.isVisible());
            QCOMPARE(lista().state(), data::DataSetState::Edit);
            QCOMPARE(named<dataui::DBNumEdit>(&d, "DBNumEdit1")->value(), 8.0);
            // released while the save waits
            std::thread release([this] {
                // 300 ms is well within the timeout of 1000 ms, so the lock goes away while the
                // second save is still waiting.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                // Done on a second thread because the test's own thread is held in the save. That
                // thread does not touch other_ until after the join.
                other_->rollback();
            });
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            // The thread has to be joined before it goes out of scope, since destroying a joinable
            // std::thread ends the program.
            release.join();
        });
        QTest::mouseClick(list_->B_Altera, Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // 900 leaves some slack under the 1000 ms timeout and still proves that the first save
        // waited before giving up.
        QVERIFY2(waited >= 900, qPrintable(QString::number(waited)));
        // Still the one error of the first attempt, so the second save went through without a
        // message.
        QCOMPARE(errors_.size(), 1);
        QCOMPARE(
            stored(QStringLiteral("select aliquota_ipi from braxo_fis.classificacao_fiscal where "
                                  "id_classificacao_fiscal = 19"))
                .toDouble(),
            8.0);
    }

    // The FCP generation while the other clerk holds the lock: nothing
    // inserted, the message in Portuguese.
    void generationWhileTheOtherHoldsTheLock() {
        // A short wait is enough, since in this test the lock is not released until the generation
        // has given up.
        session_->setBusyTimeout(500);
        showList();
        auto *g = list_->geracaoFcp();
        // Counts the rows of the whole table, so a row inserted for whatever state or
        // classification would show at the end.
        const QVariant before =
            stored(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal_fcp"));
        ui::ScriptedPrompts boxes;
        whenModal(g, [&] {
            QApplication::setActiveWindow(g);
            typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoIni"), QStringLiteral("250"));
            typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoFim"), QStringLiteral("270"));
            typeAndLeave(named<QLineEdit>(g, "dbdtUF"), QStringLiteral("RJ"));
            typeAndLeave(named<ui::NumEdit>(g, "dbeAliquotaFCP"), QStringLiteral("1,5"));
            other_->begin();
            sql::exec(*other_, QStringLiteral(
                                   "update braxo_fis.classificacao_fiscal set descricao_sif = 'x' "
                                   "where id_classificacao_fiscal = 1"));
            // The question comes before the writing: it is answered with yes, and only then does
            // the generation run into the lock.
            boxes.expect(ui::PromptKind::YesNo, {}, ui::Answer::Yes);
            boxes.expect(ui::PromptKind::Error, kEmUso);
            QTest::keyClick(named<ui::NumEdit>(g, "dbeAliquotaFCP"), Qt::Key_S,
                            Qt::ControlModifier);
            // Ends the other clerk's transaction, which also undoes its update of record 1.
            other_->rollback();
            // After the failure the form stays open with its values, so the clerk can try again.
            QVERIFY(g->isVisible());
            g->B_Sair->click();
        });
        QTest::mouseClick(named<ui::SpeedButton>(list_.get(), "B_FundoCombatePobreza"),
                          Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(stored(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal_fcp")),
                 before);
    }

    // The view-only user: the FCP generation is neither offered nor run.
    void generationNeedsTheInsertRight() {
        showList(QStringLiteral("CONSULTA"));
        QVERIFY(!named<ui::SpeedButton>(list_.get(), "B_FundoCombatePobreza")->isEnabled());
        const QVariant before =
            stored(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal_fcp"));
        {
            // the command itself refuses too
            ui::ScriptedPrompts boxes;
            boxes.expect(ui::PromptKind::Warning,
                         QStringLiteral("Usuário sem permissão para incluir registros."));
            // Calls the command directly, past the disabled button, as another way of starting it
            // might.
            list_->B_FundoCombatePobrezaClick();
            QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        }
        // The form checks as well. It was not opened by the list's command, so the flag for the
        // missing right is set by hand.
        auto *g = list_->geracaoFcp();
        g->NO_Insert = true;
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Warning,
                     QStringLiteral("Usuário sem permissão para incluir registros."));
        // guarded() gives false when the command was stopped, and the warning expected above tells
        // why.
        QVERIFY(!ui::guarded(g, [g] { g->B_GravaClick(); }));
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(stored(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal_fcp")),
                 before);
    }

    // Without the update right the form is locked down; the save itself
    // refuses too, whatever starts it, and so does "save and new" without
    // the insert right.
    void saveFollowsTheRights() {
        showList(QStringLiteral("CONSULTA"));
        locate(19);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            QApplication::setActiveWindow(&d);
            QVERIFY(!d.B_Grava->isEnabled());
            // Typed in spite of the lock-down; the stored rate checked at the end must still be
            // 6.5.
            typeAndLeave(named<dataui::DBNumEdit>(&d, "DBNumEdit1"), QStringLiteral("8"));
            // The handlers are called directly because the button is disabled. Their refusals go
            // to errors_, first the one for the update right and then the one for the insert
            // right.
            QVERIFY(!ui::guarded(&d, [&] { d.B_GravaClick(); }));
            QVERIFY(!ui::guarded(&d, [&] { d.B_NovoClick(); }));
            // No question is expected on leaving, so the typed 8 has left no edit open.
            d.B_Sair->click();
        });
        QTest::mouseClick(list_->B_Altera, Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(errors_,
                 (QStringList{QStringLiteral("Usuário sem permissão para alterar registros."),
                              QStringLiteral("Usuário sem permissão para incluir registros.")}));
        QCOMPARE(
            stored(QStringLiteral("select aliquota_ipi from braxo_fis.classificacao_fiscal where "
                                  "id_classificacao_fiscal = 19"))
                .toDouble(),
            6.5);
    }

    // The generation's rates are checked against their columns (NUMBER(5,2))
    // before anything is asked or written.
    void generationRateThatDoesNotFit() {
        showList();
        auto *g = list_->geracaoFcp();
        const QVariant before =
            stored(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal_fcp"));
        ui::ScriptedPrompts boxes;
        whenModal(g, [&] {
            QApplication::setActiveWindow(g);
            typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoIni"), QStringLiteral("250"));
            typeAndLeave(named<QLineEdit>(g, "dbeClassificacaoFim"), QStringLiteral("270"));
            typeAndLeave(named<QLineEdit>(g, "dbdtUF"), QStringLiteral("RJ"));
            typeAndLeave(named<ui::NumEdit>(g, "dbeAliquotaFCP"), QStringLiteral("2"));
            // NUMBER(5,2) has five digits, two of them decimals, so 999.99 is the largest value
            // and 1234 does not fit.
            typeAndLeave(named<ui::NumEdit>(g, "dbeAliquotaICMS"), QStringLiteral("1234"));
            // The only box expected: a question before the generation would make the test fail,
            // which shows that the rates are checked first.
            boxes.expect(ui::PromptKind::Warning,
                         QStringLiteral("O valor 1.234,00 não cabe no campo Somente se "
                                        "Alíquota ICMS igual: o maior valor aceito é "
                                        "999,99."));
            QTest::keyClick(named<ui::NumEdit>(g, "dbeAliquotaFCP"), Qt::Key_S,
                            Qt::ControlModifier);
            QVERIFY(g->isVisible());
            // The key went to the FCP box, yet the focus ends on the ICMS box: the refusal takes
            // the user to the rate that is wrong.
            QCOMPARE(QApplication::focusWidget(),
                     static_cast<QWidget *>(named<ui::NumEdit>(g, "dbeAliquotaICMS")));
            g->B_Sair->click();
        });
        QTest::mouseClick(named<ui::SpeedButton>(list_.get(), "B_FundoCombatePobreza"),
                          Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(stored(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal_fcp")),
                 before);
    }

    // A rate its column cannot hold (IPI: NUMBER(6,2)) is refused when the
    // box is left, naming the field; the typed text and the focus stay, and
    // nothing is saved.
    void rateThatDoesNotFit() {
        showList();
        locate(19);
        TF_Classificacao_Fiscal_Detalhe &d = detalhe();
        ui::ScriptedPrompts boxes;
        whenModal(&d, [&] {
            QApplication::setActiveWindow(&d); // as the window manager makes it
            // NUMBER(6,2) leaves four digits before the decimals, so the limit is 9999.99 and
            // 123456 is refused.
            typeAndLeave(named<dataui::DBNumEdit>(&d, "DBNumEdit1"), QStringLiteral("123456"));
            QCOMPARE(errors_, QStringList{QStringLiteral(
                                  "O valor 123.456,00 não cabe no campo Alíquota: o maior "
                                  "valor aceito é 9.999,99.")});
            QCOMPARE(QApplication::focusWidget(),
                     static_cast<QWidget *>(named<dataui::DBNumEdit>(&d, "DBNumEdit1")));
            // The box and the field differ on purpose: the box keeps the typed 123456 to be
            // corrected, while the field keeps 6.5.
            QCOMPARE(named<dataui::DBNumEdit>(&d, "DBNumEdit1")->value(), 123456.0);
            QCOMPARE(field("ALIQUOTA_IPI").toDouble(), 6.5);
            // Saving tries the same value again and gets the same refusal, hence two equal
            // messages and a form that stays open.
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(errors_.size(), 2);
            QCOMPARE(errors_.last(), errors_.first());
            // The largest value that fits is accepted, so the limit itself counts as valid and the
            // form can save and close.
            typeAndLeave(named<dataui::DBNumEdit>(&d, "DBNumEdit1"), QStringLiteral("9999,99"));
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        QTest::mouseClick(list_->B_Altera, Qt::LeftButton);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // The count is still two, so neither the corrected value nor its save added an error.
        QCOMPARE(errors_.size(), 2);
        QCOMPARE(
            stored(QStringLiteral("select aliquota_ipi from braxo_fis.classificacao_fiscal where "
                                  "id_classificacao_fiscal = 19"))
                .toDouble(),
            9999.99);
    }
};

// The forms are widgets, so this main creates a full QApplication.
QTEST_MAIN(TestDoisUsuarios)
#include "test_dois_usuarios.moc"
