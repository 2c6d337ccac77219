#pragma once

#include <QByteArray>

#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs job in a child process, so that what it changes of its process (its user, its limits)
// stays there; returns what the job returned, or why it could not run to its end.
inline QByteArray outputOfChild(const std::function<QByteArray()> &job)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const QByteArray said = job();
        for (qsizetype done = 0; done < said.size();) {
            const ssize_t n = ::write(pipe[1], said.constData() + done, size_t(said.size() - done));
            if (n <= 0)
                ::_exit(4);
            done += n;
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "the child failed: " + QByteArray::number(status);
}

// The same as an ordinary user (uid and gid 65534, no other groups), for whom permission bits count
// as they do for the user, where the tests run as root.
inline QByteArray asOrdinaryUser(const std::function<QByteArray()> &job)
{
    return outputOfChild([&job] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        return job();
    });
}
