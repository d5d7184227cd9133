// The register's rules without a window or a database: each case gives a
// record's values (and what the register answers) and the refusal expected.
#include <classification/Regras.h>

#include <QDateTime>
#include <QtTest>

using namespace classification;

namespace {

using Record = QVariantMap;

// The lambda keeps its own copy of the record, so the reader stays valid after a temporary map is
// gone. A field the record lacks reads as an invalid QVariant, which is how the cases say "not
// given".
Valores of(const Record &record) {
    return [record](const QString &field) { return record.value(field); };
}

// The register of the cases: situation 1 taxed, 6 taxed at rate zero, 7
// exempt, 50 an input situation (not found as an output one); nature 10
// belongs to situation 7, nature 20 to situation 6.
Consultas consultas() {
    Consultas c;
    // The pair holds the situation's type and its zero-rate flag, in the order that pisCofins_data
    // feeds them. The return type is spelled out because a lambda cannot deduce one from a braced
    // list.
    c.situacaoPisCofins = [](const QString &situacao) -> std::pair<QVariant, QVariant> {
        if (situacao == QLatin1String("1"))
            return {1, 0};
        if (situacao == QLatin1String("6"))
            return {1, 1};
        if (situacao == QLatin1String("7"))
            return {2, 0};
        // Two invalid variants, so situation 50 looks just like one that does not exist.
        return {};
    };
    // The situation comes back as text while the records hold a number, so an accepted nature also
    // shows that "7" and 7 are matched. An invalid key turns into 0 and takes the default branch.
    c.situacaoDaNatureza = [](const QVariant &id) {
        switch (id.toInt()) {
        case 10:
            return QStringLiteral("7");
        case 20:
            return QStringLiteral("6");
        default:
            return QString();
        }
    };
    return c;
}

// Shared by the record and the CFOP cases. compare() matches the whole text, so the two spaces
// before "é" are part of what is expected.
const QString kNaturezaObrigatoria =
    QStringLiteral("Para Situação Tributária de PIS/Cofins de Saída \"Tributada com alíquota "
                   "Zero\" ou \"Isenta\"  é obrigatório informar a Natureza Receita Não "
                   "Tributada!");

// The expected refusal of a case: none when message is empty.
struct Expected {
    // Q_DECLARE_METATYPE needs a public default constructor, and Expected{} doubles as the way to
    // write "accepted".
    Expected() = default;
    // The defaults describe a plain error box that names no field and leaves the page flag off, so
    // most refusals of that kind need just their text.
    Expected(QString m, Recusa::Caixa b = Recusa::Caixa::Erro, QString f = {}, bool p = false)
        : message(std::move(m))
        , box(b)
        , field(std::move(f))
        , page(p) {}
    QString message;
    Recusa::Caixa box = Recusa::Caixa::Erro;
    QString field;
    bool page = false;
};

// A failed check returns from this helper and not from the test function, so the callers make it
// their last statement.
void compare(const Resultado &r, const Expected &e) {
    if (e.message.isEmpty()) {
        // The message is read only when a refusal is there; without the condition an empty result
        // could be dereferenced while the text is built.
        QVERIFY2(!r, r ? qPrintable(r->mensagem) : "");
        return;
    }
    // Besides reporting, this guards the lines below: it returns when there is no refusal, so r->
    // is not reached on an empty result.
    QVERIFY2(r, qPrintable(QStringLiteral("accepted; expected: ") + e.message));
    QCOMPARE(r->mensagem, e.message);
    // Both sides go in as int, so a mismatch prints two numbers.
    QCOMPARE(int(r->caixa), int(e.box));
    QCOMPARE(r->campo, e.field);
    QCOMPARE(r->mostraPagina, e.page);
}

} // namespace

// The macro specializes a Qt template and has to stand at global scope, outside the unnamed
// namespace. Without it Expected could not be a column or be fetched; Record needs none, being a
// QVariantMap.
Q_DECLARE_METATYPE(Expected)

class TestRegras : public QObject {
    Q_OBJECT

private slots:
    // ---- the record ----------------------------------------------------------------

