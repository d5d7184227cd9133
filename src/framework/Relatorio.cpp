/*
 * Lays out reports made of a page header, column header, detail and page footer, and draws them
 * with QPainter. Positions are in units of 1/96 inch, and print scales them to the resolution of
 * the device. print is the one path to paper, PDF and preview: it runs beforePrint, indexes the
 * data set's fields, then fills pages with detail rows until they run out. bandHeight and drawBand
 * compute stretching alike, so the space reserved matches what is drawn. The two classes at the
 * end supply a ready page frame with logo, title, date and page number.
 */
#include "Relatorio.h"

#include <module/SharedRoutines.h>

#include <data/Query.h>
#include <ui/Prompts.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <cstdio>
#include <memory>

namespace framework {

namespace {

// One inch is 25.4 mm and 96 units.
constexpr double kPixelsPerMm = 96.0 / 25.4;
constexpr double kA4Width = 210.0;
constexpr double kA4Height = 297.0;
// What the footer's date and page number move when the page turns.
constexpr int kLandscapeShift = 328;

} // namespace

QFont reportFont(double pt, bool bold, const QString &family) {
    QFont f(family.isEmpty() ? QStringLiteral("Arial") : family);
    f.setStyleHint(QFont::SansSerif);
    // A pixel size keeps the font in the layout's units, and the painter's scale enlarges it along
    // with the rest. 9 pt gives 12 pixels and 14 pt gives 19.
    f.setPixelSize(int(std::lround(pt * 96.0 / 72.0)));
    f.setBold(bold);
    return f;
}

// Returns the first item of that name, or null. The pointer leads into items and is invalid once
// that list is replaced or grows.
ReportItem *ReportBand::item(const QString &itemName) {
    for (ReportItem &i : items)
        if (i.name == itemName)
            return &i;
    return nullptr;
}

int ReportBand::rightEdge() const {
    int right = 0;
    // left + width is used because QRect::right() is one less than the real edge.
    for (const ReportItem &i : items)
        right = std::max(right, i.rect.left() + i.rect.width());
    return right;
}

BandedReport::BandedReport(QObject *parent)
    : QObject(parent) {}

BandedReport::~BandedReport() = default;

// Printable width for the current orientation and margins. Items placed by it do not follow a
// later change of either; turnLandscape moves its own.
int BandedReport::pageWidth() const {
    const double paper = orientation_ == QPageLayout::Portrait ? kA4Width : kA4Height;
    return int(std::lround((paper - margins_.left() - margins_.right()) * kPixelsPerMm));
}

int BandedReport::pageHeight() const {
    const double paper = orientation_ == QPageLayout::Portrait ? kA4Height : kA4Width;
    return int(std::lround((paper - margins_.top() - margins_.bottom()) * kPixelsPerMm));
}

// Searches the bands from header to footer and returns the first match, so a name used in two
// bands finds the upper one.
ReportItem *BandedReport::item(const QString &name) {
    for (ReportBand *band : {&pageHeader, &columnHeader, &detail, &pageFooter})
        if (ReportItem *i = band->item(name))
            return i;
    return nullptr;
}

// Empty for an unknown field and for row -1, which print passes for the header and footer bands; a
// DBText item there prints nothing.
QString BandedReport::fieldText(const QString &field, int row) const {
    const data::Field *f = fields_.value(field.toUpper());
    if (!f || row < 0)
        return {};
    return f->displayTextOf(dataSet_->value(row, f->index()));
}

// The designed height, enlarged where a stretching text needs more. In a band of 16 with an item
// at top 1 and height 14, a text 28 high gives 1 + 28 + 1 = 30, the last 1 being the designed gap
// below the item.
int BandedReport::bandHeight(const ReportBand &band, int row) const {
    int height = band.height;
    for (const ReportItem &i : band.items) {
        if (!i.stretch || !i.enabled || i.kind != ReportItem::DBText)
            continue;
        const QFontMetrics fm(i.font);
        const QRect text =
            fm.boundingRect(QRect(0, 0, std::max(i.rect.width(), 1), 100000),
                            int(i.alignment) | Qt::TextWordWrap, fieldText(i.field, row));
        const int below = band.height - (i.rect.top() + i.rect.height());
        height = std::max(height, i.rect.top() + text.height() + std::max(below, 0));
    }
    return height;
}

void BandedReport::drawBand(QPainter &p, const ReportBand &band, int top, int row, int page) {
    if (!band.enabled)
        return;
    const int height = bandHeight(band, row);
    if (band.background.isValid())
        p.fillRect(QRect(0, top, pageWidth(), height), band.background);
    for (const ReportItem &i : band.items) {
        if (!i.enabled)
            continue;
        QRect r = i.rect.translated(0, top);
        // Reverses the sum in bandHeight: with a band grown to 30, top 1 and gap 1, the item gets
        // 28. Stretching items share the band's final height, whichever of them caused it.
        if (i.stretch)
            r.setHeight(height - i.rect.top() -
                        std::max(band.height - (i.rect.top() + i.rect.height()), 0));
        if (i.background.isValid())
            p.fillRect(r, i.background);
        QString text;
        switch (i.kind) {
        case ReportItem::Line:
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(QPointF(r.left(), r.top() + r.height() / 2.0),
                       QPointF(r.left() + r.width(), r.top() + r.height() / 2.0));
            // Lines and pictures are finished here and skip the text drawing below.
            continue;
        case ReportItem::Picture:
            if (!i.picture.isNull())
                p.drawImage(r, i.picture);
            continue;
        case ReportItem::Label:
            text = i.caption;
            break;
        case ReportItem::DBText:
            text = fieldText(i.field, row);
            break;
        case ReportItem::SysDate:
            // The time was taken once in print, so all pages carry the same one.
            text = printedAt_.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
            break;
        case ReportItem::SysPage:
            text = QString::number(page);
            break;
        }
        if (text.isEmpty())
            continue;
        p.setFont(i.font);
        p.setPen(Qt::black);
        if (i.stretch) {
            p.drawText(r, int(i.alignment) | Qt::AlignTop | Qt::TextWordWrap, text);
        } else {
            // Items do not size themselves: a longer text is cut at the edge.
            const QFontMetrics fm(i.font);
            p.drawText(r, int(i.alignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                       fm.elidedText(text, Qt::ElideRight, r.width()));
        }
    }
}

// Returns the number of pages, 0 when there are no rows and printIfEmpty is off, and -1 when
// painting cannot start or the run is cancelled.
int BandedReport::print(QPrinter &printer) {
    cancelled_ = false;
    pages_ = 0;
    // The layout is set before the painter begins, so that it already applies to the first page.
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), orientation_, margins_, QPageLayout::Millimeter));
    // Runs before the fields are indexed and the rows counted, so an override may still change
    // captions or reopen the data set.
    beforePrint();
    printedAt_ = QDateTime::currentDateTime();
    // The index holds pointers to the data set's fields. It is rebuilt for each run because
    // reopening the query may have replaced them.
    fields_.clear();
    const bool open = dataSet_ && dataSet_->isActive();
    if (open)
        for (int c = 0; c < dataSet_->fieldCount(); ++c)
            fields_.insert(dataSet_->field(c).name().toUpper(), &dataSet_->field(c));
    const int rows = open ? dataSet_->rowCount() : 0;
    // Leaves before the painter starts, so nothing reaches the printer.
    if (rows == 0 && !printIfEmpty)
        return 0;

    std::unique_ptr<QProgressDialog> bar;
    // A widget needs a QApplication; without one the report runs with no progress window.
    if (showProgress_ && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        bar = std::make_unique<QProgressDialog>(tr("Gerando o relatório..."), tr("Cancelar"), 0,
                                                rows, QApplication::activeWindow());
        bar->setObjectName(QStringLiteral("pbRelatorio"));
        bar->setWindowTitle(tr("Aguarde"));
        bar->setWindowModality(Qt::ApplicationModal);
        // In milliseconds: a short report finishes without the window appearing.
        bar->setMinimumDuration(500);
        // Both are off so that the window neither hides nor resets itself when the value reaches
        // the row count.
        bar->setAutoClose(false);
        bar->setAutoReset(false);
        connect(bar.get(), &QProgressDialog::canceled, this, [this] { cancel(); });
    }

    QPainter p;
    if (!p.begin(&printer))
        return -1;
    // On a 600 dpi printer the factor is 6.25, and one layout unit covers 6.25 device dots.
    const double scale = printer.resolution() / 96.0;
    p.scale(scale, scale);
    p.setRenderHint(QPainter::TextAntialiasing);

    const int footerTop = pageHeight() - (pageFooter.enabled ? bandHeight(pageFooter, -1) : 0);
    int row = 0;
    int page = 0;
    // The body runs before the test, so a report without rows still prints its one page.
    do {
        if (++page > 1)
            printer.newPage();
        int y = 0;
        drawBand(p, pageHeader, y, -1, page);
        y += pageHeader.enabled ? bandHeight(pageHeader, -1) : 0;
        drawBand(p, columnHeader, y, -1, page);
        y += columnHeader.enabled ? bandHeight(columnHeader, -1) : 0;
        const int firstDetail = y;
        while (row < rows) {
            const int h = bandHeight(detail, row);
            // A record taller than a page is printed alone, cut at the footer.
            if (y + h > footerTop && y > firstDetail)
                break;
            p.save();
            // The clip stops a tall record at the footer. save and restore confine it to this
            // record, or the footer would be clipped as well.
            p.setClipRect(QRect(0, y, pageWidth(), footerTop - y));
            drawBand(p, detail, y, row, page);
            p.restore();
            y += h;
            ++row;
        }
        drawBand(p, pageFooter, footerTop, -1, page);
        // Reported once per page, after its footer, with the count of rows printed so far.
        emit progress(row, rows);
        if (bar) {
            bar->setValue(row);
            // Gives the window the chance to repaint and to receive a click on Cancelar, which
            // would otherwise wait until the loop ends.
            QCoreApplication::processEvents();
            if (bar->wasCanceled())
                cancelled_ = true;
        }
        if (cancelled_) {
            printer.abort();
            p.end();
            return -1;
        }
    } while (row < rows);
    p.end();
    pages_ = page;
    return page;
}

