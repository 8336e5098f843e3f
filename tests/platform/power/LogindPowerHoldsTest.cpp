/*
 * Runs the power manager's holds against mocked D-Bus services and checks both sides: what the
 * manager says it holds, and which calls and locks the services saw. Requests are answered
 * asynchronously, so the tests wait with QTest::qWaitFor for a state or a call count, and flush
 * the connection before claiming that nothing more happened. One fixture has a logind that grants
 * locks, one a logind that refuses them, and one starts with no logind at all. Portal, GNOME
 * session and screen saver mocks are added by the tests that need them, before the manager is
 * built unless a late arrival is the point.
 */
#include "platform/power/IdleGuardKeepAwake.h"
#include "platform/power/LinuxPowerManager.h"

#include "DBusMock.h"
#include "LogindMock.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <tuple>

namespace quellora::platform {
namespace {

using namespace std::chrono_literals;
using testing::busDeadlineMs;

// The holds are told apart by these texts: logind's lock list, its Inhibit calls and the desktop's
// inhibits carry them as the reason.
const QString imminentReason = QStringLiteral("Quellora: alarm imminent");
const QString ringing = QStringLiteral("Quellora: alarm ringing");

// The keep-awake holds against logind (the mock, on the test run's private
// session bus, which has neither a desktop portal, a GNOME session nor a
// screen saver).
struct LogindPowerHoldsTest : ::testing::Test {
    // Declared ahead of `logind`, whose initialiser uses it. The connection outlives the managers
    // the tests build, so a lock that ends with a manager does not end because the connection
    // dropped.
    QDBusConnection bus = QDBusConnection::sessionBus();
    testing::LogindMock logind{bus};
    testing::LogCapture log;

    void SetUp() override
    {
        if (const QString skipped = logind.start(); !skipped.isEmpty())
            GTEST_SKIP() << skipped.toStdString();
        // With one of these present the holds would inhibit a real desktop, and the tests that
        // count on a missing service would see other results.
        for (const char* desktopService :
             {"org.freedesktop.portal.Desktop", "org.gnome.SessionManager", "org.freedesktop.ScreenSaver"})
            if (bus.interface()->isServiceRegistered(QString::fromLatin1(desktopService)).value())
                GTEST_SKIP() << desktopService << " runs on this bus: it is not the test run's private one";
    }

    // How many of logind's locks carry `why`; -1 when logind does not answer.
    int locksFor(const QString& why) const
    {
        // The list is fetched anew on each call, so this can be polled in qWaitFor. The -1 keeps a
        // silent logind from passing for one that lists no locks.
        const auto inhibitors = logind.inhibitors();
        if (!inhibitors)
            return -1;
        return static_cast<int>(std::count_if(inhibitors->begin(), inhibitors->end(),
                                              [&](const auto& inhibitor) { return inhibitor.why == why; }));
    }

    // Counts requests, not locks: a refused request or one whose lock has since been closed still
    // counts, so this shows repeated asking that locksFor() cannot.
    std::size_t inhibitCalls() const { return logind.callsOf(QStringLiteral("Inhibit")).size(); }

