/*
 * Runs a statement and offers its result as a list of records that can be scrolled, searched and
 * edited. Rows are read from the engine on demand into store_, while rows_ keeps for each one a
 * reference to its current and its original values. An edit works on buffer_ until post() stores a
 * new copy of the row, which is written at once or, with cached updates, kept until applyUpdates()
 * sends the changes in the order they were made. applyUpdates() leaves the change marks in place,
 * so commitUpdates() has to follow it. Data sources hear of each step through notify().
 */
#include "Query.h"

#include "DataSource.h"
#include "Database.h"
#include "StoredRow.h"
#include "Transaction.h"

#include <Engine.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace data {

namespace {

FieldKind kindOf(const sql::ColumnInfo &c) {
    switch (c.kind) {
    case sql::ColumnKind::Number:
        return FieldKind::Number;
    case sql::ColumnKind::DateTime:
        return FieldKind::DateTime;
    case sql::ColumnKind::Bytes:
        return FieldKind::Blob;
    case sql::ColumnKind::Text:
        // A declared text column without a length is a CLOB.
        return c.declared && c.size == 0 ? FieldKind::Memo : FieldKind::Text;
    }
    return FieldKind::Text;
}

// Decides whether a post changed anything and whether a stored row still holds what was read. Null
// equals only null, and two numbers are compared as doubles, so an integer 5 and a real 5.0 are
// the same.
bool sameValue(const QVariant &a, const QVariant &b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const auto numeric = [](const QVariant &v) {
        const int t = v.typeId();
        return t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Int;
    };
    if (numeric(a) && numeric(b))
        return a.toDouble() == b.toDouble();
    return a == b;
}

} // namespace

Query::Query(QObject *parent)
    : QObject(parent) {}

Query::Query(const QString &databaseName, QObject *parent)
    : QObject(parent)
    , databaseName_(databaseName) {}

Query::~Query() {
    try {
        // Runs while the data sources are still linked, since closing an open query notifies them.
        // An exception from there must not leave the destructor.
        close();
    } catch (...) {
    }
    // Cuts the links from the other side, so that no source keeps a pointer to a destroyed query.
    for (DataSource *ds : std::as_const(sources_))
        ds->dataSet_ = nullptr;
}

// ---- connection ---------------------------------------------------------

void Query::setDatabaseName(const QString &alias) {
    close();
    databaseName_ = alias;
}

Database *Query::database() const {
    // A database that was set directly wins over the lookup by alias.
    return database_ ? database_.data() : Database::find(databaseName_);
}

void Query::setDatabase(Database *database) {
    close();
    database_ = database;
    if (database)
        databaseName_ = database->alias();
}

Database &Query::resolveDatabase() const {
    Database *db = database();
    if (!db)
        throw Error(QStringLiteral("Banco de dados '%1' não encontrado").arg(databaseName_));
    return *db;
}

// ---- statement ----------------------------------------------------------

