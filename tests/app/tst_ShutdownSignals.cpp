#include "app/ShutdownSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <csignal>

class TestShutdownSignals : public QObject
{
    Q_OBJECT

private slots:
    void terminationSignalsBecomeShutdownRequests_data();
    void terminationSignalsBecomeShutdownRequests();
};

void TestShutdownSignals::terminationSignalsBecomeShutdownRequests_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestShutdownSignals::terminationSignalsBecomeShutdownRequests()
{
    QFETCH(int, signalNumber);
    ShutdownSignals handler;
    QSignalSpy requested(&handler, &ShutdownSignals::shutdownRequested);
    ::raise(signalNumber);
    QTRY_COMPARE(requested.size(), 1);
}

QTEST_GUILESS_MAIN(TestShutdownSignals)
#include "tst_ShutdownSignals.moc"
