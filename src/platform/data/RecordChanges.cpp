/*
 * Walks the current record's fields, stopping at the first that counts as changed.
 */
#include "RecordChanges.h"

#include "Query.h"

namespace data {

bool recordHasChanges(const Query *query) {
    if (!query || !query->isActive() || query->isEmpty())
        return false;
    for (int i = 0; i < query->fieldCount(); ++i) {
        const Field &f = query->field(i);
        if (f.isLargeObject()) {
            if (f.isModified())
                return true;
        } else if (query->state() == DataSetState::Edit) {
            if (f.text() != f.oldText())
                return true;
        } else if (query->state() == DataSetState::Insert) {
            // No old value is consulted, so a value set by code counts too.
            if (!f.isNull())
                return true;
        }
    }
    // In Browse state only a large object can prevent this result.
    return false;
}

} // namespace data
