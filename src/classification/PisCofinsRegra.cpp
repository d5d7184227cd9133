/*
 * Wires three code fields to the controls and record fields named in a Nomes table, so the same
 * code serves both kinds of buyer. Each code field looks its code up and, through setField, writes
 * the results into the record that form_.record() returns at that moment. The situation governs
 * the rest: it opens or locks the rates, and its code filters the natures that may be found or
 * listed. The code fields are Qt children of this object and are deleted with it. Changes reach
 * the record only while it is being edited.
 */
#include "PisCofinsRegra.h"

#include "Pesquisas.h"
#include "Regras.h"

#include <framework/CodeField.h>
#include <module/SharedRoutines.h>

#include <data/Query.h>
#include <ui/ExitChecks.h>
#include <ui/FormChrome.h>

#include <QAbstractButton>
#include <QWidget>

namespace classification {

// Filled by position, so the entries must keep the declaration order of Nomes. All of them are
// const char *, and two swapped names would still compile.
const PisCofinsRegra::Nomes PisCofinsRegra::PessoaJuridica = {
    "J",
    "DBEdtSituacaoTribPISCOFINS",
    "BSituacaoTribPISCOFINS",
    "DBNumEdit3",
    "DBNumEdit4",
    "DBEdtNatuReceNT",
    "B_NatuReceNT",
    "dbeObservacaoPisCofins",
    "btnObservacaoPisCofins",
    "CODIGO_SITUACAO_PIS_COFINS",
    "DESCRICAO_PIS_COFINS",
    "ALIQUOTA_PIS",
    "ALIQUOTA_COFINS",
    "ID_NATUREZA_RECEITA_PIS_COFINS",
    "DESC_NATUREZA_RECEITA_PC",
    "ID_OBSERVACAO_PIS_COFINS",
    "DESC_OBSERVACAO_PIS_COFINS",
    "CODIGO_NATUREZA_RECEITA",
};

// Same order as the table above; only the names and the "F" passed to desabilitaCampos differ.
const PisCofinsRegra::Nomes PisCofinsRegra::PessoaFisica = {
    "F",
    "DBEdtSituacaoTribPISCOFINSFisica",
    "btnPesquisaPisCofinsFisica",
    "DBEAliquotaPisFisica",
    "DBEAliquotaCofinsFisica",
    "DBEdtNatuReceNTFisica",
    "btnPesquisaNaturezaReceitaFisica",
    "dbeObservacaoPCFisica",
    "btnObservacaoPCFisica",
    "CODIGO_SITUACAO_PC_FISICA",
    "DESCRICAO_PIS_COFINS_FISICA",
    "ALIQUOTA_PIS_FISICA",
    "ALIQUOTA_COFINS_FISICA",
    "ID_NATUREZA_RECEITA_PC_FISICA",
    "DESC_NAT_RECEITA_PC_FISICA",
    "ID_OBSERVACAO_PC_FISICA",
    "DESC_OBSERVACAO_PC_FISICA",
    "CODIGO_NATUREZA_RECEITA_FISICA",
};

namespace {

const char *kSituacaoSql =
    R"(select /*PRG #1501*/ codigo_situacao_pis_cofins, descricao, codigo_tipo_tributacao,
       tributado_aliquota_zero
  from braxo_fis.situacao_tributaria_pis_cofins
 where codigo_situacao_pis_cofins = :CODIGO_SITUACAO_PIS_COFINS)";

const char *kSituacaoLookup =
    R"(select /*PRG #7424*/ codigo_situacao_pis_cofins "Código", descricao "Descrição"
  from braxo_fis.situacao_tributaria_pis_cofins
 order by "Código")";

// The order of the two conditions matters: the constructor fills the situation by position, as
// parameter 1, beside the typed code.
const char *kNaturezaSql = R"(select /*PRG #1501*/ *
  from braxo_fis.natureza_receita_pis_cofins
 where codigo_natureza_receita = :codigo_natureza_receita
   and codigo_situacao_pis_cofins = :codigo_situacao_pis_cofins)";

// %1: the situation code as a number.
const char *kNaturezaLookup =
    R"(select /*PRG #7424*/ codigo_natureza_receita "Código", descricao "Descrição",
       id_natureza_receita_pis_cofins "ID"
  from braxo_fis.natureza_receita_pis_cofins
 where codigo_situacao_pis_cofins = %1)";

} // namespace

