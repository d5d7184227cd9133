/*
 * Reads three session values with one query against DUAL; NVL turns a null into 0, and a flag is
 * set only when its value is exactly 1, so null and other numbers leave it false.
 */
#include "UserRights.h"

#include <module/SharedRoutines.h>

#include <data/Transaction.h>

namespace framework {

UserRights readUserRights() {
    data::TransientQuery q(
        module::kDataBase,
        {QStringLiteral("SELECT NVL(braxo.pkg_braxo.get_NO_INSERT,0) NO_INSERT, "
                        "NVL(braxo.pkg_braxo.get_NO_UPDATE,0) NO_UPDATE, "
                        "NVL(braxo.pkg_braxo.get_NO_DELETE,0) NO_DELETE from DUAL")});
    q.open();
    UserRights r;
    r.noInsert = q.fieldByName(QStringLiteral("NO_INSERT")).toInt() == 1;
    r.noUpdate = q.fieldByName(QStringLiteral("NO_UPDATE")).toInt() == 1;
    r.noDelete = q.fieldByName(QStringLiteral("NO_DELETE")).toInt() == 1;
    return r;
}

} // namespace framework
