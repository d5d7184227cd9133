// The three functions the host calls.  Nothing else of the module is visible
// outside it; an error that escapes goes back to the host as an exception.
#include "ClassificacaoFiscal.h"

#include <framework/Lookups.h>
#include <framework/ProcessarContabilizacaoInconsistencia.h>
#include <module/ErrorDialog.h>
#include <module/Module.h>

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
QWidget *createList(QWidget *owner) {
    return new classification::TF_Classificacao_Fiscal(owner);
}
void wire() {
    module::setListFormFactory(&createList);
    module::loadHooks().createLookups = &framework::createLookupDialogs;
    module::loadHooks().releaseLookups = &framework::releaseLookupDialogs;
    module::TF_Erro::showInconsistencies = &framework::mostraInconsistenciasContabeis;
}
} // namespace

MODULE_EXPORT void DBSync(void * /*unused*/, void *handle) {
    wire();
    module::DBSync(handle);
}

MODULE_EXPORT void Ex_F_Classificacao_Fiscal(void * /*unused*/, unsigned char modal) {
    wire();
    module::ExFClassificacaoFiscal(modal != 0);
}

MODULE_EXPORT void LibExit() {
    module::LibExit();
}
