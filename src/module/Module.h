// The module's life: its application object, the long-lived globals and the
// three entry points the host calls.
#pragma once

#include <QPointer>
#include <QWidget>

namespace module {

class TF_Erro;
class TDataModule_Library;

// The module's own application object: it owns everything the module creates
// at load and every list form; LibExit frees it.
class ModuleApp : public QObject {
    Q_OBJECT
public:
    ModuleApp();
    ~ModuleApp() override;
    // The hidden main window: parent (owner) of the module's windows.
    QWidget *mainWindow();

private:
    QPointer<QWidget> mainWindow_;
};

// Null before load and after LibExit.
ModuleApp *application();

// Runs the load block once (the globals in their order, the date format).
void load();

// Long-lived globals, reachable from every form.
extern TF_Erro *F_Erro;
extern TDataModule_Library *DataModule_Library;

// The short date format of every date the module shows, parses or prints.
inline const QString ShortDateFormat = QStringLiteral("dd/MM/yyyy");

// Hooks for the parts of the module that create more globals at load
// (lookup dialogs) and release them at exit, in the load order.
struct LoadHooks {
    void (*createLookups)(QWidget *owner) = nullptr;
    void (*releaseLookups)() = nullptr;
};
LoadHooks &loadHooks();

// The entry points (also exported as C functions).
void DBSync(void *handle);
void ExFClassificacaoFiscal(bool modal);
void LibExit();

// The list form that ExFClassificacaoFiscal creates (set by the classification
// register at start-up).
using ListFormFactory = QWidget *(*)(QWidget *owner);
void setListFormFactory(ListFormFactory factory);

} // namespace module
