#include "ui/design/Button.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <cmath>

namespace quellora::ui {

namespace {
constexpr qreal buttonHeight = 38;
constexpr qreal sidePadding = 18;
constexpr qreal cornerRadius = 14;

QFont buttonFont() { return uiFont(13.5, QFont::DemiBold); }
} // namespace

void paintButton(QPainter& painter, DOVButton::Style style, const QString& text, const QRectF& rect)
{
    const bool primary = style == DOVButton::Style::primary;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = continuousRoundedRect(rect, cornerRadius);
    if (primary)
        painter.fillPath(shape, DOV::orangeButton.in(rect));
    else
        painter.fillPath(shape, DOV::C::glass2);

    QPen rim(primary ? whiteAt(0.3) : DOV::C::glassBorder, 0.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius - 0.25));

    painter.setFont(buttonFont());
    painter.setPen(primary ? colorFromHex(0x1A0F06) : DOV::C::fg1);
    painter.drawText(rect.adjusted(sidePadding, 0, -sidePadding, 0), Qt::AlignCenter, text);
    painter.restore();
}

DOVButton::DOVButton(const QString& text, Style style, Sizing sizing, QWidget* parent)
    : QAbstractButton(parent), m_style(style), m_sizing(sizing), m_scale({0.12, 1.0}, 1.0)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(sizing == Sizing::fillWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(this, &QAbstractButton::pressed, this, [this] { m_scale.setTarget(0.98); });
    connect(this, &QAbstractButton::released, this, [this] { m_scale.setTarget(1.0); });
    connect(&m_scale, &SpringAnimator::valueChanged, this, qOverload<>(&QWidget::update));
    if (style == Style::primary) {
        // The orange glow under the main action, 6 points below it.
        auto* glow = new QGraphicsDropShadowEffect(this);
        glow->setColor(withOpacity(colorFromHex(0xFF8A3C), 0.4));
        glow->setBlurRadius(24);
        glow->setOffset(0, 6);
        setGraphicsEffect(glow);
    }
}

QSize DOVButton::sizeHint() const
{
    const QFontMetricsF metrics(buttonFont());
    const qreal width = std::ceil(metrics.horizontalAdvance(text()) + 2 * sidePadding);
    return {static_cast<int>(width), static_cast<int>(buttonHeight)};
}

QSize DOVButton::minimumSizeHint() const
{
    return m_sizing == Sizing::fillWidth ? QSize(static_cast<int>(2 * sidePadding), static_cast<int>(buttonHeight)) : sizeHint();
}

void DOVButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area = rect();
    const qreal scale = m_scale.value();
    painter.translate(area.center());
    painter.scale(scale, scale);
    painter.translate(-area.center());
    paintButton(painter, m_style, text(), area);
}

} // namespace quellora::ui