void Query::setSql(const QStringList &lines) {
    // The rows, fields and prepared statement belong to the old text and go before it is replaced.
    close();
    unprepare();
    sql_ = lines;
    // A parameter whose name is still in the new text keeps its object, and so its type and value;
    // the others are dropped.
    std::vector<std::unique_ptr<Param>> kept;
    for (const QString &name : parameterNames(sqlText())) {
        // Entries already moved to kept are null, hence the test of p before its name is read.
        auto it = std::find_if(params_.begin(), params_.end(), [&](const auto &p) {
            return p && p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        kept.push_back(it != params_.end() ? std::move(*it) : std::make_unique<Param>(name));
    }
    params_ = std::move(kept);
}

// Goes through setSql(), so a single added line also closes the query and scans the whole text for
// parameters again.
void Query::addSql(const QString &line) {
    QStringList lines = sql_;
    lines.append(line);
    setSql(lines);
}

// Accepts the name with or without its colon and in any case: ":ID" and "id" find the same
// parameter.
Param *Query::findParam(const QString &name) const {
    QString n = name;
    if (n.startsWith(QLatin1Char(':')))
        n.remove(0, 1);
    for (const auto &p : params_)
        if (p->name().compare(n, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

Param &Query::ParamByName(const QString &name) {
    if (Param *p = findParam(name))
        return *p;
    throw Error(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

void Query::prepare() {
    if (prepared_)
        return;
    Database &db = resolveDatabase();
    prepared_ = db.session().prepare(sqlText());
    // Remembers where the query was registered, so that unprepare() and close() unregister it from
    // that same database.
    openOn_ = &db;
    db.registerOpen(this);
}

void Query::unprepare() {
    prepared_.reset();
    // An open query stays registered. close() sets the state to Inactive before it calls here, and
    // a failed open() has not left that state yet.
    if (openOn_ && state_ == DataSetState::Inactive) {
        openOn_->unregisterOpen(this);
        openOn_ = nullptr;
    }
}

namespace {
// Goes by the names the statement reports; one without a matching Param is bound as null.
void bindAll(sql::Statement &st, const Query &q) {
    for (const QString &name : st.parameterNames()) {
        const Param *p = q.findParam(name);
        st.bind(name, p ? p->boundValue() : QVariant());
    }
}
} // namespace

// ---- open / close ---------------------------------------------------------

void Query::open() {
    if (isActive())
        return;
    prepare();
    {
        // A statement that takes a sequence value or a lock writes.
        const QString text = sqlText();
        if (text.contains(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) ||
            text.contains(QLatin1String("FOR UPDATE"), Qt::CaseInsensitive))
            openOn_->finishFetches(this);
    }
    sql::Statement &st = *prepared_;
    // The statement may have been prepared earlier and run by execSql() since, so old results and
    // bindings are cleared before the current parameter values go in.
    st.reset();
    st.clearBindings();
    bindAll(st, *this);
    try {
        // Steps to the first row before the columns are described. Without a row the fields are
        // still created, so an empty result has its columns.
        bool has = st.next();
        const int n = st.columnCount();
        fields_.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const sql::ColumnInfo c = st.column(i);
            fields_.push_back(
                std::make_unique<Field>(*this, i, c.name, kindOf(c), c.size, c.scale));
        }
        // of two columns with one name, the first one is found
        for (int i = n - 1; i >= 0; --i)
            fieldIndex_.insert(fields_[std::size_t(i)]->name().toUpper(), i);
        fetching_ = has;
        // Reads just the first block; later rows come when something asks for them. The state is
        // still Inactive here, so no RowsFetched goes out and the Reset below announces these
        // rows.
        fetchUpTo(kFirstFetch);
    } catch (...) {
        // The state is still Inactive, so this also unregisters the query and leaves it closed,
        // with no half-built fields or rows.
        clearRows();
        unprepare();
        throw;
    }
    lobModified_.assign(fields_.size(), false);
    state_ = DataSetState::Browse;
    // An index of -1 stands for no current record. After opening, bof_ is set in any case and eof_
    // only when there are no rows.
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    notify(DataEvent::Reset);
    notify(DataEvent::State);
    if (afterOpen_)
        afterOpen_(*this);
    if (afterScroll_)
        afterScroll_(*this);
}

// Lets const methods such as rowCount() and value() read further rows when they need them.
bool Query::fetchUpTo(int rows) const {
    return const_cast<Query *>(this)->fetchUpTo(rows);
}

// The statement stands on its next row (fetching_): each turn stores it and
// steps on.
bool Query::fetchUpTo(int rows) {
    // The result tells whether that many rows are stored. If the statement gives 30 rows, a call
    // for 50 stores the 30 and returns false, which is how next() and locate() notice the end.
    if (!fetching_ || int(rows_.size()) >= rows)
        return int(rows_.size()) >= rows;
    sql::Statement &st = *prepared_;
    const int first = int(rows_.size());
    const int n = fieldCount();
    sql::Cell cell;
    try {
        while (fetching_ && int(rows_.size()) < rows) {
            // each cell goes once from the engine's value into the store
            store_.beginRow();
            for (int i = 0; i < n; ++i) {
                st.cell(i, cell);
                switch (cell.type) {
                case sql::Cell::Type::Null:
                    store_.addNull();
                    break;
                case sql::Cell::Type::Integer:
                    store_.addInteger(cell.integer);
                    break;
                case sql::Cell::Type::Real:
                    store_.addReal(cell.real);
                    break;
                case sql::Cell::Type::Text:
                    store_.addText(cell.data, cell.size);
                    break;
                case sql::Cell::Type::Date:
                    store_.addDate(cell.day, cell.msecs);
                    break;
                case sql::Cell::Type::Bytes:
                    store_.addBytes(cell.data, cell.size);
                    break;
                case sql::Cell::Type::Value:
                    store_.addValue(cell.value);
                    break;
                }
            }
            const auto ref = store_.endRow();
            // Current and original share one stored row until a change. post() appends a new
            // stored row and does not overwrite this one, so the original values survive.
            rows_.push_back(Row{ref, ref, 0, UpdateStatus::Unmodified, false});
            fetching_ = st.next();
        }
    } catch (...) {
        // Rows stored before the failure stay usable, and clearing fetching_ keeps later calls
        // from stepping the failed statement. The data sources learn of those rows before the
        // exception goes on.
        fetching_ = false;
        st.reset();
        if (int(rows_.size()) > first && state_ != DataSetState::Inactive)
            notify(DataEvent::RowsFetched, first);
        throw;
    }
    if (!fetching_)
        st.reset();
    if (int(rows_.size()) > first && state_ != DataSetState::Inactive) {
        // The end mark holds only while the current record is still the last: at index 9, growing
        // from 10 to 20 rows clears it.
        eof_ = eof_ && current_ + 1 >= int(rows_.size());
        notify(DataEvent::RowsFetched, first);
    }
    return int(rows_.size()) >= rows;
}

void Query::fetchMore(int rows) {
    // Asks for at least one row more. The sum is made in 64 bits and capped, so a huge request
    // cannot overflow int.
    fetchUpTo(int(std::min<qint64>(qint64(rows_.size()) + std::max(rows, 1), INT_MAX)));
}

void Query::fetchAll() {
    fetchUpTo(INT_MAX);
}

// An exact count needs the whole result, so this reads the remaining rows and can be slow on a
// large one. fetchedRowCount() serves where the rows read so far are enough.
int Query::rowCount() const {
    fetchUpTo(INT_MAX);
    return int(rows_.size());
}

bool Query::isEmpty() const {
    return !fetchUpTo(1);
}

void Query::clearRows() {
    // A statement still standing on a row is reset before its rows are forgotten.
    if (fetching_ && prepared_)
        prepared_->reset();
    fetching_ = false;
    // a short list keeps its row table for the next opening
    rows_.clear();
    if (rows_.capacity() > 4096)
        rows_.shrink_to_fit();
    deleted_.clear();
    store_.clear();
    // The Field objects end here, so a pointer or reference from findField() or fieldByName() must
    // not be used after the query closes.
    fields_.clear();
    fieldIndex_.clear();
    buffer_.clear();
    lobModified_.clear();
    current_ = -1;
    bof_ = eof_ = true;
}

void Query::close() {
    const bool wasActive = isActive();
    // Set before the calls below: unprepare() unregisters only an inactive query, and a closed
    // query must not report fetched rows.
    state_ = DataSetState::Inactive;
    clearRows();
    unprepare();
    if (openOn_) {
        openOn_->unregisterOpen(this);
        openOn_ = nullptr;
    }
    // A query that was merely prepared has shown nothing to its data sources, so they get no
    // notice.
    if (wasActive) {
        notify(DataEvent::Reset);
        notify(DataEvent::State);
    }
}

int Query::execSql() {
    // The open datasets of this database read their remaining rows first, so the statement cannot
    // change what they have yet to read.
    resolveDatabase().finishFetches();
    if (prepared_) {
        // Prepared once, run again with the parameters' current values.
        prepared_->reset();
        bindAll(*prepared_, *this);
        return prepared_->execute();
    }
    Database &db = resolveDatabase();
    // Without prepare() the statement lives for this one run and is dropped afterwards; prepared_
    // stays empty.
    std::unique_ptr<sql::Statement> st = db.session().prepare(sqlText());
    bindAll(*st, *this);
    return st->execute();
}

// ---- fields ---------------------------------------------------------------

Field *Query::findField(const QString &name) const {
    const int i = sourceColumn(name);
    return i < 0 ? nullptr : fields_[std::size_t(i)].get();
}

// Names are stored and looked up in upper case, so the search ignores case. An unknown name, or a
// closed query, gives -1.
int Query::sourceColumn(const QString &name) const {
    return fieldIndex_.value(name.toUpper(), -1);
}

Field &Query::fieldByName(const QString &name) const {
    if (Field *f = findField(name))
        return *f;
    throw Error(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const auto &f : fields_)
        names.append(f->name());
    return names;
}

void Query::requireActive() const {
    if (!isActive())
        throw Error(QStringLiteral("Operação não permitida com a consulta fechada"));
}

void Query::requireEditing(const char *what) const {
    if (!isEditing())
        throw Error(QStringLiteral("A consulta não está em edição ou inserção (%1)")
                        .arg(QLatin1String(what)));
}

// A newly inserted row has no stored values before its first post and reads as null here.
QVariant Query::rowValue(const Row &row, int column) const {
    return row.current ? detail::RowStore::value(row.current, column) : QVariant();
}

QVariant Query::value(int row, int column) const {
    // Asking for a row not read yet fetches up to it, so a view can ask for rows in the order it
    // shows them.
    if (row >= int(rows_.size()) && fetching_) {
        try {
            fetchUpTo(row + 1);
        } catch (...) {
            // a view asks here; the failure shows where rows are asked for
        }
    }
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= fieldCount())
        return {};
    // The record being edited shows its unposted values; other rows come from the store.
    if (row == current_ && isEditing())
        return buffer_[std::size_t(column)];
    return rowValue(rows_[std::size_t(row)], column);
}

QVariant Query::bufferValue(int column) const {
    return value(current_, column);
}

QVariant Query::oldValueAt(int column) const {
    if (current_ < 0 || column < 0 || column >= fieldCount())
        return {};
    const Row &r = rows_[std::size_t(current_)];
    // An inserted record has no original values, so its old values are null.
    return r.original ? detail::RowStore::value(r.original, column) : QVariant();
}

void Query::setBufferValue(int column, const QVariant &v) {
    requireEditing("alteração de campo");
    buffer_[std::size_t(column)] = v;
    // Large objects are marked when written, and post() takes the mark as a change even if the
    // value compares equal.
    if (fields_[std::size_t(column)]->isLargeObject())
        lobModified_[std::size_t(column)] = true;
    notify(DataEvent::Field, column);
    notify(DataEvent::RowChanged, current_);
}

// ---- navigation -------------------------------------------------------------

void Query::scrolled() {
    // The marks belong to the record that was just left; kept, they would make the next record
    // look changed.
    std::fill(lobModified_.begin(), lobModified_.end(), false);
    notify(DataEvent::Current, current_);
    if (afterScroll_)
        afterScroll_(*this);
}

void Query::first() {
    requireActive();
    // Posts an edit in progress before moving. If that post throws, the position stays where it
    // was.
    checkBrowseMode();
    fetchUpTo(1);
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    scrolled();
}

void Query::last() {
    requireActive();
    checkBrowseMode();
    // Reads the rest of the result to find its last record. eof_ is set on arrival here, whereas
    // next() sets it only when it finds no further row.
    current_ = rowCount() - 1;
    eof_ = true;
    bof_ = rows_.empty();
    scrolled();
}

void Query::next() {
    requireActive();
    checkBrowseMode();
    // The next record has index current_ + 1, so current_ + 2 rows must be stored: from record 4,
    // six rows. At the end the position stays, eof_ is set and no scroll is reported.
    if (fetchUpTo(current_ + 2)) {
        ++current_;
        bof_ = eof_ = false;
        scrolled();
    } else {
        eof_ = true;
    }
}

void Query::prior() {
    requireActive();
    checkBrowseMode();
    if (current_ > 0) {
        --current_;
        bof_ = eof_ = false;
        scrolled();
    } else {
        bof_ = true;
    }
}

void Query::moveTo(int row) {
    requireActive();
    checkBrowseMode();
    // Reads up to the wanted row, then clamps to what exists: row 500 of a result with 120 rows
    // lands on 119, and a negative row on 0.
    fetchUpTo(std::max(row, 0) + 1);
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    row = std::clamp(row, 0, fetchedRowCount() - 1);
    bof_ = eof_ = false;
    // A move to the same record reports no scroll, so the handlers do not run and the large object
    // marks stay.
    if (row != current_) {
        current_ = row;
        scrolled();
    }
}

bool Query::locate(const QString &fieldName, const QVariant &value, LocateOptions options) {
    return locate(QStringList{fieldName}, QVariantList{value}, options);
}

bool Query::locate(const QStringList &names, const QVariantList &values, LocateOptions options) {
    requireActive();
    checkBrowseMode();
    std::vector<Field *> fs;
    for (const QString &n : names)
        fs.push_back(&fieldByName(n));
    // The values are converted to the fields' kinds once, before the search, so a text that is no
    // valid number or date throws with the position unchanged. A name without a value looks for
    // null.
    std::vector<QVariant> wanted;
    for (qsizetype i = 0; i < qsizetype(fs.size()); ++i)
        wanted.push_back(i < values.size() ? fs[std::size_t(i)]->convert(values[i]) : QVariant());
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Fetches row by row and stops at the first match. A failed search has read the whole result
    // but leaves the current record as it was.
    for (int r = 0; fetchUpTo(r + 1); ++r) {
        bool match = true;
        for (std::size_t i = 0; i < fs.size() && match; ++i) {
            const QVariant v = value(r, fs[i]->index());
            const QVariant &w = wanted[i];
            if (v.isNull() || w.isNull()) {
                match = v.isNull() && w.isNull();
            } else if (fs[i]->kind() == FieldKind::Text || fs[i]->kind() == FieldKind::Memo) {
                // With PartialKey, "Sil" finds "Silva". The options apply to text and memo fields;
                // numbers, dates and blobs must be equal as a whole.
                const QString s = v.toString(), k = w.toString();
                match = options.testFlag(LocateOption::PartialKey) ? s.startsWith(k, cs)
                                                                   : s.compare(k, cs) == 0;
            } else {
                match = sameValue(v, w);
            }
        }
        if (match) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

// ---- editing ----------------------------------------------------------------

void Query::checkBrowseMode() {
    // This acts as well as checks: an edit or insertion in progress is posted, with its handlers
    // and, without cached updates, its write to the database.
    if (isEditing())
        post();
}

void Query::beginInsert(int position) {
    // back to this row when the insert is cancelled (it moves down one when
    // the new row goes before it)
    rowBeforeInsert_ = current_ >= position ? current_ + 1 : current_;
    Row r;
    r.status = UpdateStatus::Inserted;
    // Keeps the unposted row out of updatesPending(), applyUpdates() and commitUpdates() until
    // post() clears the mark.
    r.pending = true;
    rows_.insert(rows_.begin() + position, r);
    current_ = position;
    bof_ = eof_ = false;
    buffer_.assign(fields_.size(), QVariant());
    std::fill(lobModified_.begin(), lobModified_.end(), false);
    state_ = DataSetState::Insert;
    notify(DataEvent::RowInserted, position);
    notify(DataEvent::State);
    notify(DataEvent::Current, current_);
    if (newRecord_) {
        // A failure while the new record is being filled takes the insertion back. An exception
        // from afterInsert_ further down leaves the row in insertion.
        try {
            newRecord_(*this);
        } catch (...) {
            cancel();
            throw;
        }
    }
    if (afterInsert_)
        afterInsert_(*this);
    if (afterScroll_)
        afterScroll_(*this);
}

void Query::append() {
    requireActive();
    checkBrowseMode();
    // rowCount() reads the remaining rows first, so the new one really goes after the last.
    beginInsert(rowCount());
}

void Query::insert() {
    requireActive();
    checkBrowseMode();
    // The new record goes before the current one, or to index 0 when there is none.
    beginInsert(std::max(current_, 0));
}

void Query::edit() {
    requireActive();
    if (isEditing())
        return;
    // With no record to edit, an insertion starts instead, so the caller may end up in Insert
    // state.
    if (isEmpty()) {
        insert();
        return;
    }
    const Row &r = rows_[std::size_t(current_)];
    // The buffer is filled before the state changes, because from then on value() reads the
    // current record from it.
    buffer_.resize(fields_.size());
    for (int i = 0; i < fieldCount(); ++i)
        buffer_[std::size_t(i)] = rowValue(r, i);
    state_ = DataSetState::Edit;
    notify(DataEvent::State);
}

void Query::post() {
    requireActive();
    if (!isEditing())
        return;
    // The handler may still change fields or cancel. If it throws, the record stays in edit with
    // its buffer.
    if (beforePost_)
        beforePost_(*this);
    if (!isEditing()) // the handler cancelled
        return;
    if (!cached_ && updateObject_)
        resolveDatabase().finishFetches(); // before the write, so the rows stay where they are
    Row &r = rows_[std::size_t(current_)];
    // The new state is built in a copy. If the write throws, the stored row is untouched and the
    // edit goes on with the user's values.
    Row next = r;
    const bool inserting = state_ == DataSetState::Insert;
    bool changed = inserting;
    // An insertion counts as a change at once; an edit looks for the first field that differs.
    // Posting an edit without changes writes nothing.
    for (int i = 0; i < fieldCount() && !changed; ++i)
        changed =
            !sameValue(buffer_[std::size_t(i)], rowValue(r, i)) || lobModified_[std::size_t(i)];
    if (changed) {
        next.current = store_.append(buffer_.data(), fieldCount());
        next.pending = false;
        // A row changed again keeps its status and its place in the order. One inserted and then
        // edited before being applied stays Inserted, so it goes out as a single insert with its
        // latest values.
        if (next.status == UpdateStatus::Unmodified || inserting) {
            next.status = inserting ? UpdateStatus::Inserted : UpdateStatus::Modified;
            next.seq = nextSeq_++;
        }
        if (!cached_) {
            writeThrough(inserting ? UpdateKind::Insert : UpdateKind::Modify, next);
            // Outside cached mode the change is final, so the new values become the original ones,
            // against which the next write is checked.
            next.original = next.current;
            next.status = UpdateStatus::Unmodified;
            next.seq = 0;
        }
    }
    r = next;
    leaveEditState();
    notify(DataEvent::RowChanged, current_);
    if (afterPost_)
        afterPost_(*this);
}

void Query::leaveEditState() {
    state_ = DataSetState::Browse;
    // The large object marks are not cleared here: after a post they last until the position
    // changes or the changes are cancelled or committed.
    buffer_.clear();
    notify(DataEvent::State);
}

void Query::cancel() {
    if (!isEditing())
        return;
    std::fill(lobModified_.begin(), lobModified_.end(), false);
    if (state_ == DataSetState::Insert) {
        const int removed = current_;
        rows_.erase(rows_.begin() + removed);
        fetchUpTo(1);
        // Undoes the shift from the insertion. Inserting at 3 while on 3 saved 4, which becomes 3
        // again; appending at 10 while on 4 saved 4, which stays.
        const int back = rowBeforeInsert_ > removed ? rowBeforeInsert_ - 1 : rowBeforeInsert_;
        current_ = rows_.empty() ? -1 : std::clamp(back, 0, fetchedRowCount() - 1);
        bof_ = eof_ = rows_.empty();
        state_ = DataSetState::Browse;
        buffer_.clear();
        notify(DataEvent::RowRemoved, removed);
        notify(DataEvent::State);
        notify(DataEvent::Current, current_);
        return;
    }
    // The stored row was not touched by the edit, so dropping the buffer brings its values back.
    leaveEditState();
    notify(DataEvent::RowChanged, current_);
}

void Query::deleteRecord() {
    requireActive();
    // A record not posted yet has nothing to delete, so removing it is a cancel, and beforeDelete_
    // is not called.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        throw Error(QStringLiteral("Não há registro para excluir"));
    if (beforeDelete_)
        beforeDelete_(*this);
    // An edit in progress is thrown away rather than posted, since the record is going anyway.
    if (state_ == DataSetState::Edit)
        cancel();
    const int at = current_;
    Row r = rows_[std::size_t(at)];
    // The delete is written before the row leaves the list, so a failed write keeps the record on
    // screen. With cached updates, a row inserted and not yet committed just disappears; another
    // one moves to deleted_ with its position, for cancelUpdates().
    if (!cached_) {
        if (r.status != UpdateStatus::Inserted)
            writeThrough(UpdateKind::Delete, r);
    } else if (r.status != UpdateStatus::Inserted) {
        r.status = UpdateStatus::Deleted;
        r.seq = nextSeq_++;
        deleted_.push_back(DeletedRow{r, at});
    }
    rows_.erase(rows_.begin() + at);
    // Tries to have the following record ready to take this place. Deleting index 9 of 10 goes to
    // 8, and deleting the only record gives -1.
    fetchUpTo(at + 1);
    current_ = std::min(at, fetchedRowCount() - 1);
    bof_ = eof_ = rows_.empty();
    notify(DataEvent::RowRemoved, at);
    scrolled();
}

// ---- cached updates -----------------------------------------------------------

void Query::setCachedUpdates(bool on) {
    if (on == cached_)
        return;
    // Leaving cached mode on an open query discards the changes not yet committed, along with an
    // edit in progress.
    if (!on && isActive())
        cancelUpdates();
    cached_ = on;
}

// Fills a write statement from one record. For a column NAME, ":NAME" gets the new value and
// ":OLD_NAME" the one originally read; a name that matches no column falls back to the query's
// parameter, then to null. Columns are tried first, so one really called OLD_X is found under its
// full name.
void Query::bindRow(sql::Statement &st, const Row &row) const {
    st.clearBindings();
    for (const QString &name : st.parameterNames()) {
        QVariant v;
        int col = sourceColumn(name);
        if (col >= 0) {
            v = row.current ? detail::RowStore::value(row.current, col) : QVariant();
        } else if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive) &&
                   (col = sourceColumn(name.mid(4))) >= 0) {
            v = row.original ? detail::RowStore::value(row.original, col) : QVariant();
        } else if (const Param *p = findParam(name)) {
            v = p->boundValue();
        }
        st.bind(name, v);
    }
}

void Query::checkStoredRow(sql::Session &session, const QString &modifySql, const Row &row) const {
    const detail::RowTarget target = detail::parseRowTarget(modifySql);
    // Without a table and condition taken from the statement, or without original values, there is
    // nothing to compare and the write goes ahead.
    if (!target.isValid() || !row.original)
        return;
    // The columns this write sets that the dataset read: their stored
    // values must still be the ones read.
    QStringList columns;
    std::vector<int> sources;
    for (qsizetype i = 0; i < target.columns.size(); ++i) {
        // A column set from something the dataset did not read has no earlier value to compare
        // with, so it is left out.
        const int col = sourceColumn(target.params[i]);
        if (col < 0)
            continue;
        columns << target.columns[i];
        sources.push_back(col);
    }
    // With no column to compare, SELECT 1 still shows whether the record exists.
    const QString select =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(columns.isEmpty() ? QStringLiteral("1") : columns.join(QLatin1String(", ")),
                 target.table, target.where);
    auto st = session.prepare(select);
    bindRow(*st, row);
    if (!st->next())
        throw Conflict(Conflict::Kind::Deleted, {},
                       QStringLiteral("Registro excluído por outro usuário."));
    QStringList differ;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Field &field = *fields_[std::size_t(sources[i])];
        const QVariant read = detail::RowStore::value(row.original, sources[i]);
        const QVariant now = st->value(int(i));
        bool same = sameValue(now, read);
        if (!same && field.kind() == FieldKind::Number && field.size() > 0 && !now.isNull() &&
            !read.isNull()) {
            // A number is what its column keeps: equal at the column's scale.
            const double unit = std::pow(10.0, std::clamp(field.scale(), 0, 15));
            same = std::llround(now.toDouble() * unit) == std::llround(read.toDouble() * unit);
        }
        if (!same)
            differ << field.name();
    }
    st->reset();
    // The conflict carries the names of all the differing fields, not just the first one.
    if (!differ.isEmpty())
        throw Conflict(Conflict::Kind::Changed, differ,
                       QStringLiteral("Registro alterado por outro usuário: %1")
                           .arg(differ.join(QLatin1String(", "))));
}

// Writes one changed record. The caller owns the statement, so rows of the same kind share one
// prepared statement; an empty statement text means this kind of change is not written and is no
// error.
void Query::applyRow(sql::Session &session, UpdateKind kind, const Row &row,
                     std::unique_ptr<sql::Statement> &statement) {
    if (!updateObject_)
        throw Error(
            QStringLiteral("A consulta '%1' não tem objeto de atualização").arg(objectName()));
    const QString text = updateObject_->sql(kind).join(QLatin1Char('\n'));
    if (text.trimmed().isEmpty())
        return;
    // Compares with the stored row before the write, so a conflict is raised while that row is
    // still unchanged.
    if (kind == UpdateKind::Modify)
        checkStoredRow(session, text, row);
    if (!statement)
        statement = session.prepare(text);
    else
        statement->reset();
    sql::Statement &st = *statement;
    bindRow(st, row);
    const int changed = st.execute();
    // A modify or delete that touched no row means its condition no longer finds the record. An
    // insert is exempt, and so is a statement that isRowStatement() does not accept.
    if (changed == 0 && kind != UpdateKind::Insert && detail::isRowStatement(text))
        throw Conflict(Conflict::Kind::Deleted, {},
                       QStringLiteral("Registro alterado ou excluído por outro usuário."));
}

void Query::writeThrough(UpdateKind kind, const Row &row) {
    if (!updateObject_)
        return; // nothing to write through: the change lives in the dataset only
    Database &db = resolveDatabase();
    TransactionGuard transaction(db);
    std::unique_ptr<sql::Statement> st;
    // An exception here skips commit() and reaches post() or deleteRecord(), which have not
    // changed the row yet.
    applyRow(db.session(), kind, row, st);
    transaction.commit();
}

void Query::applyUpdates() {
    requireActive();
    checkBrowseMode();
    if (!updatesPending())
        return;
    // The write reads the rest of the open datasets first: before the
    // changes are collected, so the rows stay where they are.
    resolveDatabase().finishFetches();
    struct Change {
        quint32 seq;
        UpdateKind kind;
        const Row *row;
    };
    // The entries point into rows_ and deleted_, so neither list may grow or shrink until the last
    // one is written.
    std::vector<Change> changes;
    for (const Row &r : rows_) {
        if (r.pending || r.status == UpdateStatus::Unmodified)
            continue;
        changes.push_back(
            {r.seq, r.status == UpdateStatus::Inserted ? UpdateKind::Insert : UpdateKind::Modify,
             &r});
    }
    for (const DeletedRow &d : deleted_)
        changes.push_back({d.row.seq, UpdateKind::Delete, &d.row});
    if (changes.empty())
        return;
    // Replays the changes in the order they were made: a record deleted with number 3 goes before
    // one inserted with number 4, so the new one may reuse its key.
    std::sort(changes.begin(), changes.end(),
              [](const Change &a, const Change &b) { return a.seq < b.seq; });
    // The checks and the writes of one apply see and change the stored rows
    // together: inside the caller's transaction, or one of its own.
    Database &db = resolveDatabase();
    TransactionGuard transaction(db);
    sql::Session &session = db.session();
    // One statement per kind of change, prepared at its first use. The kind serves as index, so
    // its values must stay within 0 to 2.
    std::unique_ptr<sql::Statement> statements[3];
    for (const Change &c : changes)
        applyRow(session, c.kind, *c.row, statements[int(c.kind)]);
    // The rows keep their status and numbers. Until commitUpdates() they still count as pending,
    // so a failed apply can be repeated or cancelled.
    transaction.commit();
}

// Reads the current record again and drops its unposted edit and its cached changes. Returns false
// when there is no record left to show, which includes an insertion, as that is simply cancelled.
bool Query::refreshRecord() {
    requireActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return false;
    }
    cancel();
    if (current_ < 0)
        return false;
    const QString modify =
        updateObject_ ? updateObject_->modifySql().join(QLatin1Char('\n')) : QString();
    detail::RowTarget target = detail::parseRowTarget(modify);
    // The condition that finds the record comes from the modify statement, or from the delete
    // statement when that one gives none.
    if (!target.isValid() && updateObject_)
        target = detail::parseRowTarget(updateObject_->deleteSql().join(QLatin1Char('\n')));
    if (!target.isValid())
        throw Error(
            QStringLiteral("A consulta '%1' não sabe ler o registro de novo").arg(objectName()));
    Row &r = rows_[std::size_t(current_)];
    // Wraps the query's own statement, so joined and computed columns are read again too and come
    // in the same order as the fields.
    auto st = resolveDatabase().session().prepare(
        QStringLiteral("SELECT * FROM (\n%1\n) REGISTRO WHERE %2").arg(sqlText(), target.where));
    bindRow(*st, r);
    // The record is gone or no longer fits the query's own conditions, so it leaves the list and
    // the following one takes its place.
    if (!st->next()) {
        const int at = current_;
        rows_.erase(rows_.begin() + at);
        fetchUpTo(at + 1);
        current_ = std::min(at, fetchedRowCount() - 1);
        bof_ = eof_ = rows_.empty();
        notify(DataEvent::RowRemoved, at);
        scrolled();
        return false;
    }
    std::vector<QVariant> values(fields_.size());
    for (int i = 0; i < fieldCount() && i < st->columnCount(); ++i)
        values[std::size_t(i)] = st->value(i);
    st->reset();
    const auto ref = store_.append(values.data(), fieldCount());
    // The fresh values are both current and original, which makes them the basis for the next
    // conflict check.
    r.current = r.original = ref;
    r.status = UpdateStatus::Unmodified;
    r.seq = 0;
    notify(DataEvent::RowChanged, current_);
    return true;
}

// Writes nothing to the database: it takes the current values as the original ones and forgets the
// deletions. It belongs after a successful applyUpdates(), because cancelUpdates() cannot go back
// past it.
void Query::commitUpdates() {
    for (Row &r : rows_) {
        if (r.pending)
            continue;
        r.original = r.current;
        r.status = UpdateStatus::Unmodified;
        r.seq = 0;
    }
    deleted_.clear();
    std::fill(lobModified_.begin(), lobModified_.end(), false);
}

void Query::cancelUpdates() {
    if (!isActive())
        return;
    cancel();
    // Runs from the end, so erasing a row does not shift those still to be visited.
    for (std::size_t i = rows_.size(); i-- > 0;) {
        Row &r = rows_[i];
        if (r.status == UpdateStatus::Inserted) {
            rows_.erase(rows_.begin() + std::ptrdiff_t(i));
        } else if (r.status == UpdateStatus::Modified) {
            r.current = r.original;
            r.status = UpdateStatus::Unmodified;
            r.seq = 0;
        }
    }
    // Deletions are undone last to first, because a position holds for the list as it was at that
    // deletion. From A B C, deleting A and then B saves 0 twice; putting back B and then A
    // restores the order.
    for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
        Row r = it->row;
        r.current = r.original;
        r.status = UpdateStatus::Unmodified;
        r.seq = 0;
        // The list may be shorter by now, as inserted rows were removed above, so the position is
        // limited to its end.
        const int at = std::min(it->position, fetchedRowCount());
        rows_.insert(rows_.begin() + at, r);
    }
    deleted_.clear();
    current_ = rows_.empty() ? -1 : std::clamp(current_, 0, fetchedRowCount() - 1);
    bof_ = eof_ = rows_.empty();
    notify(DataEvent::Reset);
    scrolled();
}

bool Query::updatesPending() const {
    if (!deleted_.empty())
        return true;
    // A new record still being typed does not count until it is posted.
    return std::any_of(rows_.begin(), rows_.end(), [](const Row &r) {
        return !r.pending && r.status != UpdateStatus::Unmodified;
    });
}

UpdateStatus Query::updateStatus() const {
    if (current_ < 0)
        return UpdateStatus::Unmodified;
    return rows_[std::size_t(current_)].status;
}

// ---- data sources ---------------------------------------------------------------

void Query::disableControls() {
    // Calls nest: notices stay off until enableControls() has been called as many times.
    ++disabled_;
}

void Query::enableControls() {
    // The outermost call sends one full refresh in place of the notices dropped meanwhile. A call
    // without a matching disableControls() does nothing.
    if (disabled_ > 0 && --disabled_ == 0) {
        notify(DataEvent::Reset);
        notify(DataEvent::State);
        notify(DataEvent::Current, current_);
    }
}

void Query::notify(DataEvent event, int arg) {
    if (disabled_ > 0)
        return;
    // Works on a copy of the list, so a source may add or remove sources while it handles the
    // event.
    const QList<DataSource *> sources = sources_;
    for (DataSource *ds : sources)
        ds->dataEvent(event, arg);
}

void Query::addDataSource(DataSource *ds) {
    // A source added twice is kept once and so hears each event once.
    if (!sources_.contains(ds))
        sources_.append(ds);
}

void Query::removeDataSource(DataSource *ds) {
    sources_.removeAll(ds);
}

// Counts reserved capacity rather than rows in use. The edit buffer and the fields are not
// included.
std::size_t Query::storageBytes() const {
    return store_.allocatedBytes() + rows_.capacity() * sizeof(Row) +
           deleted_.capacity() * sizeof(DeletedRow);
}

} // namespace data
