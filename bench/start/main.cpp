// Start of the host until the classification list shows its first screen of
// rows, at 38 (the demo), 10,000, 50,000 and 200,000 classifications, timed
// from outside: each run starts `braxo-host --screenshot`, which takes its
// picture once the list shows rows, and stops the clock at the line that
// tells the picture is saved.  Next to each run, a bare Qt program
// (bench_inicio_qt) reads the first screenful of the same query from the same
// file and paints it.  Rounds alternate the programs and the sizes; the
// figures are ratios within a round, with min, median and max over rounds.
//
//   bench_inicio [rounds] [sizes...]        (default 7 rounds; 38 10000 50000 200000)
#include "Figures.h"

#include <HostDb.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Run {
    double ms = -1;    // start until the picture is saved
    double peakMb = 0; // peak resident memory of the process
};

// Starts a program, times it until it prints the picture's line, and reads
// its peak memory when it ends.
Run timeRun(const std::vector<std::string> &args) {
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Run run;
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, std::size_t(n));
        if (run.ms < 0 && text.find("Imagem da tela") != std::string::npos)
            run.ms = clock.nsecsElapsed() / 1e6;
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.ms = -1;
    run.peakMb = usage.ru_maxrss / 1024.0;
    return run;
}

// Adds classifications to the demo database until it holds `total`.
bool fill(const QString &file, int total) {
    QStringList codes;
    QFile csv(QStringLiteral(FISCAL_SHARED_DATA "/ncm.csv"));
    if (!csv.open(QIODevice::ReadOnly))
        return false;
    csv.readLine();
    while (!csv.atEnd()) {
        const QString code = QString::fromLatin1(csv.readLine().left(8));
        if (code.size() == 8 && (codes.isEmpty() || codes.last() != code))
            codes << code;
    }
    auto routines = hostdb::makeRoutines();
    auto session = hostdb::openHostSession(file, routines, QStringLiteral("FISCAL"), 1);
    const int have = sql::scalar(*session, QStringLiteral("select count(*) from "
                                                          "braxo_fis.classificacao_fiscal"))
                         .toInt();
    static const char *const words[] = {"Açúcar cristal",    "Feijão carioca", "Cimento CP II",
                                        "Argamassa colante", "Café torrado",   "Óleo de soja",
                                        "Tubo de PVC",       "Leite em pó"};
    session->begin();
    auto ins = session->prepare(QStringLiteral(
        "insert into braxo_fis.classificacao_fiscal (id_classificacao_fiscal, "
        "codigo_classificacao, descricao, codigo_ncm, codigo_tipo_tributacao, aliquota_ipi, "
        "inicio_vigencia) values (:1, :2, :3, :4, 1, :5, :6)"));
    for (int i = have; i < total; ++i) {
        ins->reset();
        ins->bind(QStringLiteral("1"), 1000000 + i);
        ins->bind(QStringLiteral("2"), QString::number(1000000 + i));
        ins->bind(
            QStringLiteral("3"),
            QStringLiteral("%1 — classificação %2").arg(QString::fromUtf8(words[i % 8])).arg(i));
        ins->bind(QStringLiteral("4"), codes[i % codes.size()]);
        ins->bind(QStringLiteral("5"), (i % 7) * 2.5);
        ins->bind(QStringLiteral("6"), QDateTime(QDate(2020, 1, 1).addDays(i % 1500), QTime(0, 0)));
        ins->execute();
    }
    session->commit();
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(38, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = {38, 10000, 50000, 200000};
    if (sizes.front() != 38)
        sizes.insert(sizes.begin(), 38);

    const QString bin = QCoreApplication::applicationDirPath();
    const std::string host = (bin + QStringLiteral("/braxo-host")).toStdString();
    const std::string bare = (bin + QStringLiteral("/bench_inicio_qt")).toStdString();
    QTemporaryDir dir;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("BRAXO_SETTINGS_FILE",
            dir.filePath(QStringLiteral("classificacao_fiscal.ini")).toUtf8());

    // The demo database, made by the host's own first start, then copies of
    // it grown to each size.
    const QString demo = dir.filePath(QStringLiteral("lista_38.db"));
    const std::string png = dir.filePath(QStringLiteral("tela.png")).toStdString();
    if (timeRun({host, "--db", demo.toStdString(), "--module", "/nenhum.so", "--screenshot", png})
            .ms < 0) {
        std::fprintf(stderr, "the host did not create the demo database\n");
        return 1;
    }
    std::map<int, QString> files;
    for (int n : sizes) {
        const QString f = dir.filePath(QStringLiteral("lista_%1.db").arg(n));
        if (n != 38 && (!QFile::copy(demo, f) || !fill(f, n))) {
            std::fprintf(stderr, "cannot fill %s\n", qPrintable(f));
            return 1;
        }
        files[n] = f;
    }
    const auto hostRun = [&](int n) {
        return timeRun({host, "--db", files[n].toStdString(), "--user", "FISCAL", "--screenshot",
                        png, "--delay", "0"});
    };
    const auto bareRun = [&](int n) { return timeRun({bare, files[n].toStdString(), png}); };

    std::map<int, std::vector<Run>> hostRuns, bareRuns;
    for (int r = -1; r < rounds; ++r) { // round -1 warms the caches
        for (int n : sizes) {
            const Run h = hostRun(n), b = bareRun(n);
            if (h.ms < 0 || b.ms < 0) {
                std::fprintf(stderr, "a run failed at %d classifications\n", n);
                return 1;
            }
            if (r >= 0) {
                hostRuns[n].push_back(h);
                bareRuns[n].push_back(b);
            }
        }
    }

    std::printf("Host start until the list shows its first screen of rows, %d rounds\n", rounds);
    std::printf("  %-14s %10s %10s %12s %12s\n", "classif.", "host ms", "bare ms", "host MB",
                "bare MB");
    for (int n : sizes) {
        std::vector<double> hm, bm, hp, bp;
        for (int r = 0; r < rounds; ++r) {
            hm.push_back(hostRuns[n][r].ms);
            bm.push_back(bareRuns[n][r].ms);
            hp.push_back(hostRuns[n][r].peakMb);
            bp.push_back(bareRuns[n][r].peakMb);
        }
        std::printf("  %-14d %10.1f %10.1f %12.1f %12.1f\n", n, bench::spread(hm).median,
                    bench::spread(bm).median, bench::spread(hp).median, bench::spread(bp).median);
    }
    std::printf("Figures (median of the rounds' ratios):\n");
    for (int n : sizes) {
        if (n == 38)
            continue;
        std::vector<double> vsDemo, vsBare, mem;
        for (int r = 0; r < rounds; ++r) {
            vsDemo.push_back(hostRuns[n][r].ms / hostRuns[38][r].ms);
            vsBare.push_back(hostRuns[n][r].ms / bareRuns[n][r].ms);
            mem.push_back(hostRuns[n][r].peakMb / hostRuns[38][r].peakMb);
        }
        char what[96];
        std::snprintf(what, sizeof what, "%d: start ÷ start at the demo", n);
        bench::printFigure(what, vsDemo, 1.5);
        std::snprintf(what, sizeof what, "%d: start ÷ bare Qt program", n);
        bench::printFigure(what, vsBare, 2);
        std::snprintf(what, sizeof what, "%d: peak memory ÷ at the demo", n);
        bench::printFigure(what, mem, 1.5);
    }
    return 0;
}
