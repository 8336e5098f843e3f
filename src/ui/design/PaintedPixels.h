#pragma once

#include <QRect>

class QImage;

namespace quellora::ui {

// The smallest rectangle holding every pixel of `image` (32 bits a pixel,
// with alpha) that is not fully transparent; empty when none is.
QRect paintedPixels(const QImage& image);

} // namespace quellora::ui
