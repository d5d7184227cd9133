// Every write the register makes, run once per statement it executes with
// an injected fault at that statement (and once per fault at its commit):
// afterwards the database holds the whole operation or nothing of it (or,
// for the writes that commit row by row, each row old or new), the typed
// values are still on the screen, the user is told the cause in
// Portuguese, and the next try without a fault writes it all.
#include "Falhas.h"

#include "FormDriving.h"

#include <classification/ClassificacaoFiscal.h>
#include <classification/ClassificacaoFiscalDetalhe.h>
#include <classification/ClassificacaoFiscalDetalheGeracaoFCP.h>
#include <framework/Lookups.h>

#include <data/Query.h>
#include <ui/FormChrome.h>
#include <ui/NumEdit.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>

using namespace falhas;
using formdriving::onNextModal;
using formdriving::typeAndLeave;
using formdriving::whenModal;

namespace {

const sql::Fault kFaults[] = {sql::Fault::Lock, sql::Fault::NoSpace, sql::Fault::LostConnection,
                              sql::Fault::Constraint};

enum class Modo {
    Tudo,     // one transaction: all or nothing
    PorLinha, // each row commits by itself: each row old or new
};

// One try of a write path, with or without a fault.
struct Tentativa {
    explicit Tentativa(Execucao &execucao)
        : e(execucao) {}
    Execucao &e;
    sql::Fault fault = sql::Fault::None;
    int at = 0;            // statement that fails (from 1); 0: none
    bool onCommit = false; // the commit fails instead
    QStringList estado;    // queries whose rows are the state the path writes

    // filled by grava()
    bool ran = false;
    int statements = 0;
    bool fired = false;
    QStringList before, afterFault, afterRetry, messages;
    bool typedKept = true;
    bool inTransactionAfter = false;

    QStringList state() {
        QStringList out;
        for (const QString &q : estado)
            out << linhas(*e.observer, q);
        return out;
    }

    // Runs write with the fault armed; when the fault struck, checks what
    // the screen keeps, then writes again without a fault.
    void grava(const std::function<void()> &write, const std::function<bool()> &typed = {}) {
        ran = true;
        before = state();
        e.faulty->clear();
        if (onCommit)
            e.faulty->failCommit(fault);
        else if (at > 0)
            e.faulty->failStatement(at, fault);
        write();
        statements = e.faulty->statementsRun();
        fired = e.faulty->faultsRaised() > 0;
        e.faulty->clear();
        afterFault = state();
        if (!fired)
            return;
        messages = e.mensagens();
        typedKept = !typed || typed();
        inTransactionAfter = e.faulty->inTransaction();
        e.respostas.errors.clear();
        e.handled.clear();
        write();
        afterRetry = state();
    }
};

struct Caminho {
    QString login;
    Modo modo = Modo::Tudo;
    QStringList estado;
    std::function<void(Tentativa &)> opera;
};

// ---- the paths --------------------------------------------------------------------------

const QString kId = QStringLiteral("ID_CLASSIFICACAO_FISCAL");

QAbstractButton *botao(QObject *root, const char *name) {
    return achar<QAbstractButton>(root, name);
}

QStringList estadoClassificacao(int id) {
    const QString n = QString::number(id);
    return {
        QStringLiteral("select codigo_ncm, aliquota_ipi, descricao from "
                       "braxo_fis.classificacao_fiscal where id_classificacao_fiscal = ") +
            n,
        QStringLiteral("select codigo_natureza_operacao, codigo_situacao_ipi, aliquota_ipi from "
                       "braxo_fis.classificacao_fiscal_cfop where id_classificacao_fiscal = %1 "
                       "order by 1")
            .arg(n),
        QStringLiteral("select codigo_natureza_operacao, codigo_situacao_pis_cofins, aliquota_pis "
                       "from braxo_fis.classificacao_fiscal_pc where id_classificacao_fiscal = %1 "
                       "order by 1")
            .arg(n),
        QStringLiteral("select codigo_natureza_operacao, codigo_situacao_pis_cofins, aliquota_pis "
                       "from braxo_fis.classificacao_fiscal_pc_fisica where "
                       "id_classificacao_fiscal = %1 order by 1")
            .arg(n),
        QStringLiteral("select uf, aliquota_fcp from braxo_fis.classificacao_fiscal_fcp where "
                       "id_classificacao_fiscal = %1 order by 1")
            .arg(n),
    };
}

// The list, shown, on a record.
std::unique_ptr<classification::TF_Classificacao_Fiscal> lista(int id) {
    auto list = std::make_unique<classification::TF_Classificacao_Fiscal>();
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get()))
        QTest::qFail("the list never showed", __FILE__, __LINE__);
    auto *q = achar<data::Query>(list.get(), "Q_Classificacao_Fiscal");
    if (id && !q->locate(kId, id))
        QTest::qFail("record not in the list", __FILE__, __LINE__);
    return list;
}

