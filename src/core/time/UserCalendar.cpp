#include "core/time/UserCalendar.h"

namespace quellora {

UserCalendar::UserCalendar(const Clock& clock, Reader read) : m_clock(clock), m_read(std::move(read)) {}

Calendar UserCalendar::calendar()
{
    const TimePoint now = m_clock.now();
    // A clock set back counts as stale too: the age since the last reading
    // is unknown then.
    if (!m_readAt || now < *m_readAt || now - *m_readAt >= refreshInterval) {
        m_calendar = m_read();
        m_readAt = now;
    }
    return m_calendar;
}

} // namespace quellora
