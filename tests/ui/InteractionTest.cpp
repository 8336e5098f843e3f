// The kit's controls driven with synthetic mouse events and a virtual pace.
#include "GallerySupport.h"
#include "core/design/AntiEscapeLevel.h"
#include "support/VirtualTime.h"
#include "ui/design/Button.h"
#include "ui/design/FlowChips.h"
#include "ui/design/GlassCard.h"
#include "ui/design/IdleGuardExplainer.h"
#include "ui/design/SectionCard.h"
#include "ui/design/SelectChip.h"
#include "ui/design/SkyChoice.h"
#include "ui/design/SkyGlass.h"
#include "ui/design/SkyScreen.h"
#include "ui/design/SwitchRow.h"
#include "ui/design/Toggle.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace quellora::ui {
namespace {

// Qt::WA_DontShowOnScreen has to be set before show(): the widget then gets its show event and
// counts as visible, yet no window appears. processEvents() delivers what showing has queued, so a
// test clicks and measures a widget that is already settled. The caller keeps ownership.
template <typename W>
void showOffscreen(W& widget)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QApplication::processEvents();
}

TEST(Toggle, ClickFlipsAndTheKnobSpringsAcross)
{
    DOVToggle toggle(QStringLiteral("Alarm at 07:00"), false);
    showOffscreen(toggle);
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_TRUE(toggle.isOn());
    // Read straight after the click, before the test waits on the event loop: the state has
    // flipped already, while the knob has yet to arrive.
    EXPECT_LT(toggle.knobPosition(), 1.0); // still travelling
    // The exact comparison demands that the spring ends on 1.0 itself and not just close to it.
    // The 10000 ms are only a ceiling, as qWaitFor returns once the condition holds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return toggle.knobPosition() == 1.0; }, 10000));
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(toggle.accessibleName(), "Alarm at 07:00");
}

TEST(Toggle, InterceptDecidesAndOwnerChangesMoveTheKnob)
{
    DOVToggle toggle(QStringLiteral("Ring me if I drift away"), false);
    showOffscreen(toggle);
    bool allow = false;
    int asked = 0;
    // The callback's result decides whether a flip goes ahead. It captures both locals by
    // reference, so setting allow later changes the answer without installing a new callback.
    toggle.setIntercept([&] {
        ++asked;
        return allow;
    });
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(toggle.knobPosition(), 0.0);
    toggle.click(); // the assistive default action goes through the same rule
    EXPECT_FALSE(toggle.isOn());
    // One question for the mouse click and one for click(): a refused attempt is still asked
    // about, exactly once.
    EXPECT_EQ(asked, 2);
    allow = true;
    toggle.click();
    EXPECT_TRUE(toggle.isOn());
    // Asserted rather than expected, because the slide back below proves something only if it
    // starts from a knob at rest on 1.0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toggle.knobPosition() == 1.0; }, 10000));

    // The owner turns it off: the knob slides back with the same spring
    // rather than jumping.
    toggle.setOn(false);
    // No event has run since setOn(false), so a knob that jumped would already read 0.0 here. The
    // two waits after it then catch the knob on its way and at its exact end.
    EXPECT_EQ(toggle.knobPosition(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return toggle.knobPosition() < 1.0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toggle.knobPosition() == 0.0; }, 10000));
}

TEST(Toggle, ASwitchSetBeforeItIsShownStartsInPlace)
{
    DOVToggle toggle(QStringLiteral("Sounds"), false);
    toggle.setOn(true);
    EXPECT_EQ(toggle.knobPosition(), 1.0) << "a screen opening on stored values does not slide its switches";
    showOffscreen(toggle);
    toggle.setOn(false);
    EXPECT_GT(toggle.knobPosition(), 0.0) << "once shown, a change still slides";
}

// The hit area follows the rounded pill and not the widget's rectangle: a point near the right end
// counts at mid height, while one in the corner does not.
TEST(Toggle, CornersOutsideThePillAreNotHit)
{
    DOVToggle toggle;
    showOffscreen(toggle);
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(1, 1)); // (0, 0) would mean "the centre"
    EXPECT_FALSE(toggle.isOn());
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, QPoint(38, 12));
    EXPECT_TRUE(toggle.isOn());
}

