// Oracle's built-in functions with Oracle's meaning, registered on every
// connection of the embedded engine.
#include "Engine.h"
#include "Internal.h"
#include "Numbers.h"

#include <QTimeZone>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace sql::detail {

// Implements Oracle's SQL functions, operators and aggregates as SQLite callbacks, installed by
// registerOracleFunctions. A call enters through guardedCall or guardedFinal, which turn a C++
// exception into an SQLite error. The function reads its arguments with helpers such as textOf,
// numberArg and dateArg, and a result helper applies the rules on nulls, lengths and number
// storage. Numbers are computed in Decimal; dates live in the database as text in the layout
// below, so a pattern test decides whether a text is a date. Session settings come from the
// SessionCore passed as user data, except in fnStoreScale, whose user data is a scale.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Tests the shape only: 9 in the pattern stands for an ASCII digit and other characters must match
// exactly. "2024-13-45" passes, so a caller that needs a real date must still check validity, as
// parseStoredDate does.
bool looksLikeDate(const QString &t) {
    // YYYY-MM-DD or YYYY-MM-DD HH:MM:SS
    static const char pattern[] = "9999-99-99 99:99:99";
    // The length is tested first because the loop indexes pattern by i; with at most 19 characters
    // it cannot read past the end.
    if (t.size() != 19 && t.size() != 10)
        return false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (pattern[i] == '9' ? !(c >= u'0' && c <= u'9') : c != QLatin1Char(pattern[i]))
            return false;
    }
    return true;
}

// The time is written even at midnight, so the text has 19 characters ("2024-03-05 00:00:00").
// Fixed width and the order from year to second make plain text comparison of such values
// chronological.
QString dateText(const QDateTime &dt) {
    return dt.toString(kDateFormat);
}

// Dates are wall-clock times of the server's zone.  The zone object answers
// from its own cached rules; building local times one by one through the C
// library would look the zone file up again for every value.
QDateTime parseStoredDate(const QString &t) {
    // Refusing other shapes first lets num below subtract '0' from each character without testing
    // it again.
    if (!looksLikeDate(t))
        return {};
    const auto num = [&](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i)
            v = v * 10 + (t[i].unicode() - u'0');
        return v;
    };
    const QDate date(num(0, 4), num(5, 2), num(8, 2));
    const QTime time = t.size() == 19 ? QTime(num(11, 2), num(14, 2), num(17, 2)) : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return {};
    // Read once, on the first call that gets here; a later change of the system's zone is not
    // picked up by the running process.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return QDateTime(date, time, zone);
}

// Reads stored date text straight from its UTF-8 bytes, without a QString or a QDateTime, into a
// Julian day and the milliseconds since midnight. The outputs are written after the last check, so
// on false they keep what the caller had in them.
bool storedDateParts(const char *t, qsizetype size, qint32 *day, qint32 *msecs) {
    static const char pattern[] = "9999-99-99 99:99:99";
    if (size != 19 && size != 10)
        return false;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = t[i];
        if (pattern[i] == '9' ? !(c >= '0' && c <= '9') : c != pattern[i])
            return false;
    }
    const auto num = [&](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i)
            v = v * 10 + (t[i] - '0');
        return v;
    };
    const QDate date(num(0, 4), num(5, 2), num(8, 2));
    int h = 0, m = 0, s = 0;
    if (size == 19) {
        h = num(11, 2);
        m = num(14, 2);
        s = num(17, 2);
    }
    // QDate judges the calendar part, such as 29 February; the time is tested by hand because no
    // QTime is built. Negative values cannot occur, as the pattern admits digits only.
    if (!date.isValid() || h > 23 || m > 59 || s > 59)
        return false;
    *day = qint32(date.toJulianDay());
    *msecs = ((h * 60 + m) * 60 + s) * 1000;
    return true;
}

QString oracleNumberText(const QVariant &v) {
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return QString::number(v.toLongLong());
    const double d = v.toDouble();
    // Infinities and NaN stand for no decimal, so they get Qt's own text and do not reach
    // decimalOf.
    if (!std::isfinite(d))
        return QString::number(d);
    return decimalText(decimalOf(d));
}

// The way back from setResult: text in the stored date layout becomes a QDateTime whatever the
// column was declared as. Text and bytes are copied into Qt objects, so the result does not depend
// on the lifetime of the sqlite3_value.
QVariant valueOf(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                            sqlite3_value_bytes(v));
        if (looksLikeDate(s))
            return QVariant(parseStoredDate(s));
        return QVariant(s);
    }
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return {};
    }
}

namespace {

// A text result of n bytes followed by a zero byte.  Without a zero byte
// inside, SQLite is told the text is terminated, so that reading it as text
// later (another function's argument) does not copy it again to add one.
void resultUtf8(sqlite3_context *ctx, const char *z, qsizetype n,
                void (*destructor)(void *) = SQLITE_TRANSIENT) {
    // With -1 SQLite measures the text up to its first zero byte. That is right only if z[n] is
    // zero, which the caller must ensure, and none comes earlier. For the bytes 'A', 0, 'B' the
    // length 3 is passed, since -1 would cut the text to 'A'.
    const bool terminated = std::memchr(z, 0, size_t(n)) == nullptr;
    sqlite3_result_text(ctx, z, terminated ? -1 : int(n), destructor);
}

// Makes no length check; resultBuilt is the variant that enforces the session's limit.
void resultText(sqlite3_context *ctx, const QString &s) {
    if (s.isEmpty()) {
        sqlite3_result_null(ctx); // Oracle: the empty text is null
        return;
    }
    const QByteArray u = s.toUtf8();
    resultUtf8(ctx, u.constData(), u.size());
}

} // namespace

