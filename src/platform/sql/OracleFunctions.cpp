// Oracle's built-in functions with Oracle's meaning, registered on every
// connection of the embedded engine.
#include "Engine.h"
#include "Internal.h"

#include <QTimeZone>

#include <sqlite3.h>

#include <cmath>

namespace sql::detail {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

bool looksLikeDate(const QString &t) {
    // YYYY-MM-DD or YYYY-MM-DD HH:MM:SS
    static const char pattern[] = "9999-99-99 99:99:99";
    if (t.size() != 19 && t.size() != 10)
        return false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (pattern[i] == '9' ? !(c >= u'0' && c <= u'9') : c != QLatin1Char(pattern[i]))
            return false;
    }
    return true;
}

QString dateText(const QDateTime &dt) { return dt.toString(kDateFormat); }

// Dates are wall-clock times of the server's zone.  The zone object answers
// from its own cached rules; building local times one by one through the C
// library would look the zone file up again for every value.
QDateTime parseStoredDate(const QString &t) {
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
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return QDateTime(date, time, zone);
}

QString oracleNumberText(const QVariant &v) {
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return QString::number(v.toLongLong());
    const double d = v.toDouble();
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(qlonglong(d));
    QString s = QString::number(d, 'g', 15);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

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
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)),
                                   sqlite3_value_bytes(v)));
    default:
        return {};
    }
}

