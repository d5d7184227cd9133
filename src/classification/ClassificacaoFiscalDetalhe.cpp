/*
 * Runs the detail form of one fiscal classification: its IPI situation and type of taxation, the
 * general PIS/COFINS rules for two kinds of buyer, the CEST lookup and six lists of child rows.
 * The constructor builds the child queries first, because the data binding and the row editors
 * both take their data sources. FormShow() then opens the lists with the current record's id and
 * works out which controls are enabled. List buttons and menus lead to small helpers that may save
 * the parent record and then hand the child query to its editor. Posting a row runs the query
 * hooks, which fill in keys and derived values and look for duplicates before cached rows are
 * written.
 */
#include "ClassificacaoFiscalDetalhe.h"

#include "ClassificacaoFiscalDetalheCliente.h"
#include "ClassificacaoFiscalDetalheFCP.h"
#include "ClassificacaoFiscalDetalheIPICFOP.h"
#include "ClassificacaoFiscalDetalhePISCOFINSCFOP.h"
#include "DetalheSql.h"
#include "PisCofinsRegra.h"
#include "Recusas.h"
#include "ui_ClassificacaoFiscalDetalhe.h"

#include <framework/CodeField.h>
#include <framework/EntryGrid2.h>
#include <framework/Lookups.h>
#include <framework/PesquisaGlobal2.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Database.h>
#include <data/Query.h>
#include <data/Transaction.h>
#include <data/UpdateSql.h>
#include <dataui/DBNumEdit.h>
#include <dataui/DataControls.h>
#include <dataui/Grid.h>
#include <ui/ExitChecks.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/KeyHandling.h>
#include <ui/LocalMenu.h>
#include <ui/PageControl.h>
#include <ui/Prompts.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>

namespace classification {

namespace {

// The same name serves as the parent's key field, as the child rows' link to it and as the
// parameter of the child selects, so openChildLists() and the insert hooks can treat the lists
// alike.
const QString kId = QStringLiteral("ID_CLASSIFICACAO_FISCAL");

// ---- the child lists ------------------------------------------------------------

const char *kIpiCfopInsert = R"(INSERT /*PRG #1501*/ INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP
  (ID_CLASSIFICACAO_FISCAL_CFOP, ID_CLASSIFICACAO_FISCAL, CODIGO_NATUREZA_OPERACAO,
   TIPO_TRIBUTACAO_IPI, ALIQUOTA_IPI, OBSERVACAO, CODIGO_SITUACAO_IPI)
VALUES
  (:ID_CLASSIFICACAO_FISCAL_CFOP, :ID_CLASSIFICACAO_FISCAL, :CODIGO_NATUREZA_OPERACAO,
   :TIPO_TRIBUTACAO_IPI, :ALIQUOTA_IPI, :OBSERVACAO, :CODIGO_SITUACAO_IPI))";

// The link to the classification is not in the set list, so changing a variation cannot move it to
// another classification. The row is found by its OLD_ key.
const char *kIpiCfopModify = R"(UPDATE /*PRG #1501*/ BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP SET
  CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO,
  TIPO_TRIBUTACAO_IPI = :TIPO_TRIBUTACAO_IPI,
  ALIQUOTA_IPI = :ALIQUOTA_IPI,
  OBSERVACAO = :OBSERVACAO,
  CODIGO_SITUACAO_IPI = :CODIGO_SITUACAO_IPI
where ID_CLASSIFICACAO_FISCAL_CFOP = :OLD_ID_CLASSIFICACAO_FISCAL_CFOP)";

const char *kIpiCfopDelete = R"(DELETE /*PRG #1501*/ FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP
where ID_CLASSIFICACAO_FISCAL_CFOP = :OLD_ID_CLASSIFICACAO_FISCAL_CFOP)";

// The row's own key is excluded, so posting a changed row does not find itself. A new row already
// has its key from Q_IPI_CFOPAfterInsert(), so one statement serves both cases: row 7 with CFOP
// 5101 matches only if some other row of the classification also has 5101.
const char *kIpiCfopDuplicate = R"(select /*PRG #1501*/ 1
  from BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP
 where codigo_natureza_operacao = :codigo_natureza_operacao
   and id_classificacao_fiscal = :id_classificacao_fiscal
   and ID_CLASSIFICACAO_FISCAL_CFOP <> :ID_CLASSIFICACAO_FISCAL_CFOP)";

// Relies on the key drawn in the after-insert hook of Q_ClientePisCofins, so a new row and a
// changed row can both be compared with the others by this statement.
const char *kClienteDuplicate = R"(select /*PRG #1501*/ 1
  from braxo_fis.classificacao_fiscal_cliente
 where id_classificacao_fiscal = :id_classificacao_fiscal
   and codigo_cliente = :codigo_cliente
   and id_cf_cliente <> :id_cf_cliente)";

// A suspension row is just the pair of client and classification. It is added or deleted but never
// changed, so this list has no update statement and updateObject() gets a null in that place.
const char *kSuspensaoInsert = R"(INSERT /*PRG #1501*/ INTO BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI
  (id_classificacao_fis_sem_ipi, CODIGO_CLIENTE, ID_CLASSIFICACAO_FISCAL)
VALUES
  (:id_classificacao_fis_sem_ipi, :CODIGO_CLIENTE, :ID_CLASSIFICACAO_FISCAL))";

const char *kSuspensaoDelete = R"(DELETE /*PRG #1501*/ FROM BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI
where id_classificacao_fis_sem_ipi = :OLD_id_classificacao_fis_sem_ipi)";

// The PIS/COFINS variations per CFOP; the natural-person list reads the twin
// table with its own key.
QString pisCofinsCfopSql(const QString &table, const QString &key) {
    // The table name goes into the first placeholder and the key column into the second; both are
    // replaced in a single pass.
    return QString::fromUtf8(kPisCofinsCfopSql).arg(table, key);
}

// Builds the three write statements for one of the twin tables. The key name is used as column
// name and as bind parameter at once, so it must also be the field name in the query:
// ID_CLASSIFICACAO_PC gives the column, the parameter :ID_CLASSIFICACAO_PC and, for finding the
// row, :OLD_ID_CLASSIFICACAO_PC.
void setPisCofinsCfopUpdates(data::UpdateSql &upd, const QString &table, const QString &key) {
    upd.setInsertSql(QStringLiteral(R"(insert /*PRG #1501*/ into braxo_fis.%1
  (%2, id_classificacao_fiscal, codigo_natureza_operacao, codigo_situacao_pis_cofins,
   aliquota_pis, aliquota_cofins, id_natureza_receita_pis_cofins, id_observacao_pis_cofins)
values
  (:%2, :id_classificacao_fiscal, :codigo_natureza_operacao, :codigo_situacao_pis_cofins,
   :aliquota_pis, :aliquota_cofins, :id_natureza_receita_pis_cofins, :id_observacao_pis_cofins))")
                         .arg(table, key)
                         .split(u'\n'));
    // Neither the key nor the classification is written back, so a change keeps the row's identity
    // and its parent.
    upd.setModifySql(QStringLiteral(R"(update /*PRG #1501*/ braxo_fis.%1 set
  codigo_natureza_operacao = :codigo_natureza_operacao,
  codigo_situacao_pis_cofins = :codigo_situacao_pis_cofins,
  aliquota_pis = :aliquota_pis,
  aliquota_cofins = :aliquota_cofins,
  id_natureza_receita_pis_cofins = :id_natureza_receita_pis_cofins,
  id_observacao_pis_cofins = :id_observacao_pis_cofins
where %2 = :OLD_%2)")
                         .arg(table, key)
                         .split(u'\n'));
    upd.setDeleteSql(QStringLiteral(R"(delete /*PRG #1501*/ from braxo_fis.%1
where %2 = :OLD_%2)")
                         .arg(table, key)
                         .split(u'\n'));
}

const char *kClientePisCofinsInsert =
    R"(insert /*PRG #1501*/ into braxo_fis.classificacao_fiscal_cliente
  (id_cf_cliente, id_classificacao_fiscal, codigo_cliente, codigo_situacao_pis_cofins,
   aliquota_pis, aliquota_cofins, id_natureza_receita_pis_cofins, id_observacao_pis_cofins)
values
  (:id_cf_cliente, :id_classificacao_fiscal, :codigo_cliente, :codigo_situacao_pis_cofins,
   :aliquota_pis, :aliquota_cofins, :id_natureza_receita_pis_cofins, :id_observacao_pis_cofins))";

// Unlike the other update statements here, this one also writes the key and the classification id
// from the row's fields, so code that touches those two fields on an existing row would change
// them in the table. The row is still found by its old key.
const char *kClientePisCofinsModify =
    R"(update /*PRG #1501*/ braxo_fis.classificacao_fiscal_cliente set
  id_cf_cliente = :id_cf_cliente,
  id_classificacao_fiscal = :id_classificacao_fiscal,
  codigo_cliente = :codigo_cliente,
  codigo_situacao_pis_cofins = :codigo_situacao_pis_cofins,
  aliquota_pis = :aliquota_pis,
  aliquota_cofins = :aliquota_cofins,
  id_natureza_receita_pis_cofins = :id_natureza_receita_pis_cofins,
  id_observacao_pis_cofins = :id_observacao_pis_cofins
where id_cf_cliente = :OLD_id_cf_cliente)";

const char *kClientePisCofinsDelete =
    R"(delete /*PRG #1501*/ from braxo_fis.classificacao_fiscal_cliente
where id_cf_cliente = :OLD_id_cf_cliente)";

const char *kFcpInsert = R"(insert /*PRG #1501*/ into BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP
  (ID_CLASSIFICACAO_FISCAL_FCP, ID_CLASSIFICACAO_FISCAL, UF, ALIQUOTA_FCP, ALIQUOTA_ICMS)
values
  (:ID_CLASSIFICACAO_FISCAL_FCP, :ID_CLASSIFICACAO_FISCAL, :UF, :ALIQUOTA_FCP, :ALIQUOTA_ICMS))";

const char *kFcpModify = R"(update /*PRG #1501*/ BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP set
  UF = :UF,
  ALIQUOTA_FCP = :ALIQUOTA_FCP,
  ALIQUOTA_ICMS = :ALIQUOTA_ICMS
