/*
 * Runs the engine environment against a temporary home directory and checks what the shell, the
 * screens and the disk show for it. Each test sets its environment variables first, then puts
 * files on disk, then builds the environment on virtual time. After that comes startEngine()
 * followed by runPending(), and only then are loaded results read. The first two tests also look
 * at the state before the start, to tell defaults and empty screens from loaded data. They share
 * one stored state, while the third begins with no state file and follows the end of the
 * onboarding through to the unit files.
 */
#include "app/EngineEnvironment.h"
#include "app/Screens.h"
#include "core/onboarding/OnboardingFinish.h"
#include "core/shell/Router.h"
#include "support/VirtualTime.h"
#include "support/qt/ScopedEnv.h"
#include "ui/home/DashboardView.h"
#include "ui/home/HomeDock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace quellora::app {
namespace {

using quellora::testing::ScopedEnv;

// 2026-03-02 05:00:00 UTC, a Monday.
constexpr TimePoint startTime{Millis(1'772'427'600'000)};

// The values are picked so that loading them is visible. The alarm is due at 07:00 on all seven
// days and last rang the day before startTime, so the next ring is the same morning. showInDock is
// false where the shell reports true before loading, and showWeather and hasCompletedOnboarding
// are false so the tests can check the off text and the later switch to true.
const char* stateJson = R"({"version":1,"alarms":[{"id":"2B9C7E10-4F3A-4C55-9D21-6A7B8C9D0E1F","hour":7,"minute":0,
"label":"Work","isEnabled":true,"repeatDays":[1,2,3,4,5,6,7],"sound":{"kind":"synth","tone":"classic"},"volume":0.85,
"extraLoud":false,"gentleWake":false,"gentleWakeLeadMinutes":5,"mission":"math","missionDifficulty":2,
"snoozeEnabled":true,"snoozeMinutes":5,"snoozeLimit":3,"lastTriggered":"2026-03-01T07:00:00Z"}],
"garden":{"currentStreak":0,"growthPoints":95,"longestStreak":4,"totalWakeUps":6,"wilt":1},
"settings":{"enforceVolumeFloor":true,"hasCompletedOnboarding":false,"keepAwakeWhileRinging":true,
"launchAtLogin":false,"showInDock":false,"showWeather":false,"sunriseEnabled":true,"unmuteOnAlarm":true,
"use24HourClock":true,"useFahrenheit":false,"volumeFloor":0.6,"wakeLeadMinutes":2,"wakeMacFromSleep":true},
"wakeHistory":[]})";

