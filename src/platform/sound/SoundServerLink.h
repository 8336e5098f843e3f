#pragma once

#include "core/sound/OutputVolumeControl.h"
#include "core/util/Log.h"
#include "platform/sound/SoundOutputs.h"

#include <string>

namespace quellora::platform {

// The program's link to one sound server, made by the sound server's module
// (see SoundServerModule): outputs and volumes over one connection, made on
// first use and again after the server was lost.
class SoundServerLink {
public:
    virtual ~SoundServerLink() = default;

    virtual SoundOutputs& outputs() = 0;
    virtual OutputVolumeControl& volume() = 0;
};

// Writes a line of the module's log through the program's log.
using ProgramLog = void (*)(const std::string& line, log::Level level);

} // namespace quellora::platform

// The module's one entry point: a link to `server` (empty: the user's own
// server, as the environment says), owned by the caller; the module's log
// lines go to `programLog`.
extern "C" quellora::platform::SoundServerLink*
quellora_create_sound_server_link(const std::string& server, quellora::platform::ProgramLog programLog);
