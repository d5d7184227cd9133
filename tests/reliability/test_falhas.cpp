// Every write the register makes, run once per statement it executes with
// an injected fault at that statement (and once per fault at its commit):
// afterwards the database holds the whole operation or nothing of it (or,
// for the writes that commit row by row, each row old or new), the typed
// values are still on the screen, the user is told the cause in
// Portuguese, and the next try without a fault writes it all.
#include "Falhas.h"

#include "FormDriving.h"

#include <classification/ClassificacaoFiscal.h>
#include <classification/ClassificacaoFiscalAtualizaNCM.h>
#include <classification/ClassificacaoFiscalCEST.h>
#include <classification/ClassificacaoFiscalDetalhe.h>
#include <classification/ClassificacaoFiscalDetalheGeracaoFCP.h>
#include <classification/ImportacaoNCM.h>
#include <classification/ServicoNCM.h>
#include <framework/Lookups.h>

#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/NumEdit.h>
#include <ui/PageControl.h>

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>

#include <sqlite3.h>

#include <cstdio>

using namespace falhas;
using formdriving::onNextModal;
using formdriving::typeAndLeave;
using formdriving::whenModal;

namespace {

const sql::Fault kFaults[] = {sql::Fault::Lock, sql::Fault::NoSpace, sql::Fault::LostConnection,
                              sql::Fault::Constraint};

enum class Modo {
    Tudo,     // one transaction: all or nothing
    PorLinha, // each row commits by itself: each row old or new
};

// One try of a write path, with or without a fault.
struct Tentativa {
    explicit Tentativa(Execucao &execucao)
        : e(execucao) {}
    Execucao &e;
    sql::Fault fault = sql::Fault::None;
    int at = 0;            // statement that fails (from 1); 0: none
    bool onCommit = false; // the commit fails instead
    QStringList estado;    // queries whose rows are the state the path writes

    // filled by grava()
    bool ran = false;
    int statements = 0;
    bool fired = false;
    QStringList before, afterFault, afterRetry, messages;
    bool typedKept = true;
    bool inTransactionAfter = false;
    bool retryDone = true; // what the path itself sees of the next try

    QStringList state() {
        QStringList out;
        for (const QString &q : estado)
            out << linhas(*e.observer, q);
        return out;
    }

    // Runs write with the fault armed; when the fault struck, checks what
    // the screen keeps, then writes again without a fault.
    void grava(const std::function<void()> &write, const std::function<bool()> &typed = {}) {
        ran = true;
        e.respostas.errors.clear(); // what came before the write is not its concern
        e.handled.clear();
        before = state();
        e.faulty->clear();
        if (onCommit)
            e.faulty->failCommit(fault);
        else if (at > 0)
            e.faulty->failStatement(at, fault);
        write();
        statements = e.faulty->statementsRun();
        fired = e.faulty->faultsRaised() > 0;
        e.faulty->clear();
        afterFault = state();
        if (!fired)
            return;
        messages = e.mensagens();
        typedKept = !typed || typed();
        inTransactionAfter = e.faulty->inTransaction();
        e.respostas.errors.clear();
        e.handled.clear();
        write();
        afterRetry = state();
    }
};

struct Caminho {
    QString login;
    Modo modo = Modo::Tudo;
    QStringList estado;
    std::function<void(Tentativa &)> opera;
    bool escreve = true; // false: a check that only reads (nothing may change)
};

// ---- the paths --------------------------------------------------------------------------

const QString kId = QStringLiteral("ID_CLASSIFICACAO_FISCAL");

QAbstractButton *botao(QObject *root, const char *name) {
    return achar<QAbstractButton>(root, name);
}

QStringList estadoClassificacao(int id) {
    const QString n = QString::number(id);
    return {
        QStringLiteral("select codigo_ncm, aliquota_ipi, descricao from "
                       "braxo_fis.classificacao_fiscal where id_classificacao_fiscal = ") +
            n,
        QStringLiteral("select codigo_natureza_operacao, codigo_situacao_ipi, aliquota_ipi from "
                       "braxo_fis.classificacao_fiscal_cfop where id_classificacao_fiscal = %1 "
                       "order by 1")
            .arg(n),
        QStringLiteral("select codigo_natureza_operacao, codigo_situacao_pis_cofins, aliquota_pis "
                       "from braxo_fis.classificacao_fiscal_pc where id_classificacao_fiscal = %1 "
                       "order by 1")
            .arg(n),
        QStringLiteral("select codigo_natureza_operacao, codigo_situacao_pis_cofins, aliquota_pis "
                       "from braxo_fis.classificacao_fiscal_pc_fisica where "
                       "id_classificacao_fiscal = %1 order by 1")
            .arg(n),
        QStringLiteral("select uf, aliquota_fcp from braxo_fis.classificacao_fiscal_fcp where "
                       "id_classificacao_fiscal = %1 order by 1")
            .arg(n),
    };
}

// The list, shown, on a record.
std::unique_ptr<classification::TF_Classificacao_Fiscal> lista(int id) {
    auto list = std::make_unique<classification::TF_Classificacao_Fiscal>();
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get()))
        QTest::qFail("the list never showed", __FILE__, __LINE__);
    auto *q = achar<data::Query>(list.get(), "Q_Classificacao_Fiscal");
    if (id && !q->locate(kId, id))
        QTest::qFail("record not in the list", __FILE__, __LINE__);
    return list;
}

