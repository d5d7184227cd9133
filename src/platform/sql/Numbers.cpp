#include "Numbers.h"

#include "Engine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace sql::detail {

namespace {

constexpr double kLargest = 1e126; // NUMBER holds less than this
constexpr double kSmallest = 1e-130;

[[noreturn]] void overflow() {
    throw Error(1426, QStringLiteral("numeric overflow"));
}

double checkRange(double d) {
    if (!std::isfinite(d) || std::fabs(d) >= kLargest)
        overflow();
    if (std::fabs(d) < kSmallest)
        return 0.0;
    return d;
}

// The 15 significant digits of |x| (x finite, not 0) and the decimal
// exponent of the first one: |x| = d0.d1d2... * 10^exp.
struct Digits {
    char d[kSignificantDigits];
    int exp;
};

Digits digitsOf(double x) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific,
                                 kSignificantDigits - 1);
    Digits out{};
    int n = 0;
    const char *p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && n < kSignificantDigits)
            out.d[n++] = *p;
    int e = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, e);
    out.exp = e;
    return out;
}

// sign * digits * 10^exp10, digits given as text.
double compose(bool negative, const std::string &digits, int exp10) {
    char buf[96];
    char *p = buf;
    if (negative)
        *p++ = '-';
    const size_t n = std::min(digits.size(), size_t(40));
    for (size_t k = 0; k < n; ++k)
        *p++ = digits[k];
    if (n == 0)
        *p++ = '0';
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, exp10).ptr;
    double d = 0;
    const auto r = std::from_chars(buf, p, d);
    if (r.ec == std::errc::result_out_of_range) {
        if (exp10 < 0)
            return 0.0;
        overflow();
    }
    return d;
}

double roundImpl(double x, int places, bool truncate) {
    if (!std::isfinite(x) || x == 0)
        return x;
    const Digits g = digitsOf(x);
    const bool negative = x < 0;
    const long keep = long(g.exp) + places + 1; // digits left of the cut
    if (keep >= kSignificantDigits)
        return toSignificant(x);
    if (keep < 0)
        return 0.0;
    std::string kept(g.d, g.d + keep);
    int exp10 = g.exp - int(keep) + 1;
    if (!truncate && g.d[keep] >= '5') {
        long k = long(kept.size()) - 1;
        for (; k >= 0; --k) {
            if (kept[k] == '9') {
                kept[k] = '0';
            } else {
                ++kept[k];
                break;
            }
        }
        if (k < 0)
            kept.insert(kept.begin(), '1');
    }
    if (kept.empty())
        return 0.0;
    return compose(negative, kept, exp10);
}

} // namespace

std::optional<double> parseNumber(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].isSpace())
        ++b;
    while (e > b && text[e - 1].isSpace())
        --e;
    std::string s;
    s.reserve(size_t(e - b));
    qsizetype i = b;
    auto digit = [&](qsizetype k) { return k < e && text[k] >= u'0' && text[k] <= u'9'; };
    if (i < e && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            s += '-';
        ++i;
    }
    int intDigits = 0, fracDigits = 0;
    long leadingZeros = 0; // zeros before the first significant digit
    long intLen = 0;       // integer digits from the first significant one
    bool significant = false;
    for (; digit(i); ++i, ++intDigits) {
        s += char(text[i].unicode());
        significant = significant || text[i] != u'0';
        if (significant)
            ++intLen;
    }
    if (i < e && text[i] == u'.') {
        s += '.';
        ++i;
        for (; digit(i); ++i, ++fracDigits) {
            s += char(text[i].unicode());
            if (!significant && text[i] == u'0')
                ++leadingZeros;
            significant = significant || text[i] != u'0';
        }
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    long exponent = 0;
    if (i < e && (text[i] == u'e' || text[i] == u'E')) {
        s += 'e';
        ++i;
        if (i < e && (text[i] == u'+' || text[i] == u'-')) {
            if (text[i] == u'-')
                s += '-';
            ++i;
        }
        if (!digit(i))
            return std::nullopt;
        for (; digit(i); ++i) {
            s += char(text[i].unicode());
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i].unicode() - u'0');
        }
        if (s.find("e-") != std::string::npos)
            exponent = -exponent;
    }
    if (i != e)
        return std::nullopt;
    if (!significant)
        return 0.0;
    double d = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (r.ec == std::errc::result_out_of_range) {
        // Magnitude of the first significant digit decides: tiny is 0.
        const long magnitude = intLen > 0 ? intLen - 1 + exponent : -(leadingZeros + 1) + exponent;
        if (magnitude < 0)
            return 0.0;
        overflow();
    }
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return checkRange(d);
}

double toSignificant(double x) {
    if (!std::isfinite(x) || x == 0)
        return x;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific,
                                 kSignificantDigits - 1);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

double roundDecimal(double x, int places) {
    return roundImpl(x, places, false);
}
double truncDecimal(double x, int places) {
    return roundImpl(x, places, true);
}

int placesOf(double places) {
    if (std::isnan(places))
        return 0;
    if (places > 400)
        return 400;
    if (places < -400)
        return -400;
    return int(std::trunc(places));
}

QString formatNumber(double x, const QString &format, QChar decimal, QChar group) {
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
    const double v = roundDecimal(x, decimals);
    const bool negative = v < 0;
    char buf[512];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals);
    const std::string fixed(buf, r.ptr);
    const size_t dot = fixed.find('.');
    std::string intDigits = fixed.substr(0, dot);
    const std::string fracDigits = dot == std::string::npos ? std::string() : fixed.substr(dot + 1);
    if (intDigits == "0")
        intDigits.clear();
    int positions = 0;
    for (const QChar c : intPart)
        positions += c != u',';
    if (int(intDigits.size()) > positions || r.ec != std::errc())
        return QString(f.size() + 1, u'#');
    if (intDigits.empty() && !seenPoint && positions > 0)
        intDigits.assign(1, '0');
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
            while (keep > 0 && fracPart[keep - 1] == u'9' && frac[keep - 1] == u'0')
                --keep;
            frac.truncate(keep);
        }
        body += decimal + frac;
    }
    qsizetype first = 0;
    while (first < body.size() && body[first] == u' ')
        ++first;
    if (fm)
        return (negative ? QStringLiteral("-") : QString()) + body.mid(first);
    return body.left(first) + (negative ? u'-' : u' ') + body.mid(first);
}

} // namespace sql::detail
