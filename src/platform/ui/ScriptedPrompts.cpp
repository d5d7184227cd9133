/*
 * Each box request goes through take(), which logs it, compares it with the front of a queue of
 * expected steps and hands back the matching step, from which question() and input() draw their
 * reply. Steps are consumed strictly in the order queued, so they must be queued before the code
 * that raises the boxes runs. A mismatch leaves the queue as it was and is kept as a problem.
 */
#include "ScriptedPrompts.h"

namespace ui {

QString promptKindName(PromptKind kind) {
    switch (kind) {
    case PromptKind::Error:
        return QStringLiteral("error");
    case PromptKind::Warning:
        return QStringLiteral("warning");
    case PromptKind::Information:
        return QStringLiteral("information");
    case PromptKind::YesNo:
        return QStringLiteral("yes/no");
    case PromptKind::YesNoCancel:
        return QStringLiteral("yes/no/cancel");
    case PromptKind::Input:
        return QStringLiteral("input");
    }
    return QString();
}

// Instances may nest, but must be destroyed in reverse order, or a destructor would reinstall one
// already gone.
ScriptedPrompts::ScriptedPrompts()
    : previous_(setPrompts(this)) {}

ScriptedPrompts::~ScriptedPrompts() {
    setPrompts(previous_);
}

ScriptedPrompts &ScriptedPrompts::expect(PromptKind kind, const QString &text, Answer answer) {
    // Without a reply, an Input step queued here answers as a cancel.
    script_.push_back({kind, text, answer, std::nullopt});
    return *this;
}

ScriptedPrompts &ScriptedPrompts::expectInput(const QString &title, std::optional<QString> reply) {
    script_.push_back({PromptKind::Input, title, Answer::Ok, std::move(reply)});
    return *this;
}

QStringList ScriptedPrompts::texts() const {
    QStringList list;
    for (const PromptRecord &r : records_)
        list << r.text;
    return list;
}

bool ScriptedPrompts::finished() const {
    // The code under test may catch the exception from take(), so an empty script alone does not
    // prove success.
    return script_.empty() && problems_.isEmpty();
}

QString ScriptedPrompts::problems() const {
    QStringList all = problems_;
    for (const Step &s : script_)
        all << QStringLiteral("expected %1 box \"%2\" never came")
                   .arg(promptKindName(s.kind), s.text);
    return all.join(QLatin1Char('\n'));
}

ScriptedPrompts::Step ScriptedPrompts::take(PromptKind kind, const QString &title,
                                            const QString &text) {
    records_.append({kind, title, text});
    // An input prompt is matched on its title, a message box on its text.
    const QString &shown = kind == PromptKind::Input ? title : text;
    // Testing for an empty script first keeps front() valid.
    if (script_.empty() || script_.front().kind != kind ||
        (!script_.front().text.isEmpty() && script_.front().text != shown)) {
        // One arg() call fills all the places at once, so a "%2" inside a box's text stays
        // literal.
        const QString problem =
            QStringLiteral("unexpected %1 box \"%2\"%3")
                .arg(promptKindName(kind), shown,
                     script_.empty()
                         ? QString()
                         : QStringLiteral(" (expected %1 box \"%2\")")
                               .arg(promptKindName(script_.front().kind), script_.front().text));
        problems_.append(problem);
        throw UnexpectedPrompt(problem.toStdString());
    }
    // Copied because pop_front() destroys the element.
    Step step = script_.front();
    script_.pop_front();
    return step;
}

void ScriptedPrompts::message(PromptKind kind, const QString &title, const QString &text) {
    take(kind, title, text);
}

Answer ScriptedPrompts::question(const QString &title, const QString &text, bool withCancel) {
    // The scripted answer is returned unchecked, so a question's step must name one; expect()
    // defaults to Ok.
    return take(withCancel ? PromptKind::YesNoCancel : PromptKind::YesNo, title, text).answer;
}

std::optional<QString> ScriptedPrompts::input(const QString &title, const QString &label,
                                              const QString &) {
    return take(PromptKind::Input, title, label).reply;
}

} // namespace ui
