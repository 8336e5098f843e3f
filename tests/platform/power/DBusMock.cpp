/*
 * Runs a python3-dbusmock process that plays one D-Bus service, and talks to it over the same bus
 * as the code under test. Construction only stores the names; startTemplate or startBare launches
 * the process and returns once the service name is registered, after which methods can be added,
 * calls read back and signals emitted. The destructor ends the process and waits for the name to
 * become free.
 */
#include "DBusMock.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QTest>

namespace quellora::testing {

namespace {

const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

} // namespace

DBusMock::DBusMock(QDBusConnection bus, QString service, QString path)
    : m_bus(std::move(bus)), m_service(std::move(service)), m_path(std::move(path))
{
}

DBusMock::~DBusMock()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // Blocks until the process is gone or the deadline passes; a process that outlasts it is
        // killed when m_process is destroyed.
        m_process.waitForFinished(busDeadlineMs);
        // The bus lets go of the name a moment after the process is gone; the
        // next mock of the same service must not find it still taken.
        if (m_bus.isConnected())
            (void)QTest::qWaitFor([&] { return !m_bus.interface()->isServiceRegistered(m_service).value(); },
                                  busDeadlineMs);
    }
}

QString DBusMock::startTemplate(const QString& name)
{
    // The command line carries neither service nor path here: the template decides them. m_service
    // must be the name the template takes, or the wait in start() runs out.
    return start({QStringLiteral("--template"), name});
}

QString DBusMock::startBare(const QString& interface)
{
    return start({m_service, m_path, interface});
}

QString DBusMock::start(const QStringList& arguments)
{
    // Comes first because the later checks ask the bus itself.
    if (!m_bus.isConnected())
        return QStringLiteral("no session bus (scripts/test.sh starts one)");
    if (!QFile::exists(QStringLiteral("/usr/lib/python3/dist-packages/dbusmock/__init__.py")))
        return QStringLiteral("python3-dbusmock is not installed");
    // Checked before the launch: afterwards a name held by a real service would look like the
    // mock's own, and the test would talk to that service.
    if (m_bus.interface()->isServiceRegistered(m_service).value())
        return m_service + QStringLiteral(" is already on this bus: it is not the test run's private one");
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session")}
                        + arguments);
    if (!m_process.waitForStarted(busDeadlineMs))
        return QStringLiteral("the mock of ") + m_service + QStringLiteral(" did not start");
    // A started process is not yet a service: Python still has to load and claim the name. Calls
    // made before that would find nobody.
    const bool registered =
        QTest::qWaitFor([&] { return m_bus.interface()->isServiceRegistered(m_service).value(); }, busDeadlineMs);
    return registered ? QString()
                      : QStringLiteral("the mock of ") + m_service + QStringLiteral(" did not take its name");
}

bool DBusMock::addMethod(const QString& interface, const QString& name, const QString& inSignature,
                         const QString& outSignature, const QString& code) const
{
    auto call = QDBusMessage::createMethodCall(m_service, m_path, mockInterface, QStringLiteral("AddMethod"));
    call << interface << name << inSignature << outSignature << code;
    // Waits for the reply, so the method exists once this returns true; an error reply gives
    // false.
    return m_bus.call(call).type() == QDBusMessage::ReplyMessage;
}

std::vector<QVariantList> DBusMock::callsOf(const QString& method, const QString& objectPath) const
{
    auto call = QDBusMessage::createMethodCall(m_service, objectPath.isEmpty() ? m_path : objectPath, mockInterface,
                                               QStringLiteral("GetMethodCalls"));
    call << method;
    const QDBusMessage reply = m_bus.call(call);
    std::vector<QVariantList> calls;
    // A failed query gives the same empty list as a method that was never called.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return calls;
    // a(tav): when, and the arguments.
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    // The list is const, which selects the reading overloads of QDBusArgument. Every begin needs
    // its end before the next element can be read.
    list.beginArray();
    while (!list.atEnd()) {
        quint64 when = 0;
        QVariantList arguments;
        list.beginStructure();
        // The time is not used, but it comes first in the structure and has to be read to get at
        // the arguments.
        list >> when >> arguments;
        list.endStructure();
        calls.push_back(arguments);
    }
    list.endArray();
    return calls;
}

bool DBusMock::emitSignal(const QString& interface, const QString& name, const QString& signature,
                          const QVariantList& arguments) const
{
    auto call = QDBusMessage::createMethodCall(m_service, m_path, mockInterface, QStringLiteral("EmitSignal"));
    // The whole list travels as one argument, next to the signature that describes its elements.
    call << interface << name << signature << QVariant::fromValue(arguments);
    return m_bus.call(call).type() == QDBusMessage::ReplyMessage;
}

} // namespace quellora::testing
