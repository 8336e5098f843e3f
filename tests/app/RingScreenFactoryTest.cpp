#include "app/RingScreenFactory.h"
#include "core/engine/RingingSession.h"
#include "support/Alarms.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "ui/missions/MissionContainerView.h"
#include "ui/ringing/CelebrationView.h"
#include "ui/ringing/PrayerView.h"
#include "ui/ringing/RingingView.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

namespace quellora::testing {
namespace {

// The program's ring windows show the full wake-up screen, and it hosts the
// missions, the prayer and the good-morning screens the program draws.
TEST(RingScreenFactoryTest, BuildsTheWakeUpScreenWithItsMissionPrayerAndCelebration)
{
    VirtualTime time(TimePoint{});
    FakeEffectSounds sounds;
    auto session = std::make_shared<RingingSession>(alarmAt(7, 5), 1, RingingSession::Phase::ringing,
                                                    std::vector<MissionType>{MissionType::tap}, false,
                                                    RingingSession::Trigger::scheduled, sounds);
    Settings settings;
    settings.useFahrenheit = true;
    const auto factory = app::ringScreenFactory({.clock = time, .timers = time, .sounds = sounds, .settings = [&] { return settings; }});
    std::unique_ptr<QWidget> widget(factory(session, RingScreenLook{.use24Hour = true}, true));
    auto* view = qobject_cast<ui::RingingView*>(widget.get());
    ASSERT_NE(view, nullptr);
    widget->resize(1280, 800);
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<ui::MissionContainerView*>(view->missionView()) != nullptr; }, 10000));

    session->setPrayerEnds(time.now() + std::chrono::minutes(5));
    session->setPhase(RingingSession::Phase::prayer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<ui::PrayerView*>(view->hostedScreen()) != nullptr; }, 10000));

    session->setPhase(RingingSession::Phase::celebration);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<ui::CelebrationView*>(view->hostedScreen()) != nullptr; }, 10000));
}

// Nothing draws the evolution yet: an evolved companion must not hold the
// good-morning screen back.
TEST(RingScreenFactoryTest, AnEvolutionWithNothingToPlayGoesStraightToTheCelebration)
{
    VirtualTime time(TimePoint{});
    FakeEffectSounds sounds;
    auto session = std::make_shared<RingingSession>(alarmAt(7, 5), 1, RingingSession::Phase::ringing,
                                                    std::vector<MissionType>{MissionType::tap}, false,
                                                    RingingSession::Trigger::scheduled, sounds);
    session->setDidEvolve(true);
    session->setOldStage(2);
    session->setNewStage(3);
    session->setEvolutionStart(time.now());
    std::unique_ptr<QWidget> widget(app::ringScreenFactory({.clock = time, .timers = time, .sounds = sounds})(session, RingScreenLook{}, true));
    auto* view = qobject_cast<ui::RingingView*>(widget.get());
    ASSERT_NE(view, nullptr);
    widget->resize(1280, 800);
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    session->setPhase(RingingSession::Phase::celebration);
    EXPECT_TRUE(QTest::qWaitFor([&] { return session->evolutionFinished(); }, 10000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<ui::CelebrationView*>(view->hostedScreen()) != nullptr; }, 10000));
}

} // namespace
} // namespace quellora::testing
