/*
 * Checks which widgets the ring screen factory builds for a RingingSession, by moving the session
 * through its phases and watching what the RingingView hosts. Each test sets up virtual time, fake
 * sounds and a session, then calls the factory with the session, a RingScreenLook and a flag that
 * is false for the other displays. The widget is shown off screen, and QTest::qWaitFor keeps the
 * event loop running until the expected child screen turns up. Virtual time stands still unless a
 * test advances it, while the limits of the waits count real milliseconds.
 */
#include "app/RingScreenFactory.h"
#include "core/engine/RingingSession.h"
#include "support/Alarms.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeRingingActions.h"
#include "ui/companion/DuzavView.h"
#include "ui/missions/MissionContainerView.h"
#include "ui/ringing/CelebrationView.h"
#include "ui/ringing/PrayerView.h"
#include "ui/ringing/RingingView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <memory>

namespace quellora::testing {
namespace {

// The program's ring windows show the full wake-up screen, and it hosts the
// missions, the prayer and the good-morning screens the program draws.
TEST(RingScreenFactoryTest, BuildsTheWakeUpScreenWithItsMissionPrayerAndCelebration)
{
    // Declared before the session and the widget, so it is destroyed after them: locals go in
    // reverse order.
    VirtualTime time(TimePoint{});
    FakeEffectSounds sounds;
    auto session = std::make_shared<RingingSession>(
        alarmAt(7, 5), 1, RingingSession::Phase::ringing, std::vector<MissionType>{MissionType::clicks}, false,
        RingingSession::Trigger::scheduled, sounds, std::make_shared<FakeRingingActions>());
    Settings settings;
    settings.useFahrenheit = true;
    // The lambda captures settings by reference, so each call reads the current values and
    // settings has to outlive whatever keeps the lambda.
    const auto factory = app::ringScreenFactory({.clock = time, .timers = time, .sounds = sounds, .settings = [&] { return settings; }});
    // The widget is built without a parent, so the unique_ptr is its only owner.
    std::unique_ptr<QWidget> widget(factory(session, RingScreenLook{.use24Hour = true}, true));
    auto* view = qobject_cast<ui::RingingView*>(widget.get());
    ASSERT_NE(view, nullptr);
    widget->resize(1920, 1080);
    // Must come before show(): the widget then counts as visible and gets its layout, but no
    // window appears on the desktop.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    // Polls instead of checking once, because the mission may be put in only after events have
    // run. qobject_cast gives null for a null pointer, so asking too early is harmless.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<ui::MissionContainerView*>(view->missionView()) != nullptr; }, 10000));
    // QUELLORA_BINARY_DIR has to be a string literal, as it is joined to "/gallery" at compile
    // time. The picture saved below is for people to look at; no expectation reads it.
    const QString gallery = QStringLiteral(QUELLORA_BINARY_DIR "/gallery");
    QDir().mkpath(gallery);
    widget->grab().save(gallery + QStringLiteral("/ring-screen-wired.png"));

    // Set before the phase changes, so the end is already known when the prayer screen is asked
    // for. It lies five virtual minutes ahead and comes no nearer during the wait, since nothing
    // advances the clock.
    session->setPrayerEnds(time.now() + std::chrono::minutes(5));
    session->setPhase(RingingSession::Phase::prayer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<ui::PrayerView*>(view->hostedScreen()) != nullptr; }, 10000));

    session->setPhase(RingingSession::Phase::celebration);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<ui::CelebrationView*>(view->hostedScreen()) != nullptr; }, 10000));
}

