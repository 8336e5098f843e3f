#include "app/selftest/SystemAndRingGroups.h"

#include "core/companion/MenuBarGlyph.h"
#include "ui/companion/MenuBarSun.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <array>
#include <cstdlib>

namespace quellora::app::selftest {

namespace {

constexpr std::array kMoods = {MenuBarMood::awake, MenuBarMood::asleep, MenuBarMood::wilted};
constexpr int kStages = 8;
// The glyph's height in points at 1x, 2x and 3x.
constexpr int kPointHeight = static_cast<int>(companion::menuBarGlyphHeight);

// Linux trays show no template images, so the glyph is drawn in the panel's
// colour instead: every pixel that shows carries that colour and only its
// alpha differs.
bool drawnInTint(const QImage& image, const QColor& tint)
{
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < plain.width(); ++x) {
        for (int y = 0; y < plain.height(); ++y) {
            const QColor pixel = plain.pixelColor(x, y);
            // Faint edge pixels lose colour precision to premultiplication.
            if (pixel.alpha() < 128)
                continue;
            if (std::abs(pixel.red() - tint.red()) > 2 || std::abs(pixel.green() - tint.green()) > 2
                || std::abs(pixel.blue() - tint.blue()) > 2)
                return false;
        }
    }
    return true;
}

int pixelsShowing(const QImage& image)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            count += image.pixelColor(x, y).alphaF() > 0.5 ? 1 : 0;
    return count;
}

bool isUsable(const QIcon& icon, const QColor& tint)
{
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.size() != 3)
        return false;
    for (qsizetype scale = 1; scale <= sizes.size(); ++scale)
        if (sizes[scale - 1].height() != kPointHeight * scale)
            return false;
    const QPixmap first = icon.pixmap(sizes.first(), 1.0);
    if (first.isNull())
        return false;
    const QImage bitmap = first.toImage();
    return bitmap.height() == kPointHeight && drawnInTint(bitmap, tint) && pixelsShowing(bitmap) > 20;
}

} // namespace

void trayImageChecks(const Check& check, const TrayIconMaker& makeIcon)
{
    check("every form has its menu bar symbol, awake, asleep and wilted", holds([&] {
              const QColor tint = ui::trayTint(QGuiApplication::palette());
              int usable = 0;
              for (int stage = 0; stage < kStages; ++stage) {
                  for (const MenuBarMood mood : kMoods) {
                      if (!isUsable(makeIcon(stage, mood), tint))
                          return false;
                      ++usable;
                  }
              }
              return usable == 24;
          }));
}

void trayImageChecks(const Check& check)
{
    trayImageChecks(check, [](int stage, MenuBarMood mood) {
        return ui::menuBarSunIcon(stage, mood, ui::trayTint(QGuiApplication::palette()));
    });
}

} // namespace quellora::app::selftest
