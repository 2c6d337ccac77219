#include "app/ToolkitEnvironment.h"

#include <QTest>

// The scale factor is in the environment while the application object is made, and the programs
// started afterwards see the environment as the user left it.
class tst_ToolkitEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void init() { qunsetenv("QT_SCALE_FACTOR"); }
    void cleanup() { qunsetenv("QT_SCALE_FACTOR"); }

    void setWhileMadeThenTakenOut()
    {
        ToolkitEnvironment environment;
        environment.scaleBy(0.75);
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("0.75"));
        environment.restore();
        QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    }

    void userFactorIsScaledThenGivenBack()
    {
        qputenv("QT_SCALE_FACTOR", "2");
        {
            ToolkitEnvironment environment;
            environment.scaleBy(0.75);
            QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
        }
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    }
};

QTEST_APPLESS_MAIN(tst_ToolkitEnvironment)
#include "tst_ToolkitEnvironment.moc"