where ID_CLASSIFICACAO_FISCAL_FCP = :OLD_ID_CLASSIFICACAO_FISCAL_FCP)";

// This statement does not exclude the row being posted. Q_FundoCombatePobrezaBeforePost() appends
// that condition as a further line when the row already exists.
const char *kFcpDuplicate = R"(select 1 from braxo_fis.classificacao_fiscal_fcp
where id_classificacao_fiscal = :id_classificacao_fiscal
  and Uf = :Uf)";

const char *kFcpDelete = R"(delete /*PRG #1501*/ from BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP
where ID_CLASSIFICACAO_FISCAL_FCP = :OLD_ID_CLASSIFICACAO_FISCAL_FCP)";

// A fixed choice of units without a table behind it. Oracle treats '' as null, so the first row is
// the empty choice.
const char *kUtribSql = R"(SELECT /*PRG #1501*/ '' UNIDADE FROM DUAL UNION ALL
SELECT 'KG' FROM DUAL UNION ALL
SELECT '1000UN' FROM DUAL UNION ALL
SELECT 'PARES' FROM DUAL UNION ALL
SELECT 'M2' FROM DUAL UNION ALL
SELECT 'M3' FROM DUAL UNION ALL
SELECT 'QUILAT' FROM DUAL UNION ALL
SELECT 'DUZIA' FROM DUAL UNION ALL
SELECT 'TON' FROM DUAL UNION ALL
SELECT 'G' FROM DUAL)";

// ---- the IPI situation ------------------------------------------------------------

const char *kSituacaoIpiSql =
    R"(SELECT /*PRG #1501*/ codigo_tipo_tributacao, descricao, tributado_aliquota_zero
  FROM BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI
 WHERE codigo_situacao_ipi = :codigo_situacao)";

// The quoted alias in the order clause must match the one in the select list exactly, accent and
// case included.
const char *kSituacaoIpiLookup =
    R"(SELECT /*PRG #7424*/ CODIGO_SITUACAO_IPI "Código", DESCRICAO "Descrição"
  FROM BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI
 ORDER BY "Código")";

// Leaves out the clients already suspended for this classification. The suspension list has no
// duplicate check when a row is posted, so this condition is what keeps a client from being
// offered twice. The placeholder receives the id as a plain number.
const char *kClientesLookup =
    R"(SELECT /*PRG #7424*/ CODIGO_CLIENTE "Código", RAZAO_SOCIAL "Razão Social"
  FROM BRAXO_FIN.CLIENTE C
 WHERE NOT EXISTS (SELECT 1
                     FROM BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI S
                    WHERE S.CODIGO_CLIENTE = C.CODIGO_CLIENTE
                      AND S.ID_CLASSIFICACAO_FISCAL = %1)
 ORDER BY CODIGO_CLIENTE)";

// ---- the CEST lookup: the CESTs permitted for the record's NCM ----------------------------

