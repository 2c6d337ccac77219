#include "platform/VivApplication.h"

#include "ErrorHandler.h"
#include "HintStyle.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

VivApplication::VivApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_title(defaultTitle(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()))
    , m_style(new HintStyle)
{
    setStyle(m_style);
    ErrorHandler::setSink([this](const QString &message) { handleError(message); });
}

VivApplication::~VivApplication()
{
    ErrorHandler::setSink({});
}

VivApplication *VivApplication::instance()
{
    return qobject_cast<VivApplication *>(QCoreApplication::instance());
}

QString VivApplication::defaultTitle(const QString &programPath)
{
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString VivApplication::errorText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void VivApplication::setHintPause(int milliseconds)
{
    m_style->setHintPause(milliseconds);
}

int VivApplication::hintPause() const
{
    return m_style->hintPause();
}

bool VivApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ErrorHandler::reportCurrentException();
        return false;
    }
}

void VivApplication::handleError(const QString &message)
{
    const Report report{m_title, errorText(message)};
    if (m_reporter) {
        m_reporter(report.title, report.text);
        return;
    }
    m_pending.append(report);
    if (!m_showQueued) {
        m_showQueued = true;
        QTimer::singleShot(0, this, &VivApplication::showPendingErrors);
    }
}

void VivApplication::showPendingErrors()
{
    m_showQueued = false;
    while (!m_pending.isEmpty() && !m_quitRequested) {
        const Report report = m_pending.takeFirst();
        showErrorBox(report.title, report.text);
    }
}

void VivApplication::showErrorBox(const QString &title, const QString &text)
{
    if (m_quitRequested)
        return;
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    m_openBox = &box;
    box.exec();
    m_openBox = nullptr;
}

void VivApplication::requestQuit()
{
    m_quitRequested = true;
    if (m_openBox)
        m_openBox->done(QMessageBox::Ok);
}
