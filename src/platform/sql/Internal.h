// Pieces shared by the embedded engine's sources.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_value;
struct sqlite3_context;
struct sqlite3_stmt;

namespace sql::detail {

// What the Oracle functions need of the session they run in.
class SessionCore {
public:
    virtual ~SessionCore() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 nextVal(const QString &sequence) = 0;
    virtual qint64 currVal(const QString &sequence) = 0;
};

void registerOracleFunctions(sqlite3 *db, SessionCore *core);

// Dates travel as 'YYYY-MM-DD HH:MM:SS' text.
extern const QString kDateFormat;
bool looksLikeDate(const QString &text);
QString dateText(const QDateTime &dt);
QDateTime parseStoredDate(const QString &text);

// Oracle's text form of a number (0.5 -> ".5").
QString oracleNumberText(const QVariant &number);

QVariant valueOf(sqlite3_value *v);
void setResult(sqlite3_context *ctx, const QVariant &value);
void bindValue(sqlite3_stmt *st, int index, const QVariant &value);
void setError(sqlite3_context *ctx, int code, const QString &message);

} // namespace sql::detail
