/*
 * Shows a dataset as a table and keeps the two in step in both directions. The model reads cell
 * values straight from the dataset and caches only the row count, which it changes under the reset
 * and insert calls Qt needs. Signals of the data source pass through the grid to the model and the
 * selection, while selecting a row or editing a cell moves or edits the dataset. Flags held during
 * such work keep one direction from setting off the other, and keep widths set by code from being
 * taken for the user's.
 */
#include "Grid.h"

#include <ui/Guarded.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace dataui {

// ---- the model ----------------------------------------------------------------

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(Grid &grid)
        : QAbstractTableModel(&grid)
        , grid_(grid) {}

    // Must also follow a change to the grid's column list, since columnCount() is read live and
    // only a reset tells the view.
    void reset() {
        beginResetModel();
        rows_ = liveRows();
        endResetModel();
    }
    // Rows the dataset read at its end: inserted into the view.
    void rowsFetched() {
        // The cached count and the live one give the new range: with 50 rows shown and 80 read,
        // rows 50 to 79 are inserted. Fewer rows than before cannot be an append, so the model
        // resets; an equal count does nothing.
        const int now = liveRows();
        if (now < rows_) {
            reset();
        } else if (now > rows_) {
            beginInsertRows({}, rows_, now - 1);
            rows_ = now;
            endInsertRows();
        }
    }
    void rowChanged(int row) {
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    void headerChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }
    void indicatorChanged(int from, int to) {
        // Both ends are clamped, as -1 stands for no row: going from -1 to 3 in ten rows announces
        // sections 0 to 3. An empty grid has no section to name, and std::clamp needs an upper
        // bound that is not below the lower one.
        if (rowCount() > 0)
            emit headerDataChanged(Qt::Vertical, std::clamp(std::min(from, to), 0, rowCount() - 1),
                                   std::clamp(std::max(from, to), 0, rowCount() - 1));
    }

    // The rows the dataset has read; the view asks for more as it scrolls.
    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    bool canFetchMore(const QModelIndex &parent) const override {
        const data::Query *q = grid_.dataSet();
        return !parent.isValid() && q && q->isActive() && q->canFetchMore();
    }
    void fetchMore(const QModelIndex &parent) override {
        data::Query *q = grid_.dataSet();
        if (parent.isValid() || !q || !q->isActive())
            return;
        try {
            // Nothing is inserted here: the view grows when the source's rowsFetched signal
            // reaches rowsFetched(). Exceptions stop here because Qt's view calls this method.
            q->fetchMore();
        } catch (...) {
            ui::reportError(&grid_, std::current_exception());
        }
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : grid_.columnCount();
    }

    QVariant data(const QModelIndex &index, int role) const override {
        const GridColumn &c = grid_.column(index.column());
        const data::Field *f = c.field();
        // No field means a closed dataset or an unknown name. Past this check value() can use the
        // dataset without testing it.
        if (!f)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            if (c.kind() == ColumnKind::CheckBox)
                return {};
            if (c.shownText())
                return c.shownText()(f->displayTextOf(value(index, f)));
            return f->displayTextOf(value(index, f));
        case Qt::EditRole:
            return f->textOf(value(index, f));
        case Qt::CheckStateRole:
            if (c.kind() != ColumnKind::CheckBox)
                return {};
            // Compared as text: with a checked value of "Y", the text "Y" ticks the box and
            // anything else, empty text included, leaves it clear.
            return f->textOf(value(index, f)) == c.checkedValue() ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            if (c.alignment())
                return int(c.alignment() | Qt::AlignVCenter);
            return int((f->kind() == data::FieldKind::Number ? Qt::AlignRight : Qt::AlignLeft) |
                       Qt::AlignVCenter);
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
            // The row style is asked first and beats the column's own background. It is called
            // anew for each cell and role, so the function has to be quick.
            if (grid_.rowStyle_) {
                const RowStyle s = grid_.rowStyle_(index.row());
                const QColor &color = role == Qt::BackgroundRole ? s.background : s.foreground;
                if (color.isValid())
                    return color;
            }
            if (role == Qt::BackgroundRole && c.background().isValid())
                return c.background();
            return {};
        case Qt::ToolTipRole:
            if (grid_.rowStyle_) {
                const QString tip = grid_.rowStyle_(index.row()).toolTip;
                if (!tip.isEmpty())
                    return tip;
            }
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Vertical) {
            // the record indicator
            const data::Query *q = grid_.dataSet();
            // Only the dataset's current row carries a mark: "I" while it is being edited, the
            // triangle otherwise.
            if (role == Qt::DisplayRole && q && q->currentRow() == section)
                return q->isEditing() ? QStringLiteral("I") : QStringLiteral("\u25B6");
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
            return {};
        }
        if (section < 0 || section >= grid_.columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return grid_.column(section).title();
        if (role == Qt::TextAlignmentRole)
            return int(grid_.column(section).titleAlignment() | Qt::AlignVCenter);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const GridColumn &c = grid_.column(index.column());
        // Worked out on each call, so a change of read-only state needs no reset. Check columns do
        // not get the editable flag, so they are toggled and no text editor opens.
        if (grid_.isReadOnly() || c.isReadOnly() || !c.field())
            return fl;
        return fl |
               (c.kind() == ColumnKind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
    }

    // A change typed or clicked in the grid: move there, edit, write, post.
    bool setData(const QModelIndex &index, const QVariant &v, int role) override {
        const GridColumn &c = grid_.column(index.column());
        data::Query *q = grid_.dataSet();
        if (!q || !c.field() || !(flags(index) & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable)))
            return false;
        QVariant stored;
        if (role == Qt::CheckStateRole)
            stored =
                Qt::CheckState(v.toInt()) == Qt::Checked ? c.checkedValue() : c.uncheckedValue();
        else if (role == Qt::EditRole)
            stored = v;
        else
            return false;
        // The order matters: the value must land in the record of the edited cell, so the dataset
        // moves there before it enters edit state. Typed text is left unposted, and cellEdited
        // tells listeners about it.
        try {
            q->moveTo(index.row());
            q->edit();
            q->fieldByName(c.fieldName()).setValue(stored);
            if (role == Qt::CheckStateRole)
                q->post(); // a tick is done at once
            else
                emit grid_.cellEdited(&grid_.column(index.column()), index.row());
        } catch (...) {
            // A failed write or post must not leave the dataset in edit state behind a cell that
            // refused the value.
            if (q->isEditing())
                q->cancel();
            ui::reportError(&grid_, std::current_exception());
            return false;
        }
        return true;
    }

