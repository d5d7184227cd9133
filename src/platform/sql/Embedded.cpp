// The embedded engine: sessions on an SQLite file that run the Oracle
// dialect (see Translator) with Oracle's meaning.
#include "Embedded.h"
#include "Server.h"

#include "Internal.h"
#include "Shapes.h"
#include "Translator.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace sql {

// Opens an SQLite file as a session, turns a statement's text into a Translation and gives it to a
// compiled SQLite statement or to a command that the session carries out itself. Registered
// routines become SQL functions and virtual tables whose callbacks find the session through
// binding objects. Translations, compiled statements and column rules are cached per session and
// must be dropped when DDL or a reread catalogue changes what they rest on. Failures reported by
// SQLite are mapped to numbered Oracle errors. Sequences, temporary table definitions and schema
// names live in ORA$ tables inside the same file.
CallContext::~CallContext() = default;

namespace {
// Registered names are stored in this form, " app.f " as "APP.F", and the lookups below compare
// keys exactly, so a name must be in upper case before it is searched for.
QString upperTrim(const QString &s) {
    return s.trimmed().toUpper();
}
} // namespace

// The name alone is the key: registering it again replaces the earlier entry even when the
// argument count differs. The count is handed to SQLite when a session opens, which then refuses
// calls with another number of arguments.
void Routines::addFunction(const QString &name, int argCount, Function fn) {
    const QString key = upperTrim(name);
    functions_[key] = FunctionEntry{key, argCount, std::move(fn)};
}

// Registers one routine in two forms. The raw form works on UTF-8 bytes and serves text arguments
// in callTextRoutine; the wrapper built here takes the general route for numbers and other values,
// which are first turned into text.
void Routines::addTextFunction(const QString &name, TextFunction text) {
    const QString key = upperTrim(name);
    Function fn = [text](CallContext &, const QVariantList &args) -> QVariant {
        // value(0) gives a null variant for an empty list, so a call without arguments ends in
        // null instead of reading past the list.
        const QVariant &v = args.value(0);
        if (v.isNull())
            return {};
        const QByteArray in = v.toString().toUtf8();
        std::string out;
        // A false return and an empty result both become null, because Oracle does not tell empty
        // text from null. callTextRoutine keeps the same rule, so the two forms agree.
        if (!text(std::string_view(in.constData(), size_t(in.size())), out) || out.empty())
            return {};
        return QString::fromUtf8(out.data(), qsizetype(out.size()));
    };
    // The filled text member is what registerRoutines tests to choose the fast callback; an entry
    // from addFunction leaves it empty.
    functions_[key] = FunctionEntry{key, 1, std::move(fn), text};
}

// Parameter names are put in upper case because a named argument of a call is looked up in this
// list by exact comparison. The list's length is also the largest number of arguments a call may
// pass.
void Routines::addProcedure(const QString &name, const QStringList &params, Procedure fn) {
    const QString key = upperTrim(name);
    QStringList up;
    for (const QString &p : params)
        up << upperTrim(p);
    procedures_[key] = ProcedureEntry{key, up, std::move(fn)};
}

// The parameters later become hidden columns placed after the visible ones, so the order of both
// lists fixes the column numbers that tfBestIndex and tfColumn calculate with.
void Routines::addTableFunction(const QString &name, const QStringList &params,
                                const QList<TableFunctionColumn> &columns, TableFunction fn) {
    const QString key = upperTrim(name);
    QStringList up;
    for (const QString &p : params)
        up << upperTrim(p);
    tableFunctions_[key] = TableFunctionEntry{key, up, columns, std::move(fn)};
}

void Routines::setRoleCheck(RoleCheck check) {
    roleCheck_ = std::move(check);
}

// Collects the part before the first dot of the registered names, without duplicates: "APP.CALC"
// gives "APP". A name without a dot, or one that starts with a dot, gives nothing, since the
// position must be above zero.
QStringList Routines::schemas() const {
    QStringList out;
    auto add = [&](const QString &n) {
        const qsizetype dot = n.indexOf(u'.');
        if (dot > 0 && !out.contains(n.left(dot)))
            out << n.left(dot);
    };
    for (const auto &[k, v] : functions_)
        add(k);
    for (const auto &[k, v] : procedures_)
        add(k);
    for (const auto &[k, v] : tableFunctions_)
        add(k);
    return out;
}

namespace {

using namespace detail;

// Run at every opening, hence IF NOT EXISTS. ORA$SEQUENCES is also the mark by which
// checkOwnDatabase recognises a file of this engine. NEXT_VALUE is the number the next call hands
// out, a null limit means no limit, and the DDL of temporary tables is kept so that other sessions
// can create their own copy.
const char *kCatalogDdl = R"(
CREATE TABLE IF NOT EXISTS "ORA$SEQUENCES" (NAME TEXT PRIMARY KEY, NEXT_VALUE INTEGER NOT NULL, INCREMENT INTEGER NOT NULL, MAX_VALUE INTEGER, MIN_VALUE INTEGER);
CREATE TABLE IF NOT EXISTS "ORA$TEMP_TABLES" (NAME TEXT PRIMARY KEY, DDL TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS "ORA$SCHEMAS" (NAME TEXT PRIMARY KEY);
)";

// Derives kind, size and scale from a declared type: "NUMBER(10, 2)" gives Number, 10 and 2, and
// "VARCHAR2(30)" gives Text, 30 and 0. Without a number in parentheses, size and scale keep what
// the caller put there. A declaration that matches none of the tests below counts as Number.
ColumnKind kindOfDecl(const QString &decl, int *size, int *scale) {
    const QString d = decl.toUpper();
    // "(size)" or "(size, scale)": the first parenthesis that opens a number.
    // Read for every column of every statement, so by hand.
    const qsizetype n = d.size();
    for (qsizetype open = d.indexOf(u'('); open >= 0; open = d.indexOf(u'(', open + 1)) {
        qsizetype k = open + 1;
        while (k < n && d[k].isDigit())
            ++k;
        // No digit directly after this parenthesis, so it holds no size; the search goes on at the
        // next one.
        if (k == open + 1)
            continue;
        *size = QStringView(d).mid(open + 1, k - open - 1).toInt();
        int sc = 0;
        qsizetype m = k;
        while (m < n && d[m].isSpace())
            ++m;
        if (m < n && d[m] == u',') {
            ++m;
            while (m < n && d[m].isSpace())
                ++m;
            // The start is noted before an optional minus sign and the digits are counted after
            // it: "(10,-2)" gives scale -2, while a lone "-" has no digits and leaves the scale at
            // 0.
            const qsizetype from = m;
            if (m < n && d[m] == u'-')
                ++m;
            const qsizetype digits = m;
            while (m < n && d[m].isDigit())
                ++m;
            if (m > digits)
                sc = QStringView(d).mid(from, m - from).toInt();
        }
        *scale = sc;
        break;
    }
    if (d.startsWith(QLatin1String("DATE")) || d.startsWith(QLatin1String("TIMESTAMP")))
        return ColumnKind::DateTime;
    // LONG RAW has to be recognised here, before the text test below, which accepts whatever else
    // starts with LONG.
    if (d.startsWith(QLatin1String("BLOB")) || d.startsWith(QLatin1String("RAW")) ||
        d.startsWith(QLatin1String("LONG RAW")))
        return ColumnKind::Bytes;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) ||
        d.contains(QLatin1String("TEXT")) || d.startsWith(QLatin1String("LONG")))
        return ColumnKind::Text;
    return ColumnKind::Number;
}

class SessionImpl;

// Turns an SQLite failure into the error Oracle would raise.
Error mapError(int rc, const QString &msg, const Translation *tr, sqlite3 *db) {
    // A message that already has Oracle's form keeps its number and text: "ORA-01722: invalid
    // number" becomes error 1722. Errors raised inside callbacks reach SQLite as messages, and
    // this test must come first so that the rules below do not reinterpret them. The dot also
    // matches line breaks, so a text of several lines stays whole.
    static const QRegularExpression ora(QStringLiteral("^ORA-(\\d{5}): (.*)$"),
                                        QRegularExpression::DotMatchesEverythingOption);
    const auto m = ora.match(msg);
    if (m.hasMatch())
        return Error(m.captured(1).toInt(), m.captured(2));
    // The session turns on extended result codes, which carry the primary code in their low byte:
    // 517 (a busy snapshot) masked with 0xff is 5, SQLITE_BUSY.
    const int base = rc & 0xff;
    if (base == SQLITE_BUSY || base == SQLITE_LOCKED)
        return Error(54, QStringLiteral("resource busy and acquire with NOWAIT specified or "
                                        "timeout expired"));
    auto after = [&](const char *prefix) { return msg.mid(int(std::strlen(prefix))).trimmed(); };
    // Quotes the parts of a dotted name one by one, as Oracle prints them: app.emp.name becomes
    // "APP"."EMP"."NAME".
    auto oraName = [](const QString &qualified) {
        QStringList parts = qualified.split(u'.');
        for (QString &p : parts)
            p = u'"' + p.toUpper() + u'"';
        return parts.join(u'.');
    };
    // SQLite reports these failures with the general code SQLITE_ERROR, so only the wording tells
    // them apart. The tests follow the English messages of SQLite and depend on their exact
    // beginnings.
    if (msg.startsWith(QLatin1String("no such table")) ||
        msg.startsWith(QLatin1String("no such view")))
        return Error(942, QStringLiteral("table or view does not exist"));
    if (msg.startsWith(QLatin1String("no such column:")))
        return Error(
            904,
            QStringLiteral("\"%1\": invalid identifier").arg(after("no such column:").toUpper()));
    if (msg.contains(QLatin1String(" has no column named ")))
        return Error(904,
                     QStringLiteral("\"%1\": invalid identifier")
                         .arg(msg.section(QLatin1String(" has no column named "), 1).toUpper()));
    if (msg.startsWith(QLatin1String("no such function:")))
        return Error(
            904,
            QStringLiteral("\"%1\": invalid identifier").arg(after("no such function:").toUpper()));
    if (msg.startsWith(QLatin1String("wrong number of arguments")))
        return Error(909, QStringLiteral("invalid number of arguments"));
    if (msg.startsWith(QLatin1String("ambiguous column name")))
        return Error(918, QStringLiteral("column ambiguously defined"));
    // A row of a different width than the columns it fills (an INSERT's
    // query is read through a named subquery, hence the "table ... has").
    static const QRegularExpression width(QStringLiteral("(\\d+) values for (\\d+) columns$"));
    // "2 values for 3 columns" gives 947 and "4 values for 3 columns" gives 913. The two numbers
    // can't be equal in a failure, so one comparison is enough.
    if (const auto w = width.match(msg); w.hasMatch())
        return w.captured(1).toInt() < w.captured(2).toInt()
                   ? Error(947, QStringLiteral("not enough values"))
                   : Error(913, QStringLiteral("too many values"));
    if (msg.startsWith(QLatin1String("UNIQUE constraint failed:")))
        return Error(1, QStringLiteral("unique constraint (%1) violated")
                            .arg(after("UNIQUE constraint failed:").toUpper()));
    if (msg.startsWith(QLatin1String("NOT NULL constraint failed:"))) {
        const QString what = after("NOT NULL constraint failed:");
        // SQLite uses one message for both cases; the kind of the translated statement decides.
        // Without a translation the failure is reported as an insert.
        if (tr && tr->kind == Kind::Update)
            return Error(1407, QStringLiteral("cannot update (%1) to NULL").arg(oraName(what)));
        return Error(1400, QStringLiteral("cannot insert NULL into (%1)").arg(oraName(what)));
    }
    if (msg.startsWith(QLatin1String("FOREIGN KEY constraint failed"))) {
        // SQLite does not say which side of the key failed. An insert can only lack its parent and
        // a delete can only leave children behind; an update may do either, so the table's own
        // foreign keys are looked up.
        bool child = tr && tr->kind == Kind::Insert;
        if (tr && tr->kind == Kind::Update && db) {
            // An update breaks a parent key when the table references none.
            sqlite3_stmt *st = nullptr;
            const QByteArray q =
                QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(tr->target).toUtf8();
            // One row is enough to know that the table references another. The query replaces the
            // connection's last error, which does no harm because the message was copied into msg
            // before mapError was called.
            if (sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr) == SQLITE_OK)
                child = sqlite3_step(st) == SQLITE_ROW;
            sqlite3_finalize(st);
        }
        // SQLite names no constraint in this message, so the statement's target table stands in
        // the place of the constraint's name.
        const QString target = tr ? tr->target : QString();
        if (child)
            return Error(2291, QStringLiteral("integrity constraint (%1) violated - parent key "
                                              "not found")
                                   .arg(target));
        return Error(
            2292,
            QStringLiteral("integrity constraint (%1) violated - child record found").arg(target));
    }
    // Column rules carry their Oracle error in the constraint's name. "ORA12899:APP.EMP.NAME:30"
    // splits at the colons into the code, the column and the limit, and gives error 12899 for
    // "APP"."EMP"."NAME" with maximum 30. widenColumns rewrites names of this form, so the two
    // must stay in step. Other names end as error 2290.
    if (msg.startsWith(QLatin1String("CHECK constraint failed:"))) {
        const QString name = after("CHECK constraint failed:");
        const QStringList parts = name.split(u':');
        if (parts.size() >= 2) {
            const QString where = oraName(parts[1]);
            if (parts[0] == QLatin1String("ORA12899"))
                return Error(12899, QStringLiteral("value too large for column %1 (maximum: %2)")
                                        .arg(where, parts.value(2)));
            if (parts[0] == QLatin1String("ORA01438"))
                return Error(1438, QStringLiteral("value larger than specified precision "
                                                  "allowed for this column"));
            if (parts[0] == QLatin1String("ORA01722"))
                return Error(1722, QStringLiteral("invalid number"));
            if (parts[0] == QLatin1String("ORA01861"))
                return Error(1861, QStringLiteral("literal does not match format string"));
        }
        return Error(2290, QStringLiteral("check constraint (%1) violated").arg(name.toUpper()));
    }
    if (msg.startsWith(QLatin1String("row value misused")) ||
        msg.startsWith(QLatin1String("sub-select returns")))
        return Error(907, QStringLiteral("missing right parenthesis (%1)").arg(msg));
    // These are limits on the statement, not on a value. They must be tested before SQLITE_TOOBIG,
    // because SQLite gives that same code to a statement that is too long.
    if (msg.startsWith(QLatin1String("Expression tree is too large")) ||
        msg.startsWith(QLatin1String("statement too long")) ||
        msg.startsWith(QLatin1String("parser stack overflow")) ||
        msg.startsWith(QLatin1String("too many")))
        return Error(6550, QStringLiteral("line 1: PLS-00123: program too large (%1)").arg(msg));
    if (base == SQLITE_TOOBIG || msg.startsWith(QLatin1String("string or blob too big")))
        return Error(1489, QStringLiteral("result of string concatenation is too long"));
    if (base == SQLITE_READONLY)
        return Error(16000, QStringLiteral("database open for read-only access"));
    if (base == SQLITE_NOMEM)
        return Error(4030, QStringLiteral("out of process memory"));
    // The file itself: each failure with its own error, never an internal one.
    if (base == SQLITE_FULL)
        return Error(1653, QStringLiteral("unable to extend table: database or disk is full"));
    // The full code is needed here, not the primary one, to tell a failed read from the rest.
    // Other I/O failures, such as those of a sync, are reported as writes.
    if (base == SQLITE_IOERR)
        return (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ)
                   ? Error(1115, QStringLiteral("IO error reading block from file (%1)").arg(msg))
                   : Error(1114, QStringLiteral("IO error writing block to file (%1)").arg(msg));
    if (base == SQLITE_CORRUPT || base == SQLITE_NOTADB)
        return Error(1578, QStringLiteral("ORACLE data block corrupted (%1)").arg(msg));
    if (msg.contains(QLatin1String("already exists")))
        return Error(955, QStringLiteral("name is already used by an existing object"));
    if (msg.contains(QLatin1String("syntax error")) ||
        msg.contains(QLatin1String("incomplete input")))
        return Error(900, QStringLiteral("invalid SQL statement (%1)").arg(msg));
    // The last resort keeps SQLite's own message as the argument, so an unmapped failure can still
    // be traced.
    return Error(600, QStringLiteral("internal error code, arguments: [%1]").arg(msg));
}

