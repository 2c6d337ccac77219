#pragma once

#include <QString>
#include <functional>

// The way every handler reaches the application's default error handler. A handler is run through
// guard(): an error it raises ends that handler, is reported, and never unwinds through Qt's own
// frames, which are not built to pass exceptions on.
namespace ErrorHandler {

using Sink = std::function<void(const QString &message)>;

// The application installs its reporter here; without one, reports go to the debug output.
void setSink(Sink sink);
void report(const QString &message);
// Reports the exception being handled; call it only inside a catch block.
void reportCurrentException();

template<typename Handler>
bool guard(Handler &&handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

// A slot that runs the handler through guard(), whatever the signal passes.
template<typename Handler>
auto guarded(Handler handler)
{
    return [handler](auto &&...) { guard(handler); };
}

} // namespace ErrorHandler
