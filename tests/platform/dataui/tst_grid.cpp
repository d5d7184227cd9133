// The grid over a data source: columns, row selection in step with the
// dataset both ways, title clicks, Enter, check-box and button columns, row
// colours, bands, the footer and the columns' widths.
#include "Fixture.h"

#include <dataui/Grid.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using data::DataSetState;

// Drives a real, shown grid over the three-row list and checks that grid and dataset stay in step.
// Qt Test calls init() and cleanup() around each test, so every test gets its own database, data
// source and four-column grid. Tests act on one side, by mouse, keys, the model or the dataset,
// and read the result on the other. Since the grid works on the dataset's current row, many checks
// look at currentRow() and state() as well as at the cell texts.
class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void columnsAndTexts();
    void titleClickCarriesTheColumn();
    void selectionFollowsTheDataSetBothWays();
    void refusedMoveKeepsTheRow();
    void enterMovesRightAndWraps();
    void doubleClickGivesTheRow();
    void checkBoxColumnWritesOneAndZero();
    void buttonColumn();
    void rowColoursBandsAndFooter();
    void withoutColumnsEveryFieldShows();
    void columnsFitTheirTextsWithinTheWidth();
    void aColumnTheUserSizedKeepsItsWidth();
    void scrollingReadsMoreRows();

private:
    // visualRect() gives viewport coordinates, so clicks at this point must be sent to
    // grid_->viewport(), not to the grid itself.
    QPoint cellCentre(int row, int column) const {
        return grid_->visualRect(grid_->model()->index(row, column)).center();
    }
    std::unique_ptr<ListFixture> fx_;
    std::unique_ptr<dataui::Grid> grid_;
};

// ID is added without a width, the others with 120, 80 and 50; the width tests depend on these
// numbers. The window must be exposed before a test measures sections or clicks at cell positions.
void TestGrid::init() {
    fx_ = std::make_unique<ListFixture>();
    grid_ = std::make_unique<dataui::Grid>();
    grid_->addColumn(QStringLiteral("ID"), QStringLiteral("Código"));
    grid_->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 120);
    grid_->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 80);
    grid_->addColumn(QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 50);
    grid_->setDataSource(&fx_->ds);
    grid_->resize(500, 300);
    grid_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
}

// The grid goes first because it is bound to the data source inside the fixture.
void TestGrid::cleanup() {
    grid_.reset();
    fx_.reset();
}

void TestGrid::columnsAndTexts() {
    fx_->q.fieldByName("VALOR").setDisplayFormat(QStringLiteral("##0.00"));
    QAbstractItemModel *m = grid_->model();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->columnCount(), 4);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), "Nome");
    // The role holds horizontal and vertical flags in one number, so only the horizontal bit under
    // test is masked out and compared.
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter,
             int(Qt::AlignHCenter));
    // The display format set after the grid was bound is already in use: 1234.5 with two fixed
    // decimals reads 1234,50. The null in row 2 gives an empty text, not a zero.
    QCOMPARE(m->index(0, 2).data().toString(), "1234,50");
    QCOMPARE(m->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
             int(Qt::AlignRight));
    QCOMPARE(m->index(2, 2).data().toString(), "");
    QCOMPARE(grid_->columnWidth(1), 120);
    QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable)); // read-only by default
    grid_->column(2).setVisible(false);
    QVERIFY(grid_->isColumnHidden(2));
    grid_->column(1).setTitle(QStringLiteral("Descrição"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), "Descrição");

    // A posted change shows in its row without re-reading.
    fx_->q.edit();
    fx_->q.fieldByName("NOME").setText("mudado");
    fx_->q.post();
    QCOMPARE(m->index(0, 1).data().toString(), "mudado");
}

