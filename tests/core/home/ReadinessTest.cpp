/*
 * Checks the readiness items built from settings and machine state, then the actions that change
 * those settings. The item tests start from `inputs`, a favourable snapshot, and bend the
 * conditions they are about. The action tests run `HomeActions` on an `AppState` with storage in
 * memory, virtual time and fakes for engine and sounds, and read the outcome from the state, the
 * stored JSON or the recorded calls. One of them feeds the changed settings back into
 * `readinessItems`, which ties a fix to the item it cures.
 */
#include "core/home/Readiness.h"
#include "core/home/HomeActions.h"
#include "core/store/AppState.h"
#include "support/Calendars.h"
#include "support/InMemoryStateStorage.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeHomeEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace quellora;
using namespace quellora::home;
using namespace quellora::testing;

namespace {

using Level = ReadinessItem::Level;

const TimePoint fixedNow = utc("2025-03-03T18:00:00Z");

// The baseline: hold already running, mains power, lid guard installed. `awakeHoldTime` is a
// ready-made text that does not follow `awakeHoldStart`, so a test that moves the start has to
// match it: one hour after 18:00 fits "19:00".
ReadinessInputs inputs(Settings settings)
{
    return {.settings = std::move(settings),
            .now = fixedNow,
            .awakeHoldStart = fixedNow,
            .onBattery = false,
            .lidGuardInstalled = true,
            .awakeHoldTime = "19:00"};
}

// The result points into the list, so a temporary list must be read within the same expression. A
// missing id records a failure and returns the first item, which lets the test run on but needs a
// list with at least one entry.
const ReadinessItem& byId(const std::vector<ReadinessItem>& items, const std::string& id)
{
    for (const auto& item : items) {
        if (item.id == id)
            return item;
    }
    ADD_FAILURE() << "no item " << id;
    return items.front();
}

TEST(ReadinessTest, ListOrderAndTheLoginCheck)
{
    Settings settings;
    // The login item joins the end of the list when opening at login is off; the four others are
    // there either way.
    settings.launchAtLogin = true;
    auto items = readinessItems(inputs(settings));
    ASSERT_EQ(items.size(), 4U);
    EXPECT_EQ(items[0].id, "awake");
    EXPECT_EQ(items[1].id, "power");
    EXPECT_EQ(items[2].id, "lid");
    EXPECT_EQ(items[3].id, "volume");

    settings.launchAtLogin = false;
    items = readinessItems(inputs(settings));
    ASSERT_EQ(items.size(), 5U);
    EXPECT_EQ(items[4],
              (ReadinessItem{"login", Level::warn, "power", "Won't run after a restart", ReadinessFix::openAtLogin}));
}

TEST(ReadinessTest, EachCheckByItsConditions)
{
    struct Case {
        const char* name;
        std::function<void(ReadinessInputs&)> setUp;
        std::string id;
        Level level;
        std::string symbol;
        std::string text;
        std::optional<ReadinessFix> fix;
    };
    // Rows start from default settings, so an empty lambda stands for the baseline, and `{}` as
    // the last value means no fix is offered. A hold that starts exactly now counts as running.
    // The volume is cut to whole percent, so 0.555 prints 55, yet 0.29 has to print 29 although
    // 0.29 * 100 falls slightly below 29 in floating point.
    const Case cases[] = {
        {"no hold", [](ReadinessInputs& in) { in.awakeHoldStart.reset(); }, "awake", Level::warn, "moon.zzz.fill",
         "May fall asleep before it rings", ReadinessFix::keepAwake},
        {"hold starts now", [](ReadinessInputs&) {}, "awake", Level::ok, "checkmark", "Stays awake until it rings", {}},
        {"hold starts later",
         [](ReadinessInputs& in) { in.awakeHoldStart = fixedNow + Millis(3600000); },
         "awake",
         Level::ok,
         "checkmark",
         "Stays awake from 19:00",
         {}},
        {"on battery",
         [](ReadinessInputs& in) { in.onBattery = true; },
         "power",
         Level::warn,
         "battery.25percent",
         "On battery: plug in for the night",
         {}},
        {"plugged in", [](ReadinessInputs&) {}, "power", Level::ok, "checkmark", "Plugged in", {}},
        {"both lid switches, installed",
         [](ReadinessInputs& in) {
             // The lid check is ok when both switches are on and the guard is installed. The next
             // two rows take away the installation and then the overnight switch; either lack
             // drops the level to info, not to warn.
             in.settings.lidGuardEnabled = true;
             in.settings.overnightGuardEnabled = true;
         },
         "lid",
         Level::ok,
         "checkmark",
         "Razu-Rodaru Hard: the lid can close",
         {}},
        {"both lid switches, not installed",
         [](ReadinessInputs& in) {
             in.settings.lidGuardEnabled = true;
             in.settings.overnightGuardEnabled = true;
             in.lidGuardInstalled = false;
         },
         "lid",
         Level::info,
         "laptopcomputer",
         "Leave the lid open",
         {}},
        {"overnight absent",
         [](ReadinessInputs& in) { in.settings.lidGuardEnabled = true; },
         "lid",
         Level::info,
         "laptopcomputer",
         "Leave the lid open",
         {}},
        {"floor",
         [](ReadinessInputs& in) { in.settings.unmuteOnAlarm = false; },
         "volume",
         Level::ok,
         "checkmark",
         "Volume at least 60%",
         {}},
        {"floor truncates",
         [](ReadinessInputs& in) { in.settings.volumeFloor = 0.555; },
         "volume",
         Level::ok,
         "checkmark",
         "Volume at least 55%",
         {}},
        {"floor keeps typed tenths",
         [](ReadinessInputs& in) { in.settings.volumeFloor = 0.29; },
         "volume",
         Level::ok,
         "checkmark",
         "Volume at least 29%",
         {}},
        {"unmute only", [](ReadinessInputs& in) { in.settings.enforceVolumeFloor = false; }, "volume", Level::info,
         "speaker.wave.1.fill", "Rings at your computer's volume", ReadinessFix::raiseVolume},
        {"neither",
         [](ReadinessInputs& in) {
             // An enforced floor is enough for ok, even with unmuting off. Without it, unmuting
             // decides between info and warn.
             in.settings.enforceVolumeFloor = false;
             in.settings.unmuteOnAlarm = false;
         },
         "volume", Level::warn, "speaker.slash.fill", "A muted computer stays silent", ReadinessFix::unmute},
    };
    for (const auto& c : cases) {
        auto in = inputs(Settings{});
        c.setUp(in);
        const auto items = readinessItems(in);
        EXPECT_EQ(byId(items, c.id), (ReadinessItem{c.id, c.level, c.symbol, c.text, c.fix})) << c.name;
    }
}

TEST(ReadinessTest, PillTexts)
{
    EXPECT_EQ(pillText(0), "Ready");
    EXPECT_EQ(pillTooltip(0), "Everything is set for the alarm to ring");
    EXPECT_EQ(pillAccessibility(0), "Ready, show the checks");
    EXPECT_EQ(pillText(2), "2 to fix");
    EXPECT_EQ(pillTooltip(2), "See what could stop the alarm from ringing");
    EXPECT_EQ(pillAccessibility(2), "2 things to fix, show the checks");

    Settings settings;
    settings.launchAtLogin = false;
    auto in = inputs(settings);
    EXPECT_EQ(itemsToFix(readinessItems(in)), 1); // only login: lid info does not count
    // Battery power warns without offering a fix and still counts, so the number follows the level
    // and not whether there is something to apply.
    in.onBattery = true;
    EXPECT_EQ(itemsToFix(readinessItems(in)), 2);
    EXPECT_EQ(fixLabel(ReadinessFix::openAtLogin), "Open at login");
    EXPECT_EQ(fixLabel(ReadinessFix::keepAwake), "Keep awake");
}

class HomeActionsTest : public ::testing::Test {
protected:
    HomeActionsTest()
        : time(utc("2025-03-03T06:00:00Z"))
        , state(
              time, [] { return Calendar::utc(); }, storage)
        , actions(state, engine, sounds)
    {
    }

