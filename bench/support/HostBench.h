// The host's database for the benchmarks that run the module's forms and
// statements on it.
#pragma once

#include <Embedded.h>

#include <QString>

#include <memory>

class QTemporaryDir;

namespace bench {

struct HostDatabase {
    QString file;     // host.db in the folder
    QString settings; // the module's settings file beside it
    std::shared_ptr<sql::Routines> routines;
    std::unique_ptr<sql::EmbeddedSession> session; // user FISCAL, company 1
};

// Makes the database in `dir` as the host does on its first start, with the
// host's routines as the engine's default and the demo role password in the
// environment, and (unless `open` is false) opens the session.
HostDatabase makeHostDatabase(const QTemporaryDir &dir, bool open = true);

} // namespace bench
