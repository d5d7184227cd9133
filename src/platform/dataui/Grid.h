// A read-only table over a data source: columns with title, field, width,
// alignment and visibility; whole-row selection that follows the dataset's
// current row and moves it; check-box and button columns; per-row colours; a
// banded header and a footer with the row count.
#pragma once

#include <data/DataSource.h>

#include <QColor>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

namespace dataui {

class Grid;
class GridModel;

enum class ColumnKind {
    Text,
    CheckBox, // stores checkedValue / uncheckedValue ("1" / "0")
    Button    // text with an ellipsis button at its right
};

class GridColumn {
public:
    GridColumn(Grid &grid, const QString &fieldName, const QString &title);

    Grid &grid() const { return grid_; }
    int index() const;
    QString fieldName() const { return fieldName_; }
    void setFieldName(const QString &name);
    QString title() const { return title_; }
    void setTitle(const QString &title);
    // The designed width (-1: none), the one a listing prints.  A grid that
    // fits its columns shows them at least this wide when its width allows,
    // wider when their texts need it.  A width the user sets by dragging a
    // title's edge becomes the column's width and is kept as it is.
    int width() const { return width_; }
    void setWidth(int pixels);
    Qt::Alignment titleAlignment() const { return titleAlignment_; }
    void setTitleAlignment(Qt::Alignment a);
    // Empty: numbers to the right, everything else to the left.
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment a);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // Only a column that is not read-only, in a grid that is not read-only,
    // takes input.
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    ColumnKind kind() const { return kind_; }
    void setKind(ColumnKind kind);
    // Background of the column's cells (a row colour wins); invalid: none.
    QColor background() const { return background_; }
    void setBackground(const QColor &color);
    QString checkedValue() const { return checked_; }
    QString uncheckedValue() const { return unchecked_; }
    void setCheckValues(const QString &checked, const QString &unchecked);
    // What the cells show, made from the field's display text (a stored
    // label shown in the user's language); none: the display text.
    using TextFunction = std::function<QString(const QString &)>;
    void setShownText(TextFunction f);
    const TextFunction &shownText() const { return shownText_; }

    // The column's field and dataset (none while the dataset is closed).
    data::Field *field() const;
    data::Query *dataSet() const;

private:
    friend class Grid;
    void changed();

    Grid &grid_;
    QString fieldName_, title_;
    int width_ = -1;
    bool userSized_ = false;
    TextFunction shownText_;
    Qt::Alignment titleAlignment_ = Qt::AlignCenter;
    Qt::Alignment alignment_;
    bool visible_ = true;
    bool readOnly_ = true;
    bool enterMoves_ = true;
    ColumnKind kind_ = ColumnKind::Text;
    QColor background_;
    QString checked_ = QStringLiteral("1"), unchecked_ = QStringLiteral("0");
};

struct GridBand {
    QString caption;
    int firstColumn = 0;
    int columnCount = 1;
};

struct RowStyle {
    QColor background; // invalid: the view's own
    QColor foreground;
    QString toolTip; // shown over every cell of the row; empty: none
};

class Grid : public QTableView {
    Q_OBJECT
    // The object name of the data source to bind (dataui::bindDataSources()).
    Q_PROPERTY(QString dataSourceName READ dataSourceName WRITE setDataSourceName)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool indicator READ hasIndicator WRITE setIndicator)
public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    data::DataSource *dataSource() const { return source_; }
    void setDataSource(data::DataSource *source);
    QString dataSourceName() const { return sourceName_; }
    void setDataSourceName(const QString &name) { sourceName_ = name; }
    data::Query *dataSet() const { return source_ ? source_->dataSet() : nullptr; }

    // Without columns of its own the grid shows every field under its name.
    GridColumn &addColumn(const QString &fieldName, const QString &title = {}, int width = -1);
    void clearColumns();
    int columnCount() const { return int(columns_.size()); }
    GridColumn &column(int index) const { return *columns_.at(std::size_t(index)); }
    GridColumn *findColumn(const QString &fieldName) const;
    // Column of the current cell.
    int currentColumn() const;

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // A narrow column at the left marking the current row (I while editing).
    void setIndicator(bool on);
    bool hasIndicator() const { return !verticalHeader()->isHidden(); }

    void setRowStyle(std::function<RowStyle(int row)> style);
    void setBands(const QList<GridBand> &bands);
    QList<GridBand> bands() const { return bands_; }
    // Shows the number of rows in a footer under that column, through a
    // number mask such as "Total:,0"; -1 hides it.
    void setFooterCountColumn(int column, const QString &format = {});
    int footerCountColumn() const { return footerColumn_; }
    QString footerText() const;

    // Column widths follow their texts within the grid's width (on by
    // default).  While the room allows, each column is as wide as its title
    // and the longest text of the rows in view, never narrower than its
    // designed width, and the last column takes what is left.  When the room
    // is short, the widest columns give way first (their texts elided), down
    // to their title (or their designed width, when less), so that every
    // column shows without a sideways scroll as long as the titles fit.
    // Refitted on every opening, change of a row or of a column, and resize.
    // Off, the columns keep their designed widths.  Only interactive
    // sections are sized; a column the user sized keeps its width.
    void setFitColumns(bool on);
    bool fitsColumns() const { return fit_; }
    void fitColumns();

    // Enter in a grid: the next visible column of the same row, from the last
    // back to the first.  On by default; off, Enter is left to the form.
    void moveToNextColumn();
    void setEnterMovesColumn(bool on) { enterMoves_ = on; }
    bool enterMovesColumn() const { return enterMoves_; }

signals:
    void titleClicked(dataui::GridColumn *column);
    void rowDoubleClicked(int row);
    void buttonClicked(dataui::GridColumn *column, int row);
    // A value typed into a cell was written into the field; the row stays in
    // edit state until the user leaves it (then it is posted).
    void cellEdited(dataui::GridColumn *column, int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class GridColumn;
    friend class GridModel;
    void columnChanged(int index);
    void applyColumns();
    void followDataSet(int row);
    void dataSetReset();
    QRect buttonRect(const QModelIndex &index) const;
    void updateEditTriggers();
    int textWidth(int row, int column) const;

    QPointer<data::DataSource> source_;
    QString sourceName_;
    QList<QMetaObject::Connection> connections_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    bool ownColumns_ = false;
    GridModel *model_;
    bool readOnly_ = true;
    bool enterMoves_ = true;
    bool syncing_ = false;
    bool applying_ = false; // the grid itself sizes the columns
    bool inGeometry_ = false;
    bool fit_ = true;
    bool fitting_ = false;
    std::function<RowStyle(int)> rowStyle_;
    QList<GridBand> bands_;
    int footerColumn_ = -1;
    QString footerFormat_;
    int indicatorRow_ = -1;
    QWidget *footer_ = nullptr;
};

} // namespace dataui
