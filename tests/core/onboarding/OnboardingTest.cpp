/*
 * Follows onboarding from its pages to the stored result. The flow holds the current page and the
 * user's choices, and the finish step applies those choices to the settings, the launch agent and
 * the guards. Its tests use a fixture with fake services, where settings changes and service
 * callbacks write to one event list, so their order can be checked. Between them stand tests for
 * reading guard times on a day with a clock change and for the welcome sound's fallback chain.
 */
#include "core/onboarding/OnboardingFinish.h"
#include "core/onboarding/OnboardingFlow.h"
#include "core/onboarding/WelcomeSound.h"
#include "core/store/AppState.h"

#include "support/Calendars.h"
#include "support/InMemoryStateStorage.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeIdleGuardControl.h"
#include "support/fakes/FakeLaunchAgent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace quellora;
using namespace quellora::onboarding;
using namespace quellora::testing;

namespace {

TEST(OnboardingFlow, WalksFivePagesWithinBounds)
{
    OnboardingFlow flow(false);
    EXPECT_EQ(flow.step(), 0);
    EXPECT_FALSE(flow.canGoBack());
    // Going back from the first page does nothing, so the step cannot turn negative.
    flow.back();
    EXPECT_EQ(flow.step(), 0);
    // Ten steps are more than there are pages; the surplus ones leave the flow on the last page.
    for (int i = 0; i < 10; ++i)
        flow.next();
    EXPECT_EQ(flow.step(), OnboardingFlow::lastStep);
    EXPECT_TRUE(flow.isLastStep());
    EXPECT_FALSE(flow.canContinue());
    EXPECT_TRUE(flow.title().empty());
    flow.back();
    // One step back from the last page is 3, so the pages run from 0 to 4.
    EXPECT_EQ(flow.step(), 3);
    EXPECT_EQ(flow.title(), "It grows every morning you're up");
    EXPECT_EQ(flow.line(), "Miss a day and it wilts.");
}

TEST(OnboardingFlow, PagesSkyAndTexts)
{
    struct Page {
        int step;
        SkyLevels sky;
        bool shadow;
    };
    // The sky pairs change from page to page up to page 3, and page 4 keeps the same sky. The text
    // shadow starts at page 2.
    for (const Page& page : {Page{0, {0.0, 0.0}, false}, Page{1, {1.0, 0.0}, false}, Page{2, {0.8, 0.45}, true},
                             Page{3, {0.3, 1.0}, true}, Page{4, {0.3, 1.0}, true}}) {
        EXPECT_EQ(OnboardingFlow::skyLevels(page.step), page.sky) << page.step;
        EXPECT_EQ(OnboardingFlow::textShadow(page.step), page.shadow) << page.step;
    }
    OnboardingFlow flow(false);
    EXPECT_EQ(flow.title(), "Quellora");
    EXPECT_EQ(flow.line(), "The computer alarm that makes sure you're really up.");
    flow.next();
    flow.next();
    EXPECT_EQ(flow.line(), "Turn it down: it keeps ringing.");
    EXPECT_FALSE(flow.offersEscapeChoice());

    // The constructor flag says whether the computer has a lid. On page 2 it changes the wording
    // and adds the escape choice, which starts at off.
    OnboardingFlow notebook(true);
    notebook.next();
    notebook.next();
    EXPECT_EQ(notebook.line(), "Close the lid, turn it down: it keeps ringing.");
    EXPECT_TRUE(notebook.offersEscapeChoice());
    EXPECT_EQ(notebook.escapeLevel, AntiEscapeLevel::off);
    EXPECT_EQ(escapeLevelCaption(notebook.escapeLevel), "Leave the lid open at night.");
    EXPECT_EQ(escapeLevelCaption(AntiEscapeLevel::hard), "Close the lid for the night, it still rings. Keep it plugged in.");
}

TEST(OnboardingFlow, GuardTimesReadOnTodaysClock)
{
    const Calendar calendar = berlin();
    // 29 March 2026 skips 02:00-03:00 in Berlin.
    const TimePoint springForward = local(calendar, 2026, 3, 29, 12);
    // 2:30 does not exist on this day, so the result is 3:00, the first minute after the gap, and
    // not 3:30.
    EXPECT_EQ(guardTimeToday(calendar, springForward, 2, 30), (ClockReading{3, 0})) << "the first time after the gap";
    EXPECT_EQ(guardTimeToday(calendar, springForward, 7, 45), (ClockReading{7, 45}));
    EXPECT_EQ(guardTimeToday(calendar, local(calendar, 2026, 3, 18, 12), 2, 30), (ClockReading{2, 30}));
    // Hour 25 is no valid time, so the reading falls back to the moment passed in, which is noon.
    EXPECT_EQ(guardTimeToday(calendar, springForward, 25, 0), (ClockReading{12, 0})) << "no such time: now";
}

// Stands in for the sound sources and logs what is tried. playResource records the attempt before
// it returns its preset result, so a failed try also shows up in the list.
class RecordingSources final : public WelcomeSoundSources {
public:
    bool hasWelcomeEffect() const override { return effect; }
    void playWelcomeEffect() override { played.push_back("effect"); }
    bool playResource(std::string_view name, std::string_view extension) override
    {
        played.push_back(std::string(name) + "." + std::string(extension));
        return resource;
    }
    void playSystemSound(std::string_view name) override { played.push_back("system:" + std::string(name)); }

