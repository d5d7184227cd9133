// Queries on a scratch database: states, cached updates written through an
// update object, parameters, navigation, the connection and transactions.
#include <data/DataSource.h>
#include <data/Database.h>
#include <data/Query.h>
#include <data/RecordChanges.h>
#include <data/Transaction.h>

#include <Embedded.h>

#include <sqlite3.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using data::DataSetState;

// Runs each test on a fresh three-row table, built by init and removed by cleanup, so no test sees
// another's changes. The session belongs to the test and is lent to the Database; a test can
// therefore change rows in a Query and ask the session directly what has really been stored.
class TestQuery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openReadsFieldsAndRows();
    void navigationAndLocate();
    void paramsSurviveTextChange();
    void emptyTextParamIsNull();
    void cachedUpdates_data();
    void cachedUpdates();
    void applyFollowsTheOrderOfChanges();
    void cancelUpdatesRestoresEverything();
    void abortInBeforePostKeepsTheEdit();
    void failedApplyStaysPending();
    void eventsInOrder();
    void refreshThroughDummyUpdate();
    void recordChanges_data();
    void recordChanges();
    void dataSourceRelaysAndControlsCanBeDisabled();
    void databaseParamsAndAlias();
    void ownSessionRunsAfterConnect();
    void closingTheDatabaseClosesItsDataSets();
    void transactionGuard();
    void withoutCachedUpdatesPostWritesAtOnce();
    void rowsAreReadAsNeeded();
    void cellsArriveAsTheEngineGivesThem();

private:
    // Goes straight to the session, past any Query and its cached rows, so it shows what the
    // database holds at that moment.
    QVariant scalar(const QString &sql) { return sql::scalar(*session_, sql); }
    // The list of the test table with its update object, opened.
    void openList(data::Query &q, data::UpdateSql &upd);

    // Destruction runs from the bottom up: the Database, then the session it borrows, then the
    // directory with the database file.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<sql::EmbeddedSession> session_;
    std::unique_ptr<data::Database> db_;
};

void TestQuery::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    session_ = sql::openEmbedded(dir_->filePath(QStringLiteral("t.db")));
    sql::exec(*session_, QStringLiteral(R"(CREATE TABLE TESTE.ITEM (
        ID NUMBER(10) PRIMARY KEY,
        NOME VARCHAR2(40),
        VALOR NUMBER(15,2),
        DATA DATE,
        OBS CLOB))"));
    // The gaps in the rows matter to the tests: row 1 has no OBS, row 2 has no DATA either, and
    // row 3 has no VALOR. The null-matching and null-to-empty cases rely on them.
    sql::exec(*session_,
              QStringLiteral("INSERT INTO TESTE.ITEM (ID, NOME, VALOR, DATA) "
                             "VALUES (1, 'um', 1234.5, TO_DATE('02-01-2024','DD-MM-YYYY'))"));
    sql::exec(*session_,
              QStringLiteral("INSERT INTO TESTE.ITEM (ID, NOME, VALOR) VALUES (2, 'dois', 18)"));
    sql::exec(*session_, QStringLiteral("INSERT INTO TESTE.ITEM (ID, NOME) VALUES (3, 'tres')"));
    db_ = std::make_unique<data::Database>();
    db_->setAlias(QStringLiteral("Data_Base"));
    // Passes a plain pointer, so session_ stays the owner and has to outlive the attachment.
    db_->attach(session_.get());
}

void TestQuery::cleanup() {
    // The Database goes first because it still points at the session; the directory goes last
    // because the session has its file open.
    db_.reset();
    session_.reset();
    dir_.reset();
}

// Handlers and signal spies that should notice the opening must be set before this call, since it
// ends with open().
void TestQuery::openList(data::Query &q, data::UpdateSql &upd) {
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql({QStringLiteral("SELECT ID, NOME, VALOR, DATA, OBS"),
              QStringLiteral("FROM TESTE.ITEM"), QStringLiteral("ORDER BY ID")});
    upd.setInsertSql({QStringLiteral("INSERT INTO TESTE.ITEM (ID, NOME, VALOR, DATA, OBS)"),
                      QStringLiteral("VALUES (:ID, :NOME, :VALOR, :DATA, :OBS)")});
    // :NAME carries the new value and :OLD_NAME the value as it was read. Keying on OLD_ID lets
    // the key itself change: for 1 to 10 it runs SET ID = 10 WHERE ID = 1.
    upd.setModifySql({QStringLiteral("UPDATE TESTE.ITEM SET ID = :ID, NOME = :NOME,"),
                      QStringLiteral("VALOR = :VALOR, DATA = :DATA, OBS = :OBS"),
                      QStringLiteral("WHERE ID = :OLD_ID")});
    upd.setDeleteSql({QStringLiteral("DELETE FROM TESTE.ITEM WHERE ID = :OLD_ID")});
    // With this on, post() keeps a change in memory, and applyUpdates() later writes it with one
    // of the three statements above.
    q.setCachedUpdates(true);
    q.setUpdateObject(&upd);
    q.open();
}

