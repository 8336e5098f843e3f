/*
 * Turns the guard's state into the texts shown to the user, a short one and a full sentence. Both
 * pick the wording by the state's kind, share one cut-off for showing stillness and write times
 * through idleGuardDuration(). Nothing is kept between calls, so equal input gives equal text.
 */
#include "core/guards/IdleGuardStatus.h"

#include <algorithm>
#include <cctype>

namespace quellora {

namespace {

// Watching starts to read as idleness once nobody touched anything for a minute.
constexpr std::int64_t stillnessShownFrom = 60;

std::string lowerCased(std::string text)
{
    // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
    // may hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string idleGuardDuration(std::int64_t seconds)
{
    // Zero and negative values read as "1s", so a countdown never shows "0s".
    if (seconds < 60)
        return std::to_string(std::max<std::int64_t>(1, seconds)) + "s";
    // Parts of a minute are dropped: 119 s gives "1 min" and 3599 s gives "59 min".
    if (seconds < 3600)
        return std::to_string(seconds / 60) + " min";
    const auto hours = seconds / 3600;
    // Minutes past the full hour: 5400 s is 90 minutes, which leaves 30 and gives "1h 30m"; 3600 s
    // leaves 0 and gives "1h".
    const auto minutes = (seconds / 60) % 60;
    if (minutes == 0)
        return std::to_string(hours) + "h";
    return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
}

std::string idleGuardShortStatus(const IdleGuardState& state)
{
    using Kind = IdleGuardState::Kind;
    switch (state.kind) {
    case Kind::watching:
        // At 59 s idle the countdown is still hidden; from 60 s it shows.
        if (state.idle < stillnessShownFrom)
            return "Armed";
        return "Rings in " + idleGuardDuration(state.remaining);
    case Kind::cooldown:
        return "Arms again in " + idleGuardDuration(state.remaining);
    case Kind::off:
        return "Off";
    case Kind::noAlarm:
        return "No alarm picked";
    case Kind::outsideWindow:
        return "Outside window";
    case Kind::suspended:
        return "Paused";
    case Kind::unavailable:
        return "Unavailable";
    case Kind::away:
        return "Waiting for you";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new kind has no text.
    return {};
}

std::string idleGuardStatusText(const IdleGuardState& state, const IdleGuardConfig& config, bool use24HourClock)
{
    using Kind = IdleGuardState::Kind;
    switch (state.kind) {
    case Kind::watching:
        if (state.idle < stillnessShownFrom)
            return "Watching \u00B7 you're active.";
        return "Watching \u00B7 still for " + idleGuardDuration(state.idle) + " \u00B7 rings in "
            + idleGuardDuration(state.remaining) + ".";
    case Kind::cooldown:
        return "Just rang. Arms again in " + idleGuardDuration(state.remaining) + ".";
    case Kind::off:
        return "Off. Nothing is being watched.";
    case Kind::noAlarm:
        return "Pick the alarm the guard should ring.";
    case Kind::outsideWindow:
        // The configuration, not the state, supplies the window. The day summary is lower-cased
        // because it stands mid-sentence.
        return "Idle \u00B7 active " + IdleGuardConfig::timeString(config.startHour, config.startMinute, use24HourClock)
            + " to " + IdleGuardConfig::timeString(config.endHour, config.endMinute, use24HourClock) + " on "
            + lowerCased(config.daysSummary()) + ".";
    case Kind::suspended:
        return "Paused while the wake-up screen is up.";
    case Kind::unavailable:
        return "This computer doesn't report idle time, so the guard can't watch.";
    case Kind::away:
        return "Rang with nobody here. Waiting until you're back at the computer.";
    }
    return {};
}

} // namespace quellora
