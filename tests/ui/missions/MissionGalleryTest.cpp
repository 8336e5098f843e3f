// Pictures of every mission at a gentle and a hard difficulty, for looking at,
// each checked to show its mission inside the picture.
#include "../GallerySupport.h"
#include "MissionTestSupport.h"
#include "support/qt/AnimationWatch.h"

#include "ui/missions/AimMissionView.h"
#include "ui/missions/ClickMissionView.h"
#include "ui/missions/ColorTilesMissionView.h"
#include "ui/missions/MathMissionView.h"
#include "ui/missions/MissingSymbolMissionView.h"
#include "ui/missions/MissionButton.h"
#include "ui/missions/TypingMissionView.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quellora::ui::uitest {
namespace {

// A little progress in each mission, so the picture shows its states.
void playABit(MissionContainerView& container, MissionHarness& harness)
{
    QWidget* view = container.missionView();
    if (auto* math = qobject_cast<MathMissionView*>(view)) {
        QTest::keyClicks(math, QString::number(math->mission().problems()[0].answer));
        const int answer = math->mission().current()->answer;
        QTest::keyClicks(math, QString::number(answer).left(std::max<int>(1, QString::number(answer).size() - 1)));
    } else if (auto* typing = qobject_cast<TypingMissionView*>(view)) {
        const QString phrase = QString::fromStdString(typing->mission().phrase());
        typing->field()->setFocus();
        QTest::keyClicks(typing->field(), phrase.left(6) + QStringLiteral("q"));
    } else if (auto* symbol = qobject_cast<MissingSymbolMissionView*>(view)) {
        const SymbolRound& round = *symbol->mission().current();
        for (auto* option : symbol->options())
            if (!round.isCorrect(option->text().toStdString())) {
                option->click();
                break;
            }
    } else if (auto* tiles = qobject_cast<ColorTilesMissionView*>(view)) {
        (void)tiles;
    } else if (auto* aim = qobject_cast<AimMissionView*>(view)) {
        for (int i = 0; i < 3; ++i) {
            const auto target = aim->mission().round().targets().front().point;
            QTest::mouseClick(aim->field(), Qt::LeftButton, {}, QPoint(int(target.x), int(target.y)));
        }
        QTest::mouseClick(aim->field(), Qt::LeftButton, {}, QPoint(4, 150));
        harness.time.advance(Millis(100));
    } else if (auto* clicks = qobject_cast<ClickMissionView*>(view)) {
        for (int i = 0; i < 9; ++i)
            QTest::mouseClick(clicks->ring(), Qt::LeftButton, {}, clicks->ring()->rect().center());
    }
}

// The share of the pixels in `area` that differ sharply from their right-hand
// neighbour: the dawn behind a mission is a smooth gradient, so only what the
// mission draws (text, edges, targets) counts.
double sharpShare(const QImage& image, const QRect& area)
{
    int sharp = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x)
            if (std::abs(brightness(image.pixelColor(x, y)) - brightness(image.pixelColor(x + 1, y))) > 90)
                ++sharp;
    return double(sharp) / (double(area.width()) * area.height());
}

TEST(MissionGallery, EveryMissionAtTwoDifficulties)
{
    testing::AnimationWatch animations;
    for (const MissionType mission : allMissionTypes) {
        for (const int difficulty : {1, 5}) {
            MissionHarness harness;
            harness.growthPoints = 450;
            auto container = harness.make(mission, difficulty);
            playABit(*container, harness);
            const QString name =
                QStringLiteral("mission-%1-%2").arg(QString::fromLatin1(rawValue(mission).data())).arg(difficulty);
            SCOPED_TRACE(name.toStdString());
            // A shake or a filling bar is pictured where it comes to rest.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !animations.anyRunning(); }, 10000));
            const QImage image = renderOnDawn(*container);
            image.save(galleryPath(name));
            const QByteArray folder = qgetenv("QUELLORA_MISSION_PNGS");
            if (!folder.isEmpty())
                image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));

            // The mission's own view lies inside the picture, takes a good part
            // of it and draws there, its controls too (below the top third,
            // where a heading may sit). A drawn mission has 0.6 % and more
            // sharp pixels, 0.2 % and more below; the dawn alone has none.
            const QWidget* view = container->missionView();
            ASSERT_NE(view, nullptr);
            const QRect area(view->mapTo(container.get(), QPoint(0, 0)) + QPoint(24, 24), view->size());
            ASSERT_TRUE(image.rect().contains(area))
                << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
            EXPECT_GT(area.width() * area.height(), image.width() * image.height() / 8);
            EXPECT_GT(sharpShare(image, area), 0.003);
            const int third = image.height() / 3;
            EXPECT_GT(sharpShare(image, area.intersected(QRect(0, third, image.width(), image.height() - third))),
                      0.001);
        }
    }
}

} // namespace
} // namespace quellora::ui::uitest
