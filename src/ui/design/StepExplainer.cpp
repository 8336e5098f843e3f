/*
 * Paints a row of captioned step discs and moves a highlight along them. The pace timer calls
 * advance, which ticks m_walk; when the tick reports a change, retarget turns the walk's state
 * into tween targets in m_looks, and a 16 ms frame timer repaints until those tweens end. Painting
 * only samples the tweens and changes no state. The pace starts on show and stops on hide. m_looks
 * must hold one entry per step, since both are read by the same index.
 */
#include "ui/design/StepExplainer.h"

#include "ui/design/Dov.h"
#include "ui/design/Easing.h"
#include "ui/design/Fonts.h"
#include "ui/design/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {
// The narrowest column; a wider caption widens every column to keep it on one line.
constexpr qreal minimumColumnWidth = 104;
constexpr qreal disc = 44;
constexpr qreal stepGap = 4;
constexpr qreal chevronWidth = 10;
constexpr qreal captionGap = 6;
constexpr qreal noteGap = 10;
constexpr qreal padTop = 12;
constexpr qreal padSide = 10;
constexpr int walkMillis = 350;
const QColor litInk = colorFromHex(0x2A1644);

QFont captionFont(bool on) { return uiFont(11.5, on ? QFont::DemiBold : QFont::Medium); }
QFont noteFont() { return uiFont(11.5, QFont::Normal); }

// Alpha is mixed along with the colours, so translucent white can turn into solid ink without a
// jump.
QColor mix(const QColor& a, const QColor& b, qreal t)
{
    auto lerp = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}
} // namespace

double StepExplainer::Tween::at(qint64 time) const
{
    // A duration of 0 means the target holds at once, which is how retarget sets a look without
    // animation.
    if (duration <= 0 || time >= start + duration)
        return to;
    const double t = std::clamp(static_cast<double>(time - start) / duration, 0.0, 1.0);
    static const QEasingCurve curve = easeInOut();
    if (!bell)
        return from + (to - from) * curve.valueForProgress(t);
    // Seven half-swings of equal length, reversing each time: it comes to
    // rest at `to` after the seventh.
    const double phase = t * 7;
    // The cap keeps a phase of 7 in the last half-swing. For a swing of 840 ms each leg lasts 120:
    // at 180 ms the phase is 1.5, so leg 1 is halfway through its time back towards `from`.
    const int leg = std::min(static_cast<int>(phase), 6);
    const double within = curve.valueForProgress(phase - leg);
    // Even legs run towards `to`. The count has to stay odd, or the last leg would end at `from`
    // and the value would snap.
    const bool outward = leg % 2 == 0;
    return outward ? from + (to - from) * within : to + (from - to) * within;
}

// The step count is read from m_content because `content` has been moved from by then, so
// m_content must be initialised before m_walk.
StepExplainer::StepExplainer(design::ExplainerContent content, std::optional<int> pinned, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)), m_walk(static_cast<int>(m_content.steps.size()), pinned)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_clock.start();
    m_pace.setInterval(design::StepWalk::tickMillis);
    connect(&m_pace, &QTimer::timeout, this, &StepExplainer::advance);
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        // The repaint is requested before the check, so the tick that finds all tweens finished
        // still draws their end values.
        update();
        const qint64 t = now();
        for (const auto& look : m_looks)
            if (look.highlight.running(t) || look.ring.running(t) || look.swing.running(t))
                return;
        m_frames.stop();
    });
    m_looks.resize(m_content.steps.size());
    retarget(false, 0);
    setAccessibleName(QString::fromStdString(design::explainerSpokenText(m_content)));
}

void StepExplainer::setContent(design::ExplainerContent content)
{
    m_content = std::move(content);
    m_walk.setStepCount(static_cast<int>(m_content.steps.size()));
    // Assigning afresh drops the old tweens; after a mere resize, one still under way would carry
    // on in the new content.
    m_looks.assign(m_content.steps.size(), {});
    retarget(false, 0);
    setAccessibleName(QString::fromStdString(design::explainerSpokenText(m_content)));
    updateGeometry();
    update();
}

void StepExplainer::setPinned(std::optional<int> pinned)
{
    if (pinned == m_walk.pinned())
        return;
    m_walk.setPinned(pinned);
    retarget(true, walkMillis);
}

void StepExplainer::setTimerService(TimerService* timers)
{
    // Read before stopPace clears both sources. A pace that was running goes on with the new
    // service, or with the Qt timer when `timers` is null; the frame timer stays a Qt timer either
    // way.
    const bool running = m_pace.isActive() || m_virtualPace.armed();
    stopPace();
    m_timers = timers;
    if (running)
        startPace();
}

void StepExplainer::startPace()
{
    if (m_timers)
        m_virtualPace = m_timers->repeating(Millis(design::StepWalk::tickMillis), [this] { advance(); });
    else
        m_pace.start();
}

