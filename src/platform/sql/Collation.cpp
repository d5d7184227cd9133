// The linguistic text order of a session (NLS_SORT): letters in alphabetical
// order with accents and case beside their base letter, as an Oracle session
// with a West European or Spanish sort orders text.  Three levels: the base
// letters first ("Pará" < "Paraíba" < "Paraná"), then the accents (a word
// without them first), then the case (small letters first); texts equal at
// every level are ordered by their bytes, so only equal texts compare equal.
// Spanish sorts ñ as a letter of its own after n.
#include "Internal.h"

#include <QChar>
#include <QString>

#include <sqlite3.h>

#include <array>
#include <cstring>

namespace sql::detail {

namespace {

struct Letter {
    char32_t base = 0;   // the letter without accent, small
    char32_t accent = 0; // its combining mark (U+0300...), 0 for none
    bool upper = false;
};

// Letters of the Latin blocks (U+0000 to U+024F) from their canonical
// decompositions, computed once.
constexpr char32_t kTableEnd = 0x250;

const std::array<Letter, kTableEnd> &latinLetters() {
    static const std::array<Letter, kTableEnd> table = [] {
        std::array<Letter, kTableEnd> t{};
        for (char32_t c = 0; c < kTableEnd; ++c) {
            Letter l;
            char32_t base = c;
            const QChar q(static_cast<char16_t>(c));
            if (q.decompositionTag() == QChar::Canonical) {
                const QString d = q.decomposition();
                if (d.size() >= 2) {
                    base = d.at(0).unicode();
                    l.accent = d.at(1).unicode();
                }
            }
            const QChar b(static_cast<char16_t>(base));
            l.upper = b.isUpper();
            l.base = b.toLower().unicode();
            t[c] = l;
        }
        return t;
    }();
    return table;
}

Letter letterOf(char32_t c) {
    if (c < kTableEnd)
        return latinLetters()[c];
    Letter l;
    l.base = c;
    return l;
}

// Next code point of UTF-8 text; a byte that starts no valid sequence counts
// as itself, so any text has an order.
char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end) {
    const unsigned char c = *p++;
    int more = 0;
    char32_t cp = c;
    if (c >= 0xF0 && c < 0xF8) {
        more = 3;
        cp = c & 0x07;
    } else if (c >= 0xE0) {
        more = 2;
        cp = c & 0x0F;
    } else if (c >= 0xC0) {
        more = 1;
        cp = c & 0x1F;
    } else {
        return c;
    }
    if (end - p < more)
        return c;
    for (int i = 0; i < more; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += more;
    return cp;
}

enum class Level { Base, Accent, Case };

// The weight of a letter at one level.  Base: other characters keep their
// code (digits and punctuation before letters), letters come after them in
// alphabetical order.
uint32_t weight(const Letter &l, Level level, int sort) {
    switch (level) {
    case Level::Base:
        if (l.base >= U'a' && l.base <= U'z') {
            uint32_t w = 0x10000u + (l.base - U'a') * 4u;
            if (sort == kSortSpanish && l.base == U'n' && l.accent == 0x0303)
                w += 2; // ñ: a letter after n
            return w;
        }
        return l.base < 0x80 ? l.base : 0x20000u + l.base;
    case Level::Accent:
        return l.accent;
    case Level::Case:
        return l.upper ? 1 : 0;
    }
    return 0;
}

int compareAt(Level level, int sort, const unsigned char *a, int na, const unsigned char *b,
              int nb) {
    const unsigned char *pa = a, *ea = a + na, *pb = b, *eb = b + nb;
    while (pa < ea && pb < eb) {
        const uint32_t wa = weight(letterOf(nextCodePoint(pa, ea)), level, sort);
        const uint32_t wb = weight(letterOf(nextCodePoint(pb, eb)), level, sort);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

int compareBytes(const void *a, int na, const void *b, int nb) {
    const int n = na < nb ? na : nb;
    const int c = n > 0 ? std::memcmp(a, b, size_t(n)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

int collate(void *arg, int na, const void *a, int nb, const void *b) {
    const int sort = *static_cast<const int *>(arg);
    if (sort != kSortBinary) {
        const auto *ua = static_cast<const unsigned char *>(a);
        const auto *ub = static_cast<const unsigned char *>(b);
        for (Level level : {Level::Base, Level::Accent, Level::Case})
            if (const int c = compareAt(level, sort, ua, na, ub, nb))
                return c;
    }
    return compareBytes(a, na, b, nb);
}

} // namespace

int sortOfName(const QString &name) {
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("BINARY"))
        return kSortBinary;
    if (n.contains(QLatin1String("SPANISH")))
        return kSortSpanish;
    if (n.contains(QLatin1String("WEST_EUROPEAN")) || n.contains(QLatin1String("PORTUGUESE")) ||
        n.contains(QLatin1String("BRAZILIAN")) || n.startsWith(QLatin1String("GENERIC_M")))
        return kSortWestEuropean;
    return -1;
}

void registerLinguisticSort(sqlite3 *db, const int *sort) {
    sqlite3_create_collation_v2(db, kLinguisticCollation, SQLITE_UTF8, const_cast<int *>(sort),
                                collate, nullptr);
}

} // namespace sql::detail