// Appends a row to a child list of the form, as its grid leaves it pending
// until the classification is saved.
void pendente(QWidget *form, const char *list,
              const QList<std::pair<const char *, QVariant>> &values) {
    auto *q = achar<data::Query>(form, list);
    if (!q->isActive())
        q->open();
    q->append();
    for (const auto &[field, value] : values)
        q->fieldByName(QLatin1String(field)).setValue(value);
    q->post();
}

// The classification with new rows pending in its IPI and both PIS/COFINS
// lists, and a changed IPI rate, saved with the form's button.
void gravaComFilhos(Tentativa &t) {
    auto list = lista(19);
    QWidget *d = list->detalhe();
    whenModal(d, [&] {
        QApplication::setActiveWindow(d);
        typeAndLeave(achar(d, "DBNumEdit1"), QStringLiteral("7,25"));
        pendente(d, "Q_IPI_CFOP",
                 {{"CODIGO_NATUREZA_OPERACAO", 5102},
                  {"CODIGO_SITUACAO_IPI", "50"},
                  {"ALIQUOTA_IPI", 5}});
        pendente(d, "Q_CFOP_PIS_COFINS",
                 {{"CODIGO_NATUREZA_OPERACAO", 5102},
                  {"CODIGO_SITUACAO_PIS_COFINS", 1},
                  {"ALIQUOTA_PIS", 1.65},
                  {"ALIQUOTA_COFINS", 7.6}});
        pendente(d, "Q_CFOP_PIS_COFINS_FISICA",
                 {{"CODIGO_NATUREZA_OPERACAO", 5405},
                  {"CODIGO_SITUACAO_PIS_COFINS", 1},
                  {"ALIQUOTA_PIS", 1.65},
                  {"ALIQUOTA_COFINS", 7.6}});
        auto *ipi = achar<data::Query>(d, "Q_IPI_CFOP");
        auto *pj = achar<data::Query>(d, "Q_CFOP_PIS_COFINS");
        auto *pf = achar<data::Query>(d, "Q_CFOP_PIS_COFINS_FISICA");
        const int rows[] = {ipi->rowCount(), pj->rowCount(), pf->rowCount()};
        t.grava([&] { QTest::mouseClick(botao(d, "B_Grava"), Qt::LeftButton); },
                [&] {
                    return achar<ui::NumEdit>(d, "DBNumEdit1")->value() == 7.25 &&
                           ipi->rowCount() == rows[0] && pj->rowCount() == rows[1] &&
                           pf->rowCount() == rows[2] &&
                           ipi->locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5102) &&
                           pj->locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5102) &&
                           pf->locate(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), 5405);
                });
        botao(d, "B_Sair")->click();
    });
    QTest::mouseClick(botao(list.get(), "B_Altera"), Qt::LeftButton);
}

// A new row written through a child list's editor: the editor's own save.
void postaEditor(Tentativa &t, const char *button,
                 const QList<std::pair<const char *, QString>> &values) {
    auto list = lista(19);
    QWidget *d = list->detalhe();
    whenModal(d, [&] {
        QApplication::setActiveWindow(d);
        // the pages that hold the list's buttons are brought up, as a user does
        for (QWidget *w = botao(d, button); w && w != d; w = w->parentWidget())
            if (auto *tabs = w->parentWidget()
                                 ? qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget())
                                 : nullptr)
                tabs->setCurrentWidget(w);
        onNextModal(d, [&](QWidget *w) {
            for (const auto &[box, text] : values)
                typeAndLeave(achar(w, box), text);
            const auto shown = [&] {
                QStringList out;
                for (const auto &[box, text] : values)
                    out << achar<QLineEdit>(w, box)->text();
                return out;
            };
            const QStringList typed = shown();
            t.grava([&] { botao(w, "B_Grava")->click(); },
                    [&] { return w->isVisible() && shown() == typed; });
        });
        QTest::mouseClick(botao(d, button), Qt::LeftButton);
        QApplication::setActiveWindow(d);
        botao(d, "B_Sair")->click();
    });
    QTest::mouseClick(botao(list.get(), "B_Altera"), Qt::LeftButton);
}

// A classification deleted from the list.
void exclui(Tentativa &t) {
    auto list = lista(9003);
    auto *q = achar<data::Query>(list.get(), "Q_Classificacao_Fiscal");
    t.grava([&] { QTest::mouseClick(botao(list.get(), "B_Exclui"), Qt::LeftButton); },
            [&] { return q->fieldByName(kId).toInt() == 9003; });
}

// The FCP generation over a range of classifications.
void geraFcp(Tentativa &t) {
    auto list = lista(0);
    QWidget *g = list->geracaoFcp();
    whenModal(
        g,
        [&] {
            QApplication::setActiveWindow(g);
            typeAndLeave(achar(g, "dbeClassificacaoIni"), QStringLiteral("250"));
            typeAndLeave(achar(g, "dbeClassificacaoFim"), QStringLiteral("270"));
            typeAndLeave(achar(g, "dbdtUF"), QStringLiteral("RJ"));
            typeAndLeave(achar(g, "dbeAliquotaFCP"), QStringLiteral("1,5"));
            t.grava(
                [&] {
                    QTest::keyClick(achar(g, "dbeAliquotaFCP"), Qt::Key_S, Qt::ControlModifier);
                },
                [&] {
                    return g->isVisible() &&
                           achar<ui::NumEdit>(g, "dbeAliquotaFCP")->value() == 1.5 &&
                           achar<QLineEdit>(g, "dbdtUF")->text() == QStringLiteral("RJ");
                });
            if (g->isVisible())
                botao(g, "B_Sair")->click();
        },
        true);
    QTest::mouseClick(botao(list.get(), "B_FundoCombatePobreza"), Qt::LeftButton);
}

