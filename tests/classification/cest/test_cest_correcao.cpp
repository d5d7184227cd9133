// The CEST correction on the demo database: the list of divergent
// classifications, marking, the suggestion's lookup, applying with its
// messages, and the permitted-CEST rule.  Every test opens its own copy of
// the host database.
#include "ClassificationDb.h"
#include "FormDriving.h"

#include <classification/CestCorrecao.h>
#include <classification/ClassificacaoFiscalCEST.h>
#include <framework/Lookups.h>
#include <module/Module.h>

#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/ScriptedPrompts.h>

#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionViewItem>

using classification::TF_Classificacao_Fiscal_CEST;
using formdriving::whenModal;

namespace {

const QString kPergunta = QStringLiteral("Deseja Aplicar as Correções dos registros?");
const QString kConcluido =
    QStringLiteral("Processo Concluido! Aguarde uns Minutos para Atualização dos Dados");
const QString kErro =
    QStringLiteral("Erro ao efetuaar correções! Aguarde uns Minutos para Atualização dos Dados");

// The demo's divergent classifications, in the list's order: id, current
// CEST, suggestion (empty: none, and not marked).
struct Divergente {
    int id;
    const char *atual;
    const char *sugerido;
};
const Divergente kDivergentes[] = {
    {3, "17.004.00", "17.002.00"},  {5, "17.005.01", "17.004.00"}, {8, "17.053.00", ""},
    {14, "03.007.00", "03.001.00"}, {28, "10.003.00", ""},         {31, "10.003.00", "10.004.00"},
};

// The dialog's parts, found as a user finds them.
struct Partes {
    explicit Partes(TF_Classificacao_Fiscal_CEST &d)
        : dialog(d)
        , grid(d.findChild<dataui::Grid *>(QStringLiteral("grdCEST")))
        , lista(d.findChild<data::Query *>(QStringLiteral("Q_CEST_NCM")))
        , aplicar(d.findChild<QToolButton *>(QStringLiteral("btnAtualizar")))
        , progresso(d.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))) {}

    void clica(const char *botao) {
        QTest::mouseClick(dialog.findChild<QToolButton *>(QLatin1String(botao)), Qt::LeftButton);
    }
    int coluna(const char *campo) const { return grid->findColumn(QLatin1String(campo))->index(); }
    // Clicks the check box of a row's "Aplicar" cell.
    void clicaMarca(int row) { formdriving::clickCheckBox(grid, row, "ATUALIZA"); }
    // Clicks the button at the right end of a row's suggestion cell.
    void clicaBotaoSugestao(int row) {
        const QModelIndex i = grid->model()->index(row, coluna("CODIGO_CEST_SUGERIDO"));
        grid->scrollTo(i);
        const QRect cell = grid->visualRect(i);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          QPoint(cell.right() - 4, cell.center().y()));
    }
    // Types into the grid's current cell key by key, as a user does (the
    // first key opens the cell's editor, the rest go to it).
    void digitaNaCelula(const QString &text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    QStringList marcas() const {
        QStringList out;
        for (int r = 0; r < lista->rowCount(); ++r)
            out << lista->value(r, lista->fieldByName(QStringLiteral("ATUALIZA")).index())
                       .toString();
        return out;
    }
    QVariant valor(int row, const char *campo) const {
        return lista->value(row, lista->fieldByName(QLatin1String(campo)).index());
    }

    TF_Classificacao_Fiscal_CEST &dialog;
    dataui::Grid *grid;
    data::Query *lista;
    QToolButton *aplicar;
    QProgressBar *progresso;
};

} // namespace

class TestCestCorrecao : public QObject {
    Q_OBJECT

    fixtures::ClassificationDb db_;
    sql::EmbeddedSession *session_ = nullptr;
    QStringList errors_;

