/*
 * Runs a modal window that edits or shows the current record of a query owned by its caller, and
 * saves or deletes that record. A mode operation (runNew, runChange, runConsult) sets MainTable,
 * prepares the form and waits in ui::runModal until the window closes. Saving and deleting work
 * inside a data::TransactionGuard and leave by exception on failure, so steps a caller placed
 * after them do not run. SavedObjects and its separate count hold the control states from before a
 * lock-down, which runChange arms through SaveObjectsNow and FormActivate carries out.
 */
#include "DetailForm.h"

#include "UserRights.h"

#include <module/SharedRoutines.h>

#include <data/Database.h>
#include <data/Query.h>
#include <data/Transaction.h>
#include <dataui/DataControls.h>
#include <dataui/Grid.h>
#include <ui/ExitChecks.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/KeyHandling.h>
#include <ui/LocalMenu.h>
#include <ui/Prompts.h>

#include <Engine.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

namespace framework {

namespace {

// CustomizeWindowHint switches off Qt's default title bar set, so the window gets just the parts
// named here; there is no maximize button.
constexpr Qt::WindowFlags detailWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// Rolls back the guard's own transaction without letting a second error
// hide the first one.
void rollbackQuietly(data::TransactionGuard &transaction) {
    try {
        transaction.rollback();
    } catch (...) {
    }
}

// The objects a form owns, in creation order: its children and theirs, but
// not what belongs to another window it owns (a sub-editor); a context
// menu's items are the form's.
void collectOwned(const QObject *parent, QList<QObject *> &out) {
    // A child goes into the list before the window test, so a sub-editor itself is listed but its
    // contents are not. A QMenu is a window too and needs the exception, or its items would be
    // missed by lockDown().
    for (QObject *child : parent->children()) {
        out << child;
        if (child->isWidgetType()) {
            auto *w = static_cast<QWidget *>(child);
            if (w->isWindow() && !qobject_cast<QMenu *>(w))
                continue;
        }
        collectOwned(child, out);
    }
}

// Gives the transaction guard a reference, so a query without a database ends in a readable error
// instead of a null dereference.
data::Database &databaseOf(data::Query &query) {
    data::Database *db = query.database();
    if (!db)
        throw data::Error(
            QStringLiteral("A consulta '%1' não tem banco de dados").arg(query.objectName()));
    return *db;
}

} // namespace

// Builds what the bases share but puts no button on the tool bar and sets no captions; the derived
// constructor does both. The buttons are created before PopupMenu1 because its items take them as
// arguments.
DetailForm::DetailForm(QWidget *owner, const char *objectName)
    : QWidget(owner, detailWindowFlags) {
    setObjectName(QString::fromLatin1(objectName));
    setFont(ui::formFont());

    Panel_ToolBar = new ui::ToolBarStrip(this);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(Panel_ToolBar);

    // The buttons are added by each base, in its own order with its own gaps.
    B_Novo = new ui::SpeedButton(Panel_ToolBar->toolBar());
    B_Novo->setObjectName(QStringLiteral("B_Novo"));
    B_Grava = new ui::SpeedButton(Panel_ToolBar->toolBar());
    B_Grava->setObjectName(QStringLiteral("B_Grava"));
    B_Sair = new ui::SpeedButton(Panel_ToolBar->toolBar());
    B_Sair->setObjectName(QStringLiteral("B_Sair"));

    PopupMenu1 = new ui::ContextMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QString(), QKeySequence(Qt::Key_Insert),
                                B_Novo);
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QString(),
                                 QKeySequence(Qt::CTRL | Qt::Key_S), B_Grava);
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QString(), QKeySequence(Qt::Key_Escape),
                                B_Sair);

    // The template menu lives on a hidden holder until a grid takes it.
    auto *popupMenu2Holder = new QWidget(this);
    popupMenu2Holder->setObjectName(QStringLiteral("PopupMenu2Holder"));
    popupMenu2Holder->hide();
    PopupMenu2 = new ui::ContextMenu(popupMenu2Holder, QStringLiteral("PopupMenu2"));
    Adiciona1 =
        PopupMenu2->addItem(QStringLiteral("Adiciona1"), QString(), QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addItem(QStringLiteral("Modifica1"), QString(), QKeySequence());
    Exclui1 = PopupMenu2->addItem(QStringLiteral("Exclui1"), QString(),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));

    keyPreview_ = new ui::KeyPreview(this);
    // FormKeyPress is virtual and looked up when a key arrives, so a derived form's override is
    // the one that runs.
    keyPreview_->setKeyHandler(
        [this](QWidget *focused, QKeyEvent *event) { return FormKeyPress(focused, event); });

    connect(B_Novo, &QToolButton::clicked, this, ui::guardedSlot(this, [this] { B_NovoClick(); }));
    connect(B_Grava, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_GravaClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, ui::guardedSlot(this, [this] { B_SairClick(); }));

    // FormShow is pure virtual here, but the lambda calls it only when the form is shown, after
    // the derived object is complete. Keeping it in a variable lets lockDown() detach it.
    OnShow = [this](QObject *sender) { FormShow(sender); };
    OnCommit = [](bool) {};
}

