/*
 * Turns a parameter's value into the type it binds as, and collects the parameter names of a
 * statement by one scan over its text. Null stays null whatever the type, and a value of unknown
 * type goes out as it came.
 */
#include "Param.h"

#include "Field.h"

namespace data {

QVariant Param::boundValue() const {
    if (value_.isNull())
        return {};
    switch (type_) {
    case ParamType::String:
    case ParamType::Memo:
        return value_.toString();
    case ParamType::Integer:
        return value_.toLongLong();
    case ParamType::Float:
        // Text is read with parseNumber(), so "1.234,5" binds as 1234.5. Text that is no number
        // binds as null and raises no error.
        if (value_.typeId() == QMetaType::QString) {
            double d = 0;
            return parseNumber(value_.toString(), d) ? QVariant(d) : QVariant();
        }
        return value_.toDouble();
    case ParamType::DateTime:
        if (value_.typeId() == QMetaType::QDate)
            return QDateTime(value_.toDate(), QTime(0, 0));
        return value_.toDateTime();
    case ParamType::Blob:
        return value_.toByteArray();
    case ParamType::Unknown:
        break;
    }
    return value_;
}

QStringList parameterNames(const QString &text) {
    QStringList names;
    const auto isNameChar = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
               c == QLatin1Char('#');
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // quoted text or identifier; a doubled quote stays inside
            for (++i; i < n; ++i) {
                if (text[i] == c) {
                    if (i + 1 < n && text[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            // Stops on the closing '/', which the loop's own ++i then passes. A comment without an
            // end finishes the scan.
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char(':')) {
            // Both characters are passed over here; otherwise the second colon of "a::b" would
            // start a parameter named b.
            if (i + 1 < n && (text[i + 1] == QLatin1Char(':') || text[i + 1] == QLatin1Char('='))) {
                ++i;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j]))
                ++j;
            if (j > i + 1) {
                const QString name = text.mid(i + 1, j - i - 1);
                bool seen = false;
                for (const QString &s : std::as_const(names))
                    seen = seen || s.compare(name, Qt::CaseInsensitive) == 0;
                if (!seen)
                    names.append(name);
            }
            // Leaves i on the name's last character: for ":ID)" j is 3, the name is "ID" and i
            // becomes 2. A lone colon leaves i where it was.
            i = j - 1;
        }
    }
    return names;
}

} // namespace data