bool BandedReport::exportPdf(const QString &fileName) {
    // Written beside the target and moved over it only when whole.
    const QString part = fileName + QStringLiteral(".part");
    int pages = -1;
    {
        // The inner block destroys the printer before the file is renamed, so the PDF is closed
        // and complete by then.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part);
        printer.setDocName(previewTitle);
        pages = print(printer);
    }
    // No pages counts as a failure too: there is nothing to move to the target.
    if (pages <= 0) {
        QFile::remove(part);
        return false;
    }
    // On POSIX systems std::rename replaces an existing target in one step, whereas QFile::rename
    // refuses to overwrite.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(fileName).constData()) !=
        0) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// The dialog requests painting again when its settings change, and each request is a full print
// run with its own beforePrint. The data set must therefore stay open while the dialog is shown.
void BandedReport::preview(QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(previewTitle);
    QPrintPreviewDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("F_Visualizacao"));
    dialog.setWindowTitle(previewTitle);
    // A page readable at a glance; smaller on a small screen.
    if (QScreen *screen = dialog.screen())
        dialog.resize(QSize(900, 760).boundedTo(screen->availableSize() * 9 / 10));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, &dialog](QPrinter *target) {
        // The signal arrives while the dialog is still working on the preview, so the closing is
        // put off until control is back in the event loop.
        if (print(*target) < 0)
            QTimer::singleShot(0, &dialog, &QDialog::reject);
    });
    // Uses the tool bar that Qt's dialog brings along; if none is found, the preview simply has no
    // PDF action.
    if (auto *bar = dialog.findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *pdf = bar->addAction(tr("Salvar em PDF"));
        pdf->setObjectName(QStringLiteral("actSalvarPdf"));
        connect(pdf, &QAction::triggered, &dialog, [this, &dialog] {
            QString name = QFileDialog::getSaveFileName(&dialog, tr("Salvar em PDF"), previewTitle,
                                                        tr("Arquivos PDF (*.pdf)"));
            if (name.isEmpty())
                return;
            if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                name += QStringLiteral(".pdf");
            // A cancelled export is the user's own choice and shows no error.
            if (!exportPdf(name) && !cancelled_)
                ui::showError(tr("Não foi possível gravar o arquivo %1.").arg(name));
        });
    }
    dialog.exec();
}

