/*
 * Converts between what users type, what a record's buffer holds and what is shown, in Brazilian
 * notation. A field stores no value itself: reads and writes go to the query's buffer by the
 * field's index. Input runs from setText through setValue and convert to a range check, and
 * reaches the buffer only if none of them throws. Output runs through textOf, or through
 * displayTextOf when a display format applies. The free functions for numbers serve both
 * directions.
 */
#include "Field.h"

#include "Errors.h"
#include "Query.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace data {

Field::Field(Query &query, int index, const QString &name, FieldKind kind, int size, int scale)
    : query_(query)
    , index_(index)
    , name_(name)
    , kind_(kind)
    , size_(size)
    , scale_(scale) {}

QVariant Field::value() const {
    return query_.bufferValue(index_);
}
QVariant Field::oldValue() const {
    return query_.oldValueAt(index_);
}

namespace {
bool isNumeric(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    // A bool counts as a number, so a Number field stores true as 1; convert excludes it again for
    // text fields.
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QDateTime parseDateTime(const QString &text) {
    // The whole text must match a pattern, so they are tried in turn: "15/03/2024 10:30" fails the
    // first two and fits the third.
    static const char *const formats[] = {
        "dd/MM/yyyy", "dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm",    "d/M/yyyy",
        "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "dd/MM/yy"};
    const QString t = text.trimmed();
    for (const char *f : formats) {
        QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid()) {
            // Qt reads a two-digit year as 19yy. Years below 50 move up a century: "24" becomes
            // 2024, while "75" stays 1975.
            if (dt.date().year() < 1950 && QLatin1String(f) == QLatin1String("dd/MM/yy"))
                dt = dt.addYears(100);
            return dt;
        }
    }
    return {};
}
} // namespace

QVariant Field::convert(const QVariant &v) const {
    // Empty text means null for every kind of field, so clearing an input clears the value.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return {};
    switch (kind_) {
    case FieldKind::Number: {
        if (isNumeric(v)) {
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                return v.toDouble();
            return v.toLongLong();
        }
        const QString t = v.toString().trimmed();
        double d = 0;
        if (!parseNumber(t, d))
            throw Error(
                QCoreApplication::translate("data::Field", "'%1' não é um valor numérico válido")
                    .arg(t));
        // The bound lies just under 2^53, up to which a double holds whole numbers exactly, so
        // "5102" becomes the integer 5102 without loss. Text with a comma or point stays a double.
        if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.')) && std::fabs(d) < 9e15)
            return qlonglong(d);
        return d;
    }
    case FieldKind::Text:
    case FieldKind::Memo:
        if (isNumeric(v) && v.typeId() != QMetaType::Bool)
            return numberText(v);
        return v.toString();
    case FieldKind::DateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        const QDateTime dt = parseDateTime(v.toString());
        if (!dt.isValid())
            throw Error(QCoreApplication::translate("data::Field", "'%1' não é uma data válida")
                            .arg(v.toString()));
        return dt;
    }
    case FieldKind::Blob:
        return v.toByteArray();
    }
    return v;
}

QString Field::textOf(const QVariant &v) const {
    if (v.isNull())
        return QString(QLatin1String(""));
    switch (kind_) {
    case FieldKind::Number:
        return isNumeric(v) ? numberText(v) : v.toString();
    case FieldKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return v.toString();
        // Midnight is how a date without a time is stored, so the time is left out.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case FieldKind::Blob:
        return QString::fromLatin1(v.toByteArray());
    case FieldKind::Text:
    case FieldKind::Memo:
        break;
    }
    return v.toString();
}

QString Field::displayTextOf(const QVariant &v) const {
    if (v.isNull())
        return QString(QLatin1String(""));
    if (kind_ == FieldKind::Number && !displayFormat_.isEmpty())
        return formatNumber(v.toDouble(), displayFormat_);
    if (kind_ == FieldKind::DateTime && !displayFormat_.isEmpty())
        return v.toDateTime().toString(displayFormat_);
    return textOf(v);
}

