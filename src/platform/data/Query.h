// A dataset over one SQL statement: fetched rows held compactly, fields,
// navigation, editing with events, and cached updates written back through
// an UpdateSql.
//
// Opening reads a first batch of rows (more than a screenful); the rest is
// read as it is needed: by a view scrolling on (fetchMore), by navigation
// past the rows read, and whole by whatever needs every row (rowCount,
// last, append, a locate that has not found its row yet).  Before anything
// writes on the connection (a transaction, execSql, a statement taking a
// sequence value or a lock) the open datasets of that connection read their
// rest, so no write runs while a read is half-way.
#pragma once

#include "Errors.h"
#include "Field.h"
#include "Param.h"
#include "RowStore.h"
#include "UpdateSql.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace sql {
class Session;
class Statement;
} // namespace sql

namespace data {

class Database;
class DataSource;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus : quint8 { Unmodified, Modified, Inserted, Deleted };

// What a dataset tells its data sources.
enum class DataEvent {
    Reset,
    State,
    Current,
    RowChanged,
    RowInserted,
    RowRemoved,
    Field,
    RowsFetched, // more rows were read at the end, from the given row on
};

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

class Query : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(Query &)>;

    explicit Query(QObject *parent = nullptr);
    explicit Query(const QString &databaseName, QObject *parent = nullptr);
    ~Query() override;

    // ---- connection -----------------------------------------------------
    // The alias of the Database the query runs on.
    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString &alias);
    // The connection itself (found by alias when not set directly).
    Database *database() const;
    void setDatabase(Database *database);

    // ---- statement ------------------------------------------------------
    // Changing the text closes the query; parameters whose name is still in
    // the new text keep their type and value.
    QStringList sql() const { return sql_; }
    void setSql(const QStringList &lines);
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }
    void setSqlText(const QString &text) { setSql(text.split(QLatin1Char('\n'))); }
    void addSql(const QString &line);
    void clearSql() { setSql({}); }

    int paramCount() const { return int(params_.size()); }
    Param &param(int index) { return *params_.at(std::size_t(index)); }
    const Param &param(int index) const { return *params_.at(std::size_t(index)); }
    Param *findParam(const QString &name) const;
    // The parameter of that name; data::Error when the statement lacks it.
    Param &ParamByName(const QString &name);

    // Prepares the statement now (it is prepared on open anyway).
    void prepare();
    bool isPrepared() const { return prepared_ != nullptr; }
    void unprepare();

    // ---- open / close / execute ------------------------------------------
    void open();
    void close();
    bool isActive() const { return state_ != DataSetState::Inactive; }
    bool isOpen() const { return isActive(); }
    // Runs a statement that yields no rows (or a block); rows affected.  A
    // prepared query runs its prepared statement again with the current
    // parameter values.
    int execSql();

    // ---- fields -----------------------------------------------------------
    int fieldCount() const { return int(fields_.size()); }
    Field &field(int index) const { return *fields_.at(std::size_t(index)); }
    Field *findField(const QString &name) const;
    // data::Error when there is no such field.
    Field &fieldByName(const QString &name) const;
    QStringList fieldNames() const;

    // ---- navigation -------------------------------------------------------
    // Every row of the result: reads the rest first.
    int rowCount() const;
    bool isEmpty() const;
    // The rows read so far (a view shows these), and whether the statement
    // has more.
    int fetchedRowCount() const { return int(rows_.size()); }
    bool canFetchMore() const { return fetching_; }
    // Reads up to `rows` more rows; reads the rest.
    void fetchMore(int rows = kFetchBatch);
    void fetchAll();
    static constexpr int kFirstFetch = 100;
    static constexpr int kFetchBatch = 256;
    // Current record (0-based) or -1 without rows.
    int currentRow() const { return current_; }
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();
    void prior();
    // Moves to a row (clamped); posts a pending edit first.
    void moveTo(int row);
    // Moves to the first row whose fields hold the values; false (and no
    // move) when none does.  Numbers compare as numbers, null equals null.
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {});
    bool locate(const QStringList &fieldNames, const QVariantList &values,
                LocateOptions options = {});
    // Value of any row's cell, for views; the edit buffer for the current row
    // while editing.
    QVariant value(int row, int column) const;

    // ---- editing ----------------------------------------------------------
    DataSetState state() const { return state_; }
    bool isEditing() const {
        return state_ == DataSetState::Edit || state_ == DataSetState::Insert;
    }
    void append();
    void insert();
    // Edit on an empty dataset inserts, as datasets always did.
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Posts a pending edit or insert; nothing in browse state.
    void checkBrowseMode();

    // ---- cached updates ---------------------------------------------------
    bool cachedUpdates() const { return cached_; }
    void setCachedUpdates(bool on);
    UpdateSql *updateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSql *object) { updateObject_ = object; }
    // Writes the cached changes through the update object, in the order they
    // were made; they stay cached (and pending) until commitUpdates().
    void applyUpdates();
    // Takes the applied changes into the cache: the current values become
    // the old ones and nothing is pending.
    void commitUpdates();
    // Drops every cached change: modified rows get their old values back,
    // inserted rows go, deleted rows return.
    void cancelUpdates();
    bool updatesPending() const;
    UpdateStatus updateStatus() const;
    // Reads the current record again from the database, found by the WHERE
    // clause of the update object's modify statement: the stored values
    // become its values and its old ones, and a change cached for it (or
    // being edited) is dropped.  False when the database no longer has the
    // record: it leaves the dataset, and nothing is written.
    bool refreshRecord();

    // ---- events -------------------------------------------------------------
    // One handler each; an Abort thrown by a before-handler cancels the
    // operation.
    void setAfterOpen(Handler h) { afterOpen_ = std::move(h); }
    void setNewRecord(Handler h) { newRecord_ = std::move(h); }
    void setAfterInsert(Handler h) { afterInsert_ = std::move(h); }
    void setBeforePost(Handler h) { beforePost_ = std::move(h); }
    void setAfterPost(Handler h) { afterPost_ = std::move(h); }
    void setBeforeDelete(Handler h) { beforeDelete_ = std::move(h); }
    void setAfterScroll(Handler h) { afterScroll_ = std::move(h); }

    // While disabled (counted), data sources hear nothing; enabling the last
    // time tells them to refresh everything.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    // Bytes held by fetched and changed rows (the arena and the row table).
    std::size_t storageBytes() const;