void TestQuery::openReadsFieldsAndRows() {
    data::Query q(QStringLiteral("data_base")); // aliases ignore case
    data::UpdateSql upd;
    openList(q, upd);
    QCOMPARE(q.state(), DataSetState::Browse);
    QCOMPARE(q.rowCount(), 3);
    QCOMPARE(q.fieldNames(), (QStringList{"ID", "NOME", "VALOR", "DATA", "OBS"}));
    // Field names ignore case too: the column is called NOME.
    QCOMPARE(q.fieldByName("nome").kind(), data::FieldKind::Text);
    QCOMPARE(q.fieldByName("NOME").size(), 40);
    QCOMPARE(q.fieldByName("VALOR").kind(), data::FieldKind::Number);
    QCOMPARE(q.fieldByName("DATA").kind(), data::FieldKind::DateTime);
    QCOMPARE(q.fieldByName("OBS").kind(), data::FieldKind::Memo);
    QVERIFY(q.fieldByName("OBS").isLargeObject());
    // text() is the plain form, 1234,5; the mask set below affects displayText() alone, which then
    // gives 1234,50.
    QCOMPARE(q.fieldByName("VALOR").text(), "1234,5");
    QCOMPARE(q.fieldByName("DATA").text(), "02/01/2024");
    q.fieldByName("VALOR").setDisplayFormat(QStringLiteral("##0.00"));
    QCOMPARE(q.fieldByName("VALOR").displayText(), "1234,50");
    QCOMPARE(q.fieldByName("VALOR").toDouble(), 1234.5);
    QVERIFY(q.fieldByName("OBS").isNull());
    // A null reads as an empty text, so isNull() is the way to tell that there is no value.
    QCOMPARE(q.fieldByName("OBS").text(), "");
    // An unknown name throws here, while findField gives null for it; use the latter when a field
    // may be absent.
    QVERIFY_THROWS_EXCEPTION(data::Error, q.fieldByName("NADA"));
    QVERIFY(!q.findField("NADA"));
    QVERIFY_THROWS_EXCEPTION(data::Error, q.fieldByName("NOME").setText("x")); // browse state
    q.close();
    QCOMPARE(q.state(), DataSetState::Inactive);
    QCOMPARE(q.fieldCount(), 0);
}

void TestQuery::navigationAndLocate() {
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.fieldByName("NOME").text();
    QCOMPARE(seen, (QStringList{"um", "dois", "tres"}));
    // eof() turns true on the step past the last row, not on reaching it. That is why "tres" is in
    // the list and row 2 is still the current one.
    QCOMPARE(q.currentRow(), 2);
    q.prior();
    QCOMPARE(q.currentRow(), 1);
    q.first();
    q.prior();
    QVERIFY(q.bof());

    QVERIFY(q.locate("ID", 3));
    QCOMPARE(q.fieldByName("NOME").text(), "tres");
    QVERIFY(q.locate("ID", QStringLiteral("2"))); // a number field compares as a number
    QCOMPARE(q.currentRow(), 1);
    // Without options the match is exact, case included, so "TRES" does not find "tres".
    QVERIFY(!q.locate("NOME", "TRES"));
    QCOMPARE(q.currentRow(), 1); // no match, no move
    // Both options are needed: "TR" differs from "tres" in case and is only its beginning.
    QVERIFY(q.locate("NOME", "TR",
                     data::LocateOption::CaseInsensitive | data::LocateOption::PartialKey));
    QCOMPARE(q.currentRow(), 2);
    QVERIFY(q.locate({"NOME", "VALOR"}, {"tres", QVariant()})); // null matches null

    // An empty result still has its fields. There is no current row, so the index is -1, both ends
    // are reported at once and fields read as null.
    data::Query empty;
    empty.setDatabaseName("Data_Base");
    empty.setSqlText("SELECT * FROM TESTE.ITEM WHERE ID < 0");
    empty.open();
    QVERIFY(empty.isEmpty());
    QVERIFY(empty.eof() && empty.bof());
    QCOMPARE(empty.currentRow(), -1);
    QVERIFY(empty.fieldByName("NOME").isNull());
}

// A text parameter set to an empty text reaches the database as null, as
// Oracle takes ''; so does an empty value of a number parameter.
void TestQuery::emptyTextParamIsNull() {
    data::Query q(QStringLiteral("Data_Base"));
    // The engine itself answers whether the value arrived as null: the count is 1 for a null and 0
    // for anything else.
    q.setSql({"SELECT COUNT(*) N FROM DUAL WHERE :V IS NULL"});
    struct Case {
        data::ParamType type;
        QVariant value;
        int isNull;
    };
    // The text "0" is a value and not an empty one, so a Float parameter set to it must not turn
    // into null.
    const Case cases[] = {{data::ParamType::String, QStringLiteral(""), 1},
                          {data::ParamType::String, QString(), 1},
                          {data::ParamType::String, QStringLiteral("x"), 0},
                          {data::ParamType::Memo, QStringLiteral(""), 1},
                          {data::ParamType::Float, QStringLiteral(""), 1},
                          {data::ParamType::Float, QStringLiteral("0"), 0}};
    for (const Case &c : cases) {
        // The query has to be closed first, so that open() runs it again with the new value.
        q.close();
        q.ParamByName("V").setDataType(c.type);
        q.ParamByName("V").setValue(c.value);
        q.open();
        QVERIFY2(
            q.fieldByName("N").toInt() == c.isNull,
            qPrintable(
                QStringLiteral("type %1, value '%2'").arg(int(c.type)).arg(c.value.toString())));
    }
    q.close();
    // The same rule through the other setter, starting from the type and value that the last case
    // left in the parameter.
    q.ParamByName("V").setAsString(QStringLiteral(""));
    q.open();
    QCOMPARE(q.fieldByName("N").toInt(), 1);
}

