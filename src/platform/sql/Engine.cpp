#include "Engine.h"

namespace sql {

namespace {
constexpr quint32 kSessionMagic = 0x5e55104e;
}

Error::Error(int code, const QString &message)
    : code_(code)
    , message_(message)
    , what_(text().toStdString()) {}

QString Error::text() const {
    return QStringLiteral("ORA-%1: %2").arg(code_, 5, 10, QLatin1Char('0')).arg(message_);
}

Statement::~Statement() = default;

Session::Session()
    : magic_(kSessionMagic) {}

Session::~Session() { magic_ = 0; }

Session *Session::fromHandle(void *handle) {
    auto *s = static_cast<Session *>(handle);
    if (!s || s->magic_ != kSessionMagic)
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
