// The listing reports on a real host database: the columns taken from a
// grid by each form, the page turned to landscape and the columns left out,
// the page frame (logo, title, footer), empty datasets, pages, cancelling,
// and the list form's print command.  The PDFs are written beside the test
// program (reports/) to be looked at.
#include "ListDriving.h"
#include "TestHost.h"

#include <framework/Listagem.h>
#include <module/Module.h>
#include <module/ModuleError.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>

#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

using namespace framework;
using listfixture::onModal;
using listfixture::TestList;

namespace {

// Lists a band's items in their stored order: a database text gives its field name, an item of
// another kind its caption. Comparing the result with a list of fields therefore checks both which
// columns were taken and their order.
QStringList fieldsOf(const ReportBand &band) {
    QStringList out;
    for (const ReportItem &i : band.items)
        out << (i.kind == ReportItem::DBText ? i.field : i.caption);
    return out;
}

// Folds the alignments of a band into one letter per item, so that "RCRL" describes four columns.
// Right is tested before centre, and an item with neither flag counts as L. Qt::AlignCenter
// contains AlignHCenter and so reads as C.
QString alignmentsOf(const ReportBand &band) {
    QString out;
    for (const ReportItem &i : band.items)
        out += (i.alignment & Qt::AlignRight)     ? u'R'
               : (i.alignment & Qt::AlignHCenter) ? u'C'
                                                  : u'L';
    return out;
}

// Counts page objects in the raw bytes, independently of the report's own pageCount(). The
// character after "/Page" has to be matched too, or the "/Type /Pages" tree node would be counted
// as a page. It relies on page dictionaries being written uncompressed with this spacing. A file
// that can't be opened gives -1, which matches no expected count.
int pdfPages(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    return int(data.count("/Type /Page\n") + data.count("/Type /Page ") +
               data.count("/Type /Page>") + data.count("/Type /Page/"));
}

} // namespace

// The tests share one host, one session and one output folder, set up once in initTestCase(). Each
// test builds its own list form and reports, so column widths, visibility and SQL set in one don't
// carry over to the next.
class TestReports : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // Obtained from host_ and declared after it, so it is destroyed first.
    std::unique_ptr<sql::EmbeddedSession> session_;
    QString outDir_;

    QString out(const QString &name) const { return outDir_ + u'/' + name; }
    // Showing the form is expected to open its query, so a test that changes the SQL or its
    // parameter does so before calling this.
    static void showList(TestList &list) {
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(list.Q_Lista->isActive());
    }

