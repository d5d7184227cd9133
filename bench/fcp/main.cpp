// The FCP generation over many classifications for one state, against the
// same select and inserts run directly on the engine in one transaction.
// The sides alternate; the inserted rows are removed between runs.
//
//   bench_geracao_fcp [classifications] [runs]      (default 10000, 3)
#include "Figures.h"

#include "HostBench.h"

#include <HostDb.h>

#include <classification/ClassificacaoFiscalDetalheGeracaoFCP.h>
#include <framework/Lookups.h>
#include <module/Module.h>

#include <ui/NumEdit.h>
#include <ui/ScriptedPrompts.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Id and code of the first classification; the others follow without gaps, so a first and a last
// code select them all.
constexpr int kFirstCode = 100000;

// Loads the classifications in one transaction with a single prepared statement. The same number
// serves as id and as code, which keeps the ids unique.
void fill(sql::Session &s, int classifications) {
    s.begin();
    auto st = s.prepare(
        QStringLiteral("INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
                       "CODIGO_CLASSIFICACAO, DESCRICAO, CODIGO_NCM) VALUES (:1, :2, :3, :4)"));
    for (int i = 0; i < classifications; ++i) {
        st->reset();
        st->bind(QStringLiteral("1"), kFirstCode + i);
        st->bind(QStringLiteral("2"), kFirstCode + i);
        st->bind(QStringLiteral("3"), QStringLiteral("Produto de teste %1").arg(i));
        st->bind(QStringLiteral("4"), QStringLiteral("2202.10.00"));
        st->execute();
    }
    s.commit();
}

// Counts what a run inserted, so it has to be called before clear().
int fcpRows(sql::Session &s) {
    return sql::scalar(
               s, QStringLiteral(
                      "SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP WHERE UF = 'PI'"))
        .toInt();
}

// The select in direct() skips classifications that already have a PI row, so rows left behind
// would leave its next run nothing to insert.
void clear(sql::Session &s) {
    sql::exec(s, QStringLiteral("DELETE BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP WHERE UF = 'PI'"));
}

