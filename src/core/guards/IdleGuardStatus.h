#pragma once

#include "core/model/IdleGuardConfig.h"

#include <cstdint>
#include <string>

namespace quellora {

// What the Idle Guard is doing, as the dashboard chip, the settings screen and
// the status menu show it.
struct IdleGuardState {
    enum class Kind {
        watching, // counting: `idle` seconds so far, `remaining` until the ring
        cooldown, // rang recently: `remaining` seconds until it re-arms
        off,
        noAlarm,
        outsideWindow,
        suspended, // a ring or snooze is up, or a scheduled alarm is close
        unavailable, // the system reports no idle time
        away, // an Idle Guard ring went unanswered; waiting for the user
    };

    Kind kind = Kind::off;
    std::int64_t idle = 0;
    std::int64_t remaining = 0;

    static IdleGuardState watching(std::int64_t idle, std::int64_t remaining) { return {Kind::watching, idle, remaining}; }
    static IdleGuardState cooldown(std::int64_t remaining) { return {Kind::cooldown, 0, remaining}; }
    static IdleGuardState of(Kind kind) { return {kind, 0, 0}; }

    bool operator==(const IdleGuardState&) const = default;
};

// "45s", "28 min", "1h", "1h 30m": how the guard's texts write whole seconds.
std::string idleGuardDuration(std::int64_t seconds);

// A few words for the status menu and the home screen's chip.
std::string idleGuardShortStatus(const IdleGuardState& state);
// A sentence for the settings screen; the window and days come from `config`.
std::string idleGuardStatusText(const IdleGuardState& state, const IdleGuardConfig& config, bool use24HourClock);

} // namespace quellora
