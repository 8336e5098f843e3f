#include "platform/sound/module/PulseSoundServer.h"

#include "platform/sound/module/BuiltInSpeakers.h"

#include <QMetaObject>

namespace quellora::platform {

PulseSoundServer::PulseSoundServer(std::string server, QObject* parent) : QObject(parent), m_server(std::move(server))
{
}

PulseSoundServer::~PulseSoundServer()
{
    // Streams may keep the session a little longer; its hooks must not reach
    // this object after it is gone.
    if (m_session)
        m_session->clearHooks();
}

std::shared_ptr<PulseSession> PulseSoundServer::session()
{
    if (m_session && m_session->isGood())
        return m_session;
    if (m_session) {
        m_session->clearHooks();
        m_session.reset();
    }
    PulseSession::Hooks hooks;
    // Pulse's thread only posts; the signals are emitted on the main thread.
    hooks.changed = [this] { QMetaObject::invokeMethod(this, [this] { emit outputsChanged(); }, Qt::QueuedConnection); };
    hooks.lost = [this] { QMetaObject::invokeMethod(this, [this] { emit serverLost(); }, Qt::QueuedConnection); };
    m_session = PulseSession::connect(std::move(hooks), std::chrono::milliseconds(1500), m_server);
    return m_session;
}

std::optional<std::string> PulseSoundServer::defaultOutput()
{
    auto live = session();
    return live ? live->defaultSinkName() : std::nullopt;
}

std::optional<std::string> PulseSoundServer::builtInSpeakers()
{
    auto live = session();
    return live ? pickBuiltInSpeakers(live->sinks()) : std::nullopt;
}

} // namespace quellora::platform
