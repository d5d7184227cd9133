// The least a program can do to show the classification list: open the
// database through the engine, read the first screenful of the list's query,
// put it in a plain table and paint it into a PNG.  bench_inicio times the
// host against it.
//
//   bench_inicio_qt DBFILE FILE.png
#include <Embedded.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <iostream>

namespace {

// The classification list's query, as the list form runs it.
const char *kListSql = R"(SELECT /*PRG #1500*/ TMP.*
  FROM (SELECT C.*,
               NRPC.CODIGO_NATUREZA_RECEITA,
               NRPC.DESCRICAO DESC_NATUREZA_RECEITA_PC,
               NRPF.CODIGO_NATUREZA_RECEITA CODIGO_NATUREZA_RECEITA_FISICA,
               NRPF.DESCRICAO DESC_NAT_RECEITA_PC_FISICA,
               S.DESCRICAO DESCRICAO_SITUACAO_IPI,
               TPC.DESCRICAO DESCRICAO_PIS_COFINS,
               SPCF.DESCRICAO DESCRICAO_PIS_COFINS_FISICA,
               SUBSTR(C.DESCRICAO, 1, 255) DESCRICAO_REDUZIDA,
               SUBSTR(OBS.OBSERVACAO, 1, 255) DESC_OBSERVACAO_PIS_COFINS,
               SUBSTR(OBSF.OBSERVACAO, 1, 255) DESC_OBSERVACAO_PC_FISICA
          FROM BRAXO_FIS.CLASSIFICACAO_FISCAL C
          LEFT JOIN BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS NRPC
            ON NRPC.ID_NATUREZA_RECEITA_PIS_COFINS = C.ID_NATUREZA_RECEITA_PIS_COFINS
          LEFT JOIN BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS NRPF
            ON NRPF.ID_NATUREZA_RECEITA_PIS_COFINS = C.ID_NATUREZA_RECEITA_PC_FISICA
          LEFT JOIN BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI S
            ON S.CODIGO_SITUACAO_IPI = C.CODIGO_SITUACAO_IPI
          LEFT JOIN BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS TPC
            ON TPC.CODIGO_SITUACAO_PIS_COFINS = C.CODIGO_SITUACAO_PIS_COFINS
          LEFT JOIN BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SPCF
            ON C.CODIGO_SITUACAO_PC_FISICA = SPCF.CODIGO_SITUACAO_PIS_COFINS
          LEFT JOIN BRAXO_FIS.OBSERVACAO_PIS_COFINS OBS
            ON OBS.ID_OBSERVACAO_PIS_COFINS = C.ID_OBSERVACAO_PIS_COFINS
          LEFT JOIN BRAXO_FIS.OBSERVACAO_PIS_COFINS OBSF
            ON OBSF.ID_OBSERVACAO_PIS_COFINS = C.ID_OBSERVACAO_PC_FISICA
         ORDER BY C.ID_CLASSIFICACAO_FISCAL, C.CODIGO_CLASSIFICACAO, C.CODIGO_NCM) TMP)";

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "uso: bench_inicio_qt DBFILE FILE.png\n";
        return 2;
    }
    sql::OpenOptions options;
    options.create = false;
    auto session = sql::openEmbedded(QString::fromLocal8Bit(argv[1]), {}, options);
    auto st = session->prepare(QString::fromUtf8(kListSql));

    QTableWidget table(0, 5);
    table.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Classificação"),
                                     QStringLiteral("NCM"), QStringLiteral("Descrição"),
                                     QStringLiteral("Código CEST")});
    table.resize(882, 411);
    const int screenful =
        table.viewport()->height() / table.verticalHeader()->defaultSectionSize() + 1;
    const char *columns[] = {"ID_CLASSIFICACAO_FISCAL", "CODIGO_CLASSIFICACAO", "CODIGO_NCM",
                             "DESCRICAO_REDUZIDA", "CODIGO_CEST"};
    int at[5] = {};
    for (int c = 0; c < st->columnCount(); ++c)
        for (int k = 0; k < 5; ++k)
            if (st->column(c).name == QLatin1String(columns[k]))
                at[k] = c;
    for (int r = 0; r < screenful && st->next(); ++r) {
        table.insertRow(r);
        for (int k = 0; k < 5; ++k)
            table.setItem(r, k, new QTableWidgetItem(st->value(at[k]).toString()));
    }
    st->reset();
    table.show();
    if (!table.grab().save(QString::fromLocal8Bit(argv[2]), "PNG"))
        return 1;
    std::cout << "Imagem da tela: " << argv[2] << std::endl;
    return 0;
}
