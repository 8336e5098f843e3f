// Every mission solved through its view with synthetic input, under a counter
// that stands in for the ring's session.
#include "MissionTestSupport.h"

#include "ui/missions/AimMissionView.h"
#include "ui/missions/ClickMissionView.h"
#include "ui/missions/ColorTilesMissionView.h"
#include "ui/missions/DovKeypad.h"
#include "ui/missions/MathMissionView.h"
#include "ui/missions/MissingSymbolMissionView.h"
#include "ui/missions/MissionButton.h"
#include "ui/missions/MissionScaffold.h"
#include "ui/missions/ShakeEffect.h"
#include "ui/missions/TapMissionView.h"
#include "ui/missions/TypingMissionView.h"

#include "core/engine/RingingSession.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace quellora::ui::uitest {
namespace {

using quellora::testing::FakeEffectSounds;

// Gives the container's mission view as the type asked for. A wrong type is recorded as a failure
// and yields null, since a fatal assertion cannot be used in a function that returns a value.
// Callers must therefore name the view that belongs to the mission they made.
template <typename View>
View* viewOf(MissionContainerView& container)
{
    auto* view = qobject_cast<View*>(container.missionView());
    EXPECT_NE(view, nullptr);
    return view;
}

// Counts by sound alone, whatever the volume it was played at.
int count(const FakeEffectSounds& sounds, AppSound sound)
{
    return static_cast<int>(std::count_if(sounds.played.begin(), sounds.played.end(),
                                          [sound](const auto& played) { return played.sound == sound; }));
}

// The point is in the widget's own coordinates and is rounded to whole pixels: the centre of a
// button 75 wide, 37.5, becomes 38.
void clickAt(QWidget* widget, QPointF point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point.toPoint());
}

// Waits, with a generous deadline, until `done` holds.
template <typename Done>
bool waitFor(Done done, int timeoutMs = 5000)
{
    // This wait runs on real time through the event loop, which moves animations on. Timers on the
    // harness's virtual time stay where they are until a test calls advance(), so the two kinds of
    // waiting cannot stand in for each other.
    return QTest::qWaitFor(done, timeoutMs);
}

TEST(MissionContainer, BuildsTheViewOfEachMission)
{
    MissionHarness harness;
    const std::vector<std::pair<MissionType, const char*>> expected = {
        {MissionType::tap, "quellora::ui::TapMissionView"},
        {MissionType::math, "quellora::ui::MathMissionView"},
        {MissionType::typing, "quellora::ui::TypingMissionView"},
        {MissionType::missingSymbol, "quellora::ui::MissingSymbolMissionView"},
        {MissionType::colorTiles, "quellora::ui::ColorTilesMissionView"},
        {MissionType::aim, "quellora::ui::AimMissionView"},
        {MissionType::clicks, "quellora::ui::ClickMissionView"},
    };
    for (const auto& [mission, className] : expected) {
        auto container = harness.make(mission, 3);
        // The class name is compared in full with its namespace, so a subclass or a different view
        // with its own meta-object would fail.
        EXPECT_STREQ(container->missionView()->metaObject()->className(), className) << rawValue(mission);
    }
}

TEST(MissionContainer, PassesTheDifficultyOnUnchanged)
{
    MissionHarness harness;
    // Out of range values reach the view, which clamps them its own way.
    auto math = harness.make(MissionType::math, 9);
    EXPECT_EQ(viewOf<MathMissionView>(*math)->mission().problems().size(), 6u);
    auto typing = harness.make(MissionType::typing, 0);
    EXPECT_EQ(viewOf<TypingMissionView>(*typing)->scaffold()->title(), QStringLiteral("Type to Wake"));
    auto clicks = harness.make(MissionType::clicks, -2);
    // The goal of 15 is the one difficulty 1 gives, as the click test further down shows, so -2 is
    // raised to the lowest level.
    EXPECT_EQ(viewOf<ClickMissionView>(*clicks)->mission().goal(), 15);
}

