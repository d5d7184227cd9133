// The statements that write a cached query's changes back: ":NAME" takes the
// row's new value of field NAME, ":OLD_NAME" the value it had when read.
// An empty statement writes nothing for that kind of change.
#pragma once

#include <QObject>
#include <QStringList>

namespace data {

enum class UpdateKind { Modify, Insert, Delete };

class UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject *parent = nullptr)
        : QObject(parent) {}

    QStringList modifySql() const { return modify_; }
    QStringList insertSql() const { return insert_; }
    QStringList deleteSql() const { return delete_; }
    void setModifySql(const QStringList &lines) { modify_ = lines; }
    void setInsertSql(const QStringList &lines) { insert_ = lines; }
    void setDeleteSql(const QStringList &lines) { delete_ = lines; }

    QStringList sql(UpdateKind kind) const {
        return kind == UpdateKind::Modify   ? modify_
               : kind == UpdateKind::Insert ? insert_
                                            : delete_;
    }
    void setSql(UpdateKind kind, const QStringList &lines) {
        (kind == UpdateKind::Modify   ? modify_
         : kind == UpdateKind::Insert ? insert_
                                      : delete_) = lines;
    }

private:
    QStringList modify_, insert_, delete_;
};

} // namespace data
