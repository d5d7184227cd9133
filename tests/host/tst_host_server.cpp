// The host database on a PostgreSQL server shared by several clerks: row
// locks instead of one writer per file, and what a clerk is told when the
// server refuses or goes away.
#include "ServerDb.h"
#include "ServerTestDb.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

int codeOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const sql::Error &e) {
        return e.code();
    }
    return 0;
}

const QString kDescricao = QStringLiteral(
    "select descricao from braxo_fis.classificacao_fiscal where id_classificacao_fiscal = :id");
const QString kAltera = QStringLiteral("update braxo_fis.classificacao_fiscal set descricao = :d "
                                       "where id_classificacao_fiscal = :id");

} // namespace

class TestHostServer : public QObject {
    Q_OBJECT

    ServerTestDb server_;
    QString password_ = QStringLiteral("Papel%1").arg(QDateTime::currentMSecsSinceEpoch());

    std::unique_ptr<sql::ServerSession> clerk(const char *login) {
        return hostdb::openServerHostSession(server_.connection(), QString::fromLatin1(login), 1);
    }

private slots:
    void initTestCase() {
        if (!server_.available())
            QSKIP(qPrintable(server_.skipReason()));
        hostdb::createServerDatabase(server_.connection(), {.rolePassword = password_});
    }

    // Two clerks on different classifications never wait for each other;
    // on the same one the second waits for the lock timeout, then ORA-00054
    // (the form's "O cadastro está em uso por outro usuário").
    void rowLocks() {
        auto a = clerk("FISCAL");
        auto b = clerk("ADMIN");
        b->setLockTimeout(600);
        a->begin();
        sql::exec(*a, kAltera, {{"d", QStringLiteral("Alterada por A")}, {"id", 1}});
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(sql::exec(*b, kAltera, {{"d", QStringLiteral("Alterada por B")}, {"id", 2}}), 1);
        QVERIFY2(clock.elapsed() < 400, "a different classification waited");
        clock.restart();
        QCOMPARE(codeOf([&] {
                     sql::exec(*b, kAltera, {{"d", QStringLiteral("Também B")}, {"id", 1}});
                 }),
                 54);
        QVERIFY(clock.elapsed() >= 550);
        QVERIFY2(clock.elapsed() < 3000, "waited longer than its lock timeout");
        // B's session goes on; A's change is A's alone until it commits
        QVERIFY(sql::scalar(*b, kDescricao, {{"id", 1}}).toString() != "Alterada por A");
        a->commit();
        QCOMPARE(sql::scalar(*b, kDescricao, {{"id", 1}}).toString(),
                 QStringLiteral("Alterada por A"));
        QCOMPARE(sql::scalar(*a, kDescricao, {{"id", 2}}).toString(),
                 QStringLiteral("Alterada por B"));
    }