private:
    QVariant value(const QModelIndex &index, const data::Field *f) const {
        return grid_.dataSet()->value(index.row(), f->index());
    }
    int liveRows() const {
        const data::Query *q = grid_.dataSet();
        return q && q->isActive() ? q->fetchedRowCount() : 0;
    }
    Grid &grid_;
    int rows_ = 0;
};

namespace {

constexpr int ButtonWidth = 18;

// Paints the ellipsis button of a button column.
class ButtonDelegate : public QStyledItemDelegate {
public:
    ButtonDelegate(Grid &grid)
        : QStyledItemDelegate(&grid)
        , grid_(grid) {}
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (grid_.column(index.column()).kind() != ColumnKind::Button) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        // Text and button share the cell without overlap: in a cell whose right edge is 99 the
        // text ends at 81 and the button takes 82 to 99. The button is only painted;
        // Grid::buttonRect() repeats this sum for clicks, so the two must change together.
        QStyleOptionViewItem text = option;
        text.rect.setRight(option.rect.right() - ButtonWidth);
        QStyledItemDelegate::paint(p, text, index);
        QStyleOptionButton b;
        b.rect = QRect(option.rect.right() - ButtonWidth + 1, option.rect.top(), ButtonWidth,
                       option.rect.height());
        b.text = QStringLiteral("…");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        grid_.style()->drawControl(QStyle::CE_PushButton, &b, p, &grid_);
    }

private:
    Grid &grid_;
};

