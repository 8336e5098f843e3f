/*
 * Drives the weather screen and its text helpers with hand-built forecasts and checks the labels,
 * cards and hour strip that come out. A test usually builds a forecast, answers the cache's
 * pending request with it, sets the alarm and settings, then builds the view and finds its child
 * widgets by object name. The fixture keeps two virtual clocks, one that the view reads and one
 * that the cache reads, and both start at the same instant. The last test needs no widgets: it
 * calls the text functions directly with a Paris calendar.
 */
#include "ui/weather/WeatherView.h"

#include "../GallerySupport.h"
#include "core/ports/LocationAuthorization.h"
#include "core/ports/WeatherPreference.h"
#include "core/shell/Router.h"
#include "core/weather/HomeWeather.h"
#include "support/Calendars.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeWeatherService.h"
#include "ui/design/EyebrowCard.h"
#include "ui/weather/WeatherHourSlot.h"
#include "ui/weather/WeatherScreenText.h"
#include "ui/weather/WeatherWearChips.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>

#include <memory>
#include <optional>

namespace quellora::ui {
namespace {

using quellora::testing::FakeWeatherService;
using quellora::testing::local;
using quellora::testing::VirtualTime;

// The answer is fixed, so no test here covers a refused or undecided location.
class GrantedLocation final : public LocationAuthorization {
public:
    LocationAuthorizationStatus authorizationStatus() const override
    {
        return LocationAuthorizationStatus::authorizedWhenInUse;
    }
};

class Preference final : public WeatherPreference {
public:
    bool showWeather() const override { return show; }
    bool show = true;
};

// Three dates of hours from today's midnight and a week of days; today is
// clear, the next dates rain.
WeatherInfo forecast(bool rainy)
{
    // The current values differ from the hourly ones on purpose. For the rainy forecast, today's
    // 22 o'clock entry is 6.0 + 0.25 * 22 = 11.5 while the current temperature is 9.4, so a test
    // can tell which of the two a widget shows.
    WeatherInfo info;
    info.tempC = rainy ? 9.4 : 21.5;
    info.code = rainy ? 63 : 0;
    info.isDay = false;
    info.highC = 99; // the screen shows the first day's, not this
    info.lowC = -99;
    for (int day = 0; day < 3; ++day)
        for (int hour = 0; hour < 24; ++hour) {
            // Example for the dry forecast: today at 21 o'clock is 15.0 + 5.25 = 20.25 degrees
            // with a 10 percent rain chance, while tomorrow at 7 is 6.0 + 1.75 = 7.75 degrees with
            // 80 percent. An alarm tomorrow morning therefore meets cold and rain although today
            // is mild.
            const bool wet = rainy || day > 0;
            info.hours.push_back(WeatherInfo::Hour{hour, (wet ? 6.0 : 15.0) + 0.25 * hour, wet ? 61 : 0, wet ? 80 : 10,
                                                   day, hour >= 7 && hour <= 19});
        }
    // The second value runs 6, 7, 1, 2 and so on, which puts Friday at 6 and Sunday at 1. Qt's day
    // numbers start with Monday at 1, so the two must not be mixed. The first day has a high of 18
    // and a low of 8, the figures the high and low line is checked against.
    for (int day = 0; day < 7; ++day)
        info.days.push_back(
            WeatherInfo::Day{day, (5 + day) % 7 + 1, day % 2 ? 61 : 2, 18.0 + day, 8.0 - day / 2.0, day % 2 ? 70 : 10});
    return info;
}

// Expected names come from the system locale, so the checks don't depend on the language of the
// machine that runs them.
QString weekdayOf(int qtDay, QLocale::FormatType format)
{
    return QLocale::system().dayName(qtDay, format);
}

// Members are built in the order they are declared: the calendar is needed for the screen's clock,
// that clock for the cache's, and the service, location, preference and clock for the cache
// itself. Keep this order when adding or moving a field.
struct WeatherScreen : ::testing::Test {
    Calendar calendar = Calendar::current();
    // The screen's clock, apart from the cache's, so a test can set the hour
    // the screen is read at without making the cached forecast stale.
    VirtualTime screenTime{local(calendar, 2026, 10, 16, 21, 40)}; // a Friday
    VirtualTime time{screenTime.now()};
    FakeWeatherService service;
    GrantedLocation location;
    Preference preference;
    HomeWeather weather{service, location, preference, time};
    Router router;
    Signal<> stateChanged;
    Settings settings;
    std::optional<TimePoint> alarm;

