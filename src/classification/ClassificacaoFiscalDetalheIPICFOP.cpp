/*
 * Edits one IPI-by-CFOP row through controls bound to the given data source. Each code box has a
 * CodeField that looks its code up and writes the description back to the row; a found situation
 * also sets the shared zero-rate flag and may fix the type of taxation. Found situations, clicks
 * on the type and the form's opening lead to one rule that shows, hides or zeroes the rate, and
 * the flag must be set before it runs.
 */
#include "ClassificacaoFiscalDetalheIPICFOP.h"

#include "Pesquisas.h"
#include "Regras.h"
#include "ui_ClassificacaoFiscalDetalheIPICFOP.h"

#include <framework/CodeField.h>

#include <data/DataSource.h>
#include <data/Errors.h>
#include <data/Query.h>
#include <dataui/DataControls.h>
#include <ui/ExitChecks.h>
#include <ui/Guarded.h>

namespace classification {

namespace {

const char *kCfopLookup =
    R"(SELECT /*PRG #7424*/ N.CODIGO_NATUREZA_OPERACAO "CFOP", N.NOME "Descrição"
  FROM BRAXO_MAT.NATUREZA_OPERACAO N
 ORDER BY "CFOP")";

const char *kSituacaoLookup =
    R"(SELECT /*PRG #7424*/ S.CODIGO_SITUACAO_IPI "Código", S.DESCRICAO "Descrição"
  FROM BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI S
 ORDER BY "Código")";

const char *kSituacaoSql = R"(select codigo_tipo_tributacao, descricao, tributado_aliquota_Zero
  from braxo_fis.situacao_tributaria_IPI
 where codigo_situacao_ipi = :codigo_situacao)";

} // namespace

TF_Classificacao_Fiscal_Detalhe_IPI_CFOP::TF_Classificacao_Fiscal_Detalhe_IPI_CFOP(
    data::DataSource *source, EstadoIpi *estado, QWidget *owner)
    : TF_DetailGrid2(owner)
    , ui_(std::make_unique<Ui::TF_Classificacao_Fiscal_Detalhe_IPI_CFOP>())
    , source_(source)
    , estado_(estado) {
    setObjectName(QStringLiteral("F_Classificacao_Fiscal_Detalhe_IPI_CFOP"));
    auto *body = new QWidget(this);
    ui_->setupUi(body);
    body->setObjectName(QStringLiteral("Panel_Corpo"));
    setDesignedBody(body);
    dataui::bindAll(body, source);
    ui_->rdTipoTrib->setTitle(QString());

    // Copied into the handlers below, which run after the constructor has returned; it therefore
    // captures this and no local by reference.
    const auto setField = [this](const char *name, const QVariant &value) {
        gravaCampo(source_, name, value);
    };

    cfop_ = new framework::CodeField(ui_->dbEdtCFOP, ui_->b_CFOP, this);
    cfop_
        ->find(framework::CodeField::findColumn(QStringLiteral("BRAXO_MAT.NATUREZA_OPERACAO"),
                                                QStringLiteral("NOME"),
                                                QStringLiteral("CODIGO_NATUREZA_OPERACAO")))
        .whenEmpty([setField] { setField("DESCRICAO_CFOP", QString()); })
        .whenNotFound(framework::CodeField::Message::Warning,
                      tr("Natureza de Operação não encontrada !"))
        .whenFound([setField](const framework::CodeField::Row &row) {
            setField("DESCRICAO_CFOP", row.value(QStringLiteral("NOME")));
        })
        .lookup([] { return pesquisa(QString::fromUtf8(kCfopLookup)); });

    situacao_ = new framework::CodeField(ui_->dbEdtSituacaoTrib, ui_->b_situacaoIpi, this);
    situacao_->refuseEmpty()
        .find(framework::CodeField::findRow(QString::fromUtf8(kSituacaoSql)))
        .whenNotFound(framework::CodeField::Message::Error,
                      tr("Situação Tributária não cadastrada!"))
        .whenFound([this, setField](const framework::CodeField::Row &row) {
            setField("DESCRICAO_SITUACAO_IPI", row.value(QStringLiteral("DESCRICAO")));
            const QVariant type = row.value(QStringLiteral("CODIGO_TIPO_TRIBUTACAO"));
            // A situation that brings its own type locks the group; a null type leaves the choice
            // to the user.
            ui_->rdTipoTrib->setEnabled(type.isNull());
            estado_->setAliquotaZero(row.value(QStringLiteral("TRIBUTADO_ALIQUOTA_ZERO")));
            if (const std::optional<int> t = RegraIpi::tipoFixado(type))
                setField("TIPO_TRIBUTACAO_IPI", double(*t));
            // Called directly because the signal connected below reports item clicks, and the flag
            // can change while the type stays the same.
            cxDBRadioGroup1PropertiesChange();
        })
        .lookup([] { return pesquisa(QString::fromUtf8(kSituacaoLookup)); });

    connect(ui_->rdTipoTrib, &dataui::DBRadioGroup::itemClicked, this,
            ui::guardedSlot(this, [this](int) { cxDBRadioGroup1PropertiesChange(); }));

    retranslate();
}