    // Every answer already on its way has been handled: the bus hands a
    // connection its messages in order, so one round trip more flushes them.
    void settle() const
    {
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        // The round trip only brings the answers in; the code that waits for them runs from the
        // event loop.
        QCoreApplication::processEvents();
    }
};

TEST_F(LogindPowerHoldsTest, BeforeARingOnlySleepIsBlockedAndWhileRingingIdleToo)
{
    // The test's bus is passed for both connections, so logind and the desktop services are looked
    // for in the same place.
    LinuxPowerManager power(bus, bus);
    IdleGuardKeepAwake idleGuard(bus, bus);
    power.preventSleepUntilAlarm();
    power.holdAwakeForRinging();
    // Both locks have to be in before the idle guard asks, which makes the guard's request the
    // third; the checks below go by position.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return power.preFireHold().logindLock().isHeld() && power.ringingHold().logindLock().isHeld(); },
        busDeadlineMs));
    idleGuard.take();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitCalls() == 3; }, busDeadlineMs));

    // The screen may blank and lock through the night before an alarm; a
    // ring on screen keeps it lit.
    const auto calls = logind.callsOf(QStringLiteral("Inhibit"));
    // Ends the test before the indexing below if a call is missing.
    ASSERT_EQ(calls.size(), 3u);
    // Inhibit takes what, who, why and mode. Only the ringing hold asks for "sleep:idle"; the
    // pre-fire hold and the idle guard ask for "sleep" alone.
    for (const auto& [call, what, why] :
         {std::tuple{calls[0], QStringLiteral("sleep"), imminentReason},
          std::tuple{calls[1], QStringLiteral("sleep:idle"), ringing},
          std::tuple{calls[2], QStringLiteral("sleep"), QStringLiteral("Quellora: idle guard watching")}}) {
        ASSERT_EQ(call.size(), 4);
        EXPECT_EQ(call[0].toString(), what) << why.toStdString();
        EXPECT_EQ(call[1].toString(), QStringLiteral("Quellora"));
        EXPECT_EQ(call[2].toString(), why);
        EXPECT_EQ(call[3].toString(), QStringLiteral("block"));
    }
    EXPECT_EQ(locksFor(imminentReason), 1);
    EXPECT_EQ(locksFor(ringing), 1);

    // Without a portal, a GNOME session or a screen saver there is nothing
    // more to take, and that is no failure; the dark screen is told once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A hold still waiting for an answer is not held either, so the checks below mean
            // something only after the asking and the waking have ended.
            return !power.preFireHold().desktopInhibit().isAsking() && !power.ringingHold().desktopInhibit().isAsking()
                   && !power.displayWake().isWaking();
        },
        busDeadlineMs));
    settle();
    EXPECT_FALSE(power.preFireHold().desktopInhibit().isHeld());
    EXPECT_FALSE(power.ringingHold().desktopInhibit().isHeld());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("nothing on this desktop wakes the display"), std::string::npos) << log.lines[0];
}

TEST_F(LogindPowerHoldsTest, AHeldHoldIsTakenOnceAndAReleasedOneClosesItsLock)
{
    LinuxPowerManager power(bus, bus);
    // The second call comes while the first request is unanswered, and the third, further down,
    // once the lock is held. Neither may ask again: five takes over the two holds end in two
    // requests.
    power.preventSleepUntilAlarm();
    power.preventSleepUntilAlarm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.preFireHold().logindLock().isHeld(); }, busDeadlineMs));
    power.preventSleepUntilAlarm();
    power.holdAwakeForRinging();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.ringingHold().logindLock().isHeld(); }, busDeadlineMs));
    power.holdAwakeForRinging();
    // Lets a surplus answer arrive before the requests are counted.
    settle();
    EXPECT_EQ(inhibitCalls(), 2u) << "one request for each hold";
    EXPECT_EQ(locksFor(imminentReason), 1);

    power.releasePreFireHold();
    // The manager's own state changes within the release call, while logind notices the closed
    // descriptor some time later; hence a plain check here and a wait on the next one.
    EXPECT_FALSE(power.preFireHold().logindLock().isHeld());
    EXPECT_TRUE(QTest::qWaitFor([&] { return locksFor(imminentReason) == 0; }, busDeadlineMs))
        << "its descriptor is closed";
    EXPECT_EQ(locksFor(ringing), 1) << "the other hold stays";
    // A second release of the same hold must change nothing: the take after it still makes exactly
    // one request, the third in all.
    power.releasePreFireHold();

    power.preventSleepUntilAlarm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.preFireHold().logindLock().isHeld(); }, busDeadlineMs));
    EXPECT_EQ(inhibitCalls(), 3u) << "a release followed by a take makes a new hold";
    EXPECT_EQ(locksFor(imminentReason), 1);

    power.releaseRingingHold();
    power.releasePreFireHold();
    // Asks for an answer that lists no locks at all, not just none with a known reason; no answer
    // is not taken for an empty list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logind.inhibitors() && logind.inhibitors()->empty(); }, busDeadlineMs));
}

TEST_F(LogindPowerHoldsTest, AHoldReleasedBeforeLogindAnswersIsLetGoOnArrival)
{
    LinuxPowerManager power(bus, bus);
    power.holdAwakeForRinging();
    // No event loop runs between the take and this release, so the hold is let go while its
    // request is unanswered. The lock's descriptor comes later, with nobody wanting it, and has to
    // be closed then.
    power.releaseRingingHold();
    // logind has granted the lock by the time it reports the call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitCalls() == 1; }, busDeadlineMs));
    // This count is also 0 before logind has seen the request, so it proves something only after
    // the wait above.
    EXPECT_TRUE(QTest::qWaitFor([&] { return locksFor(ringing) == 0; }, busDeadlineMs));
    EXPECT_FALSE(power.ringingHold().logindLock().isHeld());
}

