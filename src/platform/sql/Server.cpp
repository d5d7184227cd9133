/*
 * Runs Oracle-style SQL on a PostgreSQL server through libpq and reports failures under Oracle's
 * error numbers. The session translates a text in prepare, using the schema and function names it
 * has read from the server, and the resulting statement runs lazily, on its first next or execute.
 * Queries and writes go back to the session's run; DDL, role changes and blocks have session
 * methods of their own, and a block prepares further statements on the same session. The session
 * tracks the open transaction, which decides where savepoints are set, and it must outlive its
 * statements.
 */
#include "Server.h"

#include "Embedded.h"
#include "ServerDialect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include "PgLibrary.h"

#include <charconv>
#include <cstring>

namespace sql {

using detail::ServerNames;
using detail::ServerTranslation;

namespace {

// Type oids of the server's built-in types.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082,
              kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700;

// Accepts null, which libpq returns for absent fields, and gives an empty text for it. Trimming
// removes the line break that ends libpq's connection messages.
QString pgText(const char *s) {
    return QString::fromUtf8(s ? s : "").trimmed();
}

// A connection-level failure of libpq as an Oracle error.
Error connectError(const QString &message) {
    // Decided by the words of the message, since a failed connection yields no PGresult and so no
    // SQLSTATE. An unknown role counts as a failed logon, just like a wrong password.
    if (message.contains(QLatin1String("password authentication failed")) ||
        message.contains(QLatin1String("no password supplied")) ||
        message.contains(QLatin1String("role \"")))
        return Error(1017,
                     QStringLiteral("invalid username/password; logon denied (%1)").arg(message));
    // Both parts are required, because other refusals can name a database too.
    if (message.contains(QLatin1String("database \"")) &&
        message.contains(QLatin1String("does not exist")))
        return Error(12514, QStringLiteral("TNS:listener does not currently know of service "
                                           "requested (%1)")
                                .arg(message));
    // Whatever else went wrong, such as an unknown host or a refused port, ends up as "no
    // listener".
    return Error(12541, QStringLiteral("TNS:no listener (%1)").arg(message));
}

// The server's error as Oracle's code and text.
Error mapError(const PGresult *r, PGconn *conn, const ServerTranslation *tr, bool inBlock) {
    // The tests below run from special to general and the first match wins, so their order
    // matters: several SQLSTATEs are tested more than once, first with a condition on the text or
    // the statement kind and later without.
    const QString state = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    const QString primary = pgText(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
    const QString detail = pgText(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL));
    const QString schema = pgText(PQresultErrorField(r, PG_DIAG_SCHEMA_NAME)).toUpper();
    const QString table = pgText(PQresultErrorField(r, PG_DIAG_TABLE_NAME)).toUpper();
    const QString column = pgText(PQresultErrorField(r, PG_DIAG_COLUMN_NAME)).toUpper();
    const QString constraint = pgText(PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME)).toUpper();
    // A lost connection goes first, as it makes any other reading of the error pointless. Class 08
    // holds the connection exceptions and 57P the server shutdowns. The result may carry no
    // message then, so the connection's own text steps in.
    if (!conn || PQstatus(conn) != CONNECTION_OK || state.startsWith(QLatin1String("08")) ||
        state.startsWith(QLatin1String("57P")))
        return Error(3113, QStringLiteral("end-of-file on communication channel (%1)")
                               .arg(primary.isEmpty() ? pgText(PQerrorMessage(conn)) : primary));
    // stored code raises "ORA-nnnnn: text"
    static const QRegularExpression own(QStringLiteral("^ORA-(\\d{5}): ?(.*)$"),
                                        QRegularExpression::DotMatchesEverythingOption);
    // The number and text pass through unchanged: "ORA-20001: no stock" becomes error 20001 with
    // "no stock". The text may span several lines.
    if (const auto m = own.match(primary); m.hasMatch())
        return Error(m.captured(1).toInt(), m.captured(2));
    const QString qualified = schema.isEmpty() ? constraint : schema + u'.' + constraint;
    const QString target = QStringLiteral("\"%1\".\"%2\".\"%3\"").arg(schema, table, column);
    if (state == QLatin1String("23505"))
        return Error(1, QStringLiteral("unique constraint (%1) violated").arg(qualified));
    // PostgreSQL has one state for both cases, so the translated statement tells an update (1407)
    // from an insert (1400). Without a translation it counts as an insert.
    if (state == QLatin1String("23502"))
        return tr && tr->isUpdate
                   ? Error(1407, QStringLiteral("cannot update (%1) to NULL").arg(target))
                   : Error(1400, QStringLiteral("cannot insert NULL into (%1)").arg(target));
    if (state == QLatin1String("23503")) {
        // One state covers both directions of a foreign key. "Key (id)=(5) is still referenced
        // from table ..." means a parent row has children, 2292; otherwise the parent is missing,
        // 2291.
        if (detail.contains(QLatin1String("still referenced")))
            return Error(2292, QStringLiteral("integrity constraint (%1) violated - child record "
                                              "found")
                                   .arg(qualified));
        return Error(2291, QStringLiteral("integrity constraint (%1) violated - parent key not "
                                          "found")
                               .arg(qualified));
    }
    if (state == QLatin1String("23514"))
        return Error(2290, QStringLiteral("check constraint (%1) violated").arg(qualified));
    // Takes 22023 except for the "too long" messages, which fall through to the 12899 case below.
    if (state == QLatin1String("22023") && !primary.contains(QLatin1String("too long")))
        return Error(1428, QStringLiteral("argument is out of range (%1)").arg(primary));
    if (state == QLatin1String("22025"))
        return Error(1425, QStringLiteral("escape character must be character string of length 1"));
    if (state == QLatin1String("42725"))
        return Error(1722, QStringLiteral("invalid number (%1)").arg(primary));
    if (state == QLatin1String("42601") && primary.contains(QLatin1String("more target columns")))
        return Error(947, QStringLiteral("not enough values"));
    if (state == QLatin1String("42601") && primary.contains(QLatin1String("more expressions")))
        return Error(913, QStringLiteral("too many values"));
    // In DDL a text that is too long comes from shrinking a column over existing rows, not from a
    // value being stored. It must be tested before the general 22001 case.
    if (state == QLatin1String("22001") && tr && tr->kind == ServerTranslation::Kind::Ddl)
        return Error(1441, QStringLiteral("cannot decrease column length because some value is "
                                          "too big"));
    if (state == QLatin1String("42804") && tr && tr->kind == ServerTranslation::Kind::Ddl)
        return primary.contains(QLatin1String("date"))
                   ? Error(902, QStringLiteral("invalid datatype (%1)").arg(primary))
                   : Error(904, QStringLiteral("invalid identifier (%1)").arg(primary));
    if (state == QLatin1String("54001"))
        return Error(6550,
                     QStringLiteral("line 1: PLS-00123: program too large (%1)").arg(primary));
    // Only the 22023 errors that say "too long" are left at this point.
    if (state == QLatin1String("22001") || state == QLatin1String("22023")) {
        // Picks the limit out of the message: "value too long for type character varying(10)" adds
        // " (maximum: 10)". Without a match the limit is left out, and so is the column when the
        // server names none.
        static const QRegularExpression len(QStringLiteral("varying\\((\\d+)\\)"));
        const auto m = len.match(primary);
        return Error(12899,
                     QStringLiteral("value too large for column%1%2")
                         .arg(column.isEmpty() ? QString() : u' ' + target,
                              m.hasMatch() ? QStringLiteral(" (maximum: %1)").arg(m.captured(1))
                                           : QString()));
    }
    // "numeric field overflow" means the value does not fit the column's precision; other
    // overflows come from arithmetic or conversion.
    if (state == QLatin1String("22003"))
        return primary.contains(QLatin1String("field overflow"))
                   ? Error(1438, QStringLiteral("value larger than specified precision allowed "
                                                "for this column"))
                   : Error(1426, QStringLiteral("numeric overflow"));
    if (state == QLatin1String("22P02"))
        return Error(1722, QStringLiteral("invalid number"));
    if (state == QLatin1String("22012"))
        return Error(1476, QStringLiteral("divisor is equal to zero"));
    if (state == QLatin1String("42P01")) {
        // PostgreSQL reports a missing sequence as a missing relation. The sequences named by the
        // statement are looked for in the message, both in full and by the part after the last
        // dot, so "app.seq_x" also matches a message that quotes only "seq_x".
        if (tr)
            for (const QString &s : tr->sequences)
                if (primary.contains(u'"' + s + u'"') ||
                    primary.contains(u'"' + s.section(u'.', -1) + u'"'))
                    return Error(2289, QStringLiteral("sequence does not exist"));
        return Error(942, QStringLiteral("table or view does not exist"));
    }
    if (state == QLatin1String("42703"))
        return Error(904, QStringLiteral("invalid identifier (%1)").arg(primary));
    if (state == QLatin1String("42883") && primary.startsWith(QLatin1String("operator")))
        return Error(932, QStringLiteral("inconsistent datatypes (%1)").arg(primary));
    // Operators were dealt with just above, so this is an unknown function: inside a block it is a
    // PL/SQL compile error, elsewhere an invalid identifier.
    if (state == QLatin1String("42883"))
        return inBlock
                   ? Error(
                         6550,
                         QStringLiteral("PLS-00201: identifier must be declared (%1)").arg(primary))
                   : Error(904, QStringLiteral("invalid identifier (%1)").arg(primary));
    if (state == QLatin1String("55P03"))
        return Error(54, QStringLiteral("resource busy and acquire with NOWAIT specified or "
                                        "timeout expired"));
    if (state == QLatin1String("40P01"))
        return Error(60, QStringLiteral("deadlock detected while waiting for resource"));
    if (state == QLatin1String("42501"))
        return Error(1031, QStringLiteral("insufficient privileges"));
    if (state == QLatin1String("42601"))
        return Error(900, QStringLiteral("invalid SQL statement (%1)").arg(primary));
    if (state == QLatin1String("22008"))
        return Error(1839, QStringLiteral("date not valid for month specified"));
    if (state == QLatin1String("22007"))
        return Error(1861, QStringLiteral("literal does not match format string"));
    if (state == QLatin1String("2200H"))
        return Error(8004, QStringLiteral("sequence exceeds MAXVALUE and cannot be instantiated"));
    if (state == QLatin1String("57014"))
        return Error(1013, QStringLiteral("user requested cancel of current operation"));
    if (state == QLatin1String("42P07") || state == QLatin1String("42710"))
        return Error(955, QStringLiteral("name is already used by an existing object"));
    // The unmapped rest keeps its SQLSTATE in the text, so the cause can still be traced.
    return Error(600,
                 QStringLiteral("internal error code, arguments: [%1], [%2]").arg(state, primary));
}

// Turns the server's number text into an integer where that loses nothing and into a double
// otherwise: "12.00" gives the integer 12, "12.50" the double 12.5. It works on the length alone
// and needs no closing zero byte.
QVariant numberValue(const char *s, int len) {
    const char *end = s + len;
    const char *dot = static_cast<const char *>(std::memchr(s, '.', size_t(len)));
    const bool exp = std::memchr(s, 'e', size_t(len)) || std::memchr(s, 'E', size_t(len));
    if (!exp) {
        const char *intEnd = dot ? dot : end;
        bool whole = true;
        if (dot)
            for (const char *p = dot + 1; p < end; ++p)
                if (*p != '0')
                    whole = false;
        if (whole) {
            qlonglong v = 0;
            // Parses only the digits before the dot. The check on res.ptr demands that all of them
            // were used; a number beyond 64 bits fails here and falls through to the double.
            const auto res = std::from_chars(s, intEnd, v);
            if (res.ec == std::errc() && res.ptr == intEnd)
                return v;
        }
    }
    // Reached by fractions, exponents and whole numbers too large for qlonglong. What does not fit
    // a double either is returned as text.
    double d = 0;
    const auto res = std::from_chars(s, end, d);
    if (res.ec == std::errc())
        return d;
    return QString::fromLatin1(s, len); // NaN and the like
}

// Must agree with ServerStatement::value, which picks the value's Qt type from the same oids.
ColumnKind kindOf(Oid type) {
    switch (type) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return ColumnKind::Number;
    case kDate:
    case kTimestamp:
    case kTimestampTz:
        return ColumnKind::DateTime;
    case kBytea:
        return ColumnKind::Bytes;
    // Types without an oid above, such as uuid or json, arrive in their text form and are shown as
    // text.
    default:
        return ColumnKind::Text;
    }
}

