// Two sessions on one database file, each with its own data components, as
// two clerks have: a cached update checks the stored row before it writes,
// a write that changes no row is an error, a record can be read again, and
// a write waits for the other session's lock.
#include <data/Database.h>
#include <data/Query.h>
#include <data/StoredRow.h>
#include <data/Transaction.h>

#include <Embedded.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <thread>

// Plays out what happens when two sessions meet on one file. Before a case runs, init builds a new
// database with two rows, opens session_ and other_ on it and attaches session_ to db_. A list
// case opens the clerk's list through db_, lets other_ write behind its back, then edits, posts
// and applies, and reads the outcome through other_. The parser cases use only the text of a
// statement and touch no row.
class TestTwoSessions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each test function, and again for each row of
    // its data table, so a change made in one row is gone in the next.
    void init();
    void cleanup();

    // Qt Test pairs a slot with its table by the name plus _data; renaming one without the other
    // leaves the test without its rows.
    void statementTargets_data();
    void statementTargets();
    void changeAfterTheOtherDeleted();
    void changeAfterTheOtherChanged_data();
    void changeAfterTheOtherChanged();
    void deleteAfterTheOtherDeleted();
    void refreshRecord();
    void waitsForTheOtherSessionsLock();
    void numbersFitTheirColumn_data();
    void numbersFitTheirColumn();
    void aListReadHalfWayLetsTheClerkWrite();

private:
    // The clerk's list of items with its update object, opened.
    void openList(data::Query &q, data::UpdateSql &upd);
    // Reads through the other session, so it sees what the clerk's session has committed and not
    // what its open transaction still holds.
    QVariant stored(const QString &sql) { return sql::scalar(*other_, sql); }

    // Members are destroyed from the last to the first, so this order matters: db_ goes before the
    // session it points to, and both sessions go before the directory that holds their file.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<sql::EmbeddedSession> session_, other_;
    std::unique_ptr<data::Database> db_;
};

void TestTwoSessions::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    const QString file = dir_->filePath(QStringLiteral("t.db"));
    session_ = sql::openEmbedded(file);
    // VALOR NUMBER(5,2) has five digits, two of them after the point, so its largest value is
    // 999.99; numbersFitTheirColumn builds on that.
    sql::exec(*session_, QStringLiteral(R"(CREATE TABLE TESTE.ITEM (
        ID NUMBER(10) PRIMARY KEY,
        NOME VARCHAR2(40),
        VALOR NUMBER(5,2),
        DATA DATE))"));
    sql::exec(*session_,
              QStringLiteral("INSERT INTO TESTE.ITEM (ID, NOME, VALOR, DATA) "
                             "VALUES (1, 'um', 1.5, TO_DATE('02-01-2024','DD-MM-YYYY'))"));
    sql::exec(*session_,
              QStringLiteral("INSERT INTO TESTE.ITEM (ID, NOME, VALOR) VALUES (2, 'dois', 18)"));
    other_ = sql::openEmbedded(file);
    db_ = std::make_unique<data::Database>();
    // Queries find db_ by this text; openList and the queries built inside the cases must name the
    // same alias.
    db_->setAlias(QStringLiteral("Data_Base"));
    // db_ gets a plain pointer and session_ stays the owner, which is why cleanup resets db_
    // first.
    db_->attach(session_.get());
}

void TestTwoSessions::cleanup() {
    db_.reset();
    other_.reset();
    session_.reset();
    dir_.reset();
}

void TestTwoSessions::openList(data::Query &q, data::UpdateSql &upd) {
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The ORDER BY lets the cases rely on first() being ID 1 and last() the highest ID.
    // NOME_GRANDE exists only in this SELECT, not in the table.
    q.setSqlText(
        QStringLiteral("SELECT I.*, UPPER(I.NOME) NOME_GRANDE FROM TESTE.ITEM I ORDER BY ID"));
    // All three columns are written whichever one was edited, and the where names only the key.
    // Without the check of the stored row, an edit of VALOR would put back an old NOME over the
    // other clerk's new one.
    upd.setModifySql({QStringLiteral("UPDATE /*PRG #1*/ TESTE.ITEM SET"),
                      QStringLiteral("  NOME = :NOME,"), QStringLiteral("  VALOR = :VALOR,"),
                      QStringLiteral("  DATA = :DATA"), QStringLiteral("where ID = :OLD_ID")});
    upd.setDeleteSql(
        {QStringLiteral("DELETE FROM TESTE.ITEM"), QStringLiteral("where ID = :OLD_ID")});
    // With cached updates a post stays in the list's memory until applyUpdates, which leaves the
    // cases room to let other_ write in between.
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();
}

