#include "Shapes.h"

#include "Lexer.h"

#include <algorithm>

namespace sql::detail {

namespace {

// Markers of the key: a literal cut out of the text.  A text that holds one
// has no shape.
constexpr char16_t kTextMark = u'\x01';
constexpr char16_t kNumberMark = u'\x02';
// shapeOf() refuses any character up to kNumberMark, and that covers both markers only while the
// text marker is the smaller one.
static_assert(kTextMark < kNumberMark);

// Most literals one shape takes; a longer statement is translated as it is.
constexpr int kMaxLiterals = 800;
constexpr int kMaxShapeText = 100000;
constexpr int kMaxEntries = 2000;

// The stand-ins for the literals while a shape is learnt.
const QString kTextStandIn = QStringLiteral("ORA$LIT");
const QString kNumberStandIn = QStringLiteral("97531864");

// As the lexer reads names.
bool isIdentStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}
// QChar::isDigit() also accepts digits of other scripts; a literal written with those stays in the
// key.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A literal whose meaning depends on a keyword before it stays in the shape.
bool typedLiteralWord(QStringView word) {
    for (const char *w : {"DATE", "TIMESTAMP", "INTERVAL"})
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString standIn(int k, bool text) {
    return text ? u'\'' + kTextStandIn + QString::number(k) + QStringLiteral("$'")
                : kNumberStandIn + QString::number(100 + k);
}

// Whether the stand-in found at [at, at + size) of the translated text is a
// whole literal there, not a piece of a longer one.
bool wholeAt(const QString &sql, qsizetype at, qsizetype size, bool text) {
    const QChar before = at > 0 ? sql[at - 1] : QChar(u' ');
    const QChar after = at + size < sql.size() ? sql[at + size] : QChar(u' ');
    if (text)
        return before != u'\'' && after != u'\'';
    const auto joins = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'.' ||
               c == u'"' || c == u'?' || c == u':' || c == u'\'';
    };
    return !joins(before) && !joins(after);
}

// The translator's answers that must not depend on the literals.
bool sameOutside(const Translation &a, const Translation &b) {
    // find() copies the learnt translation and replaces only its text, so any other field that
    // varied with a literal would carry the first statement's answer into later ones.
    return a.kind == b.kind && a.preSql == b.preSql && a.params == b.params &&
           a.usesSequence == b.usesSequence && a.forUpdate == b.forUpdate &&
           a.nextvalSequences == b.nextvalSequences && a.sequenceRefs == b.sequenceRefs &&
           a.quotedNames == b.quotedNames && a.target == b.target && a.schemas == b.schemas &&
           a.block.empty() && b.block.empty() && a.modifyColumns.empty() && b.modifyColumns.empty();
}

// Sequence statements are left out because each translation takes a new statement number, which a
// template would repeat.
bool shapeable(const Translation &tr) {
    const bool dml = tr.kind == Kind::Query || tr.kind == Kind::Insert || tr.kind == Kind::Update ||
                     tr.kind == Kind::Delete;
    return dml && tr.preSql.isEmpty() && !tr.usesSequence && tr.nextvalSequences.isEmpty() &&
           tr.sequenceStatement == 0;
}

} // namespace

Shape shapeOf(const QString &s) {
    Shape sh;
    const int n = int(s.size());
    if (n > kMaxShapeText)
        return {};
    // A NUL (refused by the lexer) or a marker: no shape.
    for (const QChar ch : s)
        if (ch.unicode() <= kNumberMark)
            return {};
    sh.key.reserve(n);
    int copied = 0;
    const auto cut = [&](int start, int end, char16_t mark) {
        sh.key.append(QStringView(s).mid(copied, start - copied));
        sh.key.append(QChar(mark));
        sh.lit.emplace_back(start, end);
        copied = end;
    };
    QStringView lastWord; // the name just before, blanks and comments aside
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (skipBlank(s, i))
            continue;
        const int start = i;
        if (c == u'\'' || c == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == c) {
                    // A doubled quote stands for one quote inside the literal, so the scan goes
                    // on: 'it''s' is one literal.
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed)
                return {};
            // '' is null, not text.
            if (c == u'\'' && i - start > 2 && !typedLiteralWord(lastWord))
                cut(start, i, kTextMark);
            lastWord = {};
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            bool exponent = false;
            i = numberEnd(s, i, &exponent);
            // Plain decimals only: 12, 12.5, 12.
            bool plain =
                !exponent && isAsciiDigit(c) && i - start <= 30 && !typedLiteralWord(lastWord);
            for (int k = start; plain && k < i; ++k)
                plain = isAsciiDigit(s[k]) || s[k] == u'.';
            if (plain)
                cut(start, i, kNumberMark);
            lastWord = {};
            continue;
        }
        if (isIdentStart(c)) {
            while (i < n && isIdentPart(s[i]))
                ++i;
            lastWord = QStringView(s).mid(start, i - start);
            continue;
        }
        // A parameter is passed over whole; otherwise the digit in :1 would be cut out as a
        // number.
        if (c == u':' && i + 1 < n && isIdentPart(s[i + 1])) {
            ++i;
            while (i < n && isIdentPart(s[i]))
                ++i;
            lastWord = {};
            continue;
        }
        if (c == u':' && i + 1 < n && s[i + 1] == u'"') {
            const int close = int(s.indexOf(u'"', i + 2));
            if (close < 0)
                return {};
            i = close + 1;
            lastWord = {};
            continue;
        }
        lastWord = {};
        ++i;
    }
    if (sh.lit.size() > size_t(kMaxLiterals))
        return {};
    sh.key.append(QStringView(s).mid(copied));
    return sh;
}

