// The embedded engine runs Oracle-dialect SQL with Oracle's meaning.  Built
// a second time with FISCAL_TEST_SERVER, the same cases run on the server
// engine (a database of its own on the tests' private PostgreSQL cluster);
// where the two must differ, serverDifference() says how and why.
#include "Embedded.h"
#ifdef FISCAL_TEST_SERVER
#include "ServerTestDb.h"
#else
#include <sqlite3.h>
#endif

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

namespace {

// Renders every row as "a|b" and rows joined by ";" (null as empty).
QString render(sql::Statement &st) {
    QStringList rows;
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.value(i);
            if (!v.isValid() || v.isNull())
                cells << QString();
            else if (v.typeId() == QMetaType::QDateTime)
                cells << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else if (v.typeId() == QMetaType::Double)
                cells << sql::numberText(v); // every digit the value stands for
            else
                cells << v.toString();
        }
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

std::shared_ptr<sql::Routines> testRoutines() {
    auto r = std::make_shared<sql::Routines>();
    r->addFunction(QStringLiteral("braxo.pkg_teste.get_valor"), 0,
                   [](sql::CallContext &c, const QVariantList &) {
                       return c.packageValue(QStringLiteral("valor"));
                   });
    r->addFunction(QStringLiteral("braxo.so_numero"), 1,
                   [](sql::CallContext &, const QVariantList &a) {
                       QString out;
                       for (QChar ch : a.value(0).toString())
                           if (ch.isDigit())
                               out += ch;
                       return QVariant(out);
                   });
    r->addProcedure(QStringLiteral("braxo.pkg_teste.registra"),
                    {QStringLiteral("p_valor"), QStringLiteral("p_extra")},
                    [](sql::CallContext &c, const QVariantList &a) {
                        c.setPackageValue(QStringLiteral("valor"), a.value(0));
                        c.setPackageValue(QStringLiteral("extra"), a.value(1));
                    });
    r->addProcedure(QStringLiteral("braxo.pkg_teste.falha"), {},
                    [](sql::CallContext &, const QVariantList &) {
                        throw sql::Error(20001, QStringLiteral("Falha provocada pelo teste"));
                    });
    r->addProcedure(
        QStringLiteral("braxo.pkg_teste.grava"), {QStringLiteral("p_nome")},
        [](sql::CallContext &c, const QVariantList &a) {
            sql::exec(
                c.session(),
                QStringLiteral("insert into braxo_fis.filho (id, id_pai, nome) values (99, 1, :n)"),
                {{QStringLiteral("n"), a.value(0)}});
        });
    r->addFunction(QStringLiteral("braxo.pkg_teste.estranha"), 1,
                   [](sql::CallContext &, const QVariantList &) -> QVariant {
                       throw 42; // not a std::exception: must still end as an engine error
                   });
    r->setRoleCheck([](sql::CallContext &, const QString &role, const QString &password) {
        if (role != QLatin1String("BRAXO_USER") || password != QLatin1String("Certa1"))
            throw sql::Error(1979,
                             QStringLiteral("missing or invalid password for role '%1'").arg(role));
    });
    r->addTableFunction(QStringLiteral("braxo_fis.pkg_teste.linhas"),
                        {QStringLiteral("p_de"), QStringLiteral("p_ate")},
                        {{QStringLiteral("N"), sql::ColumnKind::Number},
                         {QStringLiteral("TEXTO"), sql::ColumnKind::Text}},
                        [](sql::CallContext &, const QVariantList &a) {
                            sql::Routines::Rows rows;
                            for (qlonglong i = a.value(0).toLongLong();
                                 i <= a.value(1).toLongLong(); ++i)
                                rows.append({i, QStringLiteral("linha %1").arg(i)});
                            return rows;
                        });
    return r;
}

#ifdef FISCAL_TEST_SERVER
// The test catalogue's routines as the server keeps them: PL/pgSQL named
// "package.routine" in their schema, with the same parameters.
const char *const kServerRoutines = R"PLPGSQL(
CREATE SCHEMA IF NOT EXISTS braxo;
CREATE SCHEMA IF NOT EXISTS braxo_fis;
CREATE FUNCTION braxo."pkg_teste.get_valor"() RETURNS text LANGUAGE sql STABLE AS
  $$ SELECT nullif(current_setting('pkg_teste.valor', true), '') $$;
CREATE FUNCTION braxo.so_numero(p text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT nullif(regexp_replace(p, '[^0-9]', '', 'g'), '') $$;
CREATE FUNCTION braxo."pkg_teste.registra"(p_valor text DEFAULT NULL, p_extra text DEFAULT NULL)
  RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('pkg_teste.valor', coalesce(p_valor, ''), false);
  PERFORM set_config('pkg_teste.extra', coalesce(p_extra, ''), false);
END $$;
CREATE FUNCTION braxo."pkg_teste.falha"() RETURNS void LANGUAGE plpgsql AS
  $$ BEGIN RAISE EXCEPTION 'ORA-20001: Falha provocada pelo teste'; END $$;
CREATE FUNCTION braxo_fis."pkg_teste.linhas"(p_de numeric, p_ate numeric)
  RETURNS TABLE (n numeric, texto text) LANGUAGE sql AS
  $$ SELECT g, 'linha ' || g FROM generate_series(p_de, p_ate) g $$;
DO $$ BEGIN CREATE ROLE braxo_user LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$;
ALTER ROLE braxo_user PASSWORD 'Certa1';
)PLPGSQL";
// Needs the test's tables.
const char *const kServerRoutinesOnTables = R"PLPGSQL(
CREATE FUNCTION braxo."pkg_teste.grava"(p_nome text DEFAULT NULL) RETURNS void LANGUAGE sql AS
  $$ INSERT INTO braxo_fis.filho (id, id_pai, nome) VALUES (99, 1, p_nome) $$;
)PLPGSQL";

// Cases whose answer on the server differs from the embedded engine's:
// tag -> the server's answer ("" = not run there), and why.
struct ServerDifference {
    const char *answer;
    const char *why;
};
const QHash<QString, ServerDifference> &serverDifferences() {
    static const QHash<QString, ServerDifference> d = {
        {QStringLiteral("34 digits through a chain"),
         {"", "the server divides to 20 decimal places, not 34 digits"}},
        {QStringLiteral("greatest least"),
         {"3|a|1", "the server's GREATEST skips nulls; Oracle's is null"}},
        {QStringLiteral("foreign exception in stored code"),
         {"", "stored code on the server raises only server errors"}},
        {QStringLiteral("pad past 32767 in a block"),
         {"", "a block's arguments are evaluated by the server's SQL (limit 1 GB)"}},
        {QStringLiteral("scientific past 64 characters"),
         {"10000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "000000000000000|-.000000000000000000000000000000000000000000000000000000000000000000000"
          "0000000000000000000015",
          "the server's text of a number never takes the exponent form"}},
        {QStringLiteral("union"),
         {"", "without ORDER BY the server returns a set operation's rows in any order"}},
        {QStringLiteral("minus"),
         {"", "without ORDER BY the server returns a set operation's rows in any order"}},
        {QStringLiteral("length counts a NUL"),
         {"", "the server's texts cannot hold a NUL, and LENGTH takes no number"}},
        {QStringLiteral("instr occurrence"),
         {"2|2", "the server's INSTR reads a start position 0 as 1"}},
        {QStringLiteral("day past 31"), {"", "the server reports ORA-01839 for any bad day"}},
        {QStringLiteral("concat then sum"),
         {"", "|| and + form one chain on the server: 'x' || (1 + 2)"}},
        {QStringLiteral("to_number nan"), {"", "the server's NUMERIC has NaN"}},
        {QStringLiteral("to_number inf"), {"", "the server's NUMERIC accepts infinity"}},
        {QStringLiteral("date plus date"),
         {"", "the server reports ORA-00932 for any date arithmetic it lacks"}},
        {QStringLiteral("trim set of two"), {"", "the server's TRIM takes a set of characters"}},
        {QStringLiteral("literal past NUMBER"), {"", "the server's NUMERIC holds 131,072 digits"}},
        {QStringLiteral("product past NUMBER"), {"", "the server's NUMERIC holds 131,072 digits"}},
        {QStringLiteral("dual keeps its row"), {"", "DUAL on the server is orafce's view"}},
        {QStringLiteral("escape before a letter"),
         {"", "the server's LIKE lets the escape character stand before any character"}},
        {QStringLiteral("minus days"),
         {"", "the server adds days to a date, not a date to a number (1 + date)"}},
        {QStringLiteral("month names"), {"", "the server pads the day of FMDD"}},
        {QStringLiteral("day of year, seconds, quarter, weeks"),
         {"", "the server's SYYYY has no blank for a year after Christ"}},
        {QStringLiteral("day spelled"), {"", "the server does not spell numbers (SP)"}},
        {QStringLiteral("brazilian language"),
         {"", "the server sorts by code point (NLS_SORT is not taken)"}},
        {QStringLiteral("west european"),
         {"", "the server sorts by code point (NLS_SORT is not taken)"}},
        {QStringLiteral("lpad of gigabytes"), {"", "the server's text limit is 1 GB"}},
        {QStringLiteral("rpad past 4000"), {"", "the server's text limit is 1 GB"}},
        {QStringLiteral("replace past 4000"), {"", "the server's text limit is 1 GB"}},
        {QStringLiteral("concat past 4000"), {"", "the server's text limit is 1 GB"}},
        {QStringLiteral("concat one past 4000"), {"", "the server's text limit is 1 GB"}},
    };
    return d;
}
// The expected answer on this engine; false when the case does not run here.
bool serverDifference(QString &expected) {
    const auto it = serverDifferences().find(QString::fromUtf8(QTest::currentDataTag()));
    if (it == serverDifferences().end())
        return true;
    if (!*it->answer)
        return false;
    expected = QString::fromUtf8(it->answer);
    return true;
}
#define SERVER_DIFFERS(expected)                                                                   \
    if (!serverDifference(expected))                                                               \
    QSKIP(serverDifferences().value(QString::fromUtf8(QTest::currentDataTag())).why)
#define EMBEDDED_ONLY(why) QSKIP("embedded engine only: " why)
#else
#define SERVER_DIFFERS(expected)
#define EMBEDDED_ONLY(why)
#endif

} // namespace

class TestEngine : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::shared_ptr<sql::Routines> routines_ = testRoutines();
#ifdef FISCAL_TEST_SERVER
    ServerTestDb server_;
    std::unique_ptr<sql::Session> a_;
    std::unique_ptr<sql::ServerSession> open() {
        return sql::openServer(server_.connection());
    }
#else
    std::unique_ptr<sql::EmbeddedSession> a_;
#endif

    QString file() const {
        return dir_.filePath(QStringLiteral("engine.db"));
    }
#ifndef FISCAL_TEST_SERVER
    std::unique_ptr<sql::EmbeddedSession> open() {
        return sql::openEmbedded(file(), routines_);
    }
