/*
 * Reads, rounds, range-checks and prints decimal128 values under Oracle's NUMBER rules. partsOf()
 * splits the bits into sign, coefficient and exponent, and compose() packs them again; the steps
 * between work on integer coefficients and powers of ten from one table, so decimal digits stay
 * exact. Text and doubles both enter through fromAscii(), which applies the NUMBER range, while
 * checked() applies it to a Decimal that already exists.
 */
#include "Numbers.h"

#include "Engine.h"

#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace sql::detail {

namespace {

using U128 = unsigned __int128;

// decimal128 in its binary integer encoding (BID): sign, 14-bit biased
// exponent, 113-bit coefficient below 10^34.
constexpr int kBias = 6176;
constexpr int kLargestMagnitude = 125; // NUMBER holds less than 1e126
constexpr int kSmallestMagnitude = -130;

constexpr U128 pow10(int k) {
    U128 p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

// Holds 10^0 to 10^38, the largest power of ten that fits in 128 bits, built once on first use. An
// index must stay below 39.
const U128 *powers() {
    static const auto table = [] {
        struct T {
            U128 v[39];
        } t{};
        for (int k = 0; k < 39; ++k)
            t.v[k] = pow10(k);
        return t;
    }();
    return table.v;
}

[[noreturn]] void overflow() {
    throw Error(1426, QStringLiteral("numeric overflow"));
}

// The value is coeff * 10^exp, with the sign apart: 12.5 may be 125 with exp -1 or 1250 with exp
// -2. An infinity or a NaN has finite false and coeff 0.
struct Parts {
    bool negative = false;
    bool finite = true;
    U128 coeff = 0;
    int exp = 0;
};

Parts partsOf(Decimal x) {
    U128 bits;
    std::memcpy(&bits, &x, sizeof bits);
    Parts p;
    p.negative = (bits >> 127) != 0;
    const unsigned top = unsigned(bits >> 122) & 0x1F;
    if ((top & 0x1E) == 0x1E) {
        p.finite = false;
        return p;
    }
    if ((top >> 3) == 3) { // a coefficient of 10^34 or more: zero
        // In this form the exponent field lies two bits lower, hence the shift by 111 rather than
        // 113.
        p.exp = int((bits >> 111) & 0x3FFF) - kBias;
        return p;
    }
    p.exp = int((bits >> 113) & 0x3FFF) - kBias;
    p.coeff = bits & ((U128(1) << 113) - 1);
    if (p.coeff >= powers()[34])
        p.coeff = 0;
    return p;
}

// coeff < 10^34, exp within decimal128's range.
Decimal compose(bool negative, U128 coeff, int exp) {
    // A zero loses its sign and exponent here, so no -0 comes out. Otherwise the exponent is
    // stored with the bias added: 1.5 is 15 with exp -1, stored as 6175.
    if (coeff == 0)
        return Decimal(0);
    const U128 bits = (U128(negative) << 127) | (U128(unsigned(exp + kBias)) << 113) | coeff;
    Decimal x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

int digitCount(U128 c) {
    int n = 1;
    while (n < 39 && c >= powers()[n])
        ++n;
    return n;
}

// Decimal digits of c into out (at least 40 bytes); returns their number.
int digitsOf(U128 c, char *out) {
    char tmp[48];
    int n = 0;
    auto put64 = [&](unsigned long long v, int minDigits) {
        int k = 0;
        do {
            tmp[n++] = char('0' + v % 10);
            v /= 10;
            ++k;
        } while (v || k < minDigits);
    };
    // Splits a large coefficient at 10^19 so that each half fits in 64 bits. The low half is
    // padded to 19 digits; without that, 2 * 10^19 would lose its zeros. Digits come out lowest
    // first and are reversed below.
    if (c >> 64) {
        const U128 split = powers()[19];
        put64((unsigned long long)(c % split), 19);
        put64((unsigned long long)(c / split), 1);
    } else {
        put64((unsigned long long)c, 1);
    }
    for (int k = 0; k < n; ++k)
        out[k] = tmp[n - 1 - k];
    return n;
}

// Oracle's number syntax over ASCII; nullopt when it is not a number.
std::optional<Decimal> fromAscii(const char *p, const char *e) {
    bool negative = false;
    if (p < e && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // Digits gather in coeff while exp tracks the point: 0.0120 gives 120 with exp -4. Leading
    // zeros use up none of the kDecimalDigits places.
    U128 coeff = 0;
    int kept = 0;
    long exp = 0;
    int roundDigit = -1;
    bool any = false;
    for (; p < e && *p >= '0' && *p <= '9'; ++p) {
        any = true;
        const int d = *p - '0';
        if (coeff == 0 && d == 0)
            continue;
        if (kept < kDecimalDigits) {
            coeff = coeff * 10 + unsigned(d);
            ++kept;
        } else {
            // The first dropped digit decides the rounding, and each dropped integer digit raises
            // exp to keep the magnitude.
            if (roundDigit < 0)
                roundDigit = d;
            ++exp;
        }
    }
    if (p < e && *p == '.') {
        for (++p; p < e && *p >= '0' && *p <= '9'; ++p) {
            any = true;
            const int d = *p - '0';
            if (kept < kDecimalDigits) {
                if (coeff != 0 || d != 0) {
                    coeff = coeff * 10 + unsigned(d);
                    ++kept;
                }
                --exp;
            } else if (roundDigit < 0) {
                roundDigit = d;
            }
        }
    }
    if (!any)
        return std::nullopt;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExp = false;
        if (p < e && (*p == '+' || *p == '-'))
            negativeExp = *p++ == '-';
        if (p == e || *p < '0' || *p > '9')
            return std::nullopt;
        long written = 0;
        // The cap keeps a long exponent from overflowing, while its digits are still consumed.
        for (; p < e && *p >= '0' && *p <= '9'; ++p)
            if (written < 100000)
                written = written * 10 + (*p - '0');
        exp += negativeExp ? -written : written;
    }
    if (p != e)
        return std::nullopt;
    // A coefficient of all nines rounds up to one digit too many, so a tenth of it is stored with
    // exp one higher.
    if (roundDigit >= 5 && ++coeff == powers()[kDecimalDigits]) {
        coeff = powers()[kDecimalDigits - 1];
        ++exp;
    }
    if (coeff == 0)
        return Decimal(0);
    // The power of ten of the first digit: 1234 with exp -2 (12.34) gives -2 + 4 - 1 = 1. Too
    // large throws, unlike malformed text, which gives nullopt; too small becomes zero.
    const long magnitude = exp + digitCount(coeff) - 1;
    if (magnitude > kLargestMagnitude)
        overflow();
    if (magnitude < kSmallestMagnitude)
        return Decimal(0);
    return compose(negative, coeff, int(exp));
}

Decimal roundImpl(Decimal x, int places, bool truncate) {
    const Parts p = partsOf(x);
    if (!p.finite || p.coeff == 0)
        return x;
    // The last digit kept is worth 10^-places. For 12.345 (12345, exp -3) to 2 places, k = 1, q =
    // 1234 and r = 5, so q becomes 1235 and the result 12.35; truncation keeps 12.34. Negative
    // places work alike: 1250 to -2 gives 1300.
    const int target = -places;
    if (p.exp >= target)
        return x;
    const int k = target - p.exp;
    if (k > kDecimalDigits)
        return Decimal(0);
    const U128 unit = powers()[k];
    U128 q = p.coeff / unit;
    const U128 r = p.coeff % unit;
    // True when the remainder is at least half a unit. The sign plays no part, so halves round
    // away from zero: -2.5 gives -3.
    if (!truncate && r >= unit - r)
        ++q;
    return compose(p.negative, q, target);
}

} // namespace

Decimal decimalOf(qint64 n) {
    return Decimal(static_cast<long long>(n));
}

Decimal decimalOf(double d) {
    char buf[64];
    // Shortest round-trip digits; the fixed form of a large double would
    // print its binary value's digits instead.
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const auto v = r.ec == std::errc() ? fromAscii(buf, r.ptr) : std::nullopt;
    if (!v)
        overflow(); // an infinity or a NaN
    return *v;
}

std::optional<Decimal> parseNumber(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].isSpace())
        ++b;
    while (e > b && text[e - 1].isSpace())
        --e;
    std::string s;
    s.reserve(size_t(e - b));
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0x7F)
            return std::nullopt;
        s += char(c);
    }
    return fromAscii(s.data(), s.data() + s.size());
}

