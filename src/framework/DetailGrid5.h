// Detail form base, second variant: the same job as TF_DetailGrid2 with a
// fixed border, the messages IDS_0 and IDS_1 in the current language, a
// deletion that can skip its question, sorting of a grid by a title click,
// and the focused control's exit check run by the buttons and the close
// rather than by Grava.
#pragma once

#include "DetailForm.h"

namespace dataui {
class GridColumn;
}

namespace framework {

class TF_DetailGrid5 : public DetailForm {
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *owner = nullptr);

    void NovoRegistro(data::Query &MTable);
    void AlteraRegistro(data::Query &MTable);
    // Asks IDS_0 when Pergunta is set and takes the answer as Retorno; deletes
    // only when Retorno is 6 (Yes).
    void ExcluiRegistro(data::Query &MTable, bool Pergunta = true, int Retorno = 0);
    void ConsultaRegistro(data::Query &MTable);

    void Novo();
    void Grava();
    // Runs the exit check of whatever control has the focus, once.
    void ExecutaOnExit();
    // Sorts the column's query by that column (for a grid's title click):
    // whatever follows the last "/* Clausula ORDER BY */" line is replaced.
    void CliqueTitulo(dataui::GridColumn *Column);

    // "Deseja excluir registro?" and "Dados alterados. Deseja gravar o
    // registro?" in the current language.
    static QString IDS_0();
    static QString IDS_1();

    // Handlers.  FormCreate runs once the derived form is built (at its
    // first show): FirstTabField, unless the derived form set it, becomes
    // the form's active control (the one it gave the focus, else the first
    // that Tab reaches).
    void FormCreate();
    void FormShow(QObject *sender) override;
    bool FormClose() override;
    void B_NovoClick() override;
    void B_GravaClick() override;

protected:
    void showEvent(QShowEvent *event) override;
    void retranslate() override;

private:
    bool created_ = false;
};

} // namespace framework