int linhaDe(data::Query *q, const char *field, const QVariant &value) {
    const int col = q->fieldByName(QLatin1String(field)).index();
    for (int r = 0; r < q->rowCount(); ++r)
        if (q->value(r, col).toString() == value.toString())
            return r;
    return -1;
}

// The CEST correction applied to the rows marked at opening; each row
// commits by itself.
void aplicaCest(Tentativa &t) {
    classification::TF_Classificacao_Fiscal_CEST dialog;
    auto *lista = achar<data::Query>(&dialog, "Q_CEST_NCM");
    whenModal(
        &dialog,
        [&] {
            QTRY_VERIFY(lista->isActive());
            t.grava([&] { QTest::mouseClick(botao(&dialog, "btnAtualizar"), Qt::LeftButton); });
            dialog.hide();
        },
        true);
    ui::runModal(&dialog);
}

QJsonObject ncmObjeto(const QString &code, const QString &description, const char *stamp) {
    QString formatted = code;
    formatted.insert(6, u'.').insert(4, u'.');
    return QJsonObject{{"ncm", code},
                       {"ncm_formatado", formatted},
                       {"descricao", description},
                       {"inicio_vigencia", "2022-04-01 00:00:00"},
                       {"fim_vigencia", "null"},
                       {"codigo_situacao_pc_fisica", "01"},
                       {"aliquota_pis_fisica", "1.65"},
                       {"aliquota_cofins_fisica", "7.6"},
                       {"data_ultima_atualizacao", QString::fromLatin1(stamp)}};
}

// A service answer of two batches: new NCMs and stored ones changed.
QString respostaServico() {
    QJsonArray first, second;
    for (int i = 0; i < 6; ++i)
        first.append(ncmObjeto(QStringLiteral("990100%1").arg(i, 2, 10, QLatin1Char('0')),
                               QStringLiteral("Produto de teste %1").arg(i),
                               "2026-01-10 08:00:00"));
    second.append(
        ncmObjeto(QStringLiteral("18063110"), QStringLiteral("Chocolate"), "2026-01-11 09:30:15"));
    second.append(ncmObjeto(QStringLiteral("17049010"), QStringLiteral("Chocolate branco"),
                            "2026-01-11 09:30:15"));
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"result", QJsonArray{first, second}}}).toJson());
}

QByteArray arquivoOficial() {
    QJsonArray items;
    for (int i = 0; i < 6; ++i)
        items.append(
            QJsonObject{{"Codigo", QStringLiteral("9902.00.%1").arg(i, 2, 10, QLatin1Char('0'))},
                        {"Descricao", QStringLiteral("-- Item %1").arg(i)},
                        {"Data_Inicio", "01/04/2022"},
                        {"Data_Fim", "31/12/9999"},
                        {"Tipo_Ato", "Res Camex"},
                        {"Numero_Ato", "272"},
                        {"Ano_Ato", "2021"}});
    return QJsonDocument(QJsonObject{{"Data_Ultima_Atualizacao_NCM", "Vigente em 03/04/2026"},
                                     {"Ato", "Resolução Gecex nº 272/2021"},
                                     {"Nomenclaturas", items}})
        .toJson();
}

// The NCM import as the list's command runs it: a failure goes to the
// error dialog.
void importa(Tentativa &t, const std::function<void(classification::ImportacaoNCM &)> &run) {
    classification::ImportacaoNCM imp;
    t.grava([&] {
        ui::guarded(nullptr, [&] {
            imp.abreNCM_WS();
            run(imp);
        });
    });
}

const QString kEstadoNcm =
    QStringLiteral("select ncm, ncm_formatado, descricao, inicio_vigencia, fim_vigencia, "
                   "codigo_situacao_pc_fisica, aliquota_pis_fisica, aliquota_cofins_fisica, "
                   "data_ultima_atualizacao from braxo_fis.ncm_ws order by 1");