// Owns one PGresult and clears it exactly once. Declaring the moves rules out copies, which would
// clear the same result twice. PQclear accepts null, so an empty or moved-from Result needs no
// special case.
struct Result {
    PGresult *r = nullptr;
    Result() = default;
    explicit Result(PGresult *p)
        : r(p) {}
    Result(Result &&o) noexcept
        : r(std::exchange(o.r, nullptr)) {}
    Result &operator=(Result &&o) noexcept {
        if (this != &o) {
            // The old result is cleared before the new one is taken over; the self-assignment test
            // above keeps that from destroying the very result being moved.
            PQclear(r);
            r = std::exchange(o.r, nullptr);
        }
        return *this;
    }
    ~Result() { PQclear(r); }
};

class ServerStatement;

// One connection to the server, with its transaction state and the names read from its catalog.
// Statements hold a reference to it and run through it.
class ServerSessionImpl final : public ServerSession {
public:
    // Connects, sets up the session, reads the names, creates the helpers if they are missing and
    // empties this session's rows in the session tables, in that order, since each step relies on
    // the ones before. A failed connection throws an Oracle-style error.
    explicit ServerSessionImpl(const QString &connection) {
        QByteArray info = connection.toUtf8();
        // the server's texts in UTF-8, whatever the client's locale
        info += " client_encoding=UTF8";
        // A URI takes no trailing "key=value" pair, so it is passed on unchanged;
        // PQsetClientEncoding below then does the job for both forms.
        if (connection.startsWith(QLatin1String("postgres")))
            info = connection.toUtf8();
        conn_ = PQconnectdb(info.constData());
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection and must be copied before PQfinish. A
            // connection that failed still has to be finished to free it.
            const QString message = pgText(PQerrorMessage(conn_));
            PQfinish(conn_);
            conn_ = nullptr;
            throw connectError(message);
        }
        PQsetClientEncoding(conn_, "UTF8");
        // the server's notices ("already exists, skipping") are no output of ours
        PQsetNoticeProcessor(
            conn_, [](void *, const char *) {}, nullptr);
        connection_ = connection;
        QString setup =
            QStringLiteral(
                "SET search_path = public, oracle, pg_catalog; SET datestyle = ISO; "
                "SET intervalstyle = postgres; SET extra_float_digits = 1; SET lock_timeout = %1; ")
                .arg(lockTimeout_);
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        // The name goes between single quotes in the SQL, so one that contains a quote is left out
        // and the server's default zone stays.
        if (!zone.isEmpty() && !zone.contains('\''))
            setup += QStringLiteral("SET TIME ZONE '%1'; ").arg(QString::fromLatin1(zone));
        // Several statements in one PQexec form a single transaction, so one bad zone name undoes
        // all the SETs. That is why the fallback sets the search path and date style again and
        // does not just skip the zone.
        Result r(PQexec(conn_, setup.toUtf8().constData()));
        if (PQresultStatus(r.r) != PGRES_COMMAND_OK) {
            // an unknown zone name is no reason to refuse the session
            Result again(PQexec(conn_, "SET search_path = public, oracle, pg_catalog; "
                                       "SET datestyle = ISO; SET extra_float_digits = 1"));
            if (PQresultStatus(again.r) != PGRES_COMMAND_OK) {
                const Error e = mapError(again.r, conn_, nullptr, false);
                PQfinish(conn_);
                conn_ = nullptr;
                throw e;
            }
            // The fallback text has no lock timeout, so it is set separately here.
            setLockTimeout(lockTimeout_);
        }
        reloadNames();
        // a database not prepared yet gets the Oracle functions when this
        // user may create them (else its statements report what is missing)
        if (helpersMissing_) {
            for (const QString &ddl : detail::serverHelperDdl())
                Result(PQexec(conn_, ddl.toUtf8().constData()));
            // Refreshes the function names and helpersMissing_ after the attempt; the results of
            // the single DDL statements are not looked at.
            reloadNames();
        }
        // rows a former session of the same process id left behind
        QString clear;
        // The names come from the server already quoted, so they go into the SQL as they are.
        for (const QString &t : sessionTables_)
            clear += QStringLiteral("DELETE FROM %1 WHERE sessao_pid = pg_backend_pid(); ").arg(t);
        if (!clear.isEmpty())
            Result(PQexec(conn_, clear.toUtf8().constData()));
    }

    // Rolls back first, so that the deletes do not run inside an open or failed transaction, where
    // they would be lost with it. Errors are ignored, as a destructor has nobody to report them
    // to.
    ~ServerSessionImpl() override {
        if (conn_) {
            QString clear;
            if (inTx_)
                clear += QStringLiteral("ROLLBACK; ");
            for (const QString &t : sessionTables_)
                clear +=
                    QStringLiteral("DELETE FROM %1 WHERE sessao_pid = pg_backend_pid(); ").arg(t);
            if (!clear.isEmpty())
                Result(PQexec(conn_, clear.toUtf8().constData()));
            PQfinish(conn_);
        }
    }

    std::unique_ptr<Statement> prepare(const QString &sqlText) override;

    // Does nothing when a transaction is already open, so there is no nesting: one commit ends it
    // however often begin was called. The flag is raised only after the server has accepted BEGIN.
    void begin() override {
        if (inTx_)
            return;
        command("BEGIN");
        inTx_ = true;
    }
    void commit() override {
        if (!inTx_)
            return;
        // Lowered before the command, so the session counts as outside a transaction even when
        // COMMIT throws, for instance on a deferred constraint.
        inTx_ = false;
        command("COMMIT");
    }
    void rollback() override {
        if (!inTx_)
            return;
        inTx_ = false;
        command("ROLLBACK");
    }
    bool inTransaction() const override { return inTx_; }

    // Negative values become 0, which PostgreSQL takes as waiting without limit.
    void setLockTimeout(int milliseconds) override {
        lockTimeout_ = std::max(0, milliseconds);
        command(QStringLiteral("SET lock_timeout = %1").arg(lockTimeout_).toUtf8());
    }
    int lockTimeout() const override { return lockTimeout_; }

    // Reads in one query what the translator and the session need, each row marked by a letter: S
    // for a schema, F for a function as SCHEMA.NAME, T for a session table and H when helper
    // objects are missing. Schema and function names are in upper case, so lookups must use upper
    // case; table names stay as the server quotes them, ready for use in SQL.
    void reloadNames() override {
        Result r(PQexec(
            conn_,
            "SELECT 'S', upper(nspname) FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
            "AND nspname NOT IN ('information_schema', 'public', 'oracle') "
            "UNION ALL SELECT 'F', upper(n.nspname || '.' || p.proname) FROM pg_proc p "
            "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname NOT LIKE 'pg\\_%' "
            "AND n.nspname NOT IN ('information_schema', 'public', 'oracle') "
            "UNION ALL SELECT 'T', quote_ident(n.nspname) || '.' || quote_ident(c.relname) "
            "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE c.relkind = 'r' AND c.relname LIKE '%\\_\\_sessao' "
            "UNION ALL SELECT 'H', 'x' WHERE to_regproc('public.ora_fill_key') IS NULL "
            "OR to_regclass('oracle.dual') IS NULL"));
        // Throws before anything is cleared, so after a failure the previous names remain in use.
        if (PQresultStatus(r.r) != PGRES_TUPLES_OK)
            throw mapError(r.r, conn_, nullptr, false);
        names_ = {};
        sessionTables_.clear();
        helpersMissing_ = false;
        for (int i = 0; i < PQntuples(r.r); ++i) {
            const char kind = PQgetvalue(r.r, i, 0)[0];
            const QString name = QString::fromUtf8(PQgetvalue(r.r, i, 1));
            if (kind == 'H')
                helpersMissing_ = true;
            else if (kind == 'S')
                names_.schemas.insert(name);
            else if (kind == 'F')
                names_.functions.insert(name);
            else
                sessionTables_ << name;
        }
    }

    QString connectionName() const override {
        QString s = connection_;
        s.replace(QRegularExpression(QStringLiteral("password\\s*=\\s*('([^'\\\\]|\\\\.)*'|\\S*)")),
                  QString());
        return s.simplified();
    }

    // Sends the text untranslated; it may hold several statements, of which PQexec returns the
    // last result or the first error. The names are read again because the text may have created
    // or dropped anything.
    void executeNative(const QString &statements) override {
        checkConnected();
        Result r(PQexec(conn_, statements.toUtf8().constData()));
        const auto status = PQresultStatus(r.r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
            throw mapError(r.r, conn_, nullptr, false);
        reloadNames();
    }

    // Only a SCRAM verifier computed on the client goes into ALTER ROLE, so the plain password
    // does not appear in the statement.
    void setRolePassword(const QString &role, const QString &password) override {
        checkConnected();
        const QByteArray r = role.toUtf8();
        char *verifier = PQencryptPasswordConn(conn_, password.toUtf8().constData(), r.constData(),
                                               "scram-sha-256");
        if (!verifier)
            throw Error(1017, QStringLiteral("the password could not be encrypted"));
        char *ident = PQescapeIdentifier(conn_, r.constData(), size_t(r.size()));
        char *literal = PQescapeLiteral(conn_, verifier, std::strlen(verifier));
        // Copies the escaped parts, so the three libpq buffers can be freed before the command
        // runs and still be freed when it throws.
        const QByteArray text = QByteArray("ALTER ROLE ") + ident + " PASSWORD " + literal;
        PQfreemem(ident);
        PQfreemem(literal);
        PQfreemem(verifier);
        command(text);
    }

    // ---- used by the statements -----------------------------------

    const ServerNames &names() const { return names_; }
    PGconn *conn() const { return conn_; }

    // Looks only at libpq's last known state and sends nothing, so a connection that broke while
    // idle is noticed by the next command.
    void checkConnected() const {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK)
            throw Error(3114, QStringLiteral("not connected to ORACLE"));
    }

    // Runs one translated statement; inside a transaction a failure undoes
    // only this statement, as Oracle does.
    Result run(const QString &text, const std::vector<QByteArray> &values,
               const std::vector<bool> &nulls, std::vector<Oid> types,
               const std::vector<int> &formats, const ServerTranslation *tr) {
        checkConnected();
        // Fixed for the whole call. Outside a transaction each statement commits or fails on its
        // own, so no savepoint is needed.
        const bool guard = inTx_;
        if (guard)
            command("SAVEPOINT ora_statement");
        const QByteArray sqlBytes = text.toUtf8();
        // Makes at most two attempts: only the first can reach the continue below, the second
        // returns or throws.
        for (int attempt = 0;; ++attempt) {
            std::vector<const char *> ptrs(values.size());
            std::vector<int> lengths(values.size());
            for (size_t i = 0; i < values.size(); ++i) {
                // The pointers lead into values, which has to stay unchanged during the call. A
                // null pointer is SQL NULL, whereas an empty byte array would be an empty value.
                ptrs[i] = nulls[i] ? nullptr : values[i].constData();
                lengths[i] = int(values[i].size());
            }
            // The final 0 asks for results in text form, which ServerStatement::value relies on
            // when it parses them. Lengths count only for binary parameters.
            Result r(PQexecParams(conn_, sqlBytes.constData(), int(values.size()), types.data(),
                                  ptrs.data(), lengths.data(), formats.data(), 0));
            const auto status = PQresultStatus(r.r);
            if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
                if (guard)
                    command("RELEASE SAVEPOINT ora_statement");
                return r;
            }
            const char *state = PQresultErrorField(r.r, PG_DIAG_SQLSTATE);
            // After an error the server refuses every command in the transaction until it is
            // rolled back to a savepoint, so this must come before the retry and before control
            // returns to the caller. The error fields stay readable, as they live in r.
            if (guard && PQstatus(conn_) == CONNECTION_OK)
                command("ROLLBACK TO SAVEPOINT ora_statement");
            // a parameter whose type the server cannot infer is text
            if (attempt == 0 && state && std::strcmp(state, "42P18") == 0) {
                // Only parameters without a type are changed, and only in this call's own copy of
                // the list.
                for (Oid &t : types)
                    if (t == 0)
                        t = kText;
                if (guard)
                    command("SAVEPOINT ora_statement");
                continue;
            }
            Error e = mapError(r.r, conn_, tr, blockDepth_ > 0);
            // The server drops the transaction along with the connection, so the flag must follow.
            if (PQstatus(conn_) != CONNECTION_OK)
                inTx_ = false;
            throw e;
        }
    }

    // Runs the statements of a translated DDL one after another. The commit comes first and stays
    // in force even if the DDL then fails.
    void runDdl(const ServerTranslation &tr) {
        checkConnected();
        if (inTx_)
            commit(); // DDL ends the transaction, as in Oracle
        // One Oracle statement may translate into several; a transaction around them makes them
        // take effect together or not at all. A single one needs none.
        bool ownTx = tr.sql.size() > 1;
        if (ownTx)
            command("BEGIN");
        for (const QString &s : tr.sql) {
            Result r(PQexec(conn_, s.toUtf8().constData()));
            if (PQresultStatus(r.r) != PGRES_COMMAND_OK) {
                const Error e = mapError(r.r, conn_, &tr, false);
                if (ownTx)
                    Result(PQexec(conn_, "ROLLBACK"));
                throw e;
            }
        }
        if (ownTx)
            command("COMMIT");
        // Later statements are translated with these names, so a new schema or routine must be
        // known before the next prepare.
        if (tr.changesRoutines || !tr.sql.isEmpty())
            reloadNames();
    }

    // Switches the session to the role after trying role and password in a separate, short-lived
    // connection, since SET ROLE itself asks for no password. The probe and SET ROLE fail with the
    // same error 1979, which does not tell which of them refused.
    void setRole(const QString &role, const QString &password) {
        checkConnected();
        // the server checks the password: a connection of the role itself
        std::vector<QByteArray> keys, vals;
        PQconninfoOption *opts = PQconninfo(conn_);
        for (PQconninfoOption *o = opts; o && o->keyword; ++o) {
            // Host, port, database and the other options in force are reused for the probe. The
            // user's own name, password and password file are dropped, so that they cannot stand
            // in for the role's.
            if (!o->val || !std::strcmp(o->keyword, "user") ||
                !std::strcmp(o->keyword, "password") || !std::strcmp(o->keyword, "passfile"))
                continue;
            keys.emplace_back(o->keyword);
            vals.emplace_back(o->val);
        }
        PQconninfoFree(opts);
        keys.emplace_back("user");
        vals.emplace_back(role.toUtf8());
        keys.emplace_back("password");
        vals.emplace_back(password.toUtf8());
        // Points libpq at an empty file, or it would look for the default password file and might
        // find an entry for the role there.
        keys.emplace_back("passfile");
        vals.emplace_back("/dev/null");
        std::vector<const char *> k, v;
        // Both lists are complete by now. The pointers lead into keys and vals, which must live
        // until the connection attempt is over, and libpq expects each array to end with a null.
        for (size_t i = 0; i < keys.size(); ++i) {
            k.push_back(keys[i].constData());
            v.push_back(vals[i].constData());
        }
        k.push_back(nullptr);
        v.push_back(nullptr);
        PGconn *probe = PQconnectdbParams(k.data(), v.data(), 0);
        const bool ok = PQstatus(probe) == CONNECTION_OK;
        PQfinish(probe);
        const Error refused(
            1979, QStringLiteral("missing or invalid password for role '%1'").arg(role.toUpper()));
        if (!ok)
            throw refused;
        char *quoted =
            PQescapeIdentifier(conn_, role.toUtf8().constData(), size_t(role.toUtf8().size()));
        const QByteArray set = QByteArray("SET ROLE ") + quoted;
        PQfreemem(quoted);
        Result r(PQexec(conn_, set.constData()));
        if (PQresultStatus(r.r) != PGRES_COMMAND_OK)
            throw refused;
    }

    void runBlock(const detail::BlockBody &body, const QVariantMap &binds);

    // Greater than zero while runBlock is at work; run then has an unknown function reported as a
    // PL/SQL error.
    int blockDepth_ = 0;

