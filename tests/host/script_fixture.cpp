// A stand-in module with one small form for the host's scripted runs: edit
// boxes with an exit check that refuses by a message box, a question before
// a save into the host's database, a grid with text, check and number
// columns, tab pages and a read-only and a disabled control.
#include <Engine.h>

#include <QCheckBox>
#include <QDialog>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Set by DBSync and dereferenced unchecked by the B_Salvar handler, so DBSync has to be called
// before a save is confirmed.
sql::Session *g_session = nullptr;

// Blocks until the box is answered and returns the standard button chosen, which callers compare
// with QMessageBox::Yes.
int ask(QWidget *parent, QMessageBox::Icon icon, const QString &text,
        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QStringLiteral("Roteiro"), text, buttons, parent);
    // button() gives null for a button the box does not have, so the same code serves a box with
    // just OK, whose caption is left alone.
    if (auto *b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("Sim"));
    if (auto *b = box.button(QMessageBox::No))
        b->setText(QStringLiteral("Não"));
    // Makes Enter answer Sim in a question.
    if (box.button(QMessageBox::Yes))
        box.setDefaultButton(QMessageBox::Yes);
    return box.exec();
}

// Refuses to leave a code box that holds anything but digits.
class CodeCheck : public QObject {
public:
    using QObject::QObject;

protected:
    // Acts on the way out of the box: it shows the warning and then takes the focus back. It
    // returns false on every path, so the edit still handles its own focus event.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::FocusOut || running_)
            return false;
        auto *edit = static_cast<QLineEdit *>(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Opening a popup or switching windows also takes the focus, but the user has not moved on
        // to another control, so the code is not checked then.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        // An empty box passes, because the loop never runs and digits stays true. "12" passes and
        // "12a" is refused.
        bool digits = true;
        for (const QChar c : edit->text())
            digits = digits && c.isDigit();
        if (digits)
            return false;
        // The message box runs its own event loop. The flag keeps a further FocusOut arriving
        // meanwhile from opening a second warning.
        running_ = true;
        ask(edit->window(), QMessageBox::Warning,
            QStringLiteral("Código inválido: %1").arg(edit->text()), QMessageBox::Ok);
        running_ = false;
        edit->setFocus();
        return false;
    }

private:
    bool running_ = false;
};