    void record_data() {
        // The names and types of the columns must agree with the QFETCH lines of record(), which
        // look them up by variable name.
        QTest::addColumn<Record>("record");
        QTest::addColumn<Expected>("expected");
        // The dots do not count: 1234.56.78 has 8 digits and is accepted, while 1234.56.7 (7) and
        // 1234.56.789 (9) are refused below.
        const Record good{{"CODIGO_NCM", "1234.56.78"}};
        // Starts from the accepted record and replaces or adds the listed fields, so a refusal can
        // be put down to those fields alone.
        const auto with = [&good](std::initializer_list<std::pair<QString, QVariant>> values) {
            Record r = good;
            for (const auto &[k, v] : values)
                r.insert(k, v);
            return r;
        };
        const QString ncmMissing =
            QStringLiteral("Por favor informe o código NCM da Classificação Fiscal!");
        const QString ncmBad =
            QStringLiteral("Código NCM inválido, é necessário informar 8 ou 2 dígitos!");
        const QString cestBad =
            QStringLiteral("Código CEST inválido, é necessário informar 7 dígitos!");
        const QString belongsPj =
            QStringLiteral("ATENÇÃO: O código de Natureza Receita Não Tributada não pertence a "
                           "Situação Tributária de PIS/COFINS informada. Por favor Verifique");
        const QString belongsPf = QStringLiteral(
            "ATENÇÃO: O código de Natureza Receita Não Tributada não pertence a Situação "
            "Tributária de PIS/COFINS(Consumidor Final/Pessoa Física) informada. Por favor "
            "Verifique");
        const QString validity = QStringLiteral("ATENÇÃO: Data de vigência inicial maior que a "
                                                "data de vigência final. Por favor Verifique");
        // With a null time QDateTime takes midnight, so using jan for both ends gives two equal
        // values, the edge that "validity of one day" expects to pass.
        const QDateTime jan(QDate(2024, 1, 1), QTime());
        const QDateTime feb(QDate(2024, 2, 1), QTime());
        // The box depends on what is wrong with the nature: a missing one is a warning, while one
        // of another situation is an error with the page flag set (see page below).
        const auto warn = [](const QString &m, const char *f) {
            return Expected{m, Recusa::Caixa::Aviso, QString::fromLatin1(f)};
        };
        const auto page = [](const QString &m, const char *f) {
            return Expected{m, Recusa::Caixa::Erro, QString::fromLatin1(f), true};
        };

        QTest::newRow("accepted") << good << Expected{};
        // A record with no code at all gets its own message and not the one about the number of
        // digits.
        QTest::newRow("ncm missing") << Record{} << Expected{ncmMissing};
        QTest::newRow("ncm of 7 digits") << with({{"CODIGO_NCM", "1234.56.7"}}) << Expected{ncmBad};
        QTest::newRow("ncm of 9 digits")
            << with({{"CODIGO_NCM", "1234.56.789"}}) << Expected{ncmBad};
        QTest::newRow("ncm of 2 digits") << with({{"CODIGO_NCM", "12"}}) << Expected{};
        // The accepted record has no CEST, so the code is optional; once given it must have 7
        // digits, as 12.345.67 has without its dots.
        QTest::newRow("cest of 7 digits") << with({{"CODIGO_CEST", "12.345.67"}}) << Expected{};
        QTest::newRow("cest of 6 digits")
            << with({{"CODIGO_CEST", "12.345.6"}}) << Expected{cestBad};
        // Situation 7 answers {2, 0}, exempt, which calls for a nature, and the record gives none.
        QTest::newRow("legal exempt without nature")
            << with({{"CODIGO_SITUACAO_PIS_COFINS", 7}})
            << warn(kNaturezaObrigatoria, "CODIGO_NATUREZA_RECEITA");
        // Situation 6 answers {1, 1}: type 1 like a taxed one, but the flag makes the nature
        // necessary. The text is the same as for the other pair of fields, so the field name alone
        // tells the user which one to fill.
        QTest::newRow("natural zero rate without nature")
            << with({{"CODIGO_SITUACAO_PC_FISICA", 6}})
            << warn(kNaturezaObrigatoria, "CODIGO_NATUREZA_RECEITA_FISICA");
        QTest::newRow("natural taxed without nature")
            << with({{"CODIGO_SITUACAO_PC_FISICA", 1}}) << Expected{};
        // The lookup finds nothing for 50, and an unknown type asks for no nature, as the
        // "unknown" row of pisCofins_data also expects.
        QTest::newRow("input situation without nature")
            << with({{"CODIGO_SITUACAO_PIS_COFINS", 50}}) << Expected{};
        // The lookups know nothing of the code "102"; it is the key 10 that leads to situation
        // "7", the record's own.
        QTest::newRow("legal nature of its situation")
            << with({{"CODIGO_SITUACAO_PIS_COFINS", 7},
                     {"CODIGO_NATUREZA_RECEITA", "102"},
                     {"ID_NATUREZA_RECEITA_PIS_COFINS", 10}})
            << Expected{};
        // Key 20 leads to situation "6" while the record says 7, so the nature is refused although
        // it exists.
        QTest::newRow("legal nature of another situation")
            << with({{"CODIGO_SITUACAO_PIS_COFINS", 7},
                     {"CODIGO_NATUREZA_RECEITA", "101"},
                     {"ID_NATUREZA_RECEITA_PIS_COFINS", 20}})
            << page(belongsPj, "CODIGO_NATUREZA_RECEITA");
        // The reverse of the case above, on the other pair of fields: key 10 leads to "7" and the
        // record says 6. It has its own message, belongsPf.
        QTest::newRow("natural nature of another situation")
            << with({{"CODIGO_SITUACAO_PC_FISICA", 6},
                     {"CODIGO_NATUREZA_RECEITA_FISICA", "102"},
                     {"ID_NATUREZA_RECEITA_PC_FISICA", 10}})
            << page(belongsPf, "CODIGO_NATUREZA_RECEITA_FISICA");
        QTest::newRow("natural nature of its situation")
            << with({{"CODIGO_SITUACAO_PC_FISICA", 6},
                     {"CODIGO_NATUREZA_RECEITA_FISICA", "101"},
                     {"ID_NATUREZA_RECEITA_PC_FISICA", 20}})
            << Expected{};
        QTest::newRow("validity ends before it starts")
            << with({{"INICIO_VIGENCIA", feb}, {"FIM_VIGENCIA", jan}}) << Expected{validity};
        QTest::newRow("validity of one day")
            << with({{"INICIO_VIGENCIA", jan}, {"FIM_VIGENCIA", jan}}) << Expected{};
        // A missing end leaves the validity open; it must not be taken as a date before the start.
        QTest::newRow("validity without end") << with({{"INICIO_VIGENCIA", feb}}) << Expected{};
    }
    void record() {
        QFETCH(Record, record);
        QFETCH(Expected, expected);
        compare(RegraClassificacao(consultas()).verifica(of(record)), expected);
    }

