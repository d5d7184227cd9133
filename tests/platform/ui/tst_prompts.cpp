// Prompts (scripted and real boxes) and the handler of unhandled errors.
#include "UiTestSupport.h"
#include "ui/Guarded.h"
#include "ui/Languages.h"
#include "ui/Prompts.h"
#include "ui/ScriptedPrompts.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace ui;

// Checks the prompt services and the handling of errors around event handlers. Free functions such
// as askYesNo() go to the current service: normally QtPrompts with real boxes, or a
// ScriptedPrompts, which takes over while it lives and answers from a script. Real boxes block
// until closed, so the tests register what to do with the box before they open it. The last test
// runs failing functions through guarded() and guardedSlot() and follows where the errors end up.
// The declaration here lets PromptKind be used as a column of test data.
Q_DECLARE_METATYPE(ui::PromptKind)

class TestPrompts : public QObject {
    Q_OBJECT
private slots:
    void scriptedRecordsAndAnswers();
    void scriptedFailsOnUnexpectedBox_data();
    void scriptedFailsOnUnexpectedBox();
    void scriptedReportsMissingBox();
    void scriptedRestoresPreviousService();
    void qtBoxButtonTexts_data();
    void qtBoxButtonTexts();
    void qtQuestionClosedWithoutChoice();
    void qtInputPrompt();
    void guardedSwallowsSilentAbortAndReportsErrors();
};

void TestPrompts::scriptedRecordsAndAnswers() {
    ScriptedPrompts boxes;
    // The expectations stand in the order in which the boxes open below. An empty text accepts any
    // text, as for the YesNoCancel box, and an input answered with nullopt acts as a cancelled
    // one.
    boxes.expect(PromptKind::YesNo, "Deseja excluir registro?", Answer::No)
        .expect(PromptKind::YesNoCancel, {}, Answer::Cancel)
        .expect(PromptKind::Error, "Situação Tributária não cadastrada!")
        .expectInput("Valor igual a", QString("123"))
        .expectInput({}, std::nullopt);

    // The scripted Answer::No comes back as a plain false, while askYesNoCancel() returns the
    // Answer itself because it has three outcomes.
    QCOMPARE(askYesNo("Deseja excluir registro?"), false);
    QCOMPARE(askYesNoCancel("Dados alterados. Deseja gravar o registro?", "Título"),
             Answer::Cancel);
    showError("Situação Tributária não cadastrada!");
    // The expected text "Valor igual a" matches the title of the input box here, as its label is
    // empty.
    QCOMPARE(inputText("Valor igual a", "", ""), std::optional<QString>("123"));
    QCOMPARE(inputText("Outro", "Rótulo", "x"), std::nullopt);

    // True only when every expected box was shown and no other one. problems() supplies the
    // message if the check fails.
    QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    QCOMPARE(boxes.records().size(), 5);
    QCOMPARE(boxes.records()[1].kind, PromptKind::YesNoCancel);
    QCOMPARE(boxes.records()[1].title, QString("Título"));
    QCOMPARE(boxes.records()[1].text, QString("Dados alterados. Deseja gravar o registro?"));
    QCOMPARE(boxes.records()[2].kind, PromptKind::Error);
    QCOMPARE(boxes.records()[4].kind, PromptKind::Input);
    // For an input box the record keeps the label as its text, not the title "Outro".
    QCOMPARE(boxes.records()[4].text, QString("Rótulo"));
}

void TestPrompts::scriptedFailsOnUnexpectedBox_data() {
    QTest::addColumn<bool>("scripted");
    QTest::addColumn<PromptKind>("expectedKind");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<PromptKind>("shownKind");
    QTest::addColumn<QString>("shownText");

    // With scripted false the two expected columns are not used, and any box at all is one too
    // many.
    QTest::newRow("nothing scripted") << false << PromptKind::Error << "" << PromptKind::Warning
                                      << "Natureza de Operação não encontrada !";
    // The empty expected text would accept any wording, so this row can fail on the kind alone.
    QTest::newRow("other kind") << true << PromptKind::Error << "" << PromptKind::Information
                                << "ATENÇÃO: Observação PIS/COFINS inválida!";
    QTest::newRow("other text") << true << PromptKind::Error
                                << "Situação Tributária não cadastrada!" << PromptKind::Error
                                << "Natureza de Operação não encontrada !";
    QTest::newRow("question for a message")
        << true << PromptKind::Warning << "" << PromptKind::YesNo << "Deseja excluir registro?";
}

