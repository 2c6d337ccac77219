#include "ToolkitEnvironment.h"

#include <QtGlobal>

ToolkitEnvironment::ToolkitEnvironment()
{
    // Nothing in the program runs on GLib's main loop, and the toolkit's own loop does less at
    // each wake-up: a help text moving a pixel every 10 ms costs about a tenth less.
    setUnlessSet("QT_NO_GLIB", "1");
}

void ToolkitEnvironment::restore()
{
    for (const QByteArray &name : m_setHere)
        qunsetenv(name.constData());
    m_setHere.clear();
}

void ToolkitEnvironment::setUnlessSet(const char *name, const char *value)
{
    if (qEnvironmentVariableIsSet(name))
        return;
    qputenv(name, value);
    m_setHere.emplace_back(name);
}
