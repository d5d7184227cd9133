/*
 * Turns a rule's refusal into what the user sees and stops the operation in hand. recusa shows the
 * message, finds the control by its field name and moves the focus there, then throws. valoresDe
 * serves the step before, giving the rules their values from a query's current row.
 */
#include "Recusas.h"

#include <data/Errors.h>
#include <data/Query.h>
#include <dataui/FieldLink.h>
#include <ui/ExitChecks.h>
#include <ui/Prompts.h>

#include <QStackedWidget>
#include <QTabWidget>

namespace classification {

void recusa(const Recusa &r, QWidget *form) {
    switch (r.caixa) {
    case Recusa::Caixa::Erro:
        ui::showError(r.mensagem);
        break;
    case Recusa::Caixa::Aviso:
        ui::showWarning(r.mensagem);
        break;
    case Recusa::Caixa::Informacao:
        ui::showInformation(r.mensagem);
        break;
    }
    if (QWidget *control = r.campo.isEmpty() ? nullptr : controleDoCampo(form, r.campo)) {
        if (r.mostraPagina)
            mostraEFoca(control);
        else
            ui::focusIfPossible(control);
    }
    // Thrown last, after the box is closed and the focus placed; callers must let it pass for the
    // operation to stop.
    throw data::Abort();
}

QWidget *controleDoCampo(QWidget *form, const QString &campo) {
    if (!form)
        return nullptr;
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        auto *aware = dynamic_cast<dataui::DataAware *>(w);
        // findChildren also descends into dialogs owned by the form, hence the window comparison.
        if (aware && w->window() == form->window() &&
            aware->link().fieldName().compare(campo, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

void mostraEFoca(QWidget *w) {
    if (!w)
        return;
    QList<std::pair<QTabWidget *, QWidget *>> pages;
    for (QWidget *child = w, *parent = w->parentWidget(); parent && !child->isWindow();
         child = parent, parent = parent->parentWidget()) {
        // QTabWidget holds its pages in an inner QStackedWidget, so the child directly under that
        // stack is the page.
        if (auto *stack = qobject_cast<QStackedWidget *>(parent))
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                pages.prepend({tabs, child});
    }
    for (const auto &[tabs, page] : pages)
        tabs->setCurrentWidget(page);
    ui::focusIfPossible(w);
}

Valores valoresDe(const data::Query &q) {
    // q is captured by reference and must outlive the returned function.
    return [&q](const QString &campo) {
        const data::Field *f = q.findField(campo);
        return !f || f->isNull() ? QVariant() : f->value();
    };
}

} // namespace classification
