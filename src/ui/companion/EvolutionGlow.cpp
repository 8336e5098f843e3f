#include "ui/companion/EvolutionGlow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quellora::ui {

namespace {

// Three box passes of this radius spread like a Gaussian of deviation sigma.
int boxRadius(double sigma)
{
    return std::max(0, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
}

// The mean of a box of `window` bytes from its sum. Every pixel of every pass
// divides by the box's width, and a division instruction per pixel cost a
// fifth of the glow; a multiplication and a shift give the same quotient for
// every sum up to 255 × window as long as 255 × window² stays under 2^32.
class BoxMean {
public:
    static constexpr int largestWindow = 4096;

    explicit BoxMean(int window) : m_factor((std::uint64_t{1} << 32) / static_cast<std::uint64_t>(window) + 1) {}

    std::uint8_t operator()(int sum) const
    {
        return static_cast<std::uint8_t>((static_cast<std::uint64_t>(sum) * m_factor) >> 32);
    }

private:
    std::uint64_t m_factor;
};

// One horizontal box pass over each row; nothing outside the image.
void boxRows(const std::uint8_t* in, std::uint8_t* out, int width, int height, int radius)
{
    const int window = 2 * radius + 1;
    const BoxMean mean(window);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = in + static_cast<std::ptrdiff_t>(y) * width;
        std::uint8_t* to = out + static_cast<std::ptrdiff_t>(y) * width;
        int sum = 0;
        for (int x = 0; x < std::min(radius, width); ++x)
            sum += row[x];
        for (int x = 0; x < width; ++x) {
            if (x + radius < width)
                sum += row[x + radius];
            if (x - radius - 1 >= 0)
                sum -= row[x - radius - 1];
            to[x] = mean(sum);
        }
    }
}

// One vertical box pass, row after row with a running sum per column, so
// memory is read in order.
void boxColumns(const std::uint8_t* in, std::uint8_t* out, int width, int height, int radius, std::vector<int>& sums)
{
    const BoxMean mean(2 * radius + 1);
    sums.assign(static_cast<std::size_t>(width), 0);
    auto row = [&](int y) { return in + static_cast<std::ptrdiff_t>(y) * width; };
    for (int y = 0; y < std::min(radius, height); ++y)
        for (int x = 0; x < width; ++x)
            sums[static_cast<std::size_t>(x)] += row(y)[x];
    for (int y = 0; y < height; ++y) {
        if (y + radius < height) {
            const std::uint8_t* entering = row(y + radius);
            for (int x = 0; x < width; ++x)
                sums[static_cast<std::size_t>(x)] += entering[x];
        }
        if (y - radius - 1 >= 0) {
            const std::uint8_t* leaving = row(y - radius - 1);
            for (int x = 0; x < width; ++x)
                sums[static_cast<std::size_t>(x)] -= leaving[x];
        }
        std::uint8_t* to = out + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x)
            to[x] = mean(sums[static_cast<std::size_t>(x)]);
    }
}

void blur(std::vector<std::uint8_t>& values, std::vector<std::uint8_t>& work, std::vector<int>& sums, int width,
          int height, double sigma)
{
    // A glow wider than a few hundred pixels is never asked for.
    const int radius = std::min(boxRadius(sigma), (BoxMean::largestWindow - 1) / 2);
    if (radius <= 0)
        return;
    work.resize(values.size());
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(values.data(), work.data(), width, height, radius);
        boxColumns(work.data(), values.data(), width, height, radius, sums);
    }
}

// Whether any of four pixels has alpha, eight bytes at a time: most of the
// layer is the empty room around the figure, left for its glow.
bool anyCovered(const QRgb* pixels)
{
    constexpr std::uint64_t alphas = 0xff000000ff000000ull;
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, pixels, sizeof first);
    std::memcpy(&second, pixels + 2, sizeof second);
    return ((first | second) & alphas) != 0;
}

// The first pixel of the row with any alpha, `width` when none.
int firstCovered(const QRgb* line, int width)
{
    int x = 0;
    while (x + 4 <= width && !anyCovered(line + x))
        x += 4;
    while (x < width && qAlpha(line[x]) == 0)
        ++x;
    return x;
}