private:
    // For statements that return no rows; a result with rows would count as a failure here.
    // Transaction control goes through this method, which also lowers inTx_ when the connection
    // turns out to be lost.
    void command(const QByteArray &text) {
        checkConnected();
        Result r(PQexec(conn_, text.constData()));
        if (PQresultStatus(r.r) != PGRES_COMMAND_OK) {
            const Error e = mapError(r.r, conn_, nullptr, false);
            if (PQstatus(conn_) != CONNECTION_OK)
                inTx_ = false;
            throw e;
        }
    }
    void command(const char *text) { command(QByteArray(text)); }

    void runBody(const detail::BlockBody &body, const QVariantMap &binds);

    PGconn *conn_ = nullptr;
    QString connection_;
    // Follows begin, commit and rollback of this class; a BEGIN sent through executeNative does
    // not change it.
    bool inTx_ = false;
    int lockTimeout_ = kLockTimeoutMs;
    // Handed to the translator by prepare and used by runBody to check calls.
    ServerNames names_;
    QStringList sessionTables_;
    bool helpersMissing_ = false;

    friend class ServerStatement;
};

// One translated statement with its bindings and, once run, its whole result. It moves from
// prepared to run on the first next or execute and back again through reset or a new binding.
class ServerStatement final : public Statement {
public:
    ServerStatement(ServerSessionImpl &session, ServerTranslation tr)
        : s_(session)
        , tr_(std::move(tr)) {}

