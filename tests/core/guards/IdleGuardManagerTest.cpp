/*
 * Drives the idle guard on a virtual clock and checks when it watches, rings, cools down, stands
 * aside or waits for the user. Most tests use GuardRig, move the clock by hand and call tickNow,
 * so one evaluation happens exactly where the test puts it; those that call start let the timer
 * evaluate. The manager reads its configuration from the store, asks the rig's callbacks about
 * rings and coming alarms, and hands its own ring to a callback that collects it. The last test
 * swaps these callbacks for the real ring controller.
 */
#include "core/guards/IdleGuardManager.h"

#include "core/guards/IdleGuardStore.h"
#include "core/ports/IdleGuardHold.h"
#include "support/Alarms.h"
#include "support/EngineHarness.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeIdleTime.h"
#include "support/fakes/FakeSystemSleepEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace quellora::testing {
namespace {

using Kind = IdleGuardState::Kind;

// Counts calls as well as keeping the state, so a second take on a hold already taken shows up in
// the count although held would look the same.
class CountingHold final : public IdleGuardHold {
public:
    void take() override
    {
        ++takes;
        held = true;
    }
    void release() override
    {
        ++releases;
        held = false;
    }

    int takes = 0;
    int releases = 0;
    bool held = false;
};

// Keeps the settings in memory. onSave runs inside saveIdleGuard, after the configuration is
// stored, which lets a test change the world or call back into the manager in the middle of an
// evaluation.
class MemoryIdleGuardStore final : public IdleGuardStore {
public:
    const Settings& settings() const override { return prefs; }
    const std::vector<Alarm>& alarms() const override { return alarmList; }
    void saveIdleGuard(const IdleGuardConfig& config) override
    {
        prefs.idleGuard = config;
        ++saves;
        if (onSave)
            onSave();
    }

    Settings prefs;
    std::vector<Alarm> alarmList;
    int saves = 0;
    std::function<void()> onSave;
};

// The guard on a weekday at 10:00 UTC inside the default 09:00 to 18:00
// window, with its alarm present, nothing ringing and nothing scheduled.
struct GuardRig {
    GuardRig()
    {
        Alarm alarm = alarmAt(7, 0);
        // Switched off, so a ring in these tests cannot be put down to the alarm's own schedule.
        alarm.isEnabled = false;
        store.alarmList.push_back(alarm);
        IdleGuardConfig config;
        config.isEnabled = true;
        config.alarmID = alarm.id;
        store.prefs.idleGuard = config;
        store.prefs.use24HourClock = true;
    }

    // Needs a settings record: after a case has reset idleGuard this must not be called.
    IdleGuardConfig& config() { return *store.prefs.idleGuard; }
    const Alarm& guardAlarm() const { return store.alarmList.front(); }
    // Moves the clock without any timer (the manager's own timer is only armed by start()).
    void after(double seconds) { time.advance(secs(seconds)); }
    // The state is read after the evaluation, so it already includes a ring made by that same
    // tick.
    IdleGuardState tickNow()
    {
        guard.tick();
        return guard.state();
    }