namespace {

// Hands a value to an SQLite sink (a function result or a statement
// parameter) in the storage class Oracle's meaning asks for: empty text and
// empty bytes are null, dates travel as text.
template <typename Sink> void storeValue(const QVariant &v, Sink &&sink) {
    // An invalid QVariant and a typed null both become SQL NULL, so the cases below deal with real
    // values.
    if (!v.isValid() || v.isNull())
        return sink.null();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sink.integer(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return sink.integer(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sink.real(v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return b.isEmpty() ? sink.null() : sink.blob(b);
    }
    default:
        break;
    }
    // A QDate gets midnight so that it takes the same 19-character form as a QDateTime. An invalid
    // date leaves s empty and so ends as null.
    QString s;
    if (v.typeId() == QMetaType::QDateTime)
        s = v.toDateTime().isValid() ? dateText(v.toDateTime()) : QString();
    else if (v.typeId() == QMetaType::QDate)
        s = v.toDate().isValid() ? dateText(QDateTime(v.toDate(), QTime(0, 0))) : QString();
    else
        s = v.toString();
    if (s.isEmpty())
        return sink.null();
    sink.text(s.toUtf8());
}

} // namespace

// Wraps the context in a sink for storeValue. The five methods of the sink are the interface that
// template expects; bindValue and storedNumber supply the same five.
void setResult(sqlite3_context *ctx, const QVariant &v) {
    struct {
        sqlite3_context *c;
        void null() { sqlite3_result_null(c); }
        void integer(qint64 n) { sqlite3_result_int64(c, n); }
        void real(double d) { sqlite3_result_double(c, d); }
        void blob(const QByteArray &b) {
            sqlite3_result_blob(c, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        void text(const QByteArray &u) { resultUtf8(c, u.constData(), u.size()); }
    } sink{ctx};
    storeValue(v, sink);
}

// The same mapping for a statement parameter, i being SQLite's number for it, counted from 1.
// Sharing storeValue gives a bound value the storage class that a function result of the same
// QVariant would get.
void bindValue(sqlite3_stmt *st, int i, const QVariant &v) {
    struct {
        sqlite3_stmt *s;
        int i;
        void null() { sqlite3_bind_null(s, i); }
        void integer(qint64 n) { sqlite3_bind_int64(s, i, n); }
        void real(double d) { sqlite3_bind_double(s, i, d); }
        void blob(const QByteArray &b) {
            sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        // The explicit length keeps a zero byte inside the text. SQLITE_TRANSIENT is needed
        // because storeValue passes a temporary that is gone once this call returns.
        void text(const QByteArray &u) {
            sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
    } sink{st, i};
    storeValue(v, sink);
}

// Building the message allocates and may itself throw. The function is noexcept, so a throw
// leaving it would end the process; a failure here is reported as out of memory, which needs no
// text.
void setError(sqlite3_context *ctx, int code, const QString &message) noexcept {
    try {
        const QByteArray u = Error(code, message).text().toUtf8();
        sqlite3_result_error(ctx, u.constData(), int(u.size()));
    } catch (...) {
        sqlite3_result_error_nomem(ctx);
    }
}

// Must be called from inside a catch block: the bare throw raises the current exception again so
// that it can be sorted by type, and with none active it would terminate the process.
void setCurrentError(sqlite3_context *ctx) noexcept {
    try {
        throw;
    } catch (const Error &e) {
        setError(ctx, e.code(), e.message());
    } catch (const std::bad_alloc &) {
        // Caught ahead of std::exception, its base class, whose handler would try to build a
        // message while memory is short.
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception &e) {
        setError(ctx, 600, QString::fromUtf8(e.what()));
    } catch (...) {
        setError(ctx, 600, QStringLiteral("internal error code, arguments: [unknown]"));
    }
}

namespace {

bool isNull(sqlite3_value *v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

bool isNumber(sqlite3_value *v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// Subtype of an exact intermediate result: arithmetic nested in arithmetic
// hands its decimal on whole (16 bytes) instead of the nearest double.
constexpr unsigned kExactSubtype = 'D';

// Recognises a Decimal handed on by resultExact. An ordinary 16-byte blob lacks the subtype and so
// stays a blob. On false out is untouched, and the 0 its callers start with remains.
bool exactValue(sqlite3_value *v, Decimal *out) {
    if (sqlite3_value_type(v) != SQLITE_BLOB || sqlite3_value_subtype(v) != kExactSubtype ||
        sqlite3_value_bytes(v) != int(sizeof(Decimal)))
        return false;
    // Copied byte by byte because the blob's address need not have the alignment a Decimal
    // requires.
    std::memcpy(out, sqlite3_value_blob(v), sizeof(Decimal));
    return true;
}

// Text of any value as Oracle converts it implicitly.
QString textOf(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return decimalText(decimalOf(sqlite3_value_double(v)));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    case SQLITE_BLOB: {
        Decimal d = 0;
        if (exactValue(v, &d))
            return decimalText(d);
        // Ordinary bytes read as upper-case hexadecimal, two digits each: the bytes 0A FF give
        // "0AFF".
        return QString::fromLatin1(
            QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v))
                .toHex()
                .toUpper());
    }
    // Null gives an empty string, which looks like empty text; a function for which the difference
    // matters tests isNull first.
    default:
        return {};
    }
}

// A number from a value; text must be a valid number (ORA-01722 otherwise).
Decimal numberOf(sqlite3_value *v, bool *ok) {
    *ok = true;
    // Null has no number: it reaches the default branch, exactValue fails and ok becomes false. A
    // function that wants null in, null out must test for it before calling numberArg, or the
    // result is ORA-01722.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return decimalOf(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return decimalOf(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const auto d = parseNumber(textOf(v));
        *ok = d.has_value();
        return d.value_or(Decimal(0));
    }
    default: {
        Decimal d = 0;
        *ok = exactValue(v, &d);
        return d;
    }
    }
}

[[noreturn]] void invalidNumber() {
    throw Error(1722, QStringLiteral("invalid number"));
}

// A number argument; text that is not a number is ORA-01722.
Decimal numberArg(sqlite3_value *v) {
    bool ok = false;
    const Decimal d = numberOf(v, &ok);
    if (!ok)
        invalidNumber();
    return d;
}

// A number as SQLite keeps it: a whole number that fits as an integer,
// any other as the double nearest to it.
void resultNumber(sqlite3_context *ctx, Decimal d) {
    // The range check comes first: a value too small for NUMBER becomes 0 and is then stored as
    // the integer 0, and one too large throws before a result is set. 6 / 3 is stored as the
    // integer 2, while 2.5 goes out as a double.
    d = checked(d);
    if (const auto n = exactInteger(d))
        sqlite3_result_int64(ctx, *n);
    else
        sqlite3_result_double(ctx, toDouble(d));
}

// An intermediate result for the arithmetic around it: integers as they
// are, other numbers whole.
void resultExact(sqlite3_context *ctx, Decimal d) {
    d = checked(d);
    // An SQLite integer is exact already and needs no wrapping. The blob used for other values has
    // a meaning only to exactValue, so a result that may reach a row must go through resultNumber
    // instead.
    if (const auto n = exactInteger(d))
        return sqlite3_result_int64(ctx, *n);
    sqlite3_result_blob(ctx, &d, int(sizeof d), SQLITE_TRANSIENT);
    sqlite3_result_subtype(ctx, kExactSubtype);
}

// Valid only in functions registered with the SessionCore as user data. In fnStoreScale the same
// pointer carries a scale, so core must not be called there.
SessionCore *core(sqlite3_context *ctx) {
    return static_cast<SessionCore *>(sqlite3_user_data(ctx));
}

// Compares two values as Oracle does for DECODE, GREATEST and LEAST:
// numbers as numbers, otherwise as text.
int compareValues(sqlite3_value *a, sqlite3_value *b) {
    // Both values are exact here, so comparing them directly gives the same answer as the decimals
    // would, without two conversions.
    if (sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER) {
        const sqlite3_int64 x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One numeric side is enough to compare by value: 10 and '10.0' are equal. Two texts skip this
    // step, so '9' sorts after '10'. If the text is not a number, as in 10 against 'abc', no error
    // is raised and both are compared as text.
    if (isNumber(a) || isNumber(b)) {
        bool oka = false, okb = false;
        const Decimal x = numberOf(a, &oka), y = numberOf(b, &okb);
        if (oka && okb)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Compares UTF-16 code units, independent of the locale. Stored dates come this way too, and
    // their fixed layout makes that order chronological.
    return QString::compare(textOf(a), textOf(b));
}

// ---- texts a function builds ---------------------------------------------------

[[noreturn]] void textTooLong() {
    throw Error(1489, QStringLiteral("result of string concatenation is too long"));
}

// Refuses a text of more characters than the session's limit before it is built.
void checkLength(sqlite3_context *ctx, qint64 chars) {
    // The limit is in bytes but is compared with UTF-16 units. Each unit takes at least one byte
    // in UTF-8, so a text refused here would fail the byte check as well.
    if (chars > core(ctx)->textLimit())
        textTooLong();
}

// A text built by a function: never longer than the session's limit in bytes.
void resultBuilt(sqlite3_context *ctx, const QString &s) {
    checkLength(ctx, s.size());
    const QByteArray u = s.toUtf8();
    // The byte count can pass the limit where the character count did not: with a limit of 4000,
    // 3000 times 'ç' is 3000 characters but 6000 bytes.
    if (u.size() > core(ctx)->textLimit())
        textTooLong();
    if (u.isEmpty())
        return sqlite3_result_null(ctx);
    resultUtf8(ctx, u.constData(), u.size());
}

// ---- dates -------------------------------------------------------------------

// A date as seconds from the start of the Julian day count: Oracle's DATE
// has no zone, so arithmetic runs on the wall-clock value.
bool dateSeconds(sqlite3_value *v, qint64 *secs) {
    // Works on SQLite's bytes directly, because operandOf tries a text operand as a date before
    // anything else. secs is written only on success.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const int n = sqlite3_value_bytes(v);
    if (n != 19 && n != 10)
        return false;
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    static const char pattern[] = "9999-99-99 99:99:99";
    for (int i = 0; i < n; ++i)
        if (pattern[i] == '9' ? !(p[i] >= '0' && p[i] <= '9') : p[i] != pattern[i])
            return false;
    const auto num = [&](int from, int len) {
        int x = 0;
        for (int i = from; i < from + len; ++i)
            x = x * 10 + (p[i] - '0');
        return x;
    };
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    if (!d.isValid())
        return false;
    // Ten characters leave the time at midnight. The product needs 64 bits: 2024-01-01 is day
    // 2460311, which is 212,570,870,400 seconds.
    qint64 s = d.toJulianDay() * 86400;
    if (n == 19)
        s += num(11, 2) * 3600 + num(14, 2) * 60 + num(17, 2);
    *secs = s;
    return true;
}

void resultDateSeconds(sqlite3_context *ctx, qint64 secs) {
    // C++ division cuts toward zero, so a negative value is floored by hand to keep rest within 0
    // to 86399. For -1 the day is -((1 + 86399) / 86400) = -1 and rest is 86399.
    const qint64 day = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    const qint64 rest = secs - day * 86400;
    const QDate d = QDate::fromJulianDay(day);
    // Also guards the fixed length of 19 passed below: for years 1 to 9999, %04d writes exactly
    // four digits.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        throw Error(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not "
                                         "be 0"));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                  int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
    resultUtf8(ctx, buf, 19);
}

[[noreturn]] void dateNotAllowed() {
    throw Error(932, QStringLiteral("inconsistent datatypes: expected NUMBER got DATE"));
}

// ---- arithmetic ----------------------------------------------------------------

// An operand of arithmetic: null, a number or a date.
struct Operand {
    // Tells which field holds the value: i for Int, d for Real, secs for Date. The others keep
    // their zero, so code that wants a number asks valueOf and does not read a field by itself.
    enum { Null, Int, Real, Date } kind = Null;
    qint64 i = 0;
    Decimal d = 0;
    qint64 secs = 0;
};

// Text is tried as a date before it is tried as a number: '2024-01-31' takes part in date
// arithmetic, '12.5' becomes a Real, and other text is ORA-01722. A blob is accepted only as the
// exact result of nested arithmetic.
Operand operandOf(sqlite3_value *v) {
    Operand o;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return o;
    case SQLITE_INTEGER:
        o.kind = Operand::Int;
        o.i = sqlite3_value_int64(v);
        return o;
    case SQLITE_FLOAT:
        o.kind = Operand::Real;
        o.d = decimalOf(sqlite3_value_double(v));
        return o;
    case SQLITE_TEXT:
        if (dateSeconds(v, &o.secs)) {
            o.kind = Operand::Date;
            return o;
        }
        o.kind = Operand::Real;
        o.d = numberArg(v);
        return o;
    default:
        if (exactValue(v, &o.d)) {
            o.kind = Operand::Real;
            return o;
        }
        throw Error(932, QStringLiteral("inconsistent datatypes: expected NUMBER got BLOB"));
    }
}

// Meant for Int and Real. A Null or Date operand would come out as 0, so combine deals with those
// kinds before it gets here.
Decimal valueOf(const Operand &o) {
    return o.kind == Operand::Int ? decimalOf(o.i) : o.d;
}

// Seconds in a number of days (fractions are hours, minutes and seconds).
qint64 daySeconds(const Operand &o) {
    // Rounding repairs quotients that do not end: 1/24 is kept to 34 digits, so times 86400 it
    // lands a hair off 3600, and rounding makes it exactly one hour.
    const Decimal s = roundDecimal(valueOf(o) * Decimal(86400), 0);
    // The bound, about 12,700 years, is wider than any shift between two valid dates and keeps the
    // value within 64 bits, so exactInteger has a result to dereference. Written as a negated
    // range test, it also refuses NaN, for which both comparisons are false.
    if (!(s < Decimal(400000000000LL) && s > Decimal(-400000000000LL)))
        throw Error(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not "
                                         "be 0"));
    return *exactInteger(s);
}

enum class Arith { Add, Sub, Mul, Div };

// One step of Oracle's arithmetic: exact decimals (integers while they fit),
// dates plus or minus days, date minus date in days.
Operand combine(Arith op, const Operand &a, const Operand &b) {
    Operand r;
    // Null wins over the type rules: a date times null is null, not an error.
    if (a.kind == Operand::Null || b.kind == Operand::Null)
        return r;
    if (a.kind == Operand::Date || b.kind == Operand::Date) {
        // Addition works in either order, so the days come from whichever side is not the date.
        // 2024-01-31 plus 1.5 adds 129600 seconds and gives 2024-02-01 12:00:00.
        if (op == Arith::Add) {
            if (a.kind == Operand::Date && b.kind == Operand::Date)
                throw Error(975, QStringLiteral("date + date not allowed"));
            r.kind = Operand::Date;
            r.secs = a.kind == Operand::Date ? a.secs + daySeconds(b) : b.secs + daySeconds(a);
            return r;
        }
        if (op != Arith::Sub)
            dateNotAllowed();
        if (a.kind != Operand::Date)
            throw Error(932, QStringLiteral("inconsistent datatypes: expected DATE got DATE"));
        if (b.kind == Operand::Date) {
            r.kind = Operand::Real;
            // Seconds become days: noon minus the midnight before it is 43200 / 86400 = 0.5.
            r.d = decimalOf(qint64(a.secs - b.secs)) / Decimal(86400);
            return r;
        }
        r.kind = Operand::Date;
        r.secs = a.secs - daySeconds(b);
        return r;
    }
    // Integer pairs stay in 64-bit arithmetic. Division is left out because its result may have a
    // fraction: 7 / 2 has to be 3.5.
    if (a.kind == Operand::Int && b.kind == Operand::Int && op != Arith::Div) {
        qint64 v = 0;
        const bool over = op == Arith::Add   ? __builtin_add_overflow(a.i, b.i, &v)
                          : op == Arith::Sub ? __builtin_sub_overflow(a.i, b.i, &v)
                                             : __builtin_mul_overflow(a.i, b.i, &v);
        // On overflow v is dropped and the decimals below take over: 9223372036854775807 + 1
        // becomes 9223372036854775808, which 34 digits hold exactly.
        if (!over) {
            r.kind = Operand::Int;
            r.i = v;
            return r;
        }
    }
    // Each double is read as the decimal it stands for, so 0.1 + 0.2 is exactly 0.3, where binary
    // addition gives 0.30000000000000004.
    const Decimal x = valueOf(a), y = valueOf(b);
    r.kind = Operand::Real;
    switch (op) {
    case Arith::Add:
        r.d = x + y;
        break;
    case Arith::Sub:
        r.d = x - y;
        break;
    case Arith::Mul:
        r.d = x * y;
        break;
    case Arith::Div:
        // Tested before dividing, because floating point would deliver an infinity or NaN and
        // raise no error.
        if (y == Decimal(0))
            throw Error(1476, QStringLiteral("divisor is equal to zero"));
        r.d = x / y;
        break;
    }
    // The range is checked after each step, so a result beyond NUMBER's range stops the expression
    // here even if a later operator would bring it back.
    r.d = checked(r.d);
    return r;
}

// exact matters for Real alone, as the other kinds have a single form. When it is set, the
// receiver must be able to read the tagged blob through exactValue.
void resultOperand(sqlite3_context *ctx, const Operand &r, bool exact) {
    switch (r.kind) {
    case Operand::Null:
        return sqlite3_result_null(ctx);
    case Operand::Int:
        return sqlite3_result_int64(ctx, r.i);
    case Operand::Date:
        return resultDateSeconds(ctx, r.secs);
    case Operand::Real:
        return exact ? resultExact(ctx, r.d) : resultNumber(ctx, r.d);
    }
}

// "__ora_add"(a, b) and the rest; the "x" forms (exact) feed arithmetic
// around them.
template <Arith op, bool exact> void fnArith(sqlite3_context *ctx, int, sqlite3_value **argv) {
    resultOperand(ctx, combine(op, operandOf(argv[0]), operandOf(argv[1])), exact);
}

// "__ora_chain"('+-+', a, b, c, d): operators of one precedence applied from
// left to right, so a long flat sum is one call instead of a deep nest.
template <bool exact> void fnChain(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    const QByteArray ops(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                         sqlite3_value_bytes(argv[0]));
    // There is one operator fewer than operands: four operands make argc 5 and need three
    // operators. The test also keeps ops[k - 2] within bounds in the loop.
    if (argc < 3 || ops.size() != argc - 2)
        throw Error(909, QStringLiteral("invalid number of arguments"));
    // The running value stays an Operand between steps, so nothing is rounded to a double on the
    // way. Its kind may change: in date - date + 1 the first step gives a Real number of days and
    // the second a plain sum.
    Operand r = operandOf(argv[1]);
    for (int k = 2; k < argc; ++k) {
        const char c = ops[k - 2];
        const Arith op = c == '+'   ? Arith::Add
                         : c == '-' ? Arith::Sub
                         : c == '*' ? Arith::Mul
                                    : Arith::Div;
        const Operand b = operandOf(argv[k]);
        r = combine(op, r, b);
    }
    resultOperand(ctx, r, exact);
}

void fnNeg(sqlite3_context *ctx, int, sqlite3_value **argv) {
    const Operand a = operandOf(argv[0]);
    switch (a.kind) {
    case Operand::Null:
        return sqlite3_result_null(ctx);
    case Operand::Date:
        dateNotAllowed();
    case Operand::Int:
        // The lowest 64-bit integer has no positive counterpart, and negating it in qint64 is
        // undefined. It goes through Decimal and comes out as the double 9223372036854775808.
        if (a.i != std::numeric_limits<qint64>::min())
            return sqlite3_result_int64(ctx, -a.i);
        return resultNumber(ctx, -decimalOf(a.i));
    case Operand::Real:
        return resultNumber(ctx, -a.d);
    }
}

// A value compared with a number: text converts to a number (ORA-01722).
void fnNum(sqlite3_context *ctx, int, sqlite3_value **argv) {
    // Numbers and nulls pass unchanged. Text is replaced by its value, so '007' compares equal to
    // 7, and an exact intermediate result is unpacked the same way.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
    case SQLITE_NULL:
        return sqlite3_result_value(ctx, argv[0]);
    default:
        return resultNumber(ctx, numberArg(argv[0]));
    }
}

