#include "LocalMenu.h"

#include "Guarded.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace ui {

namespace {

const QString bindingName = QStringLiteral("ui_localMenuKeys");

QAction *itemOf(const QMenu *menu, const QKeySequence &pressed) {
    const QList<QAction *> items = menu->actions();
    for (QAction *a : items) {
        if (a->isEnabled() && a->isVisible() && a->shortcuts().contains(pressed))
            return a;
    }
    return nullptr;
}

// Ties a menu to a part (a child of the part, so it goes with it) and sees
// every key press of the application before the form's key preview, which
// was installed earlier: a key that a part around the focus owns runs that
// part's item.  Any binding asked first answers for all of them.
class MenuBinding : public QObject {
public:
    MenuBinding(QWidget *part, QMenu *menu)
        : QObject(part)
        , menu_(menu) {
        setObjectName(bindingName);
        qApp->installEventFilter(this);
    }
    QMenu *menu() const { return menu_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) ||
            !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *w = static_cast<QWidget *>(watched);
        // A key press reaches the parents of a widget that ignored it: the
        // first delivery only.
        if (type == QEvent::KeyPress && QApplication::focusWidget() &&
            w != QApplication::focusWidget())
            return false;
        QAction *item = localMenuItemFor(w, key);
        if (!item)
            return false;
        if (type == QEvent::ShortcutOverride) {
            event->accept(); // comes back as a key press, not as the form's shortcut
            return true;
        }
        guarded(w, [item] { item->trigger(); });
        return true;
    }

private:
    QPointer<QMenu> menu_;
};

} // namespace

LocalMenu::LocalMenu(QWidget *part, const QString &objectName)
    : ContextMenu(part, objectName) {
    giveMenuKeys(part, this, false); // ContextMenu shows it on a right click
}

MenuItem *LocalMenu::item(const QString &objectName) const {
    return findChild<MenuItem *>(objectName, Qt::FindDirectChildrenOnly);
}

void giveMenuKeys(QWidget *part, QMenu *menu, bool showOnRightClick) {
    new MenuBinding(part, menu);
    if (showOnRightClick) {
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(part, &QWidget::customContextMenuRequested, menu,
                         [part, menu](const QPoint &pos) { menu->popup(part->mapToGlobal(pos)); });
    }
}

QAction *localMenuItemFor(QWidget *focused, const QKeyEvent *event) {
    if (event->key() == 0 || event->key() == Qt::Key_unknown)
        return nullptr;
    const QKeySequence pressed(
        QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    for (QWidget *w = focused; w; w = w->parentWidget()) {
        const QList<MenuBinding *> bindings =
            w->findChildren<MenuBinding *>(bindingName, Qt::FindDirectChildrenOnly);
        for (const MenuBinding *b : bindings) {
            if (b->menu()) {
                if (QAction *item = itemOf(b->menu(), pressed))
                    return item;
            }
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

} // namespace ui
