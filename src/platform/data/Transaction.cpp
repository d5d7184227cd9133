#include "Transaction.h"

namespace data {

TransactionGuard::TransactionGuard(Database &database)
    : database_(database) {
    if (!database_.inTransaction()) {
        database_.startTransaction();
        owns_ = true;
    }
}

TransactionGuard::~TransactionGuard() {
    if (owns_ && !done_) {
        try {
            if (database_.inTransaction())
                database_.rollback();
        } catch (...) {
            // a destructor never throws; the engine ends the transaction anyway
        }
    }
}

void TransactionGuard::commit() {
    if (owns_ && !done_) {
        database_.commit();
        done_ = true;
    }
}

void TransactionGuard::rollback() {
    if (owns_ && !done_) {
        done_ = true;
        database_.rollback();
    }
}

TransientQuery::TransientQuery(const QString &databaseName, const QStringList &sqlLines)
    : Query(databaseName) {
    if (!sqlLines.isEmpty())
        setSql(sqlLines);
}

TransientQuery::~TransientQuery() = default;

} // namespace data
