#include "ToolkitEnvironment.h"

#include <QString>
#include <QtGlobal>

ToolkitEnvironment::ToolkitEnvironment()
{
    // Nothing in the program runs on GLib's main loop, and the toolkit's own loop does less at
    // each wake-up: a help text moving a pixel every 10 ms costs about a tenth less.
    setUnlessSet("QT_NO_GLIB", "1");
}

void ToolkitEnvironment::scaleBy(double factor)
{
    bool userSet = false;
    const double userFactor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&userSet);
    set("QT_SCALE_FACTOR", QByteArray::number((userSet && userFactor > 0 ? userFactor : 1.0) * factor));
}

void ToolkitEnvironment::restore()
{
    // Last set first, so a name set twice gets the user's value back.
    for (auto it = m_setHere.rbegin(); it != m_setHere.rend(); ++it) {
        if (it->userValue)
            qputenv(it->name.constData(), *it->userValue);
        else
            qunsetenv(it->name.constData());
    }
    m_setHere.clear();
}

void ToolkitEnvironment::setUnlessSet(const char *name, const char *value)
{
    if (qEnvironmentVariableIsSet(name))
        return;
    set(name, value);
}

void ToolkitEnvironment::set(const char *name, const QByteArray &value)
{
    std::optional<QByteArray> userValue;
    if (qEnvironmentVariableIsSet(name))
        userValue = qgetenv(name);
    m_setHere.push_back({name, userValue});
    qputenv(name, value);
}