    VirtualTime time{mondayAt(10, 0)};
    FakeIdleTime idle{time};
    CountingHold hold;
    FakeSystemSleepEvents sleepEvents;
    MemoryIdleGuardStore store;
    bool ringActive = false;
    std::optional<TimePoint> nextFire;
    std::vector<RingRequest> rings;
    // Declared last because it is given references to the members above, which must exist before
    // it and outlive it. It is built before the constructor body fills the store, so nothing may
    // depend on the configuration until the first tick.
    IdleGuardManager guard{
        {time, time, [] { return Calendar::utc(); }, idle, hold, sleepEvents, store},
        {[this] { return ringActive; }, [this](TimePoint) { return nextFire; },
            [this](const RingRequest& request) { rings.push_back(request); }},
    };
};

// Inherits the rig so that a test can use its members directly; tests that loop over cases build a
// separate GuardRig for each, so no watch or cooldown carries over.
class IdleGuardManagerTest : public ::testing::Test, public GuardRig {};

TEST_F(IdleGuardManagerTest, StandsAsideForEachUnmetCondition)
{
    struct Case {
        const char* name;
        std::function<void(GuardRig&)> arrange;
        Kind expected;
    };
    // The pairs mark the edges: 18:00:00 is outside the window while 17:59:59 is inside, and an
    // alarm 179 seconds away suspends the guard while one 180 seconds away does not.
    const Case cases[] = {
        {"disabled", [](auto& t) { t.config().isEnabled = false; }, Kind::off},
        {"no settings record", [](auto& t) { t.store.prefs.idleGuard.reset(); }, Kind::off},
        {"no alarm picked", [](auto& t) { t.config().alarmID.reset(); }, Kind::noAlarm},
        {"picked alarm deleted", [](auto& t) { t.store.alarmList.clear(); }, Kind::noAlarm},
        {"before the window", [](auto& t) { t.time.jumpTo(mondayAt(8, 59, 59)); }, Kind::outsideWindow},
        {"at the window's end", [](auto& t) { t.time.jumpTo(mondayAt(18, 0)); }, Kind::outsideWindow},
        {"weekend", [](auto& t) { t.time.jumpTo(mondayAt(10, 0) - std::chrono::days(1)); }, Kind::outsideWindow},
        {"no day chosen", [](auto& t) { t.config().days = {}; }, Kind::outsideWindow},
        {"ring or snooze up", [](auto& t) { t.ringActive = true; }, Kind::suspended},
        {"alarm 179 s away", [](auto& t) { t.nextFire = t.time.now() + Seconds(179); }, Kind::suspended},
        {"alarm already due", [](auto& t) { t.nextFire = t.time.now() - Seconds(5); }, Kind::suspended},
        {"no idle time", [](auto& t) { t.idle.available = false; }, Kind::unavailable},
        {"alarm 180 s away", [](auto& t) { t.nextFire = t.time.now() + Seconds(180); }, Kind::watching},
        {"last minute of the window", [](auto& t) { t.time.jumpTo(mondayAt(17, 59, 59)); }, Kind::watching},
    };
    for (const auto& c : cases) {
        GuardRig t;
        c.arrange(t);
        // Input at the present moment, so a case that jumps the clock does not bring along hours
        // of idleness.
        t.idle.touch();
        EXPECT_EQ(t.tickNow().kind, c.expected) << c.name;
        EXPECT_TRUE(t.rings.empty()) << c.name;
    }
}

TEST_F(IdleGuardManagerTest, RingsTheGuardAlarmOnceTheThresholdIsReached)
{
    tickNow(); // the watch starts now
    after(29 * 60 + 50);
    // 29 minutes 50 seconds are 1790 seconds idle, which leaves 10 of the default 1800.
    EXPECT_EQ(tickNow(), IdleGuardState::watching(1790, 10));
    EXPECT_TRUE(rings.empty());

    after(10);
    // The tick that rings reports the full cooldown at once, not a last watching state.
    EXPECT_EQ(tickNow(), IdleGuardState::cooldown(300));
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].alarm.id, guardAlarm().id);
    EXPECT_EQ(rings[0].trigger, RingTrigger::idleGuard);
    EXPECT_EQ(rings[0].idleMinutes, 30);
    EXPECT_EQ(rings[0].snoozeCount, 0);
    EXPECT_FALSE(rings[0].isRecheck);
    EXPECT_EQ(store.saves, 1);
    EXPECT_EQ(config().lastTriggeredAt, time.now());
}

TEST_F(IdleGuardManagerTest, CountsOnlyIdlenessSinceTheWatchStarted)
{
    // Three hours without input lie before the first tick. They must not count, or the guard would
    // ring as soon as it was switched on; two minutes later it shows 120 seconds idle and 1800 -
    // 120 = 1680 to go.
    idle.lastInput = time.now() - std::chrono::hours(3);
    tickNow();
    after(120);
    EXPECT_EQ(tickNow(), IdleGuardState::watching(120, 1680));
    idle.touch();
    after(30);
    EXPECT_EQ(tickNow(), IdleGuardState::watching(30, 1770));
}