void TestQuery::paramsSurviveTextChange() {
    data::Query q(QStringLiteral("Data_Base"));
    q.setSql({"SELECT NOME FROM TESTE.ITEM", "WHERE ID = :ID"});
    q.ParamByName("ID").setDataType(data::ParamType::Float);
    // The value is given as text although the type is Float, and further down value() must return
    // that very text.
    q.ParamByName("ID").setValue(QStringLiteral("2"));
    q.open();
    QCOMPARE(q.fieldByName("NOME").text(), "dois");

    // A filter rewrites the text: the parameter is still there and keeps its
    // type and value; the new one starts empty.
    q.setSql(
        {"SELECT NOME FROM TESTE.ITEM", "/* Clausula WHERE */", "WHERE ID = :id OR NOME = :NOME"});
    // Changing the text closes the query, so it has to be opened again before its rows can be
    // read.
    QVERIFY(!q.isActive());
    // The new text spells the name :id, which still matches the earlier ID, so the two marks make
    // one kept parameter and one new one.
    QCOMPARE(q.paramCount(), 2);
    QCOMPARE(q.ParamByName("ID").dataType(), data::ParamType::Float);
    QCOMPARE(q.ParamByName("ID").value(), QVariant(QStringLiteral("2")));
    QVERIFY(q.ParamByName("NOME").isNull());
    // A leading colon in the name is accepted and means the same parameter.
    q.ParamByName(":NOME").setAsString("tres");
    q.open();
    // ID = 2 finds "dois" and the name finds "tres", which makes two rows.
    QCOMPARE(q.rowCount(), 2);

    q.setSql({"SELECT NOME FROM TESTE.ITEM WHERE NOME = :NOME"});
    // A parameter that the new text no longer mentions is dropped together with its value; NOME,
    // which is still used, keeps "tres".
    QVERIFY(!q.findParam("ID"));
    QVERIFY_THROWS_EXCEPTION(data::Error, q.ParamByName("ID"));
    QCOMPARE(q.ParamByName("NOME").value().toString(), "tres");
}

// One change of each kind, then apply and commit in the cache.
void TestQuery::cachedUpdates_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("names"); // NOME of every row in the database after apply
    QTest::newRow("insert") << "insert"
                            << "um,dois,tres,novo";
    // The names are read in ID order, so the row moved from key 1 to key 10 comes last.
    QTest::newRow("modify keyed by the old key") << "modify"
                                                 << "dois,tres,mudado";
    QTest::newRow("delete") << "delete"
                            << "um,tres";
}

void TestQuery::cachedUpdates() {
    QFETCH(QString, change);
    QFETCH(QString, names);
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    if (change == "insert") {
        q.append();
        QCOMPARE(q.state(), DataSetState::Insert);
        // The new row counts from append() on, before it is posted.
        QCOMPARE(q.rowCount(), 4);
        q.fieldByName("ID").setValue(4);
        q.fieldByName("NOME").setText("novo");
        // Text input takes the decimal comma: "2,5" is stored as 2.5, as the last check of this
        // test confirms.
        q.fieldByName("VALOR").setText("2,5");
        q.post();
        QCOMPARE(q.updateStatus(), data::UpdateStatus::Inserted);
    } else if (change == "modify") {
        QVERIFY(q.locate("ID", 1));
        q.edit();
        q.fieldByName("ID").setValue(10); // the key itself changes
        q.fieldByName("NOME").setText("mudado");
        // The value as read stays available beside the new one; it is what :OLD_ID is filled with,
        // and without it the update could not find the row.
        QCOMPARE(q.fieldByName("ID").oldValue().toInt(), 1);
        q.post();
        QCOMPARE(q.updateStatus(), data::UpdateStatus::Modified);
    } else {
        QVERIFY(q.locate("ID", 2));
        q.deleteRecord();
        // A deleted row leaves the view at once, although it is still stored until the updates are
        // applied.
        QCOMPARE(q.rowCount(), 2);
    }
    QCOMPARE(q.state(), DataSetState::Browse);
    QVERIFY(q.updatesPending());
    QCOMPARE(scalar("SELECT COUNT(*) FROM TESTE.ITEM").toInt(), 3); // nothing written yet

    q.applyUpdates();
    QVERIFY(q.updatesPending()); // applied, not yet committed in the cache
    // Applying and committing are separate steps, so a caller can roll back the database after
    // applying and still have the changes. The commit makes the written values the new base: after
    // the modify, the old value of ID is 10 instead of 1.
    q.commitUpdates();
    QVERIFY(!q.updatesPending());
    QCOMPARE(q.updateStatus(), data::UpdateStatus::Unmodified);
    if (change == "modify")
        QCOMPARE(q.fieldByName("ID").oldValue().toInt(), 10);

    // A second query reads the table anew, so the result cannot come from the cached rows of q.
    data::Query check(QStringLiteral("Data_Base"));
    check.setSqlText("SELECT NOME, VALOR FROM TESTE.ITEM ORDER BY ID");
    check.open();
    QStringList got;
    for (; !check.eof(); check.next())
        got << check.fieldByName("NOME").text();
    QCOMPARE(got.join(','), names);
    if (change == "insert")
        QCOMPARE(scalar("SELECT VALOR FROM TESTE.ITEM WHERE ID = 4").toDouble(), 2.5);
}

void TestQuery::applyFollowsTheOrderOfChanges() {
    // Deleting key 1 and inserting a new row with key 1 only works when the
    // delete goes first; moving key 2 to 5 and inserting key 2 likewise.
    data::Query q;
    // Grouping the changes as deletes, inserts, modifies would fail as well: the insert of key 2
    // would meet the old row, which has not moved to 5 yet.
    data::UpdateSql upd;
    openList(q, upd);
    // Opening leaves the first row current, so no locate is needed before this delete.
    q.deleteRecord(); // row 1
    q.append();
    q.fieldByName("ID").setValue(1);
    q.fieldByName("NOME").setText("outro um");
    q.post();
    // The appended row is current after its post, so row 2 has to be found again.
    QVERIFY(q.locate("ID", 2));
    q.edit();
    q.fieldByName("ID").setValue(5);
    q.post();
    q.insert();
    q.fieldByName("ID").setValue(2);
    q.fieldByName("NOME").setText("outro dois");
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    QCOMPARE(scalar("SELECT NOME FROM TESTE.ITEM WHERE ID = 1").toString(), "outro um");
    QCOMPARE(scalar("SELECT NOME FROM TESTE.ITEM WHERE ID = 2").toString(), "outro dois");
    QCOMPARE(scalar("SELECT NOME FROM TESTE.ITEM WHERE ID = 5").toString(), "dois");
}

