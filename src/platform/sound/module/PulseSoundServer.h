#pragma once

#include "platform/sound/module/PulseSession.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

namespace quellora::platform {

// The program's link to the sound server. Connects on first use and again
// after the server was lost; tells the main thread when outputs change or the
// server goes away.
class PulseSoundServer final : public QObject {
    Q_OBJECT
public:
    // `server`: a server address; empty means the user's own server.
    explicit PulseSoundServer(std::string server = {}, QObject* parent = nullptr);
    ~PulseSoundServer() override;

    // The live session, connecting (again) when needed; nothing when no
    // server answers.
    std::shared_ptr<PulseSession> session();

    // The sink the system's sound goes to; nothing without a server.
    std::optional<std::string> defaultOutput();
    // The computer's own speakers (see BuiltInSpeakers.h); nothing without a
    // server or such a sink.
    std::optional<std::string> builtInSpeakers();

signals:
    // A sink came, went or changed, or the default output moved.
    void outputsChanged();
    void serverLost();

private:
    std::string m_server;
    std::shared_ptr<PulseSession> m_session;
};

} // namespace quellora::platform
