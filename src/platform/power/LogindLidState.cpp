#include "platform/power/LogindLidState.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace quellora::platform {

namespace {

// Asked while an alarm starts: logind answers at once, and a stuck bus must
// not hold the ring up for long.
constexpr int replyTimeoutMs = 1000;

} // namespace

LogindLidState::LogindLidState(QDBusConnection bus) : m_bus(std::move(bus)) {}

bool LogindLidState::lidIsClosed() const
{
    if (!m_bus.isConnected())
        return false;
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("LidClosed");
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, replyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return value.typeId() == QMetaType::Bool && value.toBool();
}

} // namespace quellora::platform