// The name Oracle gives a column without an alias: the expression in upper
// case, routines without the quotes and empty parentheses the engine adds.
QString oracleColumnName(const QString &sqliteName) {
    // The generated sequence calls are recognised by their internal function names, before the
    // quotes are removed, and shown as the pseudocolumn the statement asked for.
    if (sqliteName.startsWith(QLatin1String("\"__ora_nextval\"(")))
        return QStringLiteral("NEXTVAL");
    if (sqliteName.startsWith(QLatin1String("\"__ora_currval\"(")))
        return QStringLiteral("CURRVAL");
    QString n = sqliteName;
    // Only a quoted name at the very start loses its quotes: "APP.TODAY"() becomes APP.TODAY()
    // here and APP.TODAY after the next step, and "APP.F"(x) becomes APP.F(X).
    if (n.startsWith(u'"')) {
        const qsizetype close = n.indexOf(u'"', 1);
        if (close > 0)
            n = n.mid(1, close - 1) + n.mid(close + 1);
    }
    if (n.endsWith(QLatin1String("()")))
        n.chop(2);
    return n.toUpper();
}

// ---- table functions as eponymous virtual tables -----------------------------

struct TableFunctionBinding {
    // Given to SQLite as a plain pointer with no destructor. The session owns the binding in
    // tableBindings_, and entry points into the routine set that the session keeps alive.
    SessionImpl *session;
    const Routines::TableFunctionEntry *entry;
};

struct TfVtab {
    // Must stay the first member: SQLite hands back a pointer to it, and the callbacks cast that
    // pointer to the whole structure.
    sqlite3_vtab base;
    TableFunctionBinding *binding;
};

struct TfCursor {
    // First member for the same reason as in TfVtab. The cursor holds the complete result of one
    // call, fetched by tfFilter, and row is the position in it.
    sqlite3_vtab_cursor base;
    Routines::Rows rows;
    // Kept after the call because a query can also read the hidden parameter columns, which
    // tfColumn answers from here.
    QVariantList args;
    qsizetype row = 0;
};

// The inverse of kindOfDecl: reading one of these names back gives the same kind, so the columns
// of a table function are typed like those of a stored table.
const char *declType(ColumnKind k) {
    switch (k) {
    case ColumnKind::Number:
        return "NUMBER";
    case ColumnKind::DateTime:
        return "DATE";
    case ColumnKind::Bytes:
        return "BLOB";
    case ColumnKind::Text:
        break;
    }
    return "VARCHAR2(4000)";
}

// Describes the function to SQLite as a table. A function with column A and parameter P is
// declared as x("A" NUMBER,"P" HIDDEN); SQLite turns the arguments of a call into equality
// conditions on the hidden columns. Exceptions end here, since they must not pass through SQLite's
// C code.
int tfConnect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out,
              char **) noexcept {
    try {
        auto *b = static_cast<TableFunctionBinding *>(aux);
        QStringList cols;
        for (const auto &c : b->entry->columns)
            cols << QStringLiteral("\"%1\" %2").arg(c.name, QLatin1String(declType(c.kind)));
        for (const QString &p : b->entry->params)
            cols << QStringLiteral("\"%1\" HIDDEN").arg(p);
        const QByteArray ddl = QStringLiteral("CREATE TABLE x(%1)").arg(cols.join(u',')).toUtf8();
        const int rc = sqlite3_declare_vtab(db, ddl.constData());
        if (rc != SQLITE_OK)
            return rc;
        auto *v = new TfVtab{};
        v->binding = b;
        *out = &v->base;
        return SQLITE_OK;
    } catch (...) {
        return SQLITE_NOMEM;
    }
}

int tfDisconnect(sqlite3_vtab *v) {
    delete reinterpret_cast<TfVtab *>(v);
    return SQLITE_OK;
}

// Tells SQLite which arguments a call supplies. Bit p of the mask stands for parameter p. With two
// visible columns and three parameters, conditions on columns 2 and 4 are parameters 0 and 2: the
// mask is 5, and their values arrive in tfFilter as argv[0] and argv[1].
int tfBestIndex(sqlite3_vtab *vt, sqlite3_index_info *info) {
    auto *v = reinterpret_cast<TfVtab *>(vt);
    const int ncols = int(v->binding->entry->columns.size());
    const int nparams = int(v->binding->entry->params.size());
    int mask = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        const int p = c.iColumn - ncols;
        if (p < 0 || p >= nparams)
            continue;
        // An argument that is not yet known in this join order makes the plan impossible.
        // SQLITE_CONSTRAINT makes the planner try another one, in which the table that supplies
        // the argument is read first. A comparison other than equality is no argument and is
        // refused the same way.
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            return SQLITE_CONSTRAINT;
        mask |= 1 << p;
    }
    // Arguments go to xFilter in parameter order.
    int next = 1;
    for (int p = 0; p < nparams; ++p) {
        if (!(mask & (1 << p)))
            continue;
        for (int i = 0; i < info->nConstraint; ++i) {
            const auto &c = info->aConstraint[i];
            if (c.iColumn - ncols == p && c.usable && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
                info->aConstraintUsage[i].argvIndex = next++;
                // SQLite need not test the condition again, since the value has been used as the
                // argument. A second equality on the same parameter is not reached because of the
                // break, and SQLite still checks it itself.
                info->aConstraintUsage[i].omit = 1;
                break;
            }
        }
    }
    // The mask travels to tfFilter as its second argument. Cost and row count are fixed guesses
    // for the planner, because the size of a result is unknown before the call.
    info->idxNum = mask;
    info->estimatedCost = 10;
    info->estimatedRows = 100;
    return SQLITE_OK;
}

// Memory failure is returned as a code instead of thrown, as the caller is C code. SQLite sets the
// cursor's link to its table after this returns.
int tfOpen(sqlite3_vtab *, sqlite3_vtab_cursor **out) noexcept {
    auto *c = new (std::nothrow) TfCursor{};
    if (!c)
        return SQLITE_NOMEM;
    *out = &c->base;
    return SQLITE_OK;
}

int tfClose(sqlite3_vtab_cursor *c) {
    delete reinterpret_cast<TfCursor *>(c);
    return SQLITE_OK;
}

// Declared ahead because its body passes the session to the routine and so needs the complete
// SessionImpl.
int tfFilter(sqlite3_vtab_cursor *cur, int mask, const char *, int argc,
             sqlite3_value **argv) noexcept;

int tfNext(sqlite3_vtab_cursor *cur) {
    ++reinterpret_cast<TfCursor *>(cur)->row;
    return SQLITE_OK;
}

int tfEof(sqlite3_vtab_cursor *cur) {
    auto *c = reinterpret_cast<TfCursor *>(cur);
    // An empty result has size 0 and row 0, so it is at its end at once and tfColumn is not asked
    // for a row that does not exist.
    return c->row >= c->rows.size();
}

int tfColumn(sqlite3_vtab_cursor *cur, sqlite3_context *ctx, int col) noexcept {
    auto *c = reinterpret_cast<TfCursor *>(cur);
    auto *v = reinterpret_cast<TfVtab *>(cur->pVtab);
    try {
        // Column numbers from the visible count upwards are the parameters: with two visible
        // columns, column 3 is args[1]. value() gives null for a row shorter than the declared
        // columns.
        const int ncols = int(v->binding->entry->columns.size());
        if (col >= ncols)
            setResult(ctx, c->args.value(col - ncols));
        else
            setResult(ctx, c->rows[c->row].value(col));
    } catch (...) {
        sqlite3_result_error_nomem(ctx);
    }
    return SQLITE_OK;
}

int tfRowid(sqlite3_vtab_cursor *cur, sqlite3_int64 *rowid) {
    *rowid = reinterpret_cast<TfCursor *>(cur)->row + 1;
    return SQLITE_OK;
}

