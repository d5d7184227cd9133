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
    // The value of a sequence in the current row of a statement that names
    // its NEXTVAL: reference `ref` seen again means a new row.
    virtual qint64 rowSequenceValue(const QString &sequence, qint64 statement, int ref) = 0;
    // Longest text a function may build, in bytes: 4,000 in SQL, 32,767
    // while a block evaluates its own expressions.
    virtual int textLimit() const = 0;
    // NLS_DATE_LANGUAGE: "ENGLISH", "PORTUGUESE" or "SPANISH".
    virtual QString dateLanguage() const = 0;
    // NLS_NUMERIC_CHARACTERS: decimal character, then group character.
    virtual QString numericCharacters() const = 0;
    // Declared NUMBER(p,s) rule of a table's column for stored values;
    // column "#n" is the n-th column (from 1).
    struct ColumnRule {
        bool number = false;
        bool scaled = false; // NUMBER(p[,s]) or INTEGER: round to scale
        int scale = 0;
    };
    virtual ColumnRule columnRule(const QString &table, const QString &column) = 0;
};

void registerOracleFunctions(sqlite3 *db, SessionCore *core);

// A value written into a NUMBER column whose rule is known when the
// statement is translated: "__ora_store_s<k>"(value) for scale k (0 up to
// kStoreScales - 1), "__ora_store_n"(value) without a scale.  The scale is
// in the function's name, so the statement carries no constant for SQLite
// to code; other scales take "__ora_store"(value, scale).
inline constexpr int kStoreScales = 39;

// What a NUMBER column with the rule stores of a bound value, as the store
// functions give it; throws ORA-01722 for text that is no number.
QVariant storedNumber(const QVariant &value, const SessionCore::ColumnRule &rule);

// The session's text order (NLS_SORT), read by the collation at each
// comparison: ORDER BY terms are translated with COLLATE "ORA_NLS".
inline constexpr int kSortBinary = 0;
inline constexpr int kSortWestEuropean = 1;
inline constexpr int kSortSpanish = 2;
inline constexpr const char *kLinguisticCollation = "ORA_NLS";
// The sort an NLS_SORT or NLS_LANGUAGE value names; -1 for none known.
int sortOfName(const QString &name);
void registerLinguisticSort(sqlite3 *db, const int *sort);

// Dates travel as 'YYYY-MM-DD HH:MM:SS' text.
extern const QString kDateFormat;
bool looksLikeDate(const QString &text);
QString dateText(const QDateTime &dt);
QDateTime parseStoredDate(const QString &text);
// The julian day and milliseconds of the day of stored date text (UTF-8),
// without a time zone; false when parseStoredDate would not give a valid
// date-time.
bool storedDateParts(const char *text, qsizetype size, qint32 *day, qint32 *msecs);

// Oracle's text form of a number (0.5 -> ".5").
QString oracleNumberText(const QVariant &number);

QVariant valueOf(sqlite3_value *v);
void setResult(sqlite3_context *ctx, const QVariant &value);
void bindValue(sqlite3_stmt *st, int index, const QVariant &value);
void setError(sqlite3_context *ctx, int code, const QString &message) noexcept;
// Inside a catch block: the exception in flight as the function's error
// (an engine error with its code, anything else as ORA-00600).
void setCurrentError(sqlite3_context *ctx) noexcept;

} // namespace sql::detail
