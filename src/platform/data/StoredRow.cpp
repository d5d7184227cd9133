#include "StoredRow.h"

#include <QRegularExpression>

namespace data::detail {

namespace {

// The statement without comments, with its words and quoted texts kept.
QString withoutComments(const QString &sql) {
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            out += u' ';
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? n : end;
            out += u' ';
        } else {
            out += c;
        }
    }
    return out.simplified();
}

// Position of the word at parenthesis depth 0 outside quotes, or -1.
qsizetype findWord(const QString &s, const QString &word, qsizetype from = 0) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = from; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        else if (depth == 0 && s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                 (i == 0 || !s.at(i - 1).isLetterOrNumber()) &&
                 (i + word.size() >= s.size() || !s.at(i + word.size()).isLetterOrNumber()) &&
                 (i == 0 || s.at(i - 1) != u'_') &&
                 (i + word.size() >= s.size() || s.at(i + word.size()) != u'_'))
            return i;
    }
    return -1;
}

// Splits at commas of parenthesis depth 0.
QStringList splitTopLevel(const QString &s) {
    QStringList parts;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << s.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << s.mid(start);
    return parts;
}

QString firstWord(const QString &s) {
    return s.section(u' ', 0, 0).toUpper();
}

} // namespace

RowTarget parseRowTarget(const QString &sql) {
    const QString s = withoutComments(sql);
    RowTarget t;
    const QString verb = firstWord(s);
    const qsizetype where = findWord(s, QStringLiteral("WHERE"));
    if (where < 0)
        return t;
    if (verb == QLatin1String("UPDATE")) {
        const qsizetype set = findWord(s, QStringLiteral("SET"));
        if (set < 0 || set > where)
            return t;
        t.table = s.mid(6, set - 6).trimmed();
        static const QRegularExpression item(
            QStringLiteral("^\\s*([\\w$#.\"]+)\\s*=\\s*:(\\w+)\\s*$"));
        for (const QString &part : splitTopLevel(s.mid(set + 3, where - set - 3))) {
            const auto m = item.match(part);
            if (!m.hasMatch())
                continue;
            t.columns << m.captured(1);
            t.params << m.captured(2);
        }
    } else if (verb == QLatin1String("DELETE")) {
        QString table = s.mid(6, where - 6).trimmed();
        if (firstWord(table) == QLatin1String("FROM"))
            table = table.mid(4).trimmed();
        t.table = table;
    } else {
        return t;
    }
    t.where = s.mid(where + 5).trimmed();
    if (t.table.isEmpty() || t.table.contains(u',') || t.where.isEmpty())
        return RowTarget{};
    return t;
}

bool isRowStatement(const QString &sql) {
    const QString verb = firstWord(withoutComments(sql));
    return verb == QLatin1String("UPDATE") || verb == QLatin1String("DELETE");
}

} // namespace data::detail
