#include "core/companion/EvolutionTimeline.h"
#include "ui/companion/EvolutionFramePainting.h"
#include "ui/companion/EvolutionLightPainting.h"
#include "ui/companion/EvolutionMoviePicture.h"
#include "../GallerySupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>
#include <variant>

namespace quellora::ui {
namespace {

constexpr QSize wide{1440, 900};

QImage frameAt(double t, int from = 2, int to = 3, QColor background = Qt::transparent)
{
    return renderEvolutionFrame({from, to, t}, wide, 1, background);
}

int litPixels(const QImage& image, QRect area)
{
    int lit = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            lit += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return lit;
}

bool isEmpty(const QImage& image)
{
    return litPixels(image, image.rect()) == 0;
}

// The headline's band under the companion: y = 685 in a 1440 × 900 frame.
const QRect headlineBand{300, 665, 840, 40};

} // namespace

TEST(EvolutionFramePainting, KeyMomentsForPeopleToLookAt)
{
    // A mid-blue backdrop stands in for the sky the scene plays over.
    const QColor sky = colorFromHex(0x3A6EA5);
    for (double t : {-0.6, 1.0, 2.6, 5.0, 7.5, 7.8, 8.3, 9.0, 9.8, 11.5}) {
        const QImage image = frameAt(t, 2, 3, sky);
        EXPECT_TRUE(image.save(uitest::galleryPath(QStringLiteral("evolution-%1").arg(t, 0, 'f', 1))));
    }
}

TEST(EvolutionFramePainting, BeforeTheStartOnlyTheOldCompanionShows)
{
    const QImage image = frameAt(-0.6);
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);          // no dimmer
    EXPECT_EQ(qAlpha(image.pixel(1435, 895)), 0);     // nor flash
    EXPECT_EQ(litPixels(image, headlineBand), 0);     // nor text
    EXPECT_EQ(qAlpha(image.pixel(720, 387)), 255);    // the companion, opaque
    // The companion stands alone: its own size, with no glow around it.
    EXPECT_EQ(litPixels(image, {0, 0, 300, 900}), 0);
}

TEST(EvolutionFramePainting, DimmerFlashAndSceneEnd)
{
    EXPECT_NEAR(qAlpha(frameAt(1.4).pixel(5, 5)), 0.86 * 255, 1);
    // At the height of the flash the whole frame is white.
    const QImage flash = frameAt(7.8);
    for (QPoint at : {QPoint(5, 5), QPoint(720, 387), QPoint(1435, 895)})
        EXPECT_EQ(flash.pixel(at), qRgba(255, 255, 255, 255));
    // After the scene the dimmer rests at 0.52 and the reveal names the stage.
    const QImage end = frameAt(11.5);
    EXPECT_NEAR(qAlpha(end.pixel(5, 895)), 0.52 * 255, 1);
    EXPECT_GT(litPixels(end, {500, 700, 440, 120}), 0);
}

TEST(EvolutionFramePainting, HeadlineTypesFromTheLeft)
{
    const QImage partial = frameAt(1.0, 2, 3, Qt::black);
    const QImage full = frameAt(1.6, 2, 3, Qt::black);
    auto whiteIn = [](const QImage& image, QRect area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
        return count;
    };
    const QRect left{300, headlineBand.top(), 420, headlineBand.height()};
    const QRect right{720 + 60, headlineBand.top(), 360, headlineBand.height()};
    EXPECT_GT(whiteIn(partial, left), 50);
    EXPECT_EQ(whiteIn(partial, right), 0);
    EXPECT_GT(whiteIn(full, right), 50);
}