TEST(MissionContainer, AimStartsWithTheLevelsFirstTargets)
{
    MissionHarness harness;
    auto gentle = harness.make(MissionType::aim, 1, 7);
    const AimRound& first = viewOf<AimMissionView>(*gentle)->mission().round();
    // The gentlest level starts with one target and the hardest with three. Ids count up from 1,
    // so the last of three has id 3.
    ASSERT_EQ(first.targets().size(), 1u);
    EXPECT_EQ(first.targets()[0].id, 1);
    EXPECT_EQ(first.hits(), 0);
    EXPECT_EQ(first.shots(), 0);
    EXPECT_EQ(first.field().width, 540);
    EXPECT_EQ(first.field().height, 300);

    auto brutal = harness.make(MissionType::aim, 5, 7);
    const auto& targets = viewOf<AimMissionView>(*brutal)->mission().round().targets();
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].id, 1);
    EXPECT_EQ(targets[2].id, 3);
}

TEST(MissionScaffoldView, DotsOnlyForTwoStepsOrMore)
{
    // No progress at all and a progress of one step in total both leave the dots out, as a single
    // dot would tell nothing.
    MissionScaffold none(QStringLiteral("T"), QStringLiteral("I"), std::nullopt, 480, nullptr);
    EXPECT_FALSE(none.showsDots());
    MissionScaffold one(QStringLiteral("T"), QStringLiteral("I"), MissionScaffold::Progress{0, 1}, 480, nullptr);
    EXPECT_FALSE(one.showsDots());

    MissionScaffold five(QStringLiteral("T"), QStringLiteral("I"), MissionScaffold::Progress{2, 5}, 480, nullptr);
    five.resize(600, 400);
    ASSERT_TRUE(five.showsDots());
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    five.render(&image);
    for (int i = 0; i < 5; ++i) {
        // With two of five steps done, dots 0 and 1 have to pass both colour limits and dots 2 to
        // 4 have to miss at least one. Comparing with `i < 2` checks both directions at once. The
        // black ground keeps the faint dots dark.
        const QColor dot = image.pixelColor(five.dotCentre(i).toPoint());
        // The first two in the sun's colour, the rest faint glass.
        EXPECT_EQ(dot.red() > 200 && dot.green() > 150, i < 2) << i << " " << dot.name().toStdString();
    }
}

TEST(MissionScaffoldView, ANarrowHostShrinksTheCardAndLongTextWraps)
{
    const QString longInstruction =
        QStringLiteral("A long instruction that cannot possibly fit on one line of a card.");
    MissionScaffold card(QStringLiteral("Title"), longInstruction, std::nullopt, 480, nullptr);
    card.resize(800, 600);
    // The 480 given to the constructor is an upper limit: a host of 800 gets a card of 480 centred
    // at 400, a host of 200 a card of 200.
    EXPECT_DOUBLE_EQ(card.cardRect().width(), 480);
    EXPECT_DOUBLE_EQ(card.cardRect().center().x(), 400);
    const qreal wideHeight = card.cardRect().height();
    card.resize(200, 600);
    EXPECT_DOUBLE_EQ(card.cardRect().width(), 200);
    // The same text needs more lines in the narrow card, so the height has to be worked out again
    // after a resize and not kept from the wide layout.
    EXPECT_GT(card.cardRect().height(), wideHeight);
}

TEST(ShakeEffectTest, SwingsTwiceAndRestsWhereItStarted)
{
    EXPECT_NEAR(ShakeEffect::offset(0), 0, 1e-9);
    EXPECT_NEAR(ShakeEffect::offset(1), 0, 1e-9);
    // The samples fit ten times the sine of 4πt: at 0.125 the angle is a quarter turn, giving 10,
    // and at 0.375 three quarters, giving -10. Two full turns fit between 0 and 1, so both ends
    // lie at zero.
    EXPECT_NEAR(ShakeEffect::offset(0.125), 10, 1e-9);
    EXPECT_NEAR(ShakeEffect::offset(0.375), -10, 1e-9);
    ShakeEffect shake;
    shake.setTarget(true);
    ASSERT_TRUE(waitFor([&] { return !shake.isMoving(); }));
    // The effect comes to rest at 1 and not back at 0. That leaves nothing displaced because the
    // offset is zero at both ends.
    EXPECT_DOUBLE_EQ(shake.animatableData(), 1.0);
    EXPECT_NEAR(shake.offset(), 0, 1e-9);
}

