// The ring screen's small texts, the date under the clock, the alarm's label,
// the gentle wake's greeting, the mission header, the snooze pill's count of
// snoozes left and the other displays' capsule, read
// against what lies behind them: at least 4.5:1 (WCAG) on the displays people
// have, from a faint to the brightest sunrise glow.
#include "../GallerySupport.h"
#include "../TextContrast.h"
#include "RingingViewSupport.h"
#include "ui/ringing/RingPillButton.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quellora::ui::uitest {
namespace {

using Phase = RingingSession::Phase;

// The contrast of the last text of a capsule's row, `text`: its brightest
// pixel against the brightest of the capsule's padding after it, along the
// line's middle, where the capsule reaches its end (its fill over the sky).
double trailingContrast(const QImage& image, const QRectF& text, const QRectF& capsule)
{
    double brightest = 0;
    for (qreal x = text.left(); x < text.right(); x += 1)
        for (qreal row = text.top() + 1; row < text.bottom() - 1; row += 1)
            brightest = std::max(brightest, luminanceAt(image, x, row));
    double brightestBehind = 0;
    for (qreal x = text.right() + 3; x < capsule.right() - 3; x += 1)
        brightestBehind = std::max(brightestBehind, luminanceAt(image, x, text.center().y()));
    return (brightest + 0.05) / (brightestBehind + 0.05);
}

TEST(RingScreenContrast, TheSmallTextsReadOnTheGlow)
{
    struct Display {
        QSize size;
        const char* name;
    };
    // The main display while it rings and in the gentle wake before, and
    // another display while the main one rings.
    struct Screen {
        Phase phase;
        bool interactive;
        const char* name;
    };
    for (const Display display :
         {Display{{1280, 800}, "1280x800"}, Display{{1366, 768}, "1366x768"}, Display{{1920, 1080}, "1920x1080"}}) {
        for (const Screen shown : {Screen{Phase::ringing, true, "ringing"}, Screen{Phase::gentle, true, "gentle"},
                                   Screen{Phase::ringing, false, "other-display"}}) {
            for (const double sunrise : {0.12, 0.5, 1.0}) {
                SCOPED_TRACE(std::string(display.name) + " " + shown.name + " sunrise " + std::to_string(sunrise));
                Alarm alarm;
                alarm.label = "Morning run";
                RingScreen screen({MissionType::math, MissionType::typing}, shown.phase, alarm);
                screen.session->setSunriseProgress(sunrise);
                ScriptedParts parts;
                RingingView& view = screen.show(shown.interactive, parts.parts(), {}, display.size);
                ASSERT_TRUE(screen.settle());
                const QImage image = screen.render();
                ASSERT_FALSE(view.dateRect().isEmpty());
                ASSERT_FALSE(view.labelRect().isEmpty());
                EXPECT_GE(lineContrast(image, view.dateRect()), 4.5) << "the date";
                EXPECT_GE(lineContrast(image, view.labelRect()), 4.5) << "the alarm's label";
                if (shown.phase == Phase::gentle) {
                    ASSERT_FALSE(view.clockEyebrowRect().isEmpty());
                    EXPECT_GE(lineContrast(image, view.clockEyebrowRect()), 4.5) << "GOOD MORNING";
                } else if (shown.interactive) {
                    ASSERT_FALSE(view.headerRect().isEmpty());
                    EXPECT_GE(lineContrast(image, view.headerRect()), 4.5) << "MISSION 1 OF 2";
                    const RingPillButton* snooze = view.snoozePill();
                    ASSERT_TRUE(snooze->isVisibleTo(&view));
                    ASSERT_EQ(snooze->look().trailing, QStringLiteral("\u00B7 3 left"));
                    const QRectF capsule = snooze->capsuleRect().translated(snooze->pos());
                    EXPECT_GE(trailingContrast(image, pillTrailingRect(snooze->look(), capsule), capsule), 4.5)
                        << "the snoozes left";
                } else {
                    const QRectF capsule = view.ambientCapsuleRect();
                    ASSERT_FALSE(capsule.isEmpty());
                    const PillLook look = scaledPillLook(ambientCapsuleLook(), view.contentScale());
                    EXPECT_GE(trailingContrast(image, pillTextRect(look, capsule), capsule), 4.5)
                        << "Solve the mission on your main display";
                }
                if (sunrise == 1.0 && display.size != QSize(1920, 1080))
                    image.save(
                        galleryPath(QStringLiteral("ringscreen-small-texts-%1-%2").arg(shown.name, display.name)));
            }
        }
    }
}

} // namespace
} // namespace quellora::ui::uitest