    // ---- PIS/COFINS and IPI --------------------------------------------------------

    void pisCofins_data() {
        // QVariant and not int, because the last row passes invalid values, just what the lookup
        // returns for a situation it does not find. The rows wrap their numbers since QTest wants
        // the exact column type.
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QVariant>("zero");
        QTest::addColumn<bool>("nature");
        QTest::addColumn<bool>("rates");
        QTest::newRow("taxed") << QVariant(1) << QVariant(0) << false << true;
        QTest::newRow("taxed at rate zero") << QVariant(1) << QVariant(1) << true << false;
        QTest::newRow("exempt") << QVariant(2) << QVariant(0) << true << false;
        QTest::newRow("other") << QVariant(3) << QVariant(0) << false << true;
        // The two answers are not opposites: with type 3 the flag closes the rates but still asks
        // for no nature.
        QTest::newRow("other, flag") << QVariant(3) << QVariant(1) << false << false;
        // An unknown situation restricts nothing: no nature is asked and the rates stay free.
        QTest::newRow("unknown") << QVariant() << QVariant() << false << true;
    }
    void pisCofins() {
        QFETCH(QVariant, type);
        QFETCH(QVariant, zero);
        QFETCH(bool, nature);
        QFETCH(bool, rates);
        QCOMPARE(RegraPisCofins::exigeNatureza(type, zero), nature);
        QCOMPARE(RegraPisCofins::aliquotasLivres(type, zero), rates);
    }