    // The refresh has to come first, since it raises the request that the answer then settles. A
    // second call in the same test needs the cache's clock moved on beforehand, or the refresh
    // finds a forecast that is still fresh. An empty optional is answered with a null pointer.
    void cache(std::optional<WeatherInfo> info)
    {
        weather.refresh();
        service.answer(info ? std::make_shared<const WeatherInfo>(*info) : nullptr);
    }

    // The sources are lambdas over the fixture, so they read the settings, alarm and calendar as
    // they are when the view asks, not as they were when it was built. The view must not outlive
    // the fixture. Calls without a picture name all use the same default one.
    std::unique_ptr<WeatherView> show(const QString& picture = {})
    {
        auto view = std::make_unique<WeatherView>(router, screenTime,
                                                  WeatherView::Sources{.weather = weather,
                                                                       .settings = [this] { return settings; },
                                                                       .nextAlarm = [this](TimePoint) { return alarm; },
                                                                       .stateChanged = &stateChanged,
                                                                       .calendar = [this] { return calendar; }});
        // The snapshot keeps the picture in the gallery under its name.
        uitest::snapshot(view.get(), QSize(720, 1180), picture.isEmpty() ? QStringLiteral("weather-screen") : picture);
        return view;
    }

    // A missing label gives a marker text instead of an empty string, so a test can tell a label
    // that was left out from one that is there but blank.
    static QString text(const QWidget& view, const char* name)
    {
        const auto* label = view.findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Collects labels by counting up the slot names from 0 and stops at the first one not found,
    // so the numbering must have no gaps. An empty strip gives an empty list.
    static std::vector<QString> slotLabels(const QWidget& view)
    {
        std::vector<QString> labels;
        for (int i = 0;; ++i) {
            const auto* slot = view.findChild<WeatherHourSlot*>(QStringLiteral("hourSlot%1").arg(i));
            if (!slot)
                return labels;
            labels.push_back(slot->look().label);
        }
    }
};

TEST_F(WeatherScreen, ClearEveningWithTheNextAlarmTomorrow)
{
    cache(forecast(false));
    alarm = local(calendar, 2026, 10, 17, 7, 0);
    settings.use24HourClock = true;
    const auto view = show(QStringLiteral("weather-2140-clear"));

    EXPECT_EQ(text(*view, "weatherTemperature"), QStringLiteral("22°"));
    EXPECT_EQ(text(*view, "weatherSummary"), QStringLiteral("Clear sky"));
    // These are the first day's figures. The forecast's own 99 and -99 would show up here if the
    // screen read those instead.
    EXPECT_EQ(text(*view, "weatherHighLow"), QStringLiteral("H 18°   L 8°"));
    EXPECT_EQ(text(*view, "weatherCity"), QStringLiteral("<none>")) << "no city, no line";
    EXPECT_EQ(text(*view, "weatherOff"), QStringLiteral("<none>"));

    // The alarm card: tomorrow's 7 o'clock, wet and cold from then on.
    const auto* card = view->findChild<DOVSectionCard*>(QStringLiteral("weatherAlarmCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->eyebrow(), QStringLiteral("Tomorrow 07:00"));
    const auto* wear = view->findChild<WeatherWearChips*>(QStringLiteral("alarmWear"));
    ASSERT_NE(wear, nullptr);
    EXPECT_EQ(wear->wear(), (std::vector{WeatherInfo::Wear::coat, WeatherInfo::Wear::umbrella}));

    // Midnight in the strip carries the new day's short name.
    const auto labels = slotLabels(*view);
    // Slots are three hours apart, counted from the current hour: at 21:40 they stand for 21, 0,
    // 3, 6, 9, 12, 15 and 18 o'clock. That is why midnight lands on the second slot.
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels[0], QStringLiteral("Now"));
    EXPECT_EQ(labels[1], weekdayOf(Qt::Saturday, QLocale::ShortFormat));
    EXPECT_EQ(labels[2], QStringLiteral("03:00"));
    EXPECT_NE(view->findChild<DOVSectionCard*>(QStringLiteral("weatherWeekCard")), nullptr);
}

TEST_F(WeatherScreen, RainyLateEveningOnTheTwelveHourClockInFahrenheit)
{
    screenTime.jumpTo(local(calendar, 2026, 10, 16, 22, 40));
    cache(forecast(true));
    settings.useFahrenheit = true;
    alarm = local(calendar, 2026, 10, 16, 23, 15);
    const auto view = show(QStringLiteral("weather-2240-rain"));

    EXPECT_EQ(text(*view, "weatherTemperature"), QStringLiteral("49°")); // 48.92 °F
    EXPECT_EQ(text(*view, "weatherSummary"), QStringLiteral("Rain"));
    const auto labels = slotLabels(*view);
    // From 22 o'clock the three-hour steps give 1, 4, 7 and so on. Midnight is stepped over, so no
    // slot carries a weekday name.
    EXPECT_EQ(labels, (std::vector<QString>{QStringLiteral("Now"), QStringLiteral("1 AM"), QStringLiteral("4 AM"),
                                            QStringLiteral("7 AM"), QStringLiteral("10 AM"), QStringLiteral("1 PM"),
                                            QStringLiteral("4 PM"), QStringLiteral("7 PM")}));
    const auto* slot = view->findChild<WeatherHourSlot*>(QStringLiteral("hourSlot0"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->look().hour.tempC, 9.4) << "the now-slot shows the current values";
    EXPECT_TRUE(slot->look().fahrenheit);
    const auto* card = view->findChild<DOVSectionCard*>(QStringLiteral("weatherAlarmCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->eyebrow(), QStringLiteral("Today 11:15 PM"));
}

TEST_F(WeatherScreen, SunnyMiddayShowsTheDaySymbol)
{
    screenTime.jumpTo(local(calendar, 2026, 10, 16, 12, 10));
    WeatherInfo info = forecast(false);
    info.isDay = true;
    info.tempC = 24.6;
    cache(info);
    const auto view = show(QStringLiteral("weather-1210-sunny"));
    const auto* symbol = view->findChild<QWidget*>(QStringLiteral("weatherSymbol"));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->accessibleName(), QStringLiteral("sun.max.fill"));
    EXPECT_EQ(text(*view, "weatherTemperature"), QStringLiteral("25°"));

    // The same sky at night shows the moon.
    info.isDay = false;
    // Moves only the cache's clock, which makes the first forecast old enough for the refresh to
    // ask again. The screen's clock stays at 12:10, so the moon can only come from the forecast's
    // day flag.
    time.advance(std::chrono::minutes(31));
    cache(info);
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("weatherSymbol"))->accessibleName(),
              QStringLiteral("moon.stars.fill"));
}

TEST_F(WeatherScreen, NoForecastSaysWeatherIsOffAndShowingAsksForOne)
{
    const auto view = show(QStringLiteral("weather-off"));
    EXPECT_EQ(text(*view, "weatherOff"), QStringLiteral("Weather is off."));
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("weatherNow")), nullptr);
    EXPECT_EQ(view->findChildren<DOVSectionCard*>().size(), 0);

