/*
 * Inserts one FCP rate for one state into every classification of a code range that has no row for
 * that state yet. The boxes are plain inputs, not bound to a dataset: three CodeFields check the
 * range ends and the state and show their names in labels. B_GravaClick does the rest in a fixed
 * order: insert right, required boxes, range, column limits, confirmation, then all inserts in one
 * transaction with a progress bar. A failed validation aborts with the form still open, a failed
 * insert run reports the error and leaves it open, and only a committed run closes it.
 */
#include "ClassificacaoFiscalDetalheGeracaoFCP.h"

#include "Pesquisas.h"
#include "ui_ClassificacaoFiscalDetalheGeracaoFCP.h"

#include <framework/CodeField.h>
#include <module/ModuleError.h>
#include <module/SharedRoutines.h>

#include <Engine.h>
#include <data/Database.h>
#include <data/Query.h>
#include <data/Transaction.h>
#include <ui/FormChrome.h>
#include <ui/NumEdit.h>
#include <ui/Prompts.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>

namespace classification {

// Being a QPointer, it turns null by itself when the form is destroyed; each new form replaces the
// one it pointed to.
QPointer<TF_ClassificacaoFiscalDetalheGeracaoFCP> F_ClassificacaoFiscalDetalheGeracaoFCP;

namespace {

const char *kClassificacaoLookup = R"(SELECT /*PRG #7424*/ codigo_classificacao "Classificação",
       codigo_ncm "Código NCM",
       UPPER(substr(descricao, 1, 255)) "Descrição",
       codigo_cest "Código CEST"
  FROM BRAXO_FIS.Classificacao_Fiscal)";

// Both range ends are included. Any row for the state excludes the classification, whatever its
// ICMS rate, so repeating a run adds nothing to those already filled.
const char *kSemFcpSql = R"(select /*PRG #1500*/ c.id_classificacao_fiscal
  from braxo_fis.classificacao_fiscal c
 where c.codigo_classificacao between :codigo_ini and :codigo_fim
   and not exists (select 1
                     from braxo_fis.classificacao_fiscal_fcp fcp
                    where fcp.id_classificacao_fiscal = c.id_classificacao_fiscal
                      and fcp.uf = :uf)
 order by c.codigo_classificacao)";

const char *kInsereFcpSql = R"(insert /*PRG #1500*/ into braxo_fis.classificacao_fiscal_fcp
  (ID_CLASSIFICACAO_FISCAL, UF, ALIQUOTA_FCP, ALIQUOTA_ICMS)
values
  (:ID_CLASSIFICACAO_FISCAL, :UF, :ALIQUOTA_FCP, :ALIQUOTA_ICMS))";

// The code of a range end as an integer; the conversion error otherwise.
int codigoInteiro(const QString &text) {
    // " 12 " gives 12, while an empty text, "12a" or a number beyond the range of int leaves ok
    // false. The message quotes the text as typed, blanks included.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw module::ModuleError(
            QCoreApplication::translate("classification", "'%1' não é um valor inteiro válido")
                .arg(text));
    return value;
}

// A label's text as the user reads it (no accelerator mark, no colon).
QString shownLabel(const QLabel *label) {
    // For "&UF:" the mark goes first, then the final colon, leaving "UF".
    QString text = label->text();
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

} // namespace

