#pragma once

#include "core/model/Settings.h"
#include "core/ports/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace quellora::home {

// The one setting a readiness fix turns on.
enum class ReadinessFix { keepAwake, unmute, raiseVolume, openAtLogin };

struct ReadinessItem {
    enum class Level { ok, info, warn };

    std::string id; // "awake", "power", "lid", "volume" or "login"
    Level level = Level::ok;
    std::string symbol;
    std::string text;
    std::optional<ReadinessFix> fix;

    bool operator==(const ReadinessItem&) const = default;
};

// What the checks look at, read once when the list is built.
struct ReadinessInputs {
    Settings settings;
    TimePoint now;
    // When the controller's keep-awake hold before the next alarm starts.
    std::optional<TimePoint> awakeHoldStart;
    bool onBattery = false;
    bool lidGuardInstalled = false;
    // The hold's start as the user's clock shows it.
    std::string awakeHoldTime;
};

// Whether the next alarm will really ring, check by check: awake, power, lid,
// volume, and login while the program does not open at login.
std::vector<ReadinessItem> readinessItems(const ReadinessInputs& inputs);

std::string fixLabel(ReadinessFix fix);
// Turns the fix's setting on.
void applyFix(ReadinessFix fix, Settings& settings);

// How many items need fixing (warn only).
int itemsToFix(const std::vector<ReadinessItem>& items);

// The pill's texts.
std::string pillText(int toFix);
std::string pillTooltip(int toFix);
std::string pillAccessibility(int toFix);

} // namespace quellora::home