namespace {

void resultText(sqlite3_context *ctx, const QString &s) {
    if (s.isEmpty()) {
        sqlite3_result_null(ctx); // Oracle: the empty text is null
        return;
    }
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace {

// Hands a value to an SQLite sink (a function result or a statement
// parameter) in the storage class Oracle's meaning asks for: empty text and
// empty bytes are null, dates travel as text.
template <typename Sink> void storeValue(const QVariant &v, Sink &&sink) {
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

void setResult(sqlite3_context *ctx, const QVariant &v) {
    struct {
        sqlite3_context *c;
        void null() { sqlite3_result_null(c); }
        void integer(qint64 n) { sqlite3_result_int64(c, n); }
        void real(double d) { sqlite3_result_double(c, d); }
        void blob(const QByteArray &b) {
            sqlite3_result_blob(c, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        }
        void text(const QByteArray &u) {
            sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
    } sink{ctx};
    storeValue(v, sink);
}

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
        void text(const QByteArray &u) {
            sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
    } sink{st, i};
    storeValue(v, sink);
}

void setError(sqlite3_context *ctx, int code, const QString &message) {
    const QByteArray u = Error(code, message).text().toUtf8();
    sqlite3_result_error(ctx, u.constData(), int(u.size()));
}

namespace {

bool isNull(sqlite3_value *v) { return sqlite3_value_type(v) == SQLITE_NULL; }

bool isNumber(sqlite3_value *v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// Text of any value as Oracle converts it implicitly.
QString textOf(sqlite3_value *v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return oracleNumberText(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    case SQLITE_BLOB:
        return QString::fromLatin1(
            QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v))
                .toHex()
                .toUpper());
    default:
        return {};
    }
}

// A number from a value; text must be a valid number (ORA-01722 otherwise).
double numberOf(sqlite3_value *v, bool *ok) {
    *ok = true;
    if (isNumber(v))
        return sqlite3_value_double(v);
    bool good = false;
    const double d = textOf(v).trimmed().toDouble(&good);
    *ok = good;
    return d;
}

void resultNumber(sqlite3_context *ctx, double d) {
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

SessionCore *core(sqlite3_context *ctx) { return static_cast<SessionCore *>(sqlite3_user_data(ctx)); }

// Compares two values as Oracle does for DECODE, GREATEST and LEAST:
// numbers as numbers, otherwise as text.
int compareValues(sqlite3_value *a, sqlite3_value *b) {
    if (isNumber(a) || isNumber(b)) {
        bool oka = false, okb = false;
        const double x = numberOf(a, &oka), y = numberOf(b, &okb);
        if (oka && okb)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(textOf(a), textOf(b));
}

// ---- date formats ----------------------------------------------------------

struct DateParts {
    int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    bool pm = false, hour12 = false;
};

// Splits an Oracle date format into elements and literals.
QStringList formatElements(const QString &fmt) {
    static const char *elems[] = {"YYYY", "RRRR", "HH24", "HH12", "YY", "RR", "MM", "DD",
                                  "HH",   "MI",   "SS",   "AM",   "PM", "FM"};
    QStringList out;
    const QString up = fmt.toUpper();
    int i = 0;
    while (i < up.size()) {
        bool found = false;
        for (const char *e : elems) {
            const QLatin1String el(e);
            if (up.mid(i, el.size()) == el) {
                out << QString(el);
                i += int(el.size());
                found = true;
                break;
            }
        }
        if (!found) {
            if (up[i] == u'"') {
                const int close = int(up.indexOf(u'"', i + 1));
                const int stop = close < 0 ? int(up.size()) : close;
                out << (u'\'' + fmt.mid(i + 1, stop - i - 1));
                i = stop + 1;
            } else {
                out << (u'\'' + QString(fmt[i]));
                ++i;
            }
        }
    }
    return out;
}

QDateTime parseDate(const QString &text, const QString &fmt) {
    DateParts p;
    int i = 0;
    const QStringList elems = formatElements(fmt);
    auto digits = [&](int maxLen) -> int {
        while (i < text.size() && text[i] == u' ')
            ++i;
        const int start = i;
        while (i < text.size() && i - start < maxLen && text[i].isDigit())
            ++i;
        if (i == start)
            throw Error(1858, QStringLiteral("a non-numeric character was found where a numeric "
                                             "was expected"));
        return text.mid(start, i - start).toInt();
    };
    for (const QString &e : elems) {
        if (e.startsWith(u'\'')) {
            if (i < text.size() && !text[i].isLetterOrNumber())
                ++i; // any separator matches a separator
            else if (i < text.size() && text.mid(i, e.size() - 1) == e.mid(1))
                i += int(e.size() - 1);
            continue;
        }
        if (e == QLatin1String("FM"))
            continue;
        if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR"))
            p.y = digits(4);
        else if (e == QLatin1String("YY") || e == QLatin1String("RR")) {
            const int y = digits(2);
            p.y = y < 50 ? 2000 + y : 1900 + y;
        } else if (e == QLatin1String("MM"))
            p.mo = digits(2);
        else if (e == QLatin1String("DD"))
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
            while (i < text.size() && text[i] == u' ')
                ++i;
            p.pm = text.mid(i, 2).toUpper() == QLatin1String("PM");
            i += 2;
        }
    }
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size())
        throw Error(1830, QStringLiteral("date format picture ends before converting entire "
                                         "input string"));
    if (p.mo < 1 || p.mo > 12)
        throw Error(1843, QStringLiteral("not a valid month"));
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
    const QDate date(p.y, p.mo, 1);
    if (p.d < 1 || p.d > date.daysInMonth())
        throw Error(1847, QStringLiteral("day of month must be between 1 and last day of month"));
    return QDateTime(QDate(p.y, p.mo, p.d), QTime(p.h, p.mi, p.s));
}

QString formatDate(const QDateTime &dt, const QString &fmt) {
    QString out;
    for (const QString &e : formatElements(fmt)) {
        if (e.startsWith(u'\''))
            out += e.mid(1);
        else if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR"))
            out += QString::number(dt.date().year()).rightJustified(4, u'0');
        else if (e == QLatin1String("YY") || e == QLatin1String("RR"))
            out += QString::number(dt.date().year() % 100).rightJustified(2, u'0');
        else if (e == QLatin1String("MM"))
            out += QString::number(dt.date().month()).rightJustified(2, u'0');
        else if (e == QLatin1String("DD"))
            out += QString::number(dt.date().day()).rightJustified(2, u'0');
        else if (e == QLatin1String("HH24"))
            out += QString::number(dt.time().hour()).rightJustified(2, u'0');
        else if (e == QLatin1String("HH") || e == QLatin1String("HH12")) {
            const int h = dt.time().hour() % 12;
            out += QString::number(h == 0 ? 12 : h).rightJustified(2, u'0');
        } else if (e == QLatin1String("MI"))
            out += QString::number(dt.time().minute()).rightJustified(2, u'0');
        else if (e == QLatin1String("SS"))
            out += QString::number(dt.time().second()).rightJustified(2, u'0');
        else if (e == QLatin1String("AM") || e == QLatin1String("PM"))
            out += dt.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    }
    return out;
}

// A date argument: stored date text, or null.
bool dateArg(sqlite3_value *v, QDateTime *out) {
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const QString t = textOf(v);
    if (!looksLikeDate(t))
        return false;
    *out = parseStoredDate(t);
    return out->isValid();
}

// Runs a function body, turning exceptions into SQL errors.
template <typename F> void guarded(sqlite3_context *ctx, F &&f) {
    try {
        f();
    } catch (const Error &e) {
        setError(ctx, e.code(), e.message());
    } catch (const std::exception &e) {
        setError(ctx, 600, QString::fromUtf8(e.what()));
    }
}

// ---- the functions ------------------------------------------------------------

void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    QString out;
    for (int k = 0; k < argc; ++k)
        if (!isNull(argv[k]))
            out += textOf(argv[k]);
    resultText(ctx, out);
}

void fnNvl(sqlite3_context *ctx, int, sqlite3_value **argv) {
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void fnNvl2(sqlite3_context *ctx, int, sqlite3_value **argv) {
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

void fnDecode(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (argc < 3) {
        setError(ctx, 938, QStringLiteral("not enough arguments for function"));
        return;
    }
    sqlite3_value *e = argv[0];
    int k = 1;
    for (; k + 1 < argc; k += 2) {
        sqlite3_value *s = argv[k];
        const bool match = (isNull(e) && isNull(s)) ||
                           (!isNull(e) && !isNull(s) && compareValues(e, s) == 0);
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

// Upper or lower case of any text; plain ASCII takes a byte-wise path.
void changeCase(sqlite3_context *ctx, sqlite3_value *v, bool upper) {
    if (isNull(v))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const auto *p = reinterpret_cast<const unsigned char *>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        bool ascii = true;
        for (int i = 0; i < n && ascii; ++i)
            ascii = p[i] < 0x80;
        if (ascii) {
            if (n == 0)
                return sqlite3_result_null(ctx);
            char *out = static_cast<char *>(sqlite3_malloc(n + 1));
            if (!out)
                return sqlite3_result_error_nomem(ctx);
            for (int i = 0; i < n; ++i) {
                const unsigned char c = p[i];
                out[i] = char(upper ? (c >= 'a' && c <= 'z' ? c - 32 : c)
                                    : (c >= 'A' && c <= 'Z' ? c + 32 : c));
            }
            out[n] = 0;
            return sqlite3_result_text(ctx, out, n, sqlite3_free);
        }
    }
    const QString s = textOf(v);
    resultText(ctx, upper ? s.toUpper() : s.toLower());
}

void fnUpper(sqlite3_context *ctx, int, sqlite3_value **argv) { changeCase(ctx, argv[0], true); }
void fnLower(sqlite3_context *ctx, int, sqlite3_value **argv) { changeCase(ctx, argv[0], false); }

void fnSubstr(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k]))
            return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const QString s = textOf(argv[0]);
        bool ok = false;
        qint64 pos = qint64(std::trunc(numberOf(argv[1], &ok)));
        if (!ok)
            throw Error(1722, QStringLiteral("invalid number"));
        const qint64 n = s.size();
        if (pos == 0)
            pos = 1;
        else if (pos < 0)
            pos = n + pos + 1;
        if (pos < 1 || pos > n)
            return sqlite3_result_null(ctx);
        qint64 len = n - pos + 1;
        if (argc > 2) {
            len = qint64(std::trunc(numberOf(argv[2], &ok)));
            if (!ok)
                throw Error(1722, QStringLiteral("invalid number"));
            if (len < 1)
                return sqlite3_result_null(ctx);
        }
        resultText(ctx, s.mid(pos - 1, len));
    });
}

void fnInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k]))
            return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const QString s = textOf(argv[0]);
        const QString sub = textOf(argv[1]);
        bool ok = true;
        qint64 pos = argc > 2 ? qint64(numberOf(argv[2], &ok)) : 1;
        qint64 occ = argc > 3 ? qint64(numberOf(argv[3], &ok)) : 1;
        if (!ok)
            throw Error(1722, QStringLiteral("invalid number"));
        if (pos == 0 || occ < 1)
            return sqlite3_result_int(ctx, 0);
        qint64 found = -1;
        if (pos > 0) {
            qint64 from = pos - 1;
            for (qint64 k = 0; k < occ; ++k) {
                found = s.indexOf(sub, from);
                if (found < 0)
                    break;
                from = found + 1;
            }
        } else {
            qint64 from = s.size() + pos;
            for (qint64 k = 0; k < occ; ++k) {
                found = from < 0 ? -1 : s.lastIndexOf(sub, from);
                if (found < 0)
                    break;
                from = found - 1;
            }
        }
        sqlite3_result_int64(ctx, found < 0 ? 0 : found + 1);
    });
}

