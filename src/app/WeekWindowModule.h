#pragma once

#include <QString>

class WeekWindowFactory;

// The Week window's code, loaded the first time the window opens so that none of it is bound at
// start: the plugin linked into the program where there is one (the tests), else the module that
// lies beside the program, in a build as once installed.
class WeekWindowModule
{
public:
    // The module in the given folder; by default, the program's own.
    explicit WeekWindowModule(const QString &folder = QString());

    // Loads the module at the first call. A missing or broken module raises an AppError that says
    // the window cannot be opened, and why.
    const WeekWindowFactory &factory();

private:
    QString path() const;

    QString m_folder;
    const WeekWindowFactory *m_factory = nullptr;
};
