// The rules of the CEST correction, apart from its window: which CESTs an NCM
// permits, how the marking buttons set a row's mark, and the writing of one
// correction into its classification.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVariant>

#include <memory>

namespace data {
class Query;
}

namespace classification {

// The statement of the CEST lookups: every CEST permitted for the NCM ncm,
// "Código CEST", "Descririção CEST" (its first 60 characters) and "NCM" of
// the permission.  A permission is exact (NCM_INICIADO_POR 0 or empty: the
// same digits) or a prefix (1: ncm begins with its digits); only digits are
// compared (braxo.so_numero on both sides), so dots never matter.  ncm goes
// into the statement as a text literal, every quote doubled.
QString permittedCestSql(const QString &ncm);

// The marking buttons: 'M' marks every row, 'D' unmarks it, 'I' inverts it.
enum class Marcacao : char { Marcar = 'M', Desmarcar = 'D', Inverter = 'I' };
// A row's ATUALIZA after a marking (1 marked, 0 not).
int novaMarca(Marcacao modo, int atualiza);

// One correction: the classification (its id and its code for the
// messages), the CEST the list read for it, and the CEST to write (empty:
// the classification's CEST is cleared).
struct CorrecaoCest {
    QVariant id;
    QVariant codigo;
    QVariant cestAtual;
    QVariant cestSugerido;
};

// Writes corrections, one block each on the alias's session: replication
// mode on, the update, a commit, replication mode off, so every correction
// is replicated and stays written whatever happens to the next one.
//
// The update only takes a classification whose CEST is still the one the
// list read; a classification removed or changed by another user since is
// an error (data::Error naming it), and nothing is written for it.  After
// any error the session leaves replication mode.
class CestCorrectionWriter {
    Q_DECLARE_TR_FUNCTIONS(CestCorrectionWriter)
public:
    explicit CestCorrectionWriter(const QString &alias);
    ~CestCorrectionWriter();
    CestCorrectionWriter(const CestCorrectionWriter &) = delete;
    CestCorrectionWriter &operator=(const CestCorrectionWriter &) = delete;

    void write(const CorrecaoCest &correcao);

private:
    void leaveReplicationMode() noexcept;

    std::unique_ptr<data::Query> block_;
    std::unique_ptr<data::Query> check_;
};

} // namespace classification
