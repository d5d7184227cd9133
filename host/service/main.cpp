// fiscal-service: a stand-in of the maker's fiscal web service on 127.0.0.1.
//
// It answers GET /datasnap/rest/TQuintrelFiscal/NCM/atualizados with the
// contents of a JSON file (read at every request), behind Basic
// authentication with the user and password of its own settings file.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char *kPath = "/datasnap/rest/TQuintrelFiscal/NCM/atualizados";

// Used when --settings is absent. A variable that is set but empty counts as unset, and the
// per-user configuration directory applies.
QString defaultSettingsPath() {
    const QString env = qEnvironmentVariable("FISCAL_SERVICE_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/braxo/fiscal_service.ini");
}

// Compares without leaking, through the time taken, how much of a secret
// matched.
bool sameSecret(const QByteArray &a, const QByteArray &b) {
    // Both digests have 32 bytes whatever the inputs' lengths, so one index serves both and the
    // loop takes as many steps for a short secret as for a long one.
    const QByteArray ha = QCryptographicHash::hash(a, QCryptographicHash::Sha256);
    const QByteArray hb = QCryptographicHash::hash(b, QCryptographicHash::Sha256);
    // Differences accumulate with OR and no early exit: 0x41 against 0x43 sets the bit 0x02, and
    // no later equal byte clears it.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < ha.size(); ++i)
        diff |= static_cast<unsigned char>(ha[i] ^ hb[i]);
    return diff == 0;
}

// Ends the process with status 2 and does not return, so main can go on after a check without an
// else branch.
void fail(const QString &message) {
    std::fprintf(stderr, "fiscal-service: %s\n", message.toLocal8Bit().constData());
    std::exit(2);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fiscal-service"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Serviço fiscal de demonstração: responde GET %1 em 127.0.0.1 com o arquivo JSON "
            "indicado, com autenticação Basic (usuário e senha do arquivo de configurações, chaves "
            "service/user e service/password).")
            .arg(QLatin1String(kPath)));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        {QStringLiteral("p"), QStringLiteral("port")},
        QStringLiteral("Porta em 127.0.0.1 (0: uma porta livre, informada na saída)."),
        QStringLiteral("PORTA"), QStringLiteral("8090"));
    const QCommandLineOption answerOption(
        {QStringLiteral("a"), QStringLiteral("answer")},
        QStringLiteral("Arquivo JSON da resposta (lido a cada consulta)."),
        QStringLiteral("ARQUIVO"));
    const QCommandLineOption settingsOption(
        {QStringLiteral("s"), QStringLiteral("settings")},
        QStringLiteral("Arquivo de configurações (padrão: $FISCAL_SERVICE_SETTINGS ou "
                       "~/.config/braxo/fiscal_service.ini)."),
        QStringLiteral("ARQUIVO"));
    parser.addOption(portOption);
    parser.addOption(answerOption);
    parser.addOption(settingsOption);
    parser.process(app);

    const QString answer = parser.value(answerOption);
    if (answer.isEmpty())
        fail(QStringLiteral("informe o arquivo da resposta com --answer ARQUIVO."));
    if (!QFileInfo(answer).isFile())
        fail(QStringLiteral("o arquivo da resposta %1 não existe.").arg(answer));
    bool portOk = false;
    // toUInt gives 0 for bad text, and 0 is a legal port here, so portOk has to tell the two
    // apart. The upper bound keeps the later cast to quint16 exact: 65536 would wrap to 0.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        fail(QStringLiteral("porta inválida: %1").arg(parser.value(portOption)));

    const QString settingsPath =
        parser.isSet(settingsOption) ? parser.value(settingsOption) : defaultSettingsPath();
    const QSettings settings(settingsPath, QSettings::IniFormat);
    const QByteArray user = settings.value(QStringLiteral("service/user")).toString().toUtf8();
    const QByteArray password =
        settings.value(QStringLiteral("service/password")).toString().toUtf8();
    // A missing settings file reads as empty keys, so this also catches a wrong path. Without it,
    // a request with an empty user and password would match.
    if (user.isEmpty() || password.isEmpty())
        fail(QStringLiteral("configure service/user e service/password em %1.").arg(settingsPath));

    QHttpServer server;
    // The lambda holds references to answer, user and password. They are declared before the
    // server in main, so they outlive it.
    server.route(QString::fromLatin1(kPath), [&](const QHttpServerRequest &request) {
        if (request.method() != QHttpServerRequest::Method::Get)
            return QHttpServerResponse(QHttpServerResponse::StatusCode::MethodNotAllowed);
        const QByteArray auth = request.value("Authorization");
        // A request without Basic credentials gets 401 and the challenge that invites the client
        // to send them; wrong credentials get 403 below.
        if (!auth.startsWith("Basic ")) {
            QHttpServerResponse r(QHttpServerResponse::StatusCode::Unauthorized);
            r.setHeader("WWW-Authenticate", "Basic realm=\"fiscal\"");
            return r;
        }
        // Skips the six characters of "Basic ". The split is at the first colon, so a password may
        // contain colons: "u:p:x" gives user "u" and password "p:x".
        const QByteArray pair = QByteArray::fromBase64(auth.mid(6).trimmed());
        const qsizetype colon = pair.indexOf(':');
        if (colon < 0 || !sameSecret(pair.left(colon), user) ||
            !sameSecret(pair.mid(colon + 1), password))
            return QHttpServerResponse(QHttpServerResponse::StatusCode::Forbidden);
        // The start-up check does not cover a file removed since; that request gets 500 and the
        // service keeps running.
        QFile file(answer);
        if (!file.open(QIODevice::ReadOnly))
            return QHttpServerResponse(QStringLiteral("Resposta indisponível: %1").arg(answer),
                                       QHttpServerResponse::StatusCode::InternalServerError);
        return QHttpServerResponse(QByteArrayLiteral("application/json"), file.readAll());
    });
    // The result is the port really bound, which differs from the requested one when that was 0; a
    // result of 0 means failure.
    const quint16 bound = server.listen(QHostAddress::LocalHost, quint16(port));
    if (bound == 0)
        fail(QStringLiteral("não foi possível escutar em 127.0.0.1:%1.").arg(port));
    std::printf("fiscal-service: http://127.0.0.1:%u\n", unsigned(bound));
    // Output to a pipe is buffered, so without the flush a program waiting for the port would not
    // see it while exec() runs.
    std::fflush(stdout);
    return app.exec();
}