// The same statements on the engine alone: the select of the classifications
// without the state, then one insert each, in one transaction.
double direct(sql::Session &s, int last) {
    // Started before begin and read after commit, so the whole transaction counts, preparing both
    // statements included.
    QElapsedTimer t;
    t.start();
    s.begin();
    auto select = s.prepare(QStringLiteral(R"(select c.id_classificacao_fiscal
  from braxo_fis.classificacao_fiscal c
 where c.codigo_classificacao between :codigo_ini and :codigo_fim
   and not exists (select 1
                     from braxo_fis.classificacao_fiscal_fcp fcp
                    where fcp.id_classificacao_fiscal = c.id_classificacao_fiscal
                      and fcp.uf = :uf)
 order by c.codigo_classificacao)"));
    select->bind(QStringLiteral("codigo_ini"), QString::number(kFirstCode));
    select->bind(QStringLiteral("codigo_fim"), QString::number(last));
    select->bind(QStringLiteral("uf"), QStringLiteral("PI"));
    // The ids are read to the end before the first insert, because the select's "not exists" looks
    // at the very table the inserts fill.
    QList<QVariant> ids;
    while (select->next())
        ids << select->value(0);
    auto insert = s.prepare(
        QStringLiteral("insert into braxo_fis.classificacao_fiscal_fcp (ID_CLASSIFICACAO_FISCAL, "
                       "UF, ALIQUOTA_FCP, ALIQUOTA_ICMS) values (:ID_CLASSIFICACAO_FISCAL, :UF, "
                       ":ALIQUOTA_FCP, :ALIQUOTA_ICMS)"));
    for (const QVariant &id : ids) {
        insert->reset();
        insert->bind(QStringLiteral("ID_CLASSIFICACAO_FISCAL"), id.toDouble());
        insert->bind(QStringLiteral("UF"), QStringLiteral("PI"));
        // The same values generation() puts in the form: 2 for the FCP rate and nothing, hence
        // null, for the ICMS rate.
        insert->bind(QStringLiteral("ALIQUOTA_FCP"), 2.0);
        insert->bind(QStringLiteral("ALIQUOTA_ICMS"), QVariant());
        insert->execute();
    }
    s.commit();
    return t.nsecsElapsed() / 1e6;
}

// Works the form as a user would: fills its boxes, then calls the button's handler. Only the
// handler is timed; finding and filling the boxes is not.
double generation(classification::TF_ClassificacaoFiscalDetalheGeracaoFCP &g, int last) {
    // The form's boxes, by their names.
    const auto box = [&g](const char *name) {
        // findChild gives null when no child has that name and type, and the callers below use the
        // result at once, so the names must match the form's.
        return g.findChild<QLineEdit *>(QString::fromLatin1(name));
    };
    const auto number = [&g](const char *name) {
        return g.findChild<ui::NumEdit *>(QString::fromLatin1(name));
    };
    box("dbeClassificacaoIni")->setText(QString::number(kFirstCode));
    box("dbeClassificacaoFim")->setText(QString::number(last));
    box("dbdtUF")->setText(QStringLiteral("PI"));
    number("dbeAliquotaFCP")->setValue(2);
    number("dbeAliquotaICMS")->clearValue();
    // The answers are set up before the click: first the yes/no question, then the success
    // message.
    ui::ScriptedPrompts boxes;
    boxes.expect(ui::PromptKind::YesNo, {}, ui::Answer::Yes);
    boxes.expect(ui::PromptKind::Information, QStringLiteral("Registros incluídos com sucesso!"));
    QElapsedTimer t;
    t.start();
    g.B_GravaClick();
    const double ms = t.nsecsElapsed() / 1e6;
    // Checked after the clock is read. A mismatch is reported on stderr and the time is still
    // returned.
    if (!boxes.finished())
        std::fprintf(stderr, "unexpected boxes: %s\n", qPrintable(boxes.problems()));
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    // Set before QApplication is constructed, as that is when Qt chooses its platform; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int classifications = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    // The range includes both ends, hence the - 1: 10000 classifications run from 100000 to
    // 109999.
    const int last = kFirstCode + classifications - 1;

    QTemporaryDir dir;
    bench::HostDatabase host = bench::makeHostDatabase(dir);
    auto &session = host.session;
    fill(*session, classifications);

    module::loadHooks().createLookups = &framework::createLookupDialogs;
    module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
    module::load();
    // The module gets the handle of the session that filled the tables, and the form's rows are
    // counted and cleared through that same session.
    module::DBSync(session->handle());
    auto *g = new classification::TF_ClassificacaoFiscalDetalheGeracaoFCP(nullptr, nullptr);

    std::printf("FCP generation for one state over %d classifications, %d rounds\n",
                classifications, runs);
    int formRows = 0, rawRows = 0;
    // Each side returns only its own measured time; counting and clearing come after the
    // measurement. Each leaves no PI rows behind, so the next run starts from the same state
    // whichever side it is.
    const bench::Rounds r = bench::alternate(
        runs,
        [&] {
            const double ms = generation(*g, last);
            formRows = fcpRows(*session);
            clear(*session);
            return ms;
        },
        [&] {
            const double ms = direct(*session, last);
            rawRows = fcpRows(*session);
            clear(*session);
            return ms;
        });
    // The row counts are those of each side's last run; equal counts show that both inserted the
    // same number of rows.
    std::printf("  generation %.1f ms (%d rows), engine alone %.1f ms (%d rows), medians\n",
                bench::spread(r.first).median, formRows, bench::spread(r.second).median, rawRows);
    bench::printFigure("generation ÷ engine alone", r.ratios(), 2);
    // The form is deleted by hand, and before LibExit(), while what module::load() set up is still
    // in place.
    delete g;
    module::LibExit();
    return 0;
}
