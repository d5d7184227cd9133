// fiscal-sql against the SQLite command-line shell (sqlite3): the same
// scripts run by both programs on equal copies of one database file, the
// Oracle dialect for fiscal-sql and the same statements written for SQLite
// for sqlite3.  Each statement of a script differs in its literals, as a
// user's script would.  Rounds alternate the two sides and which one goes
// first; each figure prints fiscal-sql's time over sqlite3's, with its goal.
//
//   bench_fiscal_sql [rounds] [statements]
//
// fiscal-sql is taken from this program's folder; sqlite3 from PATH (Debian's
// package sqlite3).
#include "Embedded.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Side {
    QString program;
    QStringList args;
    QString script; // file read as standard input
};

// Runs one program with its script as standard input and its output to
// /dev/null; returns the wall time in milliseconds, or -1 when it failed or
// wrote anything on standard error.
double runTimed(const Side &s, const QString &errFile) {
    std::vector<QByteArray> argv8;
    argv8.push_back(s.program.toLocal8Bit());
    for (const QString &a : s.args)
        argv8.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argv8)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray in = s.script.toLocal8Bit();
    const QByteArray err = errFile.toLocal8Bit();
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fin = open(in.constData(), O_RDONLY);
        const int fout = open("/dev/null", O_WRONLY);
        const int ferr = open(err.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fin < 0 || fout < 0 || ferr < 0)
            _exit(127);
        dup2(fin, 0);
        dup2(fout, 1);
        dup2(ferr, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QFile e(errFile);
    const bool quiet = e.open(QIODevice::ReadOnly) && e.size() == 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !quiet) {
        e.seek(0);
        std::fprintf(stderr, "%s failed (status %d): %s\n", argv8[0].constData(), status,
                     e.read(400).constData());
        return -1;
    }
    return ms;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Figure {
    const char *name;
    QByteArray oracle; // fiscal-sql's script
    QByteArray native; // sqlite3's script
    double goal;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const int statements = argc > 2 ? std::max(1, atoi(argv[2])) : 10000;
    const QString fiscalSql =
        QCoreApplication::applicationDirPath() + QStringLiteral("/fiscal-sql");
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (!QFile::exists(fiscalSql) || sqlite.isEmpty()) {
        std::fprintf(stderr, "bench_fiscal_sql: needs %s and sqlite3 on PATH\n",
                     qPrintable(fiscalSql));
        return 1;
    }
    QTemporaryDir dir;
    const QString origin = dir.filePath(QStringLiteral("origin.db"));
    const int rows = 10000;
    {
        sql::OpenOptions o;
        o.create = true;
        auto s = sql::openEmbedded(origin, nullptr, o);
        sql::exec(*s, QStringLiteral("create table braxo_fis.pai (id number(10) primary key, "
                                     "nome varchar2(60), codigo number(6), valor number(15,2))"));
        s->begin();
        auto ins = s->prepare(
            QStringLiteral("insert into braxo_fis.pai values (:id, :nome, :codigo, :valor)"));
        for (int i = 1; i <= rows; ++i) {
            ins->bind(QStringLiteral("id"), i);
            ins->bind(QStringLiteral("nome"),
                      QStringLiteral("Classificação fiscal %1").arg(i * 7919 % 10007));
            ins->bind(QStringLiteral("codigo"), i % 1000);
            ins->bind(QStringLiteral("valor"), i * 0.25);
            ins->execute();
        }
        s->commit();
    }
    // Both copies are the closed file (its log folded in by the close).
    const QString fiscalDb = dir.filePath(QStringLiteral("fiscal.db"));
    const QString nativeDb = dir.filePath(QStringLiteral("native.db"));
    if (!QFile::copy(origin, fiscalDb) || !QFile::copy(origin, nativeDb)) {
        std::fprintf(stderr, "bench_fiscal_sql: cannot copy the database\n");
        return 1;
    }

    // The same ids and values in both scripts, spread over the table.
    std::vector<Figure> figures;
    {
        Figure f{"10,000 point selects", {}, {}, 1.3};
        f.name = statements == 10000 ? "10,000 point selects" : "point selects";
        f.native = ".headers on\n.mode tabs\n";
        for (int i = 0; i < statements; ++i) {
            const int id = 1 + int((qint64(i) * 7919) % rows);
            f.oracle += QStringLiteral("select nome, valor from braxo_fis.pai where id = %1\n/\n")
                            .arg(id)
                            .toUtf8();
            f.native += QStringLiteral("select nome, valor from \"BRAXO_FIS.PAI\" where id = %1;\n")
                            .arg(id)
                            .toUtf8();
        }
        figures.push_back(f);
    }
    {
        // fiscal-sql keeps one transaction open from the first write and
        // commits when it ends; sqlite3 gets the same transaction written out.
        Figure f{statements == 10000 ? "10,000 updates" : "updates", {}, {}, 1.3};
        f.native = "BEGIN;\n";
        for (int i = 0; i < statements; ++i) {
            const int id = 1 + int((qint64(i) * 7919) % rows);
            const QString value =
                QStringLiteral("%1.%2").arg(id % 5000).arg(i % 100, 2, 10, QLatin1Char('0'));
            f.oracle += QStringLiteral("update braxo_fis.pai set valor = %1 where id = %2\n/\n")
                            .arg(value)
                            .arg(id)
                            .toUtf8();
            f.native += QStringLiteral("update \"BRAXO_FIS.PAI\" set valor = %1 where id = %2;\n")
                            .arg(value)
                            .arg(id)
                            .toUtf8();
        }
        f.native += "COMMIT;\n";
        figures.push_back(f);
    }
    figures.push_back(Figure{"start only (one select)",
                             "select nome, valor from braxo_fis.pai where id = 1\n/\n",
                             "select nome, valor from \"BRAXO_FIS.PAI\" where id = 1;\n", 1.5});

    const QString err = dir.filePath(QStringLiteral("stderr.txt"));
    std::printf("%-26s %11s %11s %6s %6s %6s %6s\n", "fiscal-sql / sqlite3", "fiscal ms",
                "sqlite3 ms", "min", "median", "max", "goal");
    bool failed = false;
    for (size_t k = 0; k < figures.size(); ++k) {
        const Figure &f = figures[k];
        const QString oracleScript = dir.filePath(QStringLiteral("oracle%1.sql").arg(k));
        const QString nativeScript = dir.filePath(QStringLiteral("native%1.sql").arg(k));
        if (!writeFile(oracleScript, f.oracle) || !writeFile(nativeScript, f.native)) {
            std::fprintf(stderr, "bench_fiscal_sql: cannot write the scripts\n");
            return 1;
        }
        const Side fiscal{fiscalSql, {fiscalDb}, oracleScript};
        const Side native{sqlite, {QStringLiteral("-bail"), nativeDb}, nativeScript};
        // One run of each before the rounds: page cache and a first check
        // that both scripts run without an error.
        if (runTimed(fiscal, err) < 0 || runTimed(native, err) < 0) {
            failed = true;
            continue;
        }
        const int n = f.name[0] == 's' ? rounds * 3 : rounds;
        std::vector<double> ratios, fiscalMs, nativeMs;
        for (int r = 0; r < n; ++r) {
            double a = 0, b = 0;
            if (r % 2 == 0) {
                a = runTimed(fiscal, err);
                b = runTimed(native, err);
            } else {
                b = runTimed(native, err);
                a = runTimed(fiscal, err);
            }
            if (a < 0 || b < 0) {
                failed = true;
                break;
            }
            fiscalMs.push_back(a);
            nativeMs.push_back(b);
            ratios.push_back(a / b);
        }
        if (ratios.empty())
            continue;
        std::sort(ratios.begin(), ratios.end());
        std::sort(fiscalMs.begin(), fiscalMs.end());
        std::sort(nativeMs.begin(), nativeMs.end());
        std::printf("%-26s %11.1f %11.1f %6.2f %6.2f %6.2f %6.2f\n", f.name,
                    fiscalMs[fiscalMs.size() / 2], nativeMs[nativeMs.size() / 2], ratios.front(),
                    ratios[ratios.size() / 2], ratios.back(), f.goal);
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
