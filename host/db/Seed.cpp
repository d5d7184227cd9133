// Seed data of the demo database: a food and beverage manufacturer (company
// 1) and its building-materials branch (company 2), with the official tax
// code tables they use and a register of classifications that shows every
// case the module's forms deal with.
#include "HostDb.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace hostdb {

namespace {

using Rows = QList<QVariantList>;

// A default-constructed QVariant is invalid and its isNull() is true, so in the row tables it
// marks a column that gets no value. It is not the same as 0: in the FCP rows, state MG carries an
// ICMS rate of 25 while RJ carries null, which means that no rate is given there and not that the
// rate is zero. It is const because all the row tables below share this one object.
const QVariant null;

// Runs one INSERT per row, binding the row's values to the statement's
// parameters in order.
void insertRows(sql::Session &s, const char *statement, const Rows &rows) {
    // The statement is prepared once and run again for each row, so a table of forty rows is
    // parsed a single time. The text cells of the rows are plain char literals that QVariant turns
    // into QString as UTF-8, just as this line does with the statement; the accented descriptions
    // therefore depend on this source file staying encoded in UTF-8.
    auto st = s.prepare(QString::fromUtf8(statement));
    // The names are read back from the statement, so cells and parameters are paired by position
    // and not by column. This matters where a statement also holds literals: the permission insert
    // has five columns but four parameters, because the module name is written into the SQL, and
    // its rows have four cells.
    const QStringList names = st->parameterNames();
    // An empty list of rows runs nothing. Rows are inserted in the order in which they are listed,
    // so a table whose key comes from the database, like the FCP rates, receives its rows in the
    // order of the list.
    for (const QVariantList &row : rows) {
        // The check is compiled out of release builds, so the row tables have to be right by
        // themselves. Without it a row that is one cell short gets null in its last column,
        // because value(i) returns an invalid QVariant past the end, and the surplus cells of a
        // longer row are never bound. A cell left out in the middle shifts the later ones by one
        // column. After editing a row or a column list, run the seeding once in a debug build.
        Q_ASSERT(row.size() == names.size());
        // From the second row on, the statement has already been executed with the values of the
        // row before; it is put back to its starting state before new values are bound and it runs
        // again.
        st->reset();
        // The loop runs over the parameters and not over the cells, so each parameter is bound
        // again for each row, with null where the row says null. No value of the previous row can
        // stay behind: after the IPI situation "05" with type 3, situation "49" really gets a null
        // type.
        for (int i = 0; i < names.size(); ++i)
            st->bind(names[i], row.value(i));
        // Each row is its own INSERT, and this function neither commits nor rolls back. If a row
        // is refused, the rows before it have already been executed, and what becomes of them is
        // up to whoever owns the session.
        st->execute();
    }
}

// Keeps the date cells short enough for the row tables; the order is year, month, day. A
// combination that is no calendar date, such as d(2025, 2, 30), compiles and yields an invalid
// QDate instead of an error, so a mistyped date is not caught here.
QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

// The company's logo as a bitmap (BMP): a blue sky over two mountains.
QByteArray logoBitmap() {
    // A QImage lives in ordinary memory and, unlike a QPixmap, can be painted without a running
    // GUI application, so a program without windows can seed the database too. The format has no
    // transparency, which is why the area around the logo needs a colour of its own.
    QImage img(180, 72, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the whole area is filled before anything is drawn. The
    // white stays visible in the margin and behind the rounded corners of the blue field.
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    // The slopes of the mountains and the rounded corners are not aligned with the pixel grid and
    // would show steps without smoothing. Edge pixels are blended with what is already there, so
    // the background has to be painted first.
    p.setRenderHint(QPainter::Antialiasing);
    // A new painter draws outlines with a thin black pen. Without a pen the three shapes are only
    // filled, and the brush set before each one decides its colour.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 51, 128));
    // The field starts at (4, 4) and is 172 by 64 pixels, so it ends at (176, 68) and leaves a
    // margin of 4 pixels on all sides of the 180 by 72 image. A change of the image size has to be
    // carried over to these numbers and to the mountain coordinates by hand.
    p.drawRoundedRect(QRectF(4, 4, 172, 64), 10, 10);
    // The y axis points down, so the smaller y is the summit: this mountain stands on y = 60 from
    // x = 20 to x = 120 and rises 42 pixels to its peak at (70, 18). It is painted before the
    // white one, which covers part of its right slope.
    QPainterPath far;
    far.moveTo(20, 60);
    far.lineTo(70, 18);
    far.lineTo(120, 60);
    far.closeSubpath();
    p.setBrush(QColor(120, 170, 230));
    p.drawPath(far);
    // This mountain has the same base line but is lower, 32 pixels up to (115, 28), and runs from
    // x = 70 to x = 160. The two overlap between x = 70 and x = 120; since later shapes cover
    // earlier ones, drawing it second puts it in front.
    QPainterPath near;
    near.moveTo(70, 60);
    near.lineTo(115, 28);
    near.lineTo(160, 60);
    near.closeSubpath();
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(near);
    // Painting is finished explicitly, because the painter object itself lives until the end of
    // the function and would otherwise still be active on the image while its pixels are read for
    // saving.
    p.end();
    QByteArray bytes;
    // The buffer keeps a pointer to the byte array and writes straight into it, so nothing has to
    // be copied out afterwards. The array is declared first and therefore outlives the buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format must be named, because a buffer has no file name from whose ending Qt could
    // derive it. BMP support is built into Qt's image code, so the logo does not depend on an
    // image plugin being installed.
    img.save(&buffer, "BMP");
    return bytes;
}

// Loads the code tables that the other seed functions refer to. Situations come before the natures
// of revenue, since each nature belongs to one PIS/COFINS situation. A nature's code is unique
// only within its situation: "101" appears under situation 5 (id 4) and again under situation 6
// (id 6). That is why the register stores the id and not the code, and why a nature may only be
// combined with its own situation: classification 34 pairs situation 8 with nature 14, which is
// listed under 8.
void seedReferenceTables(sql::Session &s) {
    // The 26 states and the Federal District. The two-letter code is what other rows use to refer
    // to a state: both companies, the clients and the FCP rates carry it as text, so a UF used
    // there must also be listed here. The IBGE code is stored as a number, not as text.
    insertRows(s, "INSERT INTO BRAXO_MAT.ESTADO (UF, NOME, CODIGO_IBGE) VALUES (:1, :2, :3)",
               {
                   {"AC", "Acre", 12},
                   {"AL", "Alagoas", 27},
                   {"AP", "Amapá", 16},
                   {"AM", "Amazonas", 13},
                   {"BA", "Bahia", 29},
                   {"CE", "Ceará", 23},
                   {"DF", "Distrito Federal", 53},
                   {"ES", "Espírito Santo", 32},
                   {"GO", "Goiás", 52},
                   {"MA", "Maranhão", 21},
                   {"MT", "Mato Grosso", 51},
                   {"MS", "Mato Grosso do Sul", 50},
                   {"MG", "Minas Gerais", 31},
                   {"PA", "Pará", 15},
                   {"PB", "Paraíba", 25},
                   {"PR", "Paraná", 41},
                   {"PE", "Pernambuco", 26},
                   {"PI", "Piauí", 22},
                   {"RJ", "Rio de Janeiro", 33},
                   {"RN", "Rio Grande do Norte", 24},
                   {"RS", "Rio Grande do Sul", 43},
                   {"RO", "Rondônia", 11},
                   {"RR", "Roraima", 14},
                   {"SC", "Santa Catarina", 42},
                   {"SP", "São Paulo", 35},
                   {"SE", "Sergipe", 28},
                   {"TO", "Tocantins", 17},
               });

    // CFOPs: first digit 1, 2, 3 are entries, 5, 6, 7 exits.
    insertRows(
        s,
        "INSERT INTO BRAXO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME, OPERACAO) "
        "VALUES (:1, :2, :3)",
        {
            {1101, "Compra para industrialização ou produção rural", "E"},
            {1102, "Compra para comercialização", "E"},
            {1201, "Devolução de venda de produção do estabelecimento", "E"},
            {1202, "Devolução de venda de mercadoria adquirida ou recebida de terceiros", "E"},
            {1401,
             "Compra para industrialização em operação com mercadoria sujeita ao regime de "
             "substituição tributária",
             "E"},
            {1403,
             "Compra para comercialização em operação com mercadoria sujeita ao regime de "
             "substituição tributária",
             "E"},
            {1551, "Compra de bem para o ativo imobilizado", "E"},
            {1556, "Compra de material para uso ou consumo", "E"},
            {1910, "Entrada de bonificação, doação ou brinde", "E"},
            {1949, "Outra entrada de mercadoria ou prestação de serviço não especificada", "E"},
            {2101, "Compra para industrialização ou produção rural", "E"},
            {2102, "Compra para comercialização", "E"},
            {2202, "Devolução de venda de mercadoria adquirida ou recebida de terceiros", "E"},
            {2403,
             "Compra para comercialização em operação com mercadoria sujeita ao regime de "
             "substituição tributária",
             "E"},
            {2556, "Compra de material para uso ou consumo", "E"},
            {2949, "Outra entrada de mercadoria ou prestação de serviço não especificada", "E"},
            {3101, "Compra para industrialização", "E"},
            {3102, "Compra para comercialização", "E"},
            {5101, "Venda de produção do estabelecimento", "S"},
            {5102, "Venda de mercadoria adquirida ou recebida de terceiros", "S"},
            {5109,
             "Venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou "
             "Áreas de Livre Comércio",
             "S"},
            {5401,
             "Venda de produção do estabelecimento em operação com produto sujeito ao "
             "regime de substituição tributária, na condição de contribuinte substituto",
             "S"},
            {5403,
             "Venda de mercadoria adquirida ou recebida de terceiros em operação com "
             "mercadoria sujeita ao regime de substituição tributária, na condição de "
             "contribuinte substituto",
             "S"},
            {5405,
             "Venda de mercadoria adquirida ou recebida de terceiros em operação com "
             "mercadoria sujeita ao regime de substituição tributária, na condição de "
             "contribuinte substituído",
             "S"},
            {5501, "Remessa de produção do estabelecimento, com fim específico de exportação", "S"},
            {5910, "Remessa em bonificação, doação ou brinde", "S"},
            {5911, "Remessa de amostra grátis", "S"},
            {5927,
             "Lançamento efetuado a título de baixa de estoque decorrente de perda, roubo "
             "ou deterioração",
             "S"},
            {5949, "Outra saída de mercadoria ou prestação de serviço não especificado", "S"},
            {6101, "Venda de produção do estabelecimento", "S"},
            {6102, "Venda de mercadoria adquirida ou recebida de terceiros", "S"},
            {6107, "Venda de produção do estabelecimento, destinada a não contribuinte", "S"},
            {6108,
             "Venda de mercadoria adquirida ou recebida de terceiros, destinada a não "
             "contribuinte",
             "S"},
            {6109,
             "Venda de produção do estabelecimento, destinada à Zona Franca de Manaus ou "
             "Áreas de Livre Comércio",
             "S"},
            {6401,
             "Venda de produção do estabelecimento em operação com produto sujeito ao "
             "regime de substituição tributária, na condição de contribuinte substituto",
             "S"},
            {6501, "Remessa de produção do estabelecimento, com fim específico de exportação", "S"},
            {6910, "Remessa em bonificação, doação ou brinde", "S"},
            {6949, "Outra saída de mercadoria ou prestação de serviço não especificado", "S"},
            {7101, "Venda de produção do estabelecimento", "S"},
            {7102, "Venda de mercadoria adquirida ou recebida de terceiros", "S"},
        });

    // IPI situations: type of taxation 1 taxed, 2 exempt, 3 other; null
    // where the user chooses it.
    insertRows(s,
               "INSERT INTO BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI (CODIGO_SITUACAO_IPI, DESCRICAO, "
               "CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, OPERACAO) "
               "VALUES (:1, :2, :3, :4, :5)",
               {
                   {"00", "Entrada com recuperação de crédito", 1, 0, "E"},
                   {"01", "Entrada tributada com alíquota zero", 1, 1, "E"},
                   {"02", "Entrada isenta", 2, 0, "E"},
                   {"03", "Entrada não-tributada", 3, 0, "E"},
                   {"04", "Entrada imune", 3, 0, "E"},
                   {"05", "Entrada com suspensão", 3, 0, "E"},
                   {"49", "Outras entradas", null, 0, "E"},
                   {"50", "Saída tributada", 1, 0, "S"},
                   {"51", "Saída tributada com alíquota zero", 1, 1, "S"},
                   {"52", "Saída isenta", 2, 0, "S"},
                   {"53", "Saída não-tributada", 3, 0, "S"},
                   {"54", "Saída imune", 3, 0, "S"},
                   {"55", "Saída com suspensão", 3, 0, "S"},
                   {"99", "Outras saídas", null, 0, "S"},
               });

    // PIS/COFINS situations: 01 to 49 and 99 are exit situations.  Exempt
    // (type 2) or taxed at rate zero (type 1, flag 1) exits need a nature of
    // revenue.
    insertRows(
        s,
        "INSERT INTO BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS (CODIGO_SITUACAO_PIS_COFINS, "
        "DESCRICAO, CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO, OPERACAO) "
        "VALUES (:1, :2, :3, :4, :5)",
        {
            {1, "Operação Tributável com Alíquota Básica", 1, 0, "S"},
            {2, "Operação Tributável com Alíquota Diferenciada", 1, 0, "S"},
            {3, "Operação Tributável com Alíquota por Unidade de Medida de Produto", 1, 0, "S"},
            {4, "Operação Tributável Monofásica - Revenda a Alíquota Zero", 1, 1, "S"},
            {5, "Operação Tributável por Substituição Tributária", 1, 1, "S"},
            {6, "Operação Tributável a Alíquota Zero", 1, 1, "S"},
            {7, "Operação Isenta da Contribuição", 2, 0, "S"},
            {8, "Operação sem Incidência da Contribuição", 2, 0, "S"},
            {9, "Operação com Suspensão da Contribuição", 2, 0, "S"},
            {49, "Outras Operações de Saída", 3, 0, "S"},
            {50,
             "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada "
             "no Mercado Interno",
             1, 0, "E"},
            {51,
             "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não "
             "Tributada no Mercado Interno",
             1, 0, "E"},
            {52,
             "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de "
             "Exportação",
             1, 0, "E"},
            {53,
             "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-"
             "Tributadas no Mercado Interno",
             1, 0, "E"},
            {54,
             "Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado "
             "Interno e de Exportação",
             1, 0, "E"},
            {55,
             "Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no "
             "Mercado Interno e de Exportação",
             1, 0, "E"},
            {56,
             "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-"
             "Tributadas no Mercado Interno, e de Exportação",
             1, 0, "E"},
            {60,
             "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita "
             "Tributada no Mercado Interno",
             1, 0, "E"},
            {61,
             "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita "
             "Não-Tributada no Mercado Interno",
             1, 0, "E"},
            {62,
             "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita "
             "de Exportação",
             1, 0, "E"},
            {63,
             "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e "
             "Não-Tributadas no Mercado Interno",
             1, 0, "E"},
            {64,
             "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no "
             "Mercado Interno e de Exportação",
             1, 0, "E"},
            {65,
             "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas "
             "no Mercado Interno e de Exportação",
             1, 0, "E"},
            {66,
             "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e "
             "Não-Tributadas no Mercado Interno, e de Exportação",
             1, 0, "E"},
            {67, "Crédito Presumido - Outras Operações", 1, 0, "E"},
            {70, "Operação de Aquisição sem Direito a Crédito", 3, 0, "E"},
            {71, "Operação de Aquisição com Isenção", 2, 0, "E"},
            {72, "Operação de Aquisição com Suspensão", 2, 0, "E"},
            {73, "Operação de Aquisição a Alíquota Zero", 1, 1, "E"},
            {74, "Operação de Aquisição sem Incidência da Contribuição", 2, 0, "E"},
            {75, "Operação de Aquisição por Substituição Tributária", 1, 1, "E"},
            {98, "Outras Operações de Entrada", 3, 0, "E"},
            {99, "Outras Operações", 3, 0, "S"},
        });

    // Natures of revenue of the not-taxed exit situations (EFD-Contribuições
    // tables 4.3.10 to 4.3.16).
    insertRows(
        s,
        "INSERT INTO BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS (ID_NATUREZA_RECEITA_PIS_COFINS, "
        "CODIGO_SITUACAO_PIS_COFINS, CODIGO_NATUREZA_RECEITA, DESCRICAO, OBSERVACAO) "
        "VALUES (:1, :2, :3, :4, :5)",
        {
            {1, 4, "001", "Revenda de combustíveis - Alíquota zero",
             "Tabela 4.3.10 - Produtos sujeitos à incidência monofásica, revenda."},
            {2, 4, "002", "Revenda de fármacos e perfumarias - Alíquota zero",
             "Tabela 4.3.10 - Produtos sujeitos à incidência monofásica, revenda."},
            {3, 4, "003", "Revenda de veículos, máquinas e autopeças - Alíquota zero",
             "Tabela 4.3.10 - Produtos sujeitos à incidência monofásica, revenda."},
            {4, 5, "101", "Cigarros, de fumo (tabaco) ou dos seus sucedâneos",
             "Tabela 4.3.12 - Produtos sujeitos à substituição tributária."},
            {5, 5, "201", "Motocicletas e outros ciclos equipados com motor auxiliar",
             "Tabela 4.3.12 - Produtos sujeitos à substituição tributária."},
            {6, 6, "101",
             "Adubos ou fertilizantes classificados no Capítulo 31 da TIPI e suas "
             "matérias-primas",
             "Tabela 4.3.13 - Produtos sujeitos à alíquota zero."},
            {7, 6, "107", "Vacinas para medicina veterinária",
             "Tabela 4.3.13 - Produtos sujeitos à alíquota zero."},
            {8, 6, "113", "Farinha de trigo",
             "Tabela 4.3.13 - Produtos sujeitos à alíquota zero. Farinha de trigo e pré-misturas "
             "próprias para fabricação de pão comum."},
            {9, 6, "119", "Massas alimentícias classificadas na posição 19.02 da TIPI",
             "Tabela 4.3.13 - Produtos sujeitos à alíquota zero. Massas alimentícias não cozidas, "
             "nem recheadas, nem preparadas de outro modo."},
            {10, 6, "125", "Óleo de soja e outros óleos vegetais",
             "Tabela 4.3.13 - Produtos sujeitos à alíquota zero."},
            {11, 6, "903", "Livros", "Tabela 4.3.13 - Produtos sujeitos à alíquota zero."},
            {12, 6, "909",
             "Vendas de mercadorias destinadas ao consumo ou à industrialização "
             "nas Áreas de Livre Comércio - ALC",
             "Tabela 4.3.13 - Receitas sujeitas à alíquota zero."},
            {13, 7, "102", "Transporte internacional de cargas ou passageiros",
             "Tabela 4.3.14 - Operações isentas."},
            {14, 8, "401", "Exportação de mercadorias para o exterior",
             "Tabela 4.3.15 - Operações sem incidência da contribuição."},
            {15, 9, "204", "Venda de cerealista de produtos in natura de origem vegetal",
             "Tabela 4.3.16 - Operações com suspensão da contribuição."},
            {16, 9, "407",
             "Vendas a empresa sediada no exterior de material de embalagem para "
             "acondicionamento de mercadoria destinada à exportação",
             "Tabela 4.3.16 - Operações com suspensão da contribuição."},
        });

    // The ids are written out because classifications and their exceptions refer to these texts by
    // number. In those rows the observation stands directly after the nature of revenue, and the
    // two are easily swapped: "14, 4" means nature 14 (export of goods) with observation 4 (export
    // revenue). The long texts are adjacent literals that the compiler joins into one cell; a
    // comma between two pieces would turn them into two cells and break the count that
    // insertRows() expects.
    insertRows(
        s,
        "INSERT INTO BRAXO_FIS.OBSERVACAO_PIS_COFINS (ID_OBSERVACAO_PIS_COFINS, OBSERVACAO) "
        "VALUES (:1, :2)",
        {
            {1, "Venda no mercado interno com alíquota zero de PIS/COFINS, conforme a legislação "
                "dos produtos da cesta básica."},
            {2, "Regime monofásico: PIS/COFINS recolhidos pelo fabricante ou importador; revenda "
                "com alíquota zero."},
            {3, "Venda com suspensão de PIS/COFINS: informar no documento fiscal o dispositivo "
                "legal da suspensão."},
            {4, "Exportação de mercadorias: receita não sujeita à incidência de PIS/COFINS."},
            {5, "Regime não cumulativo: alíquotas de 1,65% (PIS) e 7,6% (COFINS)."},
            {6, "Venda a consumidor final: informar no documento fiscal o valor aproximado dos "
                "tributos (Lei nº 12.741/2012)."},
        });

    // The codes are fixed because the exceptions in seedRegister() name clients by them: 107 in
    // Manaus has IPI suspended for classifications 1 and 2, 105 has it for classification 6, and
    // 103, 105 and 108 have PIS/COFINS rules of their own. One column holds both kinds of taxpayer
    // number, with its punctuation: the companies have a CNPJ of 14 digits, while the last client
    // is a natural person with a CPF of 11. Code that reads the column has to cope with both
    // lengths.
    insertRows(
        s,
        "INSERT INTO BRAXO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CNPJ_CPF, CIDADE, UF) "
        "VALUES (:1, :2, :3, :4, :5)",
        {
            {101, "Supermercados Bom Preço Ltda", "11.222.333/0001-81", "São Paulo", "SP"},
            {102, "Rede Sul de Atacado S.A.", "22.333.444/0001-90", "Porto Alegre", "RS"},
            {103, "Padaria e Confeitaria Pão Dourado Ltda", "33.444.555/0001-02", "Belo Horizonte",
             "MG"},
            {104, "Distribuidora Nordeste Alimentos Ltda", "44.555.666/0001-13", "Recife", "PE"},
            {105, "Comercial Exportadora Atlântico Ltda", "55.666.777/0001-24", "Itajaí", "SC"},
            {106, "Construtora Horizonte Engenharia Ltda", "66.777.888/0001-35", "Curitiba", "PR"},
            {107, "Amazônia Comércio de Alimentos Ltda", "77.888.999/0001-46", "Manaus", "AM"},
            {108, "Hotel Fazenda Águas Claras Ltda", "88.999.000/0001-57", "Pirenópolis", "GO"},
            {109, "Cooperativa Agroindustrial Vale Verde", "99.000.111/0001-68", "Sorriso", "MT"},
            {110, "Maria Aparecida dos Santos", "123.456.789-09", "Salvador", "BA"},
        });
}

// Inserts what belongs to the host itself and not to the tax tables: companies, their accounting
// parameters, users and permissions. Permissions repeat the login and accounting parameters repeat
// the company code, so the owning rows are inserted first. Apart from the UF codes of the two
// companies, nothing here refers to the other seed functions.
void seedHost(sql::Session &s) {
    // Read once, so that year and month of the closing date come from the same day even if
    // midnight passes in between. The closing date is the first of this month minus one day, which
    // gets month lengths and the turn of the year right: seeding on 15 March 2025 gives 28
    // February 2025, and on 10 January 2025 it gives 31 December 2024. It uses the machine's date,
    // not the session's server clock, and stays as stored; it does not move on as months pass.
    const QDate today = QDate::currentDate();
    // Company 1 must exist, because openHostSession() uses it when no company is given and a
    // session counts as company 1 until another one is set. It has a logo, stored as the bytes of
    // the bitmap, and company 2 has none, so readers of the column meet both cases. The two differ
    // in online posting as well: the rows that follow switch it off for company 1, which has no
    // closing date, and on for company 2.
    insertRows(s,
               "INSERT INTO BRAXO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, "
               "UF, LOGOTIPO) VALUES (:1, :2, :3, :4, :5, :6)",
               {
                   {1, "Serra Azul Alimentos e Bebidas Ltda", "Serra Azul", "12.345.678/0001-95",
                    "RS", logoBitmap()},
                   {2, "Serra Azul Materiais de Construção Ltda", "Serra Azul Construção",
                    "12.345.678/0002-76", "PR", null},
               });
    // Company 2 posts to its ledger online; its books are closed up to the
    // end of the previous month.
    insertRows(s,
               "INSERT INTO BRAXO_FIS.PARAMETRO_CONTABIL (CODIGO_EMPRESA, CONTABILIZACAO_ONLINE, "
               "DATA_FECHAMENTO) VALUES (:1, :2, :3)",
               {{1, 0, null}, {2, 1, QDate(today.year(), today.month(), 1).addDays(-1)}});

    // Logins are stored in capitals, in the form that callers pass to openHostSession(), such as
    // "FISCAL". The last user is inactive but receives full permissions in the next insert, so a
    // check that looks at the permissions alone would let this login through; ATIVO has to be
    // tested as well.
    insertRows(s, "INSERT INTO BRAXO.USUARIO (LOGIN, NOME, ATIVO) VALUES (:1, :2, :3)",
               {
                   {"ADMIN", "Administrador do sistema", 1},
                   {"FISCAL", "Ana Paula Ferreira - Departamento Fiscal", 1},
                   {"CONSULTA", "Carlos Eduardo Lima - Auditoria", 1},
                   {"ESTAGIARIO", "Lucas Martins - Estágio (desligado)", 0},
               });
    // The module name is a literal in the statement, so the four cells of a row are the login
    // followed by the rights to insert, change and delete. The row "FISCAL", 1, 1, 0 thus gives a
    // user who may add and edit classifications but not delete them, and "CONSULTA" with three
    // zeros has none of these rights. A row for another module would need a statement of its own.
    insertRows(s,
               "INSERT INTO BRAXO.USUARIO_PERMISSAO (LOGIN, MODULO, PERMITE_INCLUIR, "
               "PERMITE_ALTERAR, PERMITE_EXCLUIR) VALUES (:1, 'CLASSIFICACAO_FISCAL', :2, :3, :4)",
               {
                   {"ADMIN", 1, 1, 1},
                   {"FISCAL", 1, 1, 0},
                   {"CONSULTA", 0, 0, 0},
                   {"ESTAGIARIO", 1, 1, 1},
               });
}

// Loads the NCM table, the CEST table and the permissions that join them. A permission names its
// CEST by id but its NCM by text, with or without dots, and may give just the first digits: row 13
// allows CEST id 12 (10.006.00) for NCMs that start with 3917, so it covers 39172300 and 39174090
// but not 39181000. Texts must be compared by their digits: "3910.00" becomes 391000, which is a
// prefix of 39100019. Permissions may also name NCMs that the NCM table does not hold, such as
// 18063220.
void seedNcmAndCest(sql::Session &s) {
    // The update stamp that most NCM rows share. Date and time are combined as local time, with no
    // time zone stored beside them, and the column needs a QDateTime where the validity columns
    // take plain dates.
    const QDateTime tipi2022(d(2022, 4, 1), QTime(8, 0));
    // A later stamp for five NCMs, so the table does not look as if all of it had been updated at
    // one moment. One of them is 7214.20.00, whose validity ends on 31 March 2025: the stamp lies
    // 16 days before that end, so the row shows an end date that was already recorded while the
    // code was still valid.
    const QDateTime recent(d(2025, 3, 15), QTime(10, 30));
    // Start of validity of the NCMs, except for the extinct 2202.90.00, which has dates of its
    // own. A null in the next column means that no end is set, so a validity test has to accept
    // null as well as a later date. Classifications may start earlier than their NCM: number 4
    // starts on 1 January 2017, although its NCM 1704.90.10 starts here in 2022.
    const QDate start = d(2022, 4, 1);
    // NCM, formatted, description, start, end, CST natural person, PIS, COFINS, stamp
    insertRows(
        s,
        "INSERT INTO BRAXO_FIS.NCM_WS (NCM, NCM_FORMATADO, DESCRICAO, INICIO_VIGENCIA, "
        "FIM_VIGENCIA, CODIGO_SITUACAO_PC_FISICA, ALIQUOTA_PIS_FISICA, ALIQUOTA_COFINS_FISICA, "
        "DATA_ULTIMA_ATUALIZACAO) VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9)",
        {
            {"18063110", "1806.31.10", "Chocolate recheado em tabletes, barras e paus", start, null,
             1, 1.65, 7.6, tipi2022},
            {"18063120", "1806.31.20",
             "Outras preparações de cacau recheadas, em tabletes, "
             "barras e paus",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"18063210", "1806.32.10", "Chocolate não recheado em tabletes, barras e paus", start,
             null, 1, 1.65, 7.6, tipi2022},
            {"18069000", "1806.90.00",
             "Outros chocolates e preparações alimentícias que "
             "contenham cacau",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"18061000", "1806.10.00",
             "Cacau em pó, com adição de açúcar ou de outros "
             "edulcorantes",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"18062000", "1806.20.00",
             "Outras preparações de cacau em blocos ou em barras, "
             "com peso superior a 2 kg",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"17049010", "1704.90.10", "Chocolate branco", start, null, 1, 1.65, 7.6, tipi2022},
            {"17049020", "1704.90.20",
             "Caramelos, confeitos, dropes, pastilhas e produtos "
             "semelhantes",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"19012000", "1901.20.00",
             "Misturas e pastas para a preparação de produtos de "
             "padaria, pastelaria e da indústria de bolachas e biscoitos",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"19019090", "1901.90.90",
             "Outras preparações alimentícias de farinhas, grumos, "
             "sêmolas, amidos ou extratos de malte",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"19053100", "1905.31.00", "Bolachas e biscoitos adicionados de edulcorante", start,
             null, 1, 1.65, 7.6, tipi2022},
            {"19053200", "1905.32.00", "Waffles e wafers", start, null, 1, 1.65, 7.6, tipi2022},
            {"19059020", "1905.90.20", "Bolachas", start, null, 1, 1.65, 7.6, recent},
            {"19021900", "1902.19.00", "Outras massas alimentícias não cozidas, nem recheadas",
             start, null, 6, 0, 0, tipi2022},
            {"11010010", "1101.00.10", "Farinha de trigo", start, null, 6, 0, 0, tipi2022},
            {"15079011", "1507.90.11",
             "Óleo de soja refinado, em recipientes com capacidade "
             "inferior ou igual a 5 litros",
             start, null, 6, 0, 0, tipi2022},
            {"22011000", "2201.10.00", "Águas minerais e águas gaseificadas", start, null, 1, 1.65,
             7.6, tipi2022},
            {"22021000", "2202.10.00",
             "Águas, incluindo as águas minerais e as águas "
             "gaseificadas, adicionadas de açúcar ou aromatizadas",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"22029100", "2202.91.00", "Cerveja sem álcool", start, null, 1, 1.65, 7.6, tipi2022},
            {"22029900", "2202.99.00", "Outras bebidas não alcoólicas", start, null, 1, 1.65, 7.6,
             tipi2022},
            {"22030000", "2203.00.00", "Cervejas de malte", start, null, 1, 1.65, 7.6, tipi2022},
            {"22042100", "2204.21.00",
             "Vinhos em recipientes de capacidade não superior a 2 "
             "litros",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"20096100", "2009.61.00", "Suco de uva com valor Brix não superior a 30", start, null,
             1, 1.65, 7.6, recent},
            {"09012100", "0901.21.00", "Café torrado, não descafeinado", start, null, 1, 1.65, 7.6,
             tipi2022},
            {"04021010", "0402.10.10",
             "Leite em pó com teor de matérias gordas não superior a "
             "1,5 %",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"04022110", "0402.21.10", "Leite integral em pó, sem adição de açúcar", start, null, 1,
             1.65, 7.6, recent},
            {"04061010", "0406.10.10", "Queijo mozarela", start, null, 1, 1.65, 7.6, tipi2022},
            {"10063021", "1006.30.21", "Arroz não parboilizado, polido ou brunido", start, null, 1,
             1.65, 7.6, tipi2022},
            {"21069029", "2106.90.29", "Outras preparações em pó para elaboração de bebidas", start,
             null, 1, 1.65, 7.6, recent},
            {"25222000", "2522.20.00", "Cal apagada", start, null, 1, 1.65, 7.6, tipi2022},
            {"32149000", "3214.90.00", "Outras mástiques e indutos utilizados em pintura", start,
             null, 1, 1.65, 7.6, tipi2022},
            {"39172300", "3917.23.00", "Tubos rígidos de polímeros de cloreto de vinila", start,
             null, 1, 1.65, 7.6, tipi2022},
            {"39174090", "3917.40.90", "Outros acessórios para tubos, de plásticos", start, null, 1,
             1.65, 7.6, tipi2022},
            {"39181000", "3918.10.00",
             "Revestimentos para pisos de polímeros de cloreto de "
             "vinila",
             start, null, 1, 1.65, 7.6, tipi2022},
            {"39100019", "3910.00.19", "Outros óleos de silicone em formas primárias", start, null,
             1, 1.65, 7.6, tipi2022},
            {"69072100", "6907.21.00",
             "Ladrilhos e placas de cerâmica com coeficiente de "
             "absorção de água não superior a 0,5 %",
             start, null, 1, 1.65, 7.6, tipi2022},
            // Extinct: the code was replaced by a new one.
            {"72142000", "7214.20.00",
             "Barras de ferro ou aço não ligado, dentadas ou com "
             "nervuras, obtidas durante a laminagem",
             start, d(2025, 3, 31), 1, 1.65, 7.6, recent},
            {"22029000", "2202.90.00", "Outras bebidas não alcoólicas (código extinto)",
             d(2012, 1, 1), d(2016, 12, 31), 1, 1.65, 7.6, tipi2022},
            {"84181000", "8418.10.00",
             "Combinações de refrigeradores e congeladores (freezers), "
             "munidos de portas exteriores separadas",
             start, null, 1, 1.65, 7.6, tipi2022},
        });

    // The permissions below refer to the id, while classifications store the code as text, with or
    // without dots: "0302300" in the register is 03.023.00 here. Changing an id means changing the
    // permissions, and changing a code means changing the register. Some register codes are absent
    // from this list on purpose, as the notes there say, so adding 17.005.01 would alter the case
    // that classification 5 shows. In the permissions, row 21 has a null prefix flag; a condition
    // such as flag = 0 skips it, because null does not equal 0, and classification 5 would then
    // lose its suggestion.
    insertRows(
        s, "INSERT INTO BRAXO_FIS.CEST (ID_CEST, CODIGO_CEST, DESCRICAO) VALUES (:1, :2, :3)",
        {
            {1, "01.001.00",
             "Catalisadores em colmeia cerâmica ou metálica para conversão "
             "catalítica de gases de escape de veículos e outros catalisadores"},
            {2, "01.002.00",
             "Tubos e seus acessórios (por exemplo, juntas, cotovelos, flanges, "
             "uniões), de plásticos"},
            {3, "03.001.00",
             "Água mineral, gasosa ou não, ou potável, naturais, em garrafa de "
             "vidro, retornável ou não, com capacidade de até 500 ml"},
            {4, "03.002.00",
             "Água mineral, gasosa ou não, ou potável, naturais, em embalagem com "
             "capacidade igual ou superior a 5.000 ml"},
            {5, "03.007.00",
             "Águas minerais, potáveis ou naturais, gasosas ou não, inclusive "
             "gaseificadas ou aromatizadas artificialmente, exceto os refrescos "
             "e refrigerantes"},
            {6, "03.021.00", "Cerveja"},
            {7, "03.022.00", "Cerveja sem álcool"},
            {8, "03.023.00", "Chope"},
            {9, "10.001.00", "Cal"},
            {10, "10.003.00", "Outras argamassas"},
            {11, "10.004.00", "Silicones em formas primárias, para uso na construção"},
            {12, "10.006.00",
             "Tubos, e seus acessórios (por exemplo, juntas, cotovelos, flanges, "
             "uniões), de plásticos, para uso na construção"},
            {13, "13.001.00",
             "Medicamentos de referência - positiva, exceto para uso "
             "veterinário"},
            {14, "17.001.00",
             "Chocolate branco, em embalagens de conteúdo inferior ou igual a "
             "1 kg, excluídos os ovos de páscoa de chocolate"},
            {15, "17.002.00",
             "Chocolates contendo cacau, em embalagens de conteúdo inferior ou "
             "igual a 1 kg"},
            {16, "17.003.00",
             "Chocolate em barras, tabletes ou blocos ou no estado líquido, em "
             "pasta, em pó, grânulos ou formas semelhantes, em recipientes ou "
             "embalagens de conteúdo inferior ou igual a 2 kg"},
            {17, "17.004.00",
             "Chocolates e outras preparações alimentícias contendo cacau, em "
             "embalagens de conteúdo inferior ou igual a 1 kg"},
            {18, "17.046.00", "Misturas e preparações para bolos, em embalagem inferior a 5 kg"},
        });
    // Permissions: exact NCMs (written with or without dots) and prefixes.
    insertRows(
        s,
        "INSERT INTO BRAXO_FIS.CEST_NCM_PERMITIDO (ID_CEST_NCM_PERMITIDO, ID_CEST, "
        "CODIGO_NCM, NCM_INICIADO_POR) VALUES (:1, :2, :3, :4)",
        {
            {1, 1, "3815.12.10", 0},   {2, 1, "38151290", 0},     {3, 2, "3917", 1},
            {4, 3, "2201.10.00", 0},   {5, 4, "22011000", 0},     {6, 5, "2202.10.00", 0},
            {7, 6, "2203.00.00", 0},   {8, 7, "22029100", 0},     {9, 8, "22030000", 0},
            {10, 9, "2522", 1},        {11, 10, "3214.90.00", 0}, {12, 11, "3910.00", 1},
            {13, 12, "3917", 1},       {14, 13, "3003", 1},       {15, 13, "3004", 1},
            {16, 14, "1704.90.10", 0}, {17, 15, "1806.31.10", 0}, {18, 15, "18063120", 0},
            {19, 16, "1806.32.10", 0}, {20, 16, "18063220", 0},   {21, 17, "1806.90.00", null},
            {22, 18, "1901.20.00", 0}, {23, 18, "19019090", 0},
        });
}

// Fills the classifications first, then their exceptions by CFOP, client and state, then the
// materials and last the products that use them. The exceptions refer to a classification by its
// id, not by its code; the two differ, as id 16 has code 260. Each main row has 23 cells for 23
// parameters, and the statement adds seven literal zeros for its 30 columns. In row 1 the cells
// "1, 1.65, 7.6, null, 5" after the IPI rate 3.25 are the PIS/COFINS situation, both rates, no
// nature and observation 5; the next five repeat this for natural persons.
void seedRegister(sql::Session &s) {
    // Repeats the start date used in seedNcmAndCest(), so most classifications begin together with
    // their NCM; a change there has to be made here too. The end dates are independent of each
    // other: classification 29 has no end although its NCM 7214.20.00 expires in 2025, whereas 35
    // and 36 end on the same day as theirs. Looking at the classification's own dates alone would
    // therefore not reveal that 29 uses an expired NCM.
    const QDate start = d(2022, 4, 1);
    // Counted from the day of seeding, because a fixed date would sooner or later be in the past
    // and classification 38 would no longer show a validity that is still running but already has
    // an end. The case holds for one year after the database is created. If the day does not exist
    // in the next year, Qt takes the last valid one: 29 February 2024 becomes 28 February 2025.
    const QDate nextYear = QDate::currentDate().addYears(1);
    // One row per classification:
    //  id, code, description, NCM, IPI situation, IPI type, IPI rate,
    //  PIS/COFINS legal (CST, PIS, COFINS, nature, observation),
    //  natural person (CST, PIS, COFINS, nature, observation),
    //  CEST, taxable unit, start, end, DIFAL exception, DIFAL form
    // clang-format off
    const Rows rows = {
        {1, 110, "Chocolate ao leite recheado com creme de avelã, em barras de 90 g",
         "1806.31.10", "50", 1, 3.25, 1, 1.65, 7.6, null, 5, 1, 1.65, 7.6, null, 6, "17.002.00",
         "KG", start, null, 0, "U"},
        {2, 120, "Chocolate meio amargo 50% cacau, em tabletes de 100 g", "1806.32.10", "50", 1,
         3.25, 1, 1.65, 7.6, null, 5, 1, 1.65, 7.6, null, null, "17.003.00", "KG", start, null, 0,
         "U"},
        // CEST of another kind of chocolate: divergent, a permitted one exists.
        {3, 130, "Bombons sortidos com recheio de frutas, caixa de 250 g", "18063120", "50", 1,
         3.25, 1, 1.65, 7.6, null, 5, 1, 1.65, 7.6, null, null, "17.004.00", "KG", start, null, 0,
         "U"},
        {4, 140, "Chocolate branco em barras de 80 g", "1704.90.10", "50", 1, 3.25, 1, 1.65, 7.6,
         null, 5, 1, 1.65, 7.6, null, null, "1700100", "KG", d(2017, 1, 1), null, 0, "U"},
        // CEST that the CEST table does not know: divergent with a suggestion.
        {5, 150, "Ovos de páscoa de chocolate ao leite, 350 g", "1806.90.00", "50", 1, 3.25, 1,
         1.65, 7.6, null, 5, 1, 1.65, 7.6, null, null, "17.005.01", "KG", start, null, 1, "D"},
        {6, 160, "Mistura para bolo sabor chocolate, embalagem de 450 g", "1901.20.00", "50", 1,
         0, 1, 1.65, 7.6, null, 5, 1, 1.65, 7.6, null, null, "17.046.00", "KG", start, null, 0,
         "U"},
        {7, 170, "Mistura para pão caseiro, embalagem de 1 kg", "19019090", "50", 1, 0, 1, 1.65,
         7.6, null, null, 1, 1.65, 7.6, null, null, null, "KG", start, null, 0, "U"},
        // No CEST permitted for the NCM at all: divergent without suggestion.
        {8, 180, "Biscoito recheado sabor morango, pacote de 140 g", "1905.31.00", "50", 1, 0, 1,
         1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, "17.053.00", "KG", start, null, 0, "U"},
        {9, 190, "Wafer recheado sabor chocolate, pacote de 115 g", "1905.32.00", "50", 1, 0, 1,
         1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, null, "KG", start, null, 0, "U"},
        {10, 200, "Macarrão de sêmola tipo espaguete, pacote de 500 g", "1902.19.00", "51", 1, 0,
         6, 0, 0, 9, 1, 6, 0, 0, 9, 1, null, "KG", start, null, 0, "U"},
        {11, 210, "Farinha de trigo especial tipo 1, pacote de 5 kg", "1101.00.10", "53", 3, 0, 6,
         0, 0, 8, 1, 6, 0, 0, 8, 1, null, "KG", start, null, 0, "U"},
        {12, 220, "Óleo de soja refinado, garrafa de 900 ml", "1507.90.11", "53", 3, 0, 6, 0, 0,
         10, 1, 6, 0, 0, 10, 1, null, "KG", start, null, 0, "U"},
        {13, 230, "Água mineral natural sem gás, garrafa de vidro de 500 ml", "2201.10.00", "50", 1,
         0, 1, 1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, "03.001.00", "", start, null, 0,
         "U"},
        // CEST permitted for another NCM: divergent, two permitted ones.
        {14, 240, "Água mineral com gás, galão de 5 litros", "22011000", "50", 1, 0, 1, 1.65, 7.6,
         null, null, 1, 1.65, 7.6, null, null, "03.007.00", "", start, null, 0, "U"},
        {15, 250, "Refrigerante sabor guaraná, garrafa PET de 2 litros", "2202.10.00", "50", 1,
         4.0, 1, 1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, "03.007.00", "", start, null, 0,
         "U"},
        {16, 260, "Cerveja tipo pilsen, lata de 350 ml", "2203.00.00", "50", 1, 3.9, 1, 1.65, 7.6,
         null, 5, 1, 1.65, 7.6, null, 6, "03.021.00", "", start, null, 1, "U"},
        {17, 270, "Cerveja sem álcool, garrafa long neck de 355 ml", "2202.91.00", "50", 1, 0, 1,
         1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, "03.022.00", "", start, null, 0, "U"},
        {18, 280, "Chope claro, barril de 30 litros", "2203.00.00", "50", 1, 3.9, 1, 1.65, 7.6,
         null, null, 1, 1.65, 7.6, null, null, "0302300", "", start, null, 0, "U"},
        {19, 290, "Vinho tinto seco Cabernet Sauvignon, garrafa de 750 ml", "2204.21.00", "50", 1,
         6.5, 1, 1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, null, "", start, null, 0, "U"},
        {20, 300, "Café torrado e moído tradicional, embalagem a vácuo de 500 g", "0901.21.00",
         "53", 3, 0, 1, 1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, null, "KG",
         d(2017, 1, 1), null, 0, "U"},
        {21, 310, "Leite em pó desnatado instantâneo, lata de 300 g", "0402.10.10", "53", 3, 0, 1,
         1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, null, "KG", start, null, 0, "U"},
        {22, 320, "Queijo muçarela fatiado, bandeja de 150 g", "0406.10.10", "53", 3, 0, 1, 1.65,
         7.6, null, null, 1, 1.65, 7.6, null, null, null, "KG", start, null, 0, "U"},
        {23, 330, "Arroz branco tipo 1, pacote de 5 kg", "1006.30.21", "53", 3, 0, 1, 1.65, 7.6,
         null, null, 1, 1.65, 7.6, null, null, null, "KG", start, null, 0, "U"},
        {24, 340, "Cal hidratada para construção, saco de 20 kg", "2522.20.00", "50", 1, 0, 1,
         1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, "10.001.00", "KG", start, null, 0,
         "U"},
        {25, 350, "Argamassa colante AC-I, saco de 20 kg", "3214.90.00", "50", 1, 0, 1, 1.65, 7.6,
         null, null, 1, 1.65, 7.6, null, null, "10.003.00", "KG", start, null, 0, "U"},
        {26, 360, "Tubo de PVC soldável para água fria, 25 mm, barra de 6 m", "3917.23.00", "50",
         1, 6.5, 1, 1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, "10.006.00", "KG", start,
         null, 0, "U"},
        {27, 370, "Joelho de PVC soldável 90 graus, 25 mm", "39174090", "50", 1, 6.5, 1, 1.65, 7.6,
         null, null, 1, 1.65, 7.6, null, null, "01.002.00", "KG", start, null, 0, "U"},
        {28, 380, "Piso vinílico em réguas, caixa de 3,5 m2", "3918.10.00", "50", 1, 6.5, 1, 1.65,
         7.6, null, null, 1, 1.65, 7.6, null, null, "10.003.00", "M2", start, null, 0, "U"},
        {29, 390, "Vergalhão de aço CA-50, 10 mm, barra de 12 m", "7214.20.00", "50", 1, 0, 1,
         1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, null, "KG", start, null, 0, "U"},
        {30, 400, "Revestimento cerâmico esmaltado 60 x 60 cm", "6907.21.00", "50", 1, 0, 1, 1.65,
         7.6, null, null, 1, 1.65, 7.6, null, null, null, "M2", start, null, 0, "U"},
        // Prefix permission gives the suggestion.
        {31, 410, "Silicone acético incolor para vedação, bisnaga de 280 g", "3910.00.19", "50",
         1, 3.25, 1, 1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, "10.003.00", "KG", start,
         null, 0, "U"},
        {32, 420, "Suco de uva integral, garrafa de 1 litro", "2009.61.00", "50", 1, 0, 1, 1.65,
         7.6, null, null, 1, 1.65, 7.6, null, null, null, "", start, null, 0, "U"},
        {33, 430, "Achocolatado em pó, lata de 400 g", "1806.10.00", "50", 1, 0, 1, 1.65, 7.6,
         null, null, 1, 1.65, 7.6, null, null, null, "KG", start, null, 0, "U"},
        // Exports: not-taxed exit with its nature of revenue.
        {34, 440, "Chocolate ao leite para exportação, caixa com 24 barras", "18063210", "54", 3,
         0, 8, 0, 0, 14, 4, 8, 0, 0, 14, 4, null, "KG", start, null, 0, "U"},
        // NCMs whose validity has ended; materials and products still use them.
        {35, 450, "Preparação em pó para refresco (NCM extinta)", "2202.90.00", "50", 1, 0, 1,
         1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, null, "KG", d(2012, 1, 1),
         d(2016, 12, 31), 0, "U"},
        {36, 460, "Bebida sem álcool à base de malte (classificação antiga)", "22029000", "50", 1,
         0, 1, 1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, null, "", d(2012, 1, 1),
         d(2016, 12, 31), 0, "U"},
        // A chapter-level classification.
        {37, 470, "Bebidas, líquidos alcoólicos e vinagres - uso geral", "22", "99", null, 0, 49, 0,
         0, null, null, 49, 0, 0, null, null, null, "", start, null, 0, "U"},
        // In force, with an end of validity already announced.
        {38, 480, "Refrigerador expositor vertical para bebidas", "8418.10.00", "50", 1, 3.25, 1,
         1.65, 7.6, null, null, 1, 1.65, 7.6, null, null, null, "", start, nextYear, 0, "U"},
    };
    // clang-format on
    insertRows(s,
               R"(INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL (
  ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, DESCRICAO, CODIGO_NCM,
  CODIGO_SITUACAO_IPI, CODIGO_TIPO_TRIBUTACAO, ALIQUOTA_IPI,
  CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS,
  ID_NATUREZA_RECEITA_PIS_COFINS, ID_OBSERVACAO_PIS_COFINS,
  CODIGO_SITUACAO_PC_FISICA, ALIQUOTA_PIS_FISICA, ALIQUOTA_COFINS_FISICA,
  ID_NATUREZA_RECEITA_PC_FISICA, ID_OBSERVACAO_PC_FISICA,
  CODIGO_CEST, UNIDADE_TRIBUTAVEL, INICIO_VIGENCIA, FIM_VIGENCIA,
  POSSUI_EXCECAO_REGRA_DIFAL, FORMA_CALCULO_DIFAL,
  ISENCAO_PIS_COFINS, CREDITO_PRESUMIDO_PIS_COFINS, ISENCAO_PIS_COFINS_FISICA,
  CREDITO_PRESUMIDO_PC_FISICA, METODO_AJUSTE_PIS_COFINS_A, METODO_AJUSTE_PIS_COFINS_B,
  METODO_AJUSTE_PIS_COFINS_C)
VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15, :16, :17,
        :18, :19, :20, :21, :22, :23, 0, 0, 0, 0, 0, 0, 0))",
               rows);

    // IBGE data of two products.
    sql::exec(s, QStringLiteral(
                     "UPDATE BRAXO_FIS.CLASSIFICACAO_FISCAL SET CODIGO_IBGE = '1093.2010', "
                     "DESCRICAO_IBGE = 'CHOCOLATES EM BARRAS E TABLETES', UNIDADE_MEDIDA_IBGE = "
                     "'KG' WHERE ID_CLASSIFICACAO_FISCAL = 1"));
    // The IBGE columns are not part of the big insert, so the classifications that have such data
    // get it afterwards by id. Here the unit is litres, while the chocolate before it is counted
    // in kilograms. An UPDATE that matches no row is not an error: if classification 16 were
    // renumbered, this statement would change nothing, or another product, without any message.
    sql::exec(s,
              QStringLiteral("UPDATE BRAXO_FIS.CLASSIFICACAO_FISCAL SET CODIGO_IBGE = '1113.2010', "
                             "DESCRICAO_IBGE = 'CERVEJAS', UNIDADE_MEDIDA_IBGE = 'L' "
                             "WHERE ID_CLASSIFICACAO_FISCAL = 16"));

    // IPI by CFOP.
    insertRows(
        s,
        "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP (ID_CLASSIFICACAO_FISCAL_CFOP, "
        "ID_CLASSIFICACAO_FISCAL, CODIGO_NATUREZA_OPERACAO, TIPO_TRIBUTACAO_IPI, "
        "ALIQUOTA_IPI, OBSERVACAO, CODIGO_SITUACAO_IPI) VALUES (:1, :2, :3, :4, :5, :6, :7)",
        {
            {1, 1, 7101, 3, 0,
             "Exportação: imunidade do IPI (Constituição Federal, art. "
             "153, § 3º, III).",
             "54"},
            {2, 1, 5109, 2, 0,
             "Remessa para a Zona Franca de Manaus: isenção do IPI "
             "(Decreto-Lei nº 288/1967).",
             "52"},
            {3, 2, 6109, 2, 0, "Remessa para a Zona Franca de Manaus: isenção do IPI.", "52"},
            {4, 6, 7101, 3, 0, "Exportação: imunidade do IPI.", "54"},
            {5, 16, 5910, 1, 3.9, "Bonificação tributada normalmente.", "50"},
        });
    // Clients with IPI suspended.
    insertRows(s,
               "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI (ID_CLASSIFICACAO_FIS_SEM_IPI, "
               "CODIGO_CLIENTE, ID_CLASSIFICACAO_FISCAL) VALUES (:1, :2, :3)",
               {{1, 107, 1}, {2, 107, 2}, {3, 105, 6}});
    // PIS/COFINS by CFOP, legal persons.
    insertRows(s,
               "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_PC (ID_CLASSIFICACAO_PC, "
               "ID_CLASSIFICACAO_FISCAL, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_PIS_COFINS, "
               "ALIQUOTA_PIS, ALIQUOTA_COFINS, ID_NATUREZA_RECEITA_PIS_COFINS, "
               "ID_OBSERVACAO_PIS_COFINS) VALUES (:1, :2, :3, :4, :5, :6, :7, :8)",
               {
                   {1, 1, 7101, 8, 0, 0, 14, 4},
                   {2, 1, 5109, 6, 0, 0, 12, 1},
                   {3, 16, 5501, 8, 0, 0, 14, 4},
                   {4, 13, 5910, 49, 0, 0, null, null},
               });
    // PIS/COFINS by CFOP, natural persons.
    insertRows(s,
               "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA (ID_CLASSIFICACAO_PC_FISICA, "
               "ID_CLASSIFICACAO_FISCAL, CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_PIS_COFINS, "
               "ALIQUOTA_PIS, ALIQUOTA_COFINS, ID_NATUREZA_RECEITA_PIS_COFINS, "
               "ID_OBSERVACAO_PIS_COFINS) VALUES (:1, :2, :3, :4, :5, :6, :7, :8)",
               {
                   {1, 1, 5102, 1, 1.65, 7.6, null, 6},
                   {2, 16, 5405, 1, 1.65, 7.6, null, 6},
                   {3, 10, 5102, 6, 0, 0, 9, 1},
               });
    // PIS/COFINS by client.
    insertRows(s,
               "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_CLIENTE (ID_CF_CLIENTE, "
               "ID_CLASSIFICACAO_FISCAL, CODIGO_CLIENTE, CODIGO_SITUACAO_PIS_COFINS, "
               "ALIQUOTA_PIS, ALIQUOTA_COFINS, ID_NATUREZA_RECEITA_PIS_COFINS, "
               "ID_OBSERVACAO_PIS_COFINS) VALUES (:1, :2, :3, :4, :5, :6, :7, :8)",
               {
                   {1, 1, 105, 8, 0, 0, 14, 4},
                   {2, 11, 103, 6, 0, 0, 8, 1},
                   {3, 16, 108, 1, 1.65, 7.6, null, 5},
               });
    // FCP by state (the key comes from the database).
    insertRows(s,
               "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP (ID_CLASSIFICACAO_FISCAL, UF, "
               "ALIQUOTA_FCP, ALIQUOTA_ICMS) VALUES (:1, :2, :3, :4)",
               {
                   {16, "RJ", 2, null},
                   {16, "MG", 2, 25},
                   {15, "RJ", 2, null},
                   {15, "AL", 1, null},
                   {1, "RJ", 2, null},
                   {19, "RJ", 2, null},
                   {19, "BA", 2, 27},
               });

    // Materials and their products.
    insertRows(s,
               "INSERT INTO BRAXO_MAT.MATERIAL (CODIGO_MATERIAL, NOME, UNIDADE, TIPO_PRODUTO, "
               "TIPO_SERVICO, ID_CLASSIFICACAO_FISCAL) VALUES (:1, :2, :3, :4, :5, :6)",
               {
                   {"MAT0001", "Chocolate ao leite recheado 90 g", "UN", 1, 0, 1},
                   {"MAT0002", "Mistura para bolo de chocolate 450 g", "UN", 1, 0, 6},
                   {"MAT0003", "Refresco em pó sabor laranja 25 g", "UN", 1, 0, 35},
                   {"MAT0004", "Base em pó para bebida isotônica", "KG", 0, 0, 35},
                   {"MAT0005", "Cerveja sem álcool 355 ml", "UN", 1, 0, 36},
                   {"MAT0006", "Bebida energética lata 250 ml", "UN", 1, 0, 15},
                   {"MAT0007", "Manutenção de câmara fria", "UN", 0, 1, 36},
                   {"MAT0008", "Tubo de PVC soldável 25 mm", "BR", 1, 0, 26},
                   {"MAT0009", "Água mineral sem gás 500 ml", "UN", 1, 0, 13},
                   {"MAT0010", "Cerveja pilsen lata 350 ml", "UN", 1, 0, 16},
                   {"MAT0011", "Vergalhão CA-50 10 mm", "BR", 1, 0, 29},
               });
    // A product has its own classification beside that of its material, and the two may differ.
    // PRD0001 has none although its material has 1, PRD0005 already uses 17 while MAT0005 is still
    // on the expired 36, and PRD0006 uses 36 while MAT0006 is on 15. Whoever replaces a
    // classification must therefore search both tables: 36 is used by MAT0005, MAT0007 and
    // PRD0006. A material may have several products or none; among those of one material, exactly
    // one is marked as principal, as with PRD0009 and PRD0010 of MAT0010.
    insertRows(s,
               "INSERT INTO BRAXO_VEN.PRODUTO (CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, "
               "PRINCIPAL, ID_CLASSIFICACAO_FISCAL) VALUES (:1, :2, :3, :4, :5)",
               {
                   {"PRD0001", "MAT0001", "Chocolate Serra Azul ao leite recheado 90 g", 1, null},
                   {"PRD0002", "MAT0001",
                    "Chocolate Serra Azul ao leite recheado 90 g - caixa "
                    "com 12",
                    0, 1},
                   {"PRD0003", "MAT0002", "Mistura para bolo Serra Azul chocolate 450 g", 1, 6},
                   {"PRD0004", "MAT0003", "Refresco Serra Azul laranja 25 g", 1, 35},
                   {"PRD0005", "MAT0005", "Cerveja Serra Azul zero álcool 355 ml", 1, 17},
                   {"PRD0006", "MAT0006", "Energético Serra Azul lata 250 ml", 1, 36},
                   {"PRD0007", "MAT0008", "Tubo PVC Serra Azul 25 mm x 6 m", 1, 26},
                   {"PRD0008", "MAT0009", "Água mineral Serra Azul 500 ml", 1, 13},
                   {"PRD0009", "MAT0010", "Cerveja Serra Azul pilsen lata 350 ml", 1, 16},
                   {"PRD0010", "MAT0010", "Cerveja Serra Azul pilsen lata - pacote com 12", 0, 16},
               });
}

} // namespace

