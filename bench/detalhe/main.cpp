// The detail form's six child lists of one classification with 6,000 rows in
// all, opened through the data components with the form's own statements
// (every row read), against the same reads written for SQLite and run on it
// directly (every column of every row read).  The sides alternate in rounds,
// and which goes first; the figure is the ratio within each round.
//
//   bench_detalhe_listas [rounds]      (default 9)
#include "HostBench.h"

#include <HostDb.h>

#include <classification/DetalheSql.h>
#include <data/Database.h>
#include <data/Query.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The one classification that owns the child rows: fill inserts it and both sides bind it as their
// parameter.
constexpr int kId = 900001;

// Rows per list: 6,000 in all (FCP has one row per state).
constexpr int kCfops = 1500;
// The CFOP count feeds three lists, so 3 x 1500 + 750 + 723 = 5973 rows come from these constants,
// and the remaining 27 of the 6,000 come from the table of states.
constexpr int kSuspensos = 750;
constexpr int kClientes = 723;

// Pairs the two spellings of one child list. Both must return the same number of rows, which main
// checks; the position in the array is also the index for the row counts and times.
struct List {
    const char *name;
    QString engine; // the form's statement
    const char *native;
};

// The same statements for SQLite: tables by their stored names, DECODE as
// CASE.  Oracle puts nulls last in an ascending order, as SQLite does not:
// the ordered columns here are NOT NULL, so the orders agree.
const char *kIpiCfopNative = R"(SELECT *
  FROM (SELECT CF_CFOP.ID_CLASSIFICACAO_FISCAL_CFOP,
               CF_CFOP.ID_CLASSIFICACAO_FISCAL,
               CF_CFOP.CODIGO_NATUREZA_OPERACAO,
               CF_CFOP.TIPO_TRIBUTACAO_IPI,
               CASE CF_CFOP.TIPO_TRIBUTACAO_IPI WHEN 1 THEN '(1) Tributado' WHEN 2 THEN '(2) Isento'
                    WHEN 3 THEN '(3) Outros' ELSE '(2) Isento' END DESCRICAO_TIPO_TRIBUTACAO_IPI,
               CF_CFOP.ALIQUOTA_IPI,
               SUBSTR(CF_CFOP.OBSERVACAO, 1, 200) OBSERVACAO,
               CF_CFOP.CODIGO_SITUACAO_IPI,
               NATUREZA.NOME DESCRICAO_CFOP,
               SITUACAO.DESCRICAO DESCRICAO_SITUACAO_IPI
          FROM "BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP" CF_CFOP
          LEFT JOIN "BRAXO_MAT.NATUREZA_OPERACAO" NATUREZA
            ON NATUREZA.CODIGO_NATUREZA_OPERACAO = CF_CFOP.CODIGO_NATUREZA_OPERACAO
          LEFT JOIN "BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI" SITUACAO
            ON SITUACAO.CODIGO_SITUACAO_IPI = CF_CFOP.CODIGO_SITUACAO_IPI
         WHERE CF_CFOP.ID_CLASSIFICACAO_FISCAL = ?1) CF_CFOP
ORDER BY CODIGO_NATUREZA_OPERACAO)";

// The inner join drops a row whose client is missing, so fill inserts the client before the row
// that refers to it.
const char *kSuspensaoNative = R"(SELECT S.*, C.RAZAO_SOCIAL
  FROM "BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI" S
  JOIN "BRAXO_FIN.CLIENTE" C ON C.CODIGO_CLIENTE = S.CODIGO_CLIENTE
 WHERE S.ID_CLASSIFICACAO_FISCAL = ?1
 ORDER BY S.CODIGO_CLIENTE)";

