/*
 * Finds the module's INI file and reads the connection values from its database group, afresh on
 * each load and without writing anything back.
 */
#include "ModuleSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace module {

QString ModuleSettings::filePath() {
    const QString env = qEnvironmentVariable("BRAXO_SETTINGS_FILE");
    // A variable set to nothing counts as unset; otherwise its value is the whole path, file name
    // included.
    if (!env.isEmpty())
        return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("braxo/classificacao_fiscal.ini"));
}

ModuleSettings ModuleSettings::load() {
    QSettings ini(filePath(), QSettings::IniFormat);
    ModuleSettings s;
    s.serverName = ini.value(QStringLiteral("database/server")).toString();
    s.userName = ini.value(QStringLiteral("database/user")).toString();
    s.password = ini.value(QStringLiteral("database/password")).toString();
    s.rolePassword = ini.value(QStringLiteral("database/role_password")).toString();
    return s;
}

} // namespace module