void TestGrid::titleClickCarriesTheColumn() {
    QSignalSpy spy(grid_.get(), &dataui::Grid::titleClicked);
    QHeaderView *h = grid_->horizontalHeader();
    // The middle of the title of section 1, well away from the section edges, where a press would
    // start resizing instead of a click.
    const int x = h->sectionViewportPosition(1) + h->sectionSize(1) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    QCOMPARE(spy.count(), 1);
    auto *column = spy.at(0).at(0).value<dataui::GridColumn *>();
    // Addresses are compared: the signal hands out the grid's own column object, through which a
    // handler reaches the field and the dataset.
    QCOMPARE(column, &grid_->column(1));
    QCOMPARE(column->fieldName(), "NOME");
    QCOMPARE(column->dataSet(), &fx_->q);
    QCOMPARE(column->field(), &fx_->q.fieldByName("NOME"));
}

// First the grid leads, by click and arrow key, then the dataset leads, by first(), locate(),
// append() and cancel(). Both directions have to end on the same row index without either undoing
// the other's move.
void TestGrid::selectionFollowsTheDataSetBothWays() {
    QCOMPARE(grid_->currentIndex().row(), 0);
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    QCOMPARE(fx_->q.currentRow(), 2);
    QVERIFY(grid_->selectionModel()->isRowSelected(2, {}));
    QTest::keyClick(grid_.get(), Qt::Key_Up);
    QCOMPARE(fx_->q.currentRow(), 1);

    grid_->setIndicator(true);
    fx_->q.first();
    QCOMPARE(grid_->currentIndex().row(), 0);
    // The row header marks the current row alone; the other rows have an empty header text.
    QCOMPARE(grid_->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    QVERIFY(grid_->model()->headerData(1, Qt::Vertical).toString().isEmpty());
    QVERIFY(grid_->selectionModel()->isRowSelected(0, {}));
    // ID 3 stands at row index 2. The append that follows adds index 3 and goes there, and
    // cancelling it returns to index 2.
    QVERIFY(fx_->q.locate("ID", 3));
    QCOMPARE(grid_->currentIndex().row(), 2);

    // Rows added and removed in the dataset show at once.
    fx_->q.append();
    QCOMPARE(grid_->model()->rowCount(), 4);
    QCOMPARE(grid_->currentIndex().row(), 3);
    fx_->q.cancel();
    QCOMPARE(grid_->model()->rowCount(), 3);
    QCOMPARE(grid_->currentIndex().row(), 2);
}

// Leaving a row in edit state posts it first. Here the before-post handler aborts, so the dataset
// stays on row 0 with its pending text, and the grid has to take back the selection that the click
// on row 2 asked for.
void TestGrid::refusedMoveKeepsTheRow() {
    fx_->q.setBeforePost([](data::Query &) { throw data::Abort(); });
    fx_->q.edit();
    fx_->q.fieldByName("NOME").setText("pendente");
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
    QCOMPARE(fx_->q.currentRow(), 0);
    QCOMPARE(fx_->q.state(), DataSetState::Edit);
    QCOMPARE(grid_->currentIndex().row(), 0);
}

void TestGrid::enterMovesRightAndWraps() {
    grid_->column(2).setVisible(false);
    grid_->setCurrentIndex(grid_->model()->index(1, 0));
    QCOMPARE(fx_->q.currentRow(), 1);
    QList<int> seen;
    // Starting from column 0, four presses of Enter give 1, 3, 0 and 1: column 2 is hidden, and
    // after the last column the cursor wraps to the first one of the same row, so the dataset does
    // not move.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(grid_.get(), Qt::Key_Return);
        seen << grid_->currentColumn();
    }
    QCOMPARE(seen, (QList<int>{1, 3, 0, 1})); // the hidden column is skipped
    QCOMPARE(grid_->currentIndex().row(), 1);
    QCOMPARE(fx_->q.currentRow(), 1);
}

void TestGrid::doubleClickGivesTheRow() {
    QSignalSpy spy(grid_.get(), &dataui::Grid::rowDoubleClicked);
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(fx_->q.currentRow(), 1);
}

