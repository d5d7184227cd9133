/*
 * Rewrites one Oracle statement as SQLite text and notes its kind, target, parameters and other
 * facts in a Translation. translate() lexes the text and branches on the first words; queries and
 * data changes go through translateTokens(), which builds a tree of parentheses and CASE, lets
 * Rewriter change it level by level, wraps the values to be stored, and prints it with Emitter.
 * These steps share the Translation, and their order counts: the kind, target and NEXTVAL names
 * must be there before the rewrite, while parameter numbers exist only after printing. Anonymous
 * blocks are only cut into pieces of source text by BlockParser.
 */
#include "Translator.h"

#include "Engine.h"
#include "Internal.h"
#include "Numbers.h"

#include <QHash>

#include <atomic>

namespace sql::detail {

namespace {

// Words that never name a function or start an operand.
const QSet<QString> &reservedWords() {
    // NULL is in this list although it can be a value, so the tests for operands, such as
    // startsPrimary() and endsOperand(), ask for it by name as well.
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),   QStringLiteral("FROM"),      QStringLiteral("WHERE"),
        QStringLiteral("AND"),      QStringLiteral("OR"),        QStringLiteral("NOT"),
        QStringLiteral("IN"),       QStringLiteral("IS"),        QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"),  QStringLiteral("EXISTS"),    QStringLiteral("THEN"),
        QStringLiteral("ELSE"),     QStringLiteral("WHEN"),      QStringLiteral("CASE"),
        QStringLiteral("END"),      QStringLiteral("ON"),        QStringLiteral("AS"),
        QStringLiteral("BY"),       QStringLiteral("ORDER"),     QStringLiteral("GROUP"),
        QStringLiteral("HAVING"),   QStringLiteral("UNION"),     QStringLiteral("ALL"),
        QStringLiteral("DISTINCT"), QStringLiteral("JOIN"),      QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),    QStringLiteral("INNER"),     QStringLiteral("OUTER"),
        QStringLiteral("FULL"),     QStringLiteral("CROSS"),     QStringLiteral("INTO"),
        QStringLiteral("VALUES"),   QStringLiteral("SET"),       QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"),   QStringLiteral("INSERT"),    QStringLiteral("ESCAPE"),
        QStringLiteral("ASC"),      QStringLiteral("DESC"),      QStringLiteral("NULLS"),
        QStringLiteral("WITH"),     QStringLiteral("OVER"),      QStringLiteral("PARTITION"),
        QStringLiteral("EXCEPT"),   QStringLiteral("INTERSECT"), QStringLiteral("MINUS"),
        QStringLiteral("USING"),    QStringLiteral("NULL"),      QStringLiteral("TABLE"),
    };
    return words;
}

bool isReserved(const QString &word) {
    return reservedWords().contains(word.toUpper());
}

// One element of the statement tree. Only the fields marked with its type carry meaning. The kids
// of a Group leave out the parentheses and those of a Case leave out CASE and END; Emitter writes
// them back. A Raw node is finished text, which Emitter prints without quoting or escaping it.
struct Node {
    enum Type { Atom, Group, Case, Name, Raw } type = Atom;
    Token tok;              // Atom
    std::vector<Node> kids; // Group, Case
    QStringList parts;      // Name: parts (unquoted ones upper case)
    QList<bool> quoted;     // Name: which parts were quoted
    QString raw;            // Raw: text to emit as is
    bool callable = false;  // Raw/Name: may be followed by an argument group

    bool isWord(const char *w) const { return type == Atom && tok.isWord(w); }
    bool isOp(const char *op) const { return type == Atom && tok.isOp(op); }
    // Tells whether a group right after this node is its argument list. In "f (x)" it is; in "IN
    // (1, 2)" it is not, because IN is reserved.
    bool isNameLike() const {
        if (type == Name)
            return true;
        if (type == Raw)
            return callable;
        return type == Atom &&
               (tok.type == Tok::Quoted || (tok.type == Tok::Ident && !isReserved(tok.text)));
    }
};

Node rawNode(const QString &text, bool callable = false) {
    Node n;
    n.type = Node::Raw;
    n.raw = text;
    n.callable = callable;
    return n;
}

Node atomNode(Tok t, const QString &text) {
    Node n;
    n.type = Node::Atom;
    n.tok.type = t;
    n.tok.text = text;
    return n;
}

[[noreturn]] void syntaxError(int code, const char *what) {
    throw Error(code, QString::fromLatin1(what));
}

[[noreturn]] void tooDeep() {
    throw Error(6550, QStringLiteral("line 1: PLS-00123: program too large (nesting deeper than "
                                     "%1 levels)")
                          .arg(kMaxNesting));
}

// Builds the tree of parentheses and CASE ... END over [i, end).
std::vector<Node> buildLevel(const std::vector<Token> &toks, size_t &i, size_t end, bool inGroup,
                             bool inCase, int depth = 0) {
    // The recursion grows with each parenthesis or CASE, so the limit turns very deep input into
    // an error before it can use up the stack.
    if (depth > kMaxNesting)
        tooDeep();
    std::vector<Node> out;
    while (i < end) {
        const Token &t = toks[i];
        // The closing token is left at toks[i]; the caller checks that it is there and steps over
        // it. Outside a group, and directly inside a CASE, a ")" has no partner and is an error.
        if (t.type == Tok::RParen) {
            if (!inGroup)
                syntaxError(933, "SQL command not properly ended");
            return out;
        }
        // END closes only the CASE whose level is being read. In other levels it stays an ordinary
        // word.
        if (inCase && t.isWord("END"))
            return out;
        if (t.type == Tok::LParen) {
            ++i;
            Node g;
            g.type = Node::Group;
            // The group starts with inCase false, so an END within parentheses cannot close a CASE
            // that was opened outside them.
            g.kids = buildLevel(toks, i, end, true, false, depth + 1);
            if (i >= end || toks[i].type != Tok::RParen)
                syntaxError(907, "missing right parenthesis");
            ++i;
            out.push_back(std::move(g));
            continue;
        }
        if (t.isWord("CASE")) {
            ++i;
            Node c;
            c.type = Node::Case;
            c.kids = buildLevel(toks, i, end, false, true, depth + 1);
            if (i >= end || !toks[i].isWord("END"))
                syntaxError(905, "missing keyword");
            ++i;
            out.push_back(std::move(c));
            continue;
        }
        Node a;
        a.tok = t;
        out.push_back(std::move(a));
        ++i;
    }
    // Only running out of tokens leads here, since a group's own ")" returns from the loop above.
    if (inGroup)
        syntaxError(907, "missing right parenthesis");
    return out;
}

// Rewrites a tree in place, inner levels before outer ones. With `query` false it stops after
// names and SYSDATE, which is how the column clauses and constraints of CREATE TABLE are treated.
// The catalogue is only read; the Translation collects what is learnt about sequences. Both are
// held by reference and must outlive the object.
class Rewriter {
public:
    Rewriter(const NameCatalog &names, Translation &tr, bool query)
        : names_(names)
        , tr_(tr)
        , query_(query) {}

    void run(std::vector<Node> &level) { rewriteLevel(level); }

