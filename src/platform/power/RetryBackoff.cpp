#include "platform/power/RetryBackoff.h"

#include <algorithm>

namespace quellora::platform {

RetryBackoff::RetryBackoff(RetryDelays delays, std::function<void()> retry) : m_delays(delays), m_next(delays.first)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(retry));
}

void RetryBackoff::failed()
{
    m_timer.start(m_next);
    m_next = std::min(m_next * 2, m_delays.longest);
}

void RetryBackoff::succeeded()
{
    m_timer.stop();
    m_next = m_delays.first;
}

} // namespace quellora::platform