TEST(Keypad, KeysCallTheirCallbacks)
{
    std::vector<int> digits;
    int deletes = 0;
    int clears = 0;
    DovKeypad pad([&](int digit) { digits.push_back(digit); }, [&] { ++deletes; }, [&] { ++clears; },
                  {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}});
    pad.resize(pad.sizeHint());
    // Three keys of 74 and 20 for the gaps make 242 in width. Four rows of 60 and 30 for the gaps
    // make 270 in height; the fourth row comes on top of the three digit rows passed in and holds
    // 0 and the two editing keys.
    EXPECT_EQ(pad.sizeHint(), QSize(3 * 74 + 20, 4 * 60 + 30));
    for (const char* label : {"7", "5", "0", "3"})
        pad.key(QString::fromLatin1(label))->click();
    pad.key(QStringLiteral("C"))->click();
    pad.key(QStringLiteral("\u232B"))->click();
    EXPECT_EQ(digits, (std::vector<int>{7, 5, 0, 3}));
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(deletes, 1);
    // Keys refuse the focus so that a click on one leaves it with the mission's card, and typing
    // goes on working after the keypad was used.
    EXPECT_EQ(pad.key(QStringLiteral("7"))->focusPolicy(), Qt::NoFocus);
}

TEST(TapMissionViewTest, EachPressReportsLaterAndTheSessionCountsOne)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::tap, 5);
    auto* tap = viewOf<TapMissionView>(*container);
    clickAt(tap->button(), QRectF(tap->button()->rect()).center());
    EXPECT_TRUE(tap->mission().pressed());
    EXPECT_TRUE(harness.reports.empty());
    // The report comes 180 ms after the press. On virtual time both sides of that limit can be
    // checked exactly: nothing at 179, one report a millisecond later.
    harness.time.advance(Millis(179));
    EXPECT_TRUE(harness.reports.empty());
    harness.time.advance(Millis(1));
    ASSERT_EQ(harness.reports.size(), 1u);
    EXPECT_EQ(harness.reports[0].extraClicks, 0);

    // A second press reports again, even with the view gone meanwhile.
    clickAt(tap->button(), QRectF(tap->button()->rect()).center());
    // The view is destroyed while its second report is still waiting. The report must arrive all
    // the same, so it may not depend on the view being alive.
    container.reset();
    harness.time.advance(Millis(200));
    EXPECT_EQ(harness.reports.size(), 2u);
    EXPECT_EQ(harness.steps, 1);
}

TEST(TapMissionViewTest, TheButtonShrinksAndIgnoresItsCorners)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::tap, 1);
    auto* tap = viewOf<TapMissionView>(*container);
    // The point lies inside the button's rectangle but outside the shape that takes presses, so
    // the mission stays unpressed.
    clickAt(tap->button(), QPointF(2, 2));
    EXPECT_FALSE(tap->mission().pressed());
    clickAt(tap->button(), QRectF(tap->button()->rect()).center());
    // The label shrinks to 0.94 by an animation on real time, so it is waited for and compared
    // with a small tolerance.
    ASSERT_TRUE(waitFor([&] { return std::abs(tap->labelScale() - 0.94) < 1e-3; }));
}

TEST(MathMissionViewTest, SolvedByKeyboardAndKeypadOneStep)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::math, 2);
    auto* math = viewOf<MathMissionView>(*container);
    ASSERT_TRUE(waitFor([&] { return math->hasFocus(); })) << "the card takes the focus by itself";
    const auto problems = math->mission().problems();
    ASSERT_EQ(problems.size(), 3u);
    // The first by keyboard, the rest by keypad.
    QTest::keyClicks(math, QString::number(problems[0].answer));
    // The last digit of a right answer moves the mission on by itself; no key to confirm is
    // pressed.
    EXPECT_EQ(math->mission().index(), 1u);
    EXPECT_EQ(math->scaffold()->progress()->done, 1);
    for (std::size_t i = 1; i < problems.size(); ++i)
        for (const QChar digit : QString::number(problems[i].answer))
            math->keypad()->key(QString(digit))->click();
    ASSERT_EQ(harness.reports.size(), 1u);
    // Entering the last answer again reports again; still one step.
    QTest::keyClicks(math, QString::number(problems.back().answer));
    EXPECT_EQ(harness.reports.size(), 2u);
    EXPECT_EQ(harness.steps, 1);
    // Three problems leave two chimes: the answer that finishes the mission is silent, and so is
    // entering it once more.
    EXPECT_EQ(harness.sounds.sounds(), (std::vector<AppSound>{AppSound::right1, AppSound::right2}));
}

