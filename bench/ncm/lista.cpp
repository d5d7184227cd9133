// The classification list's opening with 200,000 classifications, with the
// copy of the official NCM list empty (nothing coloured) and holding the
// real list (ncm.csv of the shared data: the expired and unknown NCMs are
// coloured), alternating.  The figure is the opening of the list query,
// which reads the copy once, plus the colours of a screenful of rows.
//
//   bench_lista_ncm [classifications] [runs]      (default 200000, 3)
#include "Figures.h"

#include <HostDb.h>

#include <classification/ClassificacaoFiscal.h>
#include <module/Module.h>

#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/ScriptedPrompts.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir dir;
    qputenv("BRAXO_SETTINGS_FILE", dir.filePath(QStringLiteral("m.ini")).toUtf8());
    const QString file = dir.filePath(QStringLiteral("lista.db"));
    auto routines = hostdb::makeRoutines();
    sql::setDefaultRoutines(routines);
    hostdb::createDatabase(file, routines, {.rolePassword = QStringLiteral("BENCH")});
    auto session = hostdb::openHostSession(file, routines, QStringLiteral("FISCAL"), 1);

    // The real NCM codes, some of them given to the classifications.
    QStringList codes;
    {
        QFile csv(QStringLiteral(FISCAL_SHARED_DATA "/ncm.csv"));
        if (!csv.open(QIODevice::ReadOnly))
            return 1;
        csv.readLine();
        while (!csv.atEnd()) {
            const QByteArray line = csv.readLine();
            const QString code = QString::fromLatin1(line.left(8));
            if (codes.isEmpty() || codes.last() != code)
                codes << code;
        }
    }
    session->begin();
    auto ins = session->prepare(QStringLiteral("insert into braxo_fis.classificacao_fiscal "
                                               "(id_classificacao_fiscal, codigo_classificacao, "
                                               "descricao, codigo_ncm) values (:1, :2, :3, :4)"));
    for (int i = 0; i < count; ++i) {
        ins->reset();
        ins->bind(QStringLiteral("1"), 100000 + i);
        ins->bind(QStringLiteral("2"), 100000 + i);
        ins->bind(QStringLiteral("3"), QStringLiteral("Classificação de teste %1").arg(i));
        // one in fifty carries a code absent from the list
        ins->bind(QStringLiteral("4"),
                  i % 50 == 0 ? QStringLiteral("99%1").arg(i % 1000000, 6, 10, QLatin1Char('0'))
                              : codes[i % codes.size()]);
        ins->execute();
    }
    session->commit();
    auto fillCopy = [&](bool full) {
        session->begin();
        sql::exec(*session, QStringLiteral("delete from braxo_fis.ncm_ws"));
        if (full) {
            auto st = session->prepare(QStringLiteral(
                "insert into braxo_fis.ncm_ws (ncm, ncm_formatado, descricao, inicio_vigencia, "
                "fim_vigencia) values (:1, :2, :3, :4, :5)"));
            for (int i = 0; i < codes.size(); ++i) {
                st->reset();
                st->bind(QStringLiteral("1"), codes[i]);
                st->bind(QStringLiteral("2"), codes[i]);
                st->bind(QStringLiteral("3"), QStringLiteral("NCM"));
                st->bind(QStringLiteral("4"), QDateTime(QDate(2022, 4, 1), QTime(0, 0)));
                // one in ten has ended
                st->bind(QStringLiteral("5"),
                         i % 10 == 0 ? QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 0)))
                                     : QVariant());
                st->execute();
            }
        }
        session->commit();
    };

    module::load();
    module::DBSync(session->handle());
    ui::ScriptedPrompts boxes;
    classification::TF_Classificacao_Fiscal list;
    list.resize(1200, 800);
    // The list's query and grid, by their names.
    auto *query = list.findChild<data::Query *>(QStringLiteral("Q_Classificacao_Fiscal"));
    auto *grid = list.findChild<dataui::Grid *>(QStringLiteral("DBGrid1"));
    const auto openList = [&] {
        QElapsedTimer t;
        t.start();
        query->close();
        query->open();
        int painted = 0;
        for (int r = 0; r < 40; ++r)
            painted += grid->model()->index(r, 2).data(Qt::BackgroundRole).isValid();
        (void)painted;
        return t.nsecsElapsed() / 1e6;
    };
    const bench::Rounds r = bench::alternate(
        runs,
        [&] {
            fillCopy(true);
            return openList();
        },
        [&] {
            fillCopy(false);
            return openList();
        });
    std::printf("Classification list, %d classifications, %d rounds, medians\n", count, runs);
    std::printf("  opening, copy of the NCM list empty      %8.1f ms\n",
                bench::spread(r.second).median);
    std::printf("  opening, copy holding %d NCMs (colours) %8.1f ms\n", int(codes.size()),
                bench::spread(r.first).median);
    bench::printFigure("with colours ÷ without", r.ratios(), 0);
    query->close();
    module::LibExit();
    return 0;
}