// A value written into a column: NUMBER(p,s) rounds it to its scale (the
// column's CHECK then tests the precision); text must be a number.
void storeValue(sqlite3_context *ctx, sqlite3_value *v, const SessionCore::ColumnRule &rule) {
    const int t = sqlite3_value_type(v);
    // Values that need no rounding skip the conversion: nulls, blobs, columns that are not
    // numbers, and integers at a scale of 0 or more. A negative scale does change integers: 1250
    // at scale -2 becomes 1300.
    if (!rule.number || t == SQLITE_NULL || t == SQLITE_BLOB ||
        (t == SQLITE_INTEGER && rule.scale >= 0))
        return sqlite3_result_value(ctx, v);
    const Decimal d = numberArg(v);
    // Text is normalised even without a scale: '12.0' is stored as the integer 12.
    resultNumber(ctx, rule.scaled ? roundDecimal(d, rule.scale) : d);
}

// "__ora_store"(value, 'TABLE', 'COLUMN'): the column's rule looked up once
// per statement.
void fnStore(sqlite3_context *ctx, int, sqlite3_value **argv) {
    using Rule = SessionCore::ColumnRule;
    // A copy and not a pointer into the cache, because SQLite may discard auxiliary data at any
    // time, even during sqlite3_set_auxdata itself.
    Rule rule;
    // The rule is attached to argument 2, the column name. SQLite can keep such data from row to
    // row while that argument is a constant of the statement; when it has been dropped, the lookup
    // simply runs again.
    if (const auto *saved = static_cast<const Rule *>(sqlite3_get_auxdata(ctx, 2))) {
        rule = *saved;
    } else {
        rule = core(ctx)->columnRule(textOf(argv[1]), textOf(argv[2]));
        // SQLite owns the new Rule from here on and frees it through the lambda.
        sqlite3_set_auxdata(ctx, 2, new Rule(rule), [](void *p) { delete static_cast<Rule *>(p); });
    }
    storeValue(ctx, argv[0], rule);
}

// "__ora_store"(value, scale): a number column's rule given by the
// statement; scale null for a NUMBER without one.
void fnStoreNumber(sqlite3_context *ctx, int, sqlite3_value **argv) {
    SessionCore::ColumnRule rule;
    rule.number = true;
    // A null scale gives scaled = false with scale 0: integers then pass straight through
    // storeValue and other numbers keep their fraction.
    rule.scaled = sqlite3_value_type(argv[1]) != SQLITE_NULL;
    rule.scale = rule.scaled ? sqlite3_value_int(argv[1]) : 0;
    storeValue(ctx, argv[0], rule);
}

// "__ora_store_s<k>" and "__ora_store_n": the scale is the function's own
// (its user data; -1 for none).
void fnStoreScale(sqlite3_context *ctx, int, sqlite3_value **argv) {
    // The pointer is the number itself, put there by registerOracleFunctions, and is not
    // dereferenced. Scale 0 arrives as a null pointer, so null is a valid value here.
    const auto k = reinterpret_cast<std::intptr_t>(sqlite3_user_data(ctx));
    SessionCore::ColumnRule rule;
    rule.number = true;
    rule.scaled = k >= 0;
    rule.scale = k >= 0 ? int(k) : 0;
    storeValue(ctx, argv[0], rule);
}

// ---- date formats ----------------------------------------------------------

// Oracle's defaults for what a format leaves out: the current year and
// month, the first day, midnight.
struct DateParts {
    // The 1s for year and month are only starting values; parseDate puts today's year and month
    // over them before it reads the text.
    int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    // Kept apart from h because the marker may stand before or after the hour; parseDate joins
    // them once the whole text is read.
    bool pm = false, hour12 = false;
    // -1 marks an element the text did not supply, here and in the two fields below. 0 cannot
    // serve, since it can be read from the input.
    int dayOfYear = -1;    // DDD
    qint64 julian = -1;    // J
    int secondsOfDay = -1; // SSSSS
};

[[noreturn]] void formatNotRecognized() {
    throw Error(1821, QStringLiteral("date format not recognized"));
}

// One element of a date format: its name in upper case (or "'" and the
// literal text) and the text as written (for the case of month names).
struct FormatElement {
    QString name;
    QString written;
};

// Splits an Oracle date format into elements and literals.
QList<FormatElement> formatElements(const QString &fmt) {
    // Longest first, so that "DDD" is not read as "DD" and "D".
    static const char *elems[] = {
        "SYYYY", "SSSSS", "MONTH", "YYYY", "RRRR", "IYYY", "HH24", "HH12", "DDSP", "YYY", "MON",
        "DAY",   "DDD",   "YY",    "RR",   "MM",   "DD",   "DY",   "HH",   "MI",   "SS",  "AM",
        "PM",    "FM",    "FX",    "WW",   "IW",   "CC",   "Q",    "J",    "D",    "W",   "Y"};
    QList<FormatElement> out;
    const QString up = fmt.toUpper();
    int i = 0;
    // "DD/MM" becomes DD, '/ and MM. The leading quote marks a literal, so a quoted letter Q
    // cannot be confused with the element Q.
    while (i < up.size()) {
        bool found = false;
        for (const char *e : elems) {
            const QLatin1String el(e);
            if (QStringView(up).mid(i, el.size()) == el) {
                // Matching uses the upper-case copy, but the spelling is taken from fmt, because
                // nameInCase later has to tell "Mon" from "MON".
                out.append({QString(el), fmt.mid(i, el.size())});
                i += int(el.size());
                found = true;
                break;
            }
        }
        if (!found) {
            if (up[i] == u'"') {
                // A quoted part is taken whole, so a D inside it is not read as an element.
                // Without a closing quote the rest of the format is literal text.
                const int close = int(up.indexOf(u'"', i + 1));
                const int stop = close < 0 ? int(up.size()) : close;
                out.append({u'\'' + fmt.mid(i + 1, stop - i - 1), QString()});
                i = stop + 1;
            } else if (up[i].isLetterOrNumber()) {
                // An element the engine does not know is an error, never
                // letters in the result.
                formatNotRecognized();
            } else {
                out.append({u'\'' + QString(fmt[i]), QString()});
                ++i;
            }
        }
    }
    return out;
}

// Names are upper-case UTF-8; nameInCase lowers them where the format asks for it. The month
// arrays are indexed by month - 1, the day arrays by dayOfWeek - 1.
struct DateNames {
    const char *months[12];
    const char *monthsShort[12];
    const char *days[7]; // Monday first, as QDate::dayOfWeek
    const char *daysShort[7];
};