TEST(MathMissionViewTest, AWrongAnswerSoundsShakesAndClears)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::math, 1);
    auto* math = viewOf<MathMissionView>(*container);
    const int answer = math->mission().current()->answer;
    // A one-digit answer is replaced by the next digit, 7 by 8, with 9 wrapping round to 0 so that
    // the entry stays one digit long. From 10 up, 99 is typed.
    const int wrong = answer >= 10 ? 99 : (answer + 1) % 10;
    QTest::keyClicks(math, QString::number(wrong));
    EXPECT_EQ(count(harness.sounds, AppSound::wrong), 1);
    EXPECT_FLOAT_EQ(harness.sounds.played.back().volume, 1.0f);
    EXPECT_TRUE(math->mission().entry().empty());
    qreal widest = 0;
    // The swing passes through zero, so a single look could miss it. The widest offset seen over
    // all looks is kept, and more than 3 pixels proves the movement.
    ASSERT_TRUE(waitFor([&] {
        widest = std::max(widest, std::abs(math->promptOffset()));
        return widest > 3;
    })) << "the prompt swings sideways";
    ASSERT_TRUE(waitFor([&] { return std::abs(math->promptOffset()) < 1e-9; }));
}

TEST(MathMissionViewTest, KeysTheMissionDoesNotUseGoOn)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::math, 5);
    auto* math = viewOf<MathMissionView>(*container);
    // The event is built by hand because its accepted flag is what counts here: a key left
    // unaccepted travels on to the parent widgets.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(math, &letter);
    EXPECT_FALSE(letter.isAccepted());
    QTest::keyClick(math, Qt::Key_1);
    EXPECT_EQ(math->mission().entry(), "1");
    QTest::keyClick(math, Qt::Key_Backspace);
    EXPECT_EQ(math->mission().entry(), "");
    QTest::keyClick(math, Qt::Key_Backspace); // nothing left: nothing happens
    EXPECT_TRUE(harness.sounds.played.empty());
}

TEST(TypingMissionViewTest, CapitalsAndAPasteCutBackSolve)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::typing, 1);
    auto* typing = viewOf<TypingMissionView>(*container);
    ASSERT_TRUE(waitFor([&] { return typing->field()->hasFocus(); }));
    const QString phrase = QString::fromStdString(typing->mission().phrase());
    // Typing everything but the last character in capitals must not report yet. The last one then
    // completes the phrase, which shows that case is ignored.
    QTest::keyClicks(typing->field(), phrase.toUpper().left(phrase.size() - 1));
    EXPECT_TRUE(harness.reports.empty());
    QTest::keyClicks(typing->field(), phrase.right(1).toUpper());
    ASSERT_EQ(harness.reports.size(), 1u);
    // One more character is cut back, and reports again.
    QTest::keyClicks(typing->field(), QStringLiteral("!"));
    // The extra character is cut off, which leaves the full phrase in the field. It matches again,
    // and that is what brings the second report.
    EXPECT_EQ(typing->field()->text().size(), phrase.size());
    EXPECT_EQ(harness.reports.size(), 2u);
    EXPECT_EQ(harness.steps, 1);
    EXPECT_TRUE(harness.sounds.played.empty()) << "typing has no sounds";
}

TEST(TypingMissionViewTest, PastingThePhraseWithOneMoreCharacterSolves)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::typing, 4);
    auto* typing = viewOf<TypingMissionView>(*container);
    const QString phrase = QString::fromStdString(typing->mission().phrase());
    QApplication::clipboard()->setText(phrase + QStringLiteral("x"));
    typing->field()->paste();
    // The paste arrives as one change that is one character too long. It has to be cut before it
    // is compared, or it would never match, and the cutting must not cause a second report.
    EXPECT_EQ(typing->field()->text(), phrase);
    EXPECT_EQ(harness.reports.size(), 1u);
}