void Field::setValue(const QVariant &v) {
    // Converting first lets typed text and numbers pass the same check. A throw here or below
    // leaves the buffer unchanged.
    const QVariant value = convert(v);
    // A number the column cannot hold is refused here, by its field's name,
    // not later by the database.
    if (kind_ == FieldKind::Number && !value.isNull() && !fits(value.toDouble()))
        throw Error(QStringLiteral("O valor %1 não cabe no campo %2: o maior valor aceito é %3.")
                        .arg(numberText(value), name_, numberText(largest())));
    query_.setBufferValue(index_, value);
}

double Field::largest() const {
    // Zero means that no limit is known. It never reaches the message in setValue, because fits()
    // accepts values under the same conditions.
    if (kind_ != FieldKind::Number || size_ <= 0 || scale_ < 0 || scale_ > size_)
        return 0;
    // Size 5 and scale 2 give 1000 - 0.01 = 999.99.
    return std::pow(10.0, size_ - scale_) - std::pow(10.0, -scale_);
}

bool Field::fits(double value) const {
    if (kind_ != FieldKind::Number || size_ <= 0 || scale_ < 0 || scale_ > size_ ||
        !std::isfinite(value))
        return true;
    const double unit = std::pow(10.0, scale_);
    // Rounding to the scale comes first, as it can add a digit. With size 5 and scale 2, 999.994
    // becomes 99999 and fits; 999.996 becomes 100000 and does not.
    const double rounded = std::round(std::fabs(value) * unit);
    // Digits of the rounded value against the precision.
    return rounded < std::pow(10.0, size_);
}

void Field::setText(const QString &text) {
    setValue(QVariant(text));
}

bool Field::isModified() const {
    // The flags are allocated by the first setModified, so a missing entry means not modified.
    return query_.lobModified_.size() > std::size_t(index_) && query_.lobModified_[index_];
}

void Field::setModified(bool modified) {
    if (query_.lobModified_.size() <= std::size_t(index_))
        query_.lobModified_.resize(std::size_t(query_.fieldCount()), false);
    query_.lobModified_[index_] = modified;
}

QString numberText(const QVariant &v) {
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        return QString::number(v.toLongLong());
    const double d = v.toDouble();
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qlonglong(d));
    // The shortest digits that read back as the same double, with a comma and no grouping: 1234.5
    // gives "1234,5", which parseNumber turns back into 1234.5.
    QString s = QString::number(d, 'f', QLocale::FloatingPointShortest);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

namespace {
// Decimal rounding, half away from zero, of the value's 15 significant
// digits (so 2.345 rounds to 2.35 as a person expects, not to 2.34).
void roundDecimal(double a, int decimals, QString &intPart, QString &fracPart) {
    // For 2.345 and 2 decimals the digits are 2345 followed by zeros, with intDigits 1 and cut 3.
    // The digit at the cut is 5, so 234 goes up to 235, laid out as "2" and "35".
    const QString e = QString::number(a, 'e', 14); // d.dddddddddddddde+XX
    QString digits = e.left(1) + e.mid(2, 14);
    int intDigits = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt() + 1;
    const int cut = intDigits + decimals;
    // The value is below a tenth of the last place kept, such as 0.0004 with 2 decimals, so no
    // digit survives and zeros are filled in below.
    if (cut < 0) {
        digits.clear();
    } else if (cut < digits.size()) {
        const bool up = digits[cut] >= QLatin1Char('5');
        digits.truncate(cut);
        if (up) {
            int i = int(digits.size()) - 1;
            for (; i >= 0 && digits[i] == QLatin1Char('9'); --i)
                digits[i] = QLatin1Char('0');
            if (i >= 0) {
                digits[i] = QChar(digits[i].unicode() + 1);
            } else {
                // The carry ran through every digit: 9.99 with 1 decimal keeps 99, turns to 00,
                // then 100, and intDigits grows to 2 for "10" and "0".
                digits.prepend(QLatin1Char('1'));
                ++intDigits;
            }
        }
    }
    // Lay the digits out around the decimal point.
    while (digits.size() < intDigits + decimals)
        digits.append(QLatin1Char('0'));
    if (intDigits <= 0) {
        intPart = QStringLiteral("0");
        // Values below 0.1 need zeros after the point: 0.05 has intDigits -1, which puts one zero
        // before the 5.
        fracPart = QString(-intDigits, QLatin1Char('0')) + digits;
        fracPart.truncate(decimals);
        while (fracPart.size() < decimals)
            fracPart.append(QLatin1Char('0'));
    } else {
        intPart = digits.left(intDigits);
        fracPart = digits.mid(intDigits, decimals);
    }
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
}
} // namespace

