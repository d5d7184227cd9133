// The numeric edit bound to a field.  Edit is the plain numeric edit class
// (value(), setValue(double), clearValue(), isEmpty() and a
// valueEdited(double) signal); an empty box writes null, and value() of an
// empty box is 0.
#pragma once

#include "ErrorHook.h"
#include "FieldLink.h"

#include <QFocusEvent>

namespace dataui {

template <class Edit> class DBNumEditT : public Edit, public DataAware {
public:
    explicit DBNumEditT(QWidget *parent = nullptr)
        : Edit(parent), link_([this] { showField(); }, this) {
        QObject::connect(this, &Edit::valueEdited, &link_, [this] {
            link_.setModified(true);
            guarded(this, [this] { link_.edit(); });
        });
    }

    data::DataSource *dataSource() const { return link_.dataSource(); }
    void setDataSource(data::DataSource *source) { link_.setDataSource(source); }
    QString dataField() const { return link_.fieldName(); }
    void setDataField(const QString &name) { link_.setFieldName(name); }
    data::Field *field() const { return link_.field(); }
    FieldLink &link() override { return link_; }

    void updateRecord() override {
        if (link_.isModified())
            link_.write(this->isEmpty() ? QVariant() : QVariant(this->value()));
    }

protected:
    void focusOutEvent(QFocusEvent *event) override {
        Edit::focusOutEvent(event);
        if (!guarded(this, [this] { updateRecord(); }))
            link_.reload();
    }

private:
    void showField() {
        const data::Field *f = link_.field();
        if (!f || f->isNull())
            this->clearValue();
        else
            this->setValue(f->toDouble());
    }

    FieldLink link_;
};

} // namespace dataui
