// The listing of the classification register to PDF over many
// classifications: the report (bands, cut texts, footer, progress bar)
// against the same texts drawn straight onto a PDF printer at the same
// places, the floor of any listing.  The sides alternate.  Then one run is
// cancelled after a few pages.
//
//   bench_listagem [classifications] [runs]      (default 50000, 3)
#include "Figures.h"

#include "HostBench.h"

#include <HostDb.h>

#include <classification/ClassificacaoFiscal.h>
#include <framework/Listagem.h>
#include <framework/Lookups.h>
#include <module/Module.h>

#include <data/Field.h>
#include <data/Query.h>
#include <dataui/Grid.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Start of both the id and the visible code, so the rows made here run upwards from 100000.
constexpr int kFirstCode = 100000;

// One prepared statement in one transaction. Row i = 50 gets code 100050 and a text ending
// "embalagem de 3 unidades", as 50 % 48 + 1 = 3.
void fill(sql::Session &s, int classifications) {
    s.begin();
    auto st = s.prepare(
        QStringLiteral("INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
                       "CODIGO_CLASSIFICACAO, DESCRICAO, CODIGO_NCM, CODIGO_CEST) "
                       "VALUES (:1, :2, :3, :4, :5)"));
    for (int i = 0; i < classifications; ++i) {
        st->reset();
        st->bind(QStringLiteral("1"), kFirstCode + i);
        st->bind(QStringLiteral("2"), kFirstCode + i);
        st->bind(QStringLiteral("3"),
                 QStringLiteral("Produto de teste número %1, embalagem de %2 unidades")
                     .arg(i)
                     .arg(i % 48 + 1));
        st->bind(QStringLiteral("4"), QStringLiteral("2202.10.00"));
        // Rows 0, 3, 6 and so on get a null CEST, so the listing also meets empty cells.
        st->bind(QStringLiteral("5"), i % 3 ? QVariant(QStringLiteral("03.007.00")) : QVariant());
        st->execute();
    }
    s.commit();
}

// The listing through the report.  Pages, or -1 when it did not finish.
int report(dataui::Grid *grid, const QString &file, double *ms) {
    // A new report object for each run. It is laid out and titled before the timer starts, so the
    // time covers exportPdf alone.
    framework::TF_Listagem r;
    r.CriaRelatorio(grid);
    r.setTitulo(QStringLiteral("Listagem Classificação Fiscal - Tabela TIPI"));
    QElapsedTimer t;
    t.start();
    const bool ok = r.exportPdf(file);
    *ms = t.nsecsElapsed() / 1e6;
    // The time is handed back even when the export fails; the -1 is what tells the caller.
    return ok ? r.pageCount() : -1;
}

// The same texts at the same places, drawn straight: no bands, no cutting,
// no header or footer.
int bare(dataui::Grid *grid, const QString &file, double *ms) {
    // Used for its layout only: the item places, page height, orientation and detail height come
    // from this object, so the bare side follows the report when its layout changes.
    framework::TF_Listagem r;
    r.CriaRelatorio(grid);
    QElapsedTimer t;
    t.start();
    data::Query *q = grid->dataSet();
    // Two lists in step, entry c of each describing the same column. Looking the fields up once
    // keeps the search by name out of the row loop.
    QList<const data::Field *> fields;
    QList<QRect> rects;
    for (const framework::ReportItem &i : r.detail.items) {
        fields << &q->fieldByName(i.field);
        rects << i.rect;
    }
    // Format, file name and page layout are set before the painter opens on the printer, since
    // they have to be settled when painting begins.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), r.orientation(),
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QPainter p(&printer);
    // The report's places are in units of 96 to the inch; at 1200 dots per inch, for example, the
    // scale would be 12.5.
    const double scale = printer.resolution() / 96.0;
    p.scale(scale, scale);
    p.setFont(framework::reportFont(8));
    // Whole rows only, as the division drops a remainder. With a page height of 1098 and a detail
    // height of 20 this gives (1098 - 98) / 20 = 50 rows.
    const int perPage = (r.pageHeight() - 56 - 18 - 24) / r.detail.height;
    // Starts at 1 because the printer's first page is open already, even for a grid without rows.
    int pages = 1;
    for (int row = 0; row < q->rowCount(); ++row) {
        // Row 0 is left out, or the file would begin with a blank page.
        if (row > 0 && row % perPage == 0) {
            printer.newPage();
            ++pages;
        }
        // 74 is the 56 + 18 taken off the height above, so the two lines must change together.
        // With 50 rows a page, row 50 is back at y = 74 and row 51 follows one detail height
        // lower.
        const int y = 74 + (row % perPage) * r.detail.height;
        for (int c = 0; c < fields.size(); ++c)
            p.drawText(rects[c].translated(0, y), Qt::AlignLeft | Qt::AlignVCenter,
                       fields[c]->displayTextOf(q->value(row, fields[c]->index())));
    }
    // Ending the painter completes the PDF, so it comes before the time is read.
    p.end();
    *ms = t.nsecsElapsed() / 1e6;
    return pages;
}

} // namespace