void StepExplainer::stopPace()
{
    // Both sources are stopped whichever is in use, so callers need not know.
    m_pace.stop();
    m_virtualPace.reset();
}

void StepExplainer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A strip that comes on screen anew starts its walk at the first step.
    m_walk.restart();
    retarget(false, 0);
    startPace();
}

void StepExplainer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The frame timer is left alone; it stops by itself once the tweens are over.
    stopPace();
}

void StepExplainer::advance()
{
    if (m_walk.tick())
        retarget(true, walkMillis);
}

// Sets tweens only where the target differs, so one already heading to the right place keeps its
// start time. A changed one starts from its value at this moment, so a step that goes out halfway
// through lighting up does not jump.
void StepExplainer::retarget(bool animate, int walkDuration)
{
    const qint64 t = now();
    for (std::size_t i = 0; i < m_looks.size(); ++i) {
        auto& look = m_looks[i];
        const int index = static_cast<int>(i);
        const bool on = m_walk.isOn(index);
        // Taken from the old target, so it must be read before the highlight is replaced; the
        // ring's duration below depends on it.
        const bool wasOn = look.highlight.to > 0.5;

        const double highlight = on ? 1.0 : 0.0;
        if (look.highlight.to != highlight)
            look.highlight = {look.highlight.at(t), highlight, t, animate ? walkDuration : 0, false};

        const double ring = design::timerRingFill(on, m_walk.isPast(index));
        if (look.ring.to != ring) {
            // The ring fills slowly as its step lights up and empties quickly
            // when it goes out; other changes follow the walk.
            const int duration = on && !wasOn ? 1300 : (!on && wasOn ? 300 : walkDuration);
            look.ring = {look.ring.at(t), ring, t, animate ? duration : 0, false};
        }

        // A lit bell swings for 7 * 120 = 840 ms and comes to rest tilted by 14 degrees. Going
        // out, or without animation, it does not swing.
        const double swing = on ? 14.0 : 0.0;
        if (look.swing.to != swing)
            look.swing = {look.swing.at(t), swing, t, animate ? (on ? 7 * 120 : walkDuration) : 0, on && animate};
    }
    if (animate)
        m_frames.start();
    update();
}

qreal StepExplainer::columnWidth() const
{
    // The lit caption is the bolder one: measure that.
    const QFontMetricsF metrics(captionFont(true));
    qreal widest = minimumColumnWidth;
    // One wide caption sets the width for all columns: an advance of 120.3 gives 121 + 2 = 123.
    for (const auto& step : m_content.steps)
        widest = std::max(widest, std::ceil(metrics.horizontalAdvance(QString::fromStdString(step.caption))) + 2);
    return widest;
}

qreal StepExplainer::captionHeight() const
{
    qreal tallest = 0;
    const QFontMetricsF metrics(captionFont(true));
    const qreal columnWidth = this->columnWidth();
    for (const auto& step : m_content.steps) {
        // The height of 1000 is only ample room to measure in; the box returned is as tall as the
        // text.
        const QRectF box = metrics.boundingRect(QRectF(0, 0, columnWidth, 1000), Qt::AlignHCenter | Qt::TextWordWrap,
                                                QString::fromStdString(step.caption));
        tallest = std::max(tallest, box.height());
    }
    return std::ceil(tallest);
}