TEST_F(IdleGuardManagerTest, ThresholdsBelowOneMinuteCountAsOne)
{
    for (const std::int64_t threshold : {0, -3}) {
        GuardRig t;
        t.config().thresholdMinutes = threshold;
        t.tickNow();
        t.after(59.5);
        // Half a second short of the minute shows 59 idle and 1 left, so the display never reaches
        // 0 before the ring.
        EXPECT_EQ(t.tickNow(), IdleGuardState::watching(59, 1)) << threshold;
        t.after(0.5);
        t.tickNow();
        ASSERT_EQ(t.rings.size(), 1u) << threshold;
        EXPECT_EQ(t.rings[0].idleMinutes, 1);
    }
}

TEST_F(IdleGuardManagerTest, KeepsAwakeOnlyAfterAMinuteOfStillnessWhenAsked)
{
    tickNow();
    after(59);
    tickNow();
    EXPECT_EQ(hold.takes, 0);
    after(1);
    tickNow();
    after(10);
    tickNow();
    // Two ticks have passed with the user still for a minute or more, at 60 and 70 seconds, yet
    // the hold is taken once.
    EXPECT_EQ(hold.takes, 1);
    EXPECT_TRUE(guard.isHoldingAwake());

    idle.touch();
    after(5);
    tickNow();
    EXPECT_EQ(hold.releases, 1);
    EXPECT_FALSE(hold.held);

    GuardRig unheld;
    unheld.config().keepAwakeWhileWatching = false;
    unheld.tickNow();
    // Ticks through 200 seconds, far beyond the minute after which the first rig took its hold.
    for (int i = 0; i < 20; ++i) {
        unheld.after(10);
        unheld.tickNow();
    }
    EXPECT_EQ(unheld.hold.takes, 0);
}

TEST_F(IdleGuardManagerTest, ARingOrSnoozeRestartsTheWatchButACloseAlarmDoesNot)
{
    tickNow();
    after(20 * 60);
    tickNow();
    ASSERT_TRUE(hold.held);
    ringActive = true;
    EXPECT_EQ(tickNow().kind, Kind::suspended);
    EXPECT_FALSE(hold.held);
    after(60);
    ringActive = false;
    after(10);
    // The count begins at the first tick after the ring has gone, so neither the 20 minutes before
    // it nor the 10 seconds since it ended are included.
    EXPECT_EQ(tickNow(), IdleGuardState::watching(0, 1800));

    after(10 * 60);
    nextFire = time.now() + Seconds(100);
    EXPECT_EQ(tickNow().kind, Kind::suspended);
    after(10);
    nextFire.reset();
    // Here the watch went on underneath: 600 seconds before the suspension and 10 during it make
    // 610, leaving 1190.
    EXPECT_EQ(tickNow(), IdleGuardState::watching(610, 1190));
}

TEST_F(IdleGuardManagerTest, RingsTheAlarmEvenWhenItIsSwitchedOff)
{
    ASSERT_FALSE(guardAlarm().isEnabled);
    config().thresholdMinutes = 5;
    tickNow();
    after(300);
    tickNow();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].alarm.id, guardAlarm().id);
}

TEST_F(IdleGuardManagerTest, CoolsDownForFiveMinutesThenWatchesFromTheLaterOfRingAndLastInput)
{
    for (const bool touchedAfterTheRing : {false, true}) {
        GuardRig t;
        t.config().thresholdMinutes = 10;
        t.tickNow();
        t.after(600);
        t.tickNow();
        ASSERT_EQ(t.rings.size(), 1u);

        t.after(50);
        if (touchedAfterTheRing)
            t.idle.touch();
        t.after(50);
        // The ring was 100 seconds ago, so 200 of the 300 remain. Input in between does not
        // shorten or restart the cooldown.
        EXPECT_EQ(t.tickNow(), IdleGuardState::cooldown(200));
        t.after(199.5);
        // Half a second remains and is shown as 1, so a cooldown still running does not read 0.
        EXPECT_EQ(t.tickNow(), IdleGuardState::cooldown(1));
        t.after(0.5);
        // With no input the idleness counts from the ring, 300 seconds, leaving 300 of 600. With
        // input 50 seconds after the ring it counts from there: 250, leaving 350.
        EXPECT_EQ(t.tickNow(),
            touchedAfterTheRing ? IdleGuardState::watching(250, 350) : IdleGuardState::watching(300, 300));
        EXPECT_EQ(t.rings.size(), 1u);
    }
}

