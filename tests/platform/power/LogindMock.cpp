/*
 * Binds the D-Bus mock to logind's name and path and turns its lock list into plain structs; the
 * calls and the signals both go through the one DBusMock it owns.
 */
#include "LogindMock.h"

#include <QDBusArgument>
#include <QDBusMessage>

namespace quellora::testing {

namespace {

const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

LogindMock::LogindMock(QDBusConnection bus)
    : m_mock(std::move(bus), QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"))
{
}

std::optional<std::vector<LogindMock::Inhibitor>> LogindMock::inhibitors() const
{
    const QDBusMessage reply = m_mock.bus().call(QDBusMessage::createMethodCall(
        m_mock.service(), m_mock.path(), managerInterface, QStringLiteral("ListInhibitors")));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    // a(ssssuu)
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    std::vector<Inhibitor> found;
    // `list` is const, which picks the reading overloads; on a non-const argument beginStructure()
    // would write.
    list.beginArray();
    while (!list.atEnd()) {
        Inhibitor inhibitor;
        uint uid = 0, pid = 0;
        list.beginStructure();
        // uid and pid are dropped, but have to be read: the six fields come off the argument in
        // order.
        list >> inhibitor.what >> inhibitor.who >> inhibitor.why >> inhibitor.mode >> uid >> pid;
        list.endStructure();
        found.push_back(inhibitor);
    }
    list.endArray();
    return found;
}

bool LogindMock::emitManagerSignal(const QString& name, const QString& signature, const QVariantList& arguments) const
{
    return m_mock.emitSignal(managerInterface, name, signature, arguments);
}

} // namespace quellora::testing
