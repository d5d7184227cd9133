// A scratch database with one table and a cached list query over it, bound
// to a data source.
#pragma once

#include <data/DataSource.h>
#include <data/Database.h>
#include <data/Query.h>

#include <Embedded.h>

#include <QTemporaryDir>

#include <memory>

// Builds a throwaway database file in a temporary directory, fills two small tables and opens a
// query over the first one, so a test starts with live data on row 0. ORDER BY ID puts IDs 1, 2
// and 3 at row indexes 0, 1 and 2; the third row holds nulls in its optional columns for the empty
// cases. Cached updates are switched on before the query opens.
struct ListFixture {
    ListFixture() {
        session = sql::openEmbedded(dir.filePath(QStringLiteral("t.db")));
        sql::exec(*session, QStringLiteral(R"(CREATE TABLE TESTE.ITEM (
            ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(20), VALOR NUMBER(15,2),
            ATIVO CHAR(1), FORMA CHAR(1), DATA DATE, ID_GRUPO NUMBER(10)))"));
        sql::exec(*session,
                  QStringLiteral("CREATE TABLE TESTE.GRUPO (ID NUMBER(10), NOME VARCHAR2(20))"));
        const char *rows[] = {
            "INSERT INTO TESTE.ITEM VALUES (1, 'um', 1234.5, '1', 'U', "
            "TO_DATE('02-01-2024','DD-MM-YYYY'), 10)",
            "INSERT INTO TESTE.ITEM VALUES (2, 'dois', 18, '0', 'D', NULL, 20)",
            "INSERT INTO TESTE.ITEM VALUES (3, 'tres', NULL, NULL, NULL, NULL, NULL)",
            "INSERT INTO TESTE.GRUPO VALUES (10, 'Grupo dez')",
            "INSERT INTO TESTE.GRUPO VALUES (20, 'Grupo vinte')",
        };
        for (const char *r : rows)
            sql::exec(*session, QLatin1String(r));
        db.setAlias(QStringLiteral("Data_Base"));
        db.attach(session.get());
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("SELECT ID, NOME, VALOR, ATIVO, FORMA, DATA, ID_GRUPO "
                                    "FROM TESTE.ITEM ORDER BY ID"));
        q.setCachedUpdates(true);
        q.open();
        ds.setDataSet(&q);
    }

    // Members are destroyed in reverse order: data source, query and database go before the
    // session they work through, and the directory goes last, after the session that has its file
    // open.
    QTemporaryDir dir;
    std::unique_ptr<sql::EmbeddedSession> session;
    data::Database db;
    data::Query q;
    data::DataSource ds;
};
