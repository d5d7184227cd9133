/*
 * Answers small questions to the database, each with a query that lives for one call, and turns
 * errors and key values into text. The routines share no state here, but they do share the session
 * behind the alias, so what SetEmpresa runs there can affect later calls. CarregaParametrosBDE
 * also changes data, as it removes the rows it reads. Failures reach the caller as exceptions,
 * except where a routine catches them and gives a fallback or a message of its own.
 */
#include "SharedRoutines.h"

#include "ModuleError.h"

#include <data/Errors.h>
#include <data/RecordChanges.h>
#include <data/Transaction.h>

#include <Engine.h>

#include <QCoreApplication>

#include <cmath>

namespace module {

QString errorText(const std::exception &error) {
    if (const auto *e = dynamic_cast<const sql::Error *>(&error))
        return e->text();
    if (const auto *e = dynamic_cast<const data::Error *>(&error))
        return e->message();
    return QString::fromUtf8(error.what());
}

QString userErrorText(const std::exception &error) {
    const QString text = errorText(error);
    // The host is asked about database errors alone; other messages come back unchanged.
    if (!dynamic_cast<const sql::Error *>(&error))
        return text;
    try {
        data::TransientQuery q(
            kDataBase,
            {QStringLiteral("select braxo.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        q.ParamByName(QStringLiteral("1")).setAsString(text);
        q.open();
        const QString worded =
            q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("mensagem")).text();
        // An empty answer falls back to the technical text, so the user still gets a message.
        return worded.isEmpty() ? text : worded;
    } catch (...) {
        return text; // the host cannot be asked (the connection is gone)
    }
}

QString keyText(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // Whole numbers below 1e15 are written without a decimal point or exponent, 5102.0 as
        // "5102". Others get up to 15 significant digits, which hides binary noise: 0.1 + 0.2
        // becomes "0.3".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qlonglong(d));
        return QString::number(d, 'g', 15);
    }
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return v.toString();
}

QVariant BuscaCampo(const QString &table, const QString &column, const QString &keyColumn,
                    const QString &extraCondition, const QVariant &keyValue) {
    // Names cannot be bound in SQL, so table and columns become part of the statement itself; the
    // key value is bound.
    QStringList lines{QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                      QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = :1")};
    // The brackets keep an OR inside the condition from bypassing the key test: key = :1 AND (A OR
    // B).
    if (!extraCondition.isEmpty())
        lines << QStringLiteral("AND (") + extraCondition + u')';
    data::TransientQuery q(kDataBase, lines);
    q.ParamByName(QStringLiteral("1")).setAsString(keyText(keyValue));
    q.open();
    // A found row whose column is null also gives a null, so the caller cannot tell the two cases
    // apart.
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

double ProximoSequencial(const QString &sequenceName) {
    const QString name = sequenceName.trimmed();
    try {
        // Oracle does not give a sequence number back on rollback, so each successful call uses
        // one up and gaps are normal.
        data::TransientQuery q(kDataBase, {QStringLiteral("SELECT ") + name +
                                           QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")});
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).toDouble();
    } catch (const std::exception &) {
        throw ModuleError(
            QCoreApplication::translate("module", "Sequence %1 não existe!").arg(name));
    }
}

QDateTime DataHoraServidor() {
    data::TransientQuery q(kDataBase, {QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q.open();
    return q.fieldByName(QStringLiteral("Data")).value().toDateTime();
}

QVariant EmpresaAtual() {
    data::TransientQuery q(
        kDataBase, {QStringLiteral("select BRAXO.PKG_BRAXO.Get_Empresa EMPRESA from dual")});
    q.open();
    return QVariant(q.fieldByName(QStringLiteral("EMPRESA")).toInt());
}

QString NomeEmpresa(double code) {
    // Codes of 0 or less are answered without a query.
    if (code <= 0)
        return QStringLiteral("<Todas>");
    data::TransientQuery q(
        kDataBase,
        {QStringLiteral(
            "select RAZAO_SOCIAL NOME from BRAXO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    q.ParamByName(QStringLiteral("empresa")).setAsFloat(code);
    q.open();
    if (q.isEmpty())
        return {};
    return q.fieldByName(QStringLiteral("NOME")).text().toUpper();
}

std::unique_ptr<QImage> LogotipoEmpresa() {
    try {
        data::TransientQuery q(
            kDataBase, {QStringLiteral("SELECT LOGOTIPO FROM BRAXO_FIS.EMPRESA"),
                        QStringLiteral(" WHERE CODIGO_EMPRESA = BRAXO.PKG_BRAXO.GET_EMPRESA")});
        q.open();
        if (q.isEmpty())
            return nullptr;
        const QVariant v = q.fieldByName(QStringLiteral("LOGOTIPO")).value();
        if (v.isNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        // Bytes that are no readable image count as no logo, just like a missing row or a null
        // column.
        if (!image->loadFromData(v.toByteArray()))
            return nullptr;
        return image;
    } catch (...) {
        return nullptr;
    }
}

bool RegistroAlterado(const data::Query *query) {
    return data::recordHasChanges(query);
}

void SetEmpresa(double code) {
    data::TransientQuery q(kDataBase,
                           {QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_EMPRESA(:empresa); END;")});
    q.ParamByName(QStringLiteral("empresa")).setAsFloat(code);
    q.execSql();
}

QString CarregaParametrosBDE() {
    QStringList lines;
    {
        // In LIKE the asterisks are plain characters and % is the wildcard. A row named
        // "*BDE*LANGUAGE" with the value 2 becomes the line "LANGUAGE=2". The order matters for
        // repeated names, because Database::param takes the first match.
        data::TransientQuery q(kDataBase,
                               {QStringLiteral("select * from braxo.braxo_session "
                                               "where name like '*BDE*%' order by n_value")});
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QString name = q.fieldByName(QStringLiteral("NAME")).text();
            name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
            lines << name + u'=' + q.fieldByName(QStringLiteral("C_VALUE")).text();
        }
    }
    // The reading query has gone out of scope here, so its cursor is not open on the rows being
    // deleted.
    data::TransientQuery del(
        kDataBase, {QStringLiteral("delete braxo.braxo_session where name like '*BDE*%'")});
    del.execSql();
    return lines.join(u'\n');
}

} // namespace module
