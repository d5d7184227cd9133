/*
 * Routes the program's messages, questions and text inputs through one replaceable Prompts object.
 * The free functions at the end only choose the kind and pass the call to prompts(), which returns
 * the object set with setPrompts() or, without one, a shared QtPrompts. QtPrompts shows modal Qt
 * dialogs over the active window and returns when the user has answered. Its button captions come
 * from Qt's translation where there is one, else from the module's.
 */
#include "Prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace ui {

Prompts::~Prompts() = default;

namespace {

// Returns a reference to the pointer, so that prompts() can read it and setPrompts() replace it in
// place.
Prompts *&installed() {
    static Prompts *p = nullptr;
    return p;
}

QtPrompts &defaultPrompts() {
    static QtPrompts p;
    return p;
}

// Qt's own text for a standard button when a Qt translation covers it,
// else ours (a translation equal to Qt's source, as Spanish "&No", is not
// told apart from none: ours carry the same keys).
QString buttonText(const char *qtSource, const QString &ours) {
    // translate() returns the source text itself when it finds no translation, which is what the
    // comparison below relies on: "&Yes" coming back as "&Yes" selects ours.
    const QString qt = QCoreApplication::translate("QPlatformTheme", qtSource);
    return qt != QLatin1String(qtSource) ? qt : ours;
}

void labelButtons(QMessageBox &box) {
    // button() is null for a button the box does not have, so one function serves each set of
    // buttons.
    if (auto *b = box.button(QMessageBox::Yes))
        b->setText(buttonText("&Yes", QtPrompts::tr("&Sim")));
    if (auto *b = box.button(QMessageBox::No))
        b->setText(buttonText("&No", QtPrompts::tr("&Não")));
    if (auto *b = box.button(QMessageBox::Cancel))
        b->setText(buttonText("Cancel", QtPrompts::tr("Cancelar")));
    if (auto *b = box.button(QMessageBox::Ok))
        b->setText(buttonText("OK", QtPrompts::tr("OK")));
}

QString titleOr(PromptKind kind, const QString &title) {
    return title.isEmpty() ? QtPrompts::defaultTitle(kind) : title;
}

} // namespace

Prompts &prompts() {
    return installed() ? *installed() : defaultPrompts();
}

// Returns the previous object, or null if the default was in use, so a caller can put it back
// later. Passing null returns to the default. Nothing is deleted here: the caller must keep p
// alive while it is installed.
Prompts *setPrompts(Prompts *p) {
    return std::exchange(installed(), p);
}

QString QtPrompts::defaultTitle(PromptKind kind) {
    switch (kind) {
    case PromptKind::Error:
        return tr("Erro");
    case PromptKind::Warning:
        return tr("Aviso");
    case PromptKind::Information:
        return tr("Informação");
    case PromptKind::YesNo:
    case PromptKind::YesNoCancel:
        return tr("Confirmação");
    // An input has no default title. It leaves the switch and gets the empty string.
    case PromptKind::Input:
        break;
    }
    return QString();
}

void QtPrompts::message(PromptKind kind, const QString &title, const QString &text) {
    // Kinds other than Error and Warning show the information icon.
    const QMessageBox::Icon icon = kind == PromptKind::Error     ? QMessageBox::Critical
                                   : kind == PromptKind::Warning ? QMessageBox::Warning
                                                                 : QMessageBox::Information;
    QMessageBox box(icon, titleOr(kind, title), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // The buttons exist once the box is constructed, so they can be labelled only from here on.
    labelButtons(box);
    box.exec();
}

Answer QtPrompts::question(const QString &title, const QString &text, bool withCancel) {
    // Here the kind only selects the default title; the buttons follow withCancel.
    const PromptKind kind = withCancel ? PromptKind::YesNoCancel : PromptKind::YesNo;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, titleOr(kind, title), text, buttons,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    // Esc or closing the box gives the most cautious answer on offer: Cancel if there is one, else
    // No.
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
    labelButtons(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Without a Cancel button the caller never gets Answer::Cancel.
    default:
        return withCancel ? Answer::Cancel : Answer::No;
    }
}

// Cancelling gives nullopt, while confirming an empty box gives an empty string, so callers can
// tell the two apart.
std::optional<QString> QtPrompts::input(const QString &title, const QString &label,
                                        const QString &value) {
    QInputDialog dialog(QApplication::activeWindow());
    // Used as given: unlike message() and question(), an empty title is not replaced.
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(value);
    dialog.setOkButtonText(buttonText("OK", tr("OK")));
    dialog.setCancelButtonText(buttonText("Cancel", tr("Cancelar")));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

// The text comes first here and in the helpers below, but message() and question() take the title
// first. Both are QString, so the compiler would not notice a swap.
void showError(const QString &text, const QString &title) {
    prompts().message(PromptKind::Error, title, text);
}

void showWarning(const QString &text, const QString &title) {
    prompts().message(PromptKind::Warning, title, text);
}

void showInformation(const QString &text, const QString &title) {
    prompts().message(PromptKind::Information, title, text);
}

bool askYesNo(const QString &text, const QString &title) {
    // No and a closed box both give false; use askYesNoCancel() where backing out must differ from
    // No.
    return prompts().question(title, text, false) == Answer::Yes;
}

Answer askYesNoCancel(const QString &text, const QString &title) {
    return prompts().question(title, text, true);
}

std::optional<QString> inputText(const QString &title, const QString &label, const QString &value) {
    return prompts().input(title, label, value);
}

} // namespace ui
