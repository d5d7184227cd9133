// RAII helpers for code that must release "in every case".
#pragma once

#include "Database.h"
#include "Query.h"

namespace data {

// Starts a transaction unless one is already open.  Unless commit() ran,
// the destructor rolls back the transaction it started; a transaction it did
// not start is left alone either way.
class TransactionGuard {
public:
    explicit TransactionGuard(Database &database);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    // Commits the transaction this guard started (nothing otherwise).
    void commit();
    void rollback();
    bool ownsTransaction() const { return owns_; }

private:
    Database &database_;
    bool owns_ = false;
    bool done_ = false;
};

// A query that lives for one block: opened on an alias, closed and freed
// when the block ends, also through an exception.
class TransientQuery : public Query {
public:
    explicit TransientQuery(const QString &databaseName, const QStringList &sqlLines = {});
    ~TransientQuery() override;
};

} // namespace data
