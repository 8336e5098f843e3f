#include "platform/power/HardwareWakes.h"

#include "DBusMock.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QTest>

#include <chrono>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quellora::platform {
namespace {

using namespace std::chrono_literals;

// This thread's effective capabilities: the kernel checks CAP_WAKE_ALARM
// against the calling thread, so a test can drop it for a while and take it
// back from its permitted set.
class WakeAlarmCapability {
public:
    WakeAlarmCapability() { m_read = ::syscall(SYS_capget, &m_header, m_data) == 0; }

    bool effective() const { return m_read && (m_data[1].effective & bit()) != 0; }

    bool setEffective(bool on)
    {
        __user_cap_data_struct changed[2] = {m_data[0], m_data[1]};
        changed[1].effective = on ? (changed[1].effective | bit()) : (changed[1].effective & ~bit());
        return ::syscall(SYS_capset, &m_header, changed) == 0;
    }

    ~WakeAlarmCapability()
    {
        if (m_read)
            ::syscall(SYS_capset, &m_header, m_data);
    }

private:
    static std::uint32_t bit() { return 1u << (CAP_WAKE_ALARM - 32); }

    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_data[2]{};
    bool m_read = false;
};

struct HardwareWakesTest : ::testing::Test {
    QDBusConnection bus = QDBusConnection::sessionBus();
    testing::LogCapture log;
    const TimePoint inAnHour = std::chrono::time_point_cast<Millis>(std::chrono::system_clock::now() + 1h);

    void SetUp() override
    {
        // A real power daemon would really wake this computer.
        if (bus.isConnected()
            && bus.interface()->isServiceRegistered(QStringLiteral("org.kde.Solid.PowerManagement")).value())
            GTEST_SKIP() << "KDE's power daemon runs on this bus: it is not the test run's private one";
    }
};

TEST_F(HardwareWakesTest, WithoutThePowerDaemonOrTheWakeAlarmCapabilityAWakeIsRefusedWithOneLine)
{
    WakeAlarmCapability capability;
    if (capability.effective()) {
        ASSERT_TRUE(capability.setEffective(false));
    }

    HardwareWakes wakes(bus);
    EXPECT_FALSE(wakes.schedule(inAnHour));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Dovrel: hardware wake scheduling denied (1); relying on keep-awake.");
    EXPECT_EQ(wakes.pendingAlarmTimers(), 0u);
}

TEST_F(HardwareWakesTest, WithTheWakeAlarmCapabilityAnAlarmTimerHoldsEachWakeUntilCancelled)
{
    WakeAlarmCapability capability;
    if (!capability.effective())
        GTEST_SKIP() << "this process may not set wake alarms (CAP_WAKE_ALARM)";

    HardwareWakes wakes(bus);
    const bool first = wakes.schedule(inAnHour);
    if (!first) {
        // The kernel has no alarm-capable real-time clock here: refused like
        // any other refusal, in one line.
        EXPECT_EQ(log.lines.size(), 1u);
        GTEST_SKIP() << "no wake-capable clock on this machine";
    }
    EXPECT_TRUE(wakes.schedule(inAnHour + 5min)) << "earlier wakes are left alone";
    EXPECT_EQ(wakes.pendingAlarmTimers(), 2u);
    EXPECT_TRUE(log.lines.empty());

    wakes.cancelAll();
    EXPECT_EQ(wakes.pendingAlarmTimers(), 0u);

    // A wake whose moment has passed has done its work and is let go when
    // the next one is scheduled.
    ASSERT_TRUE(wakes.schedule(TimePoint{}));
    ASSERT_TRUE(wakes.schedule(inAnHour));
    EXPECT_EQ(wakes.pendingAlarmTimers(), 1u);
}

TEST_F(HardwareWakesTest, WhereKdesPowerDaemonRunsItHoldsEachWakeAndCancelsThemAll)
{
    const QString interface = QStringLiteral("org.kde.Solid.PowerManagement");
    testing::DBusMock powerDevil(bus, interface, QStringLiteral("/org/kde/Solid/PowerManagement"));
    if (const QString skipped = powerDevil.startBare(interface); !skipped.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    // The daemon's methods take exactly what its interface description
    // declares: scheduleWakeup(s service, o path, t timestamp) -> u cookie,
    // clearWakeup(i cookie). Like the daemon, the mock knows no method of
    // another signature: such a call is refused and leaves no record. Each
    // wake's cookie is its time's last three digits, to tell them apart.
    const auto exactly = [](const char* types) {
        return QStringLiteral("if [type(a).__name__ for a in m_args] != %1:\n"
                              "    self.call_log.pop()\n"
                              "    raise dbus.exceptions.DBusException('no such method with these arguments', "
                              "name='org.freedesktop.DBus.Error.UnknownMethod')\n")
            .arg(QString::fromLatin1(types));
    };
    ASSERT_TRUE(
        powerDevil.addMethod(interface, QStringLiteral("scheduleWakeup"), QStringLiteral("sot"), QStringLiteral("u"),
                             exactly("['String', 'ObjectPath', 'UInt64']") + QStringLiteral("ret = args[2] % 1000")));
    ASSERT_TRUE(powerDevil.addMethod(interface, QStringLiteral("clearWakeup"), QStringLiteral("i"), QString(),
                                     exactly("['Int32']")));

    HardwareWakes wakes(bus);
    const auto seconds = [](TimePoint moment) {
        return quint64(std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count());
    };
    ASSERT_TRUE(wakes.schedule(inAnHour));
    ASSERT_TRUE(wakes.schedule(inAnHour + 7s));
    EXPECT_EQ(wakes.pendingAlarmTimers(), 0u) << "no alarm timer besides the daemon";
    EXPECT_TRUE(log.lines.empty());

    const auto scheduled = powerDevil.callsOf(QStringLiteral("scheduleWakeup"));
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].value(0).toString(), bus.baseService());
    EXPECT_EQ(scheduled[0].value(2).toULongLong(), seconds(inAnHour));
    EXPECT_EQ(scheduled[1].value(2).toULongLong(), seconds(inAnHour + 7s));

    wakes.cancelAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return powerDevil.callsOf(QStringLiteral("clearWakeup")).size() == 2; },
                                testing::busDeadlineMs));
    const auto cleared = powerDevil.callsOf(QStringLiteral("clearWakeup"));
    EXPECT_EQ(cleared[0].value(0).toInt(), int(seconds(inAnHour) % 1000));
    EXPECT_EQ(cleared[1].value(0).toInt(), int(seconds(inAnHour + 7s) % 1000));

    // The mock answers in the order it was asked, so a second clear would
    // show in this count.
    wakes.cancelAll();
    EXPECT_EQ(powerDevil.callsOf(QStringLiteral("clearWakeup")).size(), 2u)
        << "what was cancelled is not cancelled again";
}

} // namespace
} // namespace quellora::platform
