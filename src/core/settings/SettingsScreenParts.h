#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"

#include <string>

namespace quellora::update {
class UpdateStatus;
}

namespace quellora {

class AppState;
class IdleGuardManager;
class SettingsWriter;
class ZezIzozaZoduvav;

// What the settings screen reads and writes through. The guards are null
// where the program runs without them.
struct SettingsScreenParts {
    AppState& state;
    SettingsWriter& writer;
    ZezIzozaZoduvav* lidGuard = nullptr;
    IdleGuardManager* idleGuard = nullptr;
    // The computer has a lid (it runs on an internal battery).
    bool hasLid = false;
    // The distribution's name and version, for the feature idea's mail.
    std::string systemText;
    // The self-update, where the build has one; without it the About card
    // has no update row.
    update::UpdateStatus* updates = nullptr;
    // What the time wheels turn on and the update checks are stamped with.
    // The screen is built only with both.
    const Clock* clock = nullptr;
    TimerService* timers = nullptr;
};

} // namespace quellora
