// The host database on a PostgreSQL server (the server engine): the same
// schema and seed data as the embedded host's, its stored code in PL/pgSQL,
// and the role BRAXO_USER as a real database role with its password.
//
//   hostdb::createServerDatabase(admin, {.rolePassword = pw});
//   auto session = hostdb::openServerHostSession(connection, "FISCAL", 1);
#pragma once

#include "HostDb.h"

#include <Server.h>

namespace hostdb {

namespace detail {
extern const char *const kServerRoutines;
}

// True when the server's database already holds the host's schema.
bool serverDatabaseExists(sql::Session &session);

// Creates the host database in the database the connection names (its
// owner's connection): schema, stored code, seed data, the role BRAXO_USER
// with options.rolePassword (sent to the server only as its SCRAM verifier)
// and the role's rights on the host's objects.  The schema and the data are
// one transaction each: a failure leaves no half-filled register.
void createServerDatabase(const QString &connection, const DatabaseOptions &options);

// Opens a session and sets its user and company, as the host does after the
// login.  Throws sql::Error.
std::unique_ptr<sql::ServerSession> openServerHostSession(const QString &connection,
                                                          const QString &login, int company = 1);

// What the host does at start on a server: creates the host database when
// the server's database lacks it, then opens the session of the user and
// company.  Throws StartupError with a Portuguese sentence (server not
// answering, wrong password, database missing).
std::unique_ptr<sql::ServerSession> startServerHostSession(const QString &connection,
                                                           const QString &login, int company);

// The Portuguese sentence for a failed connection to a server.
QString serverConnectionSentence(const sql::Error &e);

} // namespace hostdb
