/*
 * Passes a dataset's events on as signals, so that views need not know the dataset itself. The
 * source registers with its dataset in setDataSet and unregisters on a change or on destruction;
 * in between, the dataset calls dataEvent.
 */
#include "DataSource.h"

namespace data {

DataSource::DataSource(QObject *parent)
    : QObject(parent) {}

DataSource::DataSource(Query *dataSet, QObject *parent)
    : QObject(parent) {
    setDataSet(dataSet);
}

DataSource::~DataSource() {
    // Without this the dataset would keep calling a destroyed source.
    if (dataSet_)
        dataSet_->removeDataSource(this);
}

void DataSource::setDataSet(Query *dataSet) {
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->removeDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->addDataSource(this);
    emit dataSetChanged();
    emit stateChanged(state());
}

void DataSource::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Emitted directly, since dataEvent is silent while disabled: views must also hear that the
    // source was switched off.
    emit dataSetChanged();
}

bool DataSource::edit() {
    if (!dataSet_ || !dataSet_->isActive())
        return false;
    if (!dataSet_->isEditing())
        dataSet_->edit();
    return true;
}

void DataSource::dataEvent(DataEvent event, int arg) {
    // Events are dropped, not queued; the dataSetChanged sent on enabling makes up for them.
    if (!enabled_)
        return;
    switch (event) {
    case DataEvent::Reset:
        emit dataSetChanged();
        break;
    case DataEvent::State:
        emit stateChanged(state());
        break;
    case DataEvent::Current:
        emit currentChanged(arg);
        break;
    case DataEvent::RowChanged:
        emit rowChanged(arg);
        break;
    case DataEvent::RowInserted:
        emit rowInserted(arg);
        break;
    case DataEvent::RowRemoved:
        emit rowRemoved(arg);
        break;
    case DataEvent::Field:
        emit fieldChanged(arg);
        break;
    case DataEvent::RowsFetched:
        emit rowsFetched(arg);
        break;
    }
}

} // namespace data