#endif
    QString query(sql::Session &s, const QString &text, const QVariantMap &params = {}) {
#ifdef FISCAL_TEST_SERVER
        try {
            return queryText(s, text, params);
        } catch (const sql::Error &e) {
            return e.text(); // the row shows the failing statement's error
        }
    }
    QString queryText(sql::Session &s, const QString &text, const QVariantMap &params) {
#endif
        auto st = s.prepare(text);
        for (auto it = params.begin(); it != params.end(); ++it)
            st->bind(it.key(), it.value());
        return render(*st);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
#ifdef FISCAL_TEST_SERVER
        if (!server_.available())
            QSKIP(qPrintable(server_.skipReason()));
        {
            auto admin = open();
            admin->executeNative(QString::fromUtf8(kServerRoutines));
        }
#endif
        a_ = open();
        const char *ddl[] = {
            "CREATE TABLE BRAXO_FIS.PAI (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(10) NOT NULL, "
            "CODIGO NUMBER(6), VALOR NUMBER(7,2), DATA DATE)",
            "CREATE TABLE braxo_fis.filho (id NUMBER(10), id_pai NUMBER(10) NOT NULL "
            "REFERENCES braxo_fis.pai (id), nome VARCHAR2(20), CONSTRAINT pk_filho PRIMARY KEY "
            "(id))",
            "CREATE INDEX braxo_fis.ix_filho_pai ON braxo_fis.filho (id_pai)",
            "CREATE SEQUENCE BRAXO_FIS.SQ_PAI START WITH 1 INCREMENT BY 1 NOCACHE",
            "CREATE GLOBAL TEMPORARY TABLE braxo.braxo_session (name VARCHAR2(100), c_value "
            "VARCHAR2(4000), n_value NUMBER) ON COMMIT PRESERVE ROWS",
            "CREATE VIEW braxo_fis.v_pai AS SELECT id, nome || '-' || codigo rotulo FROM "
            "braxo_fis.pai",
            "INSERT INTO braxo_fis.pai (id, nome, codigo, valor) VALUES (1, 'Um', 5102, 1.65)",
            "INSERT INTO braxo_fis.pai (id, nome, codigo, valor) VALUES (2, 'dois', NULL, -0.5)",
            "INSERT INTO braxo_fis.pai (id, nome, codigo, valor) VALUES (3, 'Três', 1102, 18)",
            "INSERT INTO braxo_fis.filho (id, id_pai, nome) VALUES (10, 1, 'filho')",
            "CREATE TABLE braxo_fis.preco (id NUMBER(3), preco NUMBER(10,2), desconto "
            "NUMBER(10,2), "
            "aliquota NUMBER(7,4))",
            "INSERT INTO braxo_fis.preco VALUES (1, 9.50, 9.20, 1.6525)",
            "INSERT INTO braxo_fis.preco VALUES (2, 100.10, 100.00, 7.6)",
            "INSERT INTO braxo_fis.preco VALUES (3, 0.10, 0.20, 0.65)",
        };
        for (const char *s : ddl)
            sql::exec(*a_, QString::fromUtf8(s));
#ifdef FISCAL_TEST_SERVER
        open()->executeNative(QString::fromUtf8(kServerRoutinesOnTables));
        a_ = open(); // sees the routines
#endif
    }

    void statements_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const char *s, const char *e) {
            QTest::newRow(name) << QString::fromUtf8(s) << QString::fromUtf8(e);
        };
        row("dual", "select dummy from dual", "X");
        row("nvl", "select nvl(null, 'x'), nvl(1, 2) from dual", "x|1");
        row("empty text is null",
            "select nvl('', 'vazio'), decode('', null, 'nulo', 'nao') from dual", "vazio|nulo");
        row("decode nulls match", "select decode(null, null, 'igual', 'diferente') from dual",
            "igual");
        row("decode number/text",
            "select decode(1, '1', 'um', 'outro'), decode(3, 1, 'a', 2, 'b') from dual", "um|");
        row("decode default", "select decode(9, 1, 'a', 'outro') from dual", "outro");
        row("upper accents", "select upper('ação é'), lower('ÇÃO') from dual", "AÇÃO É|ção");
        row("substr zero", "select substr('abcdef', 0, 2), substr('abcdef', 1, 2) from dual",
            "ab|ab");
        row("substr negative", "select substr('abcdef', -3), substr('abcdef', -3, 2) from dual",
            "def|de");
        row("substr out of range",
            "select substr('abc', 5), substr('abc', 2, 0), substr('abc', -9) from dual", "||");
        row("substr counts characters",
            "select substr('ação€é', 2, 3), substr('ação€é', 5, 2), substr('ação€é', -1), "
            "substr('x😀y', 2), substr(12345, 2, 3) from dual",
            "ção|€é|é|😀y|234");
        row("concat of texts and numbers",
            "select 'ação' || 12345678901 || 'é' || 0.25 || -7 || null || '😀' from dual",
            "ação12345678901é.25-7😀");
        row("decode integers", "select decode(2, 1, 'a', 2, 'b'), decode(3, 2, 'a') from dual",
            "b|");
        row("like case-sensitive", "select count(*) from dual where 'Abc' like 'a%'", "0");
        row("like matches", "select count(*) from dual where 'Abc' like 'A_c'", "1");
        row("concat null", "select 'a' || null || 'b', null || null from dual", "ab|");
        row("concat number", "select 'v=' || 0.5 || '/' || 18 from dual", "v=.5/18");
        row("concat function operand", "select upper('a') || substr('xyz', 2) from dual", "Ayz");
        row("concat after product", "select 'a' || 2 * 3 from dual", "a6");
        row("concat after sum", "select 1 + 2 || 'x' from dual", "3x");
        row("concat chain with product", "select 'a' || 2 * 3 || 'b' || -1 from dual", "a6b-1");
        row("concat of accents, numbers and nulls",
            "select 'ção' || 1 || null || 'é', 'a' || 1 || -2 || null from dual", "ção1é|a1-2");
        row("concat at 4000",
            "select length(lpad('x', 2000, 'x') || lpad('y', 2000, 'y')) from dual", "4000");
        row("division is decimal", "select 7/2, 1/4*2 from dual", "3.5|0.5");
        row("trunc number", "select trunc(5102.99), trunc(-1.5), trunc(1.239, 2) from dual",
            "5102|-1|1.23");
        row("to_date", "select to_date('05-03-2024', 'DD-MM-YYYY') from dual",
            "2024-03-05 00:00:00");
        row("trunc date",
            "select trunc(to_date('05-03-2024 13:14:15', 'DD-MM-YYYY HH24:MI:SS')) from dual",
            "2024-03-05 00:00:00");
        row("to_char date",
            "select to_char(to_date('2024-03-05', 'YYYY-MM-DD'), 'DD/MM/YYYY') from dual",
            "05/03/2024");
        row("schema names", "select c.nome from BRAXO_FIS.pai c where c.id = 1", "Um");
        row("text vs number column", "select id from braxo_fis.pai where codigo = '0005102'", "1");
        row("order nulls last asc", "select id from braxo_fis.pai order by codigo", "3;1;2");
        row("order nulls first desc", "select id from braxo_fis.pai order by codigo desc", "2;1;3");
        row("order by two terms", "select id from braxo_fis.pai order by codigo desc, id", "2;1;3");
        row("order by a number never null, then nulls last",
            "select p.id from braxo_fis.pai p order by p.id desc, p.codigo", "3;2;1");
        row("order by a number column that holds nulls",
            "select p.id from braxo_fis.pai p order by p.codigo", "3;1;2");
        row("order by a text never null keeps the sort",
            "select x.n from (select 'b' n from dual union all select 'A' from dual) x "
            "order by x.n",
            "A;b");
        row("row_number",
            "select id, row_number() over (order by id desc) rn from braxo_fis.pai order by id",
            "1|3;2|2;3|1");
        row("union", "select 'a' x from dual union select 'b' from dual union select 'a' from dual",
            "a;b");
        row("minus", "select id from braxo_fis.pai minus select id_pai from braxo_fis.filho",
            "2;3");
        row("not exists",
            "select p.id from braxo_fis.pai p where not exists "
            "(select 1 from braxo_fis.filho f where f.id_pai = p.id) order by 1",
            "2;3");
        row("between max count",
            "select max(id), count(*) from braxo_fis.pai where id between 2 and 3", "3|2");
        row("left join",
            "select p.id, f.nome from braxo_fis.pai p left join braxo_fis.filho f on f.id_pai = "
            "p.id "
            "order by p.id",
            "1|filho;2|;3|");
        row("comments anywhere",
            "select /*PRG #1500*/ id from braxo_fis.pai\n/* Clausula WHERE */\nwhere id = 2\n"
            "/* Clausula ORDER BY */",
            "2");
        row("view", "select rotulo from braxo_fis.v_pai where id = 2", "dois-");
        row("function without parens", "select braxo.so_numero('12.34-5') from dual", "12345");
        row("table function", "select n, texto from table(braxo_fis.pkg_teste.linhas(1, 2))",
            "1|linha 1;2|linha 2");
        row("table function in from", "select count(*) from braxo_fis.pkg_teste.linhas(1, 5) t",
            "5");
        row("numbers shortest", "select valor from braxo_fis.pai order by id", "1.65;-0.5;18");
        row("greatest least",
            "select greatest(1, 3, 2), least('b', 'a'), greatest(1, null) from dual", "3|a|");
        row("lpad instr replace",
            "select lpad('7', 3, '0'), instr('a.b.c', '.', 1, 2), replace('a.b', '.') from dual",
            "007|4|ab");
        row("case", "select case when 1 = 1 then 'sim' else 'nao' end || '!' from dual", "sim!");
        row("in list and or",
            "select count(*) from braxo_fis.pai where id in (1, 2) and (nome = 'Um' or nome = 'x')",
            "1");
        row("length counts a NUL",
            "select length(chr(0) || 'x'), length('ação'), length(12.5), length(null) from dual",
            "2|4|4|");
        row("like escape",
            "select count(*) from dual where 'a_b' like 'a\\_b' escape '\\' and 'axb' not like "
            "'a\\_b' escape '\\' "
            "and 'a\\b' like 'a\\\\b' escape '\\' and 'abc%' like '%!%' escape '!'",
            "1");
        row("instr occurrence", "select instr('a.b.c', '.', -1, 2), instr('abc', 'b', 0) from dual",
            "2|0");
    }

    // Oracle's NUMBER: exact decimals in arithmetic, comparisons, sums,
    // rounding and text, on stored rates and on literals.
    void exactDecimals_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const char *s, const char *e) {
            QTest::newRow(name) << QString::fromUtf8(s) << QString::fromUtf8(e);
        };
        row("in list of computed values",
            "select id from braxo_fis.preco where preco - desconto in (0.3, 0.1) order by id",
            "1;2");
        row("computed equals computed",
            "select id from braxo_fis.preco where preco - desconto = desconto - preco + 0.6", "1");
        row("product of stored rates",
            "select preco * aliquota / 100, preco * aliquota from braxo_fis.preco where id = 1",
            "0.1569875|15.69875");
        row("differences print exactly",
            "select 9.5 - 9.2, 0.1 + 0.2 - 0.3, 1.1 * 1.1, 100.10 - 100 from dual",
            "0.3|0|1.21|0.1");
        row("sums of rates",
            "select sum(aliquota), sum(preco) - 109.7, sum(preco - desconto) from braxo_fis.preco",
            "9.9025|0|0.3");
        row("sum minus its only row",
            "select sum(aliquota) - 1.6525 from braxo_fis.preco where id = 1", "0");
        row("average",
            "select avg(preco), to_char(avg(aliquota)) from braxo_fis.preco where id < 3",
            "54.8|4.62625");
        row("running sum",
            "select id, sum(preco) over (order by id) from braxo_fis.preco order by id",
            "1|9.5;2|109.6;3|109.7");
        row("big integers",
            "select 12345678901234567 + 1, 9223372036854775807 - 1, 1e20 + 1 - 1e20 from dual",
            "12345678901234568|9223372036854775806|1");
        row("to_char plain digits",
            "select to_char(0.00002), to_char(1e20), to_char(-0.5), to_char(1e-20) from dual",
            ".00002|100000000000000000000|-.5|.00000000000000000001");
        row("34 digits through a chain",
            "select to_char(1/3), to_char(1/3 * 3), to_char(2 * (1/3)) from dual",
            ".3333333333333333333333333333333333|.9999999999999999999999999999999999|"
            ".6666666666666666666666666666666666");
        row("round and trunc of products",
            "select round(preco * aliquota / 100, 2), trunc(100 / 3, 4), "
            "round(2.675, 2), ceil(preco - desconto) from braxo_fis.preco where id = 1",
            "0.16|33.3333|2.68|1");
        row("to_char with format",
            "select to_char(preco * aliquota, 'FM999G990D0000') from braxo_fis.preco where id = 2",
            "760.7600");
        row("distinct of equal computed values",
            "select sum(distinct decode(id, 1, 0.25, 0.5) * decode(id, 1, 6, 3)), "
            "'v' || -(1/4) from braxo_fis.preco",
            "1.5|v-.25");
        row("scientific past 64 characters", "select to_char(1e100), to_char(-1.5e-90) from dual",
            "1E+100|-1.5E-90");
    }
    void exactDecimals() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        SERVER_DIFFERS(expected);
        QCOMPARE(query(*a_, sql), expected);
    }

    // Two NEXTVALs in one row are one value, and CURRVAL in that row is it too.
    void sequenceOncePerRow() {
        EMBEDDED_ONLY("the server's NEXTVAL is a new value at each reference in a row");
        sql::exec(*a_, QStringLiteral("create sequence braxo_fis.sq_linha start with 10"));
        QCOMPARE(
            query(*a_, QStringLiteral(
                           "select braxo_fis.sq_linha.currval c, braxo_fis.sq_linha.nextval a, "
                           "braxo_fis.sq_linha.nextval b from dual")),
            QStringLiteral("10|10|10"));
        QCOMPARE(query(*a_, QStringLiteral(
                                "select braxo_fis.sq_linha.nextval - braxo_fis.sq_linha.currval, "
                                "braxo_fis.sq_linha.nextval from braxo_fis.preco order by id")),
                 QStringLiteral("0|11;0|12;0|13"));
        QCOMPARE(
            query(*a_,
                  QStringLiteral(
                      "select braxo_fis.sq_linha.nextval, braxo_fis.sq_linha.nextval from dual")),
            QStringLiteral("14|14"));
        QCOMPARE(query(*a_, QStringLiteral("select braxo_fis.sq_linha.currval from dual")),
                 QStringLiteral("14"));
    }
    void statements() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        SERVER_DIFFERS(expected);
        QCOMPARE(query(*a_, sql), expected);
    }

    void errors_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        auto row = [](const char *name, const char *s, int code) {
            QTest::newRow(name) << QString::fromUtf8(s) << code;
        };
        row("duplicate key", "insert into braxo_fis.pai (id, nome) values (1, 'x')", 1);
        row("no table", "select * from braxo_fis.nao_existe", 942);
        row("no column", "select nada from dual", 904);
        row("null into not null", "insert into braxo_fis.pai (id) values (50)", 1400);
        row("update to null", "update braxo_fis.pai set nome = null where id = 1", 1407);
        row("parent missing", "insert into braxo_fis.filho (id, id_pai) values (50, 777)", 2291);
        row("child found", "delete braxo_fis.pai where id = 1", 2292);
        row("value too large", "update braxo_fis.pai set nome = 'muito comprido' where id = 1",
            12899);
        row("precision", "update braxo_fis.pai set valor = 123456 where id = 1", 1438);
        row("invalid number", "update braxo_fis.pai set codigo = 'abc' where id = 1", 1722);
        row("second statement", "select 1 from dual; delete braxo_fis.filho", 933);
        row("no sequence", "select braxo_fis.sq_nao.nextval from dual", 2289);
        row("raised by stored code", "begin braxo.pkg_teste.falha; end;", 20001);
        row("unknown procedure", "begin braxo.pkg_teste.nada(1); end;", 6550);
        row("day the month lacks", "select to_date('31-02-2024', 'DD-MM-YYYY') from dual", 1839);
        row("day past 31", "select to_date('32-01-2024', 'DD-MM-YYYY') from dual", 1847);
        row("text plus number", "select 'abc' + 1 from dual", 1722);
        row("concat then sum", "select 'x' || 1 + 2 from dual", 1722);
        row("to_number nan", "select to_number('nan') from dual", 1722);
        row("to_number inf", "select to_number('inf') from dual", 1722);
        row("to_number decimal comma", "select to_number('1,5') from dual", 1722);
        row("text compared with number", "select 1 from dual where 'abc' > 9", 1722);
        row("bound text compared with number", "select 1 from dual where :v > 9", 1722);
        row("division by zero", "select 1 / 0 from dual", 1476);
        row("date plus date", "select sysdate + sysdate from dual", 975);
        row("date times number", "select sysdate * 2 from dual", 932);
        row("number minus date", "select 1 - sysdate from dual", 932);
        row("negated date", "select -sysdate from dual", 932);
        row("trim set of two", "select trim(leading 'ab' from 'abc') from dual", 30001);
        row("unclosed IF", "BEGIN IF 1 = 1 THEN NULL; END;", 6550);
        row("block cut short", "BEGIN IF 1 = 1 THEN", 6550);
        row("call cut short", "BEGIN braxo.pkg_teste.registra(", 6550);
        row("lpad of gigabytes", "select lpad('x', 4000000000) from dual", 1489);
        row("rpad past 4000", "select rpad('x', 4001, 'y') from dual", 1489);
        row("replace past 4000", "select replace(lpad('x', 4000, 'x'), 'x', 'yy') from dual", 1489);
        row("concat past 4000", "select lpad('x', 3000, 'x') || lpad('y', 3000, 'y') from dual",
            1489);
        row("concat one past 4000", "select lpad('x', 2000, 'x') || lpad('y', 2001, 'y') from dual",
            1489);
        row("pad past 32767 in a block", "BEGIN braxo.pkg_teste.registra(lpad('x', 40000)); END;",
            1489);
        row("foreign exception in stored code", "select braxo.pkg_teste.estranha(1) from dual",
            600);
        row("bound text into a number column",
            "insert into braxo_fis.pai (id, nome) values (:v, 'x')", 1722);
        row("unterminated", "select 'abc from dual", 1756);
        row("literal past NUMBER", "select 1e400 from dual", 1426);
        row("dual keeps its row", "delete dual", 1031);
        row("insert into no such column", "insert into braxo_fis.pai (id, nada) values (70, 1)",
            904);
        row("product past NUMBER", "select 1e100 * 1e100 from dual", 1426);
        row("sum of text", "select sum('abc') from dual", 1722);
        row("instr occurrence zero", "select instr('abc', 'b', 1, 0) from dual", 1428);
        row("escape before a letter",
            "select count(*) from dual where 'ab' like 'a\\b' escape '\\'", 1424);
        row("escape of two characters",
            "select count(*) from dual where 'ab' like 'ab' escape 'xy'", 1425);
    }
    void errors() {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QString unused;
        SERVER_DIFFERS(unused);
        try {
            auto st = a_->prepare(sql);
            if (st->parameterNames().contains(QStringLiteral("V")))
                st->bind(QStringLiteral("v"), QStringLiteral("abc"));
            st->execute();
            QFAIL("no error");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), code);
            QVERIFY2(
                e.text().startsWith(QStringLiteral("ORA-%1: ").arg(code, 5, 10, QLatin1Char('0'))),
                qPrintable(e.text()));
            if (code == 20001)
                QCOMPARE(e.message(), QStringLiteral("Falha provocada pelo teste"));
        }
        QVERIFY(!a_->inTransaction());
    }

    // Oracle's numbers: the same answers under the C locale and under a
    // Brazilian one (decimal comma), which the process takes from LC_ALL.
    void numbersIgnoreTheLocale() {
        static const char *const cases[][2] = {
            {"select round(2.5), round(-2.5), round(0.5) from dual", "3|-3|1"},
            {"select round(1234.5678, 2), round(1.005, 2), round(1234.5, -2) from dual",
             "1234.57|1.01|1200"},
            {"select trunc(4.35, 2), trunc(-1.999, 1), trunc(1234.5678, -2) from dual",
             "4.35|-1.9|1200"},
            {"select round(1e-310), round(2.675, 2), round(-0.0049, 2) from dual", "0|2.68|0"},
            {"select 0.1 + 0.2, 1 - 0.9, 0.1 * 3, 7 / 2, 1 / 4 * 2 from dual",
             "0.3|0.1|0.3|3.5|0.5"},
            {"select count(*) from dual where 0.1 + 0.2 = 0.3 and 1.1 * 1.1 = 1.21", "1"},
            {"select 2 + 3 * 4 - 10 / 5, (2 + 3) * 4, -2 * -3, 10 - 2 - 3 from dual", "12|20|6|5"},
            {"select case when '8' > 9 then 1 else 0 end, case when '10' > 9 then 1 else 0 end "
             "from dual",
             "0|1"},
            {"select to_number(' 1.5 ') + 1, to_number('-.25'), to_number('1e3') from dual",
             "2.5|-0.25|1000"},
            {"select '2' * '3', 1 + null from dual", "6|"},
            {"select 'v=' || 0.5 || '/' || -1.25 from dual", "v=.5/-1.25"},
            {"select to_char(1234.5, 'FM9G990D00'), to_char(0.5, 'FM990D99'), to_char(-1.5, "
             "'FM999.99') from dual",
             "1,234.50|0.5|-1.5"},
            {"select to_char(123, '999'), to_char(0, '990.00'), to_char(12345, '999') from dual",
             " 123|   0.00|####"},
            {"select mod(10, 3), ceil(1.0000000000000002), floor(-1.5) from dual", "1|2|-2"},
        };
        auto runAll = [&](const char *where) {
            for (const auto &c : cases)
#ifdef FISCAL_TEST_SERVER
                // two texts multiplied: the server cannot choose the operator
                // nor pads a number too wide for its format to the format's width
                if (!QByteArray(c[0]).contains("'2' * '3'") &&
                    !QByteArray(c[0]).contains("to_char(123, '999')"))
#endif
                    QVERIFY2(query(*a_, QString::fromUtf8(c[0])) == QString::fromUtf8(c[1]),
                             qPrintable(QStringLiteral("%1: %2 gave %3")
                                            .arg(QLatin1String(where), QString::fromUtf8(c[0]),
                                                 query(*a_, QString::fromUtf8(c[0])))));
        };
        runAll("C");
        // A Brazilian locale built in this test's own folder.
        const QString locales = dir_.filePath(QStringLiteral("locales"));
        QDir().mkpath(locales);
        QProcess def;
        def.start(QStringLiteral("localedef"),
                  {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                   QStringLiteral("UTF-8"), locales + QStringLiteral("/pt_BR.UTF-8")});
        if (!def.waitForFinished(120000) ||
            !QFile::exists(locales + QStringLiteral("/pt_BR.UTF-8")))
            QSKIP("localedef could not build pt_BR.UTF-8");
        qputenv("LOCPATH", locales.toLocal8Bit());
        QVERIFY(std::setlocale(LC_ALL, "pt_BR.UTF-8"));
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 2.5);
        QCOMPARE(QByteArray(probe), QByteArray("2,5")); // the C library does use the comma now
        runAll("pt_BR");
        storesToScale();
        std::setlocale(LC_ALL, "C");
    }

    // NUMBER(p,s) rounds a written value to its scale, then checks its
    // precision: literals, binds, text, INSERT with and without columns, UPDATE.
    void storesToScale() {
        sql::exec(*a_, QStringLiteral(
                           "create table braxo_fis.taxa (id number(3), r number(5,2), q number(3), "
                           "n number, t varchar2(10))"));
        auto value = [&](const char *column, int id) {
            return sql::scalar(*a_, QStringLiteral("select %1 from braxo_fis.taxa where id = %2")
                                        .arg(QLatin1String(column))
                                        .arg(id));
        };
        sql::exec(
            *a_, QStringLiteral(
                     "insert into braxo_fis.taxa (id, r, q, n) values (1, 1.234, 1.5, 0.1 + 0.2)"));
        QCOMPARE(value("r", 1).toDouble(), 1.23);
        QCOMPARE(value("q", 1).toLongLong(), 2LL);
        QCOMPARE(value("n", 1).toDouble(), 0.3);
        sql::exec(*a_, QStringLiteral("insert into braxo_fis.taxa (id, r, q) values (:id, :r, :q)"),
                  {{QStringLiteral("id"), 2},
                   {QStringLiteral("r"), 1.005},
                   {QStringLiteral("q"), QStringLiteral("2.5")}});
        QCOMPARE(value("r", 2).toDouble(), 1.01);
        QCOMPARE(value("q", 2).toLongLong(), 3LL);
        sql::exec(*a_,
                  QStringLiteral("insert into braxo_fis.taxa values (3, 2.345, -1.5, 7, 'x')"));
        QCOMPARE(value("r", 3).toDouble(), 2.35);
        QCOMPARE(value("q", 3).toLongLong(), -2LL);
        sql::exec(*a_, QStringLiteral("update braxo_fis.taxa set r = :r, q = q + 0.4 where id = 3"),
                  {{QStringLiteral("r"), 999.994}});
        QCOMPARE(value("r", 3).toDouble(), 999.99);
        QCOMPARE(value("q", 3).toLongLong(), -2LL);
        QCOMPARE(
            query(*a_, QStringLiteral("select r from braxo_fis.taxa where id = 3 and r = 999.99")),
            QStringLiteral("999.99"));
        // rows given by a query: with a column list, by position, and a query
        // that begins with its own WITH
        sql::exec(
            *a_, QStringLiteral("insert into braxo_fis.taxa (r, id) select r + 0.004, id + 10 from "
                                "braxo_fis.taxa where id < 3"));
        QCOMPARE(value("r", 11).toDouble(), 1.23);
        QCOMPARE(value("r", 12).toDouble(), 1.01);
        sql::exec(*a_,
                  QStringLiteral(
                      "insert into braxo_fis.taxa select 20, 3.456, 0.5, 1 / 3, 'y' from dual"));
        QCOMPARE(value("r", 20).toDouble(), 3.46);
        QCOMPARE(value("q", 20).toLongLong(), 1LL);
        sql::exec(
            *a_,
            QStringLiteral(
                "insert into braxo_fis.taxa (id, r) with v as (select 21 i, 4.567 x from dual) "
                "select i, x from v"));
        QCOMPARE(value("r", 21).toDouble(), 4.57);
        const std::pair<const char *, int> widths[] = {
            {"insert into braxo_fis.taxa (id, r) select 30 from dual", 947},
            {"insert into braxo_fis.taxa select 31, 1, 1, 1, 'z', 1 from dual", 913},
            {"insert into braxo_fis.taxa (id, r) values (32)", 947},
        };
        for (const auto &[s, code] : widths) {
            try {
                sql::exec(*a_, QString::fromUtf8(s));
                QFAIL(s);
            } catch (const sql::Error &e) {
                QCOMPARE(e.code(), code);
            }
        }
        const char *tooLarge[] = {
            "insert into braxo_fis.taxa (id, q) values (4, 999.6)",
            "update braxo_fis.taxa set r = 999.995 where id = 1",
            "update braxo_fis.taxa set q = '1000' where id = 1",
            "insert into braxo_fis.taxa (id, q) select 5, 999.6 from dual",
        };
        for (const char *s : tooLarge) {
            try {
                sql::exec(*a_, QString::fromUtf8(s));
                QFAIL(s);
            } catch (const sql::Error &e) {
                QCOMPARE(e.code(), 1438);
            }
        }
        sql::exec(*a_, QStringLiteral("drop table braxo_fis.taxa"));
    }

    // A write's translation carries its columns' rules: a table dropped and
    // made again with another scale gets the new rule for the same text; a
    // column's own value, null and text columns are stored as they are.
    void rulesFollowTheTable() {
        const QString insert = QStringLiteral(
            "insert into braxo_fis.regra (id, r, c, n, t) values (:id, :r, :c, :n, :t)");
        const QString create =
            QStringLiteral("create table braxo_fis.regra (id number(3), r number(%1), c number(6), "
                           "n number, t varchar2(8))");
        const QString row = QStringLiteral("select r, c, n, t from braxo_fis.regra where id = 1");
        const QVariantMap values = {{QStringLiteral("id"), 1},
                                    {QStringLiteral("r"), 1.0049},
                                    {QStringLiteral("c"), 12349.5},
                                    {QStringLiteral("n"), QStringLiteral("2.5")},
                                    {QStringLiteral("t"), QStringLiteral("007")}};
        sql::exec(*a_, create.arg(QStringLiteral("5,2")));
        sql::exec(*a_, insert, values);
        QCOMPARE(query(*a_, row), QStringLiteral("1|12350|2.5|007"));
        sql::exec(*a_, QStringLiteral("update braxo_fis.regra set c = c + 0.5, r = r, n = n, "
                                      "t = t where id = 1"));
        QCOMPARE(query(*a_, row), QStringLiteral("1|12351|2.5|007"));
        sql::exec(*a_, QStringLiteral("update braxo_fis.regra set c = n where id = 1"));
        QCOMPARE(query(*a_, row), QStringLiteral("1|3|2.5|007"));
        // one value for two columns of different scales
        sql::exec(*a_, QStringLiteral("update braxo_fis.regra set r = :v, c = :v where id = 1"),
                  {{QStringLiteral("v"), 2.345}});
        QCOMPARE(query(*a_, row), QStringLiteral("2.35|2|2.5|007"));
        // a text that is no number fails when the statement runs, and a
        // number bound in its place then runs
        auto st = a_->prepare(QStringLiteral("update braxo_fis.regra set c = :c where id = 1"));
        st->bind(QStringLiteral("c"), QStringLiteral("abc"));
        try {
            st->execute();
            QFAIL("text stored into a number column");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 1722);
        }
        st->bind(QStringLiteral("c"), QStringLiteral("41.5"));
        QCOMPARE(st->execute(), 1);
        QCOMPARE(query(*a_, row), QStringLiteral("2.35|42|2.5|007"));
        sql::exec(*a_, QStringLiteral("update braxo_fis.regra set r = :r, c = null where id = 1"),
                  {{QStringLiteral("r"), QStringLiteral("3.456")}});
        QCOMPARE(query(*a_, row), QStringLiteral("3.46||2.5|007"));
        sql::exec(*a_, QStringLiteral("drop table braxo_fis.regra"));
        sql::exec(*a_, create.arg(QStringLiteral("7,4")));
        sql::exec(*a_, insert, values);
        QCOMPARE(query(*a_, row), QStringLiteral("1.0049|12350|2.5|007"));
        sql::exec(*a_, QStringLiteral("drop table braxo_fis.regra"));
    }

    // Oracle's date arithmetic in selects, conditions and updates, and the
    // names of months and days in the session's date language.
    void dates_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const char *s, const char *e) {
            QTest::newRow(name) << QString::fromUtf8(s) << QString::fromUtf8(e);
        };
        row("plus a day", "select to_date('31/12/2024', 'DD/MM/YYYY') + 1 from dual",
            "2025-01-01 00:00:00");
        row("plus fractions",
            "select to_date('01/01/2024', 'DD/MM/YYYY') + 1.5 + 1/24 + 1/1440 from dual",
            "2024-01-02 13:01:00");
        row("minus days",
            "select to_date('01/03/2024', 'DD/MM/YYYY') - 1, 1 + to_date('01/03/2024', "
            "'DD/MM/YYYY') from dual",
            "2024-02-29 00:00:00|2024-03-02 00:00:00");
        row("date minus date",
            "select to_date('10/01/2024', 'DD/MM/YYYY') - to_date('01/01/2024', 'DD/MM/YYYY'), "
            "to_date('01/01/2024 18:00', 'DD/MM/YYYY HH24:MI') - to_date('01/01/2024', "
            "'DD/MM/YYYY') "
            "from dual",
            "9|0.75");
        row("sysdate in a condition",
            "select count(*) from dual where sysdate - 30 < sysdate and "
            "to_date('01/01/2000', 'DD/MM/YYYY') < sysdate - 30",
            "1");
        row("month names",
            "select to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'DD MON YYYY'), "
            "to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'Month'), "
            "to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'FMMonth, DD') from dual",
            "05 MAR 2024|March    |March, 5");
        row("day names",
            "select to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'DY'), "
            "to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'fmday') from dual",
            "TUE|tuesday");
        row("month read by name", "select to_date('05-MAR-2024', 'DD-MON-YYYY') from dual",
            "2024-03-05 00:00:00");
        row("trim from",
            "select trim(leading '0' from '00120'), trim(trailing 'x' from 'axx'), "
            "trim(both from '  a  '), trim('x' from 'xax') || '|' from dual",
            "120|a|a|a|");
        row("day of year, seconds, quarter, weeks",
            "select to_char(to_date('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), "
            "'DDD SSSSS Q WW IW W D J CC Y YYY IYYY SYYYY') from dual",
            "065 50829 1 10 10 1 3 2460375 21 4 024 2024  2024");
        row("day spelled",
            "select to_char(to_date('21/03/2024', 'DD/MM/YYYY'), 'Ddsp \"of\" fmMonth') from dual",
            "Twenty-one of March");
        row("trunc to hour, minute, quarter, week",
            "select trunc(to_date('05/08/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), 'HH24'), "
            "trunc(to_date('05/08/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), 'mi'), "
            "trunc(to_date('05/08/2024', 'DD/MM/YYYY'), 'Q'), trunc(to_date('08/08/2024', "
            "'DD/MM/YYYY'), 'IW') from dual",
            "2024-08-05 14:00:00|2024-08-05 14:07:00|2024-07-01 00:00:00|2024-08-05 00:00:00");
        row("read by day of year, Julian day, seconds",
            "select to_date('2024 065', 'YYYY DDD'), to_date('2460375', 'J'), "
            "to_date('05/03/2024 50829', 'DD/MM/YYYY SSSSS') from dual",
            "2024-03-05 00:00:00|2024-03-05 00:00:00|2024-03-05 14:07:09");
        row("sequence column names",
            "select braxo_fis.sq_pai.nextval, braxo_fis.sq_pai.currval - "
            "braxo_fis.sq_pai.nextval diff from dual",
            "");
    }
    void dates() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        SERVER_DIFFERS(expected);
        if (expected.isEmpty()) {
            auto st = a_->prepare(sql);
            QCOMPARE(st->column(0).name, QStringLiteral("NEXTVAL"));
            return;
        }
        QCOMPARE(query(*a_, sql), expected);
    }

    // What a format leaves out is the current year and month, day 1,
    // midnight; an element the engine does not know is an error.
    void dateFormatDefaultsAndErrors() {
#ifdef FISCAL_TEST_SERVER
        QSKIP("embedded engine only: the session clock offset is the embedded engine's");
#else
        a_->setClockOffset(0);
        const QDate today = QDate::currentDate();
        const QString month = QStringLiteral("%1-%2-01")
                                  .arg(today.year())
                                  .arg(today.month(), 2, 10, QLatin1Char('0'));
        QCOMPARE(
            query(*a_,
                  QStringLiteral(
                      "select to_date('2023', 'YYYY'), to_date('14:07', 'HH24:MI') from dual")),
            QStringLiteral("2023-%1-01 00:00:00|%2 14:07:00")
                .arg(today.month(), 2, 10, QLatin1Char('0'))
                .arg(month));
        const std::pair<const char *, int> refused[] = {
            {"select to_char(sysdate, 'YYYY-MM-DDTHH') from dual", 1821},
            {"select to_char(sysdate, 'DDTH') from dual", 1821},
            {"select to_date('2024', 'RM') from dual", 1821},
            {"select to_date('1', 'Q') from dual", 1820},
            {"select to_date('2024 367', 'YYYY DDD') from dual", 1848},
            {"select to_date('90000', 'SSSSS') from dual", 1853},
            {"select trunc(sysdate, 'XX') from dual", 1898},
        };
        for (const auto &[s, code] : refused) {
            try {
                query(*a_, QString::fromUtf8(s));
                QFAIL(s);
            } catch (const sql::Error &e) {
                QCOMPARE(e.code(), code);
            }
        }
#endif
    }

    void datesInUpdatesAndLanguages() {
        EMBEDDED_ONLY("the server's month and day names are English (NLS_DATE_LANGUAGE is not "
                      "taken)");
        sql::exec(
            *a_,
            QStringLiteral(
                "update braxo_fis.pai set data = to_date('28/02/2023 10:00', 'DD/MM/YYYY HH24:MI') "
                "where id = 2"));
        sql::exec(*a_,
                  QStringLiteral("update braxo_fis.pai set data = data + 1 + 1/2 where id = 2"));
        QCOMPARE(query(*a_, QStringLiteral("select data from braxo_fis.pai where id = 2")),
                 QStringLiteral("2023-03-01 22:00:00"));
        QCOMPARE(query(*a_, QStringLiteral("select id from braxo_fis.pai where data - 1 > "
                                           "to_date('28/02/2023', 'DD/MM/YYYY')")),
                 QStringLiteral("2"));
        sql::exec(*a_, QStringLiteral("update braxo_fis.pai set data = null where id = 2"));
        const QString names = QStringLiteral("select to_char(to_date('05/03/2024', 'DD/MM/YYYY'), "
                                             "'FMDay, DD \"de\" month') from dual");
        sql::exec(*a_,
                  QStringLiteral("ALTER SESSION SET NLS_DATE_LANGUAGE = 'BRAZILIAN PORTUGUESE'"));
        QCOMPARE(query(*a_, names), QStringLiteral("Terça-feira, 5 de março"));
        sql::exec(*a_, QStringLiteral("ALTER SESSION SET NLS_DATE_LANGUAGE = SPANISH"));
        QCOMPARE(query(*a_, names), QStringLiteral("Martes, 5 de marzo"));
        sql::exec(*a_, QStringLiteral("ALTER SESSION SET NLS_DATE_LANGUAGE = AMERICAN"));
        QCOMPARE(query(*a_, names), QStringLiteral("Tuesday, 5 de march"));
    }

    // NLS_SORT orders text: linguistic for Portuguese and Spanish (accents
    // and case beside their base letter, ñ after n in Spanish), binary for
    // English; equality stays binary.
    void linguisticSort_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("binary by default")
            << QString() << QStringLiteral("Paraná;Paraíba;Pará;Wafer;arroz;Água;Óleo");
        QTest::newRow("brazilian language")
            << QStringLiteral("NLS_LANGUAGE = 'BRAZILIAN PORTUGUESE'")
            << QStringLiteral("Água;arroz;Óleo;Pará;Paraíba;Paraná;Wafer");
        QTest::newRow("west european")
            << QStringLiteral("NLS_SORT = WEST_EUROPEAN")
            << QStringLiteral("Água;arroz;Óleo;Pará;Paraíba;Paraná;Wafer");
        QTest::newRow("binary sort") << QStringLiteral("NLS_SORT = BINARY")
                                     << QStringLiteral("Paraná;Paraíba;Pará;Wafer;arroz;Água;Óleo");
    }
    void linguisticSort() {
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        SERVER_DIFFERS(expected);
        auto s = open();
        sql::exec(*s, QStringLiteral("CREATE TABLE braxo_fis.palavra (p VARCHAR2(20))"));
        for (const char *w : {"Paraná", "Wafer", "Óleo", "Pará", "arroz", "Paraíba", "Água"})
            sql::exec(*s, QStringLiteral("insert into braxo_fis.palavra values (:p)"),
                      {{QStringLiteral("p"), QString::fromUtf8(w)}});
        // the same statement run first under the default sort: the setting
        // changes its order
        const QString byWord = QStringLiteral("select p from braxo_fis.palavra order by p");
        query(*s, byWord);
        if (!setting.isEmpty())
            sql::exec(*s, QStringLiteral("ALTER SESSION SET ") + setting);
        const QString sorted = query(*s, byWord);
        sql::exec(*s, QStringLiteral("DROP TABLE braxo_fis.palavra"));
        QCOMPARE(sorted, expected);
    }
    void linguisticSortLevels() {
        EMBEDDED_ONLY("the server sorts by code point (NLS_SORT is not taken)");
        auto s = open();
        sql::exec(*s, QStringLiteral("ALTER SESSION SET NLS_SORT = WEST_EUROPEAN"));
        const QString words = QStringLiteral(
            "select w from (select 'e' w from dual union all select 'É' from dual union all "
            "select 'E' from dual union all select 'é' from dual union all select 'ez' from dual "
            "union all select 'ñu' from dual union all select 'nz' from dual union all "
            "select 'o' from dual union all select '10' from dual union all select 'a b' from "
            "dual) ");
        QCOMPARE(query(*s, words + QStringLiteral("order by 1")),
                 QStringLiteral("10;a b;e;E;é;É;ez;ñu;nz;o"));
        QCOMPARE(query(*s, words + QStringLiteral("order by w desc")),
                 QStringLiteral("o;nz;ñu;ez;É;é;E;e;a b;10"));
        sql::exec(*s, QStringLiteral("ALTER SESSION SET NLS_SORT = SPANISH"));
        QCOMPARE(query(*s, words + QStringLiteral("order by 1")),
                 QStringLiteral("10;a b;e;E;é;É;ez;nz;ñu;o"));
        sql::exec(*s, QStringLiteral("ALTER SESSION SET NLS_SORT = BINARY"));
        QCOMPARE(query(*s, words + QStringLiteral("order by 1")),
                 QStringLiteral("10;E;a b;e;ez;nz;o;É;é;ñu"));
        // Equality and keys stay binary.
        QCOMPARE(
            query(*s, QStringLiteral("select count(*) from dual where 'e' = 'É' or 'e' = 'E'")),
            QStringLiteral("0"));
        QCOMPARE(query(*s, words + QStringLiteral("where w > 'e' and w < 'f' order by 1")),
                 QStringLiteral("ez"));
        QVERIFY_THROWS_EXCEPTION(
            sql::Error, sql::exec(*s, QStringLiteral("ALTER SESSION SET NLS_SORT = KLINGON")));
    }

    void sequenceMaximum() {
        sql::exec(*a_, QStringLiteral("create sequence braxo_fis.sq_limite start with 1 increment "
                                      "by 1 maxvalue 2 nocache"));
        const QString next = QStringLiteral("select braxo_fis.sq_limite.nextval from dual");
        QCOMPARE(sql::scalar(*a_, next).toInt(), 1);
        QCOMPARE(sql::scalar(*a_, next).toInt(), 2);
        for (int k = 0; k < 2; ++k) {
            try {
                sql::scalar(*a_, next);
                QFAIL("sequence passed its maximum");
            } catch (const sql::Error &e) {
                QCOMPARE(e.code(), 8004);
            }
        }
    }

    // Statements that once crashed or exhausted the process end as errors.
    void hostileStatements() {
        const int depth = 30000;
        const QString nested = QStringLiteral("select ") + QString(depth, u'(') +
                               QStringLiteral("1") + QString(depth, u')') +
                               QStringLiteral(" from dual");
        QString block = QStringLiteral("BEGIN ");
        for (int k = 0; k < 5000; ++k)
            block += QStringLiteral("BEGIN ");
        // refused before it is translated
        const QString huge = QStringLiteral("select count(*) from dual where 1 in (") +
                             QStringLiteral("1,").repeated(600000) + QStringLiteral("2)");
        for (const QString &s : {nested, block, huge}) {
            try {
                a_->prepare(s)->execute();
                QFAIL("no error");
            } catch (const sql::Error &e) {
                QCOMPARE(e.code(), 6550);
            }
        }
        // within the limits everything still runs; a flat chain is no nesting
        QCOMPARE(
            query(*a_, QStringLiteral(
                           "select ((((((1 + 1)))))) * 2, length(lpad('x', 4000, 'x')) from dual")),
            QStringLiteral("4|4000"));
        QString flat = QStringLiteral("select 0");
        for (int k = 1; k <= 5000; ++k)
            flat += k % 3 ? QStringLiteral(" + %1").arg(k) : QStringLiteral(" - %1 * 2 / 2").arg(k);
        flat += QStringLiteral(", 'x'") + QStringLiteral(" || 'x'").repeated(299) +
                QStringLiteral(", 1.5") + QStringLiteral(" * 1").repeated(299) +
                QStringLiteral(" from dual");
#ifdef FISCAL_TEST_SERVER
        // the server's parser nests a chain: 5,000 terms pass its stack limit
        QVERIFY(query(*a_, flat).startsWith(QStringLiteral("ORA-06550")));
        flat = QStringLiteral("select 0");
        for (int k = 1; k <= 500; ++k)
            flat += k % 3 ? QStringLiteral(" + %1").arg(k) : QStringLiteral(" - %1 * 2 / 2").arg(k);
        flat += QStringLiteral(", 'x'") + QStringLiteral(" || 'x'").repeated(299) +
                QStringLiteral(", 1.5") + QStringLiteral(" * 1").repeated(299) +
                QStringLiteral(" from dual");
        QCOMPARE(query(*a_, flat), QStringLiteral("42084|%1|1.5").arg(QString(300, u'x')));
#else
        QCOMPARE(query(*a_, flat), QStringLiteral("4170834|%1|1.5").arg(QString(300, u'x')));
#endif
        QString nestedSums = QStringLiteral("1");
        for (int k = 0; k < 15; ++k)
            nestedSums = QStringLiteral("(%1 + 1)").arg(nestedSums);
        QCOMPARE(query(*a_, QStringLiteral("select %1 * 2 from dual").arg(nestedSums)),
                 QStringLiteral("32"));
        sql::exec(*a_,
                  QStringLiteral("BEGIN braxo.pkg_teste.registra(lpad('x', 20000, 'x')); END;"));
        QCOMPARE(
            sql::scalar(*a_, QStringLiteral("select length(braxo.pkg_teste.get_valor) from dual"))
                .toInt(),
#ifdef FISCAL_TEST_SERVER
            4000); // a block's arguments are SQL on the server: 4,000 characters
#else
            20000);
