// The frame of the module's non-editing windows: the white tool-bar strip
// (Panel_ToolBar with the spacer Panel_TopToolBar, the tool bar ToolBar1
// opened by the 1-pixel panel Panel_Separator_1, and the bottom line
// Bevel_Panel) above the body a derived form puts in (Panel_Corpo).
//
// TF_Global_Form5 itself has no behaviour: placeholder caption, fixed
// border, centred on the screen when first shown, white font.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TF_Global_Form5;
}
namespace ui {
class SpeedButton;
}

namespace framework {

class TF_Global_Form5 : public QWidget {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *owner = nullptr);
    ~TF_Global_Form5() override;

protected:
    // For derived forms: the window flags they need and whether the user may
    // resize them.
    TF_Global_Form5(QWidget *owner, Qt::WindowFlags flags, bool resizable);

    // Puts body below the tool bar, filling the rest of the form.
    void setBody(QWidget *body);
    // The same for a body laid out in Designer: the form takes the body's
    // designed size plus the tool bar's height.
    void setDesignedBody(QWidget *body);
    // Appends a flat speed button (70 by 26 pixels at least) to ToolBar1.
    ui::SpeedButton *addToolButton(const QString &objectName);
    // Appends any widget to ToolBar1 (after the buttons already there).
    void addToolBarWidget(QWidget *widget);
    QWidget *toolBar() const;

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Sets the texts again (QEvent::LanguageChange).  A derived form calls
    // the base's first, then sets its own caption and texts.
    virtual void retranslate();

private:
    std::unique_ptr<Ui::TF_Global_Form5> ui_;
    bool resizable_;
    bool centred_ = false;
};

} // namespace framework
