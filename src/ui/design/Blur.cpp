#include "ui/design/Blur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quellora::ui {

namespace {

// The mean of a box of `window` pixels from a channel's sum: a
// multiplication and a shift give the same quotient as the division for
// every sum up to 255 x window while 255 x window^2 stays under 2^32, and a
// division per channel per pixel was most of a blur's cost.
class BoxMean {
public:
    explicit BoxMean(int window) : m_factor((std::uint64_t{1} << 32) / static_cast<std::uint64_t>(window) + 1) {}
    unsigned operator()(unsigned sum) const { return static_cast<unsigned>((sum * m_factor) >> 32); }

private:
    std::uint64_t m_factor;
};

// One horizontal box pass of radius `radius` over each row, on each of the
// `Channels` bytes of a pixel (the four premultiplied channels, or a
// coverage's one). Edges clamp to the nearest pixel: the row is copied with
// its end pixels repeated, so the loop itself never clamps.
template <int Channels>
void boxRows(QImage& image, int radius, std::vector<uchar>& padded)
{
    const int w = image.width();
    const int window = 2 * radius + 1;
    const BoxMean mean(window);
    const auto at = [](int pixel) { return static_cast<std::ptrdiff_t>(pixel) * Channels; };
    padded.resize(static_cast<std::size_t>(at(w + 2 * radius + 1)));
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int i = 0; i < radius; ++i)
            std::copy_n(line, Channels, padded.data() + at(i));
        std::copy_n(line, at(w), padded.data() + at(radius));
        for (int i = radius + w; i < w + 2 * radius + 1; ++i)
            std::copy_n(line + at(w - 1), Channels, padded.data() + at(i));
        unsigned sums[Channels] = {};
        for (int i = 0; i < window; ++i)
#pragma GCC unroll 4
            for (int c = 0; c < Channels; ++c)
                sums[c] += padded[static_cast<std::size_t>(at(i) + c)];
        for (int x = 0; x < w; ++x) {
            const uchar* out = padded.data() + at(x);
            const uchar* in = padded.data() + at(x + window);
#pragma GCC unroll 4
            for (int c = 0; c < Channels; ++c) {
                line[at(x) + c] = static_cast<uchar>(mean(sums[c]));
                sums[c] += in[c];
                sums[c] -= out[c];
            }
        }
    }
}

// One vertical box pass, row after row with running sums per column, so
// memory is read in order instead of one column at a time; rows past the
// edges are the edge rows again. The rows a later sum still takes out are
// kept as they were before being overwritten, in a ring of `radius + 1`,
// rather than in a copy of the whole picture.
template <int Channels>
void boxColumns(QImage& image, int radius, std::vector<uchar>& kept, std::vector<unsigned>& sums)
{
    const int h = image.height();
    const int window = 2 * radius + 1;
    const BoxMean mean(window);
    const auto rowLength = static_cast<std::ptrdiff_t>(image.width()) * Channels;
    // Slot 0 holds the first row; slots 1 to radius + 1 the ring.
    kept.resize(static_cast<std::size_t>(rowLength * (radius + 2)));
    auto line = [&](int y) { return image.scanLine(std::clamp(y, 0, h - 1)); };
    auto slot = [&](int y) { return kept.data() + rowLength * (y <= 0 ? 0 : 1 + y % (radius + 1)); };
    auto add = [&](const uchar* row) {
        for (std::ptrdiff_t i = 0; i < rowLength; ++i)
            sums[static_cast<std::size_t>(i)] += row[i];
    };
    auto takeOut = [&](const uchar* row) {
        for (std::ptrdiff_t i = 0; i < rowLength; ++i)
            sums[static_cast<std::size_t>(i)] -= row[i];
    };
    std::copy_n(line(0), rowLength, slot(0));
    sums.assign(static_cast<std::size_t>(rowLength), 0);
    for (int i = -radius; i <= radius; ++i)
        add(line(i));
    for (int y = 0; y < h; ++y) {
        uchar* to = line(y);
        if (y > 0)
            std::copy_n(to, rowLength, slot(y));
        for (std::ptrdiff_t i = 0; i < rowLength; ++i)
            to[i] = static_cast<uchar>(mean(sums[static_cast<std::size_t>(i)]));
        // Rows below are still as they were; the last one is overwritten
        // only once no sum needs it.
        add(line(y + radius + 1));
        takeOut(slot(y - radius));
    }
}

template <int Channels>
void boxBlur(QImage& image, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    std::vector<uchar> scratch;
    std::vector<unsigned> sums;
    if (image.width() > 1)
        boxRows<Channels>(image, radius, scratch);
    if (image.height() > 1)
        boxColumns<Channels>(image, radius, scratch, sums);
}