// Sets environment variables for one test and puts them back afterwards.
TEST(EngineEnvironmentTest, TheStoreAndTheSchedulerFeedWhatTheShellShows)
{
    QTemporaryDir home;
    // TZ has to be UTC before any local time is worked out: the stored alarm is a plain hour and
    // minute, so another zone would move the expected instant.
    ScopedEnv env;
    env.set("XDG_DATA_HOME", home.path().toLocal8Bit());
    env.set("TZ", "UTC");
    // QFile::open creates a missing file but not a missing folder, so the folder comes first.
    QDir(home.path()).mkpath(QStringLiteral("Dovrel"));
    QFile file(home.filePath(QStringLiteral("Dovrel/state.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stateJson);
    // Closing flushes the buffered text, so the engine finds the whole state on disk. The same
    // QFile object is opened again at the end to read what was written back.
    file.close();

    testing::VirtualTime time(startTime);
    auto shell = std::make_unique<EngineEnvironment>(time, time);
    Router router;
    QSettings memory(home.filePath(QStringLiteral("memory.ini")), QSettings::IniFormat);
    // Locals are destroyed in reverse order, so the screens go before the settings, the router and
    // the shell they were given.
    Screens screens({router, newAlarmEditorRoute, *shell, memory, time, time});
    QWidget parent;
    EXPECT_EQ(screens.build(AppRoute::weather(), &parent), nullptr) << "nothing to show before the engine runs";
    EXPECT_TRUE(shell->showInTaskbar()) << "the defaults before the state file is read";
    EXPECT_FALSE(shell->gardenWilted());
    shell->startEngine();
    // Work that the start put on the virtual time has to run before the expectations below are
    // read.
    time.runPending();

    const auto next = shell->nextAlarm(time.now());
    ASSERT_TRUE(next);
    EXPECT_EQ(next->time, "07:00");
    // 05:00 plus two hours: 2 * 3'600'000 ms leads to 07:00 the same day.
    EXPECT_EQ(next->when, startTime + Millis(2 * 3'600'000));
    // The stored settings have no entry for this, and the answer is an empty optional rather than
    // a default.
    EXPECT_EQ(shell->showNextAlarmInMenuBar(), std::nullopt);
    EXPECT_FALSE(shell->showInTaskbar());
    EXPECT_EQ(shell->companionStage(), 2) << "95 growth points";
    EXPECT_TRUE(shell->gardenWilted()) << "streak lost after wake-ups";
    EXPECT_FALSE(shell->isRingingActive());
    EXPECT_FALSE(shell->isSnoozePending());

    // Weather is off in the stored settings: the weather screen says so.
    const QWidget* weather = screens.build(AppRoute::weather(), &parent);
    // The same route gave nullptr before the start, so an early empty answer must not stick.
    ASSERT_NE(weather, nullptr);
    const auto* off = weather->findChild<QLabel*>(QStringLiteral("weatherOff"));
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->text(), QStringLiteral("Weather is off."));

    int changes = 0;
    auto counting = shell->stateChanged.connect([&] { ++changes; });
    EXPECT_FALSE(shell->onboardingComplete());
    shell->completeOnboarding();
    EXPECT_TRUE(shell->onboardingComplete());
    // At least one notification is required; the exact number is left open.
    EXPECT_GE(changes, 1);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The stored text had false and no space after the colon, so this match can only come from a
    // rewritten file. No virtual time is run in between, so a write put off to a later task would
    // fail here.
    EXPECT_TRUE(file.readAll().contains("\"hasCompletedOnboarding\": true")) << "written through at once";
}

TEST(EngineEnvironmentTest, TheHomeScreenComesWithTheEngine)
{
    QTemporaryDir home;
    ScopedEnv env;
    env.set("XDG_DATA_HOME", home.path().toLocal8Bit());
    env.set("TZ", "UTC");
    QDir(home.path()).mkpath(QStringLiteral("Dovrel"));
    QFile file(home.filePath(QStringLiteral("Dovrel/state.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stateJson);
    file.close();

    testing::VirtualTime time(startTime);
    auto shell = std::make_unique<EngineEnvironment>(time, time);
    Router router;
    QSettings memory(home.filePath(QStringLiteral("memory.ini")), QSettings::IniFormat);
    Screens screens({router, newAlarmEditorRoute, *shell, memory, time, time});
    EXPECT_EQ(screens.build(AppRoute::dashboard(), nullptr), nullptr) << "no store before the engine";
    shell->startEngine();
    time.runPending();

    // Built without a parent, so the test holds the widget itself. Being declared after the
    // screens, it is also destroyed before them.
    std::unique_ptr<QWidget> screen(screens.build(AppRoute::dashboard(), nullptr));
    auto* dashboard = qobject_cast<ui::DashboardView*>(screen.get());
    ASSERT_NE(dashboard, nullptr);
    ASSERT_TRUE(dashboard->dock()->nextAlarm()->content());
    EXPECT_EQ(dashboard->dock()->nextAlarm()->content()->time, QStringLiteral("07:00"));
    // The line joins the stored label with the repeat days: 1 to 7 together read as "Every day".
    EXPECT_EQ(dashboard->dock()->nextAlarm()->content()->line, QStringLiteral("Work \u00B7 Every day"));
    // The wilted companion's sounds are remembered for their episode.
    dashboard->mournOnce();
    // The dashboard reaches this settings object through the screens, so the value can be read
    // back from the one passed in above.
    EXPECT_EQ(memory.value(QStringLiteral("wiltHeardFor")).toString(), QStringLiteral("never"));
}

TEST(EngineEnvironmentTest, FinishingTheOnboardingWithLoginOffRemovesTheUnits)
{
    QTemporaryDir home;
    ScopedEnv env;
    // Data and configuration get separate folders here; the unit files below are looked for under
    // the configuration one.
    env.set("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    env.set("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    // No user service manager answers here, so systemctl never reaches the real session.
    env.set("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("run")).toLocal8Bit());
    env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    env.set("TZ", "UTC");
    QDir(home.path()).mkpath(QStringLiteral("run"));
    const QString units = home.filePath(QStringLiteral("config/systemd/user"));
    QDir(home.path()).mkpath(QStringLiteral("config/systemd/user"));
    // Left by an earlier start, as if the program had registered itself.
    for (const char* name : {"com.dovrel.app.service", "com.dovrel.app.timer"}) {
        // The file object lives for one pass of the loop, and its destructor closes and writes out
        // the unit before the engine starts.
        QFile unit(units + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
        unit.write("[Unit]\n");
    }

    testing::VirtualTime time(startTime);
    auto shell = std::make_unique<EngineEnvironment>(time, time);
    shell->startEngine();
    time.runPending();
    auto services = shell->onboardingServices();
    // Must hold before the services are moved out of the optional below.
    ASSERT_TRUE(services);
    onboarding::OnboardingFlow flow(false);
    flow.launchAtLogin = false;
    onboarding::OnboardingFinish(std::move(*services)).finish(flow, false);
    // Completion is expected as soon as finish() returns, unlike the removal of the units, which
    // is waited for.
    EXPECT_TRUE(shell->onboardingComplete());

    // The removal runs on the launch agent's own worker.
    (void)QTest::qWaitFor(
        [&] {
            return !QFile::exists(units + QStringLiteral("/com.dovrel.app.service"))
                   && !QFile::exists(units + QStringLiteral("/com.dovrel.app.timer"));
        },
        60000);
    // The result of the wait is dropped on purpose: after a timeout of 60 real seconds these two
    // checks name the file that is still there. Virtual time cannot hurry the worker.
    EXPECT_FALSE(QFile::exists(units + QStringLiteral("/com.dovrel.app.service")));
    EXPECT_FALSE(QFile::exists(units + QStringLiteral("/com.dovrel.app.timer")));
}

} // namespace
} // namespace quellora::app
