// A part's own menu wins its keys while the focus is inside the part; the
// form's menu keeps them everywhere else.
#include "ui/FormChrome.h"
#include "ui/KeyHandling.h"
#include "ui/LocalMenu.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

namespace {

// A form with its menu (Insert: new record, Ctrl+Del: delete), a list of
// variations with its own menu (Insert: add, Ctrl+Del: remove), and a group
// with its own menu holding a list whose menu has Insert disabled.
struct Form {
    // The window owns the widgets placed in its layouts, so the raw pointers below are plain
    // handles and nothing is deleted by hand.
    QWidget window;
    QLineEdit *edit;
    QListWidget *variacoes;
    QGroupBox *grupo;
    QLineEdit *grupoEdit;
    QListWidget *grupoLista;
    // Object names of the triggered items, in the order they ran. A key that fired two items would
    // leave two entries.
    QStringList ran;

    Form() {
        auto *layout = new QVBoxLayout(&window);
        edit = new QLineEdit;
        variacoes = new QListWidget;
        variacoes->addItems({"a", "b"});
        grupo = new QGroupBox("Grupo");
        auto *g = new QVBoxLayout(grupo);
        grupoEdit = new QLineEdit;
        grupoLista = new QListWidget;
        grupoLista->addItems({"c"});
        g->addWidget(grupoEdit);
        g->addWidget(grupoLista);
        // Adding them to the layout makes the window their parent. The list type is spelled out
        // because the three pointers have different types and could not be deduced as one.
        for (QWidget *w : std::initializer_list<QWidget *>{edit, variacoes, grupo})
            layout->addWidget(w);

        auto *form = new ContextMenu(&window, "PopupMenu1");
        // These two keys are claimed again by the menus of the parts below. The overlap is the
        // point of the form: the focus alone decides which item runs.
        track(form->addItem("Novo1", "&Novo", Qt::Key_Insert));
        track(form->addItem("Exclui1", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete)));
        new KeyPreview(&window);
        // the parts' menus come after the key preview, as a derived form's do
        auto *lista = new LocalMenu(variacoes, "PopupMenuVariacoes");
        track(lista->addItem("Adiciona1", "&Adiciona", Qt::Key_Insert));
        track(lista->addItem("Remove1", "&Remove", QKeySequence(Qt::CTRL | Qt::Key_Delete)));
        auto *doGrupo = new LocalMenu(grupo, "PopupMenuGrupo");
        // This menu has no Ctrl+Del item, so that key pressed in grupoEdit has to pass on to the
        // form's Exclui1.
        track(doGrupo->addItem("AdicionaGrupo1", "&Adiciona", Qt::Key_Insert));
        auto *interna = new LocalMenu(grupoLista, "PopupMenuInterna");
        // Disabled while its key stays assigned, so Insert in the inner list must skip this item
        // and reach the group's AdicionaGrupo1.
        track(interna->addItem("AdicionaInterna1", "&Adiciona", Qt::Key_Insert))->setEnabled(false);
        track(
            interna->addItem("RemoveInterna1", "&Remove", QKeySequence(Qt::CTRL | Qt::Key_Delete)));
        window.show();
        // Activation may complete later, so a test that sends keys still has to wait for the
        // window to become active.
        window.activateWindow();
    }

    // Records the item's name when it runs and hands the action back, so a call can be chained, as
    // with setEnabled(false) above. The lambda keeps this, so the Form must stay where it was
    // built.
    QAction *track(QAction *a) {
        QObject::connect(a, &QAction::triggered, &window, [this, a] { ran << a->objectName(); });
        return a;
    }
};

} // namespace

// Every row builds a new Form, focuses one widget, presses one key and compares the whole list of
// items that ran. Nothing is carried over between rows.
class TestLocalMenu : public QObject {
    Q_OBJECT
private slots:
    void keysOfThePartAroundTheFocus_data();
    void keysOfThePartAroundTheFocus();
    void itemsShowTheirKeys();
};

// Each row names the widget with the focus, the key, and the one item expected to run. Key and
// modifiers travel as int and are cast back in the test.
void TestLocalMenu::keysOfThePartAroundTheFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("ran");
    const int ctrl = int(Qt::ControlModifier);
    // The edit lies in no part with a menu of its own, so these two rows show the form's menu
    // keeping its keys while other menus claim them too.
    QTest::newRow("Insert on the form") << "edit" << int(Qt::Key_Insert) << 0 << "Novo1";
    QTest::newRow("Ctrl+Del on the form") << "edit" << int(Qt::Key_Delete) << ctrl << "Exclui1";
    QTest::newRow("Insert in the list") << "variacoes" << int(Qt::Key_Insert) << 0 << "Adiciona1";
    QTest::newRow("Ctrl+Del in the list")
        << "variacoes" << int(Qt::Key_Delete) << ctrl << "Remove1";
    QTest::newRow("Insert in the group's box")
        << "grupoEdit" << int(Qt::Key_Insert) << 0 << "AdicionaGrupo1";
    // The search goes outward: the group has no item for the key, so the form's item runs.
    QTest::newRow("Ctrl+Del in the group's box")
        << "grupoEdit" << int(Qt::Key_Delete) << ctrl << "Exclui1";
    QTest::newRow("disabled item leaves the key to the group")
        << "grupoLista" << int(Qt::Key_Insert) << 0 << "AdicionaGrupo1";
    // Both the inner list and the form have an enabled item for Ctrl+Del, and the one nearest the
    // focus wins.
    QTest::newRow("inner list's own key")
        << "grupoLista" << int(Qt::Key_Delete) << ctrl << "RemoveInterna1";
}

void TestLocalMenu::keysOfThePartAroundTheFocus() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, ran);
    Form f;
    // QApplication::focusWidget() depends on an active window, so the focus check below would fail
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // The casts give the branches one common type. A name that matches none of the first three
    // selects grupoLista.
    QWidget *w = focus == "edit"        ? static_cast<QWidget *>(f.edit)
                 : focus == "variacoes" ? static_cast<QWidget *>(f.variacoes)
                 : focus == "grupoEdit" ? static_cast<QWidget *>(f.grupoEdit)
                                        : static_cast<QWidget *>(f.grupoLista);
    w->setFocus();
    // Confirms the starting point first, as a focus left elsewhere would test another menu than
    // the row says.
    QCOMPARE(QApplication::focusWidget(), w);
    QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Compares the full list, so "Insert in the list" passes only with exactly Adiciona1 and fails
    // if the form's Novo1 runs as well.
    QCOMPARE(f.ran, QStringList{ran});
}

void TestLocalMenu::itemsShowTheirKeys() {
    Form f;
    // Finding it from the list shows that the menu is a child of its part and carries the given
    // name as its object name.
    auto *menu = f.variacoes->findChild<LocalMenu *>("PopupMenuVariacoes");
    QVERIFY(menu);
    QCOMPARE(menu->item("Adiciona1")->shortcut(), QKeySequence(Qt::Key_Insert));
    // An unknown item name gives a null pointer, so callers must check before using the result.
    QCOMPARE(menu->item("Nenhum"), nullptr);
    // With this policy the widget emits customContextMenuRequested for a right click, which lets
    // the menu be opened from outside the widget.
    QCOMPARE(f.variacoes->contextMenuPolicy(), Qt::CustomContextMenu);
}

QTEST_MAIN(TestLocalMenu)
#include "tst_localmenu.moc"