sqlite3_module makeTfModule() {
    sqlite3_module m{};
    m.iVersion = 0;
    m.xCreate = nullptr; // eponymous only
    m.xConnect = tfConnect;
    m.xBestIndex = tfBestIndex;
    m.xDisconnect = tfDisconnect;
    m.xDestroy = tfDisconnect;
    m.xOpen = tfOpen;
    m.xClose = tfClose;
    m.xFilter = tfFilter;
    m.xNext = tfNext;
    m.xEof = tfEof;
    m.xColumn = tfColumn;
    m.xRowid = tfRowid;
    return m;
}

// SQLite keeps this pointer and makes no copy, so the module must outlive the connections. One
// module serves the table functions of a session; the binding says which one is meant.
const sqlite3_module kTfModule = makeTfModule();

// The user data of one SQL function. Like the table binding, it is owned by the session and refers
// to an entry of its routine set.
struct FunctionBinding {
    SessionImpl *session;
    const Routines::FunctionEntry *entry;
    std::string result = {}; // a text function's result, its memory kept between calls
};

void callRoutine(sqlite3_context *ctx, int argc, sqlite3_value **argv) noexcept;
void callTextRoutine(sqlite3_context *ctx, int argc, sqlite3_value **argv) noexcept;

// ---- the session ---------------------------------------------------------------

class SqlStatement;

