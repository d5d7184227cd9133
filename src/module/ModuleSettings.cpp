#include "ModuleSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace module {

QString ModuleSettings::filePath() {
    const QString env = qEnvironmentVariable("FISCAL_MODULE_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("braxo/classificacao_fiscal.ini"));
}

ModuleSettings ModuleSettings::load() {
    QSettings ini(filePath(), QSettings::IniFormat);
    ModuleSettings s;
    s.serverName = ini.value(QStringLiteral("banco/servidor")).toString();
    s.userName = ini.value(QStringLiteral("banco/usuario")).toString();
    s.password = ini.value(QStringLiteral("banco/senha")).toString();
    s.rolePassword = ini.value(QStringLiteral("banco/senha_papel")).toString();
    return s;
}

} // namespace module