// The NCM table update: page 1 includes a classification for a new NCM and
// updates the validity of another; page 2 moves a product and its
// material to a classification in force.
void atualizaNcm(Tentativa &t, int page) {
    classification::TF_Classificacao_Fiscal_Atualiza_NCM dialog;
    auto *lista1 = achar<data::Query>(&dialog, "Q_NCM_Divergente");
    auto *lista2 = achar<data::Query>(&dialog, "Q_NCM_Expirado");
    auto *paginas = achar<ui::PageControl>(&dialog, "pgnAtualizaNCM");
    whenModal(
        &dialog,
        [&] {
            QTRY_VERIFY(lista1->isActive() && lista2->isActive());
            if (page == 1) {
                auto *grid = achar<dataui::Grid>(&dialog, "grdNCMDivergente");
                formdriving::clickCheckBox(
                    grid, linhaDe(lista1, "NCM_FORMATADO", QStringLiteral("0402.21.10")),
                    "APLICAR");
                formdriving::clickCheckBox(grid, linhaDe(lista1, "ID_CLASSIFICACAO_FISCAL", 29),
                                           "APLICAR");
                t.grava([&] {
                    QVERIFY(paginas->requestPage(0));
                    QTest::mouseClick(botao(&dialog, "btnAtualizar"), Qt::LeftButton);
                });
            } else {
                QVERIFY(paginas->requestPage(1));
                auto *grid = achar<dataui::Grid>(&dialog, "grdNCMExpirado");
                const int row = linhaDe(lista2, "CODIGO", QStringLiteral("PRD0004"));
                formdriving::answerLookup(&dialog, 15);
                const QModelIndex i = grid->model()->index(
                    row, grid->findColumn(QStringLiteral("ID_CLASSIFICACAO_SUGERIDO"))->index());
                grid->scrollTo(i);
                const QRect cell = grid->visualRect(i);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  QPoint(cell.right() - 4, cell.center().y()));
                QTRY_COMPARE(
                    lista2
                        ->value(row,
                                lista2->fieldByName(QStringLiteral("ID_CLASSIFICACAO_SUGERIDO"))
                                    .index())
                        .toInt(),
                    15);
                formdriving::clickCheckBox(grid, row, "APLICAR");
                t.grava([&] {
                    QVERIFY(paginas->requestPage(1));
                    QTest::mouseClick(botao(&dialog, "btnAtualizar"), Qt::LeftButton);
                });
            }
            dialog.hide();
        },
        true);
    ui::runModal(&dialog);
}

// The filter's check of a criterion typed into the list's filter: the
// dialog stays with the criterion after a failure, and the next try
// filters the list.
void filtra(Tentativa &t) {
    auto list = lista(0);
    auto *q = achar<data::Query>(list.get(), "Q_Classificacao_Fiscal");
    const QString criterio = QStringLiteral("ALIQUOTA_IPI > 5");
    onNextModal(list.get(), [&](QWidget *w) {
        auto *memo = achar<QPlainTextEdit>(w, "MemoWhere");
        memo->setPlainText(criterio);
        t.grava([&] { QTest::mouseClick(botao(w, "B_OK"), Qt::LeftButton); },
                [&] { return w->isVisible() && memo->toPlainText() == criterio; });
    });
    QTest::mouseClick(botao(list.get(), "B_Filtro"), Qt::LeftButton);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    t.retryDone =
        q->isActive() &&
        q->rowCount() == sql::scalar(*t.e.observer, QStringLiteral("select count(*) from "
                                                                   "braxo_fis.classificacao_fiscal "
                                                                   "where aliquota_ipi > 5"))
                             .toInt();
}

const QMap<QString, Caminho> &caminhos() {
    static const QMap<QString, Caminho> all = {
        {QStringLiteral("save with pending child rows"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19), gravaComFilhos}},
        {QStringLiteral("filter's check"),
         {QStringLiteral("FISCAL"),
          Modo::Tudo,
          {QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal")},
          filtra,
          false}},
        {QStringLiteral("IPI by CFOP editor"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19),
          [](Tentativa &t) {
              postaEditor(t, "B_NovoIPI",
                          {{"dbEdtCFOP", QStringLiteral("5102")},
                           {"dbEdtSituacaoTrib", QStringLiteral("50")},
                           {"dbEdtAliquota", QStringLiteral("5")}});
          }}},
        {QStringLiteral("PIS/COFINS by CFOP editor, legal person"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19),
          [](Tentativa &t) {
              postaEditor(t, "BInserirPisCofinsCfop",
                          {{"dbEdtCFOP", QStringLiteral("5102")},
                           {"dbEdtSituacaoTrib", QStringLiteral("1")},
                           {"dbEdtAliquota", QStringLiteral("1,65")}});
          }}},
        {QStringLiteral("PIS/COFINS by CFOP editor, natural person"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19),
          [](Tentativa &t) {
              postaEditor(t, "btnIncluirCfopFisica",
                          {{"dbEdtCFOP", QStringLiteral("5405")},
                           {"dbEdtSituacaoTrib", QStringLiteral("1")},
                           {"dbEdtAliquota", QStringLiteral("1,65")}});
          }}},
        {QStringLiteral("FCP editor"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19),
          [](Tentativa &t) {
              postaEditor(
                  t, "btnIncluirFundoCombatePobreza",
                  {{"dbdtUF", QStringLiteral("SP")}, {"dbeAliquotaFCP", QStringLiteral("2")}});
          }}},
        {QStringLiteral("delete a classification"),
         {QStringLiteral("ADMIN"), Modo::Tudo, estadoClassificacao(9003), exclui}},
        {QStringLiteral("CEST correction"),
         {QStringLiteral("FISCAL"),
          Modo::PorLinha,
          {QStringLiteral("select id_classificacao_fiscal, codigo_cest from "
                          "braxo_fis.classificacao_fiscal order by 1")},
          aplicaCest}},
        {QStringLiteral("NCM import, service answer"),
         {QStringLiteral("ADMIN"),
          Modo::PorLinha,
          {kEstadoNcm},
          [](Tentativa &t) {
              importa(
                  t, [](classification::ImportacaoNCM &imp) { imp.importaNCM(respostaServico()); });
          }}},
        {QStringLiteral("NCM import, official file"),
         {QStringLiteral("ADMIN"),
          Modo::PorLinha,
          {kEstadoNcm},
          [](Tentativa &t) {
              importa(t, [](classification::ImportacaoNCM &imp) {
                  imp.importaArquivoOficial(arquivoOficial());
              });
          }}},
        {QStringLiteral("NCM update, classifications"),
         {QStringLiteral("ADMIN"),
          Modo::PorLinha,
          {QStringLiteral("select codigo_ncm, descricao, inicio_vigencia, fim_vigencia from "
                          "braxo_fis.classificacao_fiscal where codigo_ncm = '0402.21.10'"),
           QStringLiteral("select id_classificacao_fiscal, fim_vigencia from "
                          "braxo_fis.classificacao_fiscal where id_classificacao_fiscal = 29")},
          [](Tentativa &t) { atualizaNcm(t, 1); }}},
        {QStringLiteral("NCM update, materials and products"),
         {QStringLiteral("ADMIN"),
          Modo::PorLinha,
          {QStringLiteral("select codigo_produto, id_classificacao_fiscal from braxo_ven.produto "
                          "where codigo_produto = 'PRD0004'"),
           QStringLiteral("select m.codigo_material, m.id_classificacao_fiscal from "
                          "braxo_mat.material m join braxo_ven.produto p on p.codigo_material = "
                          "m.codigo_material where p.codigo_produto = 'PRD0004'")},
          [](Tentativa &t) { atualizaNcm(t, 2); }}},
        {QStringLiteral("FCP generation"),
         {QStringLiteral("FISCAL"),
          Modo::Tudo,
          {QStringLiteral("select id_classificacao_fiscal, uf, aliquota_fcp from "
                          "braxo_fis.classificacao_fiscal_fcp order by 1, 2")},
          geraFcp}},
    };
    return all;
}

