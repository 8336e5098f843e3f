#pragma once

#include "core/guards/LidGuardStatus.h"
#include "core/ports/Clock.h"
#include "core/ports/LidGuard.h"
#include "core/ports/TimerService.h"
#include "core/util/Result.h"
#include "core/util/Signal.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace quellora {

class LidGuardHelperStatus;
class LidGuardInstaller;
class LidGuardRequestFile;
class LidGuardStore;

// The program's side of the lid guard ("Razu-Rodaru"). It collects the reasons
// for which the computer must not sleep on a closed lid (a ring, snooze or
// wake-up check; the overnight window before the next alarm) and, while there
// is one, keeps the helper's request file fresh every 2 s; when the last one
// goes it deletes the file and the helper lets the computer sleep again. It
// also holds the installation's phase and the sentences that describe the
// guard. The composition root owns the one instance. Main thread only.
class ZezIzozaZoduvav final : public LidGuard {
public:
    enum class ProtectionReason { alarm, overnight };
    using InstallPhase = LidGuardInstallPhase;

    // What the guard needs of the alarm engine.
    struct Engine {
        // A ring is up or a snooze is pending.
        std::function<bool()> isRingActive;
        // The next scheduled fire after the given moment, if any.
        std::function<std::optional<TimePoint>(TimePoint)> nextFireDate;
    };

    struct Services {
        const Clock& clock;
        TimerService& timers;
        LidGuardStore& store;
        LidGuardRequestFile& requestFile;
        const LidGuardHelperStatus& helper;
        LidGuardInstaller& installer;
        // A window start as the user's locale writes a short date and time.
        std::function<std::string(TimePoint)> formatMoment;
        // Who asks: written into every request.
        std::int32_t processId = 0;
        std::uint32_t userId = 0;
    };

    static constexpr Millis heartbeatInterval{2000};

    ZezIzozaZoduvav(Services services, Engine engine);
    ~ZezIzozaZoduvav() override;
    ZezIzozaZoduvav(const ZezIzozaZoduvav&) = delete;
    ZezIzozaZoduvav& operator=(const ZezIzozaZoduvav&) = delete;

    void startProtection() override;
    void stopAlarmProtection() override;
    void refreshOvernightSchedule(std::optional<TimePoint> nextAlarmDate) override;
    // Withdraws every reason at once: quit, the main switch turned off.
    void stopAllProtection();

    // The main switch: on installs the helper first when it is missing.
    void setAutomaticEnabled(bool on);
    void setOvernightEnabled(bool on);
    void updateOvernightLeadHours(std::int64_t hours);

    const InstallPhase& installPhase() const { return m_installPhase; }
    bool isInstalled() const;
    bool isProtecting() const { return m_isProtecting; }
    bool isOvernightProtecting() const { return m_isOvernightProtecting; }
    const std::set<ProtectionReason>& protectionReasons() const { return m_reasons; }
    const std::optional<std::string>& sessionID() const { return m_sessionID; }
    std::string statusText() const;
    std::string overnightStatusText() const;

    // Once per change of what the fields and texts above show, the helper's
    // own state included (looked at on every heartbeat).
    Signal<> changed;

private:
    struct Shown {
        InstallPhase phase;
        bool protecting = false;
        bool overnight = false;
        LidGuardHelperActivity helper = LidGuardHelperActivity::notHolding;
        std::string status;
        std::string overnightStatus;
        bool operator==(const Shown&) const = default;
    };
    class PublishOnChange;

    void reconcileProtection();
    void beat();
    Status writeHeartbeat();
    void clearProtection();
    void installHelper();
    void installFinished(const std::optional<std::string>& failure);
    void enableAfterInstall();
    void refreshFromScheduler();
    void setOvernightReason(bool active);
    Shown shown() const;

    Services m_services;
    Engine m_engine;
    InstallPhase m_installPhase;
    bool m_isProtecting = false;
    bool m_isOvernightProtecting = false;
    std::string m_overnightStatusText;
    std::set<ProtectionReason> m_reasons;
    std::optional<std::string> m_sessionID;
    Timer m_heartbeatTimer;
    Timer m_overnightStartTimer;
    bool m_heartbeatFailing = false;
    // The helper's state as the last heartbeat found it.
    LidGuardHelperActivity m_seenHelperActivity = LidGuardHelperActivity::notHolding;
    int m_publishDepth = 0;
    Lifetime m_lifetime;
};

} // namespace quellora
