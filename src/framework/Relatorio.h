// Banded reports on Qt PrintSupport: a page header, a column header, one
// detail band per record of a dataset and a page footer, each holding labels,
// data-bound texts, lines, a picture and system data (issue date, page
// number).  A report renders to any printer: the preview, a real printer or a
// PDF file.  Positions and sizes are report pixels, 96 to the inch.
//
// TF_Relatorio_Default and TF_Relatorio_Default5 are the framework's page
// frames (company logo, title, footer); the listings build on them.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QRect>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace data {
class Field;
class Query;
} // namespace data

namespace framework {

struct ReportItem {
    enum Kind {
        Label,   // a fixed caption
        DBText,  // the value of a field of the report's dataset
        SysDate, // the date and time the printing began
        SysPage, // the page number
        Line,    // a horizontal line through the middle of rect
        Picture  // an image stretched to rect
    };
    QString name;
    Kind kind = Label;
    QRect rect; // in the band
    QString caption;
    QString field;
    Qt::Alignment alignment = Qt::AlignLeft;
    QFont font;
    QColor background;    // invalid: transparent
    bool stretch = false; // a DBText whose lines wrap and make its band grow
    bool enabled = true;
    QImage picture;
};

struct ReportBand {
    QString name;
    int height = 0;
    QColor background; // invalid: white
    bool enabled = true;
    QList<ReportItem> items;

    ReportItem *item(const QString &name);
    // The right edge of the rightmost item (0 without items).
    int rightEdge() const;
};

class BandedReport : public QObject {
    Q_OBJECT
public:
    explicit BandedReport(QObject *parent = nullptr);
    ~BandedReport() override;

    // ---- page ----------------------------------------------------------------
    QPageLayout::Orientation orientation() const { return orientation_; }
    void setOrientation(QPageLayout::Orientation o) { orientation_ = o; }
    // Margins in millimetres.
    void setMargins(const QMarginsF &mm) { margins_ = mm; }
    QMarginsF margins() const { return margins_; }
    // The printable area of an A4 page in report pixels (718 wide in
    // portrait with 10 mm margins).
    int pageWidth() const;
    int pageHeight() const;

    // ---- contents ------------------------------------------------------------
    ReportBand pageHeader, columnHeader, detail, pageFooter;
    data::Query *dataSet() const { return dataSet_; }
    void setDataSet(data::Query *q) { dataSet_ = q; }
    // Pages for an empty dataset too (header and footer only).
    bool printIfEmpty = false;
    // Any item of any band by name; null when none has it.
    ReportItem *item(const QString &name);
    // The title of the preview window.
    QString previewTitle;

    // ---- output ----------------------------------------------------------------
    // Renders every page onto printer (begun here); the number of pages, or
    // -1 when cancelled.  A progress bar with a cancel button shows while it
    // runs (unless progress is off).
    int print(QPrinter &printer);
    // Writes the report to a PDF file; false when cancelled or not written.
    // A cancelled or failed run leaves an existing file as it was.
    bool exportPdf(const QString &fileName);
    // The preview window (modal), from which the user prints or saves a PDF.
    void preview(QWidget *parent = nullptr);
    // Asks a running print to stop at the next record.
    void cancel() { cancelled_ = true; }
    // Pages of the last print.
    int pageCount() const { return pages_; }
    void setShowProgress(bool on) { showProgress_ = on; }

signals:
    // Records printed so far, of total; emitted once per page.
    void progress(int done, int total);

protected:
    // Runs once before each print (a report fills its logo or labels here).
    virtual void beforePrint() {}

private:
    int bandHeight(const ReportBand &band, int row) const;
    void drawBand(QPainter &p, const ReportBand &band, int top, int row, int page);
    QString fieldText(const QString &field, int row) const;

    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QMarginsF margins_{10, 10, 10, 10};
    data::Query *dataSet_ = nullptr;
    bool cancelled_ = false;
    bool showProgress_ = true;
    int pages_ = 0;
    QDateTime printedAt_;
    QHash<QString, const data::Field *> fields_;
};

// The page frame of the first generation: A4 portrait, 10 mm margins; the
// logo, the title QRLabel1 and a line in the page header; the footer with the
// company line, "Emissão:" and "Página:".  An empty dataset prints nothing.
class TF_Relatorio_Default : public BandedReport {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default(QObject *parent = nullptr);

    QString titulo() const;
    void setTitulo(const QString &text);
    // Turns the page to landscape and moves the footer's date and page
    // number to its new right edge.
    void turnLandscape();

protected:
    void beforePrint() override;

private:
    bool logoLoaded_ = false;
};

// The second generation: also prints an empty dataset, previews as
// "Visualização", Arial title and a second footer line.
class TF_Relatorio_Default5 : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject *parent = nullptr);
};

// A font of pt points in report pixels.
QFont reportFont(double pt, bool bold = false, const QString &family = {});

} // namespace framework
