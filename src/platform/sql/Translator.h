// Translation of Oracle-dialect statements into what the embedded engine runs.
#pragma once

#include "Lexer.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

namespace sql::detail {

// What the translator must know of the database's names.
class NameCatalog {
public:
    virtual ~NameCatalog() = default;
    virtual bool isSchema(const QString &upperName) const = 0;
    // A registered scalar or table function ("BRAXO.PKG_BRAXO.GET_EMPRESA").
    virtual bool isFunction(const QString &upperQualifiedName) const = 0;
    // How many columns a table has (its qualified name as written in a
    // statement's target); -1 when unknown.
    virtual int columnCount(const QString &table) const {
        Q_UNUSED(table);
        return -1;
    }
    // Whether the session sorts text by its bytes (NLS_SORT=BINARY): SQLite's
    // own order, with no collation of the engine's.
    virtual bool sortsTextAsBytes() const { return false; }
    // Whether a column holds only numbers and never null (a NUMBER ... NOT
    // NULL column): the session's text sort and the place of nulls do not
    // change its order, so an index on it can give the order.
    virtual bool isNotNullNumber(const QString &table, const QString &column) const {
        Q_UNUSED(table);
        Q_UNUSED(column);
        return false;
    }
    // How a value written into a table's column is stored, when known as
    // the statement is translated: as it is (no number column), or as a
    // number rounded to a scale (scaled) or kept whole (not scaled).
    struct StoreRule {
        enum Kind { Unknown, AsIs, Number } kind = Unknown;
        bool scaled = false;
        int scale = 0;
    };
    virtual StoreRule storeRule(const QString &table, const QString &column) const {
        Q_UNUSED(table);
        Q_UNUSED(column);
        return {};
    }
};

enum class Kind {
    Query,
    Insert,
    Update,
    Delete,
    Ddl, // runs as translated
    CreateSequence,
    DropSequence,
    CreateTempTable, // global temporary table: sql is the per-session DDL
    DropTable,
    Block,
    Commit,
    Rollback,
    SetRole,
    SetSession,  // ALTER SESSION SET name = value
    AlterModify, // ALTER TABLE t MODIFY (column type, ...): widening text columns
    NoOp,        // accepted and ignored (other ALTER SESSION, GRANT, COMMENT)
};

// Longest statement or block the engine translates, in characters.
inline constexpr int kMaxStatementLength = 1000000;

// Deepest nesting of parentheses, CASE and operators a statement may have.
inline constexpr int kMaxNesting = 200;

// Most operands one call of a chain (a + b + ..., a || b || ...) takes.
inline constexpr size_t kChainOperands = 100;

struct BlockStmt;
using BlockBody = std::vector<std::shared_ptr<BlockStmt>>;

struct BlockArg {
    QString name;      // for "name => expr", upper case; empty for positional
    QString exprText;  // the expression as written
    QString paramName; // set when the expression is just ":param"
};

struct BlockStmt {
    enum Type { Call, Sql, If, Null, Commit, Rollback, Nested } type = Null;
    QString name;                    // Call: qualified upper-case name
    std::vector<BlockArg> args;      // Call
    QString text;                    // Sql: statement text
    std::vector<QString> conditions; // If: one per IF/ELSIF branch
    std::vector<BlockBody> branches; // If: one per condition, plus ELSE if present
    BlockBody body;                  // Nested
};

struct Translation {
    Kind kind = Kind::NoOp;
    QString sql;        // statement text for SQLite (Query/DML/DDL)
    QString preSql;     // DDL to run first (CREATE OR REPLACE VIEW)
    QStringList params; // upper-case names; ?1, ?2 ... in this order
    bool usesSequence = false;
    // SELECT ... FOR UPDATE: the session takes the write lock and keeps it
    // until COMMIT or ROLLBACK.
    bool forUpdate = false;
    // Sequences whose NEXTVAL the statement names: every NEXTVAL and CURRVAL
    // of them is one value per row, numbered references of the statement
    // sequenceStatement (unique per translation).
    QSet<QString> nextvalSequences;
    qint64 sequenceStatement = 0;
    int sequenceRefs = 0;
    QSet<QString> quotedNames; // quoted identifiers as written (keep their case)
    QString target;            // DML target / DDL object, upper case, qualified
    QStringList schemas;       // schemas named by a DDL statement's object names
    qint64 seqStart = 1;
    qint64 seqIncrement = 1;
    std::optional<qint64> seqMax;
    std::optional<qint64> seqMin;
    QString settingName; // SetSession: upper case
    QString settingValue;
    QString role;
    QString password;
    BlockBody block;
    // AlterModify: (column, declared type) pairs, upper case.
    std::vector<std::pair<QString, QString>> modifyColumns;
    // Set once a statement of this translation has run: the next one keeps
    // its compiled form for reuse. A copy (a translation made from another
    // of the same shape) starts unmarked.
    struct RunMark {
        mutable bool set = false;
        RunMark() = default;
        RunMark(const RunMark &) {}
        RunMark &operator=(const RunMark &) { return *this; }
    } ranBefore;
    // Parameters written straight into a NUMBER column (used once in the
    // statement): the column's rule is applied as the value is bound, in
    // place of a store function in the statement.  By name, and by the
    // parameter's place in params (kind Unknown: none).
    QHash<QString, NameCatalog::StoreRule> storeParams;
    std::vector<NameCatalog::StoreRule> paramRules;
};

Translation translate(const QString &text, const NameCatalog &names);

} // namespace sql::detail
