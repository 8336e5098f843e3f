// Pictures of the ring screen in each phase at 1920 × 1080, saved under the
// build's gallery folder to be looked at; each also probes its pixels for the
// parts the screen shows. The fit test keeps a picture at each display size.
#include "../GallerySupport.h"
#include "RingingViewSupport.h"

#include "ui/ringing/RingPillButton.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace quellora::ui::uitest {
namespace {

using namespace std::chrono_literals;
using Phase = RingingSession::Phase;

// A dark stand-in for the video player, so the stage shows where it sits.
class StillPlayer : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0x20, 0x20, 0x28)); }
};

int glow(const QImage& image, QPointF at)
{
    return brightness(pixel(image, at.x(), at.y()));
}

// Pixel probes that a broken screen fails: each part shown is drawn where the
// view says it is.
void expectPartsDrawn(const RingingView& view, const QImage& image)
{
    // The sky is painted, not left black.
    EXPECT_GT(glow(image, QPointF(image.width() / 2.0, image.height() * 0.8)), 60);
    if (!view.phaseBarRect().isEmpty() && view.hostedScreen() == nullptr) {
        // The phase bar's dark capsule over the sky.
        const QRectF bar = view.phaseBarRect();
        EXPECT_LT(glow(image, QPointF(bar.left() + 4, bar.center().y())),
                  glow(image, QPointF(bar.left() - 6, bar.center().y())));
    }
    if (!view.clockRect().isEmpty()) {
        // Some of the clock's digits are near white.
        const QRectF clock = view.clockRect();
        int brightest = 0;
        for (qreal x = clock.left(); x < clock.right(); x += 2)
            brightest = std::max(brightest, glow(image, QPointF(x, clock.top() + clock.height() * 0.3)));
        EXPECT_GT(brightest, 600);
    }
    for (const RingPillButton* pill : {view.snoozePill(), view.previewExitButton()}) {
        if (!pill->isVisible())
            continue;
        // The capsule darkens the sky it lies on.
        const QRectF capsule = pill->capsuleRect().translated(pill->pos());
        EXPECT_LT(glow(image, QPointF(capsule.left() + 4, capsule.center().y())),
                  glow(image, QPointF(capsule.left() - 6, capsule.center().y())))
            << pill->objectName().toStdString();
    }
    if (view.awakeButton()->isVisible()) {
        // The warm button.
        const QRectF capsule = view.awakeButton()->capsuleRect().translated(view.awakeButton()->pos());
        const QColor warm = pixel(image, capsule.left() + 10, capsule.center().y());
        EXPECT_GT(warm.red(), warm.blue() + 60);
    }
}

void save(RingScreen& screen, const QString& name)
{
    ASSERT_TRUE(screen.settle());
    const QImage image = screen.render();
    ASSERT_EQ(image.size(), QSize(1920, 1080));
    expectPartsDrawn(*screen.view, image);
    EXPECT_TRUE(image.save(galleryPath(QStringLiteral("ringscreen-") + name)));
}

Alarm labelled()
{
    Alarm alarm;
    alarm.label = "Morning run";
    alarm.gentleWake = true;
    alarm.gentleWakeLeadMinutes = 10;
    alarm.snoozeLimit = 3;
    return alarm;
}

TEST(RingScreenGallery, EveryPhase)
{
    {
        RingScreen screen({MissionType::tap}, Phase::gentle, labelled());
        screen.session->setSunriseProgress(0.35);
        screen.show();
        save(screen, QStringLiteral("gentle"));
    }
    {
        RingScreen screen({MissionType::tap}, Phase::ringing, labelled());
        screen.session->setSnoozeCount(1);
        screen.show();
        save(screen, QStringLiteral("ringing-tap"));
    }
    {
        RingScreen screen({MissionType::math, MissionType::typing, MissionType::aim}, Phase::ringing);
        ScriptedParts parts;
        screen.show(true, parts.parts());
        parts.built[0]->report();
        screen.session->setQuietUntil(screen.time.now() + 25s);
        save(screen, QStringLiteral("ringing-quiet-missions"));
    }
    {
        RingScreen screen({MissionType::math}, Phase::ringing, labelled());
        screen.show(false);
        save(screen, QStringLiteral("ringing-other-display"));
    }
    {
        RingScreen screen({MissionType::math}, Phase::ringing);
        screen.session->setVideoID("dQw4w9WgXcQ");
        RingScreenParts parts;
        parts.videoPlayer = [](std::shared_ptr<const RingingSession>) { return new StillPlayer; };
        screen.show(true, parts);
        save(screen, QStringLiteral("ringing-video"));
    }
    {
        RingScreen screen({MissionType::tap}, Phase::ringing, Alarm{}, false, RingingSession::Trigger::idleGuard);
        screen.session->setIdleMinutes(45);
        screen.show(true, {}, RingScreenLook{.use24Hour = true, .sunriseEnabled = false});
        save(screen, QStringLiteral("ringing-idle-guard-no-sunrise"));
    }
    {
        RingScreen screen({MissionType::math}, Phase::ringing, Alarm{}, true);
        screen.show();
        save(screen, QStringLiteral("ringing-preview"));
    }
    {
        RingScreen screen({MissionType::math}, Phase::hardcoreCheck);
        screen.show();
        save(screen, QStringLiteral("hardcore-check"));
    }
    {
        RingScreen screen({MissionType::tap}, Phase::prayer);
        screen.show();
        save(screen, QStringLiteral("prayer-without-view"));
    }
    {
        RingScreen screen({MissionType::tap}, Phase::celebration);
        screen.show(false);
        save(screen, QStringLiteral("celebration-other-display"));
    }
    {
        RingScreen screen({MissionType::tap}, Phase::awakeCheck);
        screen.show();
        save(screen, QStringLiteral("awake-check"));
    }
}

} // namespace
} // namespace quellora::ui::uitest
