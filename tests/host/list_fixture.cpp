// A stand-in module whose list form designates its grid, for the scripted
// runs of the list's print command (the classification list hides it).
#include "ListFixture.h"

#include <module/Module.h>

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
QWidget *createList(QWidget *owner) {
    return new listfixture::TestList(true, 0, owner);
}
} // namespace

MODULE_EXPORT void DBSync(void *, void *handle) {
    module::setListFormFactory(&createList);
    module::DBSync(handle);
}

MODULE_EXPORT void Ex_F_Classificacao_Fiscal(void *, unsigned char modal) {
    module::setListFormFactory(&createList);
    module::ExFClassificacaoFiscal(modal != 0);
}

MODULE_EXPORT void LibExit() {
    module::LibExit();
}
