// The host executable, run the way ./run runs it on a machine without a
// display: it creates the demo database, shows its window and saves a
// screenshot.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestHostApp : public QObject {
    Q_OBJECT

private slots:
    void screenshotOnNewDatabase()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString bin = qEnvironmentVariable("FISCAL_BIN");
        QVERIFY2(!bin.isEmpty(), "FISCAL_BIN not set");
        const QString db = dir.filePath("demo.db");
        const QString png = dir.filePath("host.png");

        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("BRAXO_SETTINGS_FILE", dir.filePath("classificacao_fiscal.ini"));
        host.setProcessEnvironment(env);
        // A module path that does not exist: the host says so and goes on.
        host.start(bin + "/braxo-host",
                   {"--db", db, "--user", "FISCAL", "--company", "1", "--language", "1",
                    "--module", dir.filePath("nenhum.so"), "--screenshot", png, "--delay", "300"});
        QVERIFY(host.waitForFinished(60000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QVERIFY2(host.exitCode() == 0, host.readAllStandardError().constData());
        QVERIFY(QFile::exists(db));
        const QImage shot(png);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() >= 400 && shot.height() >= 200);
        QVERIFY(host.readAllStandardOutput().contains(png.toUtf8()));

        // A user the database does not know is refused.
        host.start(bin + "/braxo-host",
                   {"--db", db, "--user", "NINGUEM", "--screenshot", png, "--delay", "100"});
        QVERIFY(host.waitForFinished(60000));
        QVERIFY(host.exitCode() != 0);
        QVERIFY(host.readAllStandardError().contains("NINGUEM"));
    }
};

QTEST_GUILESS_MAIN(TestHostApp)
#include "tst_host_app.moc"
