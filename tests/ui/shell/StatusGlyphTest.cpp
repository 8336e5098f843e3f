#include "ui/shell/StatusGlyph.h"

#include "ui/companion/MenuBarSun.h"
#include "../Gallery.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPixmap>

namespace quellora::ui {
namespace {

constexpr MenuBarMood allMoods[] = {MenuBarMood::awake, MenuBarMood::asleep, MenuBarMood::wilted};

TEST(StatusGlyph, TrayIconReadsOnDarkAndLightPanelsAtEverySizeAHostAsksFor)
{
    // A plain glyph in one colour vanishes on a panel of that colour: the
    // black template under a dark tint2 panel.
    EXPECT_EQ(pixelsReadableOn(menuBarSunImage(4, MenuBarMood::awake, 1, Qt::black), Qt::black), 0);

    const QList<QSize> asked = {QSize(16, 16), QSize(18, 18), QSize(22, 22), QSize(24, 24), QSize(32, 32),
                                QSize(48, 48), QSize(64, 64), QSize(22, 18), QSize(36, 36)};
    for (int stage = 0; stage <= 7; ++stage) {
        for (const MenuBarMood mood : allMoods) {
            const QIcon icon = trayIcon(stage, mood);
            for (const QSize& size : asked) {
                SCOPED_TRACE(::testing::Message() << "stage " << stage << " mood " << static_cast<int>(mood) << " at "
                                                << size.width() << "x" << size.height());
                const QImage image = icon.pixmap(size, 1.0).toImage();
                ASSERT_EQ(image.size(), size) << "drawn at the size asked, not scaled";
                // A good part of the area stands out on each panel (the wide
                // orbit stage squeezed into a square is the thinnest).
                const int enough = size.width() * size.height() / 25;
                EXPECT_GT(pixelsReadableOn(image, Qt::black), enough);
                EXPECT_GT(pixelsReadableOn(image, Qt::white), enough);
                EXPECT_GT(pixelsReadableOn(image, QColor(0x30, 0x30, 0x38)), enough) << "a grey-dark panel";
                EXPECT_GT(pixelsReadableOn(image, QColor(0xd6, 0xd6, 0xd6)), enough) << "a grey-light panel";
            }
        }
    }
}

TEST(StatusGlyph, TrayIconOffersTheGlyphsThreeScales)
{
    EXPECT_EQ(trayIcon(4, MenuBarMood::awake).availableSizes(),
              (QList<QSize>{QSize(18, 18), QSize(36, 36), QSize(54, 54)}));
    EXPECT_EQ(trayIcon(3, MenuBarMood::asleep).availableSizes(),
              (QList<QSize>{QSize(22, 18), QSize(44, 36), QSize(66, 54)}));
    // The moods stay told apart at the smallest size.
    // Every form at 22 px on a black, a dark grey, a light grey and a white
    // panel, four times enlarged, for people to look at.
    const QColor panels[] = {Qt::black, QColor(0x30, 0x30, 0x38), QColor(0xd6, 0xd6, 0xd6), Qt::white};
    QImage sheet(8 * 3 * 26, 4 * 26, QImage::Format_ARGB32);
    QPainter painter(&sheet);
    for (int row = 0; row < 4; ++row) {
        painter.fillRect(QRect(0, row * 26, sheet.width(), 26), panels[row]);
        for (int stage = 0; stage <= 7; ++stage)
            for (int m = 0; m < 3; ++m)
                painter.drawImage((stage * 3 + m) * 26 + 2, row * 26 + 2,
                                  trayGlyphImage(stage, allMoods[m], QSize(22, 22)));
    }
    painter.end();
    gallery::keep(sheet.scaled(sheet.size() * 4), QStringLiteral("tray-icons"));

    const QImage awake = trayGlyphImage(4, MenuBarMood::awake, QSize(22, 22));
    EXPECT_NE(awake, trayGlyphImage(4, MenuBarMood::asleep, QSize(22, 22)));
    EXPECT_NE(awake, trayGlyphImage(4, MenuBarMood::wilted, QSize(22, 22)));
}

// The window's icon draws its pictures when asked instead of keeping four of
// them, and gives at every size what the icon of the four fixed pictures gave.
TEST(StatusGlyph, ApplicationIconDrawsWhatTheFourFixedPicturesGaveAndKeepsOnlyASmallOne)
{
    for (const bool wilted : {false, true}) {
        QIcon fixed;
        for (const int side : {32, 64, 128, 256})
            fixed.addPixmap(applicationIconPicture(wilted, side));
        const QIcon drawn = applicationIcon(wilted);
        EXPECT_EQ(drawn.availableSizes(), fixed.availableSizes());
        for (const int side : {16, 28, 32, 48, 64, 100, 256, 300}) {
            const QImage expected = fixed.pixmap(QSize(side, side)).toImage();
            const QImage actual = drawn.pixmap(QSize(side, side)).toImage();
            EXPECT_EQ(actual.size(), expected.size()) << side << (wilted ? " wilted" : "");
            EXPECT_TRUE(actual.convertToFormat(expected.format()) == expected) << side << (wilted ? " wilted" : "");
        }
        // The logo a screen draws with every frame is kept; a window
        // manager's large pictures are drawn afresh each time.
        EXPECT_EQ(drawn.pixmap(QSize(28, 28)).cacheKey(), drawn.pixmap(QSize(28, 28)).cacheKey());
        EXPECT_NE(drawn.pixmap(QSize(256, 256)).cacheKey(), drawn.pixmap(QSize(256, 256)).cacheKey());
    }
}

} // namespace
} // namespace quellora::ui
