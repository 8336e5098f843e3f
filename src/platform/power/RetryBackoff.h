#pragma once

#include <QDBusConnection>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QDBusServiceWatcher;

namespace quellora::platform {

// How long to wait before asking a service again that refused or did not
// answer: the wait doubles with each further failure up to the longest.
struct RetryDelays {
    std::chrono::milliseconds first{std::chrono::seconds(15)};
    std::chrono::milliseconds longest{std::chrono::minutes(5)};
};

// Asks again, by itself, after a failure: callers that want something on
// every pass of the scheduler must not turn a silent service into a request
// every few seconds. An answer starts the waits over. A service that is not
// on the bus at all is asked again when one of `services` appears there,
// with no timer meanwhile: a desktop without it would otherwise be woken
// every few minutes for as long as the hold is wanted.
class RetryBackoff {
public:
    RetryBackoff(RetryDelays delays, std::function<void()> retry, QDBusConnection bus, QStringList services);
    ~RetryBackoff();

    void failed();
    // None of the services is on the bus.
    void absent();
    void succeeded();
    // A retry is due later: asking now would not wait for it.
    bool waiting() const { return m_timer.isActive() || m_awaitsService; }
    // Asked again only when a service appears.
    bool awaitsService() const { return m_awaitsService; }

private:
    RetryDelays m_delays;
    std::chrono::milliseconds m_next;
    std::function<void()> m_retry;
    QTimer m_timer;
    QDBusConnection m_bus;
    QStringList m_services;
    std::unique_ptr<QDBusServiceWatcher> m_arrivals;
    bool m_awaitsService = false;
};

} // namespace quellora::platform
