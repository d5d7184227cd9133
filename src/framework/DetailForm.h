// What the two detail form bases share: the screen (tool bar, context menus),
// the state (the edited query, the first field, the rights, the commit hook),
// the read-only lock-down with its table of saved controls, and the steps of
// saving and deleting inside a transaction.
//
// A detail form edits the current record of a query that belongs to its
// caller (cached updates on, with an update object).  Its data-aware controls
// are bound to the caller's data source; the form only shows itself modally,
// saves or cancels, and leaves the query in browse state when it closes.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace data {
class Conflict;
class Query;
} // namespace data
namespace ui {
class ContextMenu;
class KeyPreview;
class MenuItem;
class SpeedButton;
class ToolBarStrip;
} // namespace ui
class QKeyEvent;
class QVBoxLayout;

namespace framework {

// A notify-event handler: receives the object that caused the event.
using NotifyEvent = std::function<void(QObject *sender)>;

// One control the lock-down changed, with what it had before.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass; // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
    NotifyEvent OnShow; // entry 0 only: the form's show handler
    NotifyEvent OnEnter, OnExit;
    std::function<void(QKeyEvent *)> OnKeyDown;
};

class DetailForm : public QWidget {
    Q_OBJECT
public:
    ~DetailForm() override;

    // ---- state ------------------------------------------------------------
    // The caller's query being edited; set by every mode operation.
    data::Query *MainTable = nullptr;
    // Receives the focus when the form is shown.
    QPointer<QWidget> FirstTabField;
    // The user's rights (true: may not), re-read by NovoRegistro and AlteraRegistro.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Called inside the transaction after the changes were applied and before
    // the commit; true after a deletion, false after a save.
    std::function<void(bool deleted)> OnCommit;
    // The form's show handler (runs FormShow); the lock-down detaches it.
    NotifyEvent OnShow;

    // ---- screen -----------------------------------------------------------
    ui::ToolBarStrip *Panel_ToolBar;
    ui::SpeedButton *B_Novo;
    ui::SpeedButton *B_Grava;
    ui::SpeedButton *B_Sair;
    ui::ContextMenu *PopupMenu1;
    ui::MenuItem *Novo1;
    ui::MenuItem *Grava1;
    ui::MenuItem *Sair1;
    // Template menu for grids: usePopupMenu2() puts it on a grid of the
    // derived form; the items have no action until the form connects them.
    ui::ContextMenu *PopupMenu2;
    ui::MenuItem *Adiciona1;
    ui::MenuItem *Modifica1;
    ui::MenuItem *Exclui1;

    // ---- record operations shared by both bases ----------------------------
    // Puts MainTable into edit state.
    void Altera();
    // Discards every cached change of MainTable (and a pending edit).
    void Cancela();

    // Makes PopupMenu2 the context menu of grid: right click shows it, and
    // while the focus is in the grid its shortcuts work and win over the
    // form's (Insert then adds a row instead of starting a new record).  A
    // form's own menus for its lists and groups are ui::LocalMenu.
    void usePopupMenu2(QWidget *grid);

    // The fields that name a record below the delete question (code and
    // description: "1806.20.00 – Chocolate ..."); none: the question alone.
    void setRecordCaption(const QStringList &fieldNames) { captionFields_ = fieldNames; }
    // The delete question followed by the caption of table's current record.
    QString deleteQuestion(const QString &question, const data::Query &table) const;
    // What the user reads when a write waited the engine's whole lock
    // timeout for another session.
    static QString recordInUseText();

    // Number of entries of the saved-controls table in use (entry 0 included).
    int savedObjectsCount() const { return SavedObjectsCount; }
    const TSavedObject &savedObject(int i) const { return SavedObjects.at(std::size_t(i)); }

