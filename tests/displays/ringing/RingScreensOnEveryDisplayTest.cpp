// The ring screens themselves on the two virtual displays, read on virtual
// time: what each display shows as the minutes turn and the displays change.
#include "core/engine/RingingSession.h"
#include "support/Alarms.h"
#include "support/Calendars.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeRingingActions.h"
#include "ui/ringing/MissionKeeper.h"
#include "ui/ringing/RingingView.h"
#include "ui/ringing/RingingWindow.h"
#include "ui/ringing/RingingWindowController.h"

#include "../../ui/Gallery.h"
#include "FakeScreenImmersion.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <vector>

namespace quellora::testing {
namespace {

using namespace std::chrono_literals;
using ui::RingingView;
using ui::RingingWindow;
using ui::RingingWindowController;

class RingScreensOnEveryDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the two virtual displays are missing";
        displays = QGuiApplication::screens();
    }

    std::unique_ptr<RingingWindowController> makeController(ui::RingScreenParts parts = {})
    {
        auto screens = ui::RingScreens{
            .list = [this] { return displays; },
            .primary = [] { return QGuiApplication::primaryScreen(); },
            .cursor = [this] { return mouse; },
        };
        auto factory = [this, parts](std::shared_ptr<const RingingSession> session, const RingScreenLook& look,
                                     bool interactive) -> QWidget* {
            auto* view = new RingingView(std::move(session), time, look, interactive, parts);
            view->setCalendar(calendar);
            return view;
        };
        return std::make_unique<RingingWindowController>(factory, immersion, screens);
    }

    std::shared_ptr<RingingSession> makeSession(std::vector<MissionType> missions)
    {
        auto session =
            std::make_shared<RingingSession>(alarmAt(7, 5), 2, RingingSession::Phase::ringing, std::move(missions),
                                             false, RingingSession::Trigger::scheduled, sounds, actions);
        actions->serve(session);
        return session;
    }

    static RingingView& viewOf(RingingWindow* window) { return *static_cast<RingingView*>(window->content()); }

    // What the display shows of the window's clock: its backing store, not a
    // fresh paint.
    static QImage shownClock(RingingWindow* window)
    {
        return window->screen()->grabWindow(window->winId()).toImage().copy(viewOf(window).clockArea());
    }

    static bool drawn(RingingWindow* window)
    {
        return QTest::qWaitForWindowExposed(window) && QTest::qWaitFor([window] { return window->hasPainted(); });
    }

    QList<QScreen*> displays;
    QPoint mouse{2500, 500};
    Calendar calendar = berlin();
    VirtualTime time{local(calendar, 2026, 12, 16, 7, 5, 58)};
    FakeScreenImmersion immersion;
    FakeEffectSounds sounds;
    std::shared_ptr<FakeRingingActions> actions = std::make_shared<FakeRingingActions>();
};

TEST_F(RingScreensOnEveryDisplay, EachDisplayShowsTheNewMinuteWhateverRepaintedFirst)
{
    auto controller = makeController();
    controller->show(makeSession({MissionType::math}), RingScreenLook{.mode = RingScreenLook::Mode::windowed});
    ASSERT_EQ(controller->windows().size(), 2u);
    std::vector<QImage> before;
    for (RingingWindow* window : controller->windows()) {
        ASSERT_TRUE(drawn(window));
        QApplication::processEvents();
        before.push_back(shownClock(window));
        ASSERT_FALSE(before.back().isNull());
    }
    EXPECT_FALSE(viewOf(controller->windows()[0]).isInteractive());

    time.advance(3s);
    // Something small on each screen repaints before the clocks' own tick
    // (the companion moves 30 times a second): the new minute goes into the
    // screen's picture there.
    for (RingingWindow* window : controller->windows())
        viewOf(window).repaint(QRect(0, 0, 8, 8));

    for (std::size_t i = 0; i < controller->windows().size(); ++i) {
        SCOPED_TRACE(i);
        RingingWindow* window = controller->windows()[i];
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownClock(window) != before[i]; }, 10000))
            << "the display still shows 7:05";
    }
}

bool nearWhite(QColor c)
{
    return c.red() > 245 && c.green() > 245 && c.blue() > 245;
}

