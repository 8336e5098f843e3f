#include "app/selftest/SystemAndRingGroups.h"

#include "platform/power/DesktopIdleTime.h"
#include "platform/sound/LazyOutputVolume.h"
#include "platform/sound/LazySoundOutputs.h"
#include "platform/sound/SoundServerModule.h"

#include <QDBusConnection>
#include <QProcessEnvironment>

namespace quellora::app::selftest {

namespace {

// The X display the program would read idle time from in a normal start on
// this session. The self-test itself draws offscreen, so the platform's own
// choice (which follows the running platform plugin) would always say none.
QString x11DisplayOfTheSession()
{
    const auto environment = QProcessEnvironment::systemEnvironment();
    if (!environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland"))
        return {};
    return environment.value(QStringLiteral("DISPLAY"));
}

} // namespace

void systemAndRingChecks(const Check& check, const MachineReadings& readings)
{
    evolutionAndMachineChecks(check, readings.idleTime, readings.volume);
    featureIdeaCheck(check);
    oldAlarmRecordCheck(check);
    prayerChecks(check);
    updaterRuleChecks(check);
    thrownCompanionChecks(check);
    videoLinkChecks(check);
    audioOutputChecks(check, readings.outputs, readings.volume);
    symbolRoundChecks(check);
    ringingSessionChecks(check);
}

void systemAndRingChecks(const Check& check)
{
    // The machine's own readings, through the backends the program uses. The
    // sound server is only asked about its outputs and their volume: no
    // stream is opened and no volume is written.
    platform::DesktopIdleTime idleTime(QDBusConnection::sessionBus(), platform::screenSaverIdleUnitOfThisDesktop(),
                                       x11DisplayOfTheSession());
    platform::SoundServerModule server;
    platform::LazyOutputVolume volume(server);
    platform::LazySoundOutputs outputs(server);
    systemAndRingChecks(check, MachineReadings{idleTime, volume, outputs});
}

} // namespace quellora::app::selftest