// A text as an SQL text literal: single quotes around it, any inside doubled.
QString quotedLiteral(const QString &text) {
    QString quoted = text;
    // The inner quotes have to be doubled before the outer ones are added, or the outer ones would
    // be doubled too: AB'1 becomes 'AB''1'.
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// A cached child list with its update object and data source.
data::Query *childQuery(QObject *owner, const char *name, const QString &sql,
                        data::UpdateSql *upd) {
    auto *q = new data::Query(module::kDataBase, owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setSqlText(sql);
    // With cached updates, post() changes only the rows in memory; applyUpdates() sends them to
    // the database through the update object. Handlers can therefore drop a failed change with
    // cancelUpdates().
    q->setCachedUpdates(true);
    q->setUpdateObject(upd);
    return q;
}

data::UpdateSql *updateObject(QObject *owner, const char *name, const char *insert,
                              const char *modify, const char *remove) {
    auto *u = new data::UpdateSql(owner);
    u->setObjectName(QString::fromLatin1(name));
    // A null statement is left unset, for a list that does not allow that operation; the
    // suspension list passes null for the update.
    if (insert)
        u->setInsertSql(QString::fromUtf8(insert).split(u'\n'));
    if (modify)
        u->setModifySql(QString::fromUtf8(modify).split(u'\n'));
    if (remove)
        u->setDeleteSql(QString::fromUtf8(remove).split(u'\n'));
    return u;
}

data::DataSource *dataSource(data::Query *q, const char *name) {
    // The data source gets the query's parent as its own, so both belong to the form and go away
    // with it.
    auto *ds = new data::DataSource(q, q->parent());
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}

// Puts a check box on the upper border of a group box, as its title: the
// group gets a blank title as wide as the box, which the style keeps clear
// of the frame line, and the box sits over it.
void placeOnGroupBorder(QCheckBox *box, QGroupBox *group) {
    // The box must become a child of the group first, since the position worked out below is in
    // the group's coordinates.
    box->setParent(group);
    box->adjustSize();
    // At least 1, because the width of a blank is the divisor in the next step.
    const int space = qMax(1, group->fontMetrics().horizontalAdvance(u' '));
    // The division rounds down, so one more blank is added to cover the rest: a box 102 pixels
    // wide with blanks of 4 pixels gives 25 + 1 = 26 blanks, or 104 pixels.
    group->setTitle(QString(box->sizeHint().width() / space + 1, u' '));
    // The style is asked where it would draw this title, instead of assuming an offset, because
    // the position of a group box title differs between styles.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = group->alignment();
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // Centres the box on the title line: with the centre of the title at y = 12 and a box 16
    // pixels high, its top goes to y = 4.
    box->move(label.left(), label.center().y() - box->sizeHint().height() / 2);
    box->raise();
}

// Sets the display format if the query has the field; a query without it is left as it is.
void setFormat(data::Query &q, const char *field, const QString &format) {
    if (data::Field *f = q.findField(QString::fromLatin1(field)))
        f->setDisplayFormat(format);
}

} // namespace

// The order in here matters: child queries, data binding, grid columns, editors, rules, signal
// connections and last the texts. Each step uses objects made by an earlier one.
TF_Classificacao_Fiscal_Detalhe::TF_Classificacao_Fiscal_Detalhe(data::DataSource *source,
                                                                 QWidget *owner)
    : TF_DetailGrid2(owner)
    , ui_(std::make_unique<Ui::TF_Classificacao_Fiscal_Detalhe>())
    , source_(source) {
    setObjectName(QStringLiteral("F_Classificacao_Fiscal_Detalhe"));
    // The designed controls are set up in a widget of their own, which the base form then takes as
    // its body. Later code reaches this widget again as the parent of Panel4.
    auto *body = new QWidget(this);
    ui_->setupUi(body);
    body->setObjectName(QStringLiteral("Panel_Corpo"));
    setDesignedBody(body);
    setRecordCaption({QStringLiteral("CODIGO_NCM"), QStringLiteral("DESCRICAO")});

    // Every data-aware control edits the list's current record; the lists
    // show the child queries.
    buildChildLists();
    // Works only after buildChildLists(), which creates the data sources named here apart from the
    // record's own source.
    dataui::bindDataSources(body, {source, DS_IPI_CFOP, DS_ClienteSuspensao, DS_CFOP_PIS_COFINS,
                                   ds_CFOP_PIS_COFINS_FISICA, DS_ClientePisCofins,
                                   DS_FundoCombatePobreza, DS_Utrib});

    ui::installDigitsDotFilter(ui_->DBEdit3);
    ui::installDigitsDotFilter(ui_->DBEdit1);
    ui_->cxDBRadioGroup1->setColumns(3);
    ui_->RdG_FormaCalculoDifal->setColumns(2);

    // The lists of the IPI page.
    ui_->grdVariacoes->addColumn(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), QString(), 60);
    ui_->grdVariacoes->addColumn(QStringLiteral("CODIGO_SITUACAO_IPI"), QString(), 110);
    // The stored "(2) Isento" shows the type as the radio group names it.
    ui_->grdVariacoes->addColumn(QStringLiteral("DESCRICAO_TIPO_TRIBUTACAO_IPI"), QString(), 110)
        .setShownText([](const QString &stored) {
            static const char *const types[] = {"Tributado", "Isento", "Outros"};
            for (int i = 0; i < 3; ++i) {
                // The comparison uses the untranslated label, because Q_IPI_CFOPBeforePost() puts
                // that text in the field; only the text shown goes through tr(). For i = 1 the
                // label is "(2) Isento", shown as "(2) " and the translated word.
                const QString label =
                    QStringLiteral("(%1) %2").arg(i + 1).arg(QLatin1String(types[i]));
                if (stored == label)
                    return QStringLiteral("(%1) %2").arg(i + 1).arg(tr(types[i]));
            }
            // A text that matches none of the three labels is shown unchanged.
            return stored;
        });
    ui_->grdVariacoes->addColumn(QStringLiteral("ALIQUOTA_IPI"), QString(), 75);
    ui_->grdVariacoes->addColumn(QStringLiteral("OBSERVACAO"), QString(), 300);
    ui_->DBGrid1->addColumn(QStringLiteral("CODIGO_CLIENTE"), QString(), 70);
    ui_->DBGrid1->addColumn(QStringLiteral("RAZAO_SOCIAL"), QString(), 400);
    ui_->dbgFundoCombatePobreza->addColumn(QStringLiteral("UF"), QString(), 60);
    ui_->dbgFundoCombatePobreza->addColumn(QStringLiteral("ALIQUOTA_FCP"), QString(), 80);
    ui_->dbgFundoCombatePobreza->addColumn(QStringLiteral("ALIQUOTA_ICMS"), QString(), 200);
    // The PIS/COFINS variation lists.
    for (dataui::Grid *g : {ui_->DBGrid2, ui_->dbgPisCofinsFisica}) {
        // The columns get empty titles here; retranslate() sets them by index. Adding, removing or
        // moving a column, in this or any other grid filled here, needs the same change there.
        g->addColumn(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), QString(), 50);
        g->addColumn(QStringLiteral("CONCAT_SITUACAO"), QString(), 220);
        g->addColumn(QStringLiteral("ALIQUOTA_PIS"), QString(), 80);
        g->addColumn(QStringLiteral("ALIQUOTA_COFINS"), QString(), 105);
        g->addColumn(QStringLiteral("CONCAT_NATUREZA_RECEITA_PC"), QString(), 260);
    }
    // The first entry is spelled out as a pair because the element type of the list is deduced
    // from it; the plain braces after it are converted to that type.
    for (const auto &[name, width] : {std::pair{"CODIGO_CLIENTE", 95},
                                      {"RAZAO_SOCIAL", 200},
                                      {"DESC_SITUACAO_TRIBUTARIA", 160},
                                      {"ALIQUOTA_PIS", 80},
                                      {"ALIQUOTA_COFINS", 105},
                                      {"OBS_NATUREZA_RECEITA", 200},
                                      {"DESC_OBSERVACAO", 200}})
        ui_->dbgVariacaoCliente->addColumn(QString::fromLatin1(name), QString(), width);

    // Must follow buildChildLists(), as each editor is bound to one of its data sources.
    createEditors();

    // The IPI situation: a code field with effects of its own.
    situacaoIpi_ = new framework::CodeField(ui_->dbEdtSituacaoTrib, ui_->b_situacaoIpi, this);
    // Leaving the code field and choosing in the lookup both lead to this one definition. An empty
    // code is refused, an unknown one gives the error message, and a known one runs the effects
    // below, which bring the type of taxation and the rate into line with the situation.
    situacaoIpi_->refuseEmpty()
        .find(framework::CodeField::findRow(QString::fromUtf8(kSituacaoIpiSql)))
        .whenNotFound(framework::CodeField::Message::Error,
                      tr("Situação Tributária não cadastrada!"))
        .whenFound([this](const framework::CodeField::Row &row) {
            // The dataset is looked up at each call, since MainTable may be set or changed after
            // the form was built.
            data::Query *q = MainTable ? MainTable : source_->dataSet();
            const QVariant type = row.value(QStringLiteral("CODIGO_TIPO_TRIBUTACAO"));
            // The description is copied only while the record is being edited. The same effects
            // are wanted when a record is merely shown, and that must not turn into a change of
            // it.
            if (q && q->isEditing())
                q->fieldByName(QStringLiteral("DESCRICAO_SITUACAO_IPI"))
                    .setValue(row.value(QStringLiteral("DESCRICAO")));
            // A situation that dictates the type of taxation locks the radio group. A null type
            // leaves the choice to the user, unless the form is read-only.
            ui_->cxDBRadioGroup1->setEnabled(type.isNull() && !readOnly_);
            estadoIpi_.setAliquotaZero(row.value(QStringLiteral("TRIBUTADO_ALIQUOTA_ZERO")));
            // Writes the dictated type into the record. When tipoFixado() gives no number, the
            // type the record already has is kept.
            if (const std::optional<int> t = RegraIpi::tipoFixado(type); t && q && q->isEditing())
                q->fieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")).setValue(*t);
            // The handler is otherwise connected to clicks on the radio group, so it is called
            // here for changes made by code. It has to come after setAliquotaZero(), whose value
            // it reads.
            cxDBRadioGroup1PropertiesChange();
        })
        .lookup([] {
            return framework::F_PesquisaGlobal2
                       ? framework::F_PesquisaGlobal2->Open(QString::fromUtf8(kSituacaoIpiLookup),
                                                            1, 2, 1, framework::pgWordSearch)
                       : QVariant();
        });

    // The general PIS/COFINS rule, once for each kind of buyer; the page
    // always opens on the legal person.
    const PisCofinsRegra::Form pisCofinsForm{
        [this] { return MainTable ? MainTable : source_->dataSet(); },
        [this](const QString &tipo) { desabilitaCampos(tipo); }, [this] { return readOnly_; }};
    // Both rules share the same callbacks. These are evaluated when called, so the rules follow
    // later changes of MainTable and readOnly_ instead of keeping the values from construction
    // time.
    pessoaJuridica_ = new PisCofinsRegra(PisCofinsRegra::PessoaJuridica, body, pisCofinsForm, this);
    pessoaFisica_ = new PisCofinsRegra(PisCofinsRegra::PessoaFisica, body, pisCofinsForm, this);
    connect(ui_->pgcImpostos, &QTabWidget::currentChanged, this, [this] {
        if (ui_->pgcImpostos->currentWidget() == ui_->TSPisCofins)
            ui_->pgcPisCofins->setCurrentWidget(ui_->tbsPessoaJuridica);
    });

    connect(ui_->cxDBRadioGroup1, &dataui::DBRadioGroup::itemClicked, this,
            ui::guardedSlot(this, [this](int) { cxDBRadioGroup1PropertiesChange(); }));
    connect(ui_->btnCest, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { btnCestClick(); }));
    connect(ui_->CkB_PossuiExcecaoDIFAL, &QAbstractButton::clicked, this,
            ui::guardedSlot(this, [this](bool on) { habilitaFormaCalculoDifal(on); }));

    // The IPI variations per CFOP: buttons, the template list menu, double click, title sort.
    connect(ui_->B_NovoIPI, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_NovoIPIClick(); }));
    connect(ui_->B_ModificaIPI, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_ModificaIPIClick(); }));
    connect(ui_->B_ExcluiIPI, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_ExcluiIPIClick(); }));
    usePopupMenu2(ui_->grdVariacoes);
    // Menu items go through the button instead of calling the handler, so that item and button
    // share one handler and one enabled state.
    const auto clickWhenEnabled = [](QAbstractButton *b) {
        return [b] {
            if (b->isEnabled())
                b->click();
        };
    };
    connect(Adiciona1, &QAction::triggered, this, clickWhenEnabled(ui_->B_NovoIPI));
    connect(Modifica1, &QAction::triggered, this, clickWhenEnabled(ui_->B_ModificaIPI));
    connect(Exclui1, &QAction::triggered, this, clickWhenEnabled(ui_->B_ExcluiIPI));
    // In Qt, click() does nothing on a disabled button, so a double click respects the button's
    // state without a test here.
    connect(ui_->grdVariacoes, &dataui::Grid::rowDoubleClicked, this,
            [this] { ui_->B_ModificaIPI->click(); });
    connect(ui_->grdVariacoes, &dataui::Grid::titleClicked, this,
            ui::guardedSlot(this, [this](dataui::GridColumn *c) {
                framework::OrdenaColuna(ui_->grdVariacoes, c);
            }));

    // The clients with IPI suspension and their menu.
    connect(ui_->b_NovoCliente, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { b_NovoClienteClick(); }));
    connect(ui_->B_ExcluiCliente, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_ExcluiClienteClick(); }));
    // This menu has two items, as suspension rows cannot be changed. retranslate() sets their
    // texts by position, insert first and delete second.
    ppmSuspensaoIpi = new ui::LocalMenu(ui_->DBGrid1, QStringLiteral("ppmSuspensaoIpi"));
    ui::MenuItem *MenuItem1 = ppmSuspensaoIpi->addItem(QStringLiteral("MenuItem1"), QString(),
                                                       QKeySequence(Qt::Key_Insert));
    ui::MenuItem *MenuItem3 = ppmSuspensaoIpi->addItem(QStringLiteral("MenuItem3"), QString(),
                                                       QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(MenuItem1, &QAction::triggered, this, clickWhenEnabled(ui_->b_NovoCliente));
    connect(MenuItem3, &QAction::triggered, this, clickWhenEnabled(ui_->B_ExcluiCliente));

    // The FCP rows: buttons and the menu of the group (list and buttons).
    static const char *const fcpItems[] = {"AdicionaFCP1", "ModificaFCP1", "ExcluiFCP1"};
    // The three arrays passed to wireChildList() run in parallel: index 0 inserts, 1 changes and 2
    // deletes. The shortcuts, the double click and the texts set in retranslate() depend on these
    // positions, as they do for the lists wired further down.
    ui::SpeedButton *const fcpButtons[] = {ui_->btnIncluirFundoCombatePobreza,
                                           ui_->btnAlteraFundoCombatePobreza,
                                           ui_->btnExcluiFundoCombatePobreza};
    const std::function<void()> fcpHandlers[] = {[this] { btnIncluirFundoCombatePobrezaClick(); },
                                                 [this] { btnAlteraFundoCombatePobrezaClick(); },
                                                 [this] { btnExcluiFundoCombatePobrezaClick(); }};
    // The menu covers the whole group. No grid is passed, so wireChildList() connects no double
    // click for the FCP rows.
    ppmFundoCombatePobreza = wireChildList(ui_->grpFundoCombatePobreza, "ppmFundoCombatePobreza",
                                           fcpItems, fcpButtons, nullptr, fcpHandlers);

    // The PIS/COFINS variations per CFOP of each kind of buyer, and per client.
    static const char *const pjItems[] = {"MenuItem4", "MenuItem5", "MenuItem6"};
    ui::SpeedButton *const pjButtons[] = {ui_->BInserirPisCofinsCfop, ui_->BEditPisCofinsCfop,
                                          ui_->BExcluirPisCofinsCfop};
    const std::function<void()> pjHandlers[] = {[this] { BInserirPisCofinsCfopClick(); },
                                                [this] { BEditPisCofinsCfopClick(); },
                                                [this] { BExcluirPisCofinsCfopClick(); }};
    ppmVariacaoPisCofins = wireChildList(ui_->DBGrid2, "ppmVariacaoPisCofins", pjItems, pjButtons,
                                         ui_->DBGrid2, pjHandlers);

    static const char *const pfItems[] = {"AdicionaFisica1", "ModificaFisica1", "ExcluiFisica1"};
    ui::SpeedButton *const pfButtons[] = {ui_->btnIncluirCfopFisica, ui_->btnAlteraCfopFisica,
                                          ui_->btnExcluirCfopFisica};
    const std::function<void()> pfHandlers[] = {[this] { btnIncluirCfopFisicaClick(); },
                                                [this] { btnAlteraCfopFisicaClick(); },
                                                [this] { btnExcluirCfopFisicaClick(); }};
    ppmVariacaoPisCofinsFisica =
        wireChildList(ui_->dbgPisCofinsFisica, "ppmVariacaoPisCofinsFisica", pfItems, pfButtons,
                      ui_->dbgPisCofinsFisica, pfHandlers);

    static const char *const clItems[] = {"MenuItem2", "MenuItem7", "MenuItem8"};
    ui::SpeedButton *const clButtons[] = {ui_->btnIncluiVariacaoCliente,
                                          ui_->btnAlteraVariacaoCliente,
                                          ui_->btnExcluiVariacaoCliente};
    const std::function<void()> clHandlers[] = {[this] { btnIncluiVariacaoClienteClick(); },
                                                [this] { btnAlteraVariacaoClienteClick(); },
                                                [this] { btnExcluiVariacaoClienteClick(); }};
    ppVariacaoClientes = wireChildList(ui_->tbsClientes, "ppVariacaoClientes", clItems, clButtons,
                                       ui_->dbgVariacaoCliente, clHandlers);

    // Comes last because it addresses grid columns and menu items by index, and they must all
    // exist by then.
    retranslate();
}