private:
    friend class Field;
    friend class DataSource;

    struct Row {
        detail::RowStore::Ref current = nullptr;
        detail::RowStore::Ref original = nullptr;
        quint32 seq = 0;
        UpdateStatus status = UpdateStatus::Unmodified;
        bool pending = false; // the insert being edited, not yet posted
    };
    struct DeletedRow {
        Row row;
        int position;
    };

    void requireActive() const;
    void requireEditing(const char *what) const;
    Database &resolveDatabase() const;
    QVariant rowValue(const Row &row, int column) const;
    QVariant bufferValue(int column) const;
    QVariant oldValueAt(int column) const;
    void setBufferValue(int column, const QVariant &v);
    void beginInsert(int position);
    void enterRecordBuffer();
    void leaveEditState();
    void writeThrough(UpdateKind kind, const Row &row);
    // Writes one change.  A modify first checks, by its WHERE clause, that
    // the stored row still holds the old values of the columns it sets; a
    // modify or delete that changes no row is an error too (data::Conflict).
    void applyRow(sql::Session &session, UpdateKind kind, const Row &row,
                  std::unique_ptr<sql::Statement> &statement);
    void bindRow(sql::Statement &st, const Row &row) const;
    void checkStoredRow(sql::Session &session, const QString &modifySql, const Row &row) const;
    void scrolled();
    void notify(DataEvent event, int arg = -1);
    void addDataSource(DataSource *ds);
    void removeDataSource(DataSource *ds);
    void clearRows();
    // Reads until `rows` rows are held or the statement ends; false when
    // fewer are held.
    bool fetchUpTo(int rows) const;
    bool fetchUpTo(int rows);
    int sourceColumn(const QString &name) const;

    QString databaseName_;
    QPointer<Database> database_;
    Database *openOn_ = nullptr;
    QStringList sql_;
    std::vector<std::unique_ptr<Param>> params_;
    std::unique_ptr<sql::Statement> prepared_;
    bool fetching_ = false; // prepared_ has rows not read yet

    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> fieldIndex_;
    detail::RowStore store_;
    std::vector<Row> rows_;
    std::vector<DeletedRow> deleted_;
    quint32 nextSeq_ = 1;
    int current_ = -1;
    int rowBeforeInsert_ = -1;
    bool bof_ = true;
    bool eof_ = true;

    DataSetState state_ = DataSetState::Inactive;
    std::vector<QVariant> buffer_;
    std::vector<bool> lobModified_;

    bool cached_ = false;
    QPointer<UpdateSql> updateObject_;
    int disabled_ = 0;
    QList<DataSource *> sources_;

    Handler afterOpen_, newRecord_, afterInsert_, beforePost_, afterPost_, beforeDelete_,
        afterScroll_;
};

} // namespace data

Q_DECLARE_OPERATORS_FOR_FLAGS(data::LocateOptions)
