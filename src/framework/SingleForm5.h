// A single form: the global form's frame with a close button on the tool bar
// (B_Sair "&Sair"), the context menu PopupMenu3 whose item Sair1 (Esc) clicks
// it from anywhere in the form, a resizable border with only the system menu
// and the minimise box, black font, and the key preview:
// - Enter outside grids and multi-line boxes moves on as Tab;
// - Enter in a grid moves to the next column, from the last back to the first;
// - Enter in a multi-line box keeps its meaning.
//
// Shown modally by its caller (ui::runModal), which releases it afterwards.
#pragma once

#include "GlobalForm5.h"

#include <memory>

namespace Ui {
class TF_Single_Form5;
}
namespace ui {
class ContextMenu;
class KeyPreview;
} // namespace ui
class QKeyEvent;

namespace framework {

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *owner = nullptr);
    ~TF_Single_Form5() override;

    // Closes the form.
    virtual void B_SairClick();
    // Clicks B_Sair.
    void Sair1Click();
    // The Enter rules above; true when the key was used.
    virtual bool FormKeyPress(QWidget *focused, QKeyEvent *event);

protected:
    ui::SpeedButton *closeButton() const;
    ui::ContextMenu *contextMenu() const { return PopupMenu3; }
    void retranslate() override;

private:
    std::unique_ptr<Ui::TF_Single_Form5> ui_;
    ui::ContextMenu *PopupMenu3;
    ui::KeyPreview *keyPreview_;
};

} // namespace framework
