#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace quellora::editor {

// The nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3).
std::int64_t nearestRow(double position);

// The state of one drum of the wheel time picker, without any drawing: the
// continuous position, the selected value row, and what each input does to
// them. Time comes from the injected clock and timers.
class WheelColumnModel {
public:
    struct Spec {
        int count = 1;
        bool loop = true;
        double rowHeight = 50;
        int visibleRows = 5;
        // The row a typed number selects, or none.
        std::function<std::optional<int>(int)> digitToIndex;
    };
    // What the view is asked to do when the state moves.
    struct Effects {
        // The position should move to the new value with a spring.
        std::function<void()> animate;
        // A row passed under the band.
        std::function<void()> haptic;
        // The tick sound, at most every `tickInterval`.
        std::function<void()> tick;
        // The selected value row changed by the wheel itself.
        std::function<void(int)> indexChanged;
    };

    static constexpr Millis commitDelay{600};
    static constexpr Millis typingGap{1200};
    static constexpr Millis tickInterval{40};

    WheelColumnModel(Spec spec, int index, const Clock& clock, TimerService& timers, Effects effects = {});

    const Spec& spec() const { return m_spec; }
    double position() const { return m_position; }
    int index() const { return m_index; }
    bool focused() const { return m_focused; }
    const std::string& typeBuffer() const { return m_typeBuffer; }

    int wrap(std::int64_t row) const;
    std::int64_t nearestPosition(int valueRow) const;

    // Pointer and scroll.
    void scrollBy(double rows);
    void scrollEnded() { snap(); }
    void pressDown();
    void dragBy(double dy);
    void dragEnded() { snap(); }
    void tap(double y);
    // Keys: -1 for up, +1 for down.
    void step(int direction);
    // One key press's characters; false when not taken.
    bool handleDigits(const std::string& characters);
    void setFocused(bool focused) { m_focused = focused; }

    void snap();
    void setValueRow(std::int64_t row);
    void setValue(int valueRow);
    // The bound value changed from outside.
    void indexSetFromOutside(int index);
    // For drawing in between spring steps.
    void setDisplayPosition(double position) { m_position = position; }

private:
    void commitTyped();
    void liveUpdate();
    void select(int valueRow);
    double clampIfEnds(double position) const;

    Spec m_spec;
    int m_index;
    const Clock& m_clock;
    TimerService& m_timers;
    Effects m_effects;

    double m_position;
    double m_dragStart = 0;
    std::string m_typeBuffer;
    std::optional<TimePoint> m_lastType;
    Timer m_commit;
    std::int64_t m_lastRounded = std::numeric_limits<std::int64_t>::min();
    std::optional<TimePoint> m_lastTick;
    bool m_focused = false;
};

} // namespace quellora::editor