void TestQuery::cancelUpdatesRestoresEverything() {
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    q.edit();
    q.fieldByName("NOME").setText("mudado");
    q.post();
    q.next();
    q.deleteRecord(); // "dois"
    q.append();
    q.fieldByName("ID").setValue(9);
    q.post();
    // Three rows, less one deleted, plus one added, make three again. The count alone proves
    // nothing here, so the names are compared after the cancel.
    QCOMPARE(q.rowCount(), 3);
    q.cancelUpdates();
    QVERIFY(!q.updatesPending());
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.fieldByName("NOME").text();
    QCOMPARE(seen, (QStringList{"um", "dois", "tres"}));

    // Cancelling an insert removes the new row and returns to the row that
    // was current; cancelling an edit restores the values.
    q.moveTo(1);
    // append() puts the new row at the end, so cancel() has to find its way back from there to row
    // 1.
    q.append();
    q.cancel();
    QCOMPARE(q.rowCount(), 3);
    QCOMPARE(q.currentRow(), 1);
    // insert() puts the new row at the current place instead, index 1, and pushes "dois" down.
    // After the cancel the same index must hold "dois" again.
    q.insert();
    QCOMPARE(q.currentRow(), 1);
    q.cancel();
    QCOMPARE(q.currentRow(), 1);
    QCOMPARE(q.fieldByName("NOME").text(), "dois");
    q.last();
    q.edit();
    q.fieldByName("NOME").setText("x");
    q.cancel();
    QCOMPARE(q.fieldByName("NOME").text(), "tres");
    // Edits and inserts that were cancelled before a post leave nothing to apply.
    QVERIFY(!q.updatesPending());
}

void TestQuery::abortInBeforePostKeepsTheEdit() {
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    bool refuse = true;
    // The handler runs inside post(), and its exception reaches the caller. The flag stays true
    // throughout, so what lets the last post() through is the filled NOME.
    q.setBeforePost([&](data::Query &ds) {
        if (refuse && ds.fieldByName("NOME").text().isEmpty())
            throw data::Abort();
    });
    q.append();
    q.fieldByName("ID").setValue(7);
    // The refusal must cost the user nothing: the row stays in insert state, the typed ID is still
    // there and no change has been queued.
    QVERIFY_THROWS_EXCEPTION(data::Abort, q.post());
    QCOMPARE(q.state(), DataSetState::Insert);
    QCOMPARE(q.fieldByName("ID").toInt(), 7);
    QVERIFY(!q.updatesPending());
    // a move tries to post too, and is refused the same way
    QVERIFY_THROWS_EXCEPTION(data::Abort, q.first());
    QCOMPARE(q.state(), DataSetState::Insert);
    QVERIFY_THROWS_EXCEPTION(data::Abort, q.applyUpdates()); // posts first: refused again
    // The refused applyUpdates() has written nothing: the table still has its three rows.
    QCOMPARE(scalar("SELECT COUNT(*) FROM TESTE.ITEM").toInt(), 3);
    q.fieldByName("NOME").setText("sete");
    q.post();
    QCOMPARE(q.state(), DataSetState::Browse);
    QVERIFY(q.updatesPending());
}

void TestQuery::failedApplyStaysPending() {
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    q.append();
    q.fieldByName("ID").setValue(2); // duplicate key
    // post() does not look for duplicates. The clash with the stored key 2 shows when the insert
    // statement runs in applyUpdates().
    q.post();
    // The caller opens and rolls back the transaction. Since a failed apply keeps its changes
    // pending, they can be corrected and applied again after the rollback.
    session_->begin();
    QVERIFY_THROWS_EXCEPTION(sql::Error, q.applyUpdates());
    session_->rollback();
    QVERIFY(q.updatesPending());
    // The new row is still current. Editing it must leave it an insert, because an update keyed by
    // its old ID would not add a row, and the final count of 4 would not be reached.
    q.edit();
    q.fieldByName("ID").setValue(8);
    q.post();
    q.applyUpdates();
    q.commitUpdates();
    QCOMPARE(scalar("SELECT COUNT(*) FROM TESTE.ITEM").toInt(), 4);
}

void TestQuery::eventsInOrder() {
    data::Query q;
    data::UpdateSql upd;
    QStringList log;
    q.setAfterOpen([&](data::Query &) { log << "afterOpen"; });
    q.setAfterScroll(
        [&](data::Query &ds) { log << QStringLiteral("scroll%1").arg(ds.currentRow()); });
    // Runs before afterInsert, so this is the place for default values; the next handler already
    // finds the 99.
    q.setNewRecord([&](data::Query &ds) {
        log << "newRecord";
        ds.fieldByName("ID").setValue(99);
    });
    q.setAfterInsert([&](data::Query &ds) {
        log << "afterInsert";
        QCOMPARE(ds.fieldByName("ID").toInt(), 99);
    });
    q.setBeforePost([&](data::Query &) { log << "beforePost"; });
    q.setAfterPost([&](data::Query &) { log << "afterPost"; });
    q.setBeforeDelete([&](data::Query &) { log << "beforeDelete"; });
    // The handlers are set by now, so the log also holds the events of the opening itself.
    openList(q, upd);
    q.next();
    q.append();
    q.post();
    q.deleteRecord();
    // open gives afterOpen and scroll0, next gives scroll1. append runs both handlers and then
    // scrolls to index 3, behind rows 0 to 2. post does not scroll, and deleting that last row
    // moves back to index 2.
    QCOMPARE(log, (QStringList{"afterOpen", "scroll0", "scroll1", "newRecord", "afterInsert",
                               "scroll3", "beforePost", "afterPost", "beforeDelete", "scroll2"}));

    // A refused delete removes nothing.
    q.setBeforeDelete([](data::Query &) { throw data::Abort(); });
    // The exception from the handler passes through deleteRecord() before a row is taken out.
    QVERIFY_THROWS_EXCEPTION(data::Abort, q.deleteRecord());
    QCOMPARE(q.rowCount(), 3);
}

