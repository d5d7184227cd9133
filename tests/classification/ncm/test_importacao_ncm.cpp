// The NCM list import: the request to the fiscal web service (against the
// stand-in fiscal-service and small test servers, all on 127.0.0.1), the
// import of its answer and of the official table file, and the command line.
#include "TestHost.h"

#include <classification/ImportacaoNCM.h>
#include <classification/ServicoNCM.h>
#include <module/ModuleError.h>

#include <data/Database.h>
#include <ui/ScriptedPrompts.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

using classification::ImportacaoNCM;
using classification::ResumoImportacao;

namespace {

// Taken from the module's header, so the raw request in credentials() and the redirect target in
// redirectFollowed() keep following the path the module declares.
const QString kPath = QLatin1String(classification::kCaminhoServicoNCM);

// The programs under test are found through the environment. With FISCAL_BIN unset the result is
// "/fiscal-service", which normally does not exist, so startService() fails at waitForStarted().
QString bin(const char *name) {
    return qEnvironmentVariable("FISCAL_BIN") + u'/' + QLatin1String(name);
}

// A null pointer gives JSON null, which is not the same as the text "null". The service may send
// either for an open end date, so the tests need a way to write both.
QJsonValue text(const char *s) {
    return s ? QJsonValue(QString::fromUtf8(s)) : QJsonValue(QJsonValue::Null);
}

// One object of the service's answer.
QJsonObject ncm(const char *code, const char *formatted, const char *description, const char *start,
                const char *end, const char *stamp, QJsonValue cst = QStringLiteral("01"),
                QJsonValue pis = QStringLiteral("1.65"),
                QJsonValue cofins = QStringLiteral("7.6")) {
    // The defaults send the tax values as texts; serviceAnswerImported() also passes a JSON number
    // and a comma decimal. The last member is one the import has no use for, so each answer built
    // here also checks that unknown members do no harm.
    return QJsonObject{{"ncm", text(code)},
                       {"ncm_formatado", text(formatted)},
                       {"descricao", text(description)},
                       {"inicio_vigencia", text(start)},
                       {"fim_vigencia", text(end)},
                       {"codigo_situacao_pc_fisica", cst},
                       {"aliquota_pis_fisica", pis},
                       {"aliquota_cofins_fisica", cofins},
                       {"data_ultima_atualizacao", text(stamp)},
                       {"outro_membro", 1}};
}

// Builds the body the importer expects: one object whose "result" is a list of batches, each batch
// being a list of NCM objects. With no batches it gives an empty "result", which is still a
// well-formed answer.
QString answer(const QList<QJsonArray> &batches) {
    QJsonArray result;
    // A batch is appended as a single element and not spread out, so the nesting stays. The
    // importer needs it, because it decides on whole batches and names a faulty one by its
    // position.
    for (const QJsonArray &b : batches)
        result.append(b);
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"result", result}}).toJson());
}

