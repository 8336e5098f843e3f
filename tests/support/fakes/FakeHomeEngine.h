/*
 * Answers the home screen's queries from fields a test sets, and logs its commands as text in one
 * list.
 */
#pragma once

#include "core/home/HomeEngine.h"

#include <string>
#include <vector>

namespace quellora::testing {

// Records the home screen's calls to the engine, in order.
class FakeHomeEngine final : public home::HomeEngine {
public:
    std::optional<NextRing> nextRing(TimePoint) const override { return next; }
    // Setting next or holdStart raises no signal, so a test that wants listeners to hear of it
    // notifies engineChanged.
    Signal<>& changed() override { return engineChanged; }
    std::optional<TimePoint> awakeHoldStart() const override { return holdStart; }
    void skipNext(const Uuid& id) override { calls.push_back("skipNext " + id.toString()); }
    void preview(const Alarm& alarm) override { calls.push_back("preview " + alarm.id.toString()); }

    std::optional<NextRing> next;
    Signal<> engineChanged;
    std::optional<TimePoint> holdStart;
    std::vector<std::string> calls;
};

} // namespace quellora::testing