    // Turns a dotted chain into a name known to the engine: schema objects
    // become one quoted name, routines a function call, NEXTVAL a call.
    Node resolveName(const Node &name, const Node *next) const {
        const QStringList &p = name.parts;
        const QString last = p.last();
        // The pseudo-column must be unquoted and have a name before it: S.SEQ.NEXTVAL is read as
        // sequence "S.SEQ", while S."NEXTVAL" goes on to the rules for ordinary names below.
        if (p.size() >= 2 && !name.quoted.last() &&
            (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL"))) {
            tr_.usesSequence = tr_.usesSequence || last == QLatin1String("NEXTVAL");
            QString seq = p.mid(0, p.size() - 1).join(u'.');
            // translateTokens() has already gathered each sequence named with NEXTVAL, so a
            // CURRVAL written to the left of its NEXTVAL gets the same per-row form. A statement
            // with CURRVAL alone gets the form with just the name. The lookup comes before the
            // quotes in the name are doubled, since the set holds the plain name.
            const bool perRow = tr_.nextvalSequences.contains(seq);
            seq.replace(u'\'', QLatin1String("''"));
            if (!perRow)
                return rawNode(QStringLiteral("\"__ora_%1\"('%2')").arg(last.toLower(), seq));
            // One number marks the whole statement and is taken at its first per-row reference;
            // the counter is atomic because it is shared by all translations in the process. In
            // statement 7, SEQ.NEXTVAL followed by SEQ.CURRVAL gives "__ora_nextval"('SEQ', 7, 0)
            // and "__ora_currval"('SEQ', 7, 1).
            if (tr_.sequenceStatement == 0) {
                static std::atomic<qint64> statements{0};
                tr_.sequenceStatement = ++statements;
            }
            return rawNode(QStringLiteral("\"__ora_%1\"('%2', %3, %4)")
                               .arg(last.toLower(), seq)
                               .arg(tr_.sequenceStatement)
                               .arg(tr_.sequenceRefs++));
        }
        const QString full = p.join(u'.');
        // The engine knows a routine by its full dotted name, so PKG.F becomes the single name
        // "PKG.F". Oracle allows a call without parentheses, and "()" is added when no argument
        // group follows.
        if (names_.isFunction(full)) {
            Node r = rawNode(quote(full), true);
            if (!next || next->type != Node::Group)
                r.raw += QLatin1String("()");
            return r;
        }
        // Schema and object make one quoted name and any later part stays separate: S.T.COL
        // becomes "S.T"."COL". A quoted first part is not looked up as a schema.
        if (p.size() >= 2 && !name.quoted.first() && names_.isSchema(p.first())) {
            QString text = quote(p[0] + u'.' + p[1]);
            for (int k = 2; k < p.size(); ++k)
                text += u'.' + quote(p[k]);
            return rawNode(text, true);
        }
        // Any other chain, such as alias.column, keeps its dots. Its unquoted parts come out in
        // upper case and its quoted parts are quoted again.
        QStringList q;
        for (int k = 0; k < p.size(); ++k)
            q << (name.quoted[k] ? quote(p[k]) : p[k]);
        return rawNode(q.join(u'.'), true);
    }

    static QString quote(const QString &s) {
        QString q = s;
        q.replace(u'"', QLatin1String("\"\""));
        return u'"' + q + u'"';
    }

private:
    // Joins names linked by dots into one Name node, so that the later passes can treat a.b as a
    // single operand. A dot without a name on both sides, as in "c.*", stays a separate node and
    // is printed as it was.
    void mergeChains(std::vector<Node> &level) {
        std::vector<Node> out;
        for (size_t i = 0; i < level.size(); ++i) {
            Node &n = level[i];
            const bool nameTok =
                n.type == Node::Atom && (n.tok.type == Tok::Ident || n.tok.type == Tok::Quoted);
            if (nameTok && i + 2 < level.size() && level[i + 1].type == Node::Atom &&
                level[i + 1].tok.type == Tok::Dot && level[i + 2].type == Node::Atom &&
                (level[i + 2].tok.type == Tok::Ident || level[i + 2].tok.type == Tok::Quoted)) {
                Node name;
                name.type = Node::Name;
                auto add = [&](const Token &t) {
                    const bool q = t.type == Tok::Quoted;
                    name.parts << (q ? t.text : t.text.toUpper());
                    name.quoted << q;
                };
                add(n.tok);
                size_t j = i;
                while (
                    j + 2 < level.size() && level[j + 1].type == Node::Atom &&
                    level[j + 1].tok.type == Tok::Dot && level[j + 2].type == Node::Atom &&
                    (level[j + 2].tok.type == Tok::Ident || level[j + 2].tok.type == Tok::Quoted)) {
                    add(level[j + 2].tok);
                    j += 2;
                }
                out.push_back(std::move(name));
                i = j;
                continue;
            }
            if (nameTok && n.tok.type == Tok::Ident) {
                // A lone name may be a registered routine called without schema,
                // or SYSDATE.
                const QString up = n.tok.text.toUpper();
                const Node *next = i + 1 < level.size() ? &level[i + 1] : nullptr;
                if ((up == QLatin1String("SYSDATE") || up == QLatin1String("SYSTIMESTAMP")) &&
                    !(next && next->type == Node::Group)) {
                    out.push_back(rawNode(QStringLiteral("sysdate()")));
                    continue;
                }
                // A lone routine name becomes a Name too, so that resolveName() quotes it and adds
                // the parentheses of a call.
                if (!isReserved(up) && names_.isFunction(up)) {
                    Node name;
                    name.type = Node::Name;
                    name.parts << up;
                    name.quoted << false;
                    out.push_back(std::move(name));
                    continue;
                }
            }
            out.push_back(std::move(n));
        }
        level = std::move(out);
    }

    // Functions of the engine that read an argument's exact decimal, so the
    // arithmetic that makes a whole argument hands it on whole.
    static bool readsExactNumbers(const Node &n) {
        for (const char *w :
             {"ROUND", "TRUNC", "TO_CHAR", "TO_NUMBER", "SUM", "AVG", "MOD", "CEIL", "FLOOR"})
            if (n.isWord(w))
                return true;
        return false;
    }

    // The passes depend on their order. Names are resolved first, because arithmetic needs a
    // dotted name as one node; comparisons come after arithmetic, because they recognise its calls
    // as numbers. ORDER BY comes last and adds words that no other pass should read as operands.
    // `exactArgs` says that the function around this level reads exact decimals.
    void rewriteLevel(std::vector<Node> &level, bool exactArgs = false) {
        for (size_t i = 0; i < level.size(); ++i) {
            if (level[i].type == Node::Case)
                rewriteLevel(level[i].kids);
            if (level[i].type != Node::Group)
                continue;
            // A group whose value arithmetic or an exact-reading function
            // takes: "(a / 3) * 3", "x - (a / 3)", "round(a / 3, 2)".  Not
            // after a sign, which SQLite itself might apply.
            const bool opBefore = i > 0 && isArithOp(level[i - 1]);
            const bool binaryBefore = opBefore && i > 1 && endsOperand(level[i - 2]);
            const bool opAfter = i + 1 < level.size() && isArithOp(level[i + 1]);
            const bool engineFunction = i > 0 && readsExactNumbers(level[i - 1]) &&
                                        !(i > 1 && level[i - 2].type == Node::Atom &&
                                          level[i - 2].tok.type == Tok::Dot); // not pkg.round(...)
            // "(a / 3)" as a whole argument of an exact-reading function
            const auto isComma = [](const Node &n) {
                return n.type == Node::Atom && n.tok.type == Tok::Comma;
            };
            const bool wholeArgument = exactArgs && (i == 0 || isComma(level[i - 1])) &&
                                       (i + 1 == level.size() || isComma(level[i + 1]));
            // The flag lets the inner level return an unrounded value. In "(a / 3) * 3" an
            // operator follows the group and none stands before it, so the group gives
            // "__ora_xdiv"(a, 3) and the whole "__ora_mul"("__ora_xdiv"(a, 3), 3).
            rewriteLevel(level[i].kids,
                         engineFunction || binaryBefore || (opAfter && !opBefore) || wholeArgument);
        }
        if (query_)
            rewriteTrimFrom(level);
        mergeChains(level);
        for (size_t i = 0; i < level.size(); ++i) {
            if (level[i].type == Node::Name) {
                const Node *next = i + 1 < level.size() ? &level[i + 1] : nullptr;
                level[i] = resolveName(level[i], next);
            }
        }
        if (!query_)
            return;
        // TABLE(fn(...)) -> fn(...)
        for (size_t i = 0; i + 1 < level.size(); ++i) {
            // The inner nodes were rewritten with their own level, so they only move up in place
            // of the keyword and its group.
            if (level[i].isWord("TABLE") && level[i + 1].type == Node::Group) {
                std::vector<Node> inner = std::move(level[i + 1].kids);
                level.erase(level.begin() + long(i), level.begin() + long(i) + 2);
                level.insert(level.begin() + long(i), std::make_move_iterator(inner.begin()),
                             std::make_move_iterator(inner.end()));
            }
        }
        // Oracle reads '' as null and SQLite does not, so an empty literal becomes NULL here. This
        // happens before arithmetic and comparisons, where it then counts as a finished operand
        // and not as text to convert. MINUS is spelled EXCEPT in SQLite.
        std::vector<Node> out;
        out.reserve(level.size());
        for (size_t i = 0; i < level.size(); ++i) {
            Node &n = level[i];
            if (n.type == Node::Atom && n.tok.type == Tok::String && n.tok.text.isEmpty()) {
                out.push_back(rawNode(QStringLiteral("NULL")));
            } else if (n.isWord("MINUS")) {
                out.push_back(rawNode(QStringLiteral("EXCEPT")));
            } else {
                out.push_back(std::move(n));
            }
        }
        level = std::move(out);
        rewriteArithmetic(level, exactArgs);
        rewriteConcat(level);
        rewriteComparisons(level);
        rewriteOrderBy(level);
    }

    // TRIM(LEADING|TRAILING|BOTH c FROM s) -> "__ora_trim"(s, c, 'L'|'T'|'B')
    static void rewriteTrimFrom(std::vector<Node> &level) {
        for (size_t i = 0; i + 1 < level.size(); ++i) {
            if (!level[i].isWord("TRIM") || level[i + 1].type != Node::Group)
                continue;
            std::vector<Node> &kids = level[i + 1].kids;
            size_t from = 0;
            // Only the form with FROM needs new argument order; TRIM(s) is left to the ordinary
            // rules.
            while (from < kids.size() && !kids[from].isWord("FROM"))
                ++from;
            if (from == kids.size())
                continue;
            size_t k = 0;
            QString mode = QStringLiteral("B");
            if (!kids.empty() && (kids[0].isWord("LEADING") || kids[0].isWord("TRAILING") ||
                                  kids[0].isWord("BOTH"))) {
                mode = kids[0].tok.text.left(1).toUpper();
                k = 1;
            }
            if (from + 1 >= kids.size())
                syntaxError(936, "missing expression");
            std::vector<Node> chars(std::make_move_iterator(kids.begin() + long(k)),
                                    std::make_move_iterator(kids.begin() + long(from)));
            std::vector<Node> source(std::make_move_iterator(kids.begin() + long(from + 1)),
                                     std::make_move_iterator(kids.end()));
            // Without a character Oracle trims blanks: TRIM(LEADING FROM s) becomes
            // "__ora_trim"(s, ' ', 'L').
            if (chars.empty())
                chars.push_back(atomNode(Tok::String, QStringLiteral(" ")));
            Node args;
            args.type = Node::Group;
            args.kids = std::move(source);
            args.kids.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
            for (Node &c : chars)
                args.kids.push_back(std::move(c));
            args.kids.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
            args.kids.push_back(atomNode(Tok::String, mode));
            level[i] = rawNode(QStringLiteral("\"__ora_trim\""), true);
            level[i + 1] = std::move(args);
        }
    }

    // ---- arithmetic -------------------------------------------------------

    static bool isArithOp(const Node &n) {
        return n.isOp("+") || n.isOp("-") || n.isOp("*") || n.isOp("/");
    }

    // A node that can begin a primary expression.
    static bool startsPrimary(const Node &n) {
        // Groups, CASE, names and finished text can all begin an operand; only plain tokens need
        // the test below.
        if (n.type != Node::Atom)
            return true;
        switch (n.tok.type) {
        case Tok::Number:
        case Tok::String:
        case Tok::Param:
        case Tok::Quoted:
            return true;
        case Tok::Ident:
            return !isReserved(n.tok.text) || n.tok.isWord("NULL");
        default:
            return false;
        }
    }

    // Nodes of the operand at level[i]: signs, a primary, a call's argument
    // group and an analytic OVER (...).  0 when no operand starts there.
    static size_t arithOperandLength(const std::vector<Node> &level, size_t i) {
        // Counts nodes, not characters: "-SUM(x) OVER (...)" is five, namely the sign, the name,
        // its arguments, OVER and the window. A group counts as arguments only after a name, so
        // "(a) (b)" has the length 1 at its first group.
        size_t k = i;
        while (k < level.size() && (level[k].isOp("-") || level[k].isOp("+")))
            ++k;
        if (k >= level.size() || !startsPrimary(level[k]))
            return 0;
        const bool callee = level[k].isNameLike();
        ++k;
        if (callee && k < level.size() && level[k].type == Node::Group) {
            ++k;
            if (k + 1 < level.size() && level[k].isWord("OVER") && level[k + 1].type == Node::Group)
                k += 2;
        }
        return k - i;
    }

    // Operands joined by operators of one precedence (ops: "+-", "*/"): one
    // call per two operands, one "__ora_chain" call for longer chains, in
    // pieces of at most kChainOperands (SQLite's limit on arguments).  An
    // inner call hands its exact result to the arithmetic around it.
    static std::vector<Node> arithCall(std::vector<std::vector<Node>> operands, QString ops,
                                       bool inner) {
        if (operands.size() > kChainOperands) {
            // Pieces side by side, so the nesting grows with the logarithm of
            // the length: a op1 b op2 c ... = a op1 b + (0 op2 c ...) for sums,
            // * (1 op2 c ...) for products.
            const bool additive = ops[0] == u'+' || ops[0] == u'-';
            std::vector<std::vector<Node>> pieces;
            QString pieceOps;
            // Each piece takes one operand less than the limit, leaving room for the 0 or 1 in
            // front of later pieces. With a limit of 4, a - b - c - d + e gives the pieces a - b -
            // c and 0 - d + e, joined by +. The operator before d moves into the second piece.
            for (size_t from = 0; from < operands.size(); from += kChainOperands - 1) {
                const size_t to = std::min(operands.size(), from + kChainOperands - 1);
                std::vector<std::vector<Node>> part;
                QString partOps;
                if (from > 0) {
                    part.push_back({atomNode(Tok::Number, additive ? QStringLiteral("0")
                                                                   : QStringLiteral("1"))});
                    partOps += ops[qsizetype(from) - 1];
                    pieceOps += additive ? u'+' : u'*';
                }
                for (size_t k = from; k < to; ++k) {
                    if (k > from)
                        partOps += ops[qsizetype(k) - 1];
                    part.push_back(std::move(operands[k]));
                }
                pieces.push_back(part.size() == 1 ? std::move(part[0])
                                                  : arithCall(std::move(part), partOps, true));
            }
            // The pieces can again be more than the limit, so the call repeats on them. They are
            // always built as inner calls; only the outermost call follows the caller's `inner`.
            return pieces.size() == 1 ? std::move(pieces[0])
                                      : arithCall(std::move(pieces), pieceOps, inner);
        }
        if (operands.size() == 2) {
            // Two operands have their own functions. The names with an x are for results that go
            // straight into other arithmetic or into a function that reads exact decimals.
            const char16_t op = ops[0].unicode();
            const char *name = op == u'+'   ? (inner ? "__ora_xadd" : "__ora_add")
                               : op == u'-' ? (inner ? "__ora_xsub" : "__ora_sub")
                               : op == u'*' ? (inner ? "__ora_xmul" : "__ora_mul")
                                            : (inner ? "__ora_xdiv" : "__ora_div");
            return call(name, std::move(operands[0]), std::move(operands[1]));
        }
        // The first argument lists the operators, one character each and so one fewer than the
        // operands: a + b - c becomes "__ora_chain"('+-', a, b, c).
        Node g;
        g.type = Node::Group;
        g.kids.push_back(atomNode(Tok::String, ops));
        for (auto &o : operands) {
            g.kids.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
            for (Node &x : o)
                g.kids.push_back(std::move(x));
        }
        std::vector<Node> out;
        out.push_back(rawNode(
            inner ? QStringLiteral("\"__ora_xchain\"") : QStringLiteral("\"__ora_chain\""), true));
        out.push_back(std::move(g));
        return out;
    }

    // An empty `b` makes a call with one argument, as used for "__ora_neg" and "__ora_num".
    static std::vector<Node> call(const char *fn, std::vector<Node> a, std::vector<Node> b) {
        Node g;
        g.type = Node::Group;
        g.kids = std::move(a);
        if (!b.empty()) {
            g.kids.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
            for (Node &x : b)
                g.kids.push_back(std::move(x));
        }
        std::vector<Node> out;
        out.push_back(rawNode(QStringLiteral("\"%1\"").arg(QLatin1String(fn)), true));
        out.push_back(std::move(g));
        return out;
    }

    // "__ora_concat"(a, b, c ...), nested in pieces of at most kChainOperands
    // arguments (SQLite's limit).
    static std::vector<Node> concatCall(std::vector<std::vector<Node>> operands) {
        // Each round groups neighbours into calls and the next round joins the results, so the
        // order of the text is kept. With a limit of 4, nine operands become two calls and one
        // loose operand, then a single call. At least one operand must be passed in.
        while (operands.size() > 1) {
            std::vector<std::vector<Node>> next;
            for (size_t from = 0; from < operands.size(); from += kChainOperands) {
                const size_t to = std::min(operands.size(), from + kChainOperands);
                if (to - from == 1) {
                    next.push_back(std::move(operands[from]));
                    continue;
                }
                Node g;
                g.type = Node::Group;
                for (size_t k = from; k < to; ++k) {
                    if (k > from)
                        g.kids.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
                    for (Node &x : operands[k])
                        g.kids.push_back(std::move(x));
                }
                std::vector<Node> piece;
                piece.push_back(rawNode(QStringLiteral("\"__ora_concat\""), true));
                piece.push_back(std::move(g));
                next.push_back(std::move(piece));
            }
            operands = std::move(next);
        }
        return std::move(operands[0]);
    }

    // A signed operand: "-x" becomes a negation that refuses dates; a sign
    // before a number literal stays as written.
    static std::vector<Node> signedOperand(std::vector<Node> nodes) {
        // "(f(x))" as an argument is "f(x)": SQLite's parser has room for
        // little nesting, so parentheses that group nothing are dropped.
        if (nodes.size() == 1 && nodes[0].type == Node::Group) {
            std::vector<Node> &kids = nodes[0].kids;
            // The parentheses go only around a finished call, a number or a parameter. Around
            // anything else they may hold a subquery or an expression whose grouping matters.
            const bool call = kids.size() == 2 && kids[0].type == Node::Raw && kids[0].callable &&
                              kids[1].type == Node::Group;
            const bool atom = kids.size() == 1 && kids[0].type == Node::Atom &&
                              (kids[0].tok.type == Tok::Number || kids[0].tok.type == Tok::Param);
            if (call || atom) {
                // The kids live inside nodes[0], so they are moved out first; assigning to `nodes`
                // directly would destroy the vector being read.
                std::vector<Node> inner = std::move(kids);
                nodes = std::move(inner);
            }
        }
        size_t signs = 0;
        bool negative = false;
        while (signs < nodes.size() && (nodes[signs].isOp("-") || nodes[signs].isOp("+"))) {
            // Each minus flips the sign and a plus leaves it, so "- -x" ends as plain x.
            negative = negative != nodes[signs].isOp("-");
            ++signs;
        }
        if (signs == 0)
            return nodes;
        std::vector<Node> rest(std::make_move_iterator(nodes.begin() + long(signs)),
                               std::make_move_iterator(nodes.end()));
        // The literal keeps its minus as a separate node, a form that knownNumber() recognises:
        // "-5" stays "-5" and does not become a call.
        if (rest.size() == 1 && rest[0].type == Node::Atom && rest[0].tok.type == Tok::Number) {
            if (negative)
                rest.insert(rest.begin(), atomNode(Tok::Op, QStringLiteral("-")));
            return rest;
        }
        return negative ? call("__ora_neg", std::move(rest), {}) : rest;
    }

    // a + b * c  ->  "__ora_add"(a, "__ora_mul"(b, c)): Oracle's decimal
    // arithmetic, date arithmetic and number conversions of text.
    //
    // || is an operator of the level of binary + and -, from left to right:
    // 'a' || 2 * 3 is "a6", 1 + 2 || 'x' is "3x"; consecutive ones make one
    // "__ora_concat"(a, b, c) (null counts as empty text).
    static bool isChainOp(const Node &n) { return isArithOp(n) || n.isOp("||"); }

    static void rewriteArithmetic(std::vector<Node> &level, bool exactArgs) {
        // Signs count as operators here, so a level with only "-x" is handled too; without any
        // operator the level stays untouched.
        bool any = false;
        for (const Node &n : level)
            any = any || isChainOp(n);
        if (!any)
            return;
        std::vector<Node> out;
        size_t i = 0;
        while (i < level.size()) {
            // Directly after an operand no new expression starts. What stands there, such as an
            // alias or an operator without a right side, is copied as it is.
            const bool afterOperand = !out.empty() && endsOperand(out.back());
            const size_t len = afterOperand ? 0 : arithOperandLength(level, i);
            if (len == 0) {
                out.push_back(std::move(level[i]));
                ++i;
                continue;
            }
            // The flat run is read first and split by precedence afterwards. For 1 + 2 * 3 || 'x'
            // the operands are 1, 2, 3 and 'x', and `ops` is "+*|", with | standing for ||. ops[k]
            // always sits between operands k and k + 1.
            std::vector<std::vector<Node>> operands;
            QString ops;
            operands.emplace_back(std::make_move_iterator(level.begin() + long(i)),
                                  std::make_move_iterator(level.begin() + long(i + len)));
            size_t j = i + len;
            while (j + 1 < level.size() && isChainOp(level[j])) {
                const size_t next = arithOperandLength(level, j + 1);
                // An operator with nothing readable after it ends the run and is copied by the
                // outer loop.
                if (next == 0)
                    break;
                ops += level[j].isOp("||") ? QChar(u'|') : level[j].tok.text[0];
                operands.emplace_back(std::make_move_iterator(level.begin() + long(j + 1)),
                                      std::make_move_iterator(level.begin() + long(j + 1 + next)));
                j += 1 + next;
            }
            for (auto &o : operands)
                o = signedOperand(std::move(o));
            // * and / first, then + and -, each from left to right.
            struct Term {
                std::vector<std::vector<Node>> operands;
                QString ops;
            };
            // In 1 + 2 * 3 || 'x' the terms are 1, 2 * 3 and 'x', with "+|" between them. The
            // product feeds a sum and so is exact; the sum feeds || and is not. The result is
            // "__ora_concat"("__ora_add"(1, "__ora_xmul"(2, 3)), 'x').
            std::vector<Term> terms(1);
            QString termOps;
            terms[0].operands.push_back(std::move(operands[0]));
            for (qsizetype k = 0; k < ops.size(); ++k) {
                if (ops[k] == u'*' || ops[k] == u'/') {
                    terms.back().ops += ops[k];
                } else {
                    termOps += ops[k];
                    terms.emplace_back();
                }
                terms.back().operands.push_back(std::move(operands[size_t(k) + 1]));
            }
            // Products inside a sum hand their exact value on; so does an
            // expression that is a whole argument of a function that reads it.
            // A product that || reads gives an ordinary value.
            const auto isComma = [](const Node &n) {
                return n.type == Node::Atom && n.tok.type == Tok::Comma;
            };
            // The expression must reach from a comma or the start of the level to a comma or its
            // end. In ROUND(a / 3, 2) this holds for a / 3, which becomes "__ora_xdiv"(a, 3).
            const bool wholeArgument = exactArgs && (out.empty() || isComma(out.back())) &&
                                       (j >= level.size() || isComma(level[j]));
            const auto additive = [](QChar op) { return op == u'+' || op == u'-'; };
            std::vector<std::vector<Node>> sums;
            for (size_t t = 0; t < terms.size(); ++t) {
                Term &term = terms[t];
                // The operator that takes this term: the one on its left, or
                // for the first term the one on its right.
                const bool inner = termOps.isEmpty()
                                       ? wholeArgument
                                       : additive(termOps[qsizetype(t == 0 ? 0 : t - 1)]);
                sums.push_back(term.ops.isEmpty()
                                   ? std::move(term.operands[0])
                                   : arithCall(std::move(term.operands), term.ops, inner));
            }
            // Sums and concatenations from left to right.
            std::vector<Node> expr = std::move(sums[0]);
            // Takes one stretch of equal kind at a time, either + and - or only ||, and makes the
            // result so far the first operand of the next stretch. This keeps the order from left
            // to right across both kinds.
            for (qsizetype k = 0; k < termOps.size();) {
                qsizetype end = k;
                const bool concat = termOps[k] == u'|';
                while (end < termOps.size() && (termOps[end] == u'|') == concat)
                    ++end;
                std::vector<std::vector<Node>> run;
                run.push_back(std::move(expr));
                for (qsizetype m = k; m < end; ++m)
                    run.push_back(std::move(sums[size_t(m) + 1]));
                if (concat) {
                    expr = concatCall(std::move(run));
                } else {
                    // Only the last stretch yields the value of the whole expression, so only it
                    // may hand on an exact result; an earlier one is read by ||.
                    const bool last = end == termOps.size();
                    expr = arithCall(std::move(run), termOps.mid(k, end - k),
                                     last ? wholeArgument : false);
                }
                k = end;
            }
            for (Node &x : expr)
                out.push_back(std::move(x));
            i = j;
        }
        level = std::move(out);
    }

    // True when the node closes an operand, so that a sign after it is a
    // binary operator.
    static bool endsOperand(const Node &n) {
        if (n.type != Node::Atom)
            return true;
        return n.tok.type == Tok::Number || n.tok.type == Tok::String || n.tok.type == Tok::Param ||
               n.tok.type == Tok::Quoted ||
               (n.tok.type == Tok::Ident && (!isReserved(n.tok.text) || n.tok.isWord("NULL")));
    }

    // ---- text compared with a number ----------------------------------------

    static bool isComparison(const Node &n) {
        return n.isOp("=") || n.isOp("<>") || n.isOp("!=") || n.isOp("<") || n.isOp(">") ||
               n.isOp("<=") || n.isOp(">=");
    }

    // A value the translator knows to be a number: a literal or a result of
    // arithmetic or of a numeric function.
    static bool knownNumber(const std::vector<Node> &level, size_t first, size_t last) {
        // `first` and `last` are both included. A number is a literal, a minus before a literal,
        // or a name with its argument group. Columns are not known here, so comparing with one
        // returns false even when it holds numbers.
        if (first == last && level[first].type == Node::Atom)
            return level[first].tok.type == Tok::Number;
        if (last == first + 1 && level[first].isOp("-") && level[first + 1].type == Node::Atom)
            return level[first + 1].tok.type == Tok::Number;
        if (last == first + 1 && level[last].type == Node::Group) {
            const Node &f = level[first];
            static const char *numeric[] = {"\"__ora_add\"", "\"__ora_sub\"", "\"__ora_mul\"",
                                            "\"__ora_div\"", "\"__ora_neg\"", "\"__ora_chain\""};
            if (f.type == Node::Raw)
                for (const char *n : numeric)
                    if (f.raw == QLatin1String(n))
                        return true;
            for (const char *w : {"TO_NUMBER", "LENGTH", "COUNT", "MOD", "ABS", "SIGN", "INSTR"})
                if (f.isWord(w))
                    return true;
        }
        return false;
    }

    static bool isTextOrBind(const Node &n) {
        return n.type == Node::Atom && (n.tok.type == Tok::String || n.tok.type == Tok::Param);
    }

    // The call is put in a group so that it stays one node: rewriteComparisons() replaces the text
    // in place, and its indexes remain right.
    static Node numberOf(Node n) {
        std::vector<Node> kids;
        kids.push_back(std::move(n));
        std::vector<Node> c = call("__ora_num", std::move(kids), {});
        Node g;
        g.type = Node::Group;
        g.kids = std::move(c);
        return g;
    }

    // '8' > 9 compares numbers, as Oracle converts the text (ORA-01722 when
    // it is not one).
    static void rewriteComparisons(std::vector<Node> &level) {
        for (size_t k = 1; k + 1 < level.size(); ++k) {
            if (!isComparison(level[k]))
                continue;
            // operand ends: left is level[k-1] (or a call ending there)
            const size_t leftFirst =
                level[k - 1].type == Node::Group && k >= 2 && level[k - 2].isNameLike()
                    ? k - 2
                    : (k >= 2 && level[k - 2].isOp("-") && (k < 3 || !endsOperand(level[k - 3]))
                           ? k - 2
                           : k - 1);
            // The right operand is one node, or two when it is a minus with its value or a name
            // with its arguments.
            size_t rightLast = k + 1;
            if (level[k + 1].isOp("-") && k + 2 < level.size())
                rightLast = k + 2;
            else if (level[k + 1].isNameLike() && k + 2 < level.size() &&
                     level[k + 2].type == Node::Group)
                rightLast = k + 2;
            // Only a text literal or parameter that is a whole side is converted, and only against
            // a known number: '8' > 9 becomes ("__ora_num"('8')) > 9. Two parameters, or a column
            // and a number, are compared as written.
            if (isTextOrBind(level[k - 1]) && leftFirst == k - 1 &&
                knownNumber(level, k + 1, rightLast))
                level[k - 1] = numberOf(std::move(level[k - 1]));
            else if (isTextOrBind(level[k + 1]) && rightLast == k + 1 &&
                     knownNumber(level, leftFirst, k - 1))
                level[k + 1] = numberOf(std::move(level[k + 1]));
        }
    }

    // Length of the operand that starts at level[i] (a primary expression).
    static size_t operandLength(const std::vector<Node> &level, size_t i) {
        // Returns 0 only when the level ends before an operand, also after a lone sign; callers
        // take that as a missing expression.
        if (i >= level.size())
            return 0;
        size_t k = i;
        if (level[k].isOp("-") || level[k].isOp("+"))
            ++k;
        if (k >= level.size())
            return 0;
        if (level[k].isNameLike() && k + 1 < level.size() && level[k + 1].type == Node::Group)
            return k + 2 - i;
        return k + 1 - i;
    }

    // a || b || c  ->  "__ora_concat"(a, b, c): null counts as empty text.
    void rewriteConcat(std::vector<Node> &level) {
        // rewriteArithmetic() has already joined each || whose two sides it could read. This pass
        // deals with those that remain, among them the incomplete ones.
        bool any = false;
        for (const Node &n : level)
            any = any || n.isOp("||");
        if (!any)
            return;
        std::vector<Node> out;
        // Index in `out` where the latest operand begins, or -1 when the last node was a keyword,
        // an operator or a dot. A call's argument group leaves it at the function's name, so f(x)
        // is taken back whole.
        long primaryStart = -1;
        for (size_t i = 0; i < level.size(); ++i) {
            Node &n = level[i];
            if (n.isOp("||") && primaryStart >= 0) {
                Node call;
                call.type = Node::Group;
                std::vector<std::vector<Node>> operands;
                operands.emplace_back(std::make_move_iterator(out.begin() + primaryStart),
                                      std::make_move_iterator(out.end()));
                out.erase(out.begin() + primaryStart, out.end());
                size_t j = i;
                while (j < level.size() && level[j].isOp("||")) {
                    const size_t len = operandLength(level, j + 1);
                    // "'a' ||" at the end of a level arrives here and gives ORA-00936.
                    if (len == 0)
                        syntaxError(936, "missing expression");
                    operands.emplace_back(
                        std::make_move_iterator(level.begin() + long(j) + 1),
                        std::make_move_iterator(level.begin() + long(j + 1 + len)));
                    j += 1 + len;
                }
                // SQLite takes at most so many arguments: longer chains nest.
                while (operands.size() > kChainOperands) {
                    // The first operands fold into one nested call that takes their place at the
                    // front, so each turn removes one less than the limit. With a limit of 4, six
                    // operands become a nested call of four plus the last two.
                    Node head;
                    head.type = Node::Group;
                    for (size_t k = 0; k < kChainOperands; ++k) {
                        if (k)
                            head.kids.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
                        for (Node &x : operands[k])
                            head.kids.push_back(std::move(x));
                    }
                    std::vector<Node> nested;
                    nested.push_back(rawNode(QStringLiteral("\"__ora_concat\""), true));
                    nested.push_back(std::move(head));
                    operands.erase(operands.begin(), operands.begin() + long(kChainOperands));
                    operands.insert(operands.begin(), std::move(nested));
                }
                for (size_t k = 0; k < operands.size(); ++k) {
                    if (k)
                        call.kids.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
                    for (Node &x : operands[k])
                        call.kids.push_back(std::move(x));
                }
                primaryStart = long(out.size());
                out.push_back(rawNode(QStringLiteral("\"__ora_concat\""), true));
                out.push_back(std::move(call));
                // The loop adds one, which brings it to the first node after the chain.
                i = j - 1;
                continue;
            }
            const bool continues = n.type == Node::Group && !out.empty() &&
                                   out.back().isNameLike() && primaryStart >= 0;
            if (!continues) {
                const bool operand =
                    n.type != Node::Atom || n.tok.type == Tok::String ||
                    n.tok.type == Tok::Number || n.tok.type == Tok::Param ||
                    n.tok.type == Tok::Quoted ||
                    (n.tok.type == Tok::Ident && (!isReserved(n.tok.text) || n.isWord("NULL")));
                primaryStart = operand ? long(out.size()) : -1;
                if (n.type == Node::Atom && n.tok.type == Tok::Dot)
                    primaryStart = -1;
            }
            out.push_back(std::move(n));
        }
        level = std::move(out);
    }

    // Text is ordered by the session's sort (NLS_SORT), through the
    // collation that reads it: COLLATE goes before ASC/DESC and NULLS.
    // Returns the number of nodes inserted.
    static size_t collateTerm(std::vector<Node> &level, size_t termStart, size_t termEnd) {
        // The insertion point is the first ASC, DESC or NULLS after the start of the term, or else
        // its end: "name DESC" becomes "name COLLATE ... DESC". A term that names a collation
        // itself keeps it.
        size_t at = termEnd;
        for (size_t k = termStart; k < termEnd; ++k) {
            if (level[k].isWord("COLLATE"))
                return 0;
            if (k > termStart && at == termEnd &&
                (level[k].isWord("ASC") || level[k].isWord("DESC") || level[k].isWord("NULLS")))
                at = k;
        }
        level.insert(
            level.begin() + long(at),
            {rawNode(QStringLiteral("COLLATE")),
             rawNode(QStringLiteral("\"%1\"").arg(QLatin1String(detail::kLinguisticCollation)))});
        return 2;
    }

    // The table of a qualified column reference ("C.ID") in a term of this
    // level's ORDER BY: the table that the FROM of the level names with that
    // alias; empty when there is none.
    static QString tableOfAlias(const std::vector<Node> &level, const QString &alias) {
        // Looks for a table name directly followed by the alias and takes the first such pair. A
        // quoted name must be one single name: "S.T" gives S.T, the dotted form in which the
        // catalogue is asked. A reserved word before the alias is not taken for a table.
        for (size_t k = 0; k + 1 < level.size(); ++k) {
            const Node &t = level[k], &a = level[k + 1];
            if (a.type != Node::Atom || a.tok.type != Tok::Ident ||
                a.tok.text.compare(alias, Qt::CaseInsensitive) != 0)
                continue;
            if (t.type == Node::Raw && t.raw.size() > 2 && t.raw.startsWith(u'"') &&
                t.raw.endsWith(u'"') && t.raw.count(u'"') == 2)
                return t.raw.mid(1, t.raw.size() - 2);
            if (t.type == Node::Atom && t.tok.type == Tok::Ident && !isReserved(t.tok.text))
                return t.tok.text.toUpper();
        }
        return {};
    }

    // A term that is only a column of this level's tables holding numbers
    // that are never null: its order needs neither collation nor a place for
    // nulls, and without them SQLite may read it in an index's order.
    bool orderedAsStored(const std::vector<Node> &level, size_t termStart, size_t termEnd) const {
        // For ORDER BY c.id DESC with "item c" in the same level, the catalogue is asked about
        // ITEM and ID. A bare column without an alias is refused, as its table is not known here,
        // and so is any expression.
        size_t end = termEnd;
        if (end - termStart == 2 && (level[end - 1].isWord("ASC") || level[end - 1].isWord("DESC")))
            --end;
        if (end - termStart != 1)
            return false;
        const Node &n = level[termStart];
        if (n.type != Node::Raw || n.raw.contains(u'"') || n.raw.count(u'.') != 1)
            return false;
        const qsizetype dot = n.raw.indexOf(u'.');
        const QString table = tableOfAlias(level, n.raw.left(dot));
        return !table.isEmpty() && names_.isNotNullNumber(table, n.raw.mid(dot + 1).toUpper());
    }

    // Oracle sorts nulls last ascending and first descending.
    void rewriteOrderBy(std::vector<Node> &level) const {
        // Words that end the list. ROWS, RANGE and GROUPS start the frame of a window, whose ORDER
        // BY is rewritten in the same way; the others belong to the query.
        static const char *enders[] = {"LIMIT",  "OFFSET", "FETCH",  "FOR",       "ROWS", "RANGE",
                                       "GROUPS", "UNION",  "EXCEPT", "INTERSECT", "MINUS"};
        for (size_t i = 0; i + 1 < level.size(); ++i) {
            if (!(level[i].isWord("ORDER") && level[i + 1].isWord("BY")))
                continue;
            size_t j = i + 2;
            size_t termStart = j;
            auto finishTerm = [&](size_t termEnd) {
                if (termEnd == termStart || orderedAsStored(level, termStart, termEnd))
                    return size_t(0);
                // When the session already sorts text by bytes, the collation is left out.
                const size_t collated =
                    names_.sortsTextAsBytes() ? 0 : collateTerm(level, termStart, termEnd);
                termEnd += collated;
                const Node &last = level[termEnd - 1];
                // An explicit NULLS FIRST or NULLS LAST is the statement's own choice and is kept.
                if (termEnd - termStart >= 2 && level[termEnd - 2].isWord("NULLS"))
                    return collated;
                // SQLite treats null as the smallest value, the reverse of Oracle, so the place is
                // written out: ORDER BY a, b DESC becomes a NULLS LAST, b DESC NULLS FIRST, apart
                // from any collation.
                const bool desc = last.isWord("DESC");
                level.insert(level.begin() + long(termEnd),
                             {rawNode(QStringLiteral("NULLS")),
                              rawNode(desc ? QStringLiteral("FIRST") : QStringLiteral("LAST"))});
                return collated + 2;
            };
            while (j < level.size()) {
                const Node &n = level[j];
                bool ends = n.type == Node::Atom && n.tok.type == Tok::Semicolon;
                for (const char *w : enders)
                    ends = ends || n.isWord(w);
                if (ends)
                    break;
                if (n.type == Node::Atom && n.tok.type == Tok::Comma) {
                    // The new words push the comma to the right by the returned count. Without
                    // moving j along, they would be read as part of the next term.
                    j += finishTerm(j);
                    termStart = j + 1;
                }
                ++j;
            }
            j += finishTerm(j);
            i = j;
        }
    }

    const NameCatalog &names_;
    Translation &tr_;
    bool query_;
};

// Writes the tree back as text; parameters become ?N.
class Emitter {
public:
    // Prints the tree and also fills in the Translation: quoted names as they are met and
    // parameters in the order they are first printed. One object serves one text, which take()
    // moves out.
    explicit Emitter(Translation &tr)
        : tr_(tr) {}

