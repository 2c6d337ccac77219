#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// An error raised by any step of the program. The application's error handler shows its message
// in an error box; nothing else catches it, so the step that raised it simply stops.
class AppError : public std::exception
{
public:
    explicit AppError(QString message);

    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
