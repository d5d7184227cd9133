/*
 * Turns one column value into the text the shell prints: a null or invalid value gives an empty
 * string, and the bytes 0A FF come out as 0AFF.
 */
#include "HostDb.h"

#include <QDateTime>

namespace hostdb {

QString shellText(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return sql::numberText(v);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    default:
        return v.toString();
    }
}

} // namespace hostdb
