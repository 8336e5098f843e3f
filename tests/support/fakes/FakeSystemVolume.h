/*
 * Keeps named outputs in a map and applies the volume calls to them, so a test can read the levels
 * afterwards. The list that enforceAudibleEverywhere returns holds the state from before its
 * raise, and restore puts exactly that back. holdAudible raises in the same way but hands back
 * nothing.
 */
#pragma once

#include "core/ports/SystemVolume.h"

#include <map>
#include <string>
#include <vector>

namespace quellora::testing {

// Outputs with a volume and a mute flag each, changed as the real guard would.
class FakeSystemVolume final : public SystemVolume {
public:
    struct Output {
        float volume = 0.5f;
        bool muted = false;
    };

    FakeSystemVolume() { outputs["default"] = Output{}; }

    std::vector<SavedVolume> enforceAudibleEverywhere(float floor, bool unmute) override
    {
        ++enforceCalls;
        std::vector<SavedVolume> saved;
        for (auto& [name, output] : outputs) {
            // Saved before the raise: at 0.5 with a floor of 0.8, the list holds 0.5 and the
            // output ends at 0.8.
            saved.push_back(SavedVolume{name, output.volume, output.muted});
            raise(output, floor, unmute);
        }
        return saved;
    }
    void holdAudible(std::optional<float> floor, bool unmute) override
    {
        ++holdCalls;
        for (auto& [name, output] : outputs)
            raise(output, floor.value_or(0.0f), unmute);
    }
    void restore(const std::vector<SavedVolume>& saved) override
    {
        ++restoreCalls;
        for (const auto& entry : saved) {
            auto it = outputs.find(entry.device);
            // An output the test has removed since is skipped, not created again.
            if (it == outputs.end())
                continue;
            if (entry.volume)
                it->second.volume = *entry.volume;
            it->second.muted = entry.muted;
        }
    }

    std::map<std::string, Output> outputs;
    int enforceCalls = 0;
    int holdCalls = 0;
    int restoreCalls = 0;

private:
    // Only ever lifts: an output above the floor keeps its volume, and without `unmute` a mute
    // stays.
    static void raise(Output& output, float floor, bool unmute)
    {
        if (output.volume < floor)
            output.volume = floor;
        if (unmute)
            output.muted = false;
    }
};

} // namespace quellora::testing
