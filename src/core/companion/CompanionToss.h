#pragma once

#include "core/companion/TossMotion.h"

#include <functional>

namespace quellora {

// The home screen's side of the thrown companion: whether it is away from
// its spot, where that spot is, the offset between the pointer and the
// companion at the grab, and the watch that catches a mouse-up that never
// arrived (released outside the window).
class CompanionToss {
public:
    struct Services {
        TossMotion::Services motion;
        // Whether the primary mouse button is down right now.
        std::function<bool()> primaryButtonDown;
    };

    explicit CompanionToss(Services services);
    CompanionToss(const CompanionToss&) = delete;
    CompanionToss& operator=(const CompanionToss&) = delete;

    TossMotion& motion() { return m_motion; }
    const TossMotion& motion() const { return m_motion; }
    bool detached() const { return m_detached; }
    bool heldFromHome() const { return m_heldFromHome; }
    design::Point home() const { return m_home; }
    TossMotion::Vector grabOffset() const { return m_grabOffset; }
    // Notified when detached() or heldFromHome() changes.
    Signal<> changed;

    void pickUp(design::Point pointer, design::Point homeCentre);
    void drag(design::Point pointer);
    void release();
    void goHome();
    // The grab that starts on the companion itself while it is out.
    void grab(design::Point pressedAt);

    // The home screen's drag gesture on its own companion. Every change of
    // one gesture reaches here, but the companion is picked up only at the
    // first: picking it up again would move the grab offset and restart the
    // throw's samples. The room and radius are handed to the physics then.
    void homeDragChanged(design::Point start, design::Point location, design::Point homeCentre,
                         const design::Rect& room, double radius);
    void homeDragEnded();

private:
    void watchHold();
    void setDetached(bool detached);
    void setHeldFromHome(bool held);

    Services m_services;
    TossMotion m_motion;
    bool m_detached = false;
    bool m_heldFromHome = false;
    bool m_homeGesture = false;
    design::Point m_home;
    TossMotion::Vector m_grabOffset;
    Timer m_holdWatch;
    Timer m_homecoming;
};

} // namespace quellora
