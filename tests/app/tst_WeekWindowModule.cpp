// The program's way to the Week window's module, in a test that does not link the window in: a
// missing or broken module is told in the words the error box shows, and never opens anything.

#include "app/WeekSession.h"
#include "app/WeekWindowModule.h"
#include "app/WeekWindowOpener.h"
#include "common/DataFolderBuilder.h"
#include "model/AppError.h"
#include "pages/MainWindow.h"
#include "platform/VivApplication.h"

#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

class TestWeekWindowModule : public QObject
{
    Q_OBJECT

private slots:
    void missingModuleIsTold();
    void brokenModuleIsTold_data();
    void brokenModuleIsTold();
    void openerShowsTheErrorAndNoWindow();

private:
    static QString loadError(const QString &folder);
};

QString TestWeekWindowModule::loadError(const QString &folder)
{
    WeekWindowModule module(folder);
    try {
        module.factory();
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

void TestWeekWindowModule::missingModuleIsTold()
{
    QTemporaryDir dir;
    QCOMPARE(
        loadError(dir.path()),
        QStringLiteral("The Week window cannot be opened: its module %1/week-window.so is missing").arg(dir.path()));
}

void TestWeekWindowModule::brokenModuleIsTold_data()
{
    QTest::addColumn<QByteArray>("content");
    // Empty where the loader's own words follow, which name the file.
    QTest::addColumn<QString>("reason");

    QFile offscreen(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqoffscreen.so");
    QVERIFY(offscreen.open(QIODevice::ReadOnly));
    const QByteArray plugin = offscreen.readAll();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("text") << QByteArray("not a library\n") << QString();
    QTest::newRow("cut short") << plugin.left(4096) << QString();
    // A sound Qt plugin of another kind.
    QTest::newRow("another plugin") << plugin << QStringLiteral("%1 is not its module");
}

void TestWeekWindowModule::brokenModuleIsTold()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QFile file(dir.filePath("week-window.so"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const QString error = loadError(dir.path());
    if (reason.isEmpty()) {
        QVERIFY2(error.startsWith("The Week window cannot be opened: ") && error.contains(file.fileName()),
                 qPrintable(error));
    } else {
        QCOMPARE(error, "The Week window cannot be opened: " + reason.arg(file.fileName()));
    }
}

void TestWeekWindowModule::openerShowsTheErrorAndNoWindow()
{
    QStringList errors;
    VivApplication::instance()->setErrorReporter(
        [&errors](const QString &, const QString &text) { errors.append(text); });
    QTemporaryDir dir;
    DataFolderBuilder().write(dir.path());
    WeekSession session(dir.path());
    MainWindow form(session.book());
    // Beside this test lies no module, as beside a program installed without it.
    WeekWindowOpener opener(form, &session);
    opener.open();
    QCOMPARE(errors,
             QStringList{QStringLiteral("The Week window cannot be opened: its module %1/week-window.so is missing.")
                             .arg(QCoreApplication::applicationDirPath())});
    QVERIFY(!opener.window());
    VivApplication::instance()->setErrorReporter({});
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestWeekWindowModule test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WeekWindowModule.moc"