// An unknown language falls back to English without an error. The tables are static, so the
// returned reference stays valid.
const DateNames &dateNames(const QString &language) {
    static const DateNames english{
        {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
         "OCTOBER", "NOVEMBER", "DECEMBER"},
        {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
        {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"},
        {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}};
    static const DateNames portuguese{
        {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO",
         "OUTUBRO", "NOVEMBRO", "DEZEMBRO"},
        {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
        {"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO",
         "DOMINGO"},
        {"SEG", "TER", "QUA", "QUI", "SEX", "SÁB", "DOM"}};
    static const DateNames spanish{
        {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
         "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"},
        {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"},
        {"LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO", "DOMINGO"},
        {"LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB", "DOM"}};
    if (language == QLatin1String("PORTUGUESE"))
        return portuguese;
    if (language == QLatin1String("SPANISH"))
        return spanish;
    return english;
}

// A name in the case of the element as written: "MON" JAN, "Mon" Jan, "mon" jan.
QString nameInCase(const char *name, const QString &written, int padTo) {
    QString n = QString::fromUtf8(name);
    if (written.size() >= 2 && written[0].isLower())
        n = n.toLower();
    else if (written.size() >= 2 && written[1].isLower())
        n = n.left(1) + n.mid(1).toLower();
    // Pads by characters, not bytes, as n is already decoded. For MONTH in English "MAY" becomes
    // nine characters wide, the length of SEPTEMBER; a padTo of 0 adds nothing.
    if (n.size() < padTo)
        n += QString(padTo - n.size(), u' ');
    return n;
}

// Counts characters after decoding, since MARÇO has five characters but six bytes. The widest name
// sets the width of MONTH and DAY in formatDate, for example 13 for SEGUNDA-FEIRA.
int longest(const char *const *names, int count) {
    int m = 0;
    for (int k = 0; k < count; ++k)
        m = std::max(m, int(QString::fromUtf8(names[k]).size()));
    return m;
}

// Walks the elements of the format with one cursor, i, into the text and collects the fields in p.
// Ranges are checked after the whole text is read, since an hour and its AM or PM marker can come
// in either order. What the format omits keeps its default: "10:30" with HH24:MI gives 10:30 on
// the first day of the current month.
QDateTime parseDate(const QString &text, const QString &fmt, const QString &language,
                    const QDate &today) {
    DateParts p;
    p.y = today.year();
    p.mo = today.month();
    int i = 0;
    const QList<FormatElement> elems = formatElements(fmt);
    const DateNames &names = dateNames(language);
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == u' ')
            ++i;
    };
    // Takes up to maxLen digits and accepts fewer, so DD reads the 5 of "5/3/2024", while the
    // limit lets YYYYMMDD split "20240305" into 2024, 03 and 05. Finding no digit is an error, so
    // a numeric element cannot be passed over silently.
    auto digits = [&](int maxLen) -> int {
        skipBlanks();
        const int start = i;
        while (i < text.size() && i - start < maxLen && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        if (i == start)
            throw Error(1858, QStringLiteral("a non-numeric character was found where a numeric "
                                             "was expected"));
        return text.mid(start, i - start).toInt();
    };
    // Returns 1 to 12 for the first name the text continues with, ignoring case. The caller picks
    // the list, so MONTH accepts full names and MON short ones.
    auto monthName = [&](const char *const *list) {
        skipBlanks();
        for (int m = 0; m < 12; ++m) {
            const QString n = QString::fromUtf8(list[m]);
            if (text.mid(i, n.size()).compare(n, Qt::CaseInsensitive) == 0) {
                i += int(n.size());
                return m + 1;
            }
        }
        throw Error(1843, QStringLiteral("not a valid month"));
    };
    for (const FormatElement &fe : elems) {
        const QString &e = fe.name;
        if (e.startsWith(u'\'')) {
            if (i < text.size() && !text[i].isLetterOrNumber())
                ++i; // any separator matches a separator
            else if (i < text.size() && text.mid(i, e.size() - 1) == e.mid(1))
                i += int(e.size() - 1);
            continue;
        }
        if (e == QLatin1String("FM") || e == QLatin1String("FX"))
            continue;
        // Shorter forms keep the front of the current year: in 2024, "7" read as Y gives 2027 and
        // "019" read as YYY gives 2019.
        if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR"))
            p.y = digits(4);
        else if (e == QLatin1String("SYYYY")) {
            skipBlanks();
            if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
                if (text[i] == u'-')
                    throw Error(1841, QStringLiteral("(full) year must be between -4713 and "
                                                     "+9999, and not be 0"));
                ++i;
            }
            p.y = digits(4);
        } else if (e == QLatin1String("Y"))
            p.y = p.y / 10 * 10 + digits(1);
        else if (e == QLatin1String("YYY"))
            p.y = p.y / 1000 * 1000 + digits(3);
        else if (e == QLatin1String("DDD"))
            p.dayOfYear = digits(3);
        else if (e == QLatin1String("J"))
            p.julian = digits(7);
        else if (e == QLatin1String("SSSSS"))
            p.secondsOfDay = digits(5);
        else if (e == QLatin1String("Q") || e == QLatin1String("WW") || e == QLatin1String("IW") ||
                 e == QLatin1String("W") || e == QLatin1String("CC") ||
                 e == QLatin1String("IYYY") || e == QLatin1String("D") ||
                 e == QLatin1String("DDSP"))
            throw Error(1820, QStringLiteral("format code cannot appear in date input format"));
        else if (e == QLatin1String("YY") || e == QLatin1String("RR")) {
            // Both elements use one fixed split: 49 becomes 2049 and 50 becomes 1950.
            const int y = digits(2);
            p.y = y < 50 ? 2000 + y : 1900 + y;
        } else if (e == QLatin1String("MM"))
            p.mo = digits(2);
        else if (e == QLatin1String("MONTH"))
            p.mo = monthName(names.months);
        else if (e == QLatin1String("MON"))
            p.mo = monthName(names.monthsShort);
        else if (e == QLatin1String("DAY") || e == QLatin1String("DY")) {
            // The weekday's name is skipped without being checked against the date. The hyphen is
            // included for names such as SEGUNDA-FEIRA.
            skipBlanks();
            while (i < text.size() && (text[i].isLetter() || text[i] == u'-'))
                ++i;
        } else if (e == QLatin1String("DD"))
            p.d = digits(2);
        else if (e == QLatin1String("HH24"))
            p.h = digits(2);
        else if (e == QLatin1String("HH") || e == QLatin1String("HH12")) {
            p.h = digits(2);
            p.hour12 = true;
        } else if (e == QLatin1String("MI"))
            p.mi = digits(2);
        else if (e == QLatin1String("SS"))
            p.s = digits(2);
        else if (e == QLatin1String("AM") || e == QLatin1String("PM")) {
            skipBlanks();
            p.pm = text.mid(i, 2).toUpper() == QLatin1String("PM");
            i += 2;
        }
    }
    // Trailing blanks are forgiven; anything else left over means the format ended before the text
    // did.
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size())
        throw Error(1830, QStringLiteral("date format picture ends before converting entire "
                                         "input string"));
    if (p.y < 1 || p.y > 9999)
        throw Error(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not "
                                         "be 0"));
    if (p.mo < 1 || p.mo > 12)
        throw Error(1843, QStringLiteral("not a valid month"));
    // Folds the 12-hour clock into h before the general hour check: 12 AM is 12 % 12 = 0, 12 PM is
    // 0 + 12 = 12, and 3 PM is 15. A PM beside HH24 changes nothing, because hour12 is not set.
    if (p.hour12) {
        if (p.h < 1 || p.h > 12)
            throw Error(1849, QStringLiteral("hour must be between 1 and 12"));
        p.h = (p.h % 12) + (p.pm ? 12 : 0);
    }
    if (p.h > 23)
        throw Error(1850, QStringLiteral("hour must be between 0 and 23"));
    if (p.mi > 59)
        throw Error(1851, QStringLiteral("minutes must be between 0 and 59"));
    if (p.s > 59)
        throw Error(1852, QStringLiteral("seconds must be between 0 and 59"));
    if (p.secondsOfDay > 86399)
        throw Error(1853, QStringLiteral("seconds in day must be between 0 and 86399"));
    // Seconds of the day replace any hour, minute and second read elsewhere: 3661 gives 01:01:01.
    if (p.secondsOfDay >= 0) {
        p.h = p.secondsOfDay / 3600;
        p.mi = p.secondsOfDay / 60 % 60;
        p.s = p.secondsOfDay % 60;
    }
    const QTime time(p.h, p.mi, p.s);
    // The Julian day has priority over the day of the year, and that one over month and day. Each
    // branch returns, so the fields it does not use are ignored.
    if (p.julian >= 0) {
        const QDate day = QDate::fromJulianDay(p.julian);
        if (p.julian < 1 || !day.isValid() || day.year() < 1 || day.year() > 9999)
            throw Error(1854, QStringLiteral("julian date must be between 1 and 5373484"));
        return QDateTime(day, time);
    }
    if (p.dayOfYear >= 0) {
        const QDate first(p.y, 1, 1);
        if (p.dayOfYear < 1 || p.dayOfYear > first.daysInYear())
            throw Error(1848, QStringLiteral("day of year must be between 1 and 365 (366 for leap "
                                             "year)"));
        // Day 1 is January 1, hence the - 1: day 60 of 2024 is January 1 plus 59 days, February
        // 29.
        return QDateTime(first.addDays(p.dayOfYear - 1), time);
    }
    if (p.d < 1 || p.d > 31)
        throw Error(1847, QStringLiteral("day of month must be between 1 and last day of month"));
    // The first of the month always exists, so it can supply the month's length. This separates a
    // day that no month has, refused above, from one that this month lacks: 31 April is ORA-01839.
    const QDate date(p.y, p.mo, 1);
    if (p.d > date.daysInMonth())
        throw Error(1839, QStringLiteral("date not valid for month specified"));
    return QDateTime(QDate(p.y, p.mo, p.d), time);
}

// A day of the month spelled out in English, as Oracle spells it.
QString spelled(int n) {
    static const char *units[] = {"",        "ONE",     "TWO",       "THREE",    "FOUR",
                                  "FIVE",    "SIX",     "SEVEN",     "EIGHT",    "NINE",
                                  "TEN",     "ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN",
                                  "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
    static const char *tens[] = {"", "", "TWENTY", "THIRTY"};
    // n is a day of the month: the tables reach 19 and the thirties. 21 is joined from TWENTY and
    // ONE with a hyphen, while 20 and 30 stand without a unit.
    if (n < 20)
        return QString::fromLatin1(units[n]);
    QString out = QString::fromLatin1(tens[n / 10]);
    if (n % 10)
        out += u'-' + QString::fromLatin1(units[n % 10]);
    return out;
}

// The numeric elements past the common ones: day of year, seconds of the
// day, quarter, weeks, Julian day, day of week (Sunday first), century,
// years in part, signed and ISO years, the day spelled.
QString dateNumberElement(const QDateTime &dt, const QString &e, const QString &written, bool fm) {
    const QDate d = dt.date();
    // FM lowers the width to 1, which drops leading zeros but leaves at least one digit. Longer
    // numbers are not cut, because rightJustified only pads here.
    const auto num = [&](qint64 v, int width) {
        return QString::number(v).rightJustified(fm ? 1 : width, u'0');
    };
    if (e == QLatin1String("DDD"))
        return num(d.dayOfYear(), 3);
    if (e == QLatin1String("SSSSS"))
        return num(dt.time().msecsSinceStartOfDay() / 1000, 5);
    // Integer division groups the months by three: August gives (8 - 1) / 3 + 1 = 3.
    if (e == QLatin1String("Q"))
        return num((d.month() - 1) / 3 + 1, 1);
    // These weeks run from January 1, not from a Monday: days 1 to 7 are week 1 and day 8 starts
    // week 2. W counts the same way from the first of the month.
    if (e == QLatin1String("WW"))
        return num((d.dayOfYear() - 1) / 7 + 1, 2);
    if (e == QLatin1String("W"))
        return num((d.day() - 1) / 7 + 1, 1);
    if (e == QLatin1String("IW"))
        return num(d.weekNumber(), 2);
    // The ISO year can differ from the calendar year around New Year: 2021-01-01 lies in week 53
    // of 2020, so the result is 2020.
    if (e == QLatin1String("IYYY")) {
        int isoYear = 0;
        d.weekNumber(&isoYear);
        return num(isoYear, 4);
    }
    if (e == QLatin1String("J"))
        return num(d.toJulianDay(), 7);
    // Qt numbers Monday 1 to Sunday 7; the remainder turns that into Sunday 1, Monday 2, up to
    // Saturday 7.
    if (e == QLatin1String("D"))
        return num(d.dayOfWeek() % 7 + 1, 1);
    // A century ends with its round year: 2000 gives 1999 / 100 + 1 = 20, and 2001 gives 21.
    if (e == QLatin1String("CC"))
        return num((d.year() - 1) / 100 + 1, 2);
    if (e == QLatin1String("Y"))
        return num(d.year() % 10, 1);
    if (e == QLatin1String("YYY"))
        return num(d.year() % 1000, 3);
    if (e == QLatin1String("SYYYY"))
        return (fm ? QString() : QStringLiteral(" ")) + num(d.year(), 4);
    if (e == QLatin1String("DDSP"))
        return nameInCase(spelled(d.day()).toUtf8().constData(), written, 0);
    formatNotRecognized();
}

// Writes the common elements itself and passes the rest to dateNumberElement. FM is a switch that
// lasts until the next FM: 5 March with FMDD/FMMM gives 5/03. Minutes and seconds keep two digits
// in either state.
QString formatDate(const QDateTime &dt, const QString &fmt, const QString &language) {
    QString out;
    const DateNames &names = dateNames(language);
    bool fm = false;
    for (const FormatElement &fe : formatElements(fmt)) {
        const QString &e = fe.name;
        if (e.startsWith(u'\''))
            out += e.mid(1);
        else if (e == QLatin1String("FM"))
            fm = !fm;
        else if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR"))
            out += QString::number(dt.date().year()).rightJustified(4, u'0');
        else if (e == QLatin1String("YY") || e == QLatin1String("RR"))
            out += QString::number(dt.date().year() % 100).rightJustified(2, u'0');
        else if (e == QLatin1String("MM"))
            out += QString::number(dt.date().month()).rightJustified(fm ? 1 : 2, u'0');
        else if (e == QLatin1String("MONTH"))
            out += nameInCase(names.months[dt.date().month() - 1], fe.written,
                              fm ? 0 : longest(names.months, 12));
        else if (e == QLatin1String("MON"))
            out += nameInCase(names.monthsShort[dt.date().month() - 1], fe.written, 0);
        else if (e == QLatin1String("DAY"))
            out += nameInCase(names.days[dt.date().dayOfWeek() - 1], fe.written,
                              fm ? 0 : longest(names.days, 7));
        else if (e == QLatin1String("DY"))
            out += nameInCase(names.daysShort[dt.date().dayOfWeek() - 1], fe.written, 0);
        else if (e == QLatin1String("DD"))
            out += QString::number(dt.date().day()).rightJustified(fm ? 1 : 2, u'0');
        else if (e == QLatin1String("HH24"))
            out += QString::number(dt.time().hour()).rightJustified(fm ? 1 : 2, u'0');
        else if (e == QLatin1String("HH") || e == QLatin1String("HH12")) {
            // Hours 0 and 12 both leave remainder 0 and are written as 12; 15 becomes 03.
            const int h = dt.time().hour() % 12;
            out += QString::number(h == 0 ? 12 : h).rightJustified(fm ? 1 : 2, u'0');
        } else if (e == QLatin1String("MI"))
            out += QString::number(dt.time().minute()).rightJustified(2, u'0');
        else if (e == QLatin1String("SS"))
            out += QString::number(dt.time().second()).rightJustified(2, u'0');
        else if (e == QLatin1String("AM") || e == QLatin1String("PM"))
            out += dt.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        else if (e == QLatin1String("FX"))
            continue;
        else
            out += dateNumberElement(dt, e, fe.written, fm);
    }
    return out;
}

// A date argument: stored date text, or null.
bool dateArg(sqlite3_value *v, QDateTime *out) {
    qint64 secs = 0;
    if (!dateSeconds(v, &secs))
        return false;
    // dateSeconds accepts real dates with four-digit years, whose day numbers are positive, so
    // plain division works without the floor that resultDateSeconds needs.
    const qint64 day = secs / 86400, rest = secs % 86400;
    *out = QDateTime(QDate::fromJulianDay(day),
                     QTime(int(rest / 3600), int(rest / 60 % 60), int(rest % 60)));
    return out->isValid();
}

// A computed date that is invalid or outside the years 1 to 9999 ends as ORA-01841 and not as
// null. The limits also keep the text at the width the pattern tests expect.
void resultDate(sqlite3_context *ctx, const QDateTime &dt) {
    if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999)
        throw Error(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not "
                                         "be 0"));
    resultText(ctx, dateText(dt));
}