// Column titles under a row of band captions.
class BandedHeader : public QHeaderView {
public:
    explicit BandedHeader(Grid &grid)
        : QHeaderView(Qt::Horizontal, &grid)
        , grid_(grid) {
        // A header made by hand is not clickable by default; without this, sectionClicked and so
        // titleClicked would not be emitted.
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    QSize sizeHint() const override {
        QSize s = QHeaderView::sizeHint();
        // Bands double the height: the upper half takes the captions, the lower half the titles.
        if (!grid_.bands().isEmpty())
            s.setHeight(s.height() * 2);
        return s;
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int logical) const override {
        if (grid_.bands().isEmpty()) {
            QHeaderView::paintSection(p, rect, logical);
            return;
        }
        QHeaderView::paintSection(p, rect.adjusted(0, rect.height() / 2, 0, 0), logical);
    }
    void paintEvent(QPaintEvent *e) override {
        QHeaderView::paintEvent(e);
        if (grid_.bands().isEmpty())
            return;
        QPainter p(viewport());
        const int h = height() / 2;
        for (const GridBand &band : grid_.bands()) {
            // The band spans its visible columns only. Columns at 100 (80 wide) and 180 (60 wide)
            // give 100 to 240. When all are hidden, left stays above right and the band is
            // skipped.
            int left = INT_MAX, right = INT_MIN;
            for (int c = band.firstColumn; c < band.firstColumn + band.columnCount && c < count();
                 ++c) {
                if (isSectionHidden(c))
                    continue;
                left = std::min(left, sectionViewportPosition(c));
                right = std::max(right, sectionViewportPosition(c) + sectionSize(c));
            }
            if (left >= right)
                continue;
            QStyleOptionHeader opt;
            initStyleOption(&opt);
            opt.rect = QRect(left, 0, right - left, h);
            opt.text = band.caption;
            opt.textAlignment = Qt::AlignCenter;
            opt.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        }
    }

private:
    Grid &grid_;
};

// The strip under the rows that shows the row count under one column.
class Footer : public QWidget {
public:
    explicit Footer(Grid &grid)
        : QWidget(&grid)
        , grid_(grid) {
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        const int c = grid_.footerCountColumn();
        if (c < 0 || c >= grid_.columnCount() || grid_.isColumnHidden(c))
            return;
        // the footer lies under the viewport, so viewport positions hold
        const QRect r(grid_.columnViewportPosition(c) + 2, 1, grid_.columnWidth(c) - 4,
                      height() - 1);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, grid_.footerText());
    }

private:
    Grid &grid_;
};

} // namespace

// ---- GridColumn -----------------------------------------------------------------

GridColumn::GridColumn(Grid &grid, const QString &fieldName, const QString &title)
    : grid_(grid)
    , fieldName_(fieldName)
    , title_(title.isNull() ? fieldName : title) {}

// Found by address, so the answer stays right as columns are added; -1 means the grid does not
// hold this column.
int GridColumn::index() const {
    for (int i = 0; i < grid_.columnCount(); ++i)
        if (&grid_.column(i) == this)
            return i;
    return -1;
}

// The setters below end here, and the grid then lays out all its columns again, so setting many
// properties repeats that work.
void GridColumn::changed() {
    grid_.columnChanged(index());
}
void GridColumn::setFieldName(const QString &name) {
    fieldName_ = name;
    changed();
}
void GridColumn::setTitle(const QString &title) {
    title_ = title;
    changed();
}
void GridColumn::setWidth(int pixels) {
    width_ = pixels;
    changed();
}
void GridColumn::setTitleAlignment(Qt::Alignment a) {
    titleAlignment_ = a;
    changed();
}
void GridColumn::setAlignment(Qt::Alignment a) {
    alignment_ = a;
    changed();
}
void GridColumn::setVisible(bool visible) {
    visible_ = visible;
    changed();
}
void GridColumn::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    changed();
}
void GridColumn::setKind(ColumnKind kind) {
    kind_ = kind;
    changed();
}
void GridColumn::setBackground(const QColor &color) {
    background_ = color;
    changed();
}
void GridColumn::setCheckValues(const QString &checked, const QString &unchecked) {
    checked_ = checked;
    unchecked_ = unchecked;
    changed();
}

