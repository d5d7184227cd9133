// The host's stored code, called through SQL the way the module calls it.
// Built a second time with FISCAL_TEST_SERVER, the same cases run on the
// host database of a PostgreSQL server, whose stored code is PL/pgSQL.
#include "HostDb.h"
#ifdef FISCAL_TEST_SERVER
#include "ServerDb.h"
#include "ServerTestDb.h"
#endif

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs a statement that must fail; returns its error.
sql::Error failure(sql::Session &s, const QString &text, const QVariantMap &params = {}) {
    try {
        sql::exec(s, text, params);
    } catch (const sql::Error &e) {
        return e;
    }
    return sql::Error(0, QStringLiteral("no error"));
}

} // namespace

class TestHostRoutines : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::shared_ptr<sql::Routines> routines_ = hostdb::makeRoutines();
    QString file_;
#ifdef FISCAL_TEST_SERVER
    ServerTestDb server_;
    std::unique_ptr<sql::Session> s_;
    std::unique_ptr<sql::Session> session(const QString &login, int company = 1) {
        return hostdb::openServerHostSession(server_.connection(), login, company);
    }
    // A session without the host's login.
    std::unique_ptr<sql::Session> bare() {
        return sql::openServer(server_.connection());
    }
#else
    std::unique_ptr<sql::EmbeddedSession> s_;
    std::unique_ptr<sql::EmbeddedSession> session(const QString &login, int company = 1) {
        return hostdb::openHostSession(file_, routines_, login, company);
    }
    std::unique_ptr<sql::EmbeddedSession> bare() {
        return sql::openEmbedded(file_, routines_);
    }
#endif

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("host.db"));
#ifdef FISCAL_TEST_SERVER
        if (!server_.available())
            QSKIP(qPrintable(server_.skipReason()));
        hostdb::createServerDatabase(server_.connection(),
                                     {.rolePassword = QStringLiteral("R0LE9PASSWORD")});
#else
        hostdb::createDatabase(file_, routines_, {.rolePassword = QStringLiteral("R0LE9PASSWORD")});
