/*
 * Builds the common parts of a form and runs forms modally. What is added to a strip goes through
 * ToolBarStrip::addWidget(), which relies on the stretch the constructor leaves at the end of the
 * row. For a form that is not a QDialog, runModal() and setModalResult() meet in a dynamic
 * property of the form: the first clears it, the second writes it and closes the form, the hide
 * ends the event loop, and runModal() reads the value back. A QDialog carries its result through
 * done() and exec() instead.
 */
#include "FormChrome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

const QColor navy(0x00, 0x00, 0x80);
const char *const resultProperty = "ui_modalResult";

// A plain child widget shows its parent's background unless it fills its own, so the palette
// colour alone would not appear.
void paintWhite(QWidget *w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

SpeedButton::SpeedButton(QWidget *parent)
    : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // 67 by 26 pixels, wider when the caption needs it (a longer Spanish or
    // English caption is never cut, nor runs into the next button's); in a
    // narrowed window the layout may take the design's margin away, never
    // the caption's room (see sizeHint() and minimumSizeHint()).
    setFixedHeight(ToolBarStrip::ButtonHeight);
    // Maximum makes sizeHint() the upper limit, so spare room goes to the row's stretch and not to
    // the buttons.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // Navy while enabled; a disabled button keeps the style's grey.
    QPalette pal = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::ButtonText, navy);
        pal.setColor(g, QPalette::WindowText, navy);
    }
    setPalette(pal);
}

void SpeedButton::setDesignWidth(int pixels) {
    designWidth_ = pixels;
    // The layout keeps the old width until it is told that sizeHint() has changed.
    updateGeometry();
}

QSize SpeedButton::sizeHint() const {
    // With a design width of 67, a caption of 40 pixels needs 52 and the button stays at 67; one
    // of 80 pixels makes it 92.
    return {std::max(designWidth_, minimumSizeHint().width()), ToolBarStrip::ButtonHeight};
}

QSize SpeedButton::minimumSizeHint() const {
    // The caption as shown: "&&" is an ampersand, a single '&' marks the
    // accelerator and takes no room.
    QString caption = text();
    // Each "&&" is parked as character 1 while the single marks are removed, so "&Save && Exit" is
    // measured as "Save & Exit".
    caption.replace(QLatin1String("&&"), QString(QChar(0x1)));
    caption.remove(u'&');
    caption.replace(QChar(0x1), u'&');
    return {fontMetrics().horizontalAdvance(caption) + 12, ToolBarStrip::ButtonHeight};
}

void SpeedButton::setHint(const QString &hint) {
    setToolTip(hint);
    setStatusTip(hint);
}

ToolBarStrip::ToolBarStrip(QWidget *parent)
    : QWidget(parent)
    , toolBar_(new QWidget(this)) {
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setFixedHeight(Height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    paintWhite(this);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel_TopToolBar"));
    top->setFixedHeight(5);
    paintWhite(top);

    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    // 37 - 5 - 3 leaves 29 pixels, so a 26-pixel button aligned to the top has 3 pixels free below
    // it.
    toolBar_->setFixedHeight(Height - 5 - 3);
    paintWhite(toolBar_);
    auto *row = new QHBoxLayout(toolBar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // addWidget() inserts before the last item of the row, so this stretch must be there before
    // the first widget is added.
    row->addStretch();

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(3);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top);
    column->addWidget(toolBar_);
    column->addWidget(bevel);
}

void ToolBarStrip::addWidget(QWidget *widget) {
    // The cast holds because the constructor gave toolBar_ a QHBoxLayout; another kind of layout
    // there must change this line too.
    auto *row = static_cast<QHBoxLayout *>(toolBar_->layout());
    // Keep the stretch last so the buttons stay on the left.
    row->insertWidget(row->count() - 1, widget, 0, Qt::AlignTop);
}

SpeedButton *ToolBarStrip::addButton(const QString &objectName, const QString &caption,
                                     const QString &hint) {
    auto *button = new SpeedButton(toolBar_);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setHint(hint);
    addWidget(button);
    return button;
}

QWidget *ToolBarStrip::addDivider(const QString &objectName, int width) {
    auto *line = new QFrame(toolBar_);
    line->setObjectName(objectName);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(width, ButtonHeight);
    addWidget(line);
    return line;
}

QWidget *ToolBarStrip::addSeparator(const QString &objectName, int width) {
    auto *gap = new QWidget(toolBar_);
    gap->setObjectName(objectName);
    gap->setFixedSize(width, ButtonHeight);
    addWidget(gap);
    return gap;
}

QList<SpeedButton *> ToolBarStrip::buttons() const {
    // Only direct children count: a speed button inside a compound widget added to the bar is not
    // listed.
    return toolBar_->findChildren<SpeedButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// The form must not have a layout yet, because Qt does not replace an existing one when a second
// is constructed on the widget.
ToolBarStrip *addToolBarStrip(QWidget *form, QWidget *body) {
    auto *strip = new ToolBarStrip(form);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(strip);
    if (body)
        column->addWidget(body, 1);
    else
        column->addStretch(1);
    return strip;
}

// The target is the menu's parent, so the menu and its items are deleted with it.
ContextMenu::ContextMenu(QWidget *target, const QString &objectName)
    : QMenu(target)
    , target_(target) {
    setObjectName(objectName);
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popup(target_->mapToGlobal(pos)); });
}

