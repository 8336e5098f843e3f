#include "platform/time/QtTime.h"

#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <utility>

namespace quellora::platform {

TimePoint SystemClock::now() const
{
    return std::chrono::time_point_cast<Millis>(std::chrono::system_clock::now());
}

QtTimerService::QtTimerService(QObject* parent) : QObject(parent) {}

QtTimerService::~QtTimerService()
{
    for (auto& [id, timer] : m_timers)
        delete timer;
}

void QtTimerService::post(Callback task)
{
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

std::uint64_t QtTimerService::scheduleOnce(Millis delay, Millis tolerance, Callback callback)
{
    return arm(delay, tolerance, false, std::move(callback));
}

std::uint64_t QtTimerService::scheduleRepeating(Millis interval, Millis tolerance, Callback callback)
{
    return arm(interval < Millis(1) ? Millis(1) : interval, tolerance, true, std::move(callback));
}

std::uint64_t QtTimerService::arm(Millis interval, Millis tolerance, bool repeating, Callback callback)
{
    const auto id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(!repeating);
    timer->setTimerType(tolerance >= Millis(1000) ? Qt::CoarseTimer : Qt::PreciseTimer);
    timer->setInterval(interval < Millis(0) ? Millis(0) : interval);
    connect(timer, &QTimer::timeout, this, [this, id, repeating, callback = std::move(callback)] {
        if (!repeating)
            cancel(id);
        // The callback may cancel this very timer; it holds its own copy.
        auto run = callback;
        run();
    });
    m_timers.emplace(id, timer);
    timer->start();
    return id;
}

void QtTimerService::cancel(std::uint64_t id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
}

bool QtTimerService::isArmed(std::uint64_t id) const
{
    return m_timers.count(id) != 0;
}

} // namespace quellora::platform