void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left) {
    for (int k = 0; k < argc; ++k)
        if (isNull(argv[k]))
            return sqlite3_result_null(ctx);
    bool ok = false;
    const qint64 n = qint64(numberOf(argv[1], &ok));
    if (!ok || n < 1)
        return sqlite3_result_null(ctx);
    QString s = textOf(argv[0]);
    const QString fill = argc > 2 ? textOf(argv[2]) : QStringLiteral(" ");
    if (s.size() >= n)
        return resultText(ctx, s.left(n));
    QString padding;
    while (padding.size() < n - s.size())
        padding += fill;
    padding.truncate(n - s.size());
    resultText(ctx, left ? padding + s : s + padding);
}
void fnLpad(sqlite3_context *ctx, int argc, sqlite3_value **argv) { pad(ctx, argc, argv, true); }
void fnRpad(sqlite3_context *ctx, int argc, sqlite3_value **argv) { pad(ctx, argc, argv, false); }

void fnReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QString s = textOf(argv[0]);
    if (isNull(argv[1]))
        return resultText(ctx, s);
    const QString with = argc > 2 && !isNull(argv[2]) ? textOf(argv[2]) : QString();
    resultText(ctx, s.replace(textOf(argv[1]), with));
}

void trimImpl(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool l, bool r) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    const QString s = textOf(argv[0]);
    const QString set = argc > 1 ? textOf(argv[1]) : QStringLiteral(" ");
    qsizetype b = 0, e = s.size();
    if (l)
        while (b < e && set.contains(s[b]))
            ++b;
    if (r)
        while (e > b && set.contains(s[e - 1]))
            --e;
    resultText(ctx, s.mid(b, e - b));
}
void fnTrim(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    trimImpl(ctx, argc, argv, true, true);
}
void fnLtrim(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    trimImpl(ctx, argc, argv, true, false);
}
void fnRtrim(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    trimImpl(ctx, argc, argv, false, true);
}

