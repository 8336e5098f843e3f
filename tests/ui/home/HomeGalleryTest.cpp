#include "HomeFixture.h"

#include <QColor>

#include <gtest/gtest.h>

using namespace quellora;
using namespace quellora::ui;
using namespace quellora::ui::testing;

namespace {

const WeekdaySet kWeekdays{Weekday::monday, Weekday::tuesday, Weekday::wednesday, Weekday::thursday, Weekday::friday};

void withAlarms(HomeFixture& home)
{
    home.add(6, 45, kWeekdays, "Morning run");
    home.add(9, 30, {}, "Dentist");
    home.state.recordSuccessfulWake(0);
    home.nextIsFirstEnabled();
    home.engine.next->second = utc("2025-03-04T06:45:00Z");
}

// The dock sits at the bottom centre and is darker than the sky around it.
void expectDock(const QImage& image)
{
    const QColor dock = image.pixelColor(image.width() / 2, image.height() - 22 - 5);
    const QColor beside = image.pixelColor(40, image.height() - 22 - 5);
    EXPECT_LT(dock.lightness(), beside.lightness());
}

TEST(HomeGallery, DayAndNightWithAndWithoutAlarms)
{
    struct Shot {
        const char* name;
        int hour;
        bool alarms;
    };
    for (const Shot shot : {Shot{"day-empty", 12, false}, Shot{"day-alarms", 12, true},
                            Shot{"night-empty", 23, false}, Shot{"night-alarms", 23, true}}) {
        HomeFixture home(shot.hour);
        if (shot.alarms)
            withAlarms(home);
        const QImage image = home.render(QString::fromLatin1(shot.name));
        expectDock(image);
        // Night skies are dark at the top, day skies are bright blue.
        const QColor top = image.pixelColor(image.width() / 2, 60);
        if (shot.hour == 12)
            EXPECT_GT(top.blue(), 150) << shot.name;
        else
            EXPECT_LT(top.lightness(), 90) << shot.name;
    }
}

TEST(HomeGallery, Panels)
{
    HomeFixture home(22);
    withAlarms(home);
    home.state.changeSettings([](Settings& s) {
        s.launchAtLogin = false;
        s.enforceVolumeFloor = false;
    });
    home.power.onBattery = true;
    home.view().showPanel(DashboardView::Panel::readiness);
    home.render(QStringLiteral("readiness-panel"));
    home.view().showPanel(DashboardView::Panel::alarms);
    home.render(QStringLiteral("alarm-panel"));

    HomeFixture empty(8);
    empty.view().showPanel(DashboardView::Panel::alarms);
    empty.render(QStringLiteral("alarm-panel-empty"));
}

} // namespace