    // ---- handlers -----------------------------------------------------------
    // A derived form that has its own handler runs the base's from it.
    virtual void FormShow(QObject *sender) = 0;
    virtual void FormActivate();
    // Decides whether the form may close (false keeps it open).
    virtual bool FormClose() = 0;
    // Enter: as Tab outside grids and multi-line boxes; in a grid the next
    // column (from the last back to the first).  True when the key is used.
    virtual bool FormKeyPress(QWidget *focused, QKeyEvent *event);
    virtual void B_NovoClick() = 0;
    virtual void B_GravaClick() = 0;
    virtual void B_SairClick();
    void Novo1Click();
    void Grava1Click();
    void Sair1Click();

protected:
    explicit DetailForm(QWidget *owner, const char *objectName);

    // Puts the form's body below the tool bar.
    void setBody(QWidget *body);
    // The same for a body laid out in Designer: the form takes the body's
    // designed size plus the tool bar's height.
    void setDesignedBody(QWidget *body);
    QVBoxLayout *formLayout() const { return layout_; }

    // Reads NO_Insert, NO_Update and NO_Delete from the session.
    void readRights();
    // Undoes the last lock-down: the show handler and every saved control get
    // their state back; the table is emptied.
    void restoreSavedObjects();
    // Empties the table without restoring anything.
    void forgetSavedObjects() { SavedObjectsCount = 0; }
    // Puts back the show handler a lock-down detached (entry 0 of the table).
    void restoreShowHandler();
    // Shows the form modally; afterwards a pending edit or insert of
    // MainTable is cancelled.
    void runEditing();
    // Shows the form modally and nothing more.
    void runModalForm();
    // The mode operations both bases share.  A new record: rights read, the
    // last lock-down undone, novo run, the form shown (tableFirst: MainTable
    // is set before the rights are read).
    void runNew(data::Query &MTable, bool tableFirst, const std::function<void()> &novo);
    // A change: rights read, the show handler back, the lock-down armed
    // without update rights, edit state, the form shown.
    void runChange(data::Query &MTable);
    // A consultation: the save and new commands disabled while the form is
    // shown; afterwards enabled again, or (keepStates) given the states the
    // menu items had before.
    void runConsult(data::Query &MTable, bool keepStates);
    // B_Novo: grava, then novo, then the show handler again with B_Novo as sender.
    void runNewAfterSave(const std::function<void()> &grava, const std::function<void()> &novo);
    // A new record or a change starts: refusals of earlier exit checks are
    // forgotten.
    void startRecord();
    // The save, inside a data::TransactionGuard: post, apply,
    // OnCommit(false), commit the transaction it started (a caller's stays
    // open); on an error roll back its own, put the record back into edit
    // state and rethrow.
    void saveRecord();
    // The delete, the same way: delete, apply, OnCommit(true), commit; on an
    // error roll back its own transaction, discard every cached change and
    // rethrow.
    void deleteRecord();
    // Rethrows the current exception; the engine's error of a lock that
    // another session held for the whole lock timeout becomes
    // recordInUseText().  Only inside a catch block.
    [[noreturn]] static void rethrowForUser();
    // Tells the user that another session changed or deleted table's current
    // record (naming the fields that differ) and offers to read it again;
    // true when it was read again (the user's change dropped; a deleted
    // record leaves the dataset).  Otherwise the record stays in edit state
    // with the user's values.
    bool resolveConflict(const data::Conflict &conflict, data::Query &table);
    // The caption the user sees for a field of table on this form (its
    // label, check box or grid column title), else the field's name.
    QString fieldCaption(const data::Query &table, const QString &fieldName) const;
    // The close question, asked when the record has unsaved changes: Yes
    // saves through save, No discards, Cancel keeps the form (false).
    bool askToSave(const QString &question, const std::function<void()> &save);
    // Runs the exit handler of the focused control once (refusal: data::Abort).
    // eligible decides which focused controls take part.
    void runExitOnce(const std::function<bool(QWidget *)> &eligible);
    static bool canTakeFocus(const QWidget *w);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    virtual void retranslate();

    bool SaveObjectsNow = false;

private:
    void lockDown();
    // Writes what the user typed into the data-aware controls bound to
    // MainTable, as posting a record does.
    void writePendingEdits();

    QStringList captionFields_;
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0;
    QVBoxLayout *layout_;
    ui::KeyPreview *keyPreview_;
};

} // namespace framework
