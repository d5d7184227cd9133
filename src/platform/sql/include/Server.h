// The server engine: the module's Oracle-dialect SQL on a PostgreSQL server
// (with its orafce extension), through libpq.
//
// A connection string in libpq's form ("host=/run/braxo port=5432
// dbname=braxo user=fiscal") names the server; openSession() takes it as it
// takes a database file name for the embedded engine.  Stored code lives on
// the server (PL/pgSQL functions named "package.routine" in their schema);
// "SET ROLE r IDENTIFIED BY p" is checked by the server against the role's
// password.
#pragma once

#include "Engine.h"

namespace sql {

class FISCAL_SQL_API ServerSession : public Session {
public:
    // How long a statement waits for another session's row lock (ms)
    // before it fails with ORA-00054.
    virtual void setLockTimeout(int milliseconds) = 0;
    virtual int lockTimeout() const = 0;
    // Reads the server's schemas and routines again (after stored code was
    // created by another session).
    virtual void reloadNames() = 0;
    // The connection string without its password.
    virtual QString connectionName() const = 0;
    // Runs statements in the server's own language, untranslated (stored
    // code in PL/pgSQL, administration); several may be separated by ";".
    virtual void executeNative(const QString &statements) = 0;
    // Sets a role's password; only its SCRAM verifier, computed here,
    // reaches the server (never the clear text, so never a server log).
    virtual void setRolePassword(const QString &role, const QString &password) = 0;
};

// True when the name is a server connection string rather than a file:
// "key=value ..." or a "postgresql://" address.
FISCAL_SQL_API bool isServerConnection(const QString &name);

// Opens a session on the server.  Throws sql::Error: ORA-12541 when no
// server answers, ORA-01017 for a wrong user or password, ORA-12514 for a
// database the server does not have.
FISCAL_SQL_API std::unique_ptr<ServerSession> openServer(const QString &connection);

// Makes a database ready for the translated statements (the orafce
// extension and the engine's helper functions); needs the owner's rights.
FISCAL_SQL_API void prepareServerDatabase(Session &session);

} // namespace sql