    bool effect = false;
    bool resource = false;
    std::vector<std::string> played;
};

TEST(WelcomeSound, FirstSourceThatWorksWins)
{
    struct Case {
        bool effect;
        bool resource;
        std::vector<std::string> played;
    };
    // The effect ends the search at once. Without it the bundled file is tried, and if that fails
    // too, both the attempt and the system sound appear.
    for (const Case& c : {Case{true, true, {"effect"}}, Case{false, true, {"onboarding.mp3"}},
                          Case{false, false, {"onboarding.mp3", "system:Hero"}}}) {
        RecordingSources sources;
        sources.effect = c.effect;
        sources.resource = c.resource;
        playWelcomeSound(sources);
        EXPECT_EQ(sources.played, c.played);
    }
}

class OnboardingFinishTest : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so time and storage must stay declared above
    // state, which is built from them.
    OnboardingFinishTest()
        : time(local(berlin(), 2026, 3, 18, 9)),
          state(std::make_unique<AppState>(time, [] { return berlin(); }, storage))
    {
        // Each settings change adds one "settings" entry, so the tests can count the changes and
        // see where they fall among the other events.
        m_settingsSeen = state->settingsChanged.connect([this] {
            events.push_back("settings");
            lastSettings = state->settings();
        });
    }

    // The services refer to members of the fixture, and both callbacks write to the same event
    // list as the settings listener.
    OnboardingFinish finisher()
    {
        return OnboardingFinish(OnboardingServices{
            .state = *state,
            .launchAgent = agent,
            .idleGuard = &idleGuard,
            .enableLidGuard = [this] { events.push_back("lid guard on"); },
            .openNewAlarm = [this] { events.push_back("editor"); },
        });
    }

    VirtualTime time;
    InMemoryStateStorage storage;
    std::unique_ptr<AppState> state;
    FakeLaunchAgent agent;
    FakeIdleGuardControl idleGuard;
    std::vector<std::string> events;
    Settings lastSettings;
    Connection m_settingsSeen;
};

TEST_F(OnboardingFinishTest, DefaultsStoreTheFlagAndStartAtLoginWithoutLead)
{
    // A copy of the settings, so that the finish cannot alter the values used for comparison.
    const Settings before = state->settings();
    OnboardingFlow flow(true);
    finisher().finish(flow, false);
    const Settings& after = state->settings();
    EXPECT_TRUE(after.hasCompletedOnboarding);
    EXPECT_TRUE(after.launchAtLogin);
    EXPECT_EQ(after.idleGuard, before.idleGuard);
    EXPECT_EQ(after.lidGuardEnabled, before.lidGuardEnabled);
    EXPECT_EQ(after.overnightGuardEnabled, before.overnightGuardEnabled);
    ASSERT_EQ(agent.synced.size(), 1u);
    EXPECT_FALSE(agent.synced[0].overnightLeadHours.has_value());
    EXPECT_EQ(agent.uninstallCalls, 0);
    // A single entry means that the completed flag and the login choice are stored in one change.
    // The editor is missing because finish() was called with false.
    EXPECT_EQ(events, std::vector<std::string>{"settings"});
    EXPECT_EQ(idleGuard.ticks, 0);
}

TEST_F(OnboardingFinishTest, LoginOffRemovesTheLaunchAgent)
{
    OnboardingFlow flow(false);
    flow.launchAtLogin = false;
    finisher().finish(flow, true);
    EXPECT_FALSE(state->settings().launchAtLogin);
    EXPECT_TRUE(state->settings().hasCompletedOnboarding);
    // Turning login off uninstalls the agent instead of syncing it, so the list of syncs stays
    // empty.
    EXPECT_EQ(agent.uninstallCalls, 1);
    EXPECT_TRUE(agent.synced.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"settings", "editor"}));
}

