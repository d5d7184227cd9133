/*
 * Edits one PIS/COFINS-by-CFOP row, with the same logic for both kinds of buyer and only the rate
 * boxes, name and caption depending on the kind. The codes depend on each other: the CFOP limits
 * which situations are valid, and the situation decides whether the rates are open and whether a
 * revenue nature is asked for. CodeFields run these lookups when a box is left or its button
 * clicked, and write the results to the row. The situation check is also run on opening, before
 * the base form is shown.
 */
#include "ClassificacaoFiscalDetalhePISCOFINSCFOP.h"

#include "Pesquisas.h"
#include "ui_ClassificacaoFiscalDetalhePISCOFINSCFOP.h"

#include <framework/CodeField.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <data/Transaction.h>
#include <dataui/DBNumEdit.h>
#include <dataui/DataControls.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>

#include <QGridLayout>

namespace classification {

namespace {

const char *kCfopLookup =
    R"(SELECT /*PRG #8787*/ N.CODIGO_NATUREZA_OPERACAO "CFOP", N.NOME "Descrição"
  FROM BRAXO_MAT.NATUREZA_OPERACAO N
 ORDER BY "CFOP")";

// %1: the row's CFOP as a number (0 without one).
const char *kSituacaoLookup = R"(select /*PRG #8787*/ cst.codigo_situacao_pis_cofins "Código",
       cst.descricao "Descrição"
  from braxo_fis.situacao_tributaria_pis_cofins cst
 where cst.operacao = (select n.operacao
                         from braxo_mat.natureza_operacao n
                        where n.codigo_natureza_operacao = trunc(%1)))";

// The subselect turns the CFOP into its operation, so a code that exists but belongs to the other
// operation gives no row and is reported as not registered. An unknown CFOP makes the subselect
// null, which equals nothing, so no situation is found either.
const char *kSituacaoSql = R"(select /*PRG #8787*/ cst.codigo_situacao_pis_cofins,
       cst.descricao,
       cst.codigo_tipo_tributacao,
       cst.tributado_aliquota_zero
  from braxo_fis.situacao_tributaria_pis_cofins cst
 where cst.operacao = (select n.operacao
                         from braxo_mat.natureza_operacao n
                        where n.codigo_natureza_operacao = :codigo_natureza)
   and CODIGO_SITUACAO_PIS_COFINS = :CODIGO_SITUACAO_PIS_COFINS)";

// %1: the row's situation as a number.
const char *kNaturezaLookup = R"(select /*PRG #1501*/ t.codigo_natureza_receita "Código",
       t.descricao "Descrição",
       t.id_natureza_receita_pis_cofins "ID"
  from braxo_fis.natureza_receita_pis_cofins t
 where t.codigo_situacao_pis_cofins = %1)";

const char *kNaturezaSql = R"(select /*PRG #1501*/ t.*
  from braxo_fis.natureza_receita_pis_cofins t
 where t.codigo_situacao_pis_cofins = :codigo_situacao_pis_cofins
   and t.codigo_natureza_receita = :codigo_natureza_receita)";

} // namespace

