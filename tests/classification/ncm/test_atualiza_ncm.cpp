// The NCM table update dialog on the demo database: the two lists, the
// proposed codes, applying both pages with their messages, the suggested
// classification and its check, and the close question.  Every test opens
// its own copy of the host database; the service's address is removed, so
// each opening begins with that warning and the lists read the stored copy.
#include "FormDriving.h"
#include "TestHost.h"
#include "Widgets.h"

#include <classification/ClassificacaoFiscal.h>
#include <classification/ClassificacaoFiscalAtualizaNCM.h>
#include <framework/Lookups.h>
#include <module/Module.h>

#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/PageControl.h>
#include <ui/ScriptedPrompts.h>

#include <QStyle>
#include <QStyleOptionViewItem>

using classification::TF_Classificacao_Fiscal_Atualiza_NCM;
using fixtures::named;
using formdriving::whenModal;

namespace {

// The prompt texts as the tests expect them, accents included. A change of wording in the dialog
// has to be followed here, and each constant serves whichever tests meet that prompt.
const QString kSemUrl = QStringLiteral("É necessário parametrizar a URL Base no Config.");
const QString kPergunta1 =
    QStringLiteral("Deseja aplicar a correção do NCM no Cadastro de Classificação "
                   "Fiscal para todos os Códigos selecionados?");
const QString kPergunta2 = QStringLiteral(
    "Deseja aplicar a correção do NCM dos Materiais, Serviços e Produtos selecionados?");
const QString kConcluido = QStringLiteral("Processo de atualização concluído com sucesso!");
const QString kSair =
    QStringLiteral("Ainda existem registros pra serem corrigidos! Deseja sair mesmo assim?");

// Handles to one dialog's controls, plus helpers that act as the user would, through mouse clicks,
// and read results from the queries. Controls are found by type and object name, so renaming one
// in the form has to be followed here; findChild gives null when nothing matches.
struct Partes {
    explicit Partes(TF_Classificacao_Fiscal_Atualiza_NCM &d)
        : dialog(d)
        , paginas(d.findChild<ui::PageControl *>(QStringLiteral("pgnAtualizaNCM")))
        , grid1(d.findChild<dataui::Grid *>(QStringLiteral("grdNCMDivergente")))
        , grid2(d.findChild<dataui::Grid *>(QStringLiteral("grdNCMExpirado")))
        , lista1(d.findChild<data::Query *>(QStringLiteral("Q_NCM_Divergente")))
        , lista2(d.findChild<data::Query *>(QStringLiteral("Q_NCM_Expirado"))) {}

    // Sends a real click rather than calling a slot, so a disabled button does nothing.
    void clica(const char *botao) {
        QTest::mouseClick(dialog.findChild<QToolButton *>(QLatin1String(botao)), Qt::LeftButton);
    }
    // This and lista() follow the page shown, so the helpers below work on either page. A row
    // number belongs to the page it was found on and means nothing after requestPage().
    dataui::Grid *grid() const { return paginas->currentIndex() == 0 ? grid1 : grid2; }
    data::Query *lista() const { return paginas->currentIndex() == 0 ? lista1 : lista2; }
    QRect celula(int row, const char *campo) const {
        const QModelIndex i =
            grid()->model()->index(row, grid()->findColumn(QLatin1String(campo))->index());
        // visualRect() is only useful for a click when the cell lies inside the viewport, so the
        // cell is scrolled into view first.
        grid()->scrollTo(i);
        return grid()->visualRect(i);
    }
    void clicaMarca(int row) { formdriving::clickCheckBox(grid(), row, "APLICAR"); }
    void clicaBotaoSugestao(int row) {
        // Aims 4 pixels inside the right edge, where the cell's button is. A cell with its left at
        // 300 and a width of 120 has right() 419, so the click lands at x = 415.
        const QRect cell = celula(row, "ID_CLASSIFICACAO_SUGERIDO");
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          QPoint(cell.right() - 4, cell.center().y()));
    }
    // Returns the first row of the shown page whose field matches, or -1, which tests also use to
    // prove that a row has gone. Both sides are compared as text, so the integer 7 matches a
    // numeric column of another type.
    int linha(const char *campo, const QVariant &valor) const {
        for (int r = 0; r < lista()->rowCount(); ++r)
            if (lista()->value(r, lista()->fieldByName(QLatin1String(campo)).index()).toString() ==
                valor.toString())
                return r;
        return -1;
    }
    QVariant valor(int row, const char *campo) const {
        return lista()->value(row, lista()->fieldByName(QLatin1String(campo)).index());
    }

