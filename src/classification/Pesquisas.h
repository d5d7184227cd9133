// What the editors of the register share for their code fields: the lookup
// dialog call every one of them makes, numbers written into lookup
// statements, and the statements more than one form opens.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace data {
class DataSource;
}
namespace framework {
class CodeField;
}

namespace classification {

// TF_PesquisaGlobal2 with the word search and "Contendo": the value of
// column resultField of the chosen row, or null when cancelled.
QVariant pesquisa(const QString &sql, int resultField = 1, int defaultField = 2);

// A value written into a lookup statement as a number: its integer part
// when integral, 0 when null or not a number.
QString sqlNumber(const QVariant &value);

// A field of the current row of source's dataset (null when it is closed or
// has no such field), and a write into it while the row is being edited.
QVariant campo(const data::DataSource *source, const char *field);
void gravaCampo(data::DataSource *source, const char *field, const QVariant &value);

// Configures the observation box of a PIS/COFINS rule, typed as the
// observation's id: clear empties the record's id and description (empty
// box, unknown id), describe writes the observation's first 250 characters,
// lookup opens the list of observations.  Returns field for more settings.
framework::CodeField &observacaoPisCofins(framework::CodeField &field,
                                          const std::function<void()> &clear,
                                          const std::function<void(const QVariant &)> &describe,
                                          std::function<QVariant()> lookup);

// The first n characters of a text value (null stays null).
QVariant leftText(const QVariant &value, int n = 250);

// Every state, "Estado"/"UF", ordered by name (the UF is column 2).
extern const char *const kEstadoLookup;
// Every PIS/COFINS observation, "Código"/"Observação".
extern const char *const kObservacaoLookup;

} // namespace classification