    QStringList parameterNames() const override { return tr_.params; }

    void bind(const QString &name, const QVariant &value) override {
        // Accepts ":id", "id" and "ID" alike; all of them become the key "ID", the form in which
        // binds_ is looked up.
        QString key = name.toUpper();
        if (key.startsWith(u':'))
            key.remove(0, 1);
        if (!tr_.params.contains(key))
            throw Error(1036, QStringLiteral("illegal variable name/number"));
        QVariant v = value;
        // Oracle keeps neither an empty text nor an empty RAW: both are null
        if ((v.typeId() == QMetaType::QString && v.toString().isEmpty()) ||
            (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty()))
            v = QVariant();
        binds_[key] = v;
        // A new value makes the old result stale, so the next next() or execute() runs the
        // statement again.
        if (ran_)
            reset();
    }
    // Leaves a finished result in place. After a reset, parameters not bound again are sent as
    // null.
    void clearBindings() override { binds_.clear(); }

    // Arguments of a routine call take the type of the routine's parameter.
    void setUntypedParameters() { untyped_ = true; }

    bool isQuery() const override { return tr_.kind == ServerTranslation::Kind::Query; }

    // The first call runs the statement and steps from row -1 to row 0. Statements that leave no
    // result, such as writes and DDL, give false at once.
    bool next() override {
        if (!ran_)
            run();
        if (!result_.r)
            return false;
        ++row_;
        return row_ < PQntuples(result_.r);
    }

