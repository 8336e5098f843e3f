#pragma once

#include "core/engine/RingRequest.h"
#include "core/ports/TimerService.h"

#include <chrono>
#include <functional>
#include <vector>

namespace quellora {

class EngineContext;

// The snoozed rings that wait for their return. While one waits the
// computer stays up for it (the holds and the hardware wake) and the status
// item is hidden; each alarm has at most one.
class Snoozes {
public:
    static constexpr Millis statusItemGrace = std::chrono::seconds(15);

    explicit Snoozes(EngineContext& context);

    // Rings `request` again after `length` through `onReturn`.
    void start(RingRequest request, Millis length, std::function<void(RingRequest)> onReturn);
    void cancel(const Uuid& alarmId);
    bool isPending() const { return !m_pending.empty(); }
    // Any ring brings the status item back; snoozes of other alarms still wait.
    void showStatusItem();

private:
    struct Pending {
        Uuid alarmId;
        Timer timer;
    };

    EngineContext& m_context;
    std::vector<Pending> m_pending;
    bool m_statusItemHidden = false;
};

} // namespace quellora
