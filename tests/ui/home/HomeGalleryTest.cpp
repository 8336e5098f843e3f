/*
 * Draws the home screen in chosen states and judges the pictures by sampled pixels, with no stored
 * picture to compare against. A HomeFixture built for an hour of the day holds the state, and its
 * render() returns the image under a name. The helpers then look at the dock's darkness and at how
 * much an opened panel changes. State has to be complete before a picture is taken, and a panel's
 * picture is compared with a closed one from the same fixture, so that the sky and the alarms
 * match.
 */
#include "HomeFixture.h"
#include "ui/companion/HomeCompanion.h"
#include "ui/home/AlarmListPanel.h"
#include "ui/home/CompanionCard.h"
#include "ui/home/ReadinessViews.h"

#include <QColor>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace quellora;
using namespace quellora::ui;
using namespace quellora::ui::uitest;

namespace {

const WeekdaySet weekdays{Weekday::monday, Weekday::tuesday, Weekday::wednesday, Weekday::thursday, Weekday::friday};

void withAlarms(HomeFixture& home)
{
    home.add(6, 45, weekdays, "Morning run");
    home.add(9, 30, {}, "Dentist");
    home.state.recordSuccessfulWake(0);
    home.nextIsFirstEnabled();
    // The call above has to come first, as this line writes through `next`. 4 March 2025 is a
    // Tuesday, so the moment falls in the first alarm's weekday set and matches its 6:45.
    home.engine.next->at = utc("2025-03-04T06:45:00Z");
}

// The dock sits at the bottom centre and is darker than the sky around it.
void expectDock(const QImage& image)
{
    // Both samples lie 27 pixels above the bottom edge, so a sky that changes from top to bottom
    // cannot decide the comparison.
    const QColor dock = image.pixelColor(image.width() / 2, image.height() - 22 - 5);
    const QColor beside = image.pixelColor(40, image.height() - 22 - 5);
    EXPECT_LT(dock.lightness(), beside.lightness());
}

// An open panel lies inside the window and covers a good part of what was
// there with the panel closed.
void expectPanel(const QImage& open, const QImage& closed, const QWidget& panel, const QWidget& view)
{
    ASSERT_TRUE(panel.isVisible());
    const QRect area(panel.mapTo(&view, QPoint(0, 0)), panel.size());
    // This also guards the loop below, which reads both pictures at every point of the area. A
    // failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(open.rect().contains(area))
        << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
    EXPECT_GT(area.width() * area.height(), open.width() * open.height() / 10);
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::abs(open.pixelColor(x, y).lightness() - closed.pixelColor(x, y).lightness()) > 8)
                ++changed;
    // A pixel counts when its lightness, on a scale of 0 to 255, moved by more than 8. A panel of
    // 300 by 400 has 120000 pixels and needs more than 40000 changed ones.
    EXPECT_GT(changed, area.width() * area.height() / 3);
}

TEST(HomeGallery, DayAndNightWithAndWithoutAlarms)
{
    struct Shot {
        const char* name;
        int hour;
        bool alarms;
    };
    for (const Shot shot : {Shot{"day-empty", 12, false}, Shot{"day-alarms", 12, true}, Shot{"night-empty", 23, false},
                            Shot{"night-alarms", 23, true}}) {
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

// The companion's own drawing at the sizes of common windows, as a new
// companion and at its last stage, whose figure reaches up behind the top bar.
TEST(HomeGallery, CompanionAtWindowSizes)
{
    for (const QSize window : {QSize(1280, 800), QSize(1920, 1080)}) {
        for (const int hour : {12, 23}) {
            for (const bool grown : {false, true}) {
                HomeFixture home(hour);
                home.companion = homeCompanionHooks();
                if (grown)
                    home.state.recordSuccessfulWake(2000);
                home.view().resize(window);
                // The name is built after the wake is recorded, so the stage in it is the stage
                // drawn. Stages are numbered from one in the name, hence the added 1.
                const QString name = QStringLiteral("companion-%1x%2-%3-stage%4")
                                         .arg(window.width())
                                         .arg(window.height())
                                         .arg(hour == 12 ? QStringLiteral("day") : QStringLiteral("night"))
                                         .arg(home.state.garden().stage() + 1);
                const QImage image = home.render(name);
                expectDock(image);
                // The companion's warm body sits at the centre of its hit area.
                const CompanionButton* companion = home.view().companionCard()->companion();
                const QPoint centre = companion->mapTo(&home.view(), companion->rect().center());
                const QColor body = image.pixelColor(centre);
                EXPECT_GT(body.red(), 200) << name.toStdString();
                // Red alone would also pass on a white or pale spot; being redder than blue rules
                // that out.
                EXPECT_GT(body.red(), body.blue()) << name.toStdString();
            }
        }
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
    // Taken after the alarms, settings and battery state are set, so what differs in the later
    // pictures comes from opening a panel.
    const QImage closed = home.render(QStringLiteral("panels-closed"));
    home.view().showPanel(DashboardView::Panel::readiness);
    {
        SCOPED_TRACE("readiness");
        expectPanel(home.render(QStringLiteral("readiness-panel")), closed, *home.view().readinessPanel(), home.view());
    }
    home.view().showPanel(DashboardView::Panel::alarms);
    {
        SCOPED_TRACE("alarms");
        expectPanel(home.render(QStringLiteral("alarm-panel")), closed, *home.view().alarmPanel(), home.view());
        EXPECT_EQ(home.view().alarmPanel()->rows().size(), 2U);
    }

    // A fixture of its own needs its own closed picture: the one above shows another hour and has
    // alarms in it.
    HomeFixture empty(8);
    const QImage emptyClosed = empty.render(QStringLiteral("panels-closed-empty"));
    empty.view().showPanel(DashboardView::Panel::alarms);
    {
        SCOPED_TRACE("no alarms");
        expectPanel(empty.render(QStringLiteral("alarm-panel-empty")), emptyClosed, *empty.view().alarmPanel(),
                    empty.view());
        EXPECT_TRUE(empty.view().alarmPanel()->rows().empty());
    }
}

} // namespace