void TestTwoSessions::statementTargets_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("where");
    // Column b takes the parameter x: the two lists run in parallel and their names need not
    // agree.
    QTest::newRow("update with comment")
        << "UPDATE /*PRG #1501*/ braxo_fis.t SET\n  a = :a,\n  b = :x\nwhere id = :OLD_id"
        << "braxo_fis.t" << QStringList{"a", "b"} << QStringList{"a", "x"} << "id = :OLD_id";
    // Column a is set to nvl(:a, 0), so the value stored may not be the parameter's; only the
    // plain pair b = :b is listed.
    QTest::newRow("set of an expression")
        << "update t set a = nvl(:a, 0), b = :b where k = :OLD_k and j = :OLD_j"
        << "t" << QStringList{"b"} << QStringList{"b"} << "k = :OLD_k and j = :OLD_j";
    // The column name contains both "set" and "where", so keywords have to be matched as whole
    // words.
    QTest::newRow("column named like a word")
        << "update t set offset_where = :w where id = :OLD_id"
        << "t" << QStringList{"offset_where"} << QStringList{"w"} << "id = :OLD_id";
    QTest::newRow("delete") << "delete /*x*/ from t where id = :OLD_id"
                            << "t" << QStringList{} << QStringList{} << "id = :OLD_id";
    QTest::newRow("delete without from") << "DELETE t WHERE id = :OLD_id"
                                         << "t" << QStringList{} << QStringList{} << "id = :OLD_id";
    // A statement without a where points to no particular row and yields no target, shown here by
    // the empty table name.
    QTest::newRow("without where") << "UPDATE DUAL SET DUMMY = DUMMY"
                                   << "" << QStringList{} << QStringList{} << "";
    // The update inside the block is well formed, yet a block as a whole gives no target.
    QTest::newRow("block") << "BEGIN update t set a = :a where id = :OLD_id; END;"
                           << "" << QStringList{} << QStringList{} << "";
}

void TestTwoSessions::statementTargets() {
    QFETCH(QString, sql);
    QFETCH(QString, table);
    const data::detail::RowTarget t = data::detail::parseRowTarget(sql);
    QCOMPARE(t.table, table);
    QCOMPARE(t.isValid(), !table.isEmpty());
    if (!t.isValid())
        return;
    QTEST(t.columns, "columns");
    QTEST(t.params, "params");
    QTEST(t.where, "where");
}

// The other clerk deleted the row: the change is an error, nothing is
// written (no row comes back) and the change stays cached.
void TestTwoSessions::changeAfterTheOtherDeleted() {
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    sql::exec(*other_, QStringLiteral("DELETE FROM TESTE.ITEM WHERE ID = 2"));
    // The list still holds row 2 as it read it, so the deleted row can be found and edited.
    QVERIFY(q.locate(QStringLiteral("ID"), 2));
    q.edit();
    q.fieldByName(QStringLiteral("VALOR")).setValue(7);
    q.post();
    try {
        q.applyUpdates();
        QFAIL("the change of a deleted row was taken as written");
    } catch (const data::Conflict &c) {
        QCOMPARE(c.kind(), data::Conflict::Kind::Deleted);
    }
    // No guard was opened here, so the failed apply itself must leave no transaction behind.
    QVERIFY(!db_->inTransaction());
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM TESTE.ITEM")).toInt(), 1);
    QVERIFY(q.updatesPending());
    QCOMPARE(q.fieldByName(QStringLiteral("VALOR")).toDouble(), 7.0);
}

