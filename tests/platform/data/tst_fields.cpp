// Text forms and display masks of fields, and the parameter scanner: no
// database needed.
#include <data/Field.h>
#include <data/Param.h>

#include <QtTest>

// Each test slot is paired with a _data slot and runs once per row of its table. All of them call
// plain functions of the data library, so the rows are independent and a new case is just a new
// row.
class TestFields : public QObject {
    Q_OBJECT
private slots:
    void masks_data();
    void masks();
    void numberTexts_data();
    void numberTexts();
    void parsing_data();
    void parsing();
    void parameterScan_data();
    void parameterScan();
};

void TestFields::masks_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two decimals") << "##0.00" << 1234.5 << "1234,50";
    // A tie moves away from zero: 2.345 becomes 2,35, where rounding to the even digit would give
    // 2,34.
    QTest::newRow("rounds half up") << "##0.00" << 2.345 << "2,35";
    QTest::newRow("zero") << "##0.00" << 0.0 << "0,00";
    QTest::newRow("three decimals") << "#####0.000" << 0.5 << "0,500";
    QTest::newRow("four decimals") << "##0.0000" << 18.0 << "18,0000";
    QTest::newRow("negative") << "##0.00" << -2.5 << "-2,50";
    // -0.001 rounds to zero at two decimals, and the sign has to go with the lost digits: 0,00 and
    // not -0,00.
    QTest::newRow("negative rounding to zero") << "##0.00" << -0.001 << "0,00";
    // In the mask the comma groups and the dot marks the decimals; the output has them the other
    // way round. The third decimal is rounded off, .891 to ,89.
    QTest::newRow("grouping") << "#,##0.00" << 1234567.891 << "1.234.567,89";
    // A # after the dot shows a digit only if there is one, so 3.1 gives 3,1 and not 3,10.
    QTest::newRow("optional decimals") << "0.##" << 3.1 << "3,1";
    QTest::newRow("literal suffix") << "##0.00 %" << 7.0 << "7,00 %";
}

void TestFields::masks() {
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(data::formatNumber(value, mask), shown);
}

void TestFields::numberTexts_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << QVariant(qlonglong(42)) << "42";
    QTest::newRow("integral double") << QVariant(18.0) << "18";
    QTest::newRow("fraction") << QVariant(1234.5) << "1234,5";
    // The usual short form of this number would be 1e-05; the text must spell out the zeros.
    QTest::newRow("no exponent") << QVariant(0.00001) << "0,00001";
    // The sum is not exactly 0.3 in binary, and these 17 digits are the fewest that read back as
    // the same double.
    QTest::newRow("shortest") << QVariant(0.1 + 0.2) << "0,30000000000000004";
}

void TestFields::numberTexts() {
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(data::numberText(value), text);
}

void TestFields::parsing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "1234,5" << true << 1234.5;
    QTest::newRow("grouped comma") << "1.234,5" << true << 1234.5;
    // A lone dot is taken as the decimal mark, whereas in the next row repeated dots without a
    // comma are taken as grouping.
    QTest::newRow("dot") << "1234.5" << true << 1234.5;
    QTest::newRow("grouped only") << "1.234.567" << true << 1234567.0;
    QTest::newRow("blanks and sign") << " -3 " << true << -3.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
}

void TestFields::parsing() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double d = 0;
    QCOMPARE(data::parseNumber(text, d), ok);
    // The value is compared only after a successful parse; in the failing rows the last column is
    // just a filler.
    if (ok)
        QCOMPARE(d, value);
}

void TestFields::parameterScan_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    // Names match without regard to case, so :ID is the second use of :Id and three marks give two
    // names.
    QTest::newRow("repeated, first spelling kept")
        << "select * from t where a = :Id and b = :NOME or c = :ID" << QStringList{"Id", "NOME"};
    // The line comment ends at the newline, which is why :w after it counts while :z before it
    // does not.
    QTest::newRow("quotes and comments skipped")
        << "select ':x', \"A:B\" /* :y */ from t -- :z\nwhere d = :w" << QStringList{"w"};
    QTest::newRow("assignment and casts skipped")
        << "begin v := :a; x := y::int; end;" << QStringList{"a"};
    QTest::newRow("numbered") << "select * from t where k = :1" << QStringList{"1"};
    // The OLD_ prefix is part of the name here: A and OLD_A are two separate parameters.
    QTest::newRow("old values") << "update t set a = :A where a = :OLD_A"
                                << QStringList{"A", "OLD_A"};
}

void TestFields::parameterScan() {
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    // The lists are compared in order, so names must come out in the order of their first
    // appearance.
    QCOMPARE(data::parameterNames(sql), names);
}

QTEST_GUILESS_MAIN(TestFields)
#include "tst_fields.moc"