// ---- the page frames ---------------------------------------------------------

TF_Relatorio_Default::TF_Relatorio_Default(QObject *parent)
    : BandedReport(parent) {
    // Width for the orientation at construction; a derived report that turns the page calls
    // turnLandscape afterwards.
    const int width = pageWidth();
    pageHeader.name = QStringLiteral("QRBand2");
    pageHeader.height = 56;
    ReportItem logo;
    logo.name = QStringLiteral("QRImage1");
    logo.kind = ReportItem::Picture;
    logo.rect = QRect(0, 0, 146, 47);
    ReportItem title;
    title.name = QStringLiteral("QRLabel1");
    title.caption = tr("Título do Relatório");
    title.font = reportFont(14);
    title.alignment = Qt::AlignRight;
    title.rect = QRect(150, 8, width - 150, 30);
    ReportItem headerLine;
    headerLine.name = QStringLiteral("QRShape1");
    headerLine.kind = ReportItem::Line;
    headerLine.rect = QRect(0, 49, width, 6);
    pageHeader.items = {logo, title, headerLine};

    pageFooter.name = QStringLiteral("QRBand4");
    pageFooter.height = 24;
    auto label = [](const QString &name, const QString &caption, QRect rect, double pt) {
        ReportItem i;
        i.name = name;
        i.caption = caption;
        i.rect = rect;
        i.font = reportFont(pt);
        return i;
    };
    ReportItem footerLine;
    footerLine.name = QStringLiteral("QRShape2");
    footerLine.kind = ReportItem::Line;
    footerLine.rect = QRect(0, 0, width, 3);
    ReportItem issued;
    issued.name = QStringLiteral("QRSysData1");
    issued.kind = ReportItem::SysDate;
    issued.rect = QRect(412, 5, 140, 17);
    issued.font = reportFont(9);
    ReportItem pageNo;
    pageNo.name = QStringLiteral("QRSysData2");
    pageNo.kind = ReportItem::SysPage;
    pageNo.rect = QRect(width - 50, 5, 50, 17);
    pageNo.alignment = Qt::AlignRight;
    pageNo.font = reportFont(9);
    pageFooter.items = {
        footerLine,
        label(QStringLiteral("QRLabel4"), tr("BRAXO - Sistemas Corporativos"), QRect(0, 5, 260, 17),
              10),
        label(QStringLiteral("QRLabel5"), tr("Emissão:"), QRect(330, 5, 78, 17), 9),
        issued,
        label(QStringLiteral("QRLabel6"), tr("Página:"), QRect(width - 130, 5, 76, 17), 9),
        pageNo};
    // The pointers need no test, as both labels were put into the band just above.
    for (const char *name : {"QRLabel5", "QRLabel6"})
        pageFooter.item(QLatin1String(name))->alignment = Qt::AlignRight;
    previewTitle = title.caption;
}

