/*
 * Rewrites one Oracle SQL statement as PostgreSQL text. translateForServer lexes the input,
 * enforces the size and nesting limits, sorts the statement into a kind and, for DDL, queries and
 * writes, lets an Emitter turn ranges of tokens into text. The Emitter works by mutual recursion:
 * range() handles || chains, simple() handles the remaining tokens and calls range() again for
 * what stands inside brackets. Along the way both fill the shared ServerTranslation with
 * parameters, sequences and quoted names, so pieces must be translated in text order for the $n
 * numbers to follow the text. serverHelperDdl supplies the functions and operators that the
 * emitted SQL relies on, so they have to exist on the server before translated statements run.
 */
#include "ServerDialect.h"

#include "Engine.h"

namespace sql::detail {

namespace {

// Since it is declared noreturn, functions that return a value, such as match(), may end with a
// call to it and need no return statement afterwards.
[[noreturn]] void fail(int code, const QString &message) {
    throw Error(code, message);
}

// Only unquoted words qualify: a quoted "FROM" has another token type, so it is treated as a name
// and not as the start of a clause.
bool isKeyword(const Token &t, std::initializer_list<const char *> words) {
    if (t.type != Tok::Ident)
        return false;
    for (const char *w : words)
        if (t.isWord(w))
            return true;
    return false;
}

// Words that end an operand of a || chain.
bool isBoundaryWord(const Token &t) {
    // endsValue() and the subquery naming in simple() read this list too, so a word added here
    // also stops being accepted as a value or as an alias after a subquery.
    return isKeyword(
        t, {"SELECT",    "FROM", "WHERE",    "AND",   "OR",    "NOT",     "AS",        "THEN",
            "ELSE",      "WHEN", "IS",       "IN",    "LIKE",  "BETWEEN", "ESCAPE",    "ORDER",
            "GROUP",     "BY",   "HAVING",   "UNION", "MINUS", "EXCEPT",  "INTERSECT", "ON",
            "JOIN",      "LEFT", "RIGHT",    "INNER", "FULL",  "SET",     "VALUES",    "INTO",
            "DISTINCT",  "ALL",  "ASC",      "DESC",  "NULLS", "FOR",     "USING",     "WITH",
            "RETURNING", "OVER", "PARTITION"});
}

// A token that ends a value (so a name right after it starts an alias).
bool endsValue(const Token &t) {
    // CASE is excluded because the name after it is its operand, not an alias. END is not
    // excluded, so in "CASE ... END total" the word total is recognised as the alias.
    if (t.type == Tok::Ident)
        return !isBoundaryWord(t) && !t.isWord("CASE") && !t.isWord("ELSE");
    return t.type == Tok::Quoted || t.type == Tok::String || t.type == Tok::Number ||
           t.type == Tok::Param || t.type == Tok::RParen;
}

// Inner quotes are doubled so that the name stays one identifier: a"b becomes "a""b".
QString quoteIdent(const QString &name) {
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// A quoted name as the server knows it: Oracle's upper-case name ("NOME")
// is the server's lower-case one; any other keeps its case ("Data").
QString serverIdent(const QString &name) {
    // The second test asks for at least one letter, since a name of digits or signs alone equals
    // its own upper case. "NOME" gives "nome", while "Data" comes back unchanged.
    if (name == name.toUpper() && name != name.toLower())
        return quoteIdent(name.toLower());
    return quoteIdent(name);
}

// Inner apostrophes are doubled, so the text d'or is written 'd''or' and cannot end the literal
// early.
QString quoteString(const QString &text) {
    QString q = text;
    q.replace(u'\'', QLatin1String("''"));
    return u'\'' + q + u'\'';
}

// Writes ranges of one token list as server SQL. Ranges are half-open, [b, e), and index into the
// whole list, so a check may look at the token before b. The tokens, names and translation are
// held by reference and must outlive the object. Use one Emitter for all pieces of a statement,
// because the subquery counter and the FROM state carry on from one call to the next.
class Emitter {
public:
    Emitter(const std::vector<Token> &toks, size_t end, const ServerNames &names,
            ServerTranslation &tr, bool ddl)
        : t_(toks)
        , n_(end)
        , names_(names)
        , tr_(tr)
        , ddl_(ddl) {}

    // Works on one bracket level only; a || inside parentheses or CASE is found when simple()
    // calls back for that inner range. For SELECT a || 'x' b FROM t the chain covers a and 'x',
    // since b is an alias, and the result is SELECT NULLIF(concat(public.ora_txt(a),
    // public.ora_txt('x')), '') b FROM t.
    QString range(size_t b, size_t e) {
        // A || chain at this level becomes one call that reads null as
        // empty text; the rest is translated token by token.
        std::vector<size_t> bars;
        int depth = 0;
        for (size_t i = b; i < e; ++i) {
            if (opens(i))
                ++depth;
            else if (closes(i))
                --depth;
            else if (depth == 0 && t_[i].isOp("||"))
                bars.push_back(i);
        }
        // Without this exit the two functions would never hand over: simple() expects a range with
        // no || at its own level.
        if (bars.empty())
            return simple(b, e);
        QString out;
        size_t pos = b;
        size_t k = 0;
        while (k < bars.size()) {
            // the chain's first operand starts after the last boundary before it
            size_t start = operandStart(pos, bars[k]);
            append(out, simple(pos, start));
            QStringList operands;
            size_t from = start;
            size_t stop = e;
            while (k < bars.size()) {
                // The range between two bars of a chain holds no further || at this level, so this
                // call goes straight to simple() and the recursion only deepens through brackets.
                operands << range(from, bars[k]);
                from = bars[k] + 1;
                stop = operandEnd(from, e);
                ++k;
                // A bar at or beyond the end of the current operand belongs to another chain. In
                // "a || b, c || d" the first chain stops at the comma, so the second bar is left
                // for the next round of the outer loop, which starts at that comma.
                if (k < bars.size() && bars[k] >= stop)
                    break;
            }
            operands << range(from, stop);
            // ora_txt has an overload for each supported kind of value, so numbers and dates come
            // out in Oracle's text form instead of the server's default one.
            for (QString &o : operands)
                o = QStringLiteral("public.ora_txt(%1)").arg(o);
            // the server's calls take at most 100 arguments
            while (operands.size() > 90) {
                QStringList grouped;
                for (qsizetype g = 0; g < operands.size(); g += 90)
                    grouped << QStringLiteral("concat(%1)")
                                   .arg(operands.mid(g, 90).join(QLatin1String(", ")));
                operands = grouped;
            }
            // concat reads null as empty text, as Oracle's || does, but it returns an empty string
            // when all operands are null. Oracle has no empty string apart from null, so NULLIF
            // turns that result back into null.
            append(
                out,
                QStringLiteral("NULLIF(concat(%1), '')").arg(operands.join(QLatin1String(", "))));
            pos = stop;
        }
        // All bars of this level are used up here, so the tail can go to simple() directly.
        append(out, simple(pos, e));
        return out;
    }

    // The items of a parenthesized list at i (t_[i] is "("): ranges.
    std::vector<std::pair<size_t, size_t>> args(size_t open, size_t close) const {
        // Splits at commas of the list's own level only: in (f(x, y), 0) the comma inside f is at
        // depth 1 and is skipped, which leaves two items.
        std::vector<std::pair<size_t, size_t>> out;
        size_t a = open + 1;
        int depth = 0;
        for (size_t i = open + 1; i < close; ++i) {
            if (opens(i))
                ++depth;
            else if (closes(i))
                --depth;
            else if (depth == 0 && t_[i].is(Tok::Comma)) {
                out.emplace_back(a, i);
                a = i + 1;
            }
        }
        // An empty list () yields no items at all, while a trailing comma as in (a, ) yields a
        // last item that is an empty range. Callers counting arguments depend on the difference.
        if (a < close || !out.empty())
            out.emplace_back(a, close);
        return out;
    }

    // Position i must itself be an opener: it raises the depth to 1, so the first closer that
    // brings it back to 0 is its partner. The search ends at n_, and an opener left unclosed there
    // raises error 907.
    size_t match(size_t i) const {
        int depth = 0;
        for (size_t k = i; k < n_; ++k) {
            if (opens(k))
                ++depth;
            else if (closes(k) && --depth == 0)
                return k;
        }
        fail(907, QStringLiteral("missing right parenthesis"));
    }

    // CASE and END count as a pair of brackets just like parentheses. That hides commas, keywords
    // and || within a CASE from whoever scans the level outside it.
    bool opens(size_t i) const { return t_[i].is(Tok::LParen) || t_[i].isWord("CASE"); }

    // CREATE TABLE: the single column of the primary key.
    QString identity;
    bool closes(size_t i) const { return t_[i].is(Tok::RParen) || t_[i].isWord("END"); }

private:
    // Walks left from a bar until the token before it is a boundary, never going past from, where
    // the preceding chain ended. Closers raise the depth here because the reading is backwards. In
    // "x = f(a, b) || c" the comma sits at depth 1 and is ignored, f is kept since a call is no
    // alias, and the walk stops after the equals sign.
    size_t operandStart(size_t from, size_t bar) const {
        size_t s = bar;
        int depth = 0;
        while (s > from) {
            const size_t p = s - 1;
            if (closes(p))
                ++depth;
            else if (opens(p))
                --depth;
            if (depth < 0)
                break;
            if (depth == 0 && boundaryAt(p))
                break;
            s = p;
        }
        return s;
    }

    // Finds where the operand that begins at from stops: at a closer belonging to an outer
    // bracket, at a boundary on its own level, or at e.
    size_t operandEnd(size_t from, size_t e) const {
        int depth = 0;
        for (size_t i = from; i < e; ++i) {
            if (opens(i))
                ++depth;
            else if (closes(i))
                --depth;
            if (depth < 0)
                return i;
            // The closer has to be left out of the test. The END of a CASE is a word that follows
            // a value and would otherwise be taken for an alias, cutting the operand just before
            // its own END.
            if (depth == 0 && i > from && !closes(i) && boundaryAt(i))
                return i;
        }
        return e;
    }

    // Decides whether a token lies outside a || operand. Comparison signs bind more loosely than
    // ||, so they separate operands, whereas + and - are not listed and stay inside. A dot does
    // not end a value, so the second part of t.col is not mistaken for an alias.
    bool boundaryAt(size_t i) const {
        const Token &k = t_[i];
        if (k.is(Tok::Comma) || k.is(Tok::Semicolon))
            return true;
        if (k.type == Tok::Op &&
            (k.text == u'=' || k.text == u'<' || k.text == u'>' || k.text == QLatin1String("<=") ||
             k.text == QLatin1String(">=") || k.text == QLatin1String("<>") ||
             k.text == QLatin1String("!=") || k.text == QLatin1String("=>")))
            return true;
        if (isBoundaryWord(k))
            return true;
        // an alias: a name right after a value (not a call, not CASE)
        if ((k.type == Tok::Ident || k.type == Tok::Quoted) && i > 0 && endsValue(t_[i - 1]) &&
            !opens(i) && !(i + 1 < n_ && t_[i + 1].is(Tok::LParen)))
            return true;
        return false;
    }

    // Joins pieces with one space, except next to a dot, so that qualified names such as t.col and
    // t.* stay together. An empty piece leaves no stray space behind.
    static void append(QString &out, const QString &piece) {
        if (piece.isEmpty())
            return;
        if (!out.isEmpty() && !out.endsWith(u'.') && !piece.startsWith(u'.'))
            out += u' ';
        out += piece;
    }

    // Returns the end of the single operand after a division sign: optional signs, then a
    // bracketed group, a CASE, a literal, or a dotted name with its call arguments. In "a / t.b *
    // 2" the operand is t.b, and the multiplication stays outside.
    size_t primaryEnd(size_t i, size_t e) const {
        while (i < e && t_[i].type == Tok::Op && (t_[i].text == u'-' || t_[i].text == u'+'))
            ++i;
        if (i >= e)
            return e;
        if (opens(i))
            return match(i) + 1;
        size_t k = i + 1;
        if (t_[i].type == Tok::Ident || t_[i].type == Tok::Quoted) {
            while (k + 1 < e && t_[k].is(Tok::Dot) &&
                   (t_[k + 1].type == Tok::Ident || t_[k + 1].type == Tok::Quoted))
                k += 2;
            if (k < e && t_[k].is(Tok::LParen))
                k = match(k) + 1;
        }
        return std::min(k, e);
    }

    // A name keeps the number of its first appearance, so :a, :b, :a become $1, $2, $1 and params
    // holds two entries. The position in params plus one is the server's number; do not reorder
    // that list once text has been written.
    QString param(const QString &name) {
        int idx = int(tr_.params.indexOf(name));
        if (idx < 0) {
            tr_.params << name;
            idx = int(tr_.params.size()) - 1;
        }
        return QStringLiteral("$%1").arg(idx + 1);
    }

    // On a match the position moves past the type and its size. With no match the result is empty
    // and i is untouched, which lets the caller try a word and then treat it as an ordinary name.
    QString ddlType(size_t &i, size_t e) {
        const Token &k = t_[i];
        if (k.isWord("NUMBER") || k.isWord("INTEGER") || k.isWord("INT") || k.isWord("SMALLINT")) {
            if (!k.isWord("NUMBER")) {
                // the embedded engine numbers an INTEGER key by itself: so does the server
                const bool key = k.isWord("INTEGER") && i > 0 &&
                                 t_[i - 1].text.compare(identity, Qt::CaseInsensitive) == 0;
                ++i;
                return key ? QStringLiteral("BIGINT") : QStringLiteral("NUMERIC(38)");
            }
            ++i;
            if (i < e && t_[i].is(Tok::LParen)) {
                const size_t c = match(i);
                QString inner;
                // Oracle's star stands for the largest precision, which is 38: NUMBER(*,2) becomes
                // NUMERIC(38,2).
                for (size_t j = i + 1; j < c; ++j)
                    inner += t_[j].text == u'*' ? QStringLiteral("38") : t_[j].text;
                i = c + 1;
                return QStringLiteral("NUMERIC(%1)").arg(inner);
            }
            return QStringLiteral("NUMERIC");
        }
        if (k.isWord("VARCHAR2") || k.isWord("NVARCHAR2") || k.isWord("VARCHAR") ||
            k.isWord("CHAR") || k.isWord("NCHAR")) {
            const bool fixed = k.isWord("CHAR") || k.isWord("NCHAR");
            ++i;
            QString size;
            if (i < e && t_[i].is(Tok::LParen)) {
                const size_t c = match(i);
                // Just the first token of the size is kept, since the server's type takes no unit
                // after the number.
                size = i + 1 < c ? t_[i + 1].text : QStringLiteral("1");
                i = c + 1;
            } else if (fixed) {
                // CHAR without a size means one character in both dialects; writing the 1 makes
                // that explicit.
                size = QStringLiteral("1");
            }
            const QString name = fixed ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR");
            return size.isEmpty() ? name : QStringLiteral("%1(%2)").arg(name, size);
        }
        if (k.isWord("CLOB") || k.isWord("NCLOB") || k.isWord("LONG")) {
            ++i;
            return QStringLiteral("TEXT");
        }
        if (k.isWord("BLOB") || k.isWord("RAW")) {
            ++i;
            // BYTEA takes no length, so RAW(16) loses its size.
            if (i < e && t_[i].is(Tok::LParen))
                i = match(i) + 1;
            return QStringLiteral("BYTEA");
        }
        if (k.isWord("DATE")) {
            ++i;
            // Oracle's DATE carries a time of day and the server's own date does not, so orafce's
            // type is used. The extension has to be installed before such a table is created.
            return QStringLiteral("oracle.date");
        }
        return {};
    }

    // Each turn of the loop consumes one token or one group and moves i past it. Brackets come
    // first, then the FROM state, literals and operators, and names last, with the type and option
    // words of DDL tried before the general name rules.
    QString simple(size_t b, size_t e) {
        QString out;
        size_t i = b;
        while (i < e) {
            const Token &k = t_[i];
            if (k.is(Tok::LParen)) {
                const size_t c = match(i);
                // The bracket's content has clauses of its own, so the state is cleared for it and
                // restored afterwards. Without the restore, the comma in "FROM (SELECT ...),
                // (SELECT ...)" would no longer count as a FROM comma and the second subquery
                // would get no name.
                const bool fromList = inFrom_;
                inFrom_ = false;
                append(out, u'(' + range(i + 1, c) + u')');
                inFrom_ = fromList;
                // the server names every subquery of a FROM
                const bool subquery = i > 0 &&
                                      (t_[i - 1].isWord("FROM") || t_[i - 1].isWord("JOIN") ||
                                       (t_[i - 1].is(Tok::Comma) && fromList)) &&
                                      i + 1 < c &&
                                      (t_[i + 1].isWord("SELECT") || t_[i + 1].isWord("WITH"));
                // A following name counts as an alias unless it opens the next clause or join.
                // CROSS, NATURAL, FETCH and LIMIT are listed here because isBoundaryWord() does
                // not know them.
                const bool named =
                    c + 1 < e && (t_[c + 1].type == Tok::Quoted ||
                                  (t_[c + 1].type == Tok::Ident && !isBoundaryWord(t_[c + 1]) &&
                                   !isKeyword(t_[c + 1], {"WHERE", "LEFT", "RIGHT", "CROSS",
                                                          "NATURAL", "FETCH", "LIMIT"})) ||
                                  t_[c + 1].isWord("AS"));
                // The bracket's content has been translated by now, so inner subqueries take the
                // lower numbers. The counter belongs to the Emitter and keeps the generated names
                // distinct within the statement.
                if (subquery && !named)
                    append(out, QStringLiteral("AS ora_subquery_%1").arg(++subqueries_));
                i = c + 1;
                continue;
            }
            if (k.isWord("CASE")) {
                const size_t c = match(i);
                // The body gets its own range() call, so a chain within a branch is found there;
                // WHEN, THEN and ELSE are boundary words and delimit its operands.
                append(out, QStringLiteral("CASE ") + range(i + 1, c) + QStringLiteral(" END"));
                i = c + 1;
                continue;
            }
            // Only the state changes here; the keyword itself is written further down along with
            // the ordinary names.
            if (k.isWord("FROM") || k.isWord("JOIN"))
                inFrom_ = true;
            else if (isKeyword(k, {"SELECT", "WHERE", "GROUP", "ORDER", "HAVING", "ON", "SET",
                                   "VALUES", "UNION", "MINUS", "EXCEPT", "INTERSECT"}))
                inFrom_ = false;
            switch (k.type) {
            case Tok::String:
                // Oracle treats an empty literal as null, so it has to reach the server as NULL to
                // compare and store the same way.
                append(out, k.text.isEmpty() ? QStringLiteral("NULL") : quoteString(k.text));
                ++i;
                continue;
            case Tok::Param:
                append(out, param(k.text));
                ++i;
                continue;
            case Tok::Number:
            case Tok::Comma:
            case Tok::RParen:
            case Tok::Semicolon:
                append(out, k.text);
                ++i;
                continue;
            case Tok::Dot:
                out += u'.';
                ++i;
                continue;
            case Tok::Op:
                // Between two integers the server would cut the fraction: 1 / 2 gives 0 there and
                // .5 in Oracle. Casting the divisor is enough to make the whole division numeric.
                // The divisor goes through range(), so names and calls in it are translated as
                // well.
                if (k.text == u'/') {
                    // Oracle divides as decimals, also two whole numbers
                    const size_t pe = primaryEnd(i + 1, e);
                    append(out, QStringLiteral("/ CAST(%1 AS NUMERIC)").arg(range(i + 1, pe)));
                    i = pe;
                    continue;
                }
                append(out, k.text);
                ++i;
                continue;
            default:
                break;
            }
            // names
            if (ddl_) {
                // The type is tried on a copy of the position, so i stays put when the word turns
                // out not to be used as a type.
                size_t j = i;
                const QString type = ddlType(j, e);
                // A type word counts only after another name, as in "qty NUMBER", or at the start
                // of the range. The second case serves ALTER TABLE ... MODIFY, which passes a
                // range that begins at the type.
                if (!type.isEmpty() &&
                    (i == b || t_[i - 1].type == Tok::Ident || t_[i - 1].type == Tok::Quoted)) {
                    append(out, type);
                    // VARCHAR2(10 BYTE) and CHAR semantics are dropped by ddlType
                    i = j;
                    continue;
                }
                if (isKeyword(k, {"NOCACHE", "NOORDER", "ORDER", "NOLOGGING", "LOGGING"})) {
                    ++i;
                    continue;
                }
                if (isKeyword(k, {"NOCYCLE", "NOMAXVALUE", "NOMINVALUE"})) {
                    // The server spells these options as two words: NOCYCLE becomes NO CYCLE.
                    // mid(2) takes off the leading NO.
                    append(out, QStringLiteral("NO ") + k.text.mid(2));
                    ++i;
                    continue;
                }
            }
            // Gathers a dotted name into parts, with quoted running parallel to it, and leaves j
            // just after the name. A dot is only taken when a name follows, so for t.* the name is
            // t and the dot and star are written by later turns.
            QStringList parts;
            QList<bool> quoted;
            size_t j = i;
            while (j < e && (t_[j].type == Tok::Ident || t_[j].type == Tok::Quoted)) {
                parts << t_[j].text;
                quoted << (t_[j].type == Tok::Quoted);
                if (t_[j].type == Tok::Quoted)
                    tr_.quotedNames.insert(t_[j].text);
                ++j;
                if (j + 1 < e && t_[j].is(Tok::Dot) &&
                    (t_[j + 1].type == Tok::Ident || t_[j + 1].type == Tok::Quoted))
                    ++j;
                else
                    break;
            }
            if (parts.isEmpty()) {
                append(out, k.text);
                ++i;
                continue;
            }
            const bool call = j < e && t_[j].is(Tok::LParen);
            const QString last = parts.last().toUpper();
            // app.seq.NEXTVAL becomes nextval('app.seq'). The sequence is passed as text, so
            // unquoted parts are lower-cased here to match how the server stores them, and quoted
            // parts keep their quotes inside that text.
            if (parts.size() >= 2 && !quoted.last() &&
                (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL"))) {
                QStringList seq;
                for (int p = 0; p + 1 < parts.size(); ++p)
                    seq << (quoted[p] ? serverIdent(parts[p]) : parts[p].toLower());
                const QString name = seq.join(u'.');
                tr_.sequences << name;
                append(out, QStringLiteral("%1(%2)").arg(last.toLower(), quoteString(name)));
                i = j;
                continue;
            }
            // The catalogue sets hold upper-case names, hence the conversion before each lookup.
            // The routine's parts are joined into one quoted identifier, dot included, because the
            // server has no packages: app.pkg.calc becomes app."pkg.calc".
            if (parts.size() >= 2 && names_.schemas.contains(parts[0].toUpper())) {
                const QString routine = parts.mid(1).join(u'.').toUpper();
                const bool known = names_.functions.contains(parts[0].toUpper() + u'.' + routine);
                if (parts.size() == 3 || known) {
                    append(out, QStringLiteral("%1.%2").arg(parts[0].toLower(),
                                                            quoteIdent(routine.toLower())));
                    // Oracle allows a routine without arguments to be called by its bare name,
                    // while the server needs the parentheses to see a call.
                    if (!call)
                        out += QStringLiteral("()");
                    i = j;
                    continue;
                }
            }
            // The built-in rules apply to single unquoted words only, so a column named "SYSDATE"
            // in quotes or a qualified x.NVL is left as a name.
            if (parts.size() == 1 && !quoted[0]) {
                // Just the word is replaced; the argument list is translated by the parenthesis
                // branch on the next turn.
                if (k.isWord("NVL") && call) {
                    append(out, QStringLiteral("COALESCE"));
                    ++i;
                    continue;
                }
                if (k.isWord("DECODE") && call) {
                    const size_t c = match(j);
                    append(out, decode(j, c));
                    i = c + 1;
                    continue;
                }
                if (k.isWord("REPLACE") && call) {
                    const size_t c = match(j);
                    const auto a = args(j, c);
                    // Oracle lets the replacement be omitted, meaning deletion, but the server's
                    // replace needs three arguments. With three given, the call passes through as
                    // an ordinary name.
                    if (a.size() == 2) {
                        append(out, QStringLiteral("replace(%1, %2, '')")
                                        .arg(range(a[0].first, a[0].second),
                                             range(a[1].first, a[1].second)));
                        i = c + 1;
                        continue;
                    }
                }
                if (k.isWord("TO_CHAR") && call) {
                    const size_t c = match(j);
                    const auto a = args(j, c);
                    // The server's to_char requires a format, so the one-argument form goes to
                    // ora_txt, which picks the text form by type. A call with a format is written
                    // unchanged.
                    if (a.size() == 1) {
                        append(out, QStringLiteral("public.ora_txt(%1)")
                                        .arg(range(a[0].first, a[0].second)));
                        i = c + 1;
                        continue;
                    }
                }
                // The server accepts a set-returning function directly in FROM, so TABLE(f(x)) is
                // reduced to f(x). The look at the preceding token keeps other uses of the word
                // TABLE out of this rule.
                if (k.isWord("TABLE") && call && i > 0 &&
                    (t_[i - 1].isWord("FROM") || t_[i - 1].isWord("JOIN") ||
                     t_[i - 1].is(Tok::Comma))) {
                    const size_t c = match(j);
                    append(out, range(j + 1, c));
                    i = c + 1;
                    continue;
                }
                // Precision 0 gives whole seconds, in line with Oracle's DATE, which stores no
                // fractions.
                if (k.isWord("SYSDATE") && !call) {
                    append(out, QStringLiteral("CAST(LOCALTIMESTAMP(0) AS oracle.date)"));
                    ++i;
                    continue;
                }
                if (k.isWord("MINUS")) {
                    append(out, QStringLiteral("EXCEPT"));
                    ++i;
                    continue;
                }
            }
            // Unquoted parts are written as typed, since the server folds them to lower case
            // itself. Quoted ones need serverIdent() so that they meet the stored lower-case name.
            QStringList written;
            for (int p = 0; p < parts.size(); ++p)
                written << (quoted[p] ? serverIdent(parts[p]) : parts[p]);
            append(out, written.join(u'.'));
            i = j;
        }
        return out;
    }

    // DECODE(e, s1, r1, ..., [default]): nulls match each other.
    QString decode(size_t open, size_t close) {
        // DECODE(x, 1, 'a', 'b') becomes CASE WHEN (x) IS NOT DISTINCT FROM (1) THEN 'a' ELSE 'b'
        // END. A plain equals sign would not do, because null = null is not true in SQL.
        const auto a = args(open, close);
        if (a.size() < 3)
            fail(938, QStringLiteral("not enough arguments for function"));
        // Translated once and repeated as text in each WHEN, so its parameters are registered once
        // and come before those of the search values.
        const QString subject = range(a[0].first, a[0].second);
        QString out = QStringLiteral("CASE");
        size_t k = 1;
        for (; k + 1 < a.size(); k += 2)
            out += QStringLiteral(" WHEN (%1) IS NOT DISTINCT FROM (%2) THEN %3")
                       .arg(subject, range(a[k].first, a[k].second),
                            range(a[k + 1].first, a[k + 1].second));
        // The pairs use up arguments two at a time, so one left over is the default. Without it
        // the CASE has no ELSE and yields null, as DECODE does.
        if (k < a.size())
            out += QStringLiteral(" ELSE ") + range(a[k].first, a[k].second);
        return out + QStringLiteral(" END");
    }

    const std::vector<Token> &t_;
    // End of the statement, which excludes a trailing semicolon that may still be in t_.
    size_t n_;
    int subqueries_ = 0;
    bool inFrom_ = false; // between FROM and the next clause, at this level
    const ServerNames &names_;
    ServerTranslation &tr_;
    bool ddl_;
};

// Oracle names an unaliased expression by its text, upper case.
QString headingOf(const std::vector<Token> &t, size_t b, size_t e) {
    // Tokens are joined without spaces: count( * ) gives COUNT(*) and a || 'x' gives A||'x'.
    // Literals and quoted names keep their case.
    QString s;
    for (size_t i = b; i < e; ++i) {
        switch (t[i].type) {
        case Tok::String:
            s += quoteString(t[i].text);
            break;
        case Tok::Quoted:
            s += t[i].text;
            break;
        case Tok::Param:
            s += u':' + t[i].text;
            break;
        default:
            s += t[i].text.toUpper();
        }
    }
    // PostgreSQL keeps at most 63 bytes of an identifier by default. For a longer ASCII heading,
    // cutting it here keeps the recorded name equal to the column name that the server returns.
    return s.left(63);
}

// Aliases for the unaliased expressions of the outer select list, so the
// columns carry Oracle's headings.
std::vector<std::pair<size_t, QString>> headings(const std::vector<Token> &t, size_t n,
                                                 const Emitter &em, const ServerNames &names) {
    // Yields pairs of the token index where an item ends and the alias to insert there, in
    // ascending order; the caller cuts the statement at these points. Statements that begin with
    // WITH or a parenthesis get none.
    std::vector<std::pair<size_t, QString>> out;
    if (n == 0 || !t[0].isWord("SELECT"))
        return out;
    size_t b = 1;
    if (b < n && isKeyword(t[b], {"DISTINCT", "ALL", "UNIQUE"}))
        ++b;
    int depth = 0;
    size_t itemStart = b;
    // i runs up to n inclusive so that the last item is also closed in a select without FROM. The
    // i == n test has to come first, as it keeps t[i] from being read beyond the statement.
    for (size_t i = b; i <= n; ++i) {
        const bool atEnd = i == n || (depth == 0 && (t[i].isWord("FROM") || t[i].is(Tok::Comma)));
        if (!atEnd) {
            if (em.opens(i))
                ++depth;
            else if (em.closes(i))
                --depth;
            continue;
        }
        const size_t e = i;
        if (e > itemStart) {
            const Token &last = t[e - 1];
            const bool star = last.isOp("*");
            bool aliased = false;
            if (e - itemStart >= 2 && (last.type == Tok::Ident || last.type == Tok::Quoted)) {
                const Token &before = t[e - 2];
                aliased = before.isWord("AS") || (endsValue(before) && !before.is(Tok::Dot));
            }
            // a plain column reference keeps its own name
            bool plain = true;
            // Plain means names and dots in strict alternation, such as col or t.col. The server
            // already labels such a column by its last part.
            for (size_t k = itemStart; k < e; ++k)
                if (!((k - itemStart) % 2 == 0
                          ? (t[k].type == Tok::Ident || t[k].type == Tok::Quoted)
                          : t[k].is(Tok::Dot)))
                    plain = false;
            if (plain) {
                const size_t parts = (e - itemStart + 1) / 2;
                // SYSDATE looks like a column, but it is written as a CAST, which would give the
                // result a different label.
                if (parts == 1 && t[itemStart].isWord("SYSDATE"))
                    plain = false;
                if (parts >= 2 && names.schemas.contains(t[itemStart].text.toUpper()))
                    plain = false; // a routine or a sequence
            }
            const bool sequence = e - itemStart >= 3 && t[e - 2].is(Tok::Dot) &&
                                  (last.isWord("NEXTVAL") || last.isWord("CURRVAL"));
            if (!aliased && !star && sequence)
                out.emplace_back(e, last.text.toUpper()); // Oracle's heading: NEXTVAL
            else if (!aliased && !star && !plain)
                out.emplace_back(e, headingOf(t, itemStart, e));
        }
        // The first FROM at depth 0 ends the select list; commas after it separate tables, not
        // columns.
        if (i == n || t[i].isWord("FROM"))
            break;
        itemStart = i + 1;
    }
    return out;
}

// Answers no to each lookup, so translate() gets no schema or function names from it when a block
// is prepared for the server.
struct NoNames : NameCatalog {
    bool isSchema(const QString &) const override { return false; }
    bool isFunction(const QString &) const override { return false; }
};

} // namespace

// Translates one statement or block and throws Error for input it refuses. The returned kind tells
// which fields are filled; sql may hold several statements that must run in list order, for
// instance a schema before the table in it. The order of the checks matters: blocks are recognised
// before semicolons are looked at, and ALTER SESSION before the general DDL words.
ServerTranslation translateForServer(const QString &text, const ServerNames &names) {
    ServerTranslation tr;
    if (text.size() > kMaxStatementLength)
        fail(6550, QStringLiteral("line 1: PLS-00123: program too large"));
    std::vector<Token> toks = lex(text);
    if (toks.empty())
        fail(900, QStringLiteral("invalid SQL statement"));
    const Token &first = toks[0];
    using K = ServerTranslation::Kind;
    {
        // Has to come before any translation: range() and simple() call each other once per
        // bracket level, so limiting the nesting also limits the depth of the C++ stack.
        int depth = 0;
        for (const Token &t : toks) {
            if (t.is(Tok::LParen) || t.isWord("CASE") || t.isWord("BEGIN"))
                ++depth;
            else if (t.is(Tok::RParen) || t.isWord("END"))
                --depth;
            if (depth > kMaxNesting)
                fail(6550, QStringLiteral("line 1: PLS-00123: program too large (nesting)"));
        }
    }

    // A block contains semicolons of its own, so it leaves before the single-statement check
    // below. The parameter list comes from the block's translation, and no SQL text is added.
    if (first.isWord("BEGIN") || first.isWord("DECLARE")) {
        Translation block = translate(text, NoNames());
        tr.kind = K::Block;
        tr.params = block.params;
        tr.block = std::move(block.block);
        return tr;
    }
    // one statement: a trailing ";" is dropped, anything after it refused
    size_t n = toks.size();
    for (size_t i = 0; i < toks.size(); ++i)
        if (toks[i].is(Tok::Semicolon)) {
            if (i + 1 < toks.size())
                fail(933, QStringLiteral("SQL command not properly ended"));
            n = i;
        }
    // A statement made of nothing but a semicolon gets here with n at 0.
    if (n == 0)
        fail(900, QStringLiteral("invalid SQL statement"));

    if (first.isWord("COMMIT")) {
        tr.kind = K::Commit;
        return tr;
    }
    if (first.isWord("ROLLBACK")) {
        tr.kind = K::Rollback;
        return tr;
    }
    if (first.isWord("SET") && n >= 2 && toks[1].isWord("ROLE")) {
        tr.kind = K::SetRole;
        if (n < 3)
            fail(1919, QStringLiteral("role does not exist"));
        // An unquoted role is lower-cased to match how the server stores it; a quoted one is taken
        // as written.
        tr.role = toks[2].type == Tok::Quoted ? toks[2].text : toks[2].text.toLower();
        // The password is cut from the source text rather than rebuilt from tokens, so its case
        // and any spacing between tokens survive.
        if (n >= 6 && toks[3].isWord("IDENTIFIED") && toks[4].isWord("BY"))
            tr.password = text.mid(toks[5].pos, toks[n - 1].end - toks[5].pos);
        return tr;
    }
    // Must stay above the DDL test, which would otherwise catch the word ALTER and send the
    // statement to the server.
    if (first.isWord("ALTER") && n >= 2 && toks[1].isWord("SESSION")) {
        tr.kind = K::NoOp;
        return tr;
    }

    // The flag makes the Emitter translate column types and sequence options. In queries and
    // writes the same words are left alone as ordinary names.
    const bool ddl =
        isKeyword(first, {"CREATE", "ALTER", "DROP", "TRUNCATE", "GRANT", "REVOKE", "COMMENT"});
    Emitter em(toks, n, names, tr, ddl);

    if (ddl) {
        tr.kind = K::Ddl;
        for (size_t i = 0; i < n; ++i)
            if (isKeyword(toks[i], {"FUNCTION", "PROCEDURE", "PACKAGE"}))
                tr.changesRoutines = true;
        if (first.isWord("COMMENT"))
            return tr; // nothing to keep on the server
        // the schema of a new object is created with it
        if (first.isWord("CREATE")) {
            // Words such as OR REPLACE or GLOBAL TEMPORARY may stand before the object type, hence
            // the short search. For CREATE TABLE app.t with APP unknown, the schema statement is
            // added first, so it runs before the table that needs it.
            for (size_t i = 1; i + 2 < n && i < 8; ++i) {
                if (!isKeyword(toks[i], {"TABLE", "VIEW", "SEQUENCE", "FUNCTION", "PROCEDURE"}))
                    continue;
                if (toks[i + 1].type == Tok::Ident && toks[i + 2].is(Tok::Dot) &&
                    !names.schemas.contains(toks[i + 1].text.toUpper()))
                    tr.sql << QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") +
                                  toks[i + 1].text.toLower();
                break;
            }
        }
        // CREATE GLOBAL TEMPORARY TABLE s.t (...): rows kept per session in
        // a table, seen through a view that shows the session's own rows.
        if (n > 4 && toks[1].isWord("GLOBAL") && toks[2].isWord("TEMPORARY") &&
            toks[3].isWord("TABLE")) {
            size_t i = 4;
            QString name;
            while (i < n && !toks[i].is(Tok::LParen))
                name += toks[i++].text;
            if (i >= n)
                fail(906, QStringLiteral("missing left parenthesis"));
            const size_t close = em.match(i);
            QStringList columns;
            // Collects the column names for the view. Table constraints are skipped, because their
            // first word is not a column.
            for (const auto &[a, b] : em.args(i, close))
                if (b > a && !toks[a].isWord("CONSTRAINT") && !toks[a].isWord("PRIMARY"))
                    columns << toks[a].text;
            const QString rows = name + QLatin1String(kSessionRowsSuffix);
            // The extra column is filled by its default with the process id of the session's
            // connection. The view leaves it out of its column list, so an insert through the view
            // cannot set it and each row gets the id of the session that wrote it.
            tr.sql << QStringLiteral("CREATE TABLE %1 (%2, sessao_pid INTEGER NOT NULL DEFAULT "
                                     "pg_backend_pid())")
                          .arg(rows, em.range(i + 1, close));
            // Each read through the view filters on this column, so it gets an index.
            tr.sql << QStringLiteral("CREATE INDEX ON %1 (sessao_pid)").arg(rows);
            tr.sql << QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3 WHERE sessao_pid = "
                                     "pg_backend_pid()")
                          .arg(name, columns.join(QLatin1String(", ")), rows);
            return tr;
        }
        // CREATE [UNIQUE] INDEX s.ix ON ...: the index lives in its table's schema
        if (n > 4 &&
            (toks[1].isWord("INDEX") || (toks[1].isWord("UNIQUE") && toks[2].isWord("INDEX")))) {
            const size_t nameAt = toks[1].isWord("INDEX") ? 2 : 3;
            if (nameAt + 2 < n && toks[nameAt + 1].is(Tok::Dot)) {
                // The schema and its dot are removed because the server refuses a qualified name
                // there: CREATE INDEX app.ix ON app.t (c) becomes CREATE INDEX ix ON app.t (c).
                // The work is done on a copy, as first and em both refer to toks, and a second
                // Emitter is needed to match the shorter list.
                std::vector<Token> copy = toks;
                copy.erase(copy.begin() + long(nameAt), copy.begin() + long(nameAt) + 2);
                n -= 2;
                Emitter e2(copy, n, names, tr, true);
                tr.sql << e2.range(0, n);
                return tr;
            }
        }
        // ALTER TABLE t MODIFY (c type, ...)
        if (n > 4 && first.isWord("ALTER") && toks[1].isWord("TABLE")) {
            size_t m = 2;
            while (m < n && !toks[m].isWord("MODIFY"))
                ++m;
            if (m < n) {
                QString table;
                for (size_t k = 2; k < m; ++k)
                    table += toks[k].text;
                QStringList changes;
                if (m + 1 < n && toks[m + 1].is(Tok::LParen)) {
                    // MODIFY (a NUMBER(10), b DATE) gives ALTER COLUMN a TYPE NUMERIC(10),ALTER
                    // COLUMN b TYPE oracle.date. The range starts one token after the column name,
                    // at the type itself.
                    for (const auto &[a, b] : em.args(m + 1, em.match(m + 1)))
                        changes << QStringLiteral("ALTER COLUMN %1 TYPE %2")
                                       .arg(toks[a].text, em.range(a + 1, b));
                } else if (m + 2 < n) {
                    changes << QStringLiteral("ALTER COLUMN %1 TYPE %2")
                                   .arg(toks[m + 1].text, em.range(m + 2, n));
                }
                tr.sql << QStringLiteral("ALTER TABLE %1 %2").arg(table, changes.join(u','));
                return tr;
            }
        }
        if (n > 3 && toks[1].isWord("TABLE")) {
            // Must run before em.range(), since ddlType() reads identity to choose BIGINT for the
            // key. Two spellings are recognised: PRIMARY KEY (id) and id INTEGER PRIMARY KEY. The
            // closing parenthesis expected at i + 4 rules out keys of several columns, where a
            // comma stands in that place.
            for (size_t i = 0; i + 4 < n; ++i) {
                if (toks[i].isWord("PRIMARY") && toks[i + 1].isWord("KEY") &&
                    toks[i + 2].is(Tok::LParen) && toks[i + 4].is(Tok::RParen))
                    em.identity = toks[i + 3].text;
                else if (toks[i + 1].isWord("INTEGER") && toks[i + 2].isWord("PRIMARY"))
                    em.identity = toks[i].text;
            }
            // an INTEGER key is numbered when written null, as the embedded engine does
            bool integerKey = false;
            for (size_t i = 1; i + 1 < n; ++i)
                if (toks[i].text.compare(em.identity, Qt::CaseInsensitive) == 0 &&
                    toks[i + 1].isWord("INTEGER"))
                    integerKey = !em.identity.isEmpty();
            tr.sql << em.range(0, n);
            // The table statement has already been added, and the trigger needs that table to
            // exist. For app.item with key id this adds the sequence app.item__chave and a trigger
            // item__chave that passes 'id' and the sequence name to ora_fill_key.
            if (integerKey) {
                QString table;
                for (size_t i = 2; i < n && !toks[i].is(Tok::LParen); ++i)
                    table += toks[i].text.toLower();
                const QString sequence = table + QStringLiteral("__chave");
                tr.sql << QStringLiteral("CREATE SEQUENCE %1").arg(sequence);
                // A trigger takes no schema in its own name, so section() keeps only the part
                // after the last dot.
                tr.sql << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW "
                                         "EXECUTE FUNCTION public.ora_fill_key(%3, %4)")
                              .arg(table.section(u'.', -1) + QStringLiteral("__chave"), table,
                                   quoteString(em.identity.toLower()), quoteString(sequence));
            }
            return tr;
        }
        tr.sql << em.range(0, n);
        return tr;
    }

