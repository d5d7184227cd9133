#include "RowStore.h"

#include <QByteArray>
#include <QDateTime>

#include <cstring>

namespace data::detail {

namespace {

enum Tag : quint8 { Null, Int32, Int64, Double, Text, DateTime, Bytes, Other, Latin1 };

constexpr std::size_t ChunkSize = 256 * 1024;

template <typename T> T load(const char *p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T> char *store(char *p, T v) {
    std::memcpy(p, &v, sizeof v);
    return p + sizeof v;
}

bool isLatin1(const QString &s) {
    const ushort *u = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (u[i] > 0xff)
            return false;
    return true;
}

// Size of the encoded cell of a value.
std::size_t cellSize(const QVariant &v) {
    if (v.isNull())
        return 1;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return 5;
    case QMetaType::LongLong:
    case QMetaType::Long: {
        const qlonglong n = v.toLongLong();
        return n >= INT32_MIN && n <= INT32_MAX ? 5 : 9;
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return 9;
    case QMetaType::QString: {
        const QString s = v.toString();
        return 5 + std::size_t(s.size()) * (isLatin1(s) ? 1 : 2);
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return 9;
    case QMetaType::QByteArray:
        return 5 + std::size_t(v.toByteArray().size());
    default:
        return 5 + std::size_t(v.toString().size()) * 2;
    }
}

char *writeText(char *p, Tag tag, const QString &s) {
    if (tag == Text && isLatin1(s)) {
        // most texts fit one byte a character
        *p++ = char(Latin1);
        p = store<quint32>(p, quint32(s.size()));
        const ushort *u = s.utf16();
        for (qsizetype i = 0; i < s.size(); ++i)
            *p++ = char(u[i]);
        return p;
    }
    *p++ = char(tag);
    p = store<quint32>(p, quint32(s.size()));
    std::memcpy(p, s.constData(), std::size_t(s.size()) * 2);
    return p + std::size_t(s.size()) * 2;
}

char *writeCell(char *p, const QVariant &v) {
    if (v.isNull()) {
        *p++ = char(Null);
        return p;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        *p++ = char(Int32);
        return store<qint32>(p, qint32(v.toLongLong()));
    case QMetaType::LongLong:
    case QMetaType::Long: {
        const qlonglong n = v.toLongLong();
        if (n >= INT32_MIN && n <= INT32_MAX) {
            *p++ = char(Int32);
            return store<qint32>(p, qint32(n));
        }
        *p++ = char(Int64);
        return store<qint64>(p, n);
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        *p++ = char(Double);
        return store<double>(p, v.toDouble());
    case QMetaType::QString:
        return writeText(p, Text, v.toString());
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // A naive local date-time: julian day and milliseconds of the day,
        // which avoids any time-zone arithmetic on the way in and out.
        const QDateTime dt = v.toDateTime();
        *p++ = char(DateTime);
        p = store<qint32>(p, qint32(dt.date().toJulianDay()));
        return store<qint32>(p, dt.time().isValid() ? dt.time().msecsSinceStartOfDay() : 0);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        *p++ = char(Bytes);
        p = store<quint32>(p, quint32(b.size()));
        std::memcpy(p, b.constData(), std::size_t(b.size()));
        return p + b.size();
    }
    default:
        return writeText(p, Other, v.toString());
    }
}

const char *skipCell(const char *p) {
    switch (Tag(quint8(*p))) {
    case Null:
        return p + 1;
    case Int32:
        return p + 5;
    case Int64:
    case Double:
    case DateTime:
        return p + 9;
    case Text:
    case Other:
        return p + 5 + std::size_t(load<quint32>(p + 1)) * 2;
    case Bytes:
    case Latin1:
        return p + 5 + load<quint32>(p + 1);
    }
    return p + 1;
}

} // namespace

void RowStore::clear() {
    chunks_.clear();
    free_ = nullptr;
    left_ = 0;
    allocated_ = 0;
}

char *RowStore::reserve(std::size_t size) {
    if (size > left_) {
        const std::size_t n = std::max(size, ChunkSize);
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(n));
        allocated_ += n;
        free_ = chunks_.back().get();
        left_ = n;
    }
    char *p = free_;
    free_ += size;
    left_ -= size;
    return p;
}

RowStore::Ref RowStore::append(const QVariant *values, int count) {
    std::size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += cellSize(values[i]);
    char *start = reserve(size ? size : 1);
    char *p = start;
    for (int i = 0; i < count; ++i)
        p = writeCell(p, values[i]);
    return start;
}

QVariant RowStore::value(Ref row, int column) {
    const char *p = row;
    for (int i = 0; i < column; ++i)
        p = skipCell(p);
    switch (Tag(quint8(*p))) {
    case Null:
        return {};
    case Int32:
        return QVariant(qlonglong(load<qint32>(p + 1)));
    case Int64:
        return QVariant(qlonglong(load<qint64>(p + 1)));
    case Double:
        return QVariant(load<double>(p + 1));
    case Text:
    case Other: {
        const quint32 n = load<quint32>(p + 1);
        QString s(qsizetype(n), Qt::Uninitialized);
        std::memcpy(s.data(), p + 5, std::size_t(n) * 2);
        return s;
    }
    case DateTime:
        return QDateTime(QDate::fromJulianDay(load<qint32>(p + 1)),
                         QTime::fromMSecsSinceStartOfDay(load<qint32>(p + 5)));
    case Bytes: {
        const quint32 n = load<quint32>(p + 1);
        return QByteArray(p + 5, qsizetype(n));
    }
    case Latin1:
        return QString::fromLatin1(p + 5, qsizetype(load<quint32>(p + 1)));
    }
    return {};
}

} // namespace data::detail
