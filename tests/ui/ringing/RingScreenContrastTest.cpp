// The ring screen's small gold texts, the alarm's label and the mission
// header, read against what lies behind them: at least 4.5:1 (WCAG) on the
// displays people have, from a faint to the brightest sunrise glow.
#include "../GallerySupport.h"
#include "RingingViewSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quellora::ui::uitest {
namespace {

using Phase = RingingSession::Phase;

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QColor colour)
{
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double luminanceAt(const QImage& image, qreal x, qreal y)
{
    return luminance(image.pixelColor(QPointF(x, y).toPoint()));
}

// The contrast of the line centred in `band`: its brightest text pixel
// against the darkest of what lies left of the text along the line's middle
// (the sky, or whatever the screen puts behind the text there).
double lineContrast(const QImage& image, const QRectF& band)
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

TEST(RingScreenContrast, TheLabelAndTheMissionHeaderReadOnTheGlow)
{
    struct Display {
        QSize size;
        const char* name;
    };
    for (const Display display :
         {Display{{1280, 800}, "1280x800"}, Display{{1366, 768}, "1366x768"}, Display{{1920, 1080}, "1920x1080"}}) {
        for (const double sunrise : {0.12, 0.5, 1.0}) {
            SCOPED_TRACE(std::string(display.name) + " sunrise " + std::to_string(sunrise));
            Alarm alarm;
            alarm.label = "Morning run";
            RingScreen screen({MissionType::math, MissionType::typing}, Phase::ringing, alarm);
            screen.session->setSunriseProgress(sunrise);
            ScriptedParts parts;
            RingingView& view = screen.show(true, parts.parts(), {}, display.size);
            ASSERT_TRUE(screen.settle());
            const QImage image = screen.render();
            ASSERT_FALSE(view.headerRect().isEmpty());
            ASSERT_FALSE(view.labelRect().isEmpty());
            EXPECT_GE(lineContrast(image, view.headerRect()), 4.5) << "MISSION 1 OF 2";
            EXPECT_GE(lineContrast(image, view.labelRect()), 4.5) << "the alarm's label";
            if (sunrise == 1.0 && display.size != QSize(1920, 1080))
                image.save(galleryPath(QStringLiteral("ringscreen-small-texts-%1").arg(display.name)));
        }
    }
}

} // namespace
} // namespace quellora::ui::uitest
