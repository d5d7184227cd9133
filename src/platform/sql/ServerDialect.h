// Translation of Oracle-dialect statements into PostgreSQL (with orafce),
// for the server engine.
#pragma once

#include "Translator.h"

#include <QSet>
#include <QStringList>

namespace sql::detail {

// What the translation must know of the server's names: upper case.
struct ServerNames {
    QSet<QString> schemas;   // "BRAXO"
    QSet<QString> functions; // "BRAXO.SO_NUMERO", "BRAXO.PKG_BRAXO.GET_EMPRESA"
};

struct ServerTranslation {
    enum class Kind { Query, Write, Ddl, Block, Commit, Rollback, SetRole, NoOp } kind = Kind::NoOp;
    QStringList sql;    // what to run, in order (DDL may need several)
    QStringList params; // upper-case names: $1, $2 ... in this order
    bool forUpdate = false;
    bool isUpdate = false;
    bool changesRoutines = false; // CREATE FUNCTION/PROCEDURE: reload the names
    QSet<QString> quotedNames;    // quoted identifiers as written (keep their case)
    QStringList sequences;        // sequences named by NEXTVAL/CURRVAL (lower case)
    QString role;                 // SetRole
    QString password;             // SetRole
    BlockBody block;              // Block
};

// Suffix of the table behind a global temporary table's per-session view.
inline constexpr const char *kSessionRowsSuffix = "__sessao";

ServerTranslation translateForServer(const QString &text, const ServerNames &names);

// The helper functions the translated statements call, created once per
// database (CREATE OR REPLACE, idempotent).
QStringList serverHelperDdl();

} // namespace sql::detail
