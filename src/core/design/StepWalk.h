#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quellora::design {

// One step of an animated explainer strip.
struct ExplainerStep {
    enum class Motion { none, asleep, timer, ring };
    std::string symbol;
    std::string caption;
    Motion motion = Motion::none;
    bool operator==(const ExplainerStep&) const = default;
};

struct ExplainerContent {
    std::vector<ExplainerStep> steps;
    std::optional<std::string> note;
};

// The highlight that walks along the steps, one step per tick, wrapping to the
// first after the last; a pinned step freezes it without losing the walk.
class StepWalk {
public:
    static constexpr int tickMillis = 1600;

    explicit StepWalk(int stepCount = 0, std::optional<int> pinned = std::nullopt)
        : m_count(stepCount), m_pinned(pinned)
    {
    }

    int current() const { return m_pinned.value_or(m_playing); }
    int playing() const { return m_playing; }
    std::optional<int> pinned() const { return m_pinned; }
    bool isOn(int index) const { return index == current(); }
    bool isPast(int index) const { return index < current(); }

    void setPinned(std::optional<int> pinned) { m_pinned = pinned; }
    void setStepCount(int count);
    // Returns whether the highlight moved.
    bool tick();
    // The strip came on screen anew.
    void restart() { m_playing = 0; }

private:
    int m_count = 0;
    int m_playing = 0;
    std::optional<int> m_pinned;
};

// How full a timer ring is drawn: full once the walk has reached the step.
double timerRingFill(bool on, bool past);

// The strip read as one sentence: captions joined by ", then ", then ". " and
// the note when there is one.
std::string explainerSpokenText(const ExplainerContent& content);

// The Idle Guard rule: no input, the chosen minutes pass, the alarm rings.
ExplainerContent idleGuardExplainer(int minutes);
// Why a ringing alarm cannot be escaped; the lid step only on a laptop.
ExplainerContent noWayOutExplainer(bool lid);

} // namespace quellora::design