void TestTwoSessions::changeAfterTheOtherChanged_data() {
    QTest::addColumn<QString>("otherChange");
    QTest::addColumn<QStringList>("fields"); // empty: no conflict
    // The clerk edits VALOR and the other session NOME, and it is still a conflict: the check
    // covers the row's fields, not just the edited one.
    QTest::newRow("another field")
        << "UPDATE TESTE.ITEM SET NOME = 'UM' WHERE ID = 1" << QStringList{"NOME"};
    QTest::newRow("the same field")
        << "UPDATE TESTE.ITEM SET VALOR = 3 WHERE ID = 1" << QStringList{"VALOR"};
    QTest::newRow("two fields") << "UPDATE TESTE.ITEM SET NOME = 'x', DATA = NULL WHERE ID = 1"
                                << QStringList{"NOME", "DATA"};
    QTest::newRow("a date")
        << "UPDATE TESTE.ITEM SET DATA = TO_DATE('03-01-2024','DD-MM-YYYY') WHERE ID = 1"
        << QStringList{"DATA"};
    QTest::newRow("another row") << "UPDATE TESTE.ITEM SET NOME = 'x' WHERE ID = 2"
                                 << QStringList{};
    // 1.50 and 1.5 are the same number, so a row that was written again with equal values counts
    // as unchanged.
    QTest::newRow("rewritten as it was")
        << "UPDATE TESTE.ITEM SET VALOR = 1.50 WHERE ID = 1" << QStringList{};
}

// The other clerk changed the row since it was read: nothing is written and
// the conflict names the fields that differ; a change elsewhere is no
// conflict.
void TestTwoSessions::changeAfterTheOtherChanged() {
    QFETCH(QString, otherChange);
    QFETCH(QStringList, fields);
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    const QVariant before = stored(
        QStringLiteral("SELECT NOME || '|' || VALOR || '|' || DATA FROM TESTE.ITEM WHERE ID = 1"));
    sql::exec(*other_, otherChange);
    const QVariant theirs = stored(
        QStringLiteral("SELECT NOME || '|' || VALOR || '|' || DATA FROM TESTE.ITEM WHERE ID = 1"));
    q.first();
    q.edit();
    q.fieldByName(QStringLiteral("VALOR")).setValue(9.25);
    q.post();
    if (fields.isEmpty()) {
        data::TransactionGuard transaction(*db_);
        q.applyUpdates();
        // The database commit comes before commitUpdates, so the cached change is given up only
        // once it is stored; stored() also needs the commit to see 9.25.
        transaction.commit();
        q.commitUpdates();
        QCOMPARE(stored(QStringLiteral("SELECT VALOR FROM TESTE.ITEM WHERE ID = 1")).toDouble(),
                 9.25);
        return;
    }
    try {
        // The guard lives inside the try, so it is destroyed without a commit before the catch
        // body runs.
        data::TransactionGuard transaction(*db_);
        q.applyUpdates();
        QFAIL("another session's change was overwritten");
    } catch (const data::Conflict &c) {
        QCOMPARE(c.kind(), data::Conflict::Kind::Changed);
        QCOMPARE(c.fields(), fields);
        QVERIFY(c.message().startsWith(QStringLiteral("Registro alterado por outro usuário: ")));
    }
    // Shows that the other session's statement did change the row; otherwise the comparison below
    // would prove nothing.
    QVERIFY(before != theirs);
    QCOMPARE(stored(QStringLiteral(
                 "SELECT NOME || '|' || VALOR || '|' || DATA FROM TESTE.ITEM WHERE ID = 1")),
             theirs);
}

void TestTwoSessions::deleteAfterTheOtherDeleted() {
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    sql::exec(*other_, QStringLiteral("DELETE FROM TESTE.ITEM WHERE ID = 1"));
    q.first();
    q.deleteRecord();
    QVERIFY_THROWS_EXCEPTION(data::Conflict, q.applyUpdates());
    q.cancelUpdates();
    // Cancelling brings the deleted record back into the list: 2 is what the list read, while the
    // table now holds one row.
    QCOMPARE(q.rowCount(), 2);
}

