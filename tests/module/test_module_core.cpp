// Module core and the classification list, in process, on a real host
// database: DBSync's parameter hand-over, the shared routines, the error
// dialog and the list form.
#include "TestHost.h"
#include "Widgets.h"

#include <classification/ClassificacaoFiscal.h>
#include <data/Database.h>
#include <data/Field.h>
#include <data/Query.h>
#include <dataui/Grid.h>
#include <module/DataModuleLibrary.h>
#include <module/ErrorDialog.h>
#include <module/Module.h>
#include <module/ModuleError.h>
#include <module/SharedRoutines.h>
#include <ui/FormChrome.h>
#include <ui/Languages.h>
#include <ui/ScriptedPrompts.h>

#include <data/Errors.h>
#include <ui/Guarded.h>

#include <QClipboard>

#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <algorithm>

using Rows = QList<QPair<QString, QString>>;
using fixtures::named;

// Drives the module in process and compares what it returns or shows with what the test reads by
// SQL. DBSync hands session_ to the module, so both sides work in one session and see each other's
// uncommitted changes. The slots share that session and the module's global objects; several of
// them switch the language, company, user or clock and switch it back for the slots after them. Qt
// Test runs initTestCase first and cleanupTestCase last, and feeds each _data slot to the slot of
// the same name. Modal dialogs block the calling slot, so timers started beforehand inspect and
// close them.
class TestModuleCore : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHost> host_;
    // Declared after host_, so it is destroyed first: the open database file lies in the folder
    // that host_ removes.
    std::unique_ptr<sql::EmbeddedSession> session_;

    int count(const QString &sql) { return sql::scalar(*session_, sql).toInt(); }
    // Pictures of the forms go beside the test program.
    static QString screenshotDir() {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    }
    // The login holds for the whole session, so a slot that changes it has to set FISCAL again
    // before it ends.
    void setUser(const QString &login) {
        sql::exec(*session_, QStringLiteral("BEGIN BRAXO.PKG_BRAXO.SET_USUARIO(:l); END;"),
                  {{QStringLiteral("l"), login}});
    }
    // Closes the next modal dialog of the module once it shows, with Enter.
    void closeModalWithEnter() {
        // The timer fires inside the dialog's own event loop, so it must be started before the
        // call that opens the dialog. If no modal widget is up after 50 ms it does nothing, and it
        // does not try again.
        QTimer::singleShot(50, this, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                QTest::keyClick(w, Qt::Key_Return);
        });
    }

