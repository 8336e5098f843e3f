#include "core/sound/PeakLimiter.h"

#include "core/sound/AudioBuffer.h"

#include <algorithm>
#include <cmath>

namespace quellora {

PeakLimiter::PeakLimiter(Parameters parameters)
    : m_preGain(static_cast<float>(std::pow(10.0, static_cast<double>(parameters.preGainDb) / 20.0)))
    , m_lookahead(
          std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(parameters.attackSeconds * sampleRateD))))
    , m_releaseCoefficient(static_cast<float>(std::exp(-1.0 / (std::max(parameters.decaySeconds, 1e-6) * sampleRateD))))
    , m_delayL(m_lookahead + 1, 0.0f)
    , m_delayR(m_lookahead + 1, 0.0f)
    , m_required(m_lookahead + 1, 1.0f)
    , m_minQueue(m_lookahead + 1, 0)
    , m_queueAge(m_lookahead + 1, 0)
    , m_minHistory(m_lookahead, 1.0f)
    , m_minSum(static_cast<double>(m_lookahead))
{
}

void PeakLimiter::process(float* interleaved, std::size_t frames)
{
    // Ring indices wrap by comparison, not division: this runs per sample.
    const std::size_t ring = m_lookahead + 1;
    const auto wrap = [ring](std::size_t index) { return index >= ring ? index - ring : index; };
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t n = m_processed++;
        const float inL = interleaved[2 * f] * m_preGain;
        const float inR = interleaved[2 * f + 1] * m_preGain;
        const float peak = std::max(std::fabs(inL), std::fabs(inR));
        const float required = peak > ceiling ? ceiling / peak : 1.0f;

        const std::size_t slot = m_position;
        m_delayL[slot] = inL;
        m_delayR[slot] = inR;
        m_required[slot] = required;
        m_position = wrap(slot + 1);

        // Sliding minimum of the required gain over the newest ring frames:
        // the queue holds ring slots of frames that can still be the minimum.
        // Frames that left the window go first, so the queue never holds
        // more than the window's lookahead + 1 frames.
        while (m_queueSize > 0 && m_queueAge[m_queueHead] + m_lookahead < n) {
            m_queueHead = wrap(m_queueHead + 1);
            --m_queueSize;
        }
        while (m_queueSize > 0 && !(m_required[m_minQueue[wrap(m_queueHead + m_queueSize - 1)]] < required))
            --m_queueSize;
        const std::size_t back = wrap(m_queueHead + m_queueSize);
        m_minQueue[back] = slot;
        m_queueAge[back] = n;
        ++m_queueSize;
        const float windowMin = m_required[m_minQueue[m_queueHead]];

        // Averaging the last `lookahead` window minima gives a gain that
        // glides down over the look-ahead and is never above what the frame
        // leaving the delay line needs.
        m_minSum += static_cast<double>(windowMin) - static_cast<double>(m_minHistory[m_historySlot]);
        m_minHistory[m_historySlot] = windowMin;
        m_historySlot = m_historySlot + 1 == m_lookahead ? 0 : m_historySlot + 1;
        const auto target = static_cast<float>(m_minSum / static_cast<double>(m_lookahead));
        m_gain = target < m_gain ? target : target - (target - m_gain) * m_releaseCoefficient;

        // The oldest frame in the ring is the one written next.
        const std::size_t delayed = m_position;
        interleaved[2 * f] = std::clamp(m_delayL[delayed] * m_gain, -ceiling, ceiling);
        interleaved[2 * f + 1] = std::clamp(m_delayR[delayed] * m_gain, -ceiling, ceiling);
    }
}

} // namespace quellora
