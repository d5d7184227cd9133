/*
 * Supplies the button, close and sorting behaviour of a detail form and leaves the modal runs, the
 * saving and the deletion itself to DetailForm. The mode operations take the caller's query; the
 * record operations then work on MainTable. Both buttons run the exit check ahead of Grava, so a
 * check that throws stops the save. The first show settles the fixed size and the first field
 * before the base handles the event.
 */
#include "DetailGrid5.h"

#include <data/Query.h>
#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Prompts.h>

#include <QShowEvent>

namespace framework {

TF_DetailGrid5::TF_DetailGrid5(QWidget *owner)
    : DetailForm(owner, "F_DetailGrid5") {
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    Panel_ToolBar->addSeparator(QStringLiteral("Template_Separator1"), 5);
    Panel_ToolBar->addWidget(B_Novo);
    Panel_ToolBar->addWidget(B_Grava);
    Panel_ToolBar->addDivider(QStringLiteral("Template_Separator2"), 8);
    Panel_ToolBar->addWidget(B_Sair);
    Modifica1->setShortcut(QKeySequence(Qt::Key_Return));
    // FormCreate runs when the derived form is built, at its first show.
    TF_DetailGrid5::retranslate();
}

QString TF_DetailGrid5::IDS_0() {
    return tr("Deseja excluir registro?", "IDS_0");
}
QString TF_DetailGrid5::IDS_1() {
    return tr("Dados alterados. Deseja gravar o registro?", "IDS_1");
}

void TF_DetailGrid5::retranslate() {
    DetailForm::retranslate();
    B_Novo->setHint(tr("Gravar e inserir um registro"));
    B_Grava->setHint(tr("Gravar e fechar a tela"));
    B_Sair->setHint(tr("Fechar a janela"));
}

void TF_DetailGrid5::FormCreate() {
    if (FirstTabField)
        return; // the derived form chose it
    // The form's active control: the one the derived form gave the focus,
    // else the first that Tab reaches.
    QWidget *active = focusWidget();
    // The focus chain is a ring, so coming back to the form ends the search. isVisibleTo(this)
    // judges only hiding below the form, and a control with a focus proxy is passed over because
    // the focus would land elsewhere.
    for (QWidget *w = nextInFocusChain(); !active && w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(this) && !w->focusProxy() && !w->isWindow())
            active = w;
    }
    FirstTabField = active;
}

void TF_DetailGrid5::showEvent(QShowEvent *event) {
    // A fixed border: the size the derived form gave it.
    if (!event->spontaneous()) {
        setFixedSize(size());
        if (!created_) {
            created_ = true;
            FormCreate();
        }
    }
    DetailForm::showEvent(event);
}

// ---- mode operations ------------------------------------------------------------

void TF_DetailGrid5::NovoRegistro(data::Query &MTable) {
    runNew(MTable, true, [this] { Novo(); });
}

void TF_DetailGrid5::AlteraRegistro(data::Query &MTable) {
    runChange(MTable);
}

void TF_DetailGrid5::ExcluiRegistro(data::Query &MTable, bool Pergunta, int Retorno) {
    // With Pergunta false the caller's Retorno decides: (query, false) keeps the default 0 and
    // deletes nothing, while (query, false, 6) deletes without a question.
    if (Pergunta)
        Retorno = ui::askYesNo(deleteQuestion(IDS_0(), MTable)) ? ui::mrYes : ui::mrNo;
    if (Retorno != ui::mrYes)
        return;
    // deleteRecord takes no argument, so the query must be set here first.
    MainTable = &MTable;
    deleteRecord();
}

void TF_DetailGrid5::ConsultaRegistro(data::Query &MTable) {
    runConsult(MTable, true);
}

// ---- record operations ------------------------------------------------------------

void TF_DetailGrid5::Novo() {
    if (MainTable)
        MainTable->append();
}

void TF_DetailGrid5::Grava() {
    saveRecord();
}

void TF_DetailGrid5::ExecutaOnExit() {
    runExitOnce({});
}

void TF_DetailGrid5::CliqueTitulo(dataui::GridColumn *Column) {
    if (!Column)
        return;
    ui::WaitCursor wait;
    data::Query *query = Column->dataSet();
    if (!query)
        return;
    const QString marker = QStringLiteral("/* Clausula ORDER BY */");
    QStringList lines = query->sql();
    qsizetype at = -1;
    for (qsizetype i = lines.size(); i-- > 0;) {
        if (lines[i].contains(marker)) {
            at = i;
            break;
        }
    }
    if (at > 0)
        lines.erase(lines.begin() + at, lines.end());
    else
        lines << QStringLiteral("/* Clausula WHERE */");
    // A quote inside a quoted SQL name is written twice: A"B becomes "A""B".
    QString name = Column->fieldName();
    name.replace(u'"', QLatin1String("\"\""));
    lines << marker << QStringLiteral("ORDER BY \"") + name + u'"';
    query->setSql(lines);
    query->open();
}

// ---- handlers ---------------------------------------------------------------------

void TF_DetailGrid5::FormShow(QObject *) {
    if (FirstTabField && canTakeFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

bool TF_DetailGrid5::FormClose() {
    // With no query or no right to update there is nothing to save, so the form closes without a
    // question.
    if (!MainTable || NO_Update)
        return true;
    // Runs before the question; an exception from the check leaves here, and neither the question
    // nor the save follows.
    if (MainTable->isEditing())
        ExecutaOnExit();
    return askToSave(IDS_1(), [this] { Grava(); });
}

void TF_DetailGrid5::B_NovoClick() {
    runNewAfterSave(
        [this] {
            ExecutaOnExit();
            Grava();
        },
        [this] { Novo(); });
}

void TF_DetailGrid5::B_GravaClick() {
    // The order matters: an exception from the check or from Grava skips close(), so the form
    // stays open with the record.
    ExecutaOnExit();
    Grava();
    close();
}

} // namespace framework