private slots:
    void initTestCase() {
        host_ = std::make_unique<TestHost>();
        session_ = host_->session();
        // The order matters: the session needs the host's database, and DBSync works on the data
        // module and dispatcher that must exist by then.
        module::load();
        module::DBSync(session_->handle());
    }

    void dbsync_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("params");
        // The number of rows DBSync leaves in braxo_session. It removes those it has handed over
        // and keeps those whose name lacks the marker.
        QTest::addColumn<int>("left");
        // Without a LANGUAGE row the language becomes 1, whatever the call before had set.
        QTest::newRow("no rows") << Rows{} << 1 << QStringList{} << 0;
        QTest::newRow("english") << Rows{{"*BDE*LANGUAGE", "3"}, {"*BDE*DEFAULT COMPANY", "2"}} << 3
                                 << QStringList{"LANGUAGE=3", "DEFAULT COMPANY=2"} << 0;
        // A value that is no integer still becomes a parameter as text; only the language falls
        // back to 1.
        QTest::newRow("not an integer")
            << Rows{{"*BDE*LANGUAGE", "dois"}} << 1 << QStringList{"LANGUAGE=dois"} << 0;
        // Each occurrence of the marker is cut out, not just the leading one: *BDE*LANG*BDE*UAGE
        // becomes LANGUAGE and so sets the language.
        QTest::newRow("marker inside")
            << Rows{{"*BDE*LANG*BDE*UAGE", "2"}} << 2 << QStringList{"LANGUAGE=2"} << 0;
        // The marker is matched by case. This row is no parameter, does not touch the language and
        // stays in the table, hence 1 left.
        QTest::newRow("lower-case marker")
            << Rows{{"*bde*LANGUAGE", "3"}} << 1 << QStringList{} << 1;
        // Both rows reach the parameters, but the first one decides the language: 2, not 3.
        QTest::newRow("same name twice") << Rows{{"*BDE*LANGUAGE", "2"}, {"*BDE*LANGUAGE", "3"}}
                                         << 2 << QStringList{"LANGUAGE=2", "LANGUAGE=3"} << 0;
    }
    void dbsync() {
        QFETCH(Rows, rows);
        QFETCH(int, language);
        QFETCH(QStringList, params);
        QFETCH(int, left);
        // The row with the lower-case marker survives its own DBSync, so without this delete the
        // next case would count it too.
        sql::exec(*session_, QStringLiteral("delete braxo.braxo_session"));
        // Two rows go in with n_value 10 and 9, and the update below turns these into 90 and 91.
        // The expected parameters follow ascending n_value.
        int n = 10;
        for (const auto &[name, value] : rows)
            sql::exec(*session_,
                      QStringLiteral("insert into braxo.braxo_session (name, c_value, n_value) "
                                     "values (:n, :v, :o)"),
                      {{QStringLiteral("n"), name},
                       {QStringLiteral("v"), value},
                       {QStringLiteral("o"), n--}});
        // n_value decides the order, not the order of insertion
        if (rows.size() == 2)
            sql::exec(*session_,
                      QStringLiteral("update braxo.braxo_session set n_value = 100 - n_value"));
        module::DBSync(session_->handle());
        QCOMPARE(module::DataModule_Library->siLangDispatcher_Main->activeLanguage(), language);
        QCOMPARE(module::DataModule_Library->Database1->params(), params);
        // Attached means that the module uses the host's session instead of a connection of its
        // own. That session was opened with company 1 and keeps it, even where the rows hand over
        // DEFAULT COMPANY=2.
        QVERIFY(module::DataModule_Library->Database1->isAttached());
        QCOMPARE(count(QStringLiteral("select count(*) from braxo.braxo_session")), left);
        // the module's statements run in the host's session
        QCOMPARE(module::EmpresaAtual().toInt(), 1);
    }

    void refusesForeignHandle() {
        int notASession = 0;
        // The address of a plain int stands in for a handle that no session gave out; DBSync must
        // recognise this and throw.
        QVERIFY_THROWS_EXCEPTION(sql::Error, module::DBSync(&notASession));
        // The refused call may not spoil the slots that follow, so the module is attached again.
        // With braxo_session empty this goes as in the "no rows" case: language 1 and no
        // parameters.
        module::DBSync(session_->handle());
    }

    void ownConnectionRunsAfterConnect() {
        data::Database &db = *module::DataModule_Library->Database1;
        // The database is still attached to the host's session; it has to be closed before it can
        // open with parameters of its own.
        db.close();
        // Only the server name and the company are replaced, so the remaining design-time
        // parameters are used as they are. The patterns are anchored at the start, since each list
        // entry is one NAME=value string.
        QStringList params = module::TDataModule_Library::designTimeParams();
        params.replaceInStrings(QRegularExpression(QStringLiteral("^SERVER NAME=.*")),
                                QStringLiteral("SERVER NAME=") + host_->file);
        params.replaceInStrings(QRegularExpression(QStringLiteral("^DEFAULT COMPANY=.*")),
                                QStringLiteral("DEFAULT COMPANY=2"));
        db.setParams(params);
        db.open();
        // Connected but not attached is the mark of a connection of its own, as opposed to the
        // state after DBSync.
        QVERIFY(db.isConnected() && !db.isAttached());
        // The host's session has company 1, so a 2 here can only come from the parameter, applied
        // once the connection was open.
        QCOMPARE(module::EmpresaAtual().toInt(), 2);
        db.close();

        // a wrong role password refuses the connection
        QSettings ini(qEnvironmentVariable("BRAXO_SETTINGS_FILE"), QSettings::IniFormat);
        const QString good = ini.value(QLatin1String(hostdb::kRolePasswordKey)).toString();
        ini.setValue(QLatin1String(hostdb::kRolePasswordKey), QStringLiteral("ERRADA"));
        // sync writes the value to the file at once; a change held only in this object would not
        // reach whoever reads the file during open.
        ini.sync();
        try {
            db.open();
            // Reached only if open did not throw. QFAIL returns from the slot, so the lines that
            // restore the password are then skipped.
            QFAIL("connected with a wrong role password");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 1979);
        }
        // A refused connection must not leave the database half open.
        QVERIFY(!db.isConnected());
        // The right password and the attachment to the host's session are both put back, because
        // the later slots read through the module's database.
        ini.setValue(QLatin1String(hostdb::kRolePasswordKey), good);
        ini.sync();
        module::DBSync(session_->handle());
        QCOMPARE(module::EmpresaAtual().toInt(), 1);
    }

    void unhandledErrorsReachTheDialog() {
        // Stands in for the ordinary message boxes and records them. The empty record at the end
        // proves that the error went to the module's dialog and not to a plain prompt.
        ui::ScriptedPrompts prompts;
        closeModalWithEnter();
        ui::reportError(nullptr, std::make_exception_ptr(sql::Error(
                                     942, QStringLiteral("table or view does not exist"))));
        // The technical text is built from code and message, the code padded to five digits: 942
        // gives ORA-00942.
        QCOMPARE(module::F_Erro->sMensagemTecnica,
                 QStringLiteral("ORA-00942: table or view does not exist"));
        // the silent abort shows nothing
        const bool ran = ui::guarded(nullptr, [] { throw data::Abort(); });
        // guarded catches the exception and reports by its result that the callable did not
        // finish.
        QVERIFY(!ran);
        // The text of the earlier error is still there, so the abort never reached the dialog.
        QCOMPARE(module::F_Erro->sMensagemTecnica,
                 QStringLiteral("ORA-00942: table or view does not exist"));
        QVERIFY(prompts.records().isEmpty());
    }

    void sharedRoutines() {
        // Zero and negative numbers mean all companies, while a positive number without a company,
        // such as 999, gives an empty name instead of an error.
        QCOMPARE(module::NomeEmpresa(0), QStringLiteral("<Todas>"));
        QCOMPARE(module::NomeEmpresa(-3), QStringLiteral("<Todas>"));
        QCOMPARE(module::NomeEmpresa(999), QString());
        const QString name =
            sql::scalar(*session_, QStringLiteral("select razao_social from braxo_fis.empresa "
                                                  "where codigo_empresa = 1"))
                .toString();
        // The routine returns the name in capitals, whatever the case in the table.
        QCOMPARE(module::NomeEmpresa(1), name.toUpper());

        // Spaces around the name are trimmed. The second call, without spaces, returns the next
        // number, which shows that both spellings draw from the same sequence. Each call uses up a
        // number.
        const double first =
            module::ProximoSequencial(QStringLiteral("  BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL "));
        QCOMPARE(module::ProximoSequencial(QStringLiteral("BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL")),
                 first + 1);
        try {
            // The error message quotes the trimmed name, without the spaces passed in here.
            module::ProximoSequencial(QStringLiteral(" BRAXO_FIS.SQ_NADA "));
            QFAIL("no error");
        } catch (const module::ModuleError &e) {
            QCOMPARE(e.message(), QStringLiteral("Sequence BRAXO_FIS.SQ_NADA não existe!"));
        }

        // The arguments are the table, the column to return, the key column, an optional extra
        // condition and the key value.
        QCOMPARE(module::BuscaCampo(QStringLiteral("BRAXO_MAT.ESTADO"), QStringLiteral("NOME"),
                                    QStringLiteral("UF"), QString(), QStringLiteral("SP"))
                     .toString(),
                 QStringLiteral("São Paulo"));
        // A key without a row gives a null value and no error, so callers have to test for null.
        QVERIFY(module::BuscaCampo(QStringLiteral("BRAXO_MAT.ESTADO"), QStringLiteral("NOME"),
                                   QStringLiteral("UF"), QString(), QStringLiteral("XX"))
                    .isNull());
        // The code is read from the table so that it surely exists under operacao 'S'; the next
        // two lookups differ in the extra condition.
        const QString cfopExit =
            sql::scalar(*session_, QStringLiteral("select min(codigo_situacao_pis_cofins) from "
                                                  "braxo_fis.situacao_tributaria_pis_cofins "
                                                  "where operacao = 'S'"))
                .toString();
        // The key is passed as a number here and as text below; a lookup accepts both.
        QVERIFY(!module::BuscaCampo(QStringLiteral("braxo_fis.SITUACAO_TRIBUTARIA_PIS_COFINS"),
                                    QStringLiteral("descricao"),
                                    QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"),
                                    QStringLiteral("OPERACAO = 'S'"), cfopExit.toDouble())
                     .isNull());
        // The same code finds nothing under 'E': the extra condition is joined to the key by "and"
        // and does not replace it.
        QVERIFY(module::BuscaCampo(QStringLiteral("braxo_fis.SITUACAO_TRIBUTARIA_PIS_COFINS"),
                                   QStringLiteral("descricao"),
                                   QStringLiteral("CODIGO_SITUACAO_PIS_COFINS"),
                                   QStringLiteral("OPERACAO = 'E'"), cfopExit)
                    .isNull());

        // The five seconds allow for the time that passes between the server's reading and the
        // local one.
        QVERIFY(qAbs(module::DataHoraServidor().secsTo(QDateTime::currentDateTime())) < 5);
        session_->setClockOffset(-7200);
        // The server's clock now runs 7200 seconds behind, so the way from its time to the local
        // time is about +7200. This shows that the routine asks the server and not the local
        // clock.
        QVERIFY(qAbs(module::DataHoraServidor().secsTo(QDateTime::currentDateTime()) - 7200) < 5);
        // The offset belongs to the shared session and would shift the server's time in later
        // slots.
        session_->setClockOffset(0);
    }

    void companyLogo() {
        auto st = session_->prepare(
            QStringLiteral("select codigo_empresa, logotipo from braxo_fis.empresa order by 1"));
        int withLogo = 0, without = 0;
        while (st->next()) {
            // The cursor stays open while the module changes the current company in the same
            // session; the result set does not depend on that setting.
            module::SetEmpresa(st->value(0).toDouble());
            QCOMPARE(module::EmpresaAtual().toInt(), st->value(0).toInt());
            auto logo = module::LogotipoEmpresa();
            // A company without a picture gives an empty pointer. A pointer to an empty picture
            // would be wrong too, which the check further down catches.
            QCOMPARE(bool(logo), !st->value(1).isNull());
            (logo ? withLogo : without)++;
            if (logo)
                QVERIFY(!logo->isNull());
        }
        // Guards the test data: if all companies had a logo, or none had, the loop would pass
        // without trying one of the two branches.
        QVERIFY(withLogo > 0 && without > 0);
        module::SetEmpresa(1);
    }

    void errorDialogWordsAndCopies() {
        ui::ScriptedPrompts prompts;
        const QString technical =
            QStringLiteral("ORA-00001: unique constraint (BRAXO_FIS.X) violated");
        // The expected wording comes from the host's own package, so the test holds when the host
        // words the error differently.
        const QString worded =
            sql::scalar(*session_,
                        QStringLiteral("select braxo.pkg_erro.mensagem_erro(:1) from dual"),
                        {{QStringLiteral("1"), technical}})
                .toString();
        QVERIFY(!worded.isEmpty());
        QSize size;
        // Fires at 40 ms, before the 50 ms timer that closes the dialog, and so finds it open at
        // its final size. The size is kept in a local variable, which is valid because Translate
        // does not return until the dialog is closed.
        QTimer::singleShot(40, this, [&size] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                size = w->size();
                // Saving a picture does not create missing folders.
                QDir().mkpath(screenshotDir());
                w->grab().save(screenshotDir() + QStringLiteral("/erro.png"));
            }
        });
        closeModalWithEnter();
        module::F_Erro->Translate(
            nullptr, sql::Error(1, QStringLiteral("unique constraint (BRAXO_FIS.X) violated")));
        QVERIFY(!module::F_Erro->isVisible());
        QCOMPARE(size, QSize(479, 208)); // a short message: the design size
        // The memo shows the host's wording, while the raw ORA text is kept apart for support and
        // for the copy command.
        QCOMPARE(module::F_Erro->Memo1->toPlainText(), worded);
        QCOMPARE(module::F_Erro->sMensagemTecnica, technical);
        module::F_Erro->Copiarinformaestcnicas1Click();
        // The copied text has a heading for each part, an empty line between the parts and a line
        // break at the end.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("****** Mensagem Exibida ******\n") + worded +
                     QStringLiteral("\n\n****** Mensagem Técnica ******\n") + technical + u'\n');

        // a null wording shows an empty message
        closeModalWithEnter();
        module::F_Erro->TranslateText(QString());
        QCOMPARE(module::F_Erro->Memo1->toPlainText(), QString());
        // Both headings are copied even when there is nothing to put under them.
        module::F_Erro->Copiarinformaestcnicas1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral(
                     "****** Mensagem Exibida ******\n\n\n****** Mensagem Técnica ******\n\n"));
        QVERIFY(prompts.records().isEmpty());
    }

    // The dialog in each language, with a message longer than its design
    // size: the layout grows it so the whole text shows.
    void errorDialogInEachLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("fechar");
        QTest::addColumn<QString>("copiar");
        QTest::addColumn<QString>("key"); // Fechar's shortcut as its menu shows it
        QTest::newRow("pt") << 1 << "Fechar"
                            << "Copiar informações técnicas"
                            << "Enter";
        QTest::newRow("es") << 2 << "Cerrar"
                            << "Copiar información técnica"
                            << "Retorno";
        QTest::newRow("en") << 3 << "Close"
                            << "Copy technical information"
                            << "Return";
    }
    void errorDialogInEachLanguage() {
        QFETCH(int, language);
        QFETCH(QString, fechar);
        QFETCH(QString, copiar);
        QFETCH(QString, key);
        ui::LanguageDispatcher *languages = module::DataModule_Library->siLangDispatcher_Main;
        // The dialog was created at load and lives on, so the switch has to retranslate existing
        // captions and not just those of new forms.
        languages->setActiveLanguage(language);
        module::TF_Erro *dialog = module::F_Erro;
        QCOMPARE(dialog->Fechar1->text(), fechar);
        QCOMPARE(dialog->Copiarinformaestcnicas1->text(), copiar);
        QCOMPARE(dialog->Fechar1->shortcut().toString(QKeySequence::NativeText), key);
        // popup returns at once, unlike exec, so the open menu can be photographed here and then
        // hidden without a timer.
        dialog->PopupMenu1->popup(QPoint(0, 0));
        QDir().mkpath(screenshotDir());
        QVERIFY(dialog->PopupMenu1->grab().save(screenshotDir() +
                                                QStringLiteral("/erro_menu_%1.png").arg(language)));
        dialog->PopupMenu1->hide();
        QString message;
        for (int i = 1; i <= 6; ++i)
            message +=
                QStringLiteral(
                    "Linha %1 de uma mensagem longa do banco de dados, com detalhes do erro.\n")
                    .arg(i);
        // The timer writes these locals by reference while TranslateText is blocked in the dialog;
        // they are checked only after it has returned.
        bool whole = false;
        QSize size;
        QTimer::singleShot(40, this, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                size = w->size();
                // A scroll range that ends at 0 means that no line of the memo lies out of view.
                whole = dialog->Memo1->verticalScrollBar()->maximum() == 0;
                QDir().mkpath(screenshotDir());
                w->grab().save(screenshotDir() + QStringLiteral("/erro_%1.png").arg(language));
            }
        });
        closeModalWithEnter();
        // an error that the host's wording passes through as it is
        dialog->TranslateText(message);
        // Reset before the checks, because a failing QVERIFY2 returns from the slot and would
        // leave the language switched for the slots that follow.
        languages->setActiveLanguage(1);
        // The width may stay at the design's 479, but six lines of text must make the dialog
        // higher than 208.
        QVERIFY2(size.width() >= 479 && size.height() > 208,
                 qPrintable(QStringLiteral("%1x%2 memo %3")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(dialog->Memo1->height())));
        QVERIFY(whole);
    }

    void accountingBranch_data() {
        QTest::addColumn<bool>("recorded");
        QTest::newRow("nothing recorded") << false;
        QTest::newRow("inconsistencies recorded") << true;
    }
    // A message with CTB_ONLINE takes a path of its own past the error dialog. No closing timer is
    // started for that call, so it has to return without waiting for anyone.
    void accountingBranch() {
        QFETCH(bool, recorded);
        if (recorded) {
            sql::exec(*session_,
                      QStringLiteral("insert into braxo_fis.inconsistencia_contabilizacao "
                                     "(codigo_empresa, data, chave, especie, "
                                     "documento, descricao_erro) values (1, sysdate, 1, 'NCM', "
                                     "'1', 'Período contábil fechado')"));
        }
        // Keeps the text of the last ordinary error, to show that the accounting path does not
        // overwrite it.
        const QString before = module::F_Erro->sMensagemTecnica;
        module::F_Erro->TranslateText(QStringLiteral("ORA-20900: CTB_ONLINE: período fechado"));
        QVERIFY(!module::F_Erro->isVisible());
        QCOMPARE(module::F_Erro->sMensagemTecnica, before);
        // The recorded inconsistencies are gone after the call, and with nothing recorded the call
        // is harmless; both cases end at 0.
        QCOMPARE(
            count(QStringLiteral("select count(*) from braxo_fis.inconsistencia_contabilizacao")),
            0);
        // lower-case letters are an ordinary error
        closeModalWithEnter();
        module::F_Erro->TranslateText(QStringLiteral("ctb_online"));
        // Here the technical text does change, which shows that the message took the ordinary path
        // through the dialog.
        QCOMPARE(module::F_Erro->sMensagemTecnica, QStringLiteral("ctb_online"));
    }

    void listRights_data() {
        QTest::addColumn<QVariantList>("permits"); // incluir, alterar, excluir
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("altera");
        QTest::addColumn<bool>("exclui");
        QTest::newRow("1,0,1") << QVariantList{0, 1, 0} << false << QStringLiteral("&Altera")
                               << false;
        // Without the right to change, the button stays enabled and only its caption turns to
        // Visualiza: the user may still open a record to look at it.
        QTest::newRow("no update")
            << QVariantList{1, 0, 1} << true << QStringLiteral("&Visualiza") << true;
        // A null right counts as granted; only an explicit 0 takes it away.
        QTest::newRow("null rights") << QVariantList{QVariant(), QVariant(), QVariant()} << true
                                     << QStringLiteral("&Altera") << true;
    }
    void listRights() {
        QFETCH(QVariantList, permits);
        QFETCH(bool, novo);
        QFETCH(QString, altera);
        QFETCH(bool, exclui);
        // Clears what the previous data row inserted, so that exactly one user and one set of
        // rights named TESTE exist.
        sql::exec(*session_,
                  QStringLiteral("delete braxo.usuario_permissao where login = 'TESTE'"));
        sql::exec(*session_, QStringLiteral("delete braxo.usuario where login = 'TESTE'"));
        sql::exec(
            *session_,
            QStringLiteral(
                "insert into braxo.usuario (login, nome, ativo) values ('TESTE', 'Teste', 1)"));
        sql::exec(*session_,
                  QStringLiteral("insert into braxo.usuario_permissao values ('TESTE', "
                                 "'CLASSIFICACAO_FISCAL', :i, :a, :e)"),
                  {{QStringLiteral("i"), permits[0]},
                   {QStringLiteral("a"), permits[1]},
                   {QStringLiteral("e"), permits[2]}});
        // The user must be set before the form is built and shown, since the buttons are checked
        // right after that.
        setUser(QStringLiteral("TESTE"));
        classification::TF_Classificacao_Fiscal form(module::application()->mainWindow());
        form.show();
        QVERIFY(named<data::Query>(&form, "Q_Classificacao_Fiscal")->isActive());
        QCOMPARE(form.B_Novo->isEnabled(), novo);
        QCOMPARE(form.Novo1->isEnabled(), novo);
        QCOMPARE(form.B_Altera->text(), altera);
        // Holds for each data row: this button is never disabled, only renamed.
        QVERIFY(form.B_Altera->isEnabled());
        QCOMPARE(form.B_Exclui->isEnabled(), exclui);
        QCOMPARE(form.Exclui1->isEnabled(), exclui);
        // The login would otherwise stay TESTE, with the rights of the last data row, for the
        // forms of later slots.
        setUser(QStringLiteral("FISCAL"));
    }

    void listContentsAndFormats() {
        classification::TF_Classificacao_Fiscal form(module::application()->mainWindow());
        form.show();
        data::Query &q = *named<data::Query>(&form, "Q_Classificacao_Fiscal");
        QCOMPARE(q.rowCount(),
                 count(QStringLiteral("select count(*) from braxo_fis.classificacao_fiscal")));
        QCOMPARE(form.windowTitle(), QStringLiteral("Classificação Fiscal - Tabela TIPI"));
        QCOMPARE(named<dataui::Grid>(&form, "DBGrid1")->columnCount(), 5);
        QCOMPARE(named<dataui::Grid>(&form, "DBGrid1")->column(3).title(),
                 QStringLiteral("Descrição"));
        // The format demands one digit before the separator and two after it, so 0 shows as 0,00.
        // The separator on display is a comma, though the format string is written with a point.
        data::Field &pis = q.fieldByName(QStringLiteral("ALIQUOTA_PIS"));
        QCOMPARE(pis.displayFormat(), QStringLiteral("##0.00"));
        QCOMPARE(pis.displayTextOf(1.65), QStringLiteral("1,65"));
        QCOMPARE(pis.displayTextOf(0), QStringLiteral("0,00"));
        // rows come ordered by id
        q.first();
        // The first row must carry the smallest id of the whole table.
        const qlonglong firstId =
            q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).toLongLong();
        QCOMPARE(firstId,
                 sql::scalar(
                     *session_,
                     QStringLiteral(
                         "select min(id_classificacao_fiscal) from braxo_fis.classificacao_fiscal"))
                     .toLongLong());
    }

    // The list as a clerk sees it, in each language: at its default size
    // every column shows whole without a horizontal scroll bar, no title is
    // cut, the tool bar's captions are whole and apart, also when the
    // window is narrowed; a title click keeps the widths the user dragged.
    void listLook_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("pt") << 1;
        QTest::newRow("es") << 2;
        QTest::newRow("en") << 3;
    }
    void listLook() {
        QFETCH(int, language);
        ui::LanguageDispatcher *languages = module::DataModule_Library->siLangDispatcher_Main;
        languages->setActiveLanguage(language);
        classification::TF_Classificacao_Fiscal form(module::application()->mainWindow());
        form.show();
        // Widths and positions are final only once the window is on screen, so nothing is measured
        // before that.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        dataui::Grid *grid = named<dataui::Grid>(&form, "DBGrid1");
        QHeaderView *header = grid->horizontalHeader();
        // Checks the visible buttons from left to right, at both window widths. A failing QVERIFY2
        // here records the failure and leaves this lambda only; the slot goes on after the call.
        const auto toolBarWhole = [&] {
            QList<ui::SpeedButton *> buttons;
            for (ui::SpeedButton *b : form.Panel_ToolBar->buttons())
                if (b->isVisible())
                    buttons << b;
            // Sorted by position, so that neighbours in the list are neighbours on screen and
            // comparing each one with its predecessor finds every overlap.
            std::sort(buttons.begin(), buttons.end(),
                      [](auto *a, auto *b) { return a->x() < b->x(); });
            for (qsizetype i = 0; i < buttons.size(); ++i) {
                // a narrowed window may take the design's margin, not the caption's room
                QVERIFY2(buttons[i]->width() >= buttons[i]->minimumSizeHint().width(),
                         qPrintable(buttons[i]->text()));
                // right() is the last pixel inside: a button at x 0 with width 80 ends at 79. It
                // fits a bar 80 wide, and the next button may start at 80.
                QVERIFY2(buttons[i]->geometry().right() < form.Panel_ToolBar->width(),
                         qPrintable(buttons[i]->text()));
                if (i > 0)
                    QVERIFY2(buttons[i - 1]->geometry().right() < buttons[i]->x(),
                             qPrintable(buttons[i]->text()));
            }
        };
        // The columns may be fitted only after some events have run, so the check is repeated
        // until it holds or times out.
        QTRY_VERIFY(!grid->horizontalScrollBar()->isVisible());
        int total = 0;
        for (int i = 0; i < grid->columnCount(); ++i) {
            // The header's size hint is the room the title needs; a narrower section would cut it.
            QVERIFY2(header->sectionSize(i) >= header->sectionSizeHint(i),
                     qPrintable(grid->column(i).title()));
            total += header->sectionSize(i);
        }
        // Measured against the viewport, which leaves out the frame and any scroll bars.
        QVERIFY(total <= grid->viewport()->width());
        toolBarWhole();
        QDir().mkpath(screenshotDir());
        QVERIFY(form.grab().save(screenshotDir() + QStringLiteral("/lista_%1.png").arg(language)));

        form.resize(300, form.height());
        // Lets the pending layout run, or the buttons would be measured at their old places.
        QCoreApplication::processEvents();
        toolBarWhole();
        QVERIFY(form.grab().save(screenshotDir() +
                                 QStringLiteral("/lista_estreita_%1.png").arg(language)));

        // a width dragged by the user survives the reopening of a title click
        header->resizeSection(1, 150);
        // Clicks the title of column 2 but watches the width of column 1, so a sort on one column
        // must not reset another.
        form.OnCliqueTitulo(&grid->column(2));
        QCOMPARE(header->sectionSize(1), 150);
        languages->setActiveLanguage(1);
    }

    void languageRetranslatesList() {
        classification::TF_Classificacao_Fiscal form(module::application()->mainWindow());
        ui::LanguageDispatcher *languages = module::DataModule_Library->siLangDispatcher_Main;
        // The form is already built and is not shown at all; its captions must follow the
        // dispatcher by themselves.
        languages->setActiveLanguage(3);
        QCOMPARE(form.windowTitle(), QStringLiteral("Fiscal Classification - TIPI Table"));
        QCOMPARE(form.B_Novo->text(), QStringLiteral("&New"));
        QCOMPARE(named<dataui::Grid>(&form, "DBGrid1")->column(3).title(),
                 QStringLiteral("Description"));
        languages->setActiveLanguage(2);
        QCOMPARE(form.windowTitle(), QStringLiteral("Clasificación Fiscal - Tabla TIPI"));
        languages->setActiveLanguage(1);
        QCOMPARE(form.windowTitle(), QStringLiteral("Classificação Fiscal - Tabela TIPI"));
        // The error dialog follows the same dispatcher and is back in the first language along
        // with the list.
        QCOMPARE(module::F_Erro->SpeedButton1->text(), QStringLiteral("&OK"));
    }

    void titleClicksSort() {
        classification::TF_Classificacao_Fiscal form(module::application()->mainWindow());
        form.show();
        data::Query &q = *named<data::Query>(&form, "Q_Classificacao_Fiscal");
        // Kept as the statement without sorting; the clicks below must wrap exactly this text.
        const QString original = q.sqlText();
        dataui::GridColumn *ncm = &named<dataui::Grid>(&form, "DBGrid1")->column(2);
        // The first click wraps the query in an outer SELECT and sorts ascending. The comment at
        // the end of the statement carries the direction, and the next click on the same title
        // turns it round.
        form.OnCliqueTitulo(ncm);
        QString s = q.sqlText();
        QVERIFY(s.startsWith(QStringLiteral("SELECT * FROM (") + original));
        QVERIFY(s.endsWith(QStringLiteral("ORDER BY \"CODIGO_NCM\" ASC /* ORDER ASC */")));
        QCOMPARE(form.ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"CODIGO_NCM\""));
        q.first();
        // The first value in ascending order must come last in descending order, which proves the
        // sort on the data and not just on the statement's text.
        const QString lowest = q.fieldByName(QStringLiteral("CODIGO_NCM")).text();
        form.OnCliqueTitulo(ncm);
        s = q.sqlText();
        QVERIFY(s.endsWith(QStringLiteral("ORDER BY \"CODIGO_NCM\" DESC /* ORDER DESC */")));
        // A second click replaces the earlier clause. Wrapping the wrapped statement again would
        // give a count of 2 and grow with each click.
        QCOMPARE(s.count(QStringLiteral("/* Clausula ORDER BY */")), 1);
        QCOMPARE(s.count(QStringLiteral("SELECT * FROM (")), 1);
        q.last();
        QCOMPARE(q.fieldByName(QStringLiteral("CODIGO_NCM")).text(), lowest);
        form.OnCliqueTitulo(ncm);
        QVERIFY(q.sqlText().endsWith(QStringLiteral("ASC /* ORDER ASC */")));
        // Another column starts ascending again; the direction is not carried over from the column
        // before.
        form.OnCliqueTitulo(&named<dataui::Grid>(&form, "DBGrid1")->column(1));
        QVERIFY(q.sqlText().endsWith(
            QStringLiteral("ORDER BY \"CODIGO_CLASSIFICACAO\" ASC /* ORDER ASC */")));
        QCOMPARE(form.ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"CODIGO_CLASSIFICACAO\""));
        // After four clicks the remembered starting statement is still the unsorted one.
        QCOMPARE(form.SQL_INICIAL_Filtro, original);

        // another grid's dataset is sorted but not remembered
        framework::OrdenaColuna(named<dataui::Grid>(&form, "DBGrid1"), ncm);
        QVERIFY(q.sqlText().endsWith(QStringLiteral("ORDER BY \"CODIGO_NCM\"")));
        QCOMPARE(form.ULTIMO_ORDER_BY_Filtro, QStringLiteral("\"CODIGO_NCM\""));
    }

    void newRecordDefaults() {
        classification::TF_Classificacao_Fiscal form(module::application()->mainWindow());
        form.show();
        data::Query &q = *named<data::Query>(&form, "Q_Classificacao_Fiscal");
        // Looks up the number the sequence will give next without drawing it, so the appended row
        // must get exactly this one.
        const qlonglong next =
            sql::scalar(*session_, QStringLiteral("select next_value from \"ORA$SEQUENCES\" where "
                                                  "name = 'BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL'"))
                .toLongLong();
        // Appending fills the defaults at once, before anything is posted.
        q.append();
        QCOMPARE(q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).toLongLong(), next);
        QCOMPARE(q.fieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")).toInt(), 1);
        for (const char *flag : {"ISENCAO_PIS_COFINS", "CREDITO_PRESUMIDO_PIS_COFINS",
                                 "CREDITO_PRESUMIDO_PC_FISICA", "ISENCAO_PIS_COFINS_FISICA",
                                 "METODO_AJUSTE_PIS_COFINS_A", "METODO_AJUSTE_PIS_COFINS_B",
                                 "METODO_AJUSTE_PIS_COFINS_C", "POSSUI_EXCECAO_REGRA_DIFAL"})
            QCOMPARE(q.fieldByName(QString::fromLatin1(flag)).value(), QVariant(0));
        QCOMPARE(q.fieldByName(QStringLiteral("FORMA_CALCULO_DIFAL")).text(), QStringLiteral("U"));
        // Drops the unposted row, so the test leaves no record behind.
        q.cancel();
    }

    void refreshesOneRow() {
        classification::TF_Classificacao_Fiscal form(module::application()->mainWindow());
        form.show();
        data::Query &q = *named<data::Query>(&form, "Q_Classificacao_Fiscal");
        q.first();
        const QVariant id = q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).value();
        // Changes the row in the database behind the dataset's back; the open query still holds
        // the old code until it is refreshed.
        sql::exec(
            *session_,
            QStringLiteral("update braxo_fis.classificacao_fiscal set codigo_ncm = '9999.99.99' "
                           "where id_classificacao_fiscal = :id"),
            {{QStringLiteral("id"), id}});
        // Rereads the current row only, found by the named key column, instead of reopening the
        // whole list.
        form.AtualizaValueFields(QStringLiteral("ID_CLASSIFICACAO_FISCAL"));
        QCOMPARE(q.fieldByName(QStringLiteral("CODIGO_NCM")).text(), QStringLiteral("9999.99.99"));
        // Values taken over by the refresh must not count as the user's edits, or they would be
        // written back as changes.
        QVERIFY(!q.updatesPending());
        QCOMPARE(q.state(), data::DataSetState::Browse);
        // The update finds its row by the key value from before the edit, which is what the OLD_
        // parameter carries.
        QCOMPARE(named<data::UpdateSql>(&form, "Upd_Classificacao_Fiscal")->modifySql().last(),
                 QStringLiteral("where ID_CLASSIFICACAO_FISCAL = :OLD_ID_CLASSIFICACAO_FISCAL"));
    }

    void refreshOfAVanishedRow() {
        // Inserted before the form opens, so that its query fetches the row; the delete further
        // down then removes it only from the database.
        sql::exec(*session_,
                  QStringLiteral(
                      "insert into braxo_fis.classificacao_fiscal (id_classificacao_fiscal, "
                      "descricao, codigo_ncm, codigo_classificacao) values (900001, 'Temporária', "
                      "'0101.21.00', 900001)"));
        classification::TF_Classificacao_Fiscal form(module::application()->mainWindow());
        form.show();
        data::Query &q = *named<data::Query>(&form, "Q_Classificacao_Fiscal");
        QVERIFY(q.locate(QStringLiteral("ID_CLASSIFICACAO_FISCAL"), 900001));
        sql::exec(
            *session_,
            QStringLiteral(
                "delete braxo_fis.classificacao_fiscal where id_classificacao_fiscal = 900001"));
        // The refresh finds no row for this key. It must not throw, and it leaves the position,
        // the old values and the browse state as they were.
        form.AtualizaValueFields(QStringLiteral("ID_CLASSIFICACAO_FISCAL"));
        QCOMPARE(q.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).toLongLong(), 900001);
        QCOMPARE(q.fieldByName(QStringLiteral("CODIGO_NCM")).text(), QStringLiteral("0101.21.00"));
        QCOMPARE(q.state(), data::DataSetState::Browse);
    }

    void cleanupTestCase() {
        // The module goes first, because its database is attached to session_. Its global pointers
        // must be null afterwards, and only then is the session closed.
        module::LibExit();
        QVERIFY(!module::application());
        QVERIFY(!module::F_Erro);
        QVERIFY(!module::DataModule_Library);
        session_.reset();
    }
};

// Creates the application object that the widgets need, then runs the slots.
QTEST_MAIN(TestModuleCore)
#include "test_module_core.moc"
