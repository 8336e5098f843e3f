#pragma once

#include "app/selftest/SelfTestGroups.h"
#include "core/companion/MenuBarMood.h"

#include <QIcon>

#include <functional>

namespace quellora {
class AudioOutputBackend;
class IdleTime;
class OutputVolumeControl;
} // namespace quellora

namespace quellora::app::selftest {

// The parts of the tray image check and of steps 18 to 27, each printing its
// checks in its fixed order. The machine's readings come in as the ports the
// program itself reads them through, so a test can hand in fakes.

// How the tray image of one stage and mood is made: the program's own glyph
// unless a test brings a broken one.
using TrayIconMaker = std::function<QIcon(int stage, MenuBarMood mood)>;
void trayImageChecks(const Check& check, const TrayIconMaker& makeIcon);

void evolutionAndMachineChecks(const Check& check, const IdleTime& idleTime, OutputVolumeControl& volume);
void featureIdeaCheck(const Check& check);
void oldAlarmRecordCheck(const Check& check);
void prayerChecks(const Check& check);
void updaterRuleChecks(const Check& check);
void thrownCompanionChecks(const Check& check);
void videoLinkChecks(const Check& check);
void audioOutputChecks(const Check& check, AudioOutputBackend& outputs, OutputVolumeControl& volume);
void symbolRoundChecks(const Check& check);
void ringingSessionChecks(const Check& check);

// Steps 18 to 27 over the given readings.
struct MachineReadings {
    const IdleTime& idleTime;
    OutputVolumeControl& volume;
    AudioOutputBackend& outputs;
};
void systemAndRingChecks(const Check& check, const MachineReadings& readings);

// The outcome of one check's assertion: an error of the code under test (an
// exception) is a failed check, never the end of the run.
inline bool holds(const std::function<bool()>& assertion)
{
    try {
        return assertion();
    } catch (...) {
        return false;
    }
}

} // namespace quellora::app::selftest
