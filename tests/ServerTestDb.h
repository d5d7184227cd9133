// A fresh database of its own on the tests' private PostgreSQL cluster.
//
// CTest starts the cluster once (fixture "pgserver", tests/pgserver.sh) and
// names its folder in the file FISCAL_PG_CLUSTER_FILE; each ServerTestDb
// creates a new database there and drops it when it goes.  Without the
// PostgreSQL programs available() is false and skipReason() says why.
#pragma once

#include <Server.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QUuid>

class ServerTestDb {
public:
    ServerTestDb() {
        const QString pointer = qEnvironmentVariable("FISCAL_PG_CLUSTER_FILE");
        QFile dirFile(pointer);
        if (pointer.isEmpty() || !dirFile.open(QIODevice::ReadOnly)) {
            reason_ = QStringLiteral("servidor PostgreSQL de teste não iniciado (%1)")
                          .arg(pointer.isEmpty() ? QStringLiteral("FISCAL_PG_CLUSTER_FILE vazio")
                                                 : pointer);
            return;
        }
        const QString dir = QString::fromUtf8(dirFile.readAll()).trimmed();
        QFile conn(dir + QStringLiteral("/connection"));
        if (dir.isEmpty() || !conn.open(QIODevice::ReadOnly)) {
            reason_ = QStringLiteral("PostgreSQL não instalado: pacotes postgresql-15 e "
                                     "postgresql-15-orafce (veja tests/pgserver.sh)");
            return;
        }
        admin_ = QString::fromUtf8(conn.readAll()).trimmed();
        name_ = QStringLiteral("teste_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
        auto s = sql::openServer(admin_);
        s->executeNative(QStringLiteral("CREATE DATABASE %1 TEMPLATE template1").arg(name_));
        connection_ = QString(admin_).replace(QStringLiteral("dbname=postgres"),
                                              QStringLiteral("dbname=") + name_);
        auto own = sql::openServer(connection_);
        sql::prepareServerDatabase(*own);
    }
    ~ServerTestDb() {
        if (name_.isEmpty())
            return;
        try {
            auto s = sql::openServer(admin_);
            s->executeNative(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (...) {
        }
    }
    ServerTestDb(const ServerTestDb &) = delete;
    ServerTestDb &operator=(const ServerTestDb &) = delete;

    bool available() const { return !connection_.isEmpty(); }
    const QString &skipReason() const { return reason_; }
    // Connection string of this test's database (administrator).
    const QString &connection() const { return connection_; }
    // The cluster's administrator connection (database "postgres").
    const QString &admin() const { return admin_; }
    const QString &databaseName() const { return name_; }

private:
    QString admin_;
    QString connection_;
    QString name_;
    QString reason_;
};
