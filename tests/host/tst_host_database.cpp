// The host database: schema from scratch, seed invariants, the private
// hand-over table, the FCP key, the test clock and the role password setting.
#include "HostDb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Gives an empty array when the path cannot be opened for reading, so a folder, a missing file and
// an empty file all look alike to the caller.
QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps only the nine permission bits, so the result compares directly with values such as 0600. A
// failed stat gives 0, which the inotify watcher below takes to mean that the file is already
// gone.
mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, all on one object. The demo
// database and its session s_ are made once in initTestCase and shared, so a slot that changes
// rows, the clock or the environment has to put them back before it ends. Slots that need a
// special state of a database create their own file in dir_, each under its own name.
class TestHostDatabase : public QObject {
    Q_OBJECT

private:
    // Declared before the session so that it is destroyed after it: members go in reverse order,
    // and the folder must not be removed while the demo database is still open.
    QTemporaryDir dir_;
    std::shared_ptr<sql::Routines> routines_ = hostdb::makeRoutines();
    QString demo_;
    // Session on the demo file as user ADMIN of company 1, opened by initTestCase.
    std::unique_ptr<sql::EmbeddedSession> s_;

    // Runs a one-value query on the shared session. Parameter names are given without the colon:
    // the key "k" fills :k. A null result would read as 0, which COUNT(*) itself does not produce.
    qlonglong count(const QString &sql, const QVariantMap &params = {}) {
        return sql::scalar(*s_, sql, params).toLongLong();
    }

private slots:
    // Qt Test calls this before the other slots and skips them if it fails, so they can use demo_
    // and s_ without checking them.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        demo_ = dir_.filePath(QStringLiteral("demo.db"));
        // Only the password is given and the seed option keeps its default. The later slots count
        // on the seed rows this leaves in the file.
        hostdb::createDatabase(demo_, routines_, {.rolePassword = QStringLiteral("SENHA123")});
        s_ = hostdb::openHostSession(demo_, routines_, QStringLiteral("ADMIN"), 1);
    }

    void emptySchemaFromScratch() {
        const QString file = dir_.filePath(QStringLiteral("empty.db"));
        // With the seed off the tables must exist but hold nothing.
        hostdb::createDatabase(file, routines_,
                               {.rolePassword = QStringLiteral("X"), .seed = false});
        // Opened through the engine alone, with no user or company, because only the bare schema
        // is looked at.
        auto s = sql::openEmbedded(file, routines_);
        // BRAXO.CONFIG_BRAXO is left out of this list on purpose: it holds the address of the
        // fiscal service even without the seed, as the comparison after the loop shows.
        const QStringList tables = {"BRAXO.USUARIO",
                                    "BRAXO.USUARIO_PERMISSAO",
                                    "BRAXO.RPL_LOG",
                                    "BRAXO_FIS.EMPRESA",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP",
                                    "BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL_PC",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL_CLIENTE",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP",
                                    "BRAXO_FIS.NCM_WS",
                                    "BRAXO_FIS.CEST",
                                    "BRAXO_FIS.CEST_NCM_PERMITIDO",
                                    "BRAXO_FIS.INCONSISTENCIA_CONTABILIZACAO",
                                    "BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI",
                                    "BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
                                    "BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS",
                                    "BRAXO_FIS.OBSERVACAO_PIS_COFINS",
                                    "BRAXO_MAT.NATUREZA_OPERACAO",
                                    "BRAXO_MAT.ESTADO",
                                    "BRAXO_FIN.CLIENTE",
                                    "BRAXO_MAT.MATERIAL",
                                    "BRAXO_VEN.PRODUTO",
                                    "BRAXO.BRAXO_SESSION"};
        for (const QString &t : tables)
            QCOMPARE(sql::scalar(*s, "SELECT COUNT(*) FROM " + t).toInt(), 0);
        QCOMPARE(
            sql::scalar(*s, "SELECT URL_BASE_WEBSERVICE_FISCAL FROM BRAXO.CONFIG_BRAXO").toString(),
            QStringLiteral("http://127.0.0.1:8090"));
        // The last name is in lower case, so the loop also shows that sequences are found whatever
        // the case of their name.
        const QStringList sequences = {
            "BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL",        "BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL_CFOP",
            "BRAXO_FIS.SQ_CLASSIFICACAO_FIS_SEM_IPI",   "BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL_PC",
            "BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL_PC_FIS", "braxo_fis.sq_cf_cliente"};
        for (const QString &seq : sequences)
            QVERIFY(sql::scalar(*s, "SELECT " + seq + ".NEXTVAL FROM DUAL").toLongLong() > 0);

        // An existing file is never overwritten.
        QVERIFY_THROWS_EXCEPTION(
            sql::Error,
            hostdb::createDatabase(file, routines_, {.rolePassword = QStringLiteral("X")}));
    }

    void classificationNcmHasEightOrTwoDigits() {
        auto st = s_->prepare("SELECT CODIGO_NCM, CODIGO_CEST FROM BRAXO_FIS.CLASSIFICACAO_FISCAL");
        int rows = 0;
        while (st->next()) {
            ++rows;
            const QString ncm = st->value(0).toString();
            // Counts digits only, so the punctuation of a formatted code does not matter:
            // "1806.31.10" gives 8 and "18" gives 2, and both pass, while "1806" gives 4 and
            // fails.
            const qsizetype digits = ncm.count(QRegularExpression(QStringLiteral("[0-9]")));
            QVERIFY2(digits == 8 || digits == 2, qPrintable(ncm));
        }
        // Without this floor an empty table would pass, since the loop would have checked nothing.
        QVERIFY(rows >= 30);
    }

    // Every code a seed row refers to exists in its table, so the module's
    // joins and lookups find them.
    void references_data() {
        // Qt Test calls this function first and then runs references() once for each row added
        // here. The column names and types must match the QFETCH lines there.
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("key");
        const QString cf = "BRAXO_FIS.CLASSIFICACAO_FISCAL";
        const QString ipi = "BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI";
        const QString pc = "BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS";
        const QString nat = "BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS";
        const QString obs = "BRAXO_FIS.OBSERVACAO_PIS_COFINS";
        const QString cfop = "BRAXO_MAT.NATUREZA_OPERACAO";
        // Adds one case named after child table and column, so a failure report points to the
        // column with the dangling code.
        auto row = [](const QString &c, const QString &col, const QString &p, const QString &k) {
            QTest::addRow("%s.%s", qPrintable(c), qPrintable(col)) << c << col << p << k;
        };
        row(cf, "CODIGO_SITUACAO_IPI", ipi, "CODIGO_SITUACAO_IPI");
        row(cf, "CODIGO_SITUACAO_PIS_COFINS", pc, "CODIGO_SITUACAO_PIS_COFINS");
        // The child column may have another name than the parent's key, which is why both are
        // passed: two columns of the classification are looked up in the same table of situations.
        row(cf, "CODIGO_SITUACAO_PC_FISICA", pc, "CODIGO_SITUACAO_PIS_COFINS");
        row(cf, "ID_NATUREZA_RECEITA_PIS_COFINS", nat, "ID_NATUREZA_RECEITA_PIS_COFINS");
        row(cf, "ID_NATUREZA_RECEITA_PC_FISICA", nat, "ID_NATUREZA_RECEITA_PIS_COFINS");
        row(cf, "ID_OBSERVACAO_PIS_COFINS", obs, "ID_OBSERVACAO_PIS_COFINS");
        row(cf, "ID_OBSERVACAO_PC_FISICA", obs, "ID_OBSERVACAO_PIS_COFINS");
        for (const char *t :
             {"BRAXO_FIS.CLASSIFICACAO_FISCAL_PC", "BRAXO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA",
              "BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP"})
            row(t, "CODIGO_NATUREZA_OPERACAO", cfop, "CODIGO_NATUREZA_OPERACAO");
        // This list differs from the one above: the client table takes part in the PIS/COFINS
        // checks, while the CFOP table is checked for its nature of operation and its IPI
        // situation.
        for (const char *t :
             {"BRAXO_FIS.CLASSIFICACAO_FISCAL_PC", "BRAXO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA",
              "BRAXO_FIS.CLASSIFICACAO_FISCAL_CLIENTE"}) {
            row(t, "CODIGO_SITUACAO_PIS_COFINS", pc, "CODIGO_SITUACAO_PIS_COFINS");
            row(t, "ID_NATUREZA_RECEITA_PIS_COFINS", nat, "ID_NATUREZA_RECEITA_PIS_COFINS");
            row(t, "ID_OBSERVACAO_PIS_COFINS", obs, "ID_OBSERVACAO_PIS_COFINS");
        }
        row("BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP", "CODIGO_SITUACAO_IPI", ipi,
            "CODIGO_SITUACAO_IPI");
    }
    void references() {
        QFETCH(QString, child);
        QFETCH(QString, column);
        QFETCH(QString, parent);
        QFETCH(QString, key);
        // The left join keeps child rows that find no parent and leaves P's key null for them, so
        // those are the rows counted. A null child code refers to nothing and is skipped. The
        // placeholders go by argument number, not by position: %3 is the parent and %2 the child
        // column.
        const qlonglong dangling =
            count(QStringLiteral("SELECT COUNT(*) FROM %1 C LEFT JOIN %3 P ON P.%4 = C.%2 "
                                 "WHERE C.%2 IS NOT NULL AND P.%4 IS NULL")
                      .arg(child, column, parent, key));
        QCOMPARE(dangling, 0);
    }

    // Seed rows obey the module's own record rules: a nature of revenue
    // belongs to the row's situation, and an exempt or zero-rate exit
    // situation has one.
    void naturesMatchTheirSituation() {
        // The same two rules are checked for both pairs of columns, each situation with the nature
        // that stands beside it.
        for (const auto &[cst, nat] :
             {std::pair{"CODIGO_SITUACAO_PIS_COFINS", "ID_NATUREZA_RECEITA_PIS_COFINS"},
              std::pair{"CODIGO_SITUACAO_PC_FISICA", "ID_NATUREZA_RECEITA_PC_FISICA"}}) {
            // The inner join drops rows without a nature, so this counts only natures that belong
            // to another situation than the one on the row.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL C "
                                          "JOIN BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS N "
                                          "ON N.ID_NATUREZA_RECEITA_PIS_COFINS = C.%2 "
                                          "WHERE N.CODIGO_SITUACAO_PIS_COFINS <> C.%1")
                               .arg(cst, nat)),
                     0);
            // Counts rows that need a nature and lack it. A situation with OPERACAO 'S' needs one
            // when its type is 2, or when its type is 1 and the zero-rate flag is 1. With type 1
            // and the flag at 0 the nature may stay null.
            QCOMPARE(count(QStringLiteral(
                               "SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL C "
                               "JOIN BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS S "
                               "ON S.CODIGO_SITUACAO_PIS_COFINS = C.%1 "
                               "WHERE S.OPERACAO = 'S' AND (S.CODIGO_TIPO_TRIBUTACAO = 2 OR "
                               "(S.CODIGO_TIPO_TRIBUTACAO = 1 AND S.TRIBUTADO_ALIQUOTA_ZERO = 1)) "
                               "AND C.%2 IS NULL")
                               .arg(cst, nat)),
                     0);
        }
    }

    // The code tables are compared with exact counts and the sample rows with lower bounds, so
    // samples can be added freely while a lost or extra code fails. In the CFOP check a code such
    // as 5102 must carry 'S' and 1102 must carry 'E'.
    void seedCoversTheFormsCases() {
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO_MAT.ESTADO"), 27);
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"), 33);
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI"), 14);
        // Exits are "S"; a CFOP's first digit gives its direction.
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO_MAT.NATUREZA_OPERACAO WHERE "
                       "(CODIGO_NATUREZA_OPERACAO >= 5000 AND OPERACAO <> 'S') OR "
                       "(CODIGO_NATUREZA_OPERACAO < 5000 AND OPERACAO <> 'E')"),
                 0);
        // NCMs of the service that no classification carries ("Incluir").
        QVERIFY(count("SELECT COUNT(*) FROM BRAXO_FIS.NCM_WS W WHERE W.FIM_VIGENCIA IS NULL AND "
                      "NOT EXISTS (SELECT 1 FROM BRAXO_FIS.CLASSIFICACAO_FISCAL C WHERE "
                      "C.CODIGO_NCM = W.NCM OR C.CODIGO_NCM = W.NCM_FORMATADO)") >= 3);
        // Materials or products on a classification whose NCM expired.
        QVERIFY(count("SELECT COUNT(*) FROM BRAXO_MAT.MATERIAL M JOIN "
                      "BRAXO_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = "
                      "M.ID_CLASSIFICACAO_FISCAL WHERE C.FIM_VIGENCIA <= TRUNC(SYSDATE)") >= 2);
        QVERIFY(count("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI") > 0);
        QVERIFY(count("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_CLIENTE") > 0);
        QVERIFY(count("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP") > 0);
        // Company 1 has a logo the module can load as a bitmap; company 2 has none.
        const QByteArray logo =
            sql::scalar(*s_, "SELECT LOGOTIPO FROM BRAXO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")
                .toByteArray();
        // Decoding the bytes proves more than their presence would: a value that is no picture
        // gives a null image.
        QVERIFY(!QImage::fromData(logo, "BMP").isNull());
        QVERIFY(sql::scalar(*s_, "SELECT LOGOTIPO FROM BRAXO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2")
                    .isNull());
    }

    // Two sessions are open on the same file at once, so rows that were shared between them would
    // show up in the counts.
    void handOverRowsArePrivateToTheSession() {
        auto other = hostdb::openHostSession(demo_, routines_, QStringLiteral("FISCAL"), 1);
        // The names are passed bare and come back with the prefix "*BDE*", as the query and the
        // expected list show.
        hostdb::writeSessionParameters(*s_, {{"LANGUAGE", "3"}, {"DEFAULT COMPANY", "2"}});
        hostdb::writeSessionParameters(*other, {{"LANGUAGE", "1"}});
        auto st = s_->prepare("SELECT NAME, C_VALUE, N_VALUE FROM BRAXO.BRAXO_SESSION "
                              "WHERE NAME LIKE '*BDE*%' ORDER BY N_VALUE");
        QStringList mine;
        while (st->next())
            mine << st->value(0).toString() + '=' + st->value(1).toString();
        // LANGUAGE has to come first as in the list passed in, although its value 3 is greater
        // than 2, so N_VALUE must follow the order of writing and not the values.
        QCOMPARE(mine, (QStringList{"*BDE*LANGUAGE=3", "*BDE*DEFAULT COMPANY=2"}));
        // Counts without a filter: if the table were shared, this would give 3, the two rows of s_
        // and the one written here.
        QCOMPARE(sql::scalar(*other, "SELECT COUNT(*) FROM BRAXO.BRAXO_SESSION").toInt(), 1);
        // Deleting in one session leaves the other's rows alone; rows survive a commit.
        s_->begin();
        s_->commit();
        sql::exec(*other, "DELETE BRAXO.BRAXO_SESSION WHERE NAME LIKE '*BDE*%'");
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO.BRAXO_SESSION"), 2);
        // Empties the table for s_, which the following slots go on using.
        sql::exec(*s_, "DELETE BRAXO.BRAXO_SESSION");
    }

    void fcpKeyIsFilledByTheDatabase() {
        // The key is bound as null on purpose, since the database has to supply it on insert.
        sql::exec(*s_,
                  "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP (ID_CLASSIFICACAO_FISCAL_FCP, "
                  "ID_CLASSIFICACAO_FISCAL, UF, ALIQUOTA_FCP, ALIQUOTA_ICMS) "
                  "VALUES (:id, 2, 'SP', 2, NULL)",
                  {{"id", QVariant()}});
        // The insert does not return the key, so the row is found again by its classification and
        // UF.
        const QVariant key = sql::scalar(
            *s_, "SELECT ID_CLASSIFICACAO_FISCAL_FCP FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP "
                 "WHERE ID_CLASSIFICACAO_FISCAL = 2 AND UF = 'SP'");
        QVERIFY(!key.isNull());
        // Looking the row up by the new key shows that the key is usable and that no other row has
        // it.
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP "
                       "WHERE ID_CLASSIFICACAO_FISCAL_FCP = :k",
                       {{"k", key}}),
                 1);
        // Takes the inserted row out of the shared demo database. The condition covers every FCP
        // row of classification 2, whatever its UF.
        sql::exec(*s_,
                  "DELETE BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP WHERE ID_CLASSIFICACAO_FISCAL = 2");
    }

    void classificationWithChildrenCannotBeDeleted() {
        try {
            sql::exec(*s_,
                      "DELETE BRAXO_FIS.CLASSIFICACAO_FISCAL WHERE ID_CLASSIFICACAO_FISCAL = 1");
            // QFAIL records the failure and does not throw a sql::Error, so the handler below
            // cannot hide it.
            QFAIL("delete accepted");
        } catch (const sql::Error &e) {
            // This is the number Oracle uses for "child record found". Comparing it keeps another
            // error, such as a misspelt table name, from passing as the expected refusal.
            QCOMPARE(e.code(), 2292);
        }
    }

    void serverClockCanBeMoved() {
        // The shift is 3 * 3600 + 60 = 10860 seconds, far beyond the tolerance of 2, so an unmoved
        // clock fails. The extra minute also keeps it from equalling a time zone offset of whole
        // hours.
        const QDateTime target = QDateTime::currentDateTime().addSecs(3 * 3600 + 60);
        hostdb::setServerClock(*s_, target);
        const QDateTime server = sql::scalar(*s_, "SELECT SYSDATE FROM DUAL").toDateTime();
        // The tolerance covers the time that passes between setting the clock and reading it, and
        // the loss of fractions of a second.
        QVERIFY(qAbs(server.secsTo(target)) <= 2);
        // Sets the session back to the present, because other queries on s_ may compare dates with
        // SYSDATE.
        hostdb::setServerClock(*s_, QDateTime::currentDateTime());
    }

    // Files that are not the host's database are refused before anything
    // is written into them, with a Portuguese sentence naming file and cause.
    void foreignFilesStayUnchanged() {
        // Made with plain SQLite, so it is a valid database file that merely belongs to someone
        // else.
        const QString foreign = dir_.filePath(QStringLiteral("outro_programa.db"));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(foreign).constData(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "create table clientes (id integer primary key, nome text); "
                     "insert into clientes values (1, 'Ana');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        const QString random = dir_.filePath(QStringLiteral("aleatorio.db"));
        QByteArray noise(8192, Qt::Uninitialized);
        // The fixed seed gives the same bytes on each run. fillRange counts 32-bit words, hence
        // 8192 / 4 = 2048.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        const QString empty = dir_.filePath(QStringLiteral("vazio.db"));
        for (const auto &[path, bytes] :
             {std::pair{random, noise}, std::pair{empty, QByteArray()}}) {
            // The file object ends with each pass of the loop, which flushes and closes the file
            // before the host looks at it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // The causes are UTF-8 literals with accents, so they are turned into QString with
        // fromUtf8 before they are compared.
        const struct {
            QString path;
            const char *cause;
        } cases[] = {
            {foreign, "não é um banco de dados do host"},
            {random, "não é um banco de dados"},
            {empty, "está vazio"},
            {dir_.path(), "é uma pasta"},
        };
        for (const auto &c : cases) {
            // For the folder this is empty before and after, so there the modification time does
            // the work: creating or removing an entry directly inside it would change that time.
            const QByteArray before = fileBytes(c.path);
            const QDateTime modified = QFileInfo(c.path).lastModified();
            try {
                hostdb::startHostSession(c.path, routines_, QStringLiteral("ADMIN"), 1);
                QFAIL(qPrintable(c.path));
            } catch (const hostdb::StartupError &e) {
                QVERIFY2(e.sentence().contains(QString::fromUtf8(c.cause)) &&
                             e.sentence().contains(c.path),
                         qPrintable(e.sentence()));
            }
            QCOMPARE(fileBytes(c.path), before);
            QCOMPARE(QFileInfo(c.path).lastModified(), modified);
            // the engine on its own refuses them too
            if (!QFileInfo(c.path).isDir() && !before.isEmpty()) {
                // The empty file is left out here because SQLite takes a file of zero length for a
                // new database. Its refusal is tested through startHostSession alone.
                QVERIFY_THROWS_EXCEPTION(sql::Error, sql::openEmbedded(c.path, routines_));
                QCOMPARE(fileBytes(c.path), before);
            }
        }
        // A database of the engine without the host's tables.
        const QString bare = dir_.filePath(QStringLiteral("sem_tabelas.db"));
        // The returned session is dropped at the end of the statement, so the file is closed again
        // and only a database without the host's tables remains.
        sql::openEmbedded(bare, routines_);
        try {
            hostdb::startHostSession(bare, routines_, QStringLiteral("ADMIN"), 1);
            QFAIL("a database without tables was accepted");
        } catch (const hostdb::StartupError &e) {
            QVERIFY2(e.sentence().contains(QStringLiteral("faltam as tabelas")) &&
                         e.sentence().contains(QStringLiteral("BRAXO.CONFIG_BRAXO")),
                     qPrintable(e.sentence()));
        }
    }

    // A database locked by another program: the host says so at once, then
    // waits for the lock and goes on when it is released.
    void waitsForAnotherProgramsLock() {
        const QString file = dir_.filePath(QStringLiteral("bloqueado.db"));
        hostdb::createDatabase(file, routines_, {.rolePassword = QStringLiteral("X")});
        sqlite3 *db = nullptr;
        // A separate SQLite connection plays the other program.
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        // The update assigns a column to itself, so it writes without changing any value. In WAL
        // mode BEGIN EXCLUSIVE alone would still let others read; the exclusive locking mode keeps
        // them out as well. The engine's table is one SQLite name with a dot in it, hence the
        // quotes.
        QCOMPARE(sqlite3_exec(db,
                              "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                              "UPDATE \"BRAXO.CONFIG_BRAXO\" SET ID_CONFIG = ID_CONFIG;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Atomic because the callback sets it while the other thread polls it.
        std::atomic<bool> told{false};
        // Holds the lock until the host has reported it, and then for one more second. The polling
        // ends after 500 * 20 ms = 10 s, so the lock is released and the thread can be joined even
        // if the report never comes.
        std::thread other([&] {
            for (int k = 0; k < 500 && !told; ++k)
                QThread::msleep(20);
            QThread::msleep(1000);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            // In exclusive locking mode SQLite keeps the file lock after the COMMIT, so it takes
            // this close to let the host in.
            sqlite3_close(db);
        });
        QElapsedTimer t;
        t.start();
        // Stays at -1 if the callback is never called, which the check below turns into a failure.
        qint64 toldAfter = -1;
        auto s = hostdb::startHostSession(file, routines_, QStringLiteral("ADMIN"), 1, [&] {
            toldAfter = t.elapsed();
            told = true;
        });
        // Joined before the first check: a failing QVERIFY returns from the slot, and destroying a
        // thread that is still joinable would end the whole program.
        other.join();
        QVERIFY(s);
        QVERIFY2(toldAfter >= 0 && toldAfter < 3000, qPrintable(QString::number(toldAfter)));
        // The lock is held for at least 1000 ms after the report, so a shorter total would mean
        // that the host did not wait for it.
        QVERIFY(t.elapsed() >= 1000);
        // the long start-up wait does not stay with the session
        QCOMPARE(s->busyTimeout(), sql::kLockTimeoutMs);
    }

    // The database and the folder created for it are private; the stored
    // hash is PBKDF2-HMAC-SHA256 with at least 600,000 iterations.
    void databaseIsPrivate() {
        // Neither this folder nor the one for the database exists yet, so the modes checked below
        // are those the host gives them.
        const QString settings = dir_.filePath(QStringLiteral("privado/cfg/fiscal.ini"));
        qputenv("BRAXO_SETTINGS_FILE", settings.toUtf8());
        // Without a password in the environment the host has to generate one and store it in the
        // settings file.
        qunsetenv("BRAXO_ROLE_PASSWORD");
        const QString file = dir_.filePath(QStringLiteral("privado/dados/demo.db"));
        // The file does not exist, so this call creates the database and then opens it.
        auto s = hostdb::startHostSession(file, routines_, QStringLiteral("ADMIN"), 1);
        // opened at the first attempt (a short wait): its writes still wait
        // the engine's lock timeout, as every session's do
        QCOMPARE(s->busyTimeout(), sql::kLockTimeoutMs);
        QCOMPARE(modeOf(file), mode_t(0600));
        QCOMPARE(modeOf(QFileInfo(file).absolutePath()), mode_t(0700));
        QCOMPARE(modeOf(settings), mode_t(0600));
        QCOMPARE(modeOf(QFileInfo(settings).absolutePath()), mode_t(0700));
        // Files made readable by others since are private again at the next start.
        s.reset();
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(settings).constData(), 0644) == 0);
        s = hostdb::startHostSession(file, routines_, QStringLiteral("ADMIN"), 1);
        QCOMPARE(modeOf(file), mode_t(0600));
        QCOMPARE(modeOf(settings), mode_t(0600));
        QVERIFY(sql::scalar(
                    *s, QStringLiteral(
                            "SELECT ITERACOES FROM BRAXO.PAPEL_SENHA WHERE PAPEL = 'BRAXO_USER'"))
                    .toInt() >= 600000);
        // the password stored in the settings opens the role; another does not
        const QString password = hostdb::demoRolePassword();
        // The password can be appended without quotes because a generated one has only capital
        // letters and digits. The wrong one below differs by a leading X, so it is refused for its
        // value and not for its form.
        sql::exec(*s, QStringLiteral("SET ROLE BRAXO_USER IDENTIFIED BY ") + password);
        QVERIFY_THROWS_EXCEPTION(
            sql::Error,
            sql::exec(*s, QStringLiteral("SET ROLE BRAXO_USER IDENTIFIED BY X") + password));
        // no temporary file is left beside it (only the open session's log)
        for (const QString &name :
             QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(name.startsWith(QStringLiteral("demo.db")), qPrintable(name));
        // The environment belongs to the whole process, so the path is cleared for the slots that
        // follow.
        qunsetenv("BRAXO_SETTINGS_FILE");
    }

    // A file of an earlier version, whose NCM texts were shorter, is widened
    // when the host opens it: its rows stay, and the longest descriptions of
    // the official list fit.
    void olderFileWidenedOnOpen() {
        const QString file = dir_.filePath(QStringLiteral("antigo.db"));
        hostdb::createDatabase(file, routines_, {.rolePassword = QStringLiteral("SENHA123")});
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        // Rewrites the stored table definitions directly, which SQLite allows only while
        // writable_schema is on. The rows are not touched; only the declared lengths change, from
        // 4000 to 1000 and to 2000.
        const char *narrow = "PRAGMA writable_schema = ON;"
                             "UPDATE sqlite_master SET sql = replace(sql, '4000', '1000') "
                             "WHERE name = 'BRAXO_FIS.NCM_WS';"
                             "UPDATE sqlite_master SET sql = replace(sql, '4000', '2000') "
                             "WHERE name = 'BRAXO_FIS.CLASSIFICACAO_FISCAL';"
                             "PRAGMA writable_schema = OFF;";
        QCOMPARE(sqlite3_exec(db, narrow, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Reads the declared length of the first column from the prepared statement, without
        // fetching a row.
        const auto size = [](sql::Session &s, const char *what) {
            return s.prepare(QString::fromLatin1(what))->column(0).size;
        };
        // 1453 letters take 2906 bytes in UTF-8, so by either measure the text is too long for
        // 1000 and fits in 4000.
        const QString longText(1453, u'ç');
        qlonglong rows = 0;
        {
            // openHostSession takes the file as it is, so the narrow length still shows. The
            // widening happens in startHostSession further down. The block closes this session
            // before that call.
            auto old = hostdb::openHostSession(file, routines_, QStringLiteral("ADMIN"), 1);
            QCOMPARE(size(*old, "SELECT DESCRICAO FROM BRAXO_FIS.NCM_WS"), 1000);
            // The update names no row, but it is refused, so the descriptions stay as they were.
            QVERIFY_THROWS_EXCEPTION(
                sql::Error,
                sql::exec(*old, QStringLiteral("UPDATE BRAXO_FIS.NCM_WS SET DESCRICAO = :d"),
                          {{QStringLiteral("d"), longText}}));
            rows = sql::scalar(*old, QStringLiteral("SELECT COUNT(*) FROM BRAXO_FIS.NCM_WS"))
                       .toLongLong();
        }
        QVERIFY(rows > 0);
        auto s = hostdb::startHostSession(file, routines_, QStringLiteral("ADMIN"), 1);
        QCOMPARE(size(*s, "SELECT DESCRICAO FROM BRAXO_FIS.NCM_WS"), 4000);
        QCOMPARE(size(*s, "SELECT DESCRICAO FROM BRAXO_FIS.CLASSIFICACAO_FISCAL"), 4000);
        QCOMPARE(
            sql::scalar(*s, QStringLiteral("SELECT COUNT(*) FROM BRAXO_FIS.NCM_WS")).toLongLong(),
            rows);
        sql::exec(
            *s, QStringLiteral("UPDATE BRAXO_FIS.NCM_WS SET DESCRICAO = :d WHERE NCM = '18063110'"),
            {{QStringLiteral("d"), longText}});
        QCOMPARE(
            sql::scalar(
                *s, QStringLiteral("SELECT DESCRICAO FROM BRAXO_FIS.NCM_WS WHERE NCM = '18063110'"))
                .toString(),
            longText);
        // An exception would fail the test here, so the call shows that a second upgrade of the
        // same file is harmless.
        hostdb::upgradeSchema(*s); // a current file: nothing to do
    }

    // A role password that cannot be stored creates no database; a settings
    // path that names a folder is refused and the folder keeps its mode.
    void passwordNotStorableMeansNoDatabase() {
        // A plain file stands where the settings path needs a folder, so the folder cannot be
        // created below it, whatever rights the user running the test has.
        const QString blocker = dir_.filePath(QStringLiteral("um_arquivo"));
        QFile(blocker).open(QIODevice::WriteOnly);
        const QString folder = dir_.filePath(QStringLiteral("pasta_cfg"));
        QDir().mkpath(folder);
        // These flags add up to mode 0750, which the check after the loop expects to find
        // unchanged.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup);
        const struct {
            QString settings;
            const char *cause;
        } cases[] = {
            {blocker + QStringLiteral("/cfg/fiscal.ini"), "Não foi possível gravar a senha"},
            {folder, "é uma pasta"},
        };
        for (const auto &c : cases) {
            qputenv("BRAXO_SETTINGS_FILE", c.settings.toUtf8());
            // Both cases can use the same name, because neither may leave a file there.
            const QString file = dir_.filePath(QStringLiteral("nunca.db"));
            try {
                hostdb::startHostSession(file, routines_, QStringLiteral("ADMIN"), 1);
                QFAIL("a database was created without its password");
            } catch (const hostdb::StartupError &e) {
                QVERIFY2(e.sentence().contains(QString::fromUtf8(c.cause)),
                         qPrintable(e.sentence()));
            }
            QVERIFY(!QFileInfo::exists(file));
        }
        // A folder that was there before keeps its group access. Only folders the host creates
        // itself get 0700, as databaseIsPrivate checks.
        QCOMPARE(modeOf(folder), mode_t(0750));
        qunsetenv("BRAXO_SETTINGS_FILE");
    }

    // Every file that appears in the settings folder while the password is
    // stored is private at once (watched through inotify).
    void settingsFileIsPrivateFromItsFirstByte() {
        const QString folder = dir_.filePath(QStringLiteral("observada"));
        QDir().mkpath(folder);
        const QString ini = folder + QStringLiteral("/classificacao_fiscal.ini");
        qputenv("BRAXO_SETTINGS_FILE", ini.toUtf8());
        qunsetenv("BRAXO_ROLE_PASSWORD");
        // Under this mask a file created with the usual mode 0666 would end up as 0644, so 0600
        // can only come from the code that writes the settings.
        const mode_t oldMask = ::umask(022);
        const int fd = inotify_init1(IN_NONBLOCK);
        QVERIFY(fd >= 0);
        // The watch is set before the password is stored, so no event is missed. IN_CREATE and
        // IN_MOVED_TO together catch both a file written in place and one written under another
        // name and then renamed.
        QVERIFY(inotify_add_watch(fd, QFile::encodeName(folder).constData(),
                                  IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_MODIFY) >= 0);
        std::atomic<bool> stop{false};
        // These two lists run in parallel, entry k of one belonging to entry k of the other. The
        // watcher fills them and the test reads them only after the join, so they need no lock.
        QStringList seen;
        QList<mode_t> modes;
        std::thread watcher([&] {
            // The events are read in place through a cast pointer, so the buffer must have their
            // alignment.
            alignas(inotify_event) char buf[4096];
            while (!stop) {
                pollfd p{fd, POLLIN, 0};
                // The timeout of 20 ms brings the loop back to the stop flag when no event comes.
                if (poll(&p, 1, 20) <= 0)
                    continue;
                const ssize_t n = read(fd, buf, sizeof buf);
                // One read may deliver several events. If it fails, n is -1 and the loop does not
                // run.
                for (ssize_t off = 0; off < n;) {
                    const auto *ev = reinterpret_cast<const inotify_event *>(buf + off);
                    // Events about the folder itself carry no name and are passed over.
                    if (ev->len) {
                        const QString path = folder + u'/' + QFile::decodeName(ev->name);
                        const mode_t m = modeOf(path);
                        // A temporary file may be renamed or removed before its mode is read. It
                        // then gives 0 and is left out.
                        if (m) {
                            seen << path;
                            modes << m;
                        }
                    }
                    // Events vary in length: with the 16-byte header and a name field of 32 bytes
                    // the next one starts 48 bytes on.
                    off += ssize_t(sizeof(inotify_event) + ev->len);
                }
            }
        });
        const QString password = hostdb::demoRolePassword();
        // Gives the watcher about five polling rounds to read the last events before it is told to
        // stop.
        QThread::msleep(100);
        stop = true;
        // The join comes before the descriptor is closed, since the watcher still polls it, and
        // before the checks, since a failing one returns from the slot.
        watcher.join();
        ::close(fd);
        ::umask(oldMask);
        QVERIFY(!password.isEmpty());
        // An empty list would let the loop below pass without having looked at a single file.
        QVERIFY(!seen.isEmpty());
        for (qsizetype k = 0; k < seen.size(); ++k)
            QVERIFY2(modes[k] == 0600,
                     qPrintable(QStringLiteral("%1 had mode %2").arg(seen[k]).arg(modes[k], 0, 8)));
        QCOMPARE(modeOf(ini), mode_t(0600));
        qunsetenv("BRAXO_SETTINGS_FILE");
    }

    // Follows the password through its sources in order: generated and stored, read back from the
    // file, overridden by the environment, and then read from the file again.
    void rolePasswordSetting() {
        const QString ini = dir_.filePath(QStringLiteral("cfg/classificacao_fiscal.ini"));
        qputenv("BRAXO_SETTINGS_FILE", ini.toUtf8());
        qunsetenv("BRAXO_ROLE_PASSWORD");
        QCOMPARE(hostdb::settingsFilePath(), ini);

        const QString generated = hostdb::demoRolePassword();
        // The alphabet matters as well as the length: databaseIsPrivate appends the password to a
        // SET ROLE statement without quotes.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z0-9]{29}$")).match(generated).hasMatch());
        const auto perms = QFile::permissions(ini);
        QVERIFY(perms.testFlag(QFileDevice::ReadOwner));
        QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                           QFileDevice::ReadOther | QFileDevice::WriteOther)));
        QCOMPARE(hostdb::demoRolePassword(), generated); // kept in the file

        qputenv("BRAXO_ROLE_PASSWORD", "DO_AMBIENTE");
        QCOMPARE(hostdb::demoRolePassword(), QStringLiteral("DO_AMBIENTE"));
        qunsetenv("BRAXO_ROLE_PASSWORD");
        // The variable is gone, yet its value is still returned: the call above stored it in the
        // settings file in place of the generated one.
        QCOMPARE(hostdb::demoRolePassword(), QStringLiteral("DO_AMBIENTE"));
        qunsetenv("BRAXO_SETTINGS_FILE");
    }
};

// Starts the test with a QCoreApplication, so it needs no display. QImage decodes the logo without
// a GUI application.
QTEST_GUILESS_MAIN(TestHostDatabase)
#include "tst_host_database.moc"
