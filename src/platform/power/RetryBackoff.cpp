/*
 * Decides when a caller's retry function runs: after a growing wait when a request failed, or when
 * a watched service appears on the bus. The caller reports each outcome through failed(), absent()
 * or succeeded(), which set up the next attempt.
 */
#include "platform/power/RetryBackoff.h"

#include <QDBusServiceWatcher>

#include <algorithm>
#include <utility>

namespace quellora::platform {

RetryBackoff::RetryBackoff(RetryDelays delays, std::function<void()> retry, QDBusConnection bus, QStringList services)
    : m_delays(delays)
    , m_next(delays.first)
    , m_retry(std::move(retry))
    , m_bus(std::move(bus))
    , m_services(std::move(services))
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { m_retry(); });
}

RetryBackoff::~RetryBackoff() = default;

void RetryBackoff::failed()
{
    m_awaitsService = false;
    m_timer.start(m_next);
    // With the default delays the waits are 15, 30, 60, 120 and 240 seconds, then 300 each time,
    // as 480 is cut to the longest.
    m_next = std::min(m_next * 2, m_delays.longest);
}

void RetryBackoff::absent()
{
    m_timer.stop();
    m_awaitsService = true;
    if (m_arrivals)
        return;
    // Watched from now on; asked once more at once, for a service that came
    // between the answer and the watch.
    m_arrivals = std::make_unique<QDBusServiceWatcher>();
    m_arrivals->setConnection(m_bus);
    m_arrivals->setWatchMode(QDBusServiceWatcher::WatchForRegistration);
    m_arrivals->setWatchedServices(m_services);
    QObject::connect(m_arrivals.get(), &QDBusServiceWatcher::serviceRegistered, m_arrivals.get(), [this] {
        // With several services watched, only the first arrival retries, until absent() is
        // reported again.
        if (std::exchange(m_awaitsService, false))
            m_retry();
    });
    m_awaitsService = false;
    m_retry();
}

void RetryBackoff::succeeded()
{
    m_timer.stop();
    m_awaitsService = false;
    m_next = m_delays.first;
}

} // namespace quellora::platform