// A small HTTP server on 127.0.0.1 that answers every request with a fixed
// reply, or never when the reply is empty.
class TestServer : public QObject {
public:
    // Port 0 lets the system choose a free port, which base() reads back afterwards. A failed
    // QVERIFY only returns from the constructor, so the object still exists, but the test is
    // marked as failed.
    explicit TestServer(QByteArray reply)
        : reply_(std::move(reply)) {
        QVERIFY(server_.listen(QHostAddress::LocalHost, 0));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied here. The socket is the context object of its own read handler, so the
            // handler goes when the socket does.
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces, so they are gathered until the blank line
                    // that ends the header is there. With an empty reply_ the handler returns at
                    // this point on each read and the connection stays open, which leaves the
                    // client to run into its own timeout.
                    buffer_ += s->readAll();
                    if (!buffer_.contains("\r\n\r\n") || reply_.isEmpty())
                        return;
                    // Counts answered requests only. redirectFollowed() reads it to prove that the
                    // request really went through this server first.
                    ++requests;
                    s->write(reply_);
                    // The socket closes after the pending bytes are written, so the reply is not
                    // cut short.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    int requests = 0;

private:
    // Owns the accepted sockets, which are its children and are deleted with it.
    QTcpServer server_;
    QByteArray reply_;
    QByteArray buffer_;
};

// Content-Length counts bytes, not characters: "Usuário bloqueado" has 17 characters but 18 bytes
// in UTF-8. Lines passed in extra must each end in CRLF, because the blank line that closes the
// header follows them directly.
QByteArray httpReply(const char *status, const QByteArray &body, const QByteArray &extra = {}) {
    return QByteArray("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of its data
// table. The tests rely on that: some empty or restamp the NCM table, while others expect the rows
// a new TestHost brings.
class TestImportacaoNCM : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // Owned here, while db_ gets only a plain pointer to it. It must therefore outlive db_'s use
    // of it, which fixes the order of release in cleanup() and commandLine().
    std::unique_ptr<sql::EmbeddedSession> session_;
    std::unique_ptr<data::Database> db_;
    std::unique_ptr<QProcess> service_;
    QString serviceBase_;

    // The call needs its sql:: prefix, since the plain name would find this member instead.
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) {
        return sql::scalar(*session_, sql, params);
    }
    // Gives a row as one text, with its columns joined by "|" in the order of the select and nulls
    // as empty parts. Tests pick single columns by position: section 1 is the description and
    // section 3 the end of validity. A code that is not stored gives "(none)", so absence can be
    // compared like a value.
    QString row(const char *code) {
        auto st = session_->prepare(QStringLiteral(
            "select ncm_formatado, descricao, inicio_vigencia, fim_vigencia, "
            "codigo_situacao_pc_fisica, aliquota_pis_fisica, aliquota_cofins_fisica, "
            "data_ultima_atualizacao from braxo_fis.ncm_ws where ncm = :n"));
        st->bind(QStringLiteral("n"), QString::fromLatin1(code));
        if (!st->next())
            return QStringLiteral("(none)");
        QStringList parts;
        for (int i = 0; i < st->columnCount(); ++i)
            parts << hostdb::shellText(st->value(i));
        return parts.join(u'|');
    }
    // consultaServicoNCM() takes no address as a parameter; it depends on this configuration
    // column, so a test changes the target by updating it. The update has no where clause and
    // touches each configuration row.
    void setBase(const QString &url) {
        sql::exec(*session_,
                  QStringLiteral("update braxo.config_braxo set url_base_webservice_fiscal = :u"),
                  {{QStringLiteral("u"), url}});
    }
    // Writes to the settings file named in the environment, under the module's own keys. QSettings
    // writes its changes out when ini goes out of scope, so they are on disk before the next
    // request. The timeout is in seconds; with 0 the key is removed, so that no earlier value
    // lingers.
    void setCredentials(const QString &user, const QString &password, int timeout = 0) {
        QSettings ini(QString::fromLocal8Bit(qgetenv("BRAXO_SETTINGS_FILE")), QSettings::IniFormat);
        ini.setValue(QLatin1String(classification::ServicoFiscalConfig::kUserKey), user);
        ini.setValue(QLatin1String(classification::ServicoFiscalConfig::kPasswordKey), password);
        if (timeout > 0)
            ini.setValue(QLatin1String(classification::ServicoFiscalConfig::kTimeoutKey), timeout);
        else
            ini.remove(QLatin1String(classification::ServicoFiscalConfig::kTimeoutKey));
    }
    QString answerFile() const { return host_->dir.filePath(QStringLiteral("resposta.json")); }
    void writeAnswer(const QString &body) {
        QFile f(answerFile());
        // Truncating matters because init() has already written a file here, and the rest of a
        // longer text would spoil the JSON. The file is flushed and closed when f goes out of
        // scope.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body.toUtf8());
    }
    // Starts the stand-in service on a free port of 127.0.0.1.
    void startService() {
        const QString settings = host_->dir.filePath(QStringLiteral("servico.ini"));
        {
            // The inner block ends the life of ini, which writes the file. Without it the service
            // could start before its user and password are on disk.
            QSettings ini(settings, QSettings::IniFormat);
            ini.setValue(QStringLiteral("service/user"),
                         QStringLiteral("QuintrelDesktopApplication"));
            ini.setValue(QStringLiteral("service/password"),
                         QStringLiteral("SENHADOSERVICO0123456789ABCDE"));
        }
        service_ = std::make_unique<QProcess>();
        // Asks for port 0, so parallel runs do not compete for a fixed port. The real port is
        // known only from the line the program prints.
        service_->start(bin("fiscal-service"),
                        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--answer"),
                         answerFile(), QStringLiteral("--settings"), settings});
        QVERIFY(service_->waitForStarted());
        // The first output line serves as the ready signal as well as the address, so nothing is
        // sent before the service has reported itself. The wait is limited to ten seconds.
        QVERIFY(service_->waitForReadyRead(10000));
        const QString line = QString::fromUtf8(service_->readLine()).trimmed();
        QVERIFY2(line.startsWith(QLatin1String("fiscal-service: http://127.0.0.1:")),
                 qPrintable(line));
        serviceBase_ = line.section(u' ', 1);
        setBase(serviceBase_);
        // The same pair the service was given above, so a test that changes nothing more is
        // accepted. Tests that want another address or other credentials must set them after
        // startService(), which overwrites both.
        setCredentials(QStringLiteral("QuintrelDesktopApplication"),
                       QStringLiteral("SENHADOSERVICO0123456789ABCDE"));
    }
    // The request; status "OK" or the message shown.
    QString consult(QString *body = nullptr) {
        // The module reports through both reference parameters. The body is handed out after a
        // failure too, so a text the caller had in it before does not survive the call.
        QString b, status;
        classification::consultaServicoNCM(b, status);
        if (body)
            *body = b;
        return status;
    }

private slots:
    // The session must exist before db_ can attach to it. The empty answer written last gives the
    // service a file to serve in tests that write none of their own, such as credentials().
    void init() {
        host_ = std::make_unique<TestHost>();
        session_ = host_->session();
        db_ = std::make_unique<data::Database>();
        db_->setAlias(QStringLiteral("Data_Base"));
        db_->attach(session_.get());
        writeAnswer(answer({}));
    }
    void cleanup() {
        // Only some tests start the service. It is killed and waited for first, so that the
        // process is gone before its QProcess object and the directory with its files are.
        if (service_) {
            service_->kill();
            service_->waitForFinished();
            service_.reset();
        }
        // Released from user to owner: db_ points to the session, and the session came from the
        // host.
        db_.reset();
        session_.reset();
        host_.reset();
    }