// The function changes only what is displayed; an editor still gets the field's own text.
void GridColumn::setShownText(TextFunction f) {
    shownText_ = std::move(f);
    changed();
}

data::Query *GridColumn::dataSet() const {
    return grid_.dataSet();
}

// Looked up by name on each call, so no field pointer is kept across a reopening of the dataset.
data::Field *GridColumn::field() const {
    data::Query *q = dataSet();
    return q && q->isActive() ? q->findField(fieldName_) : nullptr;
}

// ---- Grid -------------------------------------------------------------------------

Grid::Grid(QWidget *parent)
    : QTableView(parent)
    , model_(new GridModel(*this)) {
    setModel(model_);
    setHorizontalHeader(new BandedHeader(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setItemDelegate() does not take ownership; the grid deletes the delegate as its parent.
    setItemDelegate(new ButtonDelegate(*this));
    setTabKeyNavigation(false);
    // With a font 16 pixels high a row is 22, and the minimum height below becomes 4 * 22 + 4 =
    // 92.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    // However small its window, a grid keeps its titles and a few rows.
    setMinimumSize(120, verticalHeader()->defaultSectionSize() * 4 + 4);
    horizontalHeader()->setHighlightSections(false);
    // A width the user sets by dragging a title's edge is the column's width
    // from then on: reopening the dataset (a sort, a search) keeps it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                // applying_ is set while code changes widths, so only the user's sizing is
                // recorded. The members are written directly: setWidth() would lay out all columns
                // again in the middle of the drag.
                if (!applying_ && size > 0 && section >= 0 && section < columnCount() &&
                    !isColumnHidden(section)) {
                    columns_[std::size_t(section)]->width_ = size;
                    columns_[std::size_t(section)]->userSized_ = true;
                }
            });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section >= 0 && section < columnCount())
            emit titleClicked(columns_[std::size_t(section)].get());
    });
    footer_ = new Footer(*this);
    footer_->hide();
    connect(model_, &QAbstractItemModel::modelReset, footer_, qOverload<>(&QWidget::update));
}

Grid::~Grid() = default;

