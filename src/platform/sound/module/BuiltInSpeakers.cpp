/*
 * Judges by port, profile, bus and form factor whether a sink is the computer's own speakers.
 * Digital and external sinks are ruled out first, then a speaker port is enough, and last an
 * internal analog output may pass. The choice among several sinks takes two passes, so a speaker
 * port wins over an analog output listed earlier.
 */
#include "platform/sound/module/BuiltInSpeakers.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

namespace quellora::platform {

namespace {

std::string lowered(std::string text)
{
    // std::tolower() is undefined for negative values, hence the unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool containsAny(const std::string& text, std::initializer_list<std::string_view> words)
{
    // Only the text is lowered, so the words must be given in lower case.
    const std::string haystack = lowered(text);
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return haystack.find(word) != std::string::npos; });
}

bool startsWith(const std::string& text, std::string_view prefix) { return lowered(text).rfind(prefix, 0) == 0; }

// Port types arrived with server 14; older servers and some drivers leave
// them unknown, so the port's and profile's names are read as well.
bool isDigital(const SinkInfo& sink)
{
    if (sink.activePortType == PA_DEVICE_PORT_TYPE_HDMI || sink.activePortType == PA_DEVICE_PORT_TYPE_SPDIF)
        return true;
    for (const auto& name : {sink.activePortName, sink.profileName})
        if (containsAny(name, {"hdmi", "displayport", "iec958", "spdif"}))
            return true;
    return false;
}

bool isOnExternalBus(const SinkInfo& sink)
{
    const std::string bus = lowered(sink.bus);
    return bus == "usb" || bus == "bluetooth" || bus == "firewire";
}

bool portIsSpeaker(const SinkInfo& sink)
{
    // The name counts only while the type is unknown: a port typed as headphones is no speaker,
    // whatever its name.
    return sink.activePortType == PA_DEVICE_PORT_TYPE_SPEAKER
        || (sink.activePortType == PA_DEVICE_PORT_TYPE_UNKNOWN && containsAny(sink.activePortName, {"speaker"}));
}

bool portLeadsElsewhere(const SinkInfo& sink)
{
    switch (sink.activePortType) {
    case PA_DEVICE_PORT_TYPE_HEADPHONES:
    case PA_DEVICE_PORT_TYPE_HEADSET:
    case PA_DEVICE_PORT_TYPE_LINE:
        return true;
    default:
        // Here the name is read for the remaining types too: an analog port named
        // "analog-output-headphones" leads elsewhere.
        return containsAny(sink.activePortName, {"headphone", "headset", "lineout", "line-out", "line out"});
    }
}

bool isAnalog(const SinkInfo& sink)
{
    return sink.activePortType == PA_DEVICE_PORT_TYPE_ANALOG || startsWith(sink.profileName, "analog")
        || startsWith(sink.activePortName, "analog");
}

} // namespace

bool isBuiltInSpeaker(const SinkInfo& sink)
{
    // Comes before the speaker test, which a USB loudspeaker with a speaker port would pass.
    if (isDigital(sink) || isOnExternalBus(sink))
        return false;
    if (portIsSpeaker(sink))
        return true;
    // An empty form factor fails here, so such a sink can only qualify by its speaker port.
    return sink.formFactor == "internal" && isAnalog(sink) && !portLeadsElsewhere(sink);
}

std::optional<std::string> pickBuiltInSpeakers(const std::vector<SinkInfo>& sinks)
{
    for (const auto& sink : sinks)
        if (isBuiltInSpeaker(sink) && portIsSpeaker(sink))
            return sink.name;
    for (const auto& sink : sinks)
        if (isBuiltInSpeaker(sink))
            return sink.name;
    return std::nullopt;
}

} // namespace quellora::platform