// nomes is kept by reference and read again in the callbacks, so the table must outlive this
// object, as the two static ones do. The callbacks also capture this, which holds because the code
// fields are its children.
PisCofinsRegra::PisCofinsRegra(const Nomes &nomes, QWidget *body, Form form, QObject *parent)
    : QObject(parent)
    , nomes_(nomes)
    , form_(std::move(form)) {
    const auto widget = [body](const char *name) {
        auto *w = body->findChild<QWidget *>(QString::fromLatin1(name));
        Q_ASSERT(w);
        return w;
    };
    // Unlike widget, this does not insist on a result: a button the form lacks comes back as null.
    const auto button = [body](const char *name) {
        return body->findChild<QAbstractButton *>(QString::fromLatin1(name));
    };
    aliquotaPis_ = widget(nomes.editAliquotaPis);
    aliquotaCofins_ = widget(nomes.editAliquotaCofins);

    // The situation: its description and the rates it allows.
    situacao_ =
        new framework::CodeField(widget(nomes.editSituacao), button(nomes.botaoSituacao), this);
    situacao_->find(framework::CodeField::findRow(QString::fromUtf8(kSituacaoSql)))
        .whenEmpty([this] {
            setField(nomes_.descricaoSituacao, QVariant());
            // With no situation nothing fixes the rates, so boxes locked by an earlier zero-rated
            // situation open again.
            setRatesEnabled(true);
            ui::focusIfPossible(aliquotaPis_);
            form_.desabilitaCampos(QString::fromLatin1(nomes_.tipo));
        })
        .whenNotFound(framework::CodeField::Message::Error,
                      tr("Situação Tributária não cadastrada!"),
                      [this] { setField(nomes_.descricaoSituacao, QVariant()); })
        .whenFound([this](const framework::CodeField::Row &row) {
            setField(nomes_.descricaoSituacao, row.value(QStringLiteral("DESCRICAO")));
            // For example, type 1 with flag 0 leaves the rates open, while type 1 with flag 1, or
            // type 2 with any flag, sets both to 0 and locks them.
            if (RegraPisCofins::aliquotasLivres(
                    row.value(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")),
                    row.value(QStringLiteral("TRIBUTADO_ALIQUOTA_ZERO")))) {
                setRatesEnabled(true);
            } else {
                // Locking alone is not enough: a rate of 5 entered under the previous situation
                // would stay in the record behind a disabled box.
                setField(nomes_.aliquotaPis, 0);
                setField(nomes_.aliquotaCofins, 0);
                setRatesEnabled(false);
            }
            ui::focusIfPossible(aliquotaPis_);
            // The form is told last, when the description and rates are already settled, and "J"
            // or "F" says which group changed.
            form_.desabilitaCampos(QString::fromLatin1(nomes_.tipo));
        })
        .lookup([] { return pesquisa(QString::fromUtf8(kSituacaoLookup)); });

    // The non-taxed revenue nature of the record's situation, typed as a code.
    const auto clearNatureza = [this] {
        // Only the id and the description go here; within this class the code itself is cleared by
        // refreshNatureza.
        setField(nomes_.idNatureza, QVariant());
        setField(nomes_.descNatureza, QVariant());
    };
    editNatureza_ = widget(nomes.editNatureza);
    botaoNatureza_ = button(nomes.botaoNatureza);
    natureza_ = new framework::CodeField(editNatureza_, botaoNatureza_, this);
    natureza_->readFrom(framework::CodeField::Source::Text)
        .find(framework::CodeField::findRow(
            QString::fromUtf8(kNaturezaSql), data::ParamType::String,
            [this](data::Query &q) {
                // The situation is read when the search runs, not when the field is set up, so a
                // changed situation takes effect at once. It is bound as a number although the
                // record gives text. Without a situation the parameter is null, and an SQL
                // equality with null matches no row, so every typed code is then reported as not
                // registered.
                data::Param &p = q.param(1);
                p.setDataType(data::ParamType::Float);
                const QVariant code = situacaoCode();
                p.setValue(code.isNull() ? QVariant() : QVariant(code.toDouble()));
            }))
        .whenEmpty(clearNatureza)
        .whenNotFound(framework::CodeField::Message::Error,
                      tr("Natureza Receita Não Tributada Não Cadastrada!"), clearNatureza)
        .whenFound([this](const framework::CodeField::Row &row) {
            setField(nomes_.idNatureza,
                     row.value(QStringLiteral("ID_NATUREZA_RECEITA_PIS_COFINS")));
            setField(nomes_.descNatureza, row.value(QStringLiteral("DESCRICAO")));
        })
        .lookup([this] {
            // The code goes into the statement as a whole number: "06" becomes 6, and a missing
            // situation becomes 0.
            const qlonglong code = situacaoCode().toLongLong();
            return pesquisa(QString::fromUtf8(kNaturezaLookup).arg(code));
        })
        .whenCancelled(clearNatureza);

    // The observation, typed as its id.
    const auto clearObservacao = [this] {
        setField(nomes_.idObservacao, QVariant());
        setField(nomes_.descObservacao, QVariant());
    };
    observacao_ =
        new framework::CodeField(widget(nomes.editObservacao), button(nomes.botaoObservacao), this);
    observacao_->readFrom(framework::CodeField::Source::TrimmedText)
        .find([](const QVariant &code) -> std::optional<framework::CodeField::Row> {
            bool ok = false;
            const double id = code.toString().toDouble(&ok);
            // Text that is not a number is answered as not found before any database search.
            if (!ok)
                return std::nullopt;
            const QVariant text = module::BuscaCampo(
                QStringLiteral("braxo_fis.observacao_pis_cofins"), QStringLiteral("observacao"),
                QStringLiteral("id_observacao_pis_cofins"), QString(), id);
            // A null text is taken as not found, so an observation must have text to be accepted.
            if (text.isNull())
                return std::nullopt;
            return framework::CodeField::Row{{QStringLiteral("OBSERVACAO"), text}};
        })
        .whenEmpty(clearObservacao)
        .whenNotFound(framework::CodeField::Message::Information,
                      tr("ATENÇÃO: Observação PIS/COFINS inválida!"), clearObservacao)
        .whenFound([this](const framework::CodeField::Row &row) {
            // Cut to 250 characters, the same length the list of observations shows.
            setField(nomes_.descObservacao,
                     row.value(QStringLiteral("OBSERVACAO")).toString().left(250));
        })
        .lookup([] { return pesquisa(QString::fromUtf8(kObservacaoLookup)); })
        .whenCancelled([this] { setField(nomes_.idObservacao, QVariant()); }, true);
}

PisCofinsRegra::~PisCofinsRegra() = default;

void PisCofinsRegra::checkSituacao() {
    situacao_->check();
}
void PisCofinsRegra::checkNatureza() {
    natureza_->check();
}
void PisCofinsRegra::checkObservacao() {
    observacao_->check();
}

void PisCofinsRegra::refreshNatureza(const RegraNaturezaReceita &rule, bool buttonAllowed) {
    const data::Query *q = form_.record();
    // The controls are held by QPointer and turn null when the form destroys them, so a late
    // refresh ends here instead of touching a dead widget.
    if (!q || !q->isActive() || !editNatureza_ || !botaoNatureza_)
        return;
    aplicaRegraNatureza(
        rule, q->fieldByName(QString::fromLatin1(nomes_.situacao)).text(), editNatureza_,
        botaoNatureza_, buttonAllowed, [this] {
            // When the situation asks no nature, all three fields go together, so no code is left
            // without its id. Outside editing setField does nothing, so merely showing such a
            // record greys the box and leaves its data alone.
            for (const char *f : {nomes_.idNatureza, nomes_.descNatureza, nomes_.codigoNatureza})
                setField(f, QVariant());
        });
}

QVariant PisCofinsRegra::situacaoCode() const {
    data::Query *q = form_.record();
    if (!q || !q->isActive())
        return {};
    // A code made only of blanks counts as no situation.
    const QString text = q->fieldByName(QString::fromLatin1(nomes_.situacao)).text().trimmed();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void PisCofinsRegra::setField(const char *name, const QVariant &value) {
    data::Query *q = form_.record();
    if (!q || !q->isEditing())
        return;
    data::Field &f = q->fieldByName(QString::fromLatin1(name));
    // Skips a write that would change nothing: null over null, or 0 over a stored 0. A 0 over null
    // is written, because an empty rate and a zero rate are different values. The null test comes
    // first so that the two are not confused by comparing values.
    if (f.isNull() ? value.isNull() : (!value.isNull() && f.value() == value))
        return;
    if (value.isNull())
        f.clear();
    else
        f.setValue(value);
}

void PisCofinsRegra::setRatesEnabled(bool enabled) {
    // Either pointer may already be null if its control was destroyed.
    for (QWidget *w : {aliquotaPis_.data(), aliquotaCofins_.data()})
        if (w)
            ui::setEditEnabled(w, enabled);
}

} // namespace classification
