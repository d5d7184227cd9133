// Opens a list of 50,000 rows x 45 columns shaped like the classification
// list, through data::Query (every row read) and straight through the
// engine (every value read), the two alternating in rounds, and prints the
// time ratio and the memory a row costs in the query.
//
//   bench_data_query [rows] [rounds]
#include <data/Database.h>
#include <data/Query.h>

#include <Embedded.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// 34 columns of the table and 11 looked-up ones, as the list query has.
struct Column {
    // The name and the type both go into the CREATE TABLE statement and both decide which value
    // sampleValue makes, so a renamed column can change its data.
    const char *name;
    const char *type;
};
const Column columns[] = {
    {"ID_CLASSIFICACAO_FISCAL", "NUMBER(10)"},
    {"DESCRICAO", "VARCHAR2(1000)"},
    {"CODIGO_CLASSIFICACAO", "NUMBER(10)"},
    {"DESCRICAO_SIF", "VARCHAR2(100)"},
    {"CODIGO_NCM", "VARCHAR2(10)"},
    {"CODIGO_TIPO_TRIBUTACAO", "NUMBER(1)"},
    {"ALIQUOTA_IPI", "NUMBER(7,4)"},
    {"CODIGO_SITUACAO_IPI", "VARCHAR2(2)"},
    {"ISENCAO_PIS_COFINS", "NUMBER(1)"},
    {"CREDITO_PRESUMIDO_PIS_COFINS", "NUMBER(1)"},
    {"CODIGO_SITUACAO_PIS_COFINS", "VARCHAR2(2)"},
    {"ALIQUOTA_PIS", "NUMBER(7,4)"},
    {"ALIQUOTA_COFINS", "NUMBER(7,4)"},
    {"ID_NATUREZA_RECEITA_PIS_COFINS", "NUMBER(10)"},
    {"ISENCAO_PIS_COFINS_FISICA", "NUMBER(1)"},
    {"CREDITO_PRESUMIDO_PC_FISICA", "NUMBER(1)"},
    {"CODIGO_SITUACAO_PC_FISICA", "VARCHAR2(2)"},
    {"ALIQUOTA_PIS_FISICA", "NUMBER(7,4)"},
    {"ALIQUOTA_COFINS_FISICA", "NUMBER(7,4)"},
    {"ID_NATUREZA_RECEITA_PC_FISICA", "NUMBER(10)"},
    {"ID_OBSERVACAO_PIS_COFINS", "NUMBER(10)"},
    {"ID_OBSERVACAO_PC_FISICA", "NUMBER(10)"},
    {"METODO_AJUSTE_PIS_COFINS_A", "NUMBER(1)"},
    {"METODO_AJUSTE_PIS_COFINS_B", "NUMBER(1)"},
    {"METODO_AJUSTE_PIS_COFINS_C", "NUMBER(1)"},
    {"CODIGO_CEST", "VARCHAR2(9)"},
    {"UNIDADE_TRIBUTAVEL", "VARCHAR2(6)"},
    {"CODIGO_IBGE", "VARCHAR2(10)"},
    {"DESCRICAO_IBGE", "VARCHAR2(200)"},
    {"UNIDADE_MEDIDA_IBGE", "VARCHAR2(10)"},
    {"INICIO_VIGENCIA", "DATE"},
    {"FIM_VIGENCIA", "DATE"},
    {"POSSUI_EXCECAO_REGRA_DIFAL", "NUMBER(1)"},
    {"FORMA_CALCULO_DIFAL", "CHAR(1)"},
    {"CODIGO_NATUREZA_RECEITA", "NUMBER(10)"},
    {"DESC_NATUREZA_RECEITA_PC", "VARCHAR2(200)"},
    {"CODIGO_NATUREZA_RECEITA_FISICA", "NUMBER(10)"},
    {"DESC_NAT_RECEITA_PC_FISICA", "VARCHAR2(200)"},
    {"DESCRICAO_SITUACAO_IPI", "VARCHAR2(200)"},
    {"DESCRICAO_PIS_COFINS", "VARCHAR2(200)"},
    {"DESCRICAO_PIS_COFINS_FISICA", "VARCHAR2(200)"},
    {"DESCRICAO_REDUZIDA", "VARCHAR2(255)"},
    {"DESC_OBSERVACAO_PIS_COFINS", "VARCHAR2(255)"},
    {"DESC_OBSERVACAO_PC_FISICA", "VARCHAR2(255)"},
    {"DATA_ULTIMA_ATUALIZACAO", "DATE"},
};
constexpr int ColumnCount = int(std::size(columns));
// Stops the build when a column is added or removed, since the results are meant for a list of
// this width.
static_assert(ColumnCount == 45);

