// The two engines side by side on the host database: the embedded file and
// a PostgreSQL server (a private cluster this program starts in a temporary
// folder and stops, durable settings, Unix socket only).
//
//   bench_server [classifications] [runs]
//
// For each case the runs alternate between the engines; the best time of
// each is printed with the ratio server / embedded.  Then 2, 4 and 8 clerks
// save classifications at once (each its own session and rows): saves per
// second and the longest wait of one save, on both engines.
#include "HostDb.h"
#include "ServerDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

using Opener = std::function<std::unique_ptr<sql::Session>()>;

// Each call of open gives a new session, which is how saveTogether gets one per clerk. The
// functions refer to locals of main, so an Engine must not outlive it.
struct Engine {
    const char *name;
    Opener open;
};

// Copies classification 1 until the register holds `count` classifications.
void fill(sql::Session &s, int count) {
    // The condition matches no row; the statement is prepared just to learn the column names, so
    // fill need not list them and works on either engine's table.
    auto probe =
        s.prepare(QStringLiteral("SELECT * FROM BRAXO_FIS.CLASSIFICACAO_FISCAL WHERE 1 = 0"));
    QStringList cols;
    for (int i = 0; i < probe->columnCount(); ++i)
        cols << probe->column(i).name;
    // Starts as the column names themselves, so a column not replaced below is copied from
    // classification 1. With columns ID, CODIGO_CLASSIFICACAO, DESCRICAO the select list becomes
    // :id, :id, DESCRICAO.
    QStringList values = cols;
    // Relies on the id being the table's first column.
    values[0] = QStringLiteral(":id");
    // indexOf gives -1 when the name is not there, hence the test before the list is written to.
    const int codigo = int(cols.indexOf(QStringLiteral("CODIGO_CLASSIFICACAO")));
    if (codigo >= 0)
        values[codigo] = QStringLiteral(":id");
    const int ncm = int(cols.indexOf(QStringLiteral("CODIGO_NCM")));
    if (ncm >= 0)
        values[ncm] = QStringLiteral("'9999.99.99'");
    // The copies continue after the highest id present: with 30 stored and a count of 20000, ids
    // 31 to 20000 are added. When the highest id already reaches the count, nothing is inserted.
    const int have = sql::scalar(s, QStringLiteral("SELECT MAX(ID_CLASSIFICACAO_FISCAL) FROM "
                                                   "BRAXO_FIS.CLASSIFICACAO_FISCAL"))
                         .toInt();
    auto ins =
        s.prepare(QStringLiteral("INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL (%1) SELECT %2 "
                                 "FROM BRAXO_FIS.CLASSIFICACAO_FISCAL WHERE "
                                 "ID_CLASSIFICACAO_FISCAL = 1")
                      .arg(cols.join(QLatin1String(", ")), values.join(QLatin1String(", "))));
    s.begin();
    for (int id = have + 1; id <= count; ++id) {
        ins->bind(QStringLiteral("id"), id);
        ins->execute();
        // Reset after each run, so the next id can be bound to the same statement.
        ins->reset();
    }
    s.commit();
}

// Left joins, so a classification without a matching situation stays in the result and both
// engines return the whole register. The order starts with the id.
const char *kListQuery = R"(SELECT C.*, S.DESCRICAO DESCRICAO_SITUACAO_IPI,
       TPC.DESCRICAO DESCRICAO_PIS_COFINS, SUBSTR(C.DESCRICAO, 1, 255) DESCRICAO_REDUZIDA
  FROM BRAXO_FIS.CLASSIFICACAO_FISCAL C
  LEFT JOIN BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI S ON S.CODIGO_SITUACAO_IPI = C.CODIGO_SITUACAO_IPI
  LEFT JOIN BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS TPC
    ON TPC.CODIGO_SITUACAO_PIS_COFINS = C.CODIGO_SITUACAO_PIS_COFINS
 ORDER BY C.ID_CLASSIFICACAO_FISCAL, C.CODIGO_CLASSIFICACAO, C.CODIGO_NCM)";

// run gets the session and the iteration number, from which some cases derive the row they touch.
struct Case {
    const char *name;
    int iterations;
    std::function<void(sql::Session &, int)> run;
};

// Returns the total for all iterations, not the time of one: the point lookup's figure is for 2000
// lookups.
double timeOf(sql::Session &s, const Case &c) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < c.iterations; ++i)
        c.run(s, i);
    return double(t.nsecsElapsed()) / 1e6;
}

// perSecond covers every attempted save, failed ones included, so it has to be read together with
// failures.
struct Concurrent {
    double perSecond = 0;
    double longestMs = 0;
    int failures = 0;
};

