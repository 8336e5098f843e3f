/*
 * Calls registered callbacks on an event and ties each registration to the life of a handle.
 * Signal keeps its slots in a shared State under rising ids, and connect() returns a Connection
 * whose closure erases the slot by id. notify() walks a snapshot in connection order, so slots can
 * change the map while it runs.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace quellora {

// A scoped subscription: disconnects when destroyed or reset. Outliving the
// signal is fine.
class Connection {
public:
    Connection() = default;
    Connection(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // A moved-from std::function has an unspecified value, so the source is set to null
    // explicitly; otherwise both handles might disconnect.
    Connection(Connection&& other) noexcept : m_disconnect(std::exchange(other.m_disconnect, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_disconnect = std::exchange(other.m_disconnect, nullptr);
        }
        return *this;
    }
    ~Connection() { reset(); }

    void reset()
    {
        // The member is emptied before the call, so a second or nested reset() does nothing.
        if (auto disconnect = std::exchange(m_disconnect, nullptr))
            disconnect();
    }
    bool connected() const { return static_cast<bool>(m_disconnect); }

private:
    std::function<void()> m_disconnect;
};

// The core's observable-state notification: single-threaded, synchronous.
// Slots may connect or disconnect others (or themselves) while being called;
// a slot disconnected during a notify is not called afterwards.
template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() : m_state(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Discarding the returned Connection would disconnect the slot at once, hence nodiscard.
    [[nodiscard]] Connection connect(Slot slot)
    {
        const auto id = m_state->nextId++;
        m_state->callbacks.emplace(id, std::make_shared<Slot>(std::move(slot)));
        // Weak, so a Connection that outlives the signal does not keep the State alive and its
        // disconnect becomes a no-op.
        std::weak_ptr<State> weak = m_state;
        return Connection([weak, id] {
            if (auto state = weak.lock())
                state->callbacks.erase(id);
        });
    }

    void notify(Args... args) const
    {
        // A slot connected during this notify is not in the snapshot and is first called by the
        // next one.
        std::vector<std::pair<std::uint64_t, std::weak_ptr<Slot>>> snapshot;
        snapshot.reserve(m_state->callbacks.size());
        for (const auto& [id, slot] : m_state->callbacks)
            snapshot.emplace_back(id, slot);
        // A slot may destroy the Signal itself; this copy keeps the State valid until the loop
        // ends.
        auto keepAlive = m_state;
        for (const auto& [id, weakSlot] : snapshot) {
            // The locked pointer keeps the function alive while it runs, even if it disconnects
            // itself. The id test covers nested notifies, where an outer call can still hold a
            // slot that has since been disconnected.
            auto slot = weakSlot.lock();
            if (slot && keepAlive->callbacks.count(id))
                (*slot)(args...);
        }
    }

    void operator()(Args... args) const { notify(args...); }
    std::size_t slotCount() const { return m_state->callbacks.size(); }

private:
    struct State {
        std::uint64_t nextId = 0;
        std::map<std::uint64_t, std::shared_ptr<Slot>> callbacks;
    };
    std::shared_ptr<State> m_state;
};

} // namespace quellora