    void ipiRate_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("zero");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("zeroed");
        QTest::newRow("taxed") << 0 << 0 << true << false;
        QTest::newRow("taxed, flag") << 0 << 1 << false << true;
        QTest::newRow("exempt") << 1 << 0 << false << true;
        QTest::newRow("other") << 2 << 0 << false << true;
        // With nothing picked (-1) the rate is hidden but keeps its value, so "zeroed" is not
        // simply the reverse of "shown".
        QTest::newRow("none picked") << -1 << 0 << false << false;
    }
    void ipiRate() {
        QFETCH(int, item);
        QFETCH(int, zero);
        QFETCH(bool, shown);
        QFETCH(bool, zeroed);
        const RegraIpi::Aliquota a = RegraIpi::aliquota(item, zero);
        QCOMPARE(a.mostra, shown);
        QCOMPARE(a.zera, zeroed);
    }

    // The type a situation fixes, its label, and the flag the form shares
    // with its editor.
    void ipiType() {
        // No value, 0 and 4 fix no type. The empty optional is written out in full because
        // QCOMPARE wants the same type on both sides.
        QCOMPARE(RegraIpi::tipoFixado(QVariant()), std::optional<int>());
        QCOMPARE(RegraIpi::tipoFixado(0), std::optional<int>());
        QCOMPARE(RegraIpi::tipoFixado(4), std::optional<int>());
        // A number held as a double counts too: 1.0 gives type 1.
        QCOMPARE(RegraIpi::tipoFixado(1.0), std::optional<int>(1));
        QCOMPARE(RegraIpi::tipoFixado(3), std::optional<int>(3));
        QCOMPARE(RegraIpi::descricaoTipo(2), QStringLiteral("(2) Isento"));
        QCOMPARE(RegraIpi::descricaoTipo(3), QStringLiteral("(3) Outros"));
        QCOMPARE(RegraIpi::descricaoTipo(QVariant()), QString());
        EstadoIpi estado;
        QCOMPARE(estado.aliquotaZero(), 0);
        estado.setAliquotaZero(1);
        QCOMPARE(estado.aliquotaZero(), 1);
        // The flag was 1 just before, so this shows that an empty value resets it to 0 and is not
        // ignored.
        estado.setAliquotaZero(QVariant());
        QCOMPARE(estado.aliquotaZero(), 0);
    }

    // ---- the child rows ------------------------------------------------------------

    void rows_data() {
        // One table serves four rules: list picks the rule in rows(), and a column its rule does
        // not take is filler. The picked flag reaches the client rule alone, and the IPI rule gets
        // no row.
        QTest::addColumn<QString>("list");
        QTest::addColumn<Record>("row");
        QTest::addColumn<bool>("naturePicked");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<Expected>("expected");
        const QString cfopTwice =
            QStringLiteral("ATENÇÃO: CFOP já Cadastrado. Por favor Verifique");
        // The accented texts arrive as UTF-8 bytes and are decoded as such; the field names are
        // plain ASCII.
        const auto info = [](const char *m, const char *f = "") {
            return Expected{QString::fromUtf8(m), Recusa::Caixa::Informacao,
                            QString::fromLatin1(f)};
        };
        // Situation 6 is the zero-rate one, yet this row passes without a nature: the client rule
        // has no lookups and asks for a nature when the picked flag is set.
        const Record client{{"CODIGO_CLIENTE", 3}, {"CODIGO_SITUACAO_PIS_COFINS", 6}};
        Record clientNature = client;
        clientNature.insert("ID_NATUREZA_RECEITA_PIS_COFINS", 20);

        QTest::newRow("ipi once") << "ipi" << Record{} << false << false << Expected{};
        QTest::newRow("ipi twice") << "ipi" << Record{} << false << true << Expected{cfopTwice};

        QTest::newRow("cfop exempt with nature") << "cfop"
                                                 << Record{{"CODIGO_SITUACAO_PIS_COFINS", 7},
                                                           {"CODIGO_NATUREZA_RECEITA", "102"},
                                                           {"ID_NATUREZA_RECEITA_PIS_COFINS", 10}}
                                                 << false << false << Expected{};
        QTest::newRow("cfop exempt without nature")
            << "cfop" << Record{{"CODIGO_SITUACAO_PIS_COFINS", 7}} << false << false
            << Expected{kNaturezaObrigatoria, Recusa::Caixa::Aviso,
                        QStringLiteral("CODIGO_NATUREZA_RECEITA")};
        // Compared with the same mistake in the record, the text is shorter and the page flag
        // stays off.
        QTest::newRow("cfop nature of another situation")
            << "cfop"
            << Record{{"CODIGO_SITUACAO_PIS_COFINS", 7},
                      {"CODIGO_NATUREZA_RECEITA", "101"},
                      {"ID_NATUREZA_RECEITA_PIS_COFINS", 20}}
            << false << false
            << Expected{QStringLiteral("ATENÇÃO: O código de Natureza Receita Não Tributada não "
                                       "pertence a Situação Tributária informada. Por favor "
                                       "Verifique"),
                        Recusa::Caixa::Erro, QStringLiteral("CODIGO_NATUREZA_RECEITA")};
        // Situation 1 needs no nature, so the rule gets as far as the duplicate check.
        QTest::newRow("cfop taxed twice") << "cfop" << Record{{"CODIGO_SITUACAO_PIS_COFINS", 1}}
                                          << false << true << Expected{cfopTwice};

        QTest::newRow("client accepted") << "client" << client << false << false << Expected{};
        QTest::newRow("client missing")
            << "client" << Record{{"CODIGO_SITUACAO_PIS_COFINS", 6}} << false << false
            << info("ATENÇÃO: É necessário informar o campo Cliente! Por favor verifique.",
                    "CODIGO_CLIENTE");
        // A client code of 0 counts as none given.
        QTest::newRow("client zero")
            << "client" << Record{{"CODIGO_CLIENTE", 0}, {"CODIGO_SITUACAO_PIS_COFINS", 6}} << false
            << false
            << info("ATENÇÃO: É necessário informar o campo Cliente! Por favor verifique.",
                    "CODIGO_CLIENTE");
        QTest::newRow("client without situation")
            << "client" << Record{{"CODIGO_CLIENTE", 3}} << false << false
            << info("ATENÇÃO: É necessário informar o campo Situacao Tributária! Por favor "
                    "verifique.",
                    "CODIGO_SITUACAO_PIS_COFINS");
        QTest::newRow("client nature asked, missing")
            << "client" << client << true << false
            << info("ATENÇÃO: É necessário informar o campo Natureza Receita Não Tributada! "
                    "Por favor verifique.",
                    "CODIGO_NATUREZA_RECEITA");
        // The row holds the key but no CODIGO_NATUREZA_RECEITA, so the key is what satisfies the
        // rule, although the refusal above names the code field.
        QTest::newRow("client nature asked, given")
            << "client" << clientNature << true << false << Expected{};
        QTest::newRow("client twice")
            << "client" << client << false << true
            << info("ATENÇÃO: O Cliente informado já foi cadastrado! Selecione outro cliente ou "
                    "altere o registro existente.",
                    "CODIGO_CLIENTE");

        const QString rateMissing = QStringLiteral(
            "ATENÇÃO: É necessário informar o campo \"% Aliquota\"! Por favor verifique.");
        QTest::newRow("fcp accepted")
            << "fcp" << Record{{"UF", "SP"}, {"ALIQUOTA_FCP", 2}} << false << false << Expected{};
        // A rate of 0 is refused just like a missing one, and the refusal names no field.
        QTest::newRow("fcp rate zero")
            << "fcp" << Record{{"UF", "SP"}, {"ALIQUOTA_FCP", 0}} << false << false
            << Expected{rateMissing, Recusa::Caixa::Informacao};
        QTest::newRow("fcp rate missing") << "fcp" << Record{{"UF", "SP"}} << false << false
                                          << Expected{rateMissing, Recusa::Caixa::Informacao};
        // The row is complete, so only the duplicate can refuse it. The "(19) Cimento" in the text
        // is put together from the two arguments that rows() passes.
        QTest::newRow("fcp state twice")
            << "fcp" << Record{{"UF", "SP"}, {"ALIQUOTA_FCP", 2}} << false << true
            << Expected{QStringLiteral("ATENÇÃO: A UF informada já foi cadastrada para "
                                       "Classificação Fiscal: (19) Cimento."),
                        Recusa::Caixa::Aviso, QStringLiteral("UF")};
    }
    void rows() {
        QFETCH(QString, list);
        QFETCH(Record, row);
        QFETCH(bool, naturePicked);
        QFETCH(bool, twice);
        QFETCH(Expected, expected);
        // Stands in for the search for an equal row and answers what the case says.
        const Duplicado duplicado = [twice] { return twice; };
        Resultado r;
        // Names are compared one by one and the rest falls to the FCP rule, so a mistyped list
        // name in the table would run that rule.
        if (list == QLatin1String("ipi"))
            r = RegraLinhaIpiCfop::verifica(duplicado);
        else if (list == QLatin1String("cfop"))
            r = RegraLinhaPisCofinsCfop(consultas()).verifica(of(row), duplicado);
        else if (list == QLatin1String("client"))
            r = RegraLinhaCliente::verifica(of(row), naturePicked, duplicado);
        else
            r = RegraLinhaFcp::verifica(of(row), QStringLiteral("19"), QStringLiteral("Cimento"),
                                        duplicado);
        compare(r, expected);
    }
};

// The rules need no widgets, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestRegras)
#include "test_regras.moc"
