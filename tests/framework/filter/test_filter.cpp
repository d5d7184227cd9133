// The filter builder on a real host database: the statements it builds, the
// operator buttons with their prompts and literals, the sort list, the check
// on the server, and what the list form does with the result.
#include "ListDriving.h"
#include "TestHost.h"

#include <framework/FiltroGlobal.h>
#include <module/Module.h>
#include <module/ModuleError.h>
#include <ui/Guarded.h>
#include <ui/ScriptedPrompts.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace framework;
using listfixture::clickItem;
using listfixture::itemTexts;
using listfixture::onModal;
using listfixture::TestList;

// Each UI test builds a TestList, opens it with showList and hands filter() a lambda that works
// the filter dialog. The lambda leaves what it saw in local variables, which the test compares
// after the dialog is gone. Rows in the list are checked against counts that session_ runs from
// separately written SQL, so the builder is not measured by its own output. Prompts are answered
// by a ScriptedPrompts local to the test, while unhandled errors collect in errors_. initTestCase
// must have connected the module to the session before a list is shown.
class TestFilter : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // Declared after host_, so it is destroyed first and never outlives the host it came from.
    std::unique_ptr<sql::EmbeddedSession> session_;
    QStringList errors_; // errors that reached the handler of unhandled errors
    // Made anew for each test. Tests that expect prompts create their own ScriptedPrompts on top
    // of it, and this one must still have no records at cleanup.
    std::unique_ptr<ui::ScriptedPrompts> unexpected_;

    int count(const QString &sql) { return sql::scalar(*session_, sql).toInt(); }
    // The condition goes in as written after the where, so it has to be a complete SQL condition;
    // "1 = 1" counts the whole table.
    int classifications(const QString &condition) {
        return count(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal where ") +
                     condition);
    }
    // A wrong name gives a warning and null. click() skips a null button, but memo() and the tests
    // use the pointer at once, so names passed there must exist in the form.
    template <class W> static W *child(QWidget *form, const char *name) {
        W *w = form->findChild<W *>(QLatin1String(name));
        if (!w)
            qWarning("no widget %s", name);
        return w;
    }
    // Looks the button up as QAbstractButton, so the caller need not know its concrete class.
    static void click(QWidget *form, const char *name) {
        if (auto *b = child<QAbstractButton>(form, name))
            QTest::mouseClick(b, Qt::LeftButton);
    }
    static QString memo(QWidget *form) {
        return child<QPlainTextEdit>(form, "MemoWhere")->toPlainText();
    }
    // Shows the list and runs the filter command with action on its dialog.
    void filter(TestList &list, std::function<void(QWidget *)> action) {
        // Registered before the click, because that click is what opens the dialog. Tests read the
        // variables captured by reference straight after filter() returns, so action has to have
        // run by then.
        onModal([action](QWidget *w) {
            // A failed QVERIFY returns from this lambda only: action is skipped and the failure
            // recorded, but the test function itself goes on after filter().
            QVERIFY(qobject_cast<TF_FiltroGlobal *>(w));
            action(w);
        });
        QTest::mouseClick(list.B_Filtro, Qt::LeftButton);
    }
    // Nothing here opens the query explicitly; showing the form has to do it, and the last check
    // makes sure it did.
    static void showList(TestList &list) {
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(list.Q_Lista->isActive());
    }

