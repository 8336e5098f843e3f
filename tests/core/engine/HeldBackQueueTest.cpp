// The hold-back queue serves work in the order it fell due, keeps one copy of
// each piece of work, and lets a ring's end answer its own snooze returns.
#include "core/engine/HeldBackQueue.h"

#include <gtest/gtest.h>

namespace quellora::testing {
namespace {

using Kind = HeldBackWork::Kind;

Alarm alarmCalled(const std::string& label)
{
    Alarm alarm;
    alarm.label = label;
    return alarm;
}

std::vector<std::string> drain(HeldBackQueue& queue)
{
    std::vector<std::string> served;
    while (auto work = queue.takeNext())
        served.push_back(work->request.alarm.label + (work->request.isSnoozeReturn() ? "+snooze" : ""));
    return served;
}

TEST(HeldBackQueue, ServesInOrderAndKeepsOneCopyOfEachWork)
{
    const Alarm a = alarmCalled("A");
    const Alarm b = alarmCalled("B");
    const TimePoint seven{Millis(7 * 3600 * 1000)};
    HeldBackQueue queue;
    queue.add({.kind = Kind::ring, .request = {.alarm = a, .occurrence = seven}});
    queue.add({.kind = Kind::ring, .request = {.alarm = b}});
    queue.add({.kind = Kind::ring, .request = {.alarm = a, .occurrence = seven}});  // reported twice
    queue.add({.kind = Kind::awakeCheck, .request = {.alarm = a}});                  // other work of A
    queue.add({.kind = Kind::ring, .request = {.alarm = a, .snoozeCount = 1}});       // A's snooze return
    EXPECT_EQ(drain(queue), (std::vector<std::string>{"A", "B", "A", "A+snooze"}));
    EXPECT_TRUE(queue.empty());
}

TEST(HeldBackQueue, AnsweredRingDropsOnlyItsOwnSnoozeReturns)
{
    const Alarm a = alarmCalled("A");
    const Alarm b = alarmCalled("B");
    HeldBackQueue queue;
    queue.add({.kind = Kind::ring, .request = {.alarm = a, .snoozeCount = 1}});
    queue.add({.kind = Kind::ring, .request = {.alarm = b, .snoozeCount = 2}});
    queue.add({.kind = Kind::ring, .request = {.alarm = a}});
    queue.add({.kind = Kind::hardcoreCheck, .request = {.alarm = a, .snoozeCount = 1}});
    queue.dropSnoozeReturnsOf(a.id);
    // A's next scheduled ring and its check still wait; B's snooze is B's own.
    std::vector<Kind> kinds;
    std::vector<std::string> labels;
    while (auto work = queue.takeNext()) {
        kinds.push_back(work->kind);
        labels.push_back(work->request.alarm.label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"B", "A", "A"}));
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::ring, Kind::ring, Kind::hardcoreCheck}));
}

} // namespace
} // namespace quellora::testing
