// The engine shell: output format, errors and exit status.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestShell : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    struct Run {
        int status;
        QString out;
        QString err;
    };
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
        r = shell({db}, script);
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QStringLiteral("N\tTexto\tD\n-0.5\t\t\n1.65\tum\t2024-03-05 00:00:00\n"));
        QCOMPARE(r.err.trimmed(), QStringLiteral("ORA-00942: table or view does not exist"));
    }
};

QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"