// The last pixel of the row with any alpha, given that one has.
int lastCovered(const QRgb* line, int width)
{
    int x = width;
    while (x >= 4 && !anyCovered(line + x - 4))
        x -= 4;
    while (qAlpha(line[x - 1]) == 0)
        --x;
    return x - 1;
}

} // namespace

EvolutionGlow::Made EvolutionGlow::make(const QImage& layer, qreal scale, const Shadow& inner, const Shadow& outer)
{
    const int layerWidth = layer.width();
    const int layerHeight = layer.height();
    const int halfWidth = std::max(1, (layerWidth + 1) / 2);
    const int halfHeight = std::max(1, (layerHeight + 1) / 2);

    // The layer's coverage, averaged over blocks of 2 × 2 pixels, and the
    // blocks that hold any.
    m_sums.assign(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight), 0);
    QRect shape;
    for (int y = 0; y < layerHeight; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        const int first = firstCovered(line, layerWidth);
        if (first == layerWidth)
            continue;
        const int last = lastCovered(line, layerWidth);
        int* block = m_sums.data() + static_cast<std::ptrdiff_t>(y / 2) * halfWidth;
        for (int x = first; x <= last; ++x)
            block[x / 2] += qAlpha(line[x]);
        shape |= QRect(first, y, last - first + 1, 1);
    }
    if (shape.isEmpty())
        return {};
    if (inner.opacity <= 0 && outer.opacity <= 0)
        return {QImage(), QRect(), shape};

    // The platform's shadow radius is about twice the Gaussian's deviation;
    // here in pixels of the half-sized grid.
    const auto sigma = [scale](const Shadow& which) { return which.radius / 2 * scale / 2; };
    const int reach =
        3 * std::max(inner.opacity > 0 ? boxRadius(sigma(inner)) : 0, outer.opacity > 0 ? boxRadius(sigma(outer)) : 0)
        + 1;
    const QRect half(shape.left() / 2, shape.top() / 2, shape.right() / 2 - shape.left() / 2 + 1,
                     shape.bottom() / 2 - shape.top() / 2 + 1);
    const QRect area = half.adjusted(-reach, -reach, reach, reach) & QRect(0, 0, halfWidth, halfHeight);
    const int width = area.width();
    const int height = area.height();

    m_shape.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int* from = m_sums.data() + static_cast<std::ptrdiff_t>(area.top() + y) * halfWidth + area.left();
        std::transform(from, from + width, m_shape.begin() + static_cast<std::ptrdiff_t>(y) * width,
                       [](int sum) { return static_cast<std::uint8_t>(sum / 4); });
    }
    const auto shadow = [&](const Shadow& which, std::vector<std::uint8_t>& into) {
        if (which.opacity <= 0) {
            into.clear();
            return;
        }
        into = m_shape;
        blur(into, m_work, m_sums, width, height, sigma(which));
    };
    shadow(inner, m_inner);
    shadow(outer, m_outer);

    QImage glow(width, height, QImage::Format_ARGB32_Premultiplied);
    const auto weight = [](const Shadow& which) {
        return static_cast<int>(std::lround(std::clamp(which.opacity, 0.0, 1.0) * 256));
    };
    const int innerWeight = weight(inner);
    const int outerWeight = weight(outer);
    const QRgb innerColour = inner.colour.rgb();
    const QRgb outerColour = outer.colour.rgb();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(glow.scanLine(y));
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const int a = m_inner.empty() ? 0 : m_inner[at + static_cast<std::size_t>(x)] * innerWeight >> 8;
            const int b = m_outer.empty() ? 0 : m_outer[at + static_cast<std::size_t>(x)] * outerWeight >> 8;
            // The inner colour over the outer one, premultiplied.
            const int under = b * (255 - a) / 255;
            const auto channel = [&](int innerValue, int outerValue) {
                return (innerValue * a + outerValue * under) / 255;
            };
            line[x] =
                qRgba(channel(qRed(innerColour), qRed(outerColour)), channel(qGreen(innerColour), qGreen(outerColour)),
                      channel(qBlue(innerColour), qBlue(outerColour)), a + under);
        }
    }
    return {glow, area, shape};
}

} // namespace quellora::ui