// The value depends on the row and column alone, so runs with the same row count load identical
// data. The order of the tests matters: NUMBER(1) and NUMBER(7,4) must come before the general
// NUMBER. The closing parenthesis in the prefix keeps NUMBER(10) from passing for NUMBER(1), and
// VARCHAR2(200) for VARCHAR2(2).
QVariant sampleValue(int row, int col) {
    const QString type = QLatin1String(columns[col].type);
    const QString name = QLatin1String(columns[col].name);
    if (type == QLatin1String("DATE")) {
        // Two rows out of three have no end date.
        if (name == QLatin1String("FIM_VIGENCIA") && row % 3)
            return {};
        // The dates repeat after 1500 days, so row 1500 has 2020-01-01 again.
        return QDateTime(QDate(2020, 1, 1).addDays(row % 1500), QTime(0, 0));
    }
    if (type.startsWith(QLatin1String("NUMBER(1)")))
        return qlonglong(row % 2);
    // Runs from 0 to 9.99; row 1234 gives 2.34.
    if (type.startsWith(QLatin1String("NUMBER(7,4)")))
        return (row % 1000) / 100.0;
    // In column 0, the id, this gives 0, 7, 14 and so on: distinct and ascending, so the ORDER BY
    // of the list finds the rows already in insertion order.
    if (type.startsWith(QLatin1String("NUMBER")))
        return qlonglong(row * 7 + col);
    if (name == QLatin1String("CODIGO_NCM"))
        return QStringLiteral("%1").arg(84000000 + row % 99999, 8, 10, QLatin1Char('0'));
    // Three rows out of four have no CEST.
    if (name == QLatin1String("CODIGO_CEST"))
        return row % 4 ? QVariant() : QVariant(QStringLiteral("0100100"));
    if (type.startsWith(QLatin1String("CHAR")))
        return row % 2 ? QStringLiteral("U") : QStringLiteral("D");
    if (type.startsWith(QLatin1String("VARCHAR2(2)")))
        return QStringLiteral("%1").arg(row % 99, 2, 10, QLatin1Char('0'));
    // The row number makes the text differ from row to row, and the accented letters take two
    // bytes each in UTF-8, which dataSize counts.
    if (name.startsWith(QLatin1String("DESCRICAO")) || name.startsWith(QLatin1String("DESC_")))
        return QStringLiteral("Máquinas e aparelhos de uso geral, classificação %1").arg(row);
    return QStringLiteral("UN%1").arg(row % 10);
}

// What the row's values take as plain data: 8 bytes a number or date, the
// UTF-8 length of a text, nothing for a null.
std::size_t dataSize(const QVariant &v) {
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString)
        return std::size_t(v.toString().toUtf8().size());
    return 8;
}

std::size_t heapInUse() {
    // Large blocks are mapped separately by malloc and counted in hblkhd, so uordblks alone would
    // miss them.
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}

long peakRssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The line looks like "VmHWM:   12345 kB"; cutting the six-character label and splitting at
    // the space leaves 12345. Zero comes back when the line or the file cannot be read.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void resetPeakRss() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // On Linux, writing 5 here sets the peak resident size back to the current one, so a later
    // peakRssKb reports the peak since this call.
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;
    QTemporaryDir dir;
    auto session = sql::openEmbedded(dir.filePath(QStringLiteral("bench.db")));

    QStringList defs, names, marks;
    for (const Column &c : columns) {
        defs << QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(c.type));
        names << QLatin1String(c.name);
        marks << QStringLiteral(":%1").arg(QLatin1String(c.name));
    }
    sql::exec(*session,
              QStringLiteral("CREATE TABLE BENCH.CLASSIFICACAO (%1)").arg(defs.join(", ")));
    QElapsedTimer t;
    t.start();
    double dataBytes = 0;
    session->begin();
    {
        // The inner scope destroys the insert statement before the transaction is committed.
        auto ins =
            session->prepare(QStringLiteral("INSERT INTO BENCH.CLASSIFICACAO (%1) VALUES (%2)")
                                 .arg(names.join(", "), marks.join(", ")));
        for (int r = 0; r < rows; ++r) {
            ins->clearBindings();
            for (int c = 0; c < ColumnCount; ++c) {
                const QVariant v = sampleValue(r, c);
                // Adds up the plain size of the data, the yardstick for the memory figures at the
                // end.
                dataBytes += double(dataSize(v));
                ins->bind(names[c], v);
            }
            ins->execute();
            ins->reset();
        }
    }
    session->commit();
    std::printf("generated %d rows x %d columns in %.2f s\n", rows, ColumnCount,
                t.elapsed() / 1000.0);

    const QString select =
        QStringLiteral("SELECT /*PRG #1500*/ TMP.* FROM (SELECT C.* FROM "
                       "BENCH.CLASSIFICACAO C ORDER BY ID_CLASSIFICACAO_FISCAL) TMP");
    data::Database db;
    db.setAlias(QStringLiteral("Data_Base"));
    // The session stays owned by main; it is declared before db and so is destroyed after it.
    db.attach(session.get());

    // The two sides alternate in rounds, and which goes first; the figure
    // is the ratio within each round.
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 9;
    std::vector<double> ratios, engineTimes, queryTimes;
    double stepMs = 1e18;
    std::size_t heapPerRow = 0;
    long peakKbDelta = 0;
    // Times preparing, stepping and reading each value. The timer t is shared by the sides, and
    // each one restarts it.
    const auto engineSide = [&] {
        t.restart();
        auto st = session->prepare(select);
        int n = 0;
        QVariant sink;
        while (st->next()) {
            for (int c = 0; c < st->columnCount(); ++c)
                sink = st->value(c);
            ++n;
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // A wrong row count ends the program, so no ratio is printed for an incomplete read.
        if (n != rows)
            std::exit(1);
        return ms;
    };
    const auto querySide = [&] {
        // Returns free heap pages to the system first; otherwise the query could reuse them and
        // its growth in resident memory would look smaller.
        malloc_trim(0);
        const std::size_t before = heapInUse();
        resetPeakRss();
        // Read straight after the reset, so the peak is the memory resident at this point and
        // serves as the base.
        const long rssBefore = peakRssKb();
        t.restart();
        data::Query q(QStringLiteral("Data_Base"));
        q.setSqlText(select);
        q.open();
        // the open reads a first batch; every row is read here, as the
        // engine side reads them
        q.fetchAll();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (q.rowCount() != rows)
            std::exit(1);
        // q is still open here, so the difference includes the rows it holds. A growth of
        // 100,000,000 bytes over 50,000 rows gives 2000 bytes per row. Each round overwrites the
        // figure, and the last one is printed.
        heapPerRow = (heapInUse() - before) / std::size_t(rows);
        peakKbDelta = peakRssKb() - rssBefore;
        return ms;
    };
    for (int round = 0; round < rounds; ++round) {
        double engineMs = 0, queryMs = 0;
        if (round % 2 == 0) {
            engineMs = engineSide();
            queryMs = querySide();
        } else {
            queryMs = querySide();
            engineMs = engineSide();
        }
        engineTimes.push_back(engineMs);
        queryTimes.push_back(queryMs);
        ratios.push_back(queryMs / engineMs);

        // A third pass steps through the rows without reading values, to show how much of the
        // engine's time is spent on values. It runs after the round's ratio is formed and does not
        // enter it.
        t.restart();
        {
            auto st = session->prepare(select);
            while (st->next()) {
            }
        }
        stepMs = std::min(stepMs, double(t.nsecsElapsed()) / 1e6);
    }
    // Takes the vector by value, so sorting leaves the caller's list in round order.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double engineMs = median(engineTimes), queryMs = median(queryTimes);
    std::sort(ratios.begin(), ratios.end());
    const double rowData = dataBytes / rows;
    std::printf("engine, rows only:   %8.1f ms (stepping without reading values, best)\n", stepMs);
    std::printf("engine alone:        %8.1f ms (median of %d rounds)\n", engineMs, rounds);
    std::printf("through data::Query: %8.1f ms (median)\n", queryMs);
    std::printf("open / engine:       min %.2f  median %.2f  max %.2f  (goal <= 1.2)\n",
                ratios.front(), ratios[ratios.size() / 2], ratios.back());
    std::printf("row data size:       %8.1f bytes (numbers and dates 8, texts UTF-8)\n", rowData);
    std::printf("query memory/row:    %8zu bytes held after open, %.2f x the data (goal <= 2)\n",
                heapPerRow, double(heapPerRow) / rowData);
    // The peak is in kB: a growth of 200,000 kB over 50,000 rows is 4096 bytes per row.
    std::printf("peak RSS growth/row: %8.1f bytes during open, %.2f x the data\n",
                peakKbDelta * 1024.0 / rows, peakKbDelta * 1024.0 / rows / rowData);
    return 0;
}