TEST_F(LogindPowerHoldsTest, HoldsEndWithTheProgram)
{
    {
        // The inner scope destroys the manager while the test and its connection go on; the lock
        // must end through the destructor, without a release call.
        LinuxPowerManager power(bus, bus);
        power.preventSleepUntilAlarm();
        ASSERT_TRUE(QTest::qWaitFor([&] { return power.preFireHold().logindLock().isHeld(); }, busDeadlineMs));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return locksFor(imminentReason) == 0; }, busDeadlineMs));
}

TEST_F(LogindPowerHoldsTest, WithoutAPortalTheGnomeSessionIsInhibitedAndANewRingingHoldWakesTheDisplay)
{
    testing::DBusMock session(bus, QStringLiteral("org.gnome.SessionManager"),
                              QStringLiteral("/org/gnome/SessionManager"));
    testing::DBusMock screenSaver(bus, QStringLiteral("org.freedesktop.ScreenSaver"),
                                  QStringLiteral("/org/freedesktop/ScreenSaver"));
    const QString sessionInterface = QStringLiteral("org.gnome.SessionManager");
    const QString screenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");
    // An empty string means that the mock started. Failing instead of skipping is right here,
    // since the fixture has already got one mock to run.
    ASSERT_EQ(session.startBare(sessionInterface), QString());
    ASSERT_EQ(screenSaver.startBare(screenSaverInterface), QString());
    // The methods are in place before the manager exists, so its first request finds them. `ret =
    // 7` makes 7 the cookie of each inhibit, which Uninhibit has to hand back.
    ASSERT_TRUE(session.addMethod(sessionInterface, QStringLiteral("Inhibit"), QStringLiteral("susu"),
                                  QStringLiteral("u"), QStringLiteral("ret = 7")));
    ASSERT_TRUE(
        session.addMethod(sessionInterface, QStringLiteral("Uninhibit"), QStringLiteral("u"), QString(), QString()));
    ASSERT_TRUE(screenSaver.addMethod(screenSaverInterface, QStringLiteral("SimulateUserActivity"), QString(),
                                      QString(), QString()));
    // Counts the wake-ups the screen saver was sent, one for each new ringing hold.
    const auto activity = [&] { return screenSaver.callsOf(QStringLiteral("SimulateUserActivity")).size(); };

    LinuxPowerManager power(bus, bus);
    // Two takes before the answer and one after it: together they may cause one inhibit and one
    // wake-up.
    power.holdAwakeForRinging();
    power.holdAwakeForRinging();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.ringingHold().desktopInhibit().isHeld(); }, busDeadlineMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activity() == 1; }, busDeadlineMs));
    power.holdAwakeForRinging();
    settle();

    auto inhibits = session.callsOf(QStringLiteral("Inhibit"));
    ASSERT_EQ(inhibits.size(), 1u);
    ASSERT_EQ(inhibits[0].size(), 4);
    EXPECT_EQ(inhibits[0][0].toString(), QStringLiteral("Quellora"));
    EXPECT_EQ(inhibits[0][2].toString(), ringing);
    // The flags are a bit set: 4 for suspend and 8 for idle make 12 for a ringing hold. The
    // pre-fire hold further down sends 4, which leaves the screen free to blank.
    EXPECT_EQ(inhibits[0][3].toUInt(), 4u | 8u) << "suspend and idle";
    EXPECT_EQ(activity(), 1u) << "a held ring leaves the display alone";

    power.releaseRingingHold();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return session.callsOf(QStringLiteral("Uninhibit")).size() == 1; }, busDeadlineMs));
    // The cookie that Inhibit returned; another number would leave the session inhibited.
    EXPECT_EQ(session.callsOf(QStringLiteral("Uninhibit"))[0].value(0).toUInt(), 7u);

    power.holdAwakeForRinging();
    EXPECT_TRUE(QTest::qWaitFor([&] { return activity() == 2; }, busDeadlineMs)) << "a new hold wakes it again";
    power.preventSleepUntilAlarm();
    // Three in all: the first ringing hold, the one taken after the release, and the pre-fire
    // hold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.callsOf(QStringLiteral("Inhibit")).size() == 3; }, busDeadlineMs));
    // The new ringing hold and the pre-fire hold ask apart: either may come first.
    const auto calls = session.callsOf(QStringLiteral("Inhibit"));
    // Looked up by reason because the position is not fixed. value(2) gives an empty variant for a
    // call with too few arguments, which then simply does not match.
    const auto imminent = std::find_if(calls.begin(), calls.end(),
                                       [](const auto& call) { return call.value(2).toString() == imminentReason; });
    ASSERT_NE(imminent, calls.end());
    EXPECT_EQ(imminent->value(3).toUInt(), 4u) << "suspend only";
    settle();
    // Still the two wake-ups of the ringing holds: taking the pre-fire hold must not light the
    // screen.
    EXPECT_EQ(activity(), 2u);
    // The message is built only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// logind of its own that refuses every lock, as a policy that forbids them would.
