#pragma once

#include <QPointF>
#include <QRectF>

#include <functional>

class QWidget;

namespace quellora::ui {

struct HomeCompanionLook;

// The companion picked up from the card and thrown around the home screen,
// made by the companion's own code, one per screen. While it is out it lies
// over the screen's content, below the panels and the dock; only presses
// within its reach are its own, everything else reaches the screen below.
// Points are in the screen's own coordinates.
class CompanionOuting {
public:
    virtual ~CompanionOuting() = default;

    // Away from its spot (held or thrown): the card hides its own figure and
    // its empty spot ignores the pointer.
    virtual bool isOut() const = 0;
    // Held by a drag that started on the card.
    virtual bool heldFromHome() const = 0;

    // One drag from the card: every change gives where the drag started,
    // where the pointer is and the centre of the card's companion. Only the
    // first change of a drag picks the companion up.
    virtual void dragChanged(QPointF start, QPointF pointer, QPointF homeCentre) = 0;
    // The drag ended or was cancelled: the companion is thrown.
    virtual void dragEnded() = 0;

    // The space it may be thrown in.
    virtual void setRoom(const QRectF& room) = 0;
    // The card's companion as drawn in a square of side `canvas`.
    virtual void setLook(const HomeCompanionLook& look, double canvas) = 0;
    // Whether the window shows: nothing moves while it does not.
    virtual void setShown(bool shown) = 0;
    // Keeps its picture just below `layer`, the lowest of the screen's upper
    // layers. Its catch area stays above them all, so that the dock's shadow
    // does not swallow presses on a companion lying just above the dock
    // (the room ends above the dock and the chip), except while `covered`:
    // a panel is open over everything.
    virtual void stackUnder(QWidget* layer, bool covered) = 0;

    // Called when isOut() or heldFromHome() changes.
    std::function<void()> changed;
};

} // namespace quellora::ui