#endif
    }

    void columnsAndKinds() {
        auto st =
            a_->prepare(QStringLiteral("SELECT SYSDATE \"Data\", nome, id Codigo, valor, data, "
                                       "count(*) over () total FROM braxo_fis.pai WHERE id = 1"));
        QVERIFY(st->next());
        QCOMPARE(st->column(0).name, QStringLiteral("Data"));
        QCOMPARE(st->column(0).kind, sql::ColumnKind::DateTime);
        QCOMPARE(st->column(1).name, QStringLiteral("NOME"));
        QCOMPARE(st->column(1).kind, sql::ColumnKind::Text);
        QCOMPARE(st->column(1).size, 10);
        QCOMPARE(st->column(2).name, QStringLiteral("CODIGO"));
        QCOMPARE(st->column(2).kind, sql::ColumnKind::Number);
        QCOMPARE(st->column(3).scale, 2);
        QCOMPARE(st->column(4).kind, sql::ColumnKind::DateTime);
        QVERIFY(st->value(4).isNull());
        QCOMPARE(st->value(0).typeId(), QMetaType::QDateTime);
        auto unaliased = a_->prepare(
            QStringLiteral("select braxo.pkg_teste.get_valor, sysdate, count(*) from dual"));
        QCOMPARE(unaliased->column(0).name, QStringLiteral("BRAXO.PKG_TESTE.GET_VALOR"));
        QCOMPARE(unaliased->column(1).name, QStringLiteral("SYSDATE"));
        QCOMPARE(unaliased->column(2).name, QStringLiteral("COUNT(*)"));
        QVERIFY(qAbs(st->value(0).toDateTime().secsTo(QDateTime::currentDateTime())) < 5);
    }

    // A statement run again reuses its compiled form: it starts without the
    // last run's bindings, two of one text run side by side, another
    // session's DDL shows in its columns once it runs, and one that outlives
    // its session is still released.
    void keptStatements() {
        EMBEDDED_ONLY("the embedded session keeps compiled statements");
        const QString echo = QStringLiteral("select :a from dual");
        // the first run only marks the text; the second one is kept
        QCOMPARE(query(*a_, echo, {{QStringLiteral("a"), 4}}), QStringLiteral("4"));
        QCOMPARE(query(*a_, echo, {{QStringLiteral("a"), 5}}), QStringLiteral("5"));
        QCOMPARE(query(*a_, echo), QString());

        const QString byId =
            QStringLiteral("select nome from braxo_fis.pai where id between :id and 3 order by id");
        auto outer = a_->prepare(byId);
        outer->bind(QStringLiteral("id"), 1);
        auto inner = a_->prepare(byId);
        inner->bind(QStringLiteral("id"), 3);
        QVERIFY(outer->next());
        QVERIFY(inner->next());
        QCOMPARE(inner->value(0).toString(), QStringLiteral("Três"));
        QVERIFY(!inner->next());
        QVERIFY(outer->next());
        QCOMPARE(outer->value(0).toString(), QStringLiteral("dois"));
        outer.reset();
        inner.reset();

        auto b = open();
        sql::exec(*a_, QStringLiteral(
                           "create table braxo_fis.guardado (id number(4), texto varchar2(5))"));
        sql::exec(*a_, QStringLiteral("insert into braxo_fis.guardado values (1, 'um')"));
        const QString all = QStringLiteral("select * from braxo_fis.guardado");
        QCOMPARE(query(*b, all), QStringLiteral("1|um"));
        QCOMPARE(query(*b, all), QStringLiteral("1|um"));
        sql::exec(*a_, QStringLiteral("drop table braxo_fis.guardado"));
        sql::exec(*a_, QStringLiteral("create table braxo_fis.guardado (id number(4), texto "
                                      "varchar2(30), valor number(7,2))"));
        sql::exec(*a_, QStringLiteral("insert into braxo_fis.guardado values (2, 'dois', 1.5)"));
        auto again = b->prepare(all);
        QVERIFY(again->next());
        QCOMPARE(again->columnCount(), 3);
        QCOMPARE(again->column(1).size, 30);
        QCOMPARE(again->column(2).scale, 2);
        QCOMPARE(query(*b, all), QStringLiteral("2|dois|1.5"));

        auto orphan = b->prepare(all);
        QVERIFY(orphan->next());
        b.reset();
        orphan.reset();
        sql::exec(*a_, QStringLiteral("drop table braxo_fis.guardado"));
    }

    void bindingsAndDates() {
        const QDateTime when(QDate(2024, 12, 31), QTime(23, 59, 58));
        auto up = a_->prepare(QStringLiteral(
            "update braxo_fis.pai set data = :d, nome = :n where id = :id or id = :ID + 100"));
        QCOMPARE(up->parameterNames(),
                 (QStringList{QStringLiteral("D"), QStringLiteral("N"), QStringLiteral("ID")}));
        up->bind(QStringLiteral(":d"), when);
        up->bind(QStringLiteral("n"), QStringLiteral("Três"));
        up->bind(QStringLiteral("id"), 3);
        QCOMPARE(up->execute(), 1);
        auto st = a_->prepare(QStringLiteral("select data, nome from braxo_fis.pai where id = 3"));
        QVERIFY(st->next());
        QCOMPARE(st->value(0).toDateTime(), when);
        // binding an empty text binds null, as Oracle stores ''; a null
        // text, an empty one and an empty byte array alike
        auto nul = a_->prepare(QStringLiteral("select count(*) from dual where :v is null"));
        for (const QVariant &empty :
             {QVariant(QString()), QVariant(QStringLiteral("")), QVariant(QByteArray())}) {
            nul->bind(QStringLiteral("v"), empty);
            QVERIFY2(render(*nul) == QLatin1String("1"), empty.typeName());
        }
        for (const QVariant &given :
             {QVariant(QStringLiteral("x")), QVariant(QStringLiteral(" ")), QVariant(0)}) {
            nul->bind(QStringLiteral("v"), given);
            QVERIFY2(render(*nul) == QLatin1String("0"), qPrintable(given.toString()));
        }
        // and an empty text written is stored null: refused by a NOT NULL
        // column (ORA-01407), read back null from another
        auto required =
            a_->prepare(QStringLiteral("update braxo_fis.pai set nome = :n where id = 3"));
        required->bind(QStringLiteral("n"), QStringLiteral(""));
        try {
            required->execute();
            QFAIL("an empty text was written into a NOT NULL column");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 1407);
        }
        auto optional =
            a_->prepare(QStringLiteral("update braxo_fis.filho set nome = :n where id = 10"));
        optional->bind(QStringLiteral("n"), QStringLiteral(""));
        QCOMPARE(optional->execute(), 1);
        QCOMPARE(query(*a_, QStringLiteral("select count(*) from braxo_fis.filho where id = 10 "
                                           "and nome is null")),
                 QStringLiteral("1"));
        optional->bind(QStringLiteral("n"), QStringLiteral("filho"));
        QCOMPARE(optional->execute(), 1);
        QVERIFY_THROWS_EXCEPTION(sql::Error, nul->bind(QStringLiteral("outro"), 1));
        // comparing dates stored as text and a bound date
        QCOMPARE(query(*a_, QStringLiteral("select id from braxo_fis.pai where data >= :d"),
                       {{QStringLiteral("d"), QDateTime(QDate(2024, 12, 31), QTime(0, 0))}}),
                 QStringLiteral("3"));
    }

    // A damaged file and a NUL in a statement are errors of their own.
    void damagedFileAndNul() {
#ifdef FISCAL_TEST_SERVER
        QSKIP("embedded engine only: a damaged database file");
#else
        const QString damaged = dir_.filePath(QStringLiteral("damaged.db"));
        {
            auto s = sql::openEmbedded(damaged, routines_);
            sql::exec(*s, QStringLiteral(
                              "create table braxo.grande (id number(10), texto varchar2(200))"));
            s->begin();
            for (int k = 0; k < 2000; ++k)
                sql::exec(
                    *s, QStringLiteral("insert into braxo.grande values (:k, lpad('x', 150, 'y'))"),
                    {{QStringLiteral("k"), k}});
            s->commit();
            sql::exec(*s,
                      QStringLiteral("select count(*) from braxo.grande")); // checkpointed on close
        }
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.size() > 40 * 4096);
        f.seek(20 * 4096);
        f.write(QByteArray(3 * 4096, '\x5a'));
        f.close();
        try {
            auto s = sql::openEmbedded(damaged, routines_);
            sql::scalar(*s, QStringLiteral("select sum(length(texto)) from braxo.grande"));
            QFAIL("damage not noticed");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 1578);
        }
        try {
            a_->prepare(QStringLiteral("select 'a") + QChar(0) + QStringLiteral("b' from dual"));
            QFAIL("NUL accepted");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 911);
        }
