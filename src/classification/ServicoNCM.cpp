/*
 * Asks the fiscal web service for its NCM list with one blocking GET and hands back body and
 * status. The base address is read from the database; address, target and credentials are then
 * checked in turn, so nothing is sent when one of them fails. A local event loop waits for the
 * reply, while a timer and the redirect handler may abort it, each leaving a mark that is read
 * before the reply's own error. Failed checks and calls end in refuse, which fills status and
 * shows the box.
 */
#include "ServicoNCM.h"

#include <data/Transaction.h>
#include <module/ModuleSettings.h>
#include <module/SharedRoutines.h>
#include <ui/Prompts.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QUrl>

namespace classification {

namespace {

// Gives the free functions below a translation context, so their texts are looked up under
// "ServicoNCM".
struct ServicoNCM {
    Q_DECLARE_TR_FUNCTIONS(ServicoNCM)
};

// Where credentials may go: an encrypted connection, or this machine.
bool safeTarget(const QUrl &url) {
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    // A host name that is not a literal address makes a null QHostAddress, which is no loopback.
    // So "localhost" is compared by name, and literal loopback addresses are left to isLoopback.
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

QString baseAddress() {
    data::TransientQuery q(module::kDataBase,
                           {QStringLiteral("select c.url_base_webservice_fiscal"),
                            QStringLiteral("  from braxo.config_braxo c")});
    q.open();
    q.first();
    // Empty both when the table has no row and when the column is blank; the caller refuses the
    // two alike.
    return q.isEmpty() ? QString() : q.field(0).text().trimmed();
}

// Ends a failed call: the reason in status and in a warning box.
void refuse(QString &status, const QString &message) {
    status = message;
    ui::showWarning(message);
}

} // namespace

ServicoFiscalConfig ServicoFiscalConfig::load() {
    const QSettings ini(module::ModuleSettings::filePath(), QSettings::IniFormat);
    ServicoFiscalConfig c;
    c.user = ini.value(QLatin1String(kUserKey)).toString();
    c.password = ini.value(QLatin1String(kPasswordKey)).toString();
    bool ok = false;
    // Text that is no number, zero and negative values keep the default of 60 seconds: "abc" fails
    // ok, "-5" fails the range test.
    const int timeout = ini.value(QLatin1String(kTimeoutKey)).toInt(&ok);
    if (ok && timeout > 0)
        c.timeoutSeconds = timeout;
    return c;
}

void consultaServicoNCM(QString &body, QString &status) {
    consultaServicoNCM(body, status, ServicoFiscalConfig::load());
}

void consultaServicoNCM(QString &body, QString &status, const ServicoFiscalConfig &config) {
    body.clear();
    status = QStringLiteral("OK");

    const QString base = baseAddress();
    if (base.isEmpty()) {
        refuse(status, ServicoNCM::tr("É necessário parametrizar a URL Base no Config."));
        return;
    }
    // The service path starts with a slash, so those ending the base are dropped: a base ending in
    // "/api//" is joined as "/api/datasnap/...". The messages still show the base as configured.
    QString trimmed = base;
    while (trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QUrl url(trimmed + QLatin1String(kCaminhoServicoNCM));
    // An address typed without a scheme can parse as a relative URL, valid but with no host; the
    // second test catches it.
    if (!url.isValid() || url.host().isEmpty()) {
        refuse(status,
               ServicoNCM::tr("O endereço do serviço fiscal no Config não é válido: %1").arg(base));
        return;
    }
    if (!safeTarget(url)) {
        refuse(status, ServicoNCM::tr("O endereço do serviço fiscal deve usar HTTPS (ou ser um "
                                      "endereço desta máquina): %1")
                           .arg(base));
        return;
    }
    if (config.user.isEmpty() || config.password.isEmpty()) {
        refuse(status, ServicoNCM::tr("É necessário configurar o usuário e a senha do serviço "
                                      "fiscal nas configurações do módulo."));
        return;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization",
                         "Basic " + (config.user + u':' + config.password).toUtf8().toBase64());
    // Under this policy Qt holds a redirect until redirectAllowed is emitted, which lets the
    // handler below judge the target before the Authorization header goes there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QUrl refusedRedirect;
    // Aborting makes the reply emit finished, which ends the loop below; the flag keeps the cause,
    // since the reply itself would only report a cancelled operation.
    QObject::connect(&limit, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl &target) {
        // The credentials follow the redirect: only to a place as safe.
        if (safeTarget(target)) {
            emit reply->redirectAllowed();
        } else {
            refusedRedirect = target;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // One limit covers the whole exchange, redirects included, as the timer is not restarted.
    limit.start(config.timeoutSeconds * 1000);
    // A reply that has already finished will not emit its signal again, so entering the loop then
    // would leave nothing to quit it. User input is held back while waiting, so the form cannot
    // start a second call meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();

    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply is closed and cannot be read; the body is then empty.
    const QString received = reply->isOpen() ? QString::fromUtf8(reply->readAll()) : QString();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorString = reply->errorString();
    reply->deleteLater();

    if (timedOut) {
        body = received;
        refuse(status, ServicoNCM::tr("O serviço fiscal não respondeu em %1 segundos. Nada foi "
                                      "importado.")
                           .arg(config.timeoutSeconds));
        return;
    }
    if (!refusedRedirect.isEmpty()) {
        refuse(status, ServicoNCM::tr("O serviço fiscal redirecionou a consulta para um endereço "
                                      "sem HTTPS: %1")
                           .arg(refusedRedirect.toString(QUrl::RemoveUserInfo)));
        return;
    }
    // The code is 0 when the reply carries no HTTP status; such a reply passes if Qt reports no
    // error. A 304, for example, falls through to the refusals even without an error.
    if (error == QNetworkReply::NoError && (code == 0 || (code >= 200 && code < 300))) {
        body = received;
        return;
    }
    body = received;
    if (code == 403 && received.trimmed().isEmpty())
        refuse(status, ServicoNCM::tr("403 : Permissão negada"));
    else if (!received.trimmed().isEmpty())
        refuse(status, received);
    else if (code > 0)
        refuse(status, ServicoNCM::tr("O serviço fiscal recusou a consulta (HTTP %1).").arg(code));
    else
        refuse(status,
               ServicoNCM::tr("Não foi possível consultar o serviço fiscal: %1").arg(errorString));
    if (status == QLatin1String("OK")) // a body that reads "OK" is no success
        status = ServicoNCM::tr("Falha na consulta ao serviço fiscal.");
}

} // namespace classification