    // Runs the statement at most once until reset or bind; a repeated call returns the same count
    // again. Only writes set the count, everything else gives 0.
    int execute() override {
        if (!ran_)
            run();
        return affected_;
    }

    void reset() override {
        ran_ = false;
        result_ = Result();
        row_ = -1;
        affected_ = 0;
    }

    int columnCount() const override {
        // A query that has not run yet is only described. The const_cast is needed because the
        // description is kept in result_.
        if (!ran_)
            const_cast<ServerStatement *>(this)->describe();
        return result_.r ? PQnfields(result_.r) : 0;
    }

    ColumnInfo column(int index) const override {
        if (!ran_)
            const_cast<ServerStatement *>(this)->describe();
        ColumnInfo c;
        // Gives a default ColumnInfo for an index out of range or a statement without a result.
        if (!result_.r || index < 0 || index >= PQnfields(result_.r))
            return c;
        const QString name = QString::fromUtf8(PQfname(result_.r, index));
        // PostgreSQL folds unquoted names to lower case and Oracle to upper case, so a name goes
        // to upper case unless the statement quoted it.
        c.name = tr_.quotedNames.contains(name) ? name : name.toUpper();
        const Oid type = PQftype(result_.r, index);
        c.kind = kindOf(type);
        // True for a column read straight from a table; an expression has no table oid.
        c.declared = PQftable(result_.r, index) != InvalidOid;
        const int mod = PQfmod(result_.r, index);
        // The modifier holds precision and scale plus an offset of 4: numeric(10,2) arrives as
        // 655366, less 4 is 655362, whose upper half is 10 and lower half 2. Without a declared
        // size it is -1 and the defaults stay.
        if (type == kNumeric && mod >= 4) {
            c.size = ((mod - 4) >> 16) & 0xffff;
            c.scale = (mod - 4) & 0xffff;
        } else if ((type == kVarchar || type == kBpchar || c.kind == ColumnKind::Text) &&
                   mod >= 4) {
            // Text lengths carry the same offset: varchar(20) arrives as 24.
            c.size = mod - 4;
        }
        return c;
    }