    // Held by reference, and the pointers below are the dialog's own children, so a Partes must
    // not outlive its dialog.
    TF_Classificacao_Fiscal_Atualiza_NCM &dialog;
    ui::PageControl *paginas;
    dataui::Grid *grid1, *grid2;
    data::Query *lista1, *lista2;
};

} // namespace

class TestAtualizaNCM : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // The session whose handle init() gives to the module; scalar() and exec() use it too, so test
    // and dialog work on the same database copy.
    std::unique_ptr<sql::EmbeddedSession> session_;
    // Messages of exceptions that reached the error handler. Tests check that it is empty at the
    // end, since such an exception does not fail a test by itself.
    QStringList errors_;

    QVariant scalar(const QString &statement) { return sql::scalar(*session_, statement); }
    void exec(const QString &statement) { sql::exec(*session_, statement); }

    // Runs a new dialog modally; step drives it once its lists are read.
    void comDialogo(const std::function<void(Partes &)> &step) {
        TF_Classificacao_Fiscal_Atualiza_NCM dialog;
        Partes p(dialog);
        // Has to be set up before runModal(), which blocks until the dialog closes. Capturing
        // locals by reference works for the same reason: they live until the modal run is over.
        whenModal(
            &dialog,
            [&] {
                // Keeps processing events until both lists are open. On a timeout the macro
                // returns from this lambda, so step does not run on lists that are still closed.
                QTRY_VERIFY(p.lista1->isActive() && p.lista2->isActive());
                step(p);
            },
            true);
        // Returns only once the dialog is no longer shown, which is why each step ends by hiding
        // it or by closing it with its own button.
        ui::runModal(&dialog);
    }