Decimal checked(Decimal x) {
    const Parts p = partsOf(x);
    if (!p.finite)
        overflow();
    if (p.coeff == 0)
        return Decimal(0);
    const int magnitude = p.exp + digitCount(p.coeff) - 1;
    if (magnitude > kLargestMagnitude)
        overflow();
    if (magnitude < kSmallestMagnitude)
        return Decimal(0);
    return x;
}

bool isFinite(Decimal x) {
    return partsOf(x).finite;
}

std::optional<qint64> exactInteger(Decimal x) {
    const Parts p = partsOf(x);
    if (!p.finite)
        return std::nullopt;
    if (p.coeff == 0)
        return 0;
    U128 v = p.coeff;
    if (p.exp >= 0) {
        // A qint64 has at most 19 digits; the test also keeps the power index and the product in
        // range.
        if (p.exp + digitCount(p.coeff) > 19)
            return std::nullopt;
        v = p.coeff * powers()[p.exp];
    } else {
        // Zeros in the fraction do no harm: 1200 with exp -2 is 12, while 1250 with exp -2 is 12.5
        // and gives nullopt.
        if (-p.exp > kDecimalDigits || p.coeff % powers()[-p.exp] != 0)
            return std::nullopt;
        v = p.coeff / powers()[-p.exp];
    }
    const U128 limit = U128(1) << 63;
    if (p.negative ? v > limit : v >= limit)
        return std::nullopt;
    // 2^63 is allowed for a negative value but does not fit a long long before negation, so v - 1
    // is negated and 1 taken off afterwards.
    return p.negative ? qint64(-(long long)(v - 1) - 1) : qint64(v);
}

