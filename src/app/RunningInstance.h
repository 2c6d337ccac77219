#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// The program that holds a data folder answers later starts on the same folder: each of them
// rings it instead of running, and it brings its window to the front. It listens on a Unix socket
// in the abstract namespace named after the user and the folder's identity, so no file is made,
// the kernel drops the name with the process however it ends, and a start can never reach a
// process that is not a Vivelta holding that folder.
class RunningInstance : public QObject
{
    Q_OBJECT

public:
    explicit RunningInstance(QObject *parent = nullptr);
    ~RunningInstance() override;

    // The name under which this user's program holding the folder listens; empty without a folder.
    static QByteArray nameFor(const QByteArray &folderIdentity);

    // Starts answering rings under the name; false when it cannot be had, and problem() then says
    // why when there was a name to have.
    bool listen(const QByteArray &name);
    // Why listen() failed, naming the process that holds the name when another one does: the name
    // carries no permissions, so any user's program can take it first.
    QString problem() const { return m_problem; }
    // What a ring asks of the program that holds the folder.
    enum class Request : char {
        Raise = 'r', // its window to the front
        Week = 'w',  // its Week window open and in front
    };
    // Asks the program listening under the name to come to the front, or to open its Week window;
    // true once it has said it will, false when none listens or none answers within the time given.
    static bool ring(const QByteArray &name, int timeoutMs, Request request = Request::Raise);

signals:
    void raiseRequested();
    void weekRequested();

private:
    void answer();
    static QString takenBy(const QByteArray &name);

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QString m_problem;
};