// listQuery may be null: it only serves to find the database in B_GravaClick, which then falls
// back to the module's own.
TF_ClassificacaoFiscalDetalheGeracaoFCP::TF_ClassificacaoFiscalDetalheGeracaoFCP(
    data::Query *listQuery, QWidget *owner)
    : TF_DetailGrid5(owner)
    , ui_(std::make_unique<Ui::TF_ClassificacaoFiscalDetalheGeracaoFCP>())
    , listQuery_(listQuery) {
    setObjectName(QStringLiteral("F_ClassificacaoFiscalDetalheGeracaoFCP"));
    auto *body = new QWidget(this);
    ui_->setupUi(body);
    body->setObjectName(QStringLiteral("Panel_Corpo"));
    setDesignedBody(body);

    dbeClassificacaoIni = ui_->dbeClassificacaoIni;
    dbeClassificacaoFim = ui_->dbeClassificacaoFim;
    dbdtUF = ui_->dbdtUF;
    dbeAliquotaFCP = ui_->dbeAliquotaFCP;
    dbeAliquotaICMS = ui_->dbeAliquotaICMS;
    lb_ClassificacaoIni = ui_->lb_ClassificacaoIni;
    lb_ClassificacaoFim = ui_->lb_ClassificacaoFim;
    lb_NomeEstado = ui_->lb_NomeEstado;
    B_ClassificacaoIni = ui_->B_ClassificacaoIni;
    B_ClassificacaoFim = ui_->B_ClassificacaoFim;
    b_UF = ui_->b_UF;
    pbGeracao = ui_->pbGeracao;

    // Only "&Grava" and "&Sair": the new-record command is hidden and dead.
    B_Novo->setVisible(false);
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    for (QLabel *l : {lb_ClassificacaoIni, lb_ClassificacaoFim, lb_NomeEstado})
        l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));

    // The range ends and the state: a code that does not exist empties its
    // box and its name, without a message.  No F3 on this form.
    const auto codeField = [this](QLineEdit *box, QToolButton *button, QLabel *name,
                                  const QString &table, const QString &column, const QString &key,
                                  std::function<QVariant()> lookup) {
        // The lambdas hold plain pointers to the box and the label, which belong to this form just
        // as the field does.
        auto *field = new framework::CodeField(box, button, this);
        field->readFrom(framework::CodeField::Source::Text)
            .withoutF3()
            .find(framework::CodeField::findColumn(table, column, key))
            .whenEmpty([name] { name->clear(); })
            .acceptNotFound([name, box] {
                name->clear();
                box->clear();
            })
            .whenFound([name](const framework::CodeField::Row &row) {
                // The query asks for a single column, so the first value is the name. Taking it by
                // position avoids depending on how an expression such as UPPER(...) is named in
                // the result; the empty test protects cbegin().
                name->setText(row.isEmpty() ? QString() : row.cbegin().value().toString());
            })
            .lookup(std::move(lookup));
        return field;
    };
    const QString classificacoes = QStringLiteral("BRAXO_FIS.Classificacao_Fiscal");
    // An expression passed where a column name is expected, so the label shows the same upper-case
    // text as the search list.
    const QString descricao = QStringLiteral("UPPER(substr(Descricao,1,255))");
    const QString codigo = QStringLiteral("Codigo_Classificacao");
    const auto classificacao = [] {
        return pesquisa(QString::fromUtf8(kClassificacaoLookup), 1, 1);
    };
    // Both range ends share table, expression and search; they differ only in their box, button
    // and label.
    classificacaoIni_ = codeField(dbeClassificacaoIni, B_ClassificacaoIni, lb_ClassificacaoIni,
                                  classificacoes, descricao, codigo, classificacao);
    classificacaoFim_ = codeField(dbeClassificacaoFim, B_ClassificacaoFim, lb_ClassificacaoFim,
                                  classificacoes, descricao, codigo, classificacao);
    uf_ = codeField(dbdtUF, b_UF, lb_NomeEstado, QStringLiteral("BRAXO_MAT.ESTADO"),
                    QStringLiteral("NOME"), QStringLiteral("UF"),
                    [] { return pesquisa(QString::fromUtf8(kEstadoLookup), 2, 1); });
    // Typing "sp" shows "SP". textEdited is not emitted by setText, so the handler does not call
    // itself, and the cursor is put back because setText moves it to the end.
    connect(dbdtUF, &QLineEdit::textEdited, dbdtUF, [this](const QString &text) {
        if (text != text.toUpper()) {
            const int at = dbdtUF->cursorPosition();
            dbdtUF->setText(text.toUpper());
            dbdtUF->setCursorPosition(at);
        }
    });

    F_ClassificacaoFiscalDetalheGeracaoFCP = this;
    retranslate();
}

TF_ClassificacaoFiscalDetalheGeracaoFCP::~TF_ClassificacaoFiscalDetalheGeracaoFCP() = default;

void TF_ClassificacaoFiscalDetalheGeracaoFCP::retranslate() {
    TF_DetailGrid5::retranslate();
    // The name labels keep what their last check wrote.
    const QString ini = lb_ClassificacaoIni->text();
    const QString fim = lb_ClassificacaoFim->text();
    const QString uf = lb_NomeEstado->text();
    // Puts the designed texts back into every label, which is why the three names are saved before
    // it and restored after it.
    ui_->retranslateUi(ui_->lblUF->parentWidget());
    lb_ClassificacaoIni->setText(ini);
    lb_ClassificacaoFim->setText(fim);
    lb_NomeEstado->setText(uf);
    setWindowTitle(tr("Variações Fundo Combate Pobreza da Classificação Fiscal "));
}

void TF_ClassificacaoFiscalDetalheGeracaoFCP::FormShow(QObject *sender) {
    TF_DetailGrid5::FormShow(sender);
    // Showing the form again starts a new generation: codes and rates of the previous one are
    // dropped.
    for (QLineEdit *box : {dbeClassificacaoIni, dbeClassificacaoFim, dbdtUF})
        box->clear();
    dbeAliquotaFCP->clearValue();
    dbeAliquotaICMS->clearValue();
    // Stays hidden until a run finds rows to insert.
    pbGeracao->setVisible(false);
    if (canTakeFocus(dbeClassificacaoIni))
        dbeClassificacaoIni->setFocus(Qt::OtherFocusReason);
}