void TestQuery::refreshThroughDummyUpdate() {
    // Fresh values are put into the current row without marking it changed:
    // the modify statement is swapped for one that touches nothing.
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    // Changes the row behind the query's back; q still holds the old name until the steps below.
    sql::exec(*session_, "UPDATE TESTE.ITEM SET NOME = 'de fora' WHERE ID = 1");
    // Kept so that it can be put back. With the dummy statement left in place, later edits would
    // be applied without reaching the table.
    const QStringList saved = upd.modifySql();
    upd.setModifySql({QStringLiteral("UPDATE DUAL SET DUMMY = DUMMY")});
    q.edit();
    q.fieldByName("NOME").setValue(scalar("SELECT NOME FROM TESTE.ITEM WHERE ID = 1"));
    // The edit is still open here; applyUpdates() posts it first and then runs the swapped
    // statement. commitUpdates() then takes the fresh value as the unchanged one.
    q.applyUpdates();
    q.commitUpdates();
    upd.setModifySql(saved);
    QCOMPARE(q.state(), DataSetState::Browse);
    QVERIFY(!q.updatesPending());
    QCOMPARE(q.fieldByName("NOME").text(), "de fora");
    // The old value must follow too, otherwise the next comparison would see a change that nobody
    // made.
    QCOMPARE(q.fieldByName("NOME").oldValue().toString(), "de fora");
    QVERIFY(!data::recordHasChanges(&q));
}

void TestQuery::recordChanges_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("changed");
    QTest::newRow("browse") << "browse"
                            << "" << QVariant() << false;
    QTest::newRow("edit, nothing typed") << "edit"
                                         << "" << QVariant() << false;
    // NOME is a text field, so "1" and "1.0" differ even though they are equal as numbers.
    QTest::newRow("edit, text 1 to 1.0") << "edit"
                                         << "NOME" << QVariant("1.0") << true;
    QTest::newRow("edit, same text") << "edit"
                                     << "NOME" << QVariant("1") << false;
    // DATA is null in row 2, and an empty value counts as null, so nothing has changed.
    QTest::newRow("edit, null to empty") << "edit"
                                         << "DATA" << QVariant("") << false;
    // Numbers are compared by value: the stored 18 and the double 18.0 are the same.
    QTest::newRow("edit, number 18 to 18.0") << "edit"
                                             << "VALOR" << QVariant(18.0) << false;
    QTest::newRow("edit, number changed") << "edit"
                                          << "VALOR" << QVariant(18.5) << true;
    // A new row has no earlier values to compare with; it counts as changed once a field holds a
    // value, as the next row shows.
    QTest::newRow("insert, all null") << "insert"
                                      << "" << QVariant() << false;
    QTest::newRow("insert, one value") << "insert"
                                       << "NOME" << QVariant("a") << true;
    QTest::newRow("edit, large object") << "edit"
                                        << "OBS" << QVariant("texto") << true;
    // For a large object the modified mark is enough, even in browse state and with no new value.
    QTest::newRow("browse, large object marked") << "browse"
                                                 << "OBS" << QVariant() << true;
}

void TestQuery::recordChanges() {
    QFETCH(QString, state);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, changed);
    // Gives row 2 a name that reads as a number, for the text cases above. It has to run before
    // the list is opened, as q would otherwise hold "dois".
    sql::exec(*session_, "UPDATE TESTE.ITEM SET NOME = '1' WHERE ID = 2");
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    QVERIFY(q.locate("ID", 2));
    if (state == "edit")
        q.edit();
    else if (state == "insert")
        q.append();
    if (!field.isEmpty()) {
        if (state == "browse")
            q.fieldByName(field).setModified(true);
        else
            q.fieldByName(field).setValue(value);
    }
    QCOMPARE(data::recordHasChanges(&q), changed);
    // Neither a missing nor a closed dataset is an error; both simply have no changes.
    QVERIFY(!data::recordHasChanges(nullptr));
    q.close();
    QVERIFY(!data::recordHasChanges(&q));
}

void TestQuery::dataSourceRelaysAndControlsCanBeDisabled() {
    data::Query q;
    data::UpdateSql upd;
    data::DataSource ds(&q);
    // The spies are connected before the list is opened, so they also catch the signal sent by
    // open().
    QSignalSpy reset(&ds, &data::DataSource::dataSetChanged);
    QSignalSpy current(&ds, &data::DataSource::currentChanged);
    QSignalSpy state(&ds, &data::DataSource::stateChanged);
    QSignalSpy field(&ds, &data::DataSource::fieldChanged);
    openList(q, upd);
    QCOMPARE(reset.count(), 1);
    q.next();
    QCOMPARE(current.last().at(0).toInt(), 1);
    // Editing through the data source puts the query itself into edit state.
    QVERIFY(ds.edit());
    QCOMPARE(q.state(), DataSetState::Edit);
    QCOMPARE(state.last().at(0).value<DataSetState>(), DataSetState::Edit);
    q.fieldByName("NOME").setText("x");
    // The signal carries the field's index: ID is 0 and NOME is 1.
    QCOMPARE(field.last().at(0).toInt(), 1);
    q.cancel();

    // Clears what the steps above have sent, so the counts below belong to the walk alone.
    current.clear();
    reset.clear();
    q.disableControls();
    for (q.first(); !q.eof(); q.next()) {
    }
    QCOMPARE(current.count(), 0);
    // Enabling makes up for the silence with one reset and the current row. That row is 2, since
    // the walk ended on the last one.
    q.enableControls();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(current.last().at(0).toInt(), 2);
}

