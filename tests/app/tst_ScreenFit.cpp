#include "app/ScreenFit.h"
#include "app/ToolkitEnvironment.h"
#include "platform/VivApplication.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

// On a screen too small for the window at the desktop's scale, the application is made at the
// scale at which the window's frame (1185 x 692 outside) fits the available area.
class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void factor_data();
    void factor();
    void applicationIsMadeAtTheFittingScale_data();
    void applicationIsMadeAtTheFittingScale();
    void userScaleIsKeptAndComesBack();

private:
    // Makes the application on one offscreen screen of the given size (its available area) and
    // dots per inch, given to the toolkit as a command-line argument as a user could.
    std::unique_ptr<VivApplication> makeOn(QSize size, int dpi, ToolkitEnvironment &environment);

    QTemporaryDir m_dir;
    int m_argc = 0;
    std::vector<QByteArray> m_args;
    std::vector<char *> m_argv;
};

void TestScreenFit::init()
{
    qunsetenv("QT_SCALE_FACTOR");
}

void TestScreenFit::factor_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("desktopScale");
    QTest::addColumn<double>("factor");
    QTest::newRow("1920 x 1080, 30-pixel panel") << QSize(1920, 1050) << 1.0 << 1.0;
    QTest::newRow("exactly the frame") << QSize(1185, 692) << 1.0 << 1.0;
    QTest::newRow("3840 x 2160 at 200 %, panel") << QSize(1920, 1065) << 2.0 << 1.0;
    QTest::newRow("1366 x 768 at 125 %, panel") << QSize(1093, 590) << 1.25 << 0.85;
    QTest::newRow("1920 x 1080 at 200 %, panel") << QSize(960, 525) << 2.0 << 0.75;
    QTest::newRow("1920 x 1080 at 150 %, panel") << QSize(1280, 700) << 1.5 << 1.0;
    QTest::newRow("1600 x 900 at 150 %, panel") << QSize(1067, 580) << 1.5 << 0.83;
    QTest::newRow("one pixel too narrow at 200 %") << QSize(1184, 692) << 2.0 << 0.99;
    // Below the floor the window keeps that scale and its pages scroll.
    QTest::newRow("1366 x 768 at 200 %, panel") << QSize(683, 369) << 2.0 << 0.7;
    QTest::newRow("no area") << QSize(0, 0) << 2.0 << 0.7;
    // Never below the screen's own pixels.
    QTest::newRow("1366 x 768 at 110 %, panel") << QSize(1242, 671) << 1.1 << 0.96;
    QTest::newRow("1280 x 720 at 125 %, panel") << QSize(1024, 552) << 1.25 << 0.8;
    QTest::newRow("1280 x 720, panel") << QSize(1280, 690) << 1.0 << 1.0;
    QTest::newRow("1024 x 768, panel") << QSize(1024, 738) << 1.0 << 1.0;
}

void TestScreenFit::factor()
{
    QFETCH(QSize, available);
    QFETCH(double, desktopScale);
    QFETCH(double, factor);
    QCOMPARE(ScreenFit::factor(available, QSize(1185, 692), desktopScale), factor);
}

void TestScreenFit::applicationIsMadeAtTheFittingScale_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("pixelRatio");
    QTest::addColumn<bool>("fits");
    QTest::newRow("fits: nothing changes") << QSize(1920, 1050) << 96 << 1.0 << true;
    QTest::newRow("fits at 200 %") << QSize(3840, 2130) << 192 << 2.0 << true;
    QTest::newRow("1366 x 768 at 125 %: 1.25 x 0.85") << QSize(1366, 738) << 120 << 1.0625 << true;
    QTest::newRow("1920 x 1080 at 200 %: 2 x 0.75") << QSize(1920, 1050) << 192 << 1.5 << true;
    QTest::newRow("1366 x 768 at 200 %: 2 x 0.7") << QSize(1366, 738) << 192 << 1.4 << false;
    QTest::newRow("1024 x 768 at 100 %: the screen's pixels") << QSize(1024, 738) << 96 << 1.0 << false;
}

void TestScreenFit::applicationIsMadeAtTheFittingScale()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(double, pixelRatio);
    QFETCH(bool, fits);
    ToolkitEnvironment environment;
    const auto app = makeOn(screen, dpi, environment);
    environment.restore();
    // The screen given by the argument, so the second application object was given it too.
    const QScreen *shown = QGuiApplication::primaryScreen();
    QCOMPARE(shown->name(), QStringLiteral("small"));
    QVERIFY(qFuzzyCompare(shown->devicePixelRatio(), pixelRatio));
    const QSize available = shown->availableGeometry().size();
    QCOMPARE(available.width() >= 1185 && available.height() >= 692, fits);
    // Programs started later see no factor of ours.
    QVERIFY(!qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
}

// A factor the user chose is the scale the window is shrunk from, and theirs again afterwards.
void TestScreenFit::userScaleIsKeptAndComesBack()
{
    qputenv("QT_SCALE_FACTOR", "2");
    ToolkitEnvironment environment;
    const auto app = makeOn(QSize(1920, 1200), 96, environment);
    // 960 x 600 at the user's factor: shrunk by 0.81.
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.62"));
    QVERIFY(qFuzzyCompare(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.62));
    environment.restore();
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
}

std::unique_ptr<VivApplication> TestScreenFit::makeOn(QSize size, int dpi, ToolkitEnvironment &environment)
{
    const QString config = m_dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    file.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": %3, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(dpi)
                   .toUtf8());
    file.close();
    m_args = {"tst_ScreenFit", "-platform", "offscreen:configfile=" + config.toLocal8Bit()};
    m_argv.clear();
    for (QByteArray &arg : m_args)
        m_argv.push_back(arg.data());
    m_argv.push_back(nullptr);
    m_argc = int(m_args.size());
    return ScreenFit::makeApplication(m_argc, m_argv.data(), environment);
}

QTEST_APPLESS_MAIN(TestScreenFit)
#include "tst_ScreenFit.moc"