#endif
    }

    void bytesRoundTrip() {
        sql::exec(*a_, QStringLiteral("create table braxo_fis.imagem (id number(3), logo blob)"));
        const QByteArray logo("BM\x00\x01\xff", 5);
        sql::exec(*a_, QStringLiteral("insert into braxo_fis.imagem values (1, :logo)"),
                  {{QStringLiteral("logo"), logo}});
        auto st = a_->prepare(QStringLiteral("select logo from braxo_fis.imagem"));
        QVERIFY(st->next());
        QCOMPARE(st->column(0).kind, sql::ColumnKind::Bytes);
        QCOMPARE(st->value(0).toByteArray(), logo);
    }

    void setRole() {
        sql::exec(*a_, QStringLiteral("SET ROLE BRAXO_USER IDENTIFIED BY Certa1"));
#ifdef FISCAL_TEST_SERVER
        // the server did take the role; back to the administrator for the rest
        QCOMPARE(
            sql::scalar(*a_, QStringLiteral("select upper(current_user) from dual")).toString(),
            QStringLiteral("BRAXO_USER"));
        static_cast<sql::ServerSession &>(*a_).executeNative(QStringLiteral("RESET ROLE"));
#endif
        try {
            sql::exec(*a_, QStringLiteral("SET ROLE BRAXO_USER IDENTIFIED BY errada"));
            QFAIL("wrong password accepted");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 1979);
        }
    }

    void deleteWithoutFromAndRowsAffected() {
        sql::exec(*a_, QStringLiteral("insert into braxo_fis.pai (id, nome) values (40, 'a')"));
        sql::exec(*a_, QStringLiteral("insert into braxo_fis.pai (id, nome) values (41, 'b')"));
        QCOMPARE(sql::exec(*a_, QStringLiteral("DELETE braxo_fis.pai WHERE id >= 40")), 2);
    }

    void sequencesAcrossSessions() {
        auto b = open();
        const QString next = QStringLiteral("SELECT BRAXO_FIS.SQ_PAI.NEXTVAL SEQUENCIAL FROM DUAL");
        const qlonglong first = sql::scalar(*a_, next).toLongLong();
        QCOMPARE(sql::scalar(*b, next).toLongLong(), first + 1);
        QCOMPARE(sql::scalar(*a_, next).toLongLong(), first + 2);
        QCOMPARE(sql::scalar(*a_, QStringLiteral("select braxo_fis.sq_pai.currval from dual"))
                     .toLongLong(),
                 first + 2);
        // kept in the file
        b.reset();
        auto c = open();
        QCOMPARE(sql::scalar(*c, next).toLongLong(), first + 3);
    }

    void transactionsIsolateSessions() {
        auto b = open();
        a_->begin();
        QVERIFY(a_->inTransaction());
        sql::exec(*a_, QStringLiteral("insert into braxo_fis.pai (id, nome) values (60, 'novo')"));
        const QString count = QStringLiteral("select count(*) from braxo_fis.pai where id = 60");
        QCOMPARE(sql::scalar(*b, count).toInt(), 0);
        QCOMPARE(sql::scalar(*a_, count).toInt(), 1);
        a_->rollback();
        QCOMPARE(sql::scalar(*a_, count).toInt(), 0);
        a_->begin();
        sql::exec(*a_, QStringLiteral("insert into braxo_fis.pai (id, nome) values (60, 'novo')"));
        sql::exec(*a_, QStringLiteral("COMMIT"));
        QVERIFY(!a_->inTransaction());
        QCOMPARE(sql::scalar(*b, count).toInt(), 1);
        sql::exec(*a_, QStringLiteral("delete braxo_fis.pai where id = 60"));
    }

    // SELECT ... FOR UPDATE holds the write lock until COMMIT.
    void selectForUpdateLocks() {
#ifdef FISCAL_TEST_SERVER
        // The server locks rows: another row is written at once, the locked
        // one waits for the lock timeout and fails with ORA-00054.
        auto b = open();
        b->setLockTimeout(300);
        QCOMPARE(
            query(*a_, QStringLiteral("select nome from braxo_fis.pai where id = 1 for update")),
            QStringLiteral("Um"));
        QVERIFY(a_->inTransaction());
        QElapsedTimer clock;
        clock.start();
        sql::exec(*b, QStringLiteral("update braxo_fis.pai set nome = 'dois' where id = 2"));
        QVERIFY(clock.elapsed() < 250);
        try {
            sql::exec(*b, QStringLiteral("update braxo_fis.pai set nome = 'B' where id = 1"));
            QFAIL("written under another session's lock");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 54);
        }
        QVERIFY(clock.elapsed() >= 300);
        QVERIFY2(clock.elapsed() < 3000, "waited longer than its lock timeout");
        a_->commit();
        sql::exec(*b, QStringLiteral("update braxo_fis.pai set nome = 'Um' where id = 1"));