// TABLE and KEY are joined to the neighbouring text by literal concatenation, so they must be
// string literals and cannot be variables. The two PIS/COFINS tables differ here only in their
// name and key column. The last parenthesis closes the derived table opened at the start.
#define PC_NATIVE(TABLE, KEY)                                                                      \
    "select * from (select cf." KEY ", cf.id_classificacao_fiscal, "                               \
    "cf.codigo_natureza_operacao, cf.codigo_situacao_pis_cofins, nat.nome natureza_operacao, "     \
    "st.descricao situacao_tributaria, cf.aliquota_pis, cf.aliquota_cofins, "                      \
    "cf.codigo_situacao_pis_cofins || ' - ' || st.descricao concat_situacao, "                     \
    "cf.id_natureza_receita_pis_cofins, nrpc.codigo_natureza_receita, "                            \
    "nrpc.descricao desc_natureza_receita_pc, "                                                    \
    "nrpc.codigo_natureza_receita || ' - ' || nrpc.descricao concat_natureza_receita_pc, "         \
    "cf.id_observacao_pis_cofins, substr(obs.observacao, 1, 250) desc_observacao_pis_cofins "      \
    "from \"BRAXO_FIS." TABLE "\" cf "                                                             \
    "join \"BRAXO_MAT.NATUREZA_OPERACAO\" nat "                                                    \
    "on nat.codigo_natureza_operacao = cf.codigo_natureza_operacao "                               \
    "left join \"BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS\" st "                                   \
    "on st.codigo_situacao_pis_cofins = cf.codigo_situacao_pis_cofins "                            \
    "left join \"BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS\" nrpc "                                    \
    "on nrpc.id_natureza_receita_pis_cofins = cf.id_natureza_receita_pis_cofins "                  \
    "left join \"BRAXO_FIS.OBSERVACAO_PIS_COFINS\" obs "                                           \
    "on obs.id_observacao_pis_cofins = cf.id_observacao_pis_cofins "                               \
    "where cf.id_classificacao_fiscal = ?1 order by cf.codigo_natureza_operacao)"

// Both inner joins find a match for the generated rows, since fill gives each of them an existing
// client and a situation code read from the reference table. The left joins cover the nulls that
// pick leaves.
const char *kClienteNative = R"(select cfc.*,
       cli.razao_social,
       st.descricao desc_situacao_tributaria,
       nrpc.codigo_natureza_receita,
       substr(nrpc.observacao, 1, 250) obs_natureza_receita,
       substr(obs.observacao, 1, 250) desc_observacao
  from "BRAXO_FIS.CLASSIFICACAO_FISCAL_CLIENTE" cfc
  join "BRAXO_FIN.CLIENTE" cli
    on cli.codigo_cliente = cfc.codigo_cliente
  join "BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS" st
    on st.codigo_situacao_pis_cofins = cfc.codigo_situacao_pis_cofins
  left join "BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS" nrpc
    on nrpc.id_natureza_receita_pis_cofins = cfc.id_natureza_receita_pis_cofins
  left join "BRAXO_FIS.OBSERVACAO_PIS_COFINS" obs
    on obs.id_observacao_pis_cofins = cfc.id_observacao_pis_cofins
 where cfc.id_classificacao_fiscal = ?1)";

// There is no ORDER BY, so the row order is left to the database; the comparison in main uses row
// counts and does not depend on it.
const char *kFcpNative = R"(select fcp.id_classificacao_fiscal_fcp,
       fcp.id_classificacao_fiscal,
       fcp.uf,
       fcp.aliquota_fcp,
       fcp.aliquota_icms,
       est.Nome nome_estado
  from "BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP" fcp
  join "BRAXO_MAT.ESTADO" est
    on est.uf = fcp.uf
 where fcp.id_classificacao_fiscal = ?1)";

// Collects the first column of the result; a query without rows gives an empty list.
QVariantList column(sql::Session &s, const QString &select) {
    QVariantList values;
    auto st = s.prepare(select);
    while (st->next())
        values << st->value(0);
    return values;
}