// `clerks` sessions save `saves` classifications each, on rows of their own.
Concurrent saveTogether(const Opener &open, int clerks, int saves) {
    // The sessions are opened before the wall timer starts, so connecting is not part of the rate.
    std::vector<std::unique_ptr<sql::Session>> sessions;
    for (int k = 0; k < clerks; ++k)
        sessions.push_back(open());
    // Shared by all the threads, hence atomic; a session, by contrast, is used by one thread
    // alone.
    std::atomic<qint64> longestNs{0};
    std::atomic<int> failures{0};
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> threads;
    // k is captured by value because the loop changes it while the threads are running; the rest
    // is captured by reference and outlives them thanks to the joins below.
    for (int k = 0; k < clerks; ++k)
        threads.emplace_back([&, k] {
            sql::Session &s = *sessions[size_t(k)];
            auto up = s.prepare(QStringLiteral(
                "UPDATE BRAXO_FIS.CLASSIFICACAO_FISCAL SET DESCRICAO = :d, ALIQUOTA_IPI = :a "
                "WHERE ID_CLASSIFICACAO_FISCAL = :id"));
            for (int i = 0; i < saves; ++i) {
                // One wait runs from begin to the end of commit, or to the end of the rollback
                // when the save fails.
                QElapsedTimer one;
                one.start();
                try {
                    s.begin();
                    up->bind(QStringLiteral("d"), QStringLiteral("Gravada %1/%2").arg(k).arg(i));
                    up->bind(QStringLiteral("a"), 1.5 + i % 10);
                    // Blocks of ids that do not overlap: with 50 saves, clerk 0 takes 100 to 149,
                    // clerk 1 takes 150 to 199 and clerk 7 takes 450 to 499. The clerks thus
                    // compete for the engine, not for the same row.
                    up->bind(QStringLiteral("id"), 100 + k * saves + i);
                    up->execute();
                    up->reset();
                    s.commit();
                } catch (const sql::Error &) {
                    // A failed save is counted and not tried again. Any transaction still open is
                    // rolled back, so the next begin starts from a clean state.
                    ++failures;
                    if (s.inTransaction())
                        s.rollback();
                }
                qint64 ns = one.nsecsElapsed();
                qint64 prev = longestNs.load();
                // Raises the shared maximum without a lock. A failed exchange reloads prev: with
                // ns = 9 and prev = 7, if another thread stores 12 first, prev becomes 12 and the
                // loop ends without lowering it.
                while (ns > prev && !longestNs.compare_exchange_weak(prev, ns)) {
                }
            }
        });
    // The totals below are read after every thread has finished.
    for (auto &t : threads)
        t.join();
    Concurrent r;
    // For example, 4 clerks with 50 saves each in half a second give 200 / 0.5 = 400 saves per
    // second.
    r.perSecond = clerks * saves / (double(wall.nsecsElapsed()) / 1e9);
    r.longestMs = double(longestNs.load()) / 1e6;
    r.failures = failures.load();
    return r;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // At least 600, because the cases use fixed ids: 1 to 30 for the lookups, 50 to 249 for the
    // single saves and up to 499 for eight clerks. With fewer rows some updates would match
    // nothing.
    const int count = argc > 1 ? std::max(600, atoi(argv[1])) : 20000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    // the cluster's own folder (as root it belongs to the user postgres)
    QTemporaryDir pg(QStringLiteral("/tmp/fiscal-bench-pg.XXXXXX"));
    QTemporaryDir work;
    const QString cluster = pg.path();
    QProcess start;
    start.start(QStringLiteral(FISCAL_SOURCE_DIR "/scripts/pgcluster.sh"),
                {QStringLiteral("start"), cluster});
    // Waits up to two minutes for the script; its exit code then decides whether the benchmark
    // goes on.
    start.waitForFinished(120000);
    if (start.exitCode() != 0) {
        std::fprintf(stderr, "bench_server: no PostgreSQL cluster: %s\n",
                     start.readAllStandardError().constData());
        return 1;
    }
    // The script's standard output is taken as the connection text; trimming removes the line
    // break at its end.
    const QString admin = QString::fromUtf8(start.readAllStandardOutput()).trimmed();
    // replace changes the string it is called on, so it works on a copy and admin still names the
    // postgres database, needed to create bench.
    const QString server =
        QString(admin).replace(QStringLiteral("dbname=postgres"), QStringLiteral("dbname=bench"));
    // Stops the cluster on every way out of main from here on. Locals are destroyed in reverse
    // order: the sessions declared later close first, then the cluster stops, and then pg removes
    // its folder. Moving stop above pg or below the sessions would break that order.
    struct Stop {
        QString cluster;
        ~Stop() {
            QProcess::execute(QStringLiteral(FISCAL_SOURCE_DIR "/scripts/pgcluster.sh"),
                              {QStringLiteral("stop"), cluster});
        }
    } stop{cluster};
    // Goes through the admin connection, as bench does not exist until this statement has run.
    sql::openServer(admin)->executeNative(QStringLiteral("CREATE DATABASE bench"));
    const QString password = QStringLiteral("Bench%1").arg(QDateTime::currentSecsSinceEpoch());
    hostdb::createServerDatabase(server, {.rolePassword = password});

    const QString file = work.filePath(QStringLiteral("host.db"));
    auto routines = hostdb::makeRoutines();
    hostdb::createDatabase(file, routines, {.rolePassword = password});

    // The order matters: index 0 is the embedded engine and 1 the server, in sessions and best
    // too, and the printed ratio depends on it.
    const Engine engines[] = {
        {"embedded",
         [&] {
             return std::unique_ptr<sql::Session>(
                 hostdb::openHostSession(file, routines, QStringLiteral("ADMIN"), 1));
         }},
        {"server",
         [&] {
             return std::unique_ptr<sql::Session>(
                 hostdb::openServerHostSession(server, QStringLiteral("ADMIN"), 1));
         }},
    };
    std::unique_ptr<sql::Session> sessions[2] = {engines[0].open(), engines[1].open()};
    // Both databases are brought up to the same count, so the cases run over registers of equal
    // size.
    for (auto &s : sessions)
        fill(*s, count);

    const Case cases[] = {
        {"point lookup", 2000,
         [](sql::Session &s, int i) {
             sql::scalar(s,
                         QStringLiteral("SELECT DESCRICAO FROM BRAXO_FIS.CLASSIFICACAO_FISCAL "
                                        "WHERE ID_CLASSIFICACAO_FISCAL = :id"),
                         {{QStringLiteral("id"), 1 + i % 30}});
         }},
        {"package function", 2000,
         [](sql::Session &s, int) {
             sql::scalar(s, QStringLiteral("SELECT BRAXO.PKG_BRAXO.GET_EMPRESA FROM DUAL"));
         }},
        {"list opening (all rows)", 1,
         [](sql::Session &s, int) {
             // Prepared inside the case, so preparing is timed along with reading. Adding up a
             // value of each row makes sure the rows are really read.
             auto st = s.prepare(QString::fromUtf8(kListQuery));
             int n = 0;
             while (st->next())
                 n += st->value(0).isValid();
         }},
        {"one-row save + commit", 200,
         [](sql::Session &s, int i) {
             // A transaction for each save, so 200 commits are in the figure; iteration i updates
             // id 50 + i.
             s.begin();
             sql::exec(s,
                       QStringLiteral("UPDATE BRAXO_FIS.CLASSIFICACAO_FISCAL SET ALIQUOTA_IPI = :a "
                                      "WHERE ID_CLASSIFICACAO_FISCAL = :id"),
                       {{QStringLiteral("a"), 1 + i % 7}, {QStringLiteral("id"), 50 + i}});
             s.commit();
         }},
        {"block with a package call", 500,
         [](sql::Session &s, int) {
             sql::exec(s, QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_EMPRESA(:e); END;"),
                       {{QStringLiteral("e"), 1}});
         }},
    };

    std::printf("%d classifications, best of %d runs (alternating)\n\n", count, runs);
    std::printf("%-28s %12s %12s %8s\n", "case", "embedded ms", "server ms", "ratio");
    for (const Case &c : cases) {
        // Starts above any real time, so the first run replaces it.
        double best[2] = {1e300, 1e300};
        for (int r = 0; r < runs; ++r)
            for (int e = 0; e < 2; ++e)
                best[e] = std::min(best[e], timeOf(*sessions[e], c));
        // Above 1 the server is slower: 10 ms against 25 ms prints 2.50.
        std::printf("%-28s %12.1f %12.1f %8.2f\n", c.name, best[0], best[1], best[1] / best[0]);
    }
    // The two sessions used so far are closed, so the clerks' own sessions are the ones at work in
    // the next part.
    sessions[0].reset();
    sessions[1].reset();

    std::printf("\nclerks saving at once (50 saves each, own rows)\n");
    std::printf("%-7s %-9s %14s %16s %9s\n", "clerks", "engine", "saves/second", "longest wait ms",
                "failures");
    for (int clerks : {2, 4, 8})
        for (int r = 0; r < 1; ++r)
            for (const Engine &e : engines) {
                // The same ids are saved again for each number of clerks; these are updates, so
                // the register does not grow between the lines of the table.
                const Concurrent c = saveTogether(e.open, clerks, 50);
                std::printf("%-7d %-9s %14.1f %16.1f %9d\n", clerks, e.name, c.perSecond,
                            c.longestMs, c.failures);
            }
    return 0;
}
