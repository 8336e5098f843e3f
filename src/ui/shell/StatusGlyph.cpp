#include "ui/shell/StatusGlyph.h"

#include "core/companion/MenuBarGlyph.h"
#include "ui/companion/DuzavPainting.h"
#include "ui/companion/MenuBarSun.h"
#include "ui/design/Dov.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace quellora::ui {

namespace {

const QColor trayFill = DOV::C::gold;
const QColor trayRim = DOV::C::bgWindow;

// Draws the tray picture at the size asked for, instead of Qt scaling the
// nearest of a few fixed bitmaps into a blur.
class TrayGlyphEngine final : public QIconEngine {
public:
    TrayGlyphEngine(int stage, MenuBarMood mood) : m_stage(stage), m_mood(mood) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image = trayGlyphImage(m_stage, m_mood, rect.size() * ratio);
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect, image);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(trayGlyphImage(m_stage, m_mood, size));
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        QPixmap drawn = QPixmap::fromImage(trayGlyphImage(m_stage, m_mood, size * scale));
        drawn.setDevicePixelRatio(scale);
        return drawn;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        const int width = static_cast<int>(companion::menuBarGlyphWidth(m_stage));
        const int height = static_cast<int>(companion::menuBarGlyphHeight);
        return {QSize(width, height), QSize(width * 2, height * 2), QSize(width * 3, height * 3)};
    }
    QIconEngine* clone() const override { return new TrayGlyphEngine(m_stage, m_mood); }
    QString key() const override { return QStringLiteral("QuelloraTrayGlyph"); }
    bool isNull() override { return false; }

private:
    int m_stage;
    MenuBarMood m_mood;
};

QImage tinted(const QImage& mask, const QColor& colour)
{
    QImage image = mask;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

double luma(const QColor& colour)
{
    return 0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF();
}

} // namespace

QIcon applicationIcon(bool wilted)
{
    Duzav companion;
    companion.stage = 4;
    companion.wilted = wilted;
    companion.fills = true;
    companion.bare = true;
    QIcon icon;
    for (const int size : {32, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(DOV::C::bgWindow);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
        paintDuzav(painter, companion, QRectF(size * 0.04, size * 0.04, size * 0.92, size * 0.92), 0);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon trayIcon(int stage, MenuBarMood mood)
{
    return QIcon(new TrayGlyphEngine(stage, mood));
}

QImage trayGlyphImage(int stage, MenuBarMood mood, QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    const double width = companion::menuBarGlyphWidth(stage);
    const double height = companion::menuBarGlyphHeight;
    // About three quarters of a point of rim, and at least a pixel.
    const int rim = std::max(1, static_cast<int>(std::lround(0.75 * std::min(pixels.width() / width,
                                                                              pixels.height() / height))));
    const double scale = std::min((pixels.width() - 2 * rim) / width, (pixels.height() - 2 * rim) / height);
    if (scale <= 0)
        return image;

    QImage mask = image;
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate((pixels.width() - width * scale) / 2, (pixels.height() - height * scale) / 2);
        painter.scale(scale, scale);
        paintMenuBarSun(painter, stage, mood, width);
    }
    // The rim is the glyph grown by `rim` pixels in the dark colour; it also
    // fills the face's holes, so the face shows dark on the gold.
    const QImage rimImage = tinted(mask, trayRim);
    QPainter painter(&image);
    for (int dy = -rim; dy <= rim; ++dy)
        for (int dx = -rim; dx <= rim; ++dx)
            if (dx * dx + dy * dy <= rim * rim + rim)
                painter.drawImage(dx, dy, rimImage);
    painter.drawImage(0, 0, tinted(mask, trayFill));
    return image;
}

int pixelsReadableOn(const QImage& image, const QColor& panel)
{
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    const double panelLuma = luma(panel);
    int readable = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QColor pixel = plain.pixelColor(x, y);
            const double alpha = pixel.alphaF();
            const double shown = alpha * luma(pixel) + (1 - alpha) * panelLuma;
            readable += std::abs(shown - panelLuma) >= 0.35 ? 1 : 0;
        }
    }
    return readable;
}

} // namespace quellora::ui
