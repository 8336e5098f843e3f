#include "core/engine/AlarmController.h"

#include "core/engine/ClockReach.h"
#include "core/engine/EngineStore.h"

#include <utility>

namespace quellora {

AlarmController::AlarmController(Services services)
    : m_actions(std::make_shared<SessionActions>(SessionActions::Parts{.context = m_context,
                                                                       .ring = m_ring,
                                                                       .celebration = m_celebration,
                                                                       .awakeCheck = m_awakeCheck,
                                                                       .attention = m_attention,
                                                                       .preview = m_preview}))
    , m_context(std::move(services), m_actions, *this)
    , m_audio(m_context)
    , m_attention(m_context, m_audio)
    , m_snoozes(m_context)
    , m_celebration(m_context)
    , m_awakeCheck(m_context, m_audio)
    , m_hardcoreCheck(m_context)
    , m_preview(m_context, m_audio, m_attention)
    , m_ring(m_context, RingFlow::Parts{.audio = m_audio,
                                        .attention = m_attention,
                                        .snoozes = m_snoozes,
                                        .celebration = m_celebration,
                                        .awakeCheck = m_awakeCheck,
                                        .hardcoreCheck = m_hardcoreCheck,
                                        .preview = m_preview})
    , m_recovery(m_context, m_audio, m_attention)
    , m_upcoming(m_context)
{
    // The scheduler lives in the context, a member: its callbacks cannot
    // outlive the controller.
    auto& scheduler = m_context.scheduler;
    scheduler.onGentleWake = [this](const Alarm& alarm) { m_ring.beginGentleWake(alarm); };
    scheduler.onFire = [this](const Alarm& alarm, TimePoint occurrence) { m_ring.onScheduledFire(alarm, occurrence); };
    scheduler.onUpcomingChanged = [this](std::optional<TimePoint> date) { m_upcoming.nextFireChanged(date); };
    scheduler.onClockWentBack = [this](TimePoint now) {
        m_context.services.store.bringMarksBack(now, ClockReach::furthest(now), EngineStore::SetAtAhead::bringBack);
        m_snoozes.followClockBack(now);
    };
    scheduler.onTick = [this] {
        m_snoozes.followWallClock();
        m_ring.followSunrise();
        m_upcoming.refreshPreAlarmHold();
    };

    m_attention.onGiveUp = [this] { m_ring.giveUp(); };
    m_celebration.onFinished = [this](const RingRequest& ring) { m_ring.followRing(ring); };
    m_recovery.onSunriseOverslept = [this](const std::shared_ptr<RingingSession>& session, Loudness loudness) {
        m_ring.ringFromSunrise(session, session->alarm(), loudness);
    };
    auto& store = m_context.services.store;
    m_scheduleConnection = store.scheduleChanged().connect([this] { storeChanged(true, false); });
    m_settingsConnection = store.settingsChanged().connect([this] { storeChanged(false, true); });
}

AlarmController::~AlarmController()
{
    // Screens may outlive the engine for a moment; their reports end here.
    m_actions->detach();
}

std::optional<TimePoint> AlarmController::nextFire(TimePoint from) const
{
    const auto next = m_context.scheduler.nextFireDate(from);
    return next ? std::optional<TimePoint>(next->second) : std::nullopt;
}

std::optional<NextRing> AlarmController::nextRing(TimePoint from) const
{
    std::optional<NextRing> scheduled;
    if (auto next = m_context.scheduler.nextFireDate(from))
        scheduled = NextRing::scheduled(std::move(next->first), next->second);
    std::optional<NextRing> snoozeReturn;
    if (auto snoozed = m_snoozes.nextReturn())
        snoozeReturn = NextRing::snoozeReturn(std::move(snoozed->alarm), snoozed->at, m_context.services.calendar());
    return NextRing::earliest(std::move(scheduled), std::move(snoozeReturn));
}

void AlarmController::start()
{
    // What the last run recorded ahead of the clock was recorded under a
    // clock since put right, or by hand: when an alarm was set then is not
    // known, and the catch-up looks back for it as for an older file.
    const auto now = m_context.services.clock.now();
    m_context.services.store.bringMarksBack(now, ClockReach::furthest(now), EngineStore::SetAtAhead::forget);
    m_ring.resumeKeptSnoozes();
    m_context.scheduler.start();
}

bool AlarmController::isRingingActive() const
{
    if (!m_context.heldBack.empty())
        return true;
    const auto& session = m_context.session();
    return session && !session->isPreview() && session->phase() != RingingSession::Phase::celebration;
}

// Runs synchronously when a flow ends with nothing on screen: work held back
// behind the flow runs first, in the order it fell due, each piece as soon as
// the one before it ends; a gentle wake that began meanwhile waits for all of
// it, and the next alarm's wake and hold, left alone while the flow was up,
// are brought up to date.
void AlarmController::runHeldBack()
{
    while (!m_context.session()) {
        auto work = m_context.heldBack.takeNext();
        if (!work)
            break;
        RingRequest& request = work->request;
        switch (work->kind) {
        case HeldBackWork::Kind::ring:
            // A held-back occurrence rings as the alarm now stands, unless the
            // user switched it off, deleted, skipped or moved it meanwhile: an
            // alarm moved from 07:01 to 07:30 rings at 07:30, not for the time
            // it no longer has. A change of zone or clock moves nothing that
            // already fell due.
            if (const auto current = m_context.alarmForHeldBackRing(*work)) {
                request.alarm = *current;
                m_ring.startRing(request);
            } else if (request.occurrence) {
                // Dropped for good: a restart must not bring it back.
                m_snoozes.dropKept(request.alarm.id, *request.occurrence);
            }
            break;
        case HeldBackWork::Kind::awakeCheck:
            m_awakeCheck.present(request);
            break;
        case HeldBackWork::Kind::hardcoreCheck:
            m_hardcoreCheck.start(request);
            break;
        }
    }
    // An awake check a ring took the screen from asks again once that ring
    // and the work held back behind it are over.
    if (m_context.session() || m_awakeCheck.resume())
        return;
    if (m_ring.takeDeferredGentleWake()) {
        m_context.scheduler.rescan();
        if (m_context.session())
            return;
    }
    m_upcoming.refresh();
}

// Writers only write: whatever they change reaches the engine here. A save,
// a delete and a switch each write once, a ring's end writes twice, and a
// settings screen may write on every step of a slider; one follow-up at the
// end of the turn serves them all, so the launch agent is rewritten once.
void AlarmController::storeChanged(bool schedule, bool settings)
{
    m_scheduleDirty = m_scheduleDirty || schedule;
    m_settingsDirty = m_settingsDirty || settings;
    if (std::exchange(m_followUpPosted, true))
        return;
    m_context.services.timers.post(m_context.guarded([this] { followStore(); }));
}

// A changed gentle wake may begin again, and an alarm the change made due
// rings now rather than at the next timed pass.
void AlarmController::followStore()
{
    m_followUpPosted = false;
    const bool schedule = std::exchange(m_scheduleDirty, false);
    const bool settings = std::exchange(m_settingsDirty, false);
    const bool agentFollowed = settings && m_upcoming.settingsChanged();
    if (schedule) {
        if (m_snoozes.followStore() && !m_context.session() && !m_snoozes.isPending()) {
            // The deleted alarm's snooze was all its ring left up: the
            // outputs, the holds, the lid guard and the status item go back.
            m_snoozes.showStatusItem();
            m_audio.endRing();
            m_context.stopLidProtection();
        }
        dropEditedHeldBackReturns();
    }
    m_context.scheduler.rescan();
    if (schedule && !agentFollowed)
        syncLaunchAgentSchedule();
}

// A snooze's return held back behind another flow is dropped by the user's
// edit of its occurrence when that flow ends; dropped now, its kept snooze
// goes too, so a restart meanwhile does not bring it back.
void AlarmController::dropEditedHeldBackReturns()
{
    const auto dropped = m_context.heldBack.takeWhere([this](const HeldBackWork& work) {
        return work.kind == HeldBackWork::Kind::ring && work.request.isSnoozeReturn()
               && !m_context.alarmForHeldBackRing(work);
    });
    for (const auto& work : dropped)
        if (work.request.occurrence)
            m_snoozes.dropKept(work.request.alarm.id, *work.request.occurrence);
}

void AlarmController::skipNext(const Uuid& alarmId)
{
    constexpr Millis earlyWakeHorizon = std::chrono::hours(2);
    auto& store = m_context.services.store;
    const int stageBefore = store.garden().stage();
    const auto now = m_context.services.clock.now();
    const auto calendar = m_context.services.calendar();
    bool earlyWake = false;
    for (const auto& alarm : store.alarms()) {
        if (alarm.id != alarmId)
            continue;
        const auto occurrence = alarm.nextFireDate(now, calendar);
        earlyWake = occurrence && *occurrence - now <= earlyWakeHorizon && calendar.isSameDay(*occurrence, now);
        break;
    }
    store.skipNextOccurrence(alarmId);
    // A sunrise for the skipped occurrence ends now, before any early-wake
    // screen takes its place.
    m_ring.followSunrise();
    const int stageAfter = store.garden().stage();
    if (!earlyWake || stageBefore >= stageAfter || m_context.session())
        return;
    for (const auto& alarm : store.alarms()) {
        if (alarm.id == alarmId) {
            const Alarm copy = alarm;
            m_celebration.presentEarlyWake(copy, stageBefore, stageAfter);
            return;
        }
    }
}

} // namespace quellora
