#include "platform/VivApplication.h"

#include "AccessibleWidget.h"
#include "ButtonAccessible.h"
#include "ErrorHandler.h"
#include "HintStyle.h"
#include "LabelAccessible.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace {

// The icon the package installs, for title bars and task bar buttons: up to 128 pixels, as large
// as a task switcher shows a window; menus and launchers take the installed theme's larger sizes.
QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        // Read as the PNG files they are: left to find the format, the reader loads every image
        // format plugin installed to ask whether it knows the file.
        QImageReader reader(QStringLiteral(":/icons/vivelta-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace

VivApplication::VivApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_title(defaultTitle(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()))
    , m_style(new HintStyle)
{
    setStyle(m_style);
    setWindowIcon(programIcon());
    // Every widget of the program tells its place in the screen's pixels, the plain ones included.
    AccessibleWidget::install();
    LabelAccessible::install();
    ButtonAccessible::install();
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
    while (!m_pending.isEmpty()) {
        const Report report = m_pending.takeFirst();
        if (m_quitRequested)
            tellOnStandardError(report.text);
        else
            showErrorBox(report.title, report.text);
    }
}

// No box opens once the program is asked to end, yet a save that fails on the way out must still
// be told: it goes to stderr, and the exit status says so.
void VivApplication::tellOnStandardError(const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_title.isEmpty() ? QStringLiteral("Vivelta") : m_title), qPrintable(text));
    std::fflush(stderr);
    m_unshown.append(text);
}

void VivApplication::showErrorBox(const QString &title, const QString &text)
{
    if (m_quitRequested)
        return;
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    // The text may come from the data folder (the note the last run left), which anyone with
    // access to the folder can write: it is shown as it stands, never as markup or links.
    box.setTextFormat(Qt::PlainText);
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