// Reading the record again: the stored values become the values and the
// old ones (no change left), also of the columns the list computes; a row
// another session deleted leaves the list and nothing is written.
void TestTwoSessions::refreshRecord() {
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    sql::exec(*other_, QStringLiteral("UPDATE TESTE.ITEM SET NOME = 'novo' WHERE ID = 1"));
    sql::exec(*other_, QStringLiteral("DELETE FROM TESTE.ITEM WHERE ID = 2"));
    q.first();
    q.edit();
    // Left unposted on purpose: refreshRecord must drop the open edit, so the state returns to
    // Browse and VALOR to 1.5.
    q.fieldByName(QStringLiteral("VALOR")).setValue(4);
    QVERIFY(q.refreshRecord());
    QCOMPARE(q.state(), data::DataSetState::Browse);
    QCOMPARE(q.fieldByName(QStringLiteral("NOME")).text(), QStringLiteral("novo"));
    // Only the list's own SELECT computes this column; reading just the table's columns again
    // would leave it at "UM".
    QCOMPARE(q.fieldByName(QStringLiteral("NOME_GRANDE")).text(), QStringLiteral("NOVO"));
    QCOMPARE(q.fieldByName(QStringLiteral("VALOR")).toDouble(), 1.5);
    // If the old value stayed "um" it would differ from the stored row, and the apply below would
    // end in a conflict.
    QCOMPARE(q.fieldByName(QStringLiteral("NOME")).oldValue().toString(), QStringLiteral("novo"));
    QVERIFY(!q.updatesPending());
    // now the change goes through: the record holds what is stored
    q.edit();
    q.fieldByName(QStringLiteral("VALOR")).setValue(4);
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    QCOMPARE(stored(QStringLiteral("SELECT VALOR FROM TESTE.ITEM WHERE ID = 1")).toInt(), 4);

    q.last();
    QCOMPARE(q.fieldByName(QStringLiteral("ID")).toInt(), 2);
    QVERIFY(!q.refreshRecord());
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.fieldByName(QStringLiteral("ID")).toInt(), 1);
    // Dropping the vanished row from the list must not count as a delete still to be applied.
    QVERIFY(!q.updatesPending());
}

// While the other session holds the write lock, an apply waits; released in
// time it writes, otherwise ORA-00054 after the wait and nothing written.
void TestTwoSessions::waitsForTheOtherSessionsLock() {
    QCOMPARE(session_->busyTimeout(), sql::kLockTimeoutMs);
    // A known wait makes both halves measurable: the first must run out at about 1500 ms, the
    // second is cut short by a release after 300 ms.
    session_->setBusyTimeout(1500);
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    q.first();
    q.edit();
    q.fieldByName(QStringLiteral("VALOR")).setValue(5);
    q.post();

    other_->begin();
    // The other session writes row 2 and the clerk row 1, so the wait shows a lock that reaches
    // beyond the single row.
    sql::exec(*other_, QStringLiteral("UPDATE TESTE.ITEM SET NOME = 'dois!' WHERE ID = 2"));
    QElapsedTimer clock;
    clock.start();
    try {
        data::TransactionGuard transaction(*db_);
        q.applyUpdates();
        QFAIL("wrote while another session held the lock");
    } catch (const sql::Error &e) {
        QCOMPARE(e.code(), 54);
    }
    // The limit lies 100 ms below the timeout to allow for timer inaccuracy.
    QVERIFY2(clock.elapsed() >= 1400, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!db_->inTransaction());

    // The other session commits while this one waits.
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // From here until the join other_ belongs to this thread; the main thread must not call
        // stored() meanwhile.
        other_->commit();
    });
    clock.restart();
    {
        data::TransactionGuard transaction(*db_);
        // Applies the same posted change again without a new edit: the apply that ran into the
        // lock left it cached.
        q.applyUpdates();
        transaction.commit();
    }
    release.join();
    q.commitUpdates();
    // 250 and not 300, because the thread may start its sleep shortly before the clock is
    // restarted.
    QVERIFY(clock.elapsed() >= 250);
    QCOMPARE(stored(QStringLiteral("SELECT VALOR || NOME FROM TESTE.ITEM WHERE ID = 1")).toString(),
             QStringLiteral("5um"));
    QCOMPARE(stored(QStringLiteral("SELECT NOME FROM TESTE.ITEM WHERE ID = 2")).toString(),
             QStringLiteral("dois!"));
}

void TestTwoSessions::numbersFitTheirColumn_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::newRow("largest") << 999.99 << true;
    QTest::newRow("negative largest") << -999.99 << true;
    QTest::newRow("one more") << 1000.0 << false;
    // Rounding to two places comes before the range check: 999.996 becomes 1000.00 and is refused,
    // while 999.994 becomes 999.99 and fits.
    QTest::newRow("rounds up past the largest") << 999.996 << false;
    QTest::newRow("rounds down to the largest") << 999.994 << true;
    QTest::newRow("far too large") << 123456.0 << false;
    QTest::newRow("zero") << 0.0 << true;
}

