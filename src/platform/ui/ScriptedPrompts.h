// A Prompts for tests: records every box and answers from a script, so no
// test ever waits on a modal box.
//
//   ui::ScriptedPrompts boxes;                       // installed until destroyed
//   boxes.expect(ui::PromptKind::YesNo, "Deseja excluir registro?", ui::Answer::No);
//   ...                                              // code under test
//   QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
//
// A box that the next script entry does not describe is an unexpected box:
// it is recorded as a problem and ScriptedPrompts throws UnexpectedPrompt, so
// the code under test stops there.  A guarded() handler reports that error like
// any other (to a ScriptedPrompts error box, which is unexpected in turn and
// dropped), so check finished() at the end of every test.
#pragma once

#include "Prompts.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <stdexcept>

namespace ui {

class UnexpectedPrompt : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct PromptRecord {
    PromptKind kind;
    QString title;
    QString text; // the message, or the input prompt's label
};

class ScriptedPrompts : public Prompts {
public:
    // Installs itself as the prompt service; the destructor puts back the previous one.
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    // The next box must be of this kind and, when text is not empty, show
    // exactly this text; it is answered with answer (Ok for message boxes).
    ScriptedPrompts &expect(PromptKind kind, const QString &text = {}, Answer answer = Answer::Ok);
    // The next box must be the input prompt with this title (any when empty);
    // it answers reply, or cancels when reply is empty.
    ScriptedPrompts &expectInput(const QString &title, std::optional<QString> reply);

    // Every box shown so far, expected or not, in order.
    const QList<PromptRecord> &records() const { return records_; }
    QStringList texts() const;
    // True when every scripted box came and nothing unexpected did.
    bool finished() const;
    // What went wrong, one line each (empty when finished()).
    QString problems() const;

    void message(PromptKind kind, const QString &title, const QString &text) override;
    Answer question(const QString &title, const QString &text, bool withCancel) override;
    std::optional<QString> input(const QString &title, const QString &label,
                                 const QString &value) override;

private:
    struct Step {
        PromptKind kind;
        QString text;
        Answer answer;
        std::optional<QString> reply;
    };
    Step take(PromptKind kind, const QString &title, const QString &text);

    std::deque<Step> script_;
    QList<PromptRecord> records_;
    QStringList problems_;
    Prompts *previous_;
};

QString promptKindName(PromptKind kind);

} // namespace ui
