/*
 * Ties the toss state to the home screen. Drags from the card go into the toss, whose changed
 * signal comes back through tossChanged(), which lays the overlay when the companion leaves home
 * and deletes it on its return. Room, look, canvas and stacking may be set at any time: they are
 * kept here and handed to the next overlay.
 */
#include "ui/companion/HomeThrow.h"

#include "ui/companion/HomeCompanion.h"
#include "ui/companion/ThrownCompanion.h"

namespace quellora::ui {

namespace {

design::Point toPoint(QPointF point)
{
    return {point.x(), point.y()};
}

} // namespace

HomeThrow::HomeThrow(CompanionToss::Services services, const Clock& clock, QWidget* screen)
    : m_toss(std::move(services)), m_clock(clock), m_screen(screen)
{
    m_tossChanged = m_toss.changed.connect([this] { tossChanged(); });
}

HomeThrow::~HomeThrow()
{
    // The overlay's look callback captures this object, so it must go first; the pointer is null
    // if the overlay is already gone.
    delete m_overlay.data();
}

double HomeThrow::radius() const
{
    // Two percent beyond the drawn body: a body radius of 100 gives 102.
    return homeDuzav(m_look).bodyRadius(m_canvas, m_canvas) * 1.02;
}

void HomeThrow::dragChanged(QPointF start, QPointF pointer, QPointF homeCentre)
{
    m_toss.homeDragChanged(toPoint(start), toPoint(pointer), toPoint(homeCentre),
                           {m_room.x(), m_room.y(), m_room.width(), m_room.height()}, radius());
}

void HomeThrow::dragEnded()
{
    m_toss.homeDragEnded();
}

void HomeThrow::setRoom(const QRectF& room)
{
    m_room = room;
    if (m_overlay) {
        m_overlay->setGeometry(m_screen->rect());
        m_overlay->setRoom(room);
    }
}

void HomeThrow::setLook(const HomeCompanionLook& look, double canvas)
{
    m_look = look;
    m_look.gaze = nullptr;
    m_canvas = canvas;
    if (m_overlay)
        m_overlay->setCanvas(canvas);
}

void HomeThrow::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    // Set before the calls below, so a look requested during them already has the new animation
    // state.
    m_shown = shown;
    if (shown) {
        m_toss.motion().resume();
        return;
    }
    // A hidden window takes no mouse-up: whatever was held is let go.
    m_toss.release();
    m_toss.motion().pause();
}

void HomeThrow::stackUnder(QWidget* layer, bool covered)
{
    // Kept even without an overlay; layOverlay() applies it later.
    m_under = layer;
    m_covered = covered;
    if (!m_overlay || !layer)
        return;
    m_overlay->stackUnder(layer);
    if (covered)
        m_overlay->grip()->stackUnder(layer);
    else
        m_overlay->grip()->raise();
}

Duzav HomeThrow::thrownLook(std::optional<DuzavMood> mood) const
{
    Duzav duzav = homeDuzav(m_look);
    // Used when the toss names no mood: sleep carries over, while a happy card gives a natural
    // companion.
    const DuzavMood own = m_look.mood == home::HomeMood::asleep ? DuzavMood::asleep : DuzavMood::natural;
    duzav.mood = mood.value_or(own);
    duzav.animated = m_shown;
    duzav.frameRate = 30;
    duzav.gaze = nullptr;
    return duzav;
}

void HomeThrow::tossChanged()
{
    if (m_toss.detached() && !m_overlay)
        layOverlay();
    else if (!m_toss.detached() && m_overlay)
        delete m_overlay.data();
    // Told last, so the listener finds the overlay already updated.
    if (changed)
        changed();
}

void HomeThrow::layOverlay()
{
    if (!m_screen)
        return;
    m_overlay = new ThrownCompanion(
        m_toss, m_clock, [this](std::optional<DuzavMood> mood) { return thrownLook(mood); }, m_screen);
    m_overlay->setCanvas(m_canvas);
    // These act on m_overlay, so it is assigned first; showing comes last, once everything is in
    // place.
    setRoom(m_room);
    stackUnder(m_under, m_covered);
    m_overlay->show();
}

} // namespace quellora::ui
