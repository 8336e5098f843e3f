// Pictures of every mission at a gentle and a hard difficulty, for looking at.
#include "../GallerySupport.h"
#include "MissionTestSupport.h"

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
    QTest::qWait(500);
}

TEST(MissionGallery, EveryMissionAtTwoDifficulties)
{
    for (const MissionType mission : allMissionTypes) {
        for (const int difficulty : {1, 5}) {
            MissionHarness harness;
            harness.growthPoints = 450;
            auto container = harness.make(mission, difficulty);
            playABit(*container, harness);
            const QImage image = renderOnDawn(*container);
            const QString name =
                QStringLiteral("mission-%1-%2").arg(QString::fromLatin1(rawValue(mission).data())).arg(difficulty);
            image.save(galleryPath(name));
            const QByteArray folder = qgetenv("QUELLORA_MISSION_PNGS");
            if (!folder.isEmpty())
                image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
            EXPECT_FALSE(image.isNull());
        }
    }
}

} // namespace
} // namespace quellora::ui::uitest
