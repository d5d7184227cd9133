#include "RowStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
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

bool isLatin1(const QString &s) {
    const ushort *u = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (u[i] > 0xff)
            return false;
    return true;
}

// Appends the tagged cell of a value to out.
class Encoder {
public:
    explicit Encoder(std::vector<char> &out)
        : out_(out) {}

    void cell(const QVariant &v) {
        if (v.isNull()) {
            tag(Null);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::Long:
            integer(v.toLongLong());
            return;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float:
            tag(Double);
            put(v.toDouble());
            return;
        case QMetaType::QString:
            text(*static_cast<const QString *>(v.constData()), true);
            return;
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            // A naive local date-time: julian day and milliseconds of the
            // day, which avoids any time-zone arithmetic on the way in and out.
            const QDateTime dt = v.toDateTime();
            tag(DateTime);
            put(qint32(dt.date().toJulianDay()));
            put(qint32(dt.time().isValid() ? dt.time().msecsSinceStartOfDay() : 0));
            return;
        }
        case QMetaType::QByteArray: {
            const QByteArray &b = *static_cast<const QByteArray *>(v.constData());
            tag(Bytes);
            put(quint32(b.size()));
            raw(b.constData(), std::size_t(b.size()));
            return;
        }
        default:
            text(v.toString(), false);
            return;
        }
    }

private:
    void tag(Tag t) { out_.push_back(char(t)); }
    template <typename T> void put(T v) { raw(reinterpret_cast<const char *>(&v), sizeof v); }
    void raw(const char *p, std::size_t n) { out_.insert(out_.end(), p, p + n); }
    void integer(qlonglong n) {
        if (n >= INT32_MIN && n <= INT32_MAX) {
            tag(Int32);
            put(qint32(n));
        } else {
            tag(Int64);
            put(qint64(n));
        }
    }
    void text(const QString &s, bool plain) {
        const std::size_t n = std::size_t(s.size());
        if (plain && isLatin1(s)) {
            // most texts take one byte a character
            tag(Latin1);
            put(quint32(n));
            const std::size_t at = out_.size();
            out_.resize(at + n);
            const ushort *u = s.utf16();
            for (std::size_t i = 0; i < n; ++i)
                out_[at + i] = char(u[i]);
            return;
        }
        tag(plain ? Text : Other);
        put(quint32(n));
        raw(reinterpret_cast<const char *>(s.utf16()), n * 2);
    }

    std::vector<char> &out_;
};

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
    scratch_.clear();
    Encoder encoder(scratch_);
    for (int i = 0; i < count; ++i)
        encoder.cell(values[i]);
    char *start = reserve(std::max<std::size_t>(scratch_.size(), 1));
    std::memcpy(start, scratch_.data(), scratch_.size());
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
    }
    return {};
}

} // namespace data::detail
