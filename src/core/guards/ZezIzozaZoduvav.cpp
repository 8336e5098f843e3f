/*
 * Keeps a request file fresh while at least one reason, an alarm or the overnight window, asks for
 * protection. Operations that change a reason end in reconcileProtection, which opens a session
 * and its repeating beat, or clears both once m_reasons is empty. The overnight reason comes from
 * the settings, the clock and the engine's next fire, and a one-shot timer repeats that decision
 * when the window opens. Settings have to be stored before a refresh, because the refresh reads
 * them back. PublishOnChange scopes nest around all this, so a chain of calls notifies listeners
 * at most once.
 */
#include "core/guards/ZezIzozaZoduvav.h"

#include "core/guards/GuardRequest.h"
#include "core/guards/LidGuardStore.h"
#include "core/ports/LidGuardHelperStatus.h"
#include "core/ports/LidGuardInstaller.h"
#include "core/ports/LidGuardRequestFile.h"
#include "core/util/Log.h"
#include "core/util/Uuid.h"

#include <chrono>
#include <utility>

namespace quellora {

// Notifies `changed` once, at the end of the outermost operation, when what
// the guard shows is different from what it showed at its start.
class ZezIzozaZoduvav::PublishOnChange {
public:
    explicit PublishOnChange(ZezIzozaZoduvav& guard) : m_guard(guard)
    {
        // The counter makes nested scopes passive: just the one that finds 0 takes a snapshot.
        // setAutomaticEnabled calling stopAllProtection goes to 1, then 2, and back to 0.
        if (m_guard.m_publishDepth++ == 0)
            m_before = m_guard.shown();
    }
    ~PublishOnChange()
    {
        // The depth is already 0 when handlers run, so an operation started from a handler opens
        // its own outermost scope and can notify again.
        if (--m_guard.m_publishDepth == 0 && m_guard.shown() != m_before)
            m_guard.changed.notify();
    }
    PublishOnChange(const PublishOnChange&) = delete;
    PublishOnChange& operator=(const PublishOnChange&) = delete;

private:
    ZezIzozaZoduvav& m_guard;
    Shown m_before;
};

// isInstalled() reads m_services during initialization, so m_services must stay declared before
// m_installPhase. No schedule is looked at here: the first refreshOvernightSchedule call decides
// about the window.
ZezIzozaZoduvav::ZezIzozaZoduvav(Services services, Engine engine)
    : m_services(std::move(services))
    , m_engine(std::move(engine))
    , m_installPhase(InstallPhase::of(isInstalled() ? InstallPhase::Kind::ready : InstallPhase::Kind::notInstalled))
    , m_overnightStatusText(lidGuardText::enableFirst)
{
}

ZezIzozaZoduvav::~ZezIzozaZoduvav() = default;

bool ZezIzozaZoduvav::isInstalled() const
{
    return m_services.installer.isInstalled();
}

void ZezIzozaZoduvav::startProtection()
{
    PublishOnChange publish(*this);
    if (!m_services.store.settings().effectiveLidGuardEnabled() || !isInstalled())
        return;
    // The set makes repeated starts harmless: a second ring adds nothing, and one
    // stopAlarmProtection withdraws them all.
    m_reasons.insert(ProtectionReason::alarm);
    reconcileProtection();
}

// The overnight window is judged again before anything is cleared. If it is open, m_reasons never
// stays empty up to a reconcile, so the request file and the session id carry on without a gap.
void ZezIzozaZoduvav::stopAlarmProtection()
{
    PublishOnChange publish(*this);
    m_reasons.erase(ProtectionReason::alarm);
    refreshFromScheduler();
    reconcileProtection();
}

void ZezIzozaZoduvav::refreshOvernightSchedule(std::optional<TimePoint> nextAlarmDate)
{
    PublishOnChange publish(*this);
    // Each pass decides anew, so the early returns below must not leave a timer for an older alarm
    // behind.
    m_overnightStartTimer.reset();
    const Settings& settings = m_services.store.settings();
    if (!settings.effectiveOvernightGuardEnabled() || !isInstalled()) {
        setOvernightReason(false);
        m_overnightStatusText =
            settings.effectiveLidGuardEnabled() ? lidGuardText::overnightOff : lidGuardText::enableFirst;
        reconcileProtection();
        return;
    }
    if (!nextAlarmDate) {
        setOvernightReason(false);
        m_overnightStatusText = lidGuardText::waitingForEnabledAlarm;
        reconcileProtection();
        return;
    }
    // A lead outside the control's range exists only in an edited state file;
    // the range also keeps the window's start computable.
    const auto leadHours = Settings::overnightGuardLeadHoursRange.clamp(settings.effectiveOvernightGuardLeadHours());
    const TimePoint alarm = *nextAlarmDate;
    // The window is half-open. With an alarm at 07:00 and a clamped lead of 8 hours it starts at
    // 23:00: 23:00 itself is inside, 07:00 no longer is.
    const TimePoint start = alarm - std::chrono::hours(leadHours);
    const TimePoint now = m_services.clock.now();
    if (start <= now && now < alarm) {
        setOvernightReason(true);
        m_overnightStatusText = lidGuardText::overnightActive;
    } else {
        setOvernightReason(false);
        if (start > now) {
            m_overnightStatusText = overnightScheduledText(m_services.formatMoment(start));
            // The callback runs the whole decision again for the same alarm, with the settings and
            // clock of that moment. Should it come slightly early, start is still ahead and the
            // timer is simply armed again.
            m_overnightStartTimer = m_services.timers.once(
                start - now, [this, alarm] { refreshOvernightSchedule(alarm); });
        } else {
            m_overnightStatusText = lidGuardText::waitingForFollowingAlarm;
        }
    }
    // Leaving the window need not end protection: an alarm reason may still be in the set.
    reconcileProtection();
}

// m_isOvernightProtecting is reset by hand because the reasons are cleared without
// setOvernightReason. The overnight text is left to the callers.
void ZezIzozaZoduvav::stopAllProtection()
{
    PublishOnChange publish(*this);
    m_reasons.clear();
    m_overnightStartTimer.reset();
    clearProtection();
    m_isOvernightProtecting = false;
}

void ZezIzozaZoduvav::setAutomaticEnabled(bool on)
{
    PublishOnChange publish(*this);
    if (on) {
        if (!isInstalled()) {
            // The setting is not stored yet; installFinished does that through enableAfterInstall,
            // so a failed installation leaves the switch as it was.
            installHelper();
            return;
        }
        enableAfterInstall();
        return;
    }
    // Both settings go off together. Turning the main switch on again stores lidGuardEnabled
    // alone, so the overnight setting stays off until it is chosen again.
    m_services.store.changeSettings([](Settings& settings) {
        settings.lidGuardEnabled = false;
        settings.overnightGuardEnabled = false;
    });
    stopAllProtection();
    // Asking the installer again also replaces a failed phase left by an earlier attempt.
    m_installPhase = InstallPhase::of(isInstalled() ? InstallPhase::Kind::ready : InstallPhase::Kind::notInstalled);
    m_overnightStatusText = lidGuardText::enableFirst;
}

void ZezIzozaZoduvav::setOvernightEnabled(bool on)
{
    PublishOnChange publish(*this);
    // Without an enabled and installed guard the request is dropped, not stored for later.
    if (!m_services.store.settings().effectiveLidGuardEnabled() || !isInstalled()) {
        m_overnightStatusText = lidGuardText::enableFirst;
        return;
    }
    m_services.store.changeSettings([on](Settings& settings) { settings.overnightGuardEnabled = on; });
    refreshFromScheduler();
}

// The lead is stored even while the guard is off; the refresh then merely sets the matching text.
void ZezIzozaZoduvav::updateOvernightLeadHours(std::int64_t hours)
{
    PublishOnChange publish(*this);
    const auto stored = Settings::overnightGuardLeadHoursRange.clamp(hours);
    m_services.store.changeSettings([stored](Settings& settings) { settings.overnightGuardLeadHours = stored; });
    refreshFromScheduler();
}

std::string ZezIzozaZoduvav::statusText() const
{
    const bool alarmProtected = m_reasons.contains(ProtectionReason::alarm);
    // The helper is asked only while an alarm reason exists. Otherwise holding is passed as a
    // neutral value, and a shortfall during the overnight window is told by overnightStatusText.
    return lidGuardStatusText(alarmProtected,
                              alarmProtected ? m_services.helper.activity() : LidGuardHelperActivity::holding,
                              m_installPhase, m_services.store.settings().effectiveLidGuardEnabled());
}

std::string ZezIzozaZoduvav::overnightStatusText() const
{
    // Only a helper that let go says the window is not covered; one that has
    // not started yet is the normal first moment of a window.
    if (m_isOvernightProtecting) {
        const auto activity = m_services.helper.activity();
        if (activity != LidGuardHelperActivity::notHolding)
            if (auto shortfall = lidGuardHelperShortfall(activity))
                return *shortfall;
    }
    return m_overnightStatusText;
}

// Brings the file, the timer and m_isProtecting in line with m_reasons. It may be called
// repeatedly: an existing session keeps its id, and the file is just rewritten.
void ZezIzozaZoduvav::reconcileProtection()
{
    if (m_reasons.empty()) {
        clearProtection();
        return;
    }
    if (!m_sessionID)
        m_sessionID = Uuid::generate().toString();
    const Status written = writeHeartbeat();
    if (written) {
        m_heartbeatFailing = false;
        m_isProtecting = true;
        // Arming only an idle timer keeps frequent reconciles from restarting the interval and
        // pushing the next beat away.
        if (!m_heartbeatTimer.armed())
            m_heartbeatTimer = m_services.timers.repeating(heartbeatInterval, [this] { beat(); });
        return;
    }
    if (m_isProtecting) {
        // Already protecting: the next beat tries again, as for any rewrite.
        if (!std::exchange(m_heartbeatFailing, true))
            log::failure("writing the lid-guard protection request", written.message());
        return;
    }
    // The very first request of a session: without a request folder (another
    // user than the one who installed the helper) no later write can succeed.
    log::failure("creating the lid-guard protection request", written.message());
    // The reasons go too, so the next start or schedule refresh begins a new session with a new id
    // and counts as a first request again.
    stopAllProtection();
    m_installPhase = InstallPhase::failed(std::string(lidGuardText::requestFailed));
}

void ZezIzozaZoduvav::beat()
{
    PublishOnChange publish(*this);
    // The texts ask the helper directly, so both snapshots of one beat may agree although the
    // helper changed since the last beat. Storing the value inside the scope makes that change
    // show.
    m_seenHelperActivity = m_services.helper.activity();
    // A rewrite that fails must not end protection while its reason lasts: the
    // helper tolerates a few missed beats, and the next one tries again.
    const Status written = writeHeartbeat();
    if (!written) {
        if (!std::exchange(m_heartbeatFailing, true))
            log::failure("rewriting the lid-guard protection request", written.message());
        return;
    }
    if (std::exchange(m_heartbeatFailing, false))
        log::notice("the lid-guard protection request is written again.");
}

Status ZezIzozaZoduvav::writeHeartbeat()
{
    if (!m_sessionID)
        return Status::failure("no protection session");
    const GuardRequest request{.pid = m_services.processId,
                               .uid = m_services.userId,
                               .heartbeat = m_services.clock.now(),
                               .sessionID = *m_sessionID};
    return m_services.requestFile.write(encodeGuardRequest(request));
}

// Ends the session but leaves m_reasons and the overnight start timer alone, so a window scheduled
// for later still opens.
void ZezIzozaZoduvav::clearProtection()
{
    m_heartbeatTimer.reset();
    m_sessionID.reset();
    m_heartbeatFailing = false;
    m_services.requestFile.remove();
    m_isProtecting = false;
}

void ZezIzozaZoduvav::installHelper()
{
    if (m_installPhase.kind == InstallPhase::Kind::installing)
        return;
    if (auto blocker = m_services.installer.installBlocker()) {
        m_installPhase = InstallPhase::failed(std::move(*blocker));
        return;
    }
    // Set before the call, so a result delivered during install() is not overwritten by the
    // installing phase.
    m_installPhase = InstallPhase::of(InstallPhase::Kind::installing);
    // The weak token drops a result that arrives after the guard is destroyed, when `this` must
    // not be used.
    m_services.installer.install([this, alive = m_lifetime.weak()](std::optional<std::string> failure) {
        if (alive.lock())
            installFinished(failure);
    });
}

void ZezIzozaZoduvav::installFinished(const std::optional<std::string>& failure)
{
    // The result may arrive after the scope that began the installation has closed, so it needs a
    // scope of its own.
    PublishOnChange publish(*this);
    if (failure) {
        m_installPhase = InstallPhase::failed(*failure);
        return;
    }
    // A reported success is checked against the installer before the guard is enabled.
    if (!isInstalled()) {
        m_installPhase = InstallPhase::failed(std::string(lidGuardText::installIncomplete));
        return;
    }
    enableAfterInstall();
}

void ZezIzozaZoduvav::enableAfterInstall()
{
    m_services.store.changeSettings([](Settings& settings) { settings.lidGuardEnabled = true; });
    m_installPhase = InstallPhase::of(InstallPhase::Kind::ready);
    refreshFromScheduler();
    // A ring or snooze that began while the guard was off added no reason then, so it is added
    // now.
    if (m_engine.isRingActive())
        startProtection();
}

void ZezIzozaZoduvav::refreshFromScheduler()
{
    refreshOvernightSchedule(m_engine.nextFireDate(m_services.clock.now()));
}

// Keeps the set and the flag in step. It writes no request, so callers must reconcile afterwards.
void ZezIzozaZoduvav::setOvernightReason(bool active)
{
    if (active)
        m_reasons.insert(ProtectionReason::overnight);
    else
        m_reasons.erase(ProtectionReason::overnight);
    m_isOvernightProtecting = active;
}

// The reasons and the session id are not part of the snapshot; a change in them alone notifies
// nobody.
ZezIzozaZoduvav::Shown ZezIzozaZoduvav::shown() const
{
    return Shown{.phase = m_installPhase,
                 .protecting = m_isProtecting,
                 .overnight = m_isOvernightProtecting,
                 .helper = m_seenHelperActivity,
                 .status = statusText(),
                 .overnightStatus = overnightStatusText()};
}

} // namespace quellora
