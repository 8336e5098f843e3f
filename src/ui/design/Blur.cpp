#include "ui/design/Blur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quellora::ui {

namespace {

// One box pass of radius `radius` over `count` pixels spaced `stride` apart,
// on the four premultiplied channels. Edges clamp to the nearest pixel.
void boxPass(QRgb* line, int count, int stride, int radius, std::vector<QRgb>& scratch)
{
    if (radius <= 0 || count <= 1)
        return;
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<std::size_t>(i)] = line[i * stride];
    const int window = 2 * radius + 1;
    auto at = [&](int i) { return scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    int a = 0, r = 0, g = 0, b = 0;
    for (int i = -radius; i <= radius; ++i) {
        const QRgb p = at(i);
        a += qAlpha(p);
        r += qRed(p);
        g += qGreen(p);
        b += qBlue(p);
    }
    for (int i = 0; i < count; ++i) {
        line[i * stride] = qRgba(r / window, g / window, b / window, a / window);
        const QRgb out = at(i - radius);
        const QRgb in = at(i + radius + 1);
        a += qAlpha(in) - qAlpha(out);
        r += qRed(in) - qRed(out);
        g += qGreen(in) - qGreen(out);
        b += qBlue(in) - qBlue(out);
    }
}

void boxBlur(QImage& image, int radius)
{
    std::vector<QRgb> scratch;
    const int w = image.width();
    const int h = image.height();
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    for (int y = 0; y < h; ++y)
        boxPass(bits + y * stride, w, 1, radius, scratch);
    for (int x = 0; x < w; ++x)
        boxPass(bits + x, h, stride, radius, scratch);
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

void paintShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, qreal blurRadius,
                 QPointF offset)
{
    if (shape.isEmpty() || colour.alpha() == 0)
        return;
    // The platform's shadow radius is about twice the Gaussian's sigma.
    const qreal sigma = blurRadius / 2;
    const qreal margin = std::ceil(sigma * 3 + 1);
    const QRectF bounds = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal scale = dpr * std::sqrt(std::abs(painter.transform().determinant()));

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
    const QImage soft = blurred(mask, sigma * scale);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(bounds.topLeft() + offset, bounds.size()), soft);
    painter.restore();
}

} // namespace quellora::ui
