/*
 * Turns the columns of a grid into a printed list. The constructors give the header and detail
 * bands their heights, which the column rectangles later copy. Each CriaRelatorio overload then
 * calls build() with a choice of columns and an alignment rule. build() walks the grid in column
 * order, and addColumn() places a title and its data field at the same horizontal position, one in
 * each band.
 */
#include "Listagem.h"

#include <data/Field.h>
#include <data/Query.h>
#include <dataui/Grid.h>

namespace framework {

namespace {

enum class Columns { Visible, Every };
enum class Rule { GridColumn, Numbers, NumbersTextsDates };

void setupBands(BandedReport &report, int headerHeight, int detailHeight) {
    report.columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    report.columnHeader.height = headerHeight;
    report.columnHeader.background = QColor(0xC0, 0xC0, 0xC0);
    report.detail.name = QStringLiteral("DetailBand1");
    report.detail.height = detailHeight;
}

// A column without a matching field counts as Blob, so it goes left unless the GridColumn rule
// finds an alignment set on the column itself.
Qt::Alignment textAlignment(const dataui::GridColumn &column, const data::Field *field, Rule rule) {
    const data::FieldKind kind = field ? field->kind() : data::FieldKind::Blob;
    switch (rule) {
    case Rule::GridColumn:
        if (column.alignment())
            return column.alignment() & Qt::AlignHorizontal_Mask;
        return kind == data::FieldKind::Number ? Qt::AlignRight : Qt::AlignLeft;
    case Rule::Numbers:
        return kind == data::FieldKind::Number ? Qt::AlignRight : Qt::AlignLeft;
    case Rule::NumbersTextsDates:
        return kind == data::FieldKind::Number || kind == data::FieldKind::Text ||
                       kind == data::FieldKind::DateTime
                   ? Qt::AlignRight
                   : Qt::AlignLeft;
    }
    // The three rules return inside the switch; this serves a value outside the enumeration.
    return Qt::AlignLeft;
}

// Adds a column's title to the column header and its field to the detail
// band, 10 pixels right of what is there; turns the page once when it
// overflows a portrait page and leaves the column out when it overflows a
// landscape one.
void addColumn(TF_Relatorio_Default &report, const QString &title, int width, const QString &field,
               Qt::Alignment labelAlign, Qt::Alignment textAlign) {
    // With a right edge of 100 the next column starts at 110, and a width of 50 ends it at 160.
    const int left = report.columnHeader.items.isEmpty() ? 0 : report.columnHeader.rightEdge() + 10;
    // Title and field share this number. It comes from the items already placed, so a column left
    // out uses up no number.
    const int n = int(report.columnHeader.items.size()) + 1;
    ReportItem label;
    label.name = QStringLiteral("QRLabel_%1").arg(n);
    label.caption = title;
    label.rect = QRect(left, 0, width, report.columnHeader.height);
    label.font = reportFont(8, true);
    label.alignment = labelAlign;
    ReportItem text;
    text.name = QStringLiteral("QRDBText_%1").arg(n);
    text.kind = ReportItem::DBText;
    text.field = field;
    text.rect = QRect(left, 0, width, report.detail.height);
    text.font = reportFont(8);
    text.alignment = textAlign;
    const int right = left + width;
    // The page width is read again after the turn. With widths of 700 and 1000, a column ending at
    // 750 turns the page and then fits, while one ending at 1050 is dropped.
    if (report.pageWidth() < right && report.orientation() == QPageLayout::Portrait)
        report.turnLandscape();
    // Nothing has been appended yet, so the left position stays free and a narrower column further
    // on may still fit.
    if (report.pageWidth() < right)
        return;
    report.columnHeader.items.append(label);
    report.detail.items.append(text);
}

void build(TF_Relatorio_Default &report, dataui::Grid *grid, Columns taken, Rule rule) {
    data::Query *query = grid ? grid->dataSet() : nullptr;
    report.setDataSet(query);
    // Without a grid or a dataset the report gets a null dataset and no columns.
    if (!query)
        return;
    for (int i = 0; i < grid->columnCount(); ++i) {
        const dataui::GridColumn &column = grid->column(i);
        if (taken == Columns::Visible && !column.isVisible())
            continue;
        int width = column.width();
        // A negative width means the column has none of its own. A hidden section measures 0 in a
        // Qt header, so hidden columns take the default section size instead.
        if (width < 0)
            width = column.isVisible() ? grid->columnWidth(i)
                                       : grid->horizontalHeader()->defaultSectionSize();
        const data::Field *field = query->findField(column.fieldName());
        // Under the GridColumn rule the title follows its own alignment, which may differ from the
        // data below it; the other rules align both alike.
        const Qt::Alignment labelAlign = rule == Rule::GridColumn
                                             ? column.titleAlignment() & Qt::AlignHorizontal_Mask
                                             : textAlignment(column, field, rule);
        addColumn(report, column.title(), width, column.fieldName(), labelAlign,
                  textAlignment(column, field, rule));
    }
}

} // namespace

TF_Listagem::TF_Listagem(QObject *parent)
    : TF_Relatorio_Default(parent) {
    if (ReportItem *logo = item(QStringLiteral("QRImage1")))
        logo->rect.setHeight(41);
    setupBands(*this, 18, 14);
}

void TF_Listagem::CriaRelatorio(dataui::Grid *Grid) {
    build(*this, Grid, Columns::Visible, Rule::GridColumn);
}

TF_Listagem5::TF_Listagem5(QObject *parent)
    : TF_Relatorio_Default5(parent) {
    setupBands(*this, 20, 17);
}

void TF_Listagem5::CriaRelatorio(dataui::Grid *Grid) {
    build(*this, Grid, Columns::Every, Rule::Numbers);
}

// The wrapper type picks the overload: the same grid passed bare would leave texts and dates on
// the left.
void TF_Listagem5::CriaRelatorio(TableView cxGridTV) {
    build(*this, cxGridTV.grid, Columns::Every, Rule::NumbersTextsDates);
}

void TF_Listagem5::CriaRelatorio(BandedTableView cxGridBDTV) {
    build(*this, cxGridBDTV.grid, Columns::Visible, Rule::NumbersTextsDates);
}

} // namespace framework
