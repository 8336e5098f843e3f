#pragma once

#include <cstddef>
#include <vector>

namespace quellora {

struct PeakLimiterParameters {
    float preGainDb = 0.0f;
    double attackSeconds = 0.002;
    double decaySeconds = 0.05;
};

// A look-ahead peak limiter for interleaved stereo. The input is multiplied by
// the pre-gain; the gain needed to keep every sample under the ceiling is
// known `attack` seconds ahead (the signal is delayed that long), so gain
// reduction is in place when a peak arrives; afterwards the gain recovers with
// the `decay` time constant. No output sample ever exceeds the ceiling.
class PeakLimiter {
public:
    static constexpr float ceiling = 0.98f;

    using Parameters = PeakLimiterParameters;

    explicit PeakLimiter(Parameters parameters);

    // Limits `frames` frames of interleaved stereo in place.
    void process(float* interleaved, std::size_t frames);

    std::size_t latencyFrames() const { return m_lookahead; }
    float preGain() const { return m_preGain; }

private:
    float m_preGain;
    std::size_t m_lookahead;
    float m_releaseCoefficient;
    float m_gain = 1.0f;

    // Ring of the delayed input frames and of each frame's required gain.
    std::vector<float> m_delayL, m_delayR, m_required;
    std::size_t m_position = 0;
    // Monotonic queue of positions whose required gain can still be the
    // window's minimum, and the running sum of the window minima that are
    // averaged into a smooth gain.
    std::vector<std::size_t> m_minQueue; // ring slots
    std::vector<std::size_t> m_queueAge; // frame numbers of those slots
    std::size_t m_queueHead = 0, m_queueSize = 0;
    std::vector<float> m_minHistory;
    std::size_t m_historySlot = 0;
    double m_minSum;
    std::size_t m_processed = 0;
};

} // namespace quellora
