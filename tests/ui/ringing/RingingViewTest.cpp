// The ring screen of one display, offscreen at 1920 × 1080: what each phase
// shows, and the session callbacks its buttons and mission views reach.
#include "../missions/MissionTestSupport.h"
#include "RingingViewSupport.h"

#include "core/ringing/VideoStage.h"
#include "ui/missions/DovKeypad.h"
#include "ui/missions/MathMissionView.h"
#include "ui/ringing/QuietBar.h"
#include "ui/ringing/RingPillButton.h"
#include "ui/ringing/RingScreenFallbacks.h"

#include <gtest/gtest.h>

namespace quellora::ui::uitest {
namespace {

using namespace std::chrono_literals;
using ringing::MissionAreaContent;
using ringing::RingContent;
using Phase = RingingSession::Phase;
using Trigger = RingingSession::Trigger;

// Nine minutes is the figure the pill is expected to print as "Snooze · 9 min". A limit of 0
// stands for no limit, as the 0/12 row of the pill's table shows.
Alarm snoozingAlarm(std::int64_t limit)
{
    Alarm alarm;
    alarm.snoozeEnabled = true;
    alarm.snoozeLimit = limit;
    alarm.snoozeMinutes = 9;
    return alarm;
}

TEST(RingingView, EachPhaseShowsItsContent)
{
    struct Case {
        Phase phase;
        bool interactive;
        RingContent content;
    };
    // Prayer looks the same on every display, while celebration and the awake check fall back to
    // the ambient good morning where the screen is not interactive.
    const Case cases[] = {
        {Phase::gentle, true, RingContent::mainColumn},     {Phase::ringing, true, RingContent::mainColumn},
        {Phase::ringing, false, RingContent::mainColumn},   {Phase::hardcoreCheck, true, RingContent::mainColumn},
        {Phase::prayer, true, RingContent::prayer},         {Phase::prayer, false, RingContent::prayer},
        {Phase::celebration, true, RingContent::celebration},
        {Phase::celebration, false, RingContent::celebrationAmbient},
        {Phase::awakeCheck, true, RingContent::awakeCheck}, {Phase::awakeCheck, false, RingContent::celebrationAmbient},
    };
    for (const auto& c : cases) {
        RingScreen screen({MissionType::tap}, c.phase);
        RingingView& view = screen.show(c.interactive);
        // The flag adds 0 or 1 to ten times the phase, so the last digit of a failing trace tells
        // whether the display was interactive: a phase of value 2 gives 21 when it is and 20 when
        // it is not.
        SCOPED_TRACE(static_cast<int>(c.phase) * 10 + c.interactive);
        EXPECT_EQ(view.content(), c.content);
        const bool mainColumn = c.content == RingContent::mainColumn;
        // The main column alone is not enough for a mission view. The gentle and hardcore check
        // phases use the column too, and so does a ringing display that takes no input, yet none
        // of them may build a puzzle.
        EXPECT_EQ(view.missionView() != nullptr, mainColumn && c.phase == Phase::ringing && c.interactive);
        EXPECT_EQ(view.awakeButton()->isVisible(), c.content == RingContent::awakeCheck);
        // The figure stands wherever the main column has no mission to solve, and on the ambient
        // good morning. Prayer, the interactive celebration and the interactive awake check have
        // none.
        const bool companion = (mainColumn && !(c.phase == Phase::ringing && c.interactive)) ||
                               c.content == RingContent::celebrationAmbient;
        EXPECT_EQ(view.companionFigure() != nullptr, companion);
        // No prayer or celebration factory: a plain dawn screen.
        EXPECT_EQ(view.hostedScreen(), nullptr);
    }
}

TEST(RingingView, MissionAreaByDisplay)
{
    RingScreen screen({MissionType::math, MissionType::typing, MissionType::aim});
    RingingView& main = screen.show(true);
    EXPECT_EQ(main.missionArea(), MissionAreaContent::mission);
    EXPECT_EQ(main.missionHeader(), "MISSION 1 OF 3");
    // The identity is the step's index, a dash, and the round of that step. Solving the first step
    // gives "1-0", and restarting the second gives "1-1", so a view can tell a repeated puzzle
    // from the one before it.
    EXPECT_EQ(main.missionIdentity(), "0-0");
    // Without a mission factory every mission is the single "I'm Awake" button.
    EXPECT_NE(qobject_cast<AwakeTapButton*>(main.missionView()), nullptr);
    EXPECT_EQ(main.companionFigure(), nullptr);

    // A second screen with its own session is used, since interactivity is fixed when the view is
    // built. With a single mission the header would say little, and on this display it is empty
    // anyway.
    RingScreen other({MissionType::math});
    RingingView& ambient = other.show(false);
    EXPECT_EQ(ambient.missionArea(), MissionAreaContent::ambient);
    EXPECT_EQ(ambient.missionHeader(), "");
    EXPECT_EQ(ambient.missionView(), nullptr);
    ASSERT_NE(ambient.companionFigure(), nullptr);
    EXPECT_EQ(ambient.companionFigure()->size(), QSize(130, 130));
    EXPECT_EQ(ambient.startButton(), nullptr);
    EXPECT_FALSE(ambient.snoozePill()->isVisible());
}

TEST(RingingView, SnoozePillFollowsItsRule)
{
    struct Case {
        std::int64_t limit;
        int snoozes;
        bool enabled;
        Phase phase;
        bool interactive;
        bool shown;
        const char* left;
    };
    // The rows change one condition at a time. With a limit of 3 and 2 used, 3 - 2 leaves "· 1
    // left"; with 3 used the pill goes. A limit of 0 still shows it after 12 snoozes, with no
    // count beside it. A disabled snooze, a phase other than ringing, or a display without input
    // hides it whatever the count.
    const Case cases[] = {
        {3, 2, true, Phase::ringing, true, true, "· 1 left"},
        {3, 3, true, Phase::ringing, true, false, ""},
        {0, 12, true, Phase::ringing, true, true, ""},
        {3, 0, false, Phase::ringing, true, false, ""},
        {3, 0, true, Phase::gentle, true, false, ""},
        {3, 0, true, Phase::celebration, true, false, ""},
        {3, 0, true, Phase::ringing, false, false, ""},
    };
    for (const auto& c : cases) {
        Alarm alarm = snoozingAlarm(c.limit);
        alarm.snoozeEnabled = c.enabled;
        RingScreen screen({MissionType::tap}, c.phase, alarm);
        // The count is set before the view is built, so these rows test the first layout. The next
        // test covers a count that rises while the screen is up.
        screen.session->setSnoozeCount(c.snoozes);
        RingingView& view = screen.show(c.interactive);
        SCOPED_TRACE(::testing::Message() << c.limit << "/" << c.snoozes << " phase " << static_cast<int>(c.phase));
        EXPECT_EQ(view.snoozePill()->isVisible(), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(view.snoozePill()->look().text, "Snooze · 9 min");
        EXPECT_EQ(view.snoozePill()->look().trailing, c.left);
        // The pill sits 44 points above the bottom edge, centred.
        const QRectF pill = view.snoozePill()->geometry();
        // On a 1920 × 1080 screen the bottom edge belongs near 1080 - 44 = 1036 and the middle at
        // 1920 / 2 = 960. The tolerance of one point leaves room for rounding to whole pixels.
        EXPECT_NEAR(pill.bottom() + 1, 1080 - 44, 1.0);
        EXPECT_NEAR(pill.center().x(), 960, 1.0);
    }
}

TEST(RingingView, SnoozePillGoesWhenTheLastSnoozeIsUsed)
{
    RingScreen screen({MissionType::tap}, Phase::ringing, snoozingAlarm(3));
    screen.session->setSnoozeCount(2);
    RingingView& view = screen.show();
    RingScreen::click(view.snoozePill());
    EXPECT_EQ(screen.actions->snoozes, 1);
    // The test raises the count itself after the click has been recorded. No events are processed
    // before the next check, so the view has to hide the pill within the session's change
    // notification.
    screen.session->setSnoozeCount(3);
    EXPECT_FALSE(view.snoozePill()->isVisible());
}

TEST(RingingView, MissionViewReportingTwiceAdvancesOnce)
{
    ScriptedParts parts;
    RingScreen screen({MissionType::math, MissionType::typing});
    RingingView& view = screen.show(true, parts.parts());
    ASSERT_EQ(parts.built.size(), 1u);
    EXPECT_EQ(parts.built[0]->type, MissionType::math);
    EXPECT_EQ(parts.lastDifficulty, 3);
    // A reference, so each later check reads the current count and not the one at this point.
    const int& solved = screen.actions->solves;

    // This is a copy of the pointer, not a reference into the vector: the first report makes the
    // view build the next mission, which appends to the vector and may move its elements. The copy
    // also turns null if the old view is deleted.
    const QPointer<ScriptedMission> first = parts.built[0];
    first->report();
    // The second report comes from a view whose step is already solved. If it counted, the index
    // would be 2 or the ring would end, instead of resting on step 1.
    first->report();
    EXPECT_EQ(screen.session->missionIndex(), 1);
    EXPECT_EQ(view.missionHeader(), "MISSION 2 OF 2");
    EXPECT_EQ(view.missionIdentity(), "1-0");
    ASSERT_EQ(parts.built.size(), 2u);
    EXPECT_EQ(parts.built[1]->type, MissionType::typing);
    EXPECT_EQ(view.missionView(), parts.built[1].data());

    // The first view's late report was for step 0: it does not solve step 1.
    if (first)
        first->report();
    EXPECT_EQ(solved, 0);
    // Solving the last step ends the whole sequence, so this is the first report that reaches the
    // solve action. Its repeat must not reach it again, which is why the count stays at 1.
    parts.built[1]->report(2);
    parts.built[1]->report(2);
    EXPECT_EQ(solved, 1);
}

TEST(RingingView, RaisedMissionRoundGivesAFreshMissionView)
{
    ScriptedParts parts;
    RingScreen screen({MissionType::math, MissionType::typing});
    RingingView& view = screen.show(true, parts.parts());
    parts.built[0]->report();
    ASSERT_EQ(view.missionIdentity(), "1-0");
    ASSERT_EQ(parts.built.size(), 2u);
    // The host is followed as well as the puzzle inside it, because the outgoing pair has to
    // survive the swap for its fade. A plain pointer could not be checked after the deletion.
    const QPointer<QWidget> oldHost = view.missionHost();

    // Restarting raises the round of the current step and leaves the index alone: the identity
    // goes from "1-0" to "1-1" while the header still reads mission 2 of 2. A third view of the
    // same type is therefore built.
    screen.session->restartMission();
    EXPECT_EQ(view.missionIdentity(), "1-1");
    ASSERT_EQ(parts.built.size(), 3u);
    EXPECT_EQ(parts.built[2]->type, MissionType::typing);
    EXPECT_EQ(view.missionView(), parts.built[2].data());
    EXPECT_EQ(view.missionHeader(), "MISSION 2 OF 2");
    // The old puzzle fades out, taking no input, and is gone.
    ASSERT_FALSE(parts.built[1].isNull());
    ASSERT_FALSE(oldHost.isNull());
    EXPECT_TRUE(oldHost->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Settling also delivers pending deferred deletions, so the faded puzzle is really destroyed
    // by the time the next line looks at its pointer.
    EXPECT_TRUE(screen.settle());
    EXPECT_TRUE(parts.built[1].isNull());

    // Any other change keeps the mission view and its puzzle.
    screen.session->setSnoozeCount(1);
    // Both setters make the session notify the view. The number of views built must stay at 3, or
    // a snooze or a sunrise step would throw away a half-solved puzzle.
    screen.session->setSunriseProgress(0.5);
    EXPECT_EQ(parts.built.size(), 3u);
}

TEST(RingingView, ChangesAnimateButTheFirstScreenAppearsAtOnce)
{
    ScriptedParts parts;
    RingScreen screen({MissionType::math, MissionType::typing}, Phase::gentle);
    RingingView& view = screen.show(true, parts.parts());
    ASSERT_NE(view.companionFigure(), nullptr);
    // There is nothing to fade from when a screen first appears, so its parts must be in place
    // without a transition. The comparison with a freshly built screen further down relies on this
    // as well.
    EXPECT_FALSE(isTransitioning(view.companionFigure()));
    EXPECT_FALSE(isTransitioning(view.startButton()));

    // The gentle panel fades out; the mission grows in from 96 %.
    const QPointer<QWidget> panelCompanion = view.companionFigure();
    screen.session->setPhase(Phase::ringing);
    ASSERT_NE(view.missionView(), nullptr);
    ASSERT_NE(view.missionHost(), nullptr);
    // The effect is read straight after the phase change, before any events run, so the animation
    // is still near its start. From 96 %, a scale under 0.98 and an opacity under 0.5 show that it
    // has begun but not jumped to its end.
    const auto* effect = qobject_cast<FadeScaleEffect*>(view.missionHost()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(effect->opacity(), 0.5);
    EXPECT_LT(effect->scale(), 0.98);
    EXPECT_TRUE(isTransitioning(panelCompanion));
    EXPECT_EQ(screen.render().size(), QSize(1920, 1080)); // a frame mid-change paints
    EXPECT_TRUE(screen.settle());
    EXPECT_TRUE(panelCompanion.isNull());
    // The effect belongs to the transition alone. Once settled it must be taken off the host, so
    // that the mission is painted directly again.
    EXPECT_EQ(view.missionHost()->graphicsEffect(), nullptr);
}

TEST(RingingView, KeysReachAMissionDrawnSmallerThanItsDesign)
{
    // Declared before the screen and so destroyed after it: the mission view built from these
    // services goes first.
    MissionHarness harness;
    RingScreen screen({MissionType::math}, Phase::ringing, Alarm{}, false, Trigger::scheduled, 5);
    RingScreenParts parts;
    parts.missionView = [&harness](MissionType type, int difficulty, std::function<void(MissionOutcome)> done) {
        return new MissionContainerView(type, difficulty, std::move(done), harness.services());
    };
    RingingView& view = screen.show(true, parts, {}, QSize(1280, 720));
    // The window is never put on a real display, so nothing else would activate it, and Qt gives a
    // widget the keyboard focus only inside the active window.
    QApplication::setActiveWindow(&view);
    // This guards the premise. If the column fitted 1280 × 720 at full size, the test would pass
    // without ever trying a scaled mission.
    ASSERT_LT(view.contentScale(), 1.0);
    auto* container = qobject_cast<MissionContainerView*>(view.missionView());
    ASSERT_NE(container, nullptr);
    auto* math = qobject_cast<MathMissionView*>(container->missionView());
    ASSERT_NE(math, nullptr);
    // The mission takes the keyboard, as it does at full size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return math->hasFocus(); }, 5000));
    // Keys go to whatever widget the application has in focus, not straight to the mission, so the
    // test covers the path that real key presses take through the scaled host.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // One digit: the answers at this level have two or more, so nothing is judged yet.
    QTest::keyClick(focused, Qt::Key_7);
    EXPECT_EQ(math->mission().entry(), "7");
    QTest::keyClick(focused, Qt::Key_Backspace);
    EXPECT_EQ(math->mission().entry(), "");
}

TEST(RingingView, TapStandInEndsTheRing)
{
    RingScreen screen({MissionType::tap});
    RingingView& view = screen.show();
    RingScreen::click(view.missionView());
    const auto& solved = screen.actions->lastSolved;
    ASSERT_TRUE(solved);
    EXPECT_EQ(solved->extraClicks, 0);
}

TEST(RingingView, StartButtonInTheGentlePanel)
{
    struct Case {
        MissionType mission;
        Trigger trigger;
        const char* label;
        bool solves;
    };
    // A tap mission needs no puzzle, so the panel's button solves it on the spot; the idle guard
    // changes only its wording. Any puzzle must first be started, so the math row counts one
    // mission start and no solve.
    const Case cases[] = {
        {MissionType::tap, Trigger::scheduled, "I'm Awake", true},
        {MissionType::tap, Trigger::idleGuard, "Back to work", true},
        {MissionType::math, Trigger::scheduled, "Start mission", false},
    };
    for (const auto& c : cases) {
        RingScreen screen({c.mission}, Phase::gentle, Alarm{}, false, c.trigger);
        RingingView& view = screen.show();
        EXPECT_EQ(view.startButton()->look().text, c.label);
        RingScreen::click(view.startButton());
        EXPECT_EQ(screen.actions->solves, c.solves ? 1 : 0) << c.label;
        EXPECT_EQ(screen.actions->missionStarts, c.solves ? 0 : 1) << c.label;
    }

    // Other displays show the panel without the button.
    RingScreen other({MissionType::math}, Phase::gentle);
    EXPECT_EQ(other.show(false).startButton(), nullptr);
}

TEST(RingingView, VideoStageAndItsStartButton)
{
    Alarm alarm;
    RingScreen screen({MissionType::math}, Phase::ringing, alarm);
    screen.session->setVideoID("dQw4w9WgXcQ");
    RingScreenParts parts;
    // Counts how often the factory is asked. A single call must serve the whole visit, including
    // the changes caused by leaving the stage.
    int players = 0;
    parts.videoPlayer = [&](std::shared_ptr<const RingingSession>) {
        ++players;
        return new QWidget;
    };
    RingingView& view = screen.show(true, parts);
    ASSERT_TRUE(view.showsVideoBlock());
    ASSERT_NE(view.videoPlayer(), nullptr);
    // The stage is worked out from the display's height, and its fractional size is cut to whole
    // pixels, as the expectation does with its casts.
    const design::Size stage = ringing::videoStageSize(1080);
    EXPECT_EQ(view.videoPlayer()->size(), QSize(static_cast<int>(stage.width), static_cast<int>(stage.height)));
    // The video and the mission take turns: while the player is on stage no puzzle exists, and the
    // start button brings it up.
    EXPECT_EQ(view.missionView(), nullptr);
    EXPECT_EQ(view.startButton()->look().text, "Start mission");

    RingScreen::click(view.startButton());
    EXPECT_EQ(screen.actions->videoStageLeaves, 1);
    EXPECT_FALSE(view.showsVideoBlock());
    EXPECT_NE(view.missionView(), nullptr);
    // The switch to the mission is checked at once, but the player only after a pass of the event
    // loop, since its removal need not be immediate.
    QApplication::processEvents();
    EXPECT_EQ(view.videoPlayer(), nullptr);
    EXPECT_EQ(players, 1);

    // No player to show it: the clock and the mission, as if off stage.
    RingScreen bare({MissionType::math});
    // The video ID is set but no player factory is given. The screen must then go straight to the
    // mission, or the sleeper would face a stage with nothing on it.
    bare.session->setVideoID("dQw4w9WgXcQ");
    RingingView& plain = bare.show(true);
    EXPECT_FALSE(plain.showsVideoBlock());
    EXPECT_NE(plain.missionView(), nullptr);
}

TEST(RingingView, AwakeCheckAndPreviewExitReachTheSession)
{
    RingScreen check({MissionType::tap}, Phase::awakeCheck);
    RingingView& view = check.show();
    RingScreen::click(view.awakeButton());
    EXPECT_EQ(check.actions->awakeConfirmations, 1);
    EXPECT_FALSE(view.previewExitButton()->isVisible());

    RingScreen preview({MissionType::tap}, Phase::ringing, Alarm{}, true);
    RingingView& previewView = preview.show();
    ASSERT_TRUE(previewView.showsPreviewBar());
    RingScreen::click(previewView.previewExitButton());
    EXPECT_EQ(preview.actions->exits, 1);
    // Over a prayer screen the bar stays on top and clickable.
    RingScreen praying({MissionType::tap}, Phase::prayer, Alarm{}, true);
    RingScreenParts parts;
    parts.prayerView = [](std::shared_ptr<const RingingSession>, bool) { return new QWidget; };
    RingingView& prayerView = praying.show(true, parts);
    ASSERT_NE(prayerView.hostedScreen(), nullptr);
    // The click helper sends its event directly to the button and would succeed even if the prayer
    // screen covered it. Asking which child lies on top at that point is what proves a pointer
    // could reach it.
    const QPoint exitCentre = prayerView.previewExitButton()->geometry().center();
    EXPECT_EQ(prayerView.childAt(exitCentre), prayerView.previewExitButton());
    RingScreen::click(prayerView.previewExitButton());
    EXPECT_EQ(praying.actions->exits, 1);
    // Never on the good-morning screen, never on another display.
    preview.session->setPhase(Phase::celebration);
    EXPECT_FALSE(previewView.previewExitButton()->isVisible());
    RingScreen otherPreview({MissionType::tap}, Phase::ringing, Alarm{}, true);
    EXPECT_FALSE(otherPreview.show(false).previewExitButton()->isVisible());
}

TEST(RingingView, QuietHoldShowsItsBarAndLabel)
{
    RingScreen screen({MissionType::math});
    RingingView& view = screen.show(true, {}, RingScreenLook{.sunriseEnabled = false});
    EXPECT_EQ(view.phaseLabel(), "Alarm ringing");
    EXPECT_EQ(view.quietBar(), nullptr);

    screen.session->setQuietUntil(screen.time.now() + 10s);
    EXPECT_EQ(view.phaseLabel(), "Quiet while you solve");
    ASSERT_NE(view.quietBar(), nullptr);
    EXPECT_EQ(view.quietBar()->width(), 320);
    // Ten seconds left give a quarter, which corresponds to a full bar of 40 s. On 320 points that
    // is 320 × 0.25 = 80 filled points, the number counted in the picture below.
    EXPECT_DOUBLE_EQ(view.quietBar()->fraction(), 0.25);

    // A quarter of the 320-point bar is filled: count the warm pixels on its middle row.
    ASSERT_TRUE(screen.settle());
    // The picture has one pixel per point, so the bar's geometry can be used directly as pixel
    // coordinates. The tolerance of 3 allows for softened ends of the fill.
    const QImage image = screen.render();
    const QRect bar = view.quietBar()->geometry();
    int warm = 0;
    for (int x = bar.left(); x <= bar.right(); ++x)
        if (image.pixelColor(x, bar.center().y()).red() > 180)
            ++warm;
    EXPECT_NEAR(warm, 80, 3);

    // The clock is now 10 s past the end of the hold. The fraction must stop at zero and not turn
    // negative, and the bar itself stays until the session clears the hold.
    screen.time.advance(20s); // the hold has run out
    view.quietBar()->repaint();
    EXPECT_DOUBLE_EQ(view.quietBar()->fraction(), 0.0);

    screen.session->setQuietUntil(std::nullopt);
    EXPECT_EQ(view.phaseLabel(), "Alarm ringing");
    EXPECT_EQ(view.quietBar(), nullptr);
}

TEST(RingingView, TheClockShowsTheTimeOfTheClockItWasGiven)
{
    // The wall clock never moves a minute during the test: only the given
    // clock can change the reading, and winding it back gives the same picture.
    RingScreen screen({MissionType::math});
    RingingView& view = screen.show(true, {}, RingScreenLook{.sunriseEnabled = false});
    ASSERT_TRUE(screen.settle());
    const QRect clock = view.clockArea();
    ASSERT_FALSE(clock.isEmpty());
    // Only the clock's area is kept for comparison, so a change elsewhere on the screen cannot
    // pass for a new minute.
    const QImage atFive = screen.render().copy(clock);

    screen.time.advance(1min);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.render().copy(clock) != atFive; }, 5000))
        << "the 1 s tick shows 07:06";

    screen.time.jumpTo(screen.time.now() - 1min);
    // Winding the clock back sends the view no notice here, so a repaint is requested rather than
    // waiting for the next tick.
    view.update();
    EXPECT_EQ(screen.render().copy(clock), atFive);
}

// What a screen built now, on the same session and clock, paints at once.
QImage paintedAfresh(const RingScreen& screen, bool isInteractive, RingScreenParts parts, RingScreenLook look)
{
    // It shares the session and the clock with the kept screen but has its own view, which is gone
    // when the function returns. Size and calendar are copied too, since a different time zone or
    // layout would make every comparison fail.
    RingingView fresh(screen.session, screen.time, look, isInteractive, std::move(parts));
    fresh.setCalendar(screen.calendar);
    fresh.resize(screen.view->size());
    fresh.setAttribute(Qt::WA_DontShowOnScreen);
    fresh.show();
    QApplication::processEvents();
    QImage image(fresh.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    fresh.render(&image);
    return image;
}

int pixelsApart(const QImage& a, const QImage& b)
{
    // Each differing pixel adds one. The loops follow the first picture's size, so the second must
    // be at least as large; here both come from views of equal size.
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            apart += a.pixel(x, y) != b.pixel(x, y);
    return apart;
}

TEST(RingingView, AScreenRepaintedWhereItChangedShowsWhatAFreshScreenPaints)
{
    // The screen keeps its sky and what it paints on it, and paints again only
    // the rows of a part that changed: after each change it must show exactly
    // what a screen built then shows.
    struct Case {
        const char* change;
        Phase phase;
        bool interactive;
        std::function<void(RingScreen&, ScriptedParts&)> apply;
    };
    // Each row drives one source of repainting, through the virtual clock, the session or a
    // mission's report. Some move other parts along with them: a quiet hold adds a bar and so
    // shifts the whole column.
    const Case cases[] = {
        {"a minute passes", Phase::ringing, true, [](RingScreen& s, ScriptedParts&) { s.time.advance(1min); }},
        {"the quiet hold moves the column", Phase::ringing, true,
         [](RingScreen& s, ScriptedParts&) { s.session->setQuietUntil(s.time.now() + 10s); }},
        {"the next mission", Phase::ringing, true, [](RingScreen&, ScriptedParts& p) { p.built.back()->report(); }},
        {"a snooze is used", Phase::ringing, true, [](RingScreen& s, ScriptedParts&) { s.session->setSnoozeCount(1); }},
        {"the sunrise moves", Phase::gentle, true,
         [](RingScreen& s, ScriptedParts&) { s.session->setSunriseProgress(0.9); }},
        {"the awake check's minute", Phase::awakeCheck, true,
         [](RingScreen& s, ScriptedParts&) { s.time.advance(1min); }},
        {"the other display's minute", Phase::ringing, false,
         [](RingScreen& s, ScriptedParts&) { s.time.advance(1min); }},
        {"the good morning", Phase::ringing, false,
         [](RingScreen& s, ScriptedParts&) { s.session->setPhase(Phase::celebration); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Alarm alarm;
        alarm.label = "Morning run";
        alarm.snoozeEnabled = true;
        alarm.snoozeLimit = 3;
        RingScreen screen({MissionType::math, MissionType::typing}, c.phase, alarm);
        screen.session->setSunriseProgress(0.3);
        ScriptedParts parts;
        const RingScreenLook look{.sunriseEnabled = true};
        screen.show(c.interactive, parts.parts(), look);
        ASSERT_TRUE(screen.settle());
        // Rendering here also makes the screen build the pictures it keeps. Without it the later
        // render would be a first paint and prove nothing about partial repainting.
        const QImage before = screen.render();

        c.apply(screen, parts);
        screen.view->update();
        // The target is computed from the session on each call, because a case may change the
        // phase as well as the progress.
        const auto dawnAsked = [&] {
            return ringing::dawnLook(true, screen.session->phase(), screen.session->sunriseProgress());
        };
        // The sunrise eases there over 0.8 s.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::abs(screen.view->shownDawn().progress - dawnAsked().progress) < 1e-9; }, 5000));
        ASSERT_TRUE(screen.settle());
        const QImage kept = screen.render();
        // The fresh screen gets its own parts, so the missions it builds are not mixed with those
        // of the screen under test.
        ScriptedParts freshParts;
        const QImage fresh = paintedAfresh(screen, c.interactive, freshParts.parts(), look);
        // Without this check, a case whose change never reached the screen would pass, as both
        // pictures would simply be the old one.
        EXPECT_NE(kept, before) << "the change shows";
        EXPECT_EQ(pixelsApart(kept, fresh), 0);
    }
}

TEST(RingingView, AScreenRenderedAtTwiceThePixelsDrawsItsClockAtThem)
{
    RingScreen screen({MissionType::math});
    RingingView& view = screen.show();
    ASSERT_TRUE(screen.settle());
    // Clipping to the view keeps the doubled coordinates inside the picture: the last column,
    // 1919, reads pixels 3838 and 3839 of 3840.
    const QRect clock = view.clockArea().intersected(view.rect());
    screen.render(1); // the picture kept for one pixel per point first
    const QImage image = screen.render(2);
    // A picture of one pixel per point drawn twice as large fills each square
    // of two by two pixels with one colour; the clock's edges drawn at the
    // display's pixels do not.
    int sharpSquares = 0;
    for (int y = clock.top(); y <= clock.bottom(); ++y)
        for (int x = clock.left(); x <= clock.right(); ++x) {
            const QRgb corner = image.pixel(2 * x, 2 * y);
            // The whole chain of comparisons is one condition, so a square adds one at most,
            // however many of its pixels differ from the corner.
            sharpSquares += image.pixel(2 * x + 1, 2 * y) != corner || image.pixel(2 * x, 2 * y + 1) != corner
                            || image.pixel(2 * x + 1, 2 * y + 1) != corner;
        }
    EXPECT_GT(sharpSquares, clock.width() * clock.height() / 8);
}

// The areas a widget was asked to paint.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.push_back(static_cast<QPaintEvent*>(event)->region());
        // The event is only recorded. Returning true would swallow it and the widget would never
        // paint.
        return false;
    }
    std::vector<QRegion> painted;
};

TEST(RingingView, OnlyWhatChangedOnTheSkyIsPaintedAgain)
{
    RingScreen screen({MissionType::math}, Phase::gentle);
    screen.session->setSunriseProgress(0.3);
    // The view is built by hand because the usual helper keeps it off the display, and this test
    // needs an exposed window that receives its own paint events.
    screen.view = std::make_unique<RingingView>(screen.session, screen.time, RingScreenLook{}, true);
    RingingView& view = *screen.view;
    view.setCalendar(screen.calendar);
    view.resize(1920, 1080);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(screen.settle());
    // The spy goes on only after the screen has settled, so the first full paint is not in its
    // list.
    PaintSpy spy(&view);

    // A gentle ramp moves the sunrise five times a second by less than anyone
    // sees: nothing is painted while it eases...
    screen.session->setSunriseProgress(0.3005);
    QApplication::processEvents();
    EXPECT_TRUE(spy.painted.empty());
    // ...and the sky is painted once, exactly where the easing comes to rest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.painted.empty(); }, 5000));
    EXPECT_EQ(spy.painted.back(), QRegion(view.rect()));
    // An exact comparison on purpose: the easing has to end on the requested value itself, not
    // merely close to it.
    EXPECT_EQ(view.shownDawn().progress, 0.3005);
    spy.painted.clear();

    // A new minute paints the clock, and nothing far from it.
    screen.time.advance(1min);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spy.painted.empty(); }, 5000));
    const QRect clock = view.clockArea();
    // The bounding rectangle is tested for every paint, so even one small stray area outside the
    // clock fails.
    for (const QRegion& region : spy.painted)
        EXPECT_TRUE(QRegion(clock).contains(region.boundingRect())) << region.boundingRect().y();
}

