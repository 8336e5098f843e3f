#pragma once

#include "platform/sound/SoundServerLink.h"

#include <memory>
#include <string>
#include <vector>

namespace quellora::platform {

// PulseAudio's client library lives in a module of its own, loaded on the
// first question to the sound server: nothing asks one before the home's first
// window, whose start-up would otherwise pay for mapping it and the libraries
// it pulls in. The module stays loaded for the rest of the process (its
// threads and the library's own state do not expect to be unloaded).
class SoundServerModule {
public:
    // `server`: a server address; empty means the user's own server.
    explicit SoundServerModule(std::string server = {}, std::vector<std::string> modulePaths = defaultModulePaths());
    ~SoundServerModule();
    SoundServerModule(const SoundServerModule&) = delete;
    SoundServerModule& operator=(const SoundServerModule&) = delete;

    // The link, made on the first call; nothing when the module cannot be
    // loaded (said once in the log, and then in failure()).
    SoundServerLink* link();
    const std::string& failure() const { return m_failure; }
    bool loaded() const { return m_link != nullptr; }

    static std::vector<std::string> defaultModulePaths();
    static constexpr const char* moduleFileName = "libquellora_pulse.so";

private:
    std::string m_server;
    std::vector<std::string> m_modulePaths;
    std::unique_ptr<SoundServerLink> m_link;
    std::string m_failure;
    bool m_tried = false;
};

} // namespace quellora::platform