// Each key's row after the fault is its row before or its row written.
bool cadaLinhaVelhaOuNova(const QStringList &before, const QStringList &whole,
                          const QStringList &after) {
    auto byKey = [](const QStringList &rows) {
        QMap<QString, QString> m;
        for (const QString &r : rows)
            m.insert(r.section(u'|', 0, 0), r);
        return m;
    };
    const auto b = byKey(before), w = byKey(whole), a = byKey(after);
    QStringList keys = b.keys() + w.keys() + a.keys();
    for (const QString &k : keys)
        if (a.value(k) != b.value(k) && a.value(k) != w.value(k))
            return false;
    return true;
}

// ---- killed in the middle -------------------------------------------------------------

// The real NCM list as the service answers it (batches of 1,000).
QByteArray respostaListaReal() {
    QFile csv(qEnvironmentVariable("FISCAL_SHARED_DATA") + QStringLiteral("/ncm.csv"));
    if (!csv.open(QIODevice::ReadOnly))
        return {};
    csv.readLine();
    QJsonArray batches, batch;
    QSet<QString> seen;
    while (!csv.atEnd()) {
        const QString line = QString::fromUtf8(csv.readLine()).trimmed();
        // code,formatted,ex_tipi,"description",...
        QStringList fields;
        QString field;
        bool quoted = false;
        for (QChar c : line) {
            if (c == u'"')
                quoted = !quoted;
            else if (c == u',' && !quoted) {
                fields << field;
                field.clear();
            } else
                field += c;
        }
        fields << field;
        if (fields.size() < 4 || !fields[2].isEmpty() || seen.contains(fields[0]))
            continue;
        seen.insert(fields[0]);
        QJsonObject o = ncmObjeto(fields[0], fields[3], "2026-01-10 08:00:00");
        o[QStringLiteral("ncm_formatado")] = fields[1];
        batch.append(o);
        if (batch.size() == 1000) {
            batches.append(batch);
            batch = {};
        }
    }
    if (!batch.isEmpty())
        batches.append(batch);
    return QJsonDocument(QJsonObject{{"result", batches}}).toJson(QJsonDocument::Compact);
}

// The import of the service's answer, as the list's "NCM" command runs it.
void importaDoServico(Tentativa &t) {
    classification::ImportacaoNCM imp;
    t.grava([&] {
        ui::guarded(nullptr, [&] {
            QString body, status;
            classification::consultaServicoNCM(body, status);
            if (status != QLatin1String("OK"))
                throw data::Error(status);
            imp.abreNCM_WS();
            imp.importaNCM(body);
        });
    });
}

struct Morte {
    QString login;
    Modo modo;
    QStringList estado;
    std::function<void(Tentativa &)> opera;
};

const QMap<QString, Morte> &mortais() {
    static const QMap<QString, Morte> all = {
        {QStringLiteral("save with pending child rows"),
         {QStringLiteral("FISCAL"), Modo::Tudo, estadoClassificacao(19), gravaComFilhos}},
        {QStringLiteral("NCM import of the real list"),
         {QStringLiteral("ADMIN"), Modo::Tudo, {kEstadoNcm}, importaDoServico}},
        {QStringLiteral("FCP generation"),
         {QStringLiteral("FISCAL"),
          Modo::Tudo,
          {QStringLiteral("select id_classificacao_fiscal, uf, aliquota_fcp from "
                          "braxo_fis.classificacao_fiscal_fcp order by 1, 2")},
          geraFcp}},
        {QStringLiteral("NCM import, service answer"),
         {QStringLiteral("ADMIN"),
          Modo::Tudo,
          {kEstadoNcm},
          [](Tentativa &t) {
              importa(
                  t, [](classification::ImportacaoNCM &imp) { imp.importaNCM(respostaServico()); });
          }}},
        {QStringLiteral("CEST correction"),
         {QStringLiteral("FISCAL"),
          Modo::PorLinha,
          {QStringLiteral("select id_classificacao_fiscal, codigo_cest from "
                          "braxo_fis.classificacao_fiscal order by 1")},
          aplicaCest}},
        {QStringLiteral("CEST correction of 5,000 rows"),
         {QStringLiteral("FISCAL"),
          Modo::PorLinha,
          {QStringLiteral("select id_classificacao_fiscal, codigo_cest from "
                          "braxo_fis.classificacao_fiscal order by 1")},
          aplicaCest}},
    };
    return all;
}