TEST(RingingView, EvolutionShowsUntilItReportsTheEnd)
{
    RingScreen screen({MissionType::tap}, Phase::ringing);
    screen.session->setDidEvolve(true);
    screen.session->setOldStage(2);
    screen.session->setNewStage(3);
    RingScreenParts parts;
    std::function<void()> finish;
    bool withSound = false;
    parts.evolutionSequence = [&](int, int, TimePoint, bool sound, std::function<void()> onFinished) {
        // The view's callback is kept so that the test decides when the sequence ends, in place of
        // an animation running its course.
        finish = std::move(onFinished);
        withSound = sound;
        return new QWidget;
    };
    parts.celebrationView = [](std::shared_ptr<const RingingSession>) {
        auto* celebration = new QWidget;
        // The name shows later that the hosted widget came from this factory and is not the
        // evolution's.
        celebration->setObjectName(QStringLiteral("celebration"));
        return celebration;
    };
    RingingView& view = screen.show(true, parts);
    // The start time and both stages are in the session before the phase changes, so the first
    // good-morning content is already the evolution.
    screen.session->setEvolutionStart(screen.time.now());
    screen.session->setPhase(Phase::celebration);
    EXPECT_EQ(view.content(), RingContent::evolution);
    ASSERT_TRUE(finish);
    EXPECT_TRUE(withSound);
    ASSERT_NE(view.hostedScreen(), nullptr);
    EXPECT_EQ(view.hostedScreen()->geometry(), view.rect());

    // Calling back marks the evolution finished in the session, and the view swaps to the
    // celebration within that same call, with no events processed in between.
    finish();
    EXPECT_TRUE(screen.session->evolutionFinished());
    EXPECT_EQ(view.content(), RingContent::celebration);
    ASSERT_NE(view.hostedScreen(), nullptr);
    EXPECT_EQ(view.hostedScreen()->objectName(), "celebration");
}

