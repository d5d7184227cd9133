/*
 * Ties a widget to one field: signals of the data source lead to the refresh callback, and what
 * the user enters goes back through write(). Two flags keep the directions apart, so a field
 * change the link causes itself does not reload the widget.
 */
#include "FieldLink.h"

#include <QScopedValueRollback>

namespace dataui {

FieldLink::FieldLink(std::function<void()> refresh, QObject *parent)
    : QObject(parent)
    , refresh_(std::move(refresh)) {}

void FieldLink::setDataSource(data::DataSource *source) {
    for (const auto &c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    source_ = source;
    if (source) {
        using DS = data::DataSource;
        // When destroyed arrives, the QPointer is already null, so that reload finds no field.
        connections_ << connect(source, &DS::dataSetChanged, this, &FieldLink::changed)
                     << connect(source, &DS::stateChanged, this, &FieldLink::changed)
                     << connect(source, &DS::currentChanged, this, &FieldLink::changed)
                     << connect(source, &DS::fieldChanged, this, &FieldLink::fieldChanged)
                     << connect(source, &DS::destroyed, this, &FieldLink::changed);
    }
    reload();
}

void FieldLink::setFieldName(const QString &name) {
    fieldName_ = name;
    reload();
}

data::Field *FieldLink::field() const {
    data::Query *q = dataSet();
    if (!q || !q->isActive() || fieldName_.isEmpty() || !source_->isEnabled())
        return nullptr;
    return q->findField(fieldName_);
}

bool FieldLink::isEditing() const {
    data::Query *q = dataSet();
    return q && q->isEditing();
}

bool FieldLink::edit() {
    if (!source_ || !field())
        return false;
    // Entering edit (or insert, on an empty dataset) must not show the field
    // again over what the user has just typed.
    const QScopedValueRollback guard(entering_, true);
    return source_->edit();
}

void FieldLink::write(const QVariant &value) {
    if (!edit())
        return;
    data::Field *f = field();
    if (!f)
        return;
    writing_ = true;
    // If setValue() throws, modified_ stays set and the input still counts as unwritten. writing_
    // must be cleared, or later field changes would be ignored.
    try {
        f->setValue(value);
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
    modified_ = false;
}

void FieldLink::reload() {
    modified_ = false;
    if (refresh_)
        refresh_();
}

void FieldLink::changed() {
    if (!entering_)
        reload();
}

// With field 2 bound, a change of field 5 is ignored.
void FieldLink::fieldChanged(int index) {
    data::Field *f = field();
    if (writing_ || entering_ || !f || f->index() != index)
        return;
    reload();
}

} // namespace dataui
