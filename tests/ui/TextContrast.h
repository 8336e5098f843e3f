#pragma once

// How well a line of text drawn in a picture reads against what lies behind
// it, as WCAG counts contrast.
#include <QColor>
#include <QImage>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace quellora::ui::uitest {

inline double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double luminance(QColor colour)
{
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

inline double luminanceAt(const QImage& image, qreal x, qreal y)
{
    return luminance(image.pixelColor(QPointF(x, y).toPoint()));
}

// The contrast of the line centred in `band`: its brightest text pixel
// against the darkest of what lies left of the text along the line's middle
// (the sky, or whatever the screen puts behind the text there).
inline double lineContrast(const QImage& image, const QRectF& band)
{
    const qreal y = band.center().y();
    const qreal centre = band.center().x();
    const qreal left = band.left() + band.width() * 0.25;
    const qreal right = band.right() - band.width() * 0.25;
    // The text: the brightest pixel of the middle of the band, and where its
    // first glyph starts.
    double text = 0;
    for (qreal x = left; x < right; x += 1)
        for (qreal row = band.top() + 1; row < band.bottom() - 1; row += 1)
            text = std::max(text, luminanceAt(image, x, row));
    qreal textLeft = centre;
    for (qreal x = left; x < centre && textLeft == centre; x += 1)
        for (qreal row = band.top() + 1; row < band.bottom() - 1; row += 1)
            if (luminanceAt(image, x, row) > 0.85 * text)
                textLeft = x;
    // What is behind it: the brightest pixel just before the first glyph,
    // along the line's middle.
    double brightestBehind = 0;
    for (qreal x = textLeft - std::max<qreal>(4, band.height() / 3); x < textLeft - 2; x += 1)
        brightestBehind = std::max(brightestBehind, luminanceAt(image, x, y));
    return (text + 0.05) / (brightestBehind + 0.05);
}

} // namespace quellora::ui::uitest
