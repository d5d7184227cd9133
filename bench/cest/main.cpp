// The CEST correction applying many marked rows, against the same blocks
// (replication mode on, update, commit, replication mode off) run directly
// on the engine.  The sides alternate; the CESTs are put back between runs.
// The dialog is shown (offscreen) and its progress bar is counted as it is
// painted during the run.
//
//   bench_cest_correcao [rows] [runs] [normal]   (default 5000, 3, full)
//
// Every block commits, so with the default durability (synchronous=FULL)
// both sides mostly wait for the disk; "normal" (the host's
// database/synchronous=NORMAL setting) shows the work around the commits.
#include "HostBench.h"

#include <HostDb.h>

#include <classification/ClassificacaoFiscalCEST.h>
#include <framework/Lookups.h>
#include <module/Module.h>

#include <data/Query.h>
#include <ui/ScriptedPrompts.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int kFirstId = 100000;
const QString kNcm = QStringLiteral("2202.10.00");       // permits 03.007.00 only
const QString kDivergente = QStringLiteral("03.001.00"); // permitted for another NCM
const QString kSugerido = QStringLiteral("03.007.00");

const char *kBlock = R"(begin
  braxo.pkg_rpl.enable_replication_mode;
  update braxo_fis.classificacao_fiscal
     set codigo_cest = :p_cest
   where id_classificacao_fiscal = :p_id_classificacao_fiscal
     and nvl(codigo_cest, ' ') = nvl(:p_cest_atual, ' ');
  commit;
  braxo.pkg_rpl.disable_replication_mode;
end;)";

void fill(sql::Session &s, int rows) {
    s.begin();
    auto st = s.prepare(
        QStringLiteral("INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
                       "CODIGO_CLASSIFICACAO, DESCRICAO, CODIGO_NCM, CODIGO_CEST) "
                       "VALUES (:1, :2, :3, :4, :5)"));
    for (int i = 0; i < rows; ++i) {
        st->reset();
        st->bind(QStringLiteral("1"), kFirstId + i);
        st->bind(QStringLiteral("2"), kFirstId + i);
        st->bind(QStringLiteral("3"), QStringLiteral("Refrigerante de teste %1").arg(i));
        st->bind(QStringLiteral("4"), kNcm);
        st->bind(QStringLiteral("5"), kDivergente);
        st->execute();
    }
    // Only the generated rows diverge, so both sides correct the same rows.
    sql::exec(s, QStringLiteral("UPDATE BRAXO_FIS.CLASSIFICACAO_FISCAL SET CODIGO_CEST = NULL "
                                "WHERE ID_CLASSIFICACAO_FISCAL < %1")
                     .arg(kFirstId));
    s.commit();
}

void reset(sql::Session &s) {
    sql::exec(s, QStringLiteral("UPDATE BRAXO_FIS.CLASSIFICACAO_FISCAL SET CODIGO_CEST = '%1' "
                                "WHERE ID_CLASSIFICACAO_FISCAL >= %2")
                     .arg(kDivergente)
                     .arg(kFirstId));
}

int corrected(sql::Session &s) {
    return sql::scalar(s,
                       QStringLiteral("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL "
                                      "WHERE CODIGO_CEST = '%1' AND ID_CLASSIFICACAO_FISCAL >= %2")
                           .arg(kSugerido)
                           .arg(kFirstId))
        .toInt();
}

// The same blocks on the engine alone, one per row.
double direct(sql::Session &s, int rows) {
    QElapsedTimer t;
    t.start();
    auto block = s.prepare(QString::fromUtf8(kBlock));
    for (int i = 0; i < rows; ++i) {
        block->reset();
        block->bind(QStringLiteral("p_id_classificacao_fiscal"), double(kFirstId + i));
        block->bind(QStringLiteral("p_cest"), kSugerido);
        block->bind(QStringLiteral("p_cest_atual"), kDivergente);
        block->execute();
    }
    return t.nsecsElapsed() / 1e6;
}

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The dialog as the user runs it: opened (the list read), "&Aplicar
// Correção" answered Yes; the time is the click's, the list's re-reading
// at its end included.
double dialog(int *listed, int *paints, double *inverting) {
    classification::TF_Classificacao_Fiscal_CEST d;
    d.show();
    auto *lista = d.findChild<data::Query *>(QStringLiteral("Q_CEST_NCM"));
    while (!lista->isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    *listed = lista->rowCount();
    // "Inverter" twice: every mark off, then back on.
    QElapsedTimer marking;
    marking.start();
    d.b_InverterSelecaoEtqOVClick();
    d.b_InverterSelecaoEtqOVClick();
    *inverting = marking.nsecsElapsed() / 1e6;
    PaintCounter counter;
    d.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->installEventFilter(&counter);
    ui::ScriptedPrompts boxes;
    boxes.expect(ui::PromptKind::YesNo, {}, ui::Answer::Yes);
    boxes.expect(ui::PromptKind::Information, {});
    QElapsedTimer t;
    t.start();
    d.btnAtualizarClick();
    const double ms = t.nsecsElapsed() / 1e6;
    if (!boxes.finished())
        std::fprintf(stderr, "unexpected boxes: %s\n", qPrintable(boxes.problems()));
    *paints = counter.paints;
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

    QTemporaryDir dir;
    const bool normal = argc > 3 && QByteArray(argv[3]) == "normal";
    bench::HostDatabase host = bench::makeHostDatabase(dir, false);
    if (normal) {
        QSettings ini(host.settings, QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/synchronous"), QStringLiteral("NORMAL"));
    }
    auto session = hostdb::openHostSession(host.file, host.routines, QStringLiteral("FISCAL"), 1);
    fill(*session, rows);

    module::loadHooks().createLookups = &framework::createLookupDialogs;
    module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
    module::load();
    module::DBSync(session->handle());

    std::printf(
        "CEST correction of %d marked classifications, one committed block each (synchronous=%s)\n",
        rows, normal ? "NORMAL" : "FULL");
    double totalForm = 0, totalDirect = 0;
    for (int run = 1; run <= runs; ++run) {
        const bool formFirst = run % 2 == 1;
        double form = 0, raw = 0;
        int formRows = 0, rawRows = 0, listed = 0, paints = 0;
        double inverting = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == formFirst) {
                form = dialog(&listed, &paints, &inverting);
                formRows = corrected(*session);
            } else {
                raw = direct(*session, rows);
                rawRows = corrected(*session);
            }
            reset(*session);
        }
        totalForm += form;
        totalDirect += raw;
        std::printf(
            "run %d: dialog %8.1f ms (%d listed, %d corrected, progress bar painted %d times), "
            "engine alone %8.1f ms (%d corrected), ratio %.2f\n",
            run, form, listed, formRows, paints, raw, rawRows, raw > 0 ? form / raw : 0.0);
        std::printf("       \"Inverter\" twice over the %d rows: %.1f ms\n", listed, inverting);
    }
    std::printf("total: dialog %.1f ms, engine alone %.1f ms, ratio %.2f (goal <= 2)\n", totalForm,
                totalDirect, totalDirect > 0 ? totalForm / totalDirect : 0.0);
    module::LibExit();
    return 0;
}