void TestQuery::databaseParamsAndAlias() {
    // Databases are found by alias without regard to case.
    QCOMPARE(data::Database::find("DATA_BASE"), db_.get());
    QVERIFY(!data::Database::find("Outra"));
    data::Database other;
    // An alias can belong to one Database at a time, since queries find theirs by that name.
    QVERIFY_THROWS_EXCEPTION(data::Error, other.setAlias("Data_Base"));

    QVERIFY_THROWS_EXCEPTION(data::Error, db_->setParams({"LANGUAGE=3"})); // connected
    db_->detach();
    QVERIFY(!db_->isConnected());
    db_->setParams({"LANGUAGE=3", "DEFAULT COMPANY=2", "language=1", "VAZIO="});
    // LANGUAGE stands in the list twice, as 3 and, in small letters, as 1; names ignore case and
    // the first line wins.
    QCOMPARE(db_->param("Language"), "3"); // the first line that has it
    QCOMPARE(db_->param("DEFAULT COMPANY"), "2");
    // A name with nothing after the = gives an empty text, while an absent name gives a null one,
    // so a caller can tell the two apart.
    QVERIFY(db_->param("VAZIO").isEmpty() && !db_->param("VAZIO").isNull());
    QVERIFY(db_->param("NADA").isNull());

    // Attaching runs nothing and never closes the borrowed session.
    bool ran = false;
    db_->setAfterConnect([&](data::Database &) { ran = true; });
    db_->attachHandle(session_->handle());
    QVERIFY(db_->isAttached());
    QVERIFY(!ran);
    db_->close();
    // Asked through the session after the Database was closed, which proves that the session is
    // still open.
    QCOMPARE(scalar("SELECT COUNT(*) FROM TESTE.ITEM").toInt(), 3);
    // The address of a bool is no session handle, and it must be refused with an error.
    QVERIFY_THROWS_EXCEPTION(sql::Error, db_->attachHandle(&ran));
}

void TestQuery::ownSessionRunsAfterConnect() {
    // Lets go of the session attached in init, so that the next open has to use the factory.
    db_->close();
    const QString file = dir_->filePath(QStringLiteral("t.db"));
    db_->setParams({"DEFAULT COMPANY=7"});
    // The factory opens a second session on the same file, so the rows written by init are visible
    // through it.
    db_->setSessionFactory([file](const data::Database &) { return sql::openEmbedded(file); });
    QStringList seen;
    // The handler runs with the connection already usable: a query that finds the Database by its
    // alias can be opened inside it.
    db_->setAfterConnect([&](data::Database &db) {
        data::TransientQuery q(db.alias(), {"SELECT COUNT(*) N FROM TESTE.ITEM"});
        q.open();
        seen << q.fieldByName("N").text() << db.param("DEFAULT COMPANY");
    });
    data::Query q(QStringLiteral("Data_Base"));
    q.setSqlText("SELECT * FROM TESTE.ITEM");
    q.open(); // opens the connection on demand
    QVERIFY(db_->isConnected() && !db_->isAttached());
    // "3" is the row count and "7" the parameter. Having exactly one pair also shows that the
    // handler ran once.
    QCOMPARE(seen, (QStringList{"3", "7"}));
    // The query used in the handler is no longer counted; only q is open.
    QCOMPARE(db_->openDataSetCount(), 1);
    db_->close();
    QVERIFY(!q.isActive());

    // A failing handler leaves the connection closed.
    db_->setAfterConnect(
        [](data::Database &) { throw sql::Error(1031, "insufficient privileges"); });
    QVERIFY_THROWS_EXCEPTION(sql::Error, db_->open());
    // The error reaches the caller of open(), and the Database must not be left half connected.
    QVERIFY(!db_->isConnected());
}

void TestQuery::closingTheDatabaseClosesItsDataSets() {
    data::Query a(QStringLiteral("Data_Base")), b(QStringLiteral("Data_Base"));
    a.setSqlText("SELECT * FROM TESTE.ITEM");
    b.setSqlText("SELECT * FROM DUAL");
    a.open();
    b.open();
    QCOMPARE(db_->openDataSetCount(), 2);
    // Closes the datasets but not the connection, so a can be opened again below without a new
    // attach.
    db_->closeDataSets();
    QVERIFY(!a.isActive() && !b.isActive());
    QCOMPARE(db_->openDataSetCount(), 0);
    a.open();
    db_->attach(session_.get()); // re-attaching closes what was open
    QVERIFY(!a.isActive());
}

void TestQuery::transactionGuard() {
    {
        // The guard starts a transaction and owns it; leaving the block without commit() undoes
        // the delete.
        data::TransactionGuard t(*db_);
        QVERIFY(t.ownsTransaction() && db_->inTransaction());
        sql::exec(*session_, "DELETE FROM TESTE.ITEM WHERE ID = 1");
    } // not committed: rolled back
    QVERIFY(!db_->inTransaction());
    QCOMPARE(scalar("SELECT COUNT(*) FROM TESTE.ITEM").toInt(), 3);
    {
        data::TransactionGuard t(*db_);
        sql::exec(*session_, "DELETE FROM TESTE.ITEM WHERE ID = 1");
        // Ends the transaction with the delete kept, so the destructor has nothing left to roll
        // back.
        t.commit();
    }
    QCOMPARE(scalar("SELECT COUNT(*) FROM TESTE.ITEM").toInt(), 2);

    // Inside an open transaction the guard starts, commits and rolls back nothing.
    db_->startTransaction();
    // The exception serves to destroy the guard uncommitted. As it does not own the transaction,
    // the outer one must still be open afterwards.
    try {
        data::TransactionGuard t(*db_);
        QVERIFY(!t.ownsTransaction());
        sql::exec(*session_, "DELETE FROM TESTE.ITEM WHERE ID = 2");
        throw data::Abort();
    } catch (const data::Abort &) {
    }
    QVERIFY(db_->inTransaction());
    db_->rollback();
    // The outer rollback brought key 2 back: two rows remain, where a delete committed by the
    // guard would have left one.
    QCOMPARE(scalar("SELECT COUNT(*) FROM TESTE.ITEM").toInt(), 2);
}