void TestPrompts::scriptedFailsOnUnexpectedBox() {
    QFETCH(bool, scripted);
    QFETCH(PromptKind, expectedKind);
    QFETCH(QString, expectedText);
    QFETCH(PromptKind, shownKind);
    QFETCH(QString, shownText);

    ScriptedPrompts boxes;
    if (scripted)
        boxes.expect(expectedKind, expectedText);
    // Set only in the catch for UnexpectedPrompt. An exception of another type would leave the
    // function and fail the test.
    bool threw = false;
    try {
        // A question has to be asked through its own function, since message() shows boxes that
        // return no choice.
        if (shownKind == PromptKind::YesNo)
            askYesNo(shownText);
        else
            prompts().message(shownKind, {}, shownText);
    } catch (const UnexpectedPrompt &) {
        threw = true;
    }
    QVERIFY(threw);
    QVERIFY(!boxes.finished());
    // The report must name the box that was shown, not the one expected, so that a failing test
    // tells which box appeared.
    QVERIFY2(boxes.problems().contains(shownText), qPrintable(boxes.problems()));
    QCOMPARE(boxes.records().size(), 1); // recorded even when unexpected

    // Inside an event handler the unexpected box stops the handler; the report
    // of that error (another box) must neither escape nor hide the problem.
    ScriptedPrompts inner;
    // Stays false only if the exception leaves the lambda at showWarning(). It shows that the code
    // behind an unexpected box does not run.
    bool after = false;
    QVERIFY(!guarded(nullptr, [&] {
        showWarning("inesperado");
        after = true;
    }));
    QVERIFY(!after);
    QVERIFY(!inner.finished());
    QVERIFY(inner.problems().contains("inesperado"));
}

void TestPrompts::scriptedReportsMissingBox() {
    ScriptedPrompts boxes;
    boxes.expect(PromptKind::Information, "Registro gravado");
    // No box is opened in this test, so the unused expectation alone must make the script
    // unfinished and appear in the report.
    QVERIFY(!boxes.finished());
    QVERIFY(boxes.problems().contains("Registro gravado"));
}

void TestPrompts::scriptedRestoresPreviousService() {
    // The address is kept so that the end of the test can check for the very same object and not
    // just one of the same type.
    Prompts *before = &prompts();
    {
        ScriptedPrompts outer;
        {
            ScriptedPrompts inner;
            QCOMPARE(&prompts(), static_cast<Prompts *>(&inner));
        }
        // Each script puts back the service it found, so nested ones must end in reverse order.
        // The scopes ensure that here.
        QCOMPARE(&prompts(), static_cast<Prompts *>(&outer));
    }
    QCOMPARE(&prompts(), before);
    QVERIFY(dynamic_cast<QtPrompts *>(&prompts()));
}

void TestPrompts::qtBoxButtonTexts_data() {
    QTest::addColumn<int>("language"); // 0: no translation installed
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("title");

    // Without a translator Qt would offer its English source texts, so these Portuguese ones show
    // that the application's own are used instead.
    QTest::newRow("no translation") << 0 << "&Sim"
                                    << "&Não"
                                    << "Cancelar"
                                    << "Confirmação";
    QTest::newRow("Portuguese") << 1 << "&Sim"
                                << "&Não"
                                << "Cancelar"
                                << "Confirmação";
    // Qt's Spanish "&No" equals its source text, so ours is used: every
    // language answers Yes and No by a key.
    QTest::newRow("Spanish") << 2 << "&Sí"
                             << "&No"
                             << "Cancelar"
                             << "Confirmación";
    QTest::newRow("English") << 3 << "&Yes"
                             << "&No"
                             << "Cancel"
                             << "Confirmation";
}

void TestPrompts::qtBoxButtonTexts() {
    QFETCH(int, language);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QFETCH(QString, cancel);
    QFETCH(QString, title);

    // A pointer, so that the row for 0 runs with no dispatcher at all. Merely creating one makes
    // Portuguese the active language and would turn that row into the next.
    std::unique_ptr<LanguageDispatcher> dispatcher;
    if (language) {
        dispatcher = std::make_unique<LanguageDispatcher>();
        dispatcher->setActiveLanguage(language);
    }
    QStringList seen;
    QString seenTitle;
    // Registered before question(), which does not return until the box is closed. The captured
    // locals are still alive then, as the box runs inside this function.
    uitest::onNextModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        seenTitle = box->windowTitle();
        // Buttons are looked up by role, so the platform's button order does not matter. Cancel
        // exists only because question() is called with true.
        for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            seen << box->button(b)->text();
        // Closes the box, which lets question() return with Answer::No. The texts must be read
        // before this.
        box->button(QMessageBox::No)->click();
    });
    QtPrompts qt;
    QCOMPARE(qt.question({}, "Dados alterados. Deseja gravar o registro?", true), Answer::No);
    QCOMPARE(seen, QStringList({yes, no, cancel}));
    QCOMPARE(seenTitle, title);
}

