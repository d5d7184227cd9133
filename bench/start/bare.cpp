// The least a program can do to show the classification list: open the
// database through the engine, read the first screenful of the list's query,
// put it in a plain table and paint it into a PNG.  bench_inicio times the
// host against it.
//
//   bench_inicio_qt DBFILE FILE.png
#include <Embedded.h>
#include <classification/ListaSql.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <iostream>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "uso: bench_inicio_qt DBFILE FILE.png\n";
        return 2;
    }
    sql::OpenOptions options;
    options.create = false;
    auto session = sql::openEmbedded(QString::fromLocal8Bit(argv[1]), {}, options);
    auto st = session->prepare(QString::fromUtf8(classification::kListaClassificacaoSql));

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