#else
        sql::OpenOptions quick;
        quick.busyTimeoutMs = 100;
        auto b = sql::openEmbedded(file(), routines_, quick);
        QCOMPARE(
            query(*a_, QStringLiteral("select nome from braxo_fis.pai where id = 1 for update")),
            QStringLiteral("Um"));
        QVERIFY(a_->inTransaction());
        try {
            sql::exec(*b, QStringLiteral("update braxo_fis.pai set nome = 'B' where id = 1"));
            QFAIL("written under another session's lock");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 54);
        }
        a_->commit();
        sql::exec(*b, QStringLiteral("update braxo_fis.pai set nome = 'Um' where id = 1"));
#endif
    }

    void temporaryTableIsPrivate() {
        auto b = open();
        sql::exec(*a_, QStringLiteral("insert into braxo.braxo_session (name, c_value, n_value) "
                                      "values ('*BDE*LANGUAGE', '3', 1)"));
        const QString q = QStringLiteral(
            "select c_value from braxo.braxo_session where name like '*BDE*%' order by n_value");
        QCOMPARE(query(*a_, q), QStringLiteral("3"));
        QCOMPARE(query(*b, q), QString());
        sql::exec(*a_, QStringLiteral("delete braxo.braxo_session where name like '*BDE*%'"));
        QCOMPARE(query(*a_, q), QString());
    }

    void packageStatePerSession() {
        auto b = open();
        auto call = a_->prepare(
            QStringLiteral("BEGIN braxo.pkg_teste.registra(p_extra => 'x', p_valor => :v); END;"));
        call->bind(QStringLiteral("v"), 7);
        call->execute();
        QCOMPARE(
            sql::scalar(*a_, QStringLiteral("select braxo.pkg_teste.get_valor from dual")).toInt(),
            7);
        QVERIFY(sql::scalar(*b, QStringLiteral("select braxo.pkg_teste.get_valor() from dual"))
                    .isNull());
    }

    void blocks() {
        // a procedure, then an update, sharing the block's parameters
        auto st =
            a_->prepare(QStringLiteral("BEGIN\n  braxo.pkg_teste.registra(:v);\n  UPDATE "
                                       "braxo_fis.pai SET nome = :n WHERE id = :v;\n"
                                       "  IF :n IS NULL THEN braxo.pkg_teste.falha; ELSIF :v = 2 "
                                       "THEN NULL; ELSE braxo.pkg_teste.falha; END IF;\nEND;"));
        st->bind(QStringLiteral("v"), 2);
        st->bind(QStringLiteral("n"), QStringLiteral("Dois"));
        st->execute();
        QCOMPARE(query(*a_, QStringLiteral("select nome from braxo_fis.pai where id = 2")),
                 QStringLiteral("Dois"));
        QVERIFY(!a_->inTransaction());

        // an error inside the block undoes the whole block
        const QString before = query(*a_, QStringLiteral("select count(*) from braxo_fis.filho"));
        QVERIFY_THROWS_EXCEPTION(
            sql::Error,
            sql::exec(*a_,
                      QStringLiteral("BEGIN braxo.pkg_teste.grava('x'); UPDATE braxo_fis.pai SET "
                                     "nome = 'z' WHERE id = 2; braxo.pkg_teste.falha; END;")));
        QCOMPARE(query(*a_, QStringLiteral("select count(*) from braxo_fis.filho")), before);
        QCOMPARE(query(*a_, QStringLiteral("select nome from braxo_fis.pai where id = 2")),
                 QStringLiteral("Dois"));

        // inside an open transaction the block leaves it open
        a_->begin();
        sql::exec(*a_, QStringLiteral("BEGIN  braxo.pkg_teste.grava('y');END;"));
        QVERIFY(a_->inTransaction());
        a_->rollback();
        QCOMPARE(query(*a_, QStringLiteral("select count(*) from braxo_fis.filho")), before);

        // COMMIT inside a block, and DELETE without FROM
        sql::exec(*a_, QStringLiteral("BEGIN braxo.pkg_teste.grava('w'); COMMIT; DELETE "
                                      "braxo_fis.filho WHERE id = 99; END;"));
        QCOMPARE(query(*a_, QStringLiteral("select count(*) from braxo_fis.filho")), before);
    }

    void handles() {
        void *h = a_->handle();
        QCOMPARE(sql::Session::fromHandle(h), static_cast<sql::Session *>(a_.get()));
        int notASession = 0;
        QVERIFY_THROWS_EXCEPTION(sql::Error, sql::Session::fromHandle(&notASession));
        QVERIFY_THROWS_EXCEPTION(sql::Error, sql::Session::fromHandle(nullptr));
    }

    void clockOffset() {
#ifdef FISCAL_TEST_SERVER
        QSKIP("embedded engine only: SYSDATE is the server's clock");
#else
        a_->setClockOffset(3 * 3600);
        const QDateTime server =
            sql::scalar(*a_, QStringLiteral("select sysdate from dual")).toDateTime();
        a_->setClockOffset(0);
        QVERIFY(qAbs(QDateTime::currentDateTime().secsTo(server) - 3 * 3600) < 5);
#endif
    }

    // ALTER TABLE ... MODIFY widens a text column in place: rows kept, the
    // longer text accepted, the new length still enforced, seen by another
    // session too; a narrower length or another type is refused.
    void widenTextColumn() {
        sql::exec(*a_, QStringLiteral("CREATE TABLE braxo_fis.largura (id NUMBER(4) PRIMARY KEY, "
                                      "texto VARCHAR2(5), outro VARCHAR2(3))"));
        sql::exec(*a_, QStringLiteral("INSERT INTO braxo_fis.largura VALUES (1, 'cinco', 'abc')"));
        const QString longer = QStringLiteral("é mais longo");
        auto insertLonger = [&](sql::Session &s) {
            sql::exec(s, QStringLiteral("INSERT INTO braxo_fis.largura (id, texto) VALUES (2, :t)"),
                      {{QStringLiteral("t"), longer}});
        };
        try {
            insertLonger(*a_);
            QFAIL("the old length was not enforced");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 12899);
        }
        auto other = open();
        sql::exec(*a_, QStringLiteral("ALTER TABLE braxo_fis.largura MODIFY (texto VARCHAR2(20))"));
        insertLonger(*other);
        QCOMPARE(query(*a_, QStringLiteral("select texto from braxo_fis.largura order by id")),
                 QStringLiteral("cinco;") + longer);
        auto st = a_->prepare(QStringLiteral("select texto, outro from braxo_fis.largura"));
        QCOMPARE(st->column(0).size, 20);
        QCOMPARE(st->column(1).size, 3);
        const auto code = [&](const char *text) {
            try {
                sql::exec(*a_, QString::fromUtf8(text));
            } catch (const sql::Error &e) {
                return e.code();
            }
            return 0;
        };
        QCOMPARE(code("UPDATE braxo_fis.largura SET texto = 'xxxxxxxxxxxxxxxxxxxxx' WHERE id = 1"),
                 12899);
        QCOMPARE(code("UPDATE braxo_fis.largura SET outro = 'abcd' WHERE id = 1"), 12899);
        QCOMPARE(code("ALTER TABLE braxo_fis.largura MODIFY (texto VARCHAR2(4))"), 1441);