// One classification with its child rows; CFOPs and clients of its own.
void fill(sql::Session &s) {
    // The codes are taken from the reference rows already in the host database, so the generated
    // rows join to real descriptions.
    const QVariantList ipi = column(
        s, QStringLiteral("SELECT CODIGO_SITUACAO_IPI FROM BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI"));
    const QVariantList pc = column(s, QStringLiteral("SELECT CODIGO_SITUACAO_PIS_COFINS FROM "
                                                     "BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"));
    const QVariantList natureza =
        column(s, QStringLiteral("SELECT ID_NATUREZA_RECEITA_PIS_COFINS FROM "
                                 "BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS"));
    const QVariantList observacao = column(
        s, QStringLiteral("SELECT ID_OBSERVACAO_PIS_COFINS FROM BRAXO_FIS.OBSERVACAO_PIS_COFINS"));
    const QVariantList uf = column(s, QStringLiteral("SELECT UF FROM BRAXO_MAT.ESTADO"));
    // The lists pc and uf are indexed below with i % size, which would divide by zero on an empty
    // list. The lists natureza and observacao may be empty, because pick then gives null.
    if (ipi.isEmpty() || pc.isEmpty() || uf.isEmpty()) {
        std::fprintf(stderr, "the host database has no reference rows\n");
        std::exit(1);
    }
    // Gives null for each third row and otherwise cycles through the list, so the left joins meet
    // both cases. With ten entries, i = 3 gives null, while i = 4 and i = 14 both give entry 4.
    const auto pick = [](const QVariantList &l, int i) {
        return l.isEmpty() || i % 3 == 0 ? QVariant() : l[i % l.size()];
    };

    s.begin();
    // The parent row goes in before the child rows that carry its id.
    sql::exec(s,
              QStringLiteral("INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, "
                             "DESCRICAO, CODIGO_NCM) VALUES (:1, :2, :3)"),
              {{QStringLiteral("1"), kId},
               {QStringLiteral("2"), QStringLiteral("Máquinas de teste com muitas variações")},
               {QStringLiteral("3"), QStringLiteral("84717012")}});
    auto cfop = s.prepare(QStringLiteral("INSERT INTO BRAXO_MAT.NATUREZA_OPERACAO "
                                         "(CODIGO_NATUREZA_OPERACAO, NOME, OPERACAO) "
                                         "VALUES (:1, :2, 'S')"));
    auto ipiCfop = s.prepare(QStringLiteral(
        "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP (ID_CLASSIFICACAO_FISCAL_CFOP, "
        "ID_CLASSIFICACAO_FISCAL, CODIGO_NATUREZA_OPERACAO, TIPO_TRIBUTACAO_IPI, ALIQUOTA_IPI, "
        "OBSERVACAO, CODIGO_SITUACAO_IPI) VALUES (:1, :2, :3, :4, :5, :6, :7)"));
    // These pointers are borrowed from pcJuridica and pcFisica, which own the statements and live
    // until the function ends. Both statements number their placeholders alike, so one loop can
    // fill both tables.
    sql::Statement *pcs[2] = {};
    auto pcJuridica = s.prepare(QStringLiteral(
        "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_PC (ID_CLASSIFICACAO_PC, "
        "ID_CLASSIFICACAO_FISCAL, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_PIS_COFINS, "
        "ALIQUOTA_PIS, ALIQUOTA_COFINS, ID_NATUREZA_RECEITA_PIS_COFINS, ID_OBSERVACAO_PIS_COFINS) "
        "VALUES (:1, :2, :3, :4, :5, :6, :7, :8)"));
    auto pcFisica = s.prepare(QStringLiteral(
        "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA (ID_CLASSIFICACAO_PC_FISICA, "
        "ID_CLASSIFICACAO_FISCAL, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_PIS_COFINS, "
        "ALIQUOTA_PIS, ALIQUOTA_COFINS, ID_NATUREZA_RECEITA_PIS_COFINS, ID_OBSERVACAO_PIS_COFINS) "
        "VALUES (:1, :2, :3, :4, :5, :6, :7, :8)"));
    pcs[0] = pcJuridica.get();
    pcs[1] = pcFisica.get();
    // Each pass creates one CFOP and a row for it in three lists. For i = 5 the code is 8000 + 1 +
    // 0.25 = 8001.25, and the last, i = 1499, is 8374.75. Quarters are exact in binary floating
    // point, so the codes stay distinct and the joins can compare them for equality.
    for (int i = 0; i < kCfops; ++i) {
        // sub-natures of a CFOP carry decimals (8001.25)
        const double code = 8000 + i / 4 + (i % 4) * 0.25;
        cfop->reset();
        cfop->bind(QStringLiteral("1"), code);
        cfop->bind(QStringLiteral("2"),
                   QStringLiteral("Venda de produção do estabelecimento, operação nº %1").arg(i));
        // The CFOP is inserted first because the rows below refer to its code, and the PIS/COFINS
        // lists reach it through an inner join.
        cfop->execute();
        ipiCfop->reset();
        ipiCfop->bind(QStringLiteral("1"), 500000 + i);
        ipiCfop->bind(QStringLiteral("2"), kId);
        ipiCfop->bind(QStringLiteral("3"), code);
        // Cycles through 1 to 4; the value 4 has no text of its own and exercises the ELSE branch
        // of the description.
        ipiCfop->bind(QStringLiteral("4"), 1 + i % 4);
        // Runs from 0 to 6.99 and then repeats.
        ipiCfop->bind(QStringLiteral("5"), (i % 700) / 100.0);
        ipiCfop->bind(QStringLiteral("6"),
                      i % 2 ? QVariant()
                            : QVariant(QStringLiteral("Observação da variação %1 do IPI").arg(i)));
        // Rows given null here have no matching situation, so the left join returns them with an
        // empty description.
        ipiCfop->bind(QStringLiteral("7"), pick(ipi, i));
        ipiCfop->execute();
        // The same values go into both PIS/COFINS tables, so those two lists are equal in size and
        // content apart from the key column's name.
        for (sql::Statement *st : pcs) {
            st->reset();
            st->bind(QStringLiteral("1"), 500000 + i);
            st->bind(QStringLiteral("2"), kId);
            st->bind(QStringLiteral("3"), code);
            st->bind(QStringLiteral("4"), pc[i % pc.size()]);
            st->bind(QStringLiteral("5"), (i % 300) / 100.0 + 0.0065);
            st->bind(QStringLiteral("6"), (i % 900) / 100.0 + 0.04);
            st->bind(QStringLiteral("7"), pick(natureza, i));
            st->bind(QStringLiteral("8"), pick(observacao, i));
            st->execute();
        }
    }
    auto cliente = s.prepare(
        QStringLiteral("INSERT INTO BRAXO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF) "
                       "VALUES (:1, :2, :3, :4)"));
    auto suspenso = s.prepare(
        QStringLiteral("INSERT INTO BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI "
                       "(ID_CLASSIFICACAO_FIS_SEM_IPI, CODIGO_CLIENTE, ID_CLASSIFICACAO_FISCAL) "
                       "VALUES (:1, :2, :3)"));
    auto clientePc = s.prepare(QStringLiteral(
        "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_CLIENTE (ID_CF_CLIENTE, "
        "ID_CLASSIFICACAO_FISCAL, CODIGO_CLIENTE, CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, "
        "ALIQUOTA_COFINS, ID_NATUREZA_RECEITA_PIS_COFINS, ID_OBSERVACAO_PIS_COFINS) "
        "VALUES (:1, :2, :3, :4, :5, :6, :7, :8)"));
    // Creates 1473 clients. The first 750, i = 0 to 749, go to the suspended list and the other
    // 723 to the client PIS/COFINS list, so no client appears in both.
    for (int i = 0; i < kSuspensos + kClientes; ++i) {
        const int code = 700000 + i;
        cliente->reset();
        cliente->bind(QStringLiteral("1"), code);
        cliente->bind(QStringLiteral("2"), QStringLiteral("Comércio São João %1 Ltda").arg(i));
        cliente->bind(QStringLiteral("3"), QStringLiteral("Florianópolis"));
        // The clients are spread over the states in turn, starting again after the last one.
        cliente->bind(QStringLiteral("4"), uf[i % uf.size()]);
        cliente->execute();
        if (i < kSuspensos) {
            suspenso->reset();
            suspenso->bind(QStringLiteral("1"), 500000 + i);
            suspenso->bind(QStringLiteral("2"), code);
            suspenso->bind(QStringLiteral("3"), kId);
            suspenso->execute();
        } else {
            // The row ids start at 500000 + 750 here because i goes on counting from the first
            // group.
            clientePc->reset();
            clientePc->bind(QStringLiteral("1"), 500000 + i);
            clientePc->bind(QStringLiteral("2"), kId);
            clientePc->bind(QStringLiteral("3"), code);
            clientePc->bind(QStringLiteral("4"), pc[i % pc.size()]);
            clientePc->bind(QStringLiteral("5"), 1.65);
            clientePc->bind(QStringLiteral("6"), 7.6);
            clientePc->bind(QStringLiteral("7"), pick(natureza, i));
            clientePc->bind(QStringLiteral("8"), pick(observacao, i));
            clientePc->execute();
        }
    }
    auto fcp = s.prepare(
        QStringLiteral("INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP (ID_CLASSIFICACAO_FISCAL, "
                       "UF, ALIQUOTA_FCP, ALIQUOTA_ICMS) VALUES (:1, :2, :3, :4)"));
    // One row for each state read above, which also satisfies the list's inner join with ESTADO.
    // The insert gives no key of its own, unlike those of the other lists.
    for (const QVariant &u : uf) {
        fcp->reset();
        fcp->bind(QStringLiteral("1"), kId);
        fcp->bind(QStringLiteral("2"), u);
        fcp->bind(QStringLiteral("3"), 2);
        fcp->bind(QStringLiteral("4"), 18.5);
        fcp->execute();
    }
    // The native side reads through its own connection, which sees committed rows only, so this
    // must happen before main starts the comparison.
    s.commit();
}

