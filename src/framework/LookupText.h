// Helpers the lookup dialogs share: the wrapped statement, the marker lines,
// quoting a column name and the modal run that takes the result.
#pragma once

#include <QStringList>
#include <QVariant>

class QWidget;
namespace data {
class Query;
}
namespace dataui {
class Grid;
}

namespace framework {

// "SELECT * FROM (", the statement's lines, ")", then the two marker lines.
QStringList wrapStatement(const QString &statement,
                          const QString &head = QStringLiteral("SELECT * FROM ("),
                          const QString &tail = QStringLiteral(")"));
// Index of the last line containing marker; 0 when none does.
int lastLineWith(const QStringList &lines, const QString &marker);
// The name in double quotes, an embedded double quote doubled.
QString quotedName(const QString &name);
// Runs form modally; on OK, the value of column resultField (1-based) of the
// current row of query (null on an empty list or a column out of range).
// The query is closed afterwards in every case.
QVariant runAndTake(QWidget *form, data::Query *query, int resultField);
// Fits the grid's columns to their contents within its width, the last one
// filling the rest.
void fitToContents(dataui::Grid *grid);

} // namespace framework
