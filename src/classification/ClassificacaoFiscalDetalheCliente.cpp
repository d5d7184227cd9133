/*
 * Binds four code boxes (client, situation, revenue nature, observation) to the current row of the
 * data source the caller passes in. The constructor gives each box a CodeField with its query, its
 * search and the fields to write back; the Exit handlers then run the check and the Click handlers
 * open the search. The callbacks read and write the row by field name through value() and
 * setField(). The situation steers the rest: its check opens or zeroes the two rates and applies
 * the nature rule, and its code is half of the nature's key. FormShow runs that check before the
 * form settles, so an existing row opens with the matching boxes enabled.
 */
#include "ClassificacaoFiscalDetalheCliente.h"

#include "Pesquisas.h"
#include "ui_ClassificacaoFiscalDetalheCliente.h"

#include <framework/CodeField.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <data/Transaction.h>
#include <dataui/DataControls.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>

namespace classification {

namespace {

// %1: the row's classification as a number.
const char *kClienteLookup = R"(select codigo_cliente "Código", razao_social "Razão Social"
  from braxo_fin.cliente c
 where not exists (select 1
                     from braxo_fis.classificacao_fiscal_cliente cf
                    where cf.codigo_cliente = c.codigo_cliente
                      and cf.id_classificacao_fiscal = %1)
 order by codigo_cliente)";

// Only tests that the client exists and fetches its name; leaving out clients already on the
// classification is the business of the search above.
const char *kClienteSql = R"(select razao_social
  from braxo_fin.cliente c
 where c.codigo_cliente = :codigo_cliente)";

// The order by names the quoted heading, so the two must stay identical, accent and case included.
const char *kSituacaoLookup = R"(select /*PRG #1501*/ cst.codigo_situacao_pis_cofins "Código",
       cst.descricao "Descrição"
  from braxo_fis.situacao_tributaria_pis_cofins cst
 order by "Código")";

// The last two columns are not shown anywhere: whenFound uses them to decide whether the rates can
// be typed.
const char *kSituacaoSql =
    R"(select codigo_situacao_pis_cofins, descricao, codigo_tipo_tributacao, tributado_aliquota_zero
  from braxo_fis.situacao_tributaria_pis_cofins
 where codigo_situacao_pis_cofins = :codigo_situacao_pis_cofins)";

// %1: the row's situation as a number.
const char *kNaturezaLookup = R"(select n.codigo_natureza_receita "Código",
       substr(n.observacao, 1, 250) "Observação",
       n.descricao "Descrição"
  from braxo_fis.natureza_receita_pis_cofins n
 where n.codigo_situacao_pis_cofins = %1)";

// A nature is identified by its code together with the situation, so the same code under another
// situation is a different row with its own id.
const char *kNaturezaSql = R"(select id_natureza_receita_pis_cofins, observacao
  from braxo_fis.natureza_receita_pis_cofins
 where codigo_natureza_receita = :codigo_natureza_receita
   and codigo_situacao_pis_cofins = :codigo_situacao_pis_cofins)";

} // namespace

