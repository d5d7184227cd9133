// The accounting-inconsistency form as the error dialog opens it, on a real
// host database: company 2 keeps online accounting with its books closed, so
// a posting dated in the closed period fails with CTB_ONLINE and leaves
// inconsistencies behind.
#include "ListDriving.h"
#include "TestHost.h"

#include <framework/ProcessarContabilizacaoInconsistencia.h>
#include <framework/Relatorio.h>
#include <module/ErrorDialog.h>
#include <module/Module.h>
#include <module/SharedRoutines.h>

#include <data/Errors.h>
#include <data/Transaction.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QHeaderView>

using namespace framework;
using listfixture::onModal;

namespace {

// A posting of the online accounting dated in the closed period; the error
// it raises (CTB_ONLINE), as the module's handler receives it.
void refusedPosting(const QStringList &documents) {
    // The documents are posted one at a time with the same species, key and date, so a refusal of
    // one does not keep the next from being tried. Three names give three refusals.
    for (const QString &doc : documents) {
        try {
            // A new query for each posting, bound to the module's database, so no parameter value
            // carries over from the posting that failed before it.
            data::TransientQuery q(
                module::kDataBase,
                {QStringLiteral("BEGIN BRAXO_FIS.PKG_CTB_ONLINE.CONTABILIZA(:especie, "
                                ":documento, :chave, :data); END;")});
            q.ParamByName(QStringLiteral("especie")).setAsString(QStringLiteral("NCM"));
            q.ParamByName(QStringLiteral("documento")).setAsString(doc);
            q.ParamByName(QStringLiteral("chave")).setAsFloat(16);
            // The date must stay inside the closed period of company 2, which initTestCase
            // selects. A date in an open period would be accepted and end in the QFAIL below.
            q.ParamByName(QStringLiteral("data"))
                .setAsDateTime(QDateTime(QDate(2020, 1, 10), QTime(0, 0)));
            q.execSql();
            // QFAIL leaves this helper, not the test that called it: the remaining documents are
            // skipped and the caller goes on, with the failure already recorded.
            QFAIL("the posting was accepted");
        } catch (const sql::Error &) {
        }
    }
}

// Stands in for the real display function through the same hook signature. It never returns a
// value, so the caller has to cope with the exception alone.
bool failingDisplay(QWidget *) {
    throw data::Error(QStringLiteral("falha ao mostrar"));
}

} // namespace

// The slots run in the order they are declared and share one session and one inconsistency table,
// so each has to leave the table empty for the next.
class TestInconsistencia : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // Declared after host_ so that it is destroyed first: members go in reverse order, and the
    // session came from that host.
    std::unique_ptr<sql::EmbeddedSession> session_;

    // Counts through the test's own session, whose handle the module also received in
    // initTestCase, so both look at the same session's data.
    int recorded() {
        return sql::scalar(
                   *session_,
                   QStringLiteral("select count(*) from braxo_fis.inconsistencia_contabilizacao"))
            .toInt();
    }
    // A fixed message that the tests hand to TranslateText themselves. The exceptions caught in
    // refusedPosting are dropped, so this text is what starts the inconsistency handling.
    static QString ctbError() {
        return QStringLiteral(
            "ORA-20900: CTB_ONLINE: a contabilização on-line recusou o lançamento");
    }

