// What a data-aware widget holds: a data source and a field name.  It tells
// the widget when to show the field again and knows how to put the dataset
// into edit state when the user starts typing.
#pragma once

#include <data/DataSource.h>

#include <QObject>
#include <QPointer>

#include <functional>

namespace dataui {

class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(std::function<void()> refresh, QObject *parent = nullptr);

    data::DataSource *dataSource() const { return source_; }
    void setDataSource(data::DataSource *source);
    // The object name of the data source to bind (a Designer form's
    // dataSourceName); see dataui::bindDataSources().
    QString dataSourceName() const { return sourceName_; }
    void setDataSourceName(const QString &name) { sourceName_ = name; }
    QString fieldName() const { return fieldName_; }
    void setFieldName(const QString &name);

    // The bound field at the current record, or none (no source, closed
    // dataset, unknown name).
    data::Field *field() const;
    data::Query *dataSet() const { return source_ ? source_->dataSet() : nullptr; }
    bool isEditing() const;

    // Puts the dataset into edit state (when it browses); false when there
    // is nothing to edit.
    bool edit();
    // Writes a value into the field, entering edit state first.
    void write(const QVariant &value);

    // Set by the widget when the user changed its contents since the field
    // was last shown.
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // Shows the field again (drops a pending modification).
    void reload();

private:
    void changed();
    void fieldChanged(int index);

    QPointer<data::DataSource> source_;
    QString fieldName_;
    QString sourceName_;
    std::function<void()> refresh_;
    bool modified_ = false;
    bool writing_ = false;
    bool entering_ = false;
    QList<QMetaObject::Connection> connections_;
};

// Implemented by every data-aware widget: writes what the user typed into the
// field now (throws data::Error when the text is no valid value).
class DataAware {
public:
    virtual ~DataAware() = default;
    virtual void updateRecord() = 0;
    virtual FieldLink &link() = 0;
};

} // namespace dataui
