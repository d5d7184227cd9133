/*
 * Gives the rule editors shared helpers: reads and writes on the current row of a data source,
 * values made fit for lookup statements, the global search dialog call and a ready set-up of the
 * observation box. They keep no state of their own: each works on what the caller passes, except
 * that pesquisa depends on the dialog framework::F_PesquisaGlobal2 points to. Until that dialog
 * exists, a lookup ends like a cancelled one, with null.
 */
#include "Pesquisas.h"

#include <framework/CodeField.h>
#include <framework/Lookups.h>
#include <framework/PesquisaGlobal2.h>
#include <module/SharedRoutines.h>

#include <data/DataSource.h>
#include <data/Query.h>

#include <QCoreApplication>

#include <cmath>

namespace classification {

const char *const kEstadoLookup = R"(SELECT /*PRG #7424*/ E.NOME "Estado", E.UF "UF"
  FROM BRAXO_MAT.ESTADO E
 ORDER BY E.NOME)";

const char *const kObservacaoLookup = R"(select id_observacao_pis_cofins "Código",
       substr(observacao, 1, 250) "Observação"
  from braxo_fis.observacao_pis_cofins obs
 order by id_observacao_pis_cofins)";

QVariant campo(const data::DataSource *source, const char *field) {
    const data::Query *q = source ? source->dataSet() : nullptr;
    if (!q || !q->isActive())
        return {};
    const data::Field *f = q->findField(QString::fromLatin1(field));
    return f ? f->value() : QVariant();
}

void gravaCampo(data::DataSource *source, const char *field, const QVariant &value) {
    data::Query *q = source ? source->dataSet() : nullptr;
    // A write while the row is not being edited is dropped without notice, so callers may call
    // this from any state.
    if (q && q->isEditing())
        q->fieldByName(QString::fromLatin1(field)).setValue(value);
}

framework::CodeField &observacaoPisCofins(framework::CodeField &field,
                                          const std::function<void()> &clear,
                                          const std::function<void(const QVariant &)> &describe,
                                          std::function<QVariant()> lookup) {
    using framework::CodeField;
    return field.readFrom(CodeField::Source::TrimmedText)
        .find(CodeField::findColumn(QStringLiteral("braxo_fis.observacao_pis_cofins"),
                                    QStringLiteral("observacao"),
                                    QStringLiteral("id_observacao_pis_cofins")))
        .whenEmpty(clear)
        .whenNotFound(CodeField::Message::Information,
                      QCoreApplication::translate("classification",
                                                  "ATENÇÃO: Observação PIS/COFINS inválida!"),
                      clear)
        .whenFound([describe](const CodeField::Row &row) {
            // The row is keyed by the upper-case column name, though the search above names the
            // column in lower case.
            describe(leftText(row.value(QStringLiteral("OBSERVACAO"))));
        })
        .lookup(std::move(lookup));
}

QVariant pesquisa(const QString &sql, int resultField, int defaultField) {
    if (!framework::F_PesquisaGlobal2)
        return {};
    return framework::F_PesquisaGlobal2->Open(sql, resultField, defaultField, 1,
                                              framework::pgWordSearch);
}

QString sqlNumber(const QVariant &value) {
    if (value.isNull())
        return QStringLiteral("0");
    bool ok = false;
    // Text is read in the C locale whatever the user's settings: " 12 " gives 12, while "12,5"
    // does not parse and ends as "0".
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return QStringLiteral("0");
    return module::keyText(QVariant(d));
}

QVariant leftText(const QVariant &value, int n) {
    // Handing the null back keeps an empty column distinguishable from an empty text.
    if (value.isNull())
        return value;
    return value.toString().left(n);
}

} // namespace classification
