// A context menu of one part of a form (a list, a group, a panel) whose keys
// win while the focus is inside that part.
//
// A form's own menu (PopupMenu1 with "&Novo" on Insert) and a list's menu
// with "&Adiciona" on Insert both hold the key: while the focus is inside
// the list (or any widget inside the part) the list's item runs; anywhere
// else on the form the form's item runs.  A right click inside the part
// shows the menu.  Parts nest: the innermost part with an enabled item for
// the key wins.  Disabled items leave the key to the enclosing part.
//
//   // in the derived form's constructor, after the base is built:
//   PopupMenuIPI = new ui::LocalMenu(grdIPICFOP, QStringLiteral("PopupMenuIPI"));
//   AdicionaIPI1 = PopupMenuIPI->addItem(QStringLiteral("AdicionaIPI1"), tr("&Adiciona"),
//                                        QKeySequence(Qt::Key_Insert));
//   ExcluiIPI1 = PopupMenuIPI->addItem(QStringLiteral("ExcluiIPI1"), tr("&Exclui"),
//                                      QKeySequence(Qt::CTRL | Qt::Key_Delete));
//   connect(AdicionaIPI1, &QAction::triggered, this,
//           ui::guardedSlot(this, [this] { AdicionaIPI1Click(); }));
//
// A menu shared by several parts (a template menu) gives its keys to each
// part with ui::giveMenuKeys(part, menu).
#pragma once

#include "FormChrome.h"

namespace ui {

class LocalMenu : public ContextMenu {
    Q_OBJECT
public:
    explicit LocalMenu(QWidget *part, const QString &objectName = {});

    // The item of that object name, or null.
    MenuItem *item(const QString &objectName) const;
};

// Makes the enabled items of menu win their keys while the focus is inside
// part, and shows menu on a right click inside part.  The binding ends when
// part or menu is destroyed.
void giveMenuKeys(QWidget *part, QMenu *menu, bool showOnRightClick = true);

// The enabled item of a local menu that owns the key pressed in focused (the
// innermost part first), or null.  The key preview of a form consults it so
// that the form's own shortcuts do not take a key a part owns.
QAction *localMenuItemFor(QWidget *focused, const QKeyEvent *event);

} // namespace ui