TEST(TypingMissionViewTest, AClickOnTheContentGivesTheFieldTheFocusBack)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::typing, 3);
    auto* typing = viewOf<TypingMissionView>(*container);
    ASSERT_TRUE(waitFor([&] { return typing->field()->hasFocus(); }));
    typing->field()->clearFocus();
    QWidget* content = typing->scaffold()->content();
    // The click lands 4 pixels inside the bottom right corner of the content, away from the field,
    // so the focus can come back only through the content's own handling.
    clickAt(content, QPointF(content->width() - 4, content->height() - 4));
    EXPECT_TRUE(typing->field()->hasFocus());
}

TEST(MissingSymbolMissionViewTest, WrongPickMarksAndSoundsRightPicksSolve)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::missingSymbol, 4);
    auto* symbol = viewOf<MissingSymbolMissionView>(*container);
    const int rounds = static_cast<int>(symbol->mission().rounds().size());
    ASSERT_EQ(rounds, 5);
    int wrongs = 0;
    for (int i = 0; i < rounds; ++i) {
        // A copy of the round, so that the options are all judged against the same equation even
        // after a pick has changed the mission.
        const SymbolRound round = *symbol->mission().current();
        MissionButton* right = nullptr;
        for (MissionButton* option : symbol->options()) {
            if (round.isCorrect(option->text().toStdString()))
                right = option;
            else if (wrongs == 0) {
                // One wrong pick is made in the whole run. It is remembered as the wrong pick and
                // leaves the index where it was.
                option->click();
                ++wrongs;
                EXPECT_EQ(symbol->mission().index(), i);
                EXPECT_EQ(QString::fromStdString(*symbol->mission().wrongPick()), option->text());
            }
        }
        ASSERT_NE(right, nullptr);
        // The right option is clicked after the loop because it moves the mission to the next
        // round, and the loop still walks over the options of this one.
        clickAt(right, QRectF(right->rect()).center());
    }
    ASSERT_EQ(harness.reports.size(), 1u);
    // The last equation stays; a right pick reports again, still one step.
    for (MissionButton* option : symbol->options())
        if (symbol->mission().current()->isCorrect(option->text().toStdString()))
            option->click();
    // At least two and not exactly two, as the loop above clicks every option that the equation
    // accepts.
    EXPECT_GE(harness.reports.size(), 2u);
    EXPECT_EQ(harness.steps, 1);
    EXPECT_EQ(count(harness.sounds, AppSound::wrong), 1);
    // Five rounds give four chimes, the last of them right4. The finishing pick adds none, and
    // neither do the picks after it.
    EXPECT_EQ(harness.sounds.played.back().sound, AppSound::right4);
}

TEST(MissingSymbolMissionViewTest, TypedOperatorsPick)
{
    EXPECT_EQ(MissingSymbolMissionView::operatorForKey(QStringLiteral("-")), std::string(SymbolRound::minus));
    EXPECT_EQ(MissingSymbolMissionView::operatorForKey(QStringLiteral("*")), std::string(SymbolRound::times));
    EXPECT_EQ(MissingSymbolMissionView::operatorForKey(QStringLiteral("/")), std::string(SymbolRound::divide));
    // A key that stands for no operator gives an empty string.
    EXPECT_EQ(MissingSymbolMissionView::operatorForKey(QStringLiteral("q")), std::string());

    MissionHarness harness;
    auto container = harness.make(MissionType::missingSymbol, 1);
    auto* symbol = viewOf<MissingSymbolMissionView>(*container);
    const SymbolRound& round = *symbol->mission().current();
    // Takes plus where the equation accepts it and minus otherwise, so the first round at this
    // difficulty has to be solvable by one of the two.
    QTest::keyClicks(symbol, round.isCorrect(SymbolRound::plus) ? QStringLiteral("+") : QStringLiteral("-"));
    EXPECT_EQ(symbol->mission().index(), 1);
}

