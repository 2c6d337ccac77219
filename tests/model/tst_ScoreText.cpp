#include "model/ScoreText.h"

#include <QTest>

#include <limits>

class tst_ScoreText : public QObject
{
    Q_OBJECT

private slots:
    void padsToSixDigits_data();
    void padsToSixDigits();
};

void tst_ScoreText::padsToSixDigits_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0 << "000000";
    QTest::newRow("week of 90") << 90 << "000090";
    QTest::newRow("negative pads after the sign") << -60 << "-000060";
    QTest::newRow("small negative") << -10 << "-000010";
    QTest::newRow("six digits") << 999999 << "999999";
    QTest::newRow("seven digits in full") << 1000000 << "1000000";
    QTest::newRow("negative seven digits") << -1000000 << "-1000000";
    QTest::newRow("negative six digits") << -999999 << "-999999";
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << "2147483647";
    // Its magnitude does not fit in 32 bits, so a naive negation would overflow.
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << "-2147483648";
}

void tst_ScoreText::padsToSixDigits()
{
    QFETCH(qint32, value);
    QFETCH(QString, text);
    QCOMPARE(scoreText(value), text);
    QCOMPARE(scoreText(value), QString::asprintf("%.6d", value));
}

QTEST_GUILESS_MAIN(tst_ScoreText)
#include "tst_ScoreText.moc"
