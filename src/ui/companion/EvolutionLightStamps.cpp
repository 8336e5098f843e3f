#include "ui/companion/EvolutionLightStamps.h"

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

// A colour's channels, read once per stamp rather than at every pixel.
struct Channels {
    int red = 0, green = 0, blue = 0;

    explicit Channels(const QColor& colour) : red(colour.red()), green(colour.green()), blue(colour.blue()) {}
};

// `colour` at `amount` (0...1) added to the pixel, each channel saturating.
inline void addLight(QRgb& pixel, const Channels& colour, double amount)
{
    const int level = static_cast<int>(amount * 255 + 0.5);
    if (level <= 0)
        return;
    const auto add = [level](int present, int channel) { return std::min(255, present + channel * level / 255); };
    pixel = qRgba(add(qRed(pixel), colour.red), add(qGreen(pixel), colour.green), add(qBlue(pixel), colour.blue),
                  add(qAlpha(pixel), 255));
}

// The rows and columns of the layer within `reach` of `centre`, rows counted
// in the picture whose rows from `top` on the layer holds.
struct Box {
    int top = 0, bottom = -1, left = 0, right = -1;
};
Box around(const QImage& layer, int top, QPointF centre, double reach)
{
    return {std::max(top, static_cast<int>(std::floor(centre.y() - reach))),
            std::min(top + layer.height() - 1, static_cast<int>(std::ceil(centre.y() + reach))),
            std::max(0, static_cast<int>(std::floor(centre.x() - reach))),
            std::min(layer.width() - 1, static_cast<int>(std::ceil(centre.x() + reach)))};
}

} // namespace

void addRing(QImage& layer, QPointF centre, double radius, double width, const QColor& colour, double opacity)
{
    if (!(opacity > 0) || !(width > 0) || !(radius >= 0) || layer.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const double inner = radius - width / 2;
    const double outer = radius + width / 2;
    // A pixel is the unit span around its centre's distance: it is covered
    // by as much of it as lies within the outline.
    const double reachOut = outer + 0.5;
    const double reachIn = std::max(0.0, inner - 0.5);
    const Box box = around(layer, 0, centre, reachOut);
    const Channels light(colour);
    for (int y = box.top; y <= box.bottom; ++y) {
        const double dy = y + 0.5 - centre.y();
        if (std::abs(dy) > reachOut)
            continue;
        const double halfOut = std::sqrt(reachOut * reachOut - dy * dy);
        const double halfIn = std::abs(dy) < reachIn ? std::sqrt(reachIn * reachIn - dy * dy) : -1.0;
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        const auto span = [&](double from, double to) {
            const int first = std::max(box.left, static_cast<int>(std::floor(centre.x() + from - 0.5)));
            const int last = std::min(box.right, static_cast<int>(std::ceil(centre.x() + to - 0.5)));
            for (int x = first; x <= last; ++x) {
                const double dx = x + 0.5 - centre.x();
                const double d = std::sqrt(dx * dx + dy * dy);
                const double cover = std::min(d + 0.5, outer) - std::max(d - 0.5, inner);
                if (cover > 0)
                    addLight(line[x], light, std::min(cover, 1.0) * opacity);
            }
        };
        if (halfIn < 0) {
            span(-halfOut, halfOut);
        } else {
            span(-halfOut, -halfIn);
            span(halfIn, halfOut);
        }
    }
}

void addGlowDot(QImage& layer, int top, QPointF centre, double glowRadius, double glowOpacity, double coreRadius,
                double coreOpacity, const QColor& colour)
{
    if (layer.format() != QImage::Format_ARGB32_Premultiplied || !(glowRadius > 0 || coreRadius > 0))
        return;
    const double reach = std::max(glowRadius, coreRadius + 0.5);
    const Box box = around(layer, top, centre, reach);
    const Channels light(colour);
    for (int y = box.top; y <= box.bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y - top));
        const double dy = y + 0.5 - centre.y();
        for (int x = box.left; x <= box.right; ++x) {
            const double dx = x + 0.5 - centre.x();
            // Beyond the reach neither the glow nor the core adds anything.
            const double squared = dx * dx + dy * dy;
            if (squared >= reach * reach)
                continue;
            const double d = std::sqrt(squared);
            double amount = 0;
            if (glowRadius > 0 && d < glowRadius)
                amount += glowOpacity * (1 - d / glowRadius);
            amount += coreOpacity * std::clamp(coreRadius + 0.5 - d, 0.0, 1.0);
            // Glow and core add up like two shapes added one after the other.
            if (amount > 0)
                addLight(line[x], light, amount);
        }
    }
}

} // namespace quellora::ui
