// Online accounting of the host (BRAXO_FIS.PKG_CTB_ONLINE) and the recording
// of its inconsistencies (BRAXO_FIS.PKG_INCONSISTENCIA_CONTABIL).
//
// Rule: a company whose BRAXO_FIS.PARAMETRO_CONTABIL has
// CONTABILIZACAO_ONLINE = 1 posts fiscal events to its ledger as they happen.
// A posting dated on or before the company's DATA_FECHAMENTO (the last day
// of the closed accounting period) is refused: the reasons are kept as
// pending inconsistencies of the session (package state, so they survive the
// rollback of the refused operation) and the operation fails with
// ORA-20900 whose text contains "CTB_ONLINE".
//
// GRAVA_INCONSISTENCIA writes the session's pending inconsistencies into
// BRAXO_FIS.INCONSISTENCIA_CONTABILIZACAO (in the caller's transaction);
// ZERA_INCONSISTENCIA forgets them.  The fiscal register posts through this
// rule when the validity of an NCM changes (ATUALIZA_NCM): the stock of the
// classification's materials is reclassified in the inventory books on the
// date of the change.
#include "RoutineHelpers.h"

namespace hostdb::detail {

namespace {

const QString kVarPendencias = QStringLiteral("BRAXO_FIS.PKG_CTB_ONLINE.PENDENCIAS");

} // namespace

void postAccounting(sql::CallContext &ctx, const QString &especie,
                    const QList<AccountingEntry> &entries, const QDateTime &when) {
    const int company = currentCompany(ctx);
    auto st = ctx.session().prepare(
        QStringLiteral("SELECT CONTABILIZACAO_ONLINE, DATA_FECHAMENTO "
                       "FROM BRAXO_FIS.PARAMETRO_CONTABIL WHERE CODIGO_EMPRESA = :empresa"));
    st->bind(QStringLiteral("empresa"), company);
    if (!st->next() || st->value(0).toInt() != 1 || st->value(1).isNull())
        return;
    const QDate closedUntil = st->value(1).toDateTime().date();
    const QDate date = when.isValid() ? when.date() : ctx.serverNow().date();
    if (date > closedUntil)
        return;

    const QString fmt = QStringLiteral("dd/MM/yyyy");
    const QString reason =
        QStringLiteral("Lançamento de %1 em %2 não contabilizado: o período contábil está "
                       "encerrado até %3.")
            .arg(especie, date.toString(fmt), closedUntil.toString(fmt));
    QVariantList pending = ctx.packageValue(kVarPendencias).toList();
    for (const AccountingEntry &e : entries)
        pending.append(QVariant(
            QVariantList{company, ctx.serverNow(), e.chave, especie, e.documento, reason}));
    ctx.setPackageValue(kVarPendencias, pending);
    raise(20900, QStringLiteral("CTB_ONLINE: a contabilização on-line recusou o lançamento de "
                                "%1 (%2 inconsistência(s)).")
                     .arg(especie)
                     .arg(entries.size()));
}

void registerAccountingRoutines(sql::Routines &r) {
    // Callable directly too: P_DATA null posts on today's server date.
    r.addProcedure(QStringLiteral("BRAXO_FIS.PKG_CTB_ONLINE.CONTABILIZA"),
                   {QStringLiteral("P_ESPECIE"), QStringLiteral("P_DOCUMENTO"),
                    QStringLiteral("P_CHAVE"), QStringLiteral("P_DATA")},
                   [](sql::CallContext &ctx, const QVariantList &args) {
                       postAccounting(ctx, args.value(0).toString(),
                                      {{args.value(1).toString(), args.value(2)}},
                                      argDate(args.value(3)));
                   });
    r.addProcedure(QStringLiteral("BRAXO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"), {},
                   [](sql::CallContext &ctx, const QVariantList &) {
                       const QVariantList pending = ctx.packageValue(kVarPendencias).toList();
                       if (pending.isEmpty())
                           return;
                       auto st = ctx.session().prepare(QStringLiteral(
                           "INSERT INTO BRAXO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                           "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                           "VALUES (:empresa, :data, :chave, :especie, :documento, :descricao)"));
                       for (const QVariant &row : pending) {
                           const QVariantList v = row.toList();
                           st->reset();
                           st->bind(QStringLiteral("empresa"), v.value(0));
                           st->bind(QStringLiteral("data"), v.value(1));
                           st->bind(QStringLiteral("chave"), v.value(2));
                           st->bind(QStringLiteral("especie"), v.value(3));
                           st->bind(QStringLiteral("documento"), v.value(4));
                           st->bind(QStringLiteral("descricao"), v.value(5));
                           st->execute();
                       }
                   });
    r.addProcedure(QStringLiteral("BRAXO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"), {},
                   [](sql::CallContext &ctx, const QVariantList &) {
                       ctx.setPackageValue(kVarPendencias, QVariant());
                   });
}

} // namespace hostdb::detail
