#include "ErrorHandler.h"

#include "model/AppError.h"

#include <QDebug>
#include <exception>

namespace ErrorHandler {

namespace {
Sink &sink()
{
    static Sink s;
    return s;
}
} // namespace

void setSink(Sink s)
{
    sink() = std::move(s);
}

void report(const QString &message)
{
    if (sink())
        sink()(message);
    else
        qWarning().noquote() << message;
}

void reportCurrentException()
{
    try {
        throw;
    } catch (const AppError &e) {
        report(e.message());
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
}

} // namespace ErrorHandler