TEST(ColorTilesMissionViewTest, RecalledByClicksOverEveryRound)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::colorTiles, 2);
    auto* tiles = viewOf<ColorTilesMissionView>(*container);
    const Millis showing = ColorTilesMission::memorizeDelay(2);
    for (int round = 0; round < ColorTilesMission::roundCount(2); ++round) {
        // A copy is needed, as finishing a round puts a new pattern in place while the loop below
        // still goes through the old one.
        const std::set<int> targets = tiles->mission().targets();
        // Taps while the pattern shows do nothing.
        clickAt(tiles->grid(), tiles->tileCentre(*targets.begin()));
        EXPECT_TRUE(tiles->mission().found().empty());
        // Recall begins exactly when the memorize delay has passed. Clicks made earlier are lost
        // and not kept for later.
        harness.time.advance(showing);
        ASSERT_EQ(tiles->mission().phase(), ColorTilesMission::Phase::recall);
        for (const int tile : targets)
            clickAt(tiles->grid(), tiles->tileCentre(tile));
    }
    ASSERT_EQ(harness.reports.size(), 1u);
    EXPECT_EQ(harness.reports[0].extraClicks, 0);
    // Every lit tile stays lit; tapping one reports again.
    clickAt(tiles->grid(), tiles->tileCentre(*tiles->mission().targets().begin()));
    EXPECT_EQ(harness.reports.size(), 2u);
    EXPECT_EQ(harness.steps, 1);
    // One chime is all that the run may leave, the taps while the pattern shows and the tap after
    // the end included.
    EXPECT_EQ(harness.sounds.sounds(), (std::vector<AppSound>{AppSound::right1}));
}

TEST(ColorTilesMissionViewTest, AWrongTileSoundsAndShowsThePatternAgain)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::colorTiles, 1);
    auto* tiles = viewOf<ColorTilesMissionView>(*container);
    harness.time.advance(ColorTilesMission::memorizeDelay(1));
    const std::set<int> targets = tiles->mission().targets();
    // Finds the lowest tile outside the pattern: with tiles 0, 1 and 4 lit this stops at 2.
    int dark = 0;
    while (targets.count(dark))
        ++dark;
    clickAt(tiles->grid(), tiles->tileCentre(dark));
    EXPECT_EQ(count(harness.sounds, AppSound::wrong), 1);
    EXPECT_EQ(tiles->mission().fill(dark), ColorTilesMission::TileFill::wrong);
    harness.time.advance(ColorTilesMission::wrongPause);
    EXPECT_EQ(tiles->mission().phase(), ColorTilesMission::Phase::memorize);
    // After the pause the same pattern is shown again; a mistake does not bring a new one.
    EXPECT_EQ(tiles->mission().targets(), targets);
    EXPECT_EQ(tiles->scaffold()->instruction(), QStringLiteral("Remember the lit tiles\u2026"));
}

TEST(ColorTilesMissionViewTest, ArrowKeysAndSpaceTapTiles)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::colorTiles, 1);
    auto* tiles = viewOf<ColorTilesMissionView>(*container);
    harness.time.advance(ColorTilesMission::memorizeDelay(1));
    QTest::keyClick(tiles, Qt::Key_Right); // shows the mark on tile 0
    QTest::keyClick(tiles, Qt::Key_Right);
    QTest::keyClick(tiles, Qt::Key_Down);
    QTest::keyClick(tiles, Qt::Key_Space); // tile 4
    // The first arrow key shows the mark on tile 0, Right moves it to 1 and Down adds a row of
    // three, giving 4. Whether tile 4 is lit depends on the pattern, so the tap counts as proven
    // when it is either found or marked wrong.
    if (tiles->mission().targets().count(4))
        EXPECT_TRUE(tiles->mission().found().count(4));
    else
        EXPECT_EQ(tiles->mission().wrong(), 4);
}