// After the mission is solved, another display goes from its ring screen to
// the good-morning screen in whole frames: no frame it shows holds the new
// screen's companion beside what is left of the old clock or companion.
TEST_F(RingScreensOnEveryDisplay, AnotherDisplayGoesToTheGoodMorningInWholeFrames)
{
    auto controller = makeController();
    auto session = makeSession({MissionType::math});
    controller->show(session, RingScreenLook{.mode = RingScreenLook::Mode::windowed});
    ASSERT_EQ(controller->windows().size(), 2u);
    for (RingingWindow* window : controller->windows())
        ASSERT_TRUE(drawn(window));
    RingingWindow* other = controller->windows()[0];
    RingingView& view = viewOf(other);
    ASSERT_FALSE(view.isInteractive());
    QApplication::processEvents();
    ASSERT_NE(view.companionFigure(), nullptr);
    const QRect oldCompanion = view.companionFigure()->geometry();
    const auto shown = [other] { return other->screen()->grabWindow(other->winId()).toImage(); };
    const QImage before = shown();

    session->setPhase(RingingSession::Phase::celebration);
    ASSERT_EQ(view.content(), ringing::RingContent::celebrationAmbient);
    ASSERT_NE(view.companionFigure(), nullptr);
    const QRect newCompanion = view.companionFigure()->geometry();
    std::vector<QImage> frames;
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < 1500) {
        QTest::qWait(5);
        frames.push_back(shown());
    }
    ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.sendsWholeFrames(); }, 10000));
    QApplication::processEvents();
    const QImage after = shown();
    ASSERT_FALSE(frames.empty());
    gallery::keep(frames[frames.size() / 8], QStringLiteral("ringscreen-other-display-changing-1920x1080"));
    gallery::keep(after, QStringLiteral("ringscreen-other-display-good-morning-1920x1080"));

    // The old clock's digits: white before, gone once the screen has changed.
    std::vector<QPoint> digits;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (nearWhite(before.pixelColor(x, y)) && !nearWhite(after.pixelColor(x, y)))
                digits.emplace_back(x, y);
    ASSERT_GT(digits.size(), 1000u) << "no clock to go";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QImage& frame = frames[i];
        if (frame.copy(newCompanion) == before.copy(newCompanion))
            continue; // the old screen whole
        const auto left =
            std::count_if(digits.begin(), digits.end(), [&](QPoint p) { return nearWhite(frame.pixelColor(p)); });
        EXPECT_EQ(left, 0) << "the new companion beside the old clock in frame " << i;
        if (!oldCompanion.intersects(newCompanion)) {
            EXPECT_NE(frame.copy(oldCompanion), before.copy(oldCompanion))
                << "the old companion beside the new one in frame " << i;
        }
    }
}

// The parts of another display's screen painted in each frame, and when.
struct PaintedRegions final : QObject {
    struct Frame {
        qint64 at = 0;
        QRegion region;
    };
    QElapsedTimer clock;
    std::vector<Frame> frames;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            frames.push_back({clock.elapsed(), static_cast<QPaintEvent*>(event)->region()});
        return false;
    }
    bool anyPartial(const QRect& whole) const
    {
        return std::any_of(frames.begin(), frames.end(), [&](const Frame& f) { return f.region != QRegion(whole); });
    }
};

// While another display's screen changes to the good morning, each frame it
// sends is the whole screen, whatever asked for it (the companion moves 30
// times a second): a compositor that keeps only some of the frames still
// shows whole ones. Before and after the change small parts go alone.
TEST_F(RingScreensOnEveryDisplay, AnotherDisplaySendsWholeFramesWhileItsScreenChanges)
{
    auto controller = makeController();
    auto session = makeSession({MissionType::math});
    controller->show(session, RingScreenLook{.mode = RingScreenLook::Mode::windowed});
    ASSERT_EQ(controller->windows().size(), 2u);
    for (RingingWindow* window : controller->windows())
        ASSERT_TRUE(drawn(window));
    RingingView& view = viewOf(controller->windows()[0]);
    ASSERT_FALSE(view.isInteractive());
    PaintedRegions painted;
    painted.clock.start();
    view.installEventFilter(&painted);
    const auto companionMoves = [&view] {
        if (QWidget* companion = view.companionFigure())
            companion->update(QRect(0, 0, 8, 8));
    };
    const auto smallPartsGoAlone = [&] {
        painted.frames.clear();
        return QTest::qWaitFor(
            [&] {
                companionMoves();
                return painted.anyPartial(view.rect());
            },
            10000);
    };
    EXPECT_TRUE(smallPartsGoAlone()) << "the ring screen repaints only what moved";

    session->setPhase(RingingSession::Phase::celebration);
    painted.frames.clear();
    painted.clock.restart();
    while (painted.clock.elapsed() < 600) {
        companionMoves();
        QTest::qWait(33);
    }
    // Frames well inside the change; a loaded machine may paint later ones
    // after it.
    std::size_t inside = 0;
    for (const auto& frame : painted.frames) {
        if (frame.at >= 900)
            continue;
        ++inside;
        EXPECT_EQ(frame.region, QRegion(view.rect())) << "a frame of the change " << frame.at << " ms in";
    }
    EXPECT_GE(inside, 1u);

    ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.sendsWholeFrames(); }, 10000));
    EXPECT_TRUE(smallPartsGoAlone()) << "the change over, small parts go alone";
}

