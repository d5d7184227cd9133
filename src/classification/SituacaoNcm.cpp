/*
 * Judges NCM codes against a table held in memory, from digits to end of validity. carrega or
 * define fills the table and fixes the day of comparison; situacao then answers without touching
 * the database.
 */
#include "SituacaoNcm.h"

#include <module/SharedRoutines.h>

#include <data/Transaction.h>

namespace classification {

namespace {

QString digitsOf(const QString &text) {
    QString d;
    for (QChar c : text)
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace

void SituacaoNcm::carrega(const QDate &today) {
    data::TransientQuery q(module::kDataBase, {QStringLiteral("select ws.ncm, ws.fim_vigencia"),
                                               QStringLiteral("  from braxo_fis.ncm_ws ws")});
    q.open();
    QHash<QString, QDate> fins;
    fins.reserve(q.rowCount());
    // A null end becomes an invalid date, which situacao takes as in force. Codes with the same
    // digits share one entry, the last row read winning.
    for (int row = 0; row < q.rowCount(); ++row)
        fins.insert(digitsOf(q.value(row, 0).toString()), q.value(row, 1).toDateTime().date());
    define(std::move(fins), today);
}

void SituacaoNcm::define(QHash<QString, QDate> fins, const QDate &today) {
    fins_ = std::move(fins);
    today_ = today;
}

SituacaoNcm::Resultado SituacaoNcm::situacao(const QString &codigoNcm) const {
    if (fins_.isEmpty())
        return {};
    const QString digits = digitsOf(codigoNcm);
    if (digits.size() != 8)
        return {};
    const auto it = fins_.constFind(digits);
    if (it == fins_.cend())
        return {Estado::Desconhecido, {}};
    // The end day itself counts as expired: an end of today gives Expirado, one of tomorrow
    // Vigente.
    if (it->isValid() && *it <= today_)
        return {Estado::Expirado, *it};
    return {Estado::Vigente, {}};
}

} // namespace classification
