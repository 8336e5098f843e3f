#pragma once

#include "core/util/Signal.h"

#include <functional>
#include <optional>

namespace quellora {

// Which user input a monitor reports.
enum class CountedInput {
    // Work on a mission: primary or secondary press, primary drag, key press,
    // scroll. Moves, releases and modifier changes do not count.
    missionWork,
    // Any sign of presence: also pointer moves, every button and drag.
    anyActivity,
};

// Watches user input without consuming it: events reach their windows as usual.
class InputMonitor {
public:
    virtual ~InputMonitor() = default;

    // Input to this program's own windows. Absent when no monitor can be added.
    // The monitor stays until the returned connection is reset or destroyed.
    virtual std::optional<Connection> addLocalMonitor(CountedInput kind, std::function<void()> onInput) = 0;
    // Input to other programs as well, where the system allows watching it.
    virtual std::optional<Connection> addGlobalMonitor(CountedInput kind, std::function<void()> onInput) = 0;
};

} // namespace quellora
