/*
 * Tracks whether protection is on, counts starts and stops, and logs the overnight dates it is
 * given.
 */
#pragma once

#include "core/ports/LidGuard.h"

#include <vector>

namespace quellora::testing {

class FakeLidGuard final : public LidGuard {
public:
    void startProtection() override
    {
        ++startCalls;
        protecting = true;
    }
    void stopAlarmProtection() override
    {
        ++stopCalls;
        protecting = false;
    }
    void refreshOvernightSchedule(std::optional<TimePoint> nextAlarmDate) override
    {
        // An empty date is logged too, so a refresh without a next alarm still shows.
        overnightDates.push_back(nextAlarmDate);
    }

    bool protecting = false;
    int startCalls = 0;
    int stopCalls = 0;
    std::vector<std::optional<TimePoint>> overnightDates;
};

} // namespace quellora::testing