    // The whole path against the stand-in: a new NCM with its accented
    // description as sent, a known NCM whose validity and rule change but
    // whose formatted code and description stay, "null" and JSON null dates
    // clearing the end, numbers sent as texts or as numbers.
    void serviceAnswerImported() {
        // Gives both stored codes an end of validity, so that the import has something to clear on
        // 18063110 and something to replace on 17049010. Without it a null end afterwards would
        // prove nothing.
        sql::exec(*session_,
                  QStringLiteral("update braxo_fis.ncm_ws set fim_vigencia = to_date('31-12-2025', "
                                 "'DD-MM-YYYY') where ncm in ('18063110', '17049010')"));
        // The first batch mixes the forms a value may take: 1.65 as a number, "7,6" with a comma,
        // the text "null" and a JSON null. The wrong formatted code and new description for
        // 18063110 are there to show that a known row keeps its own.
        writeAnswer(answer({
            QJsonArray{ncm("01012100", "0101.21.00", "Cavalos reprodutores de raça pura",
                           "2022-04-01 00:00:00", "null", "2026-01-10 08:00:00", "01", 1.65, "7,6"),
                       ncm("18063110", "9999.99.99", "Descrição nova que não deve entrar",
                           "2023-01-01 00:00:00", nullptr, "2026-01-10 08:00:00", "06", "0", "0")},
            QJsonArray{ncm("17049010", "1704.90.10", "Chocolate branco", "2022-04-01 00:00:00",
                           "2026-06-30 00:00:00", "2026-01-11 09:30:15")},
        }));
        startService();
        // A QVERIFY that fails inside startService() returns only from that function. Without this
        // check the test would go on with no service running.
        if (QTest::currentTestFailed())
            return;
        ui::ScriptedPrompts boxes;
        QString body;
        QCOMPARE(consult(&body), QStringLiteral("OK"));
        ImportacaoNCM imp;
        int progressCalls = 0;
        // The QVERIFY inside returns from the callback alone, so the import continues and the
        // failure is only recorded.
        imp.setProgresso([&](int done, int total) {
            ++progressCalls;
            QVERIFY(done <= total);
        });
        // Opens the table the import matches codes against. Each test here that imports calls it
        // once before the first import.
        imp.abreNCM_WS();
        const ResumoImportacao r = imp.importaNCM(body);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(r.lidos, 3);
        QCOMPARE(r.novos, 1);
        QCOMPARE(r.alterados, 2);
        QVERIFY(progressCalls > 0);
        // Shows the conversions: "01" is stored as 1, "7,6" as 7.6, and the "null" end as an empty
        // column.
        QCOMPARE(row("01012100"),
                 QStringLiteral("0101.21.00|Cavalos reprodutores de raça pura|2022-04-01 "
                                "00:00:00||1|1.65|7.6|2026-01-10 08:00:00"));
        QCOMPARE(row("18063110"),
                 QStringLiteral("1806.31.10|Chocolate recheado em tabletes, barras e "
                                "paus|2023-01-01 00:00:00||6|0|0|2026-01-10 08:00:00"));
        QCOMPARE(row("17049010"),
                 QStringLiteral("1704.90.10|Chocolate branco|2022-04-01 00:00:00|2026-06-30 "
                                "00:00:00|1|1.65|7.6|2026-01-11 09:30:15"));
        // nothing is pending: the same answer again changes nothing
        const ResumoImportacao again = imp.importaNCM(body);
        QCOMPARE(again.novos + again.alterados, 0);
        // These rows count as unchanged and not as ignored. The newest stored stamp is now
        // 2026-01-11 09:30:15, from the second batch, while the first batch carries 2026-01-10
        // 08:00:00. It is therefore not taken for the batch already stored, and its objects are
        // compared one by one.
        QCOMPARE(again.inalterados, 3);
        QVERIFY(!db_->inTransaction());
    }

