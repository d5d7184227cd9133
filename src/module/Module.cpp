/*
 * Brings the module up, connects it to the host's session and takes it down again. DBSync and
 * ExFClassificacaoFiscal both begin with load(), which does nothing while the application object
 * exists, so the globals are there whichever runs first. LibExit releases the same objects and
 * sets the pointers back to null, after which load() can build them anew.
 */
#include "Module.h"

#include "DataModuleLibrary.h"
#include "ErrorDialog.h"
#include "SharedRoutines.h"

#include <data/Database.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/Languages.h>
#include <ui/Prompts.h>

#include <QCoreApplication>

namespace module {

TF_Erro *F_Erro = nullptr;
TDataModule_Library *DataModule_Library = nullptr;

namespace {
ModuleApp *theApp = nullptr;
ListFormFactory listFactory = nullptr;
} // namespace

LoadHooks &loadHooks() {
    static LoadHooks hooks;
    return hooks;
}

void setListFormFactory(ListFormFactory factory) {
    listFactory = factory;
}

ModuleApp::ModuleApp() {
    setObjectName(QStringLiteral("ModuleApp"));
}

ModuleApp::~ModuleApp() {
    delete mainWindow_;
}

QWidget *ModuleApp::mainWindow() {
    // The QPointer turns null when the widget is deleted elsewhere, and the next call then creates
    // a new one.
    if (!mainWindow_) {
        mainWindow_ = new QWidget(nullptr);
        mainWindow_->setObjectName(QStringLiteral("ModuleMainWindow"));
        mainWindow_->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return mainWindow_;
}

ModuleApp *application() {
    return theApp;
}

void load() {
    if (theApp)
        return;
    theApp = new ModuleApp;
    QWidget *owner = theApp->mainWindow();
    // The hook runs while F_Erro and DataModule_Library are still null, so it may use
    // application() but neither of those.
    if (loadHooks().createLookups)
        loadHooks().createLookups(owner);
    F_Erro = new TF_Erro(owner);
    DataModule_Library = new TDataModule_Library(theApp);
}

void DBSync(void *handle) {
    load();
    theApp->mainWindow();
    ui::setErrorHandler([](QObject *sender, const std::exception &error) {
        if (F_Erro)
            F_Erro->Translate(sender, error);
    });
    data::Database &db = *DataModule_Library->Database1;
    db.closeDataSets();
    db.close();
    db.attachHandle(handle);
    const QString params = CarregaParametrosBDE();
    // The parameters had to be read through the host's session, yet setParams throws while
    // connected, so the session is released and attached again around it.
    db.detach();
    db.setParams(params.isEmpty() ? QStringList() : params.split(u'\n'));
    db.attachHandle(handle);
    bool ok = false;
    // A missing or non-integer LANGUAGE selects language 1.
    const int language = db.param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(ok ? language : 1);
}

void ExFClassificacaoFiscal(bool modal) {
    load();
    QWidget *form = listFactory ? listFactory(theApp->mainWindow()) : nullptr;
    if (!form)
        return;
    const QDateTime server = DataHoraServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        form->show();
        return;
    }
    // Both clocks at whole seconds, as the server gives its own.
    const qint64 apart = qAbs(server.secsTo(local));
    // The limit is 10800 seconds: exactly three hours still opens the form, one second more shows
    // the warning.
    if (apart > 3 * 3600) {
        ui::showWarning(QCoreApplication::translate(
            "module", "Data/hora do servidor é muito diferente do computador local."));
    } else {
        ui::runModal(form);
    }
    delete form;
}

void LibExit() {
    if (!theApp)
        return;
    if (loadHooks().releaseLookups)
        loadHooks().releaseLookups();
    ui::setErrorHandler({});
    // The global is cleared before the delete, so code running during destruction finds null and
    // not a dying dialog.
    TF_Erro *erro = F_Erro;
    F_Erro = nullptr;
    delete erro;
    TDataModule_Library *dm = DataModule_Library;
    DataModule_Library = nullptr;
    delete dm;
    ModuleApp *app = theApp;
    theApp = nullptr;
    delete app;
}

} // namespace module
