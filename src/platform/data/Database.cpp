/*
 * Keeps one session, borrowed or its own, and the list of datasets open on it, and finds
 * connections by alias through a registry shared by the process. Datasets sign in and out through
 * registerOpen and unregisterOpen. That list lets close() shut them before the session goes, and
 * lets the transaction calls read pending rows to the end first.
 */
#include "Database.h"

#include "Errors.h"
#include "Query.h"

#include <Engine.h>

#include <QHash>

namespace data {

namespace {
QHash<QString, Database *> &registry() {
    static QHash<QString, Database *> aliases;
    return aliases;
}
} // namespace

Database::Database(QObject *parent)
    : QObject(parent) {}

Database::~Database() {
    try {
        close();
    } catch (...) {
        // a destructor never throws; closing datasets cannot fail anyway
    }
    if (!alias_.isEmpty() && registry().value(alias_.toUpper()) == this)
        registry().remove(alias_.toUpper());
}

void Database::setAlias(const QString &alias) {
    const QString key = alias.toUpper();
    // The check comes before any change, so a refused alias leaves the old one registered. An
    // empty alias just unregisters.
    if (Database *other = registry().value(key); other && other != this)
        throw Error(QStringLiteral("O alias '%1' já está em uso").arg(alias));
    if (!alias_.isEmpty() && registry().value(alias_.toUpper()) == this)
        registry().remove(alias_.toUpper());
    alias_ = alias;
    if (!key.isEmpty())
        registry().insert(key, this);
}

Database *Database::find(const QString &alias) {
    return registry().value(alias.toUpper());
}

void Database::setParams(const QStringList &lines) {
    if (isConnected())
        throw Error(QStringLiteral("Os parâmetros só podem ser alterados com a conexão fechada"));
    params_ = lines;
}

QString Database::param(const QString &name) const {
    for (const QString &line : params_) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? line : line.left(eq);
        // The line is split at its first '=', so "A=b=c" gives "b=c". A line without '=' gives an
        // empty string that is not null, unlike a missing name.
        if (key.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString(QLatin1String("")) : line.mid(eq + 1);
    }
    return {};
}

void Database::attach(sql::Session *session) {
    close();
    session_ = session;
    owned_ = false;
}

void Database::attachHandle(void *handle) {
    // The handle is resolved before attach() closes anything, so a handle that throws leaves the
    // present connection as it was.
    attach(sql::Session::fromHandle(handle));
}

void Database::open() {
    if (isConnected())
        return;
    if (!factory_)
        throw Error(QStringLiteral("A conexão '%1' não tem como abrir uma sessão").arg(alias_));
    own_ = factory_(*this);
    if (!own_)
        throw Error(QStringLiteral("A conexão '%1' não abriu uma sessão").arg(alias_));
    // Set before the handler runs: a handler that calls session() would otherwise find none and
    // enter open() again.
    session_ = own_.get();
    owned_ = true;
    if (afterConnect_) {
        try {
            afterConnect_(*this);
        } catch (...) {
            closeDataSets();
            session_ = nullptr;
            own_.reset();
            owned_ = false;
            throw;
        }
    }
}

void Database::close() {
    // Datasets close first, while the session they read from still exists.
    closeDataSets();
    session_ = nullptr;
    own_.reset();
    owned_ = false;
}

sql::Session &Database::session() {
    if (!session_)
        open();
    return *session_;
}

bool Database::inTransaction() const {
    return session_ && session_->inTransaction();
}
void Database::startTransaction() {
    finishFetches();
    session().begin();
}
void Database::commit() {
    finishFetches();
    session().commit();
}
void Database::rollback() {
    finishFetches();
    session().rollback();
}

void Database::finishFetches(const Query *except) {
    // Fetching may close datasets and so change the list. The loop therefore walks a copy and
    // checks that each one is still registered before touching it.
    const QList<Query *> sets = openSets_;
    for (Query *q : sets)
        if (q != except && openSets_.contains(q) && q->canFetchMore())
            q->fetchAll();
}

void Database::closeDataSets() {
    // Closing unregisters, so work on a copy.
    const QList<Query *> sets = openSets_;
    for (Query *q : sets)
        q->close();
    openSets_.clear();
}

void Database::registerOpen(Query *query) {
    if (!openSets_.contains(query))
        openSets_.append(query);
}

void Database::unregisterOpen(Query *query) {
    openSets_.removeAll(query);
}

} // namespace data
