#pragma once

#include "core/model/IdleGuardConfig.h"

#include <array>

// Named examples of when the Idle Guard watches and when it may ring again.
// The built-in self-test and the unit tests both walk them, so the two can never come to disagree on
// what the rule says.
namespace quellora::idleGuardExamples {

// Off, 30 minutes, 09:00 to 18:00 on Mondays.
inline IdleGuardConfig mondayGuard()
{
    IdleGuardConfig guard;
    guard.isEnabled = false;
    guard.thresholdMinutes = 30;
    guard.startHour = 9;
    guard.startMinute = 0;
    guard.endHour = 18;
    guard.endMinute = 0;
    guard.days = {Weekday::monday};
    guard.keepAwakeWhileWatching = true;
    return guard;
}

// The Monday guard with another window or no day at all.
enum class Window { daytime, overnight, allDay, noDay };

inline IdleGuardConfig guardWith(Window window)
{
    IdleGuardConfig guard = mondayGuard();
    switch (window) {
    case Window::daytime:
        break;
    case Window::overnight:
        guard.startHour = 22;
        guard.endHour = 2;
        break;
    case Window::allDay:
        guard.endHour = 9;
        break;
    case Window::noDay:
        guard.days = {};
        break;
    }
    return guard;
}

// A local time of January 2026 (the 5th is a Monday, the 6th a Tuesday).
struct Example {
    const char* name;
    Window window;
    int day;
    int hour;
    int minute;
    bool watches;
};

inline constexpr std::array<Example, 11> examples{{
    {"guard is active inside the window", Window::daytime, 5, 9, 0, true},
    {"guard is quiet before the window", Window::daytime, 5, 8, 59, false},
    {"guard is active up to the last minute", Window::daytime, 5, 17, 59, true},
    {"window end is exclusive", Window::daytime, 5, 18, 0, false},
    {"guard is quiet on an unselected day", Window::daytime, 6, 10, 0, false},
    {"overnight window covers the evening", Window::overnight, 5, 23, 0, true},
    {"overnight window covers the small hours of the next day", Window::overnight, 6, 1, 0, true},
    {"overnight window stops at its end", Window::overnight, 6, 3, 0, false},
    {"overnight window doesn't leak into its own morning", Window::overnight, 5, 1, 0, false},
    {"equal start and end means all day", Window::allDay, 5, 4, 0, true},
    {"no selected day never fires", Window::noDay, 5, 12, 0, false},
}};

// How long after the guard rang it is asked whether it may ring again.
struct RearmExample {
    const char* name;
    Seconds afterRing;
    bool rearms;
};

inline constexpr std::array<RearmExample, 3> rearms{{
    {"guard won't ring twice inside the gap", Seconds(60), false},
    {"guard re-arms once the gap has passed", Seconds(301), true},
    {"guard re-arms even if nobody touched the computer since the ring", Seconds(900), true},
}};

} // namespace quellora::idleGuardExamples
