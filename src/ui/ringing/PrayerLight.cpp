/*
 * Paints two radial glows with a progress ring over them, and animates them in a widget through a
 * repeating timer. The time since the last restart drives the glows, while the fill comes from the
 * clock, so restarting the breathing does not move the ring. Changed values, showing and resizing
 * all go through restart, which does nothing while the widget is hidden or has no width; hiding
 * stops the timer.
 */
#include "ui/ringing/PrayerLight.h"

#include "core/ringing/PrayerTiming.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace quellora::ui {

namespace {

QColor unit(double red, double green, double blue, double alpha)
{
    return QColor::fromRgbF(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue),
                            static_cast<float>(alpha));
}

void paintGlow(QPainter& painter, const QRectF& area, std::initializer_list<std::pair<double, QColor>> stops)
{
    QRadialGradient gradient(area.center(), area.width() / 2);
    for (const auto& [at, colour] : stops)
        gradient.setColorAt(at, colour);
    painter.save();
    // The gradient reaches the middle of each edge; stretch it for a non-square area.
    painter.translate(area.center());
    // For an area of 200 × 100 a square of side 200 is drawn at a vertical scale of 0.5, which
    // turns the round gradient into an ellipse that fits. The lower bound of 1 prevents a division
    // by zero width.
    painter.scale(1, area.height() / std::max(area.width(), 1.0));
    painter.translate(-area.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(QRectF(area.left(), area.center().y() - area.width() / 2, area.width(), area.width()));
    painter.restore();
}

// Grows or shrinks about the centre: a side of 100 at scale 1.1 becomes 110, 5 more at each end.
QRectF scaledAbout(const QRectF& rect, double scale)
{
    const QSizeF size = rect.size() * scale;
    return QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

// Timer intervals: about 30 updates a second while breathing, one a second when still.
constexpr int frameMillis = 33;
constexpr int stillMillis = 1000;

} // namespace

void paintPrayerLight(QPainter& painter, const QRectF& rect, double fill, double glowScale, double coreScale)
{
    const double side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    const QPointF centre = rect.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintGlow(painter, scaledAbout(rect, glowScale),
              {{0.0, unit(1, 0.74, 0.42, 0.42)}, {0.5, unit(1, 0.58, 0.30, 0.20)}, {1.0, unit(1, 0.60, 0.30, 0)}});
    const QRectF core(centre.x() - side * 0.42, centre.y() - side * 0.42, side * 0.84, side * 0.84);
    paintGlow(painter, scaledAbout(core, coreScale),
              {{0.0, unit(1, 0.80, 0.50, 0.24)}, {0.6, unit(1, 0.74, 0.44, 0.12)}, {1.0, unit(1, 0.70, 0.40, 0)}});

    // A side of 200 gives a radius of 94; half the 2.5 pen takes the ring to 95.25, inside the 100
    // available.
    const double radius = side * 0.5 - 6;
    const QRectF circle(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(unit(1, 1, 1, 0.10), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(circle);
    const double drawn = std::clamp(fill, 0.0, 1.0);
    // Angles count in sixteenths of a degree: a fill of 0.25 gives a span of -1440, a quarter turn
    // clockwise. Zero draws no arc, as its round caps could still leave a dot.
    if (drawn > 0) {
        painter.setPen(QPen(unit(1, 0.82, 0.48, 0.9), 2.5, Qt::SolidLine, Qt::RoundCap));
        // From 12 o'clock, clockwise on screen (Qt's angles turn anticlockwise).
        if (drawn >= 1)
            painter.drawEllipse(circle);
        else
            painter.drawArc(circle, 90 * 16, -static_cast<int>(std::lround(drawn * 360 * 16)));
    }
    painter.restore();
}

// The clock is kept by reference and must outlive the widget.
PrayerLight::PrayerLight(const Clock& clock, QWidget* parent) : QWidget(parent), m_clock(clock), m_ends(clock.now())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_sinceRestart.start();
}

void PrayerLight::set(double totalSeconds, TimePoint ends, bool done)
{
    if (totalSeconds == m_total && ends == m_ends && done == m_done)
        return;
    m_total = totalSeconds;
    m_ends = ends;
    m_done = done;
    restart();
}

void PrayerLight::setReduceMotion(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    restart();
}

double PrayerLight::fill() const
{
    return PrayerTiming::ringFill(m_total, m_ends, m_done, m_clock.now());
}

void PrayerLight::restart()
{
    // Values set while hidden are already stored, and the next show event starts the timer with
    // them. Skipped calls do not count in m_restarts.
    if (!isVisible() || width() <= 0)
        return;
    ++m_restarts;
    m_sinceRestart.restart();
    // Breathing needs frames; a still light only follows the slow fill.
    m_frames.start(m_reduceMotion ? stillMillis : frameMillis);
    update();
}

void PrayerLight::showEvent(QShowEvent*)
{
    restart();
}

void PrayerLight::hideEvent(QHideEvent*)
{
    m_frames.stop();
}

void PrayerLight::resizeEvent(QResizeEvent*)
{
    restart();
}

void PrayerLight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Both breaths share this one time, so they begin together at each restart; with reduced
    // motion both scales stay at 1.
    const double seconds = static_cast<double>(m_sinceRestart.elapsed()) / 1000.0;
    const double glow = m_reduceMotion ? 1.0 : PrayerTiming::breath(seconds, PrayerTiming::glowBreath);
    const double core = m_reduceMotion ? 1.0 : PrayerTiming::breath(seconds, PrayerTiming::coreBreath);
    paintPrayerLight(painter, rect(), fill(), glow, core);
}

} // namespace quellora::ui
