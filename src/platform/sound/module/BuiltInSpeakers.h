#pragma once

#include "platform/sound/module/PulseSession.h"

#include <optional>
#include <string>
#include <vector>

namespace quellora::platform {

// Whether a sink is the computer's own speakers: its active port is a
// speaker, or it is an analog output of an internal card whose active port
// does not lead to headphones, a headset or a line out. A digital output
// (HDMI, DisplayPort, S/PDIF) never is, even on the internal card: that is a
// TV or a receiver. Nor is a device on an external bus (USB, Bluetooth).
bool isBuiltInSpeaker(const SinkInfo& sink);

// The built-in speakers among the sinks: the first whose active port is a
// speaker, else the first other built-in speaker; nothing when none is.
std::optional<std::string> pickBuiltInSpeakers(const std::vector<SinkInfo>& sinks);

} // namespace quellora::platform