// The data source is kept as a plain pointer and must outlive the form; the rule is moved into the
// form and evaluated again at each situation check.
TF_ClassificacaoFiscalDetalheCliente::TF_ClassificacaoFiscalDetalheCliente(
    data::DataSource *source, RegraNaturezaReceita regra, QWidget *owner)
    : TF_DetailGrid5(owner)
    , ui_(std::make_unique<Ui::TF_ClassificacaoFiscalDetalheCliente>())
    , source_(source)
    , regra_(std::move(regra)) {
    setObjectName(QStringLiteral("F_ClassificacaoFiscalDetalheCliente"));
    auto *body = new QWidget(this);
    ui_->setupUi(body);
    body->setObjectName(QStringLiteral("Panel_Corpo"));
    setDesignedBody(body);
    // Comes after setupUi because the controls to bind must already exist under the body.
    dataui::bindAll(body, source);

    dbeCliente = ui_->dbeCliente;
    dbeSituacaoTributaria = ui_->dbeSituacaoTributaria;
    dbeAliquotaPis = ui_->dbeAliquotaPis;
    dbeAliquotaCofins = ui_->dbeAliquotaCofins;
    dbeNaturezaReceita = ui_->dbeNaturezaReceita;
    dbeObsPisCofins = ui_->dbeObsPisCofins;
    dbtCliente = ui_->dbtCliente;
    dbtSituacaoTributaria = ui_->dbtSituacaoTributaria;
    dbtNaturezaReceita = ui_->dbtNaturezaReceita;
    dbetObsPisCofins = ui_->dbetObsPisCofins;
    btnCliente = ui_->btnCliente;
    btnSituacaoTributaria = ui_->btnSituacaoTributaria;
    btnNaturezaReceita = ui_->btnNaturezaReceita;
    btnObsPisCofins = ui_->btnObsPisCofins;

    using framework::CodeField;
    // Every search: a cancel clears the box's field and the check runs anyway.
    const auto clearer = [this](const char *field) {
        // Only the pointer is captured and it is used long after the constructor returns, so pass
        // a string literal here.
        return [this, field] { setField(field, QVariant()); };
    };

    // Shared by the empty and the not-found case, so a client's name never stays behind without
    // its code.
    const auto semCliente = [this] {
        setField("CODIGO_CLIENTE", QVariant());
        setField("RAZAO_SOCIAL", QVariant());
    };
    cliente_ = new CodeField(dbeCliente, btnCliente, this);
    cliente_->readFrom(CodeField::Source::TrimmedText)
        .find([this](const QVariant &) {
            // The key comes from the row's field, not from the argument, so the field must already
            // hold what was typed when the check runs.
            data::TransientQuery q(module::kDataBase, QString::fromUtf8(kClienteSql).split(u'\n'));
            data::Param &p = q.ParamByName(QStringLiteral("codigo_cliente"));
            // The type is set explicitly because a null value would carry none of its own.
            p.setDataType(data::ParamType::Float);
            p.setValue(value("CODIGO_CLIENTE"));
            return CodeField::rowOf(q);
        })
        .whenEmpty(semCliente)
        .whenNotFound(CodeField::Message::Information,
                      tr("ATENÇÃO: O cliente informado é inválido!"), semCliente)
        .whenFound([this](const CodeField::Row &r) {
            setField("RAZAO_SOCIAL", r.value(QStringLiteral("RAZAO_SOCIAL")));
        })
        .lookup([this] {
            // Built when the search opens rather than in the constructor, so the filter follows
            // the row being edited at that moment.
            return pesquisaGuardada(
                QString::fromUtf8(kClienteLookup).arg(sqlNumber(value("ID_CLASSIFICACAO_FISCAL"))));
        })
        .whenCancelled(clearer("CODIGO_CLIENTE"), true);

    situacao_ = new CodeField(dbeSituacaoTributaria, btnSituacaoTributaria, this);
    situacao_->readFrom(CodeField::Source::TrimmedText)
        .find([this](const QVariant &) {
            data::TransientQuery q(module::kDataBase, QString::fromUtf8(kSituacaoSql).split(u'\n'));
            q.ParamByName(QStringLiteral("codigo_situacao_pis_cofins"))
                .setAsString(module::keyText(value("CODIGO_SITUACAO_PIS_COFINS")));
            return CodeField::rowOf(q);
        })
        .whenEmpty([this] {
            // Without a situation both rates can be typed and keep their values; the nature rule
            // still runs, on an empty code.
            setField("DESC_SITUACAO_TRIBUTARIA", QVariant());
            ui::setEditEnabled(dbeAliquotaPis, true);
            ui::setEditEnabled(dbeAliquotaCofins, true);
            naturezaPelaSituacao();
        })
        .whenNotFound(CodeField::Message::Information, tr("Situação Tributária não cadastrada!"),
                      [this] { setField("DESC_SITUACAO_TRIBUTARIA", QVariant()); })
        .whenFound([this](const CodeField::Row &r) {
            setField("DESC_SITUACAO_TRIBUTARIA", r.value(QStringLiteral("DESCRICAO")));
            const QVariant type = r.value(QStringLiteral("CODIGO_TIPO_TRIBUTACAO"));
            const QVariant zero = r.value(QStringLiteral("TRIBUTADO_ALIQUOTA_ZERO"));
            // A null counts as 0, so a situation with both columns null is taxed (0 is not 2, 0 is
            // not 1). Type 2 is untaxed whatever the flag says, and type 1 with flag 1 is untaxed
            // because of the flag.
            const bool taxed = (type.isNull() ? 0 : type.toLongLong()) != 2 &&
                               (zero.isNull() ? 0 : zero.toLongLong()) != 1;
            if (!taxed) {
                // Writes real zeros over whatever the row held. Choosing a taxed situation later
                // reopens the boxes but does not bring the old rates back.
                setField("ALIQUOTA_PIS", 0);
                setField("ALIQUOTA_COFINS", 0);
            }
            ui::setEditEnabled(dbeAliquotaPis, taxed);
            ui::setEditEnabled(dbeAliquotaCofins, taxed);
            // Runs on every found situation, taxed or not, since the nature rule reads the code
            // from the row by itself.
            naturezaPelaSituacao();
        })
        .lookup([this] { return pesquisaGuardada(QString::fromUtf8(kSituacaoLookup)); })
        .whenCancelled(clearer("CODIGO_SITUACAO_PIS_COFINS"), true);

    // The id, the code and the text go together; clearing only the code would leave the row
    // pointing at a nature the user no longer sees.
    const auto semNatureza = [this] {
        setField("ID_NATUREZA_RECEITA_PIS_COFINS", QVariant());
        setField("CODIGO_NATUREZA_RECEITA", QVariant());
        setField("OBS_NATUREZA_RECEITA", QVariant());
    };
    natureza_ = new CodeField(dbeNaturezaReceita, btnNaturezaReceita, this);
    natureza_->readFrom(CodeField::Source::TrimmedText)
        .find([this](const QVariant &) {
            data::TransientQuery q(module::kDataBase, QString::fromUtf8(kNaturezaSql).split(u'\n'));
            q.ParamByName(QStringLiteral("codigo_natureza_receita"))
                .setAsString(module::keyText(value("CODIGO_NATUREZA_RECEITA")));
            // Changing the situation can therefore make a nature code that was accepted before
            // unknown at its next check.
            q.ParamByName(QStringLiteral("codigo_situacao_pis_cofins"))
                .setAsString(module::keyText(value("CODIGO_SITUACAO_PIS_COFINS")));
            return CodeField::rowOf(q);
        })
        .whenEmpty(semNatureza)
        .whenNotFound(CodeField::Message::Information,
                      tr("ATENÇÃO: A Natureza Receita Não Tributada informada é inválida!"),
                      semNatureza)
        .whenFound([this](const CodeField::Row &r) {
            // The user types the code, but the id is a separate field that only a successful check
            // fills in.
            setField("ID_NATUREZA_RECEITA_PIS_COFINS",
                     r.value(QStringLiteral("ID_NATUREZA_RECEITA_PIS_COFINS")));
            setField("OBS_NATUREZA_RECEITA", leftText(r.value(QStringLiteral("OBSERVACAO"))));
        })
        .lookup([this] {
            // Offers just the natures of the row's current situation, matching the pair that the
            // check looks for.
            return pesquisaGuardada(QString::fromUtf8(kNaturezaLookup)
                                        .arg(sqlNumber(value("CODIGO_SITUACAO_PIS_COFINS"))));
        })
        .whenCancelled(clearer("CODIGO_NATUREZA_RECEITA"), true);

    const auto semObservacao = [this] {
        setField("ID_OBSERVACAO_PIS_COFINS", QVariant());
        setField("DESC_OBSERVACAO", QVariant());
    };
    observacao_ = new CodeField(dbeObsPisCofins, btnObsPisCofins, this);
    // The shared routine configures the field from these callbacks; the chain goes on with its
    // result to add the cancel behaviour, as for the other boxes.
    observacaoPisCofins(
        *observacao_, semObservacao,
        [this](const QVariant &text) { setField("DESC_OBSERVACAO", text); },
        [this] { return pesquisaGuardada(QString::fromUtf8(kObservacaoLookup)); })
        .whenCancelled(clearer("ID_OBSERVACAO_PIS_COFINS"), true);

    // Called last because it touches the labels built above. A virtual call from the base
    // constructor would not reach this class's version.
    retranslate();
}