    // A new copy of the host database for every test, the module's session on it.
    void abreBanco(const QString &login = QStringLiteral("FISCAL")) {
        db_.fresh(login);
        // DBSync installs the error dialog; the tests read what reaches it.
        ui::setErrorHandler(
            [this](QObject *, const std::exception &e) { errors_ << QString::fromUtf8(e.what()); });
        session_ = &db_.session();
    }
    // A statement on another session (another user at work).
    QVariant outraSessao(const QString &statement) {
        auto other = db_.openSession();
        if (statement.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
            return sql::scalar(*other, statement);
        sql::exec(*other, statement);
        return {};
    }
    QString cestGravado(int id) {
        return sql::scalar(
                   *session_,
                   QStringLiteral("select codigo_cest from braxo_fis.classificacao_fiscal where "
                                  "id_classificacao_fiscal = %1")
                       .arg(id))
            .toString();
    }
    // Runs a new dialog modally; step drives it once its list is read.
    void comDialogo(const std::function<void(Partes &)> &step, bool mayStayOpen = true) {
        TF_Classificacao_Fiscal_CEST dialog;
        Partes p(dialog);
        whenModal(
            &dialog,
            [&] {
                QTRY_VERIFY(p.lista->isActive());
                step(p);
            },
            mayStayOpen);
        ui::runModal(&dialog);
    }

private slots:
    void initTestCase() {
        module::loadHooks().createLookups = &framework::createLookupDialogs;
        module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
        module::load();
    }
    void init() {
        errors_.clear();
        abreBanco();
    }
    void cleanupTestCase() {
        ui::setErrorHandler({});
        module::LibExit();
    }

    // The list at opening: the divergent classifications with their
    // suggestions and marks; applying needs the right to change.
    void abreComDivergencias_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("podeAplicar");
        QTest::newRow("fiscal") << QStringLiteral("FISCAL") << true;
        QTest::newRow("consulta") << QStringLiteral("CONSULTA") << false;
    }
    void abreComDivergencias() {
        QFETCH(QString, login);
        QFETCH(bool, podeAplicar);
        abreBanco(login);
        comDialogo([&](Partes &p) {
            QCOMPARE(p.dialog.windowTitle(), QStringLiteral("Código CEST Divergente"));
            QCOMPARE(p.lista->rowCount(), int(std::size(kDivergentes)));
            for (int r = 0; r < p.lista->rowCount(); ++r) {
                const Divergente &d = kDivergentes[r];
                QCOMPARE(p.valor(r, "ID_CLASSIFICACAO_FISCAL").toInt(), d.id);
                QCOMPARE(p.valor(r, "CODIGO_CEST_ATUAL").toString(), QString::fromUtf8(d.atual));
                QCOMPARE(p.valor(r, "CODIGO_CEST_SUGERIDO").toString(),
                         QString::fromUtf8(d.sugerido));
                QCOMPARE(p.valor(r, "ATUALIZA").toInt(), *d.sugerido ? 1 : 0);
            }
            QStringList titles;
            for (int c = 0; c < p.grid->columnCount(); ++c)
                titles << p.grid->column(c).title();
            QCOMPARE(titles, QStringList({"Código", "Classificação", "NCM", "Descrição",
                                          "Código CEST", "CEST Sugerido", "Aplicar"}));
            QCOMPARE(p.aplicar->isEnabled(), podeAplicar);
            QVERIFY(!p.dialog.findChild<QWidget *>(QStringLiteral("SpeedButton2"))->isVisible());
            QVERIFY(!p.dialog.findChild<QWidget *>(QStringLiteral("pnlAguarde"))->isVisible());
        });
    }