void Grid::setDataSource(data::DataSource *source) {
    // The handles are kept because some of the slots are lambdas, which can be disconnected only
    // through their connection.
    for (const auto &c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    source_ = source;
    if (source) {
        using DS = data::DataSource;
        connections_ << connect(source, &DS::dataSetChanged, this, &Grid::dataSetReset)
                     << connect(source, &DS::rowInserted, this, &Grid::dataSetReset)
                     << connect(source, &DS::rowRemoved, this, &Grid::dataSetReset)
                     << connect(source, &DS::rowsFetched, this, [this] { model_->rowsFetched(); })
                     << connect(source, &DS::rowChanged, this,
                                [this](int row) {
                                    model_->rowChanged(row);
                                    fitColumns();
                                })
                     << connect(source, &DS::currentChanged, this, &Grid::followDataSet)
                     << connect(source, &DS::stateChanged, this,
                                [this] { model_->indicatorChanged(indicatorRow_, indicatorRow_); })
                     << connect(source, &DS::destroyed, this, &Grid::dataSetReset);
    }
    dataSetReset();
}

void Grid::dataSetReset() {
    // Columns made from the field list are replaced at each reset, so references to them and
    // settings made on them are lost; columns from addColumn() are kept.
    if (!ownColumns_) {
        // every field under its own name
        columns_.clear();
        if (data::Query *q = dataSet(); q && q->isActive())
            for (const QString &name : q->fieldNames())
                columns_.push_back(std::make_unique<GridColumn>(*this, name, name));
    }
    {
        // The reset may resize header sections; applying_ keeps those sizes from being stored as
        // the user's.
        QScopedValueRollback<bool> applying(applying_, true);
        model_->reset();
    }
    applyColumns();
    const data::Query *q = dataSet();
    // A model reset clears the selection, so the dataset's row is selected again.
    followDataSet(q && q->isActive() ? q->currentRow() : -1);
}

GridColumn &Grid::addColumn(const QString &fieldName, const QString &title, int width) {
    // The first call drops the columns made from the field list. The returned reference stays
    // valid until clearColumns() or the grid's end, since each column is held by pointer and
    // further additions do not move it.
    if (!ownColumns_) {
        columns_.clear();
        ownColumns_ = true;
    }
    columns_.push_back(std::make_unique<GridColumn>(*this, fieldName, title));
    columns_.back()->setWidth(width);
    {
        QScopedValueRollback<bool> applying(applying_, true);
        model_->reset();
    }
    applyColumns();
    return *columns_.back();
}

// Ends the life of all columns, so references from addColumn() must not be used afterwards; the
// automatic columns come back.
void Grid::clearColumns() {
    columns_.clear();
    ownColumns_ = false;
    dataSetReset();
}

// Case is ignored, and with two columns on one field the first wins.
GridColumn *Grid::findColumn(const QString &fieldName) const {
    for (const auto &c : columns_)
        if (c->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

int Grid::currentColumn() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void Grid::columnChanged(int index) {
    if (index < 0)
        return;
    model_->headerChanged();
    applyColumns();
    viewport()->update();
}

void Grid::applyColumns() {
    QScopedValueRollback<bool> applying(applying_, true);
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn &c = column(i);
        setColumnHidden(i, !c.isVisible());
        // A negative width means none is set. While fitting is on, fitColumns() picks the widths,
        // except for those the user dragged.
        if (c.width() >= 0 && (!fit_ || c.userSized_))
            setColumnWidth(i, c.width());
    }
    fitColumns();
    updateEditTriggers();
    footer_->update();
}

void Grid::setFitColumns(bool on) {
    fit_ = on;
    applyColumns();
}

// ButtonDelegate does not count its button in the size hint, so it is added here, with one pixel
// for the grid line: a hint of 70 in a button column gives 70 + 18 + 1 = 89.
int Grid::textWidth(int row, int column) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = model_->index(row, column);
    int w = itemDelegateForIndex(index)->sizeHint(option, index).width();
    if (columns_[std::size_t(column)]->kind() == ColumnKind::Button)
        w += ButtonWidth;
    return w + (showGrid() ? 1 : 0);
}

void Grid::fitColumns() {
    // Setting widths can show or hide a scroll bar, and the resizeEvent() that follows calls this
    // again; fitting_ stops that.
    if (!fit_ || fitting_)
        return;
    const QScopedValueRollback fitting(fitting_, true);
    const QScopedValueRollback applying(applying_, true);
    QHeaderView *header = horizontalHeader();
    // The rows in view (before the grid is laid out, the first few).
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    // Only a sample is measured, to keep this cheap: a viewport of 300 with rows of 20 gives 16,
    // raised to 20 rows; 200 is the most. rowAt() gives -1 for no row, hence the max.
    const int first = std::max(0, rowAt(0));
    const int last = std::min(model_->rowCount(),
                              first + std::clamp(viewport()->height() / rowHeight + 1, 20, 200));

    struct Fit {
        int section, floor, top;
        bool user;
    };
    std::vector<Fit> fits;
    int room = viewport()->width();
    for (int i = 0; i < columnCount(); ++i) {
        if (isColumnHidden(i))
            continue;
        const GridColumn &c = column(i);
        // Sections in a mode other than Interactive keep their width and only reduce the room.
        if (header->sectionResizeMode(i) != QHeaderView::Interactive) {
            room -= columnWidth(i);
            continue;
        }
        // Equal floor and top keep a dragged width fixed whatever the cap.
        if (c.userSized_) {
            fits.push_back({i, c.width(), c.width(), true});
            continue;
        }
        const int title = header->sectionSizeHint(i);
        int want = title;
        for (int r = first; r < last; ++r)
            want = std::max(want, textWidth(r, i));
        // A set width can lower the floor below the title's width but not raise it above, and it
        // can raise the top. Width 60, title 90 and cells of 140 give 60 to 140; width 200 gives
        // 90 to 200.
        const int floor = c.width() >= 0 ? std::min(c.width(), title) : title;
        fits.push_back({i, floor, std::max(c.width(), want), false});
    }
    if (fits.empty())
        return;

    // The total width under a common cap, with each column kept between its floor and top. A
    // larger cap never lowers the sum, which the binary search relies on.
    auto total = [&](int cap) {
        int sum = 0;
        for (const Fit &f : fits)
            sum += std::clamp(cap, f.floor, std::max(f.floor, f.top));
        return sum;
    };
    int highest = 0;
    for (const Fit &f : fits)
        highest = std::max(highest, f.top);
    // The widest columns give way first: the largest cap whose widths fit.
    int low = 0, high = highest;
    // Floors of 50 and tops of 80, 200 and 200 in a room of 301: cap 110 gives 80 + 110 + 110 =
    // 300, cap 111 gives 302, so low ends at 110. mid is rounded up, or the loop would not end
    // once high is low + 1. When even the floors do not fit, low ends at 0 and the floors are
    // used.
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (total(mid) <= room)
            low = mid;
        else
            high = mid - 1;
    }
    std::vector<int> widths;
    for (const Fit &f : fits)
        widths.push_back(std::clamp(low, f.floor, std::max(f.floor, f.top)));
    // What is left goes to the last column the user did not size.
    const int left = room - total(low);
    // At the highest cap each column has its top width, and the rest of the room would stay blank.
    // It does stay blank when the user sized all of them.
    if (left > 0 && low >= highest) {
        for (std::size_t k = fits.size(); k-- > 0;)
            if (!fits[k].user) {
                widths[k] += left;
                break;
            }
    } else if (left > 0) {
        // the pixels that a whole step of the cap could not share
        int spare = left;
        // One pass is enough: one more step of the cap would not have fitted, so there are fewer
        // spare pixels than columns below their top. In the example above the single pixel left
        // makes the second column 111.
        for (std::size_t k = 0; k < fits.size() && spare > 0; ++k)
            if (widths[k] < fits[k].top) {
                ++widths[k];
                --spare;
            }
    }
    for (std::size_t k = 0; k < fits.size(); ++k)
        if (columnWidth(fits[k].section) != widths[k])
            setColumnWidth(fits[k].section, widths[k]);
}