#endif
        s_ = session(QStringLiteral("ADMIN"));
        // A user whose right to change is undefined.
        sql::exec(*s_, "INSERT INTO BRAXO.USUARIO (LOGIN, NOME, ATIVO) VALUES ('INDEF', 'x', 1)");
        sql::exec(*s_, "INSERT INTO BRAXO.USUARIO_PERMISSAO VALUES "
                       "('INDEF', 'CLASSIFICACAO_FISCAL', 1, NULL, 0)");
    }

    void rightsOfTheSessionsUser_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QVariantList>("expected"); // NO_INSERT, NO_UPDATE, NO_DELETE
        QTest::newRow("all rights") << "ADMIN" << QVariantList{0, 0, 0};
        QTest::newRow("no delete") << "fiscal" << QVariantList{0, 0, 1};
        QTest::newRow("read only") << "CONSULTA" << QVariantList{1, 1, 1};
        QTest::newRow("undefined right") << "INDEF" << QVariantList{0, QVariant(), 1};
    }
    void rightsOfTheSessionsUser() {
        QFETCH(QString, login);
        QFETCH(QVariantList, expected);
        auto s = session(login);
        auto st = s->prepare("select braxo.pkg_braxo.get_NO_INSERT no_insert, "
                             "braxo.pkg_braxo.get_NO_UPDATE no_update, "
                             "braxo.pkg_braxo.get_NO_DELETE no_delete from dual");
        QVERIFY(st->next());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(st->value(i).isNull(), expected[i].isNull());
            if (!expected[i].isNull())
                QCOMPARE(st->value(i).toInt(), expected[i].toInt());
        }
    }

    void sessionWithoutUserLacksEveryRight() {
        auto s = bare();
        QCOMPARE(sql::scalar(*s, "select braxo.pkg_braxo.get_NO_INSERT from dual").toInt(), 1);
        QCOMPARE(sql::scalar(*s, "select braxo.pkg_braxo.get_empresa from dual").toInt(), 1);
        for (const char *login : {"ESTAGIARIO", "NINGUEM"})
            QCOMPARE(
                failure(*s, "BEGIN BRAXO.PKG_BRAXO.SET_USUARIO(:l); END;", {{"l", login}}).code(),
                20011);
    }

    void companyIsPerSession() {
        auto a = session(QStringLiteral("ADMIN"), 1);
        auto b = session(QStringLiteral("ADMIN"), 1);
        sql::exec(*a, "BEGIN BRAXO.PKG_BRAXO.SET_EMPRESA(:empresa); END;", {{"empresa", 2.0}});
        QCOMPARE(sql::scalar(*a, "select BRAXO.PKG_BRAXO.Get_Empresa EMPRESA from dual").toInt(),
                 2);
        QCOMPARE(sql::scalar(*b, "select BRAXO.PKG_BRAXO.Get_Empresa() from dual").toInt(), 1);
        const sql::Error e =
            failure(*b, "BEGIN BRAXO.PKG_BRAXO.SET_EMPRESA(:empresa); END;", {{"empresa", 99}});
        QCOMPARE(e.code(), 20010);
        QCOMPARE(sql::scalar(*b, "select braxo.pkg_braxo.get_empresa from dual").toInt(), 1);
    }

    void nlsParameters() {
        QCOMPARE(sql::scalar(*s_, "select braxo.get_nls_parameter('nls_date_format') from dual")
                     .toString(),
                 QStringLiteral("DD/MM/YYYY"));
    }

    void rolePassword() {
        auto s = bare();
        sql::exec(*s, "SET ROLE BRAXO_USER IDENTIFIED BY R0LE9PASSWORD");
        QCOMPARE(failure(*s, "SET ROLE BRAXO_USER IDENTIFIED BY WRONG").code(), 1979);
#ifdef FISCAL_TEST_SERVER
        // the server checks the password of a real role: it does not tell an
        // unknown role from a wrong password
        QCOMPARE(failure(*s, "SET ROLE OUTRO_PAPEL IDENTIFIED BY R0LE9PASSWORD").code(), 1979);
        QCOMPARE(sql::scalar(*s, "select upper(current_user) from dual").toString(),
                 QStringLiteral("BRAXO_USER"));
        QSKIP("the server keeps the role's password itself (SCRAM), not in PAPEL_SENHA");
#endif
        QCOMPARE(failure(*s, "SET ROLE OUTRO_PAPEL IDENTIFIED BY R0LE9PASSWORD").code(), 1919);
        // Only a salted hash is stored: the same password hashes differently
        // after a reset, and never appears in clear.
        const QString before = sql::scalar(*s, "SELECT HASH FROM BRAXO.PAPEL_SENHA").toString();
        hostdb::setRolePassword(*s, QStringLiteral("R0LE9PASSWORD"));
        const QString after = sql::scalar(*s, "SELECT HASH FROM BRAXO.PAPEL_SENHA").toString();
        QVERIFY(before != after);
        QVERIFY(!after.contains(QStringLiteral("R0LE9PASSWORD"), Qt::CaseInsensitive));
        sql::exec(*s, "SET ROLE BRAXO_USER IDENTIFIED BY R0LE9PASSWORD");
    }

    void soNumero_data() {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("dots") << QVariant("2203.00.00") << QVariant("22030000");
        QTest::newRow("mixed") << QVariant(" 01.002-00 x") << QVariant("0100200");
        QTest::newRow("accents") << QVariant("Nº 1º—2 ação 3") << QVariant("123");
        QTest::newRow("no digits") << QVariant("abc") << QVariant();
        QTest::newRow("null") << QVariant() << QVariant();
    }
    void soNumero() {
        QFETCH(QVariant, input);
        QFETCH(QVariant, expected);
        const QVariant got =
            sql::scalar(*s_, "select braxo.so_numero(:t) from dual", {{"t", input}});
        QCOMPARE(got.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(got.toString(), expected.toString());
    }

    // Each kind of engine error, raised for real, and the wording the user gets.
    void errorWording_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("detail");
        QTest::newRow("duplicate key")
            << "INSERT INTO BRAXO_MAT.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo')"
            << "Registro já cadastrado"
            << "ESTADO";
        QTest::newRow("child records")
            << "DELETE BRAXO_FIS.CLASSIFICACAO_FISCAL WHERE ID_CLASSIFICACAO_FISCAL = 1"
            << "O registro não pode ser excluído"
            << "Restrição: ";
        QTest::newRow("parent missing")
            << "INSERT INTO BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP (ID_CLASSIFICACAO_FISCAL, UF, "
               "ALIQUOTA_FCP) VALUES (1, 'XX', 2)"
            << "O código informado não está cadastrado"
            << "Restrição: ";
        QTest::newRow("mandatory column")
            << "INSERT INTO BRAXO_MAT.ESTADO (UF, NOME) VALUES ('ZZ', NULL)"
            << "Campo obrigatório não informado."
            << "ESTADO.NOME";
        QTest::newRow("value too large")
            << "INSERT INTO BRAXO_MAT.ESTADO (UF, NOME) VALUES ('ABC', 'x')"
            << "O valor informado é maior que o tamanho permitido"
            << "ESTADO.UF";
        QTest::newRow("number too large")
            << "UPDATE BRAXO_FIS.CLASSIFICACAO_FISCAL_FCP SET ALIQUOTA_FCP = 12345"
            << "O valor numérico informado é maior que a precisão"
            << "";
        QTest::newRow("stored code") << "BEGIN BRAXO.PKG_BRAXO.SET_EMPRESA(77); END;"
                                     << "Empresa 77 não cadastrada."
                                     << "";
    }
    void errorWording() {
        QFETCH(QString, failing);
        QFETCH(QString, firstLine);
        QFETCH(QString, detail);
#ifdef FISCAL_TEST_SERVER
        // the server does not name the column of a value too long for it
        if (QByteArray(QTest::currentDataTag()) == "value too large")
            detail.clear();
#endif
        const sql::Error e = failure(*s_, failing);
        QVERIFY2(e.code() != 0, "statement did not fail");
        const QString text =
            sql::scalar(*s_, "select braxo.pkg_erro.mensagem_erro(:1) mensagem from dual",
                        {{"1", e.text()}})
                .toString();
        const QStringList lines = text.split('\n');
        QVERIFY2(lines.first().startsWith(firstLine), qPrintable(text));
        QVERIFY2(!text.contains("ORA-"), qPrintable(text));
        if (!detail.isEmpty())
            QVERIFY2(lines.size() > 1 && lines.mid(1).join('\n').contains(detail),
                     qPrintable(text));
    }

    void errorWordingOfOtherTexts() {
        auto wording = [this](const QVariant &t) {
            return sql::scalar(*s_, "select braxo.pkg_erro.mensagem_erro(:1) from dual",
                               {{"1", t}});
        };
        QCOMPARE(wording("Falha de rede ao contatar o servidor").toString(),
                 QStringLiteral("Falha de rede ao contatar o servidor"));
        QCOMPARE(wording("ORA-00942: table or view does not exist").toString(),
                 QStringLiteral("ORA-00942: table or view does not exist"));
        QCOMPARE(wording("ORA-20001: Primeira linha\nSegunda linha\n"
                         "ORA-06512: at \"BRAXO.PKG\", line 10")
                     .toString(),
                 QStringLiteral("Primeira linha\nSegunda linha"));
        QVERIFY(wording(QVariant()).isNull());
        // failures of the server: the cause in Portuguese, nothing technical
        const std::pair<const char *, const char *> server[] = {
            {"ORA-00054: resource busy and acquire with NOWAIT specified",
             "O cadastro está em uso por outro usuário."},
            {"ORA-01653: unable to extend table: database or disk is full",
             "Não há espaço para gravar no banco de dados."},
            {"ORA-03113: end-of-file on communication channel",
             "A conexão com o servidor de banco de dados foi perdida."},
        };
        for (const auto &[technical, sentence] : server) {
            const QString text = wording(QString::fromUtf8(technical)).toString();
            QVERIFY2(text.startsWith(QString::fromUtf8(sentence)) && !text.contains("ORA-"),
                     qPrintable(text));
        }
    }

    void incluirNcm() {
        const QString block = R"(begin
  braxo_fis.pkg_classificacao_fiscal.incluir_ncm(p_desc_ncm => :p_desc_ncm,
    p_igual_codigo => :p_igual_codigo, p_codigo_classificacao => :p_codigo_classificacao,
    p_ncm => :p_ncm, p_ncm_formatado => :p_ncm_formatado, p_formatar => :p_formatar,
    p_inicio_vigencia => :p_inicio_vigencia, p_fim_vigencia => :p_fim_vigencia,
    p_cst_pis => :p_cst_pis, p_aliquota_pis => :p_aliquota_pis,
    p_aliquota_cofins => :p_aliquota_cofins);
end;)";
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        QVariantMap p{{"p_desc_ncm", "Bolachas"},
                      {"p_igual_codigo", 0},
                      {"p_codigo_classificacao", 777},
                      {"p_ncm", "19059020"},
                      {"p_ncm_formatado", "1905.90.20"},
                      {"p_formatar", 1},
                      {"p_inicio_vigencia", QDateTime(QDate(2025, 3, 15), QTime(0, 0))},
                      {"p_fim_vigencia", zero},
                      {"p_cst_pis", "01"},
                      {"p_aliquota_pis", 1.65},
                      {"p_aliquota_cofins", 7.6}};
        sql::exec(*s_, block, p);
        auto st = s_->prepare("SELECT CODIGO_CLASSIFICACAO, CODIGO_NCM, FIM_VIGENCIA, "
                              "INICIO_VIGENCIA, CODIGO_SITUACAO_PC_FISICA, ALIQUOTA_COFINS, "
                              "ID_CLASSIFICACAO_FISCAL FROM BRAXO_FIS.CLASSIFICACAO_FISCAL "
                              "WHERE DESCRICAO = 'Bolachas'");
        QVERIFY(st->next());
        QCOMPARE(st->value(0).toInt(), 777);
        QCOMPARE(st->value(1).toString(), QStringLiteral("1905.90.20"));
        QVERIFY(st->value(2).isNull());
        QCOMPARE(st->value(3).toDateTime().date(), QDate(2025, 3, 15));
        QCOMPARE(st->value(4).toInt(), 1);
        QCOMPARE(st->value(5).toDouble(), 7.6);

        // The same NCM again, in the other notation: refused.
        p["p_formatar"] = 0;
        QCOMPARE(failure(*s_, block, p).code(), 20102);
        // Same code as the id, unformatted NCM, zero-rate situation forces rates to 0.
        p["p_ncm"] = "17049020";
        p["p_ncm_formatado"] = "1704.90.20";
        p["p_igual_codigo"] = 1;
        p["p_cst_pis"] = "6";
        p["p_desc_ncm"] = "Caramelos";
        sql::exec(*s_, block, p);
        st = s_->prepare("SELECT CODIGO_CLASSIFICACAO - ID_CLASSIFICACAO_FISCAL, CODIGO_NCM, "
                         "ALIQUOTA_PIS FROM BRAXO_FIS.CLASSIFICACAO_FISCAL "
                         "WHERE DESCRICAO = 'Caramelos'");
        QVERIFY(st->next());
        QCOMPARE(st->value(0).toInt(), 0);
        QCOMPARE(st->value(1).toString(), QStringLiteral("17049020"));
        QCOMPARE(st->value(2).toDouble(), 0.0);

        p["p_ncm"] = "1905";
        QCOMPARE(failure(*s_, block, p).code(), 20101);
        p["p_ncm"] = "21069029";
        p["p_cst_pis"] = "88";
        QCOMPARE(failure(*s_, block, p).code(), 20104);
    }

    void atualizaNcm() {
        const QString block =
            "begin braxo_fis.pkg_classificacao_fiscal.atualiza_ncm(p_id_classificacao_fiscal => "
            ":p_id_classificacao_fiscal, p_inicio_vigencia => :p_inicio_vigencia, "
            "p_fim_vigencia => :p_fim_vigencia); end;";
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        const QDateTime start(QDate(2022, 4, 1), QTime(0, 0));
        const QDateTime end(QDate(2025, 3, 31), QTime(0, 0));
        sql::exec(*s_, block,
                  {{"p_id_classificacao_fiscal", 29},
                   {"p_inicio_vigencia", start},
                   {"p_fim_vigencia", end}});
        QCOMPARE(sql::scalar(*s_, "SELECT FIM_VIGENCIA FROM BRAXO_FIS.CLASSIFICACAO_FISCAL "
                                  "WHERE ID_CLASSIFICACAO_FISCAL = 29")
                     .toDateTime(),
                 end);
        sql::exec(*s_, block,
                  {{"p_id_classificacao_fiscal", 29},
                   {"p_inicio_vigencia", start},
                   {"p_fim_vigencia", zero}});
        QVERIFY(sql::scalar(*s_, "SELECT FIM_VIGENCIA FROM BRAXO_FIS.CLASSIFICACAO_FISCAL "
                                 "WHERE ID_CLASSIFICACAO_FISCAL = 29")
                    .isNull());
        QCOMPARE(failure(*s_, block,
                         {{"p_id_classificacao_fiscal", 9999},
                          {"p_inicio_vigencia", start},
                          {"p_fim_vigencia", zero}})
                     .code(),
                 20105);
        QCOMPARE(failure(*s_, block,
                         {{"p_id_classificacao_fiscal", 29},
                          {"p_inicio_vigencia", end},
                          {"p_fim_vigencia", start}})
                     .code(),
                 20103);
    }

    // Company 2 keeps online accounting with its books closed up to last
    // month: a validity change dated before that is refused with CTB_ONLINE
    // and leaves one pending inconsistency per material and product.
    void accountingRule() {
#ifdef FISCAL_TEST_SERVER
        QSKIP("the server rolls back a refused post with its transaction: no pending rows are "
              "kept for GRAVA_INCONSISTENCIA");
#endif
        auto s = session(QStringLiteral("ADMIN"), 2);
        const QString block =
            "begin braxo_fis.pkg_classificacao_fiscal.atualiza_ncm(p_id_classificacao_fiscal => "
            ":id, p_inicio_vigencia => :ini, p_fim_vigencia => :fim); end;";
        const QVariantMap past{{"id", 16},
                               {"ini", QDateTime(QDate(2022, 4, 1), QTime(0, 0))},
                               {"fim", QDateTime(QDate(2024, 6, 30), QTime(0, 0))}};
        const sql::Error e = failure(*s, block, past);
        QVERIFY2(e.text().contains("CTB_ONLINE"), qPrintable(e.text()));
        QVERIFY(sql::scalar(*s, "SELECT FIM_VIGENCIA FROM BRAXO_FIS.CLASSIFICACAO_FISCAL "
                                "WHERE ID_CLASSIFICACAO_FISCAL = 16")
                    .isNull());

        const QString grava =
            "BEGIN  BRAXO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;";
        sql::exec(*s, grava);
        auto st = s->prepare("SELECT CODIGO_EMPRESA, DOCUMENTO, CHAVE, DESCRICAO_ERRO FROM "
                             "BRAXO_FIS.INCONSISTENCIA_CONTABILIZACAO ORDER BY DOCUMENTO");
        QStringList docs;
        while (st->next()) {
            QCOMPARE(st->value(0).toInt(), 2);
            QCOMPARE(st->value(2).toInt(), 16);
            QVERIFY(st->value(3).toString().contains("encerrado"));
            docs << st->value(1).toString();
        }
        QCOMPARE(docs, (QStringList{"Material MAT0010", "Produto PRD0009", "Produto PRD0010"}));
        sql::exec(*s, "BEGIN  BRAXO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                      "DELETE BRAXO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
        sql::exec(*s, grava);
        QCOMPARE(
            sql::scalar(*s, "SELECT COUNT(*) FROM BRAXO_FIS.INCONSISTENCIA_CONTABILIZACAO").toInt(),
            0);

        // Open period, or a company without online accounting: accepted.
        QVariantMap open = past;
        open["fim"] = QDateTime(QDate::currentDate().addDays(40), QTime(0, 0));
        sql::exec(*s, block, open);
        sql::exec(*s_, block, past);
        sql::exec(*s_, block, {{"id", 16}, {"ini", past["ini"]}, {"fim", QVariant()}});
    }

    // The CEST divergence list of the seed: exact permissions written with
    // and without dots, prefix permissions, and CESTs no NCM allows.
    void cestDivergence_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("suggestion");
        QTest::newRow("exact, dotted NCM and CEST") << 1 << false << "";
        QTest::newRow("exact, plain NCM, other CEST") << 3 << true << "17.002.00";
        QTest::newRow("unknown CEST, exact suggestion") << 5 << true << "17.004.00";
        QTest::newRow("nothing permitted for the NCM") << 8 << true << "";
        QTest::newRow("two permitted, lowest suggested") << 14 << true << "03.001.00";
        QTest::newRow("CEST stored without dots") << 18 << false << "";
        QTest::newRow("prefix permission matches") << 27 << false << "";
        QTest::newRow("prefix with other digits") << 28 << true << "";
        QTest::newRow("prefix suggestion") << 31 << true << "10.004.00";
        QTest::newRow("no CEST") << 7 << false << "";
    }
    void cestDivergence() {
        QFETCH(int, id);
        QFETCH(bool, listed);
        QFETCH(QString, suggestion);
        auto st =
            s_->prepare("select * from table(braxo_fis.pkg_cest_ncm_permitido.ppl_cest_divergente("
                        ":p_codigo_ncm, :p_listar_todos)) where id_classificacao_fiscal = :id");
        st->bind("p_codigo_ncm", "0");
        st->bind("p_listar_todos", 0.0);
        st->bind("id", id);
        QCOMPARE(st->next(), listed);
        if (!listed)
            return;
        QStringList names;
        for (int i = 0; i < st->columnCount(); ++i)
            names << st->column(i).name;
        QCOMPARE(names, (QStringList{"ID_CLASSIFICACAO_FISCAL", "CODIGO_CLASSIFICACAO",
                                     "CODIGO_NCM", "DESCRICAO", "CODIGO_CEST_ATUAL",
                                     "CODIGO_CEST_SUGERIDO", "ATUALIZA"}));
        QCOMPARE(st->value(5).toString(), suggestion);
        QCOMPARE(st->value(6).toInt(), suggestion.isEmpty() ? 0 : 1);
    }

    void cestDivergenceFilters() {
        auto ids = [this](const QVariant &ncm, int all) {
            auto st = s_->prepare("select id_classificacao_fiscal from table("
                                  "braxo_fis.pkg_cest_ncm_permitido.ppl_cest_divergente(:n, :a))");
            st->bind("n", ncm);
            st->bind("a", all);
            QList<int> out;
            while (st->next())
                out << st->value(0).toInt();
            return out;
        };
        QCOMPARE(ids("1806.31.20", 0), QList<int>{3});
        QCOMPARE(ids("18063120", 0), QList<int>{3});
        QCOMPARE(ids("19019090", 0), QList<int>{});
        QCOMPARE(ids("1901.90.90", 1), QList<int>{7}); // no CEST yet, one permitted
        QVERIFY(ids("0", 1).size() > ids("0", 0).size());
    }

    // Changes of a material's classification made inside the replication
    // bracket are logged as replicated; changes made outside are caught by
    // the next audit.
    void replicationBracket() {
        auto s = session(QStringLiteral("FISCAL"));
        auto log = [&s](const char *key) {
            return sql::scalar(*s,
                               "SELECT SITUACAO || ':' || ID_ANTERIOR || '>' || ID_NOVO "
                               "FROM BRAXO.RPL_LOG WHERE CHAVE = :k",
                               {{"k", key}})
                .toString();
        };
        sql::exec(*s, "UPDATE BRAXO_MAT.MATERIAL SET ID_CLASSIFICACAO_FISCAL = 2 "
                      "WHERE CODIGO_MATERIAL = 'MAT0001'");
        QCOMPARE(sql::scalar(*s, "select braxo.pkg_rpl.replication_mode from dual").toInt(), 0);
        sql::exec(*s, R"(begin
  braxo.pkg_rpl.enable_replication_mode;
  update braxo_ven.produto set id_classificacao_fiscal = :p_id_classificacao_fiscal
   where codigo_produto = :codigo_produto;
  commit;
  update braxo_mat.material set id_classificacao_fiscal = :p_id_classificacao_fiscal
   where codigo_material = :codigo_material;
  commit;
  braxo.pkg_rpl.disable_replication_mode;
end;)",
                  {{"p_id_classificacao_fiscal", 33},
                   {"codigo_produto", "PRD0004"},
                   {"codigo_material", "MAT0003"}});
        QCOMPARE(log("MAT0001"), QStringLiteral("FORA_REPLICACAO:1>2"));
        QCOMPARE(log("MAT0003"), QStringLiteral("REPLICADO:35>33"));
        QCOMPARE(log("PRD0004"), QStringLiteral("REPLICADO:35>33"));
        QCOMPARE(
            sql::scalar(*s, "SELECT USUARIO FROM BRAXO.RPL_LOG WHERE CHAVE = 'MAT0003'").toString(),
            QStringLiteral("FISCAL"));
        sql::exec(*s, "begin braxo.pkg_rpl.verifica_alteracoes; end;");
        QCOMPARE(sql::scalar(*s, "SELECT COUNT(*) FROM BRAXO.RPL_LOG").toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(TestHostRoutines)
#include "tst_host_routines.moc"