// Three box passes each way of `image` (premultiplied ARGB or a coverage),
// on a smaller copy for large blurs; a blur too small to see leaves it as it
// is.
template <int Channels>
QImage blurredPasses(const QImage& image, qreal sigma)
{
    if (sigma <= 0.3 || image.isNull())
        return image;
    // Past a few pixels, blur a smaller copy: the result is smooth anyway.
    const qreal workSigma = 3.0;
    const qreal factor = sigma > 2 * workSigma ? workSigma / sigma : 1.0;
    const QImage::Format format = image.format();
    QImage work = factor < 1.0 ? image
                                     .scaled(std::max(1, static_cast<int>(std::ceil(image.width() * factor))),
                                             std::max(1, static_cast<int>(std::ceil(image.height() * factor))),
                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(format)
                               : image;
    const qreal s = sigma * factor;
    // Three boxes of width w approximate a Gaussian of sigma s when
    // w = sqrt(12 s^2 / 3 + 1).
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * s * s + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass)
        boxBlur<Channels>(work, radius);
    if (factor < 1.0)
        work = work.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(format);
    return work;
}

} // namespace

QImage blurred(const QImage& source, qreal sigma)
{
    QImage work = blurredPasses<4>(source.convertToFormat(QImage::Format_ARGB32_Premultiplied), sigma);
    work.setDevicePixelRatio(source.devicePixelRatio());
    return work;
}

QImage blurredInColour(const QImage& coverage, const QColor& colour, qreal sigma)
{
    // A one-coloured picture is its colour times its coverage, so blurring
    // the coverage alone gives the same picture at a quarter of the work.
    const QImage blurredCoverage = blurredPasses<1>(coverage.convertToFormat(QImage::Format_Alpha8), sigma);
    QImage picture(blurredCoverage.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return picture;
    picture.fill(colour);
    {
        // A coverage drawn over a colour with DestinationIn keeps the colour
        // as far as the coverage reaches.
        QPainter mask(&picture);
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.drawImage(0, 0, blurredCoverage);
    }
    picture.setDevicePixelRatio(coverage.devicePixelRatio());
    return picture;
}

QImage softShadowOf(const QImage& picture, const QColor& colour, qreal blurRadius)
{
    return blurredInColour(picture, colour, blurRadius / 2 * picture.devicePixelRatio());
}

namespace {

// Where a shadow's picture covers, in the painter's points before its
// offset: the shape's bounds grown by three deviations of the blur.
QRectF shadowBounds(const QPainterPath& shape, qreal blurRadius)
{
    const qreal margin = std::ceil(blurRadius / 2 * 3 + 1);
    return shape.boundingRect().adjusted(-margin, -margin, margin, margin);
}

// Device pixels per point of what the painter draws.
qreal shadowScale(const QPainter& painter)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return dpr * std::sqrt(std::abs(painter.transform().determinant()));
}

// The blurred coverage of `shape` over `bounds` at `scale` pixels per point.
QImage shadowPicture(const QPainterPath& shape, const QRectF& bounds, const QColor& colour, qreal blurRadius,
                     qreal scale)
{
    QImage coverage(std::max(1, static_cast<int>(std::ceil(bounds.width() * scale))),
                    std::max(1, static_cast<int>(std::ceil(bounds.height() * scale))), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-bounds.topLeft());
        p.fillPath(shape, Qt::black);
    }
    // The platform's shadow radius is about twice the Gaussian's sigma.
    return blurredInColour(coverage, colour, blurRadius / 2 * scale);
}

void drawShadow(QPainter& painter, const QRectF& bounds, QPointF offset, const QImage& picture)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(bounds.topLeft() + offset, bounds.size()), picture);
    painter.restore();
}

} // namespace

void paintShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, qreal blurRadius, QPointF offset)
{
    if (shape.isEmpty() || colour.alpha() == 0)
        return;
    const QRectF bounds = shadowBounds(shape, blurRadius);
    drawShadow(painter, bounds, offset, shadowPicture(shape, bounds, colour, blurRadius, shadowScale(painter)));
}

void KeptShadow::paint(QPainter& painter, const QPainterPath& shape, const QColor& colour, qreal blurRadius,
                       QPointF offset)
{
    if (shape.isEmpty() || colour.alpha() == 0)
        return;
    const QRectF bounds = shadowBounds(shape, blurRadius);
    const qreal scale = shadowScale(painter);
    // The picture does not depend on where the shape sits, only on its form.
    const QPainterPath form = shape.translated(-bounds.topLeft());
    if (m_picture.isNull() || form != m_form || colour != m_colour || blurRadius != m_blurRadius || scale != m_scale) {
        m_picture = shadowPicture(shape, bounds, colour, blurRadius, scale);
        m_form = form;
        m_colour = colour;
        m_blurRadius = blurRadius;
        m_scale = scale;
    }
    drawShadow(painter, bounds, offset, m_picture);
}

void KeptShadow::clear()
{
    m_picture = QImage();
    m_form = QPainterPath();
}

} // namespace quellora::ui
