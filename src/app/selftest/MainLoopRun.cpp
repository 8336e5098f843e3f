/*
 * Runs a nested Qt event loop for set spans, either once or slice by slice until a condition
 * holds.
 */
#include "app/selftest/MainLoopRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace quellora::app::selftest {

namespace {

void runOnce(std::chrono::milliseconds span)
{
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

void runMainLoopFor(std::chrono::milliseconds span)
{
    runOnce(span);
    QCoreApplication::processEvents();
}

bool runMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
                      std::chrono::milliseconds slice)
{
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        // Reached only after done() has failed, so the condition is tested at least once, even
        // with a limit of zero.
        if (deadline.hasExpired())
            return false;
        runOnce(slice);
    }
    return true;
}

} // namespace quellora::app::selftest
