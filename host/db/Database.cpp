// Creating and opening the host database, the session hand-over rows, the
// test clock and the role password setting.
#include "HostDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>

namespace hostdb {

void createDatabase(const QString &fileName, std::shared_ptr<const sql::Routines> routines,
                    const DatabaseOptions &options) {
    if (options.rolePassword.isEmpty())
        throw sql::Error(20012, QStringLiteral("A senha do papel não pode ser vazia."));
    if (QFileInfo::exists(fileName))
        throw sql::Error(20013, QStringLiteral("O banco de dados %1 já existe.").arg(fileName));
    const QFileInfo info(fileName);
    QDir().mkpath(info.absolutePath());
    try {
        auto session = sql::openEmbedded(fileName, routines);
        session->begin();
        createSchema(*session);
        sql::exec(*session,
                  QStringLiteral("INSERT INTO BRAXO.CONFIG_BRAXO (ID_CONFIG, NOME_INSTALACAO, "
                                 "URL_BASE_WEBSERVICE_FISCAL) VALUES (1, :nome, :url)"),
                  {{QStringLiteral("nome"), QStringLiteral("Serra Azul - base de demonstração")},
                   {QStringLiteral("url"), options.fiscalServiceUrl}});
        if (options.seed)
            loadSeedData(*session);
        setRolePassword(*session, options.rolePassword);
        session->commit();
    } catch (...) {
        QFile::remove(fileName);
        QFile::remove(fileName + QStringLiteral("-wal"));
        QFile::remove(fileName + QStringLiteral("-shm"));
        throw;
    }
}

std::unique_ptr<sql::EmbeddedSession> openHostSession(const QString &fileName,
                                                      std::shared_ptr<const sql::Routines> routines,
                                                      const QString &login, int company) {
    sql::OpenOptions options;
    options.create = false;
    auto session = sql::openEmbedded(fileName, std::move(routines), options);
    sql::exec(*session,
              QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_USUARIO(:login); "
                             "BRAXO.PKG_BRAXO.SET_EMPRESA(:empresa); "
                             "BRAXO.SET_NLS_PARAMETERS; END;"),
              {{QStringLiteral("login"), login}, {QStringLiteral("empresa"), company}});
    return session;
}

void writeSessionParameters(sql::Session &session, const QList<QPair<QString, QString>> &params) {
    const qlonglong last =
        sql::scalar(session, QStringLiteral("SELECT NVL(MAX(N_VALUE), 0) FROM BRAXO.BRAXO_SESSION"))
            .toLongLong();
    auto st = session.prepare(QStringLiteral(
        "INSERT INTO BRAXO.BRAXO_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:name, :value, :n)"));
    qlonglong n = last;
    for (const auto &p : params) {
        st->reset();
        st->bind(QStringLiteral("name"), QStringLiteral("*BDE*") + p.first);
        st->bind(QStringLiteral("value"), p.second);
        st->bind(QStringLiteral("n"), ++n);
        st->execute();
    }
}

void setServerClock(sql::EmbeddedSession &session, const QDateTime &serverNow) {
    session.setClockOffset(QDateTime::currentDateTime().secsTo(serverNow));
}

QString settingsFilePath() {
    const QString env = qEnvironmentVariable("BRAXO_SETTINGS_FILE");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/braxo/classificacao_fiscal.ini");
}

QString demoRolePassword() {
    const QString path = settingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString password = qEnvironmentVariable("BRAXO_ROLE_PASSWORD");
    {
        QSettings settings(path, QSettings::IniFormat);
        if (password.isEmpty())
            password = settings.value(QLatin1String(kRolePasswordKey)).toString();
        if (password.isEmpty()) {
            static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
            auto *rng = QRandomGenerator::system();
            for (int i = 0; i < 29; ++i)
                password.append(QLatin1Char(kAlphabet[rng->bounded(36)]));
        }
        if (settings.value(QLatin1String(kRolePasswordKey)).toString() != password)
            settings.setValue(QLatin1String(kRolePasswordKey), password);
        settings.sync();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return password;
}

} // namespace hostdb