// ---- the functions ------------------------------------------------------------

// The length in UTF-16 units of text that QString::fromUtf8 reads as it
// stands (valid UTF-8, no byte order mark in front); -1 for any other.
qsizetype plainUtf8Units(const unsigned char *p, qsizetype n) {
    // fromUtf8 drops a leading byte order mark, so such a text would not equal its own bytes; -1
    // sends the caller to the QString path.
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return -1;
    qsizetype units = 0, i = 0;
    while (i < n) {
        // Tests eight bytes at once: if none has its top bit set, the block is ASCII and counts as
        // eight units. memcpy avoids an unaligned read.
        if (i + 8 <= n) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            if (!(w & 0x8080808080808080ULL)) {
                i += 8;
                units += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            ++units;
            continue;
        }
        int len = 0;
        // min is the smallest code point that needs a sequence of this length. An overlong form
        // such as E0 80 80 decodes to less than min and is refused.
        unsigned min = 0, cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2, min = 0x80, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3, min = 0x800, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4, min = 0x10000, cp = c & 0x07;
        } else {
            return -1;
        }
        if (i + len > n)
            return -1;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return -1;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return -1;
        i += len;
        // A four-byte sequence is a code point above U+FFFF, which UTF-16 writes as a pair of
        // units.
        units += len == 4 ? 2 : 1;
    }
    return units;
}

// The text built in UTF-8 straight from the arguments: texts by their bytes,
// integers by their digits, anything else (and text that is not plain
// UTF-8) as textOf gives it.
void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    // The first pass adds up the bytes and finds out whether the arguments can be copied as they
    // are. Nulls count as empty text, so 'A' || null is 'A'.
    qint64 bytes = 0;
    // Only ASCII texts and whole numbers: their bytes are the result.
    bool plain = true, zero = false;
    for (int k = 0; k < argc; ++k) {
        const int t = sqlite3_value_type(argv[k]);
        if (t == SQLITE_NULL)
            continue;
        if (t == SQLITE_TEXT) {
            const auto *p = sqlite3_value_text(argv[k]);
            const int n = sqlite3_value_bytes(argv[k]);
            // The OR of the bytes has its top bit set if one of them has, so a single comparison
            // after the loop tests for ASCII. A zero byte is noted because the result then needs
            // an explicit length.
            unsigned char any = 0;
            for (int i = 0; i < n; ++i) {
                any |= p[i];
                zero = zero || p[i] == 0;
            }
            plain = plain && any < 0x80;
        } else if (t != SQLITE_INTEGER) {
            plain = false;
        }
        // For an integer SQLite makes its text form and returns that length, so the sum covers the
        // digits and a minus sign.
        bytes += sqlite3_value_bytes(argv[k]);
    }
    if (plain) {
        // No session allows less than 4,000 bytes.
        if (bytes > 4000 && bytes > core(ctx)->textLimit())
            textTooLong();
        if (bytes == 0)
            return sqlite3_result_null(ctx);
        // Built on the stack when short (SQLite copies it into the memory
        // its result already has), else in SQLite's memory and handed over.
        char small[256];
        // Strictly less than, to leave room for the closing zero byte.
        const bool onStack = bytes < qint64(sizeof small);
        auto *out =
            onStack ? small : static_cast<char *>(sqlite3_malloc64(sqlite3_uint64(bytes) + 1));
        if (!out)
            return sqlite3_result_error_nomem(ctx);
        char *at = out;
        for (int k = 0; k < argc; ++k) {
            if (isNull(argv[k]))
                continue;
            const int n = sqlite3_value_bytes(argv[k]);
            std::memcpy(at, sqlite3_value_text(argv[k]), size_t(n));
            at += n;
        }
        *at = 0;
        // The closing zero written above is what permits -1. A heap buffer passes to SQLite
        // together with sqlite3_free and must not be touched afterwards; the stack buffer has to
        // be copied before this function returns.
        return sqlite3_result_text(ctx, out, zero ? int(bytes) : -1,
                                   onStack ? SQLITE_TRANSIENT : sqlite3_free);
    }
    const qint64 limit = core(ctx)->textLimit();
    // A rough early refusal before memory is reserved. The exact limit is tested in the loop after
    // each argument, on the bytes really appended.
    if (bytes > limit * 4LL)
        textTooLong();
    QByteArray out;
    out.reserve(qsizetype(bytes) + 1);
    for (int k = 0; k < argc; ++k) {
        sqlite3_value *v = argv[k];
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            break;
        case SQLITE_TEXT: {
            const auto *p = sqlite3_value_text(v);
            const int n = sqlite3_value_bytes(v);
            // Bytes that fromUtf8 would alter go through textOf, so the text comes out as it does
            // in the functions that work on QString.
            if (plainUtf8Units(p, n) >= 0)
                out.append(reinterpret_cast<const char *>(p), n);
            else
                out.append(textOf(v).toUtf8());
            break;
        }
        case SQLITE_INTEGER: {
            char digits[24];
            const int n = std::snprintf(digits, sizeof digits, "%lld",
                                        static_cast<long long>(sqlite3_value_int64(v)));
            out.append(digits, n);
            break;
        }
        default:
            out.append(textOf(v).toUtf8());
            break;
        }
        if (out.size() > limit)
            textTooLong();
    }
    if (out.isEmpty())
        return sqlite3_result_null(ctx);
    resultUtf8(ctx, out.constData(), out.size());
}

// The chosen argument is handed back as it is, so its storage class is kept: NVL(null, 5) stays an
// integer.
void fnNvl(sqlite3_context *ctx, int, sqlite3_value **argv) {
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void fnNvl2(sqlite3_context *ctx, int, sqlite3_value **argv) {
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

void fnDecode(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    // Registered for any number of arguments, so the minimum of an expression, one search value
    // and its result is enforced here.
    if (argc < 3) {
        setError(ctx, 938, QStringLiteral("not enough arguments for function"));
        return;
    }
    sqlite3_value *e = argv[0];
    int k = 1;
    // Walks the pairs of search value and result. DECODE(x, 1, 'a', 2, 'b', 'z') has six
    // arguments: k is 1, then 3, then 5, where no pair is left and 'z' is the default.
    for (; k + 1 < argc; k += 2) {
        sqlite3_value *s = argv[k];
        // Unlike with the = operator, two nulls match. A null against a value is settled here and
        // does not reach compareValues, which would read the null as empty text.
        const bool match =
            (isNull(e) && isNull(s)) || (!isNull(e) && !isNull(s) && compareValues(e, s) == 0);
        if (match) {
            sqlite3_result_value(ctx, argv[k + 1]);
            return;
        }
    }
    if (k < argc)
        sqlite3_result_value(ctx, argv[k]);
    else
        sqlite3_result_null(ctx);
}

// Upper or lower case of the UTF-8 bytes of a text written in ASCII and the
// Latin-1 letters (U+00C0 to U+00FF: the accented letters of Portuguese and
// Spanish), byte for byte: each letter keeps its length.  False (and
// nothing written) for a text with any other character, or one whose case
// changes its length (ß, ÿ, µ): Unicode's rules take those.
bool changeLatinCase(const unsigned char *p, int n, char *out, bool upper) {
    // out needs room for n bytes and is filled at the same offsets as p. On false it may already
    // hold part of the text, so the caller has to discard it.
    for (int i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out[i] = char(upper ? (c >= 'a' && c <= 'z' ? c - 32 : c)
                                : (c >= 'A' && c <= 'Z' ? c + 32 : c));
            continue;
        }
        if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80)
            return false;
        const unsigned char next = p[i + 1];
        if (c == 0xC2) { // U+0080..U+00BF: no case, but for the micro sign
            // The capital of the micro sign is the Greek U+039C, outside Latin-1. Lower case
            // leaves the sign as it is.
            if (upper && next == 0xB5)
                return false;
            out[i] = char(c);
            out[i + 1] = char(next);
        } else if (c == 0xC3) { // U+00C0..U+00FF
            // The second byte, 80 to BF, gives U+00C0 to U+00FF. Small letters lie 0x20 above
            // their capitals, and so do their second bytes: é is C3 A9, and A9 - 20 = 89 makes C3
            // 89, which is É.
            const unsigned cp = 0xC0u + (next - 0x80u);
            unsigned char mapped = next;
            if (upper) {
                if (cp == 0xDF || cp == 0xFF)
                    return false;
                // U+00F7, the division sign, and U+00D7 below, the multiplication sign, sit among
                // the letters at the same distance but have no case.
                if (cp >= 0xE0 && cp != 0xF7)
                    mapped = (unsigned char)(next - 0x20);
            } else if (cp <= 0xDE && cp != 0xD7) {
                mapped = (unsigned char)(next + 0x20);
            }
            out[i] = char(c);
            out[i + 1] = char(mapped);
        } else {
            return false;
        }
        ++i;
    }
    return true;
}

