// The detail form's CEST lookup (the CESTs permitted for a record's NCM,
// BRAXO.SO_NUMERO in the condition) over the real CEST table, through the
// engine and through SQLite directly with the same function written in C.
// The sides alternate in rounds; each round runs the lookup for a set of
// NCMs and reads every row.
//
//   bench_cest_ncm [rounds]   (default 9)
#include <HostDb.h>

#include <classification/DetalheSql.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The same lookup written for SQLite.
const char *kNativeLookup = R"(select c.codigo_cest, substr(c.descricao, 1, 60), cnp.codigo_ncm
  from "BRAXO_FIS.CEST" c
  join "BRAXO_FIS.CEST_NCM_PERMITIDO" cnp
    on cnp.id_cest = c.id_cest
 where ifnull(cnp.ncm_iniciado_por, 0) = 0
   and so_numero(cnp.codigo_ncm) = so_numero(%1)
union
select substr(c.codigo_cest, 1, 9), substr(c.descricao, 1, 60), cnp.codigo_ncm
  from "BRAXO_FIS.CEST" c
  join "BRAXO_FIS.CEST_NCM_PERMITIDO" cnp
    on cnp.id_cest = c.id_cest
 where so_numero(%1) like so_numero(cnp.codigo_ncm) || '%'
   and ifnull(cnp.ncm_iniciado_por, 0) = 1)";

// The digits of a text; null when there are none.
void soNumero(sqlite3_context *ctx, int, sqlite3_value **argv) {
    // A null argument gives a null pointer here, and the result is then null as well.
    const auto *in = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    if (!in)
        return sqlite3_result_null(ctx);
    // The byte count is asked for after the text, so it measures the UTF-8 form that
    // sqlite3_value_text produced.
    const int n = sqlite3_value_bytes(argv[0]);
    std::string out;
    out.reserve(size_t(n));
    // Bytes outside '0' to '9' are dropped one at a time; the bytes of a multi-byte UTF-8
    // character lie outside that range, so they cannot pass for digits. '2202.10.00' becomes
    // '22021000', which lets dotted and plain codes compare equal.
    for (int i = 0; i < n; ++i)
        if (in[i] >= '0' && in[i] <= '9')
            out.push_back(in[i]);
    // Without this an empty result would turn the prefix pattern into a bare '%', which matches
    // any NCM; a null makes the condition fail instead.
    if (out.empty())
        return sqlite3_result_null(ctx);
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, which is needed
    // because the local string dies with this function.
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// One CSV record (RFC 4180 quoting); false at the end of the file.
bool readRecord(QFile &f, QStringList &fields) {
    fields.clear();
    QString field, line;
    // The quoted state outlives one line, since a quoted field may contain line breaks; any tells
    // a blank line from the end of the file.
    bool quoted = false, any = false;
    while (!f.atEnd() || quoted) {
        // A quote still open at the end of the file closes the record there, with the text
        // gathered so far.
        if (f.atEnd())
            break;
        // readLine keeps the line ending, so a break inside quotes stays part of the field.
        line = QString::fromUtf8(f.readLine());
        any = true;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted) {
                // A doubled quote inside a quoted field stands for one quote and its partner is
                // skipped: "a""b" gives a"b.
                if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else if (c == u'"') {
                    quoted = false;
                } else {
                    field += c;
                }
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u',') {
                fields << field;
                field.clear();
            } else if (c != u'\r' && c != u'\n') {
                // Line endings outside quotes are dropped, so CRLF and LF files give the same last
                // field.
                field += c;
            }
        }
        if (!quoted)
            break;
    }
    if (!any)
        return false;
    // The last field has no comma after it and is added here. A blank line therefore gives one
    // empty field, which loadCest's size checks skip.
    fields << field;
    return true;
}

// NNNNNNNN -> NNNN.NN.NN (the module's usual form); prefixes stay digits.
QString ncmAsWritten(const QString &digits) {
    if (digits.size() != 8)
        return digits;
    // For example, 22021000 becomes 2202.10.00.
    return digits.left(4) + u'.' + digits.mid(4, 2) + u'.' + digits.mid(6);
}

// Fills the CEST tables from the shared CEST files; returns the NCMs named.
QStringList loadCest(sql::Session &s, const QString &folder) {
    QFile codes(folder + QStringLiteral("/cest_codes.csv"));
    QFile permitted(folder + QStringLiteral("/cest.csv"));
    if (!codes.open(QIODevice::ReadOnly) || !permitted.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the CEST files in %s\n", qPrintable(folder));
        std::exit(1);
    }
    s.begin();
    // The permitted NCMs refer to CEST rows through id_cest, so they are deleted before the CESTs.
    sql::exec(s, QStringLiteral("delete from braxo_fis.cest_ncm_permitido"));
    sql::exec(s, QStringLiteral("delete from braxo_fis.cest"));
    // Maps the key in the first column of both CSV files to the number given here, which links the
    // two tables.
    QHash<QString, int> ids;
    QStringList f;
    readRecord(codes, f); // header
    auto cest = s.prepare(QStringLiteral("insert into braxo_fis.cest (id_cest, codigo_cest, "
                                         "descricao) values (:id, :codigo, :descricao)"));
    while (readRecord(codes, f)) {
        if (f.size() < 4)
            continue;
        // Numbers follow the size of the map (1, 2, 3), which relies on a key appearing once in
        // the codes file.
        const int id = int(ids.size()) + 1;
        ids.insert(f[0], id);
        cest->bind(QStringLiteral("id"), id);
        cest->bind(QStringLiteral("codigo"), f[1]);
        cest->bind(QStringLiteral("descricao"), f[3]);
        cest->execute();
    }
    readRecord(permitted, f); // header
    auto ncm = s.prepare(QStringLiteral(
        "insert into braxo_fis.cest_ncm_permitido (id_cest_ncm_permitido, id_cest, codigo_ncm, "
        "ncm_iniciado_por) values (:id, :cest, :ncm, :prefixo)"));
    QStringList ncms;
    int id = 0;
    while (readRecord(permitted, f)) {
        // Rows that are too short, have no NCM or name a CEST that was not loaded are skipped, so
        // each inserted row has a parent.
        if (f.size() < 3 || f[1].isEmpty() || !ids.contains(f[0]))
            continue;
        ncm->bind(QStringLiteral("id"), ++id);
        ncm->bind(QStringLiteral("cest"), ids.value(f[0]));
        ncm->bind(QStringLiteral("ncm"), ncmAsWritten(f[1]));
        ncm->bind(QStringLiteral("prefixo"), f[2].toInt());
        ncm->execute();
        // Prefixes are stored in the table but not returned: a lookup is made with a full
        // eight-digit code. A code permitted by several CESTs is returned once for each row.
        if (f[1].size() == 8)
            ncms << ncmAsWritten(f[1]);
    }
    s.commit();
    return ncms;
}

