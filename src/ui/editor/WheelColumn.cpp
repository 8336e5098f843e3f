/*
 * Shows one drum of rows and turns scrolling, dragging, clicks and keys into calls on the model,
 * which holds the row and the true position. Painting reads m_shown instead, a spring that is
 * given the model's position as its target when the model asks to animate, and jumps straight to
 * it during scrolls and drags. New rows leave through indexChanged, emitted from a callback handed
 * to the model. The focused look of the band is a separate ease, worked out from the clock and
 * repainted by a repeating timer.
 */
#include "ui/editor/WheelColumn.h"

#include "ui/design/Blur.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Easing.h"
#include "ui/design/Fonts.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

constexpr design::SpringParameters settleSpring{0.32, 0.82};
// The orange of the selected row, a touch warmer than the kit's orange.
constexpr QColor selectedRow = colorFromHex(0xFF9500);
// Frames of the focus ease, about sixty a second.
constexpr Millis focusFrame{16};

// Mixes each channel, alpha included: a share of 0 gives `from`, 1 gives `to`. The share has to
// stay within 0 to 1, or the channels can leave the range fromRgbF accepts.
QColor between(const QColor& from, const QColor& to, double share)
{
    auto mix = [share](float a, float b) { return a + (b - a) * static_cast<float>(share); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

} // namespace

// The animate callback uses m_shown, which is declared after m_model and so does not exist yet
// while the model is being constructed. Keep the callbacks from running before the constructor
// body.
WheelColumn::WheelColumn(editor::WheelColumnModel::Spec spec, int index, double width, Label label, const Clock& clock,
                         TimerService& timers, std::function<void()> tick, QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_label(std::move(label))
    , m_clock(clock)
    , m_timers(timers)
    , m_model(std::move(spec), index, clock, timers,
              {.animate = [this] { m_shown.setTarget(m_model.position()); },
               .haptic = {},
               .tick = std::move(tick),
               .indexChanged = [this](int row) { emit indexChanged(row); }})
    , m_shown(settleSpring, index)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(&m_shown, &SpringAnimator::valueChanged, this, [this] { update(); });
}

QSize WheelColumn::sizeHint() const
{
    const auto& spec = m_model.spec();
    return {static_cast<int>(m_width), static_cast<int>(spec.visibleRows * spec.rowHeight)};
}

void WheelColumn::setIndex(int index)
{
    // A row the model already holds is dropped here, so the picker can hand the current row back
    // without the model being told or anything redrawn.
    if (index == m_model.index())
        return;
    m_model.indexSetFromOutside(index);
    update();
}

void WheelColumn::settle()
{
    m_shown.jumpTo(m_model.position());
}

double WheelColumn::focusLevel() const
{
    // Equal ends mean no ease is running, and the level is then exact rather than read off the
    // curve.
    if (m_focusFrom == m_focusTo)
        return m_focusTo;
    static const QEasingCurve curve = easeOut();
    const auto elapsed = std::chrono::duration_cast<Millis>(m_clock.now() - m_focusStart).count();
    const double share = curve.valueForProgress(runShare(static_cast<double>(elapsed), focusEaseMs));
    return m_focusFrom + (m_focusTo - m_focusFrom) * share;
}

void WheelColumn::easeFocusTo(double level)
{
    // The window coming back to the front repeats the focus the wheel has.
    if (m_focusFrom == level && m_focusTo == level)
        return;
    // The level must be read before m_focusTo and m_focusStart change, since it is computed from
    // them. A wheel that loses focus when the band stands at 0.6 then eases from 0.6 to 0 instead
    // of jumping to 1 first.
    m_focusFrom = focusLevel();
    m_focusTo = level;
    m_focusStart = m_clock.now();
    m_focusFrames = m_timers.repeating(focusFrame, [this] {
        // When the time is up the two ends are made equal, which is how focusLevel knows the ease
        // is over, and the timer is dropped so that an idle wheel stops repainting.
        if (m_clock.now() - m_focusStart >= Millis(focusEaseMs)) {
            m_focusFrom = m_focusTo;
            m_focusFrames.reset();
        }
        update();
    });
    update();
}

void WheelColumn::followModel()
{
    // A scroll or drag has to stay under the hand, so the drawn position skips the spring.
    m_shown.jumpTo(m_model.position());
    update();
}

void WheelColumn::wheelEvent(QWheelEvent* event)
{
    double rows = 0;
    // Trackpads report pixels, plain wheels only angles. The sign is turned because a positive y
    // means scrolling up, towards smaller rows: a pixel delta of -20 moves 0.9 rows on, an angle
    // delta of 120 moves one row back.
    if (!event->pixelDelta().isNull())
        rows = -event->pixelDelta().y() * preciseRowsPerPoint;
    else
        rows = -(event->angleDelta().y() / 120.0) * rowsPerNotch;
    m_model.scrollBy(rows);
    followModel();
    // Replacing the timer at each wheel event pushes the end back, so scrollEnded runs once, 120
    // ms after the last event.
    m_scrollEnd = m_timers.once(Millis(static_cast<int>(scrollEndSeconds * 1000)), [this] {
        m_model.scrollEnded();
        update();
    });
    event->accept();
}

void WheelColumn::mousePressEvent(QMouseEvent* event)
{
    m_downY = event->position().y();
    m_didDrag = false;
    setFocus(Qt::MouseFocusReason);
    m_model.pressDown();
    update();
    event->accept();
}

void WheelColumn::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const double dy = event->position().y() - m_downY;
    // Once the pointer has gone more than 3 pixels the press stays a drag, even if it comes back.
    // The model is given the whole distance from the press, not the step since the last move.
    if (std::abs(dy) > 3)
        m_didDrag = true;
    m_model.dragBy(dy);
    followModel();
    event->accept();
}

