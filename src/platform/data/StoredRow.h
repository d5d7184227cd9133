// What the checks of a cached update read from its statement: the table it
// writes, the columns it sets with the parameter each takes, and the WHERE
// clause that finds the stored row.
#pragma once

#include <QString>
#include <QStringList>

namespace data::detail {

struct RowTarget {
    QString table;       // with its alias when the statement gives one
    QStringList columns; // the columns set as "COLUMN = :PARAM"
    QStringList params;  // the parameter of each column, without the colon
    QString where;       // the condition after WHERE
    bool isValid() const { return !table.isEmpty() && !where.isEmpty(); }
};

// "UPDATE table [alias] SET col = :param, ... WHERE ..." and
// "DELETE [FROM] table [alias] WHERE ..."; an invalid target for anything
// else (a block, a statement without WHERE).  Comments are skipped; set
// items that are not a plain parameter are left out of columns.
RowTarget parseRowTarget(const QString &sql);

// True for a plain UPDATE or DELETE statement, whose count of changed rows
// tells whether it found its row (a block reports none).
bool isRowStatement(const QString &sql);

} // namespace data::detail
