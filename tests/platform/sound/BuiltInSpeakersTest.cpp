/*
 * Runs a table of hand-built sink lists through `pickBuiltInSpeakers` and compares the returned
 * sink name, or its absence, with the expected one. No sound server takes part: helpers fill in
 * each `SinkInfo`, and a single loop checks the rows. Together the rows fix which evidence counts,
 * such as port type, port name, form factor, profile and bus, and which of two suitable sinks is
 * taken.
 */
#include "platform/sound/module/BuiltInSpeakers.h"

#include <gtest/gtest.h>

using quellora::platform::pickBuiltInSpeakers;
using quellora::platform::SinkInfo;

namespace {

// Four of the parameters are strings of the same type, so swapped arguments still compile and
// merely describe another sink. `bus` defaults to "pci"; only the Bluetooth and USB rows pass
// another value.
SinkInfo sink(std::string name, int portType, std::string portName, std::string formFactor, std::string profile,
              std::string bus = "pci")
{
    SinkInfo info;
    info.name = std::move(name);
    info.activePortType = portType;
    info.activePortName = std::move(portName);
    info.formFactor = std::move(formFactor);
    info.profileName = std::move(profile);
    info.bus = std::move(bus);
    return info;
}

// A laptop's own card: one analog sink and one HDMI sink, as PulseAudio and
// PipeWire describe them.
SinkInfo laptopAnalog(int portType, std::string portName)
{
    // The sink name, form factor and profile stay the same whichever port is active, so rows built
    // with this helper differ only in their port.
    return sink("alsa_output.pci-0000_00_1f.3.analog-stereo", portType, std::move(portName), "internal",
                "analog-stereo");
}
// This sink has the same "internal" form factor as the laptop's analog one, so an implementation
// that looked at the form factor alone would take a TV for the speakers.
const SinkInfo laptopHdmi = sink("alsa_output.pci-0000_00_1f.3.hdmi-stereo", PA_DEVICE_PORT_TYPE_HDMI,
                                 "hdmi-output-0", "internal", "hdmi-stereo");

// `speakers` holds the expected sink name; `std::nullopt` means that no sink in the list may be
// picked.
struct Case {
    const char* situation;
    std::vector<SinkInfo> sinks;
    std::optional<std::string> speakers;
};

} // namespace

TEST(BuiltInSpeakers, AreTheSpeakerPortOrAnAnalogInternalOutputNeverHeadphonesOrDigital)
{
    const std::string analog = "alsa_output.pci-0000_00_1f.3.analog-stereo";
    // Rows with `PA_DEVICE_PORT_TYPE_UNKNOWN` make the port name or the profile decide. For
    // instance, "analog-output" on an internal card is refused once its profile is
    // "iec958-stereo", and an empty port name is accepted with "analog-stereo". In the row with
    // two suitable sinks the speaker port comes second, so returning the first acceptable sink
    // would fail.
    const std::vector<Case> cases{
        {"headphones plugged in, TV on HDMI", {laptopAnalog(PA_DEVICE_PORT_TYPE_HEADPHONES, "analog-output-headphones"), laptopHdmi}, std::nullopt},
        {"speakers playing, TV on HDMI", {laptopHdmi, laptopAnalog(PA_DEVICE_PORT_TYPE_SPEAKER, "analog-output-speaker")}, analog},
        {"headset port active", {laptopAnalog(PA_DEVICE_PORT_TYPE_HEADSET, "analog-output-headset")}, std::nullopt},
        {"line out active", {laptopAnalog(PA_DEVICE_PORT_TYPE_LINE, "analog-output-lineout")}, std::nullopt},
        {"internal analog output without ports", {sink("null", PA_DEVICE_PORT_TYPE_UNKNOWN, "", "internal", "analog-stereo")}, "null"},
        {"generic analog port of an internal card", {laptopAnalog(PA_DEVICE_PORT_TYPE_ANALOG, "analog-output")}, analog},
        {"server without port types: speaker", {laptopAnalog(PA_DEVICE_PORT_TYPE_UNKNOWN, "analog-output-speaker")}, analog},
        {"server without port types: headphones", {laptopAnalog(PA_DEVICE_PORT_TYPE_UNKNOWN, "analog-output-headphones")}, std::nullopt},
        {"server without port types: HDMI", {sink("hdmi", PA_DEVICE_PORT_TYPE_UNKNOWN, "hdmi-output-1", "internal", "hdmi-stereo-extra1")}, std::nullopt},
        {"DisplayPort monitor", {sink("dp", PA_DEVICE_PORT_TYPE_UNKNOWN, "[Out] DisplayPort1", "internal", "HiFi")}, std::nullopt},
        {"S/PDIF output", {sink("spdif", PA_DEVICE_PORT_TYPE_SPDIF, "iec958-stereo-output", "internal", "iec958-stereo")}, std::nullopt},
        {"S/PDIF profile on an analog-looking port", {sink("optical", PA_DEVICE_PORT_TYPE_UNKNOWN, "analog-output", "internal", "iec958-stereo")}, std::nullopt},
        {"UCM card with its speaker port", {sink("sof", PA_DEVICE_PORT_TYPE_SPEAKER, "[Out] Speaker", "internal", "HiFi")}, "sof"},
        {"UCM card with its headphone port", {sink("sof", PA_DEVICE_PORT_TYPE_HEADPHONES, "[Out] Headphones", "internal", "HiFi")}, std::nullopt},
        {"Bluetooth speaker", {sink("bluez", PA_DEVICE_PORT_TYPE_SPEAKER, "speaker-output", "speaker", "a2dp-sink", "bluetooth")}, std::nullopt},
        {"USB speakers", {sink("usb", PA_DEVICE_PORT_TYPE_SPEAKER, "analog-output-speaker", "speaker", "analog-stereo", "usb")}, std::nullopt},
        {"USB headset", {sink("usb", PA_DEVICE_PORT_TYPE_UNKNOWN, "analog-output", "headset", "analog-stereo", "usb")}, std::nullopt},
        {"external analog card, not internal", {sink("card", PA_DEVICE_PORT_TYPE_ANALOG, "analog-output", "", "analog-stereo")}, std::nullopt},
        {"a speaker port wins over an earlier internal output", {sink("first", PA_DEVICE_PORT_TYPE_UNKNOWN, "", "internal", "analog-stereo"), sink("second", PA_DEVICE_PORT_TYPE_SPEAKER, "analog-output-speaker", "internal", "analog-stereo")}, "second"},
        {"no sinks", {}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pickBuiltInSpeakers(c.sinks), c.speakers) << c.situation;
}
