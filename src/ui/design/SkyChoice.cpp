/*
 * Shows a row of equal pills on a capsule track, with a gradient fill behind the chosen one that
 * can slide to a new choice. A press remembers a pill and a release on the same pill emits tapped,
 * but neither moves the choice: that happens in setChosenIndex. While a slide runs, a timer asks
 * for repaints and paintEvent works out the fill's place from the time elapsed.
 */
#include "ui/design/SkyChoice.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Easing.h"
#include "ui/design/Fonts.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace quellora::ui {

namespace {
constexpr qreal inset = 3;
constexpr qreal pillHeight = 28;
constexpr qreal pillGap = 4;
constexpr int slideMillis = 200;

QFont pillFont() { return uiFont(12.5, QFont::DemiBold); }
} // namespace

SkyChoiceBase::SkyChoiceBase(QStringList titles, int chosen, QWidget* parent)
    : QWidget(parent), m_titles(std::move(titles)), m_chosen(chosen)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        update();
        // The repaint was asked for before stopping, so one last paint comes with the timer idle
        // and sets the fill exactly on the chosen pill.
        if (m_slide.elapsed() >= slideMillis)
            m_frames.stop();
    });
}

QSize SkyChoiceBase::sizeHint() const
{
    const QFontMetricsF metrics(pillFont());
    qreal widest = 0;
    for (const auto& title : m_titles)
        widest = std::max(widest, metrics.horizontalAdvance(title));
    const qreal n = static_cast<qreal>(m_titles.size());
    // Each pill is as wide as the widest title plus 24. Three titles of at most 50 points need 6 +
    // 3 * 74 + 2 * 4 = 236.
    const qreal width = 2 * inset + n * (widest + 24) + std::max<qreal>(0, n - 1) * pillGap;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(pillHeight + 2 * inset)};
}

QSize SkyChoiceBase::minimumSizeHint() const { return sizeHint(); }

QRectF SkyChoiceBase::pillRect(int index) const
{
    const qreal n = static_cast<qreal>(m_titles.size());
    // An index outside the titles gives an empty rectangle, and the check on n also guards the
    // division below.
    if (n <= 0 || index < 0 || index >= m_titles.size())
        return {};
    // At a width of 314 three pills share 314 - 6 - 8 = 300, so each is 100 wide and the second
    // starts at 3 + 104 = 107.
    const qreal share = (width() - 2 * inset - (n - 1) * pillGap) / n;
    return {inset + index * (share + pillGap), inset, share, pillHeight};
}

// A negative index clears the choice; any other must be below the number of titles, because the
// description is read from the list with it. No signal is emitted.
void SkyChoiceBase::setChosenIndex(int index, bool animate)
{
    if (index == m_chosen)
        return;
    // -1 stands for no slide. It also cuts short a slide still running when the new choice is not
    // animated, as paintEvent looks at m_from as well as the timer.
    m_from = animate ? m_chosen : -1;
    m_chosen = index;
    if (m_from >= 0 && m_chosen >= 0) {
        m_slide.start();
        m_frames.start();
    }
    setAccessibleDescription(m_chosen >= 0 ? m_titles[m_chosen] : QString());
    update();
}

void SkyChoiceBase::mousePressEvent(QMouseEvent* event)
{
    // A press in a gap or on the track leaves -1, so its release does nothing.
    m_pressed = -1;
    for (int i = 0; i < m_titles.size(); ++i)
        if (pillRect(i).contains(event->position()))
            m_pressed = i;
    event->accept();
}

void SkyChoiceBase::mouseReleaseEvent(QMouseEvent* event)
{
    // The remembered pill is cleared whatever happens next, so a release elsewhere cancels the tap
    // and no later release can reuse it.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && pillRect(pressed).contains(event->position()))
        emit tapped(pressed);
    event->accept();
}

void SkyChoiceBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), pillHeight + 2 * inset);
    painter.fillPath(capsule(track), whiteAt(0.08));

    if (m_chosen >= 0) {
        QRectF fill = pillRect(m_chosen);
        if (m_from >= 0 && m_frames.isActive()) {
            static const QEasingCurve curve = easeInOut();
            // The time is capped at 1.0 because a paint can come after 200 ms but before the
            // timer's last tick.
            const qreal t = curve.valueForProgress(std::min(1.0, m_slide.elapsed() / double(slideMillis)));
            const QRectF from = pillRect(m_from);
            // Left edge and width are blended separately. From the first pill at 3 to the second
            // at 107, t = 0.5 puts the left edge at 55.
            fill = QRectF(from.left() + (fill.left() - from.left()) * t, fill.top(),
                          from.width() + (fill.width() - from.width()) * t, fill.height());
        }
        painter.fillPath(capsule(fill), DOV::goldCoral.in(fill));
    }

    painter.setFont(pillFont());
    for (int i = 0; i < m_titles.size(); ++i) {
        // The dark ink goes to the chosen title at once and does not wait for the sliding fill to
        // arrive.
        painter.setPen(i == m_chosen ? colorFromHex(0x2A1644) : whiteAt(0.8));
        painter.drawText(pillRect(i), Qt::AlignCenter, m_titles[i]);
    }
}

} // namespace quellora::ui
