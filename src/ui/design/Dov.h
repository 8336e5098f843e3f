#pragma once

// The named colours and gradients of the interface: a warm dawn palette on a
// very dark violet-black window, with text and glass drawn as white at fixed
// opacities (real alpha, never greys). Constants only: nothing here follows
// settings or the system appearance.

#include <QColor>
#include <QLinearGradient>
#include <QPointF>
#include <QRectF>

#include <cstdint>

namespace quellora::ui {

// An opaque sRGB colour from 0xRRGGBB; the top byte is ignored (no alpha).
constexpr QColor colorFromHex(std::uint32_t hex)
{
    return QColor(QColor::Rgb, 0xffff, static_cast<ushort>(((hex >> 16) & 0xff) * 0x101),
                  static_cast<ushort>(((hex >> 8) & 0xff) * 0x101), static_cast<ushort>((hex & 0xff) * 0x101));
}

// An opaque sRGB colour from components in 0...1.
constexpr QColor colorFromUnit(double red, double green, double blue)
{
    return QColor(QColor::Rgb, 0xffff, static_cast<ushort>(red * 65535.0 + 0.5),
                  static_cast<ushort>(green * 65535.0 + 0.5), static_cast<ushort>(blue * 65535.0 + 0.5));
}

// `colour` with its opacity replaced (a translucent colour, not a mix with black).
inline QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity)));
    return colour;
}

constexpr QColor whiteAt(double opacity)
{
    return QColor(QColor::Rgb, static_cast<ushort>(opacity * 65535.0 + 0.5), 0xffff, 0xffff, 0xffff);
}

// A two-colour linear gradient whose ends are given in unit coordinates of the
// rectangle it fills (0,0 top left; 1,1 bottom right).
struct GradientToken {
    QColor first;
    QColor second;
    QPointF start;
    QPointF end;

    QLinearGradient in(const QRectF& rect) const
    {
        QLinearGradient gradient(rect.left() + start.x() * rect.width(), rect.top() + start.y() * rect.height(),
                                 rect.left() + end.x() * rect.width(), rect.top() + end.y() * rect.height());
        gradient.setColorAt(0, first);
        gradient.setColorAt(1, second);
        return gradient;
    }

    bool operator==(const GradientToken&) const = default;
};

namespace DOV {

namespace C {
inline constexpr QColor orange = colorFromHex(0xFF9A4D);
inline constexpr QColor gold = colorFromHex(0xFFC56B);
inline constexpr QColor coral = colorFromHex(0xFF7A5C);
inline constexpr QColor violet = colorFromHex(0x8B5CF6);
inline constexpr QColor success = colorFromHex(0x34D399);
inline constexpr QColor danger = colorFromHex(0xFF6B6B);
inline constexpr QColor dawnSun = colorFromHex(0xFFD27A);
inline constexpr QColor bgWindow = colorFromHex(0x0E0B1A);
inline constexpr QColor warmText = colorFromHex(0xFFE8C5);
inline constexpr QColor amberText = colorFromHex(0xFFB37A);
inline constexpr QColor glass1 = whiteAt(0.04);
inline constexpr QColor glass2 = whiteAt(0.07);
inline constexpr QColor glass3 = whiteAt(0.10);
inline constexpr QColor glassHi = whiteAt(0.14);
inline constexpr QColor glassBorder = whiteAt(0.09);
inline constexpr QColor glassBorderHi = whiteAt(0.16);
inline constexpr QColor fg1 = whiteAt(0.96);
inline constexpr QColor fg2 = whiteAt(0.68);
inline constexpr QColor fg3 = whiteAt(0.44);
inline constexpr QColor fg4 = whiteAt(0.24);
inline constexpr QColor accent = colorFromUnit(1.0, 154.0 / 255.0, 77.0 / 255.0);
// The missing-symbol mission's "?": not dawnSun but a slightly different, decimal colour.
inline constexpr QColor symbolDawnSun = colorFromUnit(1.0, 0.84, 0.45);
} // namespace C

namespace Unit {
inline constexpr QPointF top{0.5, 0.0};
inline constexpr QPointF bottom{0.5, 1.0};
inline constexpr QPointF leading{0.0, 0.5};
inline constexpr QPointF trailing{1.0, 0.5};
inline constexpr QPointF topLeading{0.0, 0.0};
inline constexpr QPointF bottomTrailing{1.0, 1.0};
} // namespace Unit

inline constexpr GradientToken orangeButton{colorFromHex(0xFFB37A), colorFromHex(0xFF8A3C), Unit::top, Unit::bottom};
inline constexpr GradientToken goldCoral{C::gold, C::coral, Unit::topLeading, Unit::bottomTrailing};
inline constexpr GradientToken sunriseBar{C::gold, C::coral, Unit::leading, Unit::trailing};

} // namespace DOV

} // namespace quellora::ui
