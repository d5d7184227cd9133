// Translations kept by the statement's shape: a script that runs the same
// statement with other literals is translated once.
#pragma once

#include "Translator.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace sql::detail {

// A statement's shape: its text with each literal that may vary (a non-empty
// 'text', a plain decimal number) cut out.
struct Shape {
    QString key;                          // the text, each literal a marker
    std::vector<std::pair<int, int>> lit; // each literal's place: start, end
    bool usable() const { return !lit.empty(); }
};

// The shape of a statement; an unusable one (no literal, or something the
// shape does not keep safely) when the text must be translated as it is.
Shape shapeOf(const QString &text);

// Translations learnt by shape.  A shape seen a second time is translated
// once more with stand-in literals; its translated text becomes a template
// with a hole where each literal goes, kept only when filling it with the
// statement's own literals gives exactly the statement's full translation.
// The literals go back into the translated text as they were written, so a
// statement built from a shape is the text the translator itself would give.
class ShapeCache {
public:
    using Translate = std::function<Translation(const QString &)>;

    // The translation of `text` (of shape `shape`) from a learnt shape; null
    // when its shape is not known.
    std::shared_ptr<const Translation> find(const QString &text, const Shape &shape) const;
    // Notes the full translation `tr` of `text`.
    void learn(const QString &text, const Shape &shape,
               const std::shared_ptr<const Translation> &tr, const Translate &translate);
    void clear() { entries_.clear(); }

private:
    struct Entry {
        bool tried = false; // a template was tried (it is null when refused)
        std::shared_ptr<const Translation> proto;
        std::vector<QString> pieces; // text between holes (holes + 1)
        std::vector<int> holes;      // literal that fills each hole
    };
    QHash<QString, Entry> entries_;
};

} // namespace sql::detail
