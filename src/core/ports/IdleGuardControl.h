#pragma once

namespace quellora {

// What the ring controller asks of the Idle Guard after one of its rings.
class IdleGuardControl {
public:
    virtual ~IdleGuardControl() = default;

    // True while an evaluation runs; callers never start one inside another.
    virtual bool isTicking() const = 0;
    // One evaluation now.
    virtual void tick() = 0;
    // An Idle Guard ring went unanswered: wait for the user to come back.
    virtual void setAwaitingReturn(bool awaiting) = 0;
};

} // namespace quellora