QSize StepExplainer::sizeHint() const
{
    const qreal n = static_cast<qreal>(m_content.steps.size());
    // Three steps at the narrowest width need 20 + 3 * 104 + 2 * 18 = 368. The max keeps an empty
    // strip from subtracting a gap.
    const qreal width = 2 * padSide + n * columnWidth() + std::max<qreal>(0, n - 1) * (chevronWidth + 2 * stepGap);
    // The factor 1.08 is the size of a fully lit disc, as scaled in paintStep.
    qreal height = 2 * padTop + disc * 1.08 + captionGap + captionHeight();
    if (m_content.note) {
        const QFontMetricsF metrics(noteFont());
        height += noteGap + metrics.height();
    }
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void StepExplainer::paintStep(QPainter& painter, std::size_t index, const QRectF& column, qint64 time) const
{
    const auto& step = m_content.steps[index];
    const auto& look = m_looks[index];
    const qreal lit = std::clamp(look.highlight.at(time), 0.0, 1.0);
    const QPointF centre(column.center().x(), column.top() + disc / 2);

    painter.save();
    painter.translate(centre);
    const qreal scale = 1.0 + 0.08 * lit;
    painter.scale(scale, scale);
    const QRectF discRect(-disc / 2, -disc / 2, disc, disc);
    QPainterPath circle;
    circle.addEllipse(discRect);
    // The two fills cross-fade: at 0.5 the white is down to 0.04 and the gradient is at half
    // opacity.
    if (lit < 1)
        painter.fillPath(circle, whiteAt(0.08 * (1 - lit)));
    if (lit > 0) {
        painter.setOpacity(lit);
        painter.fillPath(circle, DOV::goldCoral.in(discRect));
        painter.setOpacity(1);
    }
    const QColor ink = mix(whiteAt(0.75), litInk, lit);
    const QString symbol = QString::fromStdString(step.symbol);
    const QRectF glyph(-11, -11, 22, 22);
    using Motion = design::ExplainerStep::Motion;
    switch (step.motion) {
    case Motion::none:
        paintSymbol(painter, symbol, glyph, ink);
        break;
    case Motion::asleep: {
        paintSymbol(painter, symbol, glyph, ink);
        painter.setFont(roundedFont(10, QFont::Black));
        painter.setPen(ink);
        painter.drawText(QRectF(glyph.right() - 4 + 9 - 6, glyph.top() - 7 - 6, 12, 12), Qt::AlignCenter,
                         QStringLiteral("z"));
        break;
    }
    case Motion::timer: {
        const QRectF ringRect(-11, -11, 22, 22);
        painter.setPen(QPen(whiteAt(0.18), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ringRect);
        const double fill = std::clamp(look.ring.at(time), 0.0, 1.0);
        QPen arc(QBrush(DOV::goldCoral.in(ringRect)), 3, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts arcs in sixteenths of a degree from three o'clock, so 90 * 16 starts at the
        // top and a negative span runs clockwise. A fill of 0.25 gives -1440, a quarter turn.
        painter.drawArc(ringRect, 90 * 16, -static_cast<int>(std::lround(fill * 360 * 16)));
        break;
    }
    case Motion::ring: {
        // The bell swings about its top centre.
        painter.translate(0, glyph.top());
        // The origin moves to the glyph's top before the turn and back after it, which holds that
        // point still.
        painter.rotate(look.swing.at(time));
        painter.translate(0, -glyph.top());
        paintSymbol(painter, symbol, glyph, ink);
        break;
    }
    }
    // Ends the disc's scaling, so the caption keeps its size and shows the highlight by weight and
    // opacity alone.
    painter.restore();

    painter.save();
    // The font weight cannot fade, so it switches halfway while the opacity runs from 0.55 to
    // 0.95.
    const bool on = lit > 0.5;
    painter.setFont(captionFont(on));
    painter.setPen(whiteAt(0.55 + 0.4 * lit));
    painter.drawText(QRectF(column.left(), column.top() + disc * 1.04 + captionGap, column.width(), 1000),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(step.caption));
    painter.restore();
}

qreal StepExplainer::stepsLeft() const
{
    // Spare width is split evenly: 468 against a hint of 368 gives 50 + 10 = 60. A widget narrower
    // than the hint starts at 10 and overruns on the right.
    return std::max<qreal>(0, (width() - sizeHint().width()) / 2.0) + padSide;
}

QRectF StepExplainer::chevronRect(int index) const
{
    // `index` is the step to the right of the chevron, so it starts at 1. With columns of 104 and
    // a left edge of 10, x is 114 and the chevron begins at 118. This must agree with the running
    // x in paintEvent.
    const qreal x = stepsLeft() + index * columnWidth() + (index - 1) * (chevronWidth + 2 * stepGap);
    const qreal top = padTop + disc * 0.04;
    return {x + stepGap, top + disc / 2 - 7, chevronWidth, 14};
}

void StepExplainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves room for the lit disc, which grows by 4% of its size on each side.
    const qreal top = padTop + disc * 0.04;
    // Read once, so the whole row shows the same moment.
    const qint64 time = now();
    qreal x = stepsLeft();
    for (std::size_t i = 0; i < m_content.steps.size(); ++i) {
        if (i > 0) {
            // As clear as the captions: fainter, it is lost on the glass over a pale sky.
            paintSymbol(painter, QStringLiteral("chevron.right"), chevronRect(static_cast<int>(i)), whiteAt(0.8));
            x += chevronWidth + 2 * stepGap;
        }
        paintStep(painter, i, QRectF(x, top, columnWidth(), height() - top), time);
        x += columnWidth();
    }
    if (m_content.note) {
        painter.setFont(noteFont());
        painter.setPen(whiteAt(0.6));
        const QFontMetricsF metrics(noteFont());
        // Adds up to the same offset as in sizeHint, 0.04 + 1.04 = 1.08 discs included; change
        // both together or the note gets cut off.
        const qreal y = top + disc * 1.04 + captionGap + captionHeight() + noteGap;
        painter.drawText(QRectF(0, y, width(), metrics.height() + 2), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(*m_content.note));
    }
}

} // namespace quellora::ui
