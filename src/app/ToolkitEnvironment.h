#pragma once

#include <QByteArray>
#include <vector>

// Settings that the toolkit reads from the environment once, while the application object is
// made, chosen here for this program. Each is set only where the user has not set it, and taken
// out again by restore(), so that the programs this one starts (the browser the link opens) see
// the environment as it was.
class ToolkitEnvironment
{
public:
    ToolkitEnvironment();
    ~ToolkitEnvironment() { restore(); }
    ToolkitEnvironment(const ToolkitEnvironment &) = delete;
    ToolkitEnvironment &operator=(const ToolkitEnvironment &) = delete;

    void restore();

private:
    void setUnlessSet(const char *name, const char *value);

    std::vector<QByteArray> m_setHere;
};
