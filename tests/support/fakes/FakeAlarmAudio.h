#pragma once

#include "core/model/AlarmSound.h"
#include "core/ports/AlarmAudio.h"

#include <vector>

namespace quellora::testing {

// A sound output that remembers every start and ramp; ramps land at once.
class FakeAlarmAudio final : public AlarmAudio {
public:
    struct Start {
        AlarmSound sound;
        bool extraLoud;
        float startVolume;
    };
    struct Ramp {
        float target;
        Millis duration;
    };

    void start(const AlarmSound& sound, Loudness loudness, float startVolume) override
    {
        const bool extraLoud = loudness == Loudness::extraLoud;
        starts.push_back(Start{sound, extraLoud, startVolume});
        playing = true;
        loud = extraLoud;
        volume = startVolume;
    }
    void stop() override
    {
        ++stops;
        playing = false;
    }
    void rampVolume(float target, Millis duration) override
    {
        ramps.push_back(Ramp{target, duration});
        volume = target;
    }
    void setVolume(float value) override { volume = value; }
    bool isHealthy() const override { return playing && !broken; }

    std::vector<Start> starts;
    std::vector<Ramp> ramps;
    int stops = 0;
    bool playing = false;
    bool loud = false;
    float volume = 0.0f;
    // The output died under the sound (a device vanished): not healthy.
    bool broken = false;
};

} // namespace quellora::testing
