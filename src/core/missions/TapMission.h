#pragma once

#include "core/engine/RingingSession.h"
#include "core/ports/Clock.h"

#include <functional>
#include <string_view>

namespace quellora {

class TimerService;

// One large button that solves the step. Every press reports a moment later,
// so the press is seen before the ring moves on; a report already on its way
// still arrives when the mission is gone meanwhile.
class TapMission {
public:
    using Report = std::function<void(MissionOutcome)>;

    static constexpr std::string_view title = "Good morning";
    static constexpr std::string_view instruction = "Tap to start your day.";
    static constexpr std::string_view buttonLabel = "I'm Awake";
    static constexpr Millis reportDelay{180};
    static constexpr double pressedScale = 0.94;

    TapMission(TimerService& timers, Report onComplete);

    void press();

    // Stays true after the first press.
    bool pressed() const { return m_pressed; }
    double buttonScale() const { return m_pressed ? pressedScale : 1.0; }

private:
    TimerService& m_timers;
    Report m_onComplete;
    bool m_pressed = false;
};

} // namespace quellora
