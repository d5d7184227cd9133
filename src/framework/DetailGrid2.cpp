/*
 * Gives the shared detail form its concrete behaviour: button order, hints, save and close
 * handling, and the four mode operations a caller uses. New, change and consult runs go through
 * the base's run methods, while a deletion asks its question and works without showing the form.
 * Saving always passes through Grava(), which runs the focused edit's exit check before the
 * transaction starts.
 */
#include "DetailGrid2.h"

#include <data/Query.h>
#include <dataui/DataControls.h>
#include <ui/FormChrome.h>
#include <ui/Prompts.h>

namespace framework {

TF_DetailGrid2::TF_DetailGrid2(QWidget *owner)
    : DetailForm(owner, "F_DetailGrid2") {
    Panel_ToolBar->addWidget(B_Novo);
    Panel_ToolBar->addWidget(B_Grava);
    Panel_ToolBar->addWidget(B_Sair);
    // The base leaves this item without a shortcut.
    Modifica1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    FormCreate();
    // The qualified call names the version that runs here anyway: overrides of a further derived
    // class are not active during this constructor.
    TF_DetailGrid2::retranslate();
}

void TF_DetailGrid2::retranslate() {
    DetailForm::retranslate();
    B_Novo->setHint(tr("Grava e insere um novo registro"));
    B_Grava->setHint(tr("Grava e fecha a tela"));
    B_Sair->setHint(tr("Fechar a tela"));
}

void TF_DetailGrid2::FormCreate() {
    OnCommit = [](bool) {};
    forgetSavedObjects();
}

// ---- mode operations ------------------------------------------------------------

void TF_DetailGrid2::NovoRegistro(data::Query &MTable) {
    runNew(MTable, false, [this] { Novo(); });
}

void TF_DetailGrid2::AlteraRegistro(data::Query &MTable) {
    runChange(MTable);
}

void TF_DetailGrid2::ExcluiRegistro(data::Query &MTable) {
    // Asked before MainTable changes, so a No leaves the form's state untouched.
    if (!ui::askYesNo(deleteQuestion(tr("Deseja excluir registro?"), MTable)))
        return;
    MainTable = &MTable;
    deleteRecord();
}

void TF_DetailGrid2::ConsultaRegistro(data::Query &MTable) {
    runConsult(MTable, false);
}

// ---- record operations ------------------------------------------------------------

void TF_DetailGrid2::Novo() {
    if (MainTable)
        MainTable->append();
}

void TF_DetailGrid2::Grava() {
    // Must come first: its exception on a refusal keeps saveRecord() from running.
    ExecutaOnExit();
    saveRecord();
}

void TF_DetailGrid2::ExecutaOnExit() {
    runExitOnce([](QWidget *w) { return qobject_cast<dataui::DBEdit *>(w) != nullptr; });
}

// ---- handlers ---------------------------------------------------------------------

void TF_DetailGrid2::FormShow(QObject *) {
    // Also runs after B_Novo has saved and started a new record, bringing the focus back to the
    // first field. Errors are dropped because failing to set the focus must not stop the form from
    // showing.
    try {
        if (FirstTabField && FirstTabField->isEnabled() && canTakeFocus(FirstTabField))
            FirstTabField->setFocus(Qt::OtherFocusReason);
    } catch (...) {
    }
}

bool TF_DetailGrid2::FormClose() {
    return askToSave(tr("Dados alterados. Deseja gravar o registro?"), [this] { Grava(); });
}

void TF_DetailGrid2::B_NovoClick() {
    runNewAfterSave([this] { Grava(); }, [this] { Novo(); });
}

void TF_DetailGrid2::B_GravaClick() {
    // Grava() throws on failure, so the form closes only after a completed save.
    Grava();
    close();
}

} // namespace framework