    // A lock released while the other waits lets the wait end in success.
    void waitEndsWhenTheLockIsReleased() {
        auto a = clerk("FISCAL");
        auto b = clerk("ADMIN");
        a->begin();
        sql::exec(*a, kAltera, {{"d", QStringLiteral("Primeiro")}, {"id", 3}});
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            a->commit();
        });
        const int rows = sql::exec(*b, kAltera, {{"d", QStringLiteral("Segundo")}, {"id", 3}});
        release.join();
        QCOMPARE(rows, 1);
        QCOMPARE(sql::scalar(*a, kDescricao, {{"id", 3}}).toString(), QStringLiteral("Segundo"));
    }

    void sessionParametersArePrivate() {
        auto a = clerk("FISCAL");
        auto b = clerk("ADMIN");
        hostdb::writeSessionParameters(*a, {{QStringLiteral("LANGUAGE"), QStringLiteral("3")}});
        const QString q =
            QStringLiteral("select c_value from braxo.braxo_session where name = '*BDE*LANGUAGE'");
        QCOMPARE(sql::scalar(*a, q).toString(), QStringLiteral("3"));
        QVERIFY(sql::scalar(*b, q).isNull());
        QCOMPARE(sql::scalar(*a, QStringLiteral("select braxo.pkg_braxo.get_usuario from dual"))
                     .toString(),
                 QStringLiteral("FISCAL"));
        QCOMPARE(sql::scalar(*b, QStringLiteral("select braxo.pkg_braxo.get_usuario from dual"))
                     .toString(),
                 QStringLiteral("ADMIN"));
    }

    // The role of the module's "SET ROLE" is a real database role: the
    // server checks its password, and only its verifier was ever sent.
    void roleThroughTheServer() {
        auto s = clerk("FISCAL");
        sql::exec(*s, QStringLiteral("SET ROLE BRAXO_USER IDENTIFIED BY ") + password_);
        QCOMPARE(sql::scalar(*s, QStringLiteral("select count(*) from "
                                                "braxo_fis.classificacao_fiscal where 1 = 1"))
                         .toInt() > 0,
                 true);
        auto t = clerk("FISCAL");
        QCOMPARE(
            codeOf([&] { sql::exec(*t, QStringLiteral("SET ROLE BRAXO_USER IDENTIFIED BY x")); }),
            1979);
        const QString verifier =
            sql::scalar(*t, QStringLiteral("select rolpassword from pg_authid where rolname = "
                                           "'braxo_user'"))
                .toString();
        QVERIFY(verifier.startsWith(QStringLiteral("SCRAM-SHA-256$")));
        QVERIFY(!verifier.contains(password_));
    }

    // A server that does not answer and a wrong password: Portuguese
    // sentences for the clerk, the technical text apart.
    void refusedConnections_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sentence");
        QTemporaryDir nowhere;
        QTest::newRow("no server")
            << QStringLiteral("host=/tmp/nenhum-servidor-aqui port=5432 dbname=braxo") << 12541
            << QStringLiteral("O servidor de banco de dados não respondeu");
        QTest::newRow("wrong password")
            << QString(server_.connection())
                   .replace(QStringLiteral("user=postgres"),
                            QStringLiteral("user=braxo_user password=errada"))
            << 1017 << QStringLiteral("recusou o usuário ou a senha");
        QTest::newRow("no such database")
            << QString(server_.connection())
                   .replace(server_.databaseName(), QStringLiteral("nao_existe"))
            << 12514 << QStringLiteral("não existe no servidor");
    }
    void refusedConnections() {
        QFETCH(QString, connection);
        QFETCH(int, code);
        QFETCH(QString, sentence);
        try {
            hostdb::startServerHostSession(connection, QStringLiteral("FISCAL"), 1);
            QFAIL("connected");
        } catch (const hostdb::StartupError &e) {
            QVERIFY2(e.sentence().contains(sentence), qPrintable(e.sentence()));
            QVERIFY2(
                e.technical().startsWith(QStringLiteral("ORA-%1").arg(code, 5, 10, QChar(u'0'))),
                qPrintable(e.technical()));
            QVERIFY(!e.technical().contains(QStringLiteral("errada")));
        }
    }

    // The server stops in the middle of a save: the save fails with
    // ORA-03113, and after the restart nothing of it is there.
    void serverStoppedMidSave() {
        QTemporaryDir dir(QStringLiteral("/tmp/fiscal-pgstop.XXXXXX"));
        const QString script = QStringLiteral(FISCAL_SOURCE_DIR "/scripts/pgcluster.sh");
        auto cluster = [&](const QString &cmd) {
            QProcess p;
            p.start(script, {cmd, dir.path(), QStringLiteral("--fast")});
            p.waitForFinished(60000);
            return p.exitCode() == 0;
        };
        QVERIFY(cluster(QStringLiteral("start")));
        const QString conn =
            QStringLiteral("host=%1 port=5432 user=postgres dbname=postgres").arg(dir.path());
        {
            auto s = sql::openServer(conn);
            sql::prepareServerDatabase(*s);
            sql::exec(*s, QStringLiteral("create table braxo_fis.nota (id number(5) primary key, "
                                         "valor number(10,2))"));
            sql::exec(*s, QStringLiteral("insert into braxo_fis.nota values (1, 10.5)"));
            s->begin();
            sql::exec(*s, QStringLiteral("update braxo_fis.nota set valor = 99 where id = 1"));
            sql::exec(*s, QStringLiteral("insert into braxo_fis.nota values (2, 1)"));
            QProcess stop;
            stop.start(script, {QStringLiteral("stop"), dir.path()});
            QVERIFY(stop.waitForFinished(60000));
            const int code = codeOf([&] { s->commit(); });
            QCOMPARE(code, 3113);
            QVERIFY(!s->inTransaction());
            QCOMPARE(codeOf([&] { sql::scalar(*s, QStringLiteral("select 1 from dual")); }), 3114);
        }
        QVERIFY(cluster(QStringLiteral("start")));
        auto again = sql::openServer(conn);
        QCOMPARE(
            sql::scalar(*again, QStringLiteral("select valor from braxo_fis.nota where id = 1"))
                .toDouble(),
            10.5);
        QCOMPARE(sql::scalar(*again, QStringLiteral("select count(*) from braxo_fis.nota")).toInt(),
                 1);
        again.reset();
        QProcess stop;
        stop.start(script, {QStringLiteral("stop"), dir.path()});
        stop.waitForFinished(60000);
    }
};

QTEST_GUILESS_MAIN(TestHostServer)
#include "tst_host_server.moc"
