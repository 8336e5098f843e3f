/*
 * Lets tests register input monitors and set them off by hand. Both add calls store the callback
 * in one shared map and return a Connection whose action removes it; press() and move() then
 * deliver to that map, treating local and global monitors alike.
 */
#pragma once

#include "core/ports/InputMonitor.h"

#include <map>
#include <memory>

namespace quellora::testing {

// Monitors that tests trigger with press() (mission work) or move() (a pointer
// move, which only presence monitors see).
class FakeInputMonitor final : public InputMonitor {
public:
    std::optional<Connection> addLocalMonitor(CountedInput kind, std::function<void()> onInput) override
    {
        if (!localAvailable)
            return std::nullopt;
        return add(kind, std::move(onInput));
    }
    std::optional<Connection> addGlobalMonitor(CountedInput kind, std::function<void()> onInput) override
    {
        if (!globalAvailable)
            return std::nullopt;
        return add(kind, std::move(onInput));
    }

    void press() { deliver(false); }
    void move() { deliver(true); }
    std::size_t activeMonitors() const { return m_monitors->size(); }

    bool localAvailable = true;
    bool globalAvailable = true;

private:
    struct Monitor {
        CountedInput kind;
        std::function<void()> onInput;
    };
    using Monitors = std::map<int, Monitor>;

    Connection add(CountedInput kind, std::function<void()> onInput)
    {
        const int id = m_nextId++;
        m_monitors->emplace(id, Monitor{kind, std::move(onInput)});
        // Held weakly so that a Connection may outlive this object: its action then finds no map
        // and does nothing.
        std::weak_ptr<Monitors> weak = m_monitors;
        return Connection([weak, id] {
            if (auto monitors = weak.lock())
                monitors->erase(id);
        });
    }
    void deliver(bool pointerMoveOnly)
    {
        // Works on a copy because a callback may add or remove monitors, which could invalidate an
        // iterator into the live map.
        const auto snapshot = *m_monitors;
        for (const auto& [id, monitor] : snapshot) {
            if (pointerMoveOnly && monitor.kind == CountedInput::missionWork)
                continue;
            // Skips a monitor that an earlier callback in this round removed; one added meanwhile
            // waits for the next delivery.
            if (m_monitors->count(id))
                monitor.onInput();
        }
    }

    int m_nextId = 1;
    std::shared_ptr<Monitors> m_monitors = std::make_shared<Monitors>();
};

} // namespace quellora::testing
