// A snoozed ring through the program's own store and state file on disk: the
// program ends during the snooze, and the next start brings the ring back
// with the snoozes already used.
#include "app/StoreForEngine.h"
#include "core/store/AppState.h"
#include "platform/store/PosixStateStorage.h"
#include "support/Alarms.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace quellora::app {
namespace {

using testing::EngineHarness;
using testing::mondayAt;

// One run of the program: its store over the state file and the engine over
// the store, the other services faked.
struct ProgramRun {
    ProgramRun(const std::string& folder, TimePoint start)
        : h(start)
        , storage(folder)
        , state(
              h.time, [] { return Calendar::utc(); }, storage)
        , store(state)
        , controller(h.services(store))
    {
        controller.setAppDelegate(&h.appDelegate);
    }

    void report(void (RingingActions::*action)(const RingingSession&))
    {
        const auto session = controller.session();
        ASSERT_TRUE(session);
        (session->actions().*action)(*session);
    }

    void solve()
    {
        const auto session = controller.session();
        ASSERT_TRUE(session);
        for (std::size_t step = 0; step < session->missions().size(); ++step)
            session->actions().missionStepSolved(*session, MissionOutcome{0}, std::nullopt);
        h.time.runPending();
    }

    EngineHarness h;
    platform::PosixStateStorage storage;
    AppState state;
    StoreForEngine store;
    AlarmController controller;
};

std::string fileText(const std::string& folder)
{
    QFile file(QString::fromStdString(folder + "/state.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

TEST(KeptSnoozeStateFile, AProgramEndedDuringASnoozeBringsTheRingBackWithItsCount)
{
    QTemporaryDir home;
    const std::string folder = home.filePath(QStringLiteral("Dovrel")).toStdString();
    Uuid alarmId;
    {
        ProgramRun first(folder, mondayAt(6, 59));
        Alarm alarm = testing::alarmAt(7, 0);
        alarm.snoozeLimit = 3;
        alarmId = alarm.id;
        first.state.addAlarm(alarm);
        EXPECT_EQ(fileText(folder).find("pendingSnoozes"), std::string::npos) << "an ordinary document as before";
        first.controller.start();
        first.h.advanceTo(mondayAt(7, 0, 30));
        first.report(&RingingActions::snooze);
        ASSERT_TRUE(first.controller.isSnoozePending());

        const auto text = fileText(folder);
        EXPECT_NE(text.find("\"pendingSnoozes\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"occurrence\": \"2025-03-03T07:00:00Z\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"returnsAt\": \"2025-03-03T07:05:30Z\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"snoozeCount\": 1"), std::string::npos) << text;
        // The program ends here, with nothing but the file left behind.
    }

    ProgramRun second(folder, mondayAt(7, 3));
    ASSERT_EQ(second.state.pendingSnoozes().size(), 1u);
    second.controller.start();
    EXPECT_FALSE(second.controller.session()) << "not at once: the snooze still has time to run";
    second.h.advanceTo(mondayAt(7, 5, 30));
    const auto session = second.controller.session();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->alarm().id, alarmId);
    EXPECT_EQ(session->snoozeCount(), 1);

    second.solve();
    const auto text = fileText(folder);
    EXPECT_EQ(text.find("pendingSnoozes"), std::string::npos) << "answered, nothing is kept: " << text;
    EXPECT_NE(text.find("\"lastTriggered\": \"2025-03-03T07:05:30Z\""), std::string::npos) << text;
}

} // namespace
} // namespace quellora::app
