/*
 * Builds the home dashboard for UI tests against fakes and a virtual clock, so a test controls
 * what the screen reads and can inspect what it wrote. A test sets up alarms and fields first,
 * then calls view(), shown() or render(), each of which goes through the one before it. The
 * dashboard is created on the first such call and reused afterwards. It works on the fixture's own
 * members, so changes to state, engine or time act on the same objects the screen was given.
 */
#pragma once

#include "core/home/HomeActions.h"
#include "core/ports/PowerSource.h"
#include "core/shell/Router.h"
#include "core/store/AppState.h"
#include "support/Alarms.h"
#include "support/Calendars.h"
#include "support/InMemoryStateStorage.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeEffectSounds.h"
#include "support/fakes/FakeHomeEngine.h"
#include "../GallerySupport.h"
#include "ui/home/DashboardView.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace quellora::ui::uitest {

using namespace quellora::testing;

// Answers come straight from the two public fields, so a test can flip them at any time; the
// defaults are a machine with a lid, not running on battery.
class FakePowerSource final : public PowerSource {
public:
    bool isOnBattery() const override { return onBattery; }
    bool hasLid() const override { return lid; }
    bool onBattery = false;
    bool lid = true;
};

// The home screen over an in-memory store, a recording engine and a virtual
// clock (UTC), at Monday 3 March 2025 hh:mm.
struct HomeFixture {
    // The start time is midnight plus the minutes of the day: 10:30 gives 630 minutes, or
    // 37,800,000 ms. Values are not range-checked, so hour 24 lands on the following day.
    explicit HomeFixture(int hour = 10, int minute = 0)
        : time(utc("2025-03-03T00:00:00Z") + Millis((hour * 60 + minute) * 60000LL))
        , state(time, [] { return Calendar::utc(); }, storage)
        , actions(state, engine, sounds)
    {
    }

    DashboardView& view(std::optional<DashboardView::Panel> showing = std::nullopt)
    {
        // Only the first call builds the dashboard. Later calls ignore showing and return the
        // existing one, so the opening panel must be chosen in the first call.
        if (!dashboard) {
            dashboard = std::make_unique<DashboardView>(
                HomeServices{.state = state,
                             .engine = engine,
                             .actions = actions,
                             .sounds = sounds,
                             .router = router,
                             .clock = time,
                             .calendar = [] { return Calendar::utc(); },
                             .fractionalHour = [](TimePoint moment) {
                                 const auto parts = Calendar::utc().components(moment);
                                 // Minutes become a fraction of the hour, so 10:30 gives 10.5;
                                 // seconds are dropped.
                                 return parts.hour + parts.minute / 60.0;
                             },
                             .power = power,
                             .lidGuardInstalled = [this] { return lidGuardInstalled; },
                             .idleGuard = [this] { return idleGuard; },
                             .weather = nullptr,
                             .updates = updates,
                             .recall = [this](const std::string& key) -> std::optional<std::string> {
                                 // A key never stored gives nullopt, while a stored empty string
                                 // comes back as a value.
                                 const auto found = memory.find(key);
                                 return found == memory.end() ? std::nullopt : std::optional(found->second);
                             },
                             .remember = [this](const std::string& key, const std::string& value) { memory[key] = value; },
                             .pointerMoves = pointerMoves,
                             .companionTouched = [this](bool asleep, bool wilted) { touches.push_back({asleep, wilted}); },
                             .companion = companion},
                showing);
            dashboard->resize(1080, 700);
        }
        return *dashboard;
    }

    // Shown offscreen, laid out and painted once.
    DashboardView& shown(std::optional<DashboardView::Panel> showing = std::nullopt)
    {
        DashboardView& v = view(showing);
        // Must be set before show(), otherwise a real window would appear.
        v.setAttribute(Qt::WA_DontShowOnScreen);
        v.show();
        QApplication::processEvents();
        return v;
    }

    Alarm& add(int hour, int minute, WeekdaySet days = {}, std::string label = {})
    {
        Alarm alarm = alarmAt(hour, minute, std::move(days));
        alarm.label = std::move(label);
        state.addAlarm(alarm);
        // Looked up again by id because the local alarm ends with this call.
        return const_cast<Alarm&>(*state.alarm(alarm.id));
    }

    // The engine's next alarm: the first enabled stored alarm at its time today.
    void nextIsFirstEnabled()
    {
        // Cleared first so that no earlier ring remains when no alarm is enabled.
        engine.next.reset();
        // Takes storage order, not the earliest time, and ignores weekdays and the clock: with the
        // fixture at 10:00, a first enabled alarm at 07:00 yields a ring three hours in the past.
        for (const Alarm& alarm : state.alarms()) {
            if (alarm.isEnabled) {
                engine.next = NextRing::scheduled(alarm, utc("2025-03-03T00:00:00Z")
                                                             + Millis((alarm.hour * 60 + alarm.minute) * 60000LL));
                return;
            }
        }
    }

    QImage render(const QString& name)
    {
        DashboardView& v = shown();
        // A panel still sliding would make every probe of the picture wrong.
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.panelsSettled(); }, 30000))
            << "panels still moving: " << name.toStdString();
        QApplication::processEvents();
        QImage image(v.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels; filling it makes areas the view leaves
        // unpainted come out black.
        image.fill(Qt::black);
        v.render(&image);
        image.save(galleryPath(QStringLiteral("home-") + name));
        return image;
    }

    // Members are initialised in declaration order, so time and storage must precede state, and
    // state, engine and sounds must precede actions.
    VirtualTime time;
    InMemoryStateStorage storage;
    AppState state;
    FakeHomeEngine engine;
    FakeEffectSounds sounds;
    home::HomeActions actions;
    Router router;
    FakePowerSource power;
    bool lidGuardInstalled = false;
    IdleGuardSnapshot idleGuard;
    std::map<std::string, std::string> memory;
    std::vector<std::pair<bool, bool>> touches;
    CompanionHooks companion;
    // Passed on when view() builds the dashboard, so set it before the first call.
    update::UpdateStatus* updates = nullptr;
    // Null: the pointer is asked for at every tick.
    PointerMoves* pointerMoves = nullptr;
    // Declared last so that it is destroyed first, while the members it was given still exist.
    std::unique_ptr<DashboardView> dashboard;
};

} // namespace quellora::ui::uitest