std::shared_ptr<const Translation> ShapeCache::find(const QString &text, const Shape &shape) const {
    const auto it = entries_.constFind(shape.key);
    if (it == entries_.constEnd() || !it->proto || it->holes.size() + 1 != it->pieces.size())
        return nullptr;
    qsizetype size = 0;
    for (const QString &p : it->pieces)
        size += p.size();
    for (int h : it->holes)
        size += shape.lit[size_t(h)].second - shape.lit[size_t(h)].first;
    QString sql;
    sql.reserve(size);
    // Equal keys hold the same markers in the same order, so each hole's index is valid for this
    // shape too. The pieces "a = " and " AND b = " with holes 0 and 1 take the first and second
    // literal as written.
    for (size_t k = 0; k < it->holes.size(); ++k) {
        const auto [from, to] = shape.lit[size_t(it->holes[k])];
        sql += it->pieces[k];
        sql += QStringView(text).mid(from, to - from);
    }
    sql += it->pieces.back();
    auto tr = std::make_shared<Translation>(*it->proto);
    tr->sql = std::move(sql);
    return tr;
}

void ShapeCache::learn(const QString &text, const Shape &shape,
                       const std::shared_ptr<const Translation> &tr, const Translate &translate) {
    if (!shape.usable() || !shapeable(*tr))
        return;
    auto it = entries_.find(shape.key);
    if (it == entries_.end()) {
        // Seen once: a statement run once is not translated twice.
        if (entries_.size() >= kMaxEntries)
            entries_.clear();
        entries_.insert(shape.key, Entry{});
        return;
    }
    if (it->tried)
        return;
    it->tried = true;
    if (text.contains(kTextStandIn, Qt::CaseInsensitive) || text.contains(kNumberStandIn))
        return;

    // The statement again, each literal a stand-in of its kind.
    QString probe;
    probe.reserve(text.size() + qsizetype(shape.lit.size()) * 14);
    std::vector<QString> stands;
    int at = 0;
    for (size_t k = 0; k < shape.lit.size(); ++k) {
        const auto [from, to] = shape.lit[k];
        stands.push_back(standIn(int(k), text[from] == u'\''));
        probe += QStringView(text).mid(at, from - at);
        probe += stands.back();
        at = to;
    }
    probe += QStringView(text).mid(at);
    Translation t;
    // A probe the translator refuses leaves the entry tried but without a template, and the error
    // does not reach the caller.
    try {
        t = translate(probe);
    } catch (...) {
        return;
    }
    if (!sameOutside(t, *tr))
        return;

    // Where each stand-in went: every literal at least once.
    std::vector<std::pair<qsizetype, int>> places;
    for (size_t k = 0; k < stands.size(); ++k) {
        const bool isText = stands[k].startsWith(u'\'');
        bool found = false;
        for (qsizetype p = t.sql.indexOf(stands[k]); p >= 0;
             p = t.sql.indexOf(stands[k], p + stands[k].size())) {
            if (!wholeAt(t.sql, p, stands[k].size(), isText))
                return;
            places.emplace_back(p, int(k));
            found = true;
        }
        if (!found)
            return;
    }
    // The translator may move or repeat literals, as TRIM(c FROM s) puts s first, so the holes
    // follow the order of the translated text.
    std::sort(places.begin(), places.end());
    Entry e;
    e.tried = true;
    qsizetype from = 0;
    for (const auto &[p, k] : places) {
        if (p < from)
            return;
        e.pieces.push_back(t.sql.mid(from, p - from));
        e.holes.push_back(k);
        from = p + stands[size_t(k)].size();
    }
    e.pieces.push_back(t.sql.mid(from));
    e.proto = tr;
    // Kept only when it gives this statement's own translation.
    Entry &kept = *it;
    // The entry is stored before the check because find() reads it from the table; a mismatch then
    // empties it but leaves it tried.
    kept = std::move(e);
    const auto filled = find(text, shape);
    if (!filled || filled->sql != tr->sql) {
        kept = Entry{};
        kept.tried = true;
    }
}

} // namespace sql::detail