void fnSysdate(sqlite3_context *ctx, int, sqlite3_value **) {
    resultText(ctx, dateText(core(ctx)->now()));
}

void fnTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        QDateTime dt;
        if (dateArg(argv[0], &dt)) {
            const QString f = argc > 1 ? textOf(argv[1]).toUpper() : QStringLiteral("DD");
            QDate d = dt.date();
            if (f == QLatin1String("MM") || f == QLatin1String("MON") ||
                f == QLatin1String("MONTH"))
                d = QDate(d.year(), d.month(), 1);
            else if (f == QLatin1String("YYYY") || f == QLatin1String("YEAR") ||
                     f == QLatin1String("Y") || f == QLatin1String("YY"))
                d = QDate(d.year(), 1, 1);
            else if (f != QLatin1String("DD") && f != QLatin1String("DDD") &&
                     f != QLatin1String("J"))
                throw Error(1898, QStringLiteral("too many precision specifiers"));
            return resultText(ctx, dateText(QDateTime(d, QTime(0, 0))));
        }
        bool ok = false;
        const double x = numberOf(argv[0], &ok);
        if (!ok)
            throw Error(1722, QStringLiteral("invalid number"));
        int places = 0;
        if (argc > 1 && !isNull(argv[1]))
            places = int(numberOf(argv[1], &ok));
        const double f = std::pow(10.0, places);
        resultNumber(ctx, std::trunc(x * f) / f);
    });
}