    // Being shown asked the cache, whose answer fills the screen in place.
    ASSERT_EQ(service.pending.size(), 1u);
    service.answer(std::make_shared<const WeatherInfo>(forecast(false)));
    EXPECT_EQ(text(*view, "weatherOff"), QStringLiteral("<none>"));
    EXPECT_EQ(text(*view, "weatherTemperature"), QStringLiteral("22°"));
}

TEST_F(WeatherScreen, CardsLeftOutWithoutContent)
{
    // One day, no alarm, and a strip of one entry (today ends at 21 o'clock).
    WeatherInfo info = forecast(false);
    info.days.resize(1);
    // Hours are stored from today's midnight, so keeping 22 leaves 0 to 21 o'clock of today. At
    // 21:40 only the current hour remains.
    info.hours.resize(22);
    cache(info);
    alarm = local(calendar, 2026, 10, 20, 7, 0); // beyond the forecast's hours
    const auto view = show();
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("weatherNow")), nullptr);
    EXPECT_EQ(view->findChildren<DOVSectionCard*>().size(), 0);
    EXPECT_EQ(text(*view, "weatherHighLow"), QStringLiteral("H 18°   L 8°"));
}

TEST_F(WeatherScreen, TheCityIsShownAsPlainText)
{
    WeatherInfo info = forecast(false);
    info.city = "<b>Lyon</b> <img src=x>";
    cache(info);
    const auto view = show();
    const auto* city = view->findChild<QLabel*>(QStringLiteral("weatherCity"));
    ASSERT_NE(city, nullptr);
    // This is the check that matters: a label left on Qt's automatic format would render the tags,
    // yet its text would still return the same raw string as below.
    EXPECT_EQ(city->textFormat(), Qt::PlainText);
    EXPECT_EQ(city->text(), QString::fromStdString(info.city));
}

