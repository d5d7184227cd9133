// A named connection that datasets reach through its alias.
//
// It either borrows a session that somebody else owns (attach: nothing runs,
// and the session is never closed here) or opens one of its own through a
// factory, after which the after-connect handler runs.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace sql {
class Session;
}

namespace data {

class Query;

class Database : public QObject {
    Q_OBJECT
public:
    using SessionFactory = std::function<std::unique_ptr<sql::Session>(const Database &)>;
    using ConnectHandler = std::function<void(Database &)>;

    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // The alias by which datasets find this connection (case-insensitive).
    // Two live connections may not share an alias.
    QString alias() const { return alias_; }
    void setAlias(const QString &alias);
    static Database *find(const QString &alias);

    // NAME=VALUE lines.  They may only be replaced while disconnected.
    QStringList params() const { return params_; }
    void setParams(const QStringList &lines);
    // Value of the first line whose name is `name` (case-insensitive), or a
    // null string when no line has it.
    QString param(const QString &name) const;

    // Borrows a session; closes first whatever was connected.  The
    // after-connect handler does not run.
    void attach(sql::Session *session);
    // Same, from the opaque handle a host passes (ORA-03114 when it is no
    // live session).
    void attachHandle(void *handle);

    // Opens an own session through the factory (when not connected yet) and
    // runs the after-connect handler.  On a failing handler the session is
    // dropped again and the error propagates.
    void open();
    // Closes every dataset open here, then forgets a borrowed session or
    // closes an own one.
    void close();
    void detach() { close(); }
    bool isConnected() const { return session_ != nullptr; }
    bool isAttached() const { return session_ != nullptr && !owned_; }

    void setSessionFactory(SessionFactory factory) { factory_ = std::move(factory); }
    void setAfterConnect(ConnectHandler handler) { afterConnect_ = std::move(handler); }

    // The session; opens an own one when not connected.
    sql::Session &session();

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // Closes every dataset open on this connection.
    void closeDataSets();
    // Every dataset open here (but `except`) reads the rest of its rows, so
    // that a write can run: nothing reads half-way on the connection then.
    void finishFetches(const Query *except = nullptr);
    int openDataSetCount() const { return int(openSets_.size()); }

private:
    friend class Query;
    void registerOpen(Query *query);
    void unregisterOpen(Query *query);

    QString alias_;
    QStringList params_;
    sql::Session *session_ = nullptr;
    std::unique_ptr<sql::Session> own_;
    bool owned_ = false;
    SessionFactory factory_;
    ConnectHandler afterConnect_;
    QList<Query *> openSets_;
};

} // namespace data