void Grid::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    // also the viewport's resize (a scroll bar shown or hidden) comes here
    fitColumns();
}

void Grid::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitColumns();
}

void Grid::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    updateEditTriggers();
}

void Grid::updateEditTriggers() {
    // One editable text column is enough to turn the triggers on; flags() still refuses the cells
    // of the others.
    bool editable = false;
    for (const auto &c : columns_)
        editable = editable || (!c->isReadOnly() && c->kind() != ColumnKind::CheckBox);
    setEditTriggers(!readOnly_ && editable
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

void Grid::setRowStyle(std::function<RowStyle(int)> style) {
    rowStyle_ = std::move(style);
    viewport()->update();
}

void Grid::setBands(const QList<GridBand> &bands) {
    bands_ = bands;
    // The header's height hint changes when the first band comes or the last one goes, so the
    // header and the view have to be laid out again.
    horizontalHeader()->updateGeometry();
    updateGeometries();
    horizontalHeader()->viewport()->update();
}

void Grid::setFooterCountColumn(int column, const QString &format) {
    footerColumn_ = column;
    footerFormat_ = format;
    footer_->setVisible(column >= 0);
    updateGeometries();
    footer_->update();
}

QString Grid::footerText() const {
    const data::Query *q = dataSet();
    // This is the dataset's own rowCount(), not the number of rows read so far that the model
    // shows.
    const int n = q && q->isActive() ? q->rowCount() : 0;
    return footerFormat_.isEmpty() ? QString::number(n) : data::formatNumber(n, footerFormat_);
}

void Grid::updateGeometries() {
    // Changing the viewport margins resizes the viewport, which can lead back here.
    if (inGeometry_)
        return;
    const QScopedValueRollback guard(inGeometry_, true);
    // The base class sets the margins for the headers first; the footer then claims the bottom. A
    // font 16 pixels high gives a strip of 24.
    QTableView::updateGeometries();
    if (footerColumn_ < 0)
        return;
    const int h = fontMetrics().height() + 8;
    const QMargins m = viewportMargins();
    if (m.bottom() != h)
        setViewportMargins(m.left(), m.top(), m.right(), h);
    const QRect vp = viewport()->geometry();
    footer_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), h);
    footer_->raise();
    footer_->update();
}