TF_Classificacao_Fiscal_Detalhe_IPI_CFOP::~TF_Classificacao_Fiscal_Detalhe_IPI_CFOP() = default;

void TF_Classificacao_Fiscal_Detalhe_IPI_CFOP::retranslate() {
    TF_DetailGrid2::retranslate();
    // The constructor does not keep its body widget, so it is reached through this label's parent;
    // moving the label into another container would change what is passed here.
    ui_->retranslateUi(ui_->lblCFOP->parentWidget());
    setWindowTitle(tr("Variações IPI por CFOP da Classificação Fiscal - Tabela TIPI"));
    // Captions and stored values pair by position: "2" is "Isento", at index 1. The rate rule is
    // given the index, not the stored value, so reordering the items would change its result.
    ui_->rdTipoTrib->setItems({tr("Tributado"), tr("Isento"), tr("Outros")},
                              {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
}

void TF_Classificacao_Fiscal_Detalhe_IPI_CFOP::FormShow(QObject *sender) {
    FirstTabField = ui_->dbEdtCFOP;
    if (canTakeFocus(ui_->dbEdtCFOP))
        ui_->dbEdtCFOP->setFocus(Qt::OtherFocusReason);
    TF_DetailGrid2::FormShow(sender);
    if (situacao_->code().isNull() || situacao_->code().toString().trimmed().isEmpty()) {
        // Without a situation nothing fixes the type: a new row does not keep
        // what the row shown before left (its type is "Isento", rate hidden).
        ui_->rdTipoTrib->setEnabled(true);
        // The flag is shared with the detail form and outlives the row, so one left by an earlier
        // situation is reset here.
        estado_->setAliquotaZero(0);
        cxDBRadioGroup1PropertiesChange();
        return;
    }
    try {
        // Repeats the lookup for the stored code to rebuild the flag, the group's lock and the
        // rate's visibility. A refused code ends the check silently, and the form still opens.
        dbEdtSituacaoTribExit();
    } catch (const ui::SilentAbort &) {
    }
}

void TF_Classificacao_Fiscal_Detalhe_IPI_CFOP::b_CFOPClick() {
    cfop_->lookupClick();
}
void TF_Classificacao_Fiscal_Detalhe_IPI_CFOP::dbEdtCFOPExit() {
    cfop_->check();
}
void TF_Classificacao_Fiscal_Detalhe_IPI_CFOP::b_situacaoIpiClick() {
    situacao_->lookupClick();
}
void TF_Classificacao_Fiscal_Detalhe_IPI_CFOP::dbEdtSituacaoTribExit() {
    situacao_->check();
}

void TF_Classificacao_Fiscal_Detalhe_IPI_CFOP::cxDBRadioGroup1PropertiesChange() {
    const RegraIpi::Aliquota rate =
        RegraIpi::aliquota(ui_->rdTipoTrib->itemIndex(), estado_->aliquotaZero());
    ui_->dbEdtAliquota->setVisible(rate.mostra);
    ui_->lblAliquota->setVisible(rate.mostra);
    ui_->lblPorcentagem->setVisible(rate.mostra);
    // Visibility changes in any case, but the rate is written only while the data set is being
    // edited, so merely viewing a row does not alter it.
    data::Query *q = source_->dataSet();
    if (q && q->isEditing() && rate.zera)
        q->fieldByName(QStringLiteral("ALIQUOTA_IPI")).setValue(0);
}

} // namespace classification
