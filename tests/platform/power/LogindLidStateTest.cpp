/*
 * Checks how LogindLidState reads the lid, against a mocked logind on the session bus. One reader
 * is kept through a whole run of changes, so it has to see a property that appears or flips after
 * it was built. Without the property, or without a bus, the lid counts as open.
 */
#include "platform/power/LogindLidState.h"

#include "LogindMock.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusVariant>

namespace quellora::platform {
namespace {

const QString serviceName = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

struct LogindLidStateTest : ::testing::Test {
    QDBusConnection bus = QDBusConnection::sessionBus();
    testing::LogindMock logind{bus};

    void SetUp() override
    {
        if (const QString skipped = logind.start(); !skipped.isEmpty())
            GTEST_SKIP() << skipped.toStdString();
    }

    // The template knows no lid; a computer with one has the property.
    void addLid(bool closed)
    {
        auto call = QDBusMessage::createMethodCall(serviceName, loginPath, QStringLiteral("org.freedesktop.DBus.Mock"),
                                                   QStringLiteral("AddProperty"));
        // The value goes out as a D-Bus variant, which AddProperty and Set both take there; a bare
        // bool would change the call's signature.
        call << managerInterface << QStringLiteral("LidClosed") << QVariant::fromValue(QDBusVariant(closed));
        ASSERT_EQ(bus.call(call).type(), QDBusMessage::ReplyMessage);
    }

    void setLid(bool closed)
    {
        auto call = QDBusMessage::createMethodCall(
            serviceName, loginPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        call << managerInterface << QStringLiteral("LidClosed") << QVariant::fromValue(QDBusVariant(closed));
        ASSERT_EQ(bus.call(call).type(), QDBusMessage::ReplyMessage);
    }
};

TEST_F(LogindLidStateTest, ReadsLidClosedAndCountsALidlessComputerAsOpen)
{
    LogindLidState lid(bus);
    EXPECT_FALSE(lid.lidIsClosed()) << "no LidClosed property";

    // No event loop runs between a change and the check after it, so the answer has to be current
    // once the call returns.
    addLid(true);
    EXPECT_TRUE(lid.lidIsClosed());
    setLid(false);
    EXPECT_FALSE(lid.lidIsClosed());
    setLid(true);
    EXPECT_TRUE(lid.lidIsClosed());
}

TEST(LogindLidStateWithoutBusTest, IsOpenWhenNoBusAnswers)
{
    // A name that was never opened gives a disconnected connection, so this needs no mock.
    LogindLidState lid(QDBusConnection(QStringLiteral("no such connection")));
    EXPECT_FALSE(lid.lidIsClosed());
}

} // namespace
} // namespace quellora::platform