// The child process: runs one path on a database, killed at statement `at`
// (0: never, -1: at the commit); prints how many statements it ran.
int filho(const QString &path, const QString &file, int at) {
    module::loadHooks().createLookups = &framework::createLookupDialogs;
    module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
    auto routines = hostdb::makeRoutines();
    sql::setDefaultRoutines(routines);
    Respostas respostas;
    const Morte &m = mortais()[path];
    Execucao e(file, routines, m.login, respostas);
    Tentativa t(e);
    t.fault = at == 0 ? sql::Fault::None : sql::Fault::Kill;
    t.at = std::max(at, 0);
    t.onCommit = at < 0;
    t.estado = m.estado;
    m.opera(t);
    std::printf("statements %d\n", t.statements);
    for (const QString &message : e.mensagens())
        std::printf("message %s\n", qPrintable(QString(message).replace(u'\n', u' ')));
    std::fflush(stdout);
    return t.ran && e.handled.isEmpty() && respostas.errors.isEmpty() ? 0 : 2;
}

// What SQLite itself says of a database file.
QString integridade(const QString &file) {
    sqlite3 *db = nullptr;
    QString out;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("cannot open");
    }
    for (const char *check : {"PRAGMA integrity_check", "PRAGMA foreign_key_check"}) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, check, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) +
                   u';';
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

int totalRuns = 0;
int totalFaults = 0;
int totalKills = 0;

} // namespace

class TestFalhas : public QObject {
    Q_OBJECT

    std::unique_ptr<Modelo> modelo_;
    std::unique_ptr<Execucao> last_; // kept until the next run's hand-over
    Respostas respostas_;

    std::unique_ptr<Tentativa> roda(const Caminho &c, sql::Fault fault, int at, bool onCommit) {
        auto e = std::make_unique<Execucao>(*modelo_, c.login, respostas_);
        last_ = std::move(e);
        auto t = std::make_unique<Tentativa>(*last_);
        t->fault = fault;
        t->at = at;
        t->onCommit = onCommit;
        t->estado = c.estado;
        c.opera(*t);
        ++totalRuns;
        return t;
    }

    // Runs the child on file; its exit, what it printed.
    std::pair<QProcess::ExitStatus, QString> filhoEm(const QString &path, const QString &file,
                                                     int at, const QString &settings) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRAXO_SETTINGS_FILE"), settings);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--filho"), path, file, QString::number(at)});
        if (!child.waitForFinished(120000))
            child.kill();
        return {child.exitStatus(), QString::fromUtf8(child.readAllStandardOutput()) +
                                        QString::fromUtf8(child.readAllStandardError())};
    }

