// BRAXO_FIS.PKG_CLASSIFICACAO_FISCAL: creation of a classification for a new
// NCM of the official list, and the update of an NCM's validity.
//
// Dates: the desktop clients bind "no date" as the zero date 30/12/1899;
// both procedures store it as null.
#include "RoutineHelpers.h"

namespace hostdb::detail {

namespace {

QString formatNcm(const QString &digits) {
    return digits.left(4) + u'.' + digits.mid(4, 2) + u'.' + digits.mid(6, 2);
}

void checkValidity(const QDateTime &inicio, const QDateTime &fim) {
    if (inicio.isValid() && fim.isValid() && fim < inicio)
        raise(20103, QStringLiteral("A data de fim de vigência (%1) é anterior à data de "
                                    "início de vigência (%2).")
                         .arg(fim.toString(QStringLiteral("dd/MM/yyyy")),
                              inicio.toString(QStringLiteral("dd/MM/yyyy"))));
}

// incluir_ncm: a new classification carrying the NCM, its description and
// validity, and the service's PIS/COFINS rule for natural persons, which
// also becomes the rule for legal persons until the fiscal department
// reviews it.  P_IGUAL_CODIGO = 1 keeps the register's habit of giving the
// classification code the value of the id; otherwise the code is
// P_CODIGO_CLASSIFICACAO (the highest code + 1 when it is 0).  P_FORMATAR = 1
// stores the NCM in the formatted notation.  An NCM already carried by a
// classification (in either notation) is refused.
void incluirNcm(sql::CallContext &ctx, const QVariantList &a) {
    sql::Session &s = ctx.session();
    const QString ncm = a.value(3).toString().trimmed();
    const QString digits = digitsOf(ncm);
    if (digits.size() != 8)
        raise(20101,
              QStringLiteral("NCM inválido: \"%1\". O código NCM deve ter 8 dígitos.").arg(ncm));
    QString formatted = a.value(4).toString().trimmed();
    if (formatted.isEmpty())
        formatted = formatNcm(digits);
    const bool formatar = argNumber(a.value(5)) == 1;
    const QString codigoNcm = formatar ? formatted : ncm;

    const int carried =
        sql::scalar(s,
                    QStringLiteral("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL "
                                   "WHERE CODIGO_NCM IN (:ncm, :formatado, :digitos)"),
                    {{QStringLiteral("ncm"), ncm},
                     {QStringLiteral("formatado"), formatted},
                     {QStringLiteral("digitos"), digits}})
            .toInt();
    if (carried > 0)
        raise(20102, QStringLiteral("O NCM %1 já está cadastrado em uma classificação fiscal.")
                         .arg(formatted));

    const QDateTime inicio = argDate(a.value(6));
    const QDateTime fim = argDate(a.value(7));
    checkValidity(inicio, fim);

    QVariant cst;
    double aliqPis = argNumber(a.value(9));
    double aliqCofins = argNumber(a.value(10));
    bool cstOk = false;
    const double cstCode = argNumber(a.value(8), &cstOk);
    if (cstOk) {
        auto st = s.prepare(QStringLiteral(
            "SELECT CODIGO_TIPO_TRIBUTACAO, TRIBUTADO_ALIQUOTA_ZERO "
            "FROM BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE CODIGO_SITUACAO_PIS_COFINS = :c"));
        st->bind(QStringLiteral("c"), cstCode);
        if (!st->next())
            raise(20104, QStringLiteral("Situação tributária de PIS/COFINS %1 não cadastrada.")
                             .arg(a.value(8).toString()));
        cst = cstCode;
        // Exempt or taxed at rate zero: the rates are zero whatever was sent.
        const int tipo = st->value(0).toInt();
        if (tipo == 2 || (tipo == 1 && st->value(1).toInt() == 1))
            aliqPis = aliqCofins = 0;
    }

    const qlonglong id =
        sql::scalar(s, QStringLiteral("SELECT BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL.NEXTVAL FROM DUAL"))
            .toLongLong();
    QVariant codigo;
    if (argNumber(a.value(1)) == 1)
        codigo = id;
    else if (argNumber(a.value(2)) > 0)
        codigo = argNumber(a.value(2));
    else
        codigo = sql::scalar(s, QStringLiteral("SELECT NVL(MAX(CODIGO_CLASSIFICACAO), 0) + 1 "
                                               "FROM BRAXO_FIS.CLASSIFICACAO_FISCAL"));
    QString descricao = a.value(0).toString().trimmed();
    if (descricao.isEmpty())
        descricao = formatted;

    sql::exec(s, QStringLiteral(R"(INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL (
  ID_CLASSIFICACAO_FISCAL, DESCRICAO, CODIGO_CLASSIFICACAO, CODIGO_NCM,
  CODIGO_TIPO_TRIBUTACAO, ALIQUOTA_IPI,
  ISENCAO_PIS_COFINS, CREDITO_PRESUMIDO_PIS_COFINS,
  CODIGO_SITUACAO_PIS_COFINS, ALIQUOTA_PIS, ALIQUOTA_COFINS,
  ISENCAO_PIS_COFINS_FISICA, CREDITO_PRESUMIDO_PC_FISICA,
  CODIGO_SITUACAO_PC_FISICA, ALIQUOTA_PIS_FISICA, ALIQUOTA_COFINS_FISICA,
  METODO_AJUSTE_PIS_COFINS_A, METODO_AJUSTE_PIS_COFINS_B, METODO_AJUSTE_PIS_COFINS_C,
  INICIO_VIGENCIA, FIM_VIGENCIA, POSSUI_EXCECAO_REGRA_DIFAL, FORMA_CALCULO_DIFAL)
VALUES (
  :id, :descricao, :codigo, :ncm,
  1, 0,
  0, 0,
  :cst, :pis, :cofins,
  0, 0,
  :cst, :pis, :cofins,
  0, 0, 0,
  :inicio, :fim, 0, 'U'))"),
              {{QStringLiteral("id"), id},
               {QStringLiteral("descricao"), descricao.left(4000)},
               {QStringLiteral("codigo"), codigo},
               {QStringLiteral("ncm"), codigoNcm},
               {QStringLiteral("cst"), cst},
               {QStringLiteral("pis"), aliqPis},
               {QStringLiteral("cofins"), aliqCofins},
               {QStringLiteral("inicio"), dateParam(inicio)},
               {QStringLiteral("fim"), dateParam(fim)}});
}

// atualiza_ncm: the new validity of a classification's NCM.  The change is
// posted to the online accounting (stock reclassification of the materials
// and products of the classification, dated at the end of validity, or at
// its start when there is no end); a closed period refuses it with
// CTB_ONLINE.
void atualizaNcm(sql::CallContext &ctx, const QVariantList &a) {
    sql::Session &s = ctx.session();
    bool ok = false;
    const double id = argNumber(a.value(0), &ok);
    const QVariantMap key{{QStringLiteral("id"), id}};
    if (!ok || sql::scalar(s,
                           QStringLiteral("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL "
                                          "WHERE ID_CLASSIFICACAO_FISCAL = :id"),
                           key)
                       .toInt() == 0)
        raise(20105,
              QStringLiteral("Classificação fiscal %1 não cadastrada.").arg(a.value(0).toString()));
    const QDateTime inicio = argDate(a.value(1));
    const QDateTime fim = argDate(a.value(2));
    checkValidity(inicio, fim);

    QList<AccountingEntry> entries;
    auto st =
        s.prepare(QStringLiteral("SELECT 'Material ' || CODIGO_MATERIAL FROM BRAXO_MAT.MATERIAL "
                                 "WHERE ID_CLASSIFICACAO_FISCAL = :id "
                                 "UNION ALL "
                                 "SELECT 'Produto ' || CODIGO_PRODUTO FROM BRAXO_VEN.PRODUTO "
                                 "WHERE ID_CLASSIFICACAO_FISCAL = :id"));
    st->bind(QStringLiteral("id"), id);
    while (st->next())
        entries.append({st->value(0).toString(), id});
    if (entries.isEmpty())
        entries.append({QStringLiteral("Classificação %1").arg(static_cast<qlonglong>(id)), id});
    postAccounting(ctx, QStringLiteral("Reclassificação fiscal"), entries,
                   fim.isValid() ? fim : inicio);

    sql::exec(s,
              QStringLiteral("UPDATE BRAXO_FIS.CLASSIFICACAO_FISCAL "
                             "SET INICIO_VIGENCIA = :inicio, FIM_VIGENCIA = :fim "
                             "WHERE ID_CLASSIFICACAO_FISCAL = :id"),
              {{QStringLiteral("id"), id},
               {QStringLiteral("inicio"), dateParam(inicio)},
               {QStringLiteral("fim"), dateParam(fim)}});
}

} // namespace