TEST_F(OnboardingFinishTest, EveryChoiceIsAppliedInOrder)
{
    state->changeSettings([](Settings& settings) { settings.overnightGuardLeadHours = 9; });
    // Storing the lead hours already logged a settings change, which must not count towards the
    // finish.
    events.clear();
    OnboardingFlow flow(true);
    flow.idleGuard = true;
    flow.escapeLevel = AntiEscapeLevel::hard;
    finisher().finish(flow, true);

    // All three settings changes come before the lid guard is switched on, and the editor opens
    // last.
    EXPECT_EQ(events, (std::vector<std::string>{"settings", "settings", "settings", "lid guard on", "editor"}));
    const Settings& after = state->settings();
    ASSERT_TRUE(after.idleGuard.has_value());
    EXPECT_TRUE(after.idleGuard->isEnabled);
    EXPECT_EQ(after.idleGuard->thresholdMinutes, 30);
    // Enabling the idle guard also evaluates it once, without waiting for a later tick.
    EXPECT_EQ(idleGuard.ticks, 1);
    EXPECT_EQ(after.overnightGuardEnabled, true);
    // The helper is not installed yet: the lid guard is not on, so no lead.
    ASSERT_EQ(agent.synced.size(), 1u);
    EXPECT_FALSE(agent.synced[0].overnightLeadHours.has_value());

    // Once the lid guard is on, the same finish hands the stored lead over.
    state->changeSettings([](Settings& settings) { settings.lidGuardEnabled = true; });
    finisher().finish(flow, false);
    ASSERT_EQ(agent.synced.size(), 2u);
    EXPECT_EQ(agent.synced[1].overnightLeadHours, 9);
}

TEST_F(OnboardingFinishTest, StandardStrengthStoresFalseAndOffOrNoLidTouchNothing)
{
    OnboardingFlow standard(true);
    standard.escapeLevel = AntiEscapeLevel::standard;
    finisher().finish(standard, false);
    // Standard strength still switches the lid guard on, as the next check shows, but stores false
    // for the overnight guard where hard stores true.
    EXPECT_EQ(state->settings().overnightGuardEnabled, false);
    EXPECT_EQ(std::count(events.begin(), events.end(), "lid guard on"), 1);

    events.clear();
    // Without a lid the escape level is ignored, even hard. The overnight value stays at the false
    // stored by the first finish.
    OnboardingFlow desktop(false);
    desktop.escapeLevel = AntiEscapeLevel::hard;
    finisher().finish(desktop, false);
    EXPECT_EQ(std::count(events.begin(), events.end(), "lid guard on"), 0);
    EXPECT_EQ(state->settings().overnightGuardEnabled, false);
}

TEST_F(OnboardingFinishTest, IdleGuardDetailsAreStoredAtOnceButNeverSwitchItOn)
{
    auto finish = finisher();
    // Changes to the details go straight to the settings and do not wait for finish().
    finish.changeIdleGuard([](IdleGuardConfig& config) { config.thresholdMinutes = 60; });
    ASSERT_TRUE(state->settings().idleGuard.has_value());
    EXPECT_EQ(state->settings().idleGuard->thresholdMinutes, 60);
    EXPECT_FALSE(state->settings().idleGuard->isEnabled);
    EXPECT_EQ(state->settings().idleGuard->startHour, 9) << "the whole default configuration is stored";
    EXPECT_EQ(idleGuard.ticks, 1);

    const std::size_t writes = storage.writes.size();
    finish.changeIdleGuard([](IdleGuardConfig& config) {
        config.startHour = 7;
        config.startMinute = 45;
        // The edit tries to switch the guard on, but the stored configuration stays off; enabling
        // it is left to finish().
        config.isEnabled = true;
    });
    EXPECT_EQ(storage.writes.size(), writes + 1) << "hour and minute in one write";
    EXPECT_EQ(state->settings().idleGuard->startHour, 7);
    EXPECT_EQ(state->settings().idleGuard->startMinute, 45);
    EXPECT_FALSE(state->settings().idleGuard->isEnabled);

    // Simulates a change made while the guard is being evaluated. The first two changes each
    // caused a tick, and this third one must leave the count at 2.
    idleGuard.ticking = true;
    finish.changeIdleGuard([](IdleGuardConfig& config) { config.days = weekendDays(); });
    EXPECT_EQ(idleGuard.ticks, 2) << "no evaluation inside a running one";
    // Storing guard details does not mark onboarding as completed.
    EXPECT_FALSE(state->settings().hasCompletedOnboarding);
}

} // namespace