void TF_ClassificacaoFiscalDetalheGeracaoFCP::B_ClassificacaoIniClick() {
    classificacaoIni_->lookupClick();
}
void TF_ClassificacaoFiscalDetalheGeracaoFCP::B_ClassificacaoFimClick() {
    classificacaoFim_->lookupClick();
}
// The check also fills the name label, and a code that is not found leaves the box empty, which
// the required test in B_GravaClick then catches.
void TF_ClassificacaoFiscalDetalheGeracaoFCP::dbeClassificacaoIniExit() {
    classificacaoIni_->check();
}
void TF_ClassificacaoFiscalDetalheGeracaoFCP::dbeClassificacaoFimExit() {
    classificacaoFim_->check();
}
void TF_ClassificacaoFiscalDetalheGeracaoFCP::b_UFClick() {
    uf_->lookupClick();
}
void TF_ClassificacaoFiscalDetalheGeracaoFCP::dbdtUFExit() {
    uf_->check();
}

// Every check that fails shows its own message, moves the focus where it can and throws Abort, so
// nothing below it runs. The database is not changed until the user has confirmed.
void TF_ClassificacaoFiscalDetalheGeracaoFCP::B_GravaClick() {
    // The generation inserts rows of the register: the insert right holds.
    if (NO_Insert) {
        ui::showWarning(tr("Usuário sem permissão para incluir registros."));
        throw data::Abort();
    }
    // Blanks alone count as empty. The calls below follow the order of the form, so the first
    // empty box is the one reported.
    const auto required = [this](QLineEdit *box, const QString &message) {
        if (!box->text().trimmed().isEmpty())
            return;
        ui::showWarning(message);
        if (canTakeFocus(box))
            box->setFocus(Qt::OtherFocusReason);
        throw data::Abort();
    };
    required(dbeClassificacaoIni,
             QStringLiteral("O campo \"Código Classificação Inicial\" deve ser preenchido."));
    required(dbeClassificacaoFim,
             QStringLiteral("O campo \"Código Classificação Final\" deve ser preenchido."));
    required(dbdtUF, QStringLiteral("O campo \"UF\" deve ser preenchido."));
    // The ICMS rate is not required: left empty, it is stored as null further down.
    required(dbeAliquotaFCP, QStringLiteral("O campo \"Alíquota FCP\" deve ser preenchido."));

    // Converted only after the required checks, so an empty box gets its own message instead of a
    // conversion error.
    const int fim = codigoInteiro(dbeClassificacaoFim->text());
    const int ini = codigoInteiro(dbeClassificacaoIni->text());
    // Equal ends are accepted: 10 to 10 covers a single code, while 20 to 10 is refused.
    if (fim < ini) {
        ui::showWarning(
            tr("O campo \"%1\" deve ser menor que o campo \"%2\".")
                .arg(shownLabel(ui_->lblClassificacaoIni), shownLabel(ui_->lblClassificacaoFim)));
        if (canTakeFocus(dbeClassificacaoIni))
            dbeClassificacaoIni->setFocus(Qt::OtherFocusReason);
        throw data::Abort();
    }
    // Rates the FCP rows' columns can hold (their precision and scale as
    // the database declares them), named as the form names them.
    {
        // The condition is never true, so no row is fetched; the query is opened just for the
        // description of its columns.
        data::TransientQuery columns(
            module::kDataBase, {QStringLiteral("SELECT ALIQUOTA_FCP, ALIQUOTA_ICMS FROM "
                                               "BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP WHERE 1 = 0")});
        columns.open();
        const std::pair<ui::NumEdit *, QString> rates[] = {
            {dbeAliquotaFCP, QStringLiteral("ALIQUOTA_FCP")},
            {dbeAliquotaICMS, QStringLiteral("ALIQUOTA_ICMS")}};
        for (const auto &[box, column] : rates) {
            const data::Field &f = columns.fieldByName(column);
            // An empty rate has nothing to fit; this lets the optional ICMS rate through.
            if (box->isEmpty() || f.fits(box->value()))
                continue;
            // The column name is the fallback; a label whose buddy is the box replaces it, so the
            // message uses the caption on screen.
            QString caption = column;
            for (const QLabel *label : findChildren<QLabel *>())
                if (label->buddy() == box)
                    caption = label->text().remove(u'&').trimmed();
            ui::showWarning(tr("O valor %1 não cabe no campo %2: o maior valor aceito é %3.")
                                .arg(ui::NumEdit::format(box->value(), box->decimals(), true),
                                     caption,
                                     ui::NumEdit::format(f.largest(), box->decimals(), true)));
            if (canTakeFocus(box))
                box->setFocus(Qt::OtherFocusReason);
            throw data::Abort();
        }
    }
    // Answering no is not a failure: the method returns without aborting and the form keeps what
    // was typed.
    if (!ui::askYesNo(
            tr("Confirma a inserção da alíquota de FCP para o Estado de \"%1 - %2\" para todos os "
               "NCMs contidos no intervalo de classificação informado?")
                .arg(dbdtUF->text(), lb_NomeEstado->text())))
        return;

    // The queries below name module::kDataBase, so the list query has to belong to that same
    // database for the transaction to cover them.
    data::Database *database = listQuery_ ? listQuery_->database() : nullptr;
    if (!database)
        database = data::Database::find(module::kDataBase);
    if (!database)
        throw module::ModuleError(
            tr("Banco de dados \"%1\" não encontrado").arg(module::kDataBase));

    // Read once before the run, so every inserted row carries the same state and rates.
    const QString uf = dbdtUF->text();
    const double aliquotaFcp = dbeAliquotaFCP->value();
    const double aliquotaIcms = dbeAliquotaICMS->value();
    {
        // Lives in its own block so that the cursor is restored before the success message
        // appears.
        ui::WaitCursor wait;
        try {
            // Rolled back by the guard when anything below fails, its own
            // start (another session holding the lock) included.
            data::TransactionGuard transaction(*database);
            data::TransientQuery semFcp(module::kDataBase,
                                        QString::fromUtf8(kSemFcpSql).split(u'\n'));
            semFcp.prepare();
            semFcp.ParamByName(QStringLiteral("codigo_ini"))
                .setAsString(dbeClassificacaoIni->text());
            semFcp.ParamByName(QStringLiteral("codigo_fim"))
                .setAsString(dbeClassificacaoFim->text());
            semFcp.ParamByName(QStringLiteral("uf")).setAsString(uf);
            semFcp.open();

            // One statement prepared once, bound afresh for every row.
            data::TransientQuery insere(module::kDataBase,
                                        QString::fromUtf8(kInsereFcpSql).split(u'\n'));
            insere.prepare();
            // The reference is kept because the id is the only parameter that changes from row to
            // row; the others are bound once and stay.
            data::Param &id = insere.ParamByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL"));
            insere.ParamByName(QStringLiteral("UF")).setAsString(uf);
            insere.ParamByName(QStringLiteral("ALIQUOTA_FCP")).setAsFloat(aliquotaFcp);
            data::Param &icms = insere.ParamByName(QStringLiteral("ALIQUOTA_ICMS"));
            icms.setDataType(data::ParamType::Float);
            // Zero and empty both become null, meaning no ICMS rate; 18 is stored as 18. The type
            // is set beforehand so that the null is typed too.
            icms.setValue(aliquotaIcms > 0 ? QVariant(aliquotaIcms) : QVariant());
            id.setDataType(data::ParamType::Float);

            const int rows = semFcp.rowCount();
            // Qt shows a bar with the range 0 to 0 as a busy indicator, so the maximum is at least
            // 1 even when there is nothing to insert.
            pbGeracao->setRange(0, qMax(rows, 1));
            pbGeracao->setValue(0);
            pbGeracao->setVisible(rows > 0);
            QElapsedTimer painted;
            painted.start();
            for (int row = 0; row < rows; ++row) {
                id.setValue(semFcp.value(row, 0));
                insere.execSql();
                // Repaints at most once per 50 milliseconds: a run of 2 seconds repaints no more
                // than 40 times, however many rows it inserts.
                if (painted.elapsed() >= 50) {
                    // Painted, but no click reaches the form while it runs.
                    pbGeracao->setValue(row + 1);
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    painted.restart();
                }
            }
            // The last rows may have fallen between two repaints, so the bar is filled explicitly.
            pbGeracao->setValue(pbGeracao->maximum());
            // The only commit, after the last insert: either every classification of the range
            // gets its row or none does.
            transaction.commit();
        } catch (const data::Abort &) {
            // Listed ahead of the general handler so that an abort travels on to the caller
            // instead of being shown as an error.
            throw;
        } catch (const std::exception &error) {
            // By now the guard has left its scope and rolled back, so the transaction is not held
            // open while the message waits for the user.
            pbGeracao->setVisible(false);
            // The cast gives null for errors that do not come from the engine. Engine code 54 is
            // reported as a record in use; everything else goes through userErrorText.
            const auto *engine = dynamic_cast<const sql::Error *>(&error);
            ui::showError(engine && engine->code() == 54 ? recordInUseText()
                                                         : module::userErrorText(error));
            // The form stays open with its values, so the user can try again.
            return;
        }
    }
    pbGeracao->setVisible(false);
    ui::showInformation(tr("Registros incluídos com sucesso!"));
    // Reached only after the commit.
    close();
}

} // namespace classification
