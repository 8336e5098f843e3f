#include "app/selftest/SystemAndRingGroups.h"

#include "core/companion/MenuBarGlyph.h"
#include "ui/shell/StatusGlyph.h"

#include <QImage>
#include <QPixmap>

#include <array>

namespace quellora::app::selftest {

namespace {

constexpr std::array moods = {MenuBarMood::awake, MenuBarMood::asleep, MenuBarMood::wilted};
constexpr int stages = 8;
// The glyph's height in points at 1x, 2x and 3x.
constexpr int pointHeight = static_cast<int>(companion::menuBarGlyphHeight);

int pixelsShowing(const QImage& image)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            count += image.pixelColor(x, y).alphaF() > 0.5 ? 1 : 0;
    return count;
}

// Linux trays show no template images and do not reliably tell the panel's
// colour: the glyph has to read on a black panel and on a white one.
bool readsOnAnyPanel(const QImage& image)
{
    return ui::pixelsReadableOn(image, Qt::black) > 20 && ui::pixelsReadableOn(image, Qt::white) > 20;
}

bool isUsable(const QIcon& icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.size() != 3)
        return false;
    for (qsizetype scale = 1; scale <= sizes.size(); ++scale)
        if (sizes[scale - 1].height() != pointHeight * scale)
            return false;
    const QPixmap first = icon.pixmap(sizes.first(), 1.0);
    if (first.isNull())
        return false;
    const QImage bitmap = first.toImage();
    return bitmap.height() == pointHeight && pixelsShowing(bitmap) > 20 && readsOnAnyPanel(bitmap);
}

} // namespace

void trayImageChecks(const Check& check, const TrayIconMaker& makeIcon)
{
    check("every form has its menu bar symbol, awake, asleep and wilted", holds([&] {
              int usable = 0;
              for (int stage = 0; stage < stages; ++stage) {
                  for (const MenuBarMood mood : moods) {
                      if (!isUsable(makeIcon(stage, mood)))
                          return false;
                      ++usable;
                  }
              }
              return usable == 24;
          }));
}

void trayImageChecks(const Check& check)
{
    trayImageChecks(check, [](int stage, MenuBarMood mood) { return ui::trayIcon(stage, mood); });
}

} // namespace quellora::app::selftest