QString TF_Relatorio_Default::titulo() const {
    for (const ReportItem &i : pageHeader.items)
        if (i.name == QLatin1String("QRLabel1"))
            return i.caption;
    return {};
}

// The preview's title follows the report's title only while printIfEmpty is off.
// TF_Relatorio_Default5 turns it on and so keeps its own window title.
void TF_Relatorio_Default::setTitulo(const QString &text) {
    if (ReportItem *i = item(QStringLiteral("QRLabel1")))
        i->caption = text;
    if (!printIfEmpty)
        previewTitle = text;
}

// Meant to be called once: the shift is added to the current positions, and a second call would
// move the footer items again.
void TF_Relatorio_Default::turnLandscape() {
    setOrientation(QPageLayout::Landscape);
    const int width = pageWidth();
    // The turned page gains 297 - 210 = 87 mm, about 328.8 units, so a shift of 328 keeps these
    // items at nearly the same distance from the right edge.
    for (const char *name : {"QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"})
        if (ReportItem *i = pageFooter.item(QLatin1String(name)))
            i->rect.translate(kLandscapeShift, 0);
    // The title and the lines keep to the band's right edge.
    if (ReportItem *i = item(QStringLiteral("QRLabel1")))
        i->rect.setWidth(width - i->rect.left());
    for (ReportBand *band : {&pageHeader, &pageFooter})
        for (ReportItem &i : band->items)
            if (i.kind == ReportItem::Line)
                i.rect.setWidth(width);
}

void TF_Relatorio_Default::beforePrint() {
    ReportItem *logo = item(QStringLiteral("QRImage1"));
    if (!logo || !logo->enabled || logoLoaded_)
        return;
    // Set before the load, so a company without a logo is not asked for one again at every print
    // or preview refresh. drawBand skips the empty picture.
    logoLoaded_ = true;
    if (std::unique_ptr<QImage> image = module::LogotipoEmpresa())
        logo->picture = *image;
}

// Adjusts the frame the base constructor has built: title font, line names and footer label.
TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *parent)
    : TF_Relatorio_Default(parent) {
    printIfEmpty = true;
    previewTitle = tr("Visualização");
    if (ReportItem *title = item(QStringLiteral("QRLabel1")))
        title->font = reportFont(14, false, QStringLiteral("Arial"));
    // The header's line takes the name the footer's line had, which is why each is looked up in
    // its own band. A search through item() would find the header's line for the second rename.
    if (ReportItem *line = pageHeader.item(QStringLiteral("QRShape1")))
        line->name = QStringLiteral("QRShape2");
    if (ReportItem *line = pageFooter.item(QStringLiteral("QRShape2")))
        line->name = QStringLiteral("ShapeRodape");
    if (ReportItem *label = item(QStringLiteral("QRLabel4")))
        label->caption = tr(" BRAXO - Sistemas Corporativos");
}

} // namespace framework