// One object in four roles: the session its callers use, the context that routines receive, the
// state behind the Oracle functions (clock, sequences, number format) and the name catalogue that
// the translator asks about tables, columns and schemas.
class SessionImpl final : public EmbeddedSession,
                          public CallContext,
                          public SessionCore,
                          public NameCatalog {
public:
    SessionImpl(const QString &file, std::shared_ptr<const Routines> routines,
                const OpenOptions &opt)
        : file_(file)
        , routines_(routines ? std::move(routines) : std::make_shared<Routines>()) {
        // The order of the steps below matters. The file is checked before the first write, the
        // catalogue tables exist before they are upgraded, and functions are registered before
        // loadCatalog runs the stored definitions of temporary tables.
        const QByteArray path = file.toUtf8();
        // NOMUTEX turns off SQLite's own locking of the connection, so a session and its
        // statements must not be used by two threads at the same time.
        const int flags =
            SQLITE_OPEN_READWRITE | (opt.create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        // SQLite can hand out a connection even when opening fails. The message has to be read
        // from it before it is closed.
        if (sqlite3_open_v2(path.constData(), &db_, flags, nullptr) != SQLITE_OK) {
            const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
            sqlite3_close(db_);
            db_ = nullptr;
            throw Error(12154, QStringLiteral("TNS:could not resolve the connect identifier "
                                              "specified (%1: %2)")
                                   .arg(file, msg));
        }
        setBusyTimeout(opt.busyTimeoutMs);
        // mapError needs the extended codes to tell read failures from write failures. Code that
        // compares a result with a primary code must mask it with 0xff.
        sqlite3_extended_result_codes(db_, 1);
        // Without these two settings SQLite would take an unknown name in double quotes as a text
        // constant. Switched off, it fails as an unknown column and is reported as an invalid
        // identifier.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // Bounds on what one statement may build or nest.
        sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, 64 * 1024 * 1024);
        // A statement of kMaxStatementLength characters still fits once
        // translated (names quoted, operators turned into calls).
        sqlite3_limit(db_, SQLITE_LIMIT_SQL_LENGTH, 16 * 1024 * 1024);
        sqlite3_limit(db_, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 4000);
        sqlite3_limit(db_, SQLITE_LIMIT_FUNCTION_ARG, 255);
        try {
            // Must precede the change to WAL, which is stored in the file: a foreign database
            // would otherwise be altered before it is refused.
            checkOwnDatabase(opt.create);
            run("PRAGMA journal_mode=WAL");
            run("PRAGMA foreign_keys=ON");
            // SQLite's LIKE ignores the case of ASCII letters by default, while Oracle's does not.
            run("PRAGMA case_sensitive_like=ON");
            run(opt.synchronous == OpenOptions::Sync::Full ? "PRAGMA synchronous=FULL"
                                                           : "PRAGMA synchronous=NORMAL");
            runScript(kCatalogDdl);
            upgradeCatalog();
            upgradeNumberRules();
            // DUAL is a temporary table, so each session has its own and the file is not touched.
            run("CREATE TEMP TABLE DUAL (DUMMY VARCHAR2(1))");
            run("INSERT INTO temp.DUAL VALUES ('X')");
            registerOracleFunctions(db_, this);
            // The collation receives the address of textSort_ and reads it at every comparison. A
            // later change of NLS_SORT therefore takes effect without registering the collation
            // again.
            registerLinguisticSort(db_, &textSort_);
            registerRoutines();
            loadCatalog();
        } catch (...) {
            // The destructor does not run when a constructor throws, so the connection is closed
            // here.
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw;
        }
    }

    ~SessionImpl() override {
        *alive_ = false;
        // The statements kept idle are finalized while the connection is still open. Those still
        // held by callers see the cleared alive flag; sqlite3_close_v2 lets the connection linger
        // until they too are finalized.
        forgetPreparedStatements();
        if (db_)
            sqlite3_close_v2(db_);
    }

    // Session
    std::unique_ptr<Statement> prepare(const QString &text) override;
    // IMMEDIATE takes the write lock at once, so a conflict with another session shows here and
    // not at the first write. Inside a transaction the call does nothing.
    void begin() override {
        if (!inTransaction())
            run("BEGIN IMMEDIATE");
    }
    void commit() override {
        if (inTransaction())
            run("COMMIT");
    }
    void rollback() override {
        if (inTransaction())
            run("ROLLBACK");
    }
    // Asks SQLite instead of keeping a flag, because some failures make SQLite roll the
    // transaction back on its own.
    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

    // EmbeddedSession
    void setClockOffset(qint64 seconds) override { clockOffset_ = seconds; }
    qint64 clockOffset() const override { return clockOffset_; }
    QString fileName() const override { return file_; }
    void setBusyTimeout(int milliseconds) override {
        busyTimeoutMs_ = milliseconds;
        sqlite3_busy_timeout(db_, milliseconds);
    }
    int busyTimeout() const override { return busyTimeoutMs_; }

    // CallContext
    Session &session() override { return *this; }
    // Names are put in upper case on both reading and writing, so their case does not matter; a
    // name not set gives a null variant.
    QVariant packageValue(const QString &name) const override {
        return package_.value(name.toUpper());
    }
    void setPackageValue(const QString &name, const QVariant &value) override {
        package_.insert(name.toUpper(), value);
    }
    QDateTime serverNow() const override { return now(); }

    // SessionCore
    QDateTime now() const override {
        // The offset is added first and the milliseconds are then cut, because an Oracle DATE
        // holds whole seconds: 10:15:30.750 with an offset of 60 gives 10:16:30.
        QDateTime t = QDateTime::currentDateTime().addSecs(clockOffset_);
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
        return t;
    }
    // Draws and advances in one UPDATE, so two sessions cannot get the same number. With
    // NEXT_VALUE 10 and INCREMENT 5 the row is set to 15 and RETURNING, which sees the new value,
    // gives 15 - 5 = 10. With MAX_VALUE 12 the next call finds 15 above the limit, changes no row
    // and ends in error 8004.
    qint64 nextVal(const QString &seq) override {
        const QString name = seq.toUpper();
        sqlite3_stmt *st = nullptr;
        // Advances only within the sequence's limits.
        const char *q = "UPDATE \"ORA$SEQUENCES\" SET NEXT_VALUE = NEXT_VALUE + INCREMENT "
                        "WHERE NAME = ?1 AND (MAX_VALUE IS NULL OR NEXT_VALUE <= MAX_VALUE) "
                        "AND (MIN_VALUE IS NULL OR NEXT_VALUE >= MIN_VALUE) "
                        "RETURNING NEXT_VALUE - INCREMENT";
        check(sqlite3_prepare_v2(db_, q, -1, &st, nullptr));
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        qint64 v = 0;
        const bool found = rc == SQLITE_ROW;
        if (found)
            v = sqlite3_column_int64(st, 0);
        // RETURNING delivers its row before the statement is finished. It has to be stepped on to
        // SQLITE_DONE, and a failure to commit shows only there.
        const int done = found ? sqlite3_step(st) : rc;
        const QString err = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        if (done != SQLITE_DONE)
            throw mapError(done, err, nullptr, nullptr);
        // No row means either that the sequence is used up or that it does not exist; a second
        // query tells which error applies.
        if (!found) {
            sqlite3_stmt *ex = nullptr;
            check(sqlite3_prepare_v2(db_, "SELECT 1 FROM \"ORA$SEQUENCES\" WHERE NAME = ?1", -1,
                                     &ex, nullptr));
            sqlite3_bind_text(ex, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            const bool exists = sqlite3_step(ex) == SQLITE_ROW;
            sqlite3_finalize(ex);
            if (exists)
                throw Error(8004, QStringLiteral("sequence %1.NEXTVAL exceeds MAXVALUE and cannot "
                                                 "be instantiated")
                                      .arg(name));
            throw Error(2289, QStringLiteral("sequence does not exist"));
        }
        // Reached only after a successful draw, so CURRVAL keeps the last number this session
        // really received.
        currVals_[name] = v;
        return v;
    }
    // Gives one number per row however often the row mentions the sequence. ref identifies the
    // mention, and meeting one again means that a new row has begun. With mentions 0 and 1, the
    // calls 0, 1, 0 give for example 7, 7, 8.
    qint64 rowSequenceValue(const QString &seq, qint64 statement, int ref) override {
        RowSequence &r = rowSequences_[qMakePair(statement, seq.toUpper())];
        if (r.seen.isEmpty() || r.seen.contains(ref)) {
            r.value = nextVal(seq);
            r.seen.clear();
        }
        r.seen.insert(ref);
        return r.value;
    }
    // A statement that starts again begins with a new row.
    void forgetRowSequences(qint64 statement) {
        for (auto it = rowSequences_.begin(); it != rowSequences_.end();)
            it = it.key().first == statement ? rowSequences_.erase(it) : std::next(it);
    }
    // Known only after this session has drawn a number itself; what other sessions draw does not
    // count, as in Oracle.
    qint64 currVal(const QString &seq) override {
        const auto it = currVals_.constFind(seq.toUpper());
        if (it == currVals_.constEnd())
            throw Error(8002, QStringLiteral("sequence %1.CURRVAL is not yet defined in this "
                                             "session")
                                  .arg(seq.toUpper()));
        return it.value();
    }

    // A value in SQL holds 4000 bytes, while an expression evaluated for a block may build the
    // longer PL/SQL text. BlockExpression switches between the two.
    int textLimit() const override { return inBlockExpression_ ? 32767 : 4000; }
    QString dateLanguage() const override { return dateLanguage_; }
    QString numericCharacters() const override { return numericCharacters_; }
    ColumnRule columnRule(const QString &table, const QString &column) override {
        const auto *rule = findColumnRule(table, column);
        return rule ? *rule : ColumnRule{};
    }
    // The rule of a table's column ("#n": the n-th column); null when the
    // table or the column is unknown.
    const ColumnRule *findColumnRule(const QString &table, const QString &column) const {
        // The rules of a table are read once and then cached, an unknown table as an empty list.
        // The returned pointer leads into columnRules_, so it must not be kept across runDdl or
        // loadCatalog, which clear that cache.
        auto it = columnRules_.find(table);
        if (it == columnRules_.end()) {
            QList<QPair<QString, ColumnRule>> cols;
            sqlite3_stmt *st = nullptr;
            const QByteArray t = table.toUtf8();
            if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, &st,
                                   nullptr) == SQLITE_OK) {
                sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const QString name = QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                    const QString type = QString::fromUtf8(reinterpret_cast<const char *>(
                                                               sqlite3_column_text(st, 1)))
                                             .toUpper();
                    ColumnRule r;
                    static const QRegularExpression number(
                        QStringLiteral("^(NUMBER|NUMERIC|DECIMAL|INTEGER|INT|SMALLINT|FLOAT)\\s*(?:"
                                       "\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\))?$"));
                    // NUMBER(10,2) is scaled with scale 2, and NUMBER(5) is scaled with scale 0,
                    // since the missing group reads as 0. Plain NUMBER and FLOAT, with or without
                    // a size, are numbers without a scale, so their decimals are not bound to a
                    // rule. INTEGER and its relatives are scaled and keep the default scale.
                    const auto m = number.match(type);
                    if (m.hasMatch()) {
                        r.number = true;
                        const QString base = m.captured(1);
                        if (base == QLatin1String("INTEGER") || base == QLatin1String("INT") ||
                            base == QLatin1String("SMALLINT")) {
                            r.scaled = true;
                        } else if (base != QLatin1String("FLOAT") && !m.captured(2).isEmpty()) {
                            r.scaled = true;
                            r.scale = m.captured(3).toInt();
                        }
                    }
                    cols.append({name, r});
                }
            }
            sqlite3_finalize(st);
            it = columnRules_.insert(table, cols);
        }
        const auto &cols = it.value();
        if (column.startsWith(u'#')) {
            // "#2" gives index 1. Text after the sign that is no number reads as 0, gives -1 and
            // ends in null like a position past the last column.
            const int k = column.mid(1).toInt() - 1;
            return k >= 0 && k < cols.size() ? &cols[k].second : nullptr;
        }
        for (const auto &c : cols)
            if (c.first.compare(column, Qt::CaseInsensitive) == 0)
                return &c.second;
        return nullptr;
    }

    // Handles ALTER SESSION settings. The name is compared as it comes and must be in upper case;
    // names not listed here are accepted without effect. A refused value throws before anything is
    // changed.
    void setSessionParameter(const QString &name, const QString &value) {
        const QString v = value.trimmed().toUpper();
        if (name == QLatin1String("NLS_DATE_LANGUAGE") || name == QLatin1String("NLS_LANGUAGE")) {
            if (v == QLatin1String("AMERICAN") || v == QLatin1String("ENGLISH"))
                dateLanguage_ = QStringLiteral("ENGLISH");
            else if (v.contains(QLatin1String("PORTUGUESE")))
                dateLanguage_ = QStringLiteral("PORTUGUESE");
            else if (v.contains(QLatin1String("SPANISH")))
                dateLanguage_ = QStringLiteral("SPANISH");
            else
                throw Error(12705, QStringLiteral("Cannot access NLS data files or invalid "
                                                  "environment specified"));
            // The language names its default sort, as in Oracle.
            if (name == QLatin1String("NLS_LANGUAGE"))
                setTextSort(dateLanguage_ == QLatin1String("ENGLISH") ? kSortBinary
                                                                      : sortOfName(dateLanguage_));
        } else if (name == QLatin1String("NLS_SORT")) {
            const int sort = sortOfName(v);
            // The sort is checked before it is stored, so an unknown name leaves the current order
            // in force.
            if (sort < 0)
                throw Error(12705, QStringLiteral("Cannot access NLS data files or invalid "
                                                  "environment specified"));
            setTextSort(sort);
        } else if (name == QLatin1String("NLS_NUMERIC_CHARACTERS")) {
            // Reads value and not the trimmed v, because a space may be one of the two characters.
            // The first is the decimal sign and the second the group separator; they must differ,
            // and neither may be a digit. A sign in the first place is refused as well.
            if (value.size() != 2 || value[0] == value[1] || value[0].isDigit() ||
                value[1].isDigit() || value[0] == u'+' || value[0] == u'-')
                throw Error(12705, QStringLiteral("Cannot access NLS data files or invalid "
                                                  "environment specified"));
            numericCharacters_ = value;
        }
    }

    // While set, functions may build the texts of PL/SQL (32,767 bytes).
    struct BlockExpression {
        // Remembers the earlier state and restores it in the destructor, so that nested
        // evaluations and exceptions leave the outer limit as it was.
        explicit BlockExpression(SessionImpl &s)
            : s_(s)
            , was_(s.inBlockExpression_) {
            s_.inBlockExpression_ = true;
        }
        ~BlockExpression() { s_.inBlockExpression_ = was_; }
        SessionImpl &s_;
        bool was_;
    };

    // NameCatalog
    bool isSchema(const QString &n) const override { return schemas_.contains(n); }
    // Expects an upper-case name. Procedures are left out on purpose: a block's call uses this to
    // tell a function called as a procedure from an unknown name.
    bool isFunction(const QString &n) const override {
        return routines_->functions().count(n) || routines_->tableFunctions().count(n);
    }
    int columnCount(const QString &table) const override {
        sqlite3_stmt *st = nullptr;
        int n = -1;
        const QByteArray t = table.toUtf8();
        if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM pragma_table_info(?1)", -1, &st,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                n = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
        // The count over an unknown table is 0 and not an error, so both that and a failed query
        // become -1.
        return n > 0 ? n : -1;
    }

    StoreRule storeRule(const QString &table, const QString &column) const override {
        StoreRule r;
        // A column that is not found keeps the default rule, and one that is not numeric is stored
        // as it is.
        if (const auto *rule = findColumnRule(table, column)) {
            r.kind = rule->number ? StoreRule::Number : StoreRule::AsIs;
            r.scaled = rule->scaled;
            r.scale = rule->scale;
        }
        return r;
    }

    bool sortsTextAsBytes() const override { return textSort_ == kSortBinary; }
    // Translations of ORDER BY depend on the sort (a binary one needs no
    // collation of its own).
    void setTextSort(int sort) {
        // Compiled statements may stay, because they are looked up by their translated text: a
        // translation that comes out differently under the new sort simply finds other ones.
        if (sort != textSort_)
            forgetTranslations();
        textSort_ = sort;
    }
    bool isNotNullNumber(const QString &table, const QString &column) const override {
        sqlite3_stmt *st = nullptr;
        bool yes = false;
        const QByteArray t = table.toUtf8(), c = column.toUtf8();
        if (sqlite3_prepare_v2(db_,
                               "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2 AND "
                               "\"notnull\" AND (upper(type) LIKE 'NUMBER%' OR "
                               "upper(type) LIKE 'INTEGER%')",
                               -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, c.constData(), int(c.size()), SQLITE_TRANSIENT);
            yes = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        return yes;
    }

    sqlite3 *db() const { return db_; }
    const Routines &routines() const { return *routines_; }

    // Accepts DONE and ROW besides OK, so the result of a step can be passed as well as that of a
    // prepare.
    void check(int rc, const Translation *tr = nullptr) const {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw mapError(rc, QString::fromUtf8(sqlite3_errmsg(db_)), tr, db_);
    }
    void run(const char *sqlText, const Translation *tr = nullptr) {
        runText(QString::fromUtf8(sqlText), tr);
    }
    void runText(const QString &sqlText, const Translation *tr = nullptr) {
        sqlite3_stmt *st = nullptr;
        const QByteArray u = sqlText.toUtf8();
        check(sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &st, nullptr), tr);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        // The message is copied before the statement is finalized, as later calls on the
        // connection may replace it.
        const QString err = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw mapError(rc, err, tr, db_);
    }
    void runScript(const char *script) {
        char *err = nullptr;
        if (sqlite3_exec(db_, script, nullptr, nullptr, &err) != SQLITE_OK) {
            // SQLite allocates this message, so it is copied and freed before the throw.
            const QString msg = QString::fromUtf8(err);
            sqlite3_free(err);
            throw mapError(SQLITE_ERROR, msg, nullptr, nullptr);
        }
    }

    // Refuses, before any write, a file that is not one of this engine's
    // databases: bytes that are no SQLite file, another program's tables, or
    // an existing empty file when the caller did not ask to create one.
    void checkOwnDatabase(bool create) {
        sqlite3_stmt *st = nullptr;
        // SQLite opens a file lazily, so this query is what first reads it and finds out whether
        // it is a database at all.
        int rc = sqlite3_prepare_v2(
            db_,
            "SELECT count(*), sum(name = 'ORA$SEQUENCES') FROM sqlite_master WHERE type = 'table'",
            -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        // The aggregate returns one row even for a file without tables: the count is 0 and the sum
        // is null, which reads as 0. Such a file passes only when the caller asked to create one.
        // With the catalogue table present the file is accepted whatever else it holds.
        const qint64 tables = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        const bool catalogue = rc == SQLITE_ROW && sqlite3_column_int64(st, 1) > 0;
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        const auto refuse = [&](const QString &why) {
            return Error(1157,
                         QStringLiteral("cannot identify/lock data file %1 - %2").arg(file_, why));
        };
        if ((rc & 0xff) == SQLITE_NOTADB)
            throw refuse(QStringLiteral("file is not a database"));
        if (rc != SQLITE_ROW)
            throw mapError(rc, msg, nullptr, nullptr);
        if (catalogue)
            return;
        if (tables > 0)
            throw refuse(QStringLiteral("the file holds another program's tables"));
        if (!create)
            throw refuse(QStringLiteral("the file holds no database"));
    }

    // Catalogues written by earlier versions lack the sequence limits.
    void upgradeCatalog() {
        // CREATE TABLE IF NOT EXISTS leaves an older table as it is, so new columns have to be
        // added here. The two limits were added together, and the test for MAX_VALUE stands for
        // both.
        sqlite3_stmt *st = nullptr;
        bool hasMax = false;
        if (sqlite3_prepare_v2(
                db_, "SELECT 1 FROM pragma_table_info('ORA$SEQUENCES') WHERE name = 'MAX_VALUE'",
                -1, &st, nullptr) == SQLITE_OK)
            hasMax = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        if (!hasMax) {
            sqlite3_exec(db_, "ALTER TABLE \"ORA$SEQUENCES\" ADD COLUMN MAX_VALUE INTEGER", nullptr,
                         nullptr, nullptr);
            sqlite3_exec(db_, "ALTER TABLE \"ORA$SEQUENCES\" ADD COLUMN MIN_VALUE INTEGER", nullptr,
                         nullptr, nullptr);
        }
    }

    // Tables created by earlier versions test that a number column holds no
    // text with "typeof(c) IN ('integer','real','null')": SQLite runs a list
    // of three through a temporary index that it builds, and frees, for every
    // row written (most of the time of a long run of updates).  The same rule
    // written as "NOT IN ('text','blob')" is two comparisons.  Only the text
    // of the CHECK changes, never what it accepts, so the schema is edited in
    // place, once, in one transaction.  A file that another session keeps
    // locked is left as it is (the rule is the same, only slower) and is
    // upgraded at a later open.
    void upgradeNumberRules() {
        // The quotes are doubled because the pattern is placed inside an SQL literal; SQLite sees
        // %IN ('integer','real','null')%.
        static const char *kOld = "%IN (''integer'',''real'',''null'')%";
        sqlite3_stmt *st = nullptr;
        bool old = false;
        // The stored definitions of temporary tables are searched too, as later sessions create
        // their tables from them.
        const QByteArray find =
            QByteArray("SELECT 1 FROM sqlite_master WHERE type = 'table' AND sql LIKE '") + kOld +
            "' UNION ALL SELECT 1 FROM \"ORA$TEMP_TABLES\" WHERE DDL LIKE '" + kOld + "'";
        if (sqlite3_prepare_v2(db_, find.constData(), -1, &st, nullptr) == SQLITE_OK)
            old = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        if (!old || sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return;
        // Raising the schema version, for example from 41 to 42, makes other connections notice
        // the edit and read the schema again. Without it they would go on with their old copy.
        int version = 0;
        if (sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        const QByteArray edit =
            QByteArray("PRAGMA writable_schema = ON;"
                       "UPDATE sqlite_master SET sql = replace(sql, "
                       "' IN (''integer'',''real'',''null'')', ' NOT IN (''text'',''blob'')') "
                       "WHERE type = 'table' AND sql LIKE '") +
            kOld +
            "';"
            "UPDATE \"ORA$TEMP_TABLES\" SET DDL = replace(DDL, "
            "' IN (''integer'',''real'',''null'')', ' NOT IN (''text'',''blob'')') "
            "WHERE DDL LIKE '" +
            kOld + "';PRAGMA schema_version = " + QByteArray::number(version + 1) + ";";
        // sqlite3_exec stops at the first statement that fails, so one result covers the whole
        // batch and decides between keeping all of it and none.
        const bool ok = sqlite3_exec(db_, edit.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
        // RESET also reloads this connection's copy of the schema.
        sqlite3_exec(db_, "PRAGMA writable_schema = RESET", nullptr, nullptr, nullptr);
    }

    // Reads the schemas and this session's private tables from the catalogue.
    void loadCatalog() {
        // Runs at opening and again when a statement names something unknown. Schemas come from
        // the routines, from ORA$SCHEMAS and from object names: for 'APP.EMP' the dot is at 4 and
        // the first three characters are the schema. A position of 0 or 1 means that there is
        // none.
        schemas_.clear();
        for (const QString &s : routines_->schemas())
            schemas_.insert(s);
        sqlite3_stmt *st = nullptr;
        // The schemas noted by DDL, and those of existing objects (a schema
        // that a routine catalogue named when the object was created is not
        // noted, and a session without that catalogue must still find it).
        check(sqlite3_prepare_v2(
            db_,
            "SELECT NAME FROM \"ORA$SCHEMAS\" UNION SELECT substr(name, 1, instr(name, '.') - 1) "
            "FROM sqlite_master WHERE type IN ('table', 'view') AND instr(name, '.') > 1",
            -1, &st, nullptr));
        while (sqlite3_step(st) == SQLITE_ROW)
            schemas_.insert(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        // The definitions are gathered first and run after the reading statement is finalized, so
        // that no table is created while the catalogue is still being read.
        QList<QPair<QString, QString>> temps;
        check(
            sqlite3_prepare_v2(db_, "SELECT NAME, DDL FROM \"ORA$TEMP_TABLES\"", -1, &st, nullptr));
        while (sqlite3_step(st) == SQLITE_ROW)
            temps.append(
                {QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                 QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
        sqlite3_finalize(st);
        for (const auto &[name, ddl] : temps) {
            // A table this session already has is skipped: creating it again would fail, and its
            // rows belong to the session.
            if (!tempTables_.contains(name)) {
                runText(ddl);
                tempTables_.insert(name);
            }
        }
        // What was cached may rest on names that were unknown a moment ago, so translations,
        // column rules and idle compiled statements go together.
        cache_.clear();
        shapes_.clear();
        columnRules_.clear();
        forgetPreparedStatements();
    }

    // A statement run again and again (a lookup per key typed, a child list
    // per record, an update per row) is compiled once: a finished statement
    // keeps its compiled form and column descriptions for the next one with
    // the same translated text. SQLite compiles a kept statement again by
    // itself when the schema changed under it.
    struct Prepared {
        // Whoever holds the structure owns the statement and must finalize it or give it to
        // keepPrepared; there is no destructor that does so.
        sqlite3_stmt *st = nullptr;
        std::vector<ColumnInfo> columns;
        int compilations = 0; // SQLite's re-preparation count when columns were read
    };

    // Takes the statement out of the store, so two users cannot run the same compiled form at
    // once. The caller becomes its owner.
    bool takePrepared(const QString &sql, Prepared *out) {
        auto it = prepared_.find(sql);
        if (it == prepared_.end() || it->empty())
            return false;
        *out = std::move(it->back());
        it->pop_back();
        --preparedCount_;
        return true;
    }

    // Takes back a statement its user has finished with. The first run of
    // a translation only marks it (a script's one-off statements would fill
    // the store for nothing); from the second on, the statement is kept,
    // unless enough like it are kept already.
    void keepPrepared(const Translation &tr, Prepared &&p) {
        // The mark sits on the shared translation, which outlives this statement in the cache, so
        // the next run of the same text finds it.
        if (!tr.ranBefore.set) {
            tr.ranBefore.set = true;
            sqlite3_finalize(p.st);
            return;
        }
        // The full store is emptied as a whole, not by age. Statements still used often are
        // compiled once more and come back.
        if (preparedCount_ >= kMaxKeptStatements)
            forgetPreparedStatements();
        // Several statements of one text can be open at the same time, for example in nested
        // loops. When five are finished, four are kept and the fifth is finalized.
        auto &list = prepared_[tr.sql];
        if (list.size() >= kMaxKeptPerText) {
            sqlite3_finalize(p.st);
            return;
        }
        // The reset releases the locks of an unfinished read, and clearing the bindings drops the
        // old values, so the next user starts with null parameters.
        sqlite3_reset(p.st);
        sqlite3_clear_bindings(p.st);
        list.push_back(std::move(p));
        ++preparedCount_;
    }

    // False once the session is gone: a statement that outlives it only
    // finalizes what it holds.
    std::shared_ptr<const bool> aliveFlag() const { return alive_; }

    // Touches only idle statements. Those in use are not in the store; they stay with their
    // owners, and SQLite compiles them again if the schema changed.
    void forgetPreparedStatements() {
        for (auto &list : prepared_)
            for (Prepared &p : list)
                sqlite3_finalize(p.st);
        prepared_.clear();
        preparedCount_ = 0;
    }

    void forgetTranslations() {
        cache_.clear();
        shapes_.clear();
    }

    // Translations are kept by text and, for statements that differ only in
    // their literals, by shape (see Shapes.h).
    std::shared_ptr<const Translation> translation(const QString &text) {
        // The exact text is tried first because it costs just one lookup; the shape needs the text
        // to be scanned but also finds a statement that differs in its literals.
        auto it = cache_.constFind(text);
        if (it != cache_.constEnd())
            return it.value();
        const Shape shape = shapeOf(text);
        if (shape.usable())
            if (auto tr = shapes_.find(text, shape))
                return tr;
        auto tr = std::make_shared<const Translation>(translate(text, *this));
        // A bound on memory for programs that build ever new texts; the cache is emptied and
        // refills with what is used.
        if (cache_.size() > 2000)
            cache_.clear();
        // Other kinds, such as DDL and session settings, are translated anew at each run and take
        // no room in the cache.
        if (tr->kind == Kind::Query || tr->kind == Kind::Insert || tr->kind == Kind::Update ||
            tr->kind == Kind::Delete || tr->kind == Kind::Block) {
            cache_.insert(text, tr);
            shapes_.learn(text, shape, tr,
                          [this](const QString &t) { return translate(t, *this); });
        }
        return tr;
    }

    // Prepares translated text; on a table unknown to this session, reads the
    // catalogue again (another session may have created it) and retries once.
    sqlite3_stmt *prepareNative(const Translation &tr, const QString &text,
                                std::shared_ptr<const Translation> *retranslated) {
        // tr may be owned by *retranslated, as it is when SqlStatement calls. Replacing that
        // pointer can destroy tr, which is why the second attempt reads the new translation and
        // not tr.
        for (int attempt = 0;; ++attempt) {
            const Translation &t = attempt == 0 ? tr : **retranslated;
            sqlite3_stmt *st = nullptr;
            const QByteArray u = t.sql.toUtf8();
            // PERSISTENT tells SQLite that the statement will live long, so that it does not
            // occupy the connection's small pool of quick memory.
            const int rc = sqlite3_prepare_v3(db_, u.constData(), int(u.size()),
                                              SQLITE_PREPARE_PERSISTENT, &st, nullptr);
            if (rc == SQLITE_OK)
                return st;
            const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_finalize(st);
            // Only the first attempt reloads. A name still unknown after that is a real error, and
            // the loop ends with the throw.
            if (attempt == 0 && (msg.startsWith(QLatin1String("no such table")) ||
                                 msg.startsWith(QLatin1String("no such function")))) {
                loadCatalog();
                *retranslated = translation(text);
                continue;
            }
            throw mapError(rc, msg, &t, db_);
        }
    }

    void noteSchemas(const QStringList &schemas) {
        bool added = false;
        for (const QString &s : schemas) {
            if (schemas_.contains(s))
                continue;
            // Another session may have noted the same schema since the catalogue was read; OR
            // IGNORE makes that no failure.
            check(catalogWrite("INSERT OR IGNORE INTO \"ORA$SCHEMAS\" VALUES (?1)", {s}));
            schemas_.insert(s);
            added = true;
        }
        // A new schema changes how a dotted name is understood, so the earlier translations no
        // longer hold. Nothing is dropped when the names were already known.
        if (added) {
            cache_.clear();
            shapes_.clear();
            forgetPreparedStatements();
        }
    }

    int catalogWrite(const char *sqlText, const QVariantList &values);
    void runDdl(const Translation &tr);
    void widenColumns(const Translation &tr);
    void runBlock(const Translation &tr, const QHash<QString, QVariant> &params);

private:
    void registerRoutines() {
        // SQLite receives the addresses of the bindings, so they are allocated one by one: the
        // vectors may grow and move their pointers, but the bindings stay where they are.
        for (const auto &[name, entry] : routines_->functions()) {
            auto b = std::make_unique<FunctionBinding>(FunctionBinding{this, &entry});
            const QByteArray n = name.toUtf8();
            // A text function is registered as deterministic, which lets SQLite call it once for
            // constant arguments. It must therefore depend on its argument alone. The general ones
            // may read session state and are not marked.
            if (entry.text)
                sqlite3_create_function_v2(db_, n.constData(), 1,
                                           SQLITE_UTF8 | SQLITE_DETERMINISTIC, b.get(),
                                           callTextRoutine, nullptr, nullptr, nullptr);
            else
                sqlite3_create_function_v2(db_, n.constData(), entry.argCount, SQLITE_UTF8, b.get(),
                                           callRoutine, nullptr, nullptr, nullptr);
            functionBindings_.push_back(std::move(b));
        }
        for (const auto &[name, entry] : routines_->tableFunctions()) {
            auto b = std::make_unique<TableFunctionBinding>(TableFunctionBinding{this, &entry});
            const QByteArray n = name.toUtf8();
            sqlite3_create_module_v2(db_, n.constData(), &kTfModule, b.get(), nullptr);
            tableBindings_.push_back(std::move(b));
        }
    }

    void execBlockBody(const BlockBody &body, const QHash<QString, QVariant> &params,
                       const std::function<void()> &afterTxnEnd);
    QVariantList evalExpressions(const QStringList &exprs, const QHash<QString, QVariant> &params);

    sqlite3 *db_ = nullptr;
    QString file_;
    // Shared, because the bindings refer to entries of this set for as long as the connection
    // lives, even if the default set is replaced meanwhile.
    std::shared_ptr<const Routines> routines_;
    qint64 clockOffset_ = 0;
    int busyTimeoutMs_ = kLockTimeoutMs;
    QHash<QString, QVariant> package_;
    QHash<QString, qint64> currVals_;
    struct RowSequence {
        qint64 value = 0;
        QSet<int> seen;
    };
    // Keyed by the statement's number and the sequence, so two statements that run at once do not
    // share a row's value.
    QHash<QPair<qint64, QString>, RowSequence> rowSequences_;
    QSet<QString> schemas_;
    // The temporary tables that exist on this connection, which can differ from the list in the
    // file until loadCatalog runs.
    QSet<QString> tempTables_;
    QHash<QString, std::shared_ptr<const Translation>> cache_;
    ShapeCache shapes_;
    static constexpr int kMaxKeptStatements = 256;
    static constexpr qsizetype kMaxKeptPerText = 4;
    // Idle compiled statements by translated text. preparedCount_ is the sum over the lists and
    // must change with each of them.
    QHash<QString, std::vector<Prepared>> prepared_;
    int preparedCount_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Mutable because the const lookup findColumnRule fills it at first use.
    mutable QHash<QString, QList<QPair<QString, ColumnRule>>> columnRules_;
    bool inBlockExpression_ = false;
    QString dateLanguage_ = QStringLiteral("ENGLISH");
    QString numericCharacters_ = QStringLiteral(".,");
    int textSort_ = kSortBinary; // NLS_SORT
    std::vector<std::unique_ptr<FunctionBinding>> functionBindings_;
    std::vector<std::unique_ptr<TableFunctionBinding>> tableBindings_;
};

// Converts the arguments, calls the routine and returns its value. The catch takes whatever is
// thrown, since an exception must not leave a callback that SQLite's C code has called.
void callRoutine(sqlite3_context *ctx, int argc, sqlite3_value **argv) noexcept {
    auto *b = static_cast<FunctionBinding *>(sqlite3_user_data(ctx));
    try {
        QVariantList args;
        args.reserve(argc);
        for (int i = 0; i < argc; ++i)
            args << valueOf(argv[i]);
        setResult(ctx, b->entry->fn(*b->session, args));
    } catch (...) {
        setCurrentError(ctx);
    }
}

// A text function on a text: the stored bytes straight in, the result
// straight out.  Other arguments take the general way (null gives null).
void callTextRoutine(sqlite3_context *ctx, int argc, sqlite3_value **argv) noexcept {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Numbers and bytes go through the wrapper made by addTextFunction, which turns them into text
    // first.
    if (type != SQLITE_TEXT)
        return callRoutine(ctx, argc, argv);
    auto *b = static_cast<FunctionBinding *>(sqlite3_user_data(ctx));
    try {
        // The text is asked for before its length: sqlite3_value_bytes then counts the UTF-8 form
        // that was just delivered.
        const auto *in = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const std::string_view text(in ? in : "", size_t(sqlite3_value_bytes(argv[0])));
        // clear() keeps the memory, so a function called for thousands of rows does not allocate
        // for each of them.
        b->result.clear();
        if (!b->entry->text(text, b->result) || b->result.empty())
            return sqlite3_result_null(ctx);
        // Without a zero byte inside, the result keeps its terminator: SQLite
        // need not grow it again when the next function reads it.
        bool terminated = true; // results are short: no call to search them
        for (const char c : b->result)
            terminated = terminated && c != 0;
        // With -1 SQLite measures the text up to the first zero byte. A result with a zero inside,
        // such as four bytes with the third one zero, would be cut to two, so its size is passed.
        // TRANSIENT makes SQLite copy the text, because the buffer is reused at the next call.
        sqlite3_result_text(ctx, b->result.c_str(), terminated ? -1 : int(b->result.size()),
                            SQLITE_TRANSIENT);
    } catch (...) {
        setCurrentError(ctx);
    }
}

int tfFilter(sqlite3_vtab_cursor *cur, int mask, const char *, int argc,
             sqlite3_value **argv) noexcept {
    auto *c = reinterpret_cast<TfCursor *>(cur);
    auto *v = reinterpret_cast<TfVtab *>(cur->pVtab);
    try {
        const int nparams = int(v->binding->entry->params.size());
        // SQLite can call this again on the same cursor, once per outer row of a join, so what the
        // previous call left is removed first.
        c->args.clear();
        c->rows.clear();
        int k = 0;
        // Undoes the packing of tfBestIndex: with three parameters and mask 5 the arguments are
        // argv[0], null and argv[1]. A parameter the query leaves out reaches the routine as null.
        for (int p = 0; p < nparams; ++p)
            c->args << ((mask & (1 << p)) && k < argc ? valueOf(argv[k++]) : QVariant());
        c->row = 0;
        c->rows = v->binding->entry->fn(*v->binding->session, c->args);
    } catch (const Error &e) {
        // SQLite frees this message with its own allocator, so it has to come from
        // sqlite3_mprintf, and an earlier one is freed before it is replaced.
        sqlite3_free(cur->pVtab->zErrMsg);
        cur->pVtab->zErrMsg = sqlite3_mprintf("%s", e.text().toUtf8().constData());
        return SQLITE_ERROR;
    } catch (const std::exception &e) {
        sqlite3_free(cur->pVtab->zErrMsg);
        // The prefix lets mapError recognise the number when the message comes back as an SQLite
        // failure.
        cur->pVtab->zErrMsg = sqlite3_mprintf("ORA-00600: %s", e.what());
        return SQLITE_ERROR;
    } catch (...) {
        sqlite3_free(cur->pVtab->zErrMsg);
        cur->pVtab->zErrMsg = sqlite3_mprintf("ORA-00600: internal error code");
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

// A statement that SQLite runs.
class SqlStatement final : public Statement {
public:
    SqlStatement(SessionImpl &s, std::shared_ptr<const Translation> tr, const QString &text)
        : s_(s)
        , alive_(s.aliveFlag())
        , tr_(std::move(tr)) {
        SessionImpl::Prepared kept;
        // A kept statement brings its column descriptions and the compilation count they belong
        // to, so nothing is read again unless the schema has changed.
        if (s_.takePrepared(tr_->sql, &kept)) {
            st_ = kept.st;
            columns_ = std::move(kept.columns);
            compilations_ = kept.compilations;
        } else {
            // prepareNative may put a new translation into tr_ when it had to reload the
            // catalogue; the columns are read after that because they depend on it.
            st_ = s_.prepareNative(*tr_, text, &tr_);
            readColumns();
        }
    }
    ~SqlStatement() override {
        // The session is gone and s_ refers to nothing, so only the compiled statement is
        // released. The check must stay ahead of any use of s_.
        if (!*alive_) {
            sqlite3_finalize(st_);
            return;
        }
        // A query left before its last row still has the transaction that was opened for its
        // sequence numbers; it is committed, so that the numbers drawn are not given out twice.
        finishSequenceTxn(true);
        s_.keepPrepared(*tr_, {st_, std::move(columns_), compilations_});
    }

    QStringList parameterNames() const override { return tr_->params; }
    void bind(const QString &name, const QVariant &value) override {
        QStringView n = QStringView(name).trimmed();
        if (n.startsWith(u':'))
            n = n.mid(1);
        // The names are kept in upper case: an ASCII name is compared as it
        // is, without a copy per bind.
        qsizetype idx = -1;
        // Comparing without case equals comparing upper-case forms for ASCII names. Others take
        // the longer route, where the upper-case form is built.
        if (std::all_of(n.begin(), n.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            for (qsizetype k = 0; idx < 0 && k < tr_->params.size(); ++k)
                if (n.compare(tr_->params[k], Qt::CaseInsensitive) == 0)
                    idx = k;
        } else {
            idx = tr_->params.indexOf(n.toString().toUpper());
        }
        if (idx < 0)
            throw Error(1036, QStringLiteral("illegal variable name/number"));
        // SQLite refuses to bind while a statement is running, so binding after a run starts over.
        if (started_)
            reset();
        // The list of rules may be shorter than the list of parameters; a parameter without a
        // rule, or with one for another kind of column, is bound as it is.
        if (size_t(idx) >= tr_->paramRules.size() ||
            tr_->paramRules[size_t(idx)].kind != NameCatalog::StoreRule::Number)
            return bindValue(st_, int(idx + 1), value);
        const NameCatalog::StoreRule *rule = &tr_->paramRules[size_t(idx)];
        // A value for a NUMBER column takes the column's rule now; a text
        // that is no number fails when the statement runs, as it would
        // through the store function.
        std::erase_if(refused_, [&](const auto &r) { return r.first == idx; });
        try {
            bindValue(st_, int(idx + 1),
                      storedNumber(value, {true, rule->scaled, rule->scaled ? rule->scale : 0}));
        } catch (const Error &e) {
            // The error waits in refused_ until next() throws it, and null replaces the value
            // bound before. Binding a good value to the same parameter removes the entry again.
            sqlite3_bind_null(st_, int(idx + 1));
            refused_.emplace_back(idx, e);
        }
    }
    void clearBindings() override {
        reset();
        sqlite3_clear_bindings(st_);
        refused_.clear();
    }
    bool isQuery() const override { return tr_->kind == Kind::Query; }

    bool next() override {
        // Once the end or an error is reached, further calls give false until reset() or a new
        // binding starts the statement over.
        if (done_)
            return false;
        if (!started_) {
            started_ = true;
            // Marked as finished before the throw, so the statement is not stepped with the null
            // that replaced the refused value.
            if (!refused_.empty()) {
                done_ = true;
                throw refused_.front().second;
            }
            if (tr_->sequenceStatement)
                s_.forgetRowSequences(tr_->sequenceStatement);
            // FOR UPDATE takes the write lock now and leaves the transaction to the caller, who
            // ends it with commit or rollback. It is not marked as the statement's own.
            if (tr_->forUpdate)
                s_.begin();
            // nextVal writes to the file while this statement runs. Outside a transaction one is
            // opened around both, so that the drawn numbers and the statement's changes are
            // committed or undone together; ownTxn_ records that it must be ended here.
            if (tr_->usesSequence && !s_.inTransaction()) {
                s_.run("BEGIN IMMEDIATE");
                ownTxn_ = true;
            }
        }
        const bool first = !onRow_;
        const int rc = sqlite3_step(st_);
        // A schema change compiles the statement again as it starts, and
        // its columns may have changed with it.
        if (first && sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_REPREPARE, 0) != compilations_)
            readColumns();
        if (rc == SQLITE_ROW) {
            onRow_ = true;
            return true;
        }
        onRow_ = false;
        done_ = true;
        if (rc == SQLITE_DONE) {
            // sqlite3_changes tells the count of the last write on the connection, so for a query
            // it would be some earlier statement's number.
            affected_ = isQuery() ? 0 : sqlite3_changes(s_.db());
            // The reset comes before the commit, because a statement still active would keep hold
            // of its locks.
            sqlite3_reset(st_);
            finishSequenceTxn(true);
            return false;
        }
        // The error is built before the reset and the rollback, which may replace the connection's
        // last message.
        const Error e =
            mapError(rc, QString::fromUtf8(sqlite3_errmsg(s_.db())), tr_.get(), s_.db());
        sqlite3_reset(st_);
        finishSequenceTxn(false);
        throw e;
    }
    // Starts over even after an earlier run and reads to the end, so rows that a statement returns
    // are passed over and the count is final.
    int execute() override {
        reset();
        while (next()) {
        }
        return affected_;
    }
    void reset() override {
        // Needed only for a statement left halfway: next() has already reset one that reached its
        // end or failed. Bound values survive a reset.
        if (started_ && !done_) {
            sqlite3_reset(st_);
            finishSequenceTxn(true);
        }
        started_ = done_ = onRow_ = false;
    }
    int columnCount() const override { return int(columns_.size()); }
    ColumnInfo column(int i) const override {
        ColumnInfo c = columns_.at(i);
        // An expression has no declared type, so its kind comes from the value in the current row
        // and can differ between rows. Before the first row the default kind is returned.
        if (!c.declared && onRow_) {
            switch (sqlite3_column_type(st_, i)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                c.kind = ColumnKind::Number;
                break;
            case SQLITE_BLOB:
                c.kind = ColumnKind::Bytes;
                break;
            case SQLITE_TEXT:
                c.kind =
                    parseStoredDate(textAt(i)).isValid() ? ColumnKind::DateTime : ColumnKind::Text;
                break;
            default:
                break;
            }
        }
        return c;
    }
    QVariant value(int i) const override {
        if (!onRow_ || i < 0 || i >= int(columns_.size()))
            return {};
        const int t = sqlite3_column_type(st_, i);
        if (t == SQLITE_NULL)
            return {};
        const ColumnInfo &c = columns_[i];
        if (!c.declared) {
            switch (t) {
            case SQLITE_INTEGER:
                return qlonglong(sqlite3_column_int64(st_, i));
            case SQLITE_FLOAT:
                return sqlite3_column_double(st_, i);
            case SQLITE_BLOB:
                return blobAt(i);
            default: {
                // text that reads as a date is one; a day that does not
                // exist (2023-02-29) stays text, as in a date column
                const QString s = textAt(i);
                const QDateTime d = parseStoredDate(s);
                return d.isValid() ? QVariant(d) : QVariant(s);
            }
            }
        }
        switch (c.kind) {
        case ColumnKind::Number:
            // SQLite stores a value by its own type, not by the column's. A number column that
            // holds text gives that text unchanged.
            if (t == SQLITE_INTEGER)
                return qlonglong(sqlite3_column_int64(st_, i));
            if (t == SQLITE_FLOAT)
                return sqlite3_column_double(st_, i);
            return textAt(i);
        case ColumnKind::Text:
            // A number kept in a text column is turned into the text Oracle would show for it.
            if (t == SQLITE_INTEGER)
                return QString::number(sqlite3_column_int64(st_, i));
            if (t == SQLITE_FLOAT)
                return oracleNumberText(sqlite3_column_double(st_, i));
            return textAt(i);
        case ColumnKind::DateTime: {
            const QString s = textAt(i);
            const QDateTime d = parseStoredDate(s);
            return d.isValid() ? QVariant(d) : QVariant(s);
        }
        case ColumnKind::Bytes:
            return blobAt(i);
        }
        return {};
    }
    // What value() gives, read straight from SQLite's value: numbers, text
    // and bytes as they are held, stored dates as day numbers; the rare
    // conversions (a number in a text column, text that is no valid date)
    // go through value().
    void cell(int i, Cell &out) const override {
        // The pointers put into out belong to SQLite. They hold until the statement is stepped,
        // reset or finalized, so a caller that needs the data longer must copy it.
        out.type = Cell::Type::Null;
        if (!onRow_ || i < 0 || i >= int(columns_.size()))
            return;
        const int t = sqlite3_column_type(st_, i);
        if (t == SQLITE_NULL)
            return;
        const ColumnInfo &c = columns_[i];
        // an undeclared column goes by the value: text may be a date
        ColumnKind kind = c.kind;
        if (!c.declared)
            kind = t == SQLITE_BLOB   ? ColumnKind::Bytes
                   : t == SQLITE_TEXT ? ColumnKind::DateTime
                                      : ColumnKind::Number;
        switch (kind) {
        case ColumnKind::Number:
            if (t == SQLITE_INTEGER) {
                out.type = Cell::Type::Integer;
                out.integer = sqlite3_column_int64(st_, i);
                return;
            }
            if (t == SQLITE_FLOAT) {
                out.type = Cell::Type::Real;
                out.real = sqlite3_column_double(st_, i);
                return;
            }
            textCell(i, out);
            return;
        case ColumnKind::Text:
            if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
                break;
            textCell(i, out);
            return;
        case ColumnKind::DateTime: {
            // Text before size, as the size is that of the form just delivered. storedDateParts
            // works on these bytes directly, which avoids building a QString and a QDateTime per
            // cell.
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st_, i));
            const int size = sqlite3_column_bytes(st_, i);
            if (detail::storedDateParts(text, size, &out.day, &out.msecs)) {
                out.type = Cell::Type::Date;
                return;
            }
            // In an undeclared column, text that is no date is ordinary text and can be passed on
            // as it is held. A declared date column leaves the switch and goes through value()
            // instead.
            if (!c.declared) {
                out.type = Cell::Type::Text;
                out.data = text;
                out.size = size;
                return;
            }
            break;
        }
        case ColumnKind::Bytes:
            out.type = Cell::Type::Bytes;
            out.data = static_cast<const char *>(sqlite3_column_blob(st_, i));
            out.size = sqlite3_column_bytes(st_, i);
            return;
        }
        out.value = value(i);
        out.type = out.value.isNull() ? Cell::Type::Null : Cell::Type::Value;
    }
    int rowsAffected() const override { return affected_; }

private:
    void readColumns() {
        // Noted together with the columns: next() compares it with SQLite's current count to see
        // whether the descriptions are out of date.
        compilations_ = sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_REPREPARE, 0);
        const int n = sqlite3_column_count(st_);
        columns_.clear();
        columns_.reserve(n);
        for (int i = 0; i < n; ++i) {
            ColumnInfo c;
            const QString name = QString::fromUtf8(sqlite3_column_name(st_, i));
            // Names in quotedNames are shown exactly as they stand; the rest get the form Oracle
            // gives to an unquoted name or an expression.
            c.name = tr_->quotedNames.contains(name) ? name : oracleColumnName(name);
            // Null for a column that is an expression and not a table's column. It stays
            // undeclared, and value() and cell() then judge by the stored type.
            const char *decl = sqlite3_column_decltype(st_, i);
            if (decl) {
                c.declared = true;
                c.kind = kindOfDecl(QString::fromUtf8(decl), &c.size, &c.scale);
            }
            columns_.push_back(c);
        }
    }
    void textCell(int i, Cell &out) const {
        out.type = Cell::Type::Text;
        out.data = reinterpret_cast<const char *>(sqlite3_column_text(st_, i));
        out.size = sqlite3_column_bytes(st_, i);
    }
    QString textAt(int i) const {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st_, i)),
                                 sqlite3_column_bytes(st_, i));
    }
    QByteArray blobAt(int i) const {
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st_, i)),
                          sqlite3_column_bytes(st_, i));
    }
    void finishSequenceTxn(bool ok) {
        if (!ownTxn_)
            return;
        // Cleared first, so a second call, for example from the destructor after the last row,
        // does nothing.
        ownTxn_ = false;
        // A failed statement may have made SQLite end the transaction already; a COMMIT or
        // ROLLBACK would then be an error itself.
        if (s_.inTransaction())
            sqlite3_exec(s_.db(), ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    }

    SessionImpl &s_;
    // To be tested before s_ is used in the destructor, because a statement may outlive its
    // session.
    std::shared_ptr<const bool> alive_;
    std::shared_ptr<const Translation> tr_;
    sqlite3_stmt *st_ = nullptr;
    std::vector<ColumnInfo> columns_;
    int compilations_ = 0;
    bool started_ = false;
    bool done_ = false;
    bool onRow_ = false;
    // True while a transaction opened by next() for sequence numbers is running; a transaction of
    // the caller leaves it false.
    bool ownTxn_ = false;
    int affected_ = 0;
    std::vector<std::pair<qsizetype, Error>> refused_; // bound values a column refuses
};

