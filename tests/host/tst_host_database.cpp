// The host database: schema from scratch, seed invariants, the private
// hand-over table, the FCP key, the test clock and the role password setting.
#include "HostDb.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestHostDatabase : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::shared_ptr<sql::Routines> routines_ = hostdb::makeRoutines();
    QString demo_;
    std::unique_ptr<sql::EmbeddedSession> s_;

    qlonglong count(const QString &sql, const QVariantMap &params = {}) {
        return sql::scalar(*s_, sql, params).toLongLong();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        demo_ = dir_.filePath(QStringLiteral("demo.db"));
        hostdb::createDatabase(demo_, routines_, {.rolePassword = QStringLiteral("SENHA123")});
        s_ = hostdb::openHostSession(demo_, routines_, QStringLiteral("ADMIN"), 1);
    }

    void emptySchemaFromScratch() {
        const QString file = dir_.filePath(QStringLiteral("empty.db"));
        hostdb::createDatabase(file, routines_,
                               {.rolePassword = QStringLiteral("X"), .seed = false});
        auto s = sql::openEmbedded(file, routines_);
        const QStringList tables = {"BRAXO.USUARIO",
                                    "BRAXO.USUARIO_PERMISSAO",
                                    "BRAXO.RPL_LOG",
                                    "BRAXO_FIS.EMPRESA",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP",
                                    "BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL_PC",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL_CLIENTE",
                                    "BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP",
                                    "BRAXO_FIS.NCM_WS",
                                    "BRAXO_FIS.CEST",
                                    "BRAXO_FIS.CEST_NCM_PERMITIDO",
                                    "BRAXO_FIS.INCONSISTENCIA_CONTABILIZACAO",
                                    "BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI",
                                    "BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
                                    "BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS",
                                    "BRAXO_FIS.OBSERVACAO_PIS_COFINS",
                                    "BRAXO_MAT.NATUREZA_OPERACAO",
                                    "BRAXO_MAT.ESTADO",
                                    "BRAXO_FIN.CLIENTE",
                                    "BRAXO_MAT.MATERIAL",
                                    "BRAXO_VEN.PRODUTO",
                                    "BRAXO.BRAXO_SESSION"};
        for (const QString &t : tables)
            QCOMPARE(sql::scalar(*s, "SELECT COUNT(*) FROM " + t).toInt(), 0);
        QCOMPARE(
            sql::scalar(*s, "SELECT URL_BASE_WEBSERVICE_FISCAL FROM BRAXO.CONFIG_BRAXO").toString(),
            QStringLiteral("http://127.0.0.1:8090"));
        const QStringList sequences = {
            "BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL",        "BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL_CFOP",
            "BRAXO_FIS.SQ_CLASSIFICACAO_FIS_SEM_IPI",   "BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL_PC",
            "BRAXO_FIS.SQ_CLASSIFICACAO_FISCAL_PC_FIS", "braxo_fis.sq_cf_cliente"};
        for (const QString &seq : sequences)
            QVERIFY(sql::scalar(*s, "SELECT " + seq + ".NEXTVAL FROM DUAL").toLongLong() > 0);

        // An existing file is never overwritten.
        QVERIFY_THROWS_EXCEPTION(
            sql::Error,
            hostdb::createDatabase(file, routines_, {.rolePassword = QStringLiteral("X")}));
    }

    void classificationNcmHasEightOrTwoDigits() {
        auto st = s_->prepare("SELECT CODIGO_NCM, CODIGO_CEST FROM BRAXO_FIS.CLASSIFICACAO_FISCAL");
        int rows = 0;
        while (st->next()) {
            ++rows;
            const QString ncm = st->value(0).toString();
            const qsizetype digits = ncm.count(QRegularExpression(QStringLiteral("[0-9]")));
            QVERIFY2(digits == 8 || digits == 2, qPrintable(ncm));
        }
        QVERIFY(rows >= 30);
    }

    // Every code a seed row refers to exists in its table, so the module's
    // joins and lookups find them.
    void references_data() {
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("key");
        const QString cf = "BRAXO_FIS.CLASSIFICACAO_FISCAL";
        const QString ipi = "BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI";
        const QString pc = "BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS";
        const QString nat = "BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS";
        const QString obs = "BRAXO_FIS.OBSERVACAO_PIS_COFINS";
        const QString cfop = "BRAXO_MAT.NATUREZA_OPERACAO";
        auto row = [](const QString &c, const QString &col, const QString &p, const QString &k) {
            QTest::addRow("%s.%s", qPrintable(c), qPrintable(col)) << c << col << p << k;
        };
        row(cf, "CODIGO_SITUACAO_IPI", ipi, "CODIGO_SITUACAO_IPI");
        row(cf, "CODIGO_SITUACAO_PIS_COFINS", pc, "CODIGO_SITUACAO_PIS_COFINS");
        row(cf, "CODIGO_SITUACAO_PC_FISICA", pc, "CODIGO_SITUACAO_PIS_COFINS");
        row(cf, "ID_NATUREZA_RECEITA_PIS_COFINS", nat, "ID_NATUREZA_RECEITA_PIS_COFINS");
        row(cf, "ID_NATUREZA_RECEITA_PC_FISICA", nat, "ID_NATUREZA_RECEITA_PIS_COFINS");
        row(cf, "ID_OBSERVACAO_PIS_COFINS", obs, "ID_OBSERVACAO_PIS_COFINS");
        row(cf, "ID_OBSERVACAO_PC_FISICA", obs, "ID_OBSERVACAO_PIS_COFINS");
        for (const char *t :
             {"BRAXO_FIS.CLASSIFICACAO_FISCAL_PC", "BRAXO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA",
              "BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP"})
            row(t, "CODIGO_NATUREZA_OPERACAO", cfop, "CODIGO_NATUREZA_OPERACAO");
        for (const char *t :
             {"BRAXO_FIS.CLASSIFICACAO_FISCAL_PC", "BRAXO_FIS.CLASSIFICACAO_FISCAL_PC_FISICA",
              "BRAXO_FIS.CLASSIFICACAO_FISCAL_CLIENTE"}) {
            row(t, "CODIGO_SITUACAO_PIS_COFINS", pc, "CODIGO_SITUACAO_PIS_COFINS");
            row(t, "ID_NATUREZA_RECEITA_PIS_COFINS", nat, "ID_NATUREZA_RECEITA_PIS_COFINS");
            row(t, "ID_OBSERVACAO_PIS_COFINS", obs, "ID_OBSERVACAO_PIS_COFINS");
        }
        row("BRAXO_FIS.CLASSIFICACAO_FISCAL_CFOP", "CODIGO_SITUACAO_IPI", ipi,
            "CODIGO_SITUACAO_IPI");
    }
    void references() {
        QFETCH(QString, child);
        QFETCH(QString, column);
        QFETCH(QString, parent);
        QFETCH(QString, key);
        const qlonglong dangling =
            count(QStringLiteral("SELECT COUNT(*) FROM %1 C LEFT JOIN %3 P ON P.%4 = C.%2 "
                                 "WHERE C.%2 IS NOT NULL AND P.%4 IS NULL")
                      .arg(child, column, parent, key));
        QCOMPARE(dangling, 0);
    }

    // Seed rows obey the module's own record rules: a nature of revenue
    // belongs to the row's situation, and an exempt or zero-rate exit
    // situation has one.
    void naturesMatchTheirSituation() {
        for (const auto &[cst, nat] :
             {std::pair{"CODIGO_SITUACAO_PIS_COFINS", "ID_NATUREZA_RECEITA_PIS_COFINS"},
              std::pair{"CODIGO_SITUACAO_PC_FISICA", "ID_NATUREZA_RECEITA_PC_FISICA"}}) {
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL C "
                                          "JOIN BRAXO_FIS.NATUREZA_RECEITA_PIS_COFINS N "
                                          "ON N.ID_NATUREZA_RECEITA_PIS_COFINS = C.%2 "
                                          "WHERE N.CODIGO_SITUACAO_PIS_COFINS <> C.%1")
                               .arg(cst, nat)),
                     0);
            QCOMPARE(count(QStringLiteral(
                               "SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL C "
                               "JOIN BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS S "
                               "ON S.CODIGO_SITUACAO_PIS_COFINS = C.%1 "
                               "WHERE S.OPERACAO = 'S' AND (S.CODIGO_TIPO_TRIBUTACAO = 2 OR "
                               "(S.CODIGO_TIPO_TRIBUTACAO = 1 AND S.TRIBUTADO_ALIQUOTA_ZERO = 1)) "
                               "AND C.%2 IS NULL")
                               .arg(cst, nat)),
                     0);
        }
    }

    void seedCoversTheFormsCases() {
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO_MAT.ESTADO"), 27);
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"), 33);
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO_FIS.SITUACAO_TRIBUTARIA_IPI"), 14);
        // Exits are "S"; a CFOP's first digit gives its direction.
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO_MAT.NATUREZA_OPERACAO WHERE "
                       "(CODIGO_NATUREZA_OPERACAO >= 5000 AND OPERACAO <> 'S') OR "
                       "(CODIGO_NATUREZA_OPERACAO < 5000 AND OPERACAO <> 'E')"),
                 0);
        // NCMs of the service that no classification carries ("Incluir").
        QVERIFY(count("SELECT COUNT(*) FROM BRAXO_FIS.NCM_WS W WHERE W.FIM_VIGENCIA IS NULL AND "
                      "NOT EXISTS (SELECT 1 FROM BRAXO_FIS.CLASSIFICACAO_FISCAL C WHERE "
                      "C.CODIGO_NCM = W.NCM OR C.CODIGO_NCM = W.NCM_FORMATADO)") >= 3);
        // Materials or products on a classification whose NCM expired.
        QVERIFY(count("SELECT COUNT(*) FROM BRAXO_MAT.MATERIAL M JOIN "
                      "BRAXO_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = "
                      "M.ID_CLASSIFICACAO_FISCAL WHERE C.FIM_VIGENCIA <= TRUNC(SYSDATE)") >= 2);
        QVERIFY(count("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FIS_SEM_IPI") > 0);
        QVERIFY(count("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_CLIENTE") > 0);
        QVERIFY(count("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP") > 0);
        // Company 1 has a logo the module can load as a bitmap; company 2 has none.
        const QByteArray logo =
            sql::scalar(*s_, "SELECT LOGOTIPO FROM BRAXO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")
                .toByteArray();
        QVERIFY(!QImage::fromData(logo, "BMP").isNull());
        QVERIFY(sql::scalar(*s_, "SELECT LOGOTIPO FROM BRAXO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2")
                    .isNull());
    }

    void handOverRowsArePrivateToTheSession() {
        auto other = hostdb::openHostSession(demo_, routines_, QStringLiteral("FISCAL"), 1);
        hostdb::writeSessionParameters(*s_, {{"LANGUAGE", "3"}, {"DEFAULT COMPANY", "2"}});
        hostdb::writeSessionParameters(*other, {{"LANGUAGE", "1"}});
        auto st = s_->prepare("SELECT NAME, C_VALUE, N_VALUE FROM BRAXO.BRAXO_SESSION "
                              "WHERE NAME LIKE '*BDE*%' ORDER BY N_VALUE");
        QStringList mine;
        while (st->next())
            mine << st->value(0).toString() + '=' + st->value(1).toString();
        QCOMPARE(mine, (QStringList{"*BDE*LANGUAGE=3", "*BDE*DEFAULT COMPANY=2"}));
        QCOMPARE(sql::scalar(*other, "SELECT COUNT(*) FROM BRAXO.BRAXO_SESSION").toInt(), 1);
        // Deleting in one session leaves the other's rows alone; rows survive a commit.
        s_->begin();
        s_->commit();
        sql::exec(*other, "DELETE BRAXO.BRAXO_SESSION WHERE NAME LIKE '*BDE*%'");
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO.BRAXO_SESSION"), 2);
        sql::exec(*s_, "DELETE BRAXO.BRAXO_SESSION");
    }

    void fcpKeyIsFilledByTheDatabase() {
        sql::exec(*s_,
                  "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP (ID_CLASSIFICACAO_FISCAL_FCP, "
                  "ID_CLASSIFICACAO_FISCAL, UF, ALIQUOTA_FCP, ALIQUOTA_ICMS) "
                  "VALUES (:id, 2, 'SP', 2, NULL)",
                  {{"id", QVariant()}});
        const QVariant key = sql::scalar(
            *s_, "SELECT ID_CLASSIFICACAO_FISCAL_FCP FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP "
                 "WHERE ID_CLASSIFICACAO_FISCAL = 2 AND UF = 'SP'");
        QVERIFY(!key.isNull());
        QCOMPARE(count("SELECT COUNT(*) FROM BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP "
                       "WHERE ID_CLASSIFICACAO_FISCAL_FCP = :k",
                       {{"k", key}}),
                 1);
        sql::exec(*s_,
                  "DELETE BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP WHERE ID_CLASSIFICACAO_FISCAL = 2");
    }

    void classificationWithChildrenCannotBeDeleted() {
        try {
            sql::exec(*s_,
                      "DELETE BRAXO_FIS.CLASSIFICACAO_FISCAL WHERE ID_CLASSIFICACAO_FISCAL = 1");
            QFAIL("delete accepted");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 2292);
        }
    }

    void serverClockCanBeMoved() {
        const QDateTime target = QDateTime::currentDateTime().addSecs(3 * 3600 + 60);
        hostdb::setServerClock(*s_, target);
        const QDateTime server = sql::scalar(*s_, "SELECT SYSDATE FROM DUAL").toDateTime();
        QVERIFY(qAbs(server.secsTo(target)) <= 2);
        hostdb::setServerClock(*s_, QDateTime::currentDateTime());
    }

    void rolePasswordSetting() {
        const QString ini = dir_.filePath(QStringLiteral("cfg/classificacao_fiscal.ini"));
        qputenv("BRAXO_SETTINGS_FILE", ini.toUtf8());
        qunsetenv("BRAXO_ROLE_PASSWORD");
        QCOMPARE(hostdb::settingsFilePath(), ini);

        const QString generated = hostdb::demoRolePassword();
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Z0-9]{29}$")).match(generated).hasMatch());
        const auto perms = QFile::permissions(ini);
        QVERIFY(perms.testFlag(QFileDevice::ReadOwner));
        QVERIFY(!(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                           QFileDevice::ReadOther | QFileDevice::WriteOther)));
        QCOMPARE(hostdb::demoRolePassword(), generated); // kept in the file

        qputenv("BRAXO_ROLE_PASSWORD", "DO_AMBIENTE");
        QCOMPARE(hostdb::demoRolePassword(), QStringLiteral("DO_AMBIENTE"));
        qunsetenv("BRAXO_ROLE_PASSWORD");
        QCOMPARE(hostdb::demoRolePassword(), QStringLiteral("DO_AMBIENTE"));
        qunsetenv("BRAXO_SETTINGS_FILE");
    }
};

QTEST_GUILESS_MAIN(TestHostDatabase)
#include "tst_host_database.moc"
