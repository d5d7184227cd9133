// Detail form base: edits the current record of its caller's query in a
// modal run and saves it in a transaction.  Messages are always Portuguese;
// Novo and Grava can be overridden; Grava runs the focused edit box's exit
// check itself.
//
//   class TF_MeuDetalhe : public framework::TF_DetailGrid2 {
//       // constructor: build the controls, bound to the caller's data source,
//       // and put them below the tool bar with setBody()
//       void FormShow(QObject *sender) override {
//           FirstTabField = dbEdtCodigo;
//           TF_DetailGrid2::FormShow(sender);
//       }
//   };
//   detalhe->NovoRegistro(*Q_Lista);  // returns when the form has closed
#pragma once

#include "DetailForm.h"

namespace framework {

class TF_DetailGrid2 : public DetailForm {
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget *owner = nullptr);

    // Mode operations: each returns when the modal form has closed (the
    // query is then in browse state).
    void NovoRegistro(data::Query &MTable);
    void AlteraRegistro(data::Query &MTable);
    void ExcluiRegistro(data::Query &MTable);
    void ConsultaRegistro(data::Query &MTable);

    // Record operations.
    virtual void Novo();
    virtual void Grava();
    // Runs the exit check of the focused data-aware edit box once (a refusal
    // throws data::Abort and leaves the focus in the box).
    void ExecutaOnExit();

    // Handlers.
    void FormCreate();
    void FormShow(QObject *sender) override;
    bool FormClose() override;
    void B_NovoClick() override;
    void B_GravaClick() override;

protected:
    void retranslate() override;
};

} // namespace framework