    void write(const std::vector<Node> &level) {
        for (const Node &n : level)
            emitNode(n);
    }
    QString take() { return std::move(out_); }

private:
    // Puts a blank between tokens unless the text just ended with "(", "." or a blank, so that
    // names and keywords cannot run together.
    void put(const QString &s, bool spaceBefore = true) {
        if (spaceBefore && !out_.isEmpty() && !out_.endsWith(u'(') && !out_.endsWith(u'.') &&
            !out_.endsWith(u' '))
            out_ += u' ';
        out_ += s;
    }

    void emitNode(const Node &n) {
        switch (n.type) {
        case Node::Group:
            // lastCallable_ tells whether the node just written can take arguments: the group
            // follows without a blank in f(x) and with one in IN (1, 2).
            put(QStringLiteral("("), !(!out_.isEmpty() && lastCallable_));
            lastCallable_ = false;
            write(n.kids);
            out_ += u')';
            lastCallable_ = false;
            return;
        case Node::Case:
            put(QStringLiteral("CASE"));
            lastCallable_ = false;
            write(n.kids);
            put(QStringLiteral("END"));
            return;
        case Node::Raw:
            put(n.raw);
            lastCallable_ = n.callable;
            return;
        case Node::Name:
            put(n.parts.join(u'.'));
            lastCallable_ = true;
            return;
        case Node::Atom:
            break;
        }
        const Token &t = n.tok;
        lastCallable_ = false;
        switch (t.type) {
        case Tok::Ident:
            put(t.text);
            lastCallable_ = !isReserved(t.text);
            return;
        case Tok::Quoted:
            tr_.quotedNames.insert(t.text);
            put(Rewriter::quote(t.text));
            lastCallable_ = true;
            return;
        case Tok::String: {
            // The token holds the text without its outer quotes, so the quotes inside it are
            // doubled again.
            QString s = t.text;
            s.replace(u'\'', QLatin1String("''"));
            put(u'\'' + s + u'\'');
            return;
        }
        case Tok::Number:
            // NUMBER's range: 1e400 is ORA-01426, as Oracle reads it.
            if (t.text.size() > 120 || t.text.contains(u'e') || t.text.contains(u'E'))
                parseNumber(t.text);
            put(t.text);
            // "12." is a number: what follows must not join it as a name.
            if (t.text.endsWith(u'.'))
                out_ += u' ';
            return;
        case Tok::Param: {
            // One name keeps one number: :A, :B, :A prints ?1, ?2, ?1 and leaves A, B in `params`.
            // The order is that of the printed text, which can differ from the source where a
            // rewrite has moved arguments.
            qsizetype idx = tr_.params.indexOf(t.text);
            if (idx < 0) {
                tr_.params << t.text;
                idx = tr_.params.size() - 1;
            }
            put(u'?' + QString::number(idx + 1));
            return;
        }
        case Tok::Comma:
            out_ += u',';
            return;
        case Tok::Dot:
            out_ += u'.';
            return;
        case Tok::Semicolon:
            return;
        case Tok::Op:
            put(t.text == QLatin1String("!=") ? QStringLiteral("<>") : t.text);
            return;
        case Tok::LParen:
        case Tok::RParen:
            put(t.text);
            return;
        }
    }

