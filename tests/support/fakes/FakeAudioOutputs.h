/*
 * Plays the audio backend without making sound. open() settles on a device, then either fails or
 * returns a Stream and logs an Opened entry that shares its running and alive flags.
 * startTogether() sets running and the Stream's destructor clears alive, so a test can follow a
 * stream through the log even after its owner has dropped it.
 */
#pragma once

#include "core/sound/AlarmRenderer.h"
#include "core/sound/AudioOutputBackend.h"

#include <memory>
#include <set>
#include <vector>

namespace quellora::testing {

// Outputs that record what the alarm engine opens, starts and beeps.
class FakeAudioOutputs final : public AudioOutputBackend {
public:
    struct Opened {
        // Empty when the caller left the choice to the default output; device then holds the one
        // that was used.
        std::optional<AudioDeviceId> requested;
        AudioDeviceId device;
        std::shared_ptr<AlarmRenderer> renderer;
        std::shared_ptr<bool> running;
        std::shared_ptr<bool> alive;
    };

    class Stream final : public AudioStream {
    public:
        Stream(AudioDeviceId device, std::shared_ptr<bool> running, std::shared_ptr<bool> alive)
            : m_device(std::move(device)), m_running(std::move(running)), m_alive(std::move(alive))
        {
        }
        // The log entry outlives the stream, and this flag is how live() knows to leave it out.
        ~Stream() override { *m_alive = false; }
        bool isRunning() const override { return *m_running; }
        std::optional<AudioDeviceId> boundDevice() const override { return m_device; }

    private:
        AudioDeviceId m_device;
        std::shared_ptr<bool> m_running;
        std::shared_ptr<bool> m_alive;
    };

    std::optional<AudioDeviceId> defaultOutput() override { return defaultDevice; }
    std::optional<AudioDeviceId> builtInSpeakers() override { return speakers; }
    Result<std::unique_ptr<AudioStream>> open(const std::optional<AudioDeviceId>& device,
                                              std::shared_ptr<AlarmRenderer> renderer) override
    {
        const auto name = device ? device : defaultDevice;
        // Fails when there is no device to use or the test listed it in failing; a refused open
        // leaves no entry in the log.
        if (!name || failing.count(*name))
            return Result<std::unique_ptr<AudioStream>>::failure("device refused the stream");
        auto running = std::make_shared<bool>(false);
        auto alive = std::make_shared<bool>(true);
        opened.push_back({device, *name, std::move(renderer), running, alive});
        return Result<std::unique_ptr<AudioStream>>(std::make_unique<Stream>(*name, running, alive));
    }
    void startTogether(const std::vector<AudioStream*>& streams) override
    {
        // One entry per call: two streams started together add a single 2, while two separate
        // starts add 1 and 1.
        startGroups.push_back(streams.size());
        for (auto& entry : opened)
            if (*entry.alive)
                *entry.running = true;
    }
    void beep() override { ++beeps; }

    // The streams still open, in opening order.
    std::vector<Opened> live() const
    {
        // The copies share their flags and renderer with the log, so clearing running through one
        // makes the stream itself report that it stopped.
        std::vector<Opened> result;
        for (const auto& entry : opened)
            if (*entry.alive)
                result.push_back(entry);
        return result;
    }

    std::optional<AudioDeviceId> defaultDevice = AudioDeviceId("external");
    std::optional<AudioDeviceId> speakers = AudioDeviceId("speakers");
    std::set<AudioDeviceId> failing;
    std::vector<Opened> opened;
    std::vector<std::size_t> startGroups;
    int beeps = 0;
};

} // namespace quellora::testing