MenuItem *ContextMenu::addItem(const QString &objectName, const QString &caption,
                               const QKeySequence &shortcut, QAbstractButton *clicks) {
    auto *item = new MenuItem(caption, this);
    item->setObjectName(objectName);
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(item);
    // The shortcut works from the widgets that hold the action. In the menu alone it would be tied
    // to the popup, so the target gets the action as well; KeyPreview also looks for shortcuts
    // among its form's own actions.
    target_->addAction(item);
    // click() does nothing on a disabled button, so the item cannot start what the button
    // currently forbids.
    if (clicks)
        connect(item, &QAction::triggered, clicks, &QAbstractButton::click);
    return item;
}

QAction *ContextMenu::addSeparatorItem(const QString &objectName) {
    QAction *separator = addSeparator();
    separator->setObjectName(objectName);
    return separator;
}

QFont formFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    return f;
}

void centreOnScreen(QWidget *form) {
    // The owner: the window the form belongs to, when it is on screen.
    QWidget *owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
    if (owner && (owner == form || !owner->isVisible()))
        owner = nullptr;
    QScreen *screen = owner ? owner->screen() : form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The size the form will have once its layout has set its minimum, kept
    // within the screen's available area.
    if (QLayout *layout = form->layout())
        layout->activate();
    // The frame's size is known only once the window system has given the window one; before that
    // the difference is zero and only the client size counts.
    const QSize frameExtra =
        (form->frameGeometry().size() - form->geometry().size()).expandedTo(QSize(0, 0));
    QSize size = form->size().expandedTo(form->minimumSize());
    // The minimum is applied last and so wins over the screen. A 900 by 800 form with a 300 by 200
    // minimum, on a 1280 by 720 area with a 16 by 39 frame, is bounded by 1264 by 681 and becomes
    // 900 by 681.
    size = size.boundedTo(available.size() - frameExtra).expandedTo(form->minimumSize());
    if (size != form->size())
        form->resize(size);
    QRect frame(QPoint(), size + frameExtra);
    frame.moveCenter(owner ? owner->frameGeometry().center() : available.center());
    // Right and bottom are corrected first, left and top last, so a frame larger than the area
    // keeps its top left corner on the screen.
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    form->move(frame.topLeft());
}

QColor windowColour() {
    return Qt::white;
}

QColor menuColour() {
    return QColor(0xF0, 0xF0, 0xF0);
}

void setEditEnabled(QWidget *edit, bool enabled) {
    edit->setEnabled(enabled);
    QPalette pal = edit->palette();
    const QColor colour = enabled ? windowColour() : menuColour();
    // All three groups are set because the style picks one by the widget's state, and the colour
    // must not change when the window becomes inactive.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Base, colour);
    edit->setPalette(pal);
}

WaitCursor::WaitCursor(Qt::CursorShape shape) {
    // Override cursors form a stack, so each object must undo exactly the one it pushed; this is
    // why the class cannot be copied.
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

void processPendingEvents() {
    // Slots and input handlers can run inside this call, so the caller's widgets and data may have
    // changed when it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {

// Ends a modal run when its form is hidden.
class ModalWatch : public QObject {
public:
    // The watch is a child of the form and dies with it. It holds a reference to the loop, so it
    // must not outlive the loop.
    ModalWatch(QWidget *form, QEventLoop &loop)
        : QObject(form)
        , loop_(loop) {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Hide)
            loop_.quit();
        return false;
    }

private:
    QEventLoop &loop_;
};

} // namespace

int runModal(QWidget *form) {
    form->setProperty(resultProperty, int(mrNone));
    int result = mrNone;
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        result = dialog->exec();
    } else {
        // A handler may delete the form while the loop runs; after that nothing of the form may be
        // touched.
        QPointer<QWidget> alive(form);
        const Qt::WindowModality modality = form->windowModality();
        // A change of modality takes effect only when a window is shown again. Hiding comes before
        // the watch is installed, so this hide cannot end the loop.
        if (form->isVisible())
            form->hide();
        form->setWindowModality(Qt::ApplicationModal);
        // A form that placed itself stays there; any other opens over its owner.
        if (!form->testAttribute(Qt::WA_Moved))
            centreOnScreen(form);
        QEventLoop loop;
        auto *watch = new ModalWatch(form, loop);
        // Ends the loop as well when the form is deleted without a hide event reaching the watch.
        QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
        form->show();
        loop.exec(QEventLoop::DialogExec);
        if (!alive)
            return mrCancel;
        // The form lives on after the run, and a later hide would otherwise reach a loop that no
        // longer exists.
        delete watch;
        form->setWindowModality(modality);
        result = form->property(resultProperty).toInt();
    }
    // A form closed by its title bar leaves mrNone (0) in the property, and the caller gets
    // mrCancel (2).
    return result == mrNone ? mrCancel : result;
}

void setModalResult(QWidget *form, int result) {
    // Stored before closing, because the close ends the loop and runModal() then reads the
    // property. With mrNone the stored result is only cleared and the form stays open.
    form->setProperty(resultProperty, result);
    if (result == mrNone)
        return;
    if (auto *dialog = qobject_cast<QDialog *>(form))
        dialog->done(result);
    else
        form->close();
}

} // namespace ui