int main(int argc, char **argv) {
    // Must be set before the application object is built, as Qt picks its platform there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int classifications = argc > 1 ? std::atoi(argv[1]) : 50000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

    QTemporaryDir dir;
    bench::HostDatabase host = bench::makeHostDatabase(dir);
    auto &session = host.session;
    fill(*session, classifications);

    // Both hooks are in place before load is called.
    module::loadHooks().createLookups = &framework::createLookupDialogs;
    module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
    module::load();
    module::DBSync(session->handle());
    // Created without a parent, so main owns it and deletes it at the end.
    auto *list = new classification::TF_Classificacao_Fiscal(nullptr);
    list->show();
    // Lets the events queued by show run before the grid is looked up and its rows are counted.
    QApplication::processEvents();
    auto *grid = list->findChild<dataui::Grid *>(QStringLiteral("DBGrid1"));
    // Counted from the grid, so the printed number is what the listing covers rather than the
    // argument given.
    const int rows = grid->dataSet()->rowCount();

    std::printf("Listing of the register to PDF: %d classifications\n", rows);
    // One path for both sides; each removes the file after its time is taken, so every run writes
    // a new one.
    const QString pdf = dir.filePath(QStringLiteral("listagem.pdf"));
    int pages = 0, barePages = 0;
    const bench::Rounds rounds = bench::alternate(
        runs,
        [&] {
            double ms = 0;
            pages = report(grid, pdf, &ms);
            QFile::remove(pdf);
            return ms;
        },
        [&] {
            double ms = 0;
            barePages = bare(grid, pdf, &ms);
            QFile::remove(pdf);
            return ms;
        });
    const double reportMs = bench::spread(rounds.first).median;
    std::printf("  report %.1f ms (%d pages, %.0f pages/s), bare drawing %.1f ms (%d pages), "
                "medians of %d rounds\n",
                reportMs, pages, pages / (reportMs / 1000.0), bench::spread(rounds.second).median,
                barePages, runs);
    bench::printFigure("report ÷ bare drawing", rounds.ratios(), 0);

    // Cancelled after ten pages: how soon it stops, and no file is left.
    framework::TF_Listagem r;
    // Another report object on the same grid, so the handler below hears none of the measured
    // runs.
    r.CriaRelatorio(grid);
    int seen = 0;
    QElapsedTimer stop;
    QObject::connect(&r, &framework::BandedReport::progress, [&](int, int) {
        // The test for equality makes the request once, on the tenth signal, from inside
        // exportPdf. The count goes on if more signals follow, so a printed number above 10 shows
        // how far the report ran after the request. The listing has to be long enough to reach ten
        // signals, as stop starts there.
        if (++seen == 10) {
            stop.start();
            r.cancel();
        }
    });
    QElapsedTimer t;
    t.start();
    const bool written = r.exportPdf(pdf);
    // Looks for the finished file and for the one with the .part ending, so a half-written listing
    // also counts as left behind.
    std::printf(
        "cancelled after %d pages: %.1f ms in all, %.1f ms after the request; file left: %s\n",
        seen, t.nsecsElapsed() / 1e6, stop.nsecsElapsed() / 1e6,
        written || QFile::exists(pdf) || QFile::exists(pdf + QStringLiteral(".part")) ? "yes"
                                                                                      : "no");

    // The form goes before LibExit, while the module it works with is still loaded.
    delete list;
    module::LibExit();
    return 0;
}
