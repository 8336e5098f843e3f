#pragma once

#include "core/model/Alarm.h"
#include "core/ports/Clock.h"

#include <optional>
#include <utility>

namespace quellora {
class AlarmController;
}

namespace quellora::home {

// What the home screen asks of the alarm engine. The program passes the
// controller through EngineForHome; tests record the calls.
class HomeEngine {
public:
    virtual ~HomeEngine() = default;
    // The enabled alarm that rings first from `from` on, with its date.
    virtual std::optional<std::pair<Alarm, TimePoint>> nextFireDate(TimePoint from) const = 0;
    virtual std::optional<TimePoint> awakeHoldStart() const = 0;
    // Stores the skip (the engine follows the store's changes by itself) and
    // celebrates an early wake.
    virtual void skipNext(const Uuid& alarmId) = 0;
    virtual void preview(const Alarm& alarm) = 0;
};

class EngineForHome final : public HomeEngine {
public:
    explicit EngineForHome(AlarmController& controller) : m_controller(controller) {}
    std::optional<std::pair<Alarm, TimePoint>> nextFireDate(TimePoint from) const override;
    std::optional<TimePoint> awakeHoldStart() const override;
    void skipNext(const Uuid& alarmId) override;
    void preview(const Alarm& alarm) override;

private:
    AlarmController& m_controller;
};

} // namespace quellora::home