    if (first.isWord("SELECT") || first.isWord("WITH") || first.is(Tok::LParen)) {
        tr.kind = K::Query;
        // The flag is set in addition to the text: FOR UPDATE itself is still written out with the
        // rest of the query.
        for (size_t i = 0; i + 1 < n; ++i)
            if (toks[i].isWord("FOR") && toks[i + 1].isWord("UPDATE"))
                tr.forUpdate = true;
        // unaliased expressions get Oracle's heading
        const auto hs = headings(toks, n, em, names);
        QString out;
        size_t pos = 0;
        // The query is translated in consecutive pieces, each ending where a select item ends, so
        // the alias lands right after its expression. SELECT count(*), a FROM t becomes SELECT
        // count (*) AS "COUNT(*)" , a FROM t. All pieces go through the same Emitter, which keeps
        // parameter and subquery numbers running on.
        for (const auto &[at, heading] : hs) {
            QString piece = em.range(pos, at);
            out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + piece +
                   QStringLiteral(" AS ") + quoteIdent(heading);
            tr.quotedNames.insert(heading);
            pos = at;
        }
        if (pos < n)
            out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + em.range(pos, n);
        tr.sql << out;
        return tr;
    }
    if (isKeyword(first, {"INSERT", "UPDATE", "DELETE", "MERGE"})) {
        tr.kind = K::Write;
        tr.isUpdate = first.isWord("UPDATE");
        QString out = em.range(0, n);
        // FROM is optional in Oracle's DELETE but required by the server. mid(6) removes the word
        // DELETE, which is the first thing written, and the rest follows unchanged.
        if (first.isWord("DELETE") && !(n > 1 && toks[1].isWord("FROM")))
            out = QStringLiteral("DELETE FROM") + out.mid(6);
        tr.sql << out;
        return tr;
    }
    fail(900, QStringLiteral("invalid SQL statement"));
}

// Returns the server objects the translation depends on, to be run in list order. Creation is
// written to be repeatable, through OR REPLACE, IF NOT EXISTS and the handler for duplicates
// around the operators.
QStringList serverHelperDdl() {
    // Order matters: the operators come after the functions they name, and the double precision
    // ora_txt comes after the numeric one it calls. The DO block is undone as a whole when one
    // operator already exists, so its four operators appear together or not at all. ora_fill_key
    // goes through jsonb because PL/pgSQL cannot address a field of NEW by a name held in a
    // variable; fields absent from the jsonb object keep their values from NEW.
    return {
        QStringLiteral("CREATE EXTENSION IF NOT EXISTS orafce"),
        // Oracle's text of a value inside ||: numbers without trailing zeros
        // and without the zero before the point (0.5 -> .5).
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION public.ora_txt(v numeric) RETURNS text LANGUAGE sql "
            "IMMUTABLE AS $$ SELECT regexp_replace(trim_scale(v)::text, '^(-?)0\\.', '\\1.') $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ora_txt(v text) RETURNS text LANGUAGE "
                       "sql IMMUTABLE AS $$ SELECT v $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ora_txt(v timestamp) RETURNS text "
                       "LANGUAGE sql IMMUTABLE AS $$ SELECT to_char(v, 'DD/MM/YYYY HH24:MI:SS') "
                       "$$"),
        // a key column written null takes the next number of its sequence
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION public.ora_fill_key() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN IF (to_jsonb(NEW) ->> TG_ARGV[0]) IS NULL THEN NEW := "
            "jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], nextval(TG_ARGV[1]))); "
            "END IF; RETURN NEW; END $$"),
        // Oracle compares a number with a text as numbers
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ora_eq(a numeric, b text) RETURNS "
                       "boolean LANGUAGE sql IMMUTABLE AS $$ SELECT a = b::numeric $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ora_eq(a text, b numeric) RETURNS "
                       "boolean LANGUAGE sql IMMUTABLE AS $$ SELECT a::numeric = b $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ora_ne(a numeric, b text) RETURNS "
                       "boolean LANGUAGE sql IMMUTABLE AS $$ SELECT a <> b::numeric $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ora_ne(a text, b numeric) RETURNS "
                       "boolean LANGUAGE sql IMMUTABLE AS $$ SELECT a::numeric <> b $$"),
        QStringLiteral("DO $$ BEGIN "
                       "CREATE OPERATOR public.= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = "
                       "public.ora_eq); "
                       "CREATE OPERATOR public.= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = "
                       "public.ora_eq); "
                       "CREATE OPERATOR public.<> (LEFTARG = numeric, RIGHTARG = text, FUNCTION = "
                       "public.ora_ne); "
                       "CREATE OPERATOR public.<> (LEFTARG = text, RIGHTARG = numeric, FUNCTION = "
                       "public.ora_ne); "
                       "EXCEPTION WHEN duplicate_function OR duplicate_object THEN NULL; END $$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ora_txt(v double precision) RETURNS "
                       "text LANGUAGE sql IMMUTABLE AS $$ SELECT public.ora_txt(v::numeric) $$"),
    };
}

} // namespace sql::detail