struct LogindRefusingLocks : ::testing::Test {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A bare mock instead of LogindMock, whose template would grant the locks; this one has just
    // the method that SetUp adds.
    testing::DBusMock logind{bus, QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1")};
    testing::LogCapture log;

    void SetUp() override
    {
        const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
        if (const QString skipped = logind.startBare(manager); !skipped.isEmpty())
            GTEST_SKIP() << skipped.toStdString();
        // The method is declared to return a descriptor ("h") but raises before it returns one.
        // Its text, 'not allowed', is what the log line has to quote.
        ASSERT_TRUE(logind.addMethod(manager, QStringLiteral("Inhibit"), QStringLiteral("ssss"), QStringLiteral("h"),
                                     QStringLiteral("raise dbus.exceptions.DBusException('not allowed', "
                                                    "name='org.freedesktop.DBus.Error.AccessDenied')")));
    }

    std::size_t inhibitCalls() const { return logind.callsOf(QStringLiteral("Inhibit")).size(); }
};

TEST_F(LogindRefusingLocks, TheSchedulersPassesAddNoRequestAfterARefusalWhichIsToldOnce)
{
    LinuxPowerManager power(bus, bus);
    power.preventSleepUntilAlarm();
    // The log line shows that the refusal has been handled. Passes made before that would only
    // test a request in flight, not the wait after a refusal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.lines.empty(); }, busDeadlineMs));
    for (int pass = 0; pass < 20; ++pass) {
        power.preventSleepUntilAlarm();
        QCoreApplication::processEvents();
    }
    // Released and taken again, as a new alarm does: still one request until
    // the wait is over.
    power.releasePreFireHold();
    // Releasing must not forget the refusal, or each new alarm would ask at once. With this take
    // there are 22 in all, the first, twenty passes and this one, for a single request.
    power.preventSleepUntilAlarm();
    // The same flush as settle() in the other fixture: a request wrongly sent by the last take
    // gets its answer handled before the counts are read.
    bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                            QStringLiteral("/org/freedesktop/DBus"),
                                            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    QCoreApplication::processEvents();
    EXPECT_EQ(inhibitCalls(), 1u);
    EXPECT_FALSE(power.preFireHold().logindLock().isHeld());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Dovrel: taking the keep-awake lock \u2014 not allowed");
}

TEST_F(LogindRefusingLocks, ARefusedHoldIsAskedAgainByItselfAfterWaitsThatGrow)
{
    // Short enough to see two retries within the deadline. The second delay passed below, 1600 ms,
    // is above both waits timed here, 400 and 800 ms.
    constexpr auto first = 400ms;
    QElapsedTimer sinceTheFirstTake;
    // Started ahead of the manager, so the time measured is never shorter than the waits
    // themselves.
    sinceTheFirstTake.start();
    LinuxPowerManager power(bus, bus, RetryDelays{first, 4 * first});
    power.preventSleepUntilAlarm();
    // Nothing but the wait asks again: 400 ms, then 800 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitCalls() == 3; }, busDeadlineMs));
    // A timer may fire a little early, never by a fifth.
    EXPECT_GE(sinceTheFirstTake.elapsed(), (3 * first).count() * 8 / 10);
    // Three refusals, one line: the retries stay quiet.
    EXPECT_EQ(log.lines.size(), 1u);

    // A released hold is not asked for again.
    power.releasePreFireHold();
    const std::size_t afterRelease = inhibitCalls();
    // 2400 ms, longer than the 1600 ms that the next doubled wait would take, so a retry left
    // running after the release would show up in the count.
    QTest::qWait(static_cast<int>((6 * first).count()));
    EXPECT_LE(inhibitCalls(), afterRelease + 1) << "at most the answer that was on its way";
}

TEST_F(LogindPowerHoldsTest, TheDesktopPortalIsPreferredAndItsRequestClosedOnRelease)
{
    // The object that the portal mock creates and returns for an inhibit. Closing it ends the
    // inhibit, so the Close call is looked for on this path and not on the portal's own.
    const QString requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/quellora");
    const QString inhibitInterface = QStringLiteral("org.freedesktop.portal.Inhibit");
    testing::DBusMock portal(bus, QStringLiteral("org.freedesktop.portal.Desktop"),
                             QStringLiteral("/org/freedesktop/portal/desktop"));
    testing::DBusMock session(bus, QStringLiteral("org.gnome.SessionManager"),
                              QStringLiteral("/org/gnome/SessionManager"));
    ASSERT_EQ(portal.startBare(inhibitInterface), QString());
    ASSERT_EQ(session.startBare(QStringLiteral("org.gnome.SessionManager")), QString());
    // Each inhibit is a request object of the portal's, closed to end it.
    ASSERT_TRUE(portal.addMethod(inhibitInterface, QStringLiteral("Inhibit"), QStringLiteral("sua{sv}"),
                                 QStringLiteral("o"),
                                 QStringLiteral("self.AddObject('%1', 'org.freedesktop.portal.Request', {}, "
                                                "[('Close', '', '', '')]); ret = '%1'")
                                     .arg(requestPath)));
    // The GNOME session would grant an inhibit too. Finding no call to it below therefore shows a
    // choice of the portal, not a lack of the other service.
    ASSERT_TRUE(session.addMethod(QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Inhibit"),
                                  QStringLiteral("susu"), QStringLiteral("u"), QStringLiteral("ret = 7")));

    LinuxPowerManager power(bus, bus);
    power.preventSleepUntilAlarm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.preFireHold().desktopInhibit().isHeld(); }, busDeadlineMs));
    const auto inhibits = portal.callsOf(QStringLiteral("Inhibit"));
    ASSERT_EQ(inhibits.size(), 1u);
    EXPECT_EQ(inhibits[0].value(0).toString(), QString()) << "no parent window";
    EXPECT_EQ(inhibits[0].value(1).toUInt(), 4u) << "suspend only, before a ring";
    // The portal has no argument for the reason; it travels in the options map. qdbus_cast unpacks
    // that map even if it is still in its wire form.
    EXPECT_EQ(qdbus_cast<QVariantMap>(inhibits[0].value(2)).value(QStringLiteral("reason")).toString(), imminentReason);
    EXPECT_TRUE(session.callsOf(QStringLiteral("Inhibit")).empty());

    power.releasePreFireHold();
    // The release does not wait for the portal, so the Close call is polled for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal.callsOf(QStringLiteral("Close"), requestPath).size() == 1; },
                                busDeadlineMs));
    EXPECT_FALSE(power.preFireHold().desktopInhibit().isHeld());
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(LogindPowerHoldsTest, ADesktopThatRefusesIsAskedAgainOnlyAfterAWaitAndToldOnce)
{
    const QString inhibitInterface = QStringLiteral("org.freedesktop.portal.Inhibit");
    testing::DBusMock portal(bus, QStringLiteral("org.freedesktop.portal.Desktop"),
                             QStringLiteral("/org/freedesktop/portal/desktop"));
    ASSERT_EQ(portal.startBare(inhibitInterface), QString());
    ASSERT_TRUE(portal.addMethod(inhibitInterface, QStringLiteral("Inhibit"), QStringLiteral("sua{sv}"),
                                 QStringLiteral("o"),
                                 QStringLiteral("raise dbus.exceptions.DBusException('no answer', "
                                                "name='org.freedesktop.DBus.Error.NoReply')")));
    // Counts over the whole test, across both managers, which is why the later number includes the
    // first manager's request.
    const auto portalCalls = [&] { return portal.callsOf(QStringLiteral("Inhibit")).size(); };
    {
        // This manager keeps its default waits, and the passes run well within them. Its scope
        // ends before the second one starts, so no retry of its own can add to the count.
        LinuxPowerManager power(bus, bus);
        power.preventSleepUntilAlarm();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log.lines.empty(); }, busDeadlineMs));
        for (int pass = 0; pass < 20; ++pass) {
            power.preventSleepUntilAlarm();
            QCoreApplication::processEvents();
        }
        settle();
        EXPECT_EQ(portalCalls(), 1u) << "the scheduler's passes add no request";
        EXPECT_FALSE(power.preFireHold().desktopInhibit().isHeld());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "Dovrel: taking the desktop keep-awake inhibit \u2014 no answer");
    }

    LinuxPowerManager power(bus, bus, RetryDelays{200ms, 400ms});
    power.preventSleepUntilAlarm();
    // One request from the first manager, then this one's first and its retry after 200 ms: three,
    // with no further call to the manager.
    EXPECT_TRUE(QTest::qWaitFor([&] { return portalCalls() == 3; }, busDeadlineMs)) << "asked again by itself";
    // The first hold told of its refusal once and this new one does the same; its retry adds no
    // line.
    EXPECT_EQ(log.lines.size(), 2u) << "each hold tells once";
}

