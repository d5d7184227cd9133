/*
 * Splits a statement's text into tokens. lex() walks the text once from left to right: at each
 * position it first lets skipBlank() consume white space and comments, then tries quoted text,
 * numbers, names, parameters, punctuation and operators in that order, and throws for what fits
 * none. Tokens keep their offsets in the source, so the original spelling can be found even where
 * the token text was changed.
 */
#include "Lexer.h"

#include "Engine.h"

namespace sql::detail {

namespace {

bool isIdentStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

} // namespace

bool skipBlank(const QString &s, int &i) {
    // i must lie inside the text, as s[i] is read without a check. A line comment stops at its
    // newline, which the next call skips as white space.
    const int n = int(s.size());
    const QChar c = s[i];
    if (c.isSpace()) {
        ++i;
        return true;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        while (i < n && s[i] != u'\n')
            ++i;
        return true;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        const int close = int(s.indexOf(QLatin1String("*/"), i + 2));
        i = close < 0 ? n : close + 2;
        return true;
    }
    return false;
}

int numberEnd(const QString &s, int i, bool *exponent) {
    const int n = int(s.size());
    while (i < n && s[i].isDigit())
        ++i;
    if (i < n && s[i] == u'.' && !(i + 1 < n && s[i + 1] == u'.')) {
        ++i;
        while (i < n && s[i].isDigit())
            ++i;
    }
    // An e belongs to the number just when digits follow, with or without a sign: 1e3 is taken
    // whole, while 2em ends after the 2. *exponent is set to true but not to false, so the caller
    // must initialise it.
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (j < n && s[j].isDigit()) {
            if (exponent)
                *exponent = true;
            i = j;
            while (i < n && s[i].isDigit())
                ++i;
        }
    }
    return i;
}

std::vector<Token> lex(const QString &s) {
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    auto push = [&](Tok t, QString text, int start, int end) {
        out.push_back(Token{t, std::move(text), start, end});
    };
    // A NUL would end the statement early inside SQLite.
    if (s.contains(QChar(0)))
        throw Error(911, QStringLiteral("invalid character (a NUL byte in the statement)"));
    while (i < n) {
        const QChar c = s[i];
        if (skipBlank(s, i))
            continue;
        const int start = i;
        if (c == u'\'' || c == u'"') {
            // 'text' or "name": the quote doubled stands for itself
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += s[i++];
            }
            if (c == u'\'') {
                if (!closed)
                    throw Error(1756, QStringLiteral("quoted string not properly terminated"));
                push(Tok::String, text, start, i);
            } else {
                // An empty string literal is accepted, an empty quoted name is not.
                if (!closed || text.isEmpty())
                    throw Error(1740, QStringLiteral("missing double quote in identifier"));
                push(Tok::Quoted, text, start, i);
            }
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            i = numberEnd(s, i);
            push(Tok::Number, s.mid(start, i - start), start, i);
            continue;
        }
        if (isIdentStart(c)) {
            while (i < n && isIdentPart(s[i]))
                ++i;
            push(Tok::Ident, s.mid(start, i - start), start, i);
            continue;
        }
        // The part after the colon may start with a digit, unlike a plain name, so :1 is a
        // parameter. Upper case makes :id and :ID the same name. := does not match and reaches the
        // operators below.
        if (c == u':' && i + 1 < n && (isIdentPart(s[i + 1]))) {
            ++i;
            while (i < n && isIdentPart(s[i]))
                ++i;
            push(Tok::Param, s.mid(start + 1, i - start - 1).toUpper(), start, i);
            continue;
        }
        if (c == u':' && i + 1 < n && s[i + 1] == u'"') {
            // :"name"
            const int close = int(s.indexOf(u'"', i + 2));
            if (close < 0)
                throw Error(1740, QStringLiteral("missing double quote in identifier"));
            push(Tok::Param, s.mid(i + 2, close - i - 2).toUpper(), start, close + 1);
            i = close + 1;
            continue;
        }
        switch (c.unicode()) {
        case u'(':
            push(Tok::LParen, QStringLiteral("("), start, ++i);
            continue;
        case u')':
            push(Tok::RParen, QStringLiteral(")"), start, ++i);
            continue;
        case u',':
            push(Tok::Comma, QStringLiteral(","), start, ++i);
            continue;
        case u';':
            push(Tok::Semicolon, QStringLiteral(";"), start, ++i);
            continue;
        case u'.':
            push(Tok::Dot, QStringLiteral("."), start, ++i);
            continue;
        default:
            break;
        }
        // Tried before the single characters, or <= would become < and =. ^= is stored as <>,
        // while != is kept as written.
        static const char *twoChar[] = {"||", "<=", ">=", "<>", "!=", "^=", "=>", ":="};
        bool matched = false;
        if (i + 1 < n) {
            const QString two = s.mid(i, 2);
            for (const char *op : twoChar) {
                if (two == QLatin1String(op)) {
                    push(Tok::Op, two == QLatin1String("^=") ? QStringLiteral("<>") : two, start,
                         i + 2);
                    i += 2;
                    matched = true;
                    break;
                }
            }
        }
        if (matched)
            continue;
        if (QStringLiteral("+-*/=<>%").contains(c)) {
            push(Tok::Op, QString(c), start, ++i);
            continue;
        }
        throw Error(911, QStringLiteral("invalid character"));
    }
    return out;
}

} // namespace sql::detail