void fnToDate(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        QDateTime dt;
        if (dateArg(argv[0], &dt) && argc == 1)
            return resultText(ctx, dateText(dt));
        const QString text = textOf(argv[0]);
        if (argc > 1)
            return resultText(ctx, dateText(parseDate(text, textOf(argv[1]))));
        for (const char *f : {"YYYY-MM-DD HH24:MI:SS", "DD/MM/YYYY HH24:MI:SS", "DD/MM/YYYY"}) {
            try {
                return resultText(ctx, dateText(parseDate(text, QString::fromLatin1(f))));
            } catch (const Error &) {
            }
        }
        throw Error(1861, QStringLiteral("literal does not match format string"));
    });
}

void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        QDateTime dt;
        if (dateArg(argv[0], &dt))
            return resultText(ctx, formatDate(dt, argc > 1 ? textOf(argv[1])
                                                           : QStringLiteral("DD/MM/YYYY")));
        resultText(ctx, textOf(argv[0]));
    });
}

void fnToNumber(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    bool ok = false;
    const double d = numberOf(argv[0], &ok);
    if (!ok)
        return setError(ctx, 1722, QStringLiteral("invalid number"));
    resultNumber(ctx, d);
}

void extreme(sqlite3_context *ctx, int argc, sqlite3_value **argv, int sign) {
    if (argc < 1)
        return sqlite3_result_null(ctx);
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
void fnLeast(sqlite3_context *ctx, int argc, sqlite3_value **argv) { extreme(ctx, argc, argv, -1); }

void fnMod(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    bool ok1 = false, ok2 = false;
    const double m = numberOf(argv[0], &ok1), n = numberOf(argv[1], &ok2);
    if (!ok1 || !ok2)
        return setError(ctx, 1722, QStringLiteral("invalid number"));
    resultNumber(ctx, n == 0 ? m : m - n * std::trunc(m / n));
}

void rounding(sqlite3_context *ctx, sqlite3_value **argv, double (*f)(double)) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    bool ok = false;
    const double x = numberOf(argv[0], &ok);
    if (!ok)
        return setError(ctx, 1722, QStringLiteral("invalid number"));
    resultNumber(ctx, f(x));
}
void fnCeil(sqlite3_context *ctx, int, sqlite3_value **argv) { rounding(ctx, argv, std::ceil); }
void fnFloor(sqlite3_context *ctx, int, sqlite3_value **argv) { rounding(ctx, argv, std::floor); }

void fnRound(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    bool ok = false;
    const double x = numberOf(argv[0], &ok);
    if (!ok)
        return setError(ctx, 1722, QStringLiteral("invalid number"));
    const int places = argc > 1 ? int(numberOf(argv[1], &ok)) : 0;
    const double f = std::pow(10.0, places);
    // Half away from zero, on the decimal value the user sees.
    const double scaled = std::stod(QString::number(x * f, 'g', 15).toStdString());
    resultNumber(ctx, std::round(scaled) / f);
}

