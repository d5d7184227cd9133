// The host database of the ERP stand-in: schema, seed data and stored code.
//
// Everything the fiscal classification module reads, writes or calls in the
// host's database is created here, on the embedded engine:
//
//   auto routines = hostdb::makeRoutines();          // stored code catalogue
//   hostdb::createDatabase(file, routines, {.rolePassword = pw});
//   auto session = hostdb::openHostSession(file, routines, "FISCAL", 1);
//
// The module never includes this header; only the host executable, the engine
// shell and the tests do.
#pragma once

#include <Embedded.h>

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <memory>

namespace hostdb {

// ---- Stored code -------------------------------------------------------

// Registers every stored routine of the host (packages BRAXO.PKG_BRAXO,
// BRAXO.PKG_ERRO, BRAXO.PKG_RPL, BRAXO_FIS.PKG_CLASSIFICACAO_FISCAL,
// BRAXO_FIS.PKG_CEST_NCM_PERMITIDO, BRAXO_FIS.PKG_INCONSISTENCIA_CONTABIL,
// BRAXO_FIS.PKG_CTB_ONLINE, the functions BRAXO.SO_NUMERO and
// BRAXO.SET_NLS_PARAMETERS) and the check of "SET ROLE BRAXO_USER".
void registerRoutines(sql::Routines &routines);
// A new catalogue holding the host's stored code.
std::shared_ptr<sql::Routines> makeRoutines();

// ---- Values as text ----------------------------------------------------

// A value as the engine shell prints it: null as empty text, numbers in their
// shortest form, date-times as YYYY-MM-DD HH:MM:SS, binary data in hex.
QString shellText(const QVariant &value);

// ---- Schema and data ---------------------------------------------------

// Creates every table, index, view and sequence of the host (empty tables).
// Fails with the engine's error when an object already exists.
void createSchema(sql::Session &session);
// Brings a database created by an earlier version to the current schema
// (longer text columns); nothing to do on a current one.  The host runs it
// whenever it opens its database.
void upgradeSchema(sql::Session &session);

// Fills the reference tables and the demo register (companies, users, CSTs,
// CFOPs, states, natures of revenue, clients, NCMs, CESTs, classifications,
// materials and products).  Runs on a schema created by createSchema().
void loadSeedData(sql::Session &session);

// Replaces the salted hash of the role BRAXO_USER's password (the clear
// password is never stored).
void setRolePassword(sql::Session &session, const QString &password);

struct DatabaseOptions {
    // Password of the role BRAXO_USER; must not be empty.
    QString rolePassword;
    // Seed data on top of the schema (false: empty tables, only the host's
    // own configuration rows).
    bool seed = true;
    // Base address of the fiscal web service (BRAXO.CONFIG_BRAXO).
    QString fiscalServiceUrl = QStringLiteral("http://127.0.0.1:8090");
};

// Creates a new host database on fileName (which must not exist yet):
// schema, seed data and the role password, built in a private temporary file
// beside it (mode 0600) that is renamed into place only when complete, so a
// start killed half-way leaves no partial database.  A folder it creates is
// private (0700).  Throws ORA-20013 when the file exists, also when another
// process put it there while this one was building.
void createDatabase(const QString &fileName, std::shared_ptr<const sql::Routines> routines,
                    const DatabaseOptions &options);

// ---- Start-up ----------------------------------------------------------

// A start-up failure: a Portuguese sentence that names the file and the
// cause, and the technical text behind it (may be empty).
class StartupError : public std::exception {
public:
    StartupError(QString sentence, QString technical = {});
    const QString &sentence() const { return sentence_; }
    const QString &technical() const { return technical_; }
    const char *what() const noexcept override { return what_.constData(); }

private:
    QString sentence_;
    QString technical_;
    QByteArray what_;
};

// Checks, without writing anything, that an existing file can be the host's
// database: a database file, not empty, not another program's, writable.
// Throws StartupError.
void checkDatabaseFile(const QString &fileName);

// What the host does at start: creates the demo database when the file is
// missing (role password stored first; two hosts starting together end on
// the same database), checks the file, and opens the session of the user and
// company.  onWait is called once when another program holds the file's
// lock, before the host waits for it.  Throws StartupError.
std::unique_ptr<sql::EmbeddedSession>
startHostSession(const QString &fileName, std::shared_ptr<const sql::Routines> routines,
                 const QString &login, int company, const std::function<void()> &onWait = {});

// ---- Sessions ----------------------------------------------------------

// Opens a session and sets its user and company as the host does after the
// login (BRAXO.PKG_BRAXO.SET_USUARIO and SET_EMPRESA).
std::unique_ptr<sql::EmbeddedSession> openHostSession(const QString &fileName,
                                                      std::shared_ptr<const sql::Routines> routines,
                                                      const QString &login, int company = 1);

// Writes the connection parameters into the session's hand-over table
// BRAXO.BRAXO_SESSION, one row per parameter named "*BDE*" + name, in the
// order given (n_value 1, 2, ...).  The rows are private to the session.
void writeSessionParameters(sql::Session &session, const QList<QPair<QString, QString>> &params);

// Moves the session's server clock (SYSDATE) so that it reads serverNow at
// this moment; the clock keeps running from there.
void setServerClock(sql::EmbeddedSession &session, const QDateTime &serverNow);

// ---- Role password setting ---------------------------------------------

// The module's settings file (INI), readable by its owner only:
// $BRAXO_SETTINGS_FILE, or "classificacao_fiscal.ini" in the user's
// configuration folder under "braxo".
QString settingsFilePath();
// Key of the durability setting: "FULL" (the default: a commit survives a
// power cut) or "NORMAL" (faster; the last commits may be lost).
inline constexpr const char *kSynchronousKey = "database/synchronous";
// The engine's open options with the durability setting of the settings file.
sql::OpenOptions openOptionsFromSettings();
// Key of the role password in that file.
inline constexpr const char *kRolePasswordKey = "database/role_password";

// The role password for a new demo database: $BRAXO_ROLE_PASSWORD when set,
// else the one already in the settings file, else a new random one (29
// capital letters and digits).  The password is written to the settings file
// (mode 0600 from its first byte) so that the module finds it; two processes
// asking together get the same one.  Throws StartupError when the settings
// path is a folder or the password cannot be stored.
QString demoRolePassword();

} // namespace hostdb
