// The four lookup dialogs the module creates at load and keeps for its life.
#pragma once

class QWidget;

namespace framework {

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

// Null before the module loads and after it is released.
extern TF_PesquisaGlobal *F_PesquisaGlobal;
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;

// Creates the four, owned by owner: F_PesquisaGlobal, F_PesquisaGlobal2,
// F_PesquisaGlobal5, F_PesquisaGlobal5Report.
void createLookupDialogs(QWidget *owner);
// Frees them in the same order, each global set to null first.
void releaseLookupDialogs();

} // namespace framework
