// The NCM list import on the real list (ncm.csv of the shared data, read in
// place) against a bulk insert of the same rows on the engine: prepared
// insert, one transaction.  The import's side includes reading the JSON
// answer and the table.  Sides alternate; the table is emptied between runs.
// A second figure: a refresh where every stored row changed.
//
//   bench_importacao_ncm [ncm.csv] [runs]     (default: the shared data, 5)
#include "Figures.h"

#include <HostDb.h>

#include <classification/ImportacaoNCM.h>

#include <data/Database.h>
#include <ui/ScriptedPrompts.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One row of the list, as both the JSON answer and the bulk insert take it, so the two sides write
// the same codes and texts.
struct Ncm {
    QString code, formatted, description;
};

// RFC 4180 fields of one record; the file's records hold no line breaks.
QStringList csvFields(const QString &line) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one quote; the extra ++i skips its
            // second half, which would otherwise end the field. This test must come before the one
            // for a single quote.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                cur += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field has no comma after it, so it is added here. An empty line therefore gives one
    // empty field, not an empty list.
    out << cur;
    return out;
}

// Ends the program when the file cannot be opened, so callers need not test for failure.
std::vector<Ncm> readList(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    std::vector<Ncm> list;
    // The first record of a code wins and later ones are dropped. The list then has one entry per
    // code, which main relies on when it compares the rows written with list.size().
    QSet<QString> seen;
    f.readLine(); // header
    while (!f.atEnd()) {
        // Trimming takes off the line break, which would otherwise end up in the last field.
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const QStringList c = csvFields(line);
        // The size test comes first: it guards the reads of c[0] here and c[3] below, and drops
        // empty lines.
        if (c.size() < 4 || seen.contains(c[0]))
            continue;
        seen.insert(c[0]);
        list.push_back({c[0], c[1], c[3]});
    }
    return list;
}

// Builds the answer the import parses. Numbers, dates and the missing end date all go in as text,
// and stamp is the one value that differs between the two answers main makes.
QString serviceAnswer(const std::vector<Ncm> &list, const char *stamp) {
    QJsonArray batch;
    for (const Ncm &n : list)
        batch.append(QJsonObject{{"ncm", n.code},
                                 {"ncm_formatado", n.formatted},
                                 {"descricao", n.description},
                                 {"inicio_vigencia", "2022-04-01 00:00:00"},
                                 {"fim_vigencia", "null"},
                                 {"codigo_situacao_pc_fisica", "01"},
                                 {"aliquota_pis_fisica", "1.65"},
                                 {"aliquota_cofins_fisica", "7.60"},
                                 {"data_ultima_atualizacao", stamp}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"result", QJsonArray{batch}}}).toJson(QJsonDocument::Compact));
}

// The floor for the import: one transaction, with prepare and commit inside the measured time.
double bulkInsert(sql::Session &s, const std::vector<Ncm> &list) {
    QElapsedTimer t;
    t.start();
    s.begin();
    auto st = s.prepare(QStringLiteral(
        "insert into braxo_fis.ncm_ws (ncm, ncm_formatado, descricao, inicio_vigencia, "
        "fim_vigencia, codigo_situacao_pc_fisica, aliquota_pis_fisica, aliquota_cofins_fisica, "
        "data_ultima_atualizacao) values (:1, :2, :3, :4, :5, :6, :7, :8, :9)"));
    // These constants repeat the values serviceAnswer writes as text, with the stamp of the first
    // answer. Change both places together, or the two sides no longer store the same rows.
    const QDateTime start(QDate(2022, 4, 1), QTime(0, 0));
    const QDateTime stamp(QDate(2026, 1, 10), QTime(8, 0));
    for (const Ncm &n : list) {
        st->reset();
        st->bind(QStringLiteral("1"), n.code);
        st->bind(QStringLiteral("2"), n.formatted);
        st->bind(QStringLiteral("3"), n.description);
        st->bind(QStringLiteral("4"), start);
        // An empty variant binds a null, the counterpart of the "null" text in the answer.
        st->bind(QStringLiteral("5"), QVariant());
        st->bind(QStringLiteral("6"), 1);
        st->bind(QStringLiteral("7"), 1.65);
        st->bind(QStringLiteral("8"), 7.6);
        st->bind(QStringLiteral("9"), stamp);
        st->execute();
    }
    s.commit();
    return t.nsecsElapsed() / 1e6;
}

