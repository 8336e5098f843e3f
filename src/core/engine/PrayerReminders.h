#pragma once

#include "core/ports/Clock.h"
#include "core/ports/EffectSounds.h"

#include <array>
#include <chrono>

namespace quellora {

// After the prayer time, soft reminders that grow louder until the alarm
// comes back at the end of the answer window.
struct PrayerReminder {
    Millis at; // from the end of the prayer time
    float volume;
    AppSound sound;
};

inline constexpr std::array<PrayerReminder, 6> prayerReminders = {{
    {Millis(0), 0.45f, AppSound::up},
    {std::chrono::seconds(20), 0.55f, AppSound::ask},
    {std::chrono::seconds(40), 0.65f, AppSound::ask},
    {std::chrono::seconds(60), 0.75f, AppSound::ask},
    {std::chrono::seconds(80), 0.85f, AppSound::ask},
    {std::chrono::seconds(100), 0.95f, AppSound::ask},
}};

} // namespace quellora
