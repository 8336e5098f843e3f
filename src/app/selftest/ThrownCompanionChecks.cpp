/*
 * Throws a companion around a simulated room and tests where and how it comes to rest. A small
 * harness owns the clock and the motion, places and launches the companion, then advances both by
 * hand until it rests, leaves the room or runs out of steps. Each check builds its own room, so no
 * motion carries over.
 */
#include "app/selftest/SystemAndRingGroups.h"

#include "core/companion/TossMotion.h"
#include "platform/time/QtTime.h"

#include <cmath>

namespace quellora::app::selftest {

namespace {

constexpr double frame = 1.0 / 60.0;
constexpr double roomFloor = 550; // the room's height less the radius

// A toss in an 800 x 600 room with a companion of radius 50, stepped by hand
// (no timer, no sound).
class TossRoom {
public:
    // Random choices become the middle of their range, so a throw repeats exactly. The clock
    // lambda captures this, so the room must stay at its address while the motion lives.
    TossRoom()
        : m_motion(TossMotion::Services{.timers = m_timers,
                                        .sounds = nullptr,
                                        .uptime = [this] { return m_uptime; },
                                        .random = [](double low, double high) { return (low + high) / 2; },
                                        .touched = {}})
    {
        m_motion.room = design::Rect{0, 0, 800, 600};
        m_motion.radius = 50;
    }

    TossMotion& throwFrom(design::Point at, TossMotion::Vector velocity, int maxSteps)
    {
        m_motion.place(at);
        m_motion.launch(velocity, false);
        // At 60 steps a second, 1800 steps allow 30 seconds and 120 steps allow 2.
        for (int i = 0; i < maxSteps && !m_motion.resting(); ++i) {
            m_uptime += frame;
            m_motion.step(frame, false);
            const auto p = m_motion.position();
            // A hundredth of a unit is left for rounding. The top is not tested here, so a high
            // throw may rise out of view.
            if (p.x < 49.99 || p.x > 750.01 || p.y > roomFloor + 0.01)
                break;
        }
        return m_motion;
    }

private:
    // The timers and the clock are declared before the motion that uses them, so they are built
    // first and destroyed last.
    platform::QtTimerService m_timers;
    double m_uptime = 0;
    TossMotion m_motion;
};

} // namespace

void thrownCompanionChecks(const Check& check)
{
    check("a thrown companion ricochets and settles on the floor, inside the window", holds([] {
              TossRoom room;
              const TossMotion& motion = room.throwFrom({400, 200}, {2400, -1600}, 1800);
              const auto p = motion.position();
              return motion.resting() && motion.bounces() >= 2 && std::abs(p.y - roomFloor) <= 0.5 && p.x >= 50
                     && p.x <= 750;
          }));
    check("a gentle drop lands after one small hop at most", holds([] {
              TossRoom room;
              const TossMotion& motion = room.throwFrom({400, 540}, {0, 0}, 120);
              return motion.resting() && motion.bounces() < 2;
          }));
}

} // namespace quellora::app::selftest
