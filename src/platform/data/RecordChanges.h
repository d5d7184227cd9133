// Whether a dataset's current record holds a change not yet posted.
#pragma once

namespace data {

class Query;

// False for none, a closed or an empty query.  A large-object field counts
// when its modified flag is set, in any state; otherwise, while editing, a
// field counts when the text of its value differs from the text of its old
// value (null and empty text are equal); while inserting, when it is not
// null.
bool recordHasChanges(const Query *query);

} // namespace data
