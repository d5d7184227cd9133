// Small helpers shared by the host's stored routines (not part of the API).
#pragma once

#include <Embedded.h>

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace hostdb::detail {

// Qualified names of the package variables kept per session.
inline const QString kVarEmpresa = QStringLiteral("BRAXO.PKG_BRAXO.EMPRESA");
inline const QString kVarUsuario = QStringLiteral("BRAXO.PKG_BRAXO.USUARIO");

// The digits of a text ("2203.00.00" -> "22030000").
QString digitsOf(const QString &text);

// A routine argument as a date: QDateTime, QDate or a text in the engine's
// "YYYY-MM-DD HH:MM:SS" form or "DD/MM/YYYY".  Null, empty, unreadable and
// the zero date of the desktop clients (30/12/1899, any time) give an
// invalid QDateTime, meaning "no date".
QDateTime argDate(const QVariant &value);
// The engine's storage text of a date, or a null QVariant for "no date".
QVariant dateParam(const QDateTime &value);

// A routine argument as a number; null or non-numeric text gives ok=false.
double argNumber(const QVariant &value, bool *ok = nullptr);

// The session's current company (1 until SET_EMPRESA ran).
int currentCompany(sql::CallContext &ctx);

// Raise a host error: ORA-20nnn with a Portuguese text.
[[noreturn]] void raise(int code, const QString &text);

// Registration of each group of routines.
void registerSessionRoutines(sql::Routines &routines);
void registerErrorRoutines(sql::Routines &routines);
void registerAccountingRoutines(sql::Routines &routines);
void registerClassificationRoutines(sql::Routines &routines);
void registerCestRoutines(sql::Routines &routines);
void registerReplicationRoutines(sql::Routines &routines);

// One entry for the online accounting: the document and its key.
struct AccountingEntry {
    QString documento;
    QVariant chave;
};
// Posts entries of one kind dated `date` (invalid: today) through the online
// accounting of the current company; see AccountingRoutines.cpp.
void postAccounting(sql::CallContext &ctx, const QString &especie,
                    const QList<AccountingEntry> &entries, const QDateTime &date);

// PBKDF2 digest of a role password.
QByteArray passwordDigest(const QString &password, const QByteArray &salt, int iterations);

} // namespace hostdb::detail