TEST(AimMissionViewTest, HitsSolveAndLaterClicksReportAgain)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::aim, 1);
    auto* aim = viewOf<AimMissionView>(*container);
    EXPECT_EQ(aim->field()->cursor().shape(), Qt::CrossCursor);
    const int goal = aim->mission().round().level().goal;
    for (int i = 0; i < goal; ++i) {
        // The target is read afresh for each shot, because a hit changes the targets and an old
        // position could miss.
        const auto point = aim->mission().round().targets().front().point;
        clickAt(aim->field(), QPointF(point.x, point.y));
    }
    ASSERT_EQ(harness.reports.size(), 1u);
    EXPECT_EQ(harness.reports[0].extraClicks, 0);
    // The cross cursor goes once the goal is reached, though clicks on the field still report.
    EXPECT_EQ(aim->field()->cursor().shape(), Qt::ArrowCursor);
    clickAt(aim->field(), QPointF(10, 10));
    EXPECT_EQ(harness.reports.size(), 2u);
    EXPECT_EQ(harness.steps, 1);
    // The hit chime climbs with the progress; the finishing hit is silent.
    ASSERT_EQ(harness.sounds.played.size(), static_cast<std::size_t>(goal - 1));
    EXPECT_EQ(harness.sounds.played.front().sound, AppSound::right1);
    EXPECT_EQ(harness.sounds.played.back().sound, AppSound::right5);
    EXPECT_FLOAT_EQ(harness.sounds.played.back().volume, 0.9f);
    // The bar follows the hits with an animation, so it may still be filling when the last hit has
    // already been counted.
    ASSERT_TRUE(waitFor([&] { return std::abs(aim->shownProgress() - 1.0) < 1e-6; }));
}

TEST(AimMissionViewTest, ACostlyMissSoundsAndShakesTheRow)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::aim, 5);
    auto* aim = viewOf<AimMissionView>(*container);
    // Five hits are needed first, so that the cost of the miss can be seen in full: 5 less 2
    // leaves 3.
    for (int i = 0; i < 5; ++i) {
        const auto point = aim->mission().round().targets().front().point;
        clickAt(aim->field(), QPointF(point.x, point.y));
    }
    // Far from every target: the corner is outside every hit radius.
    const auto& targets = aim->mission().round().targets();
    QPointF empty(2, 2);
    // Proves the comment above for the targets of this run; a target nearer than that would turn
    // the miss into a hit and spoil the checks that follow.
    for (const auto& target : targets)
        ASSERT_GT(std::hypot(target.point.x - 2, target.point.y - 2), 40);
    clickAt(aim->field(), empty);
    EXPECT_EQ(aim->mission().round().hits(), 3);
    EXPECT_EQ(harness.sounds.played.back().sound, AppSound::wrong);
    EXPECT_FLOAT_EQ(harness.sounds.played.back().volume, 1.0f);
    ASSERT_EQ(aim->mission().misses().size(), 1u);
    EXPECT_EQ(aim->mission().misses()[0].cost, 2);
    qreal widest = 0;
    ASSERT_TRUE(waitFor([&] {
        widest = std::max(widest, std::abs(aim->rowOffset()));
        return widest > 3;
    }));
    // The mark leaves on its own schedule.
    harness.time.advance(AimMission::missShown);
    EXPECT_TRUE(aim->mission().misses().empty());
}

TEST(AimMissionViewTest, TargetsLeftAloneMoveWithoutCost)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::aim, 3);
    auto* aim = viewOf<AimMissionView>(*container);
    const auto before = aim->mission().round().targets();
    // Long enough at this level for the first target to be replaced. Its new id shows that, while
    // the number of targets, the hits and the sounds stay as they were.
    harness.time.advance(Millis(2600));
    const auto after = aim->mission().round().targets();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after[0].id, before[0].id);
    EXPECT_EQ(aim->mission().round().hits(), 0);
    EXPECT_TRUE(harness.sounds.played.empty());
}

TEST(ClickMissionViewTest, ReachingTheGoalReportsTheClicksOnce)
{
    MissionHarness harness;
    auto container = harness.make(MissionType::clicks, 1);
    auto* clicks = viewOf<ClickMissionView>(*container);
    QWidget* ring = clicks->ring();
    // A corner of the frame is outside the circle.
    clickAt(ring, QPointF(8, 8));
    EXPECT_EQ(clicks->mission().clicks(), 0);
    const QPointF centre = QRectF(ring->rect()).center();
    clickAt(ring, centre);
    ASSERT_TRUE(waitFor([&] { return std::abs(clicks->shownScale() - clicks->targetScale()) < 1e-3; }));
    // The size grows from 0.78 by a share of 0.22 for the clicks made, here 1 of 15, and is then
    // multiplied by 1.12: 0.7947 times 1.12 is about 0.890.
    EXPECT_NEAR(clicks->shownScale(), (0.78 + 0.22 / 15) * 1.12, 1e-3);
    // Starts at 1 because one click was made above, so the loop ends on the fifteenth, which is
    // the goal.
    for (int i = 1; i < 15; ++i)
        clickAt(ring, centre);
    ASSERT_EQ(harness.reports.size(), 1u);
    EXPECT_EQ(harness.reports[0].extraClicks, 15);
    clickAt(ring, centre);
    QTest::keyClick(clicks, Qt::Key_Space);
    // Unlike the other missions here, this one takes no more input after its goal: neither the
    // click nor the space key raises the count or reports again.
    EXPECT_EQ(clicks->mission().clicks(), 15);
    EXPECT_EQ(harness.reports.size(), 1u);
    EXPECT_TRUE(harness.sounds.played.empty());
}

