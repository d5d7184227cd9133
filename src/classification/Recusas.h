// What a form does with a rule's refusal (Regras.h): the box with its
// message; the control of the field it concerns takes the focus, its page
// brought forward first when the refusal asks it.
#pragma once

#include "Regras.h"

class QWidget;

namespace data {
class Query;
}

namespace classification {

// Shows the refusal over form, then throws data::Abort.
[[noreturn]] void recusa(const Recusa &r, QWidget *form);
// The data-aware control of form's own window bound to the field named
// campo (null when none).
QWidget *controleDoCampo(QWidget *form, const QString &campo);
// Brings forward, outermost first, every page that holds w; then gives w the
// focus when it can take it.
void mostraEFoca(QWidget *w);
// The values of q's current record, by field name.
Valores valoresDe(const data::Query &q);

} // namespace classification