// Times a fresh import object from its construction to the end of the import, so opening the table
// through abreNCM_WS counts too. It reports new plus changed rows, which lets one check serve both
// the first import and the refresh.
double import(const QString &body, int *written) {
    QElapsedTimer t;
    t.start();
    classification::ImportacaoNCM imp;
    imp.abreNCM_WS();
    const auto r = imp.importaNCM(body);
    *written = r.novos + r.alterados;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QString csv =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(FISCAL_SHARED_DATA "/ncm.csv");
    // At least one run, so there is a time to take a median from.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::vector<Ncm> list = readList(csv);
    // Both answers are built here, outside the timers. They differ in the update stamp alone, 10
    // January against 10 February, which is what makes the stored rows count as changed.
    const QString first = serviceAnswer(list, "2026-01-10 08:00:00");
    const QString refresh = serviceAnswer(list, "2026-02-10 08:00:00");

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    auto routines = hostdb::makeRoutines();
    hostdb::createDatabase(file, routines,
                           {.rolePassword = QStringLiteral("BENCH"), .seed = false});
    auto session = sql::openEmbedded(file, routines);
    // Attached to the session by plain pointer and declared after it, so it is destroyed first.
    data::Database db;
    db.setAlias(QStringLiteral("Data_Base"));
    db.attach(session.get());
    ui::ScriptedPrompts boxes; // no box is expected; any would be a failure
    // Run by both sides before their timers start, so emptying the table is not in the figures.
    const auto clear = [&] { sql::exec(*session, QStringLiteral("delete from braxo_fis.ncm_ws")); };

    std::vector<double> bulk, imported, refreshed;
    int written = 0;
    // Each call adds one value to imported and one to refreshed; the 0.0 returned is a filler, as
    // the times are kept in these vectors and the result of alternate is not used.
    const auto importSide = [&] {
        clear();
        imported.push_back(import(first, &written));
        // A wrong count is reported on the error output, but the run goes on and its time stays in
        // the figures.
        if (written != int(list.size()))
            std::fprintf(stderr, "import wrote %d of %zu rows\n", written, list.size());
        // Needs the rows the first import has just stored, so no clear may come between the two.
        refreshed.push_back(import(refresh, &written));
        if (written != int(list.size()))
            std::fprintf(stderr, "refresh wrote %d of %zu rows\n", written, list.size());
        return 0.0;
    };
    const auto bulkSide = [&] {
        clear();
        bulk.push_back(bulkInsert(*session, list));
        return 0.0;
    };
    bench::alternate(runs, importSide, bulkSide);
    // Checked before any figure is printed: a run with box problems ends with exit code 1 and no
    // results.
    if (!boxes.finished()) {
        std::fprintf(stderr, "%s\n", qPrintable(boxes.problems()));
        return 1;
    }
    // Parts of the refresh, for the record: reading the stored list, and
    // parsing the answer.
    double readMs = 0, parseMs = 0;
    {
        // Measured once, after the rounds, on the table as the last side left it; these two parts
        // are single readings, not medians.
        QElapsedTimer t;
        t.start();
        classification::ImportacaoNCM imp;
        imp.abreNCM_WS();
        readMs = t.nsecsElapsed() / 1e6;
        t.restart();
        const QJsonDocument doc = QJsonDocument::fromJson(refresh.toUtf8());
        // The term with doc is multiplied by 0: it reads the parsed document without changing the
        // time.
        parseMs = t.nsecsElapsed() / 1e6 + (doc.isNull() ? 1 : 0) * 0;
    }
    std::printf("NCM list: %zu codes (%s), %d runs, medians\n", list.size(), qPrintable(csv), runs);
    std::printf("  bulk insert on the engine     %8.1f ms\n", bench::spread(bulk).median);
    std::printf("  import, every NCM new         %8.1f ms\n", bench::spread(imported).median);
    std::printf("  import, every NCM changed     %8.1f ms\n", bench::spread(refreshed).median);
    std::vector<double> newRatio, changedRatio;
    // Entry k of the three vectors comes from the same round, since each side adds one entry per
    // call.
    for (std::size_t k = 0; k < bulk.size(); ++k) {
        newRatio.push_back(imported[k] / bulk[k]);
        changedRatio.push_back(refreshed[k] / bulk[k]);
    }
    bench::printFigure("import, every NCM new ÷ bulk insert", newRatio, 2);
    bench::printFigure("import, every NCM changed ÷ bulk insert", changedRatio, 2);
    std::printf("    of which reading the stored list %.1f ms, parsing the answer %.1f ms\n",
                readMs, parseMs);
    return 0;
}