TEST(ClickMissionViewTest, AGivenCompanionIsUsedAndReadsTheLook)
{
    MissionHarness harness;
    std::vector<CompanionLook> seen;
    auto services = harness.services();
    // Reads the look while the widget is being built, which works only if the source can already
    // be called at that point.
    services.companion = [&seen](CompanionLookSource look, QWidget* parent) {
        auto* widget = new QWidget(parent);
        widget->setObjectName(QStringLiteral("givenCompanion"));
        seen.push_back(look());
        return widget;
    };
    // The services were made while this was still 0. Their function reads the field when it is
    // called, so the companion sees 2000.
    harness.growthPoints = 2000;
    MissionContainerView container(MissionType::clicks, 3, harness.report(), services);
    auto* clicks = viewOf<ClickMissionView>(container);
    EXPECT_EQ(clicks->companion()->objectName(), QStringLiteral("givenCompanion"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].stage, 7);
    EXPECT_EQ(seen[0].mood, CompanionLook::Mood::asleep);
    EXPECT_FALSE(seen[0].fills);
}

// The ring's own session behind two containers, the way the ring screen wires
// them: each report carries the step that was current when it was built.
TEST(MissionReports, TheSessionMovesOneStepPerMission)
{
    MissionHarness harness;
    RingingSession session(Alarm{}, 1, RingingSession::Phase::ringing, {MissionType::tap, MissionType::clicks}, false,
                           RingingSession::Trigger::scheduled, harness.sounds, nullptr);
    int solved = 0;
    int extraClicks = 0;
    auto containerFor = [&] {
        // The step is copied into the report callback. Were it read from the session on arrival, a
        // late report of the tap mission would be taken for the step that is current by then.
        const int step = session.missionIndex();
        auto container = std::make_unique<MissionContainerView>(
            session.missions()[static_cast<std::size_t>(step)], session.effectiveDifficulty(),
            [&, step](MissionOutcome outcome) {
                // A result comes back when the last step is solved, so `solved` counts finished
                // sessions and not steps.
                if (const auto all = session.missionStepSolved(outcome, step)) {
                    ++solved;
                    extraClicks = all->extraClicks;
                }
            },
            harness.services());
        container->resize(640, 760);
        container->setAttribute(Qt::WA_DontShowOnScreen);
        container->show();
        return container;
    };

    auto first = containerFor();
    auto* tap = viewOf<TapMissionView>(*first);
    // Three presses send three reports, each for step 0. The first moves the session on and the
    // others are stale, so the index ends at 1.
    for (int i = 0; i < 3; ++i)
        clickAt(tap->button(), QRectF(tap->button()->rect()).center());
    harness.time.advance(Millis(500));
    EXPECT_EQ(session.missionIndex(), 1);

    auto second = containerFor();
    auto* clicks = viewOf<ClickMissionView>(*second);
    // More clicks than the goal of 15, to show that the surplus neither reports nor adds to the
    // count.
    for (int i = 0; i < 20; ++i)
        clickAt(clicks->ring(), QRectF(clicks->ring()->rect()).center());
    // A late report of the first step changes nothing.
    clickAt(tap->button(), QRectF(tap->button()->rect()).center());
    harness.time.advance(Millis(500));
    EXPECT_EQ(solved, 1);
    // The total over both steps: none from the tap and 15 from the clicks.
    EXPECT_EQ(extraClicks, 15);
    // Moving on from the first mission chimes once; finishing the last one and the stale reports
    // are silent.
    EXPECT_EQ(harness.sounds.sounds(), (std::vector<AppSound>{AppSound::right1}));
}

} // namespace
} // namespace quellora::ui::uitest