// Writing takes two permissions, the column's and the grid's. Each is lifted in turn to show that
// neither is enough alone.
void TestGrid::checkBoxColumnWritesOneAndZero() {
    dataui::GridColumn &c = grid_->column(3);
    c.setKind(dataui::ColumnKind::CheckBox);
    QAbstractItemModel *m = grid_->model();
    QCOMPARE(m->index(0, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->index(2, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked)); // null
    QVERIFY(!m->setData(m->index(1, 3), Qt::Checked, Qt::CheckStateRole)); // read-only column
    c.setReadOnly(false);
    QVERIFY(!(m->flags(m->index(1, 3)) & Qt::ItemIsUserCheckable)); // the grid is read-only
    grid_->setReadOnly(false);
    QVERIFY(m->flags(m->index(1, 3)) & Qt::ItemIsUserCheckable);
    // Setting a cell in another row first moves the dataset there, then writes and posts in one
    // go. With cached updates the posted change stays pending in the query.
    QVERIFY(m->setData(m->index(1, 3), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(fx_->q.currentRow(), 1);
    QCOMPARE(fx_->q.state(), DataSetState::Browse); // written and posted
    QCOMPARE(fx_->q.fieldByName("ATIVO").text(), "1");
    QVERIFY(fx_->q.updatesPending());
    QVERIFY(m->setData(m->index(0, 3), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(fx_->q.fieldByName("ATIVO").text(), "0");
    // a click on the box toggles it
    const QRect cell = grid_->visualRect(m->index(1, 3));
    // Eight pixels from the left edge lies on the box. Row 1 was set to 1 above, so the toggle
    // brings it back to 0.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 8, cell.center().y()));
    QCOMPARE(fx_->q.fieldByName("ATIVO").text(), "0");
}

// In a button column only the right end of the cell acts as the button; a click at the left end is
// on the text and sends no signal. The signal carries the column and the row index.
void TestGrid::buttonColumn() {
    dataui::GridColumn &c = grid_->column(1);
    c.setKind(dataui::ColumnKind::Button);
    QSignalSpy spy(grid_.get(), &dataui::Grid::buttonClicked);
    const QRect cell = grid_->visualRect(grid_->model()->index(2, 1));
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() - 5, cell.center().y()));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<dataui::GridColumn *>(), &c);
    QCOMPARE(spy.at(0).at(1).toInt(), 2);
    QCOMPARE(fx_->q.currentRow(), 2);
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 5, cell.center().y()));
    QCOMPARE(spy.count(), 1); // the text part is no button

    // An editable text column writes what is typed into the field; the row
    // is posted when the user leaves it.
    c.setReadOnly(false);
    grid_->setReadOnly(false);
    QSignalSpy edited(grid_.get(), &dataui::Grid::cellEdited);
    QAbstractItemModel *m = grid_->model();
    // The dataset stands on row 2 after the clicks, so writing to row 0 moves it there first.
    // Unlike a check box, a text cell leaves the row in edit state; the Down key below posts it by
    // moving away.
    QVERIFY(m->setData(m->index(0, 1), QStringLiteral("sugerido"), Qt::EditRole));
    QCOMPARE(fx_->q.currentRow(), 0);
    QCOMPARE(fx_->q.fieldByName("NOME").text(), "sugerido");
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(1).toInt(), 0);
    QCOMPARE(fx_->q.state(), DataSetState::Edit);
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QCOMPARE(fx_->q.state(), DataSetState::Browse);
    QCOMPARE(fx_->q.currentRow(), 1);
    QVERIFY(fx_->q.updatesPending());
}

