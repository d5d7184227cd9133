// A host database in a temporary folder, with the module's settings file.
#pragma once

#include <HostDb.h>

#include <QTemporaryDir>
#include <QtTest>

// Builds a throwaway host database on disk and opens in-process sessions on it. The constructor
// sets environment and default routines before it creates the database; sessions then share its
// file and routines.
struct TestHost {
    QTemporaryDir dir;
    std::shared_ptr<sql::Routines> routines = hostdb::makeRoutines();
    QString file;

    TestHost() {
        file = dir.filePath(QStringLiteral("host.db"));
        // Environment variables are process-wide and outlast this object, while the folder goes
        // with dir.
        qputenv("BRAXO_SETTINGS_FILE", dir.filePath(QStringLiteral("modulo.ini")).toUtf8());
        qputenv("BRAXO_ROLE_PASSWORD", "SENHADETESTE0123456789ABCDEFG");
        hostdb::DatabaseOptions options;
        options.rolePassword = hostdb::demoRolePassword();
        sql::setDefaultRoutines(routines);
        hostdb::createDatabase(file, routines, options);
    }

    std::unique_ptr<sql::EmbeddedSession> session(const QString &login = QStringLiteral("FISCAL"),
                                                  int company = 1) {
        return hostdb::openHostSession(file, routines, login, company);
    }
};
