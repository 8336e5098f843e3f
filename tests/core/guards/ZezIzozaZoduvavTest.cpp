/*
 * Runs the lid guard on virtual time, with fakes for its store, helper and installer, and checks
 * when it protects, what it writes to the request file and which texts it shows. Protection rests
 * on a set of reasons, alarm and overnight. The first reason writes the request and begins a
 * session, a timer rewrites it every two seconds, and the end of the last reason deletes it. The
 * tests change settings, the ring state and the next alarm on the rig, then call the guard or
 * advance the clock to fire its timers.
 */
#include "core/guards/ZezIzozaZoduvav.h"

#include "core/json/JsonDate.h"
#include "core/ports/LidGuardRequestFile.h"
#include "support/Calendars.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeLidGuardHelperStatus.h"
#include "support/fakes/FakeLidGuardInstaller.h"
#include "support/fakes/FakeLidGuardStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace quellora::testing {
namespace {

using Reason = ZezIzozaZoduvav::ProtectionReason;
using Phase = ZezIzozaZoduvav::InstallPhase;
using Activity = LidGuardHelperActivity;

constexpr const char* onText = "Razu-Rodaru is on. Closing the lid can't silence this alarm.";
constexpr const char* readyText = "Ready. It only turns on during alarms, snoozes and wake checks, never all day.";

// Keeps each request that was written together with its virtual time, so that tests can check both
// the content and the rhythm of the beats.
class RecordingRequestFile final : public LidGuardRequestFile {
public:
    explicit RecordingRequestFile(const Clock& clock) : m_clock(clock) {}

    // A failing write returns before anything is recorded, so writes and exists still show the
    // last success. The content is parsed at once: text that is not valid JSON throws and fails
    // the test.
    Status write(std::string_view content) override
    {
        if (failing)
            return Status::failure("No space left on device");
        writes.push_back({m_clock.now(), nlohmann::json::parse(content)});
        exists = true;
        return Status::success();
    }
    // Counts the call even when no request exists, which lets a test see a delete that follows no
    // write.
    void remove() override
    {
        ++removals;
        exists = false;
    }

    struct Write {
        TimePoint at;
        nlohmann::json request;
    };
    std::vector<Write> writes;
    bool exists = false;
    // Makes each write fail until a test clears it again.
    bool failing = false;
    int removals = 0;

private:
    // Only a reference, so the clock has to outlive this object; the rig declares its clock first
    // for that.
    const Clock& m_clock;
};

// The guard at 12:00 UTC, switched on with its helper installed, nothing
// ringing and no alarm ahead.
struct LidRig {
    // Passing false leaves the helper uninstalled and the preference off as well. Both are set
    // before the guard is built, so whatever it reads at the start already matches.
    explicit LidRig(bool installed = true)
    {
        installer.installed = installed;
        store.prefs.lidGuardEnabled = installed;
        // One VirtualTime serves as clock and timers, so advancing it also fires what is due. The
        // lambdas capture the rig itself and read ringActive and nextAlarm when called, so a test
        // can change them at any moment, but the rig must not be copied or moved. The process and
        // user numbers come back in the request as pid and uid.
        guard = std::make_unique<ZezIzozaZoduvav>(
            ZezIzozaZoduvav::Services{.clock = time,
                                      .timers = time,
                                      .store = store,
                                      .requestFile = file,
                                      .helper = helper,
                                      .installer = installer,
                                      .formatMoment = [](TimePoint moment) { return json::formatDate(moment); },
                                      .processId = 4242,
                                      .userId = 1000},
            ZezIzozaZoduvav::Engine{.isRingActive = [this] { return ringActive; },
                                    .nextFireDate = [this](TimePoint) { return nextAlarm; }});
        // Connected after the guard is built, so the count covers only what the tests set off.
        changes = guard->changed.connect([this] { ++changeCount; });
    }