TEST_F(IdleGuardManagerTest, RecordsTheRingWithoutFiringWhenARingCameUpMeanwhile)
{
    config().thresholdMinutes = 5;
    // Makes a ring appear after the guard has decided to ring and while it saves. The guard has to
    // ask again after saving, or two rings would collide; the time of the ring and the cooldown
    // stay recorded all the same.
    store.onSave = [this] { ringActive = true; };
    tickNow();
    after(300);
    EXPECT_EQ(tickNow(), IdleGuardState::cooldown(300));
    EXPECT_TRUE(rings.empty());
    EXPECT_EQ(config().lastTriggeredAt, time.now());
}

TEST_F(IdleGuardManagerTest, AnUnansweredRingWaitsForTheUserToComeBack)
{
    config().thresholdMinutes = 5;
    tickNow();
    after(300);
    tickNow();
    after(300); // the ring gives up at its limit with nobody there
    guard.setAwaitingReturn(true);
    // The cooldown is over by now, and without the wait the guard would have watched on and rung
    // again for an empty room.
    EXPECT_EQ(tickNow(), IdleGuardState::of(Kind::away));
    after(3600);
    EXPECT_EQ(tickNow(), IdleGuardState::of(Kind::away));
    EXPECT_FALSE(hold.held);

    idle.touch();
    after(29.5);
    // The first input ends the wait and restarts the count: 29.5 seconds later 29 are shown, with
    // 271 of 300 to go.
    EXPECT_EQ(tickNow(), IdleGuardState::watching(29, 271));
    EXPECT_FALSE(guard.awaitingReturn());
    EXPECT_EQ(rings.size(), 1u);
}

TEST_F(IdleGuardManagerTest, LeavingTheWindowOrSwitchingOffClearsTheWaitForTheUser)
{
    const std::function<void(GuardRig&)> leave[] = {
        [](auto& t) { t.config().isEnabled = false; },
        [](auto& t) { t.time.jumpTo(mondayAt(19, 0)); },
    };
    for (const auto& leaveWatch : leave) {
        GuardRig t;
        t.tickNow();
        t.after(60);
        t.guard.setAwaitingReturn(true);
        ASSERT_EQ(t.tickNow().kind, Kind::away);
        leaveWatch(t);
        t.tickNow();
        EXPECT_FALSE(t.guard.awaitingReturn());
        // Undoes the first case and changes nothing in the second. Half past ten the next day is
        // inside the window again, so a wait that had survived would show up as away and not as
        // watching.
        t.store.prefs.idleGuard->isEnabled = true;
        t.time.jumpTo(mondayAt(10, 30) + std::chrono::days(1));
        EXPECT_EQ(t.tickNow().kind, Kind::watching);
    }
}

TEST_F(IdleGuardManagerTest, EvaluatesEveryTenSecondsWhileStartedAndAtOnceOnStart)
{
    int changes = 0;
    // The connection is kept in a variable so that it lives as long as the test counts.
    auto counting = guard.stateChanged.connect([&] { ++changes; });
    guard.start();
    EXPECT_EQ(guard.state(), IdleGuardState::watching(0, 1800));
    time.advance(Seconds(10));
    EXPECT_EQ(guard.state(), IdleGuardState::watching(10, 1790));
    // One change from the evaluation made by start and one from the first timer pass.
    EXPECT_EQ(changes, 2);

    // Brings the stillness to 70 seconds, past the minute after which the hold is taken, so stop
    // has something to release.
    time.advance(Seconds(60));
    ASSERT_TRUE(hold.held);
    guard.stop();
    EXPECT_FALSE(hold.held);
    const auto shown = guard.state();
    time.advance(Seconds(60));
    EXPECT_EQ(guard.state(), shown);
    EXPECT_EQ(time.armedCount(), 0u);

    guard.start();
    // Stopping ends the evaluations but not the watch's starting point: 10 + 60 + 60 seconds
    // without input make 130.
    EXPECT_EQ(guard.state(), IdleGuardState::watching(130, 1670));
    guard.stop();
}

TEST_F(IdleGuardManagerTest, AWakeFromSleepRestartsTheCount)
{
    guard.start();
    // Two hours exceed the 30-minute threshold by far, so the guard would ring on its next
    // evaluation if the wake did not restart the count.
    time.jumpTo(time.now() + std::chrono::hours(2)); // asleep: no timer fires
    sleepEvents.didWake.notify();
    EXPECT_EQ(guard.state(), IdleGuardState::watching(0, 1800));
    time.advance(Seconds(30));
    EXPECT_TRUE(rings.empty());
    EXPECT_EQ(guard.state().kind, Kind::watching);
    EXPECT_LE(guard.state().idle, 30);
    guard.stop();
}

