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

    void clear();
    Ref append(const QVariant *values, int count);
    // Value of a cell; QVariant() for null.
    static QVariant value(Ref row, int column);
    // Bytes held by the arena (allocated chunks).
    std::size_t allocatedBytes() const { return allocated_; }

private:
    char *reserve(std::size_t size);

    std::vector<std::unique_ptr<char[]>> chunks_;
    char *free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t allocated_ = 0;
    std::vector<char> scratch_; // the row being encoded
};

} // namespace data::detail