// NUMBER(5,2): a value the column cannot hold is refused when it is set,
// by the field's name.
void TestTwoSessions::numbersFitTheirColumn() {
    QFETCH(double, value);
    QFETCH(bool, fits);
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    data::Field &valor = q.fieldByName(QStringLiteral("VALOR"));
    QCOMPARE(valor.fits(value), fits);
    QCOMPARE(valor.largest(), 999.99);
    q.edit();
    if (fits) {
        valor.setValue(value);
        return;
    }
    try {
        valor.setValue(value);
        QFAIL("a value too large for its column was taken");
    } catch (const data::Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("campo VALOR")), qPrintable(e.message()));
        // The message gives the largest value with a decimal comma.
        QVERIFY2(e.message().contains(QStringLiteral("999,99")), qPrintable(e.message()));
    }
    // The refused value must leave the field as it was read from row 1.
    QCOMPARE(valor.toDouble(), 1.5);
}

// A list read only in part holds the database as it was when it opened.
// Before the clerk writes, it reads its rest, so a write after the other
// session's is not refused, and the list keeps what it read.
void TestTwoSessions::aListReadHalfWayLetsTheClerkWrite() {
    session_->begin();
    auto ins =
        session_->prepare(QStringLiteral("INSERT INTO TESTE.ITEM (ID, NOME) VALUES (:1, :2)"));
    // IDs 3 to 600 add 598 rows to the two from init, so the list has 600.
    for (int i = 3; i <= 600; ++i) {
        ins->reset();
        ins->bind(QStringLiteral("1"), i);
        ins->bind(QStringLiteral("2"), QStringLiteral("item %1").arg(i));
        ins->execute();
    }
    session_->commit();
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    // Makes sure the list really is only partly read; were it complete after open, the case would
    // prove nothing.
    QVERIFY(q.canFetchMore());
    sql::exec(*other_, QStringLiteral("INSERT INTO TESTE.ITEM (ID, NOME) VALUES (700, 'outro')"));

    // a cached change written in a transaction
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("mudado"));
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    QCOMPARE(stored(QStringLiteral("SELECT NOME FROM TESTE.ITEM WHERE ID = 1")).toString(),
             QStringLiteral("mudado"));
    // Row 700 was inserted after the list opened, so the rest it reads still ends at 600 rows.
    QCOMPARE(q.rowCount(), 600);

    // a transaction of the connection
    q.close();
    q.open();
    sql::exec(*other_, QStringLiteral("UPDATE TESTE.ITEM SET NOME = 'outro' WHERE ID = 2"));
    {
        data::TransactionGuard guard(*db_);
        sql::exec(*session_, QStringLiteral("UPDATE TESTE.ITEM SET VALOR = 2 WHERE ID = 2"));
        guard.commit();
    }
    QCOMPARE(stored(QStringLiteral("SELECT VALOR FROM TESTE.ITEM WHERE ID = 2")).toInt(), 2);
    // Opened again, the list includes row 700 and counts 601.
    QCOMPARE(q.rowCount(), 601);

    // a statement run on its own, and a sequence taken by a query
    q.close();
    q.open();
    QVERIFY(q.canFetchMore());
    sql::exec(*other_, QStringLiteral("UPDATE TESTE.ITEM SET NOME = 'outra' WHERE ID = 2"));
    data::Query exec(QStringLiteral("Data_Base"));
    exec.setSqlText(QStringLiteral("UPDATE TESTE.ITEM SET VALOR = 3 WHERE ID = 3"));
    QCOMPARE(exec.execSql(), 1);
    // The statement ran through another query, yet it made this list read its rest first.
    QVERIFY(!q.canFetchMore());
    QCOMPARE(q.rowCount(), 601);

    sql::exec(*session_, QStringLiteral("CREATE SEQUENCE TESTE.SQ_ITEM"));
    q.close();
    q.open();
    sql::exec(*other_, QStringLiteral("UPDATE TESTE.ITEM SET NOME = 'outra vez' WHERE ID = 2"));
    data::Query seq(QStringLiteral("Data_Base"));
    // A SELECT that writes: NEXTVAL advances the sequence, so the open list must not stand in its
    // way either.
    seq.setSqlText(QStringLiteral("SELECT TESTE.SQ_ITEM.NEXTVAL FROM DUAL"));
    seq.open();
    QCOMPARE(seq.field(0).value().toInt(), 1);
    QCOMPARE(q.rowCount(), 601);
}

QTEST_GUILESS_MAIN(TestTwoSessions)
#include "tst_two_sessions.moc"
