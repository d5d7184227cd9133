// The embedded engine: one SQLite file holds the whole database and the
// module's Oracle-dialect SQL runs on it with Oracle's meaning.
//
// Stored code is C++ registered in a Routines catalogue under qualified
// names ("BRAXO.PKG_BRAXO.GET_EMPRESA"); sessions opened with the catalogue
// can call it from SQL and from anonymous blocks.
#pragma once

#include "Engine.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sql {

class EmbeddedSession;

// What a routine sees of its caller.
class FISCAL_SQL_API CallContext {
public:
    virtual ~CallContext();
    // The calling session (run statements on it, same transaction).
    virtual Session &session() = 0;
    // Package state of the calling session: variables live per session.
    virtual QVariant packageValue(const QString &name) const = 0;
    virtual void setPackageValue(const QString &name, const QVariant &value) = 0;
    // SYSDATE of the calling session.
    virtual QDateTime serverNow() const = 0;
};

struct TableFunctionColumn {
    QString name;
    ColumnKind kind = ColumnKind::Text;
};

class FISCAL_SQL_API Routines {
public:
    using Function = std::function<QVariant(CallContext &, const QVariantList &)>;
    using Procedure = std::function<void(CallContext &, const QVariantList &)>;
    using Rows = QList<QVariantList>;
    using TableFunction = std::function<Rows(CallContext &, const QVariantList &)>;
    // Handles "SET ROLE role IDENTIFIED BY password"; throws sql::Error to
    // refuse.
    using RoleCheck =
        std::function<void(CallContext &, const QString &role, const QString &password)>;

    // A function of one text that needs nothing of its session and gives the
    // same result for the same text.  The embedded engine hands it the
    // text's UTF-8 bytes as they are stored (no conversion per call) and may
    // compute it once for a constant argument; it writes its result into out
    // (empty: null) and returns false for null.  A null argument gives null
    // without a call; a number is given as its text.
    using TextFunction = bool (*)(std::string_view utf8, std::string &out);

    // A scalar function.  argCount -1 accepts any number of arguments.
    void addFunction(const QString &qualifiedName, int argCount, Function fn);
    // A function of one text (see TextFunction); also listed in functions().
    void addTextFunction(const QString &qualifiedName, TextFunction fn);
    // A procedure with named parameters (for "p => value" calls); missing
    // arguments are null.
    void addProcedure(const QString &qualifiedName, const QStringList &paramNames, Procedure fn);
    void addTableFunction(const QString &qualifiedName, const QStringList &paramNames,
                          const QList<TableFunctionColumn> &columns, TableFunction fn);
    void setRoleCheck(RoleCheck check);

    struct FunctionEntry {
        QString name;
        int argCount;
        Function fn;
        TextFunction text = nullptr; // set by addTextFunction
    };
    struct ProcedureEntry {
        QString name;
        QStringList params;
        Procedure fn;
    };
    struct TableFunctionEntry {
        QString name;
        QStringList params;
        QList<TableFunctionColumn> columns;
        TableFunction fn;
    };
    const std::map<QString, FunctionEntry> &functions() const { return functions_; }
    const std::map<QString, ProcedureEntry> &procedures() const { return procedures_; }
    const std::map<QString, TableFunctionEntry> &tableFunctions() const { return tableFunctions_; }
    const RoleCheck &roleCheck() const { return roleCheck_; }
    // Schemas named by the registered routines (first part of each name).
    QStringList schemas() const;

private:
    std::map<QString, FunctionEntry> functions_;
    std::map<QString, ProcedureEntry> procedures_;
    std::map<QString, TableFunctionEntry> tableFunctions_;
    RoleCheck roleCheck_;
};

// The engine's lock timeout: how long a statement waits for a lock that
// another session holds before it fails with ORA-00054.  Every session
// waits this long unless told otherwise.
inline constexpr int kLockTimeoutMs = 8000;

struct OpenOptions {
    bool create = true;                 // create the file when missing
    int busyTimeoutMs = kLockTimeoutMs; // wait for another session's lock
    // Full: a commit is on disk when it returns (survives a power cut).
    // Normal: faster; the last commits may be lost on a power cut or an
    // operating-system crash (never corrupted).
    enum class Sync { Full, Normal } synchronous = Sync::Full;
};

// The embedded session adds what only a stand-in database has.
class FISCAL_SQL_API EmbeddedSession : public Session {
public:
    // Shifts this session's SYSDATE from the local clock (tests).
    virtual void setClockOffset(qint64 seconds) = 0;
    virtual qint64 clockOffset() const = 0;
    virtual QString fileName() const = 0;
    // How long this session waits for another session's lock (ms).
    virtual void setBusyTimeout(int milliseconds) = 0;
    virtual int busyTimeout() const = 0;
};

// Opens a session on a database file.  Without a catalogue the session gets
// the process's default one (see setDefaultRoutines).  Throws sql::Error when
// the file cannot be opened; a file that is not a database of this engine
// (another program's SQLite file, bytes that are no database, an existing
// empty file opened without create) is refused with ORA-01157 before
// anything is written into it.
FISCAL_SQL_API std::unique_ptr<EmbeddedSession>
openEmbedded(const QString &fileName, std::shared_ptr<const Routines> routines = {},
             const OpenOptions &options = {});

// The stored code of the database this process serves: sessions opened
// without a catalogue of their own (for example by a module that opens its
// own connection) get it.
FISCAL_SQL_API void setDefaultRoutines(std::shared_ptr<const Routines> routines);
FISCAL_SQL_API std::shared_ptr<const Routines> defaultRoutines();

} // namespace sql
