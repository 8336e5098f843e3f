/*
 * Moves a round body about a room under gravity, with bounces, rolling, and a mood and sounds that
 * answer its impacts. A drag runs hold, follow and letGo; letGo and hop start the repeating timer,
 * whose tick measures the elapsed time and calls step until comeToRest stops it. Moves are
 * reported through onMove, changes of mood or settling through changed. m_held and m_resting
 * decide what may run: step does nothing while held, hop needs a resting body, and resume restarts
 * only when neither is set.
 */
#include "core/companion/TossMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace quellora {

namespace {

// The display's pace; each step measures the time since the last one.
constexpr Millis framePeriod(16);

} // namespace

TossMotion::TossMotion(Services services) : m_services(std::move(services))
{
}

// Reports even an unchanged position, unlike setMood and setSettled, which stay silent when
// nothing changes.
void TossMotion::setPosition(design::Point position)
{
    m_position = position;
    if (onMove)
        onMove();
}

void TossMotion::setAngle(double angle)
{
    m_angle = angle;
    if (onMove)
        onMove();
}

void TossMotion::setMood(std::optional<DuzavMood> mood)
{
    if (mood == m_mood)
        return;
    m_mood = mood;
    changed.notify();
}

void TossMotion::setSettled(bool settled)
{
    if (settled == m_settled)
        return;
    m_settled = settled;
    changed.notify();
}

design::Point TossMotion::clamped(design::Point point) const
{
    const double left = room.x + radius;
    const double right = room.maxX() - radius;
    const double top = room.y + radius;
    const double floor = room.maxY() - radius;
    // In a room narrower than the body left exceeds right; this order then yields right, where
    // std::clamp would be undefined.
    point.x = std::min(std::max(point.x, left), right);
    point.y = std::min(std::max(point.y, top), floor);
    return point;
}

void TossMotion::place(design::Point at)
{
    setAngle(0);
    setPosition(at);
    m_velocity = {};
    m_spin = 0;
    m_resting = false;
    m_settle.reset();
    setSettled(false);
}

// Without the timer nothing calls step by itself, so the caller can drive it with its own dt.
void TossMotion::launch(Vector velocity, bool timer)
{
    m_held = false;
    m_resting = false;
    m_settle.reset();
    setSettled(false);
    m_velocity = velocity;
    // About a third of the rolling rate: 400 points a second at radius 20 spins at 7 radians a
    // second.
    m_spin = radius != 0 ? velocity.dx / radius * 0.35 : 0;
    if (timer)
        start();
}

void TossMotion::step(double dt, bool sound)
{
    if (m_held)
        return;
    const double left = room.x + radius;
    const double right = room.maxX() - radius;
    const double top = room.y + radius;
    const double floor = room.maxY() - radius;
    double x = m_position.x;
    double y = m_position.y;
    double vx = m_velocity.dx;
    double vy = m_velocity.dy;

    if (y >= floor - 0.5 && std::abs(vy) < 1) {
        // Rolling on the floor, without slipping.
        const double friction = 900 * dt;
        // Friction must stop the body, not reverse it: at dt = 1/60 it takes 15 points a second,
        // so a speed of 10 becomes 0.
        if (friction >= std::abs(vx))
            vx = 0;
        else
            vx = vx > 0 ? vx - friction : vx + friction;
        m_spin = radius != 0 ? vx / radius : 0;
    } else {
        // The speed changes before the position does, so this step already moves with the new vy.
        vy += gravity * dt;
        vx *= 1 - 0.12 * dt;
    }

    x += dt * vx;
    if (x < left) {
        const double speed = std::abs(vx);
        vx = -0.6 * vx;
        m_spin = -0.6 * m_spin;
        impact(speed, sound);
        x = left;
    }
    if (x > right) {
        const double speed = std::abs(vx);
        vx = -0.6 * vx;
        m_spin = -0.6 * m_spin;
        impact(speed, sound);
        x = right;
    }

    y += dt * vy;
    // The ceiling takes half the speed, without a sound or a change of mood.
    if (y < top) {
        vy = -0.5 * vy;
        y = top;
    }
    if (y > floor) {
        y = floor;
        // Landings at 150 or slower end the bouncing, which would otherwise go on in ever smaller
        // hops. One at 300 leaves upwards at 165.
        if (vy > 150) {
            ++m_bounces;
            vx *= 0.85;
            // Called before vy is reversed, because impact expects the positive landing speed.
            impact(vy, sound);
            vy = -0.55 * vy;
        } else {
            vy = 0;
        }
    }

    setAngle(m_angle + dt * m_spin);
    setPosition({x, y});
    m_velocity = {vx, vy};

    if (m_mood == DuzavMood::unimpressed && m_services.uptime() > m_calmAt)
        setMood(std::nullopt);

    if (y >= floor - 0.5 && vy == 0 && vx == 0)
        comeToRest();
}

