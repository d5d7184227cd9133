// The host executable, run the way ./run runs it on a machine without a
// display: it creates the demo database, shows its window and saves a
// screenshot.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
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

    // The picture waits for the list's rows, however soon it is asked for:
    // the first row shows selected (Fusion's highlight) in it.
    void screenshotWaitsForTheListRows() {
        const QString db = dir_.filePath("demo.db");
        const QString png = dir_.filePath("lista.png");
        QProcess host;
        QCOMPARE(
            runHost(host, {"--db", db, "--user", "FISCAL", "--screenshot", png, "--delay", "0"}),
            0);
        const QImage shot = QImage(png).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!shot.isNull());
        int selected = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                selected += shot.pixel(x, y) == qRgb(48, 140, 198);
        QVERIFY2(selected > 5000, qPrintable(QString::number(selected)));
    }

    // Options that are not valid are refused with a message, not read as 0.
    void refusesInvalidOptions() {
        const QString db = dir_.filePath("opcoes.db");
        const QList<QStringList> bad = {{"--company", "abc"}, {"--company", "1.5"},
                                        {"--company", ""},    {"--language", "7"},
                                        {"--modal", "2"},     {"--company", "-1"}};
        for (const QStringList &args : bad) {
            QProcess host;
            QCOMPARE(runHost(host, QStringList{"--db", db, "--screenshot", dir_.filePath("x.png")} +
                                       args),
                     1);
            const QString err = QString::fromUtf8(host.readAllStandardError());
            QVERIFY2(err.contains(args[0]) && (err.contains("inválido") || err.contains("vazio")),
                     qPrintable(err));
            QVERIFY(!QFile::exists(db));
        }
    }

    // Without any display, --help prints the options and a wrong option its
    // message, both in Portuguese, and the host ends normally (no Qt abort).
    void commandLineWithoutDisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Uso: braxo-host";
        QTest::newRow("short help") << QStringList{"-h"} << 0 << "--script FILE";
        QTest::newRow("unknown option")
            << QStringList{"--nada"} << 1 << "Opção desconhecida: --nada";
        QTest::newRow("missing value") << QStringList{"--db"} << 1 << "Falta o valor da opção --db";
        QTest::newRow("invalid value")
            << QStringList{"--language", "7"} << 1 << "Valor inválido para --language";
    }
    void commandLineWithoutDisplay() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert("BRAXO_SETTINGS_FILE", dir_.filePath("classificacao_fiscal.ini"));
        host.setProcessEnvironment(env);
        host.start(qEnvironmentVariable("FISCAL_BIN") + "/braxo-host",
                   QStringList{"--db", dir_.filePath("semtela.db")} + args);
        QVERIFY(host.waitForFinished(60000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), status);
        const QString text =
            QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
        QVERIFY2(text.contains(output), qPrintable(text));
        QVERIFY(!QFile::exists(dir_.filePath("semtela.db")));
    }

    // A host killed at any moment of its first start leaves nothing that
    // stops the next start.
    void firstStartSurvivesAKill() {
        for (int ms : {50, 250, 600, 1200, 2500}) {
            const QString db = dir_.filePath(QStringLiteral("morto%1.db").arg(ms));
            QProcess host;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("BRAXO_SETTINGS_FILE", dir_.filePath("classificacao_fiscal.ini"));
            host.setProcessEnvironment(env);
            host.start(qEnvironmentVariable("FISCAL_BIN") + "/braxo-host",
                       {"--db", db, "--module", dir_.filePath("nenhum.so"), "--screenshot",
                        dir_.filePath("morto.png"), "--delay", "0"});
            QVERIFY(host.waitForStarted());
            QThread::msleep(ms);
            host.kill();
            host.waitForFinished();
            QProcess again;
            QCOMPARE(runHost(again, {"--db", db, "--module", dir_.filePath("nenhum.so"),
                                     "--screenshot", dir_.filePath("depois.png"), "--delay", "0"}),
                     0);
        }
    }

    // Two hosts started together on a new file end on the same database.
    void twoHostsOnANewFile() {
        for (int round = 0; round < 3; ++round) {
            const QString db = dir_.filePath(QStringLiteral("juntos%1.db").arg(round));
            QProcess a, b;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("BRAXO_SETTINGS_FILE",
                       dir_.filePath(QStringLiteral("juntos%1.ini").arg(round)));
            const QStringList args = {"--db",         db,
                                      "--module",     dir_.filePath("nenhum.so"),
                                      "--screenshot", dir_.filePath("juntos.png"),
                                      "--delay",      "0"};
            for (QProcess *p : {&a, &b}) {
                p->setProcessEnvironment(env);
                p->start(qEnvironmentVariable("FISCAL_BIN") + "/braxo-host", args);
            }
            for (QProcess *p : {&a, &b}) {
                QVERIFY(p->waitForFinished(120000));
                QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            }
            // the role password in the settings opens the database both used
            QProcess shell;
            shell.setProcessEnvironment(env);
            shell.start(qEnvironmentVariable("FISCAL_BIN") + "/fiscal-sql",
                        {db, "-e", "select count(*) from braxo.papel_senha"});
            QVERIFY(shell.waitForFinished(30000));
            QCOMPARE(shell.exitCode(), 0);
        }
    }

    // Another program's file is refused in Portuguese and left as it was.
    void refusesAForeignFile() {
        const QString file = dir_.filePath("planilha.db");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("isto não é um banco de dados, apenas texto de outro programa\n");
        f.close();
        const QByteArray before = [&] {
            QFile r(file);
            r.open(QIODevice::ReadOnly);
            return r.readAll();
        }();
        QProcess host;
        QCOMPARE(runHost(host, {"--db", file, "--screenshot", dir_.filePath("x.png")}), 1);
        const QString err = QString::fromUtf8(host.readAllStandardError());
        QVERIFY2(err.contains(file) && err.contains("não é um banco de dados"), qPrintable(err));
        QFile r(file);
        QVERIFY(r.open(QIODevice::ReadOnly));
        QCOMPARE(r.readAll(), before);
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