void TestPrompts::qtQuestionClosedWithoutChoice() {
    QtPrompts qt;
    for (bool withCancel : {false, true}) {
        // Set again on each pass, because each question opens a box of its own.
        uitest::onNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        // Escape gives the most cautious answer on offer: Cancel where there is such a button,
        // otherwise No, and never Yes.
        QCOMPARE(qt.question("T", "Pergunta?", withCancel),
                 withCancel ? Answer::Cancel : Answer::No);
    }
}

void TestPrompts::qtInputPrompt() {
    QtPrompts qt;
    QString label, initial;
    uitest::onNextModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        label = dialog->labelText();
        // Read before setTextValue() replaces it, to show that the given "7" reached the dialog.
        initial = dialog->textValue();
        dialog->setTextValue("42");
        dialog->accept();
    });
    QCOMPARE(qt.input("Valor igual a", "Valor:", "7"), std::optional<QString>("42"));
    QCOMPARE(label, QString("Valor:"));
    QCOMPARE(initial, QString("7"));

    uitest::onNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    // A rejected dialog gives nullopt, which callers can tell from an empty text that was
    // accepted.
    QCOMPARE(qt.input("Valor igual a", "", ""), std::nullopt);
}

void TestPrompts::guardedSwallowsSilentAbortAndReportsErrors() {
    QObject sender;
    QList<QPair<QObject *, QString>> reported;
    // The handler applies to the whole program, so the previous one is kept and put back at the
    // end. The message is copied at once, as the exception does not outlive the call.
    const ErrorHandler previous = setErrorHandler([&](QObject *s, const std::exception &e) {
        reported.append({s, QString::fromUtf8(e.what())});
    });

    // guarded() returns true only if the function ran to its end. A SilentAbort gives false with
    // no report, other exceptions give false and a report.
    QVERIFY(guarded(&sender, [] {}));
    QVERIFY(!guarded(&sender, [] { throw SilentAbort(); }));
    QVERIFY(reported.isEmpty());
    QVERIFY(!guarded(&sender, [] { throw std::runtime_error("ORA-00001: chave duplicada"); }));
    // The handler takes a std::exception, and an int is none, so it receives a general "Erro
    // desconhecido" in its place.
    QVERIFY(!guarded(&sender, [] { throw 42; }));
    QCOMPARE(reported.size(), 2);
    QCOMPARE(reported[0].first, &sender);
    QCOMPARE(reported[0].second, QString("ORA-00001: chave duplicada"));
    QCOMPARE(reported[1].second, QString("Erro desconhecido"));

    // A slot made by guardedSlot passes the signal's arguments and never throws.
    QLineEdit edit;
    QString got;
    QObject::connect(&edit, &QLineEdit::textChanged, &sender,
                     guardedSlot(&sender, [&](const QString &text) {
                         // Stored before the throw, so the check of got shows that the argument
                         // arrived even though the slot failed.
                         got = text;
                         throw std::runtime_error("falhou");
                     }));
    edit.setText("abc");
    QCOMPARE(got, QString("abc"));
    // Two reports from the guarded() calls and one from this slot. The exception must not pass
    // through Qt's signal code, so setText() returns normally.
    QCOMPARE(reported.size(), 3);
    // ... and takes none when the function wants none.
    int calls = 0;
    // textChanged carries a text, but this function takes no argument, so guardedSlot() has to
    // drop it.
    QObject::connect(&edit, &QLineEdit::textChanged, &sender, guardedSlot(&sender, [&] {
        ++calls;
        throw SilentAbort();
    }));
    edit.setText("abcd");
    QCOMPARE(calls, 1);
    QCOMPARE(reported.size(), 4); // the first slot again; the abort is silent

    // A failing error handler is contained.
    setErrorHandler([](QObject *, const std::exception &) { throw std::runtime_error("x"); });
    // The handler itself throws "x" while reporting "y". Neither may leave guarded(), which just
    // returns false.
    QVERIFY(!guarded(nullptr, [] { throw std::runtime_error("y"); }));

    // Without a handler the error goes to an error box.
    setErrorHandler({});
    {
        // Must be in place before the error occurs. Otherwise a real box would open and wait for a
        // user.
        ScriptedPrompts boxes;
        boxes.expect(PromptKind::Error, "sem tratador");
        guarded(nullptr, [] { throw std::runtime_error("sem tratador"); });
        // The return value of guarded() is not looked at. The proof is that the expected error box
        // was shown and nothing else.
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
    }
    setErrorHandler(previous);
}

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