private slots:
    // Each path is killed (SIGKILL) 20 times at a statement drawn at
    // random (and at its commit): the file passes SQLite's integrity and
    // foreign-key checks and holds the path's write whole or not at all.
    void mortes_data() {
        QTest::addColumn<QString>("caminho");
        for (const char *name : {"save with pending child rows", "NCM import of the real list",
                                 "CEST correction of 5,000 rows"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void mortes() {
        QFETCH(QString, caminho);
        const Morte &m = mortais()[caminho];
        Modelo modelo;
        const QString settings = modelo.dir() + QStringLiteral("/filho.ini");
        {
            QSettings ini(settings, QSettings::IniFormat);
            ini.setValue(QStringLiteral("database/synchronous"), QStringLiteral("NORMAL"));
            ini.setValue(QLatin1String(classification::ServicoFiscalConfig::kUserKey),
                         QStringLiteral("QuintrelDesktopApplication"));
            ini.setValue(QLatin1String(classification::ServicoFiscalConfig::kPasswordKey),
                         QStringLiteral("SENHADOSERVICO0123456789ABCDE"));
        }
        std::unique_ptr<QProcess> service;
        if (caminho.startsWith(QLatin1String("NCM"))) {
            const QString answer = modelo.dir() + QStringLiteral("/resposta.json");
            const QByteArray body = respostaListaReal();
            QVERIFY2(body.size() > 1000000, "no real NCM list (FISCAL_SHARED_DATA)");
            QFile f(answer);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(body);
            f.close();
            const QString serviceIni = modelo.dir() + QStringLiteral("/servico.ini");
            {
                QSettings ini(serviceIni, QSettings::IniFormat);
                ini.setValue(QStringLiteral("service/user"),
                             QStringLiteral("QuintrelDesktopApplication"));
                ini.setValue(QStringLiteral("service/password"),
                             QStringLiteral("SENHADOSERVICO0123456789ABCDE"));
            }
            service = std::make_unique<QProcess>();
            service->start(qEnvironmentVariable("FISCAL_BIN") + QStringLiteral("/fiscal-service"),
                           {QStringLiteral("--port"), QStringLiteral("0"),
                            QStringLiteral("--answer"), answer, QStringLiteral("--settings"),
                            serviceIni});
            QVERIFY(service->waitForStarted());
            QVERIFY(service->waitForReadyRead(10000));
            const QString line = QString::fromUtf8(service->readLine()).trimmed();
            QVERIFY2(line.startsWith(QLatin1String("fiscal-service: http://127.0.0.1:")),
                     qPrintable(line));
            modelo.prepara({QStringLiteral("update braxo.config_braxo set "
                                           "url_base_webservice_fiscal = '%1'")
                                .arg(line.section(u' ', 1))});
        }
        if (caminho.startsWith(QLatin1String("CEST"))) {
            // 5,000 classifications whose CEST is not permitted for their NCM
            auto s =
                hostdb::openHostSession(modelo.file(), modelo.routines, QStringLiteral("ADMIN"));
            s->begin();
            auto ins = s->prepare(QStringLiteral(
                "insert into braxo_fis.classificacao_fiscal (id_classificacao_fiscal, "
                "codigo_classificacao, descricao, codigo_ncm, codigo_cest) select :id, :id, "
                "descricao || ' ' || :id, codigo_ncm, codigo_cest from "
                "braxo_fis.classificacao_fiscal where id_classificacao_fiscal = 3"));
            for (int i = 0; i < 5000; ++i) {
                ins->reset();
                ins->bind(QStringLiteral("id"), 200000 + i);
                ins->execute();
            }
            s->commit();
        }
        auto estado = [&](const QString &file) {
            auto s = hostdb::openHostSession(file, modelo.routines, QStringLiteral("ADMIN"));
            QStringList out;
            for (const QString &q : m.estado)
                out << linhas(*s, q);
            return out;
        };

        // once to its end: how many statements, and the whole write
        const QString cleanFile = modelo.copia();
        const QStringList before = estado(cleanFile);
        const auto [cleanExit, cleanOut] = filhoEm(caminho, cleanFile, 0, settings);
        QVERIFY2(cleanExit == QProcess::NormalExit &&
                     cleanOut.contains(QLatin1String("statements")),
                 qPrintable(cleanOut));
        const int statements =
            cleanOut.section(QStringLiteral("statements "), 1).section(u'\n', 0, 0).toInt();
        QVERIFY(statements > 0);
        const QStringList whole = estado(cleanFile);
        QVERIFY(whole != before);

        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int kills = 0;
        for (int i = 0; i < 20; ++i) {
            // every fifth at the commit, where the path commits through the session
            const int at = i % 5 == 4 && m.modo == Modo::Tudo
                               ? -1
                               : 1 + int(random.bounded(quint32(statements)));
            const QString where = QStringLiteral("%1, kill %2 at %3 (seed %4)")
                                      .arg(caminho)
                                      .arg(i)
                                      .arg(at < 0 ? QStringLiteral("commit") : QString::number(at))
                                      .arg(seed);
            const QString file = modelo.copia();
            const auto [exit, out] = filhoEm(caminho, file, at, settings);
            QVERIFY2(exit == QProcess::CrashExit, qPrintable(where + QStringLiteral(": ") + out));
            ++kills;
            QCOMPARE(integridade(file), QStringLiteral("ok;"));
            const QStringList after = estado(file);
            if (m.modo == Modo::Tudo)
                QVERIFY2(after == before || after == whole,
                         qPrintable(where + QStringLiteral(": half written")));
            else
                QVERIFY2(cadaLinhaVelhaOuNova(before, whole, after),
                         qPrintable(where + QStringLiteral(": a row half written")));
            QFile::remove(file);
        }
        totalKills += kills;
        if (service) {
            service->kill();
            service->waitForFinished();
        }
    }

    // Two sessions (two processes) run tools on one database at once: they
    // take turns on the write lock, and the file ends as when they run one
    // after the other, without a duplicate or a lost row; a session that
    // had to give up says so in Portuguese.
    void simultaneas_data() {
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("segundo");
        QTest::newRow("two FCP generations") << "FCP generation"
                                             << "FCP generation";
        QTest::newRow("two NCM imports") << "NCM import, service answer"
                                         << "NCM import, service answer";
        QTest::newRow("CEST correction beside a save") << "CEST correction"
                                                       << "save with pending child rows";
    }

    void simultaneas() {
        QFETCH(QString, primeiro);
        QFETCH(QString, segundo);
        const QString settings = modelo_->dir() + QStringLiteral("/simultaneas.ini");
        QSettings(settings, QSettings::IniFormat)
            .setValue(QStringLiteral("database/synchronous"), QStringLiteral("NORMAL"));
        const QStringList queries = mortais()[primeiro].estado + mortais()[segundo].estado;
        auto estado = [&](const QString &file) {
            auto s = hostdb::openHostSession(file, modelo_->routines, QStringLiteral("ADMIN"));
            QStringList out;
            for (const QString &q : queries)
                out << linhas(*s, q);
            return out;
        };
        // one after the other
        const QString sequential = modelo_->copia();
        QCOMPARE(filhoEm(primeiro, sequential, 0, settings).first, QProcess::NormalExit);
        QCOMPARE(filhoEm(segundo, sequential, 0, settings).first, QProcess::NormalExit);
        const QStringList expected = estado(sequential);
        // at once, a few times (the order they meet the lock in varies)
        for (int round = 0; round < 3; ++round) {
            const QString file = modelo_->copia();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("BRAXO_SETTINGS_FILE"), settings);
            QProcess a, b;
            for (auto [child, path] : {std::pair{&a, primeiro}, std::pair{&b, segundo}}) {
                child->setProcessEnvironment(env);
                child->start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--filho"), path, file, QStringLiteral("0")});
            }
            QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
            for (QProcess *child : {&a, &b}) {
                const QString out = QString::fromUtf8(child->readAllStandardOutput());
                QVERIFY2(child->exitStatus() == QProcess::NormalExit, qPrintable(out));
                // a session that gave up names the cause; none fails otherwise
                for (const QString &line : out.split(u'\n'))
                    if (line.startsWith(QLatin1String("message ")))
                        QVERIFY2(line.contains(QLatin1String("em uso por outro usuário")),
                                 qPrintable(out));
            }
            QCOMPARE(integridade(file), QStringLiteral("ok;"));
            const QStringList got = estado(file);
            QVERIFY2(got == expected, qPrintable(got.join(u'\n')));
        }
    }

    void initTestCase() {
        modelo_ = std::make_unique<Modelo>();
        // the NCM update reads the stored list, without the service
        modelo_->prepara(
            {QStringLiteral("update braxo.config_braxo set url_base_webservice_fiscal = null")});
        modelo_->prepara({QStringLiteral(
            "insert into braxo_fis.classificacao_fiscal (id_classificacao_fiscal, descricao, "
            "codigo_ncm) values (9003, 'Pastilha', '1704.90.90')")});
        module::loadHooks().createLookups = &framework::createLookupDialogs;
        module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
    }

    void cleanupTestCase() {
        qInfo("write paths x faults: %d runs, %d faults struck; %d kills", totalRuns, totalFaults,
              totalKills);
    }

    void caminho_data() {
        QTest::addColumn<QString>("nome");
        for (const QString &name : caminhos().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    void caminho() {
        QFETCH(QString, nome);
        const Caminho &c = caminhos()[nome];
        // Without a fault: how many statements, and what the whole write is.
        const auto clean = roda(c, sql::Fault::None, 0, false);
        QVERIFY(clean->ran);
        QVERIFY2(clean->messages.isEmpty() && clean->e.respostas.errors.isEmpty() &&
                     clean->e.handled.isEmpty(),
                 qPrintable((clean->e.respostas.errors + clean->e.handled).join(u'\n')));
        const QStringList before = clean->before;
        const QStringList whole = clean->afterFault;
        QVERIFY2(whole != before || !c.escreve,
                 qPrintable(QStringLiteral("the write changed nothing (%1 statements; asked %2)")
                                .arg(clean->statements)
                                .arg(clean->e.respostas.questions.join(u'/'))));
        QVERIFY(clean->statements > 0);

        struct Caso {
            sql::Fault fault;
            int at;
            bool onCommit;
        };
        QList<Caso> casos;
        for (int at = 1; at <= clean->statements; ++at)
            casos << Caso{kFaults[(at - 1) % std::size(kFaults)], at, false};
        for (sql::Fault f : kFaults)
            casos << Caso{f, 0, true};

        for (const Caso &k : casos) {
            const QString where = QStringLiteral("%1 at %2")
                                      .arg(QLatin1String(codigo(k.fault)),
                                           k.onCommit ? QStringLiteral("commit")
                                                      : QStringLiteral("statement %1").arg(k.at));
            if (qEnvironmentVariableIsSet("FALHAS_TRACE"))
                qInfo("%s", qPrintable(where));
            const auto t = roda(c, k.fault, k.at, k.onCommit);
            QVERIFY2(t->ran, qPrintable(where));
            QCOMPARE(t->before, before);
            if (!t->fired) {
                // a commit fault where the write commits by its own statement
                QVERIFY2(k.onCommit,
                         qPrintable(where + QStringLiteral(": the fault never struck")));
                continue;
            }
            ++totalFaults;
            if (c.modo == Modo::Tudo)
                QVERIFY2(t->afterFault == before || t->afterFault == whole,
                         qPrintable(where + QStringLiteral(": half written:\n") +
                                    t->afterFault.join(u'\n')));
            else
                QVERIFY2(cadaLinhaVelhaOuNova(before, whole, t->afterFault),
                         qPrintable(where + QStringLiteral(": a row half written")));
            QVERIFY2(!t->inTransactionAfter, qPrintable(where + QStringLiteral(": left open")));
            QVERIFY2(t->typedKept, qPrintable(where + QStringLiteral(": typed values lost")));
            const QString told = t->messages.join(u'\n');
            QVERIFY2(told.contains(causa(k.fault)),
                     qPrintable(where + QStringLiteral(": told \"") + told + QStringLiteral("\"")));
            QVERIFY2(t->retryDone, qPrintable(where + QStringLiteral(": the next try failed")));
            QVERIFY2(t->afterRetry == whole,
                     qPrintable(where + QStringLiteral(": the next try wrote\n") +
                                t->afterRetry.join(u'\n')));
        }
    }
};

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--filho") == 0)
        return filho(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                     std::atoi(argv[4]));
    TestFalhas test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_falhas.moc"