    // Returns an invalid QVariant for SQL NULL as well as for a row or column out of range,
    // including before the first next and after the last row.
    QVariant value(int index) const override {
        if (!result_.r || row_ < 0 || row_ >= PQntuples(result_.r) || index < 0 ||
            index >= PQnfields(result_.r) || PQgetisnull(result_.r, row_, index))
            return {};
        const char *v = PQgetvalue(result_.r, row_, index);
        const int len = PQgetlength(result_.r, row_, index);
        const Oid type = PQftype(result_.r, index);
        switch (type) {
        case kBool:
            // Given as 1 or 0, which matches ColumnKind::Number from kindOf and the way a bool is
            // bound.
            return qlonglong(v[0] == 't' ? 1 : 0);
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return numberValue(v, len);
        case kDate:
            // A plain date becomes midnight of that day, as kindOf reports it as a DateTime.
            return QDateTime(QDate::fromString(QString::fromLatin1(v, len), Qt::ISODate),
                             QTime(0, 0));
        case kTimestamp:
        case kTimestampTz: {
            // Keeps "2024-03-05 14:07:09" out of "2024-03-05 14:07:09.123+00": 19 characters,
            // without fraction and zone. The fixed positions rely on the ISO date style set when
            // the session opened.
            const QString text = QString::fromLatin1(v, std::min(len, 19));
            return QDateTime(QDate::fromString(text.left(10), Qt::ISODate),
                             QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss")));
        }
        case kBytea: {
            size_t n = 0;
            // Results come as text, so the bytes are still escaped. The length is returned in n
            // because the data may hold zero bytes.
            unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &n);
            QByteArray out(reinterpret_cast<const char *>(raw), qsizetype(n));
            PQfreemem(raw);
            return out;
        }
        default: {
            QString text = QString::fromUtf8(v, len);
            // An empty text reads as null, the same rule that bind applies on the way in.
            if (text.isEmpty())
                return {};
            return text;
        }
        }
    }

