/*
 * Holds the checks a classification and its child rows must pass, apart from the forms that show
 * the results. Each verifica reads values by field name through a Valores function and returns the
 * first Recusa it meets, or nullopt when the row passes. What needs the database comes in as
 * functions, in Consultas or Duplicado, and a function that is not set simply switches its check
 * off. The small predicates on situation types are shared by these checks and by the editors, so
 * both decide alike about rates and natures.
 */
#include "Regras.h"

#include <module/SharedRoutines.h>

#include <data/Query.h>
#include <data/Transaction.h>

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace classification {

// The messages keep the contexts of the forms that show them.
namespace {

// Null and empty text become the same, so the checks below need only one test for a missing value.
QString texto(const QVariant &v) {
    return v.isNull() ? QString() : v.toString();
}

// Counts only the digits 0 to 9, so punctuation does not matter: "1234.56.78" counts 8.
qsizetype digitos(const QString &text) {
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Null becomes -1, which equals none of the codes compared below; a plain conversion would make it
// 0.
qlonglong numero(const QVariant &v) {
    return v.isNull() ? -1 : v.toLongLong();
}

// The blank test precedes the conversion. Text that is not a number converts to 0 and so also
// counts as missing.
bool zeroOuVazio(const QVariant &v) {
    return v.isNull() || texto(v).trimmed().isEmpty() || v.toDouble() == 0;
}

// The final false leaves mostraPagina off: the control is focused only if it can take the focus
// where it is. verifica turns it on for one kind of refusal.
Recusa erro(const QString &mensagem, const QString &campo = {}) {
    return {mensagem, Recusa::Caixa::Erro, campo, false};
}
Recusa aviso(const QString &mensagem, const QString &campo = {}) {
    return {mensagem, Recusa::Caixa::Aviso, campo, false};
}
Recusa informacao(const QString &mensagem, const QString &campo = {}) {
    return {mensagem, Recusa::Caixa::Informacao, campo, false};
}

// Whether the output situation with that code asks a revenue nature.
bool naturezaExigida(const Consultas &consultas, const QString &situacao) {
    // Without a situation, or without the means to look it up, no nature is demanded.
    if (situacao.trimmed().isEmpty() || !consultas.situacaoPisCofins)
        return false;
    const auto [tipo, zero] = consultas.situacaoPisCofins(situacao);
    return RegraPisCofins::exigeNatureza(tipo, zero);
}

} // namespace

// Builds the lookups that run against the database. They capture nothing, so the result can be
// copied and kept freely by the rule objects.
Consultas consultasDoBanco() {
    Consultas c;
    c.situacaoPisCofins = [](const QString &situacao) {
        const QString table = QStringLiteral("braxo_fis.SITUACAO_TRIBUTARIA_PIS_COFINS");
        const QString key = QStringLiteral("CODIGO_SITUACAO_PIS_COFINS");
        // Restricts the search to output situations. If it yields null for both columns,
        // exigeNatureza sees -1 twice and asks no nature.
        const QString output = QStringLiteral("OPERACAO = 'S'");
        return std::pair{module::BuscaCampo(table, QStringLiteral("codigo_tipo_tributacao"), key,
                                            output, situacao),
                         module::BuscaCampo(table, QStringLiteral("tributado_aliquota_zero"), key,
                                            output, situacao)};
    };
    c.situacaoDaNatureza = [](const QVariant &id) {
        data::TransientQuery q(
            module::kDataBase,
            {QStringLiteral("select /*PRG #1501*/ n.codigo_situacao_pis_cofins"),
             QStringLiteral("from braxo_fis.natureza_receita_pis_cofins n"),
             QStringLiteral(
                 "where n.id_natureza_receita_pis_cofins = :id_natureza_receita_pis_cofins")});
        q.ParamByName(QStringLiteral("id_natureza_receita_pis_cofins")).setAsFloat(id.toDouble());
        q.open();
        // An unknown id gives an empty text, which then differs from every filled situation code,
        // so the nature is refused as not belonging.
        return q.isEmpty() ? QString() : q.field(0).text();
    };
    return c;
}

// ---- PIS/COFINS ----------------------------------------------------------------------

bool RegraPisCofins::exigeNatureza(const QVariant &tipo, const QVariant &aliquotaZero) {
    // Type 1 with flag 1 needs a nature, and so does type 2 whatever its flag. Type 1 with a null
    // flag does not, since null reads as -1.
    const qlonglong t = numero(tipo);
    return (t == 1 && numero(aliquotaZero) == 1) || t == 2;
}

bool RegraPisCofins::aliquotasLivres(const QVariant &tipo, const QVariant &aliquotaZero) {
    // Not the exact opposite of exigeNatureza: type 3 with flag 1 locks the rates yet asks no
    // nature. When both values are null the rates stay open.
    return numero(tipo) != 2 && numero(aliquotaZero) != 1;
}

QString RegraPisCofins::mensagemNaturezaObrigatoria() {
    return QCoreApplication::translate(
        "classification::TF_Classificacao_Fiscal_Detalhe",
        "Para Situação Tributária de PIS/Cofins de Saída \"Tributada "
        "com alíquota Zero\" ou \"Isenta\"  é "
        "obrigatório informar a Natureza Receita Não Tributada!");
}

// ---- IPI -----------------------------------------------------------------------------

std::optional<int> RegraIpi::tipoFixado(const QVariant &tipoDaSituacao) {
    // Null becomes 0, which lies outside 1 to 3 and so fixes nothing, like any other unlisted
    // type.
    const qlonglong t = tipoDaSituacao.isNull() ? 0 : tipoDaSituacao.toLongLong();
    if (t >= 1 && t <= 3)
        return int(t);
    return std::nullopt;
}

RegraIpi::Aliquota RegraIpi::aliquota(int item, int aliquotaZero) {
    // The two flags are not opposites. Item 0 with flag 0 gives true and false, item 0 with flag 1
    // gives false and true, but item -1 with flag 0 gives false for both.
    return {item == 0 && aliquotaZero == 0, item == 1 || item == 2 || aliquotaZero == 1};
}

QString RegraIpi::descricaoTipo(const QVariant &tipo) {
    static const char *const labels[] = {"(1) Tributado", "(2) Isento", "(3) Outros"};
    const std::optional<int> t = tipoFixado(tipo);
    // tipoFixado lets only 1 to 3 through, which keeps the index within the three labels: type 2
    // reads labels[1].
    return t ? QString::fromUtf8(labels[*t - 1]) : QString();
}

// ---- the record ----------------------------------------------------------------------

RegraClassificacao::RegraClassificacao(Consultas consultas)
    : consultas_(std::move(consultas)) {}

// The checks run in a fixed order and stop at the first refusal, so the user sees one message at a
// time. The tests on the record's own text come before those on natures, which may query the
// database; the validity dates come last.
Resultado RegraClassificacao::verifica(const Valores &valor) const {
    const auto campo = [&valor](const char *name) { return valor(QString::fromLatin1(name)); };

    // The NCM: present, with 8 or 2 digits.
    if (campo("CODIGO_NCM").isNull())
        return erro(
            QCoreApplication::translate("classification::TF_Classificacao_Fiscal",
                                        "Por favor informe o código NCM da Classificação Fiscal!"));
    // Digits are counted, not characters, so a code typed with or without its dots gives the same
    // result.
    const qsizetype ncm = digitos(texto(campo("CODIGO_NCM")));
    if (ncm != 8 && ncm != 2)
        return erro(QCoreApplication::translate(
            "classification::TF_Classificacao_Fiscal",
            "Código NCM inválido, é necessário informar 8 ou 2 dígitos!"));
    // The CEST: empty or 7 digits.
    const QString cest = texto(campo("CODIGO_CEST"));
    // Only a truly empty CEST is let off; one made of blanks has 0 digits and is refused.
    if (!cest.isEmpty() && digitos(cest) != 7)
        return erro(
            QCoreApplication::translate("classification::TF_Classificacao_Fiscal",
                                        "Código CEST inválido, é necessário informar 7 dígitos!"));

    // A revenue nature where the situation of its kind of buyer asks one.
    static const char *const exigidas[][2] = {
        {"CODIGO_SITUACAO_PIS_COFINS", "CODIGO_NATUREZA_RECEITA"},
        {"CODIGO_SITUACAO_PC_FISICA", "CODIGO_NATUREZA_RECEITA_FISICA"},
    };
    // The legal person's pair is tried first, so when both natures are missing the message and the
    // focus concern that one. The refusal names the nature's field, not the situation's.
    for (const auto &[situacao, natureza] : exigidas)
        if (naturezaExigida(consultas_, texto(campo(situacao))) && texto(campo(natureza)).isEmpty())
            return aviso(RegraPisCofins::mensagemNaturezaObrigatoria(),
                         QString::fromLatin1(natureza));

    // A revenue nature belongs to the situation of its kind of buyer.
    struct Pertence {
        const char *id, *situacao, *edit;
        const char *mensagem;
    };
    static const Pertence pertencem[] = {
        {"ID_NATUREZA_RECEITA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS", "CODIGO_NATUREZA_RECEITA",
         "ATENÇÃO: O código de Natureza Receita Não Tributada não pertence a Situação Tributária "
         "de PIS/COFINS informada. Por favor Verifique"},
        {"ID_NATUREZA_RECEITA_PC_FISICA", "CODIGO_SITUACAO_PC_FISICA",
         "CODIGO_NATUREZA_RECEITA_FISICA",
         "ATENÇÃO: O código de Natureza Receita Não Tributada não pertence a Situação Tributária "
         "de PIS/COFINS(Consumidor Final/Pessoa Física) informada. Por favor Verifique"},
    };
    for (const Pertence &p : pertencem) {
        const QVariant id = campo(p.id);
        // A record without a nature has nothing to compare; whether it needed one was settled
        // above.
        if (id.isNull() || !consultas_.situacaoDaNatureza)
            continue;
        // The codes are compared as text, so "06" and "6" would count as different. A nature left
        // behind after its situation was emptied is refused too, because its own code differs from
        // the empty text.
        if (consultas_.situacaoDaNatureza(id) != texto(campo(p.situacao))) {
            Recusa r = erro(QString::fromUtf8(p.mensagem), QString::fromLatin1(p.edit));
            // Asks recusa to bring the control's tab page forward before focusing it.
            r.mostraPagina = true;
            return r;
        }
    }

    // The validity ends no earlier than it starts.
    const QVariant inicio = campo("INICIO_VIGENCIA");
    const QVariant fim = campo("FIM_VIGENCIA");
    // A missing start or end leaves the period open on that side and passes. Equal dates pass too,
    // since only an end strictly before the start is refused.
    if (!inicio.isNull() && !fim.isNull() && fim.toDateTime() < inicio.toDateTime())
        return erro(QCoreApplication::translate(
            "classification::TF_Classificacao_Fiscal",
            "ATENÇÃO: Data de vigência inicial maior que a data de vigência "
            "final. Por favor Verifique"));
    return std::nullopt;
}

// ---- the child rows ------------------------------------------------------------------

Resultado RegraLinhaIpiCfop::verifica(const Duplicado &duplicado) {
    // The caller supplies the search for a repeated CFOP; an empty function means that no such
    // test is made.
    if (duplicado && duplicado())
        return erro(
            QCoreApplication::translate("classification::TF_Classificacao_Fiscal_Detalhe",
                                        "ATENÇÃO: CFOP já Cadastrado. Por favor Verifique"));
    return std::nullopt;
}

RegraLinhaPisCofinsCfop::RegraLinhaPisCofinsCfop(Consultas consultas)
    : consultas_(std::move(consultas)) {}

Resultado RegraLinhaPisCofinsCfop::verifica(const Valores &valor,
                                            const Duplicado &duplicado) const {
    const QString situacao = texto(valor(QStringLiteral("CODIGO_SITUACAO_PIS_COFINS")));
    const QString natureza = QStringLiteral("CODIGO_NATUREZA_RECEITA");
    // A missing nature is reported before a mismatched one, since the id compared next may be null
    // when nothing was entered.
    if (naturezaExigida(consultas_, situacao) && texto(valor(natureza)).trimmed().isEmpty())
        return aviso(RegraPisCofins::mensagemNaturezaObrigatoria(), natureza);
    const QVariant id = valor(QStringLiteral("ID_NATUREZA_RECEITA_PIS_COFINS"));
    // A null id passes here, because by this point the situation is known not to require a nature
    // or a code is present.
    if (!id.isNull() && consultas_.situacaoDaNatureza &&
        consultas_.situacaoDaNatureza(id) != situacao)
        return erro(QCoreApplication::translate(
                        "classification::TF_Classificacao_Fiscal_Detalhe",
                        "ATENÇÃO: O código de Natureza Receita Não Tributada não pertence a "
                        "Situação Tributária informada. Por favor Verifique"),
                    natureza);
    // Runs last, so the caller's search is made only for a row that is otherwise acceptable.
    if (duplicado && duplicado())
        return erro(
            QCoreApplication::translate("classification::TF_Classificacao_Fiscal_Detalhe",
                                        "ATENÇÃO: CFOP já Cadastrado. Por favor Verifique"));
    return std::nullopt;
}

// Unlike the CFOP rows, this check looks nothing up itself: the caller says through naturezaPedida
// whether the situation asks a nature.
Resultado RegraLinhaCliente::verifica(const Valores &valor, bool naturezaPedida,
                                      const Duplicado &duplicado) {
    const QString cliente = QStringLiteral("CODIGO_CLIENTE");
    // A customer code of 0 counts as not informed, the same as null or blank.
    if (zeroOuVazio(valor(cliente)))
        return informacao(
            QStringLiteral("ATENÇÃO: É necessário informar o campo Cliente! Por favor verifique."),
            cliente);
    const QString situacao = QStringLiteral("CODIGO_SITUACAO_PIS_COFINS");
    if (texto(valor(situacao)).trimmed().isEmpty())
        return informacao(QStringLiteral("ATENÇÃO: É necessário informar o campo Situacao "
                                         "Tributária! Por favor verifique."),
                          situacao);
    // The id is what gets tested, but the refusal names the code's field, the one the nature is
    // typed into.
    if (naturezaPedida && zeroOuVazio(valor(QStringLiteral("ID_NATUREZA_RECEITA_PIS_COFINS"))))
        return informacao(QStringLiteral("ATENÇÃO: É necessário informar o campo Natureza Receita "
                                         "Não Tributada! Por favor verifique."),
                          QStringLiteral("CODIGO_NATUREZA_RECEITA"));
    if (duplicado && duplicado())
        return informacao(QStringLiteral("ATENÇÃO: O Cliente informado já foi cadastrado! "
                                         "Selecione outro cliente ou altere o registro "
                                         "existente."),
                          cliente);
    return std::nullopt;
}

Resultado RegraLinhaFcp::verifica(const Valores &valor, const QString &codigo,
                                  const QString &descricao, const Duplicado &duplicado) {
    const QVariant aliquota = valor(QStringLiteral("ALIQUOTA_FCP"));
    // A rate of 0 is refused like a missing one. This refusal names no field, so recusa leaves the
    // focus where it was.
    if (aliquota.isNull() || aliquota.toDouble() == 0)
        return informacao(QStringLiteral(
            "ATENÇÃO: É necessário informar o campo \"% Aliquota\"! Por favor verifique."));
    // Both texts go in through a single arg call, so a "%1" or "%2" inside the description is not
    // replaced in turn. The focus goes to the UF, the value that is repeated.
    if (duplicado && duplicado())
        return aviso(
            QCoreApplication::translate(
                "classification::TF_Classificacao_Fiscal_Detalhe",
                "ATENÇÃO: A UF informada já foi cadastrada para Classificação Fiscal: (%1) %2.")
                .arg(codigo, descricao),
            QStringLiteral("UF"));
    return std::nullopt;
}

} // namespace classification