PisCofinsCfopEditor::PisCofinsCfopEditor(Pessoa pessoa, data::DataSource *source,
                                         RegraNaturezaReceita regra, QWidget *owner)
    : TF_DetailGrid2(owner)
    , pessoa_(pessoa)
    , ui_(std::make_unique<Ui::TF_ClassificacaoFiscalDetalhePISCOFINSCFOP>())
    , source_(source)
    , regra_(std::move(regra)) {
    setObjectName(pessoa == Pessoa::Juridica
                      ? QStringLiteral("F_ClassificacaoFiscalDetalhePISCOFINSCFOP")
                      : QStringLiteral("F_ClassificacaoFiscalDetalhePISCOFINSCFOPFisica"));
    auto *body = new QWidget(this);
    ui_->setupUi(body);
    body->setObjectName(QStringLiteral("Panel1"));
    dbEdtAliquota = ui_->dbEdtAliquota;
    DBEdit1 = ui_->DBEdit1;
    if (pessoa == Pessoa::Fisica) {
        // Plain edit boxes for the rates, in the numeric edits' places.
        for (QLineEdit **rate : {&dbEdtAliquota, &DBEdit1}) {
            // The cast holds because both pointers still refer to the designed numeric edits at
            // this point.
            auto *numeric = static_cast<dataui::DBNumEdit *>(*rate);
            auto *plain = new dataui::DBEdit(body);
            plain->setObjectName(numeric->objectName());
            plain->setDataField(numeric->dataField());
            plain->setMinimumSize(numeric->minimumSize());
            plain->setMaximumSize(numeric->maximumSize());
            // replaceWidget hands the old layout item to the caller, hence the first delete; the
            // numeric edit itself is still a child of body and needs its own. Afterwards the rate
            // boxes must be reached through the members, since the pointers in ui_ refer to
            // deleted widgets.
            delete ui_->gridCorpo->replaceWidget(numeric, plain);
            delete numeric;
            *rate = plain;
        }
        // New widgets join the end of the focus chain, so the order situation, PIS, COFINS, nature
        // is set again.
        QWidget::setTabOrder(ui_->dbEdtSituacaoTrib, dbEdtAliquota);
        QWidget::setTabOrder(dbEdtAliquota, DBEdit1);
        QWidget::setTabOrder(DBEdit1, ui_->DBEdtNatuReceNT);
    }
    setDesignedBody(body);
    // Must follow the replacement above, so that the plain boxes are in the body when it is bound.
    dataui::bindAll(body, source);

    dbEdtCFOP = ui_->dbEdtCFOP;
    dbEdtSituacaoTrib = ui_->dbEdtSituacaoTrib;
    DBEdtNatuReceNT = ui_->DBEdtNatuReceNT;
    dbeObservacaoPisCofins = ui_->dbeObservacaoPisCofins;
    dbtCFOP = ui_->dbtCFOP;
    dbtSituacaoTrib = ui_->dbtSituacaoTrib;
    DBTNatuReceNT = ui_->DBTNatuReceNT;
    dbtObservacaoPisCofins = ui_->dbtObservacaoPisCofins;
    b_CFOP = ui_->b_CFOP;
    b_situacaoIpi = ui_->b_situacaoIpi;
    BNatuReceNT = ui_->BNatuReceNT;
    btnObservacaoPisCofins = ui_->btnObservacaoPisCofins;

    using framework::CodeField;

    cfop_ = new CodeField(dbEdtCFOP, b_CFOP, this);
    cfop_
        ->find(CodeField::findColumn(QStringLiteral("BRAXO_MAT.NATUREZA_OPERACAO"),
                                     QStringLiteral("NOME"),
                                     QStringLiteral("CODIGO_NATUREZA_OPERACAO")))
        .whenEmpty([this] { setField("NATUREZA_OPERACAO", QString()); })
        .whenNotFound(CodeField::Message::Warning, tr("Natureza de Operação não encontrada !"))
        .whenFound([this](const CodeField::Row &row) {
            setField("NATUREZA_OPERACAO", row.value(QStringLiteral("NOME")));
        })
        .lookup([] { return pesquisa(QString::fromUtf8(kCfopLookup)); });

    situacao_ = new CodeField(dbEdtSituacaoTrib, b_situacaoIpi, this);
    situacao_
        ->find([this](const QVariant &code) {
            data::TransientQuery q(module::kDataBase, QString::fromUtf8(kSituacaoSql).split(u'\n'));
            // The CFOP is read from the row at each check, so the same situation code can pass
            // under one CFOP and fail under another.
            q.ParamByName(QStringLiteral("codigo_natureza"))
                .setAsString(module::keyText(value("CODIGO_NATUREZA_OPERACAO")));
            q.ParamByName(QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"))
                .setAsString(module::keyText(code));
            return CodeField::rowOf(q);
        })
        .whenEmpty([this] {
            // An empty situation is accepted here: the rates are opened but keep their values.
            setField("SITUACAO_TRIBUTARIA", QString());
            setRatesEnabled(true);
            afterSituation();
        })
        .whenNotFound(CodeField::Message::Error, tr("Situação Tributária não cadastrada!"))
        .whenFound([this](const CodeField::Row &row) {
            setField("SITUACAO_TRIBUTARIA", row.value(QStringLiteral("DESCRICAO")));
            const QVariant type = row.value(QStringLiteral("CODIGO_TIPO_TRIBUTACAO"));
            const QVariant zero = row.value(QStringLiteral("TRIBUTADO_ALIQUOTA_ZERO"));
            const qlonglong t = type.isNull() ? 0 : type.toLongLong();
            const qlonglong z = zero.isNull() ? 0 : zero.toLongLong();
            // Type 2 or flag 1 is enough to zero and lock both rates. Type 1 with a null flag
            // gives t = 1 and z = 0, so the rates stay open; type 1 with flag 1 locks them, and so
            // does type 2 with any flag.
            if (t != 2 && z != 1) {
                setRatesEnabled(true);
            } else {
                setField("ALIQUOTA_PIS", 0);
                setField("ALIQUOTA_COFINS", 0);
                setRatesEnabled(false);
            }
            afterSituation();
        })
        .lookup([this] {
            return pesquisa(QString::fromUtf8(kSituacaoLookup)
                                .arg(sqlNumber(value("CODIGO_NATUREZA_OPERACAO"))));
        });

    natureza_ = new CodeField(DBEdtNatuReceNT, BNatuReceNT, this);
    natureza_->readFrom(CodeField::Source::Text)
        .find([this](const QVariant &code) {
            data::TransientQuery q(module::kDataBase, QString::fromUtf8(kNaturezaSql).split(u'\n'));
            data::Param &situacao = q.ParamByName(QStringLiteral("codigo_situacao_pis_cofins"));
            // The type is set explicitly so that the parameter has one even when the row has no
            // situation; the comparison with null then finds no nature.
            situacao.setDataType(data::ParamType::Float);
            situacao.setValue(value("CODIGO_SITUACAO_PIS_COFINS"));
            q.ParamByName(QStringLiteral("codigo_natureza_receita")).setAsString(code.toString());
            return CodeField::rowOf(q);
        })
        .whenEmpty([this] {
            setField("ID_NATUREZA_RECEITA_PIS_COFINS", QVariant());
            setField("DESC_NATUREZA_RECEITA_PC", QVariant());
        })
        .whenNotFound(CodeField::Message::Error,
                      tr("Natureza Receita Não Tributada Não Cadastrada!"),
                      [this] {
                          // Without this the row would keep the id and description of the nature
                          // entered before the unknown code.
                          setField("ID_NATUREZA_RECEITA_PIS_COFINS", QVariant());
                          setField("DESC_NATUREZA_RECEITA_PC", QVariant());
                      })
        .whenFound([this](const CodeField::Row &row) {
            // The id is what links the row to its nature; the code and description in the list
            // query come from the joined nature table.
            setField("ID_NATUREZA_RECEITA_PIS_COFINS",
                     row.value(QStringLiteral("ID_NATUREZA_RECEITA_PIS_COFINS")));
            setField("DESC_NATUREZA_RECEITA_PC", row.value(QStringLiteral("DESCRICAO")));
        })
        .lookup([this] {
            return pesquisa(QString::fromUtf8(kNaturezaLookup)
                                .arg(sqlNumber(value("CODIGO_SITUACAO_PIS_COFINS"))));
        });

    const auto semObservacao = [this] {
        setField("ID_OBSERVACAO_PIS_COFINS", QVariant());
        setField("DESC_OBSERVACAO_PIS_COFINS", QVariant());
    };
    observacao_ = new CodeField(dbeObservacaoPisCofins, btnObservacaoPisCofins, this);
    // The shared helper sets up the lookup and returns the field, so that the handler for a
    // cancelled search can be chained on; that handler clears the id alone.
    observacaoPisCofins(
        *observacao_, semObservacao,
        [this](const QVariant &text) { setField("DESC_OBSERVACAO_PIS_COFINS", text); },
        [] { return pesquisa(QString::fromUtf8(kObservacaoLookup)); })
        .whenCancelled([this] { setField("ID_OBSERVACAO_PIS_COFINS", QVariant()); }, true);

    // A virtual call made by the base constructor would not reach this override, so the texts are
    // set here, once ui_ exists.
    retranslate();
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares it.
PisCofinsCfopEditor::~PisCofinsCfopEditor() = default;

void PisCofinsCfopEditor::retranslate() {
    TF_DetailGrid2::retranslate();
    ui_->retranslateUi(ui_->lblCFOP->parentWidget());
    setWindowTitle(pessoa_ == Pessoa::Juridica
                       ? tr("Variações PIS/COFINS por CFOP da Classificação Fiscal")
                       : tr("Variações PIS/COFINS por CFOP da Classificação Fiscal - Consumidor "
                            "Final/Pessoa Física"));
}

QVariant PisCofinsCfopEditor::value(const char *field) const {
    return campo(source_, field);
}

void PisCofinsCfopEditor::setField(const char *field, const QVariant &value) {
    gravaCampo(source_, field, value);
}

void PisCofinsCfopEditor::setRatesEnabled(bool enabled) {
    ui::setEditEnabled(dbEdtAliquota, enabled);
    ui::setEditEnabled(DBEdit1, enabled);
}

void PisCofinsCfopEditor::afterSituation() {
    // Runs after the rates have been opened or locked, because a disabled box cannot take the
    // focus.
    if (canTakeFocus(dbEdtAliquota))
        dbEdtAliquota->setFocus(Qt::OtherFocusReason);
    desabilitaCampos();
}

bool aplicaRegraNatureza(const RegraNaturezaReceita &regra, const QString &situacao, QWidget *edit,
                         QWidget *button, bool buttonAllowed, const std::function<void()> &clear) {
    // An unset rule counts as not required, while any answer other than "N" counts as required.
    // With "O" and buttonAllowed false, the box is enabled, the button stays disabled and the
    // result is true.
    const bool required = regra && regra(situacao) != QLatin1String("N");
    ui::setEditEnabled(edit, required);
    button->setEnabled(required && buttonAllowed);
    if (!required && clear)
        clear();
    return required;
}

void PisCofinsCfopEditor::desabilitaCampos() {
    aplicaRegraNatureza(regra_, module::keyText(value("CODIGO_SITUACAO_PIS_COFINS")),
                        DBEdtNatuReceNT, BNatuReceNT, true, [this] {
                            // The code is cleared along with the id and description; otherwise the
                            // greyed box would still show a nature that the row no longer has.
                            setField("ID_NATUREZA_RECEITA_PIS_COFINS", QVariant());
                            setField("DESC_NATUREZA_RECEITA_PC", QVariant());
                            setField("CODIGO_NATUREZA_RECEITA", QVariant());
                        });
}

void PisCofinsCfopEditor::FormShow(QObject *sender) {
    try {
        // Checks the stored situation first, which also sets the locks on the rates and the nature
        // box. If the type or flag calls for it, this already writes zero rates to the row. An
        // abort skips the base FormShow.
        dbEdtSituacaoTribExit();
    } catch (const ui::SilentAbort &) {
        return; // the situation is not one of the CFOP's operation
    }
    FirstTabField = dbEdtCFOP;
    TF_DetailGrid2::FormShow(sender);
    // The check above has already applied this rule; repeating it gives it the last word after the
    // base FormShow.
    desabilitaCampos();
}

void PisCofinsCfopEditor::b_CFOPClick() {
    cfop_->lookupClick();
}
void PisCofinsCfopEditor::dbEdtCFOPExit() {
    cfop_->check();
}
void PisCofinsCfopEditor::b_situacaoIpiClick() {
    situacao_->lookupClick();
}
void PisCofinsCfopEditor::dbEdtSituacaoTribExit() {
    situacao_->check();
}
void PisCofinsCfopEditor::BNatuReceNTClick() {
    natureza_->lookupClick();
}
void PisCofinsCfopEditor::DBEdtNatuReceNTExit() {
    natureza_->check();
}
void PisCofinsCfopEditor::btnObservacaoPisCofinsClick() {
    observacao_->lookupClick();
}
void PisCofinsCfopEditor::dbeObservacaoPisCofinsExit() {
    observacao_->check();
}

} // namespace classification
