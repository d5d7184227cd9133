// Switching the language retranslates open forms, with Qt's own texts.
#include "ui/Languages.h"
#include "ui/Prompts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

namespace {

// A form that sets its texts again on a language change, as the forms do.
class SampleForm : public QWidget {
public:
    // Order matters here: title and qtText must exist before retranslate() writes to them, and
    // errorTitle is created after that call, so retranslate() must not touch it.
    SampleForm() {
        auto *layout = new QVBoxLayout(this);
        title = new QLabel(this);
        qtText = new QLabel(this);
        layout->addWidget(title);
        layout->addWidget(qtText);
        retranslate();
        // A form may also hang its retranslation on the helper.
        errorTitle = new QLabel(this);
        layout->addWidget(errorTitle);
        const auto setErrorTitle = [this] {
            errorTitle->setText(QtPrompts::defaultTitle(PromptKind::Warning));
        };
        setErrorTitle();
        // The direct call above fills the label at construction, and the same closure is then
        // handed over for later language changes. It captures this, so it is only usable while the
        // form lives.
        onLanguageChange(this, setErrorTitle);
    }
    void retranslate() {
        // Construction already counts as one run, so a test has to compare with an earlier reading
        // of the counter and not with zero.
        ++retranslations;
        title->setText(QtPrompts::defaultTitle(PromptKind::YesNo));
        // Context and key are those of Qt's own catalogue. With no matching translation installed,
        // translate() returns the source text "&Yes".
        qtText->setText(QCoreApplication::translate("QPlatformTheme", "&Yes"));
    }
    QLabel *title;
    QLabel *qtText;
    QLabel *errorTitle;
    int retranslations = 0;

protected:
    void changeEvent(QEvent *e) override {
        // Qt sends this event when a translator is installed or removed. One switch may cause more
        // than one, so retranslate() has to be repeatable.
        if (e->type() == QEvent::LanguageChange)
            retranslate();
        QWidget::changeEvent(e);
    }
};

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT
private slots:
    void names();
    void switchingRetranslatesOpenForm_data();
    void switchingRetranslatesOpenForm();
    void destroyingRestoresSourceTexts();
};

void TestLanguages::names() {
    // The names are read without a dispatcher. 4 lies just past the last language and gives an
    // empty string, unlike setActiveLanguage(), where an unknown number selects Portuguese.
    QCOMPARE(LanguageDispatcher::languageName(1), QString("Portuguese"));
    QCOMPARE(LanguageDispatcher::languageName(2), QString("Spanish"));
    QCOMPARE(LanguageDispatcher::languageName(3), QString("English"));
    QCOMPARE(LanguageDispatcher::languageName(4), QString());
}

void TestLanguages::switchingRetranslatesOpenForm_data() {
    QTest::addColumn<int>("language");
    // Kept apart from "language" because the number asked for and the one in effect can differ: 7
    // and 0 both end as 1.
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("qtYes");
    QTest::addColumn<QString>("warning");
    // Shortcut texts of menus: Insert, Ctrl+Delete, Alt+Enter.
    QTest::addColumn<QString>("keys");

    // Shared by the three rows that end in Portuguese, whatever number they ask for.
    const QString brazilianKeys = "Insert | Ctrl+Delete | Alt+Enter";
    QTest::newRow("Spanish") << 2 << 2 << "Confirmación"
                             << "&Sí"
                             << "Advertencia"
                             << "Insertar | Control+Suprimir | Alt+Retorno";
    QTest::newRow("English") << 3 << 3 << "Confirmation"
                             << "&Yes"
                             << "Warning"
                             << "Ins | Ctrl+Del | Alt+Return";
    QTest::newRow("Portuguese") << 1 << 1 << "Confirmação"
                                << "&Sim"
                                << "Aviso" << brazilianKeys;
    QTest::newRow("out of range is Portuguese") << 7 << 1 << "Confirmação"
                                                << "&Sim"
                                                << "Aviso" << brazilianKeys;
    QTest::newRow("zero is Portuguese") << 0 << 1 << "Confirmação"
                                        << "&Sim"
                                        << "Aviso" << brazilianKeys;
}

void TestLanguages::switchingRetranslatesOpenForm() {
    QFETCH(int, language);
    QFETCH(int, active);
    QFETCH(QString, title);
    QFETCH(QString, qtYes);
    QFETCH(QString, warning);
    QFETCH(QString, keys);

    LanguageDispatcher dispatcher;
    QCOMPARE(dispatcher.activeLanguage(), 1);
    // Declared after the dispatcher, so the form is destroyed first and never sees the
    // translations being taken away.
    SampleForm form;
    form.show();
    QCOMPARE(form.title->text(), QString("Confirmação"));

    // Go through another language first so every row is a real switch.
    dispatcher.setActiveLanguage(language == 2 ? 3 : 2);
    // Attached after the detour, so the spy counts only the switch under test. In the row for 7
    // the detour goes to 2, then one signal must arrive carrying 1, not 7.
    QSignalSpy changed(&dispatcher, &LanguageDispatcher::languageChanged);
    const int before = form.retranslations;
    dispatcher.setActiveLanguage(language);
    QCOMPARE(dispatcher.activeLanguage(), active);
    QVERIFY(form.retranslations > before); // before setActiveLanguage returned
    QCOMPARE(form.title->text(), title);
    QCOMPARE(form.qtText->text(), qtYes);
    QCOMPARE(form.errorTitle->text(), warning);
    QStringList shown;
    // Key names are translated at the moment toString() runs, so the texts are collected after the
    // switch. NativeText is needed, as PortableText ignores the language.
    for (const QKeySequence &k :
         {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Delete),
          QKeySequence(Qt::ALT | Qt::Key_Return)})
        shown << k.toString(QKeySequence::NativeText);
    QCOMPARE(shown.join(" | "), keys);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toInt(), active);
}

void TestLanguages::destroyingRestoresSourceTexts() {
    // Built before the dispatcher so that it outlives it and is still open when the inner scope
    // ends.
    SampleForm form;
    form.show();
    {
        LanguageDispatcher dispatcher;
        dispatcher.setActiveLanguage(LanguageDispatcher::Spanish);
        QCOMPARE(form.title->text(), QString("Confirmación"));
    }
    // QApplication posts the language change to its top-level windows, and no event loop runs
    // here. Without this call the form would still show Spanish.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(form.title->text(), QString("Confirmação"));
    // The fallback is each catalogue's source language: the application's texts return to
    // Portuguese while Qt's own returns to English.
    QCOMPARE(form.qtText->text(), QString("&Yes"));
}

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