void TestGrid::rowColoursBandsAndFooter() {
    // The callback is asked by row index and reads the value of that row, not of the current one.
    // ID 2 stands at index 1, so that is the red row; the others return a style without a
    // background.
    grid_->setRowStyle([this](int row) {
        dataui::RowStyle s;
        if (fx_->q.value(row, 0).toInt() == 2)
            s.background = Qt::red;
        return s;
    });
    QAbstractItemModel *m = grid_->model();
    QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!m->index(0, 0).data(Qt::BackgroundRole).isValid());
    // A column's colour shows where the row style sets none. At row 1 both apply and the row's red
    // wins over the column's colour.
    grid_->column(3).setBackground(QColor(255, 255, 202));
    QCOMPARE(m->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 202));
    QCOMPARE(m->index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));

    const int plain = grid_->horizontalHeader()->sizeHint().height();
    grid_->setBands({{QStringLiteral("Classificação"), 0, 2}, {QStringLiteral("Tributos"), 2, 2}});
    // The bands take one more line of the same height above the titles.
    QCOMPARE(grid_->horizontalHeader()->sizeHint().height(), plain * 2);
    grid_->grab(); // paints the bands without trouble

    const int viewportHeight = grid_->viewport()->height();
    // The format carries its own label, so three rows read Total:3. An appended row counts at
    // once, before it is posted.
    grid_->setFooterCountColumn(1, QStringLiteral("Total:,0"));
    QCOMPARE(grid_->footerText(), "Total:3");
    fx_->q.append();
    QCOMPARE(grid_->footerText(), "Total:4");
    QVERIFY(grid_->viewport()->height() < viewportHeight); // room for the footer
    grid_->grab();
}

// With no columns added, the grid makes one for each of the seven selected fields, titled by field
// name. Closing the dataset takes these columns away again.
void TestGrid::withoutColumnsEveryFieldShows() {
    dataui::Grid g;
    g.setDataSource(&fx_->ds);
    QCOMPARE(g.columnCount(), 7);
    QCOMPARE(g.column(1).title(), "NOME");
    fx_->q.close();
    QCOMPARE(g.columnCount(), 0);
    QCOMPARE(g.model()->rowCount(), 0);
}

namespace {
// Sums the widths of the visible columns, to be held against the viewport width: equal means
// filled exactly, less or equal means nothing is out of view.
int shownTotal(const dataui::Grid &grid) {
    int total = 0;
    for (int i = 0; i < grid.columnCount(); ++i)
        if (!grid.isColumnHidden(i))
            total += grid.columnWidth(i);
    return total;
}
} // namespace

// While the room allows, a column is as wide as its longest text (never
// narrower than designed) and the last one takes the rest; narrowed, every
// column stays in view, the widest giving way, each keeping its title.
void TestGrid::columnsFitTheirTextsWithinTheWidth() {
    const QString longName = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    fx_->q.edit();
    fx_->q.fieldByName("NOME").setText(longName);
    fx_->q.post();
    QHeaderView *header = grid_->horizontalHeader();
    const int needed = grid_->fontMetrics().horizontalAdvance(longName);
    // The text has to exceed the designed 120 pixels, or the column would not need to grow and the
    // next check would prove nothing.
    QVERIFY(needed > 120);
    QVERIFY(grid_->columnWidth(1) > needed);
    QCOMPARE(grid_->columnWidth(2), 80); // short texts: as designed
    QVERIFY(grid_->columnWidth(0) >= header->sectionSizeHint(0));
    QCOMPARE(shownTotal(*grid_), grid_->viewport()->width());
    QVERIFY(grid_->columnWidth(3) > 50);     // the last one fills the rest
    // Fitting changes the shown width only; width() keeps the designed value, which is needed
    // again when fitting is switched off.
    QCOMPARE(grid_->column(1).width(), 120); // the designed width stays

    grid_->resize(260, 300);
    QVERIFY(shownTotal(*grid_) <= grid_->viewport()->width());
    QVERIFY(!grid_->horizontalScrollBar()->isVisible());
    QVERIFY(grid_->columnWidth(1) < needed);
    for (int i = 0; i < grid_->columnCount(); ++i) {
        const int designed = grid_->column(i).width();
        const int title = header->sectionSizeHint(i);
        // A negative designed width means none was given, and the floor is then the title's width.
        // Otherwise it is the smaller of the two: a column designed narrower than its title may
        // stay that narrow.
        QVERIFY2(grid_->columnWidth(i) >= (designed >= 0 ? std::min(designed, title) : title),
                 qPrintable(grid_->column(i).title()));
    }
    QVERIFY(grid_->columnWidth(1) >= grid_->columnWidth(2));

    // a text grown by a posted change widens its column again
    grid_->resize(500, 300);
    fx_->q.moveTo(1);
    fx_->q.edit();
    fx_->q.fieldByName("VALOR").setValue(123456789012.5);
    fx_->q.post();
    // Measures the text as the model shows it, so the comparison holds for whatever formatting the
    // field applies.
    const int value =
        grid_->fontMetrics().horizontalAdvance(grid_->model()->index(1, 2).data().toString());
    QVERIFY(value > 80);
    QVERIFY(grid_->columnWidth(2) > value);

    // off: the designed widths
    grid_->setFitColumns(false);
    QCOMPARE(grid_->columnWidth(1), 120);
    QCOMPARE(grid_->columnWidth(2), 80);
}

