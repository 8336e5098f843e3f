#include "ui/companion/EvolutionRayWedges.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quellora::ui {

namespace {

// The signed distance n·(p − c) from one edge of a wedge, growing inwards.
struct Edge {
    double nx = 0;
    double ny = 0;

    double at(double x, double y, QPointF c) const { return nx * (x - c.x()) + ny * (y - c.y()); }
};

// The pixel columns of row `y` (pixel centres at x + 0.5) where the edge's
// distance is at least `least`: −0.5 where a pixel is at least partly
// inside, 0.5 where it is wholly inside.
void narrow(const Edge& edge, double y, QPointF c, double least, double& low, double& high)
{
    // nx·(x + 0.5 − cx) + ny·(y − cy) ≥ least
    const double rest = edge.ny * (y - c.y()) - least;
    if (std::abs(edge.nx) < 1e-12) {
        if (rest < 0)
            high = -1;
        return;
    }
    const double bound = c.x() - 0.5 - rest / edge.nx;
    if (edge.nx > 0)
        low = std::max(low, std::ceil(bound));
    else
        high = std::min(high, std::floor(bound));
}

// dst + src × factor / 256 on each of the four 8-bit channels, saturating;
// two channels at a time in the halves of a 32-bit word.
inline std::uint32_t addScaled(std::uint32_t dst, std::uint32_t src, std::uint32_t factor)
{
    constexpr std::uint32_t lanes = 0x00ff00ffu;
    const auto addPair = [factor](std::uint32_t present, std::uint32_t added) {
        std::uint32_t sum = present + (((added * factor) >> 8) & lanes);
        // A lane past 255 has its ninth bit set: fill that lane with ones.
        sum |= 0x01000100u - ((sum >> 8) & 0x00010001u);
        return sum & lanes;
    };
    return addPair(dst & lanes, src & lanes) | (addPair((dst >> 8) & lanes, (src >> 8) & lanes) << 8);
}

// The same on a run of pixels, four at a time in the lanes of a vector:
// the light of a wedge covers about a quarter of the screen at every frame.
void addScaledRun(std::uint32_t* to, const std::uint32_t* from, int count, std::uint32_t factor)
{
    using Lanes = std::uint32_t __attribute__((vector_size(16)));
    constexpr Lanes lanes = {0x00ff00ffu, 0x00ff00ffu, 0x00ff00ffu, 0x00ff00ffu};
    constexpr Lanes ninth = {0x00010001u, 0x00010001u, 0x00010001u, 0x00010001u};
    constexpr Lanes carry = {0x01000100u, 0x01000100u, 0x01000100u, 0x01000100u};
    const Lanes scale = {factor, factor, factor, factor};
    const auto addPair = [&](Lanes present, Lanes added) {
        Lanes sum = present + (((added * scale) >> 8) & lanes);
        sum |= carry - ((sum >> 8) & ninth);
        return sum & lanes;
    };
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        Lanes dst;
        Lanes src;
        std::memcpy(&dst, to + x, sizeof dst);
        std::memcpy(&src, from + x, sizeof src);
        const Lanes sum = addPair(dst & lanes, src & lanes) | (addPair((dst >> 8) & lanes, (src >> 8) & lanes) << 8);
        std::memcpy(to + x, &sum, sizeof sum);
    }
    for (; x < count; ++x)
        to[x] = addScaled(to[x], from[x], factor);
}

} // namespace

void addRayWedges(QImage& layer, int top, const QImage& light, QPointF centre, const std::vector<RayWedge>& wedges)
{
    if (layer.isNull() || layer.width() != light.width() || top < 0 || top + layer.height() > light.height()
        || layer.format() != QImage::Format_ARGB32_Premultiplied
        || light.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const int width = layer.width();
    const int bottom = top + layer.height();
    uchar* const layerBits = layer.bits();
    const uchar* const lightBits = light.constBits();
    const qsizetype layerStride = layer.bytesPerLine();
    const qsizetype lightStride = light.bytesPerLine();
    for (const auto& wedge : wedges) {
        const int strength = static_cast<int>(std::lround(std::clamp(wedge.opacity, 0.0, 1.0) * 256));
        if (strength <= 0)
            continue;
        // Inwards from the edge at `from` is turning towards `to`, and back.
        const Edge first{-std::sin(wedge.from), std::cos(wedge.from)};
        const Edge second{std::sin(wedge.to), -std::cos(wedge.to)};
        for (int y = top; y < bottom; ++y) {
            const double py = y + 0.5;
            double low = 0;
            double high = width - 1;
            narrow(first, py, centre, -0.5, low, high);
            narrow(second, py, centre, -0.5, low, high);
            if (low > high)
                continue;
            // Wholly inside, the light is added at full strength; only the
            // pixels that an edge crosses need their coverage.
            double innerLow = low;
            double innerHigh = high;
            narrow(first, py, centre, 0.5, innerLow, innerHigh);
            narrow(second, py, centre, 0.5, innerLow, innerHigh);
            auto* to = reinterpret_cast<std::uint32_t*>(layerBits + (y - top) * layerStride);
            const auto* from = reinterpret_cast<const std::uint32_t*>(lightBits + y * lightStride);
            for (int x = static_cast<int>(low); x <= static_cast<int>(high); ++x) {
                if (x >= innerLow && x <= innerHigh) {
                    const int end = static_cast<int>(innerHigh) + 1;
                    addScaledRun(to + x, from + x, end - x, static_cast<std::uint32_t>(strength));
                    x = end - 1;
                    continue;
                }
                const double px = x + 0.5;
                const double cover = std::clamp(first.at(px, py, centre) + 0.5, 0.0, 1.0)
                                     * std::clamp(second.at(px, py, centre) + 0.5, 0.0, 1.0);
                const int factor = static_cast<int>(cover * strength);
                if (factor > 0)
                    to[x] = addScaled(to[x], from[x], static_cast<std::uint32_t>(factor));
            }
        }
    }
}

} // namespace quellora::ui
