/*
 * Builds a host database in the given folder and returns its paths, routines and, if asked, an
 * open session.
 */
#include "HostBench.h"

#include <HostDb.h>

#include <QTemporaryDir>

namespace bench {

HostDatabase makeHostDatabase(const QTemporaryDir &dir, bool open) {
    HostDatabase db;
    db.file = dir.filePath(QStringLiteral("host.db"));
    db.settings = dir.filePath(QStringLiteral("modulo.ini"));
    qputenv("BRAXO_SETTINGS_FILE", db.settings.toUtf8());
    db.routines = hostdb::makeRoutines();
    sql::setDefaultRoutines(db.routines);
    hostdb::DatabaseOptions options;
    options.rolePassword = hostdb::demoRolePassword();
    // The environment gets the same password that createDatabase receives below, so the two agree.
    qputenv("BRAXO_ROLE_PASSWORD", options.rolePassword.toUtf8());
    hostdb::createDatabase(db.file, db.routines, options);
    if (open)
        db.session = hostdb::openHostSession(db.file, db.routines, QStringLiteral("FISCAL"), 1);
    return db;
}

} // namespace bench
