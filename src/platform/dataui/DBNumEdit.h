// The numeric edit bound to a field: decimals shown and accepted, thousands
// grouped while it lacks the focus, Brazilian format.  An empty box shows a
// null field and writes null; its value() is then 0.
#pragma once

#include "FieldLink.h"
#include <ui/Guarded.h>

#include <ui/NumEdit.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>

namespace dataui {

// The binding over any numeric edit class with value(), setValue(double),
// clearValue(), isEmpty() and a valueEdited(double) signal.
template <class Edit> class DBNumEditT : public Edit, public DataAware {
public:
    explicit DBNumEditT(QWidget *parent = nullptr)
        : Edit(parent)
        , link_([this] { showField(); }, this) {
        QObject::connect(this, &Edit::valueEdited, &link_, [this] {
            link_.setModified(true);
            ui::guarded(this, [this] { link_.edit(); });
        });
    }

    data::DataSource *dataSource() const { return link_.dataSource(); }
    void setDataSource(data::DataSource *source) { link_.setDataSource(source); }
    QString dataField() const { return link_.fieldName(); }
    void setDataField(const QString &name) { link_.setFieldName(name); }
    QString dataSourceName() const { return link_.dataSourceName(); }
    void setDataSourceName(const QString &name) { link_.setDataSourceName(name); }
    data::Field *field() const { return link_.field(); }
    FieldLink &link() override { return link_; }

    // A number its column cannot hold is refused, naming the field as the
    // form shows it (the box's label); the typed text stays.
    void updateRecord() override {
        if (!link_.isModified())
            return;
        const data::Field *f = link_.field();
        if (f && !this->isEmpty() && !f->fits(this->value()))
            throw data::Error(QCoreApplication::translate(
                                  "dataui::DBNumEdit",
                                  "O valor %1 não cabe no campo %2: o maior valor aceito é %3.")
                                  .arg(Edit::format(this->value(), this->decimals(), true),
                                       fieldCaption(*f),
                                       Edit::format(f->largest(), this->decimals(), true)));
        link_.write(this->isEmpty() ? QVariant() : QVariant(this->value()));
    }

protected:
    void focusOutEvent(QFocusEvent *event) override {
        Edit::focusOutEvent(event);
        if (!ui::guarded(this, [this] { updateRecord(); })) {
            // Refused: the box keeps the typed value and gets the focus back.
            if (this->isVisible() && this->isEnabled())
                this->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    QString fieldCaption(const data::Field &f) const {
        if (const QWidget *w = this->window()) {
            for (const QLabel *label : w->template findChildren<QLabel *>()) {
                if (label->buddy() != this)
                    continue;
                QString text = label->text();
                text.remove(u'&');
                text = text.trimmed();
                while (text.endsWith(u':'))
                    text.chop(1);
                if (!text.trimmed().isEmpty())
                    return text.trimmed();
            }
        }
        return f.name();
    }

    void showField() {
        const data::Field *f = link_.field();
        if (!f || f->isNull())
            this->clearValue();
        else
            this->setValue(f->toDouble());
    }

    FieldLink link_;
};

class DBNumEdit : public DBNumEditT<ui::NumEdit> {
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString dataSourceName READ dataSourceName WRITE setDataSourceName)
public:
    using DBNumEditT::DBNumEditT;
};

} // namespace dataui