void WheelColumn::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that never became a drag counts as a click at its height in the widget.
    if (m_didDrag)
        m_model.dragEnded();
    else
        m_model.tap(event->position().y());
    update();
    event->accept();
}

void WheelColumn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        m_model.step(event->key() == Qt::Key_Up ? -1 : +1);
        update();
        event->accept();
        return;
    }
    if (m_model.handleDigits(event->text().toStdString())) {
        update();
        event->accept();
        return;
    }
    // Keys the model has no use for are passed on to the parent widget.
    event->ignore();
}

void WheelColumn::focusInEvent(QFocusEvent* event)
{
    m_model.setFocused(true);
    easeFocusTo(1);
    QWidget::focusInEvent(event);
}

void WheelColumn::focusOutEvent(QFocusEvent* event)
{
    m_model.setFocused(false);
    easeFocusTo(0);
    QWidget::focusOutEvent(event);
}

void WheelColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    painter.setClipPath(continuousRoundedRect(bounds, 16));
    const double rowHeight = m_model.spec().rowHeight;
    // The order matters: the band lies under the rows, and the fades cover both.
    paintBand(painter, QRectF(0, bounds.center().y() - rowHeight / 2, bounds.width(), rowHeight));
    paintRows(painter);
    paintFades(painter);
}

void WheelColumn::paintBand(QPainter& painter, const QRectF& band)
{
    const double focus = focusLevel();
    const QPainterPath shape = continuousRoundedRect(band, 14);
    if (focus > 0)
        paintShadow(painter, shape, withOpacity(DOV::C::orange, 0.4 * focus), 10 * focus, {});
    painter.fillPath(shape, between(DOV::C::glass2, withOpacity(DOV::C::orange, 0.14), focus));
    // The border grows from 0.5 to 1.5 wide with focus. The path is inset by half of that, 0.75 at
    // full focus, so the stroke stays inside the band.
    const double line = 0.5 + focus;
    painter.setPen(QPen(between(DOV::C::glassBorder, withOpacity(DOV::C::orange, 0.7), focus), line));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(band.adjusted(line / 2, line / 2, -line / 2, -line / 2), 14));
}

void WheelColumn::paintRows(QPainter& painter)
{
    const auto& spec = m_model.spec();
    const double position = m_shown.value();
    const std::int64_t centre = editor::nearestRow(position);
    const QPointF middle = QRectF(rect()).center();
    for (std::int64_t n = centre - 3; n <= centre + 3; ++n) {
        // A looping wheel lets n run below 0 or past the count, and wrap turns it back into a real
        // row for the label. A wheel that doesn't loop leaves those places blank.
        if (!spec.loop && (n < 0 || n >= spec.count))
            continue;
        const bool selected = n == centre;
        const double distance = std::abs(static_cast<double>(n) - position);
        // Rows shrink and fade with distance up to 2.5 rows. One row away t is 0.4, so the scale
        // is 0.88 and the opacity 0.712; from 2.5 rows on they stay at 0.7 and 0.28.
        const double t = std::min(distance / 2.5, 1.0);
        const double scale = 1 - 0.3 * t;
        QFont font = roundedFont(38, selected ? QFont::Black : QFont::Medium);
        const QString text = m_label(m_model.wrap(n));
        painter.save();
        painter.setOpacity(1 - 0.72 * t);
        painter.translate(middle.x(), middle.y() + (static_cast<double>(n) - position) * spec.rowHeight);
        painter.scale(scale, scale);
        const QFontMetricsF metrics(font);
        // The origin is the row's centre. With an ascent of 30 and a descent of 10 the baseline
        // lies 10 below it, so the text reaches 20 both up and down.
        const QPointF baseline(-metrics.horizontalAdvance(text) / 2, (metrics.ascent() - metrics.descent()) / 2);
        QPainterPath glyphs;
        glyphs.addText(baseline, font, text);
        if (selected)
            paintShadow(painter, glyphs, withOpacity(selectedRow, 0.85), 12, {});
        painter.fillPath(glyphs, selected ? selectedRow : DOV::C::fg3);
        painter.restore();
    }
}

void WheelColumn::paintFades(QPainter& painter)
{
    // The fades run from the solid window colour at the edge to the same colour fully transparent
    // 1.6 rows further in: 80 pixels for a row height of 50.
    const double fade = 1.6 * m_model.spec().rowHeight;
    const QRectF bounds = rect();
    const QColor clear = withOpacity(DOV::C::bgWindow, 0);
    QLinearGradient top(bounds.topLeft(), QPointF(bounds.left(), bounds.top() + fade));
    top.setColorAt(0, DOV::C::bgWindow);
    top.setColorAt(1, clear);
    painter.fillRect(QRectF(bounds.left(), bounds.top(), bounds.width(), fade), top);
    QLinearGradient bottom(QPointF(bounds.left(), bounds.bottom() - fade), bounds.bottomLeft());
    bottom.setColorAt(0, clear);
    bottom.setColorAt(1, DOV::C::bgWindow);
    painter.fillRect(QRectF(bounds.left(), bounds.bottom() - fade, bounds.width(), fade), bottom);
}

} // namespace quellora::ui