// Appends a row to a child list of the form, as its grid leaves it pending
// until the classification is saved.
void pendente(QWidget *form, const char *list,
              const QList<std::pair<const char *, QVariant>> &values) {
    auto *q = achar<data::Query>(form, list);
    if (!q->isActive())
        q->open();
    q->append();
    for (const auto &[field, value] : values)
        q->fieldByName(QLatin1String(field)).setValue(value);
    q->post();
}

// The classification with new rows pending in its IPI and both PIS/COFINS
// lists, and a changed IPI rate, saved with the form's button.
void gravaComFilhos(Tentativa &t) {
    auto list = lista(19);
    QWidget *d = list->detalhe();
    whenModal(d, [&] {
        QApplication::setActiveWindow(d);
        typeAndLeave(achar(d, "DBNumEdit1"), QStringLiteral("7,25"));
        pendente(d, "Q_IPI_CFOP",
                 {{"CODIGO_NATUREZA_OPERACAO", 5102},
                  {"CODIGO_SITUACAO_IPI", "50"},
                  {"ALIQUOTA_IPI", 5}});
        pendente(d, "Q_CFOP_PIS_COFINS",
                 {{"CODIGO_NATUREZA_OPERACAO", 5102},
                  {"CODIGO_SITUACAO_PIS_COFINS", 1},
                  {"ALIQUOTA_PIS", 1.65},
                  {"ALIQUOTA_COFINS", 7.6}});
        pendente(d, "Q_CFOP_PIS_COFINS_FISICA",
                 {{"CODIGO_NATUREZA_OPERACAO", 5405},
                  {"CODIGO_SITUACAO_PIS_COFINS", 1},
                  {"ALIQUOTA_PIS", 1.65},
                  {"ALIQUOTA_COFINS", 7.6}});
        auto *ipi = achar<data::Query>(d, "Q_IPI_CFOP");
        auto *pj = achar<data::Query>(d, "Q_CFOP_PIS_COFINS");
        auto *pf = achar<data::Query>(d, "Q_CFOP_PIS_COFINS_FISICA");
        const int rows[] = {ipi->rowCount(), pj->rowCount(), pf->rowCount()};
        t.grava([&] { QTest::mouseClick(botao(d, "B_Grava"), Qt::LeftButton); },
                [&] {
                    return achar<ui::NumEdit>(d, "DBNumEdit1")->value() == 7.25 &&
                           ipi->rowCount() == rows[0] && pj->rowCount() == rows[1] &&
                           pf->rowCount() == rows[2] &&
                           ipi->locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5102) &&
                           pj->locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5102) &&
                           pf->locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5405);
                });
        botao(d, "B_Sair")->click();
    });
    QTest::mouseClick(botao(list.get(), "B_Altera"), Qt::LeftButton);
}

// A new row written through a child list's editor: the editor's own save.
void postaEditor(Tentativa &t, const char *button,
                 const QList<std::pair<const char *, QString>> &values) {
    auto list = lista(19);
    QWidget *d = list->detalhe();
    whenModal(d, [&] {
        QApplication::setActiveWindow(d);
        // the pages that hold the list's buttons are brought up, as a user does
        for (QWidget *w = botao(d, button); w && w != d; w = w->parentWidget())
            if (auto *tabs = w->parentWidget()
                                 ? qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget())
                                 : nullptr)
                tabs->setCurrentWidget(w);
        onNextModal(d, [&](QWidget *w) {
            for (const auto &[box, text] : values)
                typeAndLeave(achar(w, box), text);
            const auto shown = [&] {
                QStringList out;
                for (const auto &[box, text] : values)
                    out << achar<QLineEdit>(w, box)->text();
                return out;
            };
            const QStringList typed = shown();
            t.grava([&] { botao(w, "B_Grava")->click(); },
                    [&] { return w->isVisible() && shown() == typed; });
        });
        QTest::mouseClick(botao(d, button), Qt::LeftButton);
        QApplication::setActiveWindow(d);
        botao(d, "B_Sair")->click();
    });
    QTest::mouseClick(botao(list.get(), "B_Altera"), Qt::LeftButton);
}

