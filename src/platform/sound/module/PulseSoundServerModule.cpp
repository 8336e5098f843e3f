// The sound server module's entry point: PulseAudio's client library and
// what it pulls in are mapped only once the program first asks the sound
// server something, never at its start.
#include "platform/sound/SoundServerLink.h"
#include "platform/sound/module/PulseAudioOutputs.h"
#include "platform/sound/module/PulseOutputVolume.h"
#include "platform/sound/module/PulseSoundServer.h"

namespace {

class PulseSoundServerLink final : public quellora::platform::SoundServerLink {
public:
    explicit PulseSoundServerLink(const std::string& server) : m_server(server) {}

    quellora::platform::SoundOutputs& outputs() override { return m_outputs; }
    quellora::OutputVolumeControl& volume() override { return m_volume; }

private:
    quellora::platform::PulseSoundServer m_server;
    quellora::platform::PulseAudioOutputs m_outputs{m_server};
    quellora::platform::PulseOutputVolume m_volume{m_server};
};

} // namespace

extern "C" __attribute__((visibility("default"))) quellora::platform::SoundServerLink*
quellora_create_sound_server_link(const std::string& server, quellora::platform::ProgramLog programLog)
{
    // The module has a log of its own: its lines go where the program's go.
    quellora::log::setSink(
        [programLog](const std::string& line, quellora::log::Level level) { programLog(line, level); });
    return new PulseSoundServerLink(server);
}