// resizeSection() stands in for dragging the header edge. In contrast to fitting, this size
// becomes the column's own width(), so 200 survives a resize of the grid and a reopened dataset,
// while the last column still takes the rest.
void TestGrid::aColumnTheUserSizedKeepsItsWidth() {
    QHeaderView *header = grid_->horizontalHeader();
    header->resizeSection(1, 200);
    grid_->resize(450, 300);
    fx_->q.close();
    fx_->q.open();
    QCOMPARE(grid_->columnWidth(1), 200);
    QCOMPARE(grid_->column(1).width(), 200);
    QCOMPARE(shownTotal(*grid_), grid_->viewport()->width());
}

// The grid shows the rows its dataset has read and asks for more as the
// user scrolls to the end; a row found past them is shown and selected.
void TestGrid::scrollingReadsMoreRows() {
    data::Query &q = fx_->q;
    q.close();
    // One transaction around the 1997 inserts spares a commit for each row. Together with the
    // three fixture rows, the IDs run from 1 to 2000 without a gap.
    fx_->session->begin();
    for (int i = 4; i <= 2000; ++i)
        sql::exec(
            *fx_->session,
            QStringLiteral("INSERT INTO TESTE.ITEM (ID, NOME) VALUES (%1, 'item %1')").arg(i));
    fx_->session->commit();
    q.open();
    QAbstractItemModel *m = grid_->model();
    QCOMPARE(m->rowCount(), data::Query::kFirstFetch);
    QCOMPARE(m->index(0, 1).data().toString(), "um");

    grid_->setFocus();
    QTest::keyClick(grid_.get(), Qt::Key_End, Qt::ControlModifier);
    // The model may grow only once events have been handled, so the check is repeated for a while.
    QTRY_VERIFY(m->rowCount() > data::Query::kFirstFetch);
    const int shown = m->rowCount();
    // As IDs have no gaps and the query sorts by them, the row at index n holds ID n + 1; the last
    // shown row therefore proves that none was skipped or read twice.
    QCOMPARE(m->index(shown - 1, 0).data().toInt(), shown);
    // Going to the end once reads a further part, not the whole table.
    QVERIFY(shown < 2000);

    // ID 1900 lies beyond the rows read so far, so locate() has to read on until it is found, at
    // index 1899, and the model has to show those rows before the grid can select one.
    QVERIFY(q.locate(QStringLiteral("ID"), 1900));
    QVERIFY(m->rowCount() >= 1900);
    QCOMPARE(grid_->currentIndex().row(), 1899);
    QCOMPARE(m->index(1899, 1).data().toString(), "item 1900");
    QCOMPARE(q.rowCount(), 2000);
    QCOMPARE(m->rowCount(), 2000);
}

// Supplies main() with the application object the widgets need and runs the private slots as
// tests.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