TF_Classificacao_Fiscal_Detalhe::~TF_Classificacao_Fiscal_Detalhe() = default;

void TF_Classificacao_Fiscal_Detalhe::retranslate() {
    TF_DetailGrid2::retranslate();
    // The parent of Panel4 is the body widget that setupUi() received in the constructor; the
    // generated function must get the same one. It resets the designed texts, so the texts set by
    // hand come after it.
    ui_->retranslateUi(ui_->Panel4->parentWidget());
    setWindowTitle(tr("Detalhes Classificação Fiscal - Tabela TIPI"));
    // Each label is paired with the value the field stores, so a translation changes what is read
    // on the screen but not what goes into the record. Both lists must keep the same order.
    ui_->cxDBRadioGroup1->setItems({tr("Tributado"), tr("Isento"), tr("Outros")},
                                   {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ui_->RdG_FormaCalculoDifal->setItems(
        {tr("Base Única (Por Fora)"), tr("Base Dupla (Por Dentro)")},
        {QStringLiteral("U"), QStringLiteral("D")});
    ui_->grdVariacoes->column(0).setTitle(tr("CFOP"));
    ui_->grdVariacoes->column(1).setTitle(tr("Situação Tributária"));
    ui_->grdVariacoes->column(2).setTitle(tr("Tipo Tributação"));
    ui_->grdVariacoes->column(3).setTitle(tr("% Alíquota"));
    ui_->grdVariacoes->column(4).setTitle(tr("Observação"));
    ui_->DBGrid1->column(0).setTitle(tr("Código"));
    ui_->DBGrid1->column(1).setTitle(tr("Razão Social"));
    ppmSuspensaoIpi->actions().at(0)->setText(tr("&Adiciona"));
    ppmSuspensaoIpi->actions().at(1)->setText(tr("&Exclui"));
    ui_->dbgFundoCombatePobreza->column(0).setTitle(tr("Estado"));
    ui_->dbgFundoCombatePobreza->column(1).setTitle(tr("% Alíquota"));
    ui_->dbgFundoCombatePobreza->column(2).setTitle(tr("Somente se Alíquota ICMS igual (%)"));
    for (dataui::Grid *g : {ui_->DBGrid2, ui_->dbgPisCofinsFisica}) {
        g->column(0).setTitle(tr("CFOP"));
        g->column(1).setTitle(tr("Situação Tributária"));
        g->column(2).setTitle(tr("Alíquota PIS"));
        g->column(3).setTitle(tr("Alíquota COFINS"));
        g->column(4).setTitle(tr("Natureza Receita  Não Tributada"));
    }
    ui_->dbgVariacaoCliente->column(0).setTitle(tr("Código Cliente"));
    ui_->dbgVariacaoCliente->column(1).setTitle(tr("Razão Social"));
    ui_->dbgVariacaoCliente->column(2).setTitle(tr("Situação Tributária"));
    ui_->dbgVariacaoCliente->column(3).setTitle(tr("Alíquota PIS"));
    ui_->dbgVariacaoCliente->column(4).setTitle(tr("Alíquota COFINS"));
    ui_->dbgVariacaoCliente->column(5).setTitle(tr("Natureza Receita Não Tributada"));
    ui_->dbgVariacaoCliente->column(6).setTitle(tr("Observação"));
    for (ui::LocalMenu *menu : {ppmFundoCombatePobreza, ppmVariacaoPisCofins,
                                ppmVariacaoPisCofinsFisica, ppVariacaoClientes}) {
        // These four menus come from wireChildList(), which adds insert, change and delete in this
        // order.
        const QList<QAction *> items = menu->actions();
        items.at(0)->setText(tr("&Adiciona"));
        items.at(1)->setText(tr("&Modifica"));
        items.at(2)->setText(tr("&Exclui"));
    }
    // Has to follow the translation: the text of the check box sets its width, and the blank title
    // of the group is measured from it.
    placeOnGroupBorder(ui_->CkB_PossuiExcecaoDIFAL, ui_->grpFormaCalculoDifal);
}

// ---- the child lists ---------------------------------------------------------------

void TF_Classificacao_Fiscal_Detalhe::buildChildLists() {
    // Each list is built in the same sequence: the update object, which the query takes at
    // creation, then the query, then a data source over the query. The hooks are attached before
    // anything is opened.
    Updt_IPI_CFOP =
        updateObject(this, "Updt_IPI_CFOP", kIpiCfopInsert, kIpiCfopModify, kIpiCfopDelete);
    Q_IPI_CFOP = childQuery(this, "Q_IPI_CFOP", QString::fromUtf8(kIpiCfopSql), Updt_IPI_CFOP);
    DS_IPI_CFOP = dataSource(Q_IPI_CFOP, "DS_IPI_CFOP");
    Q_IPI_CFOP->setAfterInsert([this](data::Query &) { Q_IPI_CFOPAfterInsert(); });
    Q_IPI_CFOP->setBeforePost([this](data::Query &) { Q_IPI_CFOPBeforePost(); });
    // Formats are applied after each open, because openChildLists() closes and opens the query
    // again for every record shown.
    Q_IPI_CFOP->setAfterOpen(
        [](data::Query &q) { setFormat(q, "ALIQUOTA_IPI", QStringLiteral("##0.00")); });

    // The null stands for the missing update statement. There is no before-post hook either: the
    // client lookup already leaves out the clients in the list.
    Upd_ClienteSuspensao =
        updateObject(this, "Upd_ClienteSuspensao", kSuspensaoInsert, nullptr, kSuspensaoDelete);
    Q_ClienteSuspensao = childQuery(this, "Q_ClienteSuspensao", QString::fromUtf8(kSuspensaoSql),
                                    Upd_ClienteSuspensao);
    DS_ClienteSuspensao = dataSource(Q_ClienteSuspensao, "DS_ClienteSuspensao");
    Q_ClienteSuspensao->setAfterInsert([this](data::Query &) { Q_ClienteSuspensaoAfterInsert(); });

    // The PIS/COFINS variations per CFOP: one list per kind of buyer.
    struct Twin {
        // Describes one of the two lists by its names and by the addresses of the members to fill,
        // so that the loop below can build both with the same steps.
        const char *query, *update, *source, *table, *key, *sequence, *format;
        // A pointer to the member function that runs before a post; each list needs its own
        // because the editor and the names passed on differ.
        void (TF_Classificacao_Fiscal_Detalhe::*beforePost)();
        data::Query **q;
        data::UpdateSql **u;
        data::DataSource **ds;
    };
    const Twin twins[] = {
        {"Q_CFOP_PIS_COFINS", "Upd_CFOP_PIS_COFINS", "DS_CFOP_PIS_COFINS",
         "CLASSIFICACAO_FISCAL_PC", "ID_CLASSIFICACAO_PC", "BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL_PC",
         "##0.0000", &TF_Classificacao_Fiscal_Detalhe::Q_CFOP_PIS_COFINSBeforePost,
         &Q_CFOP_PIS_COFINS, &Upd_CFOP_PIS_COFINS, &DS_CFOP_PIS_COFINS},
        {"Q_CFOP_PIS_COFINS_FISICA", "upd_CFOP_PIS_COFINS_FISICA", "ds_CFOP_PIS_COFINS_FISICA",
         "classificacao_fiscal_pc_fisica", "ID_CLASSIFICACAO_PC_FISICA",
         "BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL_PC_FIS", "##0.00",
         &TF_Classificacao_Fiscal_Detalhe::Q_CFOP_PIS_COFINS_FISICABeforePost,
         &Q_CFOP_PIS_COFINS_FISICA, &upd_CFOP_PIS_COFINS_FISICA, &ds_CFOP_PIS_COFINS_FISICA},
    };
    // The legal-person rates carry four decimals and are shown with all of them.
    for (const Twin &t : twins) {
        const QString table = QString::fromLatin1(t.table);
        const QString key = QString::fromLatin1(t.key);
        *t.u = new data::UpdateSql(this);
        (*t.u)->setObjectName(QString::fromLatin1(t.update));
        setPisCofinsCfopUpdates(**t.u, table, key);
        *t.q = childQuery(this, t.query, pisCofinsCfopSql(table, key), *t.u);
        *t.ds = dataSource(*t.q, t.source);
        // The key, the sequence and later the format are copied into the hooks. The table of twins
        // is local to this function and is gone when the hooks run.
        const QString sequence = QString::fromLatin1(t.sequence);
        (*t.q)->setAfterInsert([this, key, sequence](data::Query &q) {
            // The key is drawn as soon as the row is inserted, so the duplicate check can exclude
            // the row by its key even before it is stored.
            q.fieldByName(key).setValue(module::ProximoSequencial(sequence));
            // The parent's id is read at the moment of the insert; childInsert() has saved a
            // record under edit before that.
            q.fieldByName(kId).setValue(recordId());
            // Both rates start at 0 instead of null.
            q.fieldByName(QStringLiteral("ALIQUOTA_COFINS")).setValue(0);
            q.fieldByName(QStringLiteral("ALIQUOTA_PIS")).setValue(0);
        });
        (*t.q)->setBeforePost([this, before = t.beforePost](data::Query &) { (this->*before)(); });
        const QString format = QString::fromLatin1(t.format);
        (*t.q)->setAfterOpen([format](data::Query &q) {
            setFormat(q, "ALIQUOTA_PIS", format);
            setFormat(q, "ALIQUOTA_COFINS", format);
        });
    }

    UPD_ClientePisCofins = updateObject(this, "UPD_ClientePisCofins", kClientePisCofinsInsert,
                                        kClientePisCofinsModify, kClientePisCofinsDelete);
    Q_ClientePisCofins = childQuery(this, "Q_ClientePisCofins",
                                    QString::fromUtf8(kClientePisCofinsSql), UPD_ClientePisCofins);
    DS_ClientePisCofins = dataSource(Q_ClientePisCofins, "DS_ClientePisCofins");
    Q_ClientePisCofins->setAfterInsert([this](data::Query &q) {
        // The key is needed before the post, because the duplicate check compares it with the keys
        // of the other rows.
        q.fieldByName(QStringLiteral("ID_CF_CLIENTE"))
            .setValue(module::ProximoSequencial(QStringLiteral("braxo_fis.sq_cf_cliente")));
        q.fieldByName(kId).setValue(recordId());
        q.fieldByName(QStringLiteral("ALIQUOTA_COFINS")).setValue(0);
        q.fieldByName(QStringLiteral("ALIQUOTA_PIS")).setValue(0);
    });
    Q_ClientePisCofins->setBeforePost([this](data::Query &) { Q_ClientePisCofinsBeforePost(); });
    Q_ClientePisCofins->setAfterOpen([](data::Query &q) {
        setFormat(q, "ALIQUOTA_PIS", QStringLiteral("##0.00"));
        setFormat(q, "ALIQUOTA_COFINS", QStringLiteral("##0.00"));
    });

    UPD_FundoCombatePobreza =
        updateObject(this, "UPD_FundoCombatePobreza", kFcpInsert, kFcpModify, kFcpDelete);
    Q_FundoCombatePobreza = childQuery(this, "Q_FundoCombatePobreza", QString::fromUtf8(kFcpSql),
                                       UPD_FundoCombatePobreza);
    DS_FundoCombatePobreza = dataSource(Q_FundoCombatePobreza, "DS_FundoCombatePobreza");
    // No key is drawn from a sequence here, unlike in the other child lists. That is why the
    // duplicate check treats an inserted row differently and why the rows are read again after a
    // save.
    Q_FundoCombatePobreza->setNewRecord([this](data::Query &q) {
        q.fieldByName(kId).setValue(recordId());
        q.fieldByName(QStringLiteral("ALIQUOTA_FCP")).setValue(0);
    });
    Q_FundoCombatePobreza->setBeforePost(
        [this](data::Query &) { Q_FundoCombatePobrezaBeforePost(); });
    Q_FundoCombatePobreza->setAfterPost(
        [this](data::Query &) { Q_FundoCombatePobrezaAfterPost(); });
    Q_FundoCombatePobreza->setAfterOpen([](data::Query &q) {
        setFormat(q, "ALIQUOTA_FCP", QStringLiteral("##0.00"));
        setFormat(q, "ALIQUOTA_ICMS", QStringLiteral("##0.00"));
    });

    // Not a child list: it has no parameter and no update object, and just supplies the units for
    // the control bound to DS_Utrib.
    Q_Utrib = new data::Query(module::kDataBase, this);
    Q_Utrib->setObjectName(QStringLiteral("Q_Utrib"));
    Q_Utrib->setSqlText(QString::fromUtf8(kUtribSql));
    DS_Utrib = dataSource(Q_Utrib, "DS_Utrib");
}

void TF_Classificacao_Fiscal_Detalhe::createEditors() {
    // The editors get the question as a callback, so the decision whether a situation needs a
    // revenue nature is made in one place, with this form's lookups.
    const RegraNaturezaReceita regra = [this](const QString &codigo) {
        return obrigaNaturezaReceitaNTributada(codigo);
    };
    // The editor receives the address of the state, not its value at this moment, so a zero-rate
    // flag set later by the IPI situation is visible to it.
    F_IPI_CFOP = new TF_Classificacao_Fiscal_Detalhe_IPI_CFOP(DS_IPI_CFOP, &estadoIpi_, this);
    F_ClassificacaoFiscalDetalhePISCOFINSCFOP =
        new TF_ClassificacaoFiscalDetalhePISCOFINSCFOP(DS_CFOP_PIS_COFINS, regra, this);
    F_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica =
        new TF_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica(ds_CFOP_PIS_COFINS_FISICA, regra,
                                                             this);
    F_ClassificacaoFiscalDetalheCliente =
        new TF_ClassificacaoFiscalDetalheCliente(DS_ClientePisCofins, regra, this);
    F_ClassificacaoFiscalDetalheFCP =
        new TF_ClassificacaoFiscalDetalheFCP(DS_FundoCombatePobreza, this);
    // The delete question names the row it deletes.
    F_IPI_CFOP->setRecordCaption(
        {QStringLiteral("CODIGO_NATUREZA_OPERACAO"), QStringLiteral("DESCRICAO_CFOP")});
    // The two editors have different classes; the casts give the list one element type.
    for (framework::DetailForm *f :
         {static_cast<framework::DetailForm *>(F_ClassificacaoFiscalDetalhePISCOFINSCFOP),
          static_cast<framework::DetailForm *>(F_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica)})
        f->setRecordCaption(
            {QStringLiteral("CODIGO_NATUREZA_OPERACAO"), QStringLiteral("NATUREZA_OPERACAO")});
    F_ClassificacaoFiscalDetalheCliente->setRecordCaption(
        {QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("RAZAO_SOCIAL")});
    F_ClassificacaoFiscalDetalheFCP->setRecordCaption(
        {QStringLiteral("UF"), QStringLiteral("NOME_ESTADO")});
}

// Returns the id of the record shown, or a null value if there is no dataset, it is not open or it
// has no such field. Callers have to cope with null: openChildLists() passes it on as a null
// parameter and the client lookup uses 0.
QVariant TF_Classificacao_Fiscal_Detalhe::recordId() const {
    const data::Query *q = MainTable ? MainTable : (source_ ? source_->dataSet() : nullptr);
    if (!q || !q->isActive())
        return {};
    const data::Field *f = q->findField(kId);
    return f ? f->value() : QVariant();
}

void TF_Classificacao_Fiscal_Detalhe::openChildLists() {
    const QVariant id = recordId();
    for (data::Query *q : {Q_IPI_CFOP, Q_ClienteSuspensao, Q_CFOP_PIS_COFINS,
                           Q_CFOP_PIS_COFINS_FISICA, Q_ClientePisCofins, Q_FundoCombatePobreza}) {
        // Closing first drops the rows of the record shown before; the parameter then gets the new
        // id while the query is closed.
        q->close();
        data::Param &p = q->ParamByName(kId);
        // The type is set explicitly because a null id, as on a record that has none yet, carries
        // no type of its own.
        p.setDataType(data::ParamType::Float);
        p.setValue(id.isNull() ? QVariant() : QVariant(id.toDouble()));
        q->open();
    }
    Q_Utrib->close();
    Q_Utrib->open();
}

void TF_Classificacao_Fiscal_Detalhe::closeChildLists() {
    for (data::Query *q : {Q_IPI_CFOP, Q_ClienteSuspensao, Q_CFOP_PIS_COFINS,
                           Q_CFOP_PIS_COFINS_FISICA, Q_ClientePisCofins, Q_FundoCombatePobreza})
        q->close();
}

// Prepares a new variation before the user sees it. The key must be present for the duplicate
// check, and the parent's id for the link.
void TF_Classificacao_Fiscal_Detalhe::Q_IPI_CFOPAfterInsert() {
    data::Query &q = *Q_IPI_CFOP;
    q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL_CFOP"))
        .setValue(
            module::ProximoSequencial(QStringLiteral("BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL_CFOP")));
    q.fieldByName(kId).setValue(recordId());
    // Type 2 is "Isento", which goes with the rate of 0 below; the before-post hook would set the
    // rate of this type to 0 anyway.
    q.fieldByName(QStringLiteral("TIPO_TRIBUTACAO_IPI")).setValue(2);
    q.fieldByName(QStringLiteral("ALIQUOTA_IPI")).setValue(0);
}

// Brings the derived fields into line with the type and then checks for a second row with the same
// CFOP. It works on the row still being edited, so what it sets is part of the same post.
void TF_Classificacao_Fiscal_Detalhe::Q_IPI_CFOPBeforePost() {
    data::Query &q = *Q_IPI_CFOP;
    const QVariant type = q.fieldByName(QStringLiteral("TIPO_TRIBUTACAO_IPI")).value();
    // The label is for the grid and is not among the columns the write statements name. If the
    // type has no label, the old text stays.
    if (const QString label = RegraIpi::descricaoTipo(type); !label.isEmpty())
        q.fieldByName(QStringLiteral("DESCRICAO_TIPO_TRIBUTACAO_IPI")).setValue(label);
    // Types 2 and 3 carry no rate: a 5 left over from type 1 becomes 0 once the type is 2. When no
    // type can be read, value_or(0) gives 0, which is below 2, and the rate stays as typed.
    if (RegraIpi::tipoFixado(type).value_or(0) >= 2)
        q.fieldByName(QStringLiteral("ALIQUOTA_IPI")).setValue(0);

    // The check is passed to the rule as a function, so the database is queried only if the rule
    // calls it.
    const auto duplicado = [&q] {
        data::TransientQuery dup(module::kDataBase,
                                 QString::fromUtf8(kIpiCfopDuplicate).split(u'\n'));
        dup.ParamByName(QStringLiteral("codigo_natureza_operacao"))
            .setAsString(
                module::keyText(q.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).value()));
        dup.ParamByName(QStringLiteral("id_classificacao_fiscal"))
            .setAsFloat(q.fieldByName(kId).toDouble());
        dup.ParamByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL_CFOP"))
            .setAsFloat(q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL_CFOP")).toDouble());
        dup.open();
        return !dup.isEmpty();
    };
    // A result that holds something is a reason to refuse; an empty one lets the post go on.
    if (const Resultado r = RegraLinhaIpiCfop::verifica(duplicado))
        classification::recusa(*r, F_IPI_CFOP);
}

void TF_Classificacao_Fiscal_Detalhe::Q_ClienteSuspensaoAfterInsert() {
    data::Query &q = *Q_ClienteSuspensao;
    // Sets the key and the parent's id only. The client is filled in by b_NovoClienteClick() right
    // after its append().
    q.fieldByName(QStringLiteral("id_classificacao_fis_sem_ipi"))
        .setValue(
            module::ProximoSequencial(QStringLiteral("BRAXO_FIS.SQ_CLASSIFICACAO_FIS_SEM_IPI")));
    q.fieldByName(kId).setValue(recordId());
}

// ---- what the list asks of the record's form ----------------------------------------

void TF_Classificacao_Fiscal_Detalhe::gravaLinhasPendentes() {
    // Moves rows still under edit into the cache, so that a following save finds them there. The
    // suspension rows are posted within their own handler and are not part of this, nor are the
    // client and FCP lists, which go through childAction5().
    for (data::Query *child : {Q_IPI_CFOP, Q_CFOP_PIS_COFINS, Q_CFOP_PIS_COFINS_FISICA})
        if (child->isEditing())
            child->post();
}

bool TF_Classificacao_Fiscal_Detalhe::aliquotaIpiZero() const {
    // Takes the rate from the control on the page, not from the record's field.
    return ui_->DBNumEdit1->value() == 0;
}

void TF_Classificacao_Fiscal_Detalhe::recusa(const Recusa &r) {
    // The namespace has to be written out: without it the name would mean this member function,
    // which takes one argument.
    classification::recusa(r, this);
}

// ---- showing, closing, the read-only state ---------------------------------------------

void TF_Classificacao_Fiscal_Detalhe::FormShow(QObject *sender) {
    // Unlocks before anything else, as the form may still be locked from its last use. This
    // enables controls without regard to the rules, which are therefore applied again further
    // down.
    setControlsReadOnly(false);
    FirstTabField = ui_->DBEdit2;
    if (canTakeFocus(ui_->DBEdit2))
        ui_->DBEdit2->setFocus(Qt::OtherFocusReason);
    ui_->pgcImpostos->setCurrentWidget(ui_->TSIpi);
    TF_DetailGrid2::FormShow(sender);
    // "T" covers both kinds of buyer.
    desabilitaCampos(QStringLiteral("T"));
    // Comes after the base class has shown the form, and reads the id of the record that is
    // current at this point.
    openChildLists();
    // The IPI situation check; an empty code (always so on a new record) is
    // refused silently and changes nothing, so the sequence goes on: a new
    // record must not keep the states the previous record left.
    if (!ui_->dbEdtSituacaoTrib->text().trimmed().isEmpty() || !situacaoIpi_->code().isNull()) {
        // A refusal of the situation code ends here, so that the PIS/COFINS and DIFAL states below
        // are still set for this record.
        try {
            dbEdtSituacaoTribExit();
        } catch (const data::Abort &) {
        }
    } else {
        // Sets by hand what a found situation would set: a free choice of type, no zero-rate flag
        // and a rate display worked out from both. The flag must be reset before the handler reads
        // it.
        ui_->cxDBRadioGroup1->setEnabled(!readOnly_);
        estadoIpi_.setAliquotaZero(0);
        cxDBRadioGroup1PropertiesChange();
    }
    for (PisCofinsRegra *side : {pessoaJuridica_, pessoaFisica_}) {
        // Each side has its own try block, so a refusal for one kind of buyer does not skip the
        // check of the other.
        try {
            side->checkSituacao();
        } catch (const data::Abort &) {
        }
    }
    // The check box holds the record's value by now, so the calculation group follows it even
    // though nobody clicked.
    habilitaFormaCalculoDifal(ui_->CkB_PossuiExcecaoDIFAL->isChecked());
    // The field is read again instead of assuming DBEdit2, in case it was reassigned since the
    // start of this function.
    if (QWidget *first = FirstTabField; first && canTakeFocus(first))
        first->setFocus(Qt::OtherFocusReason);
}

bool TF_Classificacao_Fiscal_Detalhe::FormClose() {
    if (!TF_DetailGrid2::FormClose())
        return false;
    // Reached only when the base class agreed to close. After a refusal the form stays open and
    // still needs its lists.
    closeChildLists();
    return true;
}

void TF_Classificacao_Fiscal_Detalhe::FormActivate() {
    // Read before the base class runs, so that a change of the flag in there cannot hide that the
    // controls have to be locked.
    const bool lock = SaveObjectsNow;
    TF_DetailGrid2::FormActivate();
    if (lock)
        setControlsReadOnly(true);
}

// Locks or unlocks the designed controls. Unlocking enables them without asking the rules, so the
// caller must restore what depends on the record: FormShow() does this for the type of taxation,
// the revenue natures and the DIFAL group.
void TF_Classificacao_Fiscal_Detalhe::setControlsReadOnly(bool readOnly) {
    // Skips the walk when nothing changes. This works because readOnly_ is set nowhere else here;
    // assigning it elsewhere would leave the controls out of step.
    if (readOnly_ == readOnly)
        return;
    readOnly_ = readOnly;
    QWidget *body = ui_->Panel4->parentWidget();
    const QList<QWidget *> widgets = body->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // Text controls become read-only instead of disabled, so their content can still be
        // selected and copied. Labels are left alone, and other data-aware controls, which may
        // have no read-only mode, are disabled.
        if (dynamic_cast<dataui::DataAware *>(w)) {
            if (auto *line = qobject_cast<QLineEdit *>(w))
                line->setReadOnly(readOnly);
            else if (auto *text = qobject_cast<QPlainTextEdit *>(w))
                text->setReadOnly(readOnly);
            else if (!qobject_cast<QLabel *>(w))
                w->setEnabled(!readOnly);
        } else if (auto *button = qobject_cast<QToolButton *>(w);
                   button && !qobject_cast<ui::SpeedButton *>(w)) {
            // Speed buttons do not come here; the buttons of the child lists are of that class, so
            // this function does not change their state.
            button->setEnabled(!readOnly); // the lookup buttons
        }
    }
}

// ---- the IPI situation and the type of taxation -------------------------------------------

void TF_Classificacao_Fiscal_Detalhe::dbEdtSituacaoTribExit() {
    situacaoIpi_->check();
}

void TF_Classificacao_Fiscal_Detalhe::b_situacaoIpiClick() {
    situacaoIpi_->lookupClick();
}

void TF_Classificacao_Fiscal_Detalhe::DBEdtSituacaoTribPISCOFINSExit() {
    pessoaJuridica_->checkSituacao();
}

void TF_Classificacao_Fiscal_Detalhe::DBEdtSituacaoTribPISCOFINSFisicaExit() {
    pessoaFisica_->checkSituacao();
}

void TF_Classificacao_Fiscal_Detalhe::cxDBRadioGroup1PropertiesChange() {
    // The rate depends on two things: the chosen type and the zero-rate flag of the situation. The
    // rule turns them into two answers, whether the rate is shown and whether it must be 0.
    const RegraIpi::Aliquota rate =
        RegraIpi::aliquota(ui_->cxDBRadioGroup1->itemIndex(), estadoIpi_.aliquotaZero());
    // The edit box, its label and the percent sign are shown or hidden together.
    ui_->DBNumEdit1->setVisible(rate.mostra);
    ui_->lblAliquota->setVisible(rate.mostra);
    ui_->lblPercentual->setVisible(rate.mostra);
    data::Query *q = source_->dataSet();
    // Hiding the rate is not enough, since the old number would still be saved, so it is set to 0.
    // This happens only while editing; showing a record must not change it.
    if (q && q->isEditing() && rate.zera)
        q->fieldByName(QStringLiteral("ALIQUOTA_IPI")).setValue(0);
}

// ---- revenue natures and DIFAL ----------------------------------------------------------

QString TF_Classificacao_Fiscal_Detalhe::obrigaNaturezaReceitaNTributada(
    const QString &codigoSituacaoPisCofins) {
    // Without a situation there is nothing to look up, and no nature is required.
    if (codigoSituacaoPisCofins.trimmed().isEmpty())
        return QStringLiteral("N");
    // The lookup gives the type of the situation and its zero-rate mark; the rule decides from the
    // two. The answer is "O" when a revenue nature is required and "N" when it is not.
    const auto [tipo, zero] = consultas_.situacaoPisCofins(codigoSituacaoPisCofins);
    return RegraPisCofins::exigeNatureza(tipo, zero) ? QStringLiteral("O") : QStringLiteral("N");
}

void TF_Classificacao_Fiscal_Detalhe::desabilitaCampos(const QString &vTipo) {
    data::Query *q = source_->dataSet();
    // An empty dataset normally means there is no record to work on. The exception is the first
    // record being inserted: the dataset can count as empty while it is being edited, and the
    // states are needed then.
    if (!q || !q->isActive() || (q->isEmpty() && !q->isEditing()))
        return;
    const RegraNaturezaReceita regra = [this](const QString &codigo) {
        return obrigaNaturezaReceitaNTributada(codigo);
    };
    // "T" refreshes both sides; any other value only the side whose tipo() equals it. The pointers
    // are tested because this function is also a callback of the rules, which are created one
    // after the other.
    for (PisCofinsRegra *side : {pessoaJuridica_, pessoaFisica_}) {
        if (side && (vTipo == QLatin1String("T") || vTipo == QLatin1String(side->tipo())))
            side->refreshNatureza(regra, !readOnly_);
    }
}

void TF_Classificacao_Fiscal_Detalhe::habilitaFormaCalculoDifal(bool enabled) {
    // A ticked box alone does not open the group: on a locked form it stays disabled.
    ui_->RdG_FormaCalculoDifal->setEnabled(enabled && !readOnly_);
}

// ---- the CEST lookup ----------------------------------------------------------------------

void TF_Classificacao_Fiscal_Detalhe::btnCestClick() {
    if (canTakeFocus(ui_->DBEdit1))
        ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    data::Query *q = MainTable ? MainTable : source_->dataSet();
    if (!q || !q->isActive())
        return;
    // The search window takes a finished statement without parameters, so the NCM has to be put
    // into the text as a quoted literal.
    const QString ncm = quotedLiteral(q->fieldByName(QStringLiteral("CODIGO_NCM")).text());
    const QString sql = QString::fromUtf8(kCestLookupSql).arg(ncm);
    const QVariant chosen =
        framework::F_PesquisaGlobal2
            ? framework::F_PesquisaGlobal2->Open(sql, 1, 2, 1, framework::pgWordSearch)
            : QVariant();
    // The dataset has to be in edit state before the field can be changed, and this applies to
    // clearing the field as well.
    if (!q->isEditing())
        q->edit();
    data::Field &cest = q->fieldByName(QStringLiteral("CODIGO_CEST"));
    // A lookup that returns nothing empties the CEST; the previous code is not kept.
    if (chosen.isNull())
        cest.clear();
    else
        cest.setValue(chosen.toString());
}

// ---- the child-list buttons ------------------------------------------------------------

void TF_Classificacao_Fiscal_Detalhe::saveRecordFirst() {
    // Stores the parent before its child rows are touched and then returns it to edit state, so
    // the user can go on typing. Without MainTable, or when the record is not being edited,
    // nothing happens.
    if (MainTable && MainTable->isEditing()) {
        Grava();
        Altera();
    }
}

ui::LocalMenu *TF_Classificacao_Fiscal_Detalhe::wireChildList(
    QWidget *part, const char *menuName, const char *const itemNames[3],
    ui::SpeedButton *const buttons[3], dataui::Grid *grid,
    const std::function<void()> handlers[3]) {
    // Connects one list's three buttons, its context menu and optionally the double click. The
    // arrays must hold insert, change and delete in this order.
    auto *menu = new ui::LocalMenu(part, QString::fromLatin1(menuName));
    // The keys by position: Insert adds, Alt+Return changes and Ctrl+Delete deletes.
    const QKeySequence keys[] = {QKeySequence(Qt::Key_Insert),
                                 QKeySequence(Qt::ALT | Qt::Key_Return),
                                 QKeySequence(Qt::CTRL | Qt::Key_Delete)};
    for (int i = 0; i < 3; ++i) {
        ui::SpeedButton *button = buttons[i];
        connect(button, &QToolButton::clicked, this, ui::guardedSlot(this, handlers[i]));
        ui::MenuItem *item = menu->addItem(QString::fromLatin1(itemNames[i]), QString(), keys[i]);
        // The button is captured by value, since the loop variable is gone when the item is
        // triggered. Going through the button keeps one handler for both ways.
        connect(item, &QAction::triggered, this, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
    if (grid) {
        // Index 1 is the change button, so a double click opens the row for changing.
        ui::SpeedButton *change = buttons[1];
        connect(grid, &dataui::Grid::rowDoubleClicked, this, [change] { change->click(); });
    }
    return menu;
}

void TF_Classificacao_Fiscal_Detalhe::childInsert(framework::TF_DetailGrid2 *editor,
                                                  data::Query &q) {
    // The parent is saved before the new row is made, because the insert hook copies the parent's
    // id into it.
    saveRecordFirst();
    if (editor)
        editor->NovoRegistro(q);
}

void TF_Classificacao_Fiscal_Detalhe::childChange(framework::TF_DetailGrid2 *editor,
                                                  data::Query &q) {
    // The parent is saved first; whether there is a row to change is tested afterwards, on the
    // list as it is then.
    saveRecordFirst();
    if (editor && !q.isEmpty())
        editor->AlteraRegistro(q);
}

void TF_Classificacao_Fiscal_Detalhe::childDelete(framework::TF_DetailGrid2 *editor,
                                                  data::Query &q) {
    // Nothing to delete in an empty list. Unlike insert and change, this path does not save the
    // parent first.
    if (!editor || q.isEmpty())
        return;
    try {
        editor->ExcluiRegistro(q);
    } catch (const data::Abort &) {
        // An abort is passed on unchanged, because it is no failure to report. It has to be caught
        // before the general handler, which would otherwise show its message for it.
        throw;
    } catch (...) {
        ui::showError(tr("Problema ao excluir o registro"));
    }
}

// The common path of the client and FCP lists, whose editors are of the TF_DetailGrid5 kind. Other
// than childDelete(), it saves the parent for a deletion too and lets errors pass to the caller.
void TF_Classificacao_Fiscal_Detalhe::childAction5(ui::SpeedButton *button,
                                                   framework::TF_DetailGrid5 *editor,
                                                   data::Query &q, ChildAction action) {
    // Change and delete need a row, while an insert must also work on an empty list.
    if (!button->isEnabled() || !editor || (action != ChildAction::Insert && q.isEmpty()))
        return;
    saveRecordFirst();
    switch (action) {
    case ChildAction::Insert:
        editor->NovoRegistro(q);
        break;
    case ChildAction::Change:
        editor->AlteraRegistro(q);
        break;
    case ChildAction::Delete:
        editor->ExcluiRegistro(q);
        break;
    }
    // What the editor saved is read again (the rows' order and their keys).
    if (&q == Q_FundoCombatePobreza && q.isActive() && !q.isEditing() && !q.updatesPending()) {
        // Reached for the FCP list only, and only when no edit or cached change is left: closing
        // the query while a failed save still has rows waiting would lose them.
        q.close();
        q.open();
    }
}

void TF_Classificacao_Fiscal_Detalhe::B_NovoIPIClick() {
    childInsert(F_IPI_CFOP, *Q_IPI_CFOP);
}

void TF_Classificacao_Fiscal_Detalhe::B_ModificaIPIClick() {
    childChange(F_IPI_CFOP, *Q_IPI_CFOP);
}

void TF_Classificacao_Fiscal_Detalhe::B_ExcluiIPIClick() {
    childDelete(F_IPI_CFOP, *Q_IPI_CFOP);
}

void TF_Classificacao_Fiscal_Detalhe::b_NovoClienteClick() {
    const QVariant id = recordId();
    // Without an id the number 0 goes into the statement, which keeps it valid SQL.
    const QString sql = QString::fromUtf8(kClientesLookup).arg(id.isNull() ? 0 : id.toLongLong());
    const QVariant chosen =
        framework::F_PesquisaGlobal2
            ? framework::F_PesquisaGlobal2->Open(sql, 1, 2, 1, framework::pgWordSearch)
            : QVariant();
    // Leaving the lookup without a choice ends here, before the parent is saved or a row is added.
    if (chosen.isNull())
        return;
    // The insert hook takes the id of the parent, so a record under edit is stored before the row
    // is appended.
    saveRecordFirst();
    data::Query &q = *Q_ClienteSuspensao;
    if (NO_Update)
        throw data::Error(tr("Usuário sem permissão para alterar registros."));
    try {
        ui::WaitCursor wait;
        data::TransactionGuard transaction(*q.database());
        // append() runs Q_ClienteSuspensaoAfterInsert(), which sets the key and the parent's id;
        // the client is the one value left to fill in.
        q.append();
        q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).setValue(chosen.toDouble());
        q.post();
        q.applyUpdates();
        transaction.commit();
    } catch (...) {
        // Takes the failed row out of the cache; otherwise it would stay in the list and be sent
        // again with the next applyUpdates().
        q.cancelUpdates();
        rethrowForUser();
    }
    // The cached changes are marked as done only after the database has committed them. If this
    // came earlier, a failing commit would leave nothing to cancel.
    q.commitUpdates();
    // The new row holds only ids and the client's code. Reading the list again brings in the
    // company name the grid shows.
    q.close();
    q.open();
}

void TF_Classificacao_Fiscal_Detalhe::B_ExcluiClienteClick() {
    data::Query &q = *Q_ClienteSuspensao;
    if (!q.isActive() || q.isEmpty())
        return;
    if (NO_Update)
        throw data::Error(tr("Usuário sem permissão para alterar registros."));
    const QString caption = q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).text() +
                            QStringLiteral(" – ") +
                            q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).text();
    if (!ui::askYesNo(tr("Deseja excluir registro?") + u'\n' + caption))
        return;
    // Remembers the position, so the user returns to the same row if the deletion fails.
    const int at = q.currentRow();
    try {
        ui::WaitCursor wait;
        data::TransactionGuard transaction(*q.database());
        q.deleteRecord();
        q.applyUpdates();
        // Runs inside the transaction and before the commit, so an exception from it also stops
        // the deletion and ends in the handlers below.
        if (OnCommit)
            OnCommit(true);
        transaction.commit();
    } catch (const data::Conflict &) {
        // Gone already: the list is read again.
        q.cancelUpdates();
        // The lists are read again because the row on the screen no longer matches the database.
        ui::showError(tr("Registro alterado ou excluído por outro usuário. Nada foi excluído; o "
                         "registro foi lido de novo."));
        q.close();
        q.open();
        // The user has already been told, so the action ends with an abort and not with a second
        // error.
        throw data::Abort();
    } catch (...) {
        q.cancelUpdates();
        // cancelUpdates() brings the deleted row back, and the cursor returns to its place. A list
        // that is empty has no row to go to.
        if (!q.isEmpty())
            q.moveTo(at);
        rethrowForUser();
    }
    q.commitUpdates();
}

