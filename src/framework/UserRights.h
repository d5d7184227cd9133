// The user's rights over the module, as the session package reports them.
#pragma once

namespace framework {

struct UserRights {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;
};

// Reads the three flags with one statement over the session package (true
// where the value is 1).  The query is freed also when it fails; the error
// propagates.
UserRights readUserRights();

} // namespace framework
