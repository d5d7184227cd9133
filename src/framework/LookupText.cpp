#include "LookupText.h"

#include "PesquisaGlobal2.h"

#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/KeyHandling.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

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

LookupFrame buildLookupFrame(QWidget *form, const QString &objectName, const QString &panelItemName,
                             std::function<void()> enterInPanel, std::function<void()> enterInGrid,
                             std::function<bool()> fitColumns) {
    LookupFrame f{};
    form->setObjectName(objectName);
    form->setFont(ui::formFont());
    form->resize(705, 440);

    f.query = new data::Query(module::kDataBase, form);
    f.query->setObjectName(QStringLiteral("Query"));
    f.source = new data::DataSource(f.query, form);
    f.source->setObjectName(QStringLiteral("DataSource1"));

    f.panel = new QWidget(form);
    f.panel->setObjectName(QStringLiteral("Panel1"));
    f.panel->setFixedHeight(51);

    f.grid = new dataui::Grid(form);
    f.grid->setObjectName(QStringLiteral("DBGrid1"));
    f.grid->setDataSource(f.source);
    f.grid->setReadOnly(true);
    f.grid->horizontalHeader()->setStretchLastSection(true);
    QObject::connect(f.source, &data::DataSource::dataSetChanged, form,
                     [grid = f.grid, query = f.query, fitColumns] {
                         if (query->isActive() && (!fitColumns || fitColumns()))
                             fitToContents(grid);
                     });

    auto *body = new QWidget(form);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(f.panel);
    bodyLayout->addWidget(f.grid, 1);
    f.toolBar = ui::addToolBarStrip(form, body);
    f.ok = f.toolBar->addButton(QStringLiteral("B_OK"));
    f.cancel = f.toolBar->addButton(QStringLiteral("B_Cancela"));

    f.menu = new ui::ContextMenu(form, QStringLiteral("PopupMenu1"));
    f.searchItem = f.menu->addItem(QStringLiteral("Pesquisar1"), QString(), QKeySequence(Qt::Key_F3));
    f.menu->addSeparatorItem(QStringLiteral("N1"));
    // Enter is answered by the key preview (in the grid it confirms, in the
    // search panel it searches), so OK1 carries no shortcut of its own.
    f.okItem = f.menu->addItem(QStringLiteral("OK1"), QString(), QKeySequence(), f.ok);
    f.cancelItem = f.menu->addItem(QStringLiteral("Cancela1"), QString(), QKeySequence(Qt::Key_Escape), f.cancel);
    f.grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(f.grid, &QWidget::customContextMenuRequested, f.menu,
                     [menu = f.menu, grid = f.grid](const QPoint &pos) { menu->popup(grid->mapToGlobal(pos)); });
    f.panelMenu = new ui::ContextMenu(f.panel, QStringLiteral("PopupMenu2"));
    f.panelItem = f.panelMenu->addItem(panelItemName, QString(), QKeySequence());

    f.keys = new ui::KeyPreview(form);
    f.keys->setKeyHandler([panel = f.panel, grid = f.grid, enterInPanel, enterInGrid](QWidget *focused,
                                                                                      QKeyEvent *event) {
        if (!ui::isEnterKey(event))
            return false;
        if (panel->isAncestorOf(focused)) {
            enterInPanel();
            return true;
        }
        if (focused == grid || grid->isAncestorOf(focused)) {
            enterInGrid();
            return true;
        }
        return false;
    });
    return f;
}

} // namespace framework
