// A snoozed ring through the program's own store and state file on disk: the
// program ends during the snooze, and the next start brings the ring back
// with the snoozes already used.
#include "app/StoreForEngine.h"
#include "core/store/AppState.h"
#include "platform/store/PosixStateStorage.h"
#include "support/Alarms.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
    // Building a run opens the store over the folder but does not start the engine. A test can
    // therefore add alarms or look at what was loaded before it calls controller.start().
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

    // The action is given as a pointer to member, so one helper serves each answer that needs
    // nothing but the session. A failed assertion leaves only this helper: the test is marked as
    // failed but goes on after the call.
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
        // One solved step is reported for each mission of the session; a session without missions
        // gets no report at all.
        for (std::size_t step = 0; step < session->missions().size(); ++step)
            session->actions().missionStepSolved(*session, MissionOutcome{0}, std::nullopt);
        // What is pending on the harness's time runs before the caller looks at the state file or
        // the session.
        h.time.runPending();
    }

    // The order of these members matters: the state uses the clock and the storage, the store uses
    // the state, and the controller uses the store. They are built from top to bottom and
    // destroyed in reverse, so none outlives what it refers to.
    EngineHarness h;
    platform::PosixStateStorage storage;
    AppState state;
    StoreForEngine store;
    AlarmController controller;
};

