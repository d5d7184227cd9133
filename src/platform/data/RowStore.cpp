#include "RowStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cstring>

namespace data::detail {

namespace {

enum Tag : quint8 { Null, Int32, Int64, Double, Text, DateTime, Bytes, Other, Latin1, Utf8 };

// Chunks grow from a few pages for a short list to ChunkSize for a long one.
constexpr std::size_t FirstChunkSize = 16 * 1024;
constexpr std::size_t ChunkSize = 256 * 1024;

template <typename T> T load(const char *p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool isLatin1(const QString &s) {
    const ushort *u = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (u[i] > 0xff)
            return false;
    return true;
}

template <typename T> void store(char *p, T v) {
    std::memcpy(p, &v, sizeof v);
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
    case Utf8:
        return p + 5 + load<quint32>(p + 1);
    }
    return p + 1;
}

} // namespace

void RowStore::clear() {
    // The last chunk, the largest, stays for the rows of the next opening (a
    // list opened again writes into memory it has already touched), unless
    // it grew for one huge row.
    if (!chunks_.empty() && lastChunk_ > ChunkSize)
        chunks_.clear();
    if (chunks_.size() > 1) {
        auto last = std::move(chunks_.back());
        chunks_.clear();
        chunks_.push_back(std::move(last));
    }
    free_ = chunks_.empty() ? nullptr : chunks_.back().get();
    left_ = allocated_ = chunks_.empty() ? 0 : lastChunk_;
    building_ = 0;
}

void RowStore::newChunk(std::size_t need) {
    // the row built so far moves along to the new chunk
    const std::size_t n = std::max(need, std::clamp(allocated_, FirstChunkSize, ChunkSize));
    auto chunk = std::make_unique_for_overwrite<char[]>(n);
    if (building_)
        std::memcpy(chunk.get(), free_, building_);
    free_ = chunk.get();
    left_ = n;
    allocated_ += n;
    lastChunk_ = n;
    chunks_.push_back(std::move(chunk));
}

void RowStore::addNull() {
    *grow(1) = char(Null);
}

void RowStore::addInteger(qint64 n) {
    if (n >= INT32_MIN && n <= INT32_MAX) {
        char *p = grow(5);
        *p = char(Int32);
        store(p + 1, qint32(n));
    } else {
        char *p = grow(9);
        *p = char(Int64);
        store(p + 1, qint64(n));
    }
}

void RowStore::addReal(double d) {
    char *p = grow(9);
    *p = char(Double);
    store(p + 1, d);
}

void RowStore::addDate(qint32 day, qint32 msecs) {
    // A naive local date-time: julian day and milliseconds of the day, which
    // avoids any time-zone arithmetic on the way in and out.
    char *p = grow(9);
    *p = char(DateTime);
    store(p + 1, day);
    store(p + 5, msecs);
}

void RowStore::addBytes(const char *data, qsizetype size) {
    char *p = grow(5 + std::size_t(size));
    *p = char(Bytes);
    store(p + 1, quint32(size));
    if (size)
        std::memcpy(p + 5, data, std::size_t(size));
}

void RowStore::addText(const char *utf8, qsizetype size) {
    // kept as the engine holds it, read back as value() would give it
    char *p = grow(5 + std::size_t(size));
    *p = char(Utf8);
    store(p + 1, quint32(size));
    if (size)
        std::memcpy(p + 5, utf8, std::size_t(size));
}

void RowStore::addUtf16(const QString &s, bool plain) {
    const std::size_t n = std::size_t(s.size());
    const ushort *u = s.utf16();
    if (plain && isLatin1(s)) {
        // most texts take one byte a character
        char *p = grow(5 + n);
        *p = char(Latin1);
        store(p + 1, quint32(n));
        for (std::size_t i = 0; i < n; ++i)
            p[5 + i] = char(u[i]);
        return;
    }
    char *p = grow(5 + n * 2);
    *p = char(plain ? Text : Other);
    store(p + 1, quint32(n));
    if (n)
        std::memcpy(p + 5, u, n * 2);
}

void RowStore::addValue(const QVariant &v) {
    if (v.isNull()) {
        addNull();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
        addInteger(v.toLongLong());
        return;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        addReal(v.toDouble());
        return;
    case QMetaType::QString:
        addUtf16(*static_cast<const QString *>(v.constData()), true);
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = v.toDateTime();
        addDate(qint32(dt.date().toJulianDay()),
                qint32(dt.time().isValid() ? dt.time().msecsSinceStartOfDay() : 0));
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
        addBytes(b.constData(), b.size());
        return;
    }
    default:
        addUtf16(v.toString(), false);
        return;
    }
}

RowStore::Ref RowStore::endRow() {
    if (building_ == 0)
        grow(1); // a row without columns still has an address of its own
    char *start = free_;
    free_ += building_;
    left_ -= building_;
    building_ = 0;
    return start;
}

RowStore::Ref RowStore::append(const QVariant *values, int count) {
    beginRow();
    for (int i = 0; i < count; ++i)
        addValue(values[i]);
    return endRow();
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
    case DateTime: {
        // Wall-clock time of the system zone, answered from the zone's cached
        // rules rather than a C-library local-time conversion per value.
        static const QTimeZone zone = QTimeZone::systemTimeZone();
        return QDateTime(QDate::fromJulianDay(load<qint32>(p + 1)),
                         QTime::fromMSecsSinceStartOfDay(load<qint32>(p + 5)), zone);
    }
    case Bytes: {
        const quint32 n = load<quint32>(p + 1);
        return QByteArray(p + 5, qsizetype(n));
    }
    case Latin1:
        return QString::fromLatin1(p + 5, qsizetype(load<quint32>(p + 1)));
    case Utf8:
        return QString::fromUtf8(p + 5, qsizetype(load<quint32>(p + 1)));
    }
    return {};
}

} // namespace data::detail