private slots:
    // Runs once before the tests. The module is loaded first, then given the session's handle,
    // then switched to company 2, and last the display hook is set that TranslateText reaches.
    void initTestCase() {
        host_ = std::make_unique<TestHost>();
        session_ = host_->session();
        module::load();
        module::DBSync(session_->handle());
        module::SetEmpresa(2);
        module::TF_Erro::showInconsistencies = &mostraInconsistenciasContabeis;
    }

    // The rows recorded for the refused postings are listed, counted and
    // printed; afterwards the table is empty.
    void shownWithRowsThenCleared() {
        refusedPosting({QStringLiteral("Material MAT0010"), QStringLiteral("Produto PRD0009"),
                        QStringLiteral("Produto PRD0010")});
        QCOMPARE(recorded(), 0); // pending in the session until the dialog records them
        // Starts at -1, which no row count can equal, so the comparison with 3 fails if the form
        // never came.
        int rows = -1;
        QString title, footer, periodo, empresa, firstDoc;
        QList<int> widths;
        QStringList titles;
        int pages = 0;
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
        QDir().mkpath(dir);
        // Queued before TranslateText, because the modal form holds that call until it is closed.
        // The lambda writes to locals by reference, which is sound as they outlive the call.
        onModal([&](QWidget *w) {
            auto *form = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(w);
            // A failed check in here leaves the lambda only, so the values needed later are copied
            // out and compared after the form has closed.
            QVERIFY(form);
            title = w->windowTitle();
            auto *grid = w->findChild<dataui::Grid *>(QStringLiteral("cxGrid1"));
            rows = grid->dataSet()->rowCount();
            footer = grid->footerText();
            firstDoc =
                grid->dataSet()
                    ->value(0, grid->dataSet()->fieldByName(QStringLiteral("DOCUMENTO")).index())
                    .toString();
            for (int c = 0; c < grid->columnCount(); ++c) {
                titles << grid->column(c).title();
                widths << grid->columnWidth(c);
            }
            periodo = form->sPeriodoContabil;
            empresa = form->sEmpresaContabil;
            QVERIFY(w->findChild<QWidget *>(QStringLiteral("B_Imprime"))->isEnabled());
            w->grab().save(dir + QStringLiteral("/inconsistencias.png"));
            // The export comes before the page count and the captions are read, so those checks
            // look at the report as it was printed.
            QVERIFY(form->relatorio().exportPdf(dir + QStringLiteral("/inconsistencias.pdf")));
            pages = form->relatorio().pageCount();
            QCOMPARE(form->relatorio().item(QStringLiteral("pplbPeriodo"))->caption, periodo);
            QCOMPARE(form->relatorio().item(QStringLiteral("pplbEmpresa"))->caption, empresa);
            QTest::keyClick(grid, Qt::Key_Escape); // Esc closes from anywhere in the form
            QVERIFY(!w->isVisible());
        });
        // Kept to show that an error answered by the inconsistency form leaves the error dialog's
        // technical message as it was.
        const QString before = module::F_Erro->sMensagemTecnica;
        module::F_Erro->TranslateText(ctbError());
        QCOMPARE(rows, 3);
        QCOMPARE(title, QStringLiteral("Inconsistências Contábeis"));
        QCOMPARE(footer, QStringLiteral("Total:3"));
        QCOMPARE(titles,
                 (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        QCOMPARE(widths[0], 76);
        QVERIFY(widths[1] >= 74); // wide enough for the date and time
        // mid(2, 3) takes columns 2 to 4, that is Chave, Espécie and Documento. The width of the
        // last column, Descrição, is not compared.
        QCOMPARE(widths.mid(2, 3), (QList<int>{69, 126, 146}));
        QCOMPARE(firstDoc, QStringLiteral("Material MAT0010"));
        // The period covers today on both ends although the postings are dated 10 January 2020.
        // Today is taken from the server, so the clock of the test machine does not matter.
        const QString today = module::DataHoraServidor().toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(periodo, today + QStringLiteral(" a ") + today);
        QCOMPARE(empresa, module::NomeEmpresa(2));
        QVERIFY(!empresa.isEmpty());
        QCOMPARE(pages, 1);
        QCOMPARE(recorded(), 0);
        QCOMPARE(module::F_Erro->sMensagemTecnica, before);
    }

    // Nothing recorded: no form at all, and the table stays empty.
    void nothingRecordedShowsNothing() {
        bool shown = false;
        // If a form does come up, TranslateText would block on it; this timer then notes it and
        // closes it, so the test fails instead of hanging.
        QTimer::singleShot(300, this, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                shown = true;
                w->close();
            }
        });
        module::F_Erro->TranslateText(ctbError());
        // Waits longer than the 300 ms of the timer, so the timer has fired before shown is
        // checked and before that local goes out of scope.
        QTest::qWait(400);
        QVERIFY(!shown);
        QCOMPARE(recorded(), 0);
    }

    // A failure while showing still clears what was recorded.
    void failureStillClears() {
        refusedPosting({QStringLiteral("Material MAT0010")});
        module::TF_Erro::showInconsistencies = &failingDisplay;
        bool thrown = false;
        try {
            module::F_Erro->TranslateText(ctbError());
        } catch (const data::Error &) {
            thrown = true;
        }
        // The real display goes back before any check, because a failing QVERIFY returns at once
        // and would leave failingDisplay installed for the rest of the run.
        module::TF_Erro::showInconsistencies = &mostraInconsistenciasContabeis;
        QVERIFY(thrown);
        QCOMPARE(recorded(), 0);
    }

    // A long description: the grid shows its first 250 characters, the
    // report the whole text over several lines.
    void longDescriptionGrows() {
        // The sentence has 44 characters with its final blank, so twelve of them make 528, well
        // over the 250 that the grid keeps.
        const QString longText =
            QStringLiteral("Lançamento recusado pelo período encerrado. ").repeated(12);
        // Inserted directly because the test needs a text of its own choosing. It uses the test's
        // session and company 2.
        sql::exec(
            *session_,
            QStringLiteral("insert into braxo_fis.inconsistencia_contabilizacao (codigo_empresa, "
                           "data, chave, especie, documento, descricao_erro) values (2, sysdate, "
                           "16, 'NCM', 'Material MAT0010', :d)"),
            {{QStringLiteral("d"), longText}});
        // Built and filled by hand, without the hook or the error dialog, so nothing here clears
        // the table by itself.
        TF_ProcessarContabilizacaoInconsistencia form;
        QVERIFY(form.abreInconsistencias());
        auto *grid = form.findChild<dataui::Grid *>(QStringLiteral("cxGrid1"));
        const data::Query *q = grid->dataSet();
        QCOMPARE(q->value(0, q->fieldByName(QStringLiteral("DESCRICAO")).index()).toString().size(),
                 250);
        // The report's last detail item reads DESCRICAO_ERRO, the full text, while the grid reads
        // the shortened DESCRICAO. Stretch lets the item grow over several lines.
        QCOMPARE(form.relatorio().detail.items.last().field, QStringLiteral("DESCRICAO_ERRO"));
        QVERIFY(form.relatorio().detail.items.last().stretch);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
        QVERIFY(form.relatorio().exportPdf(dir + QStringLiteral("/inconsistencia_longa.pdf")));

        // "Imprime" asks for the printer first; cancelling prints nothing
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QString dialog;
        // Has to be queued before the click, since the print dialog opens inside the click and
        // holds it until Escape cancels it.
        onModal([&](QWidget *w) {
            dialog = w->objectName();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::mouseClick(form.findChild<QAbstractButton *>(QStringLiteral("B_Imprime")),
                          Qt::LeftButton);
        QCOMPARE(dialog, QStringLiteral("ppPrintDialog"));
        // The row came from this test's own insert, so the test removes it itself.
        sql::exec(*session_, QStringLiteral("delete braxo_fis.inconsistencia_contabilizacao"));
    }

    // Puts back company 1 and clears the hook before the module is shut down. The session and the
    // host go later, with the test object.
    void cleanupTestCase() {
        module::SetEmpresa(1);
        module::TF_Erro::showInconsistencies = nullptr;
        module::LibExit();
    }
};

QTEST_MAIN(TestInconsistencia)
#include "test_inconsistencia.moc"
