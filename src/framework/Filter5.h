// A tool dialog: the white tool-bar strip with "&OK" (SpeedButton2) and
// "&Cancela" (SpeedButton1) above the body a derived dialog puts in.
// Derived dialogs recaption, hide or reuse the two buttons and add their
// own to the tool bar.
//
// Each button first takes the focus away from the focused control, so an
// edit box commits its text and runs its exit check; a check that refuses
// keeps the dialog open.  Then the modal run ends with OK or Cancel.  Esc
// clicks the cancel button (a grid's cell editor keeps it to undo the cell).
//
// Enter, through the key preview:
// - in a data grid (dataui::Grid, its cell editor included): the grid's own
//   (the next column, from the last back to the first);
// - in any other control, multi-line boxes too: the focus moves to the next
//   control in tab order; an error raised while it moves is ignored;
// - with no focused control: nothing.
//
// Shown modally by its caller (ui::runModal), which releases it afterwards.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TFilter5;
}
namespace ui {
class KeyPreview;
class SpeedButton;
} // namespace ui
class QKeyEvent;

namespace framework {

class TFilter5 : public QWidget {
    Q_OBJECT
public:
    explicit TFilter5(QWidget *owner = nullptr);
    ~TFilter5() override;

    // "&OK": leave the focused control, then end the modal run with OK.
    virtual void SpeedButton2Click();
    // "&Cancela": leave the focused control, then end it with Cancel.
    virtual void SpeedButton1Click();
    // The Enter and Esc rules above; true when the key was used.
    virtual bool FormKeyPress(QWidget *focused, QKeyEvent *event);

protected:
    ui::SpeedButton *okButton() const;
    ui::SpeedButton *cancelButton() const;
    // Appends a flat speed button (70 by 26 pixels at least) to the tool bar,
    // after the buttons already there.
    ui::SpeedButton *addToolButton(const QString &objectName);
    // Appends any widget to the tool bar.
    void addToolBarWidget(QWidget *widget);
    QWidget *toolBar() const;
    // Puts body below the tool bar, filling the rest of the dialog.
    void setBody(QWidget *body);
    // The same for a body laid out in Designer: the dialog takes the body's
    // designed size plus the tool bar's height.
    void setDesignedBody(QWidget *body);

    // Takes the focus away from the focused control as the buttons do:
    // false when its exit check refused (the focus is back there); any other
    // error of the check propagates.
    bool leaveFocusedControl();

    void changeEvent(QEvent *event) override;
    // Sets the texts again (QEvent::LanguageChange).  A derived dialog calls
    // the base's first, then sets its own caption and texts.
    virtual void retranslate();

private:
    std::unique_ptr<Ui::TFilter5> ui_;
    ui::KeyPreview *keyPreview_;
};

} // namespace framework
