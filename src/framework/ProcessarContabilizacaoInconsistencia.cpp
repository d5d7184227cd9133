/*
 * Lists the recorded accounting inconsistencies in a grid and prints them through a banded report.
 * The constructor builds the query, the grid columns and the whole report layout;
 * abreInconsistencias then reads the rows, and grid and report share that one query. The report
 * asks the form for its header texts just before it prints, by way of a callback.
 * mostraInconsistenciasContabeis ties this together for callers: it opens the query first and
 * shows the form only when there are rows.
 */
#include "ProcessarContabilizacaoInconsistencia.h"
#include "ui_ProcessarContabilizacaoInconsistencia.h"

#include "Relatorio.h"

#include <module/Module.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <dataui/DataControls.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <functional>

namespace framework {

namespace {

// i.* brings the full DESCRICAO_ERRO, which the report prints wrapped, while the first 250
// characters come as DESCRICAO for the grid's single-line cell.
const char *kInconsistenciaSql = R"(select i.*, substr(i.descricao_erro, 1, 250) descricao
  from braxo_fis.inconsistencia_contabilizacao i
 order by i.data, i.especie)";

// The printed list: its labels are filled just before it prints.
class InconsistencyReport : public BandedReport {
public:
    using BandedReport::BandedReport;
    // Lets the form fill the labels without a report subclass that knows the form. May stay empty.
    std::function<void()> before;

protected:
    // BandedReport::print calls this before it draws, so PDF export and preview, which go through
    // print, get the same labels.
    void beforePrint() override {
        if (before)
            before();
    }
};

// Builds an item whose text argument goes to the field name for DBText and to the caption for the
// other kinds. The date and page number items pass an empty text, since drawBand produces theirs.
ReportItem text(const QString &name, ReportItem::Kind kind, const QString &captionOrField,
                QRect rect, double pt, Qt::Alignment alignment = Qt::AlignLeft) {
    ReportItem i;
    i.name = name;
    i.kind = kind;
    (kind == ReportItem::DBText ? i.field : i.caption) = captionOrField;
    i.rect = rect;
    i.font = reportFont(pt);
    i.alignment = alignment;
    return i;
}

// The item is 4 units high and the stroke runs through its middle: a top of 26 draws the line at
// 28.
ReportItem line(const QString &name, int top, int width) {
    ReportItem i;
    i.name = name;
    i.kind = ReportItem::Line;
    i.rect = QRect(0, top, width, 4);
    return i;
}

// Left and width of the report's six columns.
struct Column {
    int left;
    int width;
    Qt::Alignment alignment;
};
// The last column ends at 476 + 270 = 746, which is the page width with the margins set below.
// Wider columns or margins would push the description off the paper.
const Column kColumns[] = {{0, 50, Qt::AlignRight},   {58, 118, Qt::AlignLeft},
                           {182, 44, Qt::AlignRight}, {232, 100, Qt::AlignLeft},
                           {338, 130, Qt::AlignLeft}, {476, 270, Qt::AlignLeft}};

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *owner)
    : TF_Single_Form5(owner)
    , ui_(std::make_unique<Ui::TF_ProcessarContabilizacaoInconsistencia>()) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    // The form is the parent of the query. The report is a member and is destroyed before the
    // form's child objects, so its pointer to the query stays valid for its whole life.
    Q_Inconsistencia = new data::Query(module::kDataBase, this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setSqlText(QString::fromUtf8(kInconsistenciaSql));
    DS_Inconsistencia = new data::DataSource(Q_Inconsistencia, this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));

    auto *body = new QWidget(this);
    ui_->setupUi(body);
    body->setObjectName(QStringLiteral("Panel_Corpo"));
    // Has to follow setupUi, which creates the controls to be bound.
    dataui::bindDataSources(body, {DS_Inconsistencia});
    setDesignedBody(body);

    auto *separator = new QWidget(this);
    separator->setObjectName(QStringLiteral("ToolButton1"));
    separator->setFixedWidth(8);
    addToolBarWidget(separator);
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"));
    connect(B_Imprime, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_ImprimeClick(); }));

    dataui::Grid *grid = ui_->cxGrid1;
    // The titles stay empty here and are set by retranslate, by position. abreInconsistencias also
    // relies on the order, taking column 1 as the date.
    grid->addColumn(QStringLiteral("CODIGO_EMPRESA"), QString(), 76);
    grid->addColumn(QStringLiteral("DATA"), QString(), 74);
    grid->addColumn(QStringLiteral("CHAVE"), QString(), 69);
    grid->addColumn(QStringLiteral("ESPECIE"), QString(), 126);
    grid->addColumn(QStringLiteral("DOCUMENTO"), QString(), 146);
    grid->addColumn(QStringLiteral("DESCRICAO"), QString());

    // The report: A4 portrait, 6.35 mm margins, 19.05 mm at the bottom.
    auto report = std::make_unique<InconsistencyReport>();
    // Capturing this is fine because the form owns the report, which therefore cannot outlive it.
    report->before = [this] { RelatorioBeforePrint(); };
    Relatorio = std::move(report);
    Relatorio->setObjectName(QStringLiteral("Relatorio"));
    // The margins come before pageWidth is read, as the width depends on them: 210 - 6.35 - 6.35 =
    // 197.3 mm, or 746 units.
    Relatorio->setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Relatorio->setDataSet(Q_Inconsistencia);
    // A printout without rows still gives one page with header and footer.
    Relatorio->printIfEmpty = true;
    const int width = Relatorio->pageWidth();

    ReportBand &header = Relatorio->pageHeader;
    header.name = QStringLiteral("ppHeaderBand1");
    header.height = 82;
    ReportItem title = text(QStringLiteral("ppLabel1"), ReportItem::Label,
                            tr("Relação Inconsistências Contabilização"), QRect(0, 0, width, 26),
                            14, Qt::AlignHCenter);
    // The fonts are changed before the items go into the band, which keeps copies; a later change
    // to these locals would have no effect.
    title.font.setBold(true);
    ReportItem empresa = text(QStringLiteral("pplbEmpresa"), ReportItem::Label, QString(),
                              QRect(64, 34, 400, 16), 9);
    ReportItem periodo = text(QStringLiteral("pplbPeriodo"), ReportItem::Label, QString(),
                              QRect(544, 34, width - 544, 16), 9);
    empresa.font.setItalic(true);
    periodo.font.setItalic(true);
    header.items = {title,
                    line(QStringLiteral("ppLine1"), 26, width),
                    text(QStringLiteral("ppLabel2"), ReportItem::Label, tr("Empresa:"),
                         QRect(0, 34, 62, 16), 9),
                    empresa,
                    text(QStringLiteral("ppLabel3"), ReportItem::Label, tr("Período:"),
                         QRect(480, 34, 62, 16), 9),
                    periodo,
                    line(QStringLiteral("ppLine2"), 54, width),
                    line(QStringLiteral("ppLine3"), 76, width)};
    // titles, fields and kColumns run in parallel, six entries each. A new column needs an entry
    // in all three and a higher loop limit.
    const QString titles[] = {tr("Empresa"), tr("Data"),      tr("Chave"),
                              tr("Espécie"), tr("Documento"), tr("Descrição")};
    const char *fields[] = {"CODIGO_EMPRESA", "DATA",      "CHAVE",
                            "ESPECIE",        "DOCUMENTO", "DESCRICAO_ERRO"};
    ReportBand &detail = Relatorio->detail;
    detail.name = QStringLiteral("ppDetailBand1");
    detail.height = 16;
    for (int c = 0; c < 6; ++c) {
        const Column &col = kColumns[c];
        header.items.append(text(QStringLiteral("ppLabelColuna%1").arg(c + 1), ReportItem::Label,
                                 titles[c], QRect(col.left, 59, col.width, 16), 8, col.alignment));
        ReportItem value = text(QStringLiteral("ppDBText%1").arg(c + 1), ReportItem::DBText,
                                QString::fromLatin1(fields[c]), QRect(col.left, 1, col.width, 14),
                                8, col.alignment);
        // The description alone wraps and makes its row taller; longer texts in the other columns
        // are cut with an ellipsis.
        value.stretch = c == 5;
        detail.items.append(value);
    }

    ReportBand &footer = Relatorio->pageFooter;
    footer.name = QStringLiteral("ppFooterBand1");
    footer.height = 24;
    footer.items = {line(QStringLiteral("ppLine4"), 0, width),
                    text(QStringLiteral("ppLabel4"), ReportItem::Label,
                         tr("Braxo - Sistemas Corporativos - RB"), QRect(0, 6, 300, 16), 9),
                    text(QStringLiteral("ppLabel5"), ReportItem::Label, tr("Emissão:"),
                         QRect(380, 6, 76, 16), 9, Qt::AlignRight),
                    text(QStringLiteral("ppSystemVariable1"), ReportItem::SysDate, QString(),
                         QRect(460, 6, 140, 16), 9),
                    text(QStringLiteral("ppLabel6"), ReportItem::Label, tr("Pag.:"),
                         QRect(width - 130, 6, 76, 16), 9, Qt::AlignRight),
                    text(QStringLiteral("ppSystemVariable2"), ReportItem::SysPage, QString(),
                         QRect(width - 50, 6, 50, 16), 9, Qt::AlignRight)};

    // FormCreate
    sEmpresaContabil = module::NomeEmpresa(module::EmpresaAtual().toDouble());
    // The date comes from the server, so a wrong clock on the workstation does not show in the
    // period.
    const QString today = module::DataHoraServidor().toString(module::ShortDateFormat);
    sPeriodoContabil = today + tr(" a ") + today;
    // Runs last because it needs the print button and the six grid columns.
    retranslate();
}