    Translation &tr_;
    QString out_;
    bool lastCallable_ = false;
};

// Drops one trailing ";" and refuses any text after the first statement.
size_t statementEnd(const std::vector<Token> &toks) {
    // Returns the index of the closing ";" or the number of tokens when there is none. A statement
    // that is only ";" gives 0, which translate() refuses.
    int depth = 0;
    for (size_t i = 0; i < toks.size(); ++i) {
        if (toks[i].type == Tok::LParen)
            ++depth;
        else if (toks[i].type == Tok::RParen)
            --depth;
        else if (toks[i].type == Tok::Semicolon && depth == 0) {
            if (i + 1 != toks.size())
                syntaxError(933, "SQL command not properly ended");
            return i;
        }
    }
    return toks.size();
}

// The column a stored value goes to, from an INSERT's column list or an
// UPDATE's SET (the last part of "alias.column").
QString columnNameOf(const Node &n) {
    if (n.type == Node::Atom)
        return n.tok.type == Tok::Quoted ? n.tok.text : n.tok.text.toUpper();
    if (n.type == Node::Raw) {
        // After the rewrite a qualified column is finished text, so its last part is cut off and
        // unquoted: both C.PRICE and "S.T"."PRICE" give PRICE.
        QString r = n.raw.section(u'.', -1);
        if (r.startsWith(u'"') && r.endsWith(u'"') && r.size() >= 2)
            r = r.mid(1, r.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        return r;
    }
    if (n.type == Node::Name)
        return n.parts.last();
    return {};
}

// Whether a value needs the column's rule: null and a column's own value
// (in an UPDATE's SET) are stored as they are.
bool storedAsIs(const std::vector<Node> &value, const QString &column, bool update) {
    if (value.size() != 1 || value[0].type != Node::Atom)
        return false;
    const Token &t = value[0].tok;
    if (t.isWord("NULL"))
        return true;
    if (!update)
        return false;
    // "SET a = a" writes back a value that already went through the rule. In an INSERT a bare name
    // is not the column's old value, hence the `update` test above.
    return (t.type == Tok::Quoted && t.text == column) ||
           (t.type == Tok::Ident && !isReserved(t.text) && t.text.toUpper() == column);
}

// Wraps the value expression nodes in the column's rule for stored values:
// "__ora_store_s<scale>"(value) or "__ora_store_n"(value) when the rule is
// known (see kStoreScales), "__ora_store"(value, 'TABLE', 'COLUMN') when
// the rule is looked up as the statement runs, nothing when the value is
// stored as it is.
// A parameter that is the whole value and used once in the statement gets
// the rule as it is bound (Translation::storeParams).
struct StoreParams {
    // Counted over the whole statement. A parameter used twice cannot take its rule at binding,
    // because its other use must see the value that was given.
    QHash<QString, int> uses; // how often each parameter appears
    QHash<QString, NameCatalog::StoreRule> *rules = nullptr;
};

std::vector<Node> storeCall(std::vector<Node> value, const QString &table, const QString &column,
                            const NameCatalog &names, StoreParams *params, bool update = false) {
    const NameCatalog::StoreRule rule = names.storeRule(table, column);
    if (rule.kind == NameCatalog::StoreRule::AsIs || storedAsIs(value, column, update))
        return value;
    // A scale outside 0 to kStoreScales - 1 has no function of its own and takes the general call
    // below. A rule for a number without a scale is known as well.
    const bool known = rule.kind == NameCatalog::StoreRule::Number &&
                       (!rule.scaled || (rule.scale >= 0 && rule.scale < kStoreScales));
    // The rule is noted for the parameter and the text keeps a plain ?N, with no call for the
    // value.
    if (known && params && value.size() == 1 && value[0].type == Node::Atom &&
        value[0].tok.type == Tok::Param && params->uses.value(value[0].tok.text) == 1) {
        params->rules->insert(value[0].tok.text, rule);
        return value;
    }
    Node args;
    args.type = Node::Group;
    args.kids = std::move(value);
    std::vector<Node> out;
    if (known) {
        out.push_back(rawNode(rule.scaled ? QStringLiteral("\"__ora_store_s%1\"").arg(rule.scale)
                                          : QStringLiteral("\"__ora_store_n\""),
                              true));
        out.push_back(std::move(args));
        return out;
    }
    args.kids.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
    // For a number the scale is passed, so a scale of -2 gives "__ora_store"(value, -2). Otherwise
    // the table and column names are passed as text literals.
    if (rule.kind == NameCatalog::StoreRule::Number) {
        args.kids.push_back(rawNode(QString::number(rule.scale)));
    } else {
        args.kids.push_back(atomNode(Tok::String, table));
        args.kids.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
        args.kids.push_back(atomNode(Tok::String, column));
    }
    out.push_back(rawNode(QStringLiteral("\"__ora_store\""), true));
    out.push_back(std::move(args));
    return out;
}

// Splits a level at its commas.
std::vector<std::vector<Node>> splitAtCommas(std::vector<Node> &nodes) {
    // Always gives at least one part, which is empty for an empty level. The comma in f(a, b) lies
    // in a group of its own and does not split. The nodes are moved out of `nodes`.
    std::vector<std::vector<Node>> parts(1);
    for (Node &n : nodes) {
        if (n.type == Node::Atom && n.tok.type == Tok::Comma)
            parts.emplace_back();
        else
            parts.back().push_back(std::move(n));
    }
    return parts;
}

bool startsQuery(const Node &n) {
    if (n.isWord("SELECT") || n.isWord("WITH"))
        return true;
    return n.type == Node::Group && !n.kids.empty() &&
           (n.kids[0].isWord("SELECT") || n.kids[0].isWord("WITH"));
}

// INSERT ... SELECT: the query's rows pass through the columns' rules too,
//   INSERT INTO t (a, b) WITH "__ins"("__c1", "__c2") AS (query)
//   SELECT "__ora_store"("__c1", 't', 'a'), ... FROM "__ins"
// Without a column list the table's columns are taken by position; when
// their number is unknown the query is left as it is.
void wrapInsertQuery(std::vector<Node> &level, const QString &table, const NameCatalog &names) {
    // level[0] is the table's name, so the search for the query starts after it.
    size_t q = 1;
    QStringList columns;
    for (; q < level.size() && !startsQuery(level[q]); ++q) {
        // The first group before the query is the column list; startsQuery() has already stopped
        // the loop at a group that holds a SELECT.
        if (level[q].type == Node::Group && columns.isEmpty())
            for (const Node &c : level[q].kids)
                if (!(c.type == Node::Atom && c.tok.type == Tok::Comma))
                    columns << columnNameOf(c);
    }
    // Nothing is wrapped when there is no query, or when some column's name could not be read and
    // so its rule cannot be found.
    if (q >= level.size() || columns.contains(QString()))
        return;
    if (columns.isEmpty()) {
        // Columns known only by position are named #1, #2 and so on, the same form that
        // wrapStoredValues() uses. A count of 0 leaves the query alone.
        const int n = names.columnCount(table);
        for (int k = 1; k <= n; ++k)
            columns << QStringLiteral("#%1").arg(k);
        if (columns.isEmpty())
            return;
    }
    QStringList aliases;
    for (qsizetype k = 1; k <= columns.size(); ++k)
        aliases << QStringLiteral("\"__c%1\"").arg(k);
    Node query;
    query.type = Node::Group;
    query.kids.assign(std::make_move_iterator(level.begin() + long(q)),
                      std::make_move_iterator(level.end()));
    level.erase(level.begin() + long(q), level.end());
    level.push_back(
        rawNode(QStringLiteral("WITH \"__ins\"(") + aliases.join(u',') + QStringLiteral(") AS")));
    level.push_back(std::move(query));
    level.push_back(rawNode(QStringLiteral("SELECT")));
    for (qsizetype k = 0; k < columns.size(); ++k) {
        if (k)
            level.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
        std::vector<Node> value;
        value.push_back(rawNode(aliases[k]));
        // Each value is an alias of the inner query and not a parameter, so no rule can wait for
        // binding and nullptr is passed.
        for (Node &n : storeCall(std::move(value), table, columns[k], names, nullptr))
            level.push_back(std::move(n));
    }
    level.push_back(rawNode(QStringLiteral("FROM \"__ins\"")));
}

// Values written by INSERT and UPDATE pass through the column's rule for
// stored values (NUMBER(p,s) rounds to its scale).
void wrapStoredValues(std::vector<Node> &level, Kind kind, const QString &table,
                      const NameCatalog &names, StoreParams *params) {
    if (kind == Kind::Insert) {
        size_t v = 0;
        while (v < level.size() && !level[v].isWord("VALUES"))
            ++v;
        // Without "VALUES (...)" the rows come from a query.
        if (v + 1 >= level.size() || level[v + 1].type != Node::Group)
            return wrapInsertQuery(level, table, names);
        QStringList columns;
        for (size_t k = 1; k < v; ++k) {
            if (level[k].type == Node::Group) {
                for (const Node &c : level[k].kids)
                    if (!(c.type == Node::Atom && c.tok.type == Tok::Comma))
                        columns << columnNameOf(c);
                break;
            }
        }
        auto values = splitAtCommas(level[v + 1].kids);
        std::vector<Node> kids;
        for (size_t k = 0; k < values.size(); ++k) {
            if (k)
                kids.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
            // A position without a name, as when the list has fewer columns than there are values,
            // yields an empty name, and that value is copied as it is.
            const QString col =
                columns.isEmpty() ? QStringLiteral("#%1").arg(k + 1) : columns.value(qsizetype(k));
            if (values[k].empty() || col.isEmpty()) {
                for (Node &n : values[k])
                    kids.push_back(std::move(n));
                continue;
            }
            for (Node &n : storeCall(std::move(values[k]), table, col, names, params))
                kids.push_back(std::move(n));
        }
        level[v + 1].kids = std::move(kids);
        return;
    }
    // UPDATE target [alias] SET col = expr, ... [WHERE ...]
    size_t set = 0;
    while (set < level.size() && !level[set].isWord("SET"))
        ++set;
    if (set >= level.size())
        return;
    // Only a WHERE of this level ends the assignments; one in a subquery is inside a group.
    size_t stop = set + 1;
    while (stop < level.size() && !level[stop].isWord("WHERE"))
        ++stop;
    std::vector<Node> assignments(std::make_move_iterator(level.begin() + long(set + 1)),
                                  std::make_move_iterator(level.begin() + long(stop)));
    auto parts = splitAtCommas(assignments);
    std::vector<Node> out;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k)
            out.push_back(atomNode(Tok::Comma, QStringLiteral(",")));
        auto &p = parts[k];
        // "col = expr" is wrapped. A set of columns, "(a, b) = (SELECT ...)", starts with a group
        // and is copied unchanged.
        const bool simple = p.size() >= 3 && p[1].isOp("=") && p[0].type != Node::Group;
        const QString col = simple ? columnNameOf(p[0]) : QString();
        if (!simple || col.isEmpty()) {
            for (Node &n : p)
                out.push_back(std::move(n));
            continue;
        }
        std::vector<Node> value(std::make_move_iterator(p.begin() + 2),
                                std::make_move_iterator(p.end()));
        out.push_back(std::move(p[0]));
        out.push_back(std::move(p[1]));
        for (Node &n : storeCall(std::move(value), table, col, names, params, true))
            out.push_back(std::move(n));
    }
    // The old nodes were moved from and are only empty shells, so they are erased before the
    // rewritten assignments go into the same place.
    level.erase(level.begin() + long(set + 1), level.begin() + long(stop));
    level.insert(level.begin() + long(set + 1), std::make_move_iterator(out.begin()),
                 std::make_move_iterator(out.end()));
}