// Upper or lower case of any text: ASCII and Latin-1 letters through a
// table, anything else by Unicode's rules.
void changeCase(sqlite3_context *ctx, sqlite3_value *v, bool upper) {
    if (isNull(v))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const auto *p = reinterpret_cast<const unsigned char *>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (n == 0)
            return sqlite3_result_null(ctx);
        // One byte extra for the zero that resultUtf8 relies on. On success SQLite takes the
        // buffer over; otherwise it is freed here and the conversion starts again from the value.
        char *out = static_cast<char *>(sqlite3_malloc(n + 1));
        if (!out)
            return sqlite3_result_error_nomem(ctx);
        if (changeLatinCase(p, n, out, upper)) {
            out[n] = 0;
            return resultUtf8(ctx, out, n, sqlite3_free);
        }
        sqlite3_free(out);
    }
    const QString s = textOf(v);
    resultText(ctx, upper ? s.toUpper() : s.toLower());
}

void fnUpper(sqlite3_context *ctx, int, sqlite3_value **argv) {
    changeCase(ctx, argv[0], true);
}
void fnLower(sqlite3_context *ctx, int, sqlite3_value **argv) {
    changeCase(ctx, argv[0], false);
}

// A whole number argument (positions, lengths, counts), clamped to what a
// text can hold.
qint64 countArg(sqlite3_value *v) {
    // The clamp keeps later sums such as n + pos + 1 far from 64-bit overflow.
    const qint64 limit = 1000000000000LL;
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return std::clamp<qint64>(sqlite3_value_int64(v), -limit, limit);
    // A fraction is cut toward zero: 2.9 counts as 2 and -2.9 as -2. The range is tested before
    // exactInteger is called, so the whole number is sure to fit.
    const Decimal d = truncDecimal(numberArg(v), 0);
    if (d > decimalOf(limit))
        return limit;
    if (d < decimalOf(-limit))
        return -limit;
    return exactInteger(d).value_or(0);
}

// The byte offset of a UTF-16 position in plain UTF-8 text; -1 when the
// position falls inside a character of two units.
qsizetype utf8Offset(const unsigned char *p, qsizetype n, qsizetype units) {
    // p must be text that plainUtf8Units accepted, because a character's length is read from its
    // first byte alone. For a, U+1F600, b: position 1 is byte 1, position 3 is byte 5, and
    // position 2 falls between the two units of the middle character, giving -1.
    qsizetype i = 0;
    for (qsizetype u = 0; u < units; ++u) {
        if (i >= n)
            return n;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
        } else if (c < 0xE0) {
            i += 2;
        } else if (c < 0xF0) {
            i += 3;
        } else {
            if (u + 1 == units)
                return -1;
            i += 4;
            ++u;
        }
    }
    return i;
}

void fnSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k]))
            return sqlite3_result_null(ctx);
    // plain UTF-8 text is cut where it stands; the positions count UTF-16
    // units, as QString does
    const unsigned char *bytes = nullptr;
    qsizetype size = 0, units = -1;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        bytes = sqlite3_value_text(argv[0]);
        size = sqlite3_value_bytes(argv[0]);
        units = plainUtf8Units(bytes, size);
    }
    // A QString is built only for values that are not text or not plain UTF-8; on the other path s
    // stays empty and is not read.
    const QString s = units < 0 ? textOf(argv[0]) : QString();
    qint64 pos = countArg(argv[1]);
    const qint64 n = units < 0 ? s.size() : units;
    // A negative position counts from the end: SUBSTR('ABCDEF', -3, 2) has n = 6, so pos = 6 - 3 +
    // 1 = 4 and the result is 'DE'. A start before the first character gives null and is not moved
    // up to it.
    if (pos == 0)
        pos = 1;
    else if (pos < 0)
        pos = n + pos + 1;
    if (pos < 1 || pos > n)
        return sqlite3_result_null(ctx);
    qint64 len = n - pos + 1;
    if (argc > 2) {
        len = countArg(argv[2]);
        if (len < 1)
            return sqlite3_result_null(ctx);
    }
    if (units >= 0) {
        const qsizetype from = utf8Offset(bytes, size, qsizetype(pos - 1));
        // The length is capped at what remains, so the end cannot pass n however large a length
        // was asked for.
        const qsizetype to =
            utf8Offset(bytes, size, qsizetype(pos - 1 + std::min(len, n - pos + 1)));
        if (from >= 0 && to >= 0) {
            if (to == from)
                return sqlite3_result_null(ctx);
            // The cut may end inside the argument, with no zero byte after it, so the length is
            // passed and not -1.
            return sqlite3_result_text(ctx, reinterpret_cast<const char *>(bytes) + from,
                                       int(to - from), SQLITE_TRANSIENT);
        }
        // a cut inside a character of two units: as QString cuts it
        return resultText(ctx, QString::fromUtf8(reinterpret_cast<const char *>(bytes), size)
                                   .mid(pos - 1, std::min(len, n)));
    }
    resultText(ctx, s.mid(pos - 1, std::min(len, n)));
}

void fnInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k]))
            return sqlite3_result_null(ctx);
    const QString s = textOf(argv[0]);
    const QString sub = textOf(argv[1]);
    const qint64 pos = argc > 2 ? countArg(argv[2]) : 1;
    const qint64 occ = argc > 3 ? countArg(argv[3]) : 1;
    if (occ < 1)
        throw Error(1428, QStringLiteral("argument '%1' is out of range").arg(occ));
    if (pos == 0)
        return sqlite3_result_int(ctx, 0);
    qint64 found = -1;
    if (pos > 0) {
        // The search resumes one character after the last match, so overlapping matches count.
        // INSTR('banana', 'an', 1, 2) finds offset 1, searches on from 2, finds 3 and returns 4.
        qint64 from = pos - 1;
        for (qint64 k = 0; k < occ; ++k) {
            found = from > s.size() ? -1 : s.indexOf(sub, from);
            if (found < 0)
                break;
            from = found + 1;
        }
    } else {
        // A negative position searches backwards: in 'banana', 'a' with -1 and occurrence 2 starts
        // at 5 and finds 5, then starts at 4 and finds 3, giving 4. lastIndexOf reads a negative
        // start as counted from the end, so from < 0 has to be caught first.
        qint64 from = s.size() + pos;
        for (qint64 k = 0; k < occ; ++k) {
            found = from < 0 ? -1 : s.lastIndexOf(sub, from);
            if (found < 0)
                break;
            from = found - 1;
        }
    }
    sqlite3_result_int64(ctx, found < 0 ? 0 : found + 1);
}

void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left) {
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k]))
            return sqlite3_result_null(ctx);
    const qint64 n = countArg(argv[1]);
    if (n < 1)
        return sqlite3_result_null(ctx);
    // Tested before the padding is built, so a huge length fails at once instead of using up
    // memory.
    checkLength(ctx, n);
    QString s = textOf(argv[0]);
    const QString fill = argc > 2 ? textOf(argv[2]) : QStringLiteral(" ");
    // n is the final length, so longer text loses its right end in both functions: LPAD('ABC', 2)
    // is 'AB'.
    if (s.size() >= n)
        return resultBuilt(ctx, s.left(n));
    if (fill.isEmpty())
        return resultBuilt(ctx, s);
    QString padding;
    padding.reserve(n - s.size() + fill.size());
    // Whole copies of fill are added and the surplus is cut: LPAD('7', 4, 'ab') needs 3
    // characters, builds 'abab', keeps 'aba' and gives 'aba7'. An empty fill has already returned,
    // as it would never end this loop.
    while (padding.size() < n - s.size())
        padding += fill;
    padding.truncate(n - s.size());
    resultBuilt(ctx, left ? padding + s : s + padding);
}
void fnLpad(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    pad(ctx, argc, argv, true);
}
void fnRpad(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    pad(ctx, argc, argv, false);
}

void fnReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString s = textOf(argv[0]);
    // A null search text changes nothing, while a null or missing replacement removes each match.
    if (isNull(argv[1]))
        return resultText(ctx, s);
    const QString what = textOf(argv[1]);
    const QString with = argc > 2 && !isNull(argv[2]) ? textOf(argv[2]) : QString();
    if (what.isEmpty())
        return resultText(ctx, s);
    // Only a longer replacement can make the text grow, so only then is the size estimated before
    // the work.
    if (with.size() > what.size())
        checkLength(ctx, s.size() + s.count(what) * (with.size() - what.size()));
    resultBuilt(ctx, s.replace(what, with));
}

// TRIM(s, set, mode): mode 1 leading, 2 trailing, 3 both.
void trimImpl(sqlite3_context *ctx, sqlite3_value *value, sqlite3_value *setValue, bool l, bool r) {
    // A missing set means blanks, whereas a set that is null makes the result null.
    if (isNull(value) || (setValue && isNull(setValue)))
        return sqlite3_result_null(ctx);
    const QString s = textOf(value);
    const QString set = setValue ? textOf(setValue) : QStringLiteral(" ");
    // What is kept runs from b up to, but not including, e. Comparing the two stops both loops
    // when the text consists of set characters alone; the empty rest then becomes null in
    // resultText.
    qsizetype b = 0, e = s.size();
    if (l)
        while (b < e && set.contains(s[b]))
            ++b;
    if (r)
        while (e > b && set.contains(s[e - 1]))
            --e;
    resultText(ctx, s.mid(b, e - b));
}
void fnTrim(sqlite3_context *ctx, int, sqlite3_value **argv) {
    trimImpl(ctx, argv[0], nullptr, true, true);
}
void fnLtrim(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    trimImpl(ctx, argv[0], argc > 1 ? argv[1] : nullptr, true, false);
}
void fnRtrim(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    trimImpl(ctx, argv[0], argc > 1 ? argv[1] : nullptr, false, true);
}
// TRIM(LEADING|TRAILING|BOTH c FROM s) arrives as (s, c, 'L'|'T'|'B').
void fnTrimFrom(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (!isNull(argv[1]) && textOf(argv[1]).size() != 1)
        throw Error(30001, QStringLiteral("trim set should have only one character"));
    const QString mode = textOf(argv[2]);
    // T switches off the left side and L the right one; B passes both tests and trims both ends.
    trimImpl(ctx, argv[0], argv[1], mode != QLatin1String("T"), mode != QLatin1String("L"));
}

void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **) {
    resultText(ctx, dateText(core(ctx)->now()));
}

void fnTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QDateTime dt;
    if (dateArg(argv[0], &dt)) {
        const QString f = argc > 1 ? textOf(argv[1]).trimmed().toUpper() : QStringLiteral("DD");
        const auto is = [&](std::initializer_list<const char *> names) {
            for (const char *n : names)
                if (f == QLatin1String(n))
                    return true;
            return false;
        };
        QDate d = dt.date();
        const QTime t = dt.time();
        // Hours and minutes return at once because they keep part of the time; the units below
        // change only the date and share the midnight result at the end.
        if (is({"HH", "HH12", "HH24"}))
            return resultDate(ctx, QDateTime(d, QTime(t.hour(), 0)));
        if (is({"MI"}))
            return resultDate(ctx, QDateTime(d, QTime(t.hour(), t.minute())));
        // Each branch moves d back to the first day of its unit. For Q, August gives (8 - 1) / 3 *
        // 3 + 1 = 7, July; for CC, 2024 gives 2001; for W, day 20 goes back 19 % 7 = 5 days to day
        // 15.
        if (is({"MM", "MON", "MONTH", "RM"}))
            d = QDate(d.year(), d.month(), 1);
        else if (is({"YYYY", "SYYYY", "YEAR", "SYEAR", "YYY", "YY", "Y", "RRRR", "RR"}))
            d = QDate(d.year(), 1, 1);
        else if (is({"Q"}))
            d = QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
        else if (is({"CC", "SCC"}))
            d = QDate((d.year() - 1) / 100 * 100 + 1, 1, 1);
        else if (is({"DAY", "DY", "D"}))
            d = d.addDays(-(d.dayOfWeek() % 7)); // Sunday
        else if (is({"IW"}))
            d = d.addDays(1 - d.dayOfWeek()); // Monday
        else if (is({"WW"}))
            d = d.addDays(-((d.dayOfYear() - 1) % 7));
        else if (is({"W"}))
            d = d.addDays(-((d.day() - 1) % 7));
        else if (!is({"DD", "DDD", "J"}))
            throw Error(1898, QStringLiteral("too many precision specifiers"));
        return resultDate(ctx, QDateTime(d, QTime(0, 0)));
    }
    const Decimal x = numberArg(argv[0]);
    if (argc > 1 && isNull(argv[1]))
        return sqlite3_result_null(ctx);
    // Negative places cut digits before the point: TRUNC(1234.5, -2) is 1200.
    const int places = argc > 1 ? placesOf(numberArg(argv[1])) : 0;
    resultNumber(ctx, truncDecimal(x, places));
}

void fnToDate(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    QDateTime dt;
    // With one argument a stored date is returned as it is; with a format its text is parsed again
    // by that format.
    if (dateArg(argv[0], &dt) && argc == 1)
        return resultDate(ctx, dt);
    const QString text = textOf(argv[0]);
    const QString language = core(ctx)->dateLanguage();
    const QDate today = core(ctx)->now().date();
    if (argc > 1)
        return resultDate(ctx, parseDate(text, textOf(argv[1]), language, today));
    // Without a format these layouts are tried in order and the first that parses decides. Their
    // errors are swallowed, so the caller sees ORA-01861 and not the complaint of the last try.
    // Only Error is caught; running out of memory still leaves the function.
    for (const char *f : {"YYYY-MM-DD HH24:MI:SS", "DD/MM/YYYY HH24:MI:SS", "DD/MM/YYYY"}) {
        try {
            return resultDate(ctx, parseDate(text, QString::fromLatin1(f), language, today));
        } catch (const Error &) {
        }
    }
    throw Error(1861, QStringLiteral("literal does not match format string"));
}

void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QDateTime dt;
    if (dateArg(argv[0], &dt))
        return resultBuilt(ctx,
                           formatDate(dt,
                                      argc > 1 && !isNull(argv[1]) ? textOf(argv[1])
                                                                   : QStringLiteral("DD/MM/YYYY"),
                                      core(ctx)->dateLanguage()));
    if (argc > 1 && !isNull(argv[1])) {
        // Must hold at least two characters: the decimal mark first, then the group mark.
        const QString chars = core(ctx)->numericCharacters();
        return resultBuilt(
            ctx, formatNumber(numberArg(argv[0]), textOf(argv[1]), chars.at(0), chars.at(1)));
    }
    resultText(ctx, textOf(argv[0]));
}

void fnToNumber(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultNumber(ctx, numberArg(argv[0]));
}

void extreme(sqlite3_context *ctx, int argc, sqlite3_value **argv, int sign) {
    if (argc < 1)
        return sqlite3_result_null(ctx);
    // best is an index, so the winner is returned with its own type. sign is 1 for the largest and
    // -1 for the smallest, and the strict > keeps the first of equal values. A single null makes
    // the whole result null.
    int best = 0;
    for (int k = 0; k < argc; ++k) {
        if (isNull(argv[k]))
            return sqlite3_result_null(ctx);
        if (k && compareValues(argv[k], argv[best]) * sign > 0)
            best = k;
    }
    sqlite3_result_value(ctx, argv[best]);
}
void fnGreatest(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    extreme(ctx, argc, argv, 1);
}
void fnLeast(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    extreme(ctx, argc, argv, -1);
}

void fnMod(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const Decimal m = numberArg(argv[0]), n = numberArg(argv[1]);
    // The quotient is cut toward zero, so the result takes the sign of the first operand: MOD(-7,
    // 3) is -7 - 3 * (-2) = -1. A zero divisor returns the first operand and is not an error.
    resultNumber(ctx, n == Decimal(0) ? m : m - n * truncDecimal(m / n, 0));
}

void rounding(sqlite3_context *ctx, sqlite3_value **argv, Decimal (*f)(Decimal)) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultNumber(ctx, f(numberArg(argv[0])));
}
void fnCeil(sqlite3_context *ctx, int, sqlite3_value **argv) {
    rounding(ctx, argv, ceilDecimal);
}
void fnFloor(sqlite3_context *ctx, int, sqlite3_value **argv) {
    rounding(ctx, argv, floorDecimal);
}

void fnRound(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    QDateTime dt;
    if (dateArg(argv[0], &dt) && argc == 1) {
        // Rounds to the nearest day: from noon on, the date moves to the next one.
        const QDate d = dt.time().hour() >= 12 ? dt.date().addDays(1) : dt.date();
        return resultDate(ctx, QDateTime(d, QTime(0, 0)));
    }
    const Decimal x = numberArg(argv[0]);
    const int places = argc > 1 ? placesOf(numberArg(argv[1])) : 0;
    resultNumber(ctx, roundDecimal(x, places));
}

void fnAddMonths(sqlite3_context *ctx, int, sqlite3_value **argv) {
    QDateTime dt;
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    if (!dateArg(argv[0], &dt))
        throw Error(932, QStringLiteral("inconsistent datatypes: expected DATE got NUMBER"));
    const Decimal months = truncDecimal(numberArg(argv[1]), 0);
    // 10,000 years either way covers any shift between valid dates, and the bound makes the
    // conversion to int below fit.
    if (months > Decimal(120000) || months < Decimal(-120000))
        throw Error(1841, QStringLiteral("(full) year must be between -4713 and +9999, and not "
                                         "be 0"));
    const int n = int(*exactInteger(months));
    const QDate d = dt.date();
    // Months are added to the first day, which each month has, and the day is chosen afterwards.
    // The last day of a month stays the last: 30 April plus 1 gives 31 May, and 31 January 2023
    // plus 1 gives 28 February. Other days are only cut to the month's length.
    QDate first = QDate(d.year(), d.month(), 1).addMonths(n);
    const int day =
        d.day() == d.daysInMonth() ? first.daysInMonth() : std::min(d.day(), first.daysInMonth());
    resultDate(ctx, QDateTime(QDate(first.year(), first.month(), day), dt.time()));
}

void fnLastDay(sqlite3_context *ctx, int, sqlite3_value **argv) {
    QDateTime dt;
    if (isNull(argv[0]) || !dateArg(argv[0], &dt))
        return sqlite3_result_null(ctx);
    const QDate d = dt.date();
    resultDate(ctx, QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), dt.time()));
}

void fnChr(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const qint64 code = countArg(argv[0]);
    // The result is a single UTF-16 unit, hence the upper bound. CHR(0) is a text of one zero
    // byte, not an empty text, so it does not become null.
    if (code < 0 || code > 0xFFFF)
        invalidNumber();
    resultText(ctx, QString(QChar(char16_t(code))));
}

// NEXTVAL and CURRVAL; with a statement and a reference number, one value
// per row of that statement.
void fnNextval(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (argc == 3)
        return sqlite3_result_int64(ctx, core(ctx)->rowSequenceValue(textOf(argv[0]),
                                                                     sqlite3_value_int64(argv[1]),
                                                                     sqlite3_value_int(argv[2])));
    sqlite3_result_int64(ctx, core(ctx)->nextVal(textOf(argv[0])));
}

void fnCurrval(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    // Both names take the same road in this form, so within a row they ask rowSequenceValue in the
    // same way.
    if (argc == 3)
        return fnNextval(ctx, argc, argv);
    sqlite3_result_int64(ctx, core(ctx)->currVal(textOf(argv[0])));
}

// LENGTH in characters of the whole text (a NUL is a character too), of a
// number's text, or of bytes.
void fnLength(sqlite3_context *ctx, int, sqlite3_value **argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_TEXT: {
        const auto *p = static_cast<const unsigned char *>(sqlite3_value_text(argv[0]));
        const int n = sqlite3_value_bytes(argv[0]);
        qint64 chars = 0;
        // Counts the bytes that are not UTF-8 continuation bytes, one for each character: 'ção' is
        // five bytes and gives 3.
        for (int i = 0; i < n; ++i)
            chars += (p[i] & 0xC0) != 0x80;
        return sqlite3_result_int64(ctx, chars);
    }
    case SQLITE_BLOB:
        return sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
    default:
        return sqlite3_result_int64(ctx, textOf(argv[0]).size());
    }
}

// x LIKE pattern ESCAPE c, case-sensitive.  After the escape character only
// %, _ or the escape character itself may follow (ORA-01424).
void fnLikeEscape(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    // SQLite turns x LIKE y ESCAPE z into like(y, x, z), so the pattern comes first.
    const QString pattern = textOf(argv[0]);
    const QString text = textOf(argv[1]);
    const QString escape = textOf(argv[2]);
    if (escape.size() != 1)
        throw Error(1425, QStringLiteral("escape character must be character string of length 1"));
    // The pattern as (kind, char): 0 literal, 1 any one, 2 any run.
    QList<QPair<int, QChar>> items;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == escape[0]) {
            if (i + 1 >= pattern.size() ||
                !(pattern[i + 1] == u'%' || pattern[i + 1] == u'_' || pattern[i + 1] == escape[0]))
                throw Error(1424, QStringLiteral("missing or illegal character following the "
                                                 "escape character"));
            // The escaped character is stored as a literal and ++i passes over it: with ! as the
            // escape, '10!%' becomes the literals 1, 0 and %.
            items.append({0, pattern[++i]});
        } else {
            items.append({c == u'%' ? 2 : c == u'_' ? 1 : 0, c});
        }
    }
    // Wildcard matching with one backtracking point (the last run).
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        // A run first tries to match nothing; starP and starT remember where it stood.
        if (p < items.size() && items[p].first == 2) {
            starP = p++;
            starT = t;
        } else if (p < items.size() && (items[p].first == 1 || items[p].second == text[t])) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // On a mismatch the last run takes one more character and matching resumes behind it.
            // '%ab' on 'aab' fails at the second a, starts again at offset 1 and matches. Earlier
            // runs need no second try, since the last one can take up whatever they would have.
            p = starP + 1;
            t = ++starT;
        } else {
            return sqlite3_result_int(ctx, 0);
        }
    }
    // With the text used up, the rest of the pattern may consist only of runs, which can match
    // nothing.
    while (p < items.size() && items[p].first == 2)
        ++p;
    sqlite3_result_int(ctx, p == items.size());
}

