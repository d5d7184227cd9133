// BRAXO.PKG_RPL: replication mode of a session.
//
// The host replicates the classification of every material and product to
// its branch databases.  BRAXO.RPL_CLASSIFICACAO holds the classification
// each branch last received.  Changes made between ENABLE_REPLICATION_MODE
// and DISABLE_REPLICATION_MODE are replicated: DISABLE logs each one in
// BRAXO.RPL_LOG as 'REPLICADO' and records it as received.  A change made
// outside that bracket is not replicated: the next audit (ENABLE, or the
// host's job VERIFICA_ALTERACOES) logs it as 'FORA_REPLICACAO' so that the
// administrator can reconcile the branches, and records it as seen.
//
// The embedded engine has no triggers, so changes are found by comparing
// the tables with the replicated state rather than at the moment of the
// update; the bracket decides how a change is logged.
#include "RoutineHelpers.h"

#include <QHash>

namespace hostdb::detail {

namespace {

const QString kVarModo = QStringLiteral("BRAXO.PKG_RPL.MODO");

struct Source {
    const char *tabela;
    const char *select; // key, classification
};

const Source kSources[] = {
    {"MATERIAL", "SELECT CODIGO_MATERIAL, ID_CLASSIFICACAO_FISCAL FROM BRAXO_MAT.MATERIAL"},
    {"PRODUTO", "SELECT CODIGO_PRODUTO, ID_CLASSIFICACAO_FISCAL FROM BRAXO_VEN.PRODUTO"},
};

// Logs every difference between the tables and the replicated state with the
// given situation and records the tables' state as replicated.
void audit(sql::CallContext &ctx, const QString &situacao) {
    sql::Session &s = ctx.session();
    const QVariant user = ctx.packageValue(kVarUsuario);
    for (const Source &src : kSources) {
        const QString tabela = QLatin1String(src.tabela);
        // Read both sides and compare here: simpler than a null-safe SQL
        // comparison and the tables are small.
        QHash<QString, QVariant> replicated;
        {
            auto st = s.prepare(QStringLiteral("SELECT CHAVE, ID_CLASSIFICACAO_FISCAL FROM "
                                               "BRAXO.RPL_CLASSIFICACAO WHERE TABELA = :tabela"));
            st->bind(QStringLiteral("tabela"), tabela);
            while (st->next())
                replicated.insert(st->value(0).toString(), st->value(1));
        }
        QList<QVariantList> changes; // chave, anterior, novo
        {
            auto st = s.prepare(QLatin1String(src.select));
            while (st->next()) {
                const QString key = st->value(0).toString();
                const QVariant now = st->value(1);
                const auto it = replicated.constFind(key);
                const QVariant before = it == replicated.constEnd() ? QVariant() : it.value();
                const bool same = before.isNull() == now.isNull() &&
                                  (now.isNull() || before.toLongLong() == now.toLongLong());
                if (it == replicated.constEnd() || !same)
                    changes.append({key, before, now});
            }
        }
        for (const QVariantList &c : changes) {
            // A key seen for the first time (a new material) is only recorded.
            if (replicated.contains(c[0].toString()))
                sql::exec(s,
                          QStringLiteral("INSERT INTO BRAXO.RPL_LOG (ID_RPL_LOG, DATA, USUARIO, "
                                         "TABELA, CHAVE, ID_ANTERIOR, ID_NOVO, SITUACAO) VALUES "
                                         "(BRAXO.SQ_RPL_LOG.NEXTVAL, SYSDATE, :usuario, :tabela, "
                                         ":chave, :anterior, :novo, :situacao)"),
                          {{QStringLiteral("usuario"), user},
                           {QStringLiteral("tabela"), tabela},
                           {QStringLiteral("chave"), c[0]},
                           {QStringLiteral("anterior"), c[1]},
                           {QStringLiteral("novo"), c[2]},
                           {QStringLiteral("situacao"), situacao}});
            sql::exec(s,
                      QStringLiteral("DELETE BRAXO.RPL_CLASSIFICACAO WHERE TABELA = :tabela AND "
                                     "CHAVE = :chave"),
                      {{QStringLiteral("tabela"), tabela}, {QStringLiteral("chave"), c[0]}});
            sql::exec(s,
                      QStringLiteral("INSERT INTO BRAXO.RPL_CLASSIFICACAO (TABELA, CHAVE, "
                                     "ID_CLASSIFICACAO_FISCAL) VALUES (:tabela, :chave, :id)"),
                      {{QStringLiteral("tabela"), tabela},
                       {QStringLiteral("chave"), c[0]},
                       {QStringLiteral("id"), c[2]}});
        }
    }
}

} // namespace

void registerReplicationRoutines(sql::Routines &r) {
    r.addProcedure(QStringLiteral("BRAXO.PKG_RPL.ENABLE_REPLICATION_MODE"), {},
                   [](sql::CallContext &ctx, const QVariantList &) {
                       if (ctx.packageValue(kVarModo).toInt() != 1)
                           audit(ctx, QStringLiteral("FORA_REPLICACAO"));
                       ctx.setPackageValue(kVarModo, 1);
                   });
    r.addProcedure(QStringLiteral("BRAXO.PKG_RPL.DISABLE_REPLICATION_MODE"), {},
                   [](sql::CallContext &ctx, const QVariantList &) {
                       if (ctx.packageValue(kVarModo).toInt() == 1)
                           audit(ctx, QStringLiteral("REPLICADO"));
                       ctx.setPackageValue(kVarModo, 0);
                   });
    r.addFunction(QStringLiteral("BRAXO.PKG_RPL.REPLICATION_MODE"), 0,
                  [](sql::CallContext &ctx, const QVariantList &) -> QVariant {
                      return ctx.packageValue(kVarModo).toInt() == 1 ? 1 : 0;
                  });
    r.addProcedure(QStringLiteral("BRAXO.PKG_RPL.VERIFICA_ALTERACOES"), {},
                   [](sql::CallContext &ctx, const QVariantList &) {
                       if (ctx.packageValue(kVarModo).toInt() != 1)
                           audit(ctx, QStringLiteral("FORA_REPLICACAO"));
                   });
}

} // namespace hostdb::detail