// Translates the tokens from `begin` up to but not including `end` and returns the text; all other
// results go into `tr`. For INSERT and UPDATE, tr.kind and tr.target must be set before the call,
// because they decide whether the columns' rules are applied.
QString translateTokens(const std::vector<Token> &toks, size_t begin, size_t end,
                        const NameCatalog &names, Translation &tr, bool query) {
    size_t i = begin;
    // Sequences named with NEXTVAL: SEQ.NEXTVAL or SCHEMA.SEQ.NEXTVAL.
    for (size_t k = begin + 2; k < end; ++k) {
        // Done before the rewrite, which must know the whole set at the first reference it meets.
        // The inner loop walks backwards over dots and names: for S.SEQ.NEXTVAL it puts SEQ in
        // front, then S, and notes "S.SEQ".
        if (!toks[k].isWord("NEXTVAL") || toks[k - 1].type != Tok::Dot)
            continue;
        QStringList parts;
        for (size_t n = k - 1; n > begin && toks[n].type == Tok::Dot &&
                               (toks[n - 1].type == Tok::Ident || toks[n - 1].type == Tok::Quoted);
             n -= 2) {
            parts.prepend(toks[n - 1].type == Tok::Quoted ? toks[n - 1].text
                                                          : toks[n - 1].text.toUpper());
            // The index is unsigned, so the loop stops before a further step of two could pass
            // below `begin`.
            if (n < begin + 2)
                break;
        }
        if (!parts.isEmpty())
            tr.nextvalSequences.insert(parts.join(u'.'));
    }
    std::vector<Node> tree = buildLevel(toks, i, end, false, false);
    Rewriter(names, tr, query).run(tree);
    if (query && (tr.kind == Kind::Insert || tr.kind == Kind::Update) && !tr.target.isEmpty()) {
        StoreParams params;
        params.rules = &tr.storeParams;
        for (size_t k = begin; k < end; ++k)
            if (toks[k].type == Tok::Param)
                ++params.uses[toks[k].text];
        wrapStoredValues(tree, tr.kind, tr.target, names, &params);
    }
    Emitter e(tr);
    e.write(tree);
    // The parameters have their final order only once the text is printed. The rules collected by
    // name are then laid out by position, and a parameter without one gets the default rule.
    if (!tr.storeParams.isEmpty()) {
        tr.paramRules.assign(size_t(tr.params.size()), {});
        for (qsizetype k = 0; k < tr.params.size(); ++k)
            tr.paramRules[size_t(k)] = tr.storeParams.value(tr.params[k]);
    }
    return e.take();
}

