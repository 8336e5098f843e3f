/*
 * Carries a companion out of its home spot, through drag and throw, and back, while the motion
 * object does the physics. A grab stores the offset between pointer and companion, holds the
 * motion and starts a polling watch; each drag then passes pointer plus offset to the motion until
 * a release lets go. The two flags change only through their setters, so listeners are notified
 * only on a real difference.
 */
#include "core/companion/CompanionToss.h"

namespace quellora {

// m_motion is built from m_services.motion because the parameter has already been moved from;
// m_services must therefore stay declared before m_motion.
CompanionToss::CompanionToss(Services services) : m_services(std::move(services)), m_motion(m_services.motion)
{
}

void CompanionToss::setDetached(bool detached)
{
    if (detached == m_detached)
        return;
    m_detached = detached;
    changed.notify();
}

void CompanionToss::setHeldFromHome(bool held)
{
    if (held == m_heldFromHome)
        return;
    m_heldFromHome = held;
    changed.notify();
}

void CompanionToss::pickUp(design::Point pointer, design::Point homeCentre)
{
    m_home = homeCentre;
    if (!m_detached) {
        m_homecoming.reset();
        m_motion.place(homeCentre);
        setDetached(true);
        setHeldFromHome(true);
        if (m_services.motion.sounds)
            m_services.motion.sounds->play(AppSound::giggle, 0.7f);
    }
    m_grabOffset = {m_motion.position().x - pointer.x, m_motion.position().y - pointer.y};
    m_motion.hold();
    watchHold();
}

void CompanionToss::grab(design::Point pressedAt)
{
    // With the companion at x = 100 and the press at 110 the offset is -10, so a later drag to 200
    // asks for 190 and the body does not jump under the pointer.
    m_grabOffset = {m_motion.position().x - pressedAt.x, m_motion.position().y - pressedAt.y};
    m_motion.hold();
    watchHold();
    if (m_services.motion.sounds)
        m_services.motion.sounds->play(AppSound::giggle, 0.5f);
}

void CompanionToss::drag(design::Point pointer)
{
    m_motion.follow({pointer.x + m_grabOffset.dx, pointer.y + m_grabOffset.dy});
}

void CompanionToss::release()
{
    m_holdWatch.reset();
    setHeldFromHome(false);
    // The mouse-up and the watch can both end one hold, so letGo runs only while the motion still
    // reports it.
    if (m_motion.held())
        m_motion.letGo();
}

void CompanionToss::goHome()
{
    m_motion.stop();
    m_motion.fly(m_home);
    if (m_services.motion.sounds)
        m_services.motion.sounds->play(AppSound::happy, 0.7f);
    m_homecoming = m_services.motion.timers.once(Millis(600), [this] { setDetached(false); });
}

void CompanionToss::homeDragChanged(design::Point start, design::Point location, design::Point homeCentre,
                                    const design::Rect& room, double radius)
{
    if (!m_homeGesture) {
        m_homeGesture = true;
        m_motion.room = room;
        m_motion.radius = radius;
        pickUp(start, homeCentre);
    }
    drag(location);
}

void CompanionToss::homeDragEnded()
{
    m_homeGesture = false;
    release();
}

void CompanionToss::watchHold()
{
    m_holdWatch = m_services.motion.timers.repeating(Millis(100), [this] {
        // A missing button query counts as a released button, which ends the hold at the first
        // tick.
        if (!m_services.primaryButtonDown || !m_services.primaryButtonDown())
            release();
    });
}

} // namespace quellora
