// The host executable, run the way ./run runs it on a machine without a
// display: it creates the demo database, shows its window and saves a
// screenshot.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestHostApp : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    // Runs braxo-host offscreen with the given arguments; returns its exit code.
    int runHost(QProcess &host, const QStringList &args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("BRAXO_SETTINGS_FILE", dir_.filePath("classificacao_fiscal.ini"));
        env.insert("BRAXO_STUB_LOG", dir_.filePath("stub.log"));
        host.setProcessEnvironment(env);
        host.start(qEnvironmentVariable("FISCAL_BIN") + "/braxo-host", args);
        if (!host.waitForFinished(60000) || host.exitStatus() != QProcess::NormalExit)
            return -1;
        return host.exitCode();
    }

private slots:
    void screenshotOnNewDatabase() {
        QVERIFY(dir_.isValid());
        const QString db = dir_.filePath("demo.db");
        const QString png = dir_.filePath("host.png");
        QProcess host;
        // A module path that does not exist: the host says so and goes on.
        QCOMPARE(runHost(host, {"--db", db, "--user", "FISCAL", "--module",
                                dir_.filePath("nenhum.so"), "--screenshot", png, "--delay", "300"}),
                 0);
        QVERIFY(QFile::exists(db));
        const QImage shot(png);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() >= 400 && shot.height() >= 200);
        QVERIFY(host.readAllStandardOutput().contains(png.toUtf8()));

        // A user the database does not know is refused.
        QVERIFY(runHost(host, {"--db", db, "--user", "NINGUEM", "--screenshot", png}) > 0);
        QVERIFY(host.readAllStandardError().contains("NINGUEM"));
    }

    // The host hands its session and parameters to the module, opens the
    // modal list, and calls LibExit when it ends (here from the screenshot
    // timer, while the list is still open).
    void loadsTheModule() {
        const QString db = dir_.filePath("demo.db");
        const QString png = dir_.filePath("module.png");
        QFile::remove(dir_.filePath("stub.log"));
        QProcess host;
        QCOMPARE(
            runHost(host, {"--db", db, "--user", "CONSULTA", "--company", "2", "--language", "3",
                           "--module", STUB_MODULE, "--screenshot", png, "--delay", "500"}),
            0);
        QFile log(dir_.filePath("stub.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines[0].startsWith("DBSync ") && lines[0].contains("*BDE*LANGUAGE=3") &&
                     lines[0].contains("*BDE*DEFAULT COMPANY=2"),
                 qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("Ex_F_Classificacao_Fiscal 1 empresa=2"));
        QCOMPARE(lines[2], QStringLiteral("closed"));
        QCOMPARE(lines[3], QStringLiteral("LibExit"));
        // The picture holds the main window and the module's dialog over it.
        const QImage shot(png);
        QVERIFY(!shot.isNull());
    }

    // The engine shell answers the host's stored code on the demo database.
    void shellCallsTheHostsStoredCode() {
        QProcess shell;
        shell.start(qEnvironmentVariable("FISCAL_BIN") + "/fiscal-sql",
                    {dir_.filePath("demo.db"), "-e",
                     "select braxo.pkg_braxo.get_empresa empresa from dual", "-e",
                     "select * from table(braxo_fis.pkg_cest_ncm_permitido.ppl_cest_divergente("
                     "'0', 0))"});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(shell.readAllStandardOutput()).split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("EMPRESA"));
        QCOMPARE(lines.value(1), QStringLiteral("1"));
        QVERIFY(lines.value(2).startsWith("ID_CLASSIFICACAO_FISCAL\tCODIGO_CLASSIFICACAO"));
        QVERIFY(lines.size() > 4);
    }
};

QTEST_GUILESS_MAIN(TestHostApp)
#include "tst_host_app.moc"
