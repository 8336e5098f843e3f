/*
 * Shows a companion in a widget and decides when it needs new frames. Each setter stores its value
 * and goes through `changed()`, which renews the accessible name, starts or stops the frame ride,
 * and asks for a repaint. Show and hide events only revisit the ride. Painting reads the stored
 * state and works out the time afresh, so a tick carries no data of its own.
 */
#include "ui/companion/DuzavView.h"

#include "core/companion/DuzavMotion.h"
#include "ui/companion/DuzavPainting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

QString companionAccessibleName(int stage, bool wilted)
{
    // Stages count from zero, so 2 reads as "stage 3 of 8". Widening before the addition keeps the
    // largest int from overflowing.
    QString name = QStringLiteral("Companion, stage %1 of 8").arg(static_cast<long long>(stage) + 1);
    if (wilted)
        name += QStringLiteral(", wilted");
    return name;
}

// The clock and the driver are held by reference and must outlive the view. `m_onScreen` is still
// false here, so `changed()` starts no ride before the first show event.
DuzavView::DuzavView(const Clock& clock, AnimationDriver& animation, Duzav duzav, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_animation(animation), m_duzav(std::move(duzav))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    changed();
}

DuzavView* DuzavView::figure(const Clock& clock, AnimationDriver& animation, int stage, bool wilted, DuzavMood mood,
                             QWidget* parent)
{
    Duzav duzav;
    duzav.stage = stage;
    duzav.wilted = wilted;
    duzav.mood = mood;
    duzav.fills = true;
    duzav.animated = true;
    duzav.frameRate = 30;
    return new DuzavView(clock, animation, std::move(duzav), parent);
}

void DuzavView::setDuzav(Duzav duzav)
{
    m_duzav = std::move(duzav);
    changed();
}

void DuzavView::setStage(int stage)
{
    m_duzav.stage = stage;
    changed();
}

void DuzavView::setWilted(bool wilted)
{
    m_duzav.wilted = wilted;
    changed();
}

void DuzavView::setMood(DuzavMood mood)
{
    m_duzav.mood = mood;
    changed();
}

void DuzavView::setFills(bool fills)
{
    m_duzav.fills = fills;
    changed();
}

void DuzavView::setAnimated(bool animated, double frameRate)
{
    m_duzav.animated = animated;
    m_duzav.frameRate = frameRate;
    changed();
}

void DuzavView::setLively(bool lively)
{
    m_duzav.lively = lively;
    changed();
}

void DuzavView::setDaylight(bool daylight)
{
    m_duzav.daylight = daylight;
    changed();
}

void DuzavView::setDrowsy(bool drowsy)
{
    m_duzav.drowsy = drowsy;
    changed();
}

void DuzavView::setGaze(std::function<design::Point()> gaze)
{
    m_duzav.gaze = std::move(gaze);
    changed();
}

void DuzavView::setTime(std::optional<double> time)
{
    m_duzav.time = time;
    changed();
}

void DuzavView::setSilhouette(bool silhouette)
{
    m_duzav.silhouette = silhouette;
    changed();
}

void DuzavView::setBare(bool bare)
{
    m_duzav.bare = bare;
    changed();
}

void DuzavView::setPart(Part part)
{
    m_duzav.part = part;
    changed();
}

double DuzavView::pictureTime() const
{
    // This tests whether a time is set, not its value: a fixed time of 0 still wins over the
    // clock.
    if (m_duzav.time)
        return *m_duzav.time;
    if (m_duzav.animated)
        return companion::referenceSeconds(m_clock.now());
    return 0;
}

void DuzavView::changed()
{
    setAccessibleName(companionAccessibleName(m_duzav.stage, m_duzav.wilted));
    updateTicking();
    update();
}

void DuzavView::updateTicking()
{
    // A fixed time wins over animation: the picture moves only when the
    // caller hands in a new time.
    const bool wanted = m_onScreen && m_duzav.animated && !m_duzav.time;
    if (!wanted) {
        m_frames.stop();
        return;
    }
    const double pace = 1000.0 / frameIntervalMillis(m_duzav.frameRate);
    // Setters come through here often, so a ride already at this pace is left running. For a view
    // to resume after a stop at the same rate, a stopped ride must report a different pace.
    if (m_frames.pace() != pace)
        m_frames = m_animation.ride(pace, [this] { update(); });
}

void DuzavView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDuzav(painter, m_duzav, QRectF(rect()), pictureTime());
}

void DuzavView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_onScreen = true;
    updateTicking();
}

void DuzavView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Also a minimised window: nothing on screen needs new frames.
    m_onScreen = false;
    // `m_onScreen` must be cleared first, since `updateTicking()` reads it to decide that the ride
    // ends.
    updateTicking();
}

} // namespace quellora::ui