private slots:
    // Runs once for the whole class. The lookup hooks are filled in before load() so that they are
    // already there when it runs.
    void initTestCase() {
        module::loadHooks().createLookups = &framework::createLookupDialogs;
        module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
        module::load();
    }
    // Qt Test calls this before every test function, so changes one test makes to the data do not
    // reach the next.
    void init() {
        errors_.clear();
        host_ = std::make_unique<TestHost>();
        session_ = host_->session();
        // The session is new for each test, so the module has to be given its handle again.
        module::DBSync(session_->handle());
        // The handler captures this, so cleanupTestCase() removes it before the test object goes
        // away.
        ui::setErrorHandler(
            [this](QObject *, const std::exception &e) { errors_ << QString::fromUtf8(e.what()); });
        exec(QStringLiteral("update braxo.config_braxo set url_base_webservice_fiscal = null"));
    }
    void cleanupTestCase() {
        ui::setErrorHandler({});
        // The module is shut down while the session it was given is still open; the session is
        // released afterwards.
        module::LibExit();
        session_.reset();
    }

    // Page 1: NCMs to include and classifications to update, matched with
    // and without dots; the proposed codes follow the register's highest
    // (500: the first row proposes 502, the second 503).  Page 2: the
    // materials and products whose classification's NCM has expired.
    void listas() {
        // Puts the register's highest code at a known value, so the proposed codes can be compared
        // with fixed numbers.
        exec(QStringLiteral("update braxo_fis.classificacao_fiscal set codigo_classificacao = 500 "
                            "where id_classificacao_fiscal = 38"));
        // classification 7 carries 19019090 without dots
        exec(QStringLiteral(
            "update braxo_fis.classificacao_fiscal set inicio_vigencia = to_date('01-01-2020', "
            "'DD-MM-YYYY') where id_classificacao_fiscal = 7"));
        // Prompts are scripted before the dialog opens, because the first appears during opening.
        // finished() is checked after the modal run, to catch expected prompts that did not come.
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Warning, kSemUrl);
        comDialogo([&](Partes &p) {
            QCOMPARE(p.dialog.windowTitle(), QStringLiteral("Códigos NCM Divergentes"));
            QCOMPARE(p.paginas->currentIndex(), 0);
            // Both rows fit highest code + row + 2: 500 + 0 + 2 = 502 and 500 + 1 + 2 = 503.
            QCOMPARE(p.valor(0, "CODIGO_CLASSIFICACAO").toInt(), 502);
            QCOMPARE(p.valor(1, "CODIGO_CLASSIFICACAO").toInt(), 503);
            const int incluir = p.linha("NCM_FORMATADO", QStringLiteral("0402.21.10"));
            QVERIFY(incluir >= 0);
            QCOMPARE(p.valor(incluir, "OPERACAO").toString(), QStringLiteral("Incluir"));
            const int semPontos = p.linha("ID_CLASSIFICACAO_FISCAL", 7);
            QVERIFY(semPontos >= 0);
            QCOMPARE(p.valor(semPontos, "OPERACAO").toString(), QStringLiteral("Atualizar"));
            QCOMPARE(p.valor(p.linha("ID_CLASSIFICACAO_FISCAL", 20), "OPERACAO").toString(),
                     QStringLiteral("Atualizar"));
            // NCMs carried by a classification, with or without dots, are never to include
            QCOMPARE(p.linha("NCM_FORMATADO", QStringLiteral("1901.90.90")), semPontos);
            QCOMPARE(p.valor(0, "FORMATAR").toInt(), 1);
            QVERIFY(p.dialog.findChild<QToolButton *>(QStringLiteral("btnAtualizar"))->isEnabled());
            // From here valor() and linha() read the second list.
            QVERIFY(p.paginas->requestPage(1));
            QCOMPARE(p.lista2->rowCount(), 4);
            QCOMPARE(p.valor(0, "CODIGO").toString(), QStringLiteral("MAT0004"));
            QCOMPARE(p.valor(1, "TIPO").toString(), QStringLiteral("Serviço"));
            QVERIFY(p.valor(0, "ID_CLASSIFICACAO_SUGERIDO").isNull());
            QStringList titles;
            for (int c = 0; c < p.grid2->columnCount(); ++c)
                titles << p.grid2->column(c).title();
            // Compared by position because "Descrição" and "NCM" appear twice, first for the item
            // and then for the suggested classification. The blanks around "Aplicar" are part of
            // the title.
            QCOMPARE(titles,
                     QStringList({"Código", "Descrição", "Tipo", "NCM", "Data Fim Vigência",
                                  "Classificação Fiscal", "Descrição", "NCM", " Aplicar "}));
            p.dialog.hide();
        });
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
    }

    // Page 1 applied: the marked NCM to include becomes a classification
    // with the proposed code and the register's notation, the marked
    // classification gets the list's validity; the others stay; the dialog
    // turns to page 2, where the expired classification's material now is.
    void aplicaPagina1() {
        // Four prompts in order: the opening warning, the refusal of the first click with nothing
        // marked, then the question and the completion message of the second click.
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Warning, kSemUrl);
        boxes.expect(ui::PromptKind::Warning,
                     QStringLiteral("Nenhum Registro Selecionado para fazer a Correção!"));
        boxes.expect(ui::PromptKind::YesNo, kPergunta1, ui::Answer::Yes);
        boxes.expect(ui::PromptKind::Information, kConcluido);
        // Counted before the dialog runs. Exactly one more row afterwards shows that only the
        // marked NCM was inserted and that updating classification 29 added none.
        const int antes =
            scalar(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal")).toInt();
        int proposto = 0;
        comDialogo([&](Partes &p) {
            p.clica("btnAtualizar"); // nothing marked
            const int incluir = p.linha("NCM_FORMATADO", QStringLiteral("0402.21.10"));
            // Read before applying, since the row leaves the list afterwards; kept outside the
            // lambda for the check against the database.
            proposto = p.valor(incluir, "CODIGO_CLASSIFICACAO").toInt();
            p.clicaMarca(incluir);
            p.clicaMarca(p.linha("ID_CLASSIFICACAO_FISCAL", 29)); // 7214.20.00, ended 31/03/2025
            p.clica("btnAtualizar");
            // The dialog changed page by itself, so the next linha() already searches the second
            // list.
            QCOMPARE(p.paginas->currentIndex(), 1);
            QVERIFY(p.linha("CODIGO", QStringLiteral("MAT0011")) >= 0);
            QVERIFY(p.paginas->requestPage(0));
            QCOMPARE(p.linha("NCM_FORMATADO", QStringLiteral("0402.21.10")), -1);
            p.dialog.hide();
        });
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QCOMPARE(
            scalar(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal")).toInt(),
            antes + 1);
        // Code and description are joined to check both in one query. Selecting by the dotted NCM
        // also proves the notation that was stored; a proposal of 502 would expect "502 Leite
        // integral...".
        QCOMPARE(
            scalar(QStringLiteral("select codigo_classificacao || ' ' || descricao from "
                                  "braxo_fis.classificacao_fiscal where codigo_ncm = '0402.21.10'"))
                .toString(),
            QStringLiteral("%1 Leite integral em pó, sem adição de açúcar").arg(proposto));
        // The comparison includes the time, so the stored date must be at midnight.
        QCOMPARE(scalar(QStringLiteral("select fim_vigencia from braxo_fis.classificacao_fiscal "
                                       "where id_classificacao_fiscal = 29"))
                     .toDateTime(),
                 QDateTime(QDate(2025, 3, 31), QTime(0, 0)));
    }

    // Page 2: a marked row without a suggestion is passed over and the run
    // still ends with the success message; a suggestion with an end date,
    // even a future one, is refused before posting; one in force moves the
    // product and its material.
    void aplicaPagina2() {
        // Thirty days from today, so classification 16 is still in force whenever the test runs
        // and is refused merely for having an end date.
        exec(QStringLiteral("update braxo_fis.classificacao_fiscal set fim_vigencia = "
                            "trunc(sysdate) + 30 where id_classificacao_fiscal = 16"));
        // Six prompts: the opening warning, question and completion for the run without a
        // suggestion, the refusal of classification 16, then question and completion for the run
        // that moves the product.
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Warning, kSemUrl);
        boxes.expect(ui::PromptKind::YesNo, kPergunta2, ui::Answer::Yes);
        boxes.expect(ui::PromptKind::Information, kConcluido);
        boxes.expect(ui::PromptKind::Warning,
                     QStringLiteral("Não é possível gravar porque a Classificação Fiscal escolhida "
                                    "possui  NCM com vigência "
                                    "expirada! Por favor, efetue a correção para prosseguir."));
        boxes.expect(ui::PromptKind::YesNo, kPergunta2, ui::Answer::Yes);
        boxes.expect(ui::PromptKind::Information, kConcluido);
        // Kept so that the end of the test can show the product did not already have
        // classification 15, which would make the later check prove nothing.
        const QString antes =
            scalar(QStringLiteral("select id_classificacao_fiscal from braxo_ven.produto where "
                                  "codigo_produto = 'PRD0004'"))
                .toString();
        comDialogo([&](Partes &p) {
            QVERIFY(p.paginas->requestPage(1));
            const int prd = p.linha("CODIGO", QStringLiteral("PRD0004"));
            p.clicaMarca(prd);
            p.clica("btnAtualizar"); // no suggestion: passed over
            QCOMPARE(p.lista2->rowCount(), 4);

            // Looked up again instead of reusing prd, so the test does not depend on row positions
            // surviving the run.
            const int row = p.linha("CODIGO", QStringLiteral("PRD0004"));
            // The answer is prepared before the click that opens the lookup.
            formdriving::answerLookup(&p.dialog, 16);
            p.clicaBotaoSugestao(row);
            // The fourth record is the refusal: opening warning, question, completion, refusal.
            // The wait allows it to arrive after the click has returned.
            QTRY_VERIFY(boxes.records().size() == 4);
            // Two outcomes are accepted after the refusal: the list has left editing, or it is
            // still editing with 16 pending. cancel() then drops the pending value, so the
            // suggestion must read null again.
            QVERIFY(!p.lista2->isEditing() ||
                    p.valor(row, "ID_CLASSIFICACAO_SUGERIDO").toInt() == 16);
            p.lista2->cancel();
            QVERIFY(p.valor(row, "ID_CLASSIFICACAO_SUGERIDO").isNull());

            formdriving::answerLookup(&p.dialog, 15);
            p.clicaBotaoSugestao(row);
            // Waits for the chosen id to reach the row; the suggested NCM must have been filled in
            // along with it.
            QTRY_COMPARE(p.valor(row, "ID_CLASSIFICACAO_SUGERIDO").toInt(), 15);
            QCOMPARE(p.valor(row, "NCM_SUGERIDO").toString(), QStringLiteral("2202.10.00"));
            p.clicaMarca(row);
            p.clica("btnAtualizar");
            QCOMPARE(p.linha("CODIGO", QStringLiteral("PRD0004")), -1);
            p.dialog.hide();
        });
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QVERIFY(antes != QLatin1String("15"));
        QCOMPARE(scalar(QStringLiteral("select id_classificacao_fiscal from braxo_ven.produto "
                                       "where codigo_produto = 'PRD0004'"))
                     .toInt(),
                 15);
        // The material is reached through the product's codigo_material, to show that both
        // registers were moved and not the product alone.
        QCOMPARE(scalar(QStringLiteral("select m.id_classificacao_fiscal from braxo_mat.material m "
                                       "join braxo_ven.produto p on p.codigo_material = "
                                       "m.codigo_material where p.codigo_produto = 'PRD0004'"))
                     .toInt(),
                 15);
        // Replication mode must read 0 once the run is over.
        QCOMPARE(scalar(QStringLiteral("select braxo.pkg_rpl.replication_mode from dual")).toInt(),
                 0);
    }

    // Marking on the page shown: all, none, inverted.
    void marcacao() {
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Warning, kSemUrl);
        comDialogo([&](Partes &p) {
            // Adds up APLICAR, which is 1 for a marked row and 0 otherwise, on whichever page is
            // shown at the time of the call.
            const auto marcas = [&] {
                int n = 0;
                for (int r = 0; r < p.lista()->rowCount(); ++r)
                    n += p.valor(r, "APLICAR").toInt();
                return n;
            };
            p.clicaMarca(0);
            // With one row marked, inverting must leave all the others marked and row 0 clear: out
            // of 10 rows, 9.
            p.clica("b_InverterSelecaoEtqOV");
            QCOMPARE(marcas(), p.lista()->rowCount() - 1);
            QCOMPARE(p.valor(0, "APLICAR").toInt(), 0);
            p.clica("b_SelecionarTodosEtqOV");
            QCOMPARE(marcas(), p.lista()->rowCount());
            QVERIFY(p.paginas->requestPage(1));
            QCOMPARE(marcas(), 0); // page 2 untouched
            p.clica("b_SelecionarTodosEtqOV");
            QCOMPARE(marcas(), p.lista()->rowCount());
            // Page 1 still has every row marked from before, so clearing it has something to undo.
            QVERIFY(p.paginas->requestPage(0));
            p.clica("b_DesmarcarTodosEtqOv");
            QCOMPARE(marcas(), 0);
            p.dialog.hide();
        });
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // The list paints the rows whose NCM expired or is not in the official
    // list, with a tooltip saying which; in force and chapters stay plain;
    // nothing is painted while the copy of the list is empty.
    void coresDaLista() {
        // Gives classification 10 an NCM that the official list does not carry.
        exec(QStringLiteral("update braxo_fis.classificacao_fiscal set codigo_ncm = '99999999' "
                            "where id_classificacao_fiscal = 10"));
        classification::TF_Classificacao_Fiscal list;
        // Returns tooltip and background colour as one text, "tooltip|colour", read from the
        // grid's model without showing the form. A cell with no background yields an invalid
        // QColor, whose name() is "#000000", so a plain row reads "|#000000".
        const auto dica = [&](int id) {
            data::Query &q = *named<data::Query>(&list, "Q_Classificacao_Fiscal");
            // An id not in the list gives a text of its own, so it cannot be mistaken for a plain
            // row.
            if (!q.locate(QStringLiteral("ID_CLASSIFICACAO_FISCAL"), id))
                return QStringLiteral("(no row)");
            const QModelIndex i =
                named<dataui::Grid>(&list, "DBGrid1")->model()->index(q.currentRow(), 2);
            return i.data(Qt::ToolTipRole).toString() + u'|' +
                   i.data(Qt::BackgroundRole).value<QColor>().name();
        };
        named<data::Query>(&list, "Q_Classificacao_Fiscal")->open();
        QCOMPARE(dica(29), QStringLiteral("NCM expirado em 31/03/2025|#ffd6d6")); // 7214.20.00
        QCOMPARE(dica(36), QStringLiteral("NCM expirado em 31/12/2016|#ffd6d6")); // 22029000
        QCOMPARE(dica(10), QStringLiteral("NCM não consta da tabela oficial|#ffecbe"));
        QCOMPARE(dica(4), QStringLiteral("|#000000"));  // in force
        QCOMPARE(dica(37), QStringLiteral("|#000000")); // chapter 22
        exec(QStringLiteral("delete from braxo_fis.ncm_ws"));
        // The list is closed and reopened so that it is read again after the delete. With no
        // official list to compare against, neither the expired nor the unknown NCM may be marked.
        named<data::Query>(&list, "Q_Classificacao_Fiscal")->close();
        named<data::Query>(&list, "Q_Classificacao_Fiscal")->open();
        QCOMPARE(dica(29), QStringLiteral("|#000000"));
        QCOMPARE(dica(10), QStringLiteral("|#000000"));
    }

    // Without the right to change the register nothing can be applied.
    void consultaNaoAplica() {
        // Switches the user before the dialog opens; the next init() starts a new session.
        exec(QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_USUARIO('CONSULTA'); END;"));
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Warning, kSemUrl);
        comDialogo([&](Partes &p) {
            // The list must have rows, so that the disabled button is explained by the missing
            // right and not by having nothing to apply.
            QVERIFY(!p.lista1->isEmpty());
            QVERIFY(
                !p.dialog.findChild<QToolButton *>(QStringLiteral("btnAtualizar"))->isEnabled());
            p.dialog.hide();
        });
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // Closing with rows left asks; No keeps the dialog open with its marks.
    void fecharPergunta() {
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Warning, kSemUrl);
        // One answer for each click on the close button: the first keeps the dialog open, the
        // second lets it close.
        boxes.expect(ui::PromptKind::YesNo, kSair, ui::Answer::No);
        boxes.expect(ui::PromptKind::YesNo, kSair, ui::Answer::Yes);
        bool fechou = false;
        comDialogo([&](Partes &p) {
            p.clicaMarca(0);
            p.clica("SpeedButton1");
            QVERIFY(p.dialog.isVisible());
            QCOMPARE(p.valor(0, "APLICAR").toInt(), 1);
            p.clica("SpeedButton1");
            // Recorded inside the step and checked after the modal run. No hide() is needed here,
            // as the close button itself ends the run.
            fechou = !p.dialog.isVisible();
        });
        QVERIFY(fechou);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }
};

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestAtualizaNCM)
#include "test_atualiza_ncm.moc"
