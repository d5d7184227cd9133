/*
 * Builds the query for the CESTs an NCM permits, computes a row's mark, and writes CEST
 * corrections one at a time. The writer prepares its two statements once in the constructor. For
 * each correction it runs the block that updates and commits, then reads the classification back,
 * because the block does not report whether its update matched a row. Null and empty CESTs count
 * as equal throughout.
 */
#include "CestCorrecao.h"

#include <module/ModuleError.h>

#include <data/Transaction.h>

namespace classification {

namespace {

// %1 is the NCM as a quoted text literal.
const char *kCestPermitidoSql = R"(select /*PRG #7424*/ c.codigo_cest "Código CEST",
       substr(c.descricao,1,60 ) "Descririção CEST",
       cnp.codigo_ncm "NCM"
  from braxo_fis.cest c
  join braxo_fis.cest_ncm_permitido cnp
    on c.id_cest = cnp.id_cest
 where nvl(cnp.ncm_iniciado_por, 0) = 0
   and braxo.so_numero(cnp.codigo_ncm) = braxo.so_numero(%1)
union
select SUBSTR(c.codigo_cest, 1, 9),
       substr(c.descricao,1, 60),
       cnp.codigo_ncm
  from braxo_fis.cest c
  join braxo_fis.cest_ncm_permitido cnp
    on c.id_cest = cnp.id_cest
 where braxo.so_numero(%1) like braxo.so_numero(cnp.codigo_ncm) || '%'
   and nvl(cnp.ncm_iniciado_por, 0) = 1)";

// The correction of one classification, bracketed by the replication mode
// and committed by itself.  The update keeps a CEST that another user has
// changed since the list was read.
const char *kCorrecaoSql = R"(begin
  braxo.pkg_rpl.enable_replication_mode;
  update braxo_fis.classificacao_fiscal
     set codigo_cest = :p_cest
   where id_classificacao_fiscal = :p_id_classificacao_fiscal
     and nvl(codigo_cest, ' ') = nvl(:p_cest_atual, ' ');
  commit;
  braxo.pkg_rpl.disable_replication_mode;
end;)";

const char *kCestGravadoSql = R"(select codigo_cest
  from braxo_fis.classificacao_fiscal
 where id_classificacao_fiscal = :p_id_classificacao_fiscal)";

const char *kSaiReplicacaoSql = R"(begin
  braxo.pkg_rpl.disable_replication_mode;
end;)";

// Doubles inner quotes and adds the outer ones: D'Or becomes 'D''Or'.
QString quotedLiteral(const QString &text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

// Oracle's empty text is null.
QString textOf(const QVariant &v) {
    // Folding null into empty text lets write() compare a cleared CEST with an empty suggestion
    // and find them equal.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString permittedCestSql(const QString &ncm) {
    // arg() fills both %1 places, one in each half of the union; the '%' of the like pattern has
    // no digit after it and stays.
    return QString::fromUtf8(kCestPermitidoSql).arg(quotedLiteral(ncm));
}

int novaMarca(Marcacao modo, int atualiza) {
    switch (modo) {
    case Marcacao::Marcar:
        return 1;
    case Marcacao::Desmarcar:
        return 0;
    case Marcacao::Inverter:
        // Any value other than 0 counts as marked, so 1 and 2 both become 0.
        return atualiza == 0 ? 1 : 0;
    }
    return atualiza;
}

CestCorrectionWriter::CestCorrectionWriter(const QString &alias)
    : block_(std::make_unique<data::TransientQuery>(alias,
                                                    QString::fromUtf8(kCorrecaoSql).split(u'\n')))
    , check_(std::make_unique<data::TransientQuery>(
          alias, QString::fromUtf8(kCestGravadoSql).split(u'\n'))) {
    // Prepared once, bound afresh for every correction.
    block_->prepare();
    block_->ParamByName(QStringLiteral("p_id_classificacao_fiscal"))
        .setDataType(data::ParamType::Float);
    block_->ParamByName(QStringLiteral("p_cest")).setDataType(data::ParamType::String);
    block_->ParamByName(QStringLiteral("p_cest_atual")).setDataType(data::ParamType::String);
    check_->prepare();
    check_->ParamByName(QStringLiteral("p_id_classificacao_fiscal"))
        .setDataType(data::ParamType::Float);
}

CestCorrectionWriter::~CestCorrectionWriter() = default;

void CestCorrectionWriter::write(const CorrecaoCest &correcao) {
    const QString sugerido = textOf(correcao.cestSugerido);
    try {
        block_->ParamByName(QStringLiteral("p_id_classificacao_fiscal")).setValue(correcao.id);
        block_->ParamByName(QStringLiteral("p_cest")).setValue(sugerido);
        // An empty CEST reaches Oracle as null, and the nvl on both sides of the update's
        // condition turns it into a blank. A classification without a CEST therefore still
        // matches; a plain comparison with null would match no row.
        block_->ParamByName(QStringLiteral("p_cest_atual")).setValue(textOf(correcao.cestAtual));
        block_->execSql();
    } catch (...) {
        // A block that fails after enabling replication mode never reaches its own last call, so
        // the mode is left here before the original error goes on to the caller.
        leaveReplicationMode();
        throw;
    }

    // What the classification holds now tells whether the update took it.
    check_->close();
    check_->ParamByName(QStringLiteral("p_id_classificacao_fiscal")).setValue(correcao.id);
    check_->open();
    // No row means the classification was deleted; a row with a null CEST still exists and goes on
    // to the comparison below.
    const bool existe = !check_->isEmpty();
    const QString gravado = existe ? textOf(check_->value(0, 0)) : QString();
    check_->close();
    const QString codigo = textOf(correcao.codigo);
    if (!existe)
        throw module::ModuleError(tr("A classificação fiscal %1 foi excluída por outro usuário; o "
                                     "CEST dela não foi corrigido.")
                                      .arg(codigo));
    // The stored value decides: with A read, B suggested and C stored, the update matched nothing
    // and the message names C.
    if (gravado != sugerido)
        throw module::ModuleError(
            tr("O CEST da classificação fiscal %1 foi alterado por outro usuário para "
               "\"%2\"; a correção dela não foi aplicada.")
                .arg(codigo, gravado));
}

// Runs while another exception is being handled, so a second error is swallowed. A temporary query
// on the same alias makes the call and leaves block_ as prepared.
void CestCorrectionWriter::leaveReplicationMode() noexcept {
    try {
        data::TransientQuery sai(block_->databaseName(),
                                 QString::fromUtf8(kSaiReplicacaoSql).split(u'\n'));
        sai.execSql();
    } catch (...) {
        // The error that brought us here is the one to report.
    }
}

} // namespace classification