void TossMotion::comeToRest()
{
    m_resting = true;
    if (m_mood == DuzavMood::happy)
        setMood(std::nullopt);
    stop();
    // Set before setAngle, because onMove fires inside that call.
    easeNext = 0.4;
    // Upright again by the shortest whole turn, eased over 0.4 s.
    const double turn = 2 * std::numbers::pi;
    setAngle(std::round(m_angle / turn) * turn);
    // Waits slightly longer than the 0.4 s ease, then swaps the whole turn for 0, which looks the
    // same: an angle of 7 eases to 6.28 before it becomes 0.
    m_settle = m_services.timers.once(Millis(450), [this] {
        if (!m_resting)
            return;
        setAngle(0);
        setSettled(true);
    });
}

void TossMotion::impact(double speed, bool sound)
{
    const double now = m_services.uptime();
    if (speed > 1500) {
        setMood(DuzavMood::unimpressed);
        // Another hard hit moves this on, so the 1.4 s count from the latest one.
        m_calmAt = now + 1.4;
    }
    // Soft touches stay silent, and so do hits within 0.09 s of the last boop, as when the body
    // strikes a corner.
    if (!sound || speed <= 220 || now - m_lastBoop <= 0.09 || !m_services.sounds)
        return;
    m_lastBoop = now;
    static constexpr AppSound boops[] = {AppSound::boop1, AppSound::boop2, AppSound::boop3};
    // Louder with speed: 1100 gives 0.65, and from 1650 on the volume stays at 0.9.
    const float volume = static_cast<float>(std::min(speed / 2200 + 0.15, 0.9));
    // Only floor bounces raise m_bounces, so wall hits between two of them repeat the same boop.
    m_services.sounds->play(boops[m_bounces % 3], volume);
    if (speed > 1500)
        m_services.sounds->play(AppSound::grumpy, 0.6f, Millis(120));
}

void TossMotion::hold()
{
    m_held = true;
    m_resting = false;
    m_settle.reset();
    setSettled(false);
    stop();
    m_velocity = {};
    m_spin = 0;
    setMood(DuzavMood::happy);
    // The grab point becomes the first sample, so one follow is enough to give letGo a distance
    // and a time.
    m_samples.assign(1, Sample{m_position, m_services.uptime()});
}

void TossMotion::follow(design::Point pointer)
{
    setPosition(clamped(pointer));
    const double now = m_services.uptime();
    m_samples.push_back(Sample{m_position, now});
    // Only recent movement counts towards the throw; the sample just added has age 0 and stays.
    std::erase_if(m_samples, [now](const Sample& sample) { return now - sample.time > sampleWindow; });
}

void TossMotion::letGo()
{
    m_held = false;
    if (!m_samples.empty()) {
        const Sample& first = m_samples.front();
        const Sample& last = m_samples.back();
        const double span = last.time - first.time;
        // Too short a span would give a wild speed; m_velocity then keeps the zero from hold and
        // the body simply drops.
        if (span > 0.005) {
            Vector velocity{(last.point.x - first.point.x) / span, (last.point.y - first.point.y) / span};
            const double length = std::hypot(velocity.dx, velocity.dy);
            // Scaling both parts alike limits the speed but keeps the direction.
            if (length > maxThrow) {
                velocity.dx *= maxThrow / length;
                velocity.dy *= maxThrow / length;
            }
            m_velocity = velocity;
        }
    }
    launch(m_velocity, true);
}

void TossMotion::hop()
{
    if (!m_resting)
        return;
    m_resting = false;
    m_settle.reset();
    setSettled(false);
    const double vx = m_services.random ? m_services.random(-260, 260) : 0;
    // y grows downwards, so a negative speed leaps up; without a random source the hop is
    // straight.
    m_velocity = {vx, -760};
    m_spin = radius != 0 ? vx / radius * 0.4 : 0;
    setMood(DuzavMood::happy);
    if (m_services.touched)
        m_services.touched();
    start();
}

void TossMotion::fly(design::Point to)
{
    setMood(std::nullopt);
    setSettled(false);
    easeNext = 0.55;
    setAngle(0);
    setPosition(to);
}

void TossMotion::stop()
{
    m_paused = false;
    m_pacer.reset();
}

void TossMotion::pause()
{
    // Read before stop, which clears m_paused; including m_paused lets a second pause keep the
    // wish to resume.
    const bool waiting = m_paused || pacing();
    stop();
    m_paused = waiting;
}

void TossMotion::resume()
{
    // The flag is cleared even when nothing restarts, so one pause allows at most one resume.
    if (std::exchange(m_paused, false) && !m_held && !m_resting)
        start();
}

void TossMotion::start()
{
    stop();
    // Zero marks that no tick has come yet; the first one then assumes 1/60 s instead of counting
    // the idle time.
    m_lastTick = 0;
    m_pacer = m_services.timers.repeating(framePeriod, [this] { tick(); });
}

void TossMotion::tick()
{
    const double now = m_services.uptime();
    const double frameStart = m_lastTick != 0 ? m_lastTick : now - 1.0 / 60;
    m_lastTick = now;
    // After a stall of a second the body moves on by only 1/30 s, so it lags instead of leaping
    // across the room.
    step(std::clamp(now - frameStart, 1.0 / 240, 1.0 / 30), true);
}

} // namespace quellora
