// libpq, loaded when the first server session opens: a program that only
// works on database files never maps it, nor what it needs (Kerberos, LDAP,
// TLS...), and starts that much sooner.  Server.cpp calls the functions by
// their own names, which stand for the loaded ones.
#pragma once

#include <libpq-fe.h>

// The one list of libpq functions in use. The struct below turns each entry into a member and the
// loader turns each into a symbol lookup, so both stay in step. The redirecting defines further
// down are written by hand: a function added here needs its own define there as well, or a caller
// would refer to libpq's symbol directly and need it at link time.
#define FISCAL_PQ_FUNCTIONS(X)                                                                     \
    X(PQclear)                                                                                     \
    X(PQcmdTuples)                                                                                 \
    X(PQconnectdb)                                                                                 \
    X(PQconnectdbParams)                                                                           \
    X(PQconninfo)                                                                                  \
    X(PQconninfoFree)                                                                              \
    X(PQdescribePrepared)                                                                          \
    X(PQencryptPasswordConn)                                                                       \
    X(PQerrorMessage)                                                                              \
    X(PQescapeIdentifier)                                                                          \
    X(PQescapeLiteral)                                                                             \
    X(PQexec)                                                                                      \
    X(PQexecParams)                                                                                \
    X(PQfinish)                                                                                    \
    X(PQfmod)                                                                                      \
    X(PQfname)                                                                                     \
    X(PQfreemem)                                                                                   \
    X(PQftable)                                                                                    \
    X(PQftype)                                                                                     \
    X(PQgetisnull)                                                                                 \
    X(PQgetlength)                                                                                 \
    X(PQgetvalue)                                                                                  \
    X(PQnfields)                                                                                   \
    X(PQntuples)                                                                                   \
    X(PQprepare)                                                                                   \
    X(PQresultErrorField)                                                                          \
    X(PQresultStatus)                                                                              \
    X(PQsetClientEncoding)                                                                         \
    X(PQsetNoticeProcessor)                                                                        \
    X(PQstatus)                                                                                    \
    X(PQunescapeBytea)

namespace sql::detail {

// One pointer for each listed function, under the function's own name. The pointers are null until
// the loader fills them, and pgLibrary() hands the table out only when every one was found, so
// callers need no null check.
struct PgLibrary {
// decltype takes the exact signature from libpq-fe.h, so a call through the pointer is checked by
// the compiler like a direct call. The header is needed for these declarations alone.
#define FISCAL_PQ_POINTER(name) decltype(&::name) name = nullptr;
    FISCAL_PQ_FUNCTIONS(FISCAL_PQ_POINTER)
#undef FISCAL_PQ_POINTER
};

// The loaded library; throws sql::Error when it cannot be loaded.  Loaded
// once, on first use.
const PgLibrary &pgLibrary();

} // namespace sql::detail

#ifndef FISCAL_PQ_LOADER
// From here on the plain name means the loaded pointer. The name inside its own expansion is not
// expanded again, so it still finds the struct member. Each use goes through pgLibrary(), hence
// the first one loads the library and any of them can throw sql::Error. These defines must come
// after libpq-fe.h and after the struct, whose declarations need the plain names.
#define PQclear ::sql::detail::pgLibrary().PQclear
#define PQcmdTuples ::sql::detail::pgLibrary().PQcmdTuples
#define PQconnectdb ::sql::detail::pgLibrary().PQconnectdb
#define PQconnectdbParams ::sql::detail::pgLibrary().PQconnectdbParams
#define PQconninfo ::sql::detail::pgLibrary().PQconninfo
// Releases the option array that PQconninfo returns, strings included; copy what is needed first.
#define PQconninfoFree ::sql::detail::pgLibrary().PQconninfoFree
#define PQdescribePrepared ::sql::detail::pgLibrary().PQdescribePrepared
#define PQencryptPasswordConn ::sql::detail::pgLibrary().PQencryptPasswordConn
#define PQerrorMessage ::sql::detail::pgLibrary().PQerrorMessage
#define PQescapeIdentifier ::sql::detail::pgLibrary().PQescapeIdentifier
#define PQescapeLiteral ::sql::detail::pgLibrary().PQescapeLiteral
#define PQexec ::sql::detail::pgLibrary().PQexec
#define PQexecParams ::sql::detail::pgLibrary().PQexecParams
#define PQfinish ::sql::detail::pgLibrary().PQfinish
#define PQfmod ::sql::detail::pgLibrary().PQfmod
#define PQfname ::sql::detail::pgLibrary().PQfname
// Buffers that libpq allocates, such as escaped identifiers, literals and unescaped bytes, go back
// through this function and not through free or delete.
#define PQfreemem ::sql::detail::pgLibrary().PQfreemem
#define PQftable ::sql::detail::pgLibrary().PQftable
#define PQftype ::sql::detail::pgLibrary().PQftype
#define PQgetisnull ::sql::detail::pgLibrary().PQgetisnull
#define PQgetlength ::sql::detail::pgLibrary().PQgetlength
// The text belongs to the result and is gone once PQclear has run on it, so callers copy it into
// Qt types.
#define PQgetvalue ::sql::detail::pgLibrary().PQgetvalue
#define PQnfields ::sql::detail::pgLibrary().PQnfields
#define PQntuples ::sql::detail::pgLibrary().PQntuples
#define PQprepare ::sql::detail::pgLibrary().PQprepare
// Gives null for a field the server did not send; Server.cpp passes it on to helpers that accept
// null.
#define PQresultErrorField ::sql::detail::pgLibrary().PQresultErrorField
#define PQresultStatus ::sql::detail::pgLibrary().PQresultStatus
#define PQsetClientEncoding ::sql::detail::pgLibrary().PQsetClientEncoding
#define PQsetNoticeProcessor ::sql::detail::pgLibrary().PQsetNoticeProcessor
#define PQstatus ::sql::detail::pgLibrary().PQstatus
#define PQunescapeBytea ::sql::detail::pgLibrary().PQunescapeBytea
#endif