TEST_F(RingScreensOnEveryDisplay, ADisplayAddedOrRemovedMidMissionKeepsTheProblemAndWhatWasTyped)
{
    // Each mission view a new problem, numbered as built; the answer typed so far is its text.
    std::vector<QPointer<QLineEdit>> built;
    ui::RingScreenParts parts;
    parts.missionKeeper = std::make_shared<ui::MissionKeeper>();
    parts.missionView = [&built](MissionType, int, std::function<void(MissionOutcome)> done) -> QWidget* {
        auto* problem = new QLineEdit;
        problem->setObjectName(QStringLiteral("problem%1").arg(built.size() + 1));
        QObject::connect(problem, &QLineEdit::returnPressed, problem, [done] { done(MissionOutcome{0}); });
        built.emplace_back(problem);
        return problem;
    };
    displays = {QGuiApplication::screens().at(0)};
    mouse = {100, 100};
    auto controller = makeController(parts);
    auto session = makeSession({MissionType::math, MissionType::typing});
    controller->show(session, RingScreenLook{.mode = RingScreenLook::Mode::immersive});
    ASSERT_EQ(built.size(), 1u);
    built[0]->setText(QStringLiteral("4"));
    const auto missionIn = [&](std::size_t window) {
        return qobject_cast<QLineEdit*>(viewOf(controller->windows().at(window)).missionView());
    };
    const auto flushDeletes = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };

    // A display comes with the mouse on it: the mission moves there as it was.
    displays = QGuiApplication::screens();
    mouse = {2500, 500};
    controller->displaysChanged();
    flushDeletes();
    ASSERT_EQ(controller->windows().size(), 2u);
    EXPECT_EQ(built.size(), 1u) << "a new problem replaced the one being solved";
    ASSERT_NE(missionIn(1), nullptr);
    EXPECT_EQ(missionIn(1), built[0].data());
    EXPECT_EQ(missionIn(0), nullptr);
    EXPECT_EQ(viewOf(controller->windows()[1]).missionIdentity(), QStringLiteral("0-0"));
    // Typed on the other display, whose window the desktop may have given the keyboard.
    QTest::keyClick(controller->windows()[0]->windowHandle(), Qt::Key_2);
    EXPECT_EQ(built[0]->text(), QStringLiteral("42"));

    // The first display goes; the mouse stays where it was.
    displays = {QGuiApplication::screens().at(1)};
    controller->displaysChanged();
    flushDeletes();
    ASSERT_EQ(controller->windows().size(), 1u);
    EXPECT_EQ(built.size(), 1u);
    ASSERT_EQ(missionIn(0), built[0].data());
    EXPECT_EQ(built[0]->text(), QStringLiteral("42"));

    // The step solved, the next mission is a new one, and the one after a
    // rebuild is that one.
    QTest::keyClick(built[0].data(), Qt::Key_Return);
    ASSERT_EQ(session->missionIndex(), 1);
    ASSERT_EQ(built.size(), 2u);
    controller->teardownWindows(RingingWindowController::FrontKeeping::keep);
    controller->buildWindows();
    flushDeletes();
    EXPECT_EQ(built.size(), 2u);
    EXPECT_EQ(missionIn(0), built[1].data());
    EXPECT_TRUE(built[0].isNull());

    // A new round of the same step starts the mission over.
    session->restartMission();
    EXPECT_EQ(built.size(), 3u);
    controller->dismiss();
    flushDeletes();
    for (const auto& problem : built)
        EXPECT_TRUE(problem.isNull());
}

} // namespace
} // namespace quellora::testing