private slots:
    void initTestCase() {
        host_ = std::make_unique<TestHost>();
        session_ = host_->session();
        module::load();
        // Passes on the handle of the session that count() also uses, so the module's work and the
        // expected counts are based on the same database session.
        module::DBSync(session_->handle());
        // Collects the texts instead of showing them, so a test can tell an error that came this
        // way from one shown in a prompt box.
        ui::setErrorHandler(
            [this](QObject *, const std::exception &e) { errors_ << module::errorText(e); });
    }
    // A box no test expects fails the test instead of waiting for a user.
    void init() {
        // Errors of an earlier test must not be seen by the next, since several tests check that
        // this list is empty.
        errors_.clear();
        unexpected_ = std::make_unique<ui::ScriptedPrompts>();
    }
    void cleanup() {
        // The results are copied out and the object destroyed before the check, because a failing
        // QVERIFY2 returns at once. Otherwise the old object would still exist while init()
        // constructs its successor.
        const bool none = unexpected_->records().isEmpty();
        const QString problems = unexpected_->problems();
        unexpected_.reset();
        QVERIFY2(none, qPrintable(problems));
    }

    void statements_data() {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("sort");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("check");
        // The original select is wrapped as a subquery, so conditions and sort items refer to its
        // result columns, whatever the inner statement looks like.
        const QString base = QStringLiteral("SELECT * FROM ( select 1 a from dual) X");
        const QString order = QStringLiteral("/* Clausula ORDER BY */ order by ");
        // An extra condition of blanks counts as empty, so the result has no where at all. The
        // check statement still gets one, as its 1 = 0 makes the server parse the statement
        // without returning rows.
        QTest::newRow("empty") << QString() << QStringLiteral("  ") << QStringList() << base
                               << base + QStringLiteral(" where 1 = 0");
        // Blanks and the line break around the criterion are trimmed before it is put in
        // parentheses.
        QTest::newRow("criterion only") << QStringLiteral("  A = 1\n") << QString() << QStringList()
                                        << base + QStringLiteral(" where (A = 1)")
                                        << base + QStringLiteral(" where (A = 1) and 1 = 0");
        QTest::newRow("extra only") << QString() << QStringLiteral("B = 2") << QStringList()
                                    << base + QStringLiteral(" where (B = 2)")
                                    << base + QStringLiteral(" where (B = 2) and 1 = 0");
        // The parentheses around each part matter because AND binds tighter than OR. Without them
        // A = 1 OR A = 3 AND B = 2 would accept a row with A = 1 and B = 5.
        QTest::newRow("both") << QStringLiteral("A = 1 OR A = 3") << QStringLiteral("B = 2")
                              << QStringList()
                              << base + QStringLiteral(" where (A = 1 OR A = 3) AND (B = 2)")
                              << base + QStringLiteral(
                                            " where (A = 1 OR A = 3) AND (B = 2) and 1 = 0");
        // The desc suffix has to end up outside the quotes, or it would be part of the column
        // name. In the check statement the 1 = 0 goes before the order by, not at the end.
        QTest::newRow("desc then asc")
            << QString() << QString()
            << QStringList{QStringLiteral("CODIGO_NCM desc"), QStringLiteral("A")}
            << base + order + QStringLiteral("\"CODIGO_NCM\" desc,A")
            << base + QStringLiteral(" where 1 = 0") + order +
                   QStringLiteral("\"CODIGO_NCM\" desc,A");
        // DESC is recognised in upper case too and written in lower case. Only a suffix counts:
        // "Descrição Item" starts with the same letters but stays an ascending column.
        QTest::newRow("names with blanks")
            << QStringLiteral("A = 1") << QString()
            << QStringList{QStringLiteral("Código NCM DESC"), QStringLiteral("Descrição Item")}
            << base + QStringLiteral(" where (A = 1)") + order +
                   QStringLiteral("\"Código NCM\" desc,\"Descrição Item\"")
            << base + QStringLiteral(" where (A = 1) and 1 = 0") + order +
                   QStringLiteral("\"Código NCM\" desc,\"Descrição Item\"");
    }
    void statements() {
        QFETCH(QString, criterion);
        QFETCH(QString, extra);
        QFETCH(QStringList, sort);
        const FilterStatements st =
            buildFilterStatements(QStringLiteral("select 1 a from dual"), criterion, extra, sort);
        QFETCH(QString, result);
        QFETCH(QString, check);
        // Compared character by character, so a change of blanks or letter case in the builder
        // shows up here as well.
        QCOMPARE(st.result, result);
        QCOMPARE(st.check, check);
    }

    // Items containing a blank or a quote are quoted, with inner quotes doubled, while a plain A
    // stays bare. Reading the text back must give the same items, since the sort list is
    // remembered in this form.
    void commaText() {
        const QStringList items{QStringLiteral("CODIGO_NCM desc"), QStringLiteral("A"),
                                QStringLiteral("Nome \"X\"")};
        const QString text = toCommaText(items);
        QCOMPARE(text, QStringLiteral("\"CODIGO_NCM desc\",A,\"Nome \"\"X\"\"\""));
        QCOMPARE(fromCommaText(text), items);
        // a title click remembers the quoted column name
        QCOMPARE(fromCommaText(QStringLiteral("\"CODIGO_NCM\"")),
                 QStringList{QStringLiteral("CODIGO_NCM")});
        // Empty text means no items, not one empty item; the latter would put an empty column into
        // the order by.
        QCOMPARE(fromCommaText(QString()), QStringList());
    }

    // Each operator button: its prompts, the literal it appends for the
    // column's kind, and the rows the list shows after OK.
    void operators_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("prompts"); // title, answer, title, answer...
        QTest::addColumn<QString>("appended");
        QTest::addColumn<QString>("sameRows"); // the condition in plain SQL
        // The appended text starts with a blank so that it can follow what is already in the memo.
        // The column name is double quoted and a text value single quoted.
        QTest::newRow("= text") << "B_Igual"
                                << "CODIGO_NCM" << QStringList{"Valor igual a", "0402.10.10"}
                                << " \"CODIGO_NCM\" = '0402.10.10'"
                                << "codigo_ncm = '0402.10.10'";
        // The apostrophe is doubled, so it stays inside the literal. Comparing with 1 = 1 relies
        // on the test data having no row with this code and none with a null one, as null <>
        // 'O''X' is not true.
        QTest::newRow("<> quote doubled")
            << "B_Diferente"
            << "CODIGO_NCM" << QStringList{"Diferente de", "O'X"} << " \"CODIGO_NCM\" <> 'O''X'"
            << "1 = 1";
        // The column's kind decides the literal: the same typed digits would be quoted for a text
        // column but go in bare for a number.
        QTest::newRow("> number") << "B_Maior"
                                  << "ALIQUOTA_IPI" << QStringList{"Maior que", "4"}
                                  << " \"ALIQUOTA_IPI\" > 4"
                                  << "aliquota_ipi > 4";
        QTest::newRow("< number") << "B_Menor"
                                  << "ALIQUOTA_IPI" << QStringList{"Menor que", "3.5"}
                                  << " \"ALIQUOTA_IPI\" < 3.5"
                                  << "aliquota_ipi < 3.5";
        QTest::newRow(">= number")
            << "B_MaiorIgual"
            << "CODIGO_CLASSIFICACAO" << QStringList{"Maior ou igual a", "400"}
            << " \"CODIGO_CLASSIFICACAO\" >= 400"
            << "codigo_classificacao >= 400";
        // The answer 1/1/2017 is padded to 01/01/2017. The mask has dashes where the text has
        // slashes, which Oracle's TO_DATE accepts as interchangeable punctuation.
        QTest::newRow("<= date") << "B_MenorIgual"
                                 << "INICIO_VIGENCIA" << QStringList{"Menor ou igual a", "1/1/2017"}
                                 << " \"INICIO_VIGENCIA\" <= TO_DATE('01/01/2017', 'DD-MM-YYYY')"
                                 << "inicio_vigencia <= to_date('2017-01-01', 'YYYY-MM-DD')";
        // Blanks around the answer are removed before the % is added; ' Chocolate %' would look
        // for a leading blank in the description.
        QTest::newRow("starts") << "B_IniciadoPor"
                                << "DESCRICAO" << QStringList{"Iniciado por", " Chocolate "}
                                << " \"DESCRICAO\" like 'Chocolate%'"
                                << "descricao like 'Chocolate%'";
        QTest::newRow("contains") << "B_Contendo"
                                  << "DESCRICAO" << QStringList{"Contendo", "PVC"}
                                  << " \"DESCRICAO\" like '%PVC%'"
                                  << "descricao like '%PVC%'";
        QTest::newRow("ends") << "B_FinalizadoPor"
                              << "CODIGO_NCM" << QStringList{"Finalizado por", ".10"}
                              << " \"CODIGO_NCM\" like '%.10'"
                              << "codigo_ncm like '%.10'";
        // Two prompts, answered in this order; BETWEEN includes both 200 and 250.
        QTest::newRow("range") << "B_Periodo"
                               << "CODIGO_CLASSIFICACAO"
                               << QStringList{"Valor Inicial", "200", "Valor Final", "250"}
                               << " \"CODIGO_CLASSIFICACAO\" BETWEEN 200 AND 250"
                               << "codigo_classificacao between 200 and 250";
        // The comparison condition has no lower bound, so it gives the same count only while the
        // test data has no start date before 01/01/2012 and none later than midnight on 31/12/2017
        // within that day.
        QTest::newRow("date range")
            << "B_Periodo"
            << "INICIO_VIGENCIA"
            << QStringList{"Valor Inicial", "01/01/2012", "Valor Final", "31/12/2017"}
            << " \"INICIO_VIGENCIA\" BETWEEN TO_DATE('01/01/2012', 'DD-MM-YYYY') AND "
               "TO_DATE('31/12/2017', 'DD-MM-YYYY')"
            << "inicio_vigencia < to_date('2018-01-01', 'YYYY-MM-DD')";
    }
    void operators() {
        QFETCH(QString, button);
        QFETCH(QString, column);
        QFETCH(QStringList, prompts);
        QFETCH(QString, appended);
        QFETCH(QString, sameRows);
        TestList list;
        showList(list);
        ui::ScriptedPrompts boxes;
        // The list holds title and answer alternately, so each step of two scripts one prompt; the
        // range cases script two.
        for (int i = 0; i + 1 < prompts.size(); i += 2)
            boxes.expectInput(prompts[i], prompts[i + 1]);
        QString shown;
        filter(list, [&](QWidget *f) {
            // The column has to be selected first, since the operator buttons refuse to work
            // without one.
            QVERIFY(clickItem(child<QListWidget>(f, "ListFieldWhere"), column));
            click(f, button.toLatin1().constData());
            // Read before OK, while the dialog and its memo are still there.
            shown = memo(f);
            click(f, "B_OK");
        });
        // Also fails when a scripted prompt never appeared, which the row count alone would not
        // reveal.
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(shown, appended);
        // The criterion is remembered exactly as it stood in the memo, leading blank included;
        // trimming happens only in the built statement.
        QCOMPARE(list.ULTIMO_CRITERIO_Filtro, appended);
        QVERIFY(list.Q_Lista->isActive());
        QCOMPARE(list.Q_Lista->rowCount(), classifications(sameRows));
        QVERIFY(list.Q_Lista->sqlText().startsWith(QStringLiteral("SELECT * FROM ( ")));
        QVERIFY(errors_.isEmpty());
    }

    // Parentheses and connectives go in as they are; Limpar and Restaurar.
    void connectivesAndMemoButtons() {
        TestList list;
        showList(list);
        // Stands in for an earlier filter: the dialog starts with this text, and Restaurar has to
        // bring it back after Limpar.
        list.ULTIMO_CRITERIO_Filtro = QStringLiteral("1 = 1");
        QStringList seen;
        filter(list, [&](QWidget *f) {
            for (const char *b : {"B_E", "B_AbreParenteses", "B_OU", "B_FechaParenteses"})
                click(f, b);
            seen << memo(f);
            click(f, "B_Limpar");
            seen << memo(f);
            click(f, "B_Restaurar");
            seen << memo(f);
            click(f, "B_Cancela");
        });
        // Each button appends its word with a blank on both sides, hence the double blanks where
        // two of them meet.
        QCOMPARE(seen, (QStringList{"1 = 1 AND  (  OR  ) ", "", "1 = 1"}));
    }

    // Refusals before anything is appended.
    void missingColumnAndBadDate() {
        TestList list;
        showList(list);
        ui::ScriptedPrompts boxes;
        // The script follows the clicks below: B_Igual asks and then refuses, B_Periodo refuses at
        // once, and with a column chosen the bad date and the cancelled prompt come last.
        // B_IniciadoPor has no entry, because its error goes to errors_.
        boxes.expectInput(QStringLiteral("Valor igual a"), QStringLiteral("1"));
        boxes.expect(ui::PromptKind::Error, QStringLiteral("Selecione um campo disponível!"));
        boxes.expect(ui::PromptKind::Error, QStringLiteral("Selecione um campo disponível!"));
        // Well formed but not in the calendar, so checking the pattern alone would let it through.
        boxes.expectInput(QStringLiteral("Valor igual a"), QStringLiteral("31/02/2024"));
        boxes.expect(ui::PromptKind::Error,
                     QStringLiteral("Data Inválida!\nEstilo válido : DD/MM/AAAA"));
        boxes.expectInput(QStringLiteral("Valor igual a"), std::nullopt); // cancelled prompt
        QStringList memos;
        filter(list, [&](QWidget *f) {
            click(f, "B_Igual");       // prompt first, then the refusal
            click(f, "B_Periodo");     // refused before its prompts
            click(f, "B_IniciadoPor"); // an error for the error dialog
            QVERIFY(clickItem(child<QListWidget>(f, "ListFieldWhere"),
                              QStringLiteral("INICIO_VIGENCIA")));
            click(f, "B_Igual");
            click(f, "B_Igual");
            memos << memo(f);
            click(f, "B_Cancela");
        });
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QCOMPARE(errors_, QStringList{QStringLiteral("Nenhum campo foi selecionado !")});
        // One memo reading, and it is empty: neither the refusals nor the cancelled prompt
        // appended anything.
        QCOMPARE(memos, QStringList{QString()});
        QVERIFY(list.ULTIMO_CRITERIO_Filtro.isEmpty());
    }

    // A descending item, then an ascending one; removing the descending one
    // gives the bare column back; the list is sorted by both.
    void sortList() {
        TestList list;
        showList(list);
        QStringList available, chosen, afterRemove;
        filter(list, [&](QWidget *f) {
            child<QTabWidget>(f, "PageControl1")->setCurrentIndex(1);
            auto *order = child<QListWidget>(f, "ListFieldOrder");
            auto *select = child<QListWidget>(f, "ListFieldOrderSelect");
            QVERIFY(clickItem(order, QStringLiteral("CODIGO_NCM")));
            // The box keeps its state between additions, so each click here toggles it: on for
            // CODIGO_NCM, off for CODIGO_CLASSIFICACAO, on for ALIQUOTA_IPI and off again for the
            // final CODIGO_NCM.
            QTest::mouseClick(child<QCheckBox>(f, "ckDesc"), Qt::LeftButton);
            click(f, "B_adiciona");
            QTest::mouseClick(child<QCheckBox>(f, "ckDesc"), Qt::LeftButton);
            QVERIFY(clickItem(order, QStringLiteral("CODIGO_CLASSIFICACAO"),
                              true)); // double click adds
            chosen = itemTexts(select);
            // A chosen column leaves the available list, so it cannot be picked twice.
            available = itemTexts(order);
            QVERIFY(clickItem(select, QStringLiteral("CODIGO_NCM desc")));
            click(f, "B_Remove");
            // The returned column must lose its " desc" and land in its alphabetical place,
            // between ALIQUOTA_IPI and DESCRICAO, not at the end.
            afterRemove = itemTexts(order);
            QVERIFY(clickItem(order, QStringLiteral("ALIQUOTA_IPI")));
            QTest::mouseClick(child<QCheckBox>(f, "ckDesc"), Qt::LeftButton);
            click(f, "B_adiciona");
            // Leaves ALIQUOTA_IPI desc as the only item, so the CODIGO_NCM added next becomes the
            // second sort key.
            QVERIFY(clickItem(select, QStringLiteral("CODIGO_CLASSIFICACAO"),
                              true)); // double click removes
            QTest::mouseClick(child<QCheckBox>(f, "ckDesc"), Qt::LeftButton);
            QVERIFY(clickItem(order, QStringLiteral("CODIGO_NCM")));
            click(f, "B_adiciona");
            click(f, "B_OK");
        });
        QCOMPARE(chosen, (QStringList{"CODIGO_NCM desc", "CODIGO_CLASSIFICACAO"}));
        QCOMPARE(available, (QStringList{"ALIQUOTA_IPI", "DESCRICAO", "INICIO_VIGENCIA"}));
        QCOMPARE(afterRemove,
                 (QStringList{"ALIQUOTA_IPI", "CODIGO_NCM", "DESCRICAO", "INICIO_VIGENCIA"}));
        // The remembered form quotes the whole item because it contains a blank, desc included;
        // the statement checked next quotes only the column name.
        QCOMPARE(list.ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"ALIQUOTA_IPI desc\",CODIGO_NCM"));
        QVERIFY(list.Q_Lista->sqlText().endsWith(
            QStringLiteral("/* Clausula ORDER BY */ order by \"ALIQUOTA_IPI\" desc,CODIGO_NCM")));
        // highest IPI first, then by NCM
        QCOMPARE(list.Q_Lista->value(0, 1).toString(), QStringLiteral("2204.21.00"));
        QCOMPARE(list.Q_Lista->value(3, 1).toString(), QStringLiteral("3918.10.00"));
        // Result column 3 is the IPI rate and column 1 the NCM code. 4.0 followed by 3.9 shows
        // that the descending order reaches the rows.
        QCOMPARE(list.Q_Lista->value(4, 3).toDouble(), 4.0);
        QCOMPARE(list.Q_Lista->value(5, 3).toDouble(), 3.9);

        // the next dialog starts from the remembered sort list
        QStringList again, rest;
        filter(list, [&](QWidget *f) {
            again = itemTexts(child<QListWidget>(f, "ListFieldOrderSelect"));
            rest = itemTexts(child<QListWidget>(f, "ListFieldOrder"));
            click(f, "B_Cancela");
        });
        QCOMPARE(again, (QStringList{"ALIQUOTA_IPI desc", "CODIGO_NCM"}));
        // ALIQUOTA_IPI must be missing here although it was remembered with " desc", so the suffix
        // has to be ignored when chosen columns are taken out of the available ones.
        QCOMPARE(rest, (QStringList{"CODIGO_CLASSIFICACAO", "DESCRICAO", "INICIO_VIGENCIA"}));
    }

    // A title click's column becomes the dialog's first sort item.
    void titleClickOrderCarriesOver() {
        TestList list;
        showList(list);
        // Emits the grid's signal directly instead of clicking on the header; column 1 is
        // CODIGO_NCM.
        emit list.DBGrid1->titleClicked(&list.DBGrid1->column(1));
        QCOMPARE(list.ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"CODIGO_NCM\""));
        QStringList chosen;
        filter(list, [&](QWidget *f) {
            chosen = itemTexts(child<QListWidget>(f, "ListFieldOrderSelect"));
            click(f, "B_OK");
        });
        QCOMPARE(chosen, QStringList{QStringLiteral("CODIGO_NCM")});
        // The remembered text has quotes, but they belong to the comma text and are gone once it
        // is split, so the name appears bare in the order by.
        QVERIFY(list.Q_Lista->sqlText().endsWith(QStringLiteral(" order by CODIGO_NCM")));
        QCOMPARE(list.Q_Lista->value(0, 1).toString(), QStringLiteral("0402.10.10"));
    }

    // Cancel, and OK without a change, leave the list as it was: same
    // statement, still open, same current row.
    void cancelAndUnchangedLeaveTheList() {
        TestList list;
        showList(list);
        // A row other than the first, so that a list that was reopened and went back to its start
        // would be noticed.
        list.Q_Lista->moveTo(5);
        const QString before = list.Q_Lista->sqlText();
        filter(list, [&](QWidget *f) {
            QTest::keyClicks(child<QPlainTextEdit>(f, "MemoWhere"),
                             QStringLiteral("CODIGO_NCM = '1'"));
            // Esc has to discard the typed criterion, so neither the statement nor the remembered
            // text may change.
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QCOMPARE(list.Q_Lista->sqlText(), before);
        QCOMPARE(list.Q_Lista->currentRow(), 5);
        QVERIFY(list.ULTIMO_CRITERIO_Filtro.isEmpty());

        filter(list, [&](QWidget *f) {
            QTest::keyClicks(child<QPlainTextEdit>(f, "MemoWhere"),
                             QStringLiteral("ALIQUOTA_IPI > 0"));
            click(f, "B_OK");
        });
        const QString filtered = list.Q_Lista->sqlText();
        QCOMPARE(list.Q_Lista->rowCount(), classifications(QStringLiteral("aliquota_ipi > 0")));
        list.Q_Lista->moveTo(3);
        // The dialog opens with the remembered criterion, so OK on untouched text leads to the
        // same filter. Staying on row 3 shows that the list was not run again.
        filter(list, [&](QWidget *f) { click(f, "B_OK"); });
        QCOMPARE(list.Q_Lista->sqlText(), filtered);
        QCOMPARE(list.Q_Lista->currentRow(), 3);
        QCOMPARE(list.ULTIMO_CRITERIO_Filtro, QStringLiteral("ALIQUOTA_IPI > 0"));
    }

    // What the server refuses never reaches the list: the message carries
    // the server's text and the dialog stays open with the user's text.
    void refusedCriteria_data() {
        QTest::addColumn<QString>("criterion");
        QTest::newRow("syntax error") << "\"CODIGO_NCM\" = = '1'";
        QTest::newRow("unknown column") << "NAO_EXISTE = 1";
        // With the builder's parentheses around it this reads where (1 = 1); DELETE ... WHERE (1 =
        // 1), so the parentheses balance and the refusal has to come from the server's parsing.
        QTest::newRow("second statement")
            << "1 = 1); DELETE BRAXO_FIS.CLASSIFICACAO_FISCAL WHERE (1 = 1";
        // The line break ends the -- comment, so the part after it is still read as SQL.
        QTest::newRow("second statement after a comment")
            << "1 = 1) -- x\n; DELETE BRAXO_FIS.CLASSIFICACAO_FISCAL WHERE (1 = 1";
    }
    void refusedCriteria() {
        QFETCH(QString, criterion);
        TestList list;
        showList(list);
        const QString before = list.Q_Lista->sqlText();
        // Counted beforehand, so the last check can show that the refused text removed no rows.
        const int total =
            count(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal"));
        ui::ScriptedPrompts boxes;
        // No text is given because the server's part differs from case to case; the fixed
        // beginning is compared further down.
        boxes.expect(ui::PromptKind::Error);
        bool stayedOpen = false;
        QString kept;
        filter(list, [&](QWidget *f) {
            child<QPlainTextEdit>(f, "MemoWhere")->setPlainText(criterion);
            click(f, "B_OK");
            // Taken between OK and Cancel, the only moment that shows whether the refused OK left
            // the dialog open.
            stayedOpen = f->isVisible();
            kept = memo(f);
            click(f, "B_Cancela");
        });
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        // value(0) gives an empty string if no box was recorded, so the next check fails instead
        // of reading past the end.
        const QString message = boxes.texts().value(0);
        QVERIFY2(
            message.startsWith(QStringLiteral(
                "Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\nORA-")),
            qPrintable(message));
        QVERIFY(stayedOpen);
        QCOMPARE(kept, criterion);
        QCOMPARE(list.Q_Lista->sqlText(), before);
        QVERIFY(list.Q_Lista->isActive());
        QCOMPARE(count(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal")),
                 total);
    }

    // The hidden filter: the extra condition joins the remembered criterion
    // and sort list; a refused one stops silently with the list untouched.
    void aplicaFiltro() {
        TestList list;
        showList(list);
        // Set directly, as if left by an earlier dialog. AplicaFiltro takes the criterion and sort
        // list from these fields and only the extra condition from its argument.
        list.ULTIMO_CRITERIO_Filtro = QStringLiteral("ALIQUOTA_IPI > 0");
        list.ULTIMO_ORDER_BY_Filtro = QStringLiteral("\"CODIGO_NCM desc\"");
        QVERIFY(ui::guarded(
            nullptr, [&] { list.AplicaFiltro(QStringLiteral("CODIGO_CLASSIFICACAO < 300")); }));
        QCOMPARE(list.ULTIMA_CONDICAO_EXTRA, QStringLiteral("CODIGO_CLASSIFICACAO < 300"));
        QCOMPARE(list.Q_Lista->rowCount(), classifications(QStringLiteral(
                                               "aliquota_ipi > 0 and codigo_classificacao < 300")));
        QCOMPARE(list.Q_Lista->value(0, 1).toString(), QStringLiteral("2204.21.00"));
        // Kept for the last check, which proves that the dialog below really changed the
        // statement.
        const QString applied = list.Q_Lista->sqlText();

        // the filter command keeps the extra condition
        filter(list, [&](QWidget *f) {
            // Replaces the remembered ALIQUOTA_IPI > 0, while the extra condition must remain in
            // force; the count that follows needs both.
            child<QPlainTextEdit>(f, "MemoWhere")
                ->setPlainText(QStringLiteral("ALIQUOTA_IPI > 3.5"));
            click(f, "B_OK");
        });
        QCOMPARE(
            list.Q_Lista->rowCount(),
            classifications(QStringLiteral("aliquota_ipi > 3.5 and codigo_classificacao < 300")));

        ui::ScriptedPrompts boxes;
        boxes.expect(ui::PromptKind::Error);
        const QString current = list.Q_Lista->sqlText();
        // guarded() returns false for the refused call, yet errors_ stays empty below: the user
        // sees the one error box and no second report.
        QVERIFY(
            !ui::guarded(nullptr, [&] { list.AplicaFiltro(QStringLiteral("NAO_EXISTE = 1")); }));
        QVERIFY2(boxes.finished(), qPrintable(boxes.problems()));
        QVERIFY(boxes.texts().value(0).startsWith(QStringLiteral("Erro no filtro!")));
        QCOMPARE(list.Q_Lista->sqlText(), current);
        // A refused extra condition is not remembered, so later filters go on with the last one
        // that worked.
        QCOMPARE(list.ULTIMA_CONDICAO_EXTRA, QStringLiteral("CODIGO_CLASSIFICACAO < 300"));
        QVERIFY(errors_.isEmpty());
        QVERIFY(applied != current);
    }

    // The list's own parameters are put back into the filtered statement.
    void parametersCarryOver() {
        // The 300 arrives as the query's parameter minimo, which limits the list to codes from 300
        // up.
        TestList list(true, 300);
        showList(list);
        QCOMPARE(list.Q_Lista->rowCount(),
                 classifications(QStringLiteral("codigo_classificacao >= 300")));
        filter(list, [&](QWidget *f) {
            child<QPlainTextEdit>(f, "MemoWhere")->setPlainText(QStringLiteral("ALIQUOTA_IPI > 0"));
            click(f, "B_OK");
        });
        QCOMPARE(
            list.Q_Lista->rowCount(),
            classifications(QStringLiteral("codigo_classificacao >= 300 and aliquota_ipi > 0")));
        // Checks the parameter itself as well as the rows. Had its value been lost, the comparison
        // with null would be true for no row.
        QCOMPARE(list.Q_Lista->ParamByName(QStringLiteral("minimo")).value().toDouble(), 300.0);
    }

    // Ctrl+F from the grid opens the filter; Esc leaves it.
    void keyboard() {
        TestList list;
        showList(list);
        list.DBGrid1->setFocus();
        bool opened = false;
        // Uses onModal directly, because filter() would open the dialog by its button and not by
        // the key under test.
        onModal([&](QWidget *w) {
            opened = qobject_cast<TF_FiltroGlobal *>(w) != nullptr;
            QCOMPARE(w->windowTitle(), QStringLiteral("Filtro"));
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::keyClick(list.DBGrid1, Qt::Key_F, Qt::ControlModifier);
        // Without this flag the test would pass even if the shortcut opened nothing and the
        // handler never ran.
        QVERIFY(opened);
        QVERIFY(list.Q_Lista->isActive());
    }

    // Compares no results; it saves a picture of each of the two dialog pages beside the test
    // program.
    void screenshot() {
        TestList list;
        showList(list);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        // The directory has to exist first, since saving an image does not create it.
        QDir().mkpath(dir);
        filter(list, [&](QWidget *f) {
            QVERIFY(
                clickItem(child<QListWidget>(f, "ListFieldWhere"), QStringLiteral("CODIGO_NCM")));
            child<QPlainTextEdit>(f, "MemoWhere")
                ->setPlainText(QStringLiteral(" \"CODIGO_NCM\" like '18%'"));
            f->grab().save(dir + QStringLiteral("/filtro_criterio.png"));
            // Index 1 is the page with the sort list; the first picture was taken with the
            // criterion page in front.
            child<QTabWidget>(f, "PageControl1")->setCurrentIndex(1);
            f->grab().save(dir + QStringLiteral("/filtro_classificacao.png"));
        });
    }

    // Runs while session_ and host_ still exist, as they are only destroyed with the test object,
    // so the module shuts down before its session goes away.
    void cleanupTestCase() { module::LibExit(); }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestFilter)
#include "test_filter.moc"
