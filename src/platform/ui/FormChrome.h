// The look and the common pieces of a form: the white tool-bar strip with its
// flat bold navy speed buttons, the form's context menu, edit colours, the
// wait cursor, the modal run and letting pending events through.
#pragma once

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

class QAbstractButton;
class QKeySequence;

namespace ui {

// A flat speed button of a tool-bar strip: 67 by 26 pixels (wider when its
// caption needs it), bold navy caption (an '&' underlines its accelerator), hint as tool tip and
// status tip, and it never takes the focus (clicking it leaves the focus in the edit box, so a save
// runs that box's exit check itself).
class SpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(int designWidth READ designWidth WRITE setDesignWidth)
public:
    explicit SpeedButton(QWidget *parent = nullptr);
    QString hint() const { return toolTip(); }
    void setHint(const QString &hint);
    // The width the button has (67 unless set) while its window has room:
    // its caption may make it wider; a narrowed window may make it as narrow
    // as its caption, never narrower.
    int designWidth() const { return designWidth_; }
    void setDesignWidth(int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int designWidth_ = 67;
};

// The white strip across the top of a form, 37 pixels high: a 5-pixel spacer
// (Panel_TopToolBar), the tool bar (ToolBar1) and a 3-pixel bottom line
// (Bevel_Panel).  Its own objectName is Panel_ToolBar.
class ToolBarStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 37;
    static constexpr int ButtonWidth = 67;
    static constexpr int ButtonHeight = 26;

    explicit ToolBarStrip(QWidget *parent = nullptr);

    // Appends a speed button to the tool bar.
    SpeedButton *addButton(const QString &objectName, const QString &caption = {},
                           const QString &hint = {});
    // Appends a divider (a gap of width pixels with an etched line).
    QWidget *addDivider(const QString &objectName, int width = 8);
    // Appends a blank gap of width pixels.
    QWidget *addSeparator(const QString &objectName, int width = 5);
    // Appends any other widget to the tool bar.
    void addWidget(QWidget *widget);

    QWidget *toolBar() const { return toolBar_; }
    QList<SpeedButton *> buttons() const;

private:
    QWidget *toolBar_;
};

// Puts a tool-bar strip at the top of form: the form gets a vertical layout
// without margins holding the strip, then body (when given) filling the rest.
// Returns the strip.
ToolBarStrip *addToolBarStrip(QWidget *form, QWidget *body = nullptr);

// An item of a ContextMenu (its own class, so a form can tell its menu
// items from other actions).
class MenuItem : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
};

// The context menu of a form (or of a grid): a right click inside target
// shows it, and its items' shortcuts work wherever the focus is inside target
// (Qt::WidgetWithChildrenShortcut; a KeyPreview on the form keeps edit boxes
// from swallowing them).
class ContextMenu : public QMenu {
    Q_OBJECT
public:
    explicit ContextMenu(QWidget *target, const QString &objectName = {});

    // Appends an item; when clicks is given, choosing the item clicks that button.
    MenuItem *addItem(const QString &objectName, const QString &caption,
                      const QKeySequence &shortcut, QAbstractButton *clicks = nullptr);
    QAction *addSeparatorItem(const QString &objectName);
    QWidget *target() const { return target_; }

private:
    QWidget *target_;
};

// The type of the module's forms: "MS Sans Serif", 11 pixels (the system's
// sans-serif face stands in where that face is missing).
QFont formFont();
// Centres a top-level form on its owner (the window of its parent, when
// shown) or else on its screen, within the screen's available area and no
// larger than it (its layout's minimum size kept).  runModal() places a form
// this way unless the form was moved already.
void centreOnScreen(QWidget *form);

// Edit colours: an enabled edit box has the window colour, a disabled one
// the menu colour.
QColor windowColour();
QColor menuColour();
// Enables or disables edit and paints its background to match.
void setEditEnabled(QWidget *edit, bool enabled);

// Shows the wait cursor for its lifetime (restored in every case; nests).
class WaitCursor {
public:
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Lets pending paint and input events be processed (inside long loops, and
// before a form runs its first queries).
void processPendingEvents();

// Modal results (the platform's numbers).
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Shows form modally and returns when it is hidden, closed or destroyed, with
// the result set by setModalResult (or QDialog::done); a form closed without a
// result gives mrCancel.  The form is not deleted.
int runModal(QWidget *form);
// Sets the result of a modal run and, unless it is mrNone, closes the form.
void setModalResult(QWidget *form, int result);

} // namespace ui
