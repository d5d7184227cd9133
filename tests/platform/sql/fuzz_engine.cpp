// Fuzzing of the embedded engine: random and mutated statements, built from
// the engine's own test statements and from hostile cases, go through the
// translator, the Oracle functions and SQLite.  An engine error is a fine
// answer; any other exception, a crash (AddressSanitizer and
// UndefinedBehaviorSanitizer report it) or a statement that runs longer than
// the watchdog allows is a finding, and the program stops with status 1 after
// printing the statement.
//
// Besides, one statement in four is an expression built at random whose
// answer a model knows (exact decimals in fixed point, texts, dates, nulls):
// an answer that differs from the model's is a wrong answer, counted and
// printed, and the run ends with status 1.
//
//   fuzz_engine [--seconds N] [--seed N] [--quiet] [FILE...]
//
// FILEs are source files whose double-quoted literals that look like SQL
// join the seeds (the engine's tests are given by CTest).
#include "Embedded.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <tuple>

namespace {

// Starting points for mutation; Fuzzer::next takes one and alters it. The table, sequence and
// package names must match what freshDatabase creates and routines registers, or these statements
// end in plain name errors and reach little of the engine. Some are malformed on purpose: the one
// in capitals has no END IF. Adjacent literals join into one statement, so a comma dropped between
// two entries would merge them without a compile error.
const char *const kSeeds[] = {
    "select round(2.5), round(-2.5), round(1234.5678, 2), trunc(4.35, 2) from dual",
    "select 0.1 + 0.2, 7 / 2, 1 / 0, 'abc' + 1, to_number('nan') from dual",
    "select case when '8' > 9 then 1 else 0 end from dual where :p > 9",
    "select lpad('x', 4000000000), rpad('x', 4001, 'y'), replace('ab', 'a', 'xyz') from dual",
    "select to_char(1234.5, 'FM9G990D00'), to_char(sysdate, 'FMDay, DD MONTH YYYY HH24:MI:SS') "
    "from dual",
    "select to_date('31/02/2024', 'DD/MM/YYYY'), to_date('05-MAR-2024', 'DD-MON-YYYY') + 1.5 from "
    "dual",
    "select sysdate - to_date('01/01/2024', 'DD/MM/YYYY'), sysdate - 30, add_months(sysdate, 1e9) "
    "from dual",
    "select trim(leading '0' from '00120'), trim(both from '  a  '), substr('abc', -1e12, 1e12) "
    "from dual",
    "select instr('a.b.c', '.', -1, 2), chr(65), chr(1e10), mod(10, 0), ceil(1e300), "
    "floor(-1e-310) from dual",
    "select id, nome || '-' || valor from braxo_fis.pai where valor between :p - 1 and :p + 1 "
    "order by 2 desc",
    "select decode(codigo, 1, 'um', '1', 'um', null), greatest(1, '2', 3), least('a', 1) from "
    "braxo_fis.pai",
    "select p.id, count(*) over (partition by p.codigo order by p.id) - 1 from braxo_fis.pai p",
    "select braxo_fis.sq_pai.nextval, braxo_fis.sq_pai.currval from dual",
    "select n, texto from table(braxo_fis.pkg_fuzz.linhas(1, :p))",
    "insert into braxo_fis.pai (id, nome, codigo, valor, data) values (:p, 'x', 1.5, 1.005, "
    "sysdate + 1)",
    "insert into braxo_fis.pai values (:p, 'y', '12', -999.995, to_date('01/01/2024', "
    "'DD/MM/YYYY'))",
    "update braxo_fis.pai set valor = valor * 1.1, data = data + 1 / 24, codigo = codigo + :p "
    "where id = :p",
    "delete braxo_fis.pai where id > :p and data < sysdate - 365",
    "begin braxo.pkg_fuzz.registra(lpad('x', 40000)); end;",
    "begin if :p = 1 then null; elsif :p > 2 then braxo.pkg_fuzz.registra(p_valor => :p); else "
    "null; end if; end;",
    "BEGIN IF 1 = 1 THEN NULL; END;",
    "begin update braxo_fis.pai set nome = 'z' where id = :p; commit; end;",
    "select ((((((((((1)))))))))) + ((((2)))) * (3 - (4 / (5))) from dual",
    "with t as (select 1 a from dual union all select 2 from dual) select sum(a) from t",
    "alter session set nls_date_language = 'BRAZILIAN PORTUGUESE'",
    "alter session set nls_numeric_characters = ',.'",
    "select 'a' || null || 1e-5 || -0 || 1e125 * 10 from dual",
};

// Pieces for random statements and for single insertions in mutate. Quotes, comment marks and runs
// of parentheses come unpaired here, so a single pick can leave the rest of the statement inside a
// string, a comment or an unclosed group.
const char *const kTokens[] = {
    "select",
    "from",
    "where",
    "(",
    ")",
    "((((((((",
    "))))))))",
    ",",
    "+",
    "-",
    "*",
    "/",
    "||",
    "=",
    "<",
    ">",
    "<>",
    "and",
    "or",
    "not",
    "null",
    "case",
    "when",
    "then",
    "else",
    "end",
    "begin",
    "if",
    ";",
    ":p",
    "'x'",
    "''",
    "'1e400'",
    "sysdate",
    "lpad",
    "rpad",
    "trim",
    "leading",
    "both",
    "to_char",
    "to_date",
    "to_number",
    "round",
    "trunc",
    "nextval",
    ".",
    "dual",
    "'DD/MM/YYYY'",
    "4000000000",
    "1e-310",
    "-1e308",
    "1e126",
    "99999999999999999999",
    ".5",
    "0",
    "-1",
    "2147483648",
    "9223372036854775807",
    "'FM999G999D99'",
    "'MONTH DAY'",
    "braxo_fis.pai",
    "id",
    "valor",
    "data",
    "over",
    "partition",
    "by",
    "order",
    "union",
    "minus",
    "in",
    "exists",
    "between",
    "like",
    "'%'",
    "\"",
    "'",
    "/*",
    "*/",
    "--",
    "\n",
    "ção",
    ":",
    "=>",
    ":=",
    "elsif",
    "commit",
    "rollback",
};

// Replacements for numeric tokens in mutate, such as -2147483649, one below the smallest signed
// 32-bit integer.
const char *const kNumbers[] = {"4000000000",  "1e-310", "-1e308", "1e126",
                                "0",           "-0",     ".5",     "99999999999999999999",
                                "-2147483649", "1e5",    "32767",  "4001"};

// Splits on the regular expression and drops white space between tokens. Quoted strings come first
// in the alternation, so spaces and operators inside them survive; the final \S takes whatever
// nothing else matched, one character at a time. "a.b<=:p" gives a, ., b, <= and :p, and next()
// rejoins them with spaces as "a . b <= :p". A "--" comes back as two separate minus signs.
QStringList tokensOf(const QString &s) {
    static const QRegularExpression re(QStringLiteral(
        R"('(?:[^']|'')*'|"[^"]*"|[A-Za-z_][A-Za-z0-9_$#]*|\d+(?:\.\d*)?(?:[eE][-+]?\d+)?|\.\d+|\|\||<=|>=|<>|!=|=>|:=|:\w+|\S)"));
    QStringList out;
    for (auto it = re.globalMatch(s); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

class Fuzzer {
public:
    // The seed fixes the sequence of draws. main also draws bound values from this generator, once
    // per parameter of a prepared statement, so an engine change that makes a statement prepare or
    // fail shifts what follows, even with the same seed.
    explicit Fuzzer(quint32 seed)
        : rng_(seed) {}

    // Must be filled before next() is called, since next() indexes it without checking for an
    // empty list.
    QStringList seeds;

    // One statement in ten is 1 to 30 random tokens; the others are a seed taken apart, mutated
    // one to four times and joined again.
    QString next() {
        const int kind = int(rng_.bounded(10));
        if (kind == 0) { // random tokens
            QStringList t;
            const int n = 1 + int(rng_.bounded(30));
            for (int k = 0; k < n; ++k)
                t << QString::fromUtf8(pick(kTokens));
            return t.join(u' ');
        }
        QStringList toks = tokensOf(seeds[int(rng_.bounded(qsizetype(seeds.size())))]);
        const int rounds = 1 + int(rng_.bounded(4));
        for (int r = 0; r < rounds; ++r)
            mutate(toks);
        QString s = toks.join(u' ');
        // Works on the joined text rather than on tokens, so it can damage the inside of a name or
        // a literal, for instance by closing a string early or placing a zero character in the
        // middle.
        if (rng_.bounded(8) == 0 && !s.isEmpty()) { // a character changed
            const int at = int(rng_.bounded(qsizetype(s.size())));
            static const char16_t chars[] = {u'\'', u'"', u'(', u')', u';', u'\0', u'\xe7',
                                             u':',  u'.', u'|', u'-', u'/', u'*'};
            s[at] = QChar(chars[rng_.bounded(int(sizeof chars / sizeof chars[0]))]);
        }
        return s;
    }

    // Lets main make its choices from the same generator, so that --seed governs them too.
    quint32 bounded(quint32 n) { return rng_.bounded(n); }

private:
    // Takes the array by reference so that N is deduced; adding entries to a list needs no other
    // change, but a plain pointer will not compile.
    template <size_t N> const char *pick(const char *const (&list)[N]) {
        return list[rng_.bounded(quint32(N))];
    }

    // Applies one of eight changes in place. The list may be empty, because an earlier round can
    // have cut everything away, so cases that need a token check n first.
    void mutate(QStringList &t) {
        const qsizetype n = t.size();
        // Gives an index from 0 to n - 1, or 0 for an empty list. n is the size on entry, so
        // positions have to be drawn before the case changes the list.
        const auto at = [&] { return n ? qsizetype(rng_.bounded(quint32(n))) : 0; };
        switch (rng_.bounded(8)) {
        case 0: // an extreme number
            // Each token that starts with a digit is replaced with an even chance. Quoted numbers
            // such as '12' start with a quote and stay as they are.
            for (QString &x : t)
                if (!x.isEmpty() && x[0].isDigit() && rng_.bounded(2))
                    x = QString::fromUtf8(pick(kNumbers));
            break;
        case 1:
            t.insert(at(), QString::fromUtf8(pick(kTokens)));
            break;
        case 2:
            if (n)
                t.removeAt(at());
            break;
        case 3:
            if (n) {
                // Repeats a span of one to five tokens, less near the end of the list. The span is
                // copied first because the insertions move the originals: for a b c with a = 1 and
                // len = 2, the result is a b c b c.
                const qsizetype a = at(), len = 1 + qsizetype(rng_.bounded(5));
                const QStringList part = t.mid(a, len);
                for (qsizetype k = 0; k < part.size(); ++k)
                    t.insert(a + k, part[k]);
            }
            break;
        case 4: { // deep parentheses around a span
            if (!n)
                break;
            const qsizetype a = at();
            // b lies between a and the last token, so b + 1 is at most n, a valid place to insert.
            const qsizetype b = a + qsizetype(rng_.bounded(quint32(n - a)));
            // Half the time the nesting stays within 20 levels, otherwise it may reach 400, to
            // strain recursive parsing.
            const int depth = 1 + int(rng_.bounded(rng_.bounded(2) ? 20 : 400));
            // The closing run goes in first; inserting at a beforehand would move b by one and put
            // the closing run one token too early.
            t.insert(b + 1, QString(depth, u')'));
            t.insert(a, QString(depth, u'('));
            break;
        }
        case 5:
            // The two positions may coincide, in which case the round changes nothing.
            if (n > 1)
                t.swapItemsAt(at(), at());
            break;
        case 6: // splice with another seed
            if (!seeds.isEmpty()) {
                const QStringList other =
                    tokensOf(seeds[int(rng_.bounded(qsizetype(seeds.size())))]);
                const qsizetype o =
                    other.isEmpty() ? 0 : qsizetype(rng_.bounded(quint32(other.size())));
                // Keeps a head of at most n - 1 tokens and appends the tail of the other seed from
                // token o on.
                t = t.mid(0, at()) + other.mid(o);
            }
            break;
        default:
            if (n)
                t = t.mid(0, at());
            break;
        }
        // Bounds the growth from repeated splices and insertions. The limit counts tokens, not
        // characters, and a run of 400 parentheses is one token.
        if (t.size() > 5000)
            t = t.mid(0, 5000);
    }

    QRandomGenerator rng_;
};

// ---- a model of the answers ----------------------------------------------------

// A value the model knows: numbers exactly, as units of 10^-8.
struct Value {
    // Tells which field holds the value. An empty Text also stands for null, as in Oracle, so code
    // that tests for null has to look at both.
    enum Kind { Null, Number, Text, Date } kind = Null;
    // 1.65 is held as 165000000.
    __int128 units = 0;
    // An upper bound, not the exact count: 1.50 keeps 2. number() uses it to decide whether a
    // product still fits the scale without losing digits.
    int decimals = 0; // decimal places the number can have
    QString text;
    QDate date;
};

// Literals have at most two decimals, so a product of up to four of them is still exact.
// numberText, unitsOf and every scaling by pow10i depend on this value.
constexpr int kScale = 8;

// k must not exceed 38, the largest power of ten a signed 128-bit integer holds; zero or less
// gives 1.
__int128 pow10i(int k) {
    __int128 p = 1;
    while (k-- > 0)
        p *= 10;
    return p;
}

// The number's text as the engine prints it ("0.3", "-12", "0.00002").
QString numberText(__int128 units) {
    const bool negative = units < 0;
    // Negating after the conversion to unsigned is defined even for the smallest __int128, whose
    // positive counterpart does not fit the signed type.
    unsigned __int128 u = negative ? -(unsigned __int128)units : (unsigned __int128)units;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u);
    // Pads to at least nine digits so that a whole part always remains: 2000 units become
    // "000002000", split into "0" and "00002000", and the result is "0.00002".
    while (digits.size() <= size_t(kScale))
        digits.insert(digits.begin(), '0');
    std::string whole = digits.substr(0, digits.size() - kScale);
    std::string frac = digits.substr(digits.size() - kScale);
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    std::string out = (negative && (whole != "0" || !frac.empty()) ? "-" : "") + whole;
    if (!frac.empty())
        out += "." + frac;
    return QString::fromStdString(out);
}

// A number leaves an expression, or a function's result, as an integer
// when it is a whole number of 64 bits, else as the double nearest to it
// (exact to 15 significant digits); inside arithmetic and TO_CHAR it keeps
// every digit.
QString leaving(__int128 units) {
    const QString exact = numberText(units);
    int significant = 0;
    bool started = false;
    // Counts digits from the first nonzero one, so 0.00002 has one significant digit. Zeros after
    // that point count, including those that end a whole number.
    for (const QChar c : exact) {
        started = started || (c.isDigit() && c != u'0');
        significant += started && c.isDigit();
    }
    const __int128 whole = units / pow10i(kScale);
    const bool integer =
        units % pow10i(kScale) == 0 && whole < (__int128(1) << 63) && whole > -(__int128(1) << 63);
    if (significant <= 15 || integer)
        return exact;
    // The expected text comes from the engine's own formatting of the double, so for these long
    // numbers the model checks the value but not the way a double is printed.
    return sql::numberText(exact.toDouble());
}

// The inverse of numberText. It expects an optional minus, digits and at most one point, and does
// not check the characters. Places beyond the eighth are cut, not rounded. "-1.5" gives whole "1"
// and frac "50000000", hence -150000000.
__int128 unitsOf(const QString &text) {
    const bool negative = text.startsWith(u'-');
    const QString body = negative ? text.mid(1) : text;
    const QString whole = body.section(u'.', 0, 0);
    const QString frac = (body.section(u'.', 1, 1) + QString(kScale, u'0')).left(kScale);
    __int128 u = 0;
    for (const QChar c : whole + frac)
        u = u * 10 + (c.unicode() - u'0');
    return negative ? -u : u;
}

// Must produce the same spelling as the QVariant overload below, because main compares the two
// results as strings.
QString render(const Value &v) {
    switch (v.kind) {
    case Value::Null:
        return QStringLiteral("<null>");
    case Value::Number:
        return leaving(v.units);
    case Value::Text:
        // Oracle makes no difference between an empty string and null.
        return v.text.isEmpty() ? QStringLiteral("<null>") : v.text;
    case Value::Date:
        // The model's dates have no time of day, so midnight is appended to match the engine's
        // date-time format.
        return v.date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    }
    return {};
}

QString render(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    // Numbers are spelled by the engine's numberText; a text '12' and a number 12 therefore render
    // alike, and the comparison does not tell their types apart.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
        v.typeId() == QMetaType::Int)
        return sql::numberText(v);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

// Random expressions with the answer Oracle gives.
class Model {
public:
    // A generator of its own, so the draws made by Fuzzer and for bound values do not shift the
    // sequence of model expressions.
    explicit Model(quint32 seed)
        : rng_(seed) {}

    // "select EXPR from dual" and the expected answer.
    std::pair<QString, QString> next() {
        Value v;
        QString sql;
        // The chosen builder returns the SQL and fills v with the answer. v's kind is not implied
        // by the choice: text() can yield a number through LENGTH, and number() can yield null.
        switch (rng_.bounded(4)) {
        case 0:
            sql = text(2, &v);
            break;
        case 1:
            sql = date(&v);
            break;
        case 2:
            sql = condition(&v);
            break;
        default:
            sql = number(3, &v);
            // A null is left to the plain select below, since numberText has no meaning for it.
            if (v.kind == Value::Number && rng_.bounded(2)) {
                // Oracle's text of the number: ".5", "-.5"
                QString t = numberText(v.units);
                if (t.startsWith(QLatin1String("0.")))
                    t.remove(0, 1);
                else if (t.startsWith(QLatin1String("-0.")))
                    t.remove(1, 1);
                return {QStringLiteral("select to_char(%1) from dual").arg(sql), t};
            }
            break;
        }
        return {QStringLiteral("select %1 from dual").arg(sql), render(v)};
    }

private:
    // Builds the SQL and computes its value side by side. Both must describe the same operation,
    // or a correct engine is reported as wrong.
    QString number(int depth, Value *v) {
        v->kind = Value::Number;
        // At depth 0 only a literal is possible, which ends the recursion; depth 3 gives at most
        // eight literals.
        const quint32 pick = depth > 0 ? rng_.bounded(10) : 0;
        if (pick <= 2) { // a literal: up to 6 digits, 0 to 2 decimals
            v->decimals = int(rng_.bounded(3));
            const qint64 digits = qint64(rng_.bounded(1000000));
            // Digits 12345 with 2 decimals become 12345 * 10^6 units, that is 123.45.
            v->units = __int128(digits) * pow10i(kScale - v->decimals);
            if (rng_.bounded(4) == 0)
                v->units = -v->units;
            // The sign is set apart from the digits, so -1.5 is sent as "- 1.5": a minus applied
            // to a literal.
            return numberText(v->units).replace(QLatin1String("-"), QLatin1String("- "));
        }
        // The operand is still generated, so the engine has to evaluate a real expression beside
        // the null, but only the kind of the result matters.
        if (pick == 3) { // null spreads
            Value other;
            const QString o = number(depth - 1, &other);
            v->kind = Value::Null;
            return rng_.bounded(2) ? QStringLiteral("(null + %1)").arg(o)
                                   : QStringLiteral("(%1 * null)").arg(o);
        }
        Value a, b;
        const QString x = number(depth - 1, &a);
        const QString y = number(depth - 1, &b);
        // Checked before the operation is chosen, since units mean nothing for a null. The
        // statement becomes a sum whatever was picked, and a sum with a null is null.
        if (a.kind == Value::Null || b.kind == Value::Null) {
            v->kind = Value::Null;
            return QStringLiteral("(%1 + %2)").arg(x, y);
        }
        // Both factors below 10^19 keep the product below 10^38, inside the range of a signed
        // 128-bit integer (about 1.7 * 10^38).
        const auto small = [](__int128 u) { return u < pow10i(19) && u > -pow10i(19); };
        if (pick == 4 && a.decimals + b.decimals <= kScale && small(a.units) && small(b.units)) {
            // The product carries the scale twice, so one is divided out. With at most eight
            // decimals in total the division leaves no remainder: 1.5 * 0.25 is 150000000 *
            // 25000000 / 10^8 = 37500000, or 0.375.
            v->units = a.units * b.units / pow10i(kScale);
            v->decimals = a.decimals + b.decimals;
            return QStringLiteral("(%1 * %2)").arg(x, y);
        }
        if (pick == 5) { // ROUND to 0..2 places, halves away from zero
            const int places = int(rng_.bounded(3));
            const __int128 unit = pow10i(kScale - places);
            // Rounds the absolute value and puts the sign back afterwards, which sends halves away
            // from zero. For -2.5 to 0 places, q is 2 and r is half a unit, so q becomes 3 and the
            // result -3.
            __int128 q = (a.units < 0 ? -a.units : a.units) / unit;
            const __int128 r = (a.units < 0 ? -a.units : a.units) % unit;
            if (2 * r >= unit)
                ++q;
            // The result of a function may turn into a double, so the value makes the same trip
            // through leaving before an enclosing expression uses it.
            v->units = unitsOf(leaving((a.units < 0 ? -q : q) * unit));
            v->decimals = std::min(a.decimals, places);
            return QStringLiteral("round(%1, %2)").arg(x).arg(places);
        }
        if (pick == 6) {
            v->units = a.units - b.units;
            v->decimals = std::max(a.decimals, b.decimals);
            return QStringLiteral("(%1 - %2)").arg(x, y);
        }
        // Also reached by a product that failed the checks above, so the SQL and the value both
        // become a sum.
        v->units = a.units + b.units;
        v->decimals = std::max(a.decimals, b.decimals);
        return QStringLiteral("(%1 + %2)").arg(x, y);
    }

    QString condition(Value *v) {
        Value a, b, c;
        // Declarators are evaluated from left to right, so the order of the draws is fixed; as
        // arguments of one call it would be up to the compiler.
        const QString x = number(2, &a), y = number(2, &b), z = number(1, &c);
        v->kind = Value::Text;
        const auto known = [](const Value &n) { return n.kind == Value::Number; };
        // A comparison with null is not true, so it takes the else branch. IN still succeeds if
        // the other element matches: 1 in (null, 1) gives 's', 1 in (null, 2) gives 'n'.
        if (rng_.bounded(2)) {
            const bool in =
                known(a) && ((known(b) && a.units == b.units) || (known(c) && a.units == c.units));
            v->text = in ? QStringLiteral("s") : QStringLiteral("n");
            return QStringLiteral("case when %1 in (%2, %3) then 's' else 'n' end").arg(x, y, z);
        }
        const bool less = known(a) && known(b) && a.units < b.units;
        v->text = less ? QStringLiteral("s") : QStringLiteral("n");
        return QStringLiteral("case when %1 < %2 then 's' else 'n' end").arg(x, y);
    }

    // v ends as Text, except after LENGTH, which makes it Number or Null. The words contain no
    // quote, so they go into the SQL without escaping.
    QString text(int depth, Value *v) {
        static const char *const words[] = {"a", "Ação", "x y", "", "12", "ÇÃO"};
        v->kind = Value::Text;
        const quint32 pick = depth > 0 ? rng_.bounded(6) : 0;
        if (pick <= 1) {
            v->text = QString::fromUtf8(words[rng_.bounded(6)]);
            // Both spellings of null are used; v keeps an empty text, which render shows as null.
            if (v->text.isEmpty())
                return rng_.bounded(2) ? QStringLiteral("null") : QStringLiteral("''");
            return u'\'' + v->text + u'\'';
        }
        Value a, b;
        const QString x = text(depth - 1, &a);
        // a number given where text is expected is its text
        if (a.kind == Value::Number)
            a.text = numberText(a.units);
        if (pick == 2) {
            v->text = a.text.toUpper();
            return QStringLiteral("upper(%1)").arg(x);
        }
        if (pick == 3) {
            // Positions run from -3 to 3 and lengths from 1 to 3.
            const int from = int(rng_.bounded(7)) - 3, len = 1 + int(rng_.bounded(3));
            const int n = int(a.text.size());
            // Zero counts as 1 and a negative position counts from the end: for "x y" and -2, p is
            // 3 - 2 + 1 = 2 and the result starts at the space. A start outside the text gives
            // null.
            int p = from == 0 ? 1 : from < 0 ? n + from + 1 : from;
            v->text = (p < 1 || p > n) ? QString() : a.text.mid(p - 1, len);
            return QStringLiteral("substr(%1, %2, %3)").arg(x).arg(from).arg(len);
        }
        if (pick == 4) {
            // The length of an empty text is null, not 0.
            v->kind = a.text.isEmpty() ? Value::Null : Value::Number;
            v->units = __int128(a.text.size()) * pow10i(kScale);
            return QStringLiteral("length(%1)").arg(x);
        }
        const QString y = text(depth - 1, &b);
        if (b.kind == Value::Number)
            b.text = numberText(b.units);
        // A null operand adds nothing to a concatenation, which the empty text expresses.
        v->text = a.text + b.text;
        // No parentheses are needed: || is associative, and the other forms wrap their argument in
        // a function call.
        return QStringLiteral("%1 || %2").arg(x, y);
    }

    QString date(Value *v) {
        // Dates start in 2000 and span 12000 days; the offset runs from -400 to 399, so month
        // ends, leap days and year changes are crossed both ways.
        const QDate base = QDate(2000, 1, 1).addDays(rng_.bounded(12000));
        const int days = int(rng_.bounded(800)) - 400;
        const QString d = QStringLiteral("to_date('%1', 'DD/MM/YYYY')")
                              .arg(base.toString(QStringLiteral("dd/MM/yyyy")));
        if (rng_.bounded(2)) {
            v->kind = Value::Date;
            v->date = base.addDays(days);
            return QStringLiteral("%1 + %2").arg(d).arg(days);
        }
        v->kind = Value::Number;
        v->units = __int128(-days) * pow10i(kScale);
        // Both uses of %1 receive the same date, so it cancels out and the difference is -days.
        return QStringLiteral("%1 - (%1 + %2)").arg(d).arg(days);
    }

    QRandomGenerator rng_;
};

// Provides the routines the seeds call. Names and parameter names must agree with those in kSeeds,
// including the named argument p_valor.
std::shared_ptr<sql::Routines> routines() {
    auto r = std::make_shared<sql::Routines>();
    r->addProcedure(QStringLiteral("braxo.pkg_fuzz.registra"), {QStringLiteral("p_valor")},
                    [](sql::CallContext &c, const QVariantList &a) {
                        c.setPackageValue(QStringLiteral("valor"), a.value(0));
                    });
    r->addFunction(QStringLiteral("braxo.pkg_fuzz.valor"), 0,
                   [](sql::CallContext &c, const QVariantList &) {
                       return c.packageValue(QStringLiteral("valor"));
                   });
    r->addTableFunction(QStringLiteral("braxo_fis.pkg_fuzz.linhas"),
                        {QStringLiteral("p_de"), QStringLiteral("p_ate")},
                        {{QStringLiteral("N"), sql::ColumnKind::Number},
                         {QStringLiteral("TEXTO"), sql::ColumnKind::Text}},
                        [](sql::CallContext &, const QVariantList &a) {
                            sql::Routines::Rows rows;
                            const double from = a.value(0).toDouble(), to = a.value(1).toDouble();
                            // The range test comes before the cast, because converting a double
                            // outside the integer's range is undefined; NaN fails both comparisons
                            // and takes the fallback. first is thus at least -9 and last at most
                            // 50, so no call returns more than 60 rows.
                            const qlonglong first = from > -10 && from < 50 ? qlonglong(from) : 0;
                            const qlonglong last = to > -10 && to < 50 ? qlonglong(to) : 50;
                            for (qlonglong i = first; i <= last; ++i)
                                rows.append({i, QStringLiteral("linha %1").arg(i)});
                            return rows;
                        });
    return r;
}

std::unique_ptr<sql::EmbeddedSession> freshDatabase(const QString &file,
                                                    const std::shared_ptr<sql::Routines> &r) {
    // The write-ahead log and shared-memory files belong to the old database and must go with it,
    // or SQLite could find a log beside the new file.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    sql::OpenOptions options;
    options.synchronous = sql::OpenOptions::Sync::Normal;
    options.busyTimeoutMs = 0;
    auto s = sql::openEmbedded(file, r, options);
    // Small enough to be exhausted or overflowed: names of ten characters, narrow numbers and a
    // sequence that ends at 1000. The second row holds nulls so that column expressions meet them.
    const char *ddl[] = {
        "create table braxo_fis.pai (id number(10) primary key, nome varchar2(10) not null, "
        "codigo number(6), valor number(7,2), data date)",
        "create sequence braxo_fis.sq_pai start with 1 maxvalue 1000",
        "insert into braxo_fis.pai values (1, 'Um', 5102, 1.65, sysdate)",
        "insert into braxo_fis.pai values (2, 'dois', null, -0.5, null)",
    };
    for (const char *d : ddl)
        sql::exec(*s, QString::fromUtf8(d));
    return s;
}

// Holds a nowMs() value, which comes from a steady clock and not from the time of day.
std::atomic<qint64> statementStart{0}; // ms since epoch; 0 when idle
// Not atomic itself, so the order matters: main writes it while statementStart is 0 and sets the
// start time afterwards. The watchdog reads it only once a statement has overrun, when main is
// still busy with that statement.
QByteArray current;                    // the statement running (for the watchdog)

// A steady clock, so setting the system time neither trips the watchdog nor changes the length of
// the run.
qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    int seconds = 20;
    // Chosen at random unless --seed is given, and printed at the start and with each finding so
    // that a run can be repeated.
    quint32 seed = quint32(QRandomGenerator::system()->generate());
    bool quiet = false;
    QStringList files;
    const QStringList args = app.arguments().mid(1);
    // An option that lacks its value falls through to the file list, where it is skipped if no
    // such file opens.
    for (qsizetype k = 0; k < args.size(); ++k) {
        if (args[k] == QLatin1String("--seconds") && k + 1 < args.size())
            seconds = args[++k].toInt();
        else if (args[k] == QLatin1String("--seed") && k + 1 < args.size())
            seed = args[++k].toUInt();
        else if (args[k] == QLatin1String("--quiet"))
            quiet = true;
        else
            files << args[k];
    }
    Fuzzer fuzzer(seed);
    for (const char *s : kSeeds)
        fuzzer.seeds << QString::fromUtf8(s);
    // Treats a backslash and the character after it as one unit, so an escaped quote does not end
    // the literal. Adjacent literals are matched one by one: of a statement split over several,
    // only pieces that begin with an SQL verb become seeds.
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression sqlStart(
        QStringLiteral(R"(^\s*(select|insert|update|delete|begin|with|create|alter)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &f : files) {
        QFile in(f);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(in.readAll());
        for (auto it = literal.globalMatch(text); it.hasNext();) {
            QString s = it.next().captured(1);
            // Only \" and \n are decoded; other escapes stay in the seed as written.
            s.replace(QLatin1String("\\\""), QLatin1String("\""))
                .replace(QLatin1String("\\n"), QLatin1String("\n"));
            if (sqlStart.match(s).hasMatch())
                fuzzer.seeds << s;
        }
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fuzz.db"));
    auto r = routines();
    std::unique_ptr<sql::EmbeddedSession> session;

    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            // Read once into a local, since main may reset it to 0 between the test and the
            // subtraction.
            const qint64 started = statementStart;
            if (started && nowMs() - started > 20000) {
                std::fprintf(stderr,
                             "fuzz_engine: statement still running after 20 s (seed %u):\n%s\n",
                             seed, current.constData());
                // Ends the process at once, without destructors or a join: the main thread is
                // stuck in the statement and could not cooperate.
                std::_Exit(1);
            }
        }
    });

    std::printf("fuzz_engine: seed %u, %lld seeds, %d s\n", seed, qlonglong(fuzzer.seeds.size()),
                seconds);
    const qint64 stop = nowMs() + qint64(seconds) * 1000;
    qint64 tried = 0, succeeded = 0, modelled = 0, wrong = 0;
    Model model(seed);
    std::map<int, qint64> errors;
    std::map<int, QString> firstText; // the first message of each code
    while (nowMs() < stop) {
        // The database is rebuilt every 2000 statements, because committed changes pile up and
        // would leave later statements with little to work on.
        if (!session || tried % 2000 == 0)
            session = freshDatabase(file, r);
        // Drawn even when the model's statement replaces it just below, so the fuzzer's sequence
        // advances the same way in both cases.
        QString statement = fuzzer.next();
        QString expected;
        if (fuzzer.bounded(4) == 0) {
            std::tie(statement, expected) = model.next();
            ++modelled;
        }
        // Set before statementStart, so the watchdog never pairs a new start time with the
        // previous text.
        current = statement.toUtf8();
        ++tried;
        statementStart = nowMs();
        try {
            auto st = session->prepare(statement);
            for (const QString &p : st->parameterNames()) {
                static const QVariant values[] = {
                    QVariant(1),
                    QVariant(2.5),
                    QVariant(QStringLiteral("abc")),
                    QVariant(QStringLiteral("10")),
                    QVariant(),
                    QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 0)))};
                // The bound must equal the number of entries in values. The types are mixed
                // without regard to the parameter's use, so conversions and their errors are
                // exercised too.
                st->bind(p, values[fuzzer.bounded(6)]);
            }
            int rows = 0;
            // A null QString marks a statement without a model answer; render spells an SQL null
            // as "<null>", so that case is still checked.
            if (!expected.isNull()) {
                const QString answer =
                    st->next() ? render(st->value(0)) : QStringLiteral("<no row>");
                // Each wrong answer is counted, but only the first 20 are printed.
                if (answer != expected && ++wrong <= 20)
                    std::fprintf(
                        stderr,
                        "fuzz_engine: wrong answer (seed %u): %s\n  gave %s, Oracle gives %s\n",
                        seed, current.constData(), answer.toUtf8().constData(),
                        expected.toUtf8().constData());
            }
            // For a model statement the first row has already been fetched, so this loop sees only
            // what follows it. The cap of 200 rows keeps joins and unions from using up the run.
            while (rows < 200 && st->next()) {
                for (int c = 0; c < st->columnCount(); ++c)
                    (void)st->value(c);
                ++rows;
            }
            ++succeeded;
        } catch (const sql::Error &e) {
            // The model has an answer for each statement it builds, so an engine error here is a
            // wrong answer and not an acceptable outcome.
            if (!expected.isNull() && ++wrong <= 20)
                std::fprintf(
                    stderr, "fuzz_engine: wrong answer (seed %u): %s\n  gave %s, Oracle gives %s\n",
                    seed, current.constData(), e.text().toUtf8().constData(),
                    expected.toUtf8().constData());
            if (++errors[e.code()] == 1)
                firstText[e.code()] = e.text().left(100);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "fuzz_engine: %s escaped the engine (seed %u):\n%s\n", e.what(),
                         seed, current.constData());
            return 1;
        }
        // Marks the engine idle before the rollback, which the watchdog therefore does not time.
        statementStart = 0;
        // Undoes whatever the statement left uncommitted, so that it does not carry over to the
        // next one. The statement object went out of scope with the try block and no longer holds
        // a cursor open.
        if (session->inTransaction())
            session->rollback();
        if (!quiet && tried % 5000 == 0)
            std::printf("  %lld statements\n", tried);
    }
    // The watchdog notices this after its current sleep, so the join can take up to half a second.
    // It has to happen, since destroying a thread that is still joinable ends the program.
    done = true;
    watchdog.join();
    // The difference is the number of engine errors, because any other exception has already left
    // main.
    std::printf("fuzz_engine: %lld statements tried, %lld ran, %lld ended in an engine error, "
                "nothing crashed or hung\n",
                tried, succeeded, tried - succeeded);
    std::printf("fuzz_engine: %lld answers checked against the model, %lld wrong\n", modelled,
                wrong);
    if (!quiet)
        for (const auto &[code, count] : errors)
            std::printf("  %lld x %s\n", count, firstText[code].toUtf8().constData());
    // Engine errors do not affect the status; only wrong answers do at this point.
    return wrong ? 1 : 0;
}
