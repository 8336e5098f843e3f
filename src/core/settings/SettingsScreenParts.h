#pragma once

#include <string>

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
};

} // namespace quellora
