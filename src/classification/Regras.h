// The register's record rules, apart from any window: each reads the values
// of a record (or of a child row) and answers a refusal or nothing.  What
// they need to read from the database comes in as functions, so a rule runs
// the same over the module's database and over a table of cases.  A form
// turns a refusal into its box, its page and its focus (see Recusas.h).
//
//     const RegraClassificacao regra(consultasDoBanco());
//     if (const Resultado r = regra.verifica(valoresDe(query)))
//         recusa(*r, form);
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace classification {

// Why a record may not be written: the text the user reads, the kind of box
// it comes in and the record's field it concerns (empty: none).  With
// mostraPagina the form also brings forward the page holding that field.
struct Recusa {
    enum class Caixa { Erro, Aviso, Informacao };
    QString mensagem;
    Caixa caixa = Caixa::Erro;
    QString campo;
    bool mostraPagina = false;
};
using Resultado = std::optional<Recusa>;

// A record's value by field name (null when the field is empty).
using Valores = std::function<QVariant(const QString &campo)>;

// The readings of the register the rules make.
struct Consultas {
    // The type of taxation and the zero-rate flag of an output PIS/COFINS
    // situation (null each when the situation is not one).
    std::function<std::pair<QVariant, QVariant>(const QString &situacao)> situacaoPisCofins;
    // The PIS/COFINS situation a revenue nature belongs to (empty when the
    // nature does not exist).
    std::function<QString(const QVariant &idNatureza)> situacaoDaNatureza;
};
// The readings over the module's database.
Consultas consultasDoBanco();

// ---- PIS/COFINS ----------------------------------------------------------------------

class RegraPisCofins {
public:
    // Whether a situation of that type and zero-rate flag asks a non-taxed
    // revenue nature: "taxed at rate zero" (type 1 with the flag) or
    // exempt (type 2).
    static bool exigeNatureza(const QVariant &tipo, const QVariant &aliquotaZero);
    // Whether the PIS and COFINS rates are the user's to type; otherwise
    // both are zero.
    static bool aliquotasLivres(const QVariant &tipo, const QVariant &aliquotaZero);
    // The text shown when a required revenue nature is missing.
    static QString mensagemNaturezaObrigatoria();
};

// ---- IPI -----------------------------------------------------------------------------

// The zero-rate flag of the IPI situation looked up last.  The detail form
// owns one and hands it to its IPI-by-CFOP editor: the two read the flag the
// other set, as the user goes from the record to its variations.
class EstadoIpi {
public:
    int aliquotaZero() const { return aliquotaZero_; }
    void setAliquotaZero(const QVariant &flag) {
        aliquotaZero_ = flag.isNull() ? 0 : int(flag.toLongLong());
    }

private:
    int aliquotaZero_ = 0;
};

class RegraIpi {
public:
    // The type of taxation a situation fixes (1, 2 or 3), or none: the user
    // then picks it.
    static std::optional<int> tipoFixado(const QVariant &tipoDaSituacao);
    // What the type picked (its item: 0 "Tributado", 1 "Isento", 2 "Outros")
    // does to the rate: shown only for "Tributado" without the zero-rate
    // flag; zeroed for "Isento", "Outros" or the flag.
    struct Aliquota {
        bool mostra;
        bool zera;
    };
    static Aliquota aliquota(int item, int aliquotaZero);
    // The text a row's type is listed with ("(2) Isento"); empty for none.
    static QString descricaoTipo(const QVariant &tipo);
};

// ---- the record ----------------------------------------------------------------------

// The checks of a classification before it is written: the NCM, the CEST,
// the revenue natures of both kinds of buyer and the validity.
class RegraClassificacao {
public:
    explicit RegraClassificacao(Consultas consultas);
    Resultado verifica(const Valores &valor) const;

private:
    Consultas consultas_;
};

// ---- the child rows ------------------------------------------------------------------

// Whether another row of the same list already holds the row's key (its
// CFOP, client or state).
using Duplicado = std::function<bool()>;

// An IPI variation per CFOP.
class RegraLinhaIpiCfop {
public:
    static Resultado verifica(const Duplicado &duplicado);
};

// A PIS/COFINS variation per CFOP, of either kind of buyer.
class RegraLinhaPisCofinsCfop {
public:
    explicit RegraLinhaPisCofinsCfop(Consultas consultas);
    Resultado verifica(const Valores &valor, const Duplicado &duplicado) const;

private:
    Consultas consultas_;
};

// A PIS/COFINS variation per client; naturezaPedida: the editor asks a
// revenue nature for the row's situation.
class RegraLinhaCliente {
public:
    static Resultado verifica(const Valores &valor, bool naturezaPedida,
                              const Duplicado &duplicado);
};

// An FCP rate per state; codigo and descricao name the classification in
// the message of a state given twice.
class RegraLinhaFcp {
public:
    static Resultado verifica(const Valores &valor, const QString &codigo, const QString &descricao,
                              const Duplicado &duplicado);
};

} // namespace classification
