#include "ui/companion/SleepLetters.h"

#include "ui/design/Dov.h"
#include "ui/design/Fonts.h"
#include "ui/design/KeptText.h"
#include "ui/design/PaintedPixels.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <compare>
#include <map>

namespace quellora::ui {

namespace {

constexpr int quarters = 4;
// Two letters of a size or two through a breath, at sixteen places within
// a pixel each; a resize or another screen brings new sizes.
constexpr std::size_t mostKept = 160;

const QString letterText = QStringLiteral("z");

QFont letterFont(int pixelSize)
{
    return roundedFont(pixelSize, QFont::Bold);
}

struct Key {
    int pixelSize = 0;
    long ratioThousandths = 0;
    int quarterX = 0;
    int quarterY = 0;
    auto operator<=>(const Key&) const = default;
};

// The picture, and its top left from the whole pixel the letter's centre
// falls in.
struct Kept {
    QImage image;
    QPoint fromCentre;
};

Kept drawLetter(const Key& key, qreal ratio)
{
    // A letter never reaches further from its centre than its pixel size.
    const int half = static_cast<int>(std::ceil(key.pixelSize * ratio)) + 2;
    // Drawn white on black: the raster engine blends text onto an opaque
    // picture through the text's gamma, and the grey it leaves is the
    // strength the letter shows with over the dark sky it floats in.
    QImage image(2 * half, 2 * half, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(letterFont(key.pixelSize));
    painter.setPen(Qt::white);
    const QPointF centre = (QPointF(half, half) + QPointF(key.quarterX, key.quarterY) / quarters) / ratio;
    drawKeptCentredText(painter, QRectF(centre, QSizeF(0, 0)), letterText);
    painter.end();
    // White at that strength.
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int strength = qGreen(row[x]);
            row[x] = qRgba(strength, strength, strength, strength);
        }
    }
    const QRect painted = paintedPixels(image);
    if (painted.isEmpty())
        return {};
    QImage content = image.copy(painted);
    content.setDevicePixelRatio(ratio);
    return {std::move(content), painted.topLeft() - QPoint(half, half)};
}

// Splits a position into its whole pixel and the quarter within it.
std::pair<int, int> wholeAndQuarter(double pixels)
{
    const long inQuarters = std::lround(pixels * quarters);
    const auto whole = static_cast<int>(std::floor(static_cast<double>(inQuarters) / quarters));
    return {whole, static_cast<int>(inQuarters - static_cast<long>(whole) * quarters)};
}

} // namespace

SleepLetterPicture sleepLetterPicture(int pixelSize, qreal ratio, QPointF deviceCentre)
{
    thread_local std::map<Key, Kept> kept;
    const auto [wholeX, quarterX] = wholeAndQuarter(deviceCentre.x());
    const auto [wholeY, quarterY] = wholeAndQuarter(deviceCentre.y());
    const Key key{pixelSize, std::lround(ratio * 1000), quarterX, quarterY};
    auto found = kept.find(key);
    if (found == kept.end()) {
        if (kept.size() >= mostKept)
            kept.clear();
        found = kept.emplace(key, drawLetter(key, ratio)).first;
    }
    return {found->second.image, QPoint(wholeX, wholeY) + found->second.fromCentre};
}

void paintSleepLetter(QPainter& painter, const SleepLetter& letter)
{
    if (letter.opacity <= 0)
        return;
    const QPaintDevice* device = painter.device();
    if (!device || painter.transform().type() > QTransform::TxTranslate) {
        const QFont font = letterFont(letter.pixelSize);
        painter.save();
        painter.setFont(font);
        painter.setPen(whiteAt(letter.opacity));
        drawKeptCentredText(painter, QRectF(letter.centre, QSizeF(0, 0)), letterText);
        painter.restore();
        return;
    }
    const qreal ratio = device->devicePixelRatioF();
    const SleepLetterPicture picture =
        sleepLetterPicture(letter.pixelSize, ratio, painter.transform().map(letter.centre) * ratio);
    if (picture.image.isNull())
        return;
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * letter.opacity);
    painter.drawImage(QPointF(picture.topLeft) / ratio, picture.image);
    painter.restore();
}

} // namespace quellora::ui
