// Small database routines every form of the module calls.  Each runs on its
// own transient query on the alias "Data_Base" and keeps no state.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

#include <memory>

namespace data {
class Query;
}

namespace module {

inline const QString kDataBase = QStringLiteral("Data_Base");

// The column of the first row whose key column equals the key value (bound
// as text), with an optional extra condition; null when there is no row.
QVariant BuscaCampo(const QString &table, const QString &column, const QString &keyColumn,
                    const QString &extraCondition, const QVariant &keyValue);
// The next value of a sequence; ModuleError "Sequence NAME não existe!" on
// any failure.
double ProximoSequencial(const QString &sequenceName);
// The database server's date and time.
QDateTime DataHoraServidor();
// The session's current company (an integer).
QVariant EmpresaAtual();
// The company's name in upper case; "<Todas>" for 0 or less; empty when no
// company has the code.
QString NomeEmpresa(double code);
// The current company's logo, or null (never throws).
std::unique_ptr<QImage> LogotipoEmpresa();
// Whether the query's current record holds a change not yet posted.
bool RegistroAlterado(const data::Query *query);
// Sets the session's current company.
void SetEmpresa(double code);
// The host's connection parameters ("NAME=value" lines) from the session
// hand-over table; the rows read are deleted.
QString CarregaParametrosBDE();

// Oracle's text form of a value bound as text (5102.0 -> "5102").
QString keyText(const QVariant &value);

} // namespace module
