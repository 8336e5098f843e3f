#pragma once

#include "core/util/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quellora {

class AlarmRenderer;

// An output device, named as the sound server names it (stable while the
// device exists, unlike a numeric index).
using AudioDeviceId = std::string;

// One playback stream bound to one output, fed by its renderer.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Connected, started and still being fed: the server has not dropped it,
    // its device is still there, and (for a stream that follows the default
    // output) the default output has not moved elsewhere.
    virtual bool isRunning() const = 0;
    // The output the stream is bound to, or nothing once it is gone.
    virtual std::optional<AudioDeviceId> boundDevice() const = 0;
};

// The sound server as the alarm engine sees it.
class AudioOutputBackend {
public:
    virtual ~AudioOutputBackend() = default;

    virtual std::optional<AudioDeviceId> defaultOutput() = 0;
    // The computer's own speakers: a built-in output that is not playing to
    // headphones.
    virtual std::optional<AudioDeviceId> builtInSpeakers() = 0;
    // Opens a stream on the device (absent: the default output) that will
    // play `renderer`, connected but not yet started. Fails when the server
    // does not answer or refuses the stream.
    virtual Result<std::unique_ptr<AudioStream>> open(const std::optional<AudioDeviceId>& device,
                                                      std::shared_ptr<AlarmRenderer> renderer) = 0;
    // Starts the given opened streams so that their first frames are heard
    // at one moment, whatever each output's own delay.
    virtual void startTogether(const std::vector<AudioStream*>& streams) = 0;

    // One short beep through whatever output still works; the terminal bell
    // when nothing does.
    virtual void beep() = 0;
};

} // namespace quellora