// A classification deleted from the list.
void exclui(Tentativa &t) {
    auto list = lista(9003);
    auto *q = achar<data::Query>(list.get(), "Q_Classificacao_Fiscal");
    t.grava([&] { QTest::mouseClick(botao(list.get(), "B_Exclui"), Qt::LeftButton); },
            [&] { return q->fieldByName(kId).toInt() == 9003; });
}

// The FCP generation over a range of classifications.
void geraFcp(Tentativa &t) {
    auto list = lista(0);
    QWidget *g = list->geracaoFcp();
    whenModal(
        g,
        [&] {
            QApplication::setActiveWindow(g);
            typeAndLeave(achar(g, "dbeClassificacaoIni"), QStringLiteral("250"));
            typeAndLeave(achar(g, "dbeClassificacaoFim"), QStringLiteral("270"));
            typeAndLeave(achar(g, "dbdtUF"), QStringLiteral("RJ"));
            typeAndLeave(achar(g, "dbeAliquotaFCP"), QStringLiteral("1,5"));
            t.grava(
                [&] {
                    QTest::keyClick(achar(g, "dbeAliquotaFCP"), Qt::Key_S, Qt::ControlModifier);
                },
                [&] {
                    return g->isVisible() &&
                           achar<ui::NumEdit>(g, "dbeAliquotaFCP")->value() == 1.5 &&
                           achar<QLineEdit>(g, "dbdtUF")->text() == QStringLiteral("RJ");
                });
            if (g->isVisible())
                botao(g, "B_Sair")->click();
        },
        true);
    QTest::mouseClick(botao(list.get(), "B_FundoCombatePobreza"), Qt::LeftButton);
}

const QMap<QString, Caminho> &caminhos() {
    static const QMap<QString, Caminho> all = {
        {QStringLiteral("save with pending child rows"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19), gravaComFilhos}},
        {QStringLiteral("IPI by CFOP editor"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19),
          [](Tentativa &t) {
              postaEditor(t, "B_NovoIPI",
                          {{"dbEdtCFOP", QStringLiteral("5102")},
                           {"dbEdtSituacaoTrib", QStringLiteral("50")},
                           {"dbEdtAliquota", QStringLiteral("5")}});
          }}},
        {QStringLiteral("PIS/COFINS by CFOP editor, legal person"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19),
          [](Tentativa &t) {
              postaEditor(t, "BInserirPisCofinsCfop",
                          {{"dbEdtCFOP", QStringLiteral("5102")},
                           {"dbEdtSituacaoTrib", QStringLiteral("1")},
                           {"dbEdtAliquota", QStringLiteral("1,65")}});
          }}},
        {QStringLiteral("PIS/COFINS by CFOP editor, natural person"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19),
          [](Tentativa &t) {
              postaEditor(t, "btnIncluirCfopFisica",
                          {{"dbEdtCFOP", QStringLiteral("5405")},
                           {"dbEdtSituacaoTrib", QStringLiteral("1")},
                           {"dbEdtAliquota", QStringLiteral("1,65")}});
          }}},
        {QStringLiteral("FCP editor"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19),
          [](Tentativa &t) {
              postaEditor(
                  t, "btnIncluirFundoCombatePobreza",
                  {{"dbdtUF", QStringLiteral("SP")}, {"dbeAliquotaFCP", QStringLiteral("2")}});
          }}},
        {QStringLiteral("delete a classification"),
         {QStringLiteral("ADMIN"), Modo::Tudo, estadoClassificacao(9003), exclui}},
        {QStringLiteral("FCP generation"),
         {QStringLiteral("FISCAL"),
          Modo::Tudo,
          {QStringLiteral("select id_classificacao_fiscal, uf, aliquota_fcp from "
                          "braxo_fis.classificacao_fiscal_fcp order by 1, 2")},
          geraFcp}},
    };
    return all;
}

// Each key's row after the fault is its row before or its row written.
bool cadaLinhaVelhaOuNova(const QStringList &before, const QStringList &whole,
                          const QStringList &after) {
    auto byKey = [](const QStringList &rows) {
        QMap<QString, QString> m;
        for (const QString &r : rows)
            m.insert(r.section(u'|', 0, 0), r);
        return m;
    };
    const auto b = byKey(before), w = byKey(whole), a = byKey(after);
    QStringList keys = b.keys() + w.keys() + a.keys();
    for (const QString &k : keys)
        if (a.value(k) != b.value(k) && a.value(k) != w.value(k))
            return false;
    return true;
}