private slots:
    // The order matters: the session comes from the host, and DBSync() takes that session's handle
    // after the module is loaded.
    void initTestCase() {
        host_ = std::make_unique<TestHost>();
        session_ = host_->session();
        module::load();
        module::DBSync(session_->handle());
        outDir_ = QCoreApplication::applicationDirPath() + QStringLiteral("/reports");
        // PDFs of an earlier run are removed because frameAndEmptyDataset() checks that a file
        // does not exist, which a leftover would break.
        QDir(outDir_).removeRecursively();
        QDir().mkpath(outDir_);
    }

    // Widths of the grid's columns and what becomes of them on the page.
    void pageAndColumns_data() {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<int>("emissaoLeft");
        const QString c = QStringLiteral("CODIGO_CLASSIFICACAO"), n = QStringLiteral("CODIGO_NCM"),
                      i = QStringLiteral("INICIO_VIGENCIA"), a = QStringLiteral("ALIQUOTA_IPI"),
                      d = QStringLiteral("DESCRICAO");
        // Gaps of 10 pixels lie between the columns: 610 pixels of widths plus 4 gaps make 650,
        // within the 718 of a portrait page.
        QTest::newRow("fits portrait")
            << QList<int>{60, 80, 120, 50, 300} << false << QStringList{c, n, i, a, d} << 330;
        // 678 pixels of widths plus 40 of gaps end at exactly 718, which still counts as fitting.
        QTest::newRow("exactly the page")
            << QList<int>{100, 100, 100, 100, 278} << false << QStringList{c, n, i, a, d} << 330;
        // One pixel more, 719, turns the page. QRLabel5 then moves right by 328, from 330 to 658.
        QTest::newRow("one pixel over")
            << QList<int>{100, 100, 100, 100, 279} << true << QStringList{c, n, i, a, d} << 658;
        // the third column turns the page, the fourth is too wide even
        // then, and the narrow fifth still prints in its place
        QTest::newRow("turn once, drop one")
            << QList<int>{300, 300, 300, 300, 50} << true << QStringList{c, n, i, d} << 658;
        // The second column would run from 70 to 1170, past even the 1047 of landscape. It turns
        // the page and is dropped all the same; the remaining columns end at 520, yet the page
        // stays landscape.
        QTest::newRow("wider than landscape")
            << QList<int>{60, 1100, 80, 50, 300} << true << QStringList{c, i, a, d} << 658;
    }
    void pageAndColumns() {
        QFETCH(QList<int>, widths);
        QFETCH(bool, landscape);
        QFETCH(QStringList, printed);
        QFETCH(int, emissaoLeft);
        TestList list;
        showList(list);
        // The widths have to be in place before CriaRelatorio(), which lays out the bands from the
        // grid.
        for (int k = 0; k < widths.size(); ++k)
            list.DBGrid1->column(k).setWidth(widths[k]);
        TF_Listagem report;
        report.CriaRelatorio(list.DBGrid1);
        QCOMPARE(report.orientation() == QPageLayout::Landscape, landscape);
        // 1047 is also the page height that pages() reckons with in portrait; turning the page
        // makes it the width.
        QCOMPARE(report.pageWidth(), landscape ? 1047 : 718);
        QCOMPARE(fieldsOf(report.detail), printed);
        QCOMPARE(report.columnHeader.items.size(), printed.size());
        QCOMPARE(report.item(QStringLiteral("QRLabel5"))->rect.left(), emissaoLeft);
        // the page number keeps to the right edge (328 pixels further on a landscape page)
        const int pageNoRight = report.item(QStringLiteral("QRSysData2"))->rect.right() + 1;
        // QRect::right() is left + width - 1, hence the 1 added above to get the real edge.
        QCOMPARE(pageNoRight, landscape ? 718 + 328 : 718);
        // each column 10 pixels right of the one before, label and text in step
        int right = -10;
        // Starting at -10 makes the first column expected at 0. With widths 60 and 80, the first
        // ends at 60 and the second must start at 70 and end at 150. A dropped column leaves no
        // gap, since only printed items are walked.
        for (int k = 0; k < report.detail.items.size(); ++k) {
            const QRect label = report.columnHeader.items[k].rect,
                        text = report.detail.items[k].rect;
            QCOMPARE(label.left(), right + 10);
            QCOMPARE(text.left(), label.left());
            QCOMPARE(text.width(), label.width());
            right = label.left() + label.width();
        }
        // Equality is allowed: the "exactly the page" row ends at 718.
        QVERIFY(right <= report.pageWidth());
        report.setTitulo(QStringLiteral("Listagem ") +
                         QString::fromLatin1(QTest::currentDataTag()));
        const QString file =
            out(QStringLiteral("listagem_%1.pdf")
                    .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
        QVERIFY(report.exportPdf(file));
        QCOMPARE(report.pageCount(), 1);
        QCOMPARE(pdfPages(file), 1);
    }

    // Which columns each form takes, and how it aligns them.
    void columnRules_data() {
        QTest::addColumn<int>("form"); // 0 TF_Listagem, 1 data grid, 2 table view, 3 banded view
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QString>("textAlign");
        QTest::addColumn<QString>("labelAlign");
        const QStringList all{"CODIGO_CLASSIFICACAO", "CODIGO_NCM", "INICIO_VIGENCIA",
                              "ALIQUOTA_IPI", "DESCRICAO"};
        const QStringList visible{"CODIGO_CLASSIFICACAO", "INICIO_VIGENCIA", "ALIQUOTA_IPI",
                                  "DESCRICAO"};
        // Text follows the column alignments and labels the title alignments set in the test; the
        // hidden second column is skipped in both.
        QTest::newRow("TF_Listagem") << 0 << visible << "RCRL"
                                     << "CLCR";
        // The hidden column is taken as well, a centred column prints to the left, and labels
        // follow their text instead of the title alignments.
        QTest::newRow("TF_Listagem5 grid") << 1 << all << "RLLRL"
                                           << "RLLRL";
        // Hidden columns are included here too, but everything is aligned right whatever the grid
        // says.
        QTest::newRow("TF_Listagem5 table view") << 2 << all << "RRRRR"
                                                 << "RRRRR";
        QTest::newRow("TF_Listagem5 banded view") << 3 << visible << "RRRR"
                                                  << "RRRR";
    }
    void columnRules() {
        QFETCH(int, form);
        QFETCH(QStringList, printed);
        QFETCH(QString, textAlign);
        QFETCH(QString, labelAlign);
        TestList list;
        showList(list);
        // Hiding CODIGO_NCM tells the forms that take all columns from those that take the visible
        // ones. The title alignments below each differ from their column's text alignment, so a
        // label that copies its text can be told from one that follows its title.
        list.DBGrid1->column(1).setVisible(false);
        list.DBGrid1->column(2).setAlignment(Qt::AlignCenter);
        list.DBGrid1->column(0).setTitleAlignment(Qt::AlignHCenter);
        list.DBGrid1->column(2).setTitleAlignment(Qt::AlignLeft);
        list.DBGrid1->column(3).setTitleAlignment(Qt::AlignHCenter);
        list.DBGrid1->column(4).setTitleAlignment(Qt::AlignRight);
        std::unique_ptr<TF_Relatorio_Default> report;
        if (form == 0) {
            auto r = std::make_unique<TF_Listagem>();
            r->CriaRelatorio(list.DBGrid1);
            report = std::move(r);
        } else {
            // The argument's type selects the overload. All three get the same grid, so any
            // difference in the result comes from the overload.
            auto r = std::make_unique<TF_Listagem5>();
            if (form == 1)
                r->CriaRelatorio(list.DBGrid1);
            else if (form == 2)
                r->CriaRelatorio(TableView{list.DBGrid1});
            else
                r->CriaRelatorio(BandedTableView{list.DBGrid1});
            report = std::move(r);
        }
        QCOMPARE(fieldsOf(report->detail), printed);
        QCOMPARE(alignmentsOf(report->detail), textAlign);
        QCOMPARE(alignmentsOf(report->columnHeader), labelAlign);
        QCOMPARE(report->columnHeader.height, form == 0 ? 18 : 20);
        QCOMPARE(report->detail.height, form == 0 ? 14 : 17);
        QCOMPARE(report->item(QStringLiteral("QRImage1"))->rect.height(), form == 0 ? 41 : 47);
        QCOMPARE(report->columnHeader.items.first().caption, QStringLiteral("Código"));
        QVERIFY(report->exportPdf(out(QStringLiteral("regras_%1.pdf").arg(form))));
    }

    // The page frame: logo loaded once, title, footer, the second
    // generation's texts; an empty dataset prints nothing in the first
    // generation and one page in the second.
    void frameAndEmptyDataset() {
        TestList list(true, 100000); // no classification has such a code
        showList(list);
        QCOMPARE(list.Q_Lista->rowCount(), 0);
        TF_Listagem first;
        first.CriaRelatorio(list.DBGrid1);
        const QString none = out(QStringLiteral("vazia.pdf"));
        // With no records the export reports failure, counts no page and leaves neither the target
        // nor a .part file behind.
        QVERIFY(!first.exportPdf(none));
        QCOMPARE(first.pageCount(), 0);
        QVERIFY(!QFile::exists(none));
        QVERIFY(!QFile::exists(none + QStringLiteral(".part")));

        TF_Listagem5 second;
        second.CriaRelatorio(list.DBGrid1);
        QVERIFY(second.exportPdf(out(QStringLiteral("vazia5.pdf"))));
        QCOMPARE(second.pageCount(), 1);
        QCOMPARE(second.previewTitle, QStringLiteral("Visualização"));
        // The leading space belongs to the expected caption; the first generation's text, checked
        // below, has none.
        QCOMPARE(second.item(QStringLiteral("QRLabel4"))->caption,
                 QStringLiteral(" BRAXO - Sistemas Corporativos"));
        QVERIFY(second.item(QStringLiteral("ShapeRodape")));
        // This is the title that stands when setTitulo() is not called.
        QCOMPARE(second.item(QStringLiteral("QRLabel1"))->caption,
                 QStringLiteral("Título do Relatório"));
        QCOMPARE(first.item(QStringLiteral("QRLabel4"))->caption,
                 QStringLiteral("BRAXO - Sistemas Corporativos"));

        // company 1 has a logo: loaded before printing, once
        ReportItem *logo = second.item(QStringLiteral("QRImage1"));
        QVERIFY(!logo->picture.isNull());
        // The first export filled the picture. Clearing it and exporting again shows that the
        // second run does not load it anew, as it would then no longer be null.
        logo->picture = QImage();
        QVERIFY(second.exportPdf(out(QStringLiteral("vazia5.pdf"))));
        QVERIFY(logo->picture.isNull());
    }

    // Many records run over pages; the footer carries each page's number.
    void pages() {
        TestList list;
        // Joining the table with itself without a condition multiplies its 38 records to 1444. The
        // new text keeps the :minimo parameter and the field names the grid's columns use.
        list.Q_Lista->setSqlText(QStringLiteral(
            "select a.codigo_classificacao, b.codigo_ncm, a.inicio_vigencia, a.aliquota_ipi, "
            "substr(b.descricao, 1, 60) descricao from braxo_fis.classificacao_fiscal a, "
            "braxo_fis.classificacao_fiscal b where a.codigo_classificacao >= :minimo "
            "order by a.codigo_classificacao, b.codigo_classificacao"));
        list.Q_Lista->ParamByName(QStringLiteral("minimo")).setAsFloat(0);
        showList(list);
        const int rows = list.Q_Lista->rowCount();
        QCOMPARE(rows, 38 * 38);
        TF_Listagem report;
        report.CriaRelatorio(list.DBGrid1);
        report.setTitulo(QStringLiteral("Listagem Classificações"));
        QList<int> progress;
        connect(&report, &BandedReport::progress, this, [&](int done, int) { progress << done; });
        const QString file = out(QStringLiteral("paginas.pdf"));
        QVERIFY(report.exportPdf(file));
        // 1047 pixels less header, column titles and footer: 67 records a page
        const int perPage = (1047 - 56 - 18 - 24) / 14;
        // Rounds up: 949 pixels / 14 gives 67 records a page, so 1444 records fill 21 pages (1407)
        // and leave 37 for a 22nd.
        const int expected = (rows + perPage - 1) / perPage;
        QCOMPARE(report.pageCount(), expected);
        QCOMPARE(pdfPages(file), expected);
        // The signal comes once a page with the running number of records: 67 first, 1444 last.
        QCOMPARE(progress.size(), expected);
        QCOMPARE(progress.first(), perPage);
        QCOMPARE(progress.last(), rows);
    }

    // Cancelling stops at the next page and leaves a file there untouched.
    void cancel() {
        TestList list;
        list.Q_Lista->setSqlText(QStringLiteral(
            "select a.codigo_classificacao, b.codigo_ncm, a.inicio_vigencia, a.aliquota_ipi, "
            "b.descricao from braxo_fis.classificacao_fiscal a, braxo_fis.classificacao_fiscal b "
            "where a.codigo_classificacao >= :minimo"));
        list.Q_Lista->ParamByName(QStringLiteral("minimo")).setAsFloat(0);
        showList(list);
        const QString file = out(QStringLiteral("cancelada.pdf"));
        {
            // The inner scope closes the file, so its content is on disk before the export starts.
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        TF_Listagem report;
        report.CriaRelatorio(list.DBGrid1);
        int pagesSeen = 0;
        connect(&report, &BandedReport::progress, this, [&](int, int) {
            // The count must still be 3 afterwards, which shows that no further page was reported
            // once cancel() was called.
            if (++pagesSeen == 3)
                report.cancel();
        });
        QVERIFY(!report.exportPdf(file));
        QCOMPARE(pagesSeen, 3);
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("anterior"));
        QVERIFY(!QFile::exists(file + QStringLiteral(".part")));

        // the progress bar's cancel button does the same
        report.setShowProgress(true);
        // Removes the counting lambda, so this time the cancel can come only from the dialog. The
        // same report is exported again after its cancelled run.
        disconnect(&report, &BandedReport::progress, this, nullptr);
        connect(&report, &BandedReport::progress, this, [&](int, int) {
            // The dialog is found by its object name among all widgets, so the test depends on the
            // name pbRelatorio.
            for (QWidget *w : QApplication::allWidgets())
                if (auto *bar = qobject_cast<QProgressDialog *>(w))
                    if (bar->objectName() == QLatin1String("pbRelatorio"))
                        bar->cancel();
        });
        QVERIFY(!report.exportPdf(file));
        // The earlier readAll() left the position at the end; without rewinding, the next read
        // would return nothing.
        QVERIFY(old.seek(0));
        QCOMPARE(old.readAll(), QByteArray("anterior"));
    }

    // The print command: enabled when the form designates its grid, opens
    // the preview titled after the list (also by Ctrl+P); a form without a
    // grid has it disabled and the handler does nothing.
    void printCommand() {
        TestList list;
        showList(list);
        QVERIFY(list.B_Print->isEnabled());
        QVERIFY(list.Imprime1->isEnabled());
        QString title;
        int pages = -1;
        // Registered before the key press because the preview is modal: the lines after keyClick()
        // run once this callback has closed it. If it never ran, the empty title and the -1 would
        // fail the checks.
        onModal([&](QWidget *w) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(w);
            QVERIFY(preview);
            title = w->windowTitle();
            // The waits let the event loop lay out and paint the preview, before the resize and
            // again before the picture is taken.
            QTest::qWait(50);
            QWidget *shot = w;
            shot->resize(900, 700);
            QTest::qWait(50);
            shot->grab().save(out(QStringLiteral("visualizacao.png")));
            pages = w->findChild<QPrintPreviewWidget *>()->pageCount();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // The shortcut is sent to the grid, so it has to work while the grid has the focus.
        list.DBGrid1->setFocus();
        QTest::keyClick(list.DBGrid1, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(title, QStringLiteral("Listagem Classificações"));
        QCOMPARE(pages, 1);

        TestList bare(false);
        showList(bare);
        QVERIFY(!bare.B_Print->isEnabled());
        QVERIFY(!bare.Imprime1->isEnabled());
        bool opened = false;
        // Started before the handler is called, since a modal dialog would block there. The timer
        // would then note the dialog and close it, so that the test fails instead of hanging.
        QTimer::singleShot(200, this, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                opened = true;
                w->close();
            }
        });
        // Called directly, because a click on the disabled button would not reach the handler.
        bare.B_PrintClick();
        // Must outlast the 200 ms timer, which writes to the local variable opened through a
        // reference.
        QTest::qWait(300);
        QVERIFY(!opened);
    }

    // Runs while session_ and host_ still exist, as they are released only with the test object.
    void cleanupTestCase() { module::LibExit(); }
};

// Supplies main() with a QApplication, which the forms and dialogs need. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestReports)
#include "test_reports.moc"
