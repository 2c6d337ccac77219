#include "model/AppError.h"
#include "model/NumberText.h"

#include <QTest>

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void writesPlainDecimal_data();
    void writesPlainDecimal();
    void readsAcceptedForms_data();
    void readsAcceptedForms();
    void rejectsOtherText_data();
    void rejectsOtherText();
    void byteOrderMarkIsNamed();
};

void TestNumberText::writesPlainDecimal_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("positive") << 1230 << "1230";
    QTest::newRow("negative") << -40 << "-40";
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << "2147483647";
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << "-2147483648";
}

void TestNumberText::writesPlainDecimal()
{
    QFETCH(qint32, value);
    QFETCH(QString, text);
    QCOMPARE(NumberText::write(value), text);
    QCOMPARE(textToNumber(text), value);
}

void TestNumberText::readsAcceptedForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");
    QTest::newRow("plain") << "150" << 150;
    QTest::newRow("leading spaces") << "   150" << 150;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("minus") << "-7" << -7;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("dollar hex") << "$96" << 150;
    QTest::newRow("x hex") << "x96" << 150;
    QTest::newRow("X hex") << "X96" << 150;
    QTest::newRow("0x hex") << "0x96" << 150;
    QTest::newRow("0X hex mixed case") << "0XaB" << 171;
    QTest::newRow("spaces before hex") << "  $10" << 16;
    QTest::newRow("eight F digits") << "$FFFFFFFF" << -1;
    QTest::newRow("top bit") << "$80000000" << std::numeric_limits<qint32>::min();
    QTest::newRow("decimal upper bound") << "2147483647" << std::numeric_limits<qint32>::max();
    QTest::newRow("decimal lower bound") << "-2147483648" << std::numeric_limits<qint32>::min();
    QTest::newRow("many leading zeros") << "0000000000000000000042" << 42;
}

void TestNumberText::readsAcceptedForms()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);
    QCOMPARE(textToNumber(text), value);
}

void TestNumberText::rejectsOtherText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << "   ";
    QTest::newRow("trailing space") << "150 ";
    QTest::newRow("tab before") << "\t150";
    QTest::newRow("sign only") << "-";
    QTest::newRow("double sign") << "--1";
    QTest::newRow("space after sign") << "- 1";
    QTest::newRow("signed hex") << "-$10";
    QTest::newRow("plus hex") << "+0x10";
    QTest::newRow("prefix only") << "$";
    QTest::newRow("0x only") << "0x";
    QTest::newRow("nine hex digits") << "$0FFFFFFFF";
    QTest::newRow("bad hex digit") << "$1G";
    QTest::newRow("above range") << "2147483648";
    QTest::newRow("below range") << "-2147483649";
    QTest::newRow("huge") << "99999999999999999999999";
    QTest::newRow("decimal point") << "1.5";
    QTest::newRow("letters after") << "12abc";
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662");
    QTest::newRow("fullwidth digit") << QStringLiteral("\uFF11");
    QTest::newRow("placeholder inside") << "%1";
}

void TestNumberText::rejectsOtherText()
{
    QFETCH(QString, text);
    QVERIFY(!NumberText::tryRead(text).has_value());
    try {
        textToNumber(text);
        QFAIL("no error raised");
    } catch (const AppError &e) {
        // The text stands between the quotes exactly as it was read, spaces included.
        QCOMPARE(e.message(), QLatin1Char('\'') + text + QLatin1String("' is not a valid integer value"));
    }
}

void TestNumberText::byteOrderMarkIsNamed()
{
    // Shown as it is, the mark is invisible and the message would read "'101' is not ...".
    QVERIFY(!NumberText::tryRead(QStringLiteral("\uFEFF101")).has_value());
    try {
        textToNumber(QStringLiteral("\uFEFF101"));
        QFAIL("no error raised");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("'[byte-order mark]101' is not a valid integer value"));
    }
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