    // Changes only the stored preferences. The guard takes them up with the next call, such as
    // refreshOvernightSchedule.
    void overnightOn(std::int64_t leadHours = 12)
    {
        store.prefs.overnightGuardEnabled = true;
        store.prefs.overnightGuardLeadHours = leadHours;
    }
    // Gives one ID for each successful write, so equal IDs show that a session went on and a
    // different one that a new session began.
    std::vector<std::string> sessionsWritten() const
    {
        std::vector<std::string> sessions;
        for (const auto& write : file.writes)
            sessions.push_back(write.request.at("sessionID").get<std::string>());
        return sessions;
    }

    // The order of these members matters. They are destroyed from last to first, so the connection
    // and the guard are gone before the clock, file and fakes the guard was given.
    VirtualTime time{utc("2026-06-15T12:00:00Z")};
    FakeLidGuardStore store;
    RecordingRequestFile file{time};
    FakeLidGuardHelperStatus helper;
    FakeLidGuardInstaller installer;
    bool ringActive = false;
    // Empty means that no alarm lies ahead.
    std::optional<TimePoint> nextAlarm;
    int changeCount = 0;
    std::unique_ptr<ZezIzozaZoduvav> guard;
    Connection changes;
};

TEST(ZezIzozaZoduvavTest, ProtectsOnlyWhenSwitchedOnAndInstalled)
{
    struct Case {
        std::optional<bool> enabled;
        bool installed;
        bool protects;
    };
    // A preference that was never set counts as off, and a preference that is on does not help
    // without the installed helper.
    for (const Case& c : {Case{std::nullopt, true, false}, Case{false, true, false}, Case{true, false, false},
                          Case{true, true, true}}) {
        LidRig rig;
        rig.store.prefs.lidGuardEnabled = c.enabled;
        rig.installer.installed = c.installed;
        rig.guard->startProtection();
        SCOPED_TRACE(::testing::Message() << "enabled " << c.enabled.value_or(false) << " installed " << c.installed);
        EXPECT_EQ(rig.guard->isProtecting(), c.protects);
        EXPECT_EQ(rig.guard->protectionReasons().contains(Reason::alarm), c.protects);
        // A refused start must leave no request behind, so the file is checked as well as the
        // guard's own answer.
        EXPECT_EQ(rig.file.writes.size(), c.protects ? 1u : 0u);
    }
}

TEST(ZezIzozaZoduvavTest, WritesAtOnceThenEveryTwoSecondsInOneSessionAndDeletesAtTheEnd)
{
    LidRig rig;
    rig.guard->startProtection();
    ASSERT_EQ(rig.file.writes.size(), 1u);
    const auto& first = rig.file.writes.front().request;
    EXPECT_EQ(first.at("pid"), 4242);
    EXPECT_EQ(first.at("uid"), 1000);
    // The heartbeat is in seconds since 1970; this number is 12:00 UTC on 15 June 2026, the time
    // the rig starts at.
    EXPECT_DOUBLE_EQ(first.at("heartbeat").get<double>(), 1781524800.0);
    const std::string session = first.at("sessionID");
    // Parsing and printing again gives the same text only if the ID was in canonical form already.
    // An ID that cannot be parsed becomes an empty Uuid and fails the comparison.
    EXPECT_EQ(Uuid::parse(session).value_or(Uuid()).toString(), session) << "a canonical upper-case UUID";
    EXPECT_EQ(rig.guard->sessionID(), session);

    // Beats fall due after 2, 4 and 6 seconds; with the write at the start that makes 4.
    rig.time.advance(secs(7));
    ASSERT_EQ(rig.file.writes.size(), 4u);
    for (std::size_t i = 0; i < rig.file.writes.size(); ++i) {
        const auto& write = rig.file.writes[i];
        EXPECT_EQ(write.at, utc("2026-06-15T12:00:00Z") + secs(2.0 * static_cast<double>(i)));
        // The clock counts milliseconds, hence the division by 1000 before comparing with the
        // heartbeat.
        EXPECT_DOUBLE_EQ(write.request.at("heartbeat").get<double>(),
                         static_cast<double>(write.at.time_since_epoch().count()) / 1000.0);
        EXPECT_EQ(write.request.at("sessionID"), session);
    }

    rig.guard->stopAlarmProtection();
    EXPECT_FALSE(rig.guard->isProtecting());
    EXPECT_FALSE(rig.file.exists);
    EXPECT_FALSE(rig.guard->sessionID());
    rig.time.advance(secs(10));
    EXPECT_EQ(rig.file.writes.size(), 4u) << "no heartbeat after the end";
    // The beat timer has to be gone too, or a later beat could create the request again after its
    // deletion.
    EXPECT_EQ(rig.time.armedCount(), 0u);

    rig.guard->startProtection();
    EXPECT_NE(rig.sessionsWritten().back(), session) << "a new reason begins a new session";
}

TEST(ZezIzozaZoduvavTest, AFailedHeartbeatIsLoggedOnceAndRetriedWhileTheReasonLasts)
{
    LidRig rig;
    LogCapture log;
    rig.guard->startProtection();
    // The first write has already succeeded, so a failure from here on is only a missed beat. A
    // first write that fails ends the protection instead, as the next test shows.
    rig.file.failing = true;
    rig.time.advance(secs(6)); // three beats fail
    EXPECT_TRUE(rig.guard->isProtecting());
    EXPECT_TRUE(rig.guard->protectionReasons().contains(Reason::alarm));
    EXPECT_EQ(rig.guard->installPhase(), Phase::of(Phase::Kind::ready)) << "no message for a missed beat";
    EXPECT_EQ(log.count("Dovrel: rewriting the lid-guard protection request \u2014 No space left on device"), 1u);
    // Three beats failed but only one line was logged, so repeated failures stay silent until a
    // write works again.
    EXPECT_EQ(log.lines.size(), 1u);

    rig.file.failing = false;
    rig.time.advance(secs(2));
    ASSERT_EQ(rig.file.writes.size(), 2u);
    // The beats keep their rhythm through the failures: those at 2, 4 and 6 seconds are lost and
    // the one at 8 seconds is written, still in the same session.
    EXPECT_EQ(rig.file.writes.back().at, utc("2026-06-15T12:00:08Z"));
    EXPECT_EQ(rig.sessionsWritten().front(), rig.sessionsWritten().back());
    EXPECT_EQ(log.count("Dovrel: the lid-guard protection request is written again."), 1u);

    // A change of reasons while protecting is a rewrite too.
    rig.file.failing = true;
    rig.overnightOn();
    // 20:00 less the 12 hour lead is 08:00, so at 12:00 the window is already open and the
    // overnight reason joins at once. That sets off a write outside the beat, logged with its own
    // wording.
    rig.guard->refreshOvernightSchedule(utc("2026-06-15T20:00:00Z"));
    EXPECT_TRUE(rig.guard->isProtecting());
    EXPECT_EQ(rig.guard->installPhase(), Phase::of(Phase::Kind::ready));
    EXPECT_EQ(log.count("Dovrel: writing the lid-guard protection request"), 1u);
}

TEST(ZezIzozaZoduvavTest, AFirstRequestThatCannotBeWrittenEndsProtectionWithAMessage)
{
    LidRig rig;
    LogCapture log;
    rig.file.failing = true; // another user than the one who installed: no request folder
    rig.guard->startProtection();
    EXPECT_FALSE(rig.guard->isProtecting());
    EXPECT_TRUE(rig.guard->protectionReasons().empty());
    // Nothing is tried again after a failed first write, so no timer may stay armed.
    EXPECT_EQ(rig.time.armedCount(), 0u);
    // The request is deleted although no write succeeded. The number of deletes is left open on
    // purpose of the check: one or more will do.
    EXPECT_GE(rig.file.removals, 1);
    EXPECT_EQ(rig.guard->statusText(), "Razu-Rodaru could not create its protection request.");
    EXPECT_EQ(log.count("Dovrel: creating the lid-guard protection request"), 1u);
}

TEST(ZezIzozaZoduvavTest, TheOvernightWindowPrecedesTheNextAlarmByTheLead)
{
    const TimePoint alarm = utc("2026-06-16T07:00:00Z");
    struct Case {
        const char* now;
        bool active;
        std::string text;
    };
    // The window opens at 07:00 less 12 hours, which is 19:00 the day before, and includes that
    // moment; it closes at the alarm and excludes it. The rows stand just before and exactly on
    // both edges.
    const std::vector<Case> cases{
        {"2026-06-15T18:59:00Z", false, "Scheduled for 2026-06-15T19:00:00Z. Higher battery consumption."},
        {"2026-06-15T19:00:00Z", true, "Active until the next alarm. Higher battery consumption."},
        {"2026-06-16T06:59:59Z", true, "Active until the next alarm. Higher battery consumption."},
        {"2026-06-16T07:00:00Z", false, "Waiting for the following alarm. Higher battery consumption."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        // A new rig for each row keeps a window opened by one row from reaching the next.
        LidRig rig;
        rig.overnightOn(12);
        rig.time.jumpTo(utc(c.now));
        rig.guard->refreshOvernightSchedule(alarm);
        EXPECT_EQ(rig.guard->isOvernightProtecting(), c.active);
        EXPECT_EQ(rig.guard->isProtecting(), c.active);
        EXPECT_EQ(rig.file.exists, c.active);
        EXPECT_EQ(rig.guard->overnightStatusText(), c.text);
    }
}

TEST(ZezIzozaZoduvavTest, AFutureWindowStartsFromItsTimerAndEndsAtTheAlarm)
{
    LidRig rig;
    rig.overnightOn(12);
    rig.time.jumpTo(utc("2026-06-15T18:59:00Z"));
    rig.guard->refreshOvernightSchedule(utc("2026-06-16T07:00:00Z"));
    // The timer is set for the start of the window, one minute ahead, and not for the alarm.
    EXPECT_EQ(rig.time.nextDue(), utc("2026-06-15T19:00:00Z"));

    rig.time.advanceTo(utc("2026-06-15T19:00:00Z"));
    EXPECT_TRUE(rig.guard->isOvernightProtecting());
    ASSERT_FALSE(rig.file.writes.empty());
    // The request is written when the timer fires, without waiting for a first two-second beat.
    EXPECT_EQ(rig.file.writes.front().at, utc("2026-06-15T19:00:00Z"));

    // A later refresh replaces a pending start.
    rig.guard->refreshOvernightSchedule(utc("2026-06-17T07:00:00Z"));
    // The new alarm moves the window to 19:00 on the 16th, a day ahead, so the protection that was
    // running ends. The single armed timer is the new start, which shows that the beat has
    // stopped.
    EXPECT_FALSE(rig.guard->isProtecting());
    EXPECT_EQ(rig.time.armedCount(), 1u);
    EXPECT_EQ(rig.time.nextDue(), utc("2026-06-16T19:00:00Z"));
}

TEST(ZezIzozaZoduvavTest, OvernightTextsWithoutAWindow)
{
    struct Case {
        std::optional<bool> lidGuard;
        std::optional<bool> overnight;
        bool alarmAhead;
        const char* text;
    };
    // In the first row overnight is on and an alarm lies ahead, yet the switched-off lid guard
    // decides the text. The other rows lack the overnight preference and the alarm in turn.
    for (const Case& c : {Case{false, true, true, "Enable Razu-Rodaru first."},
                          Case{true, std::nullopt, true, "Higher battery consumption."},
                          Case{true, true, false, "Waiting for an enabled alarm. Higher battery consumption."}}) {
        SCOPED_TRACE(c.text);
        LidRig rig;
        rig.store.prefs.lidGuardEnabled = c.lidGuard;
        rig.store.prefs.overnightGuardEnabled = c.overnight;
        rig.guard->refreshOvernightSchedule(c.alarmAhead ? std::optional(utc("2026-06-15T20:00:00Z")) : std::nullopt);
        EXPECT_FALSE(rig.guard->isOvernightProtecting());
        EXPECT_EQ(rig.guard->overnightStatusText(), c.text);
        EXPECT_EQ(rig.time.armedCount(), 0u);
    }
}

TEST(ZezIzozaZoduvavTest, AnEndedRingHandsOverToTheOvernightWindowWithoutAPause)
{
    LidRig rig;
    rig.overnightOn(12);
    rig.guard->startProtection();
    const std::string session = *rig.guard->sessionID();

    // Set after the ring began: the guard asks for the next alarm when the ring ends.
    rig.nextAlarm = utc("2026-06-16T07:00:00Z"); // 19 h ahead: outside the window
    rig.guard->stopAlarmProtection();
    EXPECT_FALSE(rig.guard->isProtecting());
    EXPECT_FALSE(rig.file.exists);

    LidRig near;
    near.overnightOn(12);
    near.guard->startProtection();
    const std::string nearSession = *near.guard->sessionID();
    // Eight hours ahead is inside the 12 hour lead, so the overnight reason takes over from the
    // alarm.
    near.nextAlarm = utc("2026-06-15T20:00:00Z");
    // Only the difference counts, so deletes from earlier calls do not disturb the check.
    const int removalsBefore = near.file.removals;
    near.guard->stopAlarmProtection();
    EXPECT_TRUE(near.guard->isProtecting());
    EXPECT_EQ(near.guard->protectionReasons(), std::set<Reason>{Reason::overnight});
    EXPECT_EQ(near.file.removals, removalsBefore) << "never deleted in between";
    near.time.advance(secs(2));
    // The next beat still carries the first session's ID, so the change of reason did not begin a
    // new one.
    EXPECT_EQ(near.sessionsWritten().back(), nearSession);
}

TEST(ZezIzozaZoduvavTest, OvernightControlsStoreTheirValuesAndFollowTheScheduler)
{
    LidRig rig;
    rig.nextAlarm = utc("2026-06-15T20:00:00Z");
    // No refresh is called here. The setter stores the value and asks the rig for the next alarm
    // by itself.
    rig.guard->setOvernightEnabled(true);
    EXPECT_EQ(rig.store.prefs.overnightGuardEnabled, true);
    EXPECT_TRUE(rig.guard->isOvernightProtecting());

    // The lead is held between 1 and 18 hours before it is stored: 0 becomes 1, 40 becomes 18.
    for (auto [asked, stored] : {std::pair{0, 1}, {1, 1}, {18, 18}, {40, 18}}) {
        rig.guard->updateOvernightLeadHours(asked);
        EXPECT_EQ(rig.store.prefs.overnightGuardLeadHours, stored) << asked;
    }
    // A lead of one hour opens the window at 19:00, so the protection running since the setter
    // ends at once.
    rig.guard->updateOvernightLeadHours(1); // 12:00 is outside the last hour before 20:00
    EXPECT_FALSE(rig.guard->isOvernightProtecting());

    LidRig off;
    off.store.prefs.lidGuardEnabled = false;
    off.guard->setOvernightEnabled(true);
    // With the lid guard off the request is refused outright: the preference stays unset and
    // nothing is saved.
    EXPECT_FALSE(off.store.prefs.overnightGuardEnabled.has_value());
    EXPECT_EQ(off.store.saves, 0);
    EXPECT_EQ(off.guard->overnightStatusText(), "Enable Razu-Rodaru first.");
}

TEST(ZezIzozaZoduvavTest, TheStatusFollowsWhatTheHelperReallyDoes)
{
    struct Case {
        Activity activity;
        const char* status;
    };
    const std::vector<Case> cases{
        {Activity::holding, onText},
        {Activity::notHolding, "Razu-Rodaru is not keeping the computer awake right now. Keep the lid open."},
        {Activity::stoppedLowBattery, "Razu-Rodaru stopped because the battery is low. Keep the lid open."},
        {Activity::stoppedHot, "Razu-Rodaru stopped because the computer is running hot. Keep the lid open."},
        {Activity::failed, "Razu-Rodaru could not keep the computer awake. Keep the lid open."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        LidRig rig;
        rig.guard->startProtection();
        // Changed after the start and without moving the clock: the status text reads the helper's
        // state when asked and does not wait for a beat.
        rig.helper.current = c.activity;
        EXPECT_EQ(rig.guard->statusText(), c.status);
        EXPECT_TRUE(rig.guard->isProtecting()) << "the helper's state never ends the protection";
    }

    // Without a ring the helper's state does not matter to the main status.
    LidRig idle;
    idle.helper.current = Activity::stoppedLowBattery;
    EXPECT_EQ(idle.guard->statusText(), readyText);
}

TEST(ZezIzozaZoduvavTest, AHelperThatLetsGoIsNoticedOnTheNextBeat)
{
    LidRig rig;
    rig.nextAlarm = utc("2026-06-15T20:00:00Z");
    // Overnight and alarm are both held, so both status texts can be followed through the same
    // change.
    rig.guard->setOvernightEnabled(true);
    rig.guard->startProtection();
    rig.time.advance(secs(2));
    const int before = rig.changeCount;

    rig.helper.current = Activity::stoppedHot;
    // The beat also looks at the helper. It reports a change only when the state differs from the
    // last one seen, so the following beat with the same state stays silent.
    rig.time.advance(secs(2));
    EXPECT_EQ(rig.changeCount, before + 1);
    EXPECT_EQ(rig.guard->overnightStatusText(),
              "Razu-Rodaru stopped because the computer is running hot. Keep the lid open.");
    rig.time.advance(secs(2));
    EXPECT_EQ(rig.changeCount, before + 1) << "once per change";

    rig.helper.current = Activity::holding;
    rig.time.advance(secs(2));
    EXPECT_EQ(rig.guard->statusText(), onText);
    EXPECT_EQ(rig.guard->overnightStatusText(), "Active until the next alarm. Higher battery consumption.");
}

TEST(ZezIzozaZoduvavTest, InstallPhasesAndTheirTexts)
{
    LidRig rig(false);
    EXPECT_EQ(rig.guard->installPhase(), Phase::of(Phase::Kind::notInstalled));
    EXPECT_EQ(rig.guard->statusText(),
              "One administrator approval installs Razu-Rodaru. You will not be asked again for daily alarms.");

    rig.installer.blocker = "This Quellora build does not contain Razu-Rodaru.";
    // The blocker is looked at before the installer is asked, so its message becomes the failed
    // phase and no approval is requested.
    rig.guard->setAutomaticEnabled(true);
    EXPECT_EQ(rig.guard->installPhase(), Phase::failed("This Quellora build does not contain Razu-Rodaru."));
    EXPECT_TRUE(rig.installer.pending.empty()) << "no approval is asked for";

    // A failed phase is not final; with the blocker gone, switching on again starts an
    // installation.
    rig.installer.blocker.reset();
    rig.guard->setAutomaticEnabled(true);
    // This second call comes while the first installation is pending and must not start another.
    rig.guard->setAutomaticEnabled(true);
    EXPECT_EQ(rig.guard->installPhase(), Phase::of(Phase::Kind::installing));
    EXPECT_EQ(rig.guard->statusText(), "Installing Razu-Rodaru\u2026");
    ASSERT_EQ(rig.installer.pending.size(), 1u) << "one installation at a time";

    // The first argument is the error message, if any, and the second says whether the helper is
    // installed afterwards.
    rig.installer.finish("Administrator approval was cancelled.", false);
    EXPECT_EQ(rig.guard->statusText(), "Administrator approval was cancelled.");
    EXPECT_FALSE(rig.store.prefs.lidGuardEnabled.value_or(false));

    rig.guard->setAutomaticEnabled(true);
    // No error is reported, but the helper is still not there, so the guard treats this as a
    // failure with its own text.
    rig.installer.finish(std::nullopt, false);
    EXPECT_EQ(rig.guard->statusText(), "Razu-Rodaru installation did not complete.");
    EXPECT_FALSE(rig.store.prefs.lidGuardEnabled.value_or(false)) << "a failed installation stores nothing on";

    // The ring starts before the installation ends. The guard asks for it on success and adds the
    // alarm reason without a call to startProtection.
    rig.ringActive = true;
    rig.guard->setAutomaticEnabled(true);
    rig.installer.finish(std::nullopt, true);
    EXPECT_EQ(rig.guard->installPhase(), Phase::of(Phase::Kind::ready));
    EXPECT_EQ(rig.store.prefs.lidGuardEnabled, true);
    EXPECT_TRUE(rig.guard->protectionReasons().contains(Reason::alarm)) << "a ring in progress is protected at once";
    EXPECT_EQ(rig.guard->statusText(), onText);
}

TEST(ZezIzozaZoduvavTest, SwitchingOffWithdrawsEverythingAndKeepsTheHelper)
{
    LidRig rig;
    rig.nextAlarm = utc("2026-06-15T20:00:00Z");
    rig.guard->setOvernightEnabled(true);
    rig.guard->startProtection();
    rig.guard->setAutomaticEnabled(false);
    EXPECT_EQ(rig.store.prefs.lidGuardEnabled, false);
    // The overnight preference is stored as off too, so switching the lid guard on again does not
    // bring the overnight window back.
    EXPECT_EQ(rig.store.prefs.overnightGuardEnabled, false);
    EXPECT_FALSE(rig.guard->isProtecting());
    EXPECT_FALSE(rig.guard->isOvernightProtecting());
    EXPECT_FALSE(rig.file.exists);
    EXPECT_EQ(rig.time.armedCount(), 0u);
    EXPECT_EQ(rig.guard->statusText(), "Razu-Rodaru is installed. Re-enabling it will not ask for a password.");
    EXPECT_EQ(rig.guard->overnightStatusText(), "Enable Razu-Rodaru first.");

    // Back on: no approval, and a ring already up is protected at once.
    rig.ringActive = true;
    rig.guard->setAutomaticEnabled(true);
    // The helper stayed installed, so nothing is pending and the phase is ready at once.
    EXPECT_TRUE(rig.installer.pending.empty());
    EXPECT_EQ(rig.guard->installPhase(), Phase::of(Phase::Kind::ready));
    EXPECT_TRUE(rig.guard->isProtecting());
}

TEST(ZezIzozaZoduvavTest, StoppingEverythingWhileIdleOnlyDeletesTheRequestAgain)
{
    LidRig rig;
    rig.guard->stopAllProtection();
    // The delete is sent although this guard wrote no request. Since no reason changed, no change
    // is reported either.
    EXPECT_EQ(rig.file.removals, 1);
    EXPECT_FALSE(rig.guard->isProtecting());
    EXPECT_EQ(rig.changeCount, 0);
}

TEST(ZezIzozaZoduvavTest, AnInstallationThatEndsAfterTheGuardIsGoneDoesNothing)
{
    LidRig rig(false);
    rig.guard->setAutomaticEnabled(true);
    rig.guard.reset();
    // The installer still holds the callback when the guard is gone. It reports success here, so
    // only the missing guard keeps the preference from being stored as on.
    rig.installer.finish(std::nullopt, true);
    EXPECT_FALSE(rig.store.prefs.lidGuardEnabled.value_or(false));
}

} // namespace
} // namespace quellora::testing