// ---- the FCP rows -----------------------------------------------------------------------

void TF_Classificacao_Fiscal_Detalhe::btnIncluirFundoCombatePobrezaClick() {
    childAction5(ui_->btnIncluirFundoCombatePobreza, F_ClassificacaoFiscalDetalheFCP,
                 *Q_FundoCombatePobreza, ChildAction::Insert);
}

void TF_Classificacao_Fiscal_Detalhe::btnAlteraFundoCombatePobrezaClick() {
    childAction5(ui_->btnAlteraFundoCombatePobreza, F_ClassificacaoFiscalDetalheFCP,
                 *Q_FundoCombatePobreza, ChildAction::Change);
}

void TF_Classificacao_Fiscal_Detalhe::btnExcluiFundoCombatePobrezaClick() {
    childAction5(ui_->btnExcluiFundoCombatePobreza, F_ClassificacaoFiscalDetalheFCP,
                 *Q_FundoCombatePobreza, ChildAction::Delete);
}

void TF_Classificacao_Fiscal_Detalhe::Q_FundoCombatePobrezaBeforePost() {
    data::Query &q = *Q_FundoCombatePobreza;
    const QVariant id = q.fieldByName(kId).value();
    // A changed row is compared with the other rows too: moving it to a
    // state the classification already has would give that state two rates.
    const auto duplicado = [&q, &id] {
        // An inserted row has no key yet, as the new-record hook sets none, so there is nothing to
        // exclude for it. A changed row must leave itself out, or saving just a new rate for SP
        // would find its own SP row.
        const bool changing = q.state() != data::DataSetState::Insert;
        // Split into lines so that the extra condition can be added as one more line at the end of
        // the where clause.
        QStringList dupSql = QString::fromUtf8(kFcpDuplicate).split(u'\n');
        if (changing)
            dupSql << QStringLiteral(
                "  and ID_CLASSIFICACAO_FISCAL_FCP <> :ID_CLASSIFICACAO_FISCAL_FCP");
        data::TransientQuery dup(module::kDataBase, dupSql);
        dup.ParamByName(QStringLiteral("id_classificacao_fiscal")).setAsFloat(id.toDouble());
        if (changing)
            dup.ParamByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL_FCP"))
                .setAsFloat(
                    q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL_FCP")).toDouble());
        dup.ParamByName(QStringLiteral("Uf"))
            .setAsString(q.fieldByName(QStringLiteral("UF")).value().toString());
        dup.open();
        return !dup.isEmpty();
    };
    // The parent's description is passed to the rule along with the id; if the field is missing,
    // an empty text takes its place.
    const data::Query *record = MainTable ? MainTable : source_->dataSet();
    const data::Field *descricao =
        record ? record->findField(QStringLiteral("DESCRICAO")) : nullptr;
    if (const Resultado r =
            RegraLinhaFcp::verifica(valoresDe(q), module::keyText(id),
                                    descricao ? descricao->text() : QString(), duplicado))
        classification::recusa(*r, F_ClassificacaoFiscalDetalheFCP);
}

void TF_Classificacao_Fiscal_Detalhe::Q_FundoCombatePobrezaAfterPost() {
    data::Query &q = *Q_FundoCombatePobreza;
    // Posted inside a save (the editor's): that save writes the row and
    // commits; the row stays cached until then, so a failing commit keeps
    // it on the screen.  The list is read again once the editor is done.
    if (q.database() && q.database()->inTransaction())
        return;
    // No transaction is open, so no save will write this row later: it is written at once, marked
    // as done and read again.
    q.applyUpdates();
    q.commitUpdates();
    q.close();
    q.open();
}

// ---- the PIS/COFINS variations ----------------------------------------------------------

void TF_Classificacao_Fiscal_Detalhe::BInserirPisCofinsCfopClick() {
    childInsert(F_ClassificacaoFiscalDetalhePISCOFINSCFOP, *Q_CFOP_PIS_COFINS);
}

void TF_Classificacao_Fiscal_Detalhe::BEditPisCofinsCfopClick() {
    childChange(F_ClassificacaoFiscalDetalhePISCOFINSCFOP, *Q_CFOP_PIS_COFINS);
}

void TF_Classificacao_Fiscal_Detalhe::BExcluirPisCofinsCfopClick() {
    childDelete(F_ClassificacaoFiscalDetalhePISCOFINSCFOP, *Q_CFOP_PIS_COFINS);
}

void TF_Classificacao_Fiscal_Detalhe::btnIncluirCfopFisicaClick() {
    childInsert(F_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica, *Q_CFOP_PIS_COFINS_FISICA);
}

void TF_Classificacao_Fiscal_Detalhe::btnAlteraCfopFisicaClick() {
    childChange(F_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica, *Q_CFOP_PIS_COFINS_FISICA);
}

void TF_Classificacao_Fiscal_Detalhe::btnExcluirCfopFisicaClick() {
    childDelete(F_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica, *Q_CFOP_PIS_COFINS_FISICA);
}

void TF_Classificacao_Fiscal_Detalhe::btnIncluiVariacaoClienteClick() {
    childAction5(ui_->btnIncluiVariacaoCliente, F_ClassificacaoFiscalDetalheCliente,
                 *Q_ClientePisCofins, ChildAction::Insert);
}

void TF_Classificacao_Fiscal_Detalhe::btnAlteraVariacaoClienteClick() {
    childAction5(ui_->btnAlteraVariacaoCliente, F_ClassificacaoFiscalDetalheCliente,
                 *Q_ClientePisCofins, ChildAction::Change);
}

void TF_Classificacao_Fiscal_Detalhe::btnExcluiVariacaoClienteClick() {
    childAction5(ui_->btnExcluiVariacaoCliente, F_ClassificacaoFiscalDetalheCliente,
                 *Q_ClientePisCofins, ChildAction::Delete);
}

void TF_Classificacao_Fiscal_Detalhe::Q_CFOP_PIS_COFINSBeforePost() {
    // The table and key names must be the ones buildChildLists() gives for this list, and the
    // editor the one bound to the same query.
    pisCofinsCfopBeforePost(*Q_CFOP_PIS_COFINS, F_ClassificacaoFiscalDetalhePISCOFINSCFOP,
                            QStringLiteral("CLASSIFICACAO_FISCAL_PC"),
                            QStringLiteral("ID_CLASSIFICACAO_PC"));
}

void TF_Classificacao_Fiscal_Detalhe::Q_CFOP_PIS_COFINS_FISICABeforePost() {
    pisCofinsCfopBeforePost(*Q_CFOP_PIS_COFINS_FISICA,
                            F_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica,
                            QStringLiteral("classificacao_fiscal_pc_fisica"),
                            QStringLiteral("ID_CLASSIFICACAO_PC_FISICA"));
}

// Shared by the two lists of PIS/COFINS variations per CFOP. It composes the texts the grid shows,
// then lets the rule check the row, including the search for another row with the same CFOP in the
// given table.
void TF_Classificacao_Fiscal_Detalhe::pisCofinsCfopBeforePost(data::Query &q,
                                                              framework::TF_DetailGrid2 *editor,
                                                              const QString &table,
                                                              const QString &key) {
    const auto text = [&q](const char *name) {
        return q.fieldByName(QString::fromLatin1(name)).text();
    };
    // Composed again at each post, so the grid shows the new situation without reading the list
    // again: code 01 with the description "Tributada" gives "01 - Tributada". The write statements
    // do not name this field.
    q.fieldByName(QStringLiteral("CONCAT_SITUACAO"))
        .setValue(text("CODIGO_SITUACAO_PIS_COFINS") + QStringLiteral(" - ") +
                  text("SITUACAO_TRIBUTARIA"));
    // Table and key names are this form's own constants.
    const auto duplicado = [&q, &table, &key] {
        // For the legal person the last line becomes "and ID_CLASSIFICACAO_PC <>
        // :ID_CLASSIFICACAO_PC", which keeps the row from being compared with itself.
        const QString dupSql =
            QStringLiteral("select /*PRG #1501*/ 1\n  from BRAXO_FIS.%1\n"
                           " where codigo_natureza_operacao = :codigo_natureza_operacao\n"
                           "   and id_classificacao_fiscal = :id_classificacao_fiscal\n"
                           "   and %2 <> :%2")
                .arg(table, key);
        data::TransientQuery dup(module::kDataBase, dupSql.split(u'\n'));
        dup.ParamByName(QStringLiteral("codigo_natureza_operacao"))
            .setAsString(
                module::keyText(q.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).value()));
        dup.ParamByName(QStringLiteral("id_classificacao_fiscal"))
            .setAsFloat(q.fieldByName(kId).toDouble());
        // The key was drawn from the sequence when the row was inserted, so this value also exists
        // for a row not stored yet.
        dup.ParamByName(key).setAsFloat(q.fieldByName(key).toDouble());
        dup.open();
        return !dup.isEmpty();
    };
    q.fieldByName(QStringLiteral("CONCAT_NATUREZA_RECEITA_PC"))
        .setValue(text("CODIGO_NATUREZA_RECEITA") + QStringLiteral(" - ") +
                  text("DESC_NATUREZA_RECEITA_PC"));
    // The values are collected after the composed texts were set, and the query for duplicates
    // runs only if the rule calls it.
    if (const Resultado r = RegraLinhaPisCofinsCfop(consultas_).verifica(valoresDe(q), duplicado))
        classification::recusa(*r, editor);
}