// A statement the engine carries out itself: blocks, transaction control,
// sequences, DDL with catalogue work.
class CommandStatement final : public Statement {
public:
    // Nothing is compiled here. The command takes effect at the first next() or execute(), so a
    // prepared COMMIT does nothing until it is run.
    CommandStatement(SessionImpl &s, std::shared_ptr<const Translation> tr)
        : s_(s)
        , tr_(std::move(tr)) {}

    QStringList parameterNames() const override { return tr_->params; }
    void bind(const QString &name, const QVariant &value) override {
        QString n = name.trimmed().toUpper();
        if (n.startsWith(u':'))
            n.remove(0, 1);
        if (!tr_->params.contains(n))
            throw Error(1036, QStringLiteral("illegal variable name/number"));
        values_.insert(n, value);
        // A new value makes the command ready to run again, as a new binding does for an SQL
        // statement.
        done_ = false;
    }
    void clearBindings() override {
        values_.clear();
        done_ = false;
    }
    bool isQuery() const override { return false; }
    bool next() override {
        // Marked as done before it runs, so a command that throws is not carried out a second time
        // by the next call.
        if (!done_) {
            done_ = true;
            run();
        }
        return false;
    }
    int execute() override {
        done_ = false;
        // The comma runs next() first and then gives affected_, which commands leave at 0.
        return next(), affected_;
    }
    void reset() override { done_ = false; }
    int columnCount() const override { return 0; }
    ColumnInfo column(int) const override { return {}; }
    QVariant value(int) const override { return {}; }
    int rowsAffected() const override { return affected_; }

private:
    void run() {
        switch (tr_->kind) {
        case Kind::Commit:
            s_.commit();
            return;
        case Kind::Rollback:
            s_.rollback();
            return;
        case Kind::NoOp:
            return;
        case Kind::SetSession:
            s_.setSessionParameter(tr_->settingName, tr_->settingValue);
            return;
        case Kind::SetRole:
            if (s_.routines().roleCheck())
                s_.routines().roleCheck()(s_, tr_->role, tr_->password);
            return;
        case Kind::Block:
            s_.runBlock(*tr_, values_);
            return;
        // What remains are the kinds that change the schema or the sequences.
        default:
            s_.runDdl(*tr_);
            return;
        }
    }