// Defined here and not in the header because unique_ptr needs the complete Ui type, which the
// header only declares.
TF_ClassificacaoFiscalDetalheCliente::~TF_ClassificacaoFiscalDetalheCliente() = default;

void TF_ClassificacaoFiscalDetalheCliente::retranslate() {
    TF_DetailGrid5::retranslate();
    // The body is not kept as a member; it is reached as the label's parent, which relies on
    // lblCliente sitting directly on it.
    ui_->retranslateUi(ui_->lblCliente->parentWidget());
    setWindowTitle(tr("Variações PIS/COFINS por Cliente da Classificação Fiscal "));
}

QVariant TF_ClassificacaoFiscalDetalheCliente::value(const char *field) const {
    return campo(source_, field);
}

void TF_ClassificacaoFiscalDetalheCliente::setField(const char *field, const QVariant &value) {
    gravaCampo(source_, field, value);
}

// SQL is stored before the search opens, so if the search throws, SQL already holds the new
// statement while Result is still that of the previous one.
QVariant TF_ClassificacaoFiscalDetalheCliente::pesquisaGuardada(const QString &sql) {
    SQL = sql;
    Result = pesquisa(sql);
    return Result;
}

// Passes the trimmed situation code, the two nature controls and a callback that empties the three
// nature fields; aplicaRegraNatureza decides what to do with them. The situation must already be
// in the row.
void TF_ClassificacaoFiscalDetalheCliente::naturezaPelaSituacao() {
    aplicaRegraNatureza(regra_, module::keyText(value("CODIGO_SITUACAO_PIS_COFINS")).trimmed(),
                        dbeNaturezaReceita, btnNaturezaReceita, true, [this] {
                            setField("ID_NATUREZA_RECEITA_PIS_COFINS", QVariant());
                            setField("OBS_NATUREZA_RECEITA", QVariant());
                            setField("CODIGO_NATUREZA_RECEITA", QVariant());
                        });
}

