/*
 * Draws push buttons and animates their press. One painting function does the fill, the rim and
 * then the label, and the widget's paint event calls it under a scale taken from a spring.
 * Pressing and releasing only move the spring's target; each value it passes through asks for a
 * repaint. The size hint and the painter measure the label with the same helper, so the room asked
 * for matches what is drawn.
 */
#include "ui/design/Button.h"

#include "ui/design/ContinuousRect.h"
#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/SkyGlass.h"
#include "ui/design/Symbols.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {
constexpr qreal buttonHeight = 38;
constexpr qreal sidePadding = 18;
constexpr qreal cornerRadius = 14;
constexpr qreal symbolSide = 13;
constexpr qreal symbolGap = 6;

QFont buttonFont() { return uiFont(13.5, QFont::DemiBold); }

qreal labelWidth(const QString& text, const QString& symbol)
{
    const qreal textWidth = QFontMetricsF(buttonFont()).horizontalAdvance(text);
    return symbol.isEmpty() ? textWidth : symbolSide + symbolGap + textWidth;
}
} // namespace

void paintButton(QPainter& painter, DOVButton::Style style, const QString& text, const QRectF& rect,
                 const QString& symbol)
{
    const bool primary = style == DOVButton::Style::primary;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = continuousRoundedRect(rect, cornerRadius);
    if (primary)
        painter.fillPath(shape, DOV::orangeButton.in(rect));
    else if (style == DOVButton::Style::skyGlass)
        paintSkyGlassPlate(painter, rect, cornerRadius, 0.62);
    else
        painter.fillPath(shape, DOV::C::glass2);

    if (style == DOVButton::Style::skyGlass) {
        paintSkyGlassRim(painter, rect, cornerRadius);
    } else {
        QPen rim(primary ? whiteAt(0.3) : DOV::C::glassBorder, 0.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(rim);
        painter.setBrush(Qt::NoBrush);
        // The half-point line is centred on its path, so the path moves in by a quarter point and
        // the line's outer edge falls on the edge of the fill. The radius shrinks by the same
        // quarter to follow the corner.
        painter.drawPath(continuousRoundedRect(rect.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius - 0.25));
    }

    const QColor ink = primary ? colorFromHex(0x1A0F06) : DOV::C::fg1;
    QRectF label = rect.adjusted(sidePadding, 0, -sidePadding, 0);
    if (!symbol.isEmpty()) {
        // Symbol and text are centred together as one label.
        const qreal left = label.center().x() - std::min(labelWidth(text, symbol), label.width()) / 2;
        // In a button 100 wide, a 30-point text makes a label of 13 + 6 + 30 = 49, so the symbol
        // starts at 50 - 24.5 = 25.5. A label wider than the room counts as the room, which keeps
        // the symbol at the left padding.
        paintSymbol(painter, symbol, QRectF(left, rect.center().y() - symbolSide / 2, symbolSide, symbolSide), ink);
        label.setLeft(left + symbolSide + symbolGap);
        // Moving the left edge kept the right one, so this changes the width only when the symbol
        // has used up the room: it is then 0, not negative.
        label.setWidth(std::max<qreal>(0, rect.right() - sidePadding - label.left()));
    }
    painter.setFont(buttonFont());
    painter.setPen(ink);
    painter.drawText(label, symbol.isEmpty() ? Qt::AlignCenter : Qt::AlignVCenter | Qt::AlignLeft, text);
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

void DOVButton::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    // Gaining or losing the symbol changes the width hint by 19 points, so the layout has to ask
    // for it again.
    updateGeometry();
    update();
}

QSize DOVButton::sizeHint() const
{
    // Rounded up so that the text is not cut by a fraction: 60.3 points of text without a symbol
    // give 96.3, hence 97.
    const qreal width = std::ceil(labelWidth(text(), m_symbol) + 2 * sidePadding);
    return {static_cast<int>(width), static_cast<int>(buttonHeight)};
}

QSize DOVButton::minimumSizeHint() const
{
    // A filling button may be squeezed down to its padding, while a fitted one asks for its whole
    // label.
    return m_sizing == Sizing::fillWidth ? QSize(static_cast<int>(2 * sidePadding), static_cast<int>(buttonHeight)) : sizeHint();
}

void DOVButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF area = rect();
    const qreal scale = m_scale.value();
    // The last transform acts on the points first: the centre goes to the origin, the scale
    // applies, and the centre goes back, so the button shrinks evenly towards its middle.
    painter.translate(area.center());
    painter.scale(scale, scale);
    painter.translate(-area.center());
    // A button that takes no click says so: it fades back.
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    paintButton(painter, m_style, text(), area, m_symbol);
}

void DOVButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // The constructor installs a glow for the primary style only, so there may be none to
        // switch.
        if (auto* glow = graphicsEffect())
            glow->setEnabled(isEnabled());
        update();
    }
}

} // namespace quellora::ui