    SessionImpl &s_;
    std::shared_ptr<const Translation> tr_;
    QHash<QString, QVariant> values_;
    bool done_ = false;
    int affected_ = 0;
};

std::unique_ptr<Statement> SessionImpl::prepare(const QString &text) {
    // Refused before any work: translating costs memory in proportion to
    // the text.
    if (text.size() > kMaxStatementLength)
        throw Error(6550, QStringLiteral("line 1: PLS-00123: program too large (statement longer "
                                         "than %1 characters)")
                              .arg(kMaxStatementLength));
    auto tr = translation(text);
    // SQLite runs queries and changes of rows; the rest is carried out by the session. The text
    // goes along with an SqlStatement because prepareNative may have to translate it again.
    switch (tr->kind) {
    case Kind::Query:
    case Kind::Insert:
    case Kind::Update:
    case Kind::Delete:
        return std::make_unique<SqlStatement>(*this, std::move(tr), text);
    default:
        return std::make_unique<CommandStatement>(*this, std::move(tr));
    }
}

// Runs one statement on the engine's own catalogue tables; returns SQLite's
// result code (the caller decides what a constraint failure means).
int SessionImpl::catalogWrite(const char *sqlText, const QVariantList &values) {
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db_, sqlText, -1, &st, nullptr));
    for (int i = 0; i < int(values.size()); ++i)
        bindValue(st, i + 1, values[i]);
    // These statements return no rows, so one step completes them. sqlite3_changes still gives
    // their count after this, and the callers rely on it.
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc;
}