// Runs the seed functions and then records the state of materials and products as the one the
// branches already have. That record is the baseline of the audit in PKG_RPL, which stores a key
// it has not seen before without logging it. Without the baseline, changing MAT0005 from 36 to 17
// before the first audit would leave no trace; with it the audit finds 36 before and 17 now and
// logs the change. The ids are fixed, so this is meant to run once on empty tables. It does not
// commit.
void loadSeedData(sql::Session &session) {
    // Comes first, because the register uses its CFOPs, situations, natures, observations and
    // clients by their codes and ids.
    seedReferenceTables(session);
    seedHost(session);
    // Has to precede the register, whose rows carry NCM and CEST codes from these tables. Which
    // classifications count as divergent or expired follows from the two sets of rows together, so
    // a change in either one can alter the cases described in the other.
    seedNcmAndCest(session);
    // Comes last of the four and before the two copies below: they read MATERIAL and PRODUTO, and
    // on empty tables they would succeed and record nothing.
    seedRegister(session);
    // The branches hold what the register says today.
    sql::exec(session,
              QStringLiteral("INSERT INTO BRAXO.RPL_CLASSIFICACAO (TABELA, CHAVE, "
                             "ID_CLASSIFICACAO_FISCAL) SELECT 'MATERIAL', CODIGO_MATERIAL, "
                             "ID_CLASSIFICACAO_FISCAL FROM BRAXO_MAT.MATERIAL"));
    // The texts 'MATERIAL' and 'PRODUTO' must match the table names in the audit's list of sources
    // exactly, since it selects the recorded state by them; with any other spelling each key would
    // look new. Products without a classification are copied as well, with null. The audit treats
    // null on both sides as unchanged, so PRD0001 causes no entry until it is given a
    // classification, and that change is then logged with an empty previous value.
    sql::exec(session, QStringLiteral("INSERT INTO BRAXO.RPL_CLASSIFICACAO (TABELA, CHAVE, "
                                      "ID_CLASSIFICACAO_FISCAL) SELECT 'PRODUTO', CODIGO_PRODUTO, "
                                      "ID_CLASSIFICACAO_FISCAL FROM BRAXO_VEN.PRODUTO"));
}

} // namespace hostdb
