/*
 * Swaps the application's translators when a language is selected and has the open widgets
 * retranslated before the call returns. Each selection first removes the translators of the
 * previous one, then loads the module's texts, Qt's own texts and, for Portuguese, the key names.
 * The pending LanguageChange events are delivered next, and only then is the signal emitted, so
 * its receivers find the texts already changed. A watcher object turns that same event into a
 * callback for objects that don't handle it themselves.
 */
#include "Languages.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {

// Child of the watched object, so it is destroyed with it and the callback can't outlive the
// object.
class LanguageWatch : public QObject {
public:
    LanguageWatch(QObject *object, std::function<void()> retranslate)
        : QObject(object)
        , retranslate_(std::move(retranslate)) {
        object->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::LanguageChange)
            retranslate_();
        // Never swallows the event, so the object's own handling of LanguageChange still runs,
        // after the callback.
        return false;
    }

private:
    std::function<void()> retranslate_;
};

} // namespace

void onLanguageChange(QObject *object, std::function<void()> retranslate) {
    new LanguageWatch(object, std::move(retranslate));
}

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent) {
    setActiveLanguage(Portuguese);
}

LanguageDispatcher::~LanguageDispatcher() {
    removeTranslators();
}

QString LanguageDispatcher::languageName(int language) {
    switch (language) {
    case Portuguese:
        return QStringLiteral("Portuguese");
    case Spanish:
        return QStringLiteral("Spanish");
    case English:
        return QStringLiteral("English");
    }
    return QString();
}

QString LanguageDispatcher::localeName(int language) {
    switch (language) {
    case Spanish:
        return QStringLiteral("es");
    case English:
        return QStringLiteral("en");
    default:
        return QStringLiteral("pt_BR");
    }
}

void LanguageDispatcher::removeTranslators() {
    // Taking the members by address lets the loop null each one, which makes a second call
    // harmless. A null member means that translation was not loaded.
    for (QTranslator **t : {&module_, &qt_, &keys_}) {
        if (*t) {
            QCoreApplication::removeTranslator(*t);
            delete *t;
            *t = nullptr;
        }
    }
}

void LanguageDispatcher::setActiveLanguage(int language) {
    if (language < Portuguese || language > English)
        language = Portuguese;
    // Compared before active_ is overwritten. active_ starts at 0, so the constructor's selection
    // of Portuguese counts as a change.
    const bool changed = language != active_;
    removeTranslators();
    active_ = language;

    const QString locale = localeName(language);
    // With Portuguese the tr() texts are already the right ones, so module_ stays null.
    if (language != Portuguese) {
        auto *module = new QTranslator(this);
        if (module->load(QStringLiteral(":/i18n/classificacao_fiscal_") + locale)) {
            QCoreApplication::installTranslator(module);
            module_ = module;
        } else {
            qWarning("ui::LanguageDispatcher: no module translation for %s", qPrintable(locale));
            // A translation that fails to load is not fatal: the source texts show instead and the
            // language still becomes the active one.
            delete module;
        }
    }
    auto *qt = new QTranslator(this);
    if (qt->load(QStringLiteral("qtbase_") + locale,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        qt_ = qt;
    } else {
        qWarning("ui::LanguageDispatcher: Qt's own translation qtbase_%s not found",
                 qPrintable(locale));
        delete qt; // Qt's texts stay in English
    }
    if (language == Portuguese) {
        // Qt's Brazilian translation keeps "Ins", "Del" and "Return"; a
        // Brazilian keyboard reads "Insert", "Delete" and "Enter".  Installed
        // last, so it is asked first.
        auto *keys = new QTranslator(this);
        if (keys->load(QStringLiteral(":/i18n/qt_keys_pt_BR"))) {
            QCoreApplication::installTranslator(keys);
            keys_ = keys;
        } else {
            delete keys;
        }
    }

    // Installing and removing translators posts LanguageChange to every
    // top-level widget; deliver them now so the forms are retranslated when
    // this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // Selecting the active language again reloads its translators but emits nothing.
    if (changed)
        emit languageChanged(language);
}

} // namespace ui