#ifndef FISCAL_TEST_SERVER // the server turns a number column into text
        QCOMPARE(code("ALTER TABLE braxo_fis.largura MODIFY (id VARCHAR2(40))"), 904);
#endif
        QCOMPARE(code("ALTER TABLE braxo_fis.largura MODIFY (texto DATE)"), 902);
        QCOMPARE(code("ALTER TABLE braxo_fis.nada MODIFY (texto VARCHAR2(40))"), 942);
    }

    // A file whose tables test a number column's type with the three-value
    // list of earlier versions gets the two-value form once, on open (the
    // private tables' definitions too); the rule still refuses text and
    // bytes and takes numbers and null, and the rows stay.
    void numberRulesOfEarlierVersions() {
#ifdef FISCAL_TEST_SERVER
        QSKIP("embedded engine only: the file's own table definitions");
#else
        const QString path = dir_.filePath(QStringLiteral("anterior.db"));
        {
            auto s = sql::openEmbedded(path, routines_);
            sql::exec(*s, QStringLiteral("create table braxo_fis.velha (id number(3), v "
                                         "number(5,2), t varchar2(5))"));
            sql::exec(*s, QStringLiteral("create global temporary table braxo_fis.tmp_velha "
                                         "(n number) on commit preserve rows"));
            sql::exec(*s, QStringLiteral("insert into braxo_fis.velha values (1, 2.5, 'um')"));
        }
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        auto scalar = [&](const char *text) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, text, -1, &st, nullptr);
            const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
            sqlite3_finalize(st);
            return v;
        };
        const char *count =
            "select (select count(*) from sqlite_master where sql like "
            "'%%typeof(\"%s\") %s%%') + (select count(*) from \"ORA$TEMP_TABLES\" where ddl "
            "like '%%typeof(\"%s\") %s%%')";
        auto forms = [&](const char *column, const char *form) {
            return scalar(
                QString::asprintf(count, column, form, column, form).toUtf8().constData());
        };
        const char *oldForm = "IN (''integer'',''real'',''null'')";
        const char *newForm = "NOT IN (''text'',''blob'')";
        QCOMPARE(forms("V", newForm), 1);
        QCOMPARE(forms("N", newForm), 1);
        const int version = scalar("pragma schema_version");
        const QByteArray back =
            QByteArray("pragma writable_schema = on;"
                       "update sqlite_master set sql = replace(sql, 'NOT IN (''text'',''blob'')', "
                       "'IN (''integer'',''real'',''null'')');"
                       "update \"ORA$TEMP_TABLES\" set ddl = replace(ddl, "
                       "'NOT IN (''text'',''blob'')', 'IN (''integer'',''real'',''null'')');"
                       "pragma schema_version = ") +
            QByteArray::number(version + 1) + ";pragma writable_schema = reset;";
        QCOMPARE(sqlite3_exec(db, back.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(forms("V", oldForm), 1);
        QCOMPARE(forms("N", oldForm), 1);
        QCOMPARE(forms("V", newForm), 0);

        auto s = sql::openEmbedded(path, routines_);
        QCOMPARE(forms("V", oldForm), 0);
        QCOMPARE(forms("ID", oldForm), 0);
        QCOMPARE(forms("N", oldForm), 0);
        QCOMPARE(forms("V", newForm), 1);
        QCOMPARE(forms("N", newForm), 1);
        QCOMPARE(query(*s, QStringLiteral("select id, v, t from braxo_fis.velha")),
                 QStringLiteral("1|2.5|um"));
        sql::exec(*s, QStringLiteral("insert into braxo_fis.tmp_velha values (:n)"),
                  {{QStringLiteral("n"), 7}});
        QCOMPARE(query(*s, QStringLiteral("select n from braxo_fis.tmp_velha")),
                 QStringLiteral("7"));
        s.reset();
        // The rule itself, below the engine's conversions.
        const std::pair<const char *, bool> writes[] = {
            {"insert into \"BRAXO_FIS.VELHA\" (id, v) values (2, 'abc')", false},
            {"insert into \"BRAXO_FIS.VELHA\" (id, v) values (3, x'01')", false},
            {"insert into \"BRAXO_FIS.VELHA\" (id, v) values (4, 1.5)", true},
            {"insert into \"BRAXO_FIS.VELHA\" (id, v) values (5, 7)", true},
            {"insert into \"BRAXO_FIS.VELHA\" (id, v) values (6, null)", true},
            {"update \"BRAXO_FIS.VELHA\" set v = 'x' where id = 1", false},
        };
        for (const auto &[text, accepted] : writes)
            QVERIFY2((sqlite3_exec(db, text, nullptr, nullptr, nullptr) == SQLITE_OK) == accepted,
                     text);
        sqlite3_close(db);
#endif
    }

    // A session without the stored code that named the schemas (a program
    // that opens the file by itself) still finds the schemas' tables.
    void schemasWithoutTheirRoutines() {
#ifdef FISCAL_TEST_SERVER
        QSKIP("embedded engine only: a file opened without its stored code");
#else
        auto bare = sql::openEmbedded(file(), std::make_shared<sql::Routines>());
        QCOMPARE(query(*bare, QStringLiteral("select count(*) from braxo_fis.pai where id = 1")),
                 QStringLiteral("1"));
#endif
    }

    // UPPER and LOWER give Unicode's case for every character: the letters
    // of Latin-1 through the engine's table, the others (and those whose
    // case has another length: ß, ÿ, µ) by Unicode's rules.
    void caseOfEveryLatinCharacter() {
        auto st = a_->prepare(QStringLiteral("select upper(:t), lower(:t) from dual"));
        QList<char32_t> chars;
        for (char32_t c = 0x20; c < 0x250; ++c)
            chars << c;
        chars << 0x391 << 0x3B1 << 0x1E9E << 0x20AC << 0x1F600;
        for (char32_t c : chars) {
            const QString text =
                QStringLiteral("aÇ") + QString::fromUcs4(&c, 1) + QStringLiteral("z");
#ifdef FISCAL_TEST_SERVER
            // the server keeps a letter whose case has another length (ß)
            if (text.toUpper().size() != text.size() || text.toLower().size() != text.size())
                continue;
#endif
            st->reset();
            st->bind(QStringLiteral("t"), text);
            QVERIFY(st->next());
            QCOMPARE(st->value(0).toString(), text.toUpper());
            QCOMPARE(st->value(1).toString(), text.toLower());
        }
    }

    // Statements that differ only in their literals share a translation;
    // each must still give its own answer, on a file of its own.  Each group
    // runs in order and again backwards in another session, so that every
    // statement runs once from a shape learnt from the others.
    void statementsOfOneShape_data() {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("expected");
        auto group = [](const char *name,
                        std::initializer_list<std::pair<const char *, const char *>> rows) {
            QStringList s, e;
            for (const auto &[q, a] : rows) {
                s << QString::fromUtf8(q);
                e << QString::fromUtf8(a);
            }
            QTest::newRow(name) << s << e;
        };
        group("order by position", {{"select id, nome from braxo_fis.item where id > 0 order by 1",
                                     "1|Um;2|dois;3|Três;4|O'Brien"},
                                    {"select id, nome from braxo_fis.item where id > 0 order by 2",
                                     "4|O'Brien;3|Três;1|Um;2|dois"},
                                    {"select id, nome from braxo_fis.item where id > 1 order by 1",
                                     "2|dois;3|Três;4|O'Brien"},
                                    {"select id, nome from braxo_fis.item where id > 1 order by 2",
                                     "4|O'Brien;3|Três;2|dois"}});
        group(
            "format masks",
            {{"select to_char(data, 'DD/MM/YYYY') from braxo_fis.item where id = 1", "15/01/2024"},
             {"select to_char(data, 'YYYY-MM') from braxo_fis.item where id = 1", "2024-01"},
             {"select to_char(data, 'DD') from braxo_fis.item where id = 2", "31"},
             {"select to_char(valor, '990D000') from braxo_fis.item where id = 1", "   1.650"},
             {"select to_char(data, 'fmMonth') from braxo_fis.item where id = 3", "March"}});
        group(
            "date literals",
            {{"select id from braxo_fis.item where data < to_date('2024-01-01', 'YYYY-MM-DD') "
              "order by id",
              "2"},
             {"select id from braxo_fis.item where data < to_date('2024-03-01', 'YYYY-MM-DD') "
              "order by id",
              "1;2"},
             {"select id from braxo_fis.item where data < to_date('03/03/2024', 'DD/MM/YYYY') "
              "order by id",
              "1;2;3"},
             {"select id from braxo_fis.item where data < to_date('2023', 'YYYY') order by id", ""},
             {"select id from braxo_fis.item where data < '2024-01-16' order by id", "1;2"}});
        group("other literals, same shape",
              {{"select nome, valor from braxo_fis.item where id = 1", "Um|1.65"},
               {"select nome, valor from braxo_fis.item where id = 2", "dois|-0.5"},
               {"select nome, valor from braxo_fis.item where id = 4", "O'Brien|"},
               {"select nome, valor from braxo_fis.item where id = 3", "Três|18"},
               {"select nome, valor from braxo_fis.item where id = 5", ""},
               {"select nome, valor from braxo_fis.item where id = 2.0", "dois|-0.5"}});
        group("text literals", {{"select id from braxo_fis.item where nome = 'Um'", "1"},
                                {"select id from braxo_fis.item where nome = 'O''Brien'", "4"},
                                {"select id from braxo_fis.item where nome = 'dois'", "2"},
                                {"select id from braxo_fis.item where nome = ''", ""},
                                {"select id from braxo_fis.item where nome = 'Três'", "3"}});
        group("empty text is null", {{"select nvl('x', 'vazio'), 'a' || 'b' from dual", "x|ab"},
                                     {"select nvl('', 'vazio'), 'a' || 'c' from dual", "vazio|ac"},
                                     {"select nvl('y', 'vazio'), '' || 'b' from dual", "y|b"},
                                     {"select nvl('z', 'nada'), 'a' || '' from dual", "z|a"}});
        group("decode and like", {{"select decode(valor, 1.65, 'a', 'b'), count(*) from "
                                   "braxo_fis.item where nome like 'U%' group by valor",
                                   "a|1"},
                                  {"select decode(valor, 18, 'a', 'b'), count(*) from "
                                   "braxo_fis.item where nome like 'T%' group by valor",
                                   "a|1"},
                                  {"select decode(valor, 1, 'a', 'b'), count(*) from "
                                   "braxo_fis.item where nome like 'd%' group by valor",
                                   "b|1"},
                                  {"select decode(valor, -0.5, 'a', 'b'), count(*) from "
                                   "braxo_fis.item where nome like '%s' group by valor",
                                   "a|1;b|1"}});
        group("number forms",
              {{"select 1.50, 007, 12. from dual", "1.5|7|12"},
               {"select 2.25, 10, 3. from dual", "2.25|10|3"},
               {"select 9.5 - 9.2, 1e3, .5 from dual", "0.3|1000|0.5"},
               {"select 12345678901234567 + 1, 2, 0 from dual", "12345678901234568|2|0"}});
        group("updates stored to scale",
              {{"update braxo_fis.item set valor = 1.255 where id = 1", ""},
               {"select valor from braxo_fis.item where id = 1", "1.26"},
               {"update braxo_fis.item set valor = 7 where id = 2", ""},
               {"select valor from braxo_fis.item where id = 2", "7"},
               {"update braxo_fis.item set valor = 0.004 where id = 3", ""},
               {"select valor from braxo_fis.item where id = 3", "0"},
               {"update braxo_fis.item set valor = 123.4 where id = 4", ""},
               {"select valor from braxo_fis.item where id = 4", "123.4"}});
        group("stand-ins written by the user",
              {{"select 'ORA$LIT0$', 97531864100 from dual", "ORA$LIT0$|97531864100"},
               {"select 'ORA$LIT1$', 97531864101 from dual", "ORA$LIT1$|97531864101"},
               {"select 'x', 97531864100 from dual", "x|97531864100"},
               {"select 'y', 97531864101 from dual", "y|97531864101"}});
    }

    void statementsOfOneShape() {
#ifdef FISCAL_TEST_SERVER
        QSKIP("embedded engine only: its translations");
#else
        QFETCH(QStringList, sql);
        QFETCH(QStringList, expected);
        for (const bool backwards : {false, true}) {
            QTemporaryDir dir;
            auto s = sql::openEmbedded(dir.filePath(QStringLiteral("shape.db")), routines_);
            for (const char *q :
                 {"create table braxo_fis.item (id number(5) primary key, nome varchar2(20), valor "
                  "number(7,2), data date)",
                  "insert into braxo_fis.item values (1, 'Um', 1.65, to_date('2024-01-15', "
                  "'YYYY-MM-DD'))",
                  "insert into braxo_fis.item values (2, 'dois', -0.5, to_date('2023-12-31', "
                  "'YYYY-MM-DD'))",
                  "insert into braxo_fis.item values (3, 'Três', 18, to_date('2024-03-02', "
                  "'YYYY-MM-DD'))",
                  "insert into braxo_fis.item values (4, 'O''Brien', null, null)"})
                sql::exec(*s, QString::fromUtf8(q));
            // Updates and their reads go in pairs.
            const bool pairs = sql.first().startsWith(QLatin1String("update"));
            const qsizetype step = pairs ? 2 : 1;
            for (qsizetype k = 0; k < sql.size(); k += step) {
                const qsizetype at = backwards ? sql.size() - step - k : k;
                for (qsizetype j = at; j < at + step; ++j) {
                    QString got;
                    try {
                        got = query(*s, sql[j]);
                    } catch (const sql::Error &e) {
                        got = e.text();
                    }
                    QVERIFY2(
                        got == expected[j],
                        qPrintable(
                            QStringLiteral("%1 gave %2, not %3").arg(sql[j], got, expected[j])));
                }
            }
        }
#endif
    }

    // A NUL is refused even where a statement of its shape was run before.
    void nulInALiteralOfAKnownShape() {
#ifdef FISCAL_TEST_SERVER
        QSKIP("embedded engine only: its translations");
#else
        for (const char *lit : {"a", "b", "c"})
            QCOMPARE(query(*a_, QStringLiteral("select 'n%1' from dual").arg(QLatin1String(lit))),
                     QStringLiteral("n%1").arg(QLatin1String(lit)));
        try {
            a_->prepare(QStringLiteral("select 'n") + QChar(0) + QStringLiteral("' from dual"));
            QFAIL("NUL accepted");
        } catch (const sql::Error &e) {
            QCOMPARE(e.code(), 911);
        }
#endif
    }

    // The name of a column without an alias is its text, literals included.
    void literalColumnNames() {
#ifdef FISCAL_TEST_SERVER
        QSKIP("embedded engine only: its translations");
#else
        for (const char *lit : {"1", "2", "'a'", "'b'", "3.50"}) {
            auto st = a_->prepare(QStringLiteral("select %1, 7 from dual").arg(QLatin1String(lit)));
            QCOMPARE(st->column(0).name, QString::fromUtf8(lit).toUpper());
        }
#endif
    }

    void cleanupTestCase() {
        a_.reset();
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