// Being volatile, this must really be written, so the compiler cannot drop the column reads whose
// sum ends up here.
volatile long gSink = 0;

// Every column of every row, as SQLite holds it.
int readNative(sqlite3 *db, const char *text) {
    sqlite3_stmt *st = nullptr;
    // A statement that SQLite rejects ends the program with its message, so a broken query is not
    // timed as an empty list.
    if (sqlite3_prepare_v2(db, text, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    // The native statements have the classification id as their single parameter, ?1.
    sqlite3_bind_int64(st, 1, kId);
    int rows = 0;
    long sink = 0;
    // The width comes from the prepared statement because the lists have different columns and
    // some use select *.
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            // Each value is read in the type SQLite holds it in, which avoids conversions that
            // would add to the native time.
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                sink += long(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                sink += long(sqlite3_column_double(st, c));
                break;
            case SQLITE_NULL:
                break;
            default:
                // Touches the first byte and the length of a text. An empty text still has its
                // terminator, so the first byte reads as 0.
                sink += long(sqlite3_column_text(st, c)[0]) + sqlite3_column_bytes(st, c);
                break;
            }
        }
        ++rows;
    }
    sqlite3_finalize(st);
    // The local sum is stored once per call, which keeps the slower volatile access out of the row
    // loop.
    gSink = gSink + sink;
    return rows;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // At least one round runs, since the medians and the first and last ratio need an element to
    // read.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    QTemporaryDir dir;
    bench::HostDatabase host = bench::makeHostDatabase(dir);
    auto &session = host.session;
    fill(*session);

    // The two PIS/COFINS entries share one form statement, whose %1 and %2 take the table and the
    // key column. The macro receives the same pair for the native side, so a change to one must be
    // made to the other.
    const List lists[] = {
        {"IPI por CFOP", QString::fromUtf8(classification::kIpiCfopSql), kIpiCfopNative},
        {"IPI suspenso", QString::fromUtf8(classification::kSuspensaoSql), kSuspensaoNative},
        {"PIS/COFINS por CFOP",
         QString::fromUtf8(classification::kPisCofinsCfopSql)
             .arg(QStringLiteral("CLASSIFICACAO_FISCAL_PC"), QStringLiteral("ID_CLASSIFICACAO_PC")),
         PC_NATIVE("CLASSIFICACAO_FISCAL_PC", "ID_CLASSIFICACAO_PC")},
        {"PIS/COFINS física",
         QString::fromUtf8(classification::kPisCofinsCfopSql)
             .arg(QStringLiteral("classificacao_fiscal_pc_fisica"),
                  QStringLiteral("ID_CLASSIFICACAO_PC_FISICA")),
         PC_NATIVE("CLASSIFICACAO_FISCAL_PC_FISICA", "ID_CLASSIFICACAO_PC_FISICA")},
        {"PIS/COFINS cliente", QString::fromUtf8(classification::kClientePisCofinsSql),
         kClienteNative},
        {"FCP", QString::fromUtf8(classification::kFcpSql), kFcpNative},
    };
    // The length follows from the array's type, so it is a constant and can size the arrays below
    // even though the lists are filled at run time.
    constexpr int kLists = int(std::size(lists));

    data::Database db;
    // The queries below are created with this same alias, which ties them to the database object.
    db.setAlias(QStringLiteral("Data_Base"));
    db.attach(session.get());
    // The query objects live through all the rounds and get their statement text once, outside the
    // measured time.
    std::vector<std::unique_ptr<data::Query>> queries;
    for (const List &l : lists) {
        queries.push_back(std::make_unique<data::Query>(QStringLiteral("Data_Base")));
        queries.back()->setSqlText(l.engine);
    }
    // A separate read-only connection to the same file, opened after fill has committed its rows.
    sqlite3 *native = nullptr;
    if (sqlite3_open_v2(host.file.toUtf8().constData(), &native, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "sqlite: cannot open %s\n", qPrintable(host.file));
        return 1;
    }

    // As the form opens them: closed, the classification bound as a number
    // (the form binds it as a float), opened; then the rest read.
    int engineRows[kLists] = {}, nativeRows[kLists] = {};
    std::vector<double> engineList[kLists], nativeList[kLists];
    // Two timers run side by side: l is restarted for each list and feeds the table per list,
    // while t covers the six together and feeds the ratio.
    const auto engineSide = [&] {
        QElapsedTimer t, l;
        t.start();
        for (int i = 0; i < kLists; ++i) {
            l.start();
            data::Query &q = *queries[std::size_t(i)];
            // Closing first makes each round open the list afresh with the parameter set again,
            // instead of finding it open from the round before.
            q.close();
            data::Param &p = q.ParamByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL"));
            p.setDataType(data::ParamType::Float);
            p.setValue(double(kId));
            q.open();
            // Reads what the open has left unread, so the time covers the complete list, as it
            // does in readNative.
            q.fetchAll();
            engineRows[i] = q.fetchedRowCount();
            engineList[i].push_back(l.nsecsElapsed() / 1e6);
        }
        return t.nsecsElapsed() / 1e6;
    };
    const auto nativeSide = [&] {
        QElapsedTimer t, l;
        t.start();
        for (int i = 0; i < kLists; ++i) {
            l.start();
            // readNative prepares and finalizes its statement on each call, so the native time
            // includes the preparation.
            nativeRows[i] = readNative(native, lists[i].native);
            nativeList[i].push_back(l.nsecsElapsed() / 1e6);
        }
        return t.nsecsElapsed() / 1e6;
    };

    std::vector<double> ratios, engineTimes, nativeTimes;
    for (int round = 0; round < rounds; ++round) {
        double e = 0, n = 0;
        // The side that goes first changes with each round, so neither one always runs on caches
        // warmed by the other.
        if (round % 2 == 0) {
            e = engineSide();
            n = nativeSide();
        } else {
            n = nativeSide();
            e = engineSide();
        }
        engineTimes.push_back(e);
        nativeTimes.push_back(n);
        // Above 1 the data components are slower than SQLite; 13 ms against 10 ms gives 1.30.
        ratios.push_back(e / n);
    }
    // Sorts its own copy, so the callers' lists keep their order. For an even count it returns the
    // upper of the two middle values.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    int total = 0;
    std::printf("%-22s %6s %10s %10s\n", "list", "rows", "engine ms", "sqlite ms");
    for (int i = 0; i < kLists; ++i) {
        std::printf("%-22s %6d %10.2f %10.2f\n", lists[i].name, engineRows[i],
                    median(engineList[i]), median(nativeList[i]));
        total += engineRows[i];
        // Compares the counts of the last round. Times for different amounts of work would mean
        // nothing, so a mismatch ends the program with an error before any ratio is printed.
        if (engineRows[i] != nativeRows[i]) {
            std::fprintf(stderr, "the two sides read different rows\n");
            return 1;
        }
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("\n%d rows in six lists, %d rounds\n", total, rounds);
    std::printf("%-28s %10s %10s %6s %6s %6s %6s\n", "child lists", "engine ms", "sqlite ms", "min",
                "median", "max", "goal");
    // The median is that of the rounds' own ratios, so it need not equal the quotient of the two
    // times printed beside it. Rounds of 2/1, 3/3 and 10/4 ms have ratios 2, 1 and 2.5, median 2,
    // while the median times are 3 and 3.
    std::printf("%-28s %10.1f %10.1f %6.2f %6.2f %6.2f %6.2f\n", "data components ÷ SQLite",
                median(engineTimes), median(nativeTimes), ratios.front(), ratios[ratios.size() / 2],
                ratios.back(), 1.3);
    // The queries are destroyed while the database object and the session they use still exist.
    queries.clear();
    // sqlite3_close refuses to close a connection with open statements; readNative has finalized
    // each of its own by now.
    sqlite3_close(native);
    return 0;
}
