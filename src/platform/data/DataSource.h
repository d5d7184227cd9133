// The link between a dataset and the widgets and grids that show it: it
// relays the dataset's changes as signals.
#pragma once

#include "Query.h"

#include <QObject>

namespace data {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(Query *dataSet, QObject *parent = nullptr);
    ~DataSource() override;

    Query *dataSet() const { return dataSet_; }
    void setDataSet(Query *dataSet);
    DataSetState state() const { return dataSet_ ? dataSet_->state() : DataSetState::Inactive; }
    // A disabled source relays nothing (as if its dataset had none).
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Puts the dataset into edit state when it browses; false when it
    // cannot (no dataset, closed).
    bool edit();

signals:
    // Everything may have changed (opened, closed, re-read, controls enabled).
    void dataSetChanged();
    void stateChanged(data::DataSetState state);
    // The current row moved (-1: none).
    void currentChanged(int row);
    // Values of a row changed (edited field, post, cancel).
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    // More rows were read at the end of the dataset, from `first` on.
    void rowsFetched(int first);
    // A field of the current record was written.
    void fieldChanged(int fieldIndex);

private:
    friend class Query;
    void dataEvent(DataEvent event, int arg);

    Query *dataSet_ = nullptr;
    bool enabled_ = true;
};

} // namespace data