void TF_ClassificacaoFiscalDetalheCliente::FormShow(QObject *sender) {
    try {
        // Brings the rate and nature boxes in line with the row before the base class shows the
        // form. A silent abort from the check is swallowed, as it must not keep the form from
        // opening.
        dbeSituacaoTributariaExit();
    } catch (const ui::SilentAbort &) {
    }
    TF_DetailGrid5::FormShow(sender);
    if (canTakeFocus(dbeCliente))
        dbeCliente->setFocus(Qt::OtherFocusReason);
}

void TF_ClassificacaoFiscalDetalheCliente::btnClienteClick() {
    cliente_->lookupClick();
}
void TF_ClassificacaoFiscalDetalheCliente::dbeClienteExit() {
    cliente_->check();
}
void TF_ClassificacaoFiscalDetalheCliente::btnSituacaoTributariaClick() {
    situacao_->lookupClick();
}
// Also called by FormShow, so whatever the situation check writes can reach the row without the
// user leaving the box.
void TF_ClassificacaoFiscalDetalheCliente::dbeSituacaoTributariaExit() {
    situacao_->check();
}
void TF_ClassificacaoFiscalDetalheCliente::btnNaturezaReceitaClick() {
    natureza_->lookupClick();
}
void TF_ClassificacaoFiscalDetalheCliente::dbeNaturezaReceitaExit() {
    natureza_->check();
}
void TF_ClassificacaoFiscalDetalheCliente::btnObsPisCofinsClick() {
    observacao_->lookupClick();
}
void TF_ClassificacaoFiscalDetalheCliente::dbeObsPisCofinsExit() {
    observacao_->check();
}

} // namespace classification
