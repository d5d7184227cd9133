/*
 * Builds a window whose tool bar strip stays the same while a derived form supplies the body and
 * buttons. The public constructor delegates to the protected one, which sets up the designed
 * frame. Size and position wait until the first show, when derived constructors have already
 * filled the layouts.
 */
#include "GlobalForm5.h"

#include "ToolStrip.h"
#include "ui_GlobalForm5.h"

#include <ui/FormChrome.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QShowEvent>

namespace framework {

namespace {

using toolstrip::paintWhite;

// CustomizeWindowHint drops the default title bar hints, so title, system menu and close button
// are named here; minimize and maximize stay out.
constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Window | Qt::MSWindowsFixedSizeDialogHint |
                                              Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget *owner)
    : TF_Global_Form5(owner, kFixedDialogFlags, false) {}

TF_Global_Form5::TF_Global_Form5(QWidget *owner, Qt::WindowFlags flags, bool resizable)
    : QWidget(owner, flags)
    , ui_(std::make_unique<Ui::TF_Global_Form5>())
    , resizable_(resizable) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("F_Global_Form5"));
    setFont(ui::formFont());
    for (QWidget *w :
         {ui_->Panel_ToolBar, ui_->Panel_TopToolBar, ui_->ToolBar1, ui_->Panel_Separator_1})
        paintWhite(w);
    // The form's font is white; a derived form that shows texts sets its own.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
}

TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::setBody(QWidget *body) {
    ui_->layoutCorpo->addWidget(body, 1);
}

void TF_Global_Form5::setDesignedBody(QWidget *body) {
    toolstrip::setDesignedBody(this, ui_->layoutCorpo, body);
}

ui::SpeedButton *TF_Global_Form5::addToolButton(const QString &objectName) {
    return toolstrip::addButton(ui_->layoutToolBar1, objectName);
}

void TF_Global_Form5::addToolBarWidget(QWidget *widget) {
    toolstrip::addWidget(ui_->layoutToolBar1, widget);
}

QWidget *TF_Global_Form5::toolBar() const {
    return ui_->ToolBar1;
}

void TF_Global_Form5::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing, and must
    // leave size and place alone.
    if (event->spontaneous())
        return;
    // Grows to the content's minimum before freezing: 400 by 300 with a hint of 450 by 200 becomes
    // 450 by 300.
    if (!resizable_)
        setFixedSize(size().expandedTo(minimumSizeHint()));
    // Later shows keep the place the user chose.
    if (!centred_) {
        centred_ = true;
        ui::centreOnScreen(this);
    }
}

void TF_Global_Form5::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TF_Global_Form5::retranslate() {
    ui_->retranslateUi(this);
}

} // namespace framework