void TestQuery::withoutCachedUpdatesPostWritesAtOnce() {
    data::Query q;
    data::UpdateSql upd;
    openList(q, upd);
    // Switched off on a query that is already open; the update object and its statements stay in
    // use.
    q.setCachedUpdates(false);
    q.edit();
    q.fieldByName("NOME").setText("direto");
    q.post();
    QVERIFY(!q.updatesPending());
    QCOMPARE(scalar("SELECT NOME FROM TESTE.ITEM WHERE ID = 1").toString(), "direto");
    // A delete is written at once too, without applyUpdates().
    q.deleteRecord();
    QCOMPARE(scalar("SELECT COUNT(*) FROM TESTE.ITEM").toInt(), 2);
}

// A long result is read a batch at a time; whatever needs every row
// (counting, locating, the last row, a new row at the end) reads the rest,
// and a view hears of the rows read.
void TestQuery::rowsAreReadAsNeeded() {
    // One transaction for all the inserts: outside of one, SQLite would commit each of the 997
    // rows separately.
    session_->begin();
    auto ins =
        session_->prepare(QStringLiteral("INSERT INTO TESTE.ITEM (ID, NOME) VALUES (:1, :2)"));
    // IDs 4 to 1000 join the three rows of init, so the table has 1000 rows, and in ID order the
    // row at index i has ID i + 1.
    for (int i = 4; i <= 1000; ++i) {
        // The same prepared statement is used for each row, so it is reset before new values are
        // bound.
        ins->reset();
        ins->bind(QStringLiteral("1"), i);
        ins->bind(QStringLiteral("2"), QStringLiteral("item %1").arg(i));
        ins->execute();
    }
    session_->commit();

    data::Query q(QStringLiteral("Data_Base"));
    data::UpdateSql upd;
    data::DataSource ds(&q);
    QList<int> fetched;
    connect(&ds, &data::DataSource::rowsFetched, this, [&](int first) { fetched << first; });
    openList(q, upd);
    QCOMPARE(q.fetchedRowCount(), data::Query::kFirstFetch);
    QVERIFY(q.canFetchMore());
    QVERIFY(!q.isEmpty());
    // The first batch belongs to the opening and is not reported as rows fetched.
    QVERIFY(fetched.isEmpty());

    // a row past those read is read on the way
    QCOMPARE(q.value(299, 0).toInt(), 300);
    // Reading stops at the row asked for: index 299 needs 300 rows. The signal comes once and
    // carries the index of the first new row, which equals the size of the first batch.
    QCOMPARE(q.fetchedRowCount(), 300);
    QCOMPARE(fetched, QList<int>{data::Query::kFirstFetch});
    q.fetchMore();
    QCOMPARE(q.fetchedRowCount(), 300 + data::Query::kFetchBatch);

    // navigation steps past the rows read
    q.moveTo(q.fetchedRowCount() - 1);
    // Starts from the last row read, index 299 + kFetchBatch. The step must fetch another row
    // instead of reporting the end.
    q.next();
    QCOMPARE(q.currentRow(), 300 + data::Query::kFetchBatch);
    QVERIFY(!q.eof());

    // locate finds a row that was not read yet
    QVERIFY(q.locate(QStringLiteral("NOME"), QStringLiteral("item 900")));
    // "item 900" has ID 900 and so index 899. The search stops reading once it has a match, which
    // is why more rows can still be fetched.
    QCOMPARE(q.currentRow(), 899);
    QVERIFY(q.canFetchMore());
    // A search without a match has to read to the end, so afterwards nothing is left to fetch; the
    // current row does not move.
    QVERIFY(!q.locate(QStringLiteral("NOME"), QStringLiteral("nenhum")));
    QCOMPARE(q.currentRow(), 899);
    QVERIFY(!q.canFetchMore());
    QCOMPARE(q.rowCount(), 1000);

    // counting and the last row see every row
    q.close();
    // Opening again goes back to a partly read result, so each check below starts with rows still
    // unread.
    q.open();
    QCOMPARE(q.rowCount(), 1000);
    q.close();
    q.open();
    q.last();
    QCOMPARE(q.currentRow(), 999);
    QCOMPARE(q.fieldByName(QStringLiteral("ID")).value().toInt(), 1000);

    // a new row goes after every stored one, and is written as such
    q.close();
    q.open();
    q.append();
    q.fieldByName(QStringLiteral("ID")).setValue(1001);
    q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("novo"));
    q.post();
    // Index 1000 lies behind all the stored rows, 0 to 999, and not just behind the first batch.
    QCOMPARE(q.currentRow(), 1000);
    QCOMPARE(q.rowCount(), 1001);
    q.applyUpdates();
    q.commitUpdates();
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM TESTE.ITEM")).toInt(), 1001);

    // deleting the rows read brings the next ones in
    q.close();
    q.open();
    // After each delete the next row becomes current, so the loop uses up the whole first batch.
    // The row that follows, with ID kFirstFetch + 1, must then have been fetched.
    for (int i = 0; i < data::Query::kFirstFetch; ++i)
        q.deleteRecord();
    QVERIFY(!q.isEmpty());
    QCOMPARE(q.fieldByName(QStringLiteral("ID")).value().toInt(), data::Query::kFirstFetch + 1);
    q.cancelUpdates();
    // The cancel brings back the deleted rows: the 1000 stored at first plus the one applied
    // above.
    QCOMPARE(q.rowCount(), 1001);
}

namespace {
// Same type and same value, to the bit for numbers and the zone for dates.
bool sameCell(const QVariant &a, const QVariant &b) {
    // Two nulls are equal whatever their types; a null never equals a value.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Checked separately because QVariant's own == converts between number types and would take an
    // integer 1 and a double 1.0 as equal.
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double:
        return a.toDouble() == b.toDouble();
    // Comparing two QDateTime values directly compares the moment in time, which can be the same
    // in two different zones, so the parts are compared one by one.
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x.date() == y.date() && x.time() == y.time() && x.timeSpec() == y.timeSpec() &&
               x.timeZone() == y.timeZone();
    }
    default:
        return a == b;
    }
}
} // namespace

