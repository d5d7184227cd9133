// The lookup dialogs on a real host database: the modal contract, the
// search with its markers, bound values, comparisons and letter case, the
// sorts, the one-row confirmation, the multi-selection and the active filter.
#include "TestHost.h"

#include <data/Query.h>
#include <dataui/Grid.h>
#include <framework/Lookups.h>
#include <framework/PesquisaGlobal.h>
#include <framework/PesquisaGlobal2.h>
#include <framework/PesquisaGlobal5Report.h>
#include <module/DataModuleLibrary.h>
#include <module/ErrorDialog.h>
#include <module/Module.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/Languages.h>
#include <ui/ScriptedPrompts.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using namespace framework;

namespace {

// The column order matters: the positions passed to Open count from 1, so 1 is the code, 2 the
// name and 3 the city. It has no WHERE or ORDER BY because tests append their own.
const QString kClients =
    QStringLiteral("SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE FROM BRAXO_FIN.CLIENTE");

// Runs action on the next modal form once it is shown.  When the action
// leaves the form open, the form is cancelled so no test can hang.
void onModal(std::function<void(QWidget *)> action) {
    // Timer and closure live in shared pointers because this function returns before the first
    // attempt runs. Call it before the Open that is to be driven, as Open blocks until the form
    // closes.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    // The closure holds a pointer to itself so that it can queue itself again. That cycle would
    // never be freed, so both ways out set the stored function to null. This is possible while it
    // runs because QTimer works on its own copy.
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [action, timer, attempt] {
        QWidget *w = QApplication::activeModalWidget();
        // A modal form can already be registered before it is on screen. Acting then would miss
        // the focus and the contents that showing it sets up, so the attempt is repeated.
        if (w && w->isVisible()) {
            // Makes the form the active window, so key presses and focus do not depend on the
            // window manager having activated it.
            QApplication::setActiveWindow(w);
            // Runs inside the form's own event loop. A failing QVERIFY or QCOMPARE in the action
            // leaves the action only, and the cancel below then lets the blocked Open return.
            action(w);
            if (w->isVisible())
                ui::setModalResult(w, ui::mrCancel);
            *attempt = nullptr;
            return;
        }
        // Gives up after five seconds with a warning only. The test fails through its own checks,
        // as the values the action should have filled keep their starting values.
        if (timer->elapsed() > 5000) {
            qWarning("no modal form came");
            *attempt = nullptr;
            return;
        }
        // Polls every 10 ms, handing the timer a fresh copy of the stored function.
        QTimer::singleShot(10, *attempt);
    };
    // With no delay the first attempt runs as soon as an event loop turns, which is normally the
    // loop of the form being opened.
    QTimer::singleShot(0, *attempt);
}

// Reads by row number rather than by stepping through the current row. The index counts from 0,
// unlike the column positions given to Open.
QVariantList column(data::Query *q, int index) {
    QVariantList values;
    for (int row = 0; row < q->rowCount(); ++row)
        values << q->value(row, index);
    return values;
}

// Expects the client code in column 0. The codes are sorted so that a test can compare which rows
// were found without depending on their order; no rows give an empty list.
QList<int> codes(data::Query *q) {
    QList<int> list;
    for (const QVariant &v : column(q, 0))
        list << v.toInt();
    std::sort(list.begin(), list.end());
    return list;
}

// Counts the lines that begin with the text, case included, so a WHERE further along in a line of
// the caller's statement is not counted.
int countLines(const QStringList &lines, const QString &start) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const QString &l) { return l.startsWith(start); }));
}

