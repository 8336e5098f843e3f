#pragma once

#include "core/model/IdleGuardConfig.h"
#include "core/onboarding/OnboardingFlow.h"

#include "core/ports/Clock.h"

#include <cstdint>
#include <functional>

namespace quellora {
class AppState;
class Calendar;
class IdleGuardControl;
class LaunchAgent;
} // namespace quellora

namespace quellora::onboarding {

// What finishing the onboarding and its Idle Guard details act on.
struct OnboardingServices {
    AppState& state;
    LaunchAgent& launchAgent;
    // Null where no Idle Guard runs.
    IdleGuardControl* idleGuard = nullptr;
    // Turns the lid guard on (installing its helper first when needed).
    std::function<void()> enableLidGuard;
    // Opens the alarm editor on a new default alarm.
    std::function<void()> openNewAlarm;
};

// How an Idle Guard start or end reads on today's clock: the time itself, the
// first moment after a gap that skips it, the current time when none can be
// formed.
struct ClockReading {
    int hour = 0;
    int minute = 0;
    bool operator==(const ClockReading&) const = default;
};
ClockReading guardTimeToday(const Calendar& calendar, TimePoint now, std::int64_t hour, std::int64_t minute);

// Stores what the quick setup changes at once and, at the end, applies every
// choice of the walk in a fixed order.
class OnboardingFinish {
public:
    explicit OnboardingFinish(OnboardingServices services) : m_services(std::move(services)) {}

    // The stored Idle Guard configuration, or the default one.
    IdleGuardConfig idleGuardConfig() const;
    // Changes one part of the stored configuration (never its switch): the
    // whole configuration is stored, then the Idle Guard looks again unless it
    // is looking already.
    void changeIdleGuard(const std::function<void(IdleGuardConfig&)>& edit);

    // Marks the onboarding done with the login choice; switches the Idle
    // Guard on when asked; on a computer with a lid applies the chosen
    // strength; starts the program at login (or removes what would); then,
    // with `createAlarm`, opens the editor on a new alarm.
    void finish(const OnboardingFlow& flow, bool createAlarm);

private:
    void tickIdleGuard();

    OnboardingServices m_services;
};

} // namespace quellora::onboarding