QString formatNumber(double value, const QString &fullMask) {
    // Just the part before the first ';' is used. In the mask ',' asks for grouping and '.' marks
    // the decimals, while the output swaps them: 1234.5 with "#,##0.00" gives "1.234,50".
    const QString mask = fullMask.section(QLatin1Char(';'), 0, 0);
    const auto isMaskChar = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') ||
               c == QLatin1Char(',');
    };
    qsizetype start = 0;
    while (start < mask.size() && !isMaskChar(mask[start]))
        ++start;
    qsizetype end = start;
    while (end < mask.size() && isMaskChar(mask[end]))
        ++end;
    const QString prefix = mask.left(start), suffix = mask.mid(end);
    const QString run = mask.mid(start, end - start);
    const qsizetype dot = run.indexOf(QLatin1Char('.'));
    const QString intMask = dot < 0 ? run : run.left(dot);
    const QString fracMask = dot < 0 ? QString() : run.mid(dot + 1);
    const int minInt = int(intMask.count(QLatin1Char('0')));
    const bool grouping = intMask.contains(QLatin1Char(','));
    const int minFrac = int(fracMask.count(QLatin1Char('0')));
    const int maxFrac = minFrac + int(fracMask.count(QLatin1Char('#')));

    QString intPart, fracPart;
    roundDecimal(std::fabs(value), maxFrac, intPart, fracPart);
    // Copied before zeros are trimmed or padded, for the sign test further down.
    const QString digits = intPart + fracPart;
    // Decimals under '#' go when they are zero: 2.5 with "0.0##" is rounded to "500" and trimmed
    // to "2,5".
    while (fracPart.size() > minFrac && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == QLatin1String("0") && minInt == 0)
        intPart.clear();
    while (intPart.size() < minInt)
        intPart.prepend(QLatin1Char('0'));
    // Working from the right keeps the remaining positions valid: 1234567 becomes 1234.567, then
    // 1.234.567.
    if (grouping)
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char('.'));
    // The sign depends on the rounded digits, so -0.001 with "0.00" shows "0,00" without a minus.
    const bool negative = value < 0 && std::any_of(digits.cbegin(), digits.cend(), [](QChar c) {
                              return c.isDigit() && c != QLatin1Char('0');
                          });
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char(',') + fracPart;
    // A mask such as "#" leaves nothing of a zero, which would show as blank.
    if (out.isEmpty())
        out = QStringLiteral("0");
    return prefix + (negative ? QStringLiteral("-") : QString()) + out + suffix;
}

bool parseNumber(const QString &text, double &value) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // With a comma present, points are thousands separators: "1.234,56" is 1234.56. Without one,
    // several points are separators too, but a single point is the decimal mark, so "1.234" is
    // 1.234.
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (t.count(QLatin1Char('.')) > 1) {
        t.remove(QLatin1Char('.'));
    }
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    // On failure the caller's value stays untouched.
    if (ok)
        value = d;
    return ok;
}

} // namespace data