TEST_F(IdleGuardManagerTest, NeverNestsAnEvaluation)
{
    config().thresholdMinutes = 1;
    int nestedRequests = 0;
    IdleGuardManager* self = &guard;
    // The save happens inside a tick, so this asks for a second one from within the first. It must
    // do nothing: another run would save again and call this function again, and the counts of one
    // below would not hold.
    store.onSave = [&] {
        EXPECT_TRUE(self->isTicking());
        ++nestedRequests;
        self->tick();
    };
    tickNow();
    after(60);
    tickNow();
    EXPECT_EQ(nestedRequests, 1);
    EXPECT_EQ(rings.size(), 1u);
    EXPECT_FALSE(guard.isTicking());
    EXPECT_EQ(guard.state(), IdleGuardState::cooldown(300));
}

// The ring controller gives up an unanswered Idle Guard ring and hands the
// guard the wait for the user.
TEST(IdleGuardWithEngine, AGivenUpRingLeavesTheGuardWaitingForTheUser)
{
    EngineHarness h(mondayAt(10, 0));
    Alarm alarm = alarmAt(7, 0);
    alarm.isEnabled = false;
    h.store.alarmList.push_back(alarm);
    IdleGuardConfig config;
    config.isEnabled = true;
    config.alarmID = alarm.id;
    config.thresholdMinutes = 5;
    config.ringLimitMinutes = 2;
    h.store.prefs.idleGuard = config;

    // Lets the guard read and write the engine harness's own store, so guard and controller work
    // on the same settings and alarms.
    class EngineStoreView final : public IdleGuardStore {
    public:
        explicit EngineStoreView(MemoryEngineStore& store) : m_store(store) {}
        const Settings& settings() const override { return m_store.prefs; }
        const std::vector<Alarm>& alarms() const override { return m_store.alarmList; }
        void saveIdleGuard(const IdleGuardConfig& saved) override { m_store.prefs.idleGuard = saved; }

    private:
        MemoryEngineStore& m_store;
    } storeView(h.store);
    CountingHold hold;
    auto& controller = h.controller();
    IdleGuardManager guard(
        {h.time, h.time, [] { return Calendar::utc(); }, h.idleTime, hold, h.sleepEvents, storeView},
        {[&] { return controller.session() != nullptr || controller.isSnoozePending(); },
            [&](TimePoint from) {
                const auto next = controller.scheduler().nextFireDate(from);
                return next ? std::optional<TimePoint>(next->second) : std::nullopt;
            },
            [&](const RingRequest& request) { controller.fire(request); }});
    // The link back: through it the controller tells the guard that its ring was given up, which
    // the rig's tests imitate by calling setAwaitingReturn themselves.
    controller.setIdleGuard(&guard);
    h.idleTime.touch();
    guard.start();

    h.advance(300);
    ASSERT_TRUE(h.session());
    EXPECT_EQ(h.session()->trigger(), RingTrigger::idleGuard);
    EXPECT_EQ(guard.state(), IdleGuardState::cooldown(300));
    h.advance(10);
    // Ten seconds into the cooldown the ring is on screen, and that outranks the cooldown in what
    // the guard reports.
    EXPECT_EQ(guard.state().kind, Kind::suspended);

    // With the 10 seconds above this makes 120, the two-minute ring limit set in the
    // configuration.
    h.advance(110);
    EXPECT_FALSE(h.session());
    EXPECT_EQ(guard.state(), IdleGuardState::of(Kind::away));
    // Ten minutes is twice the threshold and twice the cooldown, so a guard that had resumed
    // watching would have rung again by now.
    h.advance(600);
    EXPECT_EQ(guard.state(), IdleGuardState::of(Kind::away));

    h.idleTime.touch();
    // One timer interval, enough for the next evaluation to notice the input.
    h.advance(10);
    EXPECT_EQ(guard.state().kind, Kind::watching);
    guard.stop();
}

} // namespace
} // namespace quellora::testing