// An evolved companion's sequence plays first, then gives way to the
// good-morning screen.
TEST(RingScreenFactoryTest, AnEvolutionPlaysThenGivesWayToTheCelebration)
{
    VirtualTime time(TimePoint{});
    FakeEffectSounds sounds;
    // Kept in a variable of its own because the two need each other: the session's constructor
    // takes the actions, and the actions are handed the session afterwards.
    const auto actions = std::make_shared<FakeRingingActions>();
    auto session = std::make_shared<RingingSession>(alarmAt(7, 5), 1, RingingSession::Phase::ringing,
                                                    std::vector<MissionType>{MissionType::tap}, false,
                                                    RingingSession::Trigger::scheduled, sounds, actions);
    actions->serve(session);
    // The evolution, stage 2 to 3, is described in full before the celebration phase begins,
    // because that phase decides between the sequence and the good-morning screen.
    session->setDidEvolve(true);
    session->setOldStage(2);
    session->setNewStage(3);
    // Starting at the virtual now means no time has passed in the sequence, and it stays that way
    // until the clock is advanced.
    session->setEvolutionStart(time.now());
    std::unique_ptr<QWidget> widget(app::ringScreenFactory({.clock = time, .timers = time, .sounds = sounds})(session, RingScreenLook{}, true));
    auto* view = qobject_cast<ui::RingingView*>(widget.get());
    ASSERT_NE(view, nullptr);
    widget->resize(1280, 800);
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    session->setPhase(RingingSession::Phase::celebration);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hostedScreen() != nullptr; }, 10000));
    // However long the wait above took in real time, virtual time has not moved, so the sequence
    // cannot have run out yet.
    EXPECT_FALSE(session->evolutionFinished());
    // Twelve virtual seconds are enough to carry the sequence past its end; the test never sets
    // evolutionFinished itself.
    time.advance(std::chrono::seconds(12));
    EXPECT_TRUE(QTest::qWaitFor([&] { return session->evolutionFinished(); }, 10000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return qobject_cast<ui::CelebrationView*>(view->hostedScreen()) != nullptr; }, 10000));
}

// The other displays show the companion itself, and the good-morning screen
// shows it proud after an evolution.
TEST(RingScreenFactoryTest, DrawsTheCompanionOnTheOtherDisplaysAndInTheCelebration)
{
    VirtualTime time(TimePoint{});
    FakeEffectSounds sounds;
    auto session = std::make_shared<RingingSession>(
        alarmAt(7, 5), 1, RingingSession::Phase::ringing, std::vector<MissionType>{MissionType::math}, false,
        RingingSession::Trigger::scheduled, sounds, std::make_shared<FakeRingingActions>());
    const auto factory = app::ringScreenFactory({.clock = time, .timers = time, .sounds = sounds});
    // With false as the last argument the view is for another display and shows the companion
    // figure. The stage comes from the look: gardenStage 4 here is the 4 expected of the figure
    // below.
    std::unique_ptr<QWidget> other(factory(session, RingScreenLook{.gardenStage = 4}, false));
    auto* ambient = qobject_cast<ui::RingingView*>(other.get());
    ASSERT_NE(ambient, nullptr);
    other->resize(1280, 800);
    other->setAttribute(Qt::WA_DontShowOnScreen);
    other->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ambient->companionFigure() != nullptr; }, 10000));
    auto* figure = qobject_cast<ui::DuzavView*>(ambient->companionFigure());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->duzav().stage, 4);

    session->setDidEvolve(true);
    session->setNewStage(5);
    // Marks the sequence as already played, so the celebration phase leads to the good-morning
    // screen without any advance of the clock.
    session->setEvolutionFinished(true);
    std::unique_ptr<QWidget> main(factory(session, RingScreenLook{.gardenStage = 5}, true));
    auto* view = qobject_cast<ui::RingingView*>(main.get());
    main->resize(1280, 800);
    main->setAttribute(Qt::WA_DontShowOnScreen);
    main->show();
    session->setPhase(RingingSession::Phase::celebration);
    // Assigned inside the wait's condition, so the pointer used afterwards is the very screen that
    // ended the wait.
    ui::CelebrationView* celebration = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (celebration = qobject_cast<ui::CelebrationView*>(view->hostedScreen())) != nullptr; }, 10000));
    auto* proud = qobject_cast<ui::DuzavView*>(celebration->companion());
    ASSERT_NE(proud, nullptr);
    EXPECT_EQ(proud->duzav().stage, 5);
    EXPECT_EQ(proud->duzav().mood, DuzavMood::proud);
}

} // namespace
} // namespace quellora::testing
