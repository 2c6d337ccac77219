#include "Clock.h"

namespace {

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> current;
    return current;
}

} // namespace

namespace Clock {

QDateTime now()
{
    const auto &read = source();
    return read ? read() : QDateTime::currentDateTime();
}

void setNowForTesting(std::function<QDateTime()> source)
{
    ::source() = std::move(source);
}

} // namespace Clock
