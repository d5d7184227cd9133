// Engine interface: what the module and the host see of the database.
//
// A Session is one database session (connection + transaction + package
// state).  Statements are written in the Oracle dialect.  Nothing above this
// folder may depend on the implementation behind it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <memory>
#include <string>

#define FISCAL_SQL_API __attribute__((visibility("default")))

namespace sql {

// An engine error with an Oracle-style code: code() is the number (1 for
// ORA-00001, 20001 for ORA-20001), text() the whole "ORA-nnnnn: ..." line.
class FISCAL_SQL_API Error : public std::exception {
public:
    Error(int code, const QString &message);
    int code() const noexcept { return code_; }
    // The message without the "ORA-nnnnn: " prefix.
    const QString &message() const noexcept { return message_; }
    // "ORA-nnnnn: message"
    QString text() const;
    const char *what() const noexcept override { return what_.c_str(); }

private:
    int code_;
    QString message_;
    std::string what_;
};

enum class ColumnKind { Number, Text, DateTime, Bytes };

struct ColumnInfo {
    QString name; // as Oracle reports it: unquoted names upper case
    ColumnKind kind = ColumnKind::Text;
    bool declared = false; // kind comes from a declared column type
    int size = 0;          // VARCHAR2(n)/CHAR(n): n; NUMBER(p,s): p; else 0
    int scale = 0;         // NUMBER(p,s): s
};

// A cell of the current row as the engine holds it, for a reader that keeps
// values in a form of its own and need not build a QVariant for each.  Text
// and bytes point into the statement: valid until it moves or is reset.
struct Cell {
    enum class Type : unsigned char {
        Null,
        Integer, // integer: what value() gives as qlonglong
        Real,    // real: as double
        Text,    // data/size: UTF-8, as QString
        Date,    // day/msecs: julian day and milliseconds of the day, wall clock
        Bytes,   // data/size: as QByteArray
        Value,   // value: anything else, exactly as value() gives it
    };
    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0;
    qint32 day = 0;
    qint32 msecs = 0;
    const char *data = nullptr;
    qsizetype size = 0;
    QVariant value;
};

// One prepared statement or anonymous block.  Parameters are named (":name",
// ":1"), case-insensitive, and a name may appear several times.
class FISCAL_SQL_API Statement {
public:
    virtual ~Statement();

    // Names of the parameters, upper case, in order of first appearance.
    virtual QStringList parameterNames() const = 0;
    // Binds by name (with or without the colon).  QVariant() or an empty
    // text binds null.  Numbers, texts, QDateTime/QDate and QByteArray.
    virtual void bind(const QString &name, const QVariant &value) = 0;
    virtual void clearBindings() = 0;

    // True when the statement yields rows (a query).
    virtual bool isQuery() const = 0;
    // Runs the statement on the first call and moves to the next row;
    // false at the end.  For a statement without rows, runs it and
    // returns false.
    virtual bool next() = 0;
    // Runs the statement to its end; returns the number of rows affected
    // (0 for a query or a block).
    virtual int execute() = 0;
    // Returns to the state before the first next(); bindings are kept.
    virtual void reset() = 0;

    virtual int columnCount() const = 0;
    virtual ColumnInfo column(int index) const = 0;
    // The value of a column in the current row: QVariant() for null,
    // qlonglong or double for numbers, QString, QDateTime, QByteArray.
    virtual QVariant value(int index) const = 0;
    // The same value as a Cell; what value() gives unless an engine reads
    // its cells more cheaply.
    virtual void cell(int index, Cell &out) const;
    virtual int rowsAffected() const = 0;
};

class FISCAL_SQL_API Session {
public:
    virtual ~Session();

    // Prepares exactly one statement or one anonymous block.
    virtual std::unique_ptr<Statement> prepare(const QString &sqlText) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // The opaque handle that crosses a C boundary (host -> module).
    void *handle() { return this; }
    // Returns the session of a handle; throws ORA-03114 for anything that is
    // not a live session.
    static Session *fromHandle(void *handle);

protected:
    Session();
};

// Opens a session of the engine on a server (for the embedded engine, an
// existing database file) with the process's stored code.  A module that
// opens a connection of its own goes through here, not through the
// embedded engine's header.  Throws sql::Error when it cannot connect.
FISCAL_SQL_API std::unique_ptr<Session> openSession(const QString &serverName);

// The text of a number value (qlonglong or double) with the decimal digits
// it stands for, in plain notation and never by the process locale: "0.3",
// "-1.25", "0.00002", "100000000000000000000".
FISCAL_SQL_API QString numberText(const QVariant &number);

// Convenience: prepare, bind the (name, value) pairs, execute.
FISCAL_SQL_API int exec(Session &session, const QString &sqlText, const QVariantMap &params = {});
// Convenience: first column of the first row, or QVariant() without rows.
FISCAL_SQL_API QVariant scalar(Session &session, const QString &sqlText,
                               const QVariantMap &params = {});

} // namespace sql