std::string fileText(const std::string& folder)
{
    // A function that returns a value cannot use ASSERT_TRUE, so a file that does not open is
    // noted as a failure and read as empty text.
    QFile file(QString::fromStdString(folder + "/state.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

void writeFileText(const std::string& folder, const std::string& text)
{
    QFile file(QString::fromStdString(folder + "/state.json"));
    // The old content is cut off first, as a shorter document would otherwise leave the tail of
    // the longer one behind it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text.data(), static_cast<qint64>(text.size())), static_cast<qint64>(text.size()));
}

TEST(KeptSnoozeStateFile, AProgramEndedDuringASnoozeBringsTheRingBackWithItsCount)
{
    QTemporaryDir home;
    // This folder does not exist yet below the temporary one; it comes into being through the
    // first run.
    const std::string folder = home.filePath(QStringLiteral("Dovrel")).toStdString();
    Uuid alarmId;
    {
        // The inner scope ends the first run before the second is built, so only the file and the
        // copied alarm id pass between them.
        ProgramRun first(folder, mondayAt(6, 59));
        Alarm alarm = testing::alarmAt(7, 0);
        alarm.snoozeLimit = 3;
        alarmId = alarm.id;
        first.state.addAlarm(alarm);
        // Adding an alarm has already written the file, though the engine has not started. The key
        // is absent altogether while no snooze is pending.
        EXPECT_EQ(fileText(folder).find("pendingSnoozes"), std::string::npos) << "an ordinary document as before";
        first.controller.start();
        // The snooze comes 30 seconds into the ring. The five minutes count from there, which
        // gives 07:05:30, while the occurrence stays at 07:00:00.
        first.h.advanceTo(mondayAt(7, 0, 30));
        first.report(&RingingActions::snooze);
        ASSERT_TRUE(first.controller.isSnoozePending());

        const auto text = fileText(folder);
        // These searches match the text exactly, including the space after each colon, so a change
        // in how the file is laid out fails them too.
        EXPECT_NE(text.find("\"pendingSnoozes\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"occurrence\": \"2025-03-03T07:00:00Z\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"returnsAt\": \"2025-03-03T07:05:30Z\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"snoozeCount\": 1"), std::string::npos) << text;
        // The program ends here, with nothing but the file left behind.
    }

    ProgramRun second(folder, mondayAt(7, 3));
    // The snooze is in the state as soon as the store is built, before the engine starts.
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
    // The time kept is that of the ring that was answered, 07:05:30, not the alarm's own 07:00.
    EXPECT_NE(text.find("\"lastTriggered\": \"2025-03-03T07:05:30Z\""), std::string::npos) << text;
}

// A hand-edited file: a malformed entry, one for an alarm that is gone, a
// second one for A, and a return for B in the year 9999. Each bad entry costs
// only itself: A returns with its highest count at its time, B five minutes
// after the start, and the file is rewritten without the rest.
TEST(KeptSnoozeStateFile, AHandEditedFileCostsOnlyTheEntriesThatAreWrong)
{
    QTemporaryDir home;
    const std::string folder = home.filePath(QStringLiteral("Dovrel")).toStdString();
    Uuid a;
    Uuid b;
    {
        // This engine is never started; the run only serves to write a genuine document with two
        // alarms.
        ProgramRun first(folder, mondayAt(6, 0));
        Alarm alarmA = testing::alarmAt(7, 0);
        Alarm alarmB = testing::alarmAt(6, 50);
        a = alarmA.id;
        b = alarmB.id;
        first.state.addAlarm(alarmA);
        first.state.addAlarm(alarmB);
    }
    // Only the snoozes are made by hand. The rest of the document stays as the program wrote it,
    // so nothing else in it can cause the drops counted below.
    auto document = nlohmann::json::parse(fileText(folder));
    const auto entry = [](const Uuid& alarm, const char* occurrence, std::int64_t count, const char* returnsAt) {
        return nlohmann::json{{"alarmID", alarm.toString()},
                              {"occurrence", occurrence},
                              {"snoozeCount", count},
                              {"returnsAt", returnsAt}};
    };
    // The first entry has a word for its count and no times, the second names an unknown alarm,
    // and the third loses to the fourth, whose count is higher: three are dropped. The fourth is
    // kept as it is, and the fifth is kept with an earlier return.
    document["pendingSnoozes"] = nlohmann::json::array({
        {{"alarmID", a.toString()}, {"snoozeCount", "two"}},
        entry(Uuid::generate(), "2025-03-03T07:00:00Z", 1, "2025-03-03T07:04:00Z"),
        entry(a, "2025-03-03T07:00:00Z", 1, "2025-03-03T07:04:00Z"),
        entry(a, "2025-03-03T07:00:00Z", 2, "2025-03-03T07:05:30Z"),
        entry(b, "2025-03-03T06:50:00Z", 1, "9999-12-31T23:59:59Z"),
    });
    writeFileText(folder, document.dump());

    // The capture has to exist before the second run, since the file is already read while that
    // run is being built.
    testing::LogCapture log;
    ProgramRun second(folder, mondayAt(7, 3));
    second.controller.start();
    EXPECT_EQ(log.count("Dovrel: Dropped a kept snooze"), 3u);
    EXPECT_EQ(log.count("Dovrel: Brought a kept snooze's return forward"), 1u);
    EXPECT_FALSE(second.controller.session()) << "neither alarm rings afresh at the start";
    const auto kept = nlohmann::json::parse(fileText(folder))["pendingSnoozes"];
    ASSERT_EQ(kept.size(), 2u) << kept.dump();
    // The entries are told apart by their alarm, so the test does not depend on their order in the
    // file.
    for (const auto& snooze : kept) {
        if (snooze["alarmID"] == a.toString()) {
            EXPECT_EQ(snooze["snoozeCount"], 2);
            EXPECT_EQ(snooze["returnsAt"], "2025-03-03T07:05:30Z");
        } else {
            EXPECT_EQ(snooze["alarmID"], b.toString());
            // The start at 07:03 plus five minutes.
            EXPECT_EQ(snooze["returnsAt"], "2025-03-03T07:08:00Z");
        }
    }

    second.h.advanceTo(mondayAt(7, 5, 30));
    auto session = second.controller.session();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->alarm().id, a);
    EXPECT_EQ(session->snoozeCount(), 2);
    second.solve();
    // Solving the missions leaves A's session in place, as this call needs one. Starting the day
    // is the last answer given to A before the clock moves on to B's return.
    second.report(&RingingActions::startDay);
    second.h.advanceTo(mondayAt(7, 8));
    session = second.controller.session();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->alarm().id, b);
    EXPECT_EQ(session->snoozeCount(), 1);
}

} // namespace
} // namespace quellora::app