    // Nothing divergent: the message, and the dialog closes by itself.
    void semDivergenciaAvisaEFecha() {
        sql::exec(*session_,
                  QStringLiteral("update braxo_fis.classificacao_fiscal set codigo_cest = null "
                                 "where id_classificacao_fiscal in (3, 5, 8, 14, 28, 31)"));
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Information,
                     QStringLiteral("Não encontrado NCM com CEST divergente!"));
        TF_Classificacao_Fiscal_CEST dialog;
        QTimer::singleShot(5000, &dialog, &QWidget::hide); // a dialog that stays open fails below
        QElapsedTimer t;
        t.start();
        ui::runModal(&dialog);
        QVERIFY(t.elapsed() < 4000);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY(!dialog.isVisible());
        QVERIFY(errors_.isEmpty());
    }

    // The marked rows are written, the unmarked are not; the list is read
    // again and holds what is left.
    void aplicaMarcados() {
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::YesNo, kPergunta, ui::Answer::Yes);
        boxes.expect(ui::PromptKind::Information, kConcluido);
        comDialogo([&](Partes &p) {
            p.clicaMarca(5); // Silicone: kept as it is
            QCOMPARE(p.marcas(), QStringList({"1", "1", "0", "1", "0", "0"}));
            p.clica("btnAtualizar");
            QCOMPARE(p.lista->rowCount(), 3);
            QCOMPARE(p.valor(0, "ID_CLASSIFICACAO_FISCAL").toInt(), 8);
            QCOMPARE(p.valor(2, "ID_CLASSIFICACAO_FISCAL").toInt(), 31);
            QVERIFY(p.aplicar->isEnabled());
            QCOMPARE(p.progresso->value(), 0);
            QVERIFY(p.dialog.isVisible());
        });
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
        QCOMPARE(cestGravado(3), QStringLiteral("17.002.00"));
        QCOMPARE(cestGravado(5), QStringLiteral("17.004.00"));
        QCOMPARE(cestGravado(14), QStringLiteral("03.001.00"));
        QCOMPARE(cestGravado(31), QStringLiteral("10.003.00"));
        QCOMPARE(cestGravado(8), QStringLiteral("17.053.00"));
        QCOMPARE(sql::scalar(*session_,
                             QStringLiteral("select braxo.pkg_rpl.replication_mode from dual"))
                     .toInt(),
                 0);
    }

    // Every row marked, two without a suggestion: their CEST is cleared, the
    // list read again is empty, and the dialog stays open with the apply
    // button disabled.  Answering No changes nothing, marks included.
    void aplicaTodosEsvaziaALista() {
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::YesNo, kPergunta, ui::Answer::No);
        boxes.expect(ui::PromptKind::YesNo, kPergunta, ui::Answer::Yes);
        boxes.expect(ui::PromptKind::Information, kConcluido);
        comDialogo([&](Partes &p) {
            p.clica("b_SelecionarTodosEtqOV");
            QCOMPARE(p.marcas(), QStringList(6, QStringLiteral("1")));
            p.clica("btnAtualizar");
            QCOMPARE(p.marcas(), QStringList(6, QStringLiteral("1")));
            QCOMPARE(cestGravado(3), QStringLiteral("17.004.00"));
            p.clica("btnAtualizar");
            QCOMPARE(p.lista->rowCount(), 0);
            QVERIFY(!p.aplicar->isEnabled());
            QVERIFY(p.dialog.isVisible());
        });
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY(cestGravado(8).isEmpty());
        QVERIFY(cestGravado(28).isEmpty());
        QCOMPARE(cestGravado(31), QStringLiteral("10.004.00"));
    }

    // The three marking buttons; "Inverter" twice gives every row its mark back.
    void marcacao() {
        comDialogo([&](Partes &p) {
            const QStringList inicio = p.marcas();
            QCOMPARE(inicio, QStringList({"1", "1", "0", "1", "0", "1"}));
            p.clica("b_InverterSelecaoEtqOV");
            QCOMPARE(p.marcas(), QStringList({"0", "0", "1", "0", "1", "0"}));
            p.clica("b_InverterSelecaoEtqOV");
            QCOMPARE(p.marcas(), inicio);
            p.clica("b_DesmarcarTodosEtqOv");
            QCOMPARE(p.marcas(), QStringList(6, QStringLiteral("0")));
            p.clica("b_SelecionarTodosEtqOV");
            QCOMPARE(p.marcas(), QStringList(6, QStringLiteral("1")));
            QVERIFY(!p.dialog.findChild<QWidget *>(QStringLiteral("pnlAguarde"))->isVisible());
        });
        QCOMPARE(cestGravado(3), QStringLiteral("17.004.00")); // marks never reach the database
    }

    // A mark taken off and a suggestion typed stay while the suggestion's
    // lookup opens and closes; the lookup offers the CESTs the row's NCM
    // permits and its choice becomes the suggestion (a cancel changes nothing).
    void marcasSobrevivemAPesquisa() {
        comDialogo([&](Partes &p) {
            p.clicaMarca(0);
            p.grid->setFocus();
            p.grid->setCurrentIndex(p.grid->model()->index(1, p.coluna("CODIGO_CEST_SUGERIDO")));
            p.digitaNaCelula(QStringLiteral("17.003.00"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents(); // the closed editor goes

            QList<QVariant> oferecidos;
            formdriving::answerLookup(&p.dialog, QStringLiteral("03.002.00"), nullptr, &oferecidos);
            p.clicaBotaoSugestao(3); // Água mineral com gás, NCM 22011000
            QCOMPARE(oferecidos,
                     QList<QVariant>({QStringLiteral("03.001.00"), QStringLiteral("03.002.00")}));
            QCOMPARE(p.valor(3, "CODIGO_CEST_SUGERIDO").toString(), QStringLiteral("03.002.00"));

            formdriving::answerLookup(&p.dialog, QVariant());
            p.clicaBotaoSugestao(5);
            QCOMPARE(p.valor(5, "CODIGO_CEST_SUGERIDO").toString(), QStringLiteral("10.004.00"));

            QApplication::setActiveWindow(&p.dialog);
            QCoreApplication::processEvents();
            QCOMPARE(p.marcas(), QStringList({"0", "1", "0", "1", "0", "1"}));
            QCOMPARE(p.valor(1, "CODIGO_CEST_SUGERIDO").toString(), QStringLiteral("17.003.00"));
        });
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(u'\n')));
    }

    // An error on the fourth row stops the run: the rows before it stay
    // written, the rows after are not, both messages are shown and the list
    // is read again; the session is out of replication mode.
    void erroNoMeio_data() {
        QTest::addColumn<QString>("sugestao"); // typed into row 4's suggestion
        QTest::addColumn<QString>("outroUsuario");
        QTest::addColumn<QString>("erro");
        QTest::newRow("CEST changed by another user")
            << QString()
            << QStringLiteral("update braxo_fis.classificacao_fiscal set codigo_cest = '03.023.00' "
                              "where id_classificacao_fiscal = 14")
            << QStringLiteral("O CEST da classificação fiscal 240 foi alterado por outro usuário");
        QTest::newRow("suggestion longer than the column")
            << QStringLiteral("0300100000") << QString() << QStringLiteral("ORA-12899");
    }
    void erroNoMeio() {
        QFETCH(QString, sugestao);
        QFETCH(QString, outroUsuario);
        QFETCH(QString, erro);
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::YesNo, kPergunta, ui::Answer::Yes);
        boxes.expect(ui::PromptKind::Warning, kErro);
        comDialogo([&](Partes &p) {
            if (!sugestao.isEmpty()) {
                p.grid->setFocus();
                p.grid->setCurrentIndex(
                    p.grid->model()->index(3, p.coluna("CODIGO_CEST_SUGERIDO")));
                QTest::keyClick(p.grid, Qt::Key_F2);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                p.digitaNaCelula(sugestao);
            }
            if (!outroUsuario.isEmpty())
                outraSessao(outroUsuario);
            p.clica("btnAtualizar");
            QCOMPARE(p.lista->rowCount(), 4); // 8, 14, 28, 31
            QVERIFY(p.aplicar->isEnabled());
        });
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_.first().contains(erro), qPrintable(errors_.first()));
        QCOMPARE(cestGravado(3), QStringLiteral("17.002.00"));
        QCOMPARE(cestGravado(5), QStringLiteral("17.004.00"));
        QCOMPARE(cestGravado(31), QStringLiteral("10.003.00"));
        QVERIFY(cestGravado(14) != QStringLiteral("03.001.00"));
        QCOMPARE(sql::scalar(*session_,
                             QStringLiteral("select braxo.pkg_rpl.replication_mode from dual"))
                     .toInt(),
                 0);
    }

    // The permitted-CEST rule: digits only on both sides, exact and prefix
    // permissions.
    void cestPermitido_data() {
        QTest::addColumn<QString>("ncm");
        QTest::addColumn<QStringList>("cests");
        QTest::newRow("dotted NCM, exact permission stored without dots")
            << QStringLiteral("1806.31.20") << QStringList{"17.002.00"};
        QTest::newRow("plain NCM, exact permission stored with dots")
            << QStringLiteral("18063110") << QStringList{"17.002.00"};
        QTest::newRow("exact permission with an empty flag")
            << QStringLiteral("1806.90.00") << QStringList{"17.004.00"};
        QTest::newRow("prefix of four digits")
            << QStringLiteral("3917.23.00") << QStringList{"01.002.00", "10.006.00"};
        QTest::newRow("prefix written with a dot")
            << QStringLiteral("3910.00.19") << QStringList{"10.004.00"};
        QTest::newRow("prefix with other digits") << QStringLiteral("3911.00.19") << QStringList{};
        QTest::newRow("exact permission is no prefix")
            << QStringLiteral("1806.31.109") << QStringList{};
        QTest::newRow("quote in the NCM: only its digits count")
            << QStringLiteral("3917'23") << QStringList{"01.002.00", "10.006.00"};
    }
    void cestPermitido() {
        QFETCH(QString, ncm);
        QFETCH(QStringList, cests);
        auto st = session_->prepare(classification::permittedCestSql(ncm) +
                                    QStringLiteral(" order by 1"));
        QStringList got;
        while (st->next())
            got << st->value(0).toString();
        QCOMPARE(got, cests);
    }
};

QTEST_MAIN(TestCestCorrecao)
#include "test_cest_correcao.moc"