void SessionImpl::runDdl(const Translation &tr) {
    // Translations of writes carry the columns' rules.
    columnRules_.clear();
    // Translations may rest on what the DDL changes (a column's NOT NULL).
    forgetTranslations();
    forgetPreparedStatements();
    // For a catalogue row, a constraint failure means that the name, its primary key, is taken.
    // Other failures go through the usual mapping, and the schema is noted only after success.
    const auto created = [&](int rc) {
        if ((rc & 0xff) == SQLITE_CONSTRAINT)
            throw Error(955, QStringLiteral("name is already used by an existing object"));
        check(rc);
        noteSchemas(tr.schemas);
    };
    switch (tr.kind) {
    case Kind::CreateSequence:
        created(catalogWrite("INSERT INTO \"ORA$SEQUENCES\"(NAME, NEXT_VALUE, INCREMENT, "
                             "MAX_VALUE, MIN_VALUE) VALUES (?1, ?2, ?3, ?4, ?5)",
                             {tr.target, tr.seqStart, tr.seqIncrement,
                              tr.seqMax ? QVariant(*tr.seqMax) : QVariant(),
                              tr.seqMin ? QVariant(*tr.seqMin) : QVariant()}));
        return;
    case Kind::DropSequence:
        check(catalogWrite("DELETE FROM \"ORA$SEQUENCES\" WHERE NAME = ?1", {tr.target}));
        // No row removed means that there was no such sequence. Its CURRVAL is forgotten below, so
        // a new sequence of the same name starts undefined.
        if (sqlite3_changes(db_) == 0)
            throw Error(2289, QStringLiteral("sequence does not exist"));
        currVals_.remove(tr.target);
        return;
    case Kind::CreateTempTable:
        // The catalogue row goes first: a name already in use fails here, before the table itself
        // is created.
        created(catalogWrite("INSERT INTO \"ORA$TEMP_TABLES\"(NAME, DDL) VALUES (?1, ?2)",
                             {tr.target, tr.sql}));
        if (!tempTables_.contains(tr.target)) {
            runText(tr.sql, &tr);
            tempTables_.insert(tr.target);
        }
        return;
    case Kind::AlterModify:
        widenColumns(tr);
        return;
    case Kind::DropTable:
        check(catalogWrite("DELETE FROM \"ORA$TEMP_TABLES\" WHERE NAME = ?1", {tr.target}));
        // The table counts as temporary when the catalogue listed it or this session still has it.
        // The second case arises when another session removed the row first. IF EXISTS covers the
        // opposite, a table listed but not created here.
        if (sqlite3_changes(db_) > 0 || tempTables_.contains(tr.target)) {
            runText(QStringLiteral("DROP TABLE IF EXISTS temp.\"%1\"").arg(tr.target), &tr);
            tempTables_.remove(tr.target);
            return;
        }
        runText(tr.sql, &tr);
        return;
    default:
        noteSchemas(tr.schemas);
        // Some translations need a statement run ahead of the main one; both run in this order,
        // and a failure of the first stops the second.
        if (!tr.preSql.isEmpty())
            runText(tr.preSql, &tr);
        runText(tr.sql, &tr);
        return;
    }
}

