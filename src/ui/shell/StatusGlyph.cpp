#include "ui/shell/StatusGlyph.h"

#include "core/companion/MenuBarGlyph.h"
#include "ui/companion/DuzavPainting.h"
#include "ui/companion/MenuBarSun.h"
#include "ui/design/Dov.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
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

// The window's icon, drawn when asked: a window manager takes its large
// pictures once, when the window is made, and a program hidden in the tray
// should not keep a quarter of a megabyte of them. What it gives at any size
// is what an icon of the four fixed pictures gave: the smallest that is at
// least as large, smoothly scaled down. Only the last small picture is kept,
// for a screen that draws the logo with every frame.
class ApplicationIconEngine final : public QIconEngine {
public:
    explicit ApplicationIconEngine(bool wilted) : m_wilted(wilted) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        if (!m_kept.isNull() && m_kept.width() == side)
            return m_kept;
        const int drawn = drawnSide(side);
        QPixmap picture = applicationIconPicture(m_wilted, drawn);
        if (drawn > side)
            picture = picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (picture.width() <= keptSide)
            m_kept = picture;
        return picture;
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap drawn = pixmap(size * scale, mode, state);
        drawn.setDevicePixelRatio(scale);
        return drawn;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min({size.width(), size.height(), sides.back()});
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : sides)
            sizes.append(QSize(side, side));
        return sizes;
    }
    QIconEngine* clone() const override { return new ApplicationIconEngine(m_wilted); }
    QString key() const override { return QStringLiteral("QuelloraApplicationIcon"); }
    bool isNull() override { return false; }

private:
    static constexpr std::array<int, 4> sides{32, 64, 128, 256};
    static constexpr int keptSide = 64;

    static int drawnSide(int side)
    {
        const auto larger = std::find_if(sides.begin(), sides.end(), [side](int fixed) { return fixed >= side; });
        return larger != sides.end() ? *larger : sides.back();
    }

    bool m_wilted;
    QPixmap m_kept;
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

QPixmap applicationIconPicture(bool wilted, int side)
{
    Duzav companion;
    companion.stage = 4;
    companion.wilted = wilted;
    companion.fills = true;
    companion.bare = true;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DOV::C::bgWindow);
    painter.drawRoundedRect(QRectF(0, 0, side, side), side * 0.22, side * 0.22);
    paintDuzav(painter, companion, QRectF(side * 0.04, side * 0.04, side * 0.92, side * 0.92), 0);
    painter.end();
    return pixmap;
}

QIcon applicationIcon(bool wilted)
{
    return QIcon(new ApplicationIconEngine(wilted));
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