// The child controls still exist at this point; QWidget's destructor deletes them afterwards.
DetailForm::~DetailForm() {
    ui::dropExitChecks(this);
}

// Runs again at each language change. A derived constructor has to call its own version once,
// because a virtual call from the base constructor would not reach an override.
void DetailForm::retranslate() {
    B_Novo->setText(tr("&Novo"));
    B_Grava->setText(tr("&Grava"));
    B_Sair->setText(tr("&Sair"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

// ActivationChange arrives both when the window gains and when it loses activation;
// isActiveWindow() keeps the gain. The event goes on to QWidget in every case.
void DetailForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    else if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::guarded(this, [this] { FormActivate(); });
    QWidget::changeEvent(event);
}

void DetailForm::setBody(QWidget *body) {
    layout_->addWidget(body, 1);
}

void DetailForm::setDesignedBody(QWidget *body) {
    constexpr int toolBarHeight = 37;
    setBody(body);
    // A body designed at 600 x 400 gives a form of 600 x 437.
    resize(body->size().width(), body->size().height() + toolBarHeight);
}

void DetailForm::usePopupMenu2(QWidget *grid) {
    ui::giveMenuKeys(grid, PopupMenu2);
}

// ---- showing, activation, closing, keys --------------------------------------

void DetailForm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimized window. The
    // show handler must not run again then, since it may move the focus.
    if (event->spontaneous())
        return;
    // The show handler goes first: a lock-down sets OnShow to null, so the other order would skip
    // it.
    ui::guarded(this, [this] {
        if (OnShow)
            OnShow(this);
    });
    // A modal form is activated as soon as it shows; a lock-down armed for
    // this run must not wait for the window system.
    ui::guarded(this, [this] { FormActivate(); });
}

// Works once per arming. showEvent() and changeEvent() may both call it for one run; the cleared
// flag makes the second call do nothing.
void DetailForm::FormActivate() {
    if (!SaveObjectsNow)
        return;
    lockDown();
    SaveObjectsNow = false;
}

void DetailForm::closeEvent(QCloseEvent *event) {
    // Starts as false, so a FormClose() that ends in an exception, for example after a failed
    // save, does not count as permission to close.
    bool mayClose = false;
    ui::guarded(this, [&] { mayClose = FormClose(); });
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

bool DetailForm::FormKeyPress(QWidget *focused, QKeyEvent *event) {
    if (!ui::isEnterKey(event))
        return false;
    // Accepts grids of derived classes too, unlike lockDown(). With no focused control the cast
    // gives null and the key is left unused.
    if (auto *grid = qobject_cast<dataui::Grid *>(focused)) {
        grid->moveToNextColumn();
        return true;
    }
    // Outside grids the key preview moves on as with Tab; multi-line boxes
    // and a grid's cell editor keep the key.
    return false;
}

// Goes through closeEvent(), so FormClose() can still ask about unsaved changes and keep the
// window open.
void DetailForm::B_SairClick() {
    close();
}
// click() does nothing on a disabled button, so the menu command obeys the button's state as well
// as its own.
void DetailForm::Novo1Click() {
    B_Novo->click();
}
void DetailForm::Grava1Click() {
    B_Grava->click();
}
void DetailForm::Sair1Click() {
    B_Sair->click();
}

// ---- rights and the lock-down ---------------------------------------------------

void DetailForm::readRights() {
    const UserRights rights = readUserRights();
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
}

// Records the state of buttons, menu items and grids, then disables them or makes them read-only.
// B_Sair and Sair1 are left out so that the user can still leave the form.
void DetailForm::lockDown() {
    // A lock-down that was never undone is undone first, so the table always
    // holds the states the controls had before any lock-down.
    restoreSavedObjects();
    // Clearing must follow the restore, which reads these entries. Entry 0 is then the form itself
    // with its show handler; the controls start at entry 1.
    SavedObjects.clear();
    TSavedObject form;
    form.SavedObject = this;
    form.OnShow = OnShow;
    SavedObjects.push_back(form);
    OnShow = nullptr;
    SavedObjectsCount = 1;

    // SavedClass is what restoreSavedObjects() uses to choose its cast, so the name given here
    // must match the object's real class. The flag that does not apply to a class is passed as
    // false.
    const auto record = [this](QObject *o, const char *className, bool enabled, bool readOnly) {
        TSavedObject s;
        s.SavedObject = o;
        s.SavedClass = QString::fromLatin1(className);
        s.Enabled = enabled;
        s.ReadOnly = readOnly;
        SavedObjects.push_back(s);
        ++SavedObjectsCount;
    };
    // Exactly these classes: a control of a derived class is left alone.
    QList<QObject *> owned;
    collectOwned(this, owned);
    for (QObject *o : owned) {
        // Comparing meta-object addresses tests for the exact class, which also justifies the
        // static_casts below.
        const QMetaObject *type = o->metaObject();
        if (type == &ui::SpeedButton::staticMetaObject) {
            if (o == B_Sair)
                continue;
            auto *button = static_cast<ui::SpeedButton *>(o);
            record(o, "TSpeedButton", button->isEnabled(), false);
            button->setEnabled(false);
        } else if (type == &ui::MenuItem::staticMetaObject) {
            if (o == Sair1)
                continue;
            auto *item = static_cast<ui::MenuItem *>(o);
            record(o, "TMenuItem", item->isEnabled(), false);
            item->setEnabled(false);
        } else if (type == &dataui::Grid::staticMetaObject) {
            auto *grid = static_cast<dataui::Grid *>(o);
            record(o, "TDBGrid", false, grid->isReadOnly());
            grid->setReadOnly(true);
        }
    }
}

void DetailForm::restoreSavedObjects() {
    // Goes by SavedObjectsCount and not by the vector's size, so after forgetSavedObjects() or an
    // earlier restore nothing is touched.
    for (int i = 0; i < SavedObjectsCount; ++i) {
        const TSavedObject &s = SavedObjects[std::size_t(i)];
        if (i == 0) {
            OnShow = s.OnShow;
            continue;
        }
        // The QPointer is null when the control was destroyed after the lock-down.
        if (!s.SavedObject)
            continue;
        if (s.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<ui::SpeedButton *>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TMenuItem"))
            static_cast<ui::MenuItem *>(s.SavedObject.data())->setEnabled(s.Enabled);
        else if (s.SavedClass == QLatin1String("TDBGrid"))
            static_cast<dataui::Grid *>(s.SavedObject.data())->setReadOnly(s.ReadOnly);
    }
    // The vector keeps its entries; restoreShowHandler() can still find the handler in entry 0.
    SavedObjectsCount = 0;
}

// Looks at the vector and not at the count, so it also works after the count was reset. A handler
// that is already set is kept.
void DetailForm::restoreShowHandler() {
    if (!OnShow && !SavedObjects.empty() && SavedObjects.front().OnShow)
        OnShow = SavedObjects.front().OnShow;
}

// ---- modal runs ---------------------------------------------------------------------

void DetailForm::runModalForm() {
    ui::centreOnScreen(this);
    ui::runModal(this);
}

// An unchanged record is still in the edit state Altera() gave it when the user just leaves. The
// cancel ends that, so the caller gets its query back in browse state.
void DetailForm::runEditing() {
    runModalForm();
    if (MainTable && MainTable->isEditing())
        MainTable->cancel();
}

// tableFirst shows its effect when reading the rights fails: MainTable then already points to the
// new query, otherwise still to the previous one.
void DetailForm::runNew(data::Query &MTable, bool tableFirst, const std::function<void()> &novo) {
    if (tableFirst)
        MainTable = &MTable;
    readRights();
    // Comes before the form is shown, since a detached show handler would not run. Clearing
    // SaveObjectsNow drops a lock-down that was armed but never carried out.
    restoreSavedObjects();
    MainTable = &MTable;
    SaveObjectsNow = false;
    startRecord();
    novo();
    runEditing();
}

// Without the update right the form still opens, but SaveObjectsNow makes FormActivate() lock it.
// The show handler has to be back before showEvent() looks for it.
void DetailForm::runChange(data::Query &MTable) {
    MainTable = &MTable;
    readRights();
    restoreShowHandler();
    SaveObjectsNow = NO_Update;
    startRecord();
    Altera();
    runEditing();
}

// Does not put the record into edit state and does not read the rights. With keepStates, Grava1
// disabled and Novo1 enabled beforehand, B_Grava and Grava1 end disabled while B_Novo and Novo1
// end enabled; without it all four end enabled.
void DetailForm::runConsult(data::Query &MTable, bool keepStates) {
    MainTable = &MTable;
    const bool grava = keepStates ? Grava1->isEnabled() : true;
    const bool novo = keepStates ? Novo1->isEnabled() : true;
    // Buttons and menu items have no common class but QObject here, so the state is set through
    // the "enabled" property.
    for (QObject *o : {static_cast<QObject *>(B_Grava), static_cast<QObject *>(B_Novo),
                       static_cast<QObject *>(Grava1), static_cast<QObject *>(Novo1)})
        o->setProperty("enabled", false);
    // Restoring in a destructor gives the commands their state back even when the modal run ends
    // by exception.
    struct Restore {
        DetailForm *f;
        bool grava, novo;
        ~Restore() {
            f->B_Grava->setEnabled(grava);
            f->Grava1->setEnabled(grava);
            f->B_Novo->setEnabled(novo);
            f->Novo1->setEnabled(novo);
        }
    } restore{this, grava, novo};
    startRecord();
    runModalForm();
}

void DetailForm::runNewAfterSave(const std::function<void()> &grava,
                                 const std::function<void()> &novo) {
    // The new record could never be saved without the insert right.
    if (NO_Insert)
        throw data::Error(tr("Usuário sem permissão para incluir registros."));
    // If grava throws, novo is not reached and the form stays on the record that could not be
    // saved.
    grava();
    novo();
    startRecord();
    // OnShow is null while a lock-down is in force.
    if (OnShow)
        OnShow(B_Novo);
}

// ---- record operations -----------------------------------------------------------------

void DetailForm::Altera() {
    if (MainTable)
        MainTable->edit();
}

void DetailForm::startRecord() {
    ui::forgetRefusals(this);
}

void DetailForm::Cancela() {
    if (MainTable)
        MainTable->cancelUpdates();
}

// A save started by a shortcut leaves the focus where it is, so the text in the focused box may
// not have reached the query yet. Controls bound to other datasets and unmodified ones are
// skipped.
void DetailForm::writePendingEdits() {
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        auto *aware = dynamic_cast<dataui::DataAware *>(w);
        if (aware && aware->link().dataSet() == MainTable && aware->link().isModified())
            aware->updateRecord();
    }
}

QString DetailForm::recordInUseText() {
    return tr("O cadastro está em uso por outro usuário. Nada foi gravado; tente novamente em "
              "alguns instantes.");
}

// The bare throw needs an exception being handled; without one the program terminates. Errors that
// are not sql::Error, and codes not listed here, pass on unchanged.
void DetailForm::rethrowForUser() {
    try {
        throw;
    } catch (const sql::Error &e) {
        if (e.code() == 54)
            throw data::Error(recordInUseText());
        // the server went away: its transaction, and so the save, is undone
        if (e.code() == 3113 || e.code() == 3114)
            throw data::Error(tr("A conexão com o servidor de banco de dados foi perdida. Nada foi "
                                 "gravado; tente novamente quando o servidor estiver disponível."));
        throw;
    }
}

// Tries a control's buddy label, then its own check box text or group title, then the grid column
// titles. A control without a usable caption does not end the search.
QString DetailForm::fieldCaption(const data::Query &table, const QString &fieldName) const {
    // Turns "&Nome: " into "Nome": the ampersand goes, the blanks are trimmed, then the trailing
    // colon is cut.
    const auto clean = [](QString text) {
        text.remove(u'&');
        text = text.trimmed();
        while (text.endsWith(u':'))
            text.chop(1);
        return text.trimmed();
    };
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        auto *aware = dynamic_cast<dataui::DataAware *>(w);
        if (!aware || aware->link().dataSet() != &table ||
            aware->link().fieldName().compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        for (const QLabel *label : findChildren<QLabel *>())
            if (label->buddy() == w && !clean(label->text()).isEmpty())
                return clean(label->text());
        if (auto *box = qobject_cast<QCheckBox *>(w); box && !clean(box->text()).isEmpty())
            return clean(box->text());
        if (auto *group = qobject_cast<QGroupBox *>(w); group && !clean(group->title()).isEmpty())
            return clean(group->title());
    }
    for (const dataui::Grid *grid : findChildren<dataui::Grid *>()) {
        if (grid->dataSource() == nullptr || grid->dataSource()->dataSet() != &table)
            continue;
        for (int i = 0; i < grid->columnCount(); ++i)
            if (grid->column(i).fieldName().compare(fieldName, Qt::CaseInsensitive) == 0 &&
                !clean(grid->column(i).title()).isEmpty())
                return clean(grid->column(i).title());
    }
    return fieldName;
}

// Fields that are missing or blank are left out. "1806.20.00" and "Chocolate" give "1806.20.00 –
// Chocolate" on a second line; a caption of 100 characters is cut to its first 80 before the
// ellipsis is added.
QString DetailForm::deleteQuestion(const QString &question, const data::Query &table) const {
    QStringList parts;
    for (const QString &name : captionFields_) {
        const data::Field *f = table.isActive() ? table.findField(name) : nullptr;
        if (f && !f->displayText().trimmed().isEmpty())
            parts << f->displayText().trimmed();
    }
    if (parts.isEmpty())
        return question;
    constexpr int kLongest = 80;
    QString caption = parts.join(QStringLiteral(" – "));
    if (caption.size() > kLongest)
        caption = caption.left(kLongest).trimmed() + QStringLiteral(" …");
    return question + u'\n' + caption;
}

// Expects the failed transaction to be over and the record back in edit state, as saveRecord()
// leaves it. Answering No therefore needs no further step.
bool DetailForm::resolveConflict(const data::Conflict &conflict, data::Query &table) {
    QString text;
    if (conflict.kind() == data::Conflict::Kind::Changed) {
        QStringList captions;
        for (const QString &name : conflict.fields())
            captions << fieldCaption(table, name);
        text =
            tr("Registro alterado por outro usuário: %1.").arg(captions.join(QLatin1String(", "))) +
            u'\n' + tr("Nada foi gravado.");
    } else {
        text = tr("Registro excluído por outro usuário.") + u'\n' + tr("Nada foi gravado.");
    }
    text += QStringLiteral("\n\n") +
            tr("Sim: ler o registro de novo (suas alterações serão perdidas).\n"
               "Não: continuar editando.");
    if (!ui::askYesNo(text))
        return false;
    if (!table.refreshRecord()) {
        // Gone from the database: nothing is left to edit here.
        close();
        return true;
    }
    // The record just read again is put into edit state so that the user can go on typing.
    Altera();
    return true;
}

// Either completes the whole save or throws; B_GravaClick-style callers rely on this to close the
// form only after success.
void DetailForm::saveRecord() {
    if (!MainTable)
        return;
    data::Query &table = *MainTable;
    // The user's rights hold for every save, whatever command started it.
    if (table.state() == data::DataSetState::Insert && NO_Insert)
        throw data::Error(tr("Usuário sem permissão para incluir registros."));
    if (table.state() == data::DataSetState::Edit && NO_Update)
        throw data::Error(tr("Usuário sem permissão para alterar registros."));
    // Kept outside the block so that the question is asked after the wait cursor and the
    // transaction guard are gone; no transaction of this save stays open while the user decides.
    std::unique_ptr<data::Conflict> conflict;
    {
        ui::WaitCursor wait;
        try {
            // Commits only a transaction it started: a caller's stays open, and
            // is the caller's to commit or roll back.
            data::TransactionGuard transaction(databaseOf(table));
            try {
                // The order matters: typed text must be in the record before post(), and the
                // posted record in the cache before applyUpdates(). OnCommit sees the applied
                // changes and can still stop the save by throwing.
                writePendingEdits();
                if (table.isEditing())
                    table.post();
                table.applyUpdates();
                if (OnCommit)
                    OnCommit(false);
                transaction.commit();
            } catch (...) {
                rollbackQuietly(transaction);
                throw;
            }
        } catch (const data::Conflict &c) {
            Altera();
            conflict = std::make_unique<data::Conflict>(c);
        } catch (...) {
            // The record goes back into edit state before the error leaves, so the user can
            // correct it and save again.
            Altera();
            rethrowForUser();
        }
    }
    if (conflict) {
        resolveConflict(*conflict, table);
        // Thrown whatever the user answered, because nothing was saved; the caller must not close
        // the form or begin a new record.
        throw data::Abort();
    }
    // Reached only after the commit succeeded, so a failed save does not confirm the cached
    // changes.
    table.commitUpdates();
}

// MainTable must be set; unlike saveRecord() there is no null check.
void DetailForm::deleteRecord() {
    data::Query &table = *MainTable;
    // A refused delete leaves the cursor on the record it refused.
    const int at = table.currentRow();
    std::unique_ptr<data::Conflict> conflict;
    {
        ui::WaitCursor wait;
        try {
            data::TransactionGuard transaction(databaseOf(table));
            try {
                table.deleteRecord();
                table.applyUpdates();
                if (OnCommit)
                    OnCommit(true);
                transaction.commit();
            } catch (...) {
                rollbackQuietly(transaction);
                throw;
            }
        } catch (const data::Conflict &c) {
            // The cached deletion is discarded first, so the record is back in the list when the
            // cursor returns to its row.
            Cancela();
            table.moveTo(at);
            conflict = std::make_unique<data::Conflict>(c);
        } catch (...) {
            Cancela();
            // Other errors may have left the query closed or empty, where there is no row to
            // return to.
            if (table.isActive() && !table.isEmpty())
                table.moveTo(at);
            rethrowForUser();
        }
    }
    if (conflict) {
        // The record is no longer what the list shows: it is read again
        // (and leaves the list when another session deleted it).
        ui::showError(tr("Registro alterado ou excluído por outro usuário. Nada foi excluído; o "
                         "registro foi lido de novo."));
        table.refreshRecord();
        throw data::Abort();
    }
    table.commitUpdates();
}

// Returns true when closing may go on. Without the update right, or without cached updates, no
// question is asked.
bool DetailForm::askToSave(const QString &question, const std::function<void()> &save) {
    if (!MainTable || NO_Update || !MainTable->cachedUpdates())
        return true;
    // updatesPending() covers changes already in the cache, RegistroAlterado() is asked about the
    // current record, and the focused box is looked at last.
    bool changed = MainTable->updatesPending() || module::RegistroAlterado(MainTable);
    if (!changed) {
        // Text typed into the focused box and not yet written counts too.
        auto *aware = dynamic_cast<dataui::DataAware *>(focusWidget());
        changed = aware && aware->link().dataSet() == MainTable && aware->link().isModified();
    }
    if (!changed)
        return true;
    switch (ui::askYesNoCancel(question)) {
    case ui::Answer::Yes:
        // If save throws, no value is returned and closeEvent() keeps the form open.
        save();
        return true;
    case ui::Answer::No:
        Cancela();
        return true;
    default:
        return false;
    }
}

void DetailForm::runExitOnce(const std::function<bool(QWidget *)> &eligible) {
    // A refusal becomes an exception, so the save that called this stops before it touches the
    // database.
    if (!ui::runExitCheckOfFocused(this, eligible))
        throw ui::SilentAbort();
}

bool DetailForm::canTakeFocus(const QWidget *w) {
    return ui::canTakeFocus(w);
}

} // namespace framework
