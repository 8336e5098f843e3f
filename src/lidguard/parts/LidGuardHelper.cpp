#include "LidGuardHelper.h"

#include "PowerReadings.h"
#include "SafeFolders.h"

#include <time.h>

#include <utility>

namespace quellora::lidguard {

namespace {

constexpr long checkIntervalNsec = 750'000'000;

double wallClockNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A signal cuts the wait short; the loop then sees the stop request.
void waitOneInterval()
{
    timespec interval{0, checkIntervalNsec};
    ::clock_nanosleep(CLOCK_MONOTONIC, 0, &interval, nullptr);
}

} // namespace

volatile std::sig_atomic_t LidGuardHelper::s_stopRequested = 0;

LidGuardHelper::LidGuardHelper(HelperPlaces places, uid_t expectedUid)
    : m_places(std::move(places)), m_location{m_places.base, expectedUid}, m_bus(m_places.busFromEnvironment)
{
    m_ownsOverride = markerExists();
    removeOldStatus();
}

int LidGuardHelper::run()
{
    if (!validRequest())
        return finish(HelperState::stopped, HelperReason::noRequest, exitFinished);
    for (;;) {
        if (s_stopRequested)
            return finish(HelperState::stopped, HelperReason::terminated, exitFinished);
        if (const std::optional<HelperReason> reason = reasonToLetGo())
            letGo(*reason);
        else if (!ensureOverride())
            return finish(HelperState::failed, HelperReason::lockFailed, exitLockFailed);
        waitOneInterval();
        if (s_stopRequested)
            return finish(HelperState::stopped, HelperReason::terminated, exitFinished);
        if (!validRequest())
            return finish(HelperState::stopped, HelperReason::noRequest, exitFinished);
    }
}

std::optional<HelperReason> LidGuardHelper::reasonToLetGo()
{
    if (batteryTooLow())
        return HelperReason::lowBattery;
    if (tooHot())
        return HelperReason::tooHot;
    return std::nullopt;
}

// Sleep comes back at once, but the run goes on: ending it would only have the
// path unit start it again at the application's next rewrite, every two
// seconds for as long as the battery stays low, until systemd's start limit
// stopped the path unit for good. Staying also takes the lock again as soon
// as the reason passes.
void LidGuardHelper::letGo(HelperReason reason)
{
    if (m_lettingGoFor == reason)
        return;
    restoreIfOwned();
    reportStatus(HelperState::stopped, reason);
    m_lettingGoFor = reason;
}

int LidGuardHelper::finish(HelperState state, HelperReason reason, int status)
{
    deleteRequest(m_location);
    restoreIfOwned();
    reportStatus(state, reason);
    return status;
}

std::optional<std::string> LidGuardHelper::validRequest()
{
    RequestCheck check = checkRequest(m_location, wallClockNow());
    if (check.verdict != RequestVerdict::valid)
        return std::nullopt;
    return std::move(check.sessionID);
}

bool LidGuardHelper::ensureOverride()
{
    if (m_lock.held())
        return true;
    // The marker is written only once the lock is held, so a marker always
    // means a lock was (or still is) there to end.
    if (!m_lock.take(m_bus.get()))
        return false;
    const UniqueFd base = openRootFolderChain(m_places.base, true);
    if (!base.valid() || !writeFileAtomically(base.get(), markerName, "owned\n", 0644)) {
        m_lock.release();
        return false;
    }
    m_ownsOverride = true;
    m_lettingGoFor.reset();
    reportStatus(HelperState::holding, HelperReason::request);
    return true;
}

void LidGuardHelper::restoreIfOwned()
{
    if (!m_lock.held() && !m_ownsOverride && !markerExists())
        return;
    // Closing the lock's descriptor cannot fail to end it, and a lock of an
    // earlier helper ended with that helper: the marker has nothing left to
    // guard once this returns.
    m_lock.release();
    removeMarker();
    m_ownsOverride = false;
}

bool LidGuardHelper::batteryTooLow()
{
    const std::optional<BatteryReading> upower = readUPowerBattery(m_bus.get());
    return isBatteryTooLow(upower ? *upower : readSysfsBattery(m_places.powerSupplyFolder));
}

bool LidGuardHelper::tooHot() const
{
    return isTooHot(m_places.thermalFolder);
}

bool LidGuardHelper::markerExists() const
{
    const UniqueFd base = openRootFolderChain(m_places.base, false);
    return base.valid() && entryExists(base.get(), markerName);
}

void LidGuardHelper::removeMarker() const
{
    const UniqueFd base = openRootFolderChain(m_places.base, false);
    if (base.valid())
        removeEntry(base.get(), markerName);
}

void LidGuardHelper::reportStatus(HelperState state, HelperReason reason) const
{
    // Without the user's folder there is nobody to tell.
    const UniqueFd folder = openUserFolder(m_location);
    const UniqueFd base = folder.valid() ? openRootFolderChain(m_places.base, false) : UniqueFd();
    if (base.valid())
        writeHelperStatus(base.get(), folder.get(), m_location.uid, state, reason, wallClockNow());
}

void LidGuardHelper::removeOldStatus() const
{
    const UniqueFd base = openRootFolderChain(m_places.base, false);
    if (base.valid())
        removeEntry(base.get(), oldHelperStatusFileName(m_location.uid));
}

} // namespace quellora::lidguard
