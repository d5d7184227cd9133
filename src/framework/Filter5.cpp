/*
 * Wires a dialog's two buttons and its keys to one way out: the focused control is left first, and
 * only then is a modal result set. Key presses reach FormKeyPress through the key preview, which
 * turns Esc into a click on the cancel button and Enter into a focus move. Keys typed in a data
 * grid's cell editor are handed on to it. The tool-bar and body helpers place a derived dialog's
 * controls into the Designer layout.
 */
#include "Filter5.h"

#include "ToolStrip.h"
#include "ui_Filter5.h"

#include <dataui/Grid.h>
#include <ui/ExitChecks.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/KeyHandling.h>

#include <QApplication>
#include <QKeyEvent>

namespace framework {

namespace {

using toolstrip::paintWhite;

// The data grid that w is or lies in (a cell editor lies in its grid).
dataui::Grid *gridOf(QWidget *w) {
    // Stops at the window, so a grid in another window that owns this one does not count.
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *grid = qobject_cast<dataui::Grid *>(w))
            return grid;
    }
    return nullptr;
}

bool isEscape(const QKeyEvent *event) {
    // The keypad flag is allowed for; Esc with Shift, Ctrl or Alt is not taken as Esc.
    return event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier);
}

} // namespace

TFilter5::TFilter5(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , ui_(std::make_unique<Ui::TFilter5>()) {
    ui_->setupUi(this);
    // Set after setupUi so that this name is the one that stands.
    setObjectName(QStringLiteral("Filter5"));
    setFont(ui::formFont());
    for (QWidget *w :
         {ui_->Panel_ToolBar, ui_->Panel_TopToolBar, ui_->ToolBar1, ui_->Panel_Separator_1})
        paintWhite(w);

    keyPreview_ = new ui::KeyPreview(this);
    keyPreview_->setEnterAsTab(false); // FormKeyPress has its own rule
    keyPreview_->setKeyHandler(
        [this](QWidget *focused, QKeyEvent *event) { return FormKeyPress(focused, event); });

    connect(ui_->SpeedButton2, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { SpeedButton2Click(); }));
    connect(ui_->SpeedButton1, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { SpeedButton1Click(); }));
}

TFilter5::~TFilter5() {
    // Runs in the destructor's body because the child widgets are deleted only later, by QWidget's
    // destructor.
    ui::dropExitChecks(this);
}

ui::SpeedButton *TFilter5::okButton() const {
    return ui_->SpeedButton2;
}
ui::SpeedButton *TFilter5::cancelButton() const {
    return ui_->SpeedButton1;
}
QWidget *TFilter5::toolBar() const {
    return ui_->ToolBar1;
}

ui::SpeedButton *TFilter5::addToolButton(const QString &objectName) {
    return toolstrip::addButton(ui_->layoutToolBar1, objectName);
}

void TFilter5::addToolBarWidget(QWidget *widget) {
    toolstrip::addWidget(ui_->layoutToolBar1, widget);
}

void TFilter5::setBody(QWidget *body) {
    ui_->layoutCorpo->addWidget(body, 1);
}

void TFilter5::setDesignedBody(QWidget *body) {
    toolstrip::setDesignedBody(this, ui_->layoutCorpo, body);
}

bool TFilter5::leaveFocusedControl() {
    return ui::leaveFocused(this);
}

void TFilter5::SpeedButton2Click() {
    if (!leaveFocusedControl())
        return;
    ui::setModalResult(this, ui::mrOk);
}

void TFilter5::SpeedButton1Click() {
    // Cancelling waits for the check too, so a refusing box also holds the dialog open against
    // Esc.
    if (!leaveFocusedControl())
        return;
    ui::setModalResult(this, ui::mrCancel);
}

bool TFilter5::FormKeyPress(QWidget *focused, QKeyEvent *event) {
    if (isEscape(event)) {
        // With the focus on the grid itself, and not in an editor inside it, Esc goes on to cancel
        // the dialog.
        if (gridOf(focused) && gridOf(focused) != focused)
            return false; // a cell editor undoes the cell
        // A disabled cancel button makes Esc do nothing, yet the key still counts as used.
        if (ui_->SpeedButton1->isEnabled())
            ui_->SpeedButton1->click();
        return true;
    }
    if (!ui::isEnterKey(event) || !focused || QApplication::focusWidget() == nullptr)
        return false;
    if (gridOf(focused))
        return false; // the grid moves to its next column, its editor commits first
    try {
        focusNextPrevChild(true);
    } catch (...) {
        // An error while the focus moves is ignored; exit checks show their own.
    }
    // Reported as used even if the focus did not move, so a multi-line box never gets the Enter as
    // a line break.
    return true;
}

void TFilter5::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TFilter5::retranslate() {
    ui_->retranslateUi(this);
}

} // namespace framework
