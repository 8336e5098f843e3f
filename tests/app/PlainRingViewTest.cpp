/*
 * Draws the ringing view off screen once per clock format and checks the pictures by their pixels:
 * black corners, bright pixels in the middle, and a difference between the two formats. The test
 * works on the images render returns; the PNG copies in the build folder's gallery are never read
 * back.
 */
#include "app/PlainRingView.h"
#include "core/engine/RingingSession.h"
#include "support/Alarms.h"
#include "support/fakes/FakeEffectSounds.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

#include <memory>

namespace quellora::testing {
namespace {

QImage render(bool use24Hour)
{
    // Declared before the session and the view, so it is destroyed after both of these pointers.
    FakeEffectSounds sounds;
    auto session = std::make_shared<RingingSession>(alarmAt(7, 5), 1, RingingSession::Phase::ringing,
                                                    std::vector<MissionType>{}, false,
                                                    RingingSession::Trigger::scheduled, sounds);
    std::unique_ptr<QWidget> view(app::plainRingViewFactory()(session, RingScreenLook{.use24Hour = use24Hour}, true));
    view->resize(1920, 1080);
    QImage image(view->size(), QImage::Format_RGB32);
    view->render(&image);
    const QString folder = QStringLiteral(QUELLORA_BINARY_DIR "/gallery");
    QDir().mkpath(folder);
    image.save(folder + (use24Hour ? QStringLiteral("/plain-ring-24h.png") : QStringLiteral("/plain-ring-12h.png")));
    return image;
}

// Samples every second row and column: the 800 by 400 cut gives 200 * 400 = 80,000 samples, and
// more than 500 must be brighter than gray 200.
int brightPixels(const QImage& image)
{
    int bright = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            bright += qGray(image.pixel(x, y)) > 200;
    return bright;
}

TEST(PlainRingViewTest, ShowsTheAlarmTimeWhiteOnBlackInTheChosenClockFormat)
{
    const QImage twelve = render(false);
    const QImage twentyFour = render(true);
    for (const QImage& image : {twelve, twentyFour}) {
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
        EXPECT_EQ(image.pixel(1919, 1079), qRgb(0, 0, 0));
        EXPECT_GT(brightPixels(image.copy(560, 340, 800, 400)), 500) << "no time in the middle";
    }
    EXPECT_NE(twelve, twentyFour) << "the clock format is not followed";
}

} // namespace
} // namespace quellora::testing
