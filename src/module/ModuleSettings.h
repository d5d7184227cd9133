// The module's own settings: what the host does not hand over and the code
// must not hold (the server, user and password of a connection the module
// opens itself, and the password of the database role).
#pragma once

#include <QString>

namespace module {

struct ModuleSettings {
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;

    // BRAXO_SETTINGS_FILE, or classificacao_fiscal.ini in the user's
    // configuration folder (~/.config/braxo).
    static QString filePath();
    // Missing file or keys give empty values.
    static ModuleSettings load();
};

} // namespace module