    // Members are built in this order: `state` is given `time` and `storage`, and `actions` is
    // given `state`, `engine` and `sounds`, so these must stand above their users. Destruction
    // runs backwards and takes the users first.
    VirtualTime time;
    InMemoryStateStorage storage;
    AppState state;
    FakeHomeEngine engine;
    FakeEffectSounds sounds;
    HomeActions actions;
};

TEST_F(HomeActionsTest, FixesWriteTheSetting)
{
    state.changeSettings([](Settings& s) {
        s.enforceVolumeFloor = false;
        s.unmuteOnAlarm = false;
    });
    auto volume = [&] {
        auto in = inputs(state.settings());
        return byId(readinessItems(in), "volume").level;
    };
    EXPECT_EQ(volume(), Level::warn);
    // This order shows both steps: unmuting lifts warn to info, then the floor lifts info to ok.
    // Raising the volume first would reach ok at once and hide what unmuting does.
    actions.applyFix(ReadinessFix::unmute);
    EXPECT_EQ(volume(), Level::info);
    actions.applyFix(ReadinessFix::raiseVolume);
    EXPECT_EQ(volume(), Level::ok);

    state.changeSettings([](Settings& s) { s.launchAtLogin = false; });
    // Counted just before the fix to show that it writes once. The newest write is then parsed,
    // since the state in memory would not prove that the value was stored.
    const auto writes = storage.writes.size();
    actions.applyFix(ReadinessFix::openAtLogin);
    EXPECT_TRUE(state.settings().launchAtLogin);
    ASSERT_EQ(storage.writes.size(), writes + 1);
    EXPECT_TRUE(nlohmann::json::parse(storage.writes.back())["settings"]["launchAtLogin"].get<bool>());
}

TEST_F(HomeActionsTest, AlarmChangesOnlyWriteTheStoreAndTheSkipGoesThroughTheEngine)
{
    Alarm alarm;
    alarm.hour = 7;
    alarm.label = "Gym";
    alarm.lastTriggered = time.now();
    // Both dates are set so that the duplicate and `clearSkip` have something to drop; on empty
    // fields the checks below would prove nothing.
    alarm.skipNextDate = time.now() + Millis(86400000);
    state.addAlarm(alarm);

    actions.setEnabled(alarm, false);
    EXPECT_FALSE(state.alarms().front().isEnabled);
    EXPECT_EQ(sounds.sounds(), std::vector<AppSound>{AppSound::off});

    actions.duplicate(state.alarms().front());
    ASSERT_EQ(state.alarms().size(), 2U);
    // The copy is found by its id, so the test does not depend on where the list puts it.
    const Alarm& copy = state.alarms()[0].id == alarm.id ? state.alarms()[1] : state.alarms()[0];
    EXPECT_NE(copy.id, alarm.id);
    EXPECT_EQ(copy.label, "Gym");
    EXPECT_EQ(copy.hour, 7);
    EXPECT_FALSE(copy.lastTriggered);
    EXPECT_FALSE(copy.skipNextDate);

    actions.skipNext(alarm);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"skipNext " + alarm.id.toString()}));

    // Emptied after `skipNext`, so the last check covers `clearSkip` and `remove`. The sounds are
    // cleared further down for a like reason: the off sound from `setEnabled` must not pass for
    // the one from `remove`.
    engine.calls.clear();
    actions.clearSkip(alarm);
    EXPECT_FALSE(state.alarm(alarm.id)->skipNextDate);

    sounds.played.clear();
    actions.remove(alarm);
    EXPECT_EQ(state.alarm(alarm.id), nullptr);
    EXPECT_EQ(sounds.sounds(), std::vector<AppSound>{AppSound::off});

    EXPECT_TRUE(engine.calls.empty()) << "the engine follows the store by itself";
}

} // namespace