TEST_F(WeatherScreen, AlarmCardRainFigureFromThirtyPercent)
{
    alarm = local(calendar, 2026, 10, 17, 7, 0);
    for (const int chance : {29, 30}) {
        WeatherInfo info = forecast(false);
        for (auto& hour : info.hours)
            hour.rainChance = chance;
        weather.refresh();
        // Ages the forecast from the pass before, so the second refresh asks again. Without this
        // the 30 percent pass could still be shown the 29 percent forecast.
        time.advance(std::chrono::minutes(31));
        weather.refresh();
        service.answer(std::make_shared<const WeatherInfo>(info));
        const auto view = show();
        const auto* texts = view->findChild<QWidget*>(QStringLiteral("alarmHourTexts"));
        ASSERT_NE(texts, nullptr);
        const QString shown = texts->accessibleName();
        // One line covers both passes: at 30 the figure must be there, and at 29 it must not
        // appear rounded up. The next check rules out the exact 29 as well.
        EXPECT_EQ(shown.contains(QStringLiteral("30%")), chance == 30) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("29%")));
    }
}

TEST(WeatherScreenText, DaysTimesAndMidnightLabels)
{
    const Calendar paris = quellora::testing::zone("Europe/Paris");
    const TimePoint now = local(paris, 2026, 10, 16, 21, 40); // Friday
    EXPECT_EQ(alarmDayText(local(paris, 2026, 10, 16, 23, 5), now, paris, true), QStringLiteral("Today 23:05"));
    EXPECT_EQ(alarmDayText(local(paris, 2026, 10, 17, 7, 0), now, paris, true), QStringLiteral("Tomorrow 07:00"));
    // Three days ahead is neither today nor tomorrow, so the full weekday name is used.
    EXPECT_EQ(alarmDayText(local(paris, 2026, 10, 19, 7, 0), now, paris, false),
              QLocale::system().dayName(Qt::Monday, QLocale::LongFormat) + QStringLiteral(" 7:00 AM"));
    EXPECT_EQ(clockTimeText(local(paris, 2026, 10, 16, 0, 30), paris, false), QStringLiteral("12:30 AM"));
    EXPECT_EQ(clockTimeText(local(paris, 2026, 10, 16, 12, 0), paris, false), QStringLiteral("12:00 PM"));

    // Day 2 counted from Friday the 16th is Sunday. At hour 0 the day's name replaces the time,
    // even on the 24-hour clock.
    WeatherInfo::Hour midnight{0, 10, 0, 0, 2, false};
    EXPECT_EQ(stripHourLabel(midnight, now, paris, true), QLocale::system().dayName(Qt::Sunday, QLocale::ShortFormat));
    WeatherInfo::Hour seven{7, 10, 0, 0, 1, true};
    EXPECT_EQ(stripHourLabel(seven, now, paris, true), QStringLiteral("07:00"));
    // On the 12-hour clock the strip drops the minutes, unlike the alarm text above with its 7:00
    // AM.
    EXPECT_EQ(stripHourLabel(seven, now, paris, false), QStringLiteral("7 AM"));
}

} // namespace
} // namespace quellora::ui
