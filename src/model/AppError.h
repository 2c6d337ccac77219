#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// An error raised by any step of the program. The application's error handler shows its message
// in an error box; nothing else catches it, so the step that raised it simply stops. The detail
// says the same for a reader who needs more than the box's words: which file, and the system's
// reason.
class AppError : public std::exception
{
public:
    explicit AppError(QString message, QString detail = QString());

    QString message() const { return m_message; }
    // The message when nothing more is known.
    QString detail() const { return m_detail.isEmpty() ? m_message : m_detail; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_detail;
    QByteArray m_utf8;
};