QString upperName(const Node &n) {
    if (n.type == Node::Name)
        return n.parts.join(u'.');
    if (n.type == Node::Atom)
        return n.tok.type == Tok::Quoted ? n.tok.text : n.tok.text.toUpper();
    return {};
}

// Reads a possibly qualified object name at toks[i]; advances i.
QString readObjectName(const std::vector<Token> &toks, size_t &i, size_t end) {
    // Reads names joined by dots and leaves i on the token after them. Unquoted parts become upper
    // case, and the parts are joined as S.T, the form used for targets and for the catalogue.
    QStringList parts;
    while (i < end && (toks[i].type == Tok::Ident || toks[i].type == Tok::Quoted)) {
        parts << (toks[i].type == Tok::Quoted ? toks[i].text : toks[i].text.toUpper());
        ++i;
        if (i < end && toks[i].type == Tok::Dot)
            ++i;
        else
            break;
    }
    if (parts.isEmpty())
        syntaxError(903, "invalid table name");
    return parts.join(u'.');
}

void noteSchema(Translation &tr, const QString &objectName) {
    // Only the part before the first dot is a schema; a name without a dot adds nothing, and each
    // schema is listed once.
    const qsizetype dot = objectName.indexOf(u'.');
    if (dot > 0 && !tr.schemas.contains(objectName.left(dot)))
        tr.schemas << objectName.left(dot);
}

// A catalogue that also knows the schemas a DDL statement is about to create.
class DdlNames : public NameCatalog {
public:
    // Holds both arguments by reference. The callers pass tr.schemas as `extra`, so it must
    // outlive this object, and a schema noted there later is known as well.
    DdlNames(const NameCatalog &base, const QStringList &extra)
        : base_(base)
        , extra_(extra) {}
    bool isSchema(const QString &n) const override {
        return extra_.contains(n) || base_.isSchema(n);
    }
    bool isFunction(const QString &n) const override { return base_.isFunction(n); }

private:
    const NameCatalog &base_;
    const QStringList &extra_;
};

