// The language dispatcher: languages 1 "Portuguese", 2 "Spanish", 3 "English".
//
// Selecting a language installs the module's translation for it (the source
// texts are Portuguese, so Portuguese needs none) and Qt's own (qtbase_*.qm)
// for the texts of Qt's dialogs, Brazilian Portuguese included, with the key
// names of shortcuts as a Brazilian keyboard reads them ("Insert",
// "Ctrl+Delete", "Alt+Enter"); every open widget then gets
// QEvent::LanguageChange, which a form answers by setting its texts again.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTranslator;

namespace ui {

// Calls retranslate whenever object gets QEvent::LanguageChange (for a form
// that sets its texts in a function rather than in changeEvent()).
void onLanguageChange(QObject *object, std::function<void()> retranslate);

class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };
    static constexpr int LanguageCount = 3;

    // Starts with language 1 (Portuguese) selected and its translations installed.
    explicit LanguageDispatcher(QObject *parent = nullptr);
    // Removes the translators it installed.
    ~LanguageDispatcher() override;

    int activeLanguage() const { return active_; }
    // Selects a language; a number outside 1 to 3 selects 1.  Open widgets are
    // retranslated before this returns.
    void setActiveLanguage(int language);

    // "Portuguese", "Spanish", "English"; empty outside 1 to 3.
    static QString languageName(int language);
    // The locale name of a language's translation files: pt_BR, es, en.
    static QString localeName(int language);

signals:
    void languageChanged(int language);

private:
    void removeTranslators();

    int active_ = 0;
    QTranslator *module_ = nullptr;
    QTranslator *qt_ = nullptr;
    QTranslator *keys_ = nullptr;
};

} // namespace ui
