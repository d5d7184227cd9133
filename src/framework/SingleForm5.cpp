#include "SingleForm5.h"

#include "ui_SingleForm5.h"

#include <dataui/Grid.h>
#include <ui/FormChrome.h>
#include <ui/Guarded.h>
#include <ui/KeyHandling.h>

#include <QKeyEvent>

namespace framework {

namespace {

constexpr Qt::WindowFlags kSingleFormFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

TF_Single_Form5::TF_Single_Form5(QWidget *owner)
    : TF_Global_Form5(owner, kSingleFormFlags, true)
    , ui_(std::make_unique<Ui::TF_Single_Form5>()) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    // The designed additions: B_Sair goes onto the tool bar, Sair1 into the
    // form's context menu.
    auto *additions = new QWidget(this);
    ui_->setupUi(additions);
    addToolBarWidget(ui_->B_Sair);
    PopupMenu3 = new ui::ContextMenu(this, QStringLiteral("PopupMenu3"));
    ui_->Sair1->setParent(PopupMenu3);
    ui_->Sair1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    PopupMenu3->addAction(ui_->Sair1);
    addAction(ui_->Sair1);
    delete additions;

    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    keyPreview_ = new ui::KeyPreview(this);
    keyPreview_->setKeyHandler(
        [this](QWidget *focused, QKeyEvent *event) { return FormKeyPress(focused, event); });

    connect(ui_->B_Sair, &QToolButton::clicked, this,
            ui::guardedSlot(this, [this] { B_SairClick(); }));
    connect(ui_->Sair1, &QAction::triggered, this, ui::guardedSlot(this, [this] { Sair1Click(); }));
}

TF_Single_Form5::~TF_Single_Form5() = default;

ui::SpeedButton *TF_Single_Form5::closeButton() const {
    return ui_->B_Sair;
}

void TF_Single_Form5::retranslate() {
    TF_Global_Form5::retranslate();
    // The additions' texts (their designed holder is gone; the form is only
    // passed along).
    ui_->retranslateUi(this);
}

void TF_Single_Form5::B_SairClick() {
    close();
}

void TF_Single_Form5::Sair1Click() {
    ui_->B_Sair->click();
}

bool TF_Single_Form5::FormKeyPress(QWidget *focused, QKeyEvent *event) {
    if (!ui::isEnterKey(event))
        return false;
    if (auto *grid = qobject_cast<dataui::Grid *>(focused)) {
        grid->moveToNextColumn();
        return true;
    }
    // Elsewhere the key preview moves on as with Tab; multi-line boxes and a
    // grid's cell editor keep the key.
    return false;
}

} // namespace framework