// Checks a client's variation in two passes, first the row's own fields and then duplicates, with
// the empty rates filled in between.
void TF_Classificacao_Fiscal_Detalhe::Q_ClientePisCofinsBeforePost() {
    data::Query &q = *Q_ClientePisCofins;
    framework::TF_DetailGrid5 *editor = F_ClassificacaoFiscalDetalheCliente;
    const QWidget *natureza =
        editor ? controleDoCampo(editor, QStringLiteral("CODIGO_NATUREZA_RECEITA")) : nullptr;
    // The editor's control tells whether a revenue nature is expected: if it exists and is
    // enabled, the rule is told so. Without an editor or such a control the nature is not asked
    // for.
    const bool naturezaPedida = natureza && natureza->isEnabled();
    const Valores valores = valoresDe(q);
    // The rates are stored as zero, never empty, once the row's own fields
    // are given.
    Resultado r = RegraLinhaCliente::verifica(valores, naturezaPedida, {});
    // The first pass got an empty function in place of the duplicate check, so an incomplete row
    // is refused before the database is asked.
    if (r)
        classification::recusa(*r, editor);
    for (const char *rate : {"ALIQUOTA_PIS", "ALIQUOTA_COFINS"}) {
        // A text of blanks counts as empty here, just like a null.
        data::Field &f = q.fieldByName(QString::fromLatin1(rate));
        if (f.isNull() || f.text().trimmed().isEmpty())
            f.setValue(0);
    }
    // The row itself excluded, a changed row is checked too: changing its
    // client to one already present would give that client two rules.
    const auto duplicado = [&q] {
        data::TransientQuery dup(module::kDataBase,
                                 QString::fromUtf8(kClienteDuplicate).split(u'\n'));
        dup.ParamByName(QStringLiteral("id_classificacao_fiscal"))
            .setAsFloat(q.fieldByName(kId).toDouble());
        // The key comes from the insert hook, so this works for new rows as well. A row moved from
        // client 10 to client 20 is refused if another row already has 20.
        dup.ParamByName(QStringLiteral("id_cf_cliente"))
            .setAsFloat(q.fieldByName(QStringLiteral("ID_CF_CLIENTE")).toDouble());
        dup.ParamByName(QStringLiteral("codigo_cliente"))
            .setAsFloat(q.fieldByName(QStringLiteral("CODIGO_CLIENTE")).toDouble());
        dup.open();
        return !dup.isEmpty();
    };
    // The second pass repeats the field checks and adds the search for another row with the same
    // client.
    if ((r = RegraLinhaCliente::verifica(valores, naturezaPedida, duplicado)))
        classification::recusa(*r, editor);
}

} // namespace classification
