// The engine shell: output format, errors and exit status.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the fiscal-sql program from the directory in FISCAL_BIN as a child process and compares its
// exit status, output and error text with exact expected values. Cases that only need a finished
// run go through one helper that feeds the input, waits and collects the results; those that need
// two live shells, or a dialogue with one, drive QProcess directly. The databases share one
// temporary directory, but each test uses its own file name, so no test relies on another having
// run.
class TestShell : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Filled by position in shell(), so the order of the fields matters: swapping the two strings
    // would still compile.
    struct Run {
        int status;
        QString out;
        QString err;
    };
    // QProcess buffers the input until the child can take it, and closing the channel marks its
    // end, so a shell reading statements from standard input knows when to stop.
    Run shell(const QStringList &args, const QByteArray &input = {}) {
        QProcess p;
        p.start(qEnvironmentVariable("FISCAL_BIN") + QStringLiteral("/fiscal-sql"), args);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void missingFileNeedsInit() {
        const QString db = dir_.filePath(QStringLiteral("nao.db"));
        const Run r = shell({db, QStringLiteral("-e"), QStringLiteral("select 1 from dual")});
        QCOMPARE(r.status, 1);
        // Without --init, the failed open must not leave a new file behind.
        QVERIFY(!QFile::exists(db));
    }

    void printsRowsAndErrors() {
        const QString db = dir_.filePath(QStringLiteral("shell.db"));
        Run r = shell({QStringLiteral("--init"), db, QStringLiteral("-e"),
                       QStringLiteral("create table braxo.t (n number, s varchar2(10), d date)")});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QString());
        const QByteArray script =
            "insert into braxo.t values (1.65, 'um', to_date('05-03-2024', 'DD-MM-YYYY'))\n/\n"
            "insert into braxo.t values (-0.5, null, null)\n/\n"
            "select x from braxo.nada\n/\n"
            "select n, s \"Texto\", d from braxo.t order by n\n/\n";
        // The third statement fails, yet the fourth still has to run; the exit status reports the
        // earlier failure.
        r = shell({db}, script);
        QCOMPARE(r.status, 1);
        // Nulls print as empty fields, so the -0.5 row ends in two tabs. An unquoted column is
        // headed in upper case, while the quoted alias keeps its case. The inserts print nothing.
        QCOMPARE(r.out, QStringLiteral("N\tTexto\tD\n-0.5\t\t\n1.65\tum\t2024-03-05 00:00:00\n"));
        QCOMPARE(r.err.trimmed(), QStringLiteral("ORA-00942: table or view does not exist"));
        // The mask keeps three bits, and an empty result means none of them is set.
        QCOMPARE(QFile::permissions(db) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        // numbers print every digit they stand for, never in exponent form
        r = shell({db, QStringLiteral("-e"),
                   QStringLiteral(
                       "select 9.5 - 9.2, 0.00002, 1e20, 12345678901234567 + 1, 1/3 from dual")});
        // Section 1 is the second line, which skips the headings. In plain binary doubles 9.5 -
        // 9.2 would show as 0.3000000000000007, so this also checks that such noise is not
        // printed.
        QCOMPARE(r.out.section(u'\n', 1, 1),
                 QStringLiteral(
                     "0.3\t0.00002\t100000000000000000000\t12345678901234568\t0.3333333333333333"));
        // bytes that are not UTF-8 are refused, never stored altered
        r = shell({db},
                  "insert into braxo.t (s) values ('a\xff')\n/\nselect count(*) from braxo.t\n/\n");
        // The byte 0xFF cannot occur anywhere in valid UTF-8.
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(QStringLiteral("ORA-29275")), qPrintable(r.err));
        // The two rows come from the earlier script, so the count shows both that they outlived
        // that shell and that the refused row was not added.
        QCOMPARE(r.out, QStringLiteral("COUNT(*)\n2\n"));
    }

    // A transaction spans statements until COMMIT or ROLLBACK; SELECT ...
    // FOR UPDATE takes the write lock, so two shells incrementing the same
    // row lose nothing.
    void transactionsSpanStatements() {
        const QString db = dir_.filePath(QStringLiteral("txn.db"));
        QCOMPARE(
            shell({QStringLiteral("--init"), db, QStringLiteral("-e"),
                   QStringLiteral("create table braxo.cont (id number(3), n number(10))"),
                   QStringLiteral("-e"), QStringLiteral("insert into braxo.cont values (1, 0)")})
                .status,
            0);
        Run r = shell({db}, "insert into braxo.cont values (2, 0)\n/\nrollback\n/\n"
                            "select count(*) from braxo.cont\n/\n");
        // Row 1 was kept when the --init shell ended; the rollback removes only row 2.
        QCOMPARE(r.out, QStringLiteral("COUNT(*)\n1\n"));
        QByteArray increments;
        const int perShell = 60;
        for (int k = 0; k < perShell; ++k)
            increments += "select n from braxo.cont where id = 1 for update\n/\n"
                          "update braxo.cont set n = n + 1 where id = 1\n/\ncommit\n/\n";
        QProcess shells[2];
        // Both shells are running before either receives work, so that their transactions can
        // overlap.
        for (QProcess &p : shells) {
            p.start(qEnvironmentVariable("FISCAL_BIN") + QStringLiteral("/fiscal-sql"), {db});
            QVERIFY(p.waitForStarted());
        }
        for (QProcess &p : shells) {
            p.write(increments);
            p.closeWriteChannel();
        }
        for (QProcess &p : shells) {
            QVERIFY(p.waitForFinished(60000));
            // A zero status also means that neither shell reported a failed statement while
            // competing for the lock.
            QCOMPARE(p.exitCode(), 0);
        }
        r = shell(
            {db, QStringLiteral("-e"), QStringLiteral("select n from braxo.cont where id = 1")});
        // Two shells with 60 increments each must give 120; a lost update would leave less.
        QCOMPARE(r.out, QStringLiteral("N\n%1\n").arg(2 * perShell));
        // leaving the shell commits; with autocommit a ROLLBACK finds nothing to undo
        shell(
            {db, QStringLiteral("-e"), QStringLiteral("update braxo.cont set n = 0 where id = 1")});
        r = shell({QStringLiteral("--autocommit"), db},
                  "update braxo.cont set n = 7 where id = 1\n/\nrollback\n/\n"
                  "set autocommit off\n/\nupdate braxo.cont set n = 8\n/\n"
                  "rollback\n/\nselect n from braxo.cont\n/\n");
        // The 7 was committed at once, so the first rollback leaves it. With autocommit off, the 8
        // is undone by the second.
        QCOMPARE(r.out, QStringLiteral("N\n7\n"));
    }

    // Output is written in blocks, yet a program that feeds statements one
    // at a time gets each answer before it sends the next, and errors stay
    // in their place among the rows.
    void answersEachStatementInTurn() {
        const QString db = dir_.filePath(QStringLiteral("turns.db"));
        QCOMPARE(
            shell({QStringLiteral("--init"), db, QStringLiteral("-e"),
                   QStringLiteral("create table braxo.t (n number(3), s varchar2(10))"),
                   QStringLiteral("-e"), QStringLiteral("insert into braxo.t values (1, 'um')"),
                   QStringLiteral("-e"), QStringLiteral("insert into braxo.t values (2, 'dois')")})
                .status,
            0);
        QProcess p;
        p.start(qEnvironmentVariable("FISCAL_BIN") + QStringLiteral("/fiscal-sql"), {db});
        QVERIFY(p.waitForStarted());
        QByteArray seen;
        // The query for 3 matches no row and still answers with the heading, so the reader is
        // never left waiting.
        for (const auto &[n, answer] : {std::pair{2, "S\ndois\n"}, std::pair{1, "S\num\n"},
                                        std::pair{3, "S\n"}, std::pair{2, "S\ndois\n"}}) {
            p.write(QStringLiteral("select s from braxo.t where n = %1\n/\n").arg(n).toUtf8());
            QByteArray got;
            // An answer may arrive in pieces, so they are gathered until complete or until 10
            // seconds pass without data. The input stays open here, so a shell that held its
            // output until end of input would fail.
            while (got != answer && p.waitForReadyRead(10000))
                got += p.readAllStandardOutput();
            QCOMPARE(got, QByteArray(answer));
        }
        // the last statement needs neither "/" nor an end of line
        p.write("select count(*) from braxo.t");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30000));
        // The loop has already consumed the earlier answers, leaving just this one.
        QCOMPARE(p.readAllStandardOutput(), QByteArray("COUNT(*)\n2\n"));

        QProcess merged;
        // With both channels in one stream, the order of rows and errors becomes visible; rows
        // still buffered when the error is written would appear after it.
        merged.setProcessChannelMode(QProcess::MergedChannels);
        merged.start(qEnvironmentVariable("FISCAL_BIN") + QStringLiteral("/fiscal-sql"), {db});
        merged.write("select s from braxo.t where n = 1\n/\nselect x from braxo.nada\n/\n"
                     "select s from braxo.t where n = 2\n/\n");
        merged.closeWriteChannel();
        QVERIFY(merged.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(merged.readAll()),
                 QStringLiteral("S\num\nORA-00942: table or view does not exist\nS\ndois\n"));
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"
