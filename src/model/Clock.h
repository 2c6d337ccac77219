#pragma once

#include <QDateTime>

#include <functional>

// Every read of the local date and time goes through here, so tests can set the day.
namespace Clock {

QDateTime now();
// An empty function restores the real clock.
void setNowForTesting(std::function<QDateTime()> source);

} // namespace Clock