// Does nothing unless the environment variable names a directory. The directory must exist, as
// saving an image does not create it.
void screenshot(QWidget *w, const QString &name) {
    const QString dir = qEnvironmentVariable("FISCAL_SCREENSHOTS");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

// The slots run in declaration order on the same four global dialogs, so texts, letter case and
// parameters left by one can reach the next. The slot that frees the dialogs has to stay last.
class TestLookups : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // Declared after host_ so that it is destroyed before the host it came from.
    std::unique_ptr<sql::EmbeddedSession> session_;

    // Sets the search up as a user would, by the visible texts of the two lists, and runs it. The
    // caller must have the dialog open and the field must be in the list.
    void search(TF_PesquisaGlobal2 *d, const QString &field, const QString &comparison,
                QRadioButton *letterCase, const QString &text) {
        d->ComboBox1->setCurrentText(field);
        d->ComboBox2->setCurrentText(comparison);
        letterCase->setChecked(true);
        d->Word_Search->setText(text);
        // The click runs the search before it returns, so callers can read the query's rows and
        // statement straight away.
        d->B_Pesquisa->click();
    }

private slots:
    void initTestCase() {
        host_ = std::make_unique<TestHost>();
        session_ = host_->session();
        // Adds an eleventh client whose name holds a quote, both LIKE wildcards and SQL words, for
        // the binding tests. Its city is null, so it also shows how searches treat null. Its code
        // lies above 200, which lets tests leave it out.
        sql::exec(
            *session_,
            QStringLiteral("INSERT INTO BRAXO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE) "
                           "VALUES (201, 'O''Brien % 100_ OR 1=1', NULL)"));
        // Both hooks have to be set before module::load, which is where the dialogs are created.
        module::loadHooks().createLookups = &createLookupDialogs;
        module::loadHooks().releaseLookups = &releaseLookupDialogs;
        module::load();
        module::DBSync(session_->handle());
        QVERIFY(F_PesquisaGlobal && F_PesquisaGlobal2 && F_PesquisaGlobal5 &&
                F_PesquisaGlobal5Report);
        // created at load in this order, before the error dialog
        QObjectList created;
        // The main window's list of children follows the order in which they were added, so it
        // shows the order of creation. Children that are not widgets are skipped.
        for (QObject *o : module::application()->mainWindow()->children()) {
            if (o->isWidgetType())
                created << o;
        }
        QCOMPARE(created.mid(0, 5),
                 (QObjectList{F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
                              F_PesquisaGlobal5Report, module::F_Erro}));
    }

    // OK, Enter in the grid and a double click return the current row's
    // column in its own type; cancelling in any way gives null, as does
    // confirming an empty list; the query is closed afterwards.
    void openResult_data() {
        // The where text goes between the statement and its ORDER BY. An expected value that is
        // null means that Open must return null.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariant>("expected");
        // The list is ordered by code and opens on its first row, so each way of confirming gives
        // 101.
        QTest::newRow("OK") << "ok"
                            << "" << QVariant(101);
        QTest::newRow("Enter in grid") << "enter"
                                       << "" << QVariant(101);
        QTest::newRow("double click") << "double"
                                      << "" << QVariant(101);
        QTest::newRow("Cancela") << "cancel"
                                 << "" << QVariant();
        QTest::newRow("Esc") << "esc"
                             << "" << QVariant();
        QTest::newRow("closed") << "close"
                                << "" << QVariant();
        // No client has a negative code, so OK has no current row to take a value from and has to
        // return null, just as a cancel does.
        QTest::newRow("empty list") << "ok"
                                    << " WHERE CODIGO_CLIENTE < 0" << QVariant();
    }
    void openResult() {
        QFETCH(QString, how);
        QFETCH(QString, where);
        QFETCH(QVariant, expected);
        TF_PesquisaGlobal2 *d = F_PesquisaGlobal2;
        // The action is queued before Open. How the dialog is closed is chosen by the text in how;
        // anything not named in the chain closes the window.
        onModal([&](QWidget *w) {
            QCOMPARE(w, d);
            // These follow from the call below: field 2 preselects RAZAO_SOCIAL, and comparison 1
            // is Contendo, the first entry of this dialog's list.
            QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("RAZAO_SOCIAL"));
            QCOMPARE(d->ComboBox2->currentText(), QStringLiteral("Contendo"));
            QCOMPARE(d->focusWidget(), d->Word_Search);
            if (how == QLatin1String("ok"))
                d->B_OK->click();
            else if (how == QLatin1String("enter")) {
                // The focus starts in the search text, so it is moved first: this case is about
                // Enter in the grid.
                d->DBGrid1->setFocus();
                QTest::keyClick(d->DBGrid1, Qt::Key_Return);
            } else if (how == QLatin1String("double"))
                emit d->DBGrid1->rowDoubleClicked(0);
            else if (how == QLatin1String("cancel"))
                d->B_Cancela->click();
            else if (how == QLatin1String("esc")) {
                // Escape is pressed in the search text, which shows that it cancels from there and
                // is not just handled by the grid.
                d->Word_Search->setFocus();
                QTest::keyClick(d->Word_Search, Qt::Key_Escape);
            } else
                d->close();
        });
        // Shows the way callers use the result: a field is overwritten only when the result is not
        // null, so a cancel leaves the old value alone.
        QVariant field = QStringLiteral("caller's value");
        const QVariant v = d->Open(kClients + where + QStringLiteral(" ORDER BY CODIGO_CLIENTE"), 1,
                                   2, 1, pgWordSearch);
        if (!v.isNull())
            field = v;
        QCOMPARE(v.isNull(), expected.isNull());
        if (expected.isNull()) {
            QCOMPARE(field.toString(), QStringLiteral("caller's value"));
        } else {
            QCOMPARE(v.toInt(), expected.toInt());
            // a NUMBER column gives a number
            QVERIFY(v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double);
        }
        // The values have to be out of the query by now, as Open leaves it closed whichever way
        // the dialog ended.
        QVERIFY(!d->Query->isActive());
        QVERIFY(!d->isVisible());
    }

    // pgSingle hides the panel and disables F3; the columns and comparisons
    // come from the call.
    void singleStyle() {
        TF_PesquisaGlobal2 *d = F_PesquisaGlobal2;
        onModal([&](QWidget *) {
            QVERIFY(d->Panel1->isHidden());
            QVERIFY(!d->Pesquisar1->isEnabled());
            // Moves away from the first row, so the value returned has to come from the current
            // row.
            d->Query->last();
            d->B_OK->click();
        });
        // Result column 2 is NOME, a text column, so the value must come back as a string and not
        // as a number.
        const QVariant v = d->Open(
            QStringLiteral("SELECT UF, NOME FROM BRAXO_MAT.ESTADO ORDER BY UF"), 2, 1, 1, pgSingle);
        QCOMPARE(v.typeId(), QMetaType::QString);
        QVERIFY(!v.toString().isEmpty());
    }

    // Two searches leave one condition between the markers, a title click
    // keeps it and orders the outer select, even over a statement with its
    // own ORDER BY; a later search keeps the order.
    void searchAndSort() {
        // Everything is copied out while the dialog is open, because the query is closed once Open
        // returns.
        TF_PesquisaGlobal2 *d = F_PesquisaGlobal2;
        QStringList afterTwo, afterSort, afterThird;
        QVariantList sortedNames, sortedCodes;
        QList<int> found;
        onModal([&](QWidget *) {
            search(d, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Contendo"), d->RadioMaiuscula,
                   QStringLiteral("comercial"));
            // Replaces the search for "comercial" instead of narrowing it. The seven clients
            // expected below are those that match "ltda" alone.
            search(d, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Contendo"), d->RadioMaiuscula,
                   QStringLiteral("ltda"));
            afterTwo = d->Query->sql();
            found = codes(d->Query);
            // Emitting the signal stands for a click on the header. The column is looked up by
            // field name, so the test does not depend on its position.
            emit d->DBGrid1->titleClicked(d->DBGrid1->findColumn(QStringLiteral("RAZAO_SOCIAL")));
            afterSort = d->Query->sql();
            sortedNames = column(d->Query, 1);
            // Sorting by a second column replaces the first order, it is not added to it.
            emit d->DBGrid1->titleClicked(d->DBGrid1->findColumn(QStringLiteral("CODIGO_CLIENTE")));
            sortedCodes = column(d->Query, 0);
            // F3 searches too
            d->ComboBox1->setCurrentText(QStringLiteral("CIDADE"));
            d->Word_Search->setText(QStringLiteral("o"));
            d->Word_Search->setFocus();
            // The key is sent to the search text, yet it has to start the search without
            // B_Pesquisa being pressed.
            QTest::keyClick(d->Word_Search, Qt::Key_F3);
            afterThird = d->Query->sql();
            screenshot(d, QStringLiteral("PesquisaGlobal2"));
        });
        // The caller's own order is descending by name, the reverse of the first title click, so
        // the sort check would fail if the inner order won.
        d->Open(kClients + QStringLiteral("\n ORDER BY RAZAO_SOCIAL DESC"), 1, 2, 1, pgWordSearch);

        // The caller's statement is wrapped as an inner select. Conditions and order are put on
        // the outer one, so they work whatever clauses the inner one ends with.
        QCOMPARE(afterTwo.first(), QStringLiteral("SELECT * FROM ("));
        QCOMPARE(afterTwo.count(kClausulaWhere), 1);
        QCOMPARE(countLines(afterTwo, QStringLiteral("WHERE ")), 1);
        // The two marker lines stay in the statement and enclose the condition: marker, WHERE
        // line, order marker. That is how a new search can find and replace the old one.
        const int where = int(afterTwo.indexOf(kClausulaWhere));
        // Upper comes from RadioMaiuscula. The column name is quoted, and the value appears as a
        // parameter only.
        QCOMPARE(afterTwo.at(where + 1),
                 QStringLiteral("WHERE Upper(\"RAZAO_SOCIAL\") LIKE :PESQUISA"));
        QCOMPARE(afterTwo.at(where + 2), kClausulaOrderBy);
        QCOMPARE(found, (QList<int>{101, 103, 104, 105, 106, 107, 108}));

        QCOMPARE(countLines(afterSort, QStringLiteral("WHERE ")), 1);
        QCOMPARE(afterSort.last(), QStringLiteral("ORDER BY \"RAZAO_SOCIAL\""));
        QCOMPARE(afterSort.count(kClausulaOrderBy), 1);
        QCOMPARE(sortedNames.size(), 7);
        // Strictly ascending, so equal names would fail as well. The comparison is by character
        // code, which has to agree with the order the database used.
        for (int i = 1; i < sortedNames.size(); ++i)
            QVERIFY(sortedNames[i - 1].toString() < sortedNames[i].toString());
        QCOMPARE(sortedCodes.first().toInt(), 101);
        QCOMPARE(sortedCodes.last().toInt(), 108);

        // The new condition on CIDADE has taken the place of the one on RAZAO_SOCIAL, while the
        // last order, by code, is still the final line.
        QCOMPARE(countLines(afterThird, QStringLiteral("WHERE ")), 1);
        QVERIFY(afterThird.contains(QStringLiteral("WHERE Upper(\"CIDADE\") LIKE :PESQUISA")));
        QCOMPARE(afterThird.last(), QStringLiteral("ORDER BY \"CODIGO_CLIENTE\""));
    }

    // The typed text is bound, never spliced into the statement: quotes, %
    // and SQL words find what they literally match (% and _ keep their
    // wildcard meaning).
    void searchValueIsBound_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QList<int>>("expected");
        // The search uses upper case on both sides, so o'brien becomes O'BRIEN and is found within
        // the name of client 201.
        QTest::newRow("quote") << "o'brien"
                               << "Contendo" << QList<int>{201};
        // Read as SQL this would match every row. As a bound value it is only a text that no name
        // contains, so nothing is found.
        QTest::newRow("injection") << "x' OR '1'='1"
                                   << "Contendo" << QList<int>{};
        // Client 201 has these words in its name. Finding that one client shows a literal match;
        // taken as SQL the condition would bring all of them.
        QTest::newRow("keywords") << "OR 1=1"
                                  << "Contendo" << QList<int>{201};
        QTest::newRow("drop") << "'; DROP TABLE BRAXO_FIN.CLIENTE; --"
                              << "=" << QList<int>{};
        // Contendo adds its own % on both sides, so what is really needed is a blank followed by
        // 100, and only client 201 has that.
        QTest::newRow("percent") << "% 100"
                                 << "Contendo" << QList<int>{201};
        // Against O'BRIEN the % takes the quote and the _ takes the R. Iniciado leaves the rest of
        // the name open.
        QTest::newRow("wildcards") << "o%b_ien"
                                   << "Iniciado" << QList<int>{201};
        // The text looks like the statement's own parameter. It must not be read as one, and no
        // name contains it.
        QTest::newRow("parameter name") << ":pesquisa or 1=1"
                                        << "Contendo" << QList<int>{};
    }
    void searchValueIsBound() {
        QFETCH(QString, text);
        QFETCH(QString, comparison);
        QFETCH(QList<int>, expected);
        TF_PesquisaGlobal2 *d = F_PesquisaGlobal2;
        QList<int> found;
        QString statement;
        onModal([&](QWidget *) {
            search(d, QStringLiteral("RAZAO_SOCIAL"), comparison, d->RadioMaiuscula, text);
            found = codes(d->Query);
            statement = d->Query->sqlText();
        });
        d->Open(kClients, 1, 2, 1, pgWordSearch);
        QCOMPARE(found, expected);
        // The text is searched for in upper case because RadioMaiuscula converts it. An empty text
        // could not be a row of this test, as every string contains the empty one.
        QVERIFY(!statement.contains(text.toUpper()));
        // Ten clients of the host plus the one added in initTestCase: the DROP row has neither
        // removed the table nor any of its rows.
        QCOMPARE(sql::scalar(*session_, QStringLiteral("SELECT COUNT(*) FROM BRAXO_FIN.CLIENTE"))
                     .toInt(),
                 11);
    }

    // Every comparison and letter case on accented text (the city column).
    void comparisonsAndCase_data() {
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QString>("letterCase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("contendo maiúsculas") << "Contendo"
                                             << "M"
                                             << "são" << QList<int>{101};
        QTest::newRow("contendo minúsculas") << "Contendo"
                                             << "m"
                                             << "SÃO" << QList<int>{101};
        // With the case left as it is, "são" does not occur in "São Paulo". The next row, with the
        // capital S, finds it.
        QTest::newRow("contendo idêntico, other case") << "Contendo"
                                                       << "I"
                                                       << "são" << QList<int>{};
        QTest::newRow("contendo idêntico") << "Contendo"
                                           << "I"
                                           << "São" << QList<int>{101};
        // Changing the case does not remove accents: SAO is not SÃO.
        QTest::newRow("accent matters") << "Contendo"
                                        << "M"
                                        << "sao" << QList<int>{};
        // The blanks around the word are dropped before the search, otherwise no city would
        // contain them.
        QTest::newRow("contendo trimmed") << "Contendo"
                                          << "M"
                                          << "  nópo  " << QList<int>{108};
        // An empty word leaves a pattern of wildcards only. It matches any city that is not null,
        // hence the ten clients without 201.
        QTest::newRow("contendo empty: not null")
            << "Contendo"
            << "M"
            << "" << QList<int>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
        QTest::newRow("iniciado") << "Iniciado"
                                  << "M"
                                  << "ita" << QList<int>{105};
        // The text is converted to lower case as the column is, so JAÍ matches the ending of the
        // city. Left identical, in the next row, it does not.
        QTest::newRow("finalizado") << "Finalizado"
                                    << "m"
                                    << "JAÍ" << QList<int>{105};
        QTest::newRow("finalizado idêntico") << "Finalizado"
                                             << "I"
                                             << "JAÍ" << QList<int>{};
        QTest::newRow("=") << "="
                           << "M"
                           << "recife" << QList<int>{104};
        QTest::newRow("= idêntico") << "="
                                    << "I"
                                    << "recife" << QList<int>{};
        // Only Belo Horizonte, client 103, sorts before C. Curitiba begins with C but is longer,
        // so it already counts as greater.
        QTest::newRow("<") << "<"
                           << "M"
                           << "c" << QList<int>{103};
        // Adds client 106 to the row above, because <= takes in the equal value itself.
        QTest::newRow("<=") << "<="
                            << "M"
                            << "Curitiba" << QList<int>{103, 106};
        // São Paulo comes after Sorriso because Ã sorts behind the plain letters here. Sorriso
        // itself is left out, as the comparison is strict.
        QTest::newRow(">") << ">"
                           << "M"
                           << "sorriso" << QList<int>{101};
        QTest::newRow(">=") << ">="
                            << "m"
                            << "s" << QList<int>{101, 109, 110};
        QTest::newRow("<>") << "<>"
                            << "M"
                            << "RECIFE" << QList<int>{101, 102, 103, 105, 106, 107, 108, 109, 110};
        // Oracle treats an empty string as null, and nothing equals null. Compare the empty
        // Contendo above, which finds every city that is filled in.
        QTest::newRow("= empty binds null") << "="
                                            << "M"
                                            << "" << QList<int>{};
    }
    void comparisonsAndCase() {
        QFETCH(QString, comparison);
        QFETCH(QString, letterCase);
        QFETCH(QString, text);
        QFETCH(QList<int>, expected);
        TF_PesquisaGlobal2 *d = F_PesquisaGlobal2;
        QList<int> found;
        onModal([&](QWidget *) {
            // Anything other than M or m falls through to the identical button.
            QRadioButton *r = letterCase == QLatin1String("M")   ? d->RadioMaiuscula
                              : letterCase == QLatin1String("m") ? d->RadioMinuscula
                                                                 : d->RadioIdentico;
            search(d, QStringLiteral("CIDADE"), comparison, r, text);
            found = codes(d->Query);
        });
        d->Open(kClients, 1, 3, 1, pgWordSearch);
        QCOMPARE(found, expected);
        // the text and the letter case stay for the next use
        QCOMPARE(d->Word_Search->text(), text);
        // The dialog keeps its letter case from one use to the next, so it is set back to upper
        // case for the slots that follow.
        d->RadioMaiuscula->setChecked(true);
    }

    // A database error in a search goes to the error handler; the dialog
    // stays open with the failing condition and an empty grid, and the next
    // good search works.
    void searchError() {
        TF_PesquisaGlobal2 *d = F_PesquisaGlobal2;
        QStringList reported;
        // The handler writes to a local list, so it may stay installed no longer than this
        // function runs. The previous one is kept to be put back.
        auto previous = ui::setErrorHandler(
            [&](QObject *, const std::exception &e) { reported << QString::fromUtf8(e.what()); });
        // Both start at the opposite of what is expected, so the checks fail if the action never
        // ran.
        bool openAfterError = false, activeAfterError = true;
        QList<int> after;
        QStringList failing;
        onModal([&](QWidget *) {
            // a condition the database refuses (a column it does not know)
            d->ComboBox1->addItem(QStringLiteral("NAO_EXISTE"));
            // The name is added to the list first, because a combo box that is not editable
            // ignores setCurrentText for a text it does not hold.
            search(d, QStringLiteral("NAO_EXISTE"), QStringLiteral("<"), d->RadioIdentico,
                   QStringLiteral("abc"));
            openAfterError = d->isVisible();
            activeAfterError = d->Query->isActive();
            failing = d->Query->sql();
            // Runs in the same open dialog: this search has to replace the refused condition, or
            // the statement would go on failing.
            search(d, QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("="), d->RadioIdentico,
                   QStringLiteral("102"));
            after = codes(d->Query);
        });
        d->Open(kClients, 1, 2, 1, pgWordSearch);
        // Put back before the first check, since a failing check returns from the test at once.
        ui::setErrorHandler(previous);
        d->RadioMaiuscula->setChecked(true);
        QCOMPARE(reported.size(), 1);
        // ORA-00904 is Oracle's error for an invalid identifier, so the statement failed for the
        // unknown column and not for another reason.
        QVERIFY(reported.first().contains(QLatin1String("ORA-00904")));
        QVERIFY(openAfterError);
        QVERIFY(!activeAfterError);
        // There is no Upper around the column, because RadioIdentico compares it unchanged.
        QVERIFY(failing.contains(QStringLiteral("WHERE \"NAO_EXISTE\" < :PESQUISA")));
        QCOMPARE(after, QList<int>{102});
    }

    // TF_PesquisaGlobal5: a search finding one row confirms it at once (by
    // the button or Enter); with more rows the first becomes current and the
    // dialog waits; OrderField orders the list; B_Localiza follows the text.
    void pesquisaGlobal5() {
        TF_PesquisaGlobal5 *d = F_PesquisaGlobal5;
        // itemText counts from 0, so this is the third entry, the one that Open chooses with its
        // comparison argument of 3.
        QCOMPARE(d->ComboBox2->itemText(2), QStringLiteral("Contendo"));
        onModal([&](QWidget *) {
            QCOMPARE(d->ComboBox2->currentText(), QStringLiteral("Contendo"));
            QVERIFY(d->B_Pesquisa->isHidden());
            // Set to empty and then filled to see the button change both ways, whatever text the
            // dialog starts with.
            d->Word_Search->clear();
            QVERIFY(!d->B_Localiza->isEnabled());
            d->Word_Search->setText(QStringLiteral("nordeste"));
            QVERIFY(d->B_Localiza->isEnabled());
            d->B_Localiza->click();
        });
        // Only client 104 matches "nordeste", so the click on B_Localiza has already closed the
        // dialog with that row. No OK is pressed.
        QCOMPARE(d->Open(kClients, 1, 2, 3, pgWordSearch, QString()).toInt(), 104);

        int rowsAfterTwo = 0, currentAfterTwo = -1;
        bool stillOpen = false;
        onModal([&](QWidget *) {
            // The word of the last use is still there and selected, so typing replaces it.
            QCOMPARE(d->Word_Search->selectedText(), QStringLiteral("nordeste"));
            d->Word_Search->setText(QStringLiteral("ltda"));
            // Starts from the last row, so that ending up on row 0 can only be the work of the
            // search.
            d->Query->last();
            d->B_Localiza->click();
            rowsAfterTwo = d->Query->rowCount();
            currentAfterTwo = d->Query->currentRow();
            stillOpen = d->isVisible();
            screenshot(d, QStringLiteral("PesquisaGlobal5"));
            d->Word_Search->setText(QStringLiteral("hotel"));
            d->Word_Search->setFocus();
            // Return in the search text acts like B_Localiza. "hotel" matches one client, 108,
            // which closes the dialog.
            QTest::keyClick(d->Word_Search, Qt::Key_Return);
        });
        QCOMPARE(d->Open(kClients, 1, 2, 3, pgWordSearch, QString()).toInt(), 108);
        QVERIFY(stillOpen);
        QVERIFY(rowsAfterTwo > 1);
        QCOMPARE(currentAfterTwo, 0);

        onModal([&](QWidget *) {
            QCOMPARE(d->focusWidget(), d->DBGrid1);
            d->B_OK->click();
        });
        // The field name is given with blanks around it and must still be accepted. The first city
        // in order is Belo Horizonte, so OK returns client 103.
        QCOMPARE(d->Open(kClients, 1, 2, 3, pgSingle, QStringLiteral(" CIDADE ")).toInt(), 103);

        // ROWID is neither offered nor shown; the preselection counts it
        QStringList fields;
        bool rowIdShown = true;
        onModal([&](QWidget *) {
            for (int i = 0; i < d->ComboBox1->count(); ++i)
                fields << d->ComboBox1->itemText(i);
            QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("RAZAO_SOCIAL"));
            // The grid does have a column for ROWID, it is only invisible, so it can be found and
            // asked.
            rowIdShown = d->DBGrid1->findColumn(QStringLiteral("ROWID"))->isVisible();
            d->B_OK->click();
        });
        // ROWID counts as position 1 here. Result column 2 is therefore the code and field 3 the
        // name, although the list of fields offers the name as its second entry.
        const QVariant code = d->Open(
            QStringLiteral("SELECT ROWID, CODIGO_CLIENTE, RAZAO_SOCIAL FROM BRAXO_FIN.CLIENTE "
                           "ORDER BY CODIGO_CLIENTE"),
            2, 3, 3, pgWordSearch, QString());
        QCOMPARE(code.toInt(), 101);
        QCOMPARE(fields,
                 (QStringList{QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("RAZAO_SOCIAL")}));
        QVERIFY(!rowIdShown);
    }

    // Multi-selection returns the marked rows, a double click marks its row;
    // the bulk buttons mark, clear and invert and keep the current row; a
    // one-row list returns that row at once.
    void multiSelection() {
        TF_PesquisaGlobal5Report *d = F_PesquisaGlobal5Report;
        // SEL is a constant 0 that serves as the mark of each row. The limit below 200 leaves out
        // the added client, so there are ten rows.
        const QString sel =
            QStringLiteral("SELECT 0 SEL, CODIGO_CLIENTE, RAZAO_SOCIAL FROM BRAXO_FIN.CLIENTE "
                           "WHERE CODIGO_CLIENTE < 200 ORDER BY CODIGO_CLIENTE");
        // This dialog takes its input from parametrosPesquisa instead of arguments. Open resets
        // it, so it has to be filled again before each call.
        d->parametrosPesquisa.Sql = sel;
        d->parametrosPesquisa.utilizaMultiplasSelecao = true;
        QStringList searchFields;
        int marked = -1, current = -1;
        onModal([&](QWidget *) {
            // The first search runs only after the form is shown, so the test waits for its WHERE
            // before it reads any rows.
            QTRY_VERIFY(
                d->Query->sqlText().contains(QLatin1String("WHERE "))); // the search of the show
            QCOMPARE(d->Query->rowCount(), 10);
            QVERIFY(!d->pnlMultiplasSelecao->isHidden());
            QVERIFY(d->pnlAtivo->isHidden());
            QVERIFY(d->grdColunSelecionado->isVisible());
            QCOMPARE(d->grdColunSelecionado->title(), QString());
            for (int i = 0; i < d->ComboBox1->count(); ++i)
                searchFields << d->ComboBox1->itemText(i);
            // A row in the middle, so that a bulk button which ended on the first or last row
            // would be noticed by the check for 4 below.
            d->Query->moveTo(4);
            d->b_SelecionarTodos->click();
            current = d->Query->currentRow();
            // The marks come back as floating-point numbers, 1.0 for each of the ten rows.
            QCOMPARE(column(d->Query, 0), QVariantList(10, QVariant(1.0)));
            // All rows are marked at this point, so inverting has to clear every one of them.
            d->b_InverterSelecao->click();
            QCOMPARE(column(d->Query, 0), QVariantList(10, QVariant(0.0)));
            d->b_SelecionarTodos->click();
            d->b_DesmarcarTodos->click();
            QCOMPARE(column(d->Query, 0), QVariantList(10, QVariant(0.0)));
            // Rows count from 0 and are ordered by code, so row 2 is client 103.
            d->Query->moveTo(2);
            // Marks the row through the query itself: edit, set the field, post. The mark only
            // counts once it is posted.
            d->Query->edit();
            d->Query->fieldByName(QStringLiteral("SEL")).setValue(1);
            d->Query->post();
            // Reached only when the checks before it have passed, as a failing one leaves the
            // action early. The comparison with 1 below relies on that.
            marked = 1;
            screenshot(d, QStringLiteral("PesquisaGlobal5Report"));
            d->Query->moveTo(7);
            // Row 7 is client 108. The double click adds its mark to that of 103 and confirms the
            // dialog, so both are in the result.
            emit d->DBGrid1->rowDoubleClicked(7);
        });
        const std::optional<QStringList> list = d->Open();
        QVERIFY(list.has_value());
        // The result holds the codes as strings, in list order, and not the SEL marks.
        QCOMPARE(*list, (QStringList{QStringLiteral("103"), QStringLiteral("108")}));
        QCOMPARE(searchFields,
                 (QStringList{QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("RAZAO_SOCIAL")}));
        QCOMPARE(current, 4);
        QCOMPARE(marked, 1);
        QVERIFY(d->parametrosPesquisa.Sql.isEmpty());
        QVERIFY(!d->parametrosPesquisa.utilizaMultiplasSelecao);
        // nothing was written to the database
        QCOMPARE(sql::scalar(*session_, QStringLiteral("SELECT COUNT(*) FROM BRAXO_FIN.CLIENTE"))
                     .toInt(),
                 11);

        d->parametrosPesquisa.Sql =
            QStringLiteral("SELECT 0 SEL, CODIGO_CLIENTE, RAZAO_SOCIAL "
                           "FROM BRAXO_FIN.CLIENTE WHERE CODIGO_CLIENTE = 105");
        d->parametrosPesquisa.utilizaMultiplasSelecao = true;
        std::optional<QStringList> one;
        {
            // The guard limits the timer's life: when the block ends it is destroyed and the timer
            // with it, so a late cancel cannot hit a later use of the dialog.
            QObject guard;
            QTimer::singleShot(3000, &guard, [d] {
                if (d->isVisible())
                    ui::setModalResult(d, ui::mrCancel);
            });
            // With a single row Open has to return without help. Should the dialog stay open, the
            // timer cancels it after three seconds and the missing value fails the test.
            one = d->Open();
        }
        QVERIFY(one.has_value());
        QCOMPARE(*one, QStringList{QStringLiteral("105")});
        // Lets events left over from the quick close be handled before the same dialog is opened
        // again.
        QApplication::processEvents();

        // without multi-selection: the confirmed row; cancel gives nothing
        d->parametrosPesquisa.Sql =
            QStringLiteral("SELECT CODIGO_CLIENTE, RAZAO_SOCIAL FROM BRAXO_FIN.CLIENTE "
                           "ORDER BY CODIGO_CLIENTE");
        onModal([&](QWidget *) {
            QTRY_VERIFY(d->Query->sqlText().contains(QLatin1String("WHERE ")));
            // This statement has no limit on the code, so the added client is listed as well.
            QCOMPARE(d->Query->rowCount(), 11);
            QVERIFY(!d->grdColunSelecionado->isVisible());
            // Without a SEL column the first grid column belongs to the first field of the
            // statement.
            QCOMPARE(d->grdColunas[0]->fieldName(), QStringLiteral("CODIGO_CLIENTE"));
            d->Query->moveTo(1);
            d->B_OK->click();
        });
        // Without multi-selection the result is a list with one entry, here row 1, client 102.
        // value_or turns a missing result into an empty list, which fails the comparison.
        QCOMPARE(d->Open().value_or(QStringList{}), QStringList{QStringLiteral("102")});
        d->parametrosPesquisa.Sql = kClients;
        onModal([&](QWidget *) { d->B_Cancela->click(); });
        // A cancel gives no list at all, which a caller can tell apart from a list that is empty.
        QVERIFY(!d->Open().has_value());
    }

    // The active column: found by name, filters the search (Ativos,
    // Inativos, both, neither with its message), hidden from the grid and the
    // search list, kept by a title click; inactive rows are red.
    void activeFilter() {
        TF_PesquisaGlobal5Report *d = F_PesquisaGlobal5Report;
        // DECODE gives 0 for the states SP and RS and 1 for the others. Two of the ten clients
        // fall under 0, hence the counts 8, 2 and 10 below.
        d->parametrosPesquisa.Sql = QStringLiteral(
            "SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, DECODE(UF, 'SP', 0, 'RS', 0, 1) ATIVO "
            "FROM BRAXO_FIN.CLIENTE WHERE CODIGO_CLIENTE < 200");
        d->parametrosPesquisa.DefaultOperator = 3;
        ui::ScriptedPrompts boxes;
        // One information box is expected. A second one, or none, shows up in the check of boxes
        // after the dialog has closed.
        boxes.expect(ui::PromptKind::Information,
                     QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        int active = 0, inactive = 0, both = 0, sortedRows = 0;
        QStringList searchFields;
        bool ativoHidden = false;
        QColor red;
        onModal([&](QWidget *) {
            // The first search after showing already filters on the active rows, before any box is
            // touched.
            QTRY_VERIFY(d->Query->sqlText().contains(QLatin1String(" AND ATIVO = 1 ")));
            QVERIFY(!d->pnlAtivo->isHidden());
            active = d->Query->rowCount();
            for (int i = 0; i < d->ComboBox1->count(); ++i)
                searchFields << d->ComboBox1->itemText(i);
            ativoHidden = d->grdColunas[2]->fieldName() == QLatin1String("ATIVO") &&
                          !d->grdColunas[2]->isVisible();
            d->chkAtivos->click(); // neither: the message, nothing else
            // With neither box checked no new search runs, so the rows of the last valid filter
            // stay.
            QCOMPARE(d->Query->rowCount(), active);
            d->chkInativos->click();
            // Only Inativos is checked now, as Ativos was switched off in the step before.
            inactive = d->Query->rowCount();
            // Every row of the list is inactive at this moment, so any cell will do. The colour is
            // asked from the model, not taken from the screen.
            red = d->DBGrid1->model()->index(1, 1).data(Qt::ForegroundRole).value<QColor>();
            d->chkAtivos->click();
            both = d->Query->rowCount();
            d->chkInativos->click();
            // Inativos has just been switched off again, so the eight active rows must remain
            // after the sort.
            emit d->DBGrid1->titleClicked(d->grdColunas[1]);
            sortedRows = d->Query->rowCount();
        });
        // The action leaves the dialog open, so onModal cancels it. The result is of no interest
        // here.
        d->Open();
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(active, 8);
        QCOMPARE(inactive, 2);
        QCOMPARE(both, 10);
        QCOMPARE(sortedRows, 8);
        QCOMPARE(red, QColor(Qt::red));
        QVERIFY(ativoHidden);
        QCOMPARE(searchFields,
                 (QStringList{QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("RAZAO_SOCIAL")}));
    }

    // A failing statement: no list, the parameters reset, the error reported.
    void reportOpenFails() {
        TF_PesquisaGlobal5Report *d = F_PesquisaGlobal5Report;
        QStringList reported;
        auto previous = ui::setErrorHandler(
            [&](QObject *, const std::exception &e) { reported << QString::fromUtf8(e.what()); });
        d->parametrosPesquisa.Sql = QStringLiteral("SELECT NADA FROM BRAXO_FIN.NAO_EXISTE");
        // Set so that the reset can be seen on this path too, where the dialog never gets to
        // confirm or cancel.
        d->parametrosPesquisa.utilizaMultiplasSelecao = true;
        // No onModal is queued: a failing statement must make Open return by itself, without a
        // form that waits for input.
        QVERIFY(!d->Open().has_value());
        ui::setErrorHandler(previous);
        QCOMPARE(reported.size(), 1);
        QVERIFY(d->parametrosPesquisa.Sql.isEmpty());
        QVERIFY(!d->parametrosPesquisa.utilizaMultiplasSelecao);
    }

    // The older dialog: the word goes into the caller's parameter as the
    // chosen mode says; OK keeps every column; a title click toggles the
    // order and keeps the condition and its parameter.
    void pesquisaGlobal() {
        TF_PesquisaGlobal *d = F_PesquisaGlobal;
        // Here the caller writes the statement and its :WordSearch parameter into the query before
        // Open. The dialog fills in the value only.
        d->Query->setSqlText(
            QStringLiteral("SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE FROM BRAXO_FIN.CLIENTE\n"
                           "WHERE UPPER(RAZAO_SOCIAL) LIKE :WordSearch"));
        d->ResultField = 1;
        d->WordSearch = true;
        int all = 0, ending = 0;
        QStringList texts;
        QVariantList asc, desc;
        onModal([&](QWidget *) {
            QVERIFY(!d->Panel1->isHidden());
            // All eleven clients are listed before a word has been typed.
            all = d->Query->rowCount();
            d->RadioFinalizado->setChecked(true);
            d->Word_Search->setText(QStringLiteral(" s.a. "));
            d->Word_Search->setFocus();
            // The statement puts the name in upper case, so the lower-case word can only match if
            // the dialog converts it as well.
            QTest::keyClick(d->Word_Search, Qt::Key_Return);
            ending = d->Query->rowCount();
            d->RadioConteudo->setChecked(true);
            d->Word_Search->setText(QStringLiteral("ltda"));
            d->B_Pesquisa->click();
            // The first click on a column orders ascending, the second on the same column
            // descending. The comment at the end of the statement names the current direction.
            emit d->DBGrid1->titleClicked(d->DBGrid1->findColumn(QStringLiteral("CIDADE")));
            texts << d->Query->sqlText();
            asc = column(d->Query, 2);
            emit d->DBGrid1->titleClicked(d->DBGrid1->findColumn(QStringLiteral("CIDADE")));
            texts << d->Query->sqlText();
            desc = column(d->Query, 2);
            screenshot(d, QStringLiteral("PesquisaGlobal"));
            // Goes to the first row of the descending list, which is São Paulo, client 101.
            d->Query->first();
            d->B_OK->click();
        });
        const QVariant v = d->Open();
        QCOMPARE(all, 11);
        QCOMPARE(ending, 1);
        // The text is compared exactly: rebuilding the statement has turned the line break before
        // WHERE into a blank and the keyword into lower case, while :WordSearch is still in place.
        QCOMPARE(
            texts.at(0),
            QStringLiteral("SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE FROM BRAXO_FIN.CLIENTE "
                           "where UPPER(RAZAO_SOCIAL) LIKE :WordSearch "
                           "order by \"CIDADE\" ASC /* ORDER ASC */"));
        QVERIFY(texts.at(1).endsWith(QStringLiteral("order by \"CIDADE\" DESC /* ORDER DESC */")));
        QCOMPARE(asc.size(), 7);
        QCOMPARE(asc.first().toString(), QStringLiteral("Belo Horizonte"));
        // Reversed, the descending list has to equal the ascending one. This also shows that the
        // second click lost none of the seven rows.
        std::reverse(desc.begin(), desc.end());
        QCOMPARE(desc, asc);
        QCOMPARE(v.toInt(), 101); // São Paulo is last ascending, first descending
        // The values of the confirmed row stay available after the query is closed. GetResults
        // counts columns from 1, so 3 is the city.
        QCOMPARE(d->GetResults(3).toString(), QStringLiteral("São Paulo"));
        QCOMPARE(d->Results.size(), 3);
        QVERIFY(!d->Query->isActive());

        // without the word: no panel, F3 off; cancel gives null
        d->Query->setSqlText(QStringLiteral("SELECT UF, NOME FROM BRAXO_MAT.ESTADO"));
        // Has to be switched off, as this statement has no :WordSearch parameter to fill.
        d->WordSearch = false;
        onModal([&](QWidget *) {
            QVERIFY(d->Panel1->isHidden());
            QVERIFY(!d->Pesquisar1->isEnabled());
            d->DBGrid1->setFocus();
            QTest::keyClick(d->DBGrid1, Qt::Key_Escape);
        });
        QVERIFY(d->Open().isNull());
    }

    // A failing title click: "Erro no filtro!" and the old statement back.
    void toggleFailure() {
        TF_PesquisaGlobal *d = F_PesquisaGlobal;
        d->Query->setSqlText(QStringLiteral("SELECT UF, NOME FROM BRAXO_MAT.ESTADO ORDER BY UF"));
        // The dialog is not shown in this test. The query is opened directly and the click handler
        // is reached through the grid's signal.
        d->Query->open();
        // A grid column whose field the statement does not have: ordering by it gives a statement
        // that the database refuses.
        dataui::GridColumn &c = d->DBGrid1->addColumn(QStringLiteral("NAO EXISTE"));
        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Error, QStringLiteral("Erro no filtro!"));
        emit d->DBGrid1->titleClicked(&c);
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // The statement must be back word for word, and the query open again, so the user still
        // has the list from before the click.
        QCOMPARE(d->Query->sqlText(),
                 QStringLiteral("SELECT UF, NOME FROM BRAXO_MAT.ESTADO ORDER BY UF"));
        QVERIFY(d->Query->isActive());
        // Removes the added column, so c must not be used from here on. The query is closed as
        // well, to leave the dialog as the next test expects it.
        d->DBGrid1->clearColumns();
        d->Query->close();
    }

    // The dialogs follow the module's language.
    void languages() {
        // The dialogs already exist, so their texts have to change in place. The numbers stand for
        // English (3), Spanish (2) and Portuguese (1), as the expected texts show.
        ui::LanguageDispatcher *languages = module::DataModule_Library->siLangDispatcher_Main;
        languages->setActiveLanguage(3);
        QCOMPARE(F_PesquisaGlobal2->B_Cancela->text(), QStringLiteral("&Cancel"));
        QCOMPARE(F_PesquisaGlobal5->B_Localiza->hint(), QStringLiteral("Finds a record"));
        QCOMPARE(F_PesquisaGlobal5Report->chkInativos->text(), QStringLiteral("Inactive"));
        QCOMPARE(F_PesquisaGlobal->Label1->text(), QStringLiteral("Search mode:"));
        languages->setActiveLanguage(2);
        QCOMPARE(F_PesquisaGlobal2->RadioMaiuscula->text(), QStringLiteral("&Mayúsculas"));
        // Ends on Portuguese, the language the texts in the other tests are written in.
        languages->setActiveLanguage(1);
        QCOMPARE(F_PesquisaGlobal2->B_Cancela->text(), QStringLiteral("&Cancela"));
        QCOMPARE(F_PesquisaGlobal5->windowTitle(), QStringLiteral("Pesquisa "));
    }

    // The columns fit the dialog: every column shows without a sideways
    // scroll, its title whole, the short ones (the last, "ID") wide enough
    // for their texts, the long description giving way; the last column
    // ends at the grid's edge, also after the dialog is resized.
    void columnsShowInTheDialog() {
        TF_PesquisaGlobal2 *d = F_PesquisaGlobal2;
        // Called once for each dialog size. A check that fails in here leaves this lambda only,
        // the action that called it goes on.
        const auto inView = [d] {
            dataui::Grid *g = d->DBGrid1;
            QHeaderView *header = g->horizontalHeader();
            // The widths settle through events after showing or resizing, so the scroll bar is
            // given time to disappear.
            QTRY_VERIFY(!g->horizontalScrollBar()->isVisible());
            QCOMPARE(header->sectionViewportPosition(0), 0);
            int total = 0;
            for (int i = 0; i < g->columnCount(); ++i) {
                // The header's size hint is the width that its title needs, so a narrower column
                // would cut the title.
                QVERIFY2(g->columnWidth(i) >= header->sectionSizeHint(i),
                         qPrintable(g->column(i).title()));
                total += g->columnWidth(i);
            }
            // The sum must equal the visible width exactly: less would leave a gap at the right
            // edge, more would need scrolling.
            QCOMPARE(total, g->viewport()->width());
            // Measures the cell texts of columns 0 and 2 in the grid's font. Column 1, the
            // description, is left out because it is the one allowed to be cut.
            const QFontMetrics fm(g->font());
            for (int row = 0; row < g->model()->rowCount(); ++row)
                for (int col : {0, 2})
                    QVERIFY(g->columnWidth(col) >
                            fm.horizontalAdvance(g->model()->index(row, col).data().toString()));
        };
        int descricao = 0, longest = 0;
        onModal([&](QWidget *w) {
            // A fixed narrow size, so that the description really has to give way. Processing
            // events applies the resize before the widths are read.
            w->resize(500, 380);
            QCoreApplication::processEvents();
            inView();
            descricao = d->DBGrid1->columnWidth(1);
            const QFontMetrics fm(d->DBGrid1->font());
            for (int row = 0; row < d->DBGrid1->model()->rowCount(); ++row)
                longest = std::max(
                    longest,
                    fm.horizontalAdvance(d->DBGrid1->model()->index(row, 1).data().toString()));
            w->resize(700, 380);
            QCoreApplication::processEvents();
            inView();
            // The additional 200 pixels must reach the description, not just the short columns.
            QVERIFY(d->DBGrid1->columnWidth(1) > descricao);
            screenshot(d, QStringLiteral("PesquisaGlobal2_colunas"));
        });
        d->Open(QStringLiteral("SELECT CODIGO_CEST AS \"Código CEST\", DESCRICAO AS "
                               "\"Descrição CEST\", ID_CEST AS \"ID\" FROM BRAXO_FIS.CEST "
                               "ORDER BY ID_CEST"),
                1, 2, 1, pgWordSearch);
        // Shows that the action ran, as the width is 0 until it is read from the grid.
        QVERIFY(descricao > 0);
        QVERIFY(longest > descricao); // the description was cut, not the others
    }

    // LibExit frees the four dialogs and clears their globals.
    void release() {
        // A QPointer becomes null when its object is destroyed. It shows that the dialog was
        // really deleted, which a cleared global alone would not prove.
        QPointer<QWidget> report = F_PesquisaGlobal5Report;
        // Ends the use of the module, and with it the dialogs that the earlier slots drive, so no
        // test can follow this one.
        module::LibExit();
        QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5 &&
                !F_PesquisaGlobal5Report);
        QVERIFY(report.isNull());
    }
};

QTEST_MAIN(TestLookups)
#include "test_lookups.moc"
