// Main window of the ERP host stand-in: shows the session (company, user,
// database) and opens the fiscal classification module through its three
// exported functions.
#pragma once

#include <QLibrary>
#include <QMainWindow>

class QAction;
class QLabel;

namespace sql {
class Session;
}

// The module's exports, as the host calls them.
extern "C" {
typedef void (*DBSyncProc)(void *application, void *databaseHandle);
typedef void (*ExFClassificacaoFiscalProc)(void *application, unsigned char modal);
typedef void (*LibExitProc)();
}

struct HostOptions {
    QString databaseFile;
    QString login;
    int company = 1;
    int language = 1;
    bool modal = true;
    QString modulePath;
};

class HostWindow : public QMainWindow {
    Q_OBJECT

public:
    HostWindow(sql::Session &session, const HostOptions &options);
    ~HostWindow() override;

    // Loads the module and hands it the session (DBSync); false when the
    // module is not there or not usable (the window then says why).
    bool loadModule();
    // Opens the classification list (Ex_F_Classificacao_Fiscal).
    void openClassificationList();
    // LibExit and unload; safe to call more than once.
    void unloadModule();
    bool moduleLoaded() const { return exFClassificacaoFiscal_ != nullptr; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildPanel();
    void setModuleStatus(const QString &text, bool ok);

    sql::Session &session_;
    HostOptions options_;
    QLibrary library_;
    DBSyncProc dbSync_ = nullptr;
    ExFClassificacaoFiscalProc exFClassificacaoFiscal_ = nullptr;
    LibExitProc libExit_ = nullptr;
    QAction *openListAction_ = nullptr;
    QLabel *moduleLabel_ = nullptr;
};
