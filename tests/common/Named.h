#pragma once

#include <QObject>
#include <QtGlobal>

// The object the window gives this name, as the program builds it; a missing one ends the test run.
template<typename T>
T *named(const QObject *root, const char *name)
{
    T *found = root->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}