int totalRuns = 0;
int totalFaults = 0;

} // namespace

class TestFalhas : public QObject {
    Q_OBJECT

    std::unique_ptr<Modelo> modelo_;
    std::unique_ptr<Execucao> last_; // kept until the next run's hand-over
    Respostas respostas_;

    std::unique_ptr<Tentativa> roda(const Caminho &c, sql::Fault fault, int at, bool onCommit) {
        auto e = std::make_unique<Execucao>(*modelo_, c.login, respostas_);
        last_ = std::move(e);
        auto t = std::make_unique<Tentativa>(*last_);
        t->fault = fault;
        t->at = at;
        t->onCommit = onCommit;
        t->estado = c.estado;
        c.opera(*t);
        ++totalRuns;
        return t;
    }

private slots:
    void initTestCase() {
        modelo_ = std::make_unique<Modelo>();
        modelo_->prepara({QStringLiteral(
            "insert into braxo_fis.classificacao_fiscal (id_classificacao_fiscal, descricao, "
            "codigo_ncm) values (9003, 'Pastilha', '1704.90.90')")});
        module::loadHooks().createLookups = &framework::createLookupDialogs;
        module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
    }

    void cleanupTestCase() {
        qInfo("write paths x faults: %d runs, %d faults struck", totalRuns, totalFaults);
    }

    void caminho_data() {
        QTest::addColumn<QString>("nome");
        for (const QString &name : caminhos().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    void caminho() {
        QFETCH(QString, nome);
        const Caminho &c = caminhos()[nome];
        // Without a fault: how many statements, and what the whole write is.
        const auto clean = roda(c, sql::Fault::None, 0, false);
        QVERIFY(clean->ran);
        QVERIFY2(clean->messages.isEmpty() && clean->e.respostas.errors.isEmpty() &&
                     clean->e.handled.isEmpty(),
                 qPrintable((clean->e.respostas.errors + clean->e.handled).join(u'\n')));
        const QStringList before = clean->before;
        const QStringList whole = clean->afterFault;
        QVERIFY2(whole != before,
                 qPrintable(QStringLiteral("the write changed nothing (%1 statements; asked %2)")
                                .arg(clean->statements)
                                .arg(clean->e.respostas.questions.join(u'/'))));
        QVERIFY(clean->statements > 0);

        struct Caso {
            sql::Fault fault;
            int at;
            bool onCommit;
        };
        QList<Caso> casos;
        for (int at = 1; at <= clean->statements; ++at)
            casos << Caso{kFaults[(at - 1) % std::size(kFaults)], at, false};
        for (sql::Fault f : kFaults)
            casos << Caso{f, 0, true};

        for (const Caso &k : casos) {
            const QString where = QStringLiteral("%1 at %2")
                                      .arg(QLatin1String(codigo(k.fault)),
                                           k.onCommit ? QStringLiteral("commit")
                                                      : QStringLiteral("statement %1").arg(k.at));
            if (qEnvironmentVariableIsSet("FALHAS_TRACE"))
                qInfo("%s", qPrintable(where));
            const auto t = roda(c, k.fault, k.at, k.onCommit);
            QVERIFY2(t->ran, qPrintable(where));
            QCOMPARE(t->before, before);
            if (!t->fired) {
                // a commit fault where the write commits by its own statement
                QVERIFY2(k.onCommit,
                         qPrintable(where + QStringLiteral(": the fault never struck")));
                continue;
            }
            ++totalFaults;
            if (c.modo == Modo::Tudo)
                QVERIFY2(t->afterFault == before || t->afterFault == whole,
                         qPrintable(where + QStringLiteral(": half written:\n") +
                                    t->afterFault.join(u'\n')));
            else
                QVERIFY2(cadaLinhaVelhaOuNova(before, whole, t->afterFault),
                         qPrintable(where + QStringLiteral(": a row half written")));
            QVERIFY2(!t->inTransactionAfter, qPrintable(where + QStringLiteral(": left open")));
            QVERIFY2(t->typedKept, qPrintable(where + QStringLiteral(": typed values lost")));
            const QString told = t->messages.join(u'\n');
            QVERIFY2(told.contains(causa(k.fault)),
                     qPrintable(where + QStringLiteral(": told \"") + told + QStringLiteral("\"")));
            QVERIFY2(t->afterRetry == whole,
                     qPrintable(where + QStringLiteral(": the next try wrote\n") +
                                t->afterRetry.join(u'\n')));
        }
    }
};

QTEST_MAIN(TestFalhas)
#include "test_falhas.moc"