// Returns a dialog without a parent, which the caller must delete. The controls belong to it
// through Qt parentage and go with it.
QDialog *makeForm() {
    auto *form = new QDialog;
    form->setObjectName(QStringLiteral("F_Roteiro"));
    form->setWindowTitle(QStringLiteral("Roteiro"));
    auto *layout = new QVBoxLayout(form);

    auto *codigo = new QLineEdit(form);
    codigo->setObjectName(QStringLiteral("E_Codigo"));
    // The filter is a child of the edit it watches, so the two are destroyed together. CodeCheck
    // casts the watched object to QLineEdit without testing, so it may be installed on line edits
    // only.
    codigo->installEventFilter(new CodeCheck(codigo));
    auto *nome = new QLineEdit(form);
    nome->setObjectName(QStringLiteral("E_Nome"));
    auto *total = new QLineEdit(QStringLiteral("0"), form);
    total->setObjectName(QStringLiteral("E_Total"));
    // Read-only blocks typing but not setText(), which the save handler uses to report success.
    total->setReadOnly(true);
    auto *status = new QLabel(form);
    status->setObjectName(QStringLiteral("L_Status"));
    for (QWidget *w : {static_cast<QWidget *>(codigo), static_cast<QWidget *>(nome),
                       static_cast<QWidget *>(total), static_cast<QWidget *>(status)})
        layout->addWidget(w);

    auto *grid = new QTableWidget(3, 3, form);
    grid->setObjectName(QStringLiteral("G_Itens"));
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("Item"), QStringLiteral("Ativo"), QStringLiteral("Qtde")});
    const char *items[] = {"Parafuso", "Arruela", "Porca"};
    for (int r = 0; r < 3; ++r) {
        auto *item = new QTableWidgetItem(QString::fromLatin1(items[r]));
        // Without ItemIsEditable the name cannot be changed. The check column leaves it out too,
        // so Qtde, which keeps the default flags, is the one column that opens an editor.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(r, 0, item);
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Unchecked);
        grid->setItem(r, 1, check);
        grid->setItem(r, 2, new QTableWidgetItem(QString::number(r + 1)));
    }
    grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    // Built-in sorting stays off and the header click calls sortItems() instead. Its default order
    // is ascending, so a second click on a column does not reverse it.
    grid->setSortingEnabled(false);
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
                     [grid](int c) { grid->sortItems(c); });
    // Connected after the rows are filled, so filling them leaves the status empty. Edits in Qtde
    // also arrive here and are skipped by the column test. Ticking the first row before any
    // sorting gives "Parafuso ativo".
    QObject::connect(grid, &QTableWidget::itemChanged, status, [status](QTableWidgetItem *i) {
        if (i->column() == 1)
            status->setText(QStringLiteral("%1 %2").arg(i->tableWidget()->item(i->row(), 0)->text(),
                                                        i->checkState() == Qt::Checked
                                                            ? QStringLiteral("ativo")
                                                            : QStringLiteral("inativo")));
    });
    layout->addWidget(grid);

    auto *pages = new QTabWidget(form);
    pages->setObjectName(QStringLiteral("PageControl1"));
    // Both pages are created without a parent; addTab() hands them to the tab widget. The first
    // one added is current, so CB_Ativo stays hidden until the second tab is chosen.
    auto *geral = new QWidget;
    geral->setObjectName(QStringLiteral("TS_Geral"));
    auto *outros = new QWidget;
    outros->setObjectName(QStringLiteral("TS_Outros"));
    auto *ativo = new QCheckBox(QStringLiteral("Ativo"), outros);
    ativo->setObjectName(QStringLiteral("CB_Ativo"));
    (new QVBoxLayout(outros))->addWidget(ativo);
    pages->addTab(geral, QStringLiteral("Geral"));
    pages->addTab(outros, QStringLiteral("Outros"));
    // Writes to the same label as the grid's handler, so the label shows whichever change came
    // last.
    QObject::connect(ativo, &QCheckBox::toggled, status, [status](bool on) {
        status->setText(on ? QStringLiteral("marcado") : QStringLiteral("desmarcado"));
    });
    layout->addWidget(pages);

    auto *salvar = new QPushButton(QStringLiteral("&Salvar"), form);
    salvar->setObjectName(QStringLiteral("B_Salvar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit box
    // could then press this one and start a save.
    salvar->setAutoDefault(false);
    QObject::connect(salvar, &QPushButton::clicked, form, [form, nome, total] {
        // Any answer but Yes, closing the box included, returns before the database is touched.
        if (ask(form, QMessageBox::Question, QStringLiteral("Gravar o registro?"),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // The name is bound as a parameter, so quotes in it do no harm to the statement. "gravado"
        // is set after the call, so it does not appear if the update throws.
        sql::exec(*g_session,
                  QStringLiteral("UPDATE BRAXO.USUARIO SET NOME = :n WHERE LOGIN = 'ESTAGIARIO'"),
                  {{QStringLiteral("n"), nome->text()}});
        total->setText(QStringLiteral("gravado"));
    });
    auto *desabilitado = new QPushButton(QStringLiteral("Desabilitado"), form);
    desabilitado->setObjectName(QStringLiteral("B_Desabilitado"));
    desabilitado->setEnabled(false);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), form);
    fechar->setObjectName(QStringLiteral("B_Fechar"));
    fechar->setAutoDefault(false);
    QObject::connect(fechar, &QPushButton::clicked, form, &QDialog::accept);
    // A window that opens a moment after the click.
    auto *depois = new QPushButton(QStringLiteral("Depois"), form);
    depois->setObjectName(QStringLiteral("B_Depois"));
    depois->setAutoDefault(false);
    QObject::connect(depois, &QPushButton::clicked, form, [form] {
        // With form as context, the timer is dropped if the form is deleted within the 300 ms.
        QTimer::singleShot(300, form, [form] {
            // A child of the modal form, so it can be used while the form is open. It deletes
            // itself when closed, and each click on the button creates another.
            auto *later = new QDialog(form);
            later->setObjectName(QStringLiteral("F_Depois"));
            later->setAttribute(Qt::WA_DeleteOnClose);
            later->show();
        });
    });
    for (QWidget *w : {static_cast<QWidget *>(salvar), static_cast<QWidget *>(desabilitado),
                       static_cast<QWidget *>(depois), static_cast<QWidget *>(fechar)})
        layout->addWidget(w);
    // Starting in the checked box means that the first move to another control already runs
    // CodeCheck.
    codigo->setFocus();
    form->resize(420, 520);
    return form;
}

} // namespace

// Keeps the session for later calls; the first argument is ignored.
extern "C" __attribute__((visibility("default"))) void DBSync(void *, void *handle) {
    g_session = sql::Session::fromHandle(handle);
}

// The modal flag is ignored: the form always runs modally and the call returns once it is closed.
// A new form is built for each call, so nothing typed carries over.
extern "C" __attribute__((visibility("default"))) void Ex_F_Classificacao_Fiscal(void *,
                                                                                 unsigned char) {
    QDialog *form = makeForm();
    form->exec();
    delete form;
}

// Has nothing to free, as each form is deleted before its call returns.
extern "C" __attribute__((visibility("default"))) void LibExit() {}