    // The stand-in refuses a request without or with wrong credentials; the
    // module refuses to send them without its settings, or in clear to
    // another machine.
    void credentials() {
        startService();
        if (QTest::currentTestFailed())
            return;
        ui::ScriptedPrompts boxes;
        setCredentials(QStringLiteral("QuintrelDesktopApplication"), QStringLiteral("ERRADA"));
        boxes.expect(ui::PromptKind::Warning, QStringLiteral("403 : Permissão negada"));
        QCOMPARE(consult(), QStringLiteral("403 : Permissão negada"));
        setCredentials(QString(), QString());
        const QString missing = QStringLiteral("É necessário configurar o usuário e a senha do "
                                               "serviço fiscal nas configurações do módulo.");
        boxes.expect(ui::PromptKind::Warning, missing);
        QCOMPARE(consult(), missing);
        // Credentials are present again, so the refusal that follows can only come from the
        // address: plain HTTP to a machine other than this one. The address is from a range
        // reserved for documentation.
        setCredentials(QStringLiteral("u"), QStringLiteral("p"));
        setBase(QStringLiteral("http://192.0.2.10:8090"));
        // Expects a warning without fixing its text; the next line checks the returned message for
        // the word HTTPS instead.
        boxes.expect(ui::PromptKind::Warning);
        QVERIFY(consult().contains(QLatin1String("HTTPS")));
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));

        // The module refuses to send a request without credentials, so the service's own refusal
        // has to be provoked by a bare socket. No credentials at all give 401, while the wrong
        // password above gave 403.
        QTcpSocket raw;
        // The port comes from serviceBase_, because the configured address now points to the other
        // machine.
        raw.connectToHost(QHostAddress::LocalHost, quint16(QUrl(serviceBase_).port()));
        QVERIFY(raw.waitForConnected());
        raw.write("GET " + kPath.toLatin1() +
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QVERIFY(raw.waitForReadyRead(5000));
        QVERIFY(raw.readLine().startsWith("HTTP/1.1 401"));
    }

    // Failed requests: each tells its reason in a warning box, and nothing is
    // to be imported.
    void failures_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("403 without body")
            << httpReply("403 Forbidden", "") << QStringLiteral("403 : Permissão negada");
        // A text sent by the service takes the place of the module's own message; the rows without
        // a body show what is used when there is none.
        QTest::newRow("403 with body") << httpReply("403 Forbidden", "Usuário bloqueado")
                                       << QStringLiteral("Usuário bloqueado");
        QTest::newRow("500 with body")
            << httpReply("500 Internal Server Error", "Falha interna do serviço")
            << QStringLiteral("Falha interna do serviço");
        QTest::newRow("500 without body")
            << httpReply("500 Internal Server Error", "")
            << QStringLiteral("O serviço fiscal recusou a consulta (HTTP 500).");
        // "OK" is the status that means success, so a failed request whose body says just that
        // must not return it. The box still shows the body, but the caller gets a general failure
        // message.
        QTest::newRow("body reading OK") << httpReply("500 Internal Server Error", "OK")
                                         << QStringLiteral("Falha na consulta ao serviço fiscal.");
        QTest::newRow("redirect to another machine")
            << httpReply("302 Found", "", "Location: http://192.0.2.10/x\r\n")
            << QStringLiteral("O serviço fiscal redirecionou a consulta para um endereço sem "
                              "HTTPS: http://192.0.2.10/x");
        // The empty reply makes TestServer hold the connection open, and the one-second limit set
        // in failures() ends the wait.
        QTest::newRow("never answers")
            << QByteArray()
            << QStringLiteral("O serviço fiscal não respondeu em 1 segundos. Nada foi importado.");
    }
    void failures() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        // The server lives in the test's own thread and is driven by signals. It can answer only
        // because consultaServicoNCM() lets events run while it waits; a request that blocked the
        // thread would end in the timeout.
        TestServer server(reply);
        // The base address ends in a slash here and has none in redirectFollowed(), so both
        // spellings are exercised.
        setBase(server.base() + u'/');
        // One second keeps the row that never answers short, and it is the number that appears in
        // that row's message.
        setCredentials(QStringLiteral("u"), QStringLiteral("p"), 1);
        ui::ScriptedPrompts boxes;
        // Box and returned status carry the same text except in the "body reading OK" row, where
        // the box says "OK" and the status does not.
        boxes.expect(ui::PromptKind::Warning,
                     message == QStringLiteral("Falha na consulta ao serviço fiscal.")
                         ? QStringLiteral("OK")
                         : message);
        QString body = QStringLiteral("x");
        QCOMPARE(consult(&body), message);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // A column that was never filled and one holding only spaces must both count as not
    // configured.
    void noBaseAddress_data() {
        QTest::addColumn<QVariant>("url");
        QTest::newRow("null") << QVariant();
        QTest::newRow("blank") << QVariant(QStringLiteral("   "));
    }
    void noBaseAddress() {
        QFETCH(QVariant, url);
        // Written out instead of calling setBase(), whose QString parameter would not keep the
        // null QVariant of the first row as it is.
        sql::exec(*session_,
                  QStringLiteral("update braxo.config_braxo set url_base_webservice_fiscal = :u"),
                  {{QStringLiteral("u"), url}});
        ui::ScriptedPrompts boxes;
        const QString message = QStringLiteral("É necessário parametrizar a URL Base no Config.");
        boxes.expect(ui::PromptKind::Warning, message);
        QCOMPARE(consult(), message);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // A redirect to the stand-in on this machine is followed with the
    // credentials.
    void redirectFollowed() {
        writeAnswer(
            answer({QJsonArray{ncm("01012100", "0101.21.00", "Cavalos", "2022-04-01 00:00:00",
                                   "null", "2026-01-10 08:00:00")}}));
        startService();
        if (QTest::currentTestFailed())
            return;
        TestServer server(
            httpReply("301 Moved Permanently", "",
                      "Location: " + serviceBase_.toLatin1() + kPath.toLatin1() + "\r\n"));
        setBase(server.base());
        ui::ScriptedPrompts boxes;
        QString body;
        QCOMPARE(consult(&body), QStringLiteral("OK"));
        QCOMPARE(server.requests, 1);
        QVERIFY(body.contains(QLatin1String("0101.21.00")));
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // The first batch stamped with the newest stored date and holding as many
    // objects as carry it is the batch already stored; one object more and
    // it is imported whole.
    void batchAlreadyStored_data() {
        QTest::addColumn<bool>("oneMore");
        QTest::newRow("same count") << false;
        QTest::newRow("one more") << true;
    }
    void batchAlreadyStored() {
        QFETCH(bool, oneMore);
        // the newest stamp, 15/03/2025 10:30, left on one row (19059020)
        sql::exec(*session_,
                  QStringLiteral("update braxo_fis.ncm_ws set data_ultima_atualizacao = "
                                 "to_date('01-04-2022', 'DD-MM-YYYY') where ncm <> '19059020'"));
        // The end in 2030 differs from the empty one stored, so it works as a marker: if it shows
        // up in the row, the batch was imported; if not, it was skipped.
        QJsonArray first{ncm("19059020", "1905.90.20", "Bolachas", "2022-04-01 00:00:00",
                             "2030-01-01 00:00:00", "2025-03-15 10:30:00")};
        // Two objects against one stored row with that stamp: the counts differ, so the batch is
        // not skipped and its first object is applied as well.
        if (oneMore)
            first.append(ncm("19059090", "1905.90.90", "Outros produtos de padaria",
                             "2022-04-01 00:00:00", "null", "2025-03-15 10:30:00"));
        const QString body =
            answer({first, QJsonArray{ncm("22021000", "2202.10.00", "Águas adicionadas de açúcar",
                                          "2022-04-01 00:00:00", "null", "2026-02-01 00:00:00")}});
        ImportacaoNCM imp;
        imp.abreNCM_WS();
        ui::ScriptedPrompts boxes;
        const ResumoImportacao r = imp.importaNCM(body);
        // The summary counts skipped objects: the single object of the first batch, or none when
        // the batch is imported.
        QCOMPARE(r.ignorados, oneMore ? 0 : 1);
        QCOMPARE(row("19059020").section(u'|', 3, 3),
                 oneMore ? QStringLiteral("2030-01-01 00:00:00") : QString());
        QCOMPARE(row("19059090") != QLatin1String("(none)"), oneMore);
        QVERIFY(row("22021000") != QLatin1String("(none)")); // later batches always
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // An answer that cannot be read: a warning, the error goes on, and the
    // rows applied before it stay.
    void unreadableAnswer_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("error");
        // False where the body fails before an object can be applied. True where the good object
        // comes first in the same batch and is stored before the bad one stops the import.
        QTest::addColumn<bool>("firstKept");
        const QJsonObject good = ncm("01012100", "0101.21.00", "Cavalos", "2022-04-01 00:00:00",
                                     "null", "2026-01-10 08:00:00");
        // Puts the good object ahead of the bad one in a single batch, so that each such row also
        // shows what happens to work already done.
        auto with = [&](const QJsonObject &bad) { return answer({QJsonArray{good, bad}}); };
        QJsonObject numberCode = ncm("01012900", "0101.29.00", "Outros", "2022-04-01 00:00:00",
                                     "null", "2026-01-10 08:00:00");
        // As a JSON number the code has lost its leading zero, so 01012900 arrives as 1012900. The
        // importer must refuse it and not store a seven-digit code.
        numberCode["ncm"] = 1012900;
        QJsonObject missing = ncm("01012900", "0101.29.00", "Outros", "2022-04-01 00:00:00", "null",
                                  "2026-01-10 08:00:00");
        // A member that is absent is an error, unlike one present with JSON null, which stands for
        // an open end.
        missing.remove(QStringLiteral("fim_vigencia"));
        QTest::newRow("not JSON") << QStringLiteral("<html>erro</html>") << QStringLiteral("JSON")
                                  << false;
        QTest::newRow("no result")
            << QStringLiteral("{\"resultado\": []}") << QStringLiteral("result") << false;
        // The batch is an object where a list is expected. The message counts batches from 1.
        QTest::newRow("batch not a list") << QStringLiteral("{\"result\": [{\"ncm\": \"1\"}]}")
                                          << QStringLiteral("lote 1") << false;
        QTest::newRow("code as a number") << with(numberCode) << QStringLiteral("\"ncm\"") << true;
        QTest::newRow("missing member") << with(missing) << QStringLiteral("fim_vigencia") << true;
        QTest::newRow("bad date") << with(ncm("01012900", "0101.29.00", "Outros",
                                              "2022-02-30 00:00:00", "null", "2026-01-10 08:00:00"))
                                  << QStringLiteral("2022-02-30") << true;
        // A single comma is read as the decimal sign, but "1,6,5" has two and is no number.
        QTest::newRow("bad rate") << with(ncm("01012900", "0101.29.00", "Outros",
                                              "2022-04-01 00:00:00", "null", "2026-01-10 08:00:00",
                                              "01", "1,6,5"))
                                  << QStringLiteral("1,6,5") << true;
        // This one is a proper number that has too many digits for its column, so the error names
        // the field.
        QTest::newRow("rate too large")
            << with(ncm("01012900", "0101.29.00", "Outros", "2022-04-01 00:00:00", "null",
                        "2026-01-10 08:00:00", "01", "123456"))
            << QStringLiteral("não cabe no campo ALIQUOTA_PIS_FISICA") << true;
        // ORA-12899 is the database's error for a value too large for its column, so this row
        // fails while being stored and not while being read. The temporary QString lives until the
        // end of the statement, by which time ncm() has copied the text.
        QTest::newRow("text too long")
            << with(ncm("01012900", "0101.29.00", qPrintable(QString(4001, u'x')),
                        "2022-04-01 00:00:00", "null", "2026-01-10 08:00:00"))
            << QStringLiteral("ORA-12899") << true;
    }
    void unreadableAnswer() {
        QFETCH(QString, body);
        QFETCH(QString, error);
        QFETCH(bool, firstKept);
        ImportacaoNCM imp;
        imp.abreNCM_WS();
        const qlonglong before =
            scalar(QStringLiteral("select count(*) from braxo_fis.ncm_ws")).toLongLong();
        ui::ScriptedPrompts boxes;
        // The box has the same general text in each row; the precise reason travels in the
        // exception and is checked below.
        boxes.expect(ui::PromptKind::Warning, QStringLiteral("Erro ao ler o arquivo json."));
        QString caught;
        // If the import throws nothing, caught stays empty and the check that follows fails, so a
        // silent success is noticed too.
        try {
            imp.importaNCM(body);
        } catch (const std::exception &e) {
            caught = module::errorText(e);
        }
        QVERIFY2(caught.contains(error), qPrintable(caught));
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // The row applied before the error stays, and the faulty object leaves none. The count
        // then shows that nothing else was added or lost.
        QCOMPARE(row("01012100") != QLatin1String("(none)"), firstKept);
        QCOMPARE(row("01012900"), QStringLiteral("(none)"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from braxo_fis.ncm_ws")).toLongLong(),
                 before + (firstKept ? 1 : 0));
        QVERIFY(!db_->inTransaction());
        // the table was read again: the next import matches the kept row
        if (firstKept)
            QCOMPARE(imp.importaNCM(answer({QJsonArray{ncm("01012100", "0101.21.00", "Cavalos",
                                                           "2022-04-01 00:00:00", "null",
                                                           "2026-01-11 08:00:00")}}))
                         .alterados,
                     1);
    }

    void converteDataServico_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::addColumn<bool>("valid");
        QTest::newRow("date and time")
            << "2026-01-31 23:59:58" << QDateTime(QDate(2026, 1, 31), QTime(23, 59, 58)) << true;
        // The parts are taken by position, so the characters between them do not matter:
        // "2026/01/31T08x05y07" reads as 31 January 2026, 08:05:07.
        QTest::newRow("other separators")
            << "2026/01/31T08x05y07" << QDateTime(QDate(2026, 1, 31), QTime(8, 5, 7)) << true;
        // dataZero() is the value for "no date"; an end of validity given as "null" reaches the
        // table as an empty column. Only the lower-case spelling counts, as the last row shows.
        QTest::newRow("null") << "null" << ImportacaoNCM::dataZero() << true;
        QTest::newRow("leap day") << "2024-02-29 00:00:00"
                                  << QDateTime(QDate(2024, 2, 29), QTime(0, 0)) << true;
        QTest::newRow("no such day") << "2025-02-29 00:00:00" << QDateTime() << false;
        QTest::newRow("hour 24") << "2025-01-01 24:00:00" << QDateTime() << false;
        QTest::newRow("letters") << "2025-0a-01 00:00:00" << QDateTime() << false;
        // The time is required, so a date alone is refused and not completed with midnight.
        QTest::newRow("date only") << "2025-01-01" << QDateTime() << false;
        QTest::newRow("NULL upper case") << "NULL" << QDateTime() << false;
    }
    void converteDataServico() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QFETCH(bool, valid);
        if (valid) {
            QCOMPARE(ImportacaoNCM::converteDataServico(text), expected);
        } else {
            QVERIFY_THROWS_EXCEPTION(module::ModuleError, ImportacaoNCM::converteDataServico(text));
        }
    }

    void ultimaAtualizacao() {
        ImportacaoNCM imp;
        // Starts at a value no count can have, so a call that leaves it unwritten would be
        // noticed.
        int count = -1;
        QCOMPARE(imp.ultimaAtualizacaoNCM(count), QDateTime(QDate(2025, 3, 15), QTime(10, 30)));
        QCOMPARE(count,
                 scalar(QStringLiteral(
                            "select count(*) from braxo_fis.ncm_ws where data_ultima_atualizacao = "
                            "(select max(data_ultima_atualizacao) from braxo_fis.ncm_ws)"))
                     .toInt());
        // With only one row at the newest stamp, a method that reported a fixed 1 would pass as
        // well.
        QVERIFY(count > 1);
        sql::exec(*session_, QStringLiteral("delete from braxo_fis.ncm_ws"));
        // An empty table gives the zero date and a count of 0 and no error, which is the state
        // before a first import.
        QCOMPARE(imp.ultimaAtualizacaoNCM(count), ImportacaoNCM::dataZero());
        QCOMPARE(count, 0);
    }

    // The official table: eight-digit codes only, dashes dropped, "Outros"
    // after its heading's text, 31/12/9999 in force, both spellings of the
    // act members, the file's date as the stamp; a file without it refused.
    void officialFile_data() {
        // The suffix is added to the names of the three act members. An empty one gives the older
        // spelling, such as "Tipo_Ato" instead of "Tipo_Ato_Ini".
        QTest::addColumn<QString>("actSuffix");
        QTest::newRow("newer members") << QStringLiteral("_Ini");
        QTest::newRow("older members") << QString();
    }
    void officialFile() {
        QFETCH(QString, actSuffix);
        // Starts from an empty table, so the counts are exact and no stored stamp can compete with
        // the date of the file.
        sql::exec(*session_, QStringLiteral("delete from braxo_fis.ncm_ws"));
        auto item = [&](const char *code, const char *description, const char *start,
                        const char *end) {
            return QJsonObject{{"Codigo", code},
                               {"Descricao", QString::fromUtf8(description)},
                               {"Data_Inicio", start},
                               {"Data_Fim", end},
                               {"Tipo_Ato" + actSuffix, "Res Camex"},
                               {"Numero_Ato" + actSuffix, "272"},
                               {"Ano_Ato" + actSuffix, "2021"}};
        };
        QJsonObject file{
            {"Data_Ultima_Atualizacao_NCM", "Vigente em 03/04/2026"},
            {"Ato", "Resolução Gecex nº 272/2021"},
            {"Nomenclaturas",
             QJsonArray{
                 item("01", "Animais vivos.", "01/04/2022", "31/12/9999"),
                 item("01.01", "Cavalos, asininos e muares, vivos.", "01/04/2022", "31/12/9999"),
                 item("0101.2", "- Cavalos:", "01/04/2022", "31/12/9999"),
                 item("0101.21.00", "-- Reprodutores de raça pura", "01/04/2022", "31/12/9999"),
                 item("0101.29.00", "-- Outros", "01/04/2022", "31/12/9999"),
                 item("07.02", "Tomates, frescos ou refrigerados.", "01/04/2022", "31/12/9999"),
                 item("0702.00", "- Tomates", "01/04/2022", "31/12/9999"),
                 item("0702.00.10", "-- Cereja", "01/04/2022", "31/03/2026"),
                 item("0702.00.90", "-- Outros", "01/04/2022", "31/12/9999"),
             }}};
        const QByteArray bytes = QJsonDocument(file).toJson();
        ImportacaoNCM imp;
        imp.abreNCM_WS();
        ui::ScriptedPrompts boxes;
        const ResumoImportacao r = imp.importaArquivoOficial(bytes);
        // Of the nine entries only four have eight digits: 0101.21.00, 0101.29.00, 0702.00.10 and
        // 0702.00.90. The headings lend their text to "Outros" but are neither counted nor stored.
        QCOMPARE(r.lidos, 4);
        QCOMPARE(r.novos, 4);
        QCOMPARE(scalar(QStringLiteral("select count(*) from braxo_fis.ncm_ws")).toInt(), 4);
        // Four columns in a row are empty: the end, because 31/12/9999 means still in force, and
        // the three tax columns, because the file has no such values. The stamp is 03/04/2026 read
        // with the day first, hence 3 April.
        QCOMPARE(row("01012100"), QStringLiteral("0101.21.00|Reprodutores de raça pura|2022-04-01 "
                                                 "00:00:00|||||2026-04-03 00:00:00"));
        // "-- Outros" says nothing alone, so it takes the text of 0101.2, "- Cavalos:", without
        // its dash and colon.
        QCOMPARE(row("01012900").section(u'|', 1, 1), QStringLiteral("Cavalos - Outros"));
        // The nearest heading is used: 0702.00 gives "Tomates", and not 07.02 with its longer
        // text.
        QCOMPARE(row("07020090").section(u'|', 1, 1), QStringLiteral("Tomates - Outros"));
        QCOMPARE(row("07020010").section(u'|', 3, 3), QStringLiteral("2026-03-31 00:00:00"));
        // the same file again is the batch already stored
        QCOMPARE(imp.importaArquivoOficial(bytes).ignorados, 4);
        // without the update date nothing is imported
        file["Data_Ultima_Atualizacao_NCM"] = "Vigente";
        // The text in the update member is now "Vigente", with no date in it. The file is refused
        // with the same warning as an unreadable answer, and the error goes on to the caller.
        boxes.expect(ui::PromptKind::Warning, QStringLiteral("Erro ao ler o arquivo json."));
        QVERIFY_THROWS_EXCEPTION(module::ModuleError,
                                 imp.importaArquivoOficial(QJsonDocument(file).toJson()));
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }

    // fiscal-ncm: the import of a saved answer and of the service, its
    // summary, and a failure with its message and exit status.
    void commandLine() {
        writeAnswer(
            answer({QJsonArray{ncm("01012100", "0101.21.00", "Cavalos reprodutores de raça pura",
                                   "2022-04-01 00:00:00", "null", "2026-01-10 08:00:00"),
                               ncm("18063110", "1806.31.10", "Chocolate", "2022-04-01 00:00:00",
                                   "null", "2026-01-10 08:00:00")}}));
        startService();
        if (QTest::currentTestFailed())
            return;
        // fiscal-ncm opens the same database file from another process, so this one must let go of
        // it first, with db_ closed before the session it is attached to.
        db_->close();
        session_.reset(); // the program works on the file alone
        QProcess p;
        // One QProcess serves all runs, one after another, so each must finish before the next
        // starts. A failed QVERIFY leaves only the lambda.
        auto run = [&](const QStringList &args) {
            p.start(bin("fiscal-ncm"), args);
            QVERIFY(p.waitForFinished(60000));
        };
        run({QStringLiteral("--help")});
        const QString help = QString::fromUtf8(p.readAllStandardOutput());
        for (const char *option : {"--service", "--file", "--official", "--help"})
            QVERIFY2(help.contains(QLatin1String(option)), qPrintable(help));

        run({host_->file, QStringLiteral("--file"), answerFile()});
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // 01012100 is new and 18063110 is already stored, which gives one new and one changed row.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Lidos: 2, novos: 1, alterados: 1, inalterados: 0, ignorados: 0"));

        // The child process inherits the environment, and with it the settings file that holds the
        // credentials; the address comes from the database file. Both were prepared by
        // startService().
        run({host_->file, QStringLiteral("--service")});
        QCOMPARE(p.exitCode(), 0);
        // The service sends the answer just imported from the file. Its two objects carry the
        // newest stamp and exactly two rows have it, so the batch is skipped whole.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Lidos: 2, novos: 0, alterados: 0, inalterados: 0, ignorados: 2"));

        writeAnswer(QStringLiteral("não é json"));
        run({host_->file, QStringLiteral("--file"), answerFile()});
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError())
                    .contains(QLatin1String("Erro ao ler o arquivo json.")));

        // Naming a database without saying what to import is a usage error with exit status 2,
        // kept apart from a failed import, which gives 1.
        run({host_->file});
        QCOMPARE(p.exitCode(), 2);
        // Opened again now that the programs have finished, to look at what they stored. The
        // failed import in between has left the earlier row as it was.
        session_ = host_->session();
        QCOMPARE(row("01012100").section(u'|', 1, 1),
                 QStringLiteral("Cavalos reprodutores de raça pura"));
    }
};

// No GUI application is needed, since the boxes are scripted, but the core application is:
// sockets, timers and signals depend on its event loop.
QTEST_GUILESS_MAIN(TestImportacaoNCM)
#include "test_importacao_ncm.moc"
