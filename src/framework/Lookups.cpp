/*
 * Holds the global pointers to the four lookup dialogs, which one call creates under a common
 * owner and another frees.
 */
#include "Lookups.h"

#include "PesquisaGlobal.h"
#include "PesquisaGlobal2.h"
#include "PesquisaGlobal5Report.h"

namespace framework {

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

void createLookupDialogs(QWidget *owner) {
    F_PesquisaGlobal = new TF_PesquisaGlobal(owner);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2(owner);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(owner);
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report(owner);
}

namespace {
template <class T> void release(T *&global) {
    // The global is cleared before the delete, so code run by the destructor finds null, not a
    // half-destroyed form. Deleting null does nothing.
    T *form = global;
    global = nullptr;
    delete form;
}
} // namespace

void releaseLookupDialogs() {
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
}

} // namespace framework
