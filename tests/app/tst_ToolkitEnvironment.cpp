#include "app/ToolkitEnvironment.h"

#include <QTest>

// The toolkit settings are in the environment while the application object is made, and the
// programs started afterwards see the environment as the user left it.
class tst_ToolkitEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        qunsetenv("QT_NO_GLIB");
    }

    void setWhileMadeThenTakenOut()
    {
        ToolkitEnvironment environment;
        QCOMPARE(qgetenv("QT_NO_GLIB"), QByteArray("1"));
        environment.restore();
        QVERIFY(!qEnvironmentVariableIsSet("QT_NO_GLIB"));
    }

    void userSettingsAreKept()
    {
        qputenv("QT_NO_GLIB", "0");
        {
            ToolkitEnvironment environment;
            QCOMPARE(qgetenv("QT_NO_GLIB"), QByteArray("0"));
        }
        QCOMPARE(qgetenv("QT_NO_GLIB"), QByteArray("0"));
    }
};

QTEST_APPLESS_MAIN(tst_ToolkitEnvironment)
#include "tst_ToolkitEnvironment.moc"
