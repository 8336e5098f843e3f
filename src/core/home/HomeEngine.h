#pragma once

#include "core/engine/NextRing.h"
#include "core/ports/Clock.h"
#include "core/util/Signal.h"

#include <optional>

namespace quellora {
class AlarmController;
}

namespace quellora::home {

// What the home screen asks of the alarm engine. The program passes the
// controller through EngineForHome; tests record the calls.
class HomeEngine {
public:
    virtual ~HomeEngine() = default;
    // The ring that comes first from `from` on: a waiting snooze's return or
    // the first enabled alarm.
    virtual std::optional<NextRing> nextRing(TimePoint from) const = 0;
    // After a ring came or went, a snooze began or ended, or the next
    // scheduled alarm changed.
    virtual Signal<>& changed() = 0;
    virtual std::optional<TimePoint> awakeHoldStart() const = 0;
    // Stores the skip (the engine follows the store's changes by itself) and
    // celebrates an early wake.
    virtual void skipNext(const Uuid& alarmId) = 0;
    virtual void preview(const Alarm& alarm) = 0;
};

class EngineForHome final : public HomeEngine {
public:
    explicit EngineForHome(AlarmController& controller) : m_controller(controller) {}
    std::optional<NextRing> nextRing(TimePoint from) const override;
    Signal<>& changed() override;
    std::optional<TimePoint> awakeHoldStart() const override;
    void skipNext(const Uuid& alarmId) override;
    void preview(const Alarm& alarm) override;

private:
    AlarmController& m_controller;
};

} // namespace quellora::home
