/*
 * Turns a snapshot of settings and machine state into rows saying whether the next alarm can ring,
 * and counts the warnings among them for the pill. readinessItems runs one small function per row,
 * and each picks the first case that fits. A row may carry a fix; applyFix switches on the
 * matching setting, but existing rows stay as they were. To show the effect, the inputs have to be
 * gathered again and the list rebuilt.
 */
#include "core/home/Readiness.h"

#include "core/design/Formatting.h"

#include <algorithm>

namespace quellora::home {

namespace {

using Level = ReadinessItem::Level;

// Judges by the hold alone and reads no setting, so after the keepAwake fix this row changes only
// once the inputs carry a hold start.
ReadinessItem awakeItem(const ReadinessInputs& in)
{
    if (!in.awakeHoldStart)
        return {"awake", Level::warn, "moon.zzz.fill", "May fall asleep before it rings", ReadinessFix::keepAwake};
    // A start equal to now counts as begun. Only a start still ahead shows the clock text, so
    // awakeHoldTime has to be filled in for that case.
    if (*in.awakeHoldStart <= in.now)
        return {"awake", Level::ok, "checkmark", "Stays awake until it rings", std::nullopt};
    return {"awake", Level::ok, "checkmark", "Stays awake from " + in.awakeHoldTime, std::nullopt};
}

ReadinessItem powerItem(const ReadinessInputs& in)
{
    // A warning without a fix, since no setting can plug in the charger. It still counts in
    // itemsToFix.
    if (in.onBattery)
        return {"power", Level::warn, "battery.25percent", "On battery: plug in for the night", std::nullopt};
    return {"power", Level::ok, "checkmark", "Plugged in", std::nullopt};
}

ReadinessItem lidItem(const ReadinessInputs& in)
{
    const Settings& s = in.settings;
    // All three must hold: both guards switched on in the settings and the lid guard installed. An
    // unset guard setting counts as off. Otherwise the row is only info, so an open-lid reminder
    // never adds to the warning count.
    if (s.lidGuardEnabled.value_or(false) && in.lidGuardInstalled && s.overnightGuardEnabled.value_or(false))
        return {"lid", Level::ok, "checkmark", "Razu-Rodaru Hard: the lid can close", std::nullopt};
    return {"lid", Level::info, "laptopcomputer", "Leave the lid open", std::nullopt};
}

ReadinessItem volumeItem(const ReadinessInputs& in)
{
    const Settings& s = in.settings;
    // The floor is tested first, so it hides the unmute setting. With both off, the unmute fix
    // moves the row from warn to info, and the raiseVolume fix offered there then moves it to ok.
    if (s.enforceVolumeFloor) {
        const auto percent = Formatting::wholePercent(s.volumeFloor);
        return {"volume", Level::ok, "checkmark", "Volume at least " + std::to_string(percent) + "%", std::nullopt};
    }
    if (s.unmuteOnAlarm)
        return {"volume", Level::info, "speaker.wave.1.fill", "Rings at your computer's volume", ReadinessFix::raiseVolume};
    return {"volume", Level::warn, "speaker.slash.fill", "A muted computer stays silent", ReadinessFix::unmute};
}

} // namespace

std::vector<ReadinessItem> readinessItems(const ReadinessInputs& inputs)
{
    // The braces fix the row order: awake, power, lid, volume. Login comes last, and only while it
    // is a problem, so the list has four or five rows.
    std::vector<ReadinessItem> items{awakeItem(inputs), powerItem(inputs), lidItem(inputs), volumeItem(inputs)};
    if (!inputs.settings.launchAtLogin)
        items.push_back({"login", Level::warn, "power", "Won't run after a restart", ReadinessFix::openAtLogin});
    return items;
}

std::string fixLabel(ReadinessFix fix)
{
    switch (fix) {
    case ReadinessFix::keepAwake: return "Keep awake";
    case ReadinessFix::unmute: return "Unmute";
    case ReadinessFix::raiseVolume: return "Raise";
    case ReadinessFix::openAtLogin: return "Open at login";
    }
    // Reached only by a value outside the enum; a new fix needs its own case or its button text is
    // empty.
    return {};
}

void applyFix(ReadinessFix fix, Settings& settings)
{
    switch (fix) {
    case ReadinessFix::keepAwake: settings.wakeMacFromSleep = true; break;
    case ReadinessFix::unmute: settings.unmuteOnAlarm = true; break;
    case ReadinessFix::raiseVolume: settings.enforceVolumeFloor = true; break;
    case ReadinessFix::openAtLogin: settings.launchAtLogin = true; break;
    }
}

int itemsToFix(const std::vector<ReadinessItem>& items)
{
    // Counts by level, not by whether a fix is offered: the battery row counts without one, while
    // the info row offering raiseVolume does not.
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const ReadinessItem& i) { return i.level == Level::warn; }));
}

// Zero or less reads as ready. The tooltip and accessibility text use the same test, so the three
// have to change together.
std::string pillText(int toFix)
{
    return toFix > 0 ? std::to_string(toFix) + " to fix" : "Ready";
}

std::string pillTooltip(int toFix)
{
    return toFix > 0 ? "See what could stop the alarm from ringing" : "Everything is set for the alarm to ring";
}

std::string pillAccessibility(int toFix)
{
    return toFix > 0 ? std::to_string(toFix) + " things to fix, show the checks" : "Ready, show the checks";
}

} // namespace quellora::home