void registerClassificationRoutines(sql::Routines &r) {
    r.addProcedure(QStringLiteral("BRAXO_FIS.PKG_CLASSIFICACAO_FISCAL.INCLUIR_NCM"),
                   {QStringLiteral("P_DESC_NCM"), QStringLiteral("P_IGUAL_CODIGO"),
                    QStringLiteral("P_CODIGO_CLASSIFICACAO"), QStringLiteral("P_NCM"),
                    QStringLiteral("P_NCM_FORMATADO"), QStringLiteral("P_FORMATAR"),
                    QStringLiteral("P_INICIO_VIGENCIA"), QStringLiteral("P_FIM_VIGENCIA"),
                    QStringLiteral("P_CST_PIS"), QStringLiteral("P_ALIQUOTA_PIS"),
                    QStringLiteral("P_ALIQUOTA_COFINS")},
                   incluirNcm);
    r.addProcedure(QStringLiteral("BRAXO_FIS.PKG_CLASSIFICACAO_FISCAL.ATUALIZA_NCM"),
                   {QStringLiteral("P_ID_CLASSIFICACAO_FISCAL"),
                    QStringLiteral("P_INICIO_VIGENCIA"), QStringLiteral("P_FIM_VIGENCIA")},
                   atualizaNcm);
}

} // namespace hostdb::detail
