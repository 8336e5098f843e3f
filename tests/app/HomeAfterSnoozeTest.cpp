// The home screen over the program's own store and alarm engine: what it says
// of the next ring follows the engine at the moment the engine changes.
#include "../ui/Gallery.h"
#include "app/StoreForEngine.h"
#include "core/home/HomeActions.h"
#include "core/home/HomeEngine.h"
#include "core/ports/PowerSource.h"
#include "core/shell/Router.h"
#include "core/store/AppState.h"
#include "support/Alarms.h"
#include "support/EngineHarness.h"
#include "support/InMemoryStateStorage.h"
#include "ui/home/DashboardView.h"
#include "ui/home/HomeDock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

namespace quellora::app {
namespace {

using testing::EngineHarness;
using testing::mondayAt;

class PluggedIn final : public PowerSource {
public:
    bool isOnBattery() const override { return false; }
    bool hasLid() const override { return false; }
};

struct HomeOverTheEngine {
    HomeOverTheEngine()
        : h(mondayAt(6, 59))
        , state(h.time, [] { return Calendar::utc(); }, storage)
        , store(state)
        , controller(h.services(store))
        , engine(controller)
        , actions(state, engine, h.sounds)
    {
        controller.setAppDelegate(&h.appDelegate);
    }

    ui::DashboardView& shown(QSize window)
    {
        view = std::make_unique<ui::DashboardView>(
            ui::HomeServices{.state = state,
                             .engine = engine,
                             .actions = actions,
                             .sounds = h.sounds,
                             .router = router,
                             .clock = h.time,
                             .calendar = [] { return Calendar::utc(); },
                             .fractionalHour = [](TimePoint) { return 7.0; },
                             .power = power,
                             .lidGuardInstalled = [] { return false; },
                             .idleGuard = [] { return ui::IdleGuardSnapshot{}; }},
            std::nullopt);
        view->resize(window);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QApplication::processEvents();
        return *view;
    }

    std::string countdown() const
    {
        const auto& next = view->dock()->nextAlarm()->content();
        return next ? next->countdown.toStdString() : "<none>";
    }

    EngineHarness h;
    testing::InMemoryStateStorage storage;
    AppState state;
    StoreForEngine store;
    AlarmController controller;
    home::EngineForHome engine;
    home::HomeActions actions;
    Router router;
    PluggedIn power;
    std::unique_ptr<ui::DashboardView> view;
};

// The snooze's return is named on the screen from the moment of the snooze:
// the dock is painted with it while the engine is still at the snooze, before
// the rest of that work (the state file, the holds, a wake asked of a power
// daemon) gives the loop back.
TEST(HomeOverTheEngine, ASnoozeNamesItsReturnOnTheScreenAtOnce)
{
    for (const QSize window : {QSize(1280, 800), QSize(1366, 768)}) {
        SCOPED_TRACE(window.width());
        HomeOverTheEngine home;
        Alarm alarm = testing::alarmAt(7, 0);
        alarm.snoozeMinutes = 9;
        alarm.label = "Morning run";
        home.state.addAlarm(alarm);
        home.controller.start();
        ui::DashboardView& view = home.shown(window);
        home.h.advanceTo(mondayAt(7, 0, 20));
        ASSERT_TRUE(home.controller.session());
        QApplication::processEvents();
        EXPECT_NE(home.countdown(), "rings in 9m");

        struct PaintWatch final : QObject {
            std::vector<std::string> painted; // the countdown each paint of the dock's button showed
            const ui::NextAlarmButton* button = nullptr;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (watched == button && event->type() == QEvent::Paint)
                    painted.push_back(button->content() ? button->content()->countdown.toStdString() : "");
                return false;
            }
        } watch;
        watch.button = view.dock()->nextAlarm();
        view.dock()->nextAlarm()->installEventFilter(&watch);
        const auto session = home.controller.session();
        session->actions().snooze(*session);
        ASSERT_TRUE(home.controller.isSnoozePending());
        EXPECT_EQ(home.countdown(), "rings in 9m");
        ASSERT_FALSE(watch.painted.empty()) << "painted only once the loop came back";
        EXPECT_EQ(watch.painted.front(), "rings in 9m");
        view.dock()->nextAlarm()->removeEventFilter(&watch);

        QApplication::processEvents();
        gallery::keep(view.grab().toImage(),
                      QStringLiteral("home-snoozed-%1x%2").arg(window.width()).arg(window.height()));
    }
}

} // namespace
} // namespace quellora::app