void Grid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The count sits under its column, so only sideways scrolling moves it.
    if (dx)
        footer_->update();
}

void Grid::setIndicator(bool on) {
    verticalHeader()->setVisible(on);
    verticalHeader()->setFixedWidth(on ? fontMetrics().height() + 4 : 0);
}

void Grid::followDataSet(int row) {
    // The mark moves before the syncing_ test: when the grid itself moved the dataset, the
    // selection is already right but the mark is not.
    model_->indicatorChanged(indicatorRow_, row);
    indicatorRow_ = row;
    if (syncing_)
        return;
    const QScopedValueRollback guard(syncing_, true);
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clear();
        footer_->update();
        return;
    }
    // The user's column is kept if it is visible. Without one the search starts at 0: with columns
    // 0 and 1 hidden it ends at 2.
    int col = currentColumn();
    if (col < 0 || col >= columnCount())
        col = 0;
    while (col < columnCount() - 1 && isColumnHidden(col))
        ++col;
    const QModelIndex idx = model_->index(row, col);
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
    scrollTo(idx);
    footer_->update();
}

void Grid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // While syncing_ is set, the change came from followDataSet() or from the way back below, and
    // must not move the dataset again.
    if (syncing_ || !current.isValid())
        return;
    data::Query *q = dataSet();
    // An equal row means that only the column changed, so the dataset stays put.
    if (!q || !q->isActive() || q->currentRow() == current.row())
        return;
    const QScopedValueRollback guard(syncing_, true);
    try {
        q->moveTo(current.row());
    } catch (...) {
        ui::reportError(this, std::current_exception());
    }
    if (q->currentRow() != current.row() && q->currentRow() >= 0) {
        // refused: the selection goes back to the dataset's row
        const QModelIndex back = model_->index(q->currentRow(), current.column());
        selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    }
}

void Grid::moveToNextColumn() {
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || columnCount() == 0)
        return;
    int col = cur.column();
    // Wraps within the row and skips hidden columns: from column 2 of 4, with 3 hidden, it goes to
    // 0. The step count ends the search when all are hidden.
    for (int step = 0; step < columnCount(); ++step) {
        col = (col + 1) % columnCount();
        if (!isColumnHidden(col))
            break;
    }
    const QModelIndex idx = model_->index(cur.row(), col);
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
    scrollTo(idx);
}

void Grid::keyPressEvent(QKeyEvent *event) {
    // Enter on the keypad carries KeypadModifier, so that one is let through. With Shift or Ctrl,
    // or while an editor is open, the key goes to the base class.
    if (enterMoves_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier) && state() != QAbstractItemView::EditingState) {
        moveToNextColumn();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QRect Grid::buttonRect(const QModelIndex &index) const {
    const QRect r = visualRect(index);
    return QRect(r.right() - ButtonWidth + 1, r.top(), ButtonWidth, r.height());
}

void Grid::mousePressEvent(QMouseEvent *event) {
    const QModelIndex idx = indexAt(event->position().toPoint());
    if (idx.isValid() && column(idx.column()).kind() == ColumnKind::Button &&
        event->button() == Qt::LeftButton &&
        buttonRect(idx).contains(event->position().toPoint())) {
        // This moves the dataset through currentChanged(). If the move is refused, the dataset's
        // row differs from the clicked one and buttonClicked is not emitted. The base class is not
        // called, so the click starts no editor.
        setCurrentIndex(idx);
        const data::Query *q = dataSet();
        if (q && q->currentRow() == idx.row())
            emit buttonClicked(&column(idx.column()), idx.row());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void Grid::mouseDoubleClickEvent(QMouseEvent *event) {
    // The base class goes first and may open an editor; the signal follows for any valid cell,
    // editable or not.
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex idx = indexAt(event->position().toPoint());
    if (idx.isValid())
        emit rowDoubleClicked(idx.row());
}

} // namespace dataui