// CREATE [GLOBAL TEMPORARY] TABLE name (columns and constraints)
void translateCreateTable(const std::vector<Token> &toks, size_t i, size_t end, bool temporary,
                          const NameCatalog &baseNames, Translation &tr) {
    const QString name = readObjectName(toks, i, end);
    tr.target = name;
    noteSchema(tr, name);
    DdlNames names(baseNames, tr.schemas);
    if (i >= end || toks[i].type != Tok::LParen)
        syntaxError(906, "missing left parenthesis");
    size_t k = i + 1;
    // `inGroup` is true because the opening parenthesis is already passed; the call returns on the
    // matching ")" or raises ORA-00907. Commas within NUMBER(10,2) or a CHECK lie in inner groups,
    // so they do not split the list.
    std::vector<Node> body = buildLevel(toks, k, end, true, false);
    // Anything after the column list (ON COMMIT ..., TABLESPACE ...) is storage detail.

    std::vector<std::vector<Node>> elements(1);
    for (Node &n : body) {
        if (n.type == Node::Atom && n.tok.type == Tok::Comma)
            elements.emplace_back();
        else
            elements.back().push_back(std::move(n));
    }

    static const char *constraintStarts[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"};
    static const char *columnClauses[] = {"DEFAULT",    "NOT",        "NULL",
                                          "PRIMARY",    "UNIQUE",     "CHECK",
                                          "REFERENCES", "CONSTRAINT", "COLLATE"};
    // Filled in a pass of its own, because a table's PRIMARY KEY usually stands after the columns
    // that must know about it.
    QSet<QString> tablePk;
    for (auto &el : elements) {
        if (el.empty())
            syntaxError(904, "invalid identifier");
        // The nodes are PRIMARY, KEY and the group, so the columns are at 2; with "CONSTRAINT
        // name" in front they are at 4.
        if (el[0].isWord("PRIMARY") && el.size() >= 3 && el[2].type == Node::Group) {
            for (const Node &c : el[2].kids)
                if (c.type == Node::Atom && c.tok.type != Tok::Comma)
                    tablePk.insert(upperName(c));
        }
        if (el[0].isWord("CONSTRAINT") && el.size() >= 5 && el[2].isWord("PRIMARY") &&
            el[4].type == Node::Group) {
            for (const Node &c : el[4].kids)
                if (c.type == Node::Atom && c.tok.type != Tok::Comma)
                    tablePk.insert(upperName(c));
        }
    }

    QStringList defs;
    QStringList checks;
    const QString table = name;
    for (auto &el : elements) {
        bool isConstraint = false;
        for (const char *w : constraintStarts)
            isConstraint = isConstraint || el[0].isWord(w);
        if (isConstraint) {
            // With `query` false only names are resolved, so the expression in a CHECK keeps its
            // ordinary operators and does not call the arithmetic functions.
            Rewriter(names, tr, false).run(el);
            Emitter e(tr);
            e.write(el);
            defs << e.take();
            continue;
        }
        const QString col = upperName(el[0]);
        size_t p = 1;
        QString type;
        QString typeArgs;
        // Collects words until a clause such as DEFAULT or NOT begins. Only the numbers of a group
        // are kept, so VARCHAR2(20 CHAR) is declared as VARCHAR2(20).
        while (p < el.size()) {
            bool clause = false;
            for (const char *w : columnClauses)
                clause = clause || el[p].isWord(w);
            if (clause)
                break;
            if (el[p].type == Node::Group) {
                QStringList args;
                for (const Node &a : el[p].kids)
                    if (a.type == Node::Atom && a.tok.type == Tok::Number)
                        args << a.tok.text;
                typeArgs = args.join(u',');
            } else if (el[p].type == Node::Atom && el[p].tok.type == Tok::Ident) {
                type +=
                    (type.isEmpty() ? QString() : QStringLiteral(" ")) + el[p].tok.text.toUpper();
            }
            ++p;
        }
        if (type.isEmpty())
            syntaxError(902, "invalid datatype");
        const QString declared = typeArgs.isEmpty() ? type : type + u'(' + typeArgs + u')';
        std::vector<Node> rest(std::make_move_iterator(el.begin() + long(p)),
                               std::make_move_iterator(el.end()));
        bool notNull = false;
        bool pk = tablePk.contains(col);
        for (size_t r = 0; r < rest.size(); ++r) {
            if (rest[r].isWord("NOT") && r + 1 < rest.size() && rest[r + 1].isWord("NULL"))
                notNull = true;
            if (rest[r].isWord("PRIMARY"))
                pk = true;
        }
        // DEFAULT SYSDATE: the local date and time at insert.
        for (size_t r = 0; r + 1 < rest.size(); ++r) {
            // Replaced before the Rewriter runs, which would otherwise turn the word into a call
            // of sysdate(). SQLite takes an expression as a default only in parentheses.
            if (rest[r].isWord("DEFAULT") &&
                (rest[r + 1].isWord("SYSDATE") || rest[r + 1].isWord("SYSTIMESTAMP")))
                rest[r + 1] =
                    rawNode(QStringLiteral("(strftime('%Y-%m-%d %H:%M:%S','now','localtime'))"));
        }
        Rewriter(names, tr, false).run(rest);
        Emitter e(tr);
        e.write(rest);
        QString def = Rewriter::quote(col) + u' ' + declared;
        const QString tail = e.take();
        if (!tail.isEmpty())
            def += u' ' + tail;
        // SQLite lets null into most primary keys and Oracle does not, so the rule is written out
        // unless the column already has it.
        if (pk && !notNull)
            def += QLatin1String(" NOT NULL");
        defs << def;

        // Oracle's column rules that SQLite does not keep by itself.
        const QString qc = Rewriter::quote(col);
        const QString where = table + u'.' + col;
        // The name of the constraint carries the Oracle error code and the column, so they appear
        // in SQLite's message when the check fails. For T.NAME with 20 characters it is
        // "ORA12899:T.NAME:20".
        auto check = [&](const QString &code, const QString &extra, const QString &expr) {
            checks << QStringLiteral("CONSTRAINT \"%1:%2%3\" CHECK (%4)")
                          .arg(code, where, extra, expr);
        };
        // A missing length, precision or scale reads as 0, and the tests below then skip the check
        // or count no decimals.
        const int n1 = typeArgs.section(u',', 0, 0).toInt();
        const int n2 = typeArgs.section(u',', 1, 1).toInt();
        if (type.contains(QLatin1String("CHAR")) && n1 > 0) {
            check(QStringLiteral("ORA12899"), u':' + QString::number(n1),
                  QStringLiteral("%1 IS NULL OR length(%1) <= %2").arg(qc).arg(n1));
        } else if (type == QLatin1String("NUMBER") || type == QLatin1String("INTEGER") ||
                   type == QLatin1String("FLOAT") || type == QLatin1String("DECIMAL")) {
            // Two values, not three: SQLite tests a list of three or more
            // through a temporary index built for every row written.
            check(QStringLiteral("ORA01722"), QString(),
                  QStringLiteral("typeof(%1) NOT IN ('text','blob')").arg(qc));
            // The bound is the number of digits before the decimal point: NUMBER(5,2) allows
            // abs(value) < 1e3, that is up to 999.99. NUMBER without a precision gets no bound.
            if (type == QLatin1String("NUMBER") && n1 > 0 && n1 - n2 >= 0)
                check(QStringLiteral("ORA01438"), QString(),
                      QStringLiteral("%1 IS NULL OR abs(%1) < 1e%2").arg(qc).arg(n1 - n2));
        } else if (type == QLatin1String("DATE")) {
            check(QStringLiteral("ORA01861"), QString(),
                  QStringLiteral("%1 IS NULL OR (typeof(%1) = 'text' AND %1 GLOB "
                                 "'[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] "
                                 "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]')")
                      .arg(qc));
        }
    }
    // These checks are written as table constraints, which SQL places after the column
    // definitions.
    defs += checks;
    tr.sql = QStringLiteral("CREATE %1TABLE %2 (%3)")
                 .arg(temporary ? QStringLiteral("TEMP ") : QString(), Rewriter::quote(name),
                      defs.join(QLatin1String(", ")));
    tr.kind = temporary ? Kind::CreateTempTable : Kind::Ddl;
}

// Makes no SQL: the limits, start and step go into fields of the Translation. Options that are not
// given keep the fields' defaults.
void translateSequence(const std::vector<Token> &toks, size_t i, size_t end, Translation &tr) {
    tr.kind = Kind::CreateSequence;
    tr.target = readObjectName(toks, i, end);
    noteSchema(tr, tr.target);
    while (i < end) {
        // Reads a number with an optional minus at `at` without moving i, so each caller works out
        // for itself how many tokens to pass.
        auto number = [&](size_t at) -> qint64 {
            bool neg = false;
            if (at < end && toks[at].isOp("-")) {
                neg = true;
                ++at;
            }
            if (at >= end || toks[at].type != Tok::Number)
                syntaxError(2283, "cannot alter starting sequence number");
            const qint64 v = toks[at].text.toLongLong();
            return neg ? -v : v;
        };
        // START WITH 5 takes three tokens and START WITH -5 takes four, as the minus is a token of
        // its own. INCREMENT BY works alike, and MAXVALUE and MINVALUE need one fewer.
        if (toks[i].isWord("START") && i + 1 < end && toks[i + 1].isWord("WITH")) {
            const bool neg = i + 2 < end && toks[i + 2].isOp("-");
            tr.seqStart = number(i + 2);
            i += neg ? 4 : 3;
        } else if (toks[i].isWord("INCREMENT") && i + 1 < end && toks[i + 1].isWord("BY")) {
            const bool neg = i + 2 < end && toks[i + 2].isOp("-");
            tr.seqIncrement = number(i + 2);
            i += neg ? 4 : 3;
        } else if (toks[i].isWord("MAXVALUE") || toks[i].isWord("MINVALUE")) {
            const bool neg = i + 1 < end && toks[i + 1].isOp("-");
            (toks[i].isWord("MAXVALUE") ? tr.seqMax : tr.seqMin) = number(i + 1);
            i += neg ? 3 : 2;
        } else {
            ++i; // CACHE n, NOCACHE, ORDER, NOMAXVALUE: no meaning here
        }
    }
    if (tr.seqIncrement == 0)
        syntaxError(4002, "INCREMENT must be a non-zero integer");
}

// ---- anonymous blocks ------------------------------------------------------

class BlockParser {
public:
    // Checks the structure of a block and cuts it into statements without translating them: SQL,
    // conditions and arguments are kept as source text. The text and tokens are held by reference
    // and must outlive the parser.
    BlockParser(const QString &text, const std::vector<Token> &toks)
        : text_(text)
        , toks_(toks) {}

    BlockBody parseBlock() {
        size_t i = 0;
        if (!tok(i).isWord("BEGIN"))
            plsError("BEGIN expected");
        ++i;
        BlockBody body = parseStatements(i, {"END"});
        expectWord(i, "END");
        // An optional label and ";" may follow the last END; anything after them is an error.
        if (i < toks_.size() && tok(i).type == Tok::Ident)
            ++i; // END label
        if (i < toks_.size() && tok(i).type == Tok::Semicolon)
            ++i;
        if (i != toks_.size())
            syntaxError(933, "SQL command not properly ended");
        return body;
    }

private:
    // The token at i, or an end marker past the last one.
    const Token &tok(size_t i) const {
        // The marker looks like a real ";", so places that require one also test i against the
        // number of tokens.
        static const Token endToken{Tok::Semicolon, QString(), 0, 0};
        return i < toks_.size() ? toks_[i] : endToken;
    }
    [[noreturn]] void plsError(const QString &what) const {
        throw Error(6550, QStringLiteral("line 1: PLS-00103: %1").arg(what));
    }
    void expectWord(size_t &i, const char *w) const {
        if (i >= toks_.size() || !tok(i).isWord(w))
            plsError(QStringLiteral("%1 expected").arg(QLatin1String(w)));
        ++i;
    }
    bool atAny(size_t i, std::initializer_list<const char *> words) const {
        // The end of the tokens counts as an ender, so parseStatements() stops there and the
        // caller reports the missing word.
        if (i >= toks_.size())
            return true;
        for (const char *w : words)
            if (tok(i).isWord(w))
                return true;
        return false;
    }
    // Index of the ";" that ends the statement starting at i.
    size_t findSemicolon(size_t i) const {
        int depth = 0;
        for (; i < toks_.size(); ++i) {
            if (tok(i).type == Tok::LParen)
                ++depth;
            else if (tok(i).type == Tok::RParen)
                --depth;
            else if (tok(i).type == Tok::Semicolon && depth == 0)
                return i;
        }
        plsError(QStringLiteral("\";\" expected"));
    }
    QString source(size_t from, size_t to) const {
        if (from >= to)
            return {};
        // Cut from the original text, so blanks and comments between the tokens are kept; `to` is
        // the token after the last one taken.
        return text_.mid(tok(from).pos, tok(to - 1).end - tok(from).pos);
    }

    BlockBody parseStatements(size_t &i, std::initializer_list<const char *> enders) {
        // Counts blocks and IF branches that are open at the same time; the same limit applies as
        // for parentheses.
        if (++depth_ > kMaxNesting)
            tooDeep();
        BlockBody body;
        while (!atAny(i, enders)) {
            body.push_back(parseStatement(i));
        }
        // PL/SQL wants at least one statement in a body, if only "NULL;".
        if (body.empty())
            plsError(QStringLiteral("a statement expected"));
        --depth_;
        return body;
    }

    std::shared_ptr<BlockStmt> parseStatement(size_t &i) {
        auto st = std::make_shared<BlockStmt>();
        const Token &t = tok(i);
        if (t.isWord("NULL") || t.isWord("COMMIT") || t.isWord("ROLLBACK")) {
            st->type = t.isWord("NULL")     ? BlockStmt::Null
                       : t.isWord("COMMIT") ? BlockStmt::Commit
                                            : BlockStmt::Rollback;
            i = findSemicolon(i) + 1;
            return st;
        }
        if (t.isWord("BEGIN")) {
            ++i;
            st->type = BlockStmt::Nested;
            st->body = parseStatements(i, {"END"});
            expectWord(i, "END");
            if (i >= toks_.size() || tok(i).type != Tok::Semicolon)
                plsError(QStringLiteral("\";\" expected"));
            ++i;
            return st;
        }
        if (t.isWord("IF")) {
            st->type = BlockStmt::If;
            ++i;
            for (;;) {
                const size_t condStart = i;
                while (i < toks_.size() && !tok(i).isWord("THEN"))
                    ++i;
                if (i >= toks_.size())
                    plsError(QStringLiteral("THEN expected"));
                // conditions[k] belongs to branches[k]. ELSE adds a branch without a condition, so
                // there is one more branch than conditions exactly when the IF has an ELSE.
                st->conditions.push_back(source(condStart, i));
                ++i;
                st->branches.push_back(parseStatements(i, {"ELSIF", "ELSE", "END"}));
                if (tok(i).isWord("ELSIF")) {
                    ++i;
                    continue;
                }
                if (tok(i).isWord("ELSE")) {
                    ++i;
                    st->branches.push_back(parseStatements(i, {"END"}));
                }
                break;
            }
            expectWord(i, "END");
            expectWord(i, "IF");
            if (i >= toks_.size() || tok(i).type != Tok::Semicolon)
                plsError(QStringLiteral("\";\" expected"));
            ++i;
            return st;
        }
        if (t.isWord("INSERT") || t.isWord("UPDATE") || t.isWord("DELETE") || t.isWord("SELECT") ||
            t.isWord("MERGE")) {
            const size_t semi = findSemicolon(i);
            // The text leaves out the ";". One inside parentheses does not end the statement, as
            // findSemicolon() counts their depth.
            st->type = BlockStmt::Sql;
            st->text = source(i, semi);
            i = semi + 1;
            return st;
        }
        if (t.type == Tok::Ident || t.type == Tok::Quoted) {
            st->type = BlockStmt::Call;
            QStringList parts;
            while (i < toks_.size() && (tok(i).type == Tok::Ident || tok(i).type == Tok::Quoted)) {
                parts << (tok(i).type == Tok::Quoted ? tok(i).text : tok(i).text.toUpper());
                ++i;
                if (i < toks_.size() && tok(i).type == Tok::Dot)
                    ++i;
                else
                    break;
            }
            st->name = parts.join(u'.');
            if (i < toks_.size() && tok(i).type == Tok::LParen) {
                // The arguments lie between the "(" at i and the ")" right before the ";", so a
                // call must be the whole statement.
                const size_t semi = findSemicolon(i);
                // the argument list ends at the ")" just before ";"
                if (tok(semi - 1).type != Tok::RParen)
                    plsError(QStringLiteral("\")\" expected"));
                size_t a = i + 1;
                const size_t close = semi - 1;
                // Each turn takes one argument, up to the next comma outside inner parentheses:
                // F(G(1, 2), 3) has two. With "F()" a equals close at once and the list stays
                // empty.
                while (a < close) {
                    size_t b = a;
                    int depth = 0;
                    while (b < close) {
                        if (tok(b).type == Tok::LParen)
                            ++depth;
                        else if (tok(b).type == Tok::RParen)
                            --depth;
                        else if (tok(b).type == Tok::Comma && depth == 0)
                            break;
                        ++b;
                    }
                    BlockArg arg;
                    size_t e = a;
                    // "P => expr" stores the name in upper case and starts the expression after
                    // the arrow; an argument by position leaves `name` empty.
                    if (b - a >= 2 && tok(a).type == Tok::Ident && tok(a + 1).isOp("=>")) {
                        arg.name = tok(a).text.toUpper();
                        e = a + 2;
                    }
                    if (e >= b)
                        plsError(QStringLiteral("an argument expected"));
                    arg.exprText = source(e, b);
                    // An argument that is one parameter and nothing more is also noted by that
                    // parameter's name; "R + 1" on a parameter would leave it empty.
                    if (b - e == 1 && tok(e).type == Tok::Param)
                        arg.paramName = tok(e).text;
                    st->args.push_back(arg);
                    a = b + 1;
                }
                i = semi + 1;
            } else {
                if (i >= toks_.size() || tok(i).type != Tok::Semicolon)
                    plsError(QStringLiteral("\";\" expected"));
                ++i;
            }
            return st;
        }
        plsError(QStringLiteral("unexpected symbol \"%1\"").arg(t.text));
    }

    const QString &text_;
    const std::vector<Token> &toks_;
    int depth_ = 0;
};

} // namespace