TEST(EvolutionFramePainting, EqualFramesAreIdentical)
{
    EXPECT_EQ(frameAt(5.3), frameAt(5.3));
    EXPECT_EQ(frameAt(8.4, 6, 7), frameAt(8.4, 6, 7));
    // The images kept from frame to frame leave nothing behind: a frame drawn
    // after others, at another size or on another thread, is the same.
    const QImage first = frameAt(8.35);
    frameAt(5.3);
    renderEvolutionFrame({2, 3, 9.0}, QSize(800, 500));
    EXPECT_EQ(frameAt(8.35), first);
    releaseEvolutionFrameScratch();
    EXPECT_EQ(frameAt(8.35), first);
    QImage elsewhere;
    std::thread([&elsewhere] { elsewhere = frameAt(8.35); }).join();
    EXPECT_EQ(elsewhere, first);
}

TEST(EvolutionLightPainting, LayersAreEmptyOutsideTheirEffects)
{
    auto back = [](double t) { return evolutionBackLightLayer({2, 3, t}, wide, 1); };
    auto front = [](double t) { return evolutionFrontLightLayer({2, 3, t}, wide, 1); };
    EXPECT_TRUE(isEmpty(back(1.4)));  // no motes yet, no rays
    EXPECT_FALSE(isEmpty(back(2.0))); // motes
    EXPECT_FALSE(isEmpty(back(7.7))); // rays alone
    EXPECT_TRUE(isEmpty(front(2.99)));
    EXPECT_FALSE(isEmpty(front(EvolutionTimeline::swapTimes().front()))); // a ripple
    EXPECT_FALSE(isEmpty(front(8.3)));                                   // ring and sparks
    EXPECT_TRUE(isEmpty(front(11.2)));
}

TEST(EvolutionLightPainting, StarPointsRightAtNoSpin)
{
    const QPainterPath star = evolutionStar({50, 50}, 10, 0);
    EXPECT_NEAR(star.boundingRect().right(), 60, 1e-9);
    EXPECT_TRUE(star.contains(QPointF(58, 50)));
    EXPECT_FALSE(star.contains(QPointF(56, 56)));
}

} // namespace quellora::ui

namespace quellora::ui {
namespace {

int highestAlpha(const QImage& image)
{
    int highest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            highest = std::max(highest, qAlpha(image.pixel(x, y)));
    return highest;
}

} // namespace

// At 2.4 s the old colours fade out under the white silhouette fading in.
// Each figure fades as a whole, so the companion is nowhere more opaque than
// the two layers over each other; a figure faded path by path shows its petal
// and crest bases, where they overlap the body, as brighter tabs.
TEST(EvolutionFramePainting, FiguresFadeAsWholesAtTwoPointFourSeconds)
{
    for (const auto& [from, to] : {std::pair{0, 1}, std::pair{2, 3}, std::pair{5, 6}}) {
        const EvolutionFrame frame{from, to, 2.4};
        const auto morph = std::get<EvolutionFrame::Morph>(frame.companion());
        ASSERT_GT(morph.oldColourOpacity, 0.2);
        ASSERT_LT(morph.oldColourOpacity, 0.5);
        const double covered =
            1 - (1 - morph.oldColourOpacity) * (1 - morph.oldSilhouetteOpacity) * (1 - morph.newSilhouetteOpacity);
        const QImage companion = renderEvolutionCompanion(frame, 300, 1);
        companion.save(uitest::galleryPath(QStringLiteral("evolution-companion-2.4-%1-%2").arg(from).arg(to)));
        EXPECT_LE(highestAlpha(companion), std::lround(covered * 255) + 2) << "stages " << from << " to " << to;
        EXPECT_GE(highestAlpha(companion), std::lround(covered * 255) - 2) << "the figure is there";
    }
}

// The movie's pictures keep the sky's slight alpha; their colours are the
// picture over black, which is what the encoder takes.
TEST(EvolutionMoviePicture, APictureKeepsTheSkysSlightAlpha)
{
    const EvolutionMoviePicture movie(wide);
    const QImage picture = movie.render({2, 3, 0.9});
    int lowest = 255;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            lowest = std::min(lowest, qAlpha(picture.pixel(x, y)));
    EXPECT_LT(lowest, 255);
    EXPECT_GT(lowest, 150);
}

} // namespace quellora::ui
