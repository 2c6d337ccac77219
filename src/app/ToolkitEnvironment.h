#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

// The scale factor that the toolkit reads from the environment once, while the application object
// is made, chosen here for this program on top of the user's own. restore() takes it out again, so
// that the programs this one starts (the browser the link opens) see the environment as it was.
class ToolkitEnvironment
{
public:
    ToolkitEnvironment() = default;
    ~ToolkitEnvironment() { restore(); }
    ToolkitEnvironment(const ToolkitEnvironment &) = delete;
    ToolkitEnvironment &operator=(const ToolkitEnvironment &) = delete;

    // Everything the toolkit draws is scaled by this factor on top of the desktop's scale and of
    // any factor the user set.
    void scaleBy(double factor);

    void restore();

private:
    struct Setting
    {
        QByteArray name;
        std::optional<QByteArray> userValue;
    };

    void set(const char *name, const QByteArray &value);

    std::vector<Setting> m_setHere;
};