// Decides by the first words, and each branch returns a finished Translation or throws an Error
// with Oracle's code. Text with no tokens is ORA-00900. Some kinds return no SQL, only fields such
// as `target`, `role` or `modifyColumns`.
Translation translate(const QString &text, const NameCatalog &names) {
    Translation tr;
    std::vector<Token> toks = lex(text);
    if (toks.empty())
        syntaxError(900, "invalid SQL statement");
    const Token &first = toks[0];

    if (first.isWord("BEGIN") || first.isWord("DECLARE")) {
        if (first.isWord("DECLARE"))
            throw Error(6550, QStringLiteral("line 1: PLS-00103: declarations are not supported"));
        tr.kind = Kind::Block;
        // No Emitter runs for a block, so its parameters are listed here, each once and in the
        // order of the source.
        for (const Token &t : toks)
            if (t.type == Tok::Param && !tr.params.contains(t.text))
                tr.params << t.text;
        tr.block = BlockParser(text, toks).parseBlock();
        return tr;
    }

    const size_t end = statementEnd(toks);
    if (end == 0)
        syntaxError(900, "invalid SQL statement");

    if (first.isWord("COMMIT")) {
        tr.kind = Kind::Commit;
        return tr;
    }
    if (first.isWord("ROLLBACK")) {
        // ROLLBACK and ROLLBACK WORK are accepted; other forms, such as ROLLBACK TO a savepoint,
        // are refused.
        if (end > 1 && !toks[1].isWord("WORK"))
            syntaxError(900, "invalid SQL statement");
        tr.kind = Kind::Rollback;
        return tr;
    }
    if (first.isWord("SET") && end >= 2 && toks[1].isWord("ROLE")) {
        tr.kind = Kind::SetRole;
        if (end < 3)
            syntaxError(1919, "role does not exist");
        tr.role = toks[2].type == Tok::Quoted ? toks[2].text : toks[2].text.toUpper();
        // Taken from the source up to the end of the statement, so its case, and any quotes around
        // it, stay as written.
        if (end >= 6 && toks[3].isWord("IDENTIFIED") && toks[4].isWord("BY"))
            tr.password = text.mid(toks[5].pos, toks[end - 1].end - toks[5].pos);
        return tr;
    }
    if (first.isWord("ALTER") && end >= 2 && toks[1].isWord("SESSION")) {
        tr.kind = Kind::NoOp;
        // Only "SET name = value" is handed on; other ALTER SESSION forms are accepted and do
        // nothing.
        if (end >= 6 && toks[2].isWord("SET") && toks[3].type == Tok::Ident && toks[4].isOp("=")) {
            tr.kind = Kind::SetSession;
            tr.settingName = toks[3].text.toUpper();
            tr.settingValue = toks[5].text;
        }
        return tr;
    }
    // ALTER TABLE t MODIFY (column VARCHAR2(n), ...): only the length of text
    // columns changes, so rows stay as they are.
    if (first.isWord("ALTER") && end >= 2 && toks[1].isWord("TABLE")) {
        size_t k = 2;
        tr.target = readObjectName(toks, k, end);
        if (k >= end || !toks[k].isWord("MODIFY"))
            syntaxError(1735, "invalid ALTER TABLE option");
        ++k;
        const bool paren = k < end && toks[k].type == Tok::LParen;
        if (paren)
            ++k;
        while (k < end && toks[k].type == Tok::Ident) {
            const QString col = toks[k].text.toUpper();
            // A column takes exactly five tokens: name, type, "(", a number and ")". NUMBER(10,2)
            // is refused, since a comma stands where the ")" should be.
            if (k + 4 >= end || toks[k + 1].type != Tok::Ident || toks[k + 2].type != Tok::LParen ||
                toks[k + 3].type != Tok::Number || toks[k + 4].type != Tok::RParen)
                syntaxError(902, "invalid datatype");
            tr.modifyColumns.emplace_back(col, toks[k + 1].text.toUpper() + u'(' +
                                                   toks[k + 3].text + u')');
            k += 5;
            if (k < end && toks[k].type == Tok::Comma)
                ++k;
        }
        if (paren && (k >= end || toks[k].type != Tok::RParen))
            syntaxError(907, "missing right parenthesis");
        // Requires at least one column and nothing after the list, counting the closing
        // parenthesis when there is one.
        if (tr.modifyColumns.empty() || k + (paren ? 1 : 0) != end)
            syntaxError(1735, "invalid ALTER TABLE option");
        tr.kind = Kind::AlterModify;
        return tr;
    }
    if (first.isWord("GRANT") || first.isWord("REVOKE") || first.isWord("COMMENT")) {
        tr.kind = Kind::NoOp;
        return tr;
    }
    if (first.isWord("SELECT") || first.isWord("WITH") ||
        (first.type == Tok::LParen && end > 1 && toks[1].isWord("SELECT"))) {
        tr.kind = Kind::Query;
        // SELECT ... FOR UPDATE: the session's write transaction locks the rows.
        size_t e = end;
        int depth = 0;
        // Only a FOR UPDATE outside parentheses counts. The translation stops at FOR, so what
        // follows, such as OF or NOWAIT, is dropped with it.
        for (size_t k = 0; k < end; ++k) {
            if (toks[k].type == Tok::LParen)
                ++depth;
            else if (toks[k].type == Tok::RParen)
                --depth;
            else if (depth == 0 && toks[k].isWord("FOR") && k + 1 < end &&
                     toks[k + 1].isWord("UPDATE")) {
                e = k;
                tr.forUpdate = true;
                break;
            }
        }
        tr.sql = translateTokens(toks, 0, e, names, tr, true);
        return tr;
    }
    if (first.isWord("INSERT") || first.isWord("UPDATE") || first.isWord("DELETE") ||
        first.isWord("TRUNCATE")) {
        size_t k = 1;
        if (first.isWord("TRUNCATE")) {
            if (end < 3 || !toks[1].isWord("TABLE"))
                syntaxError(900, "invalid SQL statement");
            k = 2;
            tr.kind = Kind::Delete;
            tr.target = readObjectName(toks, k, end);
            if (tr.target == QLatin1String("DUAL"))
                throw Error(1031, QStringLiteral("insufficient privileges"));
            // SQLite has no TRUNCATE, so the statement becomes a DELETE without a condition.
            tr.sql =
                QStringLiteral("DELETE FROM ") + translateTokens(toks, 2, end, names, tr, true);
            return tr;
        }
        tr.kind = first.isWord("INSERT")   ? Kind::Insert
                  : first.isWord("UPDATE") ? Kind::Update
                                           : Kind::Delete;
        // The verb and INTO or FROM are passed over, so that the translated tokens start at the
        // table's name; the words are put back in front of `body`. `nameAt` reads the name ahead
        // while k stays on it.
        if ((tr.kind == Kind::Insert && k < end && toks[k].isWord("INTO")) ||
            (tr.kind == Kind::Delete && k < end && toks[k].isWord("FROM")))
            ++k;
        size_t nameAt = k;
        tr.target = readObjectName(toks, nameAt, end);
        // DUAL keeps its one row: INSERT and DELETE are refused (an UPDATE
        // may still run, as the data components refresh a row through one).
        if (tr.target == QLatin1String("DUAL") && tr.kind != Kind::Update)
            throw Error(1031, QStringLiteral("insufficient privileges"));
        QString body = translateTokens(toks, k, end, names, tr, true);
        tr.sql = (tr.kind == Kind::Insert   ? QStringLiteral("INSERT INTO ")
                  : tr.kind == Kind::Update ? QStringLiteral("UPDATE ")
                                            : QStringLiteral("DELETE FROM ")) +
                 body;
        return tr;
    }
    if (first.isWord("CREATE") || first.isWord("DROP")) {
        size_t k = 1;
        const bool create = first.isWord("CREATE");
        bool orReplace = false;
        if (create && k + 1 < end && toks[k].isWord("OR") && toks[k + 1].isWord("REPLACE")) {
            orReplace = true;
            k += 2;
        }
        if (create && k + 2 < end && toks[k].isWord("GLOBAL") && toks[k + 1].isWord("TEMPORARY") &&
            toks[k + 2].isWord("TABLE")) {
            translateCreateTable(toks, k + 3, end, true, names, tr);
            return tr;
        }
        if (k < end && toks[k].isWord("TABLE")) {
            if (create) {
                translateCreateTable(toks, k + 1, end, false, names, tr);
                return tr;
            }
            ++k;
            tr.kind = Kind::DropTable;
            tr.target = readObjectName(toks, k, end);
            if (tr.target == QLatin1String("DUAL"))
                throw Error(1031, QStringLiteral("insufficient privileges"));
            // Schema and table are one name in the engine, so S.T is dropped as "S.T".
            tr.sql = QStringLiteral("DROP TABLE ") + Rewriter::quote(tr.target);
            return tr;
        }
        if (k < end && toks[k].isWord("SEQUENCE")) {
            ++k;
            if (create) {
                translateSequence(toks, k, end, tr);
            } else {
                tr.kind = Kind::DropSequence;
                tr.target = readObjectName(toks, k, end);
            }
            return tr;
        }
        // Indexes and views: names resolved like any statement.
        size_t nameAt = k;
        // Looks past UNIQUE, INDEX, VIEW and FORCE to find the object's name. k stays before them,
        // as these words must appear in the translated text.
        while (nameAt < end && (toks[nameAt].isWord("UNIQUE") || toks[nameAt].isWord("INDEX") ||
                                toks[nameAt].isWord("VIEW") || toks[nameAt].isWord("FORCE")))
            ++nameAt;
        tr.target = readObjectName(toks, nameAt, end);
        noteSchema(tr, tr.target);
        tr.kind = Kind::Ddl;
        // Made after noteSchema(), so a schema that first appears in this statement already counts
        // as one when the names are resolved.
        DdlNames ddlNames(names, tr.schemas);
        QString body = translateTokens(toks, k, end, ddlNames, tr, true);
        tr.sql = (create ? QStringLiteral("CREATE ") : QStringLiteral("DROP ")) + body;
        // SQLite has no CREATE OR REPLACE VIEW. OR REPLACE is left out of the text, and the old
        // view is dropped by a statement to run before it.
        if (orReplace && k < end && toks[k].isWord("VIEW"))
            tr.preSql = QStringLiteral("DROP VIEW IF EXISTS %1").arg(Rewriter::quote(tr.target));
        return tr;
    }
    syntaxError(900, "invalid SQL statement");
}

} // namespace sql::detail
