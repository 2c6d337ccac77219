#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT (logging off, shutting down, Ctrl+C) into a Qt signal delivered
// through the event loop, so the window closes by its ordinary path and the data files are saved.
// The signal handler only writes a byte to a pipe, the one thing that is safe to do there.
class ShutdownSignals : public QObject
{
    Q_OBJECT

public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

signals:
    void shutdownRequested();

private:
    static void onSignal(int signalNumber);
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
