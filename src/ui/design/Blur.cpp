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

// One horizontal box pass of radius `radius` over each row, on the four
// premultiplied channels. Edges clamp to the nearest pixel: the row is copied
// with its end pixels repeated, so the loop itself never clamps.
void boxRows(QImage& image, int radius, std::vector<QRgb>& padded)
{
    const int w = image.width();
    const int window = 2 * radius + 1;
    const BoxMean mean(window);
    padded.resize(static_cast<std::size_t>(w + 2 * radius + 1));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill_n(padded.begin(), radius, line[0]);
        std::copy_n(line, w, padded.begin() + radius);
        std::fill_n(padded.begin() + radius + w, radius + 1, line[w - 1]);
        unsigned a = 0, r = 0, g = 0, b = 0;
        for (int i = 0; i < window; ++i) {
            const QRgb p = padded[static_cast<std::size_t>(i)];
            a += qAlpha(p);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
        for (int x = 0; x < w; ++x) {
            line[x] = qRgba(static_cast<int>(mean(r)), static_cast<int>(mean(g)), static_cast<int>(mean(b)),
                            static_cast<int>(mean(a)));
            const QRgb out = padded[static_cast<std::size_t>(x)];
            const QRgb in = padded[static_cast<std::size_t>(x + window)];
            a += qAlpha(in) - qAlpha(out);
            r += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out);
            b += qBlue(in) - qBlue(out);
        }
    }
}

// One vertical box pass, row after row with running sums per column, so
// memory is read in order instead of one column at a time; rows past the
// edges are the edge rows again. The rows a later sum still takes out are
// kept as they were before being overwritten, in a ring of `radius + 1`,
// rather than in a copy of the whole picture.
void boxColumns(QImage& image, int radius, std::vector<QRgb>& kept, std::vector<unsigned>& sums)
{
    const int w = image.width();
    const int h = image.height();
    const int window = 2 * radius + 1;
    const BoxMean mean(window);
    const auto rowLength = static_cast<std::ptrdiff_t>(w);
    // Slot 0 holds the first row; slots 1 to radius + 1 the ring.
    kept.resize(static_cast<std::size_t>(rowLength * (radius + 2)));
    auto line = [&](int y) { return reinterpret_cast<QRgb*>(image.scanLine(std::clamp(y, 0, h - 1))); };
    auto slot = [&](int y) { return kept.data() + rowLength * (y <= 0 ? 0 : 1 + y % (radius + 1)); };
    auto add = [&](const QRgb* row, int sign) {
        for (int x = 0; x < w; ++x) {
            unsigned* s = sums.data() + 4 * static_cast<std::ptrdiff_t>(x);
            const QRgb p = row[x];
            s[0] += static_cast<unsigned>(sign * qAlpha(p));
            s[1] += static_cast<unsigned>(sign * qRed(p));
            s[2] += static_cast<unsigned>(sign * qGreen(p));
            s[3] += static_cast<unsigned>(sign * qBlue(p));
        }
    };
    std::copy_n(line(0), w, slot(0));
    sums.assign(4 * static_cast<std::size_t>(w), 0);
    for (int i = -radius; i <= radius; ++i)
        add(line(i), 1);
    for (int y = 0; y < h; ++y) {
        QRgb* to = line(y);
        if (y > 0)
            std::copy_n(to, w, slot(y));
        for (int x = 0; x < w; ++x) {
            const unsigned* s = sums.data() + 4 * static_cast<std::ptrdiff_t>(x);
            to[x] = qRgba(static_cast<int>(mean(s[1])), static_cast<int>(mean(s[2])), static_cast<int>(mean(s[3])),
                          static_cast<int>(mean(s[0])));
        }
        // Rows below are still as they were; the last one is overwritten
        // only once no sum needs it.
        add(line(y + radius + 1), 1);
        add(slot(y - radius), -1);
    }
}

void boxBlur(QImage& image, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    std::vector<QRgb> scratch;
    std::vector<unsigned> sums;
    if (image.width() > 1)
        boxRows(image, radius, scratch);
    if (image.height() > 1)
        boxColumns(image, radius, scratch, sums);
}

} // namespace

QImage blurred(const QImage& source, qreal sigma)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0.3 || image.isNull())
        return image;

    // Past a few pixels, blur a smaller copy: the result is smooth anyway.
    const qreal workSigma = 3.0;
    const qreal factor = sigma > 2 * workSigma ? workSigma / sigma : 1.0;
    QImage work = factor < 1.0 ? image.scaled(std::max(1, static_cast<int>(std::ceil(image.width() * factor))),
                                              std::max(1, static_cast<int>(std::ceil(image.height() * factor))),
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               : image;
    const qreal s = sigma * factor;
    // Three boxes of width w approximate a Gaussian of sigma s when
    // w = sqrt(12 s^2 / 3 + 1).
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * s * s + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass)
        boxBlur(work, radius);
    if (factor < 1.0)
        work = work.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    work.setDevicePixelRatio(source.devicePixelRatio());
    return work;
}

QImage softShadowOf(const QImage& picture, const QColor& colour, qreal blurRadius)
{
    QImage shadow = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull())
        return shadow;
    {
        QPainter tint(&shadow);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRect(QPoint(0, 0), shadow.size()), colour);
    }
    shadow = blurred(shadow, blurRadius / 2 * picture.devicePixelRatio());
    shadow.setDevicePixelRatio(picture.devicePixelRatio());
    return shadow;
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
    QImage mask(std::max(1, static_cast<int>(std::ceil(bounds.width() * scale))),
                std::max(1, static_cast<int>(std::ceil(bounds.height() * scale))),
                QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-bounds.topLeft());
        p.fillPath(shape, colour);
    }
    // The platform's shadow radius is about twice the Gaussian's sigma.
    return blurred(mask, blurRadius / 2 * scale);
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
