#pragma once

#include "core/ports/Clock.h"
#include "core/time/Calendar.h"

#include <functional>
#include <optional>

namespace quellora {

// The user's calendar for callers that ask on every pass: resolving the zone
// reads /etc/localtime through a chain of links, which a 5-second tick would
// repeat all day for a zone that almost never changes. The zone is read again
// when it may have changed, and at least once a minute for changes nobody
// reported.
class UserCalendar {
public:
    using Reader = std::function<Calendar()>;
    static constexpr Millis refreshInterval{60000};

    explicit UserCalendar(const Clock& clock, Reader read = &Calendar::current);

    Calendar calendar();
    // The next calendar() reads the zone again.
    void zoneMayHaveChanged() { m_readAt.reset(); }
    // A source to hand to those that take one; valid as long as this object.
    std::function<Calendar()> source()
    {
        return [this] { return calendar(); };
    }

private:
    const Clock& m_clock;
    Reader m_read;
    Calendar m_calendar = Calendar::utc();
    std::optional<TimePoint> m_readAt;
};

} // namespace quellora
