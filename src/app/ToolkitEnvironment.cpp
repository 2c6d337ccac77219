#include "ToolkitEnvironment.h"

#include <QString>
#include <QtGlobal>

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

void ToolkitEnvironment::set(const char *name, const QByteArray &value)
{
    std::optional<QByteArray> userValue;
    if (qEnvironmentVariableIsSet(name))
        userValue = qgetenv(name);
    m_setHere.push_back({name, userValue});
    qputenv(name, value);
}
