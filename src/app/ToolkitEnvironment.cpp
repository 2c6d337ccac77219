#include "ToolkitEnvironment.h"

#include <QtGlobal>

ToolkitEnvironment::ToolkitEnvironment()
{
    // The help text moves up a pixel every step and only the row coming in is drawn. Through
    // shared memory the toolkit must wait for the display server to finish reading that row before
    // it draws the next one there, a round trip every step; sent through the connection, a row is
    // a few kilobytes and nothing waits. Whole-window paints, at a page change, cost a little more.
    setUnlessSet("QT_XCB_NO_MITSHM", "1");
    // Nothing in the program runs on GLib's main loop; the toolkit's own loop wakes with less work.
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
