#pragma once

#include "storage/Fd.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

// The program that holds a data folder answers later starts on the same folder: each of them
// calls it instead of running, and it brings its window to the front. It listens on a Unix socket
// named after the user and the folder's identity, in a folder that only the user may enter:
// $XDG_RUNTIME_DIR when it is the user's alone, as the base directory rules have it, or else
// "vivelta-UID" in the temporary folder, made for the user alone. Another user can neither take
// the name first nor reach it, so no flood of his can keep a second start from getting through;
// each side still checks that the other is a program of the same user, as root may enter any
// folder. A killed holder leaves its socket behind, which the next holder of the folder replaces.
//
// A call is one request and one answer on a connection of its own. The caller sends one line: the
// request's word, then for a request that has any, a space and its arguments, ended by "\n", in at
// most RequestLimit bytes. The holder answers with the line "ok" or, for a word it does not know,
// "unknown", then for a request that has one the request's answer, and closes the connection. A
// request that gets an answer (the week, say) is added as a word here, with its answer made in
// answerTo(), and the caller reads that answer from call().
class RunningInstance : public QObject
{
    Q_OBJECT

public:
    // The longest request line, its "\n" included, and the longest answer a caller reads.
    static constexpr qsizetype RequestLimit = 256;
    static constexpr qsizetype AnswerLimit = 1024 * 1024;

    explicit RunningInstance(QObject *parent = nullptr);
    ~RunningInstance() override;

    // The name under which this user's program holding the folder listens; empty without a folder.
    static QByteArray nameFor(const QByteArray &folderIdentity);

    // Starts answering calls under the name; false when it cannot be had, and problem() then says
    // why when there was a name to have.
    bool listen(const QByteArray &name);
    // Why listen() failed: no folder for the socket that only the user may enter, or the name held
    // by another program of the user's, which is then named.
    QString problem() const { return m_problem; }

    // What a call asks of the program that holds the folder, and the word it is sent as.
    enum class Request {
        Raise,     // "raise": its window to the front
        Week,      // "week": its Week window open and in front
        WeekState, // "week-state": the week as it stands, marks not yet saved included (WeekState)
    };
    // What this program answers to a request that has an answer; until it is set, the answer is
    // empty, which tells the caller that there is none yet.
    void setAnswer(Request request, std::function<QByteArray()> answer);
    // Calls the program listening under the name; its answer after the "ok" line (empty for a
    // request without one), or nothing when none listens or none answers within the time given.
    static std::optional<QByteArray> call(const QByteArray &name, int timeoutMs, Request request);
    // Asks the program listening under the name to come to the front, or to open its Week window;
    // true once it has said it will.
    static bool ring(const QByteArray &name, int timeoutMs, Request request = Request::Raise);

signals:
    void raiseRequested();
    void weekRequested();

private:
    void answer();
    // The answer's lines after "ok": none for a raise or the Week window.
    QByteArray answerTo(Request request) const;

    Fd m_folder;        // where the socket is
    QByteArray m_entry; // the socket's name there
    dev_t m_device = 0; // the socket's file, so that only this one is removed at the end
    ino_t m_inode = 0;
    Fd m_socket;
    QSocketNotifier *m_notifier = nullptr;
    QString m_problem;
    std::map<Request, std::function<QByteArray()>> m_answers;
};