// SUM and AVG in exact decimals (integers while they fit), usable as
// window functions.
// SQLite aligns the state to 8 bytes only: the decimal is kept as bytes.
struct SumState {
    // Values now in the sum, nulls not counted; it goes down again when a row leaves a window.
    qint64 count;
    // The total while decimal is false; after the switch it is out of date and total() no longer
    // reads it.
    qint64 whole;
    unsigned char sum[sizeof(Decimal)];
    // Once set it stays set for this state, so later integers are added as decimals too.
    bool decimal;

    Decimal total() const {
        if (!decimal)
            return decimalOf(whole);
        Decimal d;
        std::memcpy(&d, sum, sizeof d);
        return d;
    }
    void setTotal(Decimal d) {
        std::memcpy(sum, &d, sizeof d);
        decimal = true;
    }
};

void sumAdd(sqlite3_context *ctx, sqlite3_value *v, bool remove) {
    if (isNull(v))
        return;
    // SQLite hands the state out zeroed, which is a valid empty sum: no rows, whole 0, decimal
    // false. No separate start step is needed.
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!s)
        throw std::bad_alloc();
    // Integers are added in 64 bits until a sum would overflow or a value of another type comes;
    // the total so far is then carried into Decimal. 1, 2 and 0.5 give whole 3, then 3 + 0.5 =
    // 3.5.
    if (!s->decimal && sqlite3_value_type(v) == SQLITE_INTEGER) {
        const qint64 n = sqlite3_value_int64(v);
        qint64 r = 0;
        if (!(remove ? __builtin_sub_overflow(s->whole, n, &r)
                     : __builtin_add_overflow(s->whole, n, &r))) {
            s->whole = r;
            s->count += remove ? -1 : 1;
            return;
        }
    }
    const Decimal d = numberArg(v);
    // total() reads whichever form is current, so this line also makes the switch to decimals. The
    // conversion and the range check can throw, and both run before the state is written, so a
    // failure leaves it consistent.
    s->setTotal(checked(remove ? s->total() - d : s->total() + d));
    s->count += remove ? -1 : 1;
}
void fnSumStep(sqlite3_context *ctx, int, sqlite3_value **argv) {
    sumAdd(ctx, argv[0], false);
}
void fnSumInverse(sqlite3_context *ctx, int, sqlite3_value **argv) {
    sumAdd(ctx, argv[0], true);
}
void fnSumValue(sqlite3_context *ctx) {
    // A size of 0 asks for the state without creating it, so a group without a non-null value
    // gives a null pointer. A window that its rows have all left has count 0 instead; both give
    // null.
    const auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0)
        return sqlite3_result_null(ctx);
    if (!s->decimal)
        return sqlite3_result_int64(ctx, s->whole);
    resultNumber(ctx, s->total());
}
void fnAvgValue(sqlite3_context *ctx) {
    const auto *s = static_cast<SumState *>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->count == 0)
        return sqlite3_result_null(ctx);
    // The division runs in Decimal even for an integer total, so the average of 1 and 2 is 1.5.
    resultNumber(ctx, s->total() / decimalOf(s->count));
}

using Fn = void (*)(sqlite3_context *, int, sqlite3_value **);
using FinalFn = void (*)(sqlite3_context *);

// Every function runs inside this frame: no exception ever unwinds through
// SQLite's C code.
template <Fn F> void guardedCall(sqlite3_context *ctx, int argc, sqlite3_value **argv) noexcept {
    try {
        F(ctx, argc, argv);
    } catch (...) {
        setCurrentError(ctx);
    }
}

template <FinalFn F> void guardedFinal(sqlite3_context *ctx) noexcept {
    try {
        F(ctx);
    } catch (...) {
        setCurrentError(ctx);
    }
}

} // namespace

// Installs the table below, then the scale functions, then the two aggregates. SQLite keeps c as a
// bare pointer and no destructor is given, so the session must outlive its use by db. Functions
// built into SQLite with the same name and argument count, such as upper, are replaced for this
// connection.
void registerOracleFunctions(sqlite3 *db, SessionCore *c) {
    struct Def {
        const char *name;
        // -1 accepts any number of arguments. A name may be listed several times with different
        // counts, and SQLite picks the entry by the count of the call.
        int args;
        Fn fn;
        // True lets SQLite reuse a result when the arguments are the same. It must stay false
        // where the answer also depends on the clock, a sequence or a session setting: to_char,
        // for one, follows the session's date language.
        bool deterministic;
    };
#define FN(f) guardedCall<f>
    static const Def defs[] = {
        {"__ora_concat", -1, FN(fnConcat), true},
        {"concat", 2, FN(fnConcat), true},
        {"nvl", 2, FN(fnNvl), true},
        {"nvl2", 3, FN(fnNvl2), true},
        {"decode", -1, FN(fnDecode), true},
        {"upper", 1, FN(fnUpper), true},
        {"lower", 1, FN(fnLower), true},
        {"substr", 2, FN(fnSubstr), true},
        {"substr", 3, FN(fnSubstr), true},
        {"instr", 2, FN(fnInstr), true},
        {"instr", 3, FN(fnInstr), true},
        {"instr", 4, FN(fnInstr), true},
        {"lpad", 2, FN(fnLpad), true},
        {"lpad", 3, FN(fnLpad), true},
        {"rpad", 2, FN(fnRpad), true},
        {"rpad", 3, FN(fnRpad), true},
        {"replace", 2, FN(fnReplace), true},
        {"replace", 3, FN(fnReplace), true},
        {"trim", 1, FN(fnTrim), true},
        {"__ora_trim", 3, FN(fnTrimFrom), true},
        {"ltrim", 1, FN(fnLtrim), true},
        {"ltrim", 2, FN(fnLtrim), true},
        {"rtrim", 1, FN(fnRtrim), true},
        {"rtrim", 2, FN(fnRtrim), true},
        {"sysdate", 0, FN(fnSysdate), false},
        {"trunc", 1, FN(fnTrunc), true},
        {"trunc", 2, FN(fnTrunc), true},
        {"to_date", 1, FN(fnToDate), false},
        {"to_date", 2, FN(fnToDate), false},
        {"to_char", 1, FN(fnToChar), false},
        {"to_char", 2, FN(fnToChar), false},
        {"to_number", 1, FN(fnToNumber), true},
        {"greatest", -1, FN(fnGreatest), true},
        {"least", -1, FN(fnLeast), true},
        {"mod", 2, FN(fnMod), true},
        {"ceil", 1, FN(fnCeil), true},
        {"floor", 1, FN(fnFloor), true},
        {"round", 1, FN(fnRound), true},
        {"round", 2, FN(fnRound), true},
        {"add_months", 2, FN(fnAddMonths), true},
        {"last_day", 1, FN(fnLastDay), true},
        {"chr", 1, FN(fnChr), true},
        {"__ora_nextval", 1, FN(fnNextval), false},
        {"__ora_currval", 1, FN(fnCurrval), false},
        {"__ora_nextval", 3, FN(fnNextval), false},
        {"__ora_currval", 3, FN(fnCurrval), false},
        {"__ora_add", 2, FN((fnArith<Arith::Add, false>)), true},
        {"__ora_sub", 2, FN((fnArith<Arith::Sub, false>)), true},
        {"__ora_mul", 2, FN((fnArith<Arith::Mul, false>)), true},
        {"__ora_div", 2, FN((fnArith<Arith::Div, false>)), true},
        {"__ora_xadd", 2, FN((fnArith<Arith::Add, true>)), true},
        {"__ora_xsub", 2, FN((fnArith<Arith::Sub, true>)), true},
        {"__ora_xmul", 2, FN((fnArith<Arith::Mul, true>)), true},
        {"__ora_xdiv", 2, FN((fnArith<Arith::Div, true>)), true},
        {"__ora_chain", -1, FN(fnChain<false>), true},
        {"__ora_xchain", -1, FN(fnChain<true>), true},
        {"length", 1, FN(fnLength), true},
        {"like", 3, FN(fnLikeEscape), true},
        {"__ora_neg", 1, FN(fnNeg), true},
        {"__ora_num", 1, FN(fnNum), true},
        {"__ora_store", 3, FN(fnStore), false},
        {"__ora_store", 2, FN(fnStoreNumber), false},
    };
#undef FN
    // Arithmetic reads the exact results of the arithmetic nested in it.
    for (const Def &d : defs)
        sqlite3_create_function_v2(db, d.name, d.args,
                                   SQLITE_UTF8 | SQLITE_SUBTYPE |
                                       (d.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   c, d.fn, nullptr, nullptr, nullptr);
    // -1 stands for __ora_store_n and 0 to kStoreScales - 1 for the numbered names. The number
    // travels as the user data, so one callback serves the whole family.
    for (int k = -1; k < kStoreScales; ++k) {
        const QByteArray name =
            k < 0 ? QByteArray("__ora_store_n") : "__ora_store_s" + QByteArray::number(k);
        sqlite3_create_function_v2(db, name.constData(), 1, SQLITE_UTF8 | SQLITE_SUBTYPE,
                                   reinterpret_cast<void *>(std::intptr_t(k)),
                                   guardedCall<fnStoreScale>, nullptr, nullptr, nullptr);
    }
    // One function serves both as final result and as running value, which works because
    // fnSumValue only reads the state. The inverse step takes out the rows that leave a window
    // frame.
    sqlite3_create_window_function(db, "sum", 1,
                                   SQLITE_UTF8 | SQLITE_SUBTYPE | SQLITE_DETERMINISTIC, c,
                                   guardedCall<fnSumStep>, guardedFinal<fnSumValue>,
                                   guardedFinal<fnSumValue>, guardedCall<fnSumInverse>, nullptr);
    sqlite3_create_window_function(db, "avg", 1,
                                   SQLITE_UTF8 | SQLITE_SUBTYPE | SQLITE_DETERMINISTIC, c,
                                   guardedCall<fnSumStep>, guardedFinal<fnAvgValue>,
                                   guardedFinal<fnAvgValue>, guardedCall<fnSumInverse>, nullptr);
}

// What a NUMBER column stores of a bound value (see Internal.h).
QVariant storedNumber(const QVariant &value, const SessionCore::ColumnRule &rule) {
    // The value as it would be bound, then the store function's rule on it.
    struct {
        // This sink keeps the value instead of sending it to SQLite: integers and bytes go to out,
        // values that need the decimal path go to number, and a null leaves both empty.
        QVariant out;
        std::optional<Decimal> number;
        void null() {}
        void integer(qint64 n) { out = qlonglong(n); }
        void real(double d) { number = decimalOf(d); }
        void blob(const QByteArray &b) { out = b; }
        void text(const QByteArray &u) {
            // A date arrives here as its text, which is not a number, so it ends as ORA-01722 too.
            number = parseNumber(QString::fromUtf8(u));
            if (!number)
                invalidNumber();
        }
    } sink;
    storeValue(value, sink);
    if (!sink.number) {
        // Integers return unchanged unless a negative scale has to round them; bytes and null
        // return in any case. The tests follow those of the storeValue that serves columns, and
        // the two must change together, or bound and computed values would be stored differently.
        if (rule.scale >= 0 || sink.out.typeId() != QMetaType::LongLong)
            return sink.out;
        sink.number = decimalOf(qint64(sink.out.toLongLong()));
    }
    // Rounding comes before the range check, because rounding up may be what carries a value over
    // the limit. The choice between integer and double below is the one resultNumber makes.
    Decimal d = checked(rule.scaled ? roundDecimal(*sink.number, rule.scale) : *sink.number);
    if (const auto n = exactInteger(d))
        return qlonglong(*n);
    return toDouble(d);
}

} // namespace sql::detail