// Defined here and not in the header, where Ui::TF_ProcessarContabilizacaoInconsistencia and
// BandedReport are only declared; unique_ptr needs the complete types to delete them.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::retranslate() {
    TF_Single_Form5::retranslate();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setHint(tr("Imprimir o relatório"));
    dataui::Grid *grid = ui_->cxGrid1;
    const QString titles[] = {tr("Empresa"), tr("Data"),      tr("Chave"),
                              tr("Espécie"), tr("Documento"), tr("Descrição")};
    for (int c = 0; c < 6; ++c)
        grid->column(c).setTitle(titles[c]);
    grid->setFooterCountColumn(0, tr("Total:,0"));
}

bool TF_ProcessarContabilizacaoInconsistencia::abreInconsistencias() {
    // Closing first forces a fresh read when the query was already open.
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
    // The date column keeps its designed width unless the date and time
    // need more.
    dataui::Grid *grid = ui_->cxGrid1;
    const int dateTime =
        grid->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00"));
    // The width follows the grid's font: a sample text 110 pixels wide gives 122, while one of 60
    // keeps the designed 74.
    grid->column(1).setWidth(std::max(74, dateTime + 12));
    return !Q_Inconsistencia->isEmpty();
}

BandedReport &TF_ProcessarContabilizacaoInconsistencia::relatorio() const {
    return *Relatorio;
}

// Finds the labels by the names given in the constructor; a name that no longer matches is skipped
// silently. The texts are read at print time, so a caller may change the two public strings up to
// then.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    if (ReportItem *i = Relatorio->item(QStringLiteral("pplbEmpresa")))
        i->caption = sEmpresaContabil;
    if (ReportItem *i = Relatorio->item(QStringLiteral("pplbPeriodo")))
        i->caption = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("ppPrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // print sets A4, orientation and margins itself, which replaces a paper choice made in the
    // dialog.
    Relatorio->print(printer);
}

bool mostraInconsistenciasContabeis(QWidget *owner) {
    module::ModuleApp *app = module::application();
    // The form lives on the stack and is gone on return. The main window is preferred as its
    // parent; owner serves when there is no module application.
    TF_ProcessarContabilizacaoInconsistencia form(app ? app->mainWindow() : owner);
    // With nothing recorded the form is not shown, and false tells the caller so.
    if (!form.abreInconsistencias())
        return false;
    ui::runModal(&form);
    return true;
}

} // namespace framework
