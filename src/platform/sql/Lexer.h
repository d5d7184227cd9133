// Tokens of the Oracle dialect.
#pragma once

#include <QString>

#include <vector>

namespace sql::detail {

enum class Tok {
    Ident,  // unquoted name or keyword (text as written)
    Quoted, // "name" (text without the quotes, "" undone)
    String, // 'text' (text without the quotes, '' undone)
    Number, // 12, 1.5, .5, 1e3
    Param,  // :name or :1 (text = upper-case name without the colon)
    Op,     // operators: || <= >= <> != => := + - * / = < > % ^
    LParen,
    RParen,
    Comma,
    Semicolon,
    Dot,
};

struct Token {
    Tok type;
    QString text;
    int pos = 0; // offset in the source text
    int end = 0; // offset just past the token

    bool is(Tok t) const { return type == t; }
    // Case-insensitive keyword test for an unquoted name.
    bool isWord(const char *word) const {
        return type == Tok::Ident && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char *op) const { return type == Tok::Op && text == QLatin1String(op); }
};

// Steps `i` past the blank or the comment (-- to the end of the line, /* to
// */) that starts there; false when none starts there.
bool skipBlank(const QString &s, int &i);

// The end of the number that starts at `i` (12, 1.5, .5, 12., 1e3; "1..2"
// is 1 and a range); *exponent tells whether it has one.
int numberEnd(const QString &s, int i, bool *exponent = nullptr);

// Splits a statement into tokens, dropping blanks and comments.  Throws
// sql::Error for an unterminated string or quoted name, or a stray character.
std::vector<Token> lex(const QString &text);

} // namespace sql::detail
