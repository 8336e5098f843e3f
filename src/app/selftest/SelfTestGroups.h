#pragma once

#include "core/selftest/SelfTestReport.h"

// The check groups in the order the driver runs them. Each prints its checks
// through `check`, in its own fixed order.
namespace quellora::app::selftest {

using quellora::selftest::Check;

// Next occurrence, garden streak and growth, persistence round trip, tones,
// custom sounds and the import, the launch agent's calendar, the Idle Guard
// window, round trip and threshold, settings saved by older versions, the
// wake-day streak and early wake.
void ruleChecks(const Check& check);
// The tray image record.
void trayImageChecks(const Check& check);
void soundChecks(const Check& check);
void aimChecks(const Check& check);
void weatherChecks(const Check& check);
void updateChecks(const Check& check);
// Evolution timing and music, idle time and system volume, the feature-idea
// mail, alarms saved before prayer time, prayer time, updater rules, the
// thrown companion, video links, audio outputs, Missing Symbol rounds and the
// ringing session.
void systemAndRingChecks(const Check& check);

} // namespace quellora::app::selftest