QString literal(const QString &text) {
    // The lookups receive the NCM by text substitution and not as a bound value, so it must arrive
    // as a complete SQL literal. QString(text) makes a copy because replace changes the string it
    // is called on.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace

int main(int argc, char **argv) {
    // At least one round runs, because the figures divide by the number of rounds and read the
    // first ratio.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("host.db"));
    auto routines = hostdb::makeRoutines();
    hostdb::DatabaseOptions options;
    options.rolePassword =
        QStringLiteral("bench-%1").arg(qint64(QDateTime::currentMSecsSinceEpoch()));
    options.seed = false;
    hostdb::createDatabase(file, routines, options);
    auto s = sql::openEmbedded(file, routines);
    const QStringList all = loadCest(*s, QStringLiteral(FISCAL_SHARED_DATA));
    // Every 15th permitted NCM: a CEST of its own, of a prefix, or both.
    QStringList ncms;
    // With 100 codes this takes indexes 0, 15 and so on up to 90, seven lookups in all.
    for (qsizetype i = 0; i < all.size(); i += 15)
        ncms << all[i];

    // A second connection to the same database file, opened after loadCest has committed, so it
    // can see the loaded rows.
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_create_function(db, "so_numero", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            &soNumero, nullptr, nullptr);

    long engineRows = 0, nativeRows = 0;
    // Preparing the statement is inside the measured time, once for each NCM, as it is in
    // nativeSide.
    auto engineSide = [&] {
        QElapsedTimer t;
        t.start();
        for (const QString &ncm : ncms) {
            auto st =
                s->prepare(QString::fromUtf8(classification::kCestLookupSql).arg(literal(ncm)));
            while (st->next()) {
                for (int c = 0; c < 3; ++c)
                    st->value(c);
                ++engineRows;
            }
        }
        return double(t.nsecsElapsed());
    };
    auto nativeSide = [&] {
        QElapsedTimer t;
        t.start();
        for (const QString &ncm : ncms) {
            const QByteArray text = QString::fromUtf8(kNativeLookup).arg(literal(ncm)).toUtf8();
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Each column is converted to a QString that is thrown away, so SQLite's time
                // includes producing Qt text.
                for (int c = 0; c < 3; ++c)
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                      sqlite3_column_bytes(st, c));
                ++nativeRows;
            }
            sqlite3_finalize(st);
        }
        return double(t.nsecsElapsed());
    };
    engineSide(); // both sides read the tables once before timing
    nativeSide();
    // Drops the rows of the warm-up, so the printed counts cover the timed rounds alone.
    engineRows = nativeRows = 0;
    std::vector<double> ratios;
    double engineTotal = 0, nativeTotal = 0;
    for (int r = 0; r < rounds; ++r) {
        double e = 0, n = 0;
        // Swapping which side goes first keeps one of them from always gaining by what the other
        // left in the caches.
        if (r % 2 == 0) {
            e = engineSide();
            n = nativeSide();
        } else {
            n = nativeSide();
            e = engineSide();
        }
        engineTotal += e;
        nativeTotal += n;
        ratios.push_back(e / n);
    }
    sqlite3_close(db);
    // Once sorted, the ends are the minimum and maximum and index size / 2 is the median: index 4
    // of 9, or the upper of the two middle values for an even count.
    std::sort(ratios.begin(), ratios.end());
    std::printf("CEST lookup by NCM: %lld permitted NCMs, %lld lookups per round, %d rounds\n",
                static_cast<long long>(all.size()), static_cast<long long>(ncms.size()), rounds);
    std::printf("rows read: engine %ld, SQLite %ld%s\n", engineRows, nativeRows,
                engineRows == nativeRows ? "" : "  (DIFFER)");
    std::printf("%-22s %12s %12s %6s %6s %6s %6s\n", "", "engine us", "sqlite us", "min", "median",
                "max", "goal");
    // Nanoseconds become microseconds per lookup: 90,000,000 ns over 9 rounds of 100 lookups is
    // 100 us.
    std::printf("%-22s %12.1f %12.1f %6.2f %6.2f %6.2f %6.2f\n", "per lookup",
                engineTotal / rounds / double(ncms.size()) / 1000.0,
                nativeTotal / rounds / double(ncms.size()) / 1000.0, ratios.front(),
                ratios[ratios.size() / 2], ratios.back(), 1.3);
    return 0;
}
