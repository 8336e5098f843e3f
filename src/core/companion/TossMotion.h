#pragma once

#include "core/companion/Duzav.h"
#include "core/design/Geometry.h"
#include "core/ports/EffectSounds.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <functional>
#include <optional>
#include <vector>

namespace quellora {

// The physics of the companion when the user picks it up on the home screen
// and throws it around the window: it follows the pointer while held, turns
// the last 0.08 s of pointer movement into a throw, falls, rolls and bounces
// inside a rectangular room, boops on hard contacts and comes to rest. It
// draws nothing: whoever shows it reads `position` and `angle` on `onMove`.
// Points in the room's space, y down; seconds; radians.
class TossMotion {
public:
    struct Vector {
        double dx = 0;
        double dy = 0;
        bool operator==(const Vector&) const = default;
    };

    struct Services {
        TimerService& timers;
        // Impact and hop sounds; none keeps the companion silent.
        EffectSounds* sounds = nullptr;
        // Monotonic seconds.
        std::function<double()> uptime;
        // A uniformly random value in [low, high].
        std::function<double(double low, double high)> random;
        // The companion's reaction to a touch (a boop and its voice).
        std::function<void()> touched;
    };

    explicit TossMotion(Services services);
    TossMotion(const TossMotion&) = delete;
    TossMotion& operator=(const TossMotion&) = delete;

    design::Point position() const { return m_position; }
    double angle() const { return m_angle; }
    // Asked to re-place the picture after every change of position or angle.
    std::function<void()> onMove;
    // When set, the next placement of the picture eases over this many
    // seconds; the placer clears it.
    std::optional<double> easeNext;

    // Overrides the caller's mood while present.
    std::optional<DuzavMood> mood() const { return m_mood; }
    // Lain still for 0.45 s.
    bool settled() const { return m_settled; }
    // Notified when mood() or settled() changes.
    Signal<> changed;

    design::Rect room{0, 0, 800, 600};
    double radius = 60;

    int bounces() const { return m_bounces; }
    bool resting() const { return m_resting; }
    bool held() const { return m_held; }
    Vector velocity() const { return m_velocity; }
    double spin() const { return m_spin; }
    bool pacing() const { return m_pacer.armed(); }

    void place(design::Point at);
    void launch(Vector velocity, bool timer);
    void step(double dt, bool sound);
    void hold();
    void follow(design::Point pointer);
    void letGo();
    void hop();
    void fly(design::Point to);
    void stop();
    // Nobody can see it: a flight waits where it is and carries on from
    // there at resume(); the pacer does not run meanwhile.
    void pause();
    void resume();

    static constexpr double gravity = 2400;
    static constexpr double maxThrow = 3600;
    static constexpr double sampleWindow = 0.08;

private:
    struct Sample {
        design::Point point;
        double time = 0;
    };

    design::Point clamped(design::Point point) const;
    void start();
    void tick();
    void impact(double speed, bool sound);
    void setPosition(design::Point position);
    void setAngle(double angle);
    void setMood(std::optional<DuzavMood> mood);
    void setSettled(bool settled);
    void comeToRest();

    Services m_services;
    design::Point m_position;
    double m_angle = 0;
    std::optional<DuzavMood> m_mood;
    bool m_settled = false;
    int m_bounces = 0;
    bool m_resting = false;
    Vector m_velocity;
    double m_spin = 0;
    bool m_held = false;
    bool m_paused = false;
    std::vector<Sample> m_samples;
    double m_lastTick = 0;
    double m_lastBoop = 0;
    double m_calmAt = 0;
    Timer m_pacer;
    Timer m_settle;
};

} // namespace quellora