    int rowsAffected() const override { return affected_; }

private:
    // A statement asked for its columns before it ran: run it when it has
    // no side effects (a query), as the embedded engine can.
    void describe() {
        // At most one attempt per statement. For kinds other than a query result_ stays empty and
        // the column count is 0.
        if (described_ || tr_.kind != ServerTranslation::Kind::Query)
            return;
        described_ = true;
        s_.checkConnected();
        // The query is parsed and described but not executed, so no rows come from here and next
        // still has to run it. The empty name is libpq's unnamed statement, which the next one
        // replaces. An error is not thrown here; the column count is 0 in that case.
        Result p(PQprepare(s_.conn(), "", tr_.sql.value(0).toUtf8().constData(), 0, nullptr));
        if (PQresultStatus(p.r) != PGRES_COMMAND_OK)
            return;
        result_ = Result(PQdescribePrepared(s_.conn(), ""));
        if (PQresultStatus(result_.r) != PGRES_COMMAND_OK)
            result_ = Result();
    }

    void run() {
        using K = ServerTranslation::Kind;
        // Set before any work: if the run throws, a following next or execute does not send the
        // statement again until reset or bind.
        ran_ = true;
        row_ = -1;
        affected_ = 0;
        result_ = Result();
        switch (tr_.kind) {
        case K::Commit:
            s_.commit();
            return;
        case K::Rollback:
            s_.rollback();
            return;
        case K::NoOp:
            return;
        case K::SetRole:
            s_.setRole(tr_.role, tr_.password);
            return;
        case K::Ddl:
            s_.runDdl(tr_);
            return;
        case K::Block:
            s_.runBlock(tr_.block, binds_);
            return;
        case K::Query:
        case K::Write:
            break;
        }
        // Row locks last until the transaction ends. Outside one they would be released as soon as
        // the query finished, so one is opened here, and the caller has to commit or roll it back.
        if (tr_.forUpdate && !s_.inTransaction())
            s_.begin();
        const int n = int(tr_.params.size());
        const size_t count = size_t(n);
        std::vector<QByteArray> values(count);
        // Everything starts out as null and untyped; only parameters with a value are filled in
        // below, and type 0 leaves the choice to the server.
        std::vector<bool> nulls(count, true);
        std::vector<Oid> types(size_t(n), 0);
        std::vector<int> formats(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            const QVariant v = binds_.value(tr_.params[i]);
            if (!v.isValid() || v.isNull())
                continue;
            nulls[size_t(i)] = false;
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Long:
            case QMetaType::Short:
                // All integer types take one path through qlonglong and both floating types
                // another through double; either way the value goes as numeric, without a separate
                // server type per C++ type.
                values[size_t(i)] =
                    numberText(v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
                                   ? QVariant(v.toDouble())
                                   : QVariant(v.toLongLong()))
                        .toLatin1();
                types[size_t(i)] = kNumeric;
                break;
            case QMetaType::Bool:
                values[size_t(i)] = v.toBool() ? "1" : "0";
                types[size_t(i)] = kNumeric;
                break;
            case QMetaType::QDateTime:
                // Whole seconds only, like the values read back; milliseconds are cut off.
                values[size_t(i)] =
                    v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
                types[size_t(i)] = kTimestamp;
                break;
            case QMetaType::QDate:
                values[size_t(i)] =
                    v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + " 00:00:00";
                // A timestamp at midnight, so that dates and date-times are compared as the same
                // type.
                types[size_t(i)] = kTimestamp;
                break;
            case QMetaType::QByteArray:
                values[size_t(i)] = v.toByteArray();
                types[size_t(i)] = kBytea;
                // Binary format: the bytes are sent unescaped, and here the length passed to
                // PQexecParams counts.
                formats[size_t(i)] = 1;
                break;
            default:
                // Text stays untyped so the server can fit it to the context, such as a date
                // column. Where it cannot infer a type, the session's run tries again with text.
                values[size_t(i)] = v.toString().toUtf8();
                break;
            }
        }
        // Drops the numeric and timestamp types chosen above so that the routine's own parameter
        // types decide. Bytes keep theirs, as they are sent in binary form.
        if (untyped_)
            for (size_t i = 0; i < count; ++i)
                if (types[i] != kBytea)
                    types[i] = 0;
        result_ = s_.run(tr_.sql.value(0), values, nulls, types, formats, &tr_);
        if (tr_.kind == K::Write) {
            // The count must be read while the result still exists. Statements for which the
            // server reports no count give an empty text and so 0. The result is then dropped, so
            // a write has no rows or columns.
            affected_ = QByteArray(PQcmdTuples(result_.r)).toInt();
            result_ = Result();
        }
    }

    ServerSessionImpl &s_;
    ServerTranslation tr_;
    QVariantMap binds_;
    Result result_;
    bool ran_ = false;
    bool described_ = false;
    bool untyped_ = false;
    int row_ = -1;
    int affected_ = 0;
};

// Translates with the names known at this moment, so a statement prepared before a reloadNames
// keeps its old translation.
std::unique_ptr<Statement> ServerSessionImpl::prepare(const QString &sqlText) {
    checkConnected();
    return std::make_unique<ServerStatement>(*this, detail::translateForServer(sqlText, names_));
}