// The dataset reads SQLite's cells straight into its rows: every kind of
// stored value must arrive as the engine's value() gives it.  The rows are
// written as an older version or another program may have left them, without
// the column checks: text in a number column, days that do not exist, bytes
// that are no valid UTF-8.
void TestQuery::cellsArriveAsTheEngineGivesThem() {
    sql::exec(*session_, QStringLiteral("CREATE TABLE TESTE.CELULA (ID NUMBER(10) PRIMARY KEY, "
                                        "N NUMBER(15,4), I NUMBER(18), T VARCHAR2(100), D DATE, "
                                        "B BLOB, C CLOB)"));
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open(dir_->filePath(QStringLiteral("t.db")).toUtf8().constData(), &raw),
             SQLITE_OK);
    const char *rows = R"(PRAGMA ignore_check_constraints = ON;
INSERT INTO "TESTE.CELULA" VALUES
 (1, 1.65, 12345678901, 'ação e preço', '2024-01-02 13:45:30', x'00ff10', 'memo ç'),
 (2, -0.5, -2147483649, 'plain ascii text, longer than a word', '2024-02-29', x'', ''),
 (3, 0, 2147483647, '€ 10 😀 Ñandú ÿ', '2023-02-29 00:00:00', NULL, NULL),
 (4, 'abc', 7, CAST(x'C328' AS TEXT), 20240102, NULL, 'x'),
 (5, NULL, NULL, NULL, NULL, NULL, NULL),
 (6, 0.0001, 0, CAST(x'41C0AF42C3' AS TEXT), 'não é data', x'41', CAST(x'C2A0C380C3BF' AS TEXT)),
 (7, 123456789.1234, -1, '2024-03-01 10:00:00', '0000-01-01', NULL, NULL);)";
    char *error = nullptr;
    const int rc = sqlite3_exec(raw, rows, nullptr, nullptr, &error);
    // The message is copied before its memory is freed. On success the pointer is null, which
    // gives an empty text and makes sqlite3_free do nothing.
    const QString message = QString::fromUtf8(error);
    sqlite3_free(error);
    // Closed before the check, since a failing check returns at once and would leave the
    // connection open.
    sqlite3_close(raw);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));

    // declared columns, then computed ones (no declared type)
    const QString select = QStringLiteral(
        "SELECT ID, N, I, T, D, B, C, NVL(N, 0) N2, NVL(T, '-') T2, NVL(D, SYSDATE) D2, "
        "SUBSTR(T, 1, 19) T3, NVL(I, 1) I2 FROM TESTE.CELULA ORDER BY ID");
    data::Query q(QStringLiteral("Data_Base"));
    q.setSqlText(select);
    q.open();
    QCOMPARE(q.rowCount(), 7);
    // The same statement run directly on the session gives the reference values; both results are
    // in ID order, so row r is the same row in each.
    auto st = session_->prepare(select);
    for (int r = 0; r < 7; ++r) {
        QVERIFY(st->next());
        q.moveTo(r);
        for (int c = 0; c < q.fieldCount(); ++c) {
            const QVariant engine = st->value(c), read = q.field(c).value();
            QVERIFY2(sameCell(read, engine),
                     qPrintable(QStringLiteral("row %1, %2: %3 (%4), engine %5 (%6)")
                                    .arg(r + 1)
                                    .arg(q.field(c).name(), read.toString(),
                                         QString::fromLatin1(read.typeName()), engine.toString(),
                                         QString::fromLatin1(engine.typeName()))));
        }
    }
    // The engine must be at its end as well, so neither side has a row that the other lacks.
    QVERIFY(!st->next());

    // and what value() gives is what a clerk expects
    const auto at = [&](int row, const char *field) {
        q.moveTo(row - 1);
        return q.fieldByName(QLatin1String(field)).value();
    };
    QCOMPARE(at(1, "N"), QVariant(1.65));
    QCOMPARE(at(1, "I"), QVariant(qlonglong(12345678901)));
    // One below the smallest 32-bit integer, so a read that went through 32 bits would show here.
    QCOMPARE(at(2, "I"), QVariant(qlonglong(-2147483649)));
    QCOMPARE(at(1, "T"), QVariant(QStringLiteral("ação e preço")));
    QCOMPARE(at(3, "T"), QVariant(QStringLiteral("€ 10 😀 Ñandú ÿ")));
    QCOMPARE(at(1, "D").toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(13, 45, 30)));
    // A day stored without a time reads as midnight.
    QCOMPARE(at(2, "D").toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // D2 is computed and has no declared type, yet a text in date form must still arrive as a
    // date.
    QCOMPARE(at(1, "D2").toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(13, 45, 30)));
    // 2023 had no 29 February. The stored text is handed over as it is, not moved to a nearby day.
    QCOMPARE(at(3, "D"), QVariant(QStringLiteral("2023-02-29 00:00:00")));
    QCOMPARE(at(3, "D2"), QVariant(QStringLiteral("2023-02-29 00:00:00")));
    // The first 19 characters, "2024-03-01 10:00:00", form a complete timestamp, so this computed
    // text arrives as a date as well.
    QCOMPARE(at(7, "T3").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    QCOMPARE(at(4, "N"), QVariant(QStringLiteral("abc")));
    // The first byte opens a two-byte character that the second, a plain "(", does not complete.
    // The result must be what QString::fromUtf8 makes of such bytes.
    QCOMPARE(at(4, "T"), QVariant(QString::fromUtf8("\xC3\x28")));
    QCOMPARE(at(6, "C"), QVariant(QStringLiteral("\u00A0\u00C0\u00FF")));
    // The length is given because the first byte is zero, and without it the array would end
    // there.
    QCOMPARE(at(1, "B"), QVariant(QByteArray("\x00\xff\x10", 3)));
    QVERIFY(at(5, "N").isNull() && at(5, "T").isNull() && at(5, "D").isNull());
}

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