// The test run's private session bus as a desktop without logind, a portal or
// a GNOME session has it.
struct LogindAbsentTest : ::testing::Test {
    QDBusConnection bus = QDBusConnection::sessionBus();
    testing::LogCapture log;
    // Holds the template file for as long as the test runs and removes it with the fixture.
    QTemporaryDir folder;

    void SetUp() override
    {
        // Comes before the loop because interface() is null on a connection that is not connected.
        if (!bus.isConnected())
            GTEST_SKIP() << "no session bus";
        for (const char* service :
             {"org.freedesktop.login1", "org.freedesktop.portal.Desktop", "org.gnome.SessionManager"})
            if (bus.interface()->isServiceRegistered(QString::fromLatin1(service)).value())
                GTEST_SKIP() << service << " runs on this bus: it is not the test run's private one";
    }

    // A GNOME session whose inhibit answers from the moment it owns its name.
    QString gnomeSessionTemplate() const
    {
        // Written as a template instead of adding the methods to a bare mock: the name would then
        // be on the bus before Inhibit exists, and a hold that asks on the name's arrival would be
        // refused and sent into its wait.
        const QString path = folder.filePath(QStringLiteral("gnome_session.py"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // The file is closed when `file` goes out of scope on return, so the text is complete
        // before the mock loads it.
        file.write("BUS_NAME = 'org.gnome.SessionManager'\n"
                   "MAIN_OBJ = '/org/gnome/SessionManager'\n"
                   "MAIN_IFACE = 'org.gnome.SessionManager'\n"
                   "SYSTEM_BUS = False\n"
                   "def load(mock, parameters):\n"
                   "    mock.AddMethods(MAIN_IFACE, [('Inhibit', 'susu', 'u', 'ret = 7'),\n"
                   "                                 ('Uninhibit', 'u', '', '')])\n");
        return path;
    }
};

TEST_F(LogindAbsentTest, HoldsWhoseServicesAreNotThereWaitOnNoTimerAndAreTakenWhenTheServicesCome)
{
    // No wait of the retries runs out while the test runs: only the services'
    // arrival can ask again.
    LinuxPowerManager power(bus, bus, RetryDelays{1h, 1h});
    // The same hold is watched from waiting to held; nothing in the test takes it anew once the
    // services have come.
    const KeepAwakeHold& hold = power.preFireHold();
    power.preventSleepUntilAlarm();
    // Both halves of the hold have to be waiting before a service starts, or an ordinary first
    // request could find it and the arrival would go untested.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return hold.logindLock().awaitsService() && hold.desktopInhibit().awaitsService(); }, busDeadlineMs));
    power.preventSleepUntilAlarm();
    EXPECT_FALSE(hold.desktopInhibit().isAsking()) << "a scheduler's pass meanwhile asks nothing";

    // Started in the middle of the test and not by the fixture, since the hold must first find
    // logind missing.
    testing::LogindMock logind{bus};
    if (const QString skipped = logind.start(); !skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    // The two halves are taken apart: logind's lock arrives while the desktop inhibit is still
    // waiting for its own service.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hold.logindLock().isHeld(); }, busDeadlineMs));

    const QString gnomeTemplate = gnomeSessionTemplate();
    ASSERT_FALSE(gnomeTemplate.isEmpty());
    testing::DBusMock session(bus, QStringLiteral("org.gnome.SessionManager"),
                              QStringLiteral("/org/gnome/SessionManager"));
    ASSERT_EQ(session.startTemplate(gnomeTemplate), QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return hold.desktopInhibit().isHeld(); }, busDeadlineMs));
    // One request for one arrival; the pass made while waiting must not have queued a second.
    EXPECT_EQ(session.callsOf(QStringLiteral("Inhibit")).size(), 1u);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

} // namespace
} // namespace quellora::platform
