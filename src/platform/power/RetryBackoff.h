#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace quellora::platform {

// How long to wait before asking a service again that refused or did not
// answer: the wait doubles with each further failure up to the longest.
struct RetryDelays {
    std::chrono::milliseconds first{std::chrono::seconds(15)};
    std::chrono::milliseconds longest{std::chrono::minutes(5)};
};

// Asks again, by itself, after a failure: callers that want something on
// every pass of the scheduler must not turn a silent service into a request
// every few seconds. An answer starts the waits over.
class RetryBackoff {
public:
    RetryBackoff(RetryDelays delays, std::function<void()> retry);

    void failed();
    void succeeded();
    // A retry is due later: asking now would not wait for it.
    bool waiting() const { return m_timer.isActive(); }

private:
    RetryDelays m_delays;
    std::chrono::milliseconds m_next;
    QTimer m_timer;
};

} // namespace quellora::platform
