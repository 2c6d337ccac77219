#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

// Each design font either is the family itself or one of its stand-ins, and the face the font
// machinery then loads is that family: a stand-in that is chosen but not loaded, or a missing family
// left to the system's default face, shows as a different family here.
class tst_Fonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fonts::registerFonts(); }

    void designFontLoadsItsFamilyOrAStandIn_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QStringList>("acceptable");
        QTest::newRow("Arial Black") << Fonts::arialBlack(16)
                                     << QStringList{"Arial Black", "Lato Black", "DejaVu Sans"};
        QTest::newRow("Tahoma") << Fonts::tahoma(53, true) << QStringList{"Tahoma", "DejaVu Sans"};
        QTest::newRow("Courier New") << Fonts::courierNew(32)
                                     << QStringList{"Courier New", "Liberation Mono", "DejaVu Sans Mono"};
        QTest::newRow("Arial") << Fonts::arial(10, false)
                               << QStringList{"Arial", "Liberation Sans", "DejaVu Sans"};
    }

    void designFontLoadsItsFamilyOrAStandIn()
    {
        QFETCH(QFont, font);
        QFETCH(QStringList, acceptable);
        QVERIFY2(acceptable.contains(font.family()), qPrintable(font.family()));
        QCOMPARE(QFontInfo(font).family(), font.family());
    }

    // The install script brings Wine's fonts, Lato, Liberation and DejaVu: on such a machine the
    // nearest equivalent is chosen, not a later one.
    void nearestStandInIsChosen()
    {
        if (!QFontDatabase::families().contains(QStringLiteral("Lato Black")))
            QSKIP("Lato Black is not installed");
        if (QFontDatabase::families().contains(QStringLiteral("Arial Black")))
            QSKIP("Arial Black itself is installed");
        QCOMPARE(Fonts::arialBlack(16).family(), QStringLiteral("Lato Black"));
    }

    void marlettFoundIsMarlettDrawn()
    {
        if (!Fonts::hasMarlett())
            QSKIP("Marlett is not installed");
        QCOMPARE(QFontInfo(Fonts::marlett(10)).family(), QStringLiteral("Marlett"));
    }
};

QTEST_MAIN(tst_Fonts)
#include "tst_Fonts.moc"
