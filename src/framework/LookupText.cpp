#include "LookupText.h"

#include "PesquisaGlobal2.h"

#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>

#include <QHeaderView>

namespace framework {

QStringList wrapStatement(const QString &statement, const QString &head, const QString &tail) {
    QStringList lines{head};
    lines << statement.split(u'\n');
    lines << tail << kClausulaWhere << kClausulaOrderBy;
    return lines;
}

int lastLineWith(const QStringList &lines, const QString &marker) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).contains(marker))
            return int(i);
    }
    return 0;
}

QString quotedName(const QString &name) {
    QString n = name;
    n.replace(u'"', QLatin1String("\"\""));
    return u'"' + n + u'"';
}

QVariant runAndTake(QWidget *form, data::Query *query, int resultField) {
    struct Closer {
        data::Query *q;
        ~Closer() { q->close(); }
    } closer{query};
    const int result = ui::runModal(form);
    if (result != ui::mrOk || !query->isActive() || query->isEmpty() || resultField < 1 ||
        resultField > query->fieldCount())
        return {};
    return query->field(resultField - 1).value();
}

void fitToContents(dataui::Grid *grid) {
    grid->resizeColumnsToContents();
    // the stretch of the last column is lost by the fitting: apply it again
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setStretchLastSection(true);
}

} // namespace framework