// A longer text column: the declared type and the length rule of the table's
// definition change in the schema; no row is rewritten, since SQLite keeps
// text of any length (the change SQLite documents as safe for writable_schema).
void SessionImpl::widenColumns(const Translation &tr) {
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(
        db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &st, nullptr));
    const QByteArray name = tr.target.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QString ddl;
    if (sqlite3_step(st) == SQLITE_ROW)
        ddl = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (ddl.isEmpty())
        throw Error(942, QStringLiteral("table or view does not exist"));
    // Works on a copy of the definition. Nothing is written until the last column has passed its
    // checks, so an error in the second column leaves the first one unchanged too.
    for (const auto &[col, type] : tr.modifyColumns) {
        static const QRegularExpression typeRx(
            QStringLiteral("^(N?VARCHAR2?|N?CHAR)\\((\\d+)\\)$"));
        const auto wanted = typeRx.match(type);
        // The column's name is escaped because a legal name may hold characters with a meaning in
        // a pattern, such as $.
        const QRegularExpression declRx(u'"' + QRegularExpression::escape(col) +
                                        QStringLiteral("\" (N?VARCHAR2?|N?CHAR)\\((\\d+)\\)"));
        const auto current = declRx.match(ddl);
        if (!current.hasMatch())
            throw Error(904, QStringLiteral("\"%1\": invalid identifier").arg(col));
        // Only the length may change: going from CHAR to VARCHAR2 is refused here even if the
        // length grows.
        if (!wanted.hasMatch() || wanted.captured(1) != current.captured(1))
            throw Error(1439, QStringLiteral("column to be modified must be empty to change "
                                             "datatype"));
        const int from = current.captured(2).toInt();
        const int to = wanted.captured(2).toInt();
        if (to < from)
            throw Error(1441, QStringLiteral("cannot decrease column length because some value "
                                             "is too big"));
        // This replacement uses positions found before any edit of this round, so it has to come
        // ahead of the two below, which search the text anew.
        ddl.replace(current.capturedStart(), current.capturedLength(),
                    QStringLiteral("\"%1\" %2").arg(col, type));
        // The length stands in three places that must agree. Widening NAME of EMP from 30 to 60
        // changes the declared type, the constraint name "ORA12899:EMP.NAME:30", from which
        // mapError reads the maximum, and the test length("NAME") <= 30.
        const QString rule = QStringLiteral("ORA12899:%1.%2:").arg(tr.target, col);
        ddl.replace(u'"' + rule + QString::number(from) + u'"',
                    u'"' + rule + QString::number(to) + u'"');
        ddl.replace(QStringLiteral("length(\"%1\") <= %2").arg(col).arg(from),
                    QStringLiteral("length(\"%1\") <= %2").arg(col).arg(to));
    }
    int version = 0;
    check(sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &st, nullptr));
    if (sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    run("PRAGMA writable_schema = ON");
    try {
        check(catalogWrite("UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2",
                           {ddl, tr.target}));
        // The new version makes other connections read the schema again, so they do not go on
        // applying the old length.
        runText(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    } catch (...) {
        // The schema table must not stay writable after a failure, so the setting is taken back
        // before the error is passed on.
        run("PRAGMA writable_schema = RESET");
        throw;
    }
    // RESET also reloads this connection's copy of the schema.
    run("PRAGMA writable_schema = RESET");
}

// ---- anonymous blocks ------------------------------------------------------------

QVariantList SessionImpl::evalExpressions(const QStringList &exprs,
                                          const QHash<QString, QVariant> &params) {
    // A SELECT without columns would be invalid, and there is nothing to evaluate.
    if (exprs.isEmpty())
        return {};
    BlockExpression plsql(*this);
    // Evaluates the expressions together as one row: "1 + 2" and ":P" become SELECT 1 + 2, :P FROM
    // DUAL and come back in the same order. The text goes through prepare(), so it is translated
    // and cached like a user's statement.
    auto st = prepare(QStringLiteral("SELECT ") + exprs.join(QLatin1String(", ")) +
                      QStringLiteral(" FROM DUAL"));
    for (const QString &p : st->parameterNames())
        st->bind(p, params.value(p));
    QVariantList out;
    if (st->next())
        for (int i = 0; i < st->columnCount(); ++i)
            out << st->value(i);
    return out;
}

// Runs the statements of a block in order and calls itself for nested bodies. afterTxnEnd must
// follow each end of a transaction: COMMIT and ROLLBACK also remove the block's savepoint, which
// runBlock expects to find at the end.
void SessionImpl::execBlockBody(const BlockBody &body, const QHash<QString, QVariant> &params,
                                const std::function<void()> &afterTxnEnd) {
    for (const auto &stp : body) {
        const BlockStmt &st = *stp;
        switch (st.type) {
        case BlockStmt::Null:
            break;
        case BlockStmt::Commit:
            commit();
            afterTxnEnd();
            break;
        case BlockStmt::Rollback:
            rollback();
            afterTxnEnd();
            break;
        case BlockStmt::Nested:
            execBlockBody(st.body, params, afterTxnEnd);
            break;
        case BlockStmt::Sql: {
            auto s = prepare(st.text);
            // The block's parameters are passed by name; one without a value is bound as null.
            for (const QString &p : s->parameterNames())
                s->bind(p, params.value(p));
            s->execute();
            break;
        }
        case BlockStmt::If: {
            // k ends at the first true condition, or at the number of conditions when none holds.
            // With two conditions and three branches the last value, 2, selects the ELSE branch;
            // with two branches there is none and nothing runs.
            size_t k = 0;
            for (; k < st.conditions.size(); ++k) {
                // The CASE turns an unknown condition into 0, since PL/SQL does not enter a branch
                // on null.
                const QVariantList v = evalExpressions(
                    {QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(st.conditions[k])},
                    params);
                if (v.value(0).toInt() == 1)
                    break;
            }
            if (k < st.branches.size())
                execBlockBody(st.branches[k], params, afterTxnEnd);
            break;
        }
        case BlockStmt::Call: {
            const auto &procs = routines_->procedures();
            const auto it = procs.find(st.name);
            if (it == procs.end()) {
                if (isFunction(st.name))
                    throw Error(6550, QStringLiteral("line 1: PLS-00221: '%1' is not a procedure "
                                                     "or is undefined")
                                          .arg(st.name));
                throw Error(6550, QStringLiteral("line 1: PLS-00201: identifier '%1' must be "
                                                 "declared")
                                      .arg(st.name));
            }
            const Routines::ProcedureEntry &proc = it->second;
            const auto wrongArgs = [&] {
                return Error(6550, QStringLiteral("line 1: PLS-00306: wrong number or types of "
                                                  "arguments in call to '%1'")
                                       .arg(st.name));
            };
            // Fewer arguments than parameters are allowed: the list below starts with nulls, and
            // those left out stay null.
            if (st.args.size() > size_t(proc.params.size()))
                throw wrongArgs();
            QVariantList args;
            for (qsizetype i = 0; i < proc.params.size(); ++i)
                args << QVariant();
            QStringList exprs;
            QList<int> exprSlots;
            // With parameters A, B, C the call P(:X, C => 1 + 1) puts X straight into slot 0 and
            // notes the expression for slot 2; B stays null. A positional argument takes its own
            // position, a named one that of the parameter.
            for (size_t i = 0; i < st.args.size(); ++i) {
                const BlockArg &a = st.args[i];
                int slot = int(i);
                if (!a.name.isEmpty()) {
                    slot = int(proc.params.indexOf(a.name));
                    if (slot < 0)
                        throw wrongArgs();
                }
                // A plain parameter is passed as the caller bound it, without a round trip through
                // SQL that could change its type.
                if (!a.paramName.isEmpty()) {
                    args[slot] = params.value(a.paramName);
                } else {
                    exprs << a.exprText;
                    exprSlots << slot;
                }
            }
            const QVariantList vals = evalExpressions(exprs, params);
            for (qsizetype i = 0; i < exprSlots.size(); ++i)
                args[exprSlots[i]] = vals.value(i);
            // Values arrive as an SQL expression would give them: empty text is null.
            for (QVariant &v : args)
                if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                    v = QVariant();
            proc.fn(*this, args);
            // The procedure receives the session and may have committed or rolled back; the
            // transaction and savepoint are then opened again for the rest of the block.
            if (!inTransaction())
                afterTxnEnd();
            break;
        }
        }
    }
}

void SessionImpl::runBlock(const Translation &tr, const QHash<QString, QVariant> &params) {
    // The block is one statement: it succeeds or leaves nothing behind.
    const bool autocommit = !inTransaction();
    // Also passed on as afterTxnEnd, so after a COMMIT inside the block the following statements
    // get a new transaction and savepoint.
    const auto open = [&] {
        if (!inTransaction())
            run("BEGIN IMMEDIATE");
        run("SAVEPOINT \"ORA$BLOCK\"");
    };
    open();
    try {
        execBlockBody(tr.block, params, open);
        run("RELEASE \"ORA$BLOCK\"");
        // Commits only when the block found no open transaction. Inside a caller's transaction the
        // changes wait for the caller's own commit.
        if (autocommit && inTransaction())
            run("COMMIT");
    } catch (...) {
        if (inTransaction()) {
            // ROLLBACK TO undoes the work but leaves the savepoint in place, so it is released as
            // well. What an explicit COMMIT in the block has already stored is before this
            // savepoint and remains.
            sqlite3_exec(db_, "ROLLBACK TO \"ORA$BLOCK\"; RELEASE \"ORA$BLOCK\"", nullptr, nullptr,
                         nullptr);
            // The transaction was opened here and now holds nothing; without this the session
            // would keep its write lock after the error.
            if (autocommit)
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

} // namespace

namespace {
std::mutex defaultMutex;
std::shared_ptr<const Routines> &defaultSlot() {
    // A local static is created at first use, so routines can be registered from the
    // initialisation of other files. The reference returned may be used only with defaultMutex
    // held.
    static std::shared_ptr<const Routines> routines;
    return routines;
}
} // namespace

void setDefaultRoutines(std::shared_ptr<const Routines> routines) {
    std::lock_guard lock(defaultMutex);
    defaultSlot() = std::move(routines);
}

// Returns a copy of the pointer, so a session keeps its set even if the default is replaced right
// after.
std::shared_ptr<const Routines> defaultRoutines() {
    std::lock_guard lock(defaultMutex);
    return defaultSlot();
}

std::unique_ptr<Session> openSession(const QString &serverName) {
    // Names that are no server connection are taken as file names. Such a file must already hold a
    // database, because create is off; a mistyped name fails instead of making a new file.
    if (isServerConnection(serverName))
        return openServer(serverName);
    OpenOptions options;
    options.create = false;
    return openEmbedded(serverName, {}, options);
}

std::unique_ptr<EmbeddedSession> openEmbedded(const QString &fileName,
                                              std::shared_ptr<const Routines> routines,
                                              const OpenOptions &options) {
    // If no default has been set either, the pointer stays null and the session starts with an
    // empty set of routines.
    if (!routines)
        routines = defaultRoutines();
    // SQLite's count of the memory it uses takes a process-wide lock on every
    // allocation; nothing here reads it.  Set before SQLite's first use in
    // the process (later it is refused, and stays on).
    static const bool quietMemory = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(quietMemory);
    return std::make_unique<SessionImpl>(fileName, std::move(routines), options);
}

} // namespace sql
