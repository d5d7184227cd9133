/*
 * Tracks which Session objects exist, so that a raw handle can be checked before use, and runs
 * one-shot statements. The Session constructor and destructor enter and remove the object under
 * liveMutex, and fromHandle looks it up under the same lock. exec and scalar prepare a statement,
 * bind by name, run it and drop it on return.
 */
#include "Engine.h"

#include <mutex>
#include <unordered_set>

namespace sql {

namespace {
// Live sessions: a handle is accepted only when it names one of them.
std::mutex liveMutex;
std::unordered_set<const Session *> &liveSessions() {
    static std::unordered_set<const Session *> sessions;
    return sessions;
}
} // namespace

// what_ is built from text(), which reads code_ and message_, so both must be initialised before
// it.
Error::Error(int code, const QString &message)
    : code_(code)
    , message_(message)
    , what_(text().toStdString()) {}

// Pads the code to five digits: 54 gives ORA-00054.
QString Error::text() const {
    return QStringLiteral("ORA-%1: %2").arg(code_, 5, 10, QLatin1Char('0')).arg(message_);
}

Statement::~Statement() = default;

void Statement::cell(int index, Cell &out) const {
    out.value = value(index);
    out.type = out.value.isNull() ? Cell::Type::Null : Cell::Type::Value;
}

Session::Session() {
    std::lock_guard lock(liveMutex);
    liveSessions().insert(this);
}

Session::~Session() {
    std::lock_guard lock(liveMutex);
    liveSessions().erase(this);
}

Session *Session::fromHandle(void *handle) {
    auto *s = static_cast<Session *>(handle);
    std::lock_guard lock(liveMutex);
    if (!s || !liveSessions().count(s))
        throw Error(3114, QStringLiteral("not connected to ORACLE"));
    return s;
}

int exec(Session &session, const QString &sqlText, const QVariantMap &params) {
    auto st = session.prepare(sqlText);
    for (auto it = params.begin(); it != params.end(); ++it)
        st->bind(it.key(), it.value());
    return st->execute();
}

QVariant scalar(Session &session, const QString &sqlText, const QVariantMap &params) {
    auto st = session.prepare(sqlText);
    for (auto it = params.begin(); it != params.end(); ++it)
        st->bind(it.key(), it.value());
    if (st->next())
        return st->value(0);
    return {};
}

} // namespace sql