// Runs a block as one unit. Outside a transaction it opens its own and commits it at the end;
// inside one it uses a savepoint, so a failing block undoes its own work and leaves the caller's
// earlier work pending.
void ServerSessionImpl::runBlock(const detail::BlockBody &body, const QVariantMap &binds) {
    const bool own = !inTx_;
    if (own)
        begin();
    else
        command("SAVEPOINT ora_block");
    // Raised only after begin or SAVEPOINT has succeeded; a failure there throws before the try
    // and would leave the depth too high.
    ++blockDepth_;
    try {
        runBody(body, binds);
    } catch (...) {
        --blockDepth_;
        if (PQstatus(conn_) == CONNECTION_OK) {
            if (own)
                rollback();
            else
                Result(PQexec(conn_, "ROLLBACK TO SAVEPOINT ora_block"));
        }
        // With the connection alive, a block within the caller's transaction leaves that
        // transaction open; with the connection lost, there is none any more.
        inTx_ = inTx_ && PQstatus(conn_) == CONNECTION_OK;
        throw;
    }
    --blockDepth_;
    if (own)
        commit();
    else
        command("RELEASE SAVEPOINT ora_block");
}

// Works through the statements in order, calling itself for nested bodies and IF branches.
// Whatever a statement throws ends the body and is handled by runBlock.
void ServerSessionImpl::runBody(const detail::BlockBody &body, const QVariantMap &binds) {
    using B = detail::BlockStmt;
    // Prepared only when its turn comes, so the translation knows names that earlier statements of
    // the block created. A parameter missing from binds is bound as null.
    auto prepared = [&](const QString &text) {
        auto st = prepare(text);
        for (const QString &p : st->parameterNames())
            st->bind(p, binds.value(p));
        return st;
    };
    for (const auto &stp : body) {
        const B &st = *stp;
        switch (st.type) {
        case B::Null:
            break;
        case B::Commit:
            // A new transaction opens at once, so the rest of the block does not commit statement
            // by statement and runBlock finds one to finish.
            commit();
            begin();
            break;
        case B::Rollback:
            rollback();
            begin();
            break;
        case B::Nested:
            // Shares the transaction and bindings of the outer block and gets no savepoint of its
            // own.
            runBody(st.body, binds);
            break;
        case B::Sql:
            prepared(st.text)->execute();
            break;
        case B::If: {
            size_t k = 0;
            for (; k < st.conditions.size(); ++k) {
                // The server evaluates the condition. One that is null takes the ELSE 0 and counts
                // as false, as in PL/SQL.
                auto c = prepared(QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END FROM DUAL")
                                      .arg(st.conditions[k]));
                if (c->next() && c->value(0).toInt() == 1)
                    break;
            }
            // k is the first true condition, or the number of conditions when none was true; then
            // it points at the ELSE branch if there is one. With two conditions and three
            // branches, two failures give k = 2 and run the third; with only two branches nothing
            // runs.
            if (k < st.branches.size())
                runBody(st.branches[k], binds);
            break;
        }
        case B::Call: {
            QStringList args;
            // Matches 42, -1.5 and .5 but not an expression such as 1+2, which goes on unquoted.
            static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+$"));
            for (const auto &a : st.args) {
                // a number written in the call takes the parameter's type, as a bind does
                const QString value = number.match(a.exprText.trimmed()).hasMatch()
                                          ? u'\'' + a.exprText.trimmed() + u'\''
                                          : a.exprText;
                // A named argument keeps its name in PostgreSQL's notation: P_ID with 10 becomes
                // p_id => '10'.
                args << (a.name.isEmpty() ? value
                                          : a.name.toLower() + QStringLiteral(" => ") + value);
            }
            QString name = st.name.toLower();
            // A call needs a schema known to the session. The check uses the name as written in
            // the block against the upper-case set, while the lower-case copy goes to the server.
            if (!name.contains(u'.') || !names_.schemas.contains(st.name.section(u'.', 0, 0)))
                throw Error(
                    6550,
                    QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(st.name));
            // Only SCHEMA.NAME can be looked up here; with more dots just the schema is checked
            // and the server judges the rest.
            if (st.name.count(u'.') == 1 && !names_.functions.contains(st.name))
                throw Error(
                    6550,
                    QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(st.name));
            auto call = prepared(QStringLiteral("SELECT %1(%2) FROM DUAL")
                                     .arg(name, args.join(QLatin1String(", "))));
            // Has to come before execute, which fixes the parameter types. The cast holds because
            // prepare of this class creates nothing but ServerStatement objects.
            static_cast<ServerStatement &>(*call).setUntypedParameters();
            call->execute();
            break;
        }
        }
    }
}

} // namespace

// Recognises the two URI schemes and libpq's keyword form: "host=db dbname=x" is a server, a plain
// file path is not. Keywords count in lower case only.
bool isServerConnection(const QString &name) {
    static const QRegularExpression keyValue(QStringLiteral("^\\s*[a-z_]+\\s*="));
    return name.startsWith(QLatin1String("postgresql://")) ||
           name.startsWith(QLatin1String("postgres://")) || keyValue.match(name).hasMatch();
}

std::unique_ptr<ServerSession> openServer(const QString &connection) {
    return std::make_unique<ServerSessionImpl>(connection);
}

// Creates the helper objects on a server session and does nothing for other kinds of session.
// Unlike the attempt made while a session opens, the first failure is thrown and the remaining DDL
// is not run.
void prepareServerDatabase(Session &session) {
    auto *server = dynamic_cast<ServerSessionImpl *>(&session);
    if (!server)
        return;
    for (const QString &ddl : detail::serverHelperDdl()) {
        Result r(PQexec(server->conn(), ddl.toUtf8().constData()));
        if (PQresultStatus(r.r) != PGRES_COMMAND_OK)
            throw mapError(r.r, server->conn(), nullptr, false);
    }
    // Makes the new functions known to the translator and updates the note that helpers were
    // missing.
    server->reloadNames();
}

} // namespace sql
