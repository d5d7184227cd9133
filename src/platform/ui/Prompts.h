// Message boxes and the input prompt, behind one replaceable service.
//
// Forms call the free functions (showError, askYesNo, ...); they go to the
// installed Prompts, which is QtPrompts (real boxes) unless a test installed
// a ScriptedPrompts.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace ui {

enum class PromptKind { Error, Warning, Information, YesNo, YesNoCancel, Input };

// The answer of a box; the numbers are the platform's modal results.
enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class Prompts {
public:
    virtual ~Prompts();

    // An error, warning or information box with an OK button.
    virtual void message(PromptKind kind, const QString &title, const QString &text) = 0;
    // A question with Yes and No (withCancel false) or Yes, No and Cancel.
    // A box closed without a choice answers No, or Cancel when it has one.
    virtual Answer question(const QString &title, const QString &text, bool withCancel) = 0;
    // The input prompt: the text typed, or nothing when cancelled.
    virtual std::optional<QString> input(const QString &title, const QString &label,
                                         const QString &value) = 0;
};

// The installed service (QtPrompts until something else is installed).
Prompts &prompts();
// Installs p (null: back to QtPrompts); returns the previous one, or null for
// the default.  The caller keeps ownership.
Prompts *setPrompts(Prompts *p);

// The default: QMessageBox and QInputDialog, parented to the active window.
// Buttons read "Sim", "Não", "Cancelar", "OK" (or Qt's own texts when a Qt
// translation is installed), and a box without a title gets its kind's title.
class QtPrompts : public Prompts {
    Q_DECLARE_TR_FUNCTIONS(QtPrompts)
public:
    void message(PromptKind kind, const QString &title, const QString &text) override;
    Answer question(const QString &title, const QString &text, bool withCancel) override;
    std::optional<QString> input(const QString &title, const QString &label,
                                 const QString &value) override;

    // The title a box of this kind gets when none is given.
    static QString defaultTitle(PromptKind kind);
};

// Shorthands over prompts().  An empty title means the kind's own title.
void showError(const QString &text, const QString &title = {});
void showWarning(const QString &text, const QString &title = {});
void showInformation(const QString &text, const QString &title = {});
// true when the answer is Yes.
bool askYesNo(const QString &text, const QString &title = {});
Answer askYesNoCancel(const QString &text, const QString &title = {});
std::optional<QString> inputText(const QString &title, const QString &label,
                                 const QString &value = {});

} // namespace ui
