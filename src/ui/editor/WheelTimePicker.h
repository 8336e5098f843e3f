#pragma once

#include "core/ports/Clock.h"
#include "core/ports/TimerService.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QHBoxLayout;
class QLabel;

namespace quellora::ui {

class WheelColumn;

// The editor's time control: an hour wheel (24 rows, or 12 rows plus an
// AM/PM wheel), a colon and a minute wheel. It edits an hour on the 24-hour
// clock and a minute, and reports every change the user makes.
class WheelTimePicker final : public QWidget {
    Q_OBJECT
public:
    WheelTimePicker(std::int64_t hour, std::int64_t minute, bool use24Hour, const Clock& clock,
                    TimerService& timers, std::function<void()> tick = {}, QWidget* parent = nullptr);

    std::int64_t hour() const { return m_hour; }
    std::int64_t minute() const { return m_minute; }
    bool uses24Hour() const { return m_use24Hour; }
    // The bound values changed from outside.
    void setTime(std::int64_t hour, std::int64_t minute);
    // Replaces the hour wheel (fresh state) and adds or removes AM/PM.
    void set24Hour(bool use24Hour);

    WheelColumn* hourWheel() const { return m_hourWheel; }
    WheelColumn* minuteWheel() const { return m_minuteWheel; }
    WheelColumn* periodWheel() const { return m_periodWheel; }

signals:
    void timeChanged(std::int64_t hour, std::int64_t minute);

private:
    void buildWheels();
    void setHour(std::int64_t hour);

    std::int64_t m_hour;
    std::int64_t m_minute;
    bool m_use24Hour;
    const Clock& m_clock;
    TimerService& m_timers;
    std::function<void()> m_tick;
    QHBoxLayout* m_row = nullptr;
    WheelColumn* m_hourWheel = nullptr;
    QLabel* m_colon = nullptr;
    WheelColumn* m_minuteWheel = nullptr;
    WheelColumn* m_periodWheel = nullptr;
};

} // namespace quellora::ui