void fnAddMonths(sqlite3_context *ctx, int, sqlite3_value **argv) {
    QDateTime dt;
    if (isNull(argv[0]) || isNull(argv[1]) || !dateArg(argv[0], &dt))
        return sqlite3_result_null(ctx);
    bool ok = false;
    const int n = int(numberOf(argv[1], &ok));
    const QDate d = dt.date();
    QDate first = QDate(d.year(), d.month(), 1).addMonths(n);
    const int day = d.day() == d.daysInMonth() ? first.daysInMonth()
                                               : std::min(d.day(), first.daysInMonth());
    resultText(ctx, dateText(QDateTime(QDate(first.year(), first.month(), day), dt.time())));
}

void fnLastDay(sqlite3_context *ctx, int, sqlite3_value **argv) {
    QDateTime dt;
    if (isNull(argv[0]) || !dateArg(argv[0], &dt))
        return sqlite3_result_null(ctx);
    const QDate d = dt.date();
    resultText(ctx, dateText(QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), dt.time())));
}

void fnChr(sqlite3_context *ctx, int, sqlite3_value **argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, QString(QChar(char16_t(sqlite3_value_int(argv[0])))));
}

void fnNextval(sqlite3_context *ctx, int, sqlite3_value **argv) {
    guarded(ctx, [&] { sqlite3_result_int64(ctx, core(ctx)->nextVal(textOf(argv[0]))); });
}

void fnCurrval(sqlite3_context *ctx, int, sqlite3_value **argv) {
    guarded(ctx, [&] { sqlite3_result_int64(ctx, core(ctx)->currVal(textOf(argv[0]))); });
}

} // namespace

void registerOracleFunctions(sqlite3 *db, SessionCore *c) {
    struct Def {
        const char *name;
        int args;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
        bool deterministic;
    };
    static const Def defs[] = {
        {"__ora_concat", -1, fnConcat, true},  {"concat", 2, fnConcat, true},
        {"nvl", 2, fnNvl, true},               {"nvl2", 3, fnNvl2, true},
        {"decode", -1, fnDecode, true},        {"upper", 1, fnUpper, true},
        {"lower", 1, fnLower, true},           {"substr", 2, fnSubstr, true},
        {"substr", 3, fnSubstr, true},         {"instr", 2, fnInstr, true},
        {"instr", 3, fnInstr, true},           {"instr", 4, fnInstr, true},
        {"lpad", 2, fnLpad, true},             {"lpad", 3, fnLpad, true},
        {"rpad", 2, fnRpad, true},             {"rpad", 3, fnRpad, true},
        {"replace", 2, fnReplace, true},       {"replace", 3, fnReplace, true},
        {"trim", 1, fnTrim, true},             {"ltrim", 1, fnLtrim, true},
        {"ltrim", 2, fnLtrim, true},           {"rtrim", 1, fnRtrim, true},
        {"rtrim", 2, fnRtrim, true},           {"sysdate", 0, fnSysdate, false},
        {"trunc", 1, fnTrunc, true},           {"trunc", 2, fnTrunc, true},
        {"to_date", 1, fnToDate, true},        {"to_date", 2, fnToDate, true},
        {"to_char", 1, fnToChar, true},        {"to_char", 2, fnToChar, true},
        {"to_number", 1, fnToNumber, true},    {"greatest", -1, fnGreatest, true},
        {"least", -1, fnLeast, true},          {"mod", 2, fnMod, true},
        {"ceil", 1, fnCeil, true},             {"floor", 1, fnFloor, true},
        {"round", 1, fnRound, true},           {"round", 2, fnRound, true},
        {"add_months", 2, fnAddMonths, true},  {"last_day", 1, fnLastDay, true},
        {"chr", 1, fnChr, true},               {"__ora_nextval", 1, fnNextval, false},
        {"__ora_currval", 1, fnCurrval, false},
    };
    for (const Def &d : defs)
        sqlite3_create_function_v2(db, d.name, d.args,
                                   SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0), c,
                                   d.fn, nullptr, nullptr, nullptr);
}

} // namespace sql::detail