double toDouble(Decimal x) {
    const Parts p = partsOf(x);
    if (!p.finite || p.coeff == 0)
        return 0.0;
    // Writes text such as -12345e-3 and lets from_chars find the nearest double, which avoids the
    // rounding errors of scaling in floating point.
    char buf[80];
    char *q = buf;
    if (p.negative)
        *q++ = '-';
    q += digitsOf(p.coeff, q);
    *q++ = 'e';
    q = std::to_chars(q, buf + sizeof buf, p.exp).ptr;
    double d = 0;
    const auto r = std::from_chars(buf, q, d);
    return r.ec == std::errc() ? d : 0.0;
}

QString decimalText(Decimal x, bool leadingZero) {
    Parts p = partsOf(x);
    if (!p.finite)
        overflow();
    if (p.coeff == 0)
        return QStringLiteral("0");
    while (p.coeff % 10 == 0) {
        p.coeff /= 10;
        ++p.exp;
    }
    char digits[48];
    const int n = digitsOf(p.coeff, digits);
    std::string out;
    if (p.negative)
        out += '-';
    const int point = n + p.exp; // digits before the decimal point
    // Length of the plain form without sign or leading zero: 0.005 has n = 1 and point = -2,
    // giving 4 for .005. Past 64 characters the scientific form is used, so 1e70 prints as 1E+70.
    const int plainLength = p.exp >= 0 ? point : (point > 0 ? n + 1 : 1 - point + n);
    if (plainLength > 64) {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits + 1, size_t(n - 1));
        }
        const int magnitude = point - 1;
        out += magnitude < 0 ? "E-" : "E+";
        out += std::to_string(magnitude < 0 ? -magnitude : magnitude);
    } else if (p.exp >= 0) {
        out.append(digits, size_t(n));
        out.append(size_t(p.exp), '0');
    } else if (point > 0) {
        out.append(digits, size_t(point));
        out += '.';
        out.append(digits + point, size_t(n - point));
    } else {
        if (leadingZero)
            out += '0';
        out += '.';
        out.append(size_t(-point), '0');
        out.append(digits, size_t(n));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

Decimal roundDecimal(Decimal x, int places) {
    return roundImpl(x, places, false);
}
Decimal truncDecimal(Decimal x, int places) {
    return roundImpl(x, places, true);
}

Decimal ceilDecimal(Decimal x) {
    // Truncation goes toward zero, so just a positive fraction needs the step up: 1.2 gives 2,
    // -1.2 gives -1.
    const Decimal t = truncDecimal(x, 0);
    return x > t ? t + Decimal(1) : t;
}

Decimal floorDecimal(Decimal x) {
    const Decimal t = truncDecimal(x, 0);
    return x < t ? t - Decimal(1) : t;
}

int placesOf(Decimal places) {
    if (!isFinite(places))
        return 0;
    // The clamp keeps the result within an int and loses nothing for NUMBER values: 400 places lie
    // beyond their last digit, and -400 rounds them to zero.
    if (places > Decimal(400))
        return 400;
    if (places < Decimal(-400))
        return -400;
    return int(exactInteger(truncDecimal(places, 0)).value_or(0));
}

QString formatNumber(Decimal x, const QString &format, QChar decimal, QChar group) {
    const auto invalid = [] { return Error(1481, QStringLiteral("invalid number format model")); };
    QString f = format.toUpper();
    bool fm = false;
    if (f.startsWith(QLatin1String("FM"))) {
        fm = true;
        f.remove(0, 2);
    }
    QString intPart, fracPart;
    bool seenPoint = false;
    for (const QChar c : f) {
        if (c == u'.' || c == u'D') {
            if (seenPoint)
                throw invalid();
            seenPoint = true;
        } else if (c == u'9' || c == u'0') {
            (seenPoint ? fracPart : intPart) += c;
        } else if (c == u',' || c == u'G') {
            if (seenPoint)
                throw invalid();
            intPart += u',';
        } else {
            throw invalid();
        }
    }
    if (f.isEmpty() || f.size() > 64)
        throw invalid();
    const int decimals = int(fracPart.size());
    // Rounded before the digits are counted, as a carry can add one: 9.96 in 9.9 becomes 10.0,
    // which needs two integer positions and gives ####.
    const Decimal v = roundDecimal(x, decimals);
    const Parts parts = partsOf(v);
    const bool negative = parts.negative && parts.coeff != 0;
    // The digits of |v| with exactly `decimals` after the point.
    char buf[48];
    const int n = digitsOf(parts.coeff, buf);
    const std::string all(buf, size_t(n));
    std::string intDigits, fracDigits;
    if (parts.exp >= 0) {
        intDigits = parts.coeff == 0 ? std::string() : all + std::string(size_t(parts.exp), '0');
        fracDigits.assign(size_t(decimals), '0');
    } else {
        const int k = -parts.exp; // at most `decimals` after rounding
        intDigits = n > k ? all.substr(0, size_t(n - k)) : std::string();
        fracDigits = (k > n ? std::string(size_t(k - n), '0') + all : all.substr(size_t(n - k))) +
                     std::string(size_t(decimals - k), '0');
    }
    int positions = 0;
    for (const QChar c : intPart)
        positions += c != u',';
    if (int(intDigits.size()) > positions)
        return QString(f.size() + 1, u'#');
    // Without a point in the format a zero still prints as 0; with one, 0.5 in 9.9 prints as .5.
    if (intDigits.empty() && !seenPoint && positions > 0)
        intDigits.assign(1, '0');
    // From the leftmost 0 of the format on, each position prints a digit: 12 in 0999 gives 0012.
    const qsizetype firstZero = intPart.indexOf(u'0');
    // Integer part, right to left.
    QString body;
    int next = int(intDigits.size()) - 1;
    for (qsizetype k = intPart.size() - 1; k >= 0; --k) {
        const QChar c = intPart[k];
        if (c == u',') {
            // printed when a digit stands to its left
            bool digitLeft = next >= 0 || (firstZero >= 0 && firstZero < k);
            body.prepend(digitLeft ? group : u' ');
            continue;
        }
        if (next >= 0) {
            body.prepend(QLatin1Char(intDigits[size_t(next--)]));
        } else if (firstZero >= 0 && k >= firstZero) {
            body.prepend(u'0');
        } else {
            body.prepend(u' ');
        }
    }
    if (seenPoint) {
        QString frac = QString::fromLatin1(fracDigits.data(), qsizetype(fracDigits.size()));
        if (fm) {
            qsizetype keep = frac.size();
            // FM drops trailing zeros at 9 positions and keeps them at 0 positions: 1.5 gives 1.5
            // in FM9.99 but 1.50 in FM9.90.
            while (keep > 0 && fracPart[keep - 1] == u'9' && frac[keep - 1] == u'0')
                --keep;
            frac.truncate(keep);
        }
        body += decimal + frac;
    }
    // The sign goes after the padding, right before the first printed character: -12 in 9,999 is
    // three blanks, then -12.
    qsizetype first = 0;
    while (first < body.size() && body[first] == u' ')
        ++first;
    if (fm)
        return (negative ? QStringLiteral("-") : QString()) + body.mid(first);
    return body.left(first) + (negative ? u'-' : u' ') + body.mid(first);
}

} // namespace sql::detail

namespace sql {

QString numberText(const QVariant &number) {
    // Integers are printed directly, since a double would lose digits above 2^53.
    if (number.typeId() == QMetaType::LongLong || number.typeId() == QMetaType::Int)
        return QString::number(number.toLongLong());
    const double d = number.toDouble();
    if (!std::isfinite(d))
        return QString::number(d);
    return detail::decimalText(detail::decimalOf(d), true);
}

} // namespace sql
