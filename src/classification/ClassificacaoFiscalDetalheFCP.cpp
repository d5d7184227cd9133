/*
 * Edits one state's FCP row directly in the data source it is given, with a single CodeField
 * checking the state code. Leaving the box runs the check, which writes the state's name into the
 * row's NOME_ESTADO; the button opens the search. The rates are bound to the row by bindAll and
 * need no code here.
 */
#include "ClassificacaoFiscalDetalheFCP.h"

#include "Pesquisas.h"
#include "ui_ClassificacaoFiscalDetalheFCP.h"

#include <framework/CodeField.h>

#include <data/DataSource.h>
#include <data/Query.h>
#include <dataui/DataControls.h>

namespace classification {

TF_ClassificacaoFiscalDetalheFCP::TF_ClassificacaoFiscalDetalheFCP(data::DataSource *source,
                                                                   QWidget *owner)
    : TF_DetailGrid5(owner)
    , ui_(std::make_unique<Ui::TF_ClassificacaoFiscalDetalheFCP>())
    , source_(source) {
    setObjectName(QStringLiteral("F_ClassificacaoFiscalDetalheFCP"));
    auto *body = new QWidget(this);
    ui_->setupUi(body);
    body->setObjectName(QStringLiteral("Panel_Corpo"));
    setDesignedBody(body);
    dataui::bindAll(body, source);

    dbdtUF = ui_->dbdtUF;
    dbeAliquotaFCP = ui_->dbeAliquotaFCP;
    dbeAliquotaICMS = ui_->dbeAliquotaICMS;
    dbt_NomeEstado = ui_->dbt_NomeEstado;
    b_UF = ui_->b_UF;

    const auto setNome = [this](const QVariant &nome) {
        // A null name is written as an empty string, so the empty and not-found cases, which pass
        // a null, both overwrite the previous state's name.
        gravaCampo(source_, "NOME_ESTADO", nome.isNull() ? QVariant(QString()) : nome);
    };
    uf_ = new framework::CodeField(dbdtUF, b_UF, this);
    // The lookup reads NOME from the state table by UF, and whenFound must ask for that same
    // column name.
    uf_->f3OnlyWhenEnabled()
        .find(framework::CodeField::findColumn(QStringLiteral("BRAXO_MAT.ESTADO"),
                                               QStringLiteral("NOME"), QStringLiteral("UF")))
        .whenEmpty([setNome] { setNome({}); })
        .acceptNotFound([setNome] { setNome({}); })
        .whenFound([setNome](const framework::CodeField::Row &row) {
            setNome(row.value(QStringLiteral("NOME")));
        })
        .lookup([] { return pesquisa(QString::fromUtf8(kEstadoLookup), 2, 1); });

    retranslate();
}

// Stays in this file, where the Ui type held by unique_ptr is complete.
TF_ClassificacaoFiscalDetalheFCP::~TF_ClassificacaoFiscalDetalheFCP() = default;

void TF_ClassificacaoFiscalDetalheFCP::retranslate() {
    TF_DetailGrid5::retranslate();
    ui_->retranslateUi(ui_->lblUF->parentWidget());
    setWindowTitle(tr("Variações Fundo Combate Pobreza da Classificação Fiscal "));
}

void TF_ClassificacaoFiscalDetalheFCP::FormShow(QObject *sender) {
    TF_DetailGrid5::FormShow(sender);
    // Comes after the base class's FormShow so that this choice of focus is the last one.
    if (canTakeFocus(dbdtUF))
        dbdtUF->setFocus(Qt::OtherFocusReason);
}

void TF_ClassificacaoFiscalDetalheFCP::b_UFClick() {
    uf_->lookupClick();
}

void TF_ClassificacaoFiscalDetalheFCP::dbdtUFExit() {
    uf_->check();
}

} // namespace classification
