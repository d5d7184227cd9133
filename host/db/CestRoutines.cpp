// BRAXO_FIS.PKG_CEST_NCM_PERMITIDO.PPL_CEST_DIVERGENTE: classifications whose
// CEST is not permitted for their NCM, with a suggested CEST.
//
// Permitted CESTs of an NCM n: every CEST with an exact permission whose NCM
// has the same digits as n (NCM_INICIADO_POR 0 or null), and every CEST with
// a prefix permission (NCM_INICIADO_POR 1) whose digits begin n's digits.
// Only digits are compared, so dots in either code do not matter.
//
// Parameters:
//   P_CODIGO_NCM   null, empty or "0": every NCM; otherwise only the
//                  classifications whose NCM has the same digits.
//   P_LISTAR_TODOS 0: only classifications with a CEST that is not
//                  permitted; 1: also classifications without a CEST whose
//                  NCM has a permitted CEST (candidates to fill in).
// Only classifications in force (no end of validity, or one from today on)
// are listed, ordered by classification code and id.
//
// The suggestion is a permitted CEST: an exact permission first, else the
// prefix permission with the longest prefix, the lowest code on a tie; it is
// given in the notation of the CEST table.  ATUALIZA is 1 when there is a
// suggestion.
#include "RoutineHelpers.h"

#include <algorithm>

namespace hostdb::detail {

namespace {

struct Permission {
    QString ncmDigits;
    bool prefix = false;
    QString cest;
};

sql::Routines::Rows divergentCest(sql::CallContext &ctx, const QVariantList &args) {
    sql::Session &s = ctx.session();
    const QString onlyNcm = digitsOf(args.value(0).toString());
    const bool filterNcm = !onlyNcm.isEmpty() && onlyNcm.toLongLong() != 0;
    const bool listAll = argNumber(args.value(1)) == 1;

    QList<Permission> permissions;
    {
        auto st = s.prepare(
            QStringLiteral("SELECT C.CODIGO_CEST, CNP.CODIGO_NCM, NVL(CNP.NCM_INICIADO_POR, 0) "
                           "FROM BRAXO_FIS.CEST C JOIN BRAXO_FIS.CEST_NCM_PERMITIDO CNP ON "
                           "C.ID_CEST = CNP.ID_CEST"));
        while (st->next()) {
            const QString digits = digitsOf(st->value(1).toString());
            if (!digits.isEmpty())
                permissions.append({digits, st->value(2).toInt() == 1, st->value(0).toString()});
        }
    }
    // Best suggestion first: exact, then longer prefix, then lower code.
    std::sort(permissions.begin(), permissions.end(), [](const Permission &a, const Permission &b) {
        if (a.prefix != b.prefix)
            return !a.prefix;
        if (a.ncmDigits.size() != b.ncmDigits.size())
            return a.ncmDigits.size() > b.ncmDigits.size();
        return a.cest < b.cest;
    });

    sql::Routines::Rows rows;
    auto st = s.prepare(QStringLiteral(
        "SELECT ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, CODIGO_NCM, DESCRICAO, CODIGO_CEST "
        "FROM BRAXO_FIS.CLASSIFICACAO_FISCAL "
        "WHERE FIM_VIGENCIA IS NULL OR FIM_VIGENCIA >= TRUNC(SYSDATE) "
        "ORDER BY CODIGO_CLASSIFICACAO, ID_CLASSIFICACAO_FISCAL"));
    while (st->next()) {
        const QString ncm = digitsOf(st->value(2).toString());
        if (filterNcm && ncm != onlyNcm)
            continue;
        const QString cest = digitsOf(st->value(4).toString());
        QString suggestion;
        bool permitted = false;
        for (const Permission &p : permissions) {
            const bool covers = p.prefix ? ncm.startsWith(p.ncmDigits) : ncm == p.ncmDigits;
            if (!covers)
                continue;
            if (suggestion.isEmpty())
                suggestion = p.cest;
            if (!cest.isEmpty() && digitsOf(p.cest) == cest) {
                permitted = true;
                break;
            }
        }
        if (permitted)
            continue;
        if (cest.isEmpty() && !(listAll && !suggestion.isEmpty()))
            continue;
        rows.append({st->value(0), st->value(1), st->value(2), st->value(3), st->value(4),
                     suggestion.isEmpty() ? QVariant() : QVariant(suggestion),
                     suggestion.isEmpty() ? 0 : 1});
    }
    return rows;
}

} // namespace

void registerCestRoutines(sql::Routines &r) {
    r.addTableFunction(QStringLiteral("BRAXO_FIS.PKG_CEST_NCM_PERMITIDO.PPL_CEST_DIVERGENTE"),
                       {QStringLiteral("P_CODIGO_NCM"), QStringLiteral("P_LISTAR_TODOS")},
                       {{QStringLiteral("ID_CLASSIFICACAO_FISCAL"), sql::ColumnKind::Number},
                        {QStringLiteral("CODIGO_CLASSIFICACAO"), sql::ColumnKind::Number},
                        {QStringLiteral("CODIGO_NCM"), sql::ColumnKind::Text},
                        {QStringLiteral("DESCRICAO"), sql::ColumnKind::Text},
                        {QStringLiteral("CODIGO_CEST_ATUAL"), sql::ColumnKind::Text},
                        {QStringLiteral("CODIGO_CEST_SUGERIDO"), sql::ColumnKind::Text},
                        {QStringLiteral("ATUALIZA"), sql::ColumnKind::Number}},
                       divergentCest);
}

} // namespace hostdb::detail