TEST(SwitchRow, OnlyTheSwitchTakesClicksAndNotWhenDisabled)
{
    DOVSwitchRow row(QStringLiteral("Gentle wake"), false);
    row.resize(320, 30);
    showOffscreen(row);
    int changes = 0;
    QObject::connect(&row, &DOVSwitchRow::toggled, &row, [&](bool) { ++changes; });
    // The event is sent to the label itself. Qt passes a mouse event that a child ignores on to
    // its parent, so this also covers a row that would react to clicks on its own.
    QTest::mouseClick(row.label(), Qt::LeftButton, {}, QPoint(10, row.label()->height() / 2));
    EXPECT_FALSE(row.isOn());
    QTest::mouseClick(row.toggle(), Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_TRUE(row.isOn());
    EXPECT_EQ(changes, 1);
    // QRect::right() is left + width - 1, so a switch flush with the end of a 320 wide row gives
    // 319.
    EXPECT_EQ(row.toggle()->geometry().right(), row.width() - 1);

    // Disabling a parent disables its children in Qt, so the switch needs no call of its own. The
    // click must leave both the earlier on state and the count of 1 as they were.
    row.setEnabled(false);
    QTest::mouseClick(row.toggle(), Qt::LeftButton, {}, QPoint(20, 12));
    EXPECT_TRUE(row.isOn());
    EXPECT_EQ(changes, 1);
}

TEST(SelectChip, EveryTapReportsOnceAndChangesNothingByItself)
{
    int taps = 0;
    SelectChip selected(QStringLiteral("Weekdays"), {}, true, [&] { ++taps; });
    SelectChip plain(QStringLiteral("Once"), QStringLiteral("bell.fill"), false, [&] { ++taps; });
    showOffscreen(selected);
    showOffscreen(plain);
    // A tap on a chip that is already selected is still reported, and the chip does not deselect
    // itself: the selection stays with the owner.
    QTest::mouseClick(&selected, Qt::LeftButton, {}, selected.rect().center());
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(selected.isSelected());
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(2, plain.height() / 2)); // the capsule's edge counts
    EXPECT_EQ(taps, 2);
    EXPECT_FALSE(plain.isSelected());
    // Both chips carry the same text, so the extra width can only come from the icon.
    EXPECT_GT(plain.sizeHint().width(), SelectChip(QStringLiteral("Once"), {}, false).sizeHint().width());
}