TEST(RingingView, SkyFollowsTheSunriseSetting)
{
    RingScreen on({MissionType::tap}, Phase::gentle);
    on.session->setSunriseProgress(0.4);
    EXPECT_EQ(on.show(true).shownDawn(), (ringing::DawnLook{0.4, 1.0}));

    RingScreen off({MissionType::tap}, Phase::celebration);
    // With the sunrise off the sky rests on fixed values, even in the celebration phase, whatever
    // progress the session holds.
    EXPECT_EQ(off.show(true, {}, RingScreenLook{.sunriseEnabled = false}).shownDawn(),
              (ringing::DawnLook{0.12, 0.0}));

    // A change eases over 0.8 s to the new value.
    on.session->setSunriseProgress(0.9);
    EXPECT_TRUE(QTest::qWaitFor([&] { return on.view->shownDawn().progress == 0.9; }, 5000));
}

TEST(RingingView, CompanionFollowsSnoozesAndTheGoodMorning)
{
    std::vector<RingScreenParts::Companion> drawn;
    RingScreenParts parts;
    parts.companionFigure = [&](const RingScreenParts::Companion& companion) {
        // Each entry is one request for a new figure, so the list's length also shows that a
        // change asks for exactly one.
        drawn.push_back(companion);
        return new QWidget;
    };
    RingScreen screen({MissionType::math}, Phase::ringing);
    screen.session->setNewStage(5);
    // The display takes no input, so the figure is present even while ringing. Its stage, 4, comes
    // from the look passed in here; the session's 5 must not show before the good morning.
    screen.show(false, parts, RingScreenLook{.gardenStage = 4, .gardenWilted = true});
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.back().stage, 4);
    EXPECT_TRUE(drawn.back().wilted);
    EXPECT_EQ(drawn.back().mood, ringing::CompanionMood::waking);

    screen.session->setSnoozeCount(1);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn.back().mood, ringing::CompanionMood::unimpressed);

    screen.session->setPhase(Phase::celebration);
    ASSERT_EQ(drawn.size(), 3u);
    // The good morning switches to the session's new stage and drops the wilting, although the
    // look still says 4 and wilted.
    EXPECT_EQ(drawn.back().stage, 5);
    EXPECT_FALSE(drawn.back().wilted);
    EXPECT_EQ(drawn.back().mood, ringing::CompanionMood::happy);
}

} // namespace
} // namespace quellora::ui::uitest
