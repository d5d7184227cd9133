/*
 * Opens libpq at run time and fills a table with its function addresses; the macro below keeps the
 * header from redirecting the very names that are looked up here.
 */
#define FISCAL_PQ_LOADER
#include "PgLibrary.h"

#include "Engine.h"

#include <dlfcn.h>

namespace sql::detail {

namespace {

// libpq's interface has kept this name since PostgreSQL 8.
constexpr const char *kLibraryName = "libpq.so.5";

struct Loaded {
    PgLibrary functions;
    QString error; // empty when loaded
};

Loaded load() {
    Loaded l;
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call. The handle is
    // never closed, so the addresses stay valid until the program ends.
    void *handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        l.error = QString::fromLocal8Bit(dlerror());
        return l;
    }
// Goes on after a missing function but keeps only the first one's name in the error.
#define FISCAL_PQ_LOAD(name)                                                                       \
    l.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                  \
    if (!l.functions.name && l.error.isEmpty())                                                    \
        l.error =                                                                                  \
            QStringLiteral("%1: no %2").arg(QLatin1String(kLibraryName), QLatin1String(#name));
    FISCAL_PQ_FUNCTIONS(FISCAL_PQ_LOAD)
#undef FISCAL_PQ_LOAD
    return l;
}

} // namespace

const PgLibrary &pgLibrary() {
    // A failed load is remembered too: later calls throw the same error without another attempt.
    static const Loaded loaded = load();
    if (!loaded.error.isEmpty())
        throw Error(12154, QStringLiteral("TNS:could not resolve the connect identifier specified "
                                          "(the PostgreSQL client library could not be loaded: "
                                          "%1)")
                               .arg(loaded.error));
    return loaded.functions;
}

} // namespace sql::detail
