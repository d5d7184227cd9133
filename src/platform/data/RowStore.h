// Compact storage of fetched rows: every row is one run of tagged cells in a
// chunked arena (no per-row or per-cell allocation).  A stored row never
// moves and never changes; a changed row is stored again.
#pragma once

#include <QVariant>

#include <memory>
#include <vector>

namespace data::detail {

class RowStore {
public:
    using Ref = const char *;

    RowStore() = default;
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    // Forgets every row (their Refs die); the last chunk stays for new rows.
    void clear();
    Ref append(const QVariant *values, int count);

    // A row built cell by cell, written in place: beginRow, one add per
    // column, endRow.  What value() gives back is what the engine's value()
    // gives for the same cell (qlonglong, double, QString, QDateTime,
    // QByteArray); UTF-8 text is kept as it comes and decoded when read.
    void beginRow() { building_ = 0; }
    void addNull();
    void addInteger(qint64 n);
    void addReal(double d);
    void addText(const char *utf8, qsizetype size);
    // Julian day and milliseconds of the day: a wall-clock date-time.
    void addDate(qint32 day, qint32 msecs);
    void addBytes(const char *data, qsizetype size);
    void addValue(const QVariant &v);
    Ref endRow();

    // Value of a cell; QVariant() for null.
    static QVariant value(Ref row, int column);
    // Bytes held by the arena (allocated chunks).
    std::size_t allocatedBytes() const { return allocated_; }

private:
    // Room for n more bytes of the row being built.
    char *grow(std::size_t n) {
        if (building_ + n > left_)
            newChunk(building_ + n);
        char *p = free_ + building_;
        building_ += n;
        return p;
    }
    void newChunk(std::size_t need);
    void addUtf16(const QString &s, bool plain);

    std::vector<std::unique_ptr<char[]>> chunks_;
    char *free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t allocated_ = 0;
    std::size_t lastChunk_ = 0; // size of chunks_.back()
    std::size_t building_ = 0;  // bytes of the row being built, at free_
};

} // namespace data::detail
