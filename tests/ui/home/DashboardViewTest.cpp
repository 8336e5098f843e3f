#include "HomeFixture.h"
#include "support/fakes/FakePointerMoves.h"
#include "ui/companion/HomeCompanion.h"
#include "ui/design/Button.h"
#include "ui/design/Toggle.h"
#include "ui/editor/AlarmRow.h"
#include "ui/home/AlarmListPanel.h"
#include "ui/home/CompanionCard.h"
#include "ui/home/HomeDock.h"
#include "ui/home/HomeTopBar.h"
#include "ui/home/ReadinessViews.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace quellora::ui {

struct DashboardViewTestAccess {
    static void pulse(DashboardView& view) { view.pulse(); }
};

} // namespace quellora::ui

using namespace quellora;
using namespace quellora::ui;
using namespace quellora::ui::uitest;

namespace {

using Panel = DashboardView::Panel;

const WeekdaySet allDays(allWeekdays.begin(), allWeekdays.end());

void click(QWidget* widget, QPoint at = {})
{
    ASSERT_NE(widget, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(widget->isVisible());
    const QPoint point = at.isNull() ? widget->rect().center() : at;
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
}

// Panels fade in and out on a spring: waits until `done` holds.
bool settles(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The confirmation's own buttons, pressed as the dialog's window would.
void clickButton(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    button->click();
    QApplication::processEvents();
}

TEST(DashboardViewTest, PanelsOpenSwitchAndCloseByEscapeAndTheDimLayer)
{
    HomeFixture home;
    home.idleGuard = {.on = true, .countingDown = false, .status = "Watching"};
    DashboardView& view = home.shown();
    EXPECT_FALSE(view.panel());
    EXPECT_FALSE(view.dimLayer()->isVisible());
    EXPECT_TRUE(view.idleGuardChip()->isVisible());

    // Escape with nothing open changes nothing.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.panel());

    click(view.dock()->nextAlarm());
    EXPECT_EQ(view.panel(), Panel::alarms);
    EXPECT_TRUE(view.alarmPanel()->isVisible());
    EXPECT_TRUE(view.dimLayer()->isVisible());
    EXPECT_FALSE(view.idleGuardChip()->isVisible());
    EXPECT_TRUE(view.dock()->nextAlarm()->chevronDown());

    view.showPanel(Panel::readiness);
    EXPECT_EQ(view.panel(), Panel::readiness);
    EXPECT_TRUE(view.readinessCard()->isVisible());
    EXPECT_TRUE(settles([&] { return !view.alarmPanel()->isVisible(); }));
    EXPECT_FALSE(view.dock()->nextAlarm()->chevronDown());

    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.panel());
    EXPECT_TRUE(view.idleGuardChip()->isVisible());
    EXPECT_TRUE(settles([&] { return !view.dimLayer()->isVisible() && !view.readinessCard()->isVisible(); }));

    click(view.dock()->nextAlarm());
    click(view.dock()->nextAlarm()); // asking again closes
    EXPECT_FALSE(view.panel());

    view.showPanel(Panel::alarms);
    click(view.dimLayer(), QPoint(5, 5));
    EXPECT_FALSE(view.panel());
}

TEST(DashboardViewTest, DockShowsTheNextAlarmOrTheQuietNight)
{
    HomeFixture home;
    DashboardView& view = home.shown();
    HomeDock* dock = view.dock();
    EXPECT_FALSE(dock->nextAlarm()->content());
    EXPECT_FALSE(dock->pill()->isVisible());

    home.add(7, 0, allDays, "Gym");
    Alarm& other = home.add(8, 0);
    home.state.setEnabled(false, other.id);
    home.engine.next =
        NextRing::scheduled(*home.state.alarm(home.state.alarms().front().id), utc("2025-03-04T07:00:00Z"));
    view.refresh();
    ASSERT_TRUE(dock->nextAlarm()->content());
    EXPECT_EQ(dock->nextAlarm()->content()->line, QStringLiteral("Gym \u00B7 Every day \u00B7 +1 more"));
    EXPECT_EQ(dock->nextAlarm()->content()->countdown, QStringLiteral("rings in 21h 0m"));
    EXPECT_TRUE(dock->pill()->isVisible());

    // Without a keep-awake hold the pill has one thing to fix; the fix clears it.
    EXPECT_EQ(dock->pill()->toFix(), 1);
    EXPECT_EQ(dock->pill()->text(), QStringLiteral("1 to fix"));
    view.showPanel(Panel::readiness);
    EXPECT_EQ(view.readinessPanel()->items().size(), 4U); // launch at login is on by default
    auto* keepAwake = view.readinessPanel()->findChild<QAbstractButton*>(QStringLiteral("readinessFix_awake"));
    ASSERT_NE(keepAwake, nullptr);
    home.engine.holdStart = home.time.now();
    click(keepAwake);
    EXPECT_EQ(dock->pill()->toFix(), 0);
    EXPECT_EQ(dock->pill()->text(), QStringLiteral("Ready"));
    EXPECT_EQ(view.panel(), Panel::readiness); // a fix leaves the panel open

    click(dock->newAlarm());
    EXPECT_EQ(home.router.route().kind(), AppRoute::Kind::editor);
}

// While a snooze waits, its return is the next ring the dock and the
// readiness panel name, from the moment the engine reports the snooze: not
// the ring that just ended, nor its next day.
TEST(DashboardViewTest, ASnoozesReturnIsTheNextRingTheDockAndThePanelName)
{
    HomeFixture home(6, 59);
    DashboardView& view = home.shown();
    const Alarm alarm = home.add(7, 0, {}, "Gym");
    home.engine.next = NextRing::scheduled(alarm, utc("2025-03-03T07:00:00Z"));
    view.refresh();
    view.showPanel(Panel::readiness);
    HomeDock* dock = view.dock();
    ASSERT_TRUE(dock->nextAlarm()->content());
    EXPECT_EQ(dock->nextAlarm()->content()->time, QStringLiteral("7:00 AM"));

    home.time.advance(Millis(90'000));
    home.engine.next = NextRing::snoozeReturn(alarm, utc("2025-03-03T07:05:30Z"), Calendar::utc());
    home.engine.engineChanged.notify();
    ASSERT_TRUE(dock->nextAlarm()->content());
    EXPECT_EQ(dock->nextAlarm()->content()->time, QStringLiteral("7:05 AM"));
    EXPECT_EQ(dock->nextAlarm()->content()->line, QStringLiteral("Gym \u00B7 Once"));
    EXPECT_EQ(dock->nextAlarm()->content()->countdown, QStringLiteral("rings in 5m"));
    EXPECT_EQ(view.readinessPanel()->title(), QStringLiteral("Ready for 7:05 AM"));
}

// A panel is built when it first opens, with what the store holds then, and
// stays built, kept up to date, once closed.
TEST(DashboardViewTest, APanelIsBuiltWhenItFirstOpensWithTheStoreAsItIsThen)
{
    HomeFixture home;
    DashboardView& view = home.shown();
    EXPECT_EQ(view.alarmPanel(), nullptr);
    EXPECT_EQ(view.readinessPanel(), nullptr);

    home.add(7, 30, allDays, "Run");
    home.add(9, 0);
    view.showPanel(Panel::alarms);
    ASSERT_NE(view.alarmPanel(), nullptr);
    EXPECT_TRUE(view.alarmPanel()->isVisible());
    EXPECT_EQ(view.alarmPanel()->rows().size(), 2U);
    EXPECT_EQ(view.readinessPanel(), nullptr);
    // Above the dim layer, under the dock.
    const QObjectList& layers = view.children();
    EXPECT_GT(layers.indexOf(view.alarmPanel()), layers.indexOf(view.dimLayer()));
    EXPECT_LT(layers.indexOf(view.alarmPanel()), layers.indexOf(view.dock()));

    view.showPanel(std::nullopt);
    home.add(6, 0);
    EXPECT_TRUE(settles([&] { return !view.alarmPanel()->isVisible(); }));
    EXPECT_EQ(view.alarmPanel()->rows().size(), 3U);

    view.showPanel(Panel::readiness);
    ASSERT_NE(view.readinessPanel(), nullptr);
    EXPECT_TRUE(view.readinessCard()->isVisible());
    EXPECT_EQ(view.readinessPanel()->items().size(), 4U);
    EXPECT_GT(layers.indexOf(view.readinessCard()), layers.indexOf(view.dimLayer()));
    EXPECT_LT(layers.indexOf(view.readinessCard()), layers.indexOf(view.dock()));
}

TEST(DashboardViewTest, RowsToggleDuplicateAndDeleteOnlyOnConfirmation)
{
    HomeFixture home;
    home.add(7, 30, allDays, "Run");
    DashboardView& view = home.shown(Panel::alarms);
    auto rows = view.alarmPanel()->rows();
    ASSERT_EQ(rows.size(), 1U);

    // The switch toggles only; it does not open the editor.
    click(rows[0]->toggle());
    EXPECT_FALSE(home.state.alarms().front().isEnabled);
    EXPECT_EQ(home.sounds.sounds(), std::vector<AppSound>{AppSound::off});
    EXPECT_EQ(home.router.route().kind(), AppRoute::Kind::dashboard);

    rows = view.alarmPanel()->rows();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_FALSE(rows[0]->toggle()->isOn());
    click(rows[0], QPoint(30, 10));
    EXPECT_EQ(home.router.route().kind(), AppRoute::Kind::editor);

    // Duplicate through the menu.
    std::unique_ptr<QMenu> menu(rows[0]->buildMenu(nullptr));
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{"Edit", "Preview", "Duplicate", "Skip next occurrence", "-", "Delete"}));
    menu->actions()[2]->trigger();
    EXPECT_EQ(home.state.alarms().size(), 2U);

    // Delete asks first; cancel keeps the alarm.
    rows = view.alarmPanel()->rows();
    ASSERT_EQ(rows.size(), 2U);
    const Alarm doomed = rows[0]->alarm();
    menu.reset(rows[0]->buildMenu(nullptr));
    menu->actions().back()->trigger();
    ASSERT_TRUE(view.pendingDelete());
    ASSERT_NE(view.deleteDialog(), nullptr);
    EXPECT_EQ(view.deleteDialog()->message(), QStringLiteral("7:30 AM \u00B7 Run will be removed."));
    EXPECT_EQ(view.deleteDialog()->messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(home.state.alarms().size(), 2U);
    clickButton(view.deleteDialog()->findChild<DOVButton*>(QStringLiteral("cancelDelete")));
    EXPECT_FALSE(view.pendingDelete());
    EXPECT_EQ(home.state.alarms().size(), 2U);

    // Confirmed: the sound, then the store.
    home.sounds.played.clear();
    view.askToDelete(doomed);
    clickButton(view.deleteDialog()->findChild<DOVButton*>(QStringLiteral("confirmDelete")));
    EXPECT_FALSE(view.pendingDelete());
    EXPECT_EQ(home.state.alarm(doomed.id), nullptr);
    EXPECT_EQ(home.sounds.sounds(), std::vector<AppSound>{AppSound::off});
    EXPECT_EQ(view.alarmPanel()->rows().size(), 1U);
}

// Records what the card hands to the thrown companion.
class RecordingOuting final : public CompanionOuting {
public:
    explicit RecordingOuting(std::vector<std::string>& calls) : m_calls(calls) {}
    bool isOut() const override { return false; }
    bool heldFromHome() const override { return false; }
    void dragChanged(QPointF, QPointF, QPointF) override { m_calls.push_back("drag"); }
    void dragEnded() override { m_calls.push_back("end"); }
    void setRoom(const QRectF&) override {}
    void setLook(const HomeCompanionLook&, double) override {}
    void setShown(bool) override {}
    void stackUnder(QWidget*, bool) override {}

private:
    std::vector<std::string>& m_calls;
};

TEST(DashboardViewTest, CompanionPressIsATapBelowSixPointsAndADragFromThere)
{
    HomeFixture home;
    std::vector<std::string> hooks;
    home.companion.makeOuting = [&](QWidget*, const Clock&) { return std::make_unique<RecordingOuting>(hooks); };
    DashboardView& view = home.shown();
    CompanionButton* companion = view.companionCard()->companion();
    const QPoint centre = companion->rect().center();

    QTest::mousePress(companion, Qt::LeftButton, {}, centre);
    QTest::mouseMove(companion, centre + QPoint(5, 0));
    QTest::mouseRelease(companion, Qt::LeftButton, {}, centre + QPoint(5, 0));
    EXPECT_EQ(home.router.route().kind(), AppRoute::Kind::companion);
    EXPECT_EQ(home.touches.size(), 1U);
    EXPECT_TRUE(hooks.empty());

    home.router.home();
    QTest::mousePress(companion, Qt::LeftButton, {}, centre);
    QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(6, 0)),
                     companion->mapToGlobal(QPointF(centre + QPoint(6, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(companion, &move);
    QTest::mouseRelease(companion, Qt::LeftButton, {}, centre + QPoint(6, 0));
    EXPECT_EQ(hooks, (std::vector<std::string>{"drag", "end"}));
    EXPECT_EQ(home.router.route().kind(), AppRoute::Kind::dashboard);
    EXPECT_EQ(home.touches.size(), 1U);
}

TEST(DashboardViewTest, TheChevronTurnsWithTheAlarmPanel)
{
    HomeFixture home;
    DashboardView& view = home.shown();
    NextAlarmButton* next = view.dock()->nextAlarm();
    EXPECT_EQ(next->chevronAngle(), 0);

    click(next);
    EXPECT_TRUE(next->chevronDown());
    EXPECT_LT(next->chevronAngle(), 180) << "it turns on the panel's spring, not at once";
    EXPECT_TRUE(settles([&] { return next->chevronAngle() == 180; }));

    // The readiness panel leaves it pointing up again.
    view.showPanel(Panel::readiness);
    EXPECT_FALSE(next->chevronDown());
    EXPECT_GT(next->chevronAngle(), 0);
    EXPECT_TRUE(settles([&] { return next->chevronAngle() == 0; }));
}

TEST(DashboardViewTest, PressingTheCompanionShrinksItAndHoveringLiftsIt)
{
    HomeFixture home;
    home.companion.make = [](QWidget* parent, const Clock&, AnimationDriver&) { return new QWidget(parent); };
    DashboardView& view = home.shown();
    CompanionButton* companion = view.companionCard()->companion();
    const QPoint centre = companion->rect().center();
    const auto near = [companion](double scale) {
        return [companion, scale] { return std::abs(companion->labelScale() - scale) < 1e-3; };
    };

    QTest::mousePress(companion, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(companion->isPressed());
    EXPECT_TRUE(settles(near(CompanionButton::pressedScale)));
    // The drawing fills the figure's scaled square about the button's centre.
    const QPointF middle = QRectF(companion->geometry()).center();
    const QRectF drawn = companion->drawing()->geometry();
    EXPECT_NEAR(drawn.width(), companion->canvas() * 0.94, 1);
    EXPECT_NEAR(drawn.center().x(), middle.x(), 1);
    EXPECT_NEAR(drawn.center().y(), middle.y(), 1);
    QTest::mouseRelease(companion, Qt::LeftButton, {}, centre);
    EXPECT_FALSE(companion->isPressed());
    EXPECT_TRUE(settles(near(1.0)));
    const QRectF rest = companion->drawing()->geometry();
    EXPECT_NEAR(rest.width(), companion->canvas(), 1);
    EXPECT_NEAR(rest.height(), companion->canvas(), 1);
    EXPECT_NEAR(rest.center().x(), middle.x(), 1);
    EXPECT_NEAR(rest.center().y(), middle.y(), 1);
    home.router.home();

    // Hovering lifts it to 105 %; a press then shrinks the lifted companion.
    QEnterEvent enter{QPointF(centre), QPointF(centre), companion->mapToGlobal(QPointF(centre))};
    QApplication::sendEvent(companion, &enter);
    EXPECT_TRUE(companion->isHovering());
    EXPECT_TRUE(settles(near(CompanionButton::liftedScale)));
    QTest::mousePress(companion, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(settles(near(CompanionButton::liftedScale * CompanionButton::pressedScale)));
    // A drag takes over from the press: the press lets go of its shrink.
    QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(8, 0)),
                     companion->mapToGlobal(QPointF(centre + QPoint(8, 0))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(companion, &move);
    EXPECT_FALSE(companion->isPressed());
    EXPECT_TRUE(settles(near(CompanionButton::liftedScale)));
    QTest::mouseRelease(companion, Qt::LeftButton, {}, centre + QPoint(8, 0));
}

// The companion's figure, hit area and hit circle follow its stage and the
// window: the figure may overflow the hit area, up behind the top bar and down
// behind the lines, which stay above it; the top bar keeps its presses.
TEST(DashboardViewTest, CompanionSizeAndHitShapeFollowTheWindowAndTheStage)
{
    struct Case {
        int width;
        int height;
        std::int64_t growth; // extra points of one wake-up; -1: none yet
        int stage;
        double body;
        double reach;
    };
    for (const Case c : {
             Case{1080, 500, -1, 0, 38, 2.2},     // smallest base
             Case{1280, 800, -1, 0, 62, 2.2},     // largest base, seed form
             Case{1280, 800, 2000, 7, 99.2, 3.1}, // the last form reaches behind the top bar
             Case{1920, 1080, 400, 4, 80.6, 2.8}, Case{1000, 660, 200, 3, 61.25, 2.2}, // base 500
         }) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " stage " << c.stage);
        HomeFixture home;
        home.companion = homeCompanionHooks();
        if (c.growth >= 0)
            home.state.recordSuccessfulWake(c.growth);
        ASSERT_EQ(home.state.garden().stage(), c.stage);
        DashboardView& view = home.view();
        view.resize(c.width, c.height);
        home.shown();
        CompanionCard* card = view.companionCard();
        CompanionButton* companion = card->companion();
        const double canvas = c.body * 2 * c.reach / 0.95;

        // The hit area: 4.6 x 4 body radii.
        EXPECT_NEAR(companion->width(), 4.6 * c.body, 0.5);
        EXPECT_NEAR(companion->height(), 4 * c.body, 0.5);
        // The figure fills its own square about the same centre, and at this
        // size its body radius is the one the stage was sized for.
        const QRectF middle = QRectF(companion->geometry());
        const QRectF drawn = companion->drawing()->geometry();
        EXPECT_NEAR(drawn.width(), canvas, 1);
        EXPECT_NEAR(drawn.height(), canvas, 1);
        EXPECT_NEAR(drawn.center().x(), middle.center().x(), 1);
        EXPECT_NEAR(drawn.center().y(), middle.center().y(), 1);
        const auto* drawing = qobject_cast<HomeCompanionDrawing*>(companion->drawing());
        ASSERT_NE(drawing, nullptr);
        EXPECT_TRUE(drawing->duzav().fills);
        EXPECT_NEAR(drawing->duzav().bodyRadius(drawn.width(), drawn.height()), c.body, 0.5);
        EXPECT_GE(card->width(), static_cast<int>(std::min(canvas, double(c.width)))) << "the card holds the figure";

        // The slot (hit area and lines) is centred between the top bar and the
        // clear block of 92 pt above the bottom.
        const QPoint hitTop = companion->mapTo(&view, QPoint(0, 0));
        const int space = std::max(0, c.height - 46 - 92 - card->slotHeight());
        EXPECT_EQ(hitTop.y(), 46 + space / 2);
        EXPECT_EQ(card->slotHeight(), companion->height() + static_cast<int>(std::ceil(CompanionLines::totalHeight))
                                          + (c.growth >= 0 ? 10 + 43 : 0));
        // The lines stand right under the hit area, above the figure.
        EXPECT_EQ(card->lines()->geometry().top(), companion->geometry().bottom() + 1);
        const QObjectList& layers = card->children();
        EXPECT_GT(layers.indexOf(card->lines()), layers.indexOf(companion->drawing()));
        EXPECT_GT(layers.indexOf(card->weekStars()), layers.indexOf(companion->drawing()));

        // Presses land inside the circle of 4 body radii only.
        const QPoint centre = hitTop + companion->rect().center();
        const int r = static_cast<int>(2 * c.body);
        EXPECT_EQ(view.childAt(centre), companion);
        EXPECT_EQ(view.childAt(centre + QPoint(0, -(r - 3))), companion);
        EXPECT_EQ(view.childAt(centre + QPoint(r - 3, 0)), companion);
        EXPECT_NE(view.childAt(centre + QPoint(r + 4, 0)), companion) << "inside the hit area, outside its circle";
        EXPECT_NE(view.childAt(hitTop + QPoint(2, 2)), companion) << "the hit area's corner";
        // The figure takes no press, and the top bar's buttons keep theirs.
        EXPECT_NE(view.childAt(card->mapTo(&view, drawn.topLeft().toPoint() + QPoint(4, 4))), companion->drawing());
        for (QWidget* button : {static_cast<QWidget*>(view.topBar()->statsButton()),
                                static_cast<QWidget*>(view.topBar()->settingsButton())}) {
            const QPoint at = button->mapTo(&view, button->rect().center());
            EXPECT_EQ(view.childAt(at), button);
        }
    }
}

TEST(DashboardViewTest, AnimatesOnlyWhileShown)
{
    HomeFixture home;
    DashboardView& view = home.view();
    EXPECT_FALSE(view.windowVisible());
    EXPECT_FALSE(view.isAnimating());
    home.shown();
    EXPECT_TRUE(view.windowVisible());
    EXPECT_TRUE(view.isAnimating());
    view.hide();
    QApplication::processEvents();
    EXPECT_FALSE(view.windowVisible());
    EXPECT_FALSE(view.isAnimating());
    view.show();
    QApplication::processEvents();
    view.showMinimized();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(view.isAnimating());
}

// Counts the timer events the whole program receives.
class TimerEvents final : public QObject {
public:
    TimerEvents() { QApplication::instance()->installEventFilter(this); }
    ~TimerEvents() override { QApplication::instance()->removeEventFilter(this); }

    // Timer events in the next `ms` milliseconds of running the event loop.
    int during(int ms)
    {
        m_firings.clear();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        int count = 0;
        for (const auto& [id, firings] : m_firings)
            count += firings;
        return count;
    }

    // Of the last `during`, the timers that fired more than once: pacers.
    int repeating() const
    {
        return static_cast<int>(std::count_if(m_firings.begin(), m_firings.end(),
                                              [](const auto& entry) { return entry.second > 1; }));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++m_firings[static_cast<QTimerEvent*>(event)->timerId()];
        return false;
    }

private:
    std::map<int, int> m_firings;
};

TEST(DashboardViewTest, NothingTicksWhileHiddenOrMinimised)
{
    // By day (drifting clouds) with the companion's own drawing at a stage
    // with riders, so every pacer the screen has would run.
    HomeFixture home;
    home.companion = homeCompanionHooks();
    home.add(7, 0, allDays);
    home.state.recordSuccessfulWake(500);
    DashboardView& view = home.shown();
    TimerEvents timers;
    EXPECT_GT(timers.during(500), 0);

    // A one-off timer armed just before the hide may still come, whenever a
    // loaded machine lets it; what must stop are the pacers, which tick again
    // and again.
    constexpr int settleMs = 200;
    view.hide();
    timers.during(settleMs);
    timers.during(500);
    EXPECT_EQ(timers.repeating(), 0);

    view.show();
    QApplication::processEvents();
    EXPECT_GT(timers.during(300), 0);
    view.showMinimized();
    timers.during(settleMs);
    timers.during(500);
    EXPECT_EQ(timers.repeating(), 0);
}

TEST(DashboardViewTest, AttentionFollowsThePointerWithinTwelveSeconds)
{
    HomeFixture home;
    int frameRate = 0;
    home.companion.make = [](QWidget* parent, const Clock&, AnimationDriver&) { return new QWidget(parent); };
    home.companion.update = [&](QWidget*, const HomeCompanionLook& look) { frameRate = look.frameRate; };
    DashboardView& view = home.shown();
    const QRect screen = view.window()->screen()->geometry();
    QCursor::setPos(screen.center());
    DashboardViewTestAccess::pulse(view);
    EXPECT_TRUE(view.attentive());
    EXPECT_EQ(frameRate, 30);

    home.time.jumpTo(home.time.now() + Millis(11'000));
    DashboardViewTestAccess::pulse(view);
    EXPECT_TRUE(view.attentive());
    home.time.jumpTo(home.time.now() + Millis(1'000));
    DashboardViewTestAccess::pulse(view);
    EXPECT_FALSE(view.attentive());
    EXPECT_EQ(frameRate, 15);

    QCursor::setPos(screen.center() + QPoint(3, 3));
    DashboardViewTestAccess::pulse(view);
    EXPECT_TRUE(view.attentive());
}

// The home over reported pointer moves, shown with the pointer in the middle
// of its display, after its first tick.
struct HomeWithPointerMoves {
    explicit HomeWithPointerMoves(bool watchable = true, CompanionHooks companion = {})
    {
        moves.available = watchable;
        home.pointerMoves = &moves;
        home.companion = std::move(companion);
        view = &home.shown();
        screen = view->window()->screen()->geometry();
        QCursor::setPos(screen.center());
        DashboardViewTestAccess::pulse(*view);
    }
    // The pulse, `ms` milliseconds after the last.
    void tickAfter(int ms)
    {
        home.time.jumpTo(home.time.now() + Millis(ms));
        DashboardViewTestAccess::pulse(*view);
    }

    HomeFixture home;
    FakePointerMoves moves;
    DashboardView* view = nullptr;
    QRect screen;
};

// Where the display tells of moves, a tick asks where the pointer is only
// after one: a pointer put elsewhere without a reported move goes unseen, and
// attention still comes and goes as the moves say. The first tick of a shown
// screen asks: moves before the watch are unknown.
TEST(DashboardViewTest, ThePulseAsksForThePointerOnlyAfterAReportedMove)
{
    HomeWithPointerMoves shown;
    const QRect screen = shown.screen;
    EXPECT_TRUE(shown.moves.watched());
    EXPECT_TRUE(shown.view->attentive());

    QCursor::setPos(screen.center() + QPoint(5, 5));
    shown.tickAfter(12'000);
    EXPECT_FALSE(shown.view->attentive()) << "the pointer was asked for without a move";

    shown.moves.move();
    shown.tickAfter(0);
    EXPECT_TRUE(shown.view->attentive());
    // A reported move that leaves the pointer where it was is no move.
    shown.moves.move();
    shown.tickAfter(12'000);
    EXPECT_FALSE(shown.view->attentive());

    // Off the window's display.
    QCursor::setPos(screen.bottomRight() + QPoint(200, 200));
    shown.moves.move();
    shown.tickAfter(0);
    EXPECT_FALSE(shown.view->attentive());
    QCursor::setPos(screen.center());
    shown.moves.move();
    shown.tickAfter(0);
    EXPECT_TRUE(shown.view->attentive());
}

// Nothing is watched while the screen is hidden or minimised, and moves made
// meanwhile are found by the first tick after it shows again.
TEST(DashboardViewTest, PointerMovesAreWatchedOnlyWhileTheScreenShows)
{
    HomeWithPointerMoves shown;
    DashboardView& view = *shown.view;
    ASSERT_TRUE(shown.moves.watched());

    for (const bool minimise : {false, true}) {
        SCOPED_TRACE(minimise ? "minimised" : "hidden");
        if (minimise)
            view.showMinimized();
        else
            view.hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.windowVisible(); }, 30000));
        EXPECT_FALSE(shown.moves.watched());
        QCursor::setPos(shown.screen.center() + QPoint(minimise ? 7 : 3, 0));

        view.showNormal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.windowVisible(); }, 30000));
        shown.tickAfter(60'000);
        EXPECT_TRUE(shown.moves.watched());
        EXPECT_TRUE(view.attentive());
    }
}

// Where moves cannot be watched (no X11, an old server), every tick asks.
TEST(DashboardViewTest, WithoutWatchedMovesEveryTickAsksForThePointer)
{
    HomeWithPointerMoves shown(false);
    QCursor::setPos(shown.screen.center() + QPoint(5, 5));
    shown.tickAfter(12'000);
    EXPECT_TRUE(shown.view->attentive());
}

// Each look the drawing is handed redraws the whole figure, so resizes and
// refreshes that change nothing it shows must not hand it again.
TEST(DashboardViewTest, TheCompanionIsHandedItsLookOnlyWhenItChanges)
{
    HomeFixture home;
    std::vector<HomeCompanionLook> seen;
    home.companion.make = [](QWidget* parent, const Clock&, AnimationDriver&) { return new QWidget(parent); };
    home.companion.update = [&](QWidget*, const HomeCompanionLook& look) { seen.push_back(look); };
    DashboardView& view = home.shown();
    QCursor::setPos(view.window()->screen()->geometry().center());
    DashboardViewTestAccess::pulse(view);
    ASSERT_FALSE(seen.empty());
    const std::size_t given = seen.size();

    view.window()->resize(view.window()->size() + QSize(40, 30));
    QApplication::processEvents();
    home.add(7, 30);
    DashboardViewTestAccess::pulse(view);
    EXPECT_EQ(seen.size(), given);

    home.time.jumpTo(home.time.now() + Millis(12'000));
    DashboardViewTestAccess::pulse(view);
    ASSERT_EQ(seen.size(), given + 1);
    EXPECT_EQ(seen.back().frameRate, 15);
    EXPECT_TRUE(seen.back().gaze);
}

// Counts the paints of every widget it watches.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* root)
    {
        root->installEventFilter(this);
        for (QWidget* widget : root->findChildren<QWidget*>())
            widget->installEventFilter(this);
    }
    std::map<QString, int> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted[QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ')
                      + watched->objectName()];
        return false;
    }
};

// The dashboard sets everything again every half minute: a refresh that
// changes nothing it shows repaints nothing (each repaint of the dock or the
// top bar drew their glass again, and on the global thread pool), while one
// that changes the dock repaints it.
TEST(DashboardViewTest, ARefreshThatChangesNothingRepaintsNothing)
{
    HomeFixture home(23);
    home.companion.make = [](QWidget* parent, const Clock&, AnimationDriver&) { return new QWidget(parent); };
    home.add(7, 30);
    home.nextIsFirstEnabled();
    DashboardView& view = home.shown();
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    };
    settle();
    PaintCounter counter(&view);
    for (int i = 0; i < 3; ++i) {
        view.refresh();
        settle();
    }
    EXPECT_TRUE(counter.painted.empty()) << counter.painted.begin()->first.toStdString();

    home.add(6, 45);
    home.nextIsFirstEnabled();
    view.refresh();
    settle();
    EXPECT_GT(counter.painted[QStringLiteral("quellora::ui::HomeDock dock")], 0);
}

TEST(DashboardViewTest, TheEyesTurnTowardsThePointerStepByStep)
{
    HomeFixture home;
    HomeCompanionLook seen;
    home.companion.make = [](QWidget* parent, const Clock&, AnimationDriver&) { return new QWidget(parent); };
    home.companion.update = [&](QWidget*, const HomeCompanionLook& look) { seen = look; };
    DashboardView& view = home.shown();
    ASSERT_TRUE(seen.gaze);
    CompanionButton* companion = view.companionCard()->companion();
    QCursor::setPos(companion->mapToGlobal(companion->rect().center() + QPoint(240, 0)));
    const QPointF first = seen.gaze();
    EXPECT_NEAR(first.x(), 0.16 * 0.5, 0.01);
    EXPECT_NEAR(first.y(), 0.0, 0.01);
    EXPECT_GT(seen.gaze().x(), first.x());
}

TEST(DashboardViewTest, TheEyesStopAskingForThePointerWhileItRests)
{
    HomeFixture home;
    HomeCompanionLook seen;
    home.companion.make = [](QWidget* parent, const Clock&, AnimationDriver&) { return new QWidget(parent); };
    home.companion.update = [&](QWidget*, const HomeCompanionLook& look) { seen = look; };
    DashboardView& view = home.shown();
    CompanionButton* companion = view.companionCard()->companion();
    const QPoint centre = companion->mapToGlobal(companion->rect().center());
    QCursor::setPos(centre + QPoint(240, 0));
    DashboardViewTestAccess::pulse(view);
    EXPECT_GT(seen.gaze().x(), 0);

    // Twelve seconds of rest: the eyes keep their target and the pointer is
    // no longer asked, until the pulse finds it moved.
    home.time.jumpTo(home.time.now() + Millis(12'000));
    DashboardViewTestAccess::pulse(view);
    ASSERT_FALSE(seen.attentive);
    QCursor::setPos(centre - QPoint(240, 0));
    const double before = seen.gaze().x();
    EXPECT_GT(seen.gaze().x(), before);
    DashboardViewTestAccess::pulse(view);
    ASSERT_TRUE(seen.attentive);
    EXPECT_LT(seen.gaze().x(), before);
}

// Away from the window, the eyes ask where the pointer is only after a move:
// a resting pointer costs the display no round trip a frame.
TEST(DashboardViewTest, AwayFromTheWindowTheEyesAskForThePointerOnlyAfterAReportedMove)
{
    HomeCompanionLook seen;
    HomeWithPointerMoves shown(
        true, {.make = [](QWidget* parent, const Clock&, AnimationDriver&) { return new QWidget(parent); },
               .update = [&](QWidget*, const HomeCompanionLook& look) { seen = look; }});
    ASSERT_TRUE(seen.gaze && seen.attentive);
    CompanionButton* companion = shown.view->companionCard()->companion();
    const QPoint centre = companion->mapToGlobal(companion->rect().center());
    const auto steps = [&](int count) {
        QPointF gaze;
        for (int k = 0; k < count; ++k)
            gaze = seen.gaze();
        return gaze;
    };
    QCursor::setPos(centre + QPoint(240, 0));
    shown.moves.move();
    EXPECT_GT(steps(40).x(), 0.4);

    QCursor::setPos(centre - QPoint(240, 0));
    EXPECT_GT(steps(40).x(), 0.4) << "the pointer was asked for without a move";
    shown.moves.move();
    EXPECT_LT(steps(40).x(), -0.4);
    ASSERT_TRUE(seen.attentive);
}

// Over the window the eyes follow its own pointer events, with no round trip
// to the display; once the pointer leaves it, or a drag carries it past the
// edge, the display is asked again.
TEST(DashboardViewTest, TheEyesFollowTheWindowsPointerEventsAndAskTheDisplayOnlyAwayFromIt)
{
    HomeFixture home;
    HomeCompanionLook seen;
    home.companion.make = [](QWidget* parent, const Clock&, AnimationDriver&) { return new QWidget(parent); };
    home.companion.update = [&](QWidget*, const HomeCompanionLook& look) { seen = look; };
    DashboardView& view = home.shown();
    ASSERT_TRUE(seen.gaze && seen.attentive);
    CompanionButton* companion = view.companionCard()->companion();
    QWindow* window = view.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint centre = companion->mapTo(view.window(), companion->rect().center());
    // What the display answers: the pointer left of the companion.
    QCursor::setPos(view.window()->mapToGlobal(centre - QPoint(240, 0)));
    seen.gaze();
    const auto steps = [&](int count) {
        QPointF gaze;
        for (int k = 0; k < count; ++k)
            gaze = seen.gaze();
        return gaze;
    };
    const auto move = [&](QPoint local) {
        QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(view.window()->mapToGlobal(local)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };

    move(centre + QPoint(240, 0));
    EXPECT_GT(steps(40).x(), 0.4);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window, &leave);
    EXPECT_LT(steps(40).x(), -0.4);

    move(centre + QPoint(0, 240));
    EXPECT_GT(steps(40).y(), 0.4);
    move(QPoint(-50, centre.y()));
    const QPointF away = steps(40);
    EXPECT_LT(away.x(), -0.4);
    EXPECT_NEAR(away.y(), 0, 0.05);
}

TEST(DashboardViewTest, WiltSoundsPlayOncePerEpisode)
{
    HomeFixture home;
    home.add(7, 0, allDays);
    home.state.recordSuccessfulWake(0);
    // Days without a wake-up wilt the companion.
    home.time.jumpTo(home.time.now() + std::chrono::hours(24 * 4));
    home.state.refreshDecayIfNeeded();
    ASSERT_TRUE(home.state.garden().isWilted());

    home.view().mournOnce();
    ASSERT_EQ(home.sounds.played.size(), 2U);
    EXPECT_EQ(home.sounds.played[0].sound, AppSound::wilt);
    EXPECT_EQ(home.sounds.played[0].after, Millis(500));
    EXPECT_EQ(home.sounds.played[1].sound, AppSound::sad);
    EXPECT_FLOAT_EQ(home.sounds.played[1].volume, 0.7F);
    EXPECT_EQ(home.sounds.played[1].after, Millis(2000));
    EXPECT_EQ(home.memory["wiltHeardFor"], "2025-03-03");

    // Not again for the same episode, also on a new screen.
    home.dashboard.reset();
    home.view().mournOnce();
    EXPECT_EQ(home.sounds.played.size(), 2U);
}

TEST(DashboardViewTest, WeekStarsAndStatusFollowTheGarden)
{
    HomeFixture home;
    DashboardView& view = home.shown();
    EXPECT_FALSE(view.companionCard()->weekStars()->isVisible());
    EXPECT_EQ(view.companionCard()->companion()->toolTip(), QStringLiteral("Open Seed's page"));
    home.state.recordSuccessfulWake(0);
    EXPECT_TRUE(view.companionCard()->weekStars()->isVisible());
    EXPECT_EQ(view.companionCard()->weekStars()->accessibleName(),
              QStringLiteral("This week: 1 morning. Open your stats"));
    click(view.companionCard()->weekStars());
    EXPECT_EQ(home.router.route().kind(), AppRoute::Kind::stats);
}

TEST(DashboardViewTest, LabelsArePaintedAsPlainText)
{
    HomeFixture home;
    home.add(7, 0, {}, "<b>bold</b>");
    home.nextIsFirstEnabled();
    DashboardView& view = home.shown();
    EXPECT_EQ(view.dock()->nextAlarm()->content()->line, QStringLiteral("<b>bold</b> \u00B7 Once"));
    view.askToDelete(home.state.alarms().front());
    EXPECT_EQ(view.deleteDialog()->messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.deleteDialog()->message(), QStringLiteral("7:00 AM \u00B7 <b>bold</b> will be removed."));
    view.deleteDialog()->reject();
}

} // namespace
