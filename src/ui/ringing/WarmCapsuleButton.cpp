/*
 * Draws a button whose size, hit area and painting all start from the same rectangle: the widget
 * minus its shadow margins. Change that margin and all three follow. The scale feeds the font,
 * padding and shadow alike, so the proportions hold at each size. Fades run through setOpacity(),
 * which also decides whether the button receives the mouse.
 */
#include "ui/ringing/WarmCapsuleButton.h"

#include "ui/design/Blur.h"
#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

constexpr QColor labelColour = colorFromHex(0x1A0F06);
constexpr qreal shadowRadius = 14;
constexpr qreal shadowDrop = 6;

QFont capsuleFont(qreal scale)
{
    return uiFont(17 * scale, QFont::Bold);
}

} // namespace

WarmCapsuleButton::WarmCapsuleButton(const QString& text, Look look, QWidget* parent)
    : QAbstractButton(parent), m_look(look)
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_fade.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        setOpacity(value.toReal());
    });
}

void WarmCapsuleButton::setOpacity(qreal opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    // At zero the widget still keeps its place in the layout, so clicks have to pass through to
    // whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, m_opacity <= 0);
    update();
}

void WarmCapsuleButton::setScale(qreal scale)
{
    // A zero or negative scale is ignored and the previous one stays; an equal one costs no new
    // layout.
    if (scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    // The size policy is fixed and the size hint depends on the scale, so the layout must ask for
    // the hint again.
    updateGeometry();
    update();
}

void WarmCapsuleButton::fadeTo(bool shown, int millis)
{
    m_fade.stop();
    // Starting from the current opacity lets a fade reversed halfway turn back without a jump.
    m_fade.setStartValue(m_opacity);
    m_fade.setEndValue(shown ? 1.0 : 0.0);
    m_fade.setDuration(millis);
    m_fade.start();
}

QMargins WarmCapsuleButton::shadowMargins() const
{
    if (!m_look.shadow)
        return {};
    const int spread = static_cast<int>(std::ceil(shadowRadius * m_scale));
    // The drop is added only at the bottom. At scale 1 the margins are 14 on three sides and 14 +
    // 6 = 20 below; at 0.5 they are 7 and 7 + 3 = 10.
    return {spread, spread, spread, spread + static_cast<int>(std::ceil(shadowDrop * m_scale))};
}

QSize WarmCapsuleButton::sizeHint() const
{
    const QFontMetricsF metrics(capsuleFont(m_scale));
    const QSizeF capsuleSize(metrics.horizontalAdvance(text()) + m_look.padding.width() * 2 * m_scale,
                             metrics.height() + m_look.padding.height() * 2 * m_scale);
    const QMargins margins = shadowMargins();
    // Rounding up keeps fractional text widths from being cut off.
    return QSize(static_cast<int>(std::ceil(capsuleSize.width())), static_cast<int>(std::ceil(capsuleSize.height()))) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

bool WarmCapsuleButton::hitButton(const QPoint& pos) const
{
    return capsule(QRectF(rect()).marginsRemoved(shadowMargins())).contains(QPointF(pos));
}

void WarmCapsuleButton::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF body = QRectF(rect()).marginsRemoved(shadowMargins());
    if (m_look.shadow) {
        paintShadow(painter, capsule(body), withOpacity(DOV::C::coral, 0.4), shadowRadius * m_scale,
                    QPointF(0, shadowDrop * m_scale));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(DOV::orangeButton.in(body));
    painter.drawPath(capsule(body));
    painter.setFont(capsuleFont(m_scale));
    painter.setPen(isDown() ? withOpacity(labelColour, 0.8) : labelColour);
    // Centred in the capsule, not in the widget, whose larger bottom margin would pull the text
    // down.
    painter.drawText(body, Qt::AlignCenter, text());
}

} // namespace quellora::ui