TEST(FlowChips, PlacesWidgetsLikeTheRule)
{
    QWidget host;
    auto* flow = new FlowChips(8, &host);
    for (int width : {120, 120, 50}) {
        auto* chip = new QWidget;
        chip->setFixedSize(width, 30);
        flow->addWidget(chip);
    }
    // Traced at width 300: 120 + 8 + 120 = 248 fits, but another 8 + 50 makes 306, so the third
    // chip wraps. Two lines of 30 with a gap of 8 give 68.
    EXPECT_EQ(flow->heightForWidth(300), 68);
    // The size hint is that of all chips on a single line: 120 + 8 + 120 + 8 + 50 = 306.
    EXPECT_EQ(flow->sizeHint(), QSize(306, 30));
    host.resize(300, 68);
    showOffscreen(host);
    flow->setGeometry(QRect(0, 0, 300, 68));
    EXPECT_EQ(flow->itemAt(0)->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(flow->itemAt(1)->geometry().topLeft(), QPoint(128, 0));
    EXPECT_EQ(flow->itemAt(2)->geometry().topLeft(), QPoint(0, 38));
}

TEST(FlowChips, AHiddenChipTakesNeitherRoomNorAGap)
{
    QWidget host;
    auto* flow = new FlowChips(8, &host);
    for (const auto& [name, width] : {std::pair{"once", 120}, std::pair{"weekdays", 60}, std::pair{"custom", 50}}) {
        auto* chip = new QWidget;
        chip->setObjectName(QString::fromLatin1(name));
        chip->setFixedSize(width, 30);
        flow->addWidget(chip);
    }
    auto* once = host.findChild<QWidget*>(QStringLiteral("once"));
    auto* weekdays = host.findChild<QWidget*>(QStringLiteral("weekdays"));
    auto* custom = host.findChild<QWidget*>(QStringLiteral("custom"));

    weekdays->hide();
    EXPECT_EQ(flow->sizeHint(), QSize(120 + 8 + 50, 30)) << "one gap between the two shown chips";
    // The shown chips need 120 + 8 + 50 = 178. A second gap left behind by the hidden chip would
    // make 186 and force a wrap.
    EXPECT_EQ(flow->heightForWidth(180), 30) << "the two shown chips fit 180 on one line";
    host.resize(180, 30);
    showOffscreen(host);
    flow->setGeometry(QRect(0, 0, 180, 30));
    EXPECT_EQ(once->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(custom->geometry().topLeft(), QPoint(128, 0));

    // Hidden at the head of the line, the next chip starts at the edge.
    weekdays->show();
    once->hide();
    // The rectangle is the same as in the last call, so the layout must place the chips anew even
    // when only their visibility has changed.
    flow->setGeometry(QRect(0, 0, 180, 30));
    EXPECT_EQ(weekdays->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(custom->geometry().topLeft(), QPoint(68, 0));
    EXPECT_EQ(flow->sizeHint(), QSize(60 + 8 + 50, 30));

    once->show();
    EXPECT_EQ(flow->sizeHint(), QSize(120 + 8 + 60 + 8 + 50, 30));
}

TEST(StepExplainer, WalksOnItsPaceAndHoldsAPin)
{
    // Declared before the strip, which is given its address, so that the clock outlives the strip.
    testing::VirtualTime time(TimePoint{});
    IdleGuardExplainer strip(45);
    // Set before the strip is shown, so the walk runs on virtual time from its first step.
    strip.setTimerService(&time);
    showOffscreen(strip);
    EXPECT_EQ(strip.walk().current(), 0);
    time.advance(Millis(1600));
    EXPECT_EQ(strip.walk().current(), 1);
    time.advance(Millis(1600));
    EXPECT_EQ(strip.walk().current(), 2);
    time.advance(Millis(1600));
    EXPECT_EQ(strip.walk().current(), 0);

    strip.setPinned(1);
    // Two paces pass under the pin. The walk stood at 0 when pinned, so had it gone on unseen,
    // unpinning would show 2 and not 0.
    time.advance(Millis(3200));
    EXPECT_EQ(strip.walk().current(), 1);
    strip.setPinned(std::nullopt);
    EXPECT_EQ(strip.walk().current(), 0); // resumes from where the walk was

    // Off screen the walk stops; back on screen it starts over.
    time.advance(Millis(1600));
    EXPECT_EQ(strip.walk().current(), 1);
    strip.hide();
    time.advance(Millis(1600));
    EXPECT_EQ(strip.walk().current(), 1);
    // A hidden strip leaves no timer armed, so it causes no wakeups while nobody sees it.
    EXPECT_EQ(time.armedCount(), 0u);
    strip.show();
    // Unlike unpinning, which resumes, showing again goes back to 0 although the walk had stopped
    // at 1.
    EXPECT_EQ(strip.walk().current(), 0);
    EXPECT_EQ(strip.accessibleName(),
              "No mouse, no keys, then 45 minutes, then Your alarm rings. Only during the hours you pick.");
}

TEST(SkyChoice, TapWritesTheOptionsValue)
{
    std::vector<AntiEscapeLevel> written;
    SkyChoice<AntiEscapeLevel> choice({{AntiEscapeLevel::off, QStringLiteral("Off")},
                                       {AntiEscapeLevel::standard, QStringLiteral("Standard")},
                                       {AntiEscapeLevel::hard, QStringLiteral("Hard")}},
                                      AntiEscapeLevel::standard, [&](const AntiEscapeLevel& level) { written.push_back(level); });
    choice.resize(300, 34);
    showOffscreen(choice);
    EXPECT_EQ(choice.height(), 34);
    EXPECT_EQ(choice.chosenIndex(), 1);
    QTest::mouseClick(&choice, Qt::LeftButton, {}, choice.pillRect(0).center().toPoint());
    EXPECT_EQ(choice.selection(), AntiEscapeLevel::off);
    EXPECT_EQ(choice.chosenIndex(), 0);
    // Tapping the option already chosen writes its value again, hence the two equal entries
    // expected below.
    QTest::mouseClick(&choice, Qt::LeftButton, {}, choice.pillRect(0).center().toPoint());
    EXPECT_EQ(written, (std::vector<AntiEscapeLevel>{AntiEscapeLevel::off, AntiEscapeLevel::off}));
    // Pills share the width equally.
    EXPECT_NEAR(choice.pillRect(0).width(), choice.pillRect(2).width(), 1e-9);

    SkyChoice<int> none({{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}}, 7);
    // The selection 7 matches neither option, so no pill is chosen and the index is -1 instead of
    // falling back to the first.
    EXPECT_EQ(none.chosenIndex(), -1);
}

TEST(Button, PressShrinksAndReleaseSpringsBack)
{
    DOVButton button(QStringLiteral("Save"), DOVButton::Style::secondary);
    showOffscreen(button);
    DOVButton twin(QStringLiteral("Save"), DOVButton::Style::primary);
    // The style must not affect the size, so buttons of different styles line up side by side.
    EXPECT_EQ(button.sizeHint(), twin.sizeHint());
    EXPECT_EQ(button.sizeHint().height(), 38);
    QTest::mousePress(&button, Qt::LeftButton, {}, button.rect().center());
    // The press is held during the wait, as the release is sent separately. The pressed scale is
    // compared with a tolerance, the released one must land on 1.0 exactly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(button.pressScale() - 0.98) < 1e-3; }, 10000));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.pressScale() == 1.0; }, 10000));
}

TEST(SkyScreen, TheSkyIsTheOneOfTheHourItsClockReads)
{
    testing::VirtualTime time(uitest::atLocalHour(12));
    SkyScreen screen(time);
    // Rendering into an image forces a paint without showing the screen, and sky() is read only
    // afterwards. The image takes the screen's size, so the resize has to come before the first
    // call.
    const auto paintedSky = [&screen] {
        QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
        screen.render(&image);
        return screen.sky();
    };
    screen.resize(320, 200);
    const HomeClock::Sky noon = paintedSky();
    EXPECT_EQ(noon, HomeClock::sky(12.0));

    time.jumpTo(uitest::atLocalHour(23, 30));
    const HomeClock::Sky night = paintedSky();
    EXPECT_EQ(night, HomeClock::sky(23.5));
    EXPECT_NE(night, noon);
}

TEST(SkyScreen, TellsCardsTheySitOverTheSky)
{
    const testing::VirtualTime time(TimePoint{});
    auto* inside = new DOVGlass(8);
    SkyScreen screen(time, inside);
    DOVGlass outside(8);
    EXPECT_TRUE(isOverSky(inside));
    EXPECT_FALSE(isOverSky(&outside));
    // Over the sky the card uses a radius of 18 in place of the 8 it was built with, while the one
    // outside keeps its own 8.
    EXPECT_EQ(inside->effectiveRadius(), 18);
    EXPECT_EQ(outside.effectiveRadius(), 8);
    SectionCard card(QStringLiteral("Time"));
    EXPECT_EQ(card.padding(), 16);
    EXPECT_EQ(card.cornerRadius(), 14);
}

} // namespace
} // namespace quellora::ui

#include "ui/design/WeekdayPicker.h"

namespace quellora::ui {
namespace {

TEST(WeekdayPicker, TapsAddAndRemoveDaysInDisplayOrder)
{
    WeekdayPicker picker({}, 30);
    showOffscreen(picker);
    // Seven circles of 30 and the six gaps of 6 between them: 210 + 36 = 246.
    EXPECT_EQ(picker.sizeHint(), QSize(7 * 30 + 6 * 6, 30));
    std::vector<WeekdaySet> heard;
    QObject::connect(&picker, &WeekdayPicker::selectionChanged, &picker,
                     [&](const WeekdaySet& days) { heard.push_back(days); });

    // The second button (the first T) is Tuesday, not Thursday.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.dayRect(1).center().toPoint());
    EXPECT_EQ(picker.selection(), (WeekdaySet{Weekday::tuesday}));
    // Index 6 is Sunday and index 1 was Tuesday, so the circles run from Monday.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.dayRect(6).center().toPoint());
    EXPECT_EQ(picker.selection(), (WeekdaySet{Weekday::tuesday, Weekday::sunday}));
    // Tapping a chosen day takes it out; tapping again puts it back once.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.dayRect(1).center().toPoint());
    EXPECT_EQ(picker.selection(), (WeekdaySet{Weekday::sunday}));
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.dayRect(1).center().toPoint());
    EXPECT_EQ(picker.selection(), (WeekdaySet{Weekday::tuesday, Weekday::sunday}));
    // Each of the four taps so far was announced once, removals included.
    EXPECT_EQ(heard.size(), 4u);
    // The gap between circles is not a day.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(33, 15));
    // The first circle covers x from 0 to 30 and the second starts at 36, so x = 33 falls in the
    // gap and nothing is announced.
    EXPECT_EQ(heard.size(), 4u);

    // Emptying the set is allowed.
    picker.setSelection({Weekday::friday});
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.dayRect(4).center().toPoint());
    EXPECT_TRUE(picker.selection().empty());
}

} // namespace
} // namespace quellora::ui
