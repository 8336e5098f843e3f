/*
 * Checks what WeatherInfo derives from an hourly forecast: clothing advice, slots for today,
 * look-ups by date, strips of coming hours and display texts. The builders below append whole
 * dates of 24 entries in order, so hour h of date d sits at index 24 × d + h, and many
 * expectations rely on that. The current values are stored apart from the hourly entries; some
 * tests make the two differ to show which of them a result was taken from.
 */
#include "core/weather/WeatherInfo.h"

#include "core/weather/WearExamples.h"

#include "support/Calendars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace quellora;
using namespace quellora::testing;

namespace {

using Hour = WeatherInfo::Hour;
using Wear = WeatherInfo::Wear;

struct HourShape {
    std::function<double(int)> tempC;
    std::function<int(int)> rainChance;
    std::function<int(int)> code;
};

// Dates have to be appended in ascending order, starting with 0, for the index arithmetic in the
// tests to hold. Hour takes the code before the rain chance, the reverse of HourShape, and both
// are integers, so a swap would still compile. Hours 7 to 19 inclusive count as day.
void appendDate(WeatherInfo& info, int day, const HourShape& shape)
{
    for (int hour = 0; hour < 24; ++hour)
        info.hours.push_back(Hour{hour, shape.tempC(hour), shape.code(hour), shape.rainChance(hour), day,
            hour >= 7 && hour <= 19});
}

// One date: 5 + 0.5 × hour °C, code 3 before noon and 61 from noon, 10 %
// rain before noon and 60 % from noon; now 8 °C, code 3, day.
WeatherInfo warmingDay()
{
    WeatherInfo info;
    info.tempC = 8;
    info.code = 3;
    info.isDay = true;
    appendDate(info, 0,
        {[](int h) { return 5 + 0.5 * h; }, [](int h) { return h < 12 ? 10 : 60; },
            [](int h) { return h < 12 ? 3 : 61; }});
    return info;
}

// Leaves the current values at their defaults; advice expected from it rests on the hourly
// entries.
WeatherInfo flatDay(double tempC, int rainChance, int code = 0)
{
    WeatherInfo info;
    appendDate(
        info, 0,
        {[tempC](int) { return tempC; }, [rainChance](int) { return rainChance; }, [code](int) { return code; }});
    return info;
}

// Three dates: the first mild and dry, the next two cold and rainy.
WeatherInfo turningCold()
{
    WeatherInfo info;
    info.tempC = 15;
    info.code = 0;
    info.isDay = false;
    appendDate(info, 0, {[](int) { return 15.0; }, [](int) { return 0; }, [](int) { return 0; }});
    for (int day = 1; day <= 2; ++day)
        appendDate(info, day, {[](int) { return 4.0; }, [](int) { return 80; }, [](int) { return 61; }});
    return info;
}

// Drops the date, so a strip that crosses midnight needs its day checked separately.
std::vector<std::int64_t> hoursOf(const std::vector<Hour>& entries)
{
    std::vector<std::int64_t> result;
    for (const auto& entry : entries)
        result.push_back(entry.hour);
    return result;
}

} // namespace

TEST(WeatherWear, AdviceFollowsTheColdestAndWettestHourLeft)
{
    // The two items come from different hours: 5 + 0.5 × 7 = 8.5 °C is the temperature at 7, when
    // rain stands at 10 %, while the umbrella is due to the 60 % from noon.
    EXPECT_EQ(warmingDay().wear(7), (std::vector<Wear>{Wear::jacket, Wear::umbrella})); // coldest 8.5 °C

    for (const auto& day : wearExamples::flatDays) {
        const auto info = flatDay(day.tempC, static_cast<int>(day.rainChance), static_cast<int>(day.code));
        EXPECT_EQ(info.wear(0), day.advice()) << day.name;
        // With every hour alike, a later start must not alter the advice.
        EXPECT_EQ(info.wear(7), day.advice()) << day.name << ", asked at 7 as the self-test does";
    }
}

TEST(WeatherWear, NoAdviceForTheNightOrAnEmptyForecast)
{
    EXPECT_TRUE(flatDay(26, 0).wear(22).empty());
    EXPECT_TRUE(flatDay(26, 0).wear(23).empty());
    EXPECT_TRUE(WeatherInfo{}.wear(7).empty());

    // The hours from 22 o'clock on never count: a cold night after a warm day
    // does not ask for a coat.
    auto info = flatDay(26, 0);
    info.hours[22].tempC = -5;
    info.hours[23].rainChance = 90;
    // From 21 a single hour is left to count, so a limit one hour too late would let in the -5 °C.
    EXPECT_EQ(info.wear(21), std::vector<Wear>{Wear::tshirt});
}

TEST(WeatherWear, ChipTextsReadBack)
{
    for (const auto wear : {Wear::coat, Wear::jacket, Wear::light, Wear::tshirt, Wear::umbrella})
        EXPECT_EQ(wearFromText(wearText(wear)), wear);
    EXPECT_EQ(wearText(Wear::light), "Light layer");
    EXPECT_EQ(wearText(Wear::tshirt), "T-shirt");
    // Reading is exact: a lower-case spelling is not accepted, and unknown text gives nullopt
    // rather than a default.
    EXPECT_EQ(wearFromText("coat"), std::nullopt);
    EXPECT_EQ(wearFromText(""), std::nullopt);
}

TEST(WeatherSlots, NowThenUpToThreeLaterMomentsOfToday)
{
    const auto info = warmingDay();
    // The later moments come from 8, 12, 17 and 20, strictly after the hour asked for and at most
    // three. From 7 the 20 is cut off; from 8 the 8 is already the first slot, so 20 fits; from 22
    // none is left.
    EXPECT_EQ(hoursOf(info.slots(7)), (std::vector<std::int64_t>{7, 8, 12, 17}));
    EXPECT_EQ(hoursOf(info.slots(8)), (std::vector<std::int64_t>{8, 12, 17, 20}));
    EXPECT_EQ(hoursOf(info.slots(13)), (std::vector<std::int64_t>{13, 17, 20}));
    EXPECT_EQ(hoursOf(info.slots(22)), (std::vector<std::int64_t>{22}));
    EXPECT_TRUE(WeatherInfo{}.slots(7).empty());

    // The later moments are the hourly entries unchanged.
    EXPECT_EQ(info.slots(7)[2], info.hours[12]);
}

TEST(WeatherSlots, TheNowSlotShowsTheCurrentValues)
{
    auto info = warmingDay();
    // The entry for 13 is a day hour, so false in the result can only come from the current
    // values.
    info.isDay = false;
    const auto now = info.slots(13).front();
    // The entry itself holds 11.5 °C and code 61; 8 °C and code 3 replace them.
    EXPECT_EQ(now, (Hour{13, 8, 3, 60, 0, false})); // rain chance and hour stay the entry's

    // Without an entry for the hour, the first of today stands in.
    info.hours.erase(info.hours.begin() + 13);
    EXPECT_EQ(info.slots(13).front(), (Hour{0, 8, 3, 10, 0, false}));
}

TEST(WeatherSlots, NeverTakeLaterDates)
{
    // Today has no moment left after 21, and tomorrow's 8, 12 and 17 must not fill the gap
    // although the forecast holds them.
    const auto slots = turningCold().slots(21);
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots.front().tempC, 15);
    EXPECT_EQ(slots.front().day, 0);
}

TEST(WeatherHourLookup, CountsDatesFromTheDayOfNow)
{
    const auto paris = zone("Europe/Paris");
    const auto info = turningCold();
    const auto now = local(paris, 2026, 10, 16, 21);
    const auto tomorrowMorning = local(paris, 2026, 10, 17, 7, 30);

    const auto found = info.hour(tomorrowMorning, now, paris);
    ASSERT_TRUE(found.has_value());
    // One date ahead at 7:30 gives 24 × 1 + 7 = 31; the minutes are dropped.
    EXPECT_EQ(*found, info.hours[24 + 7]);
    EXPECT_EQ(found->tempC, 4);
    EXPECT_EQ(info.wear(tomorrowMorning, now, paris), (std::vector<Wear>{Wear::coat, Wear::umbrella}));

    EXPECT_EQ(info.hour(local(paris, 2026, 10, 16, 23, 59), now, paris), info.hours[23]);
    EXPECT_EQ(info.hour(local(paris, 2026, 10, 15, 12), now, paris), std::nullopt); // a past date
    // Three dates ahead, while the forecast covers dates 0 to 2.
    EXPECT_EQ(info.hour(local(paris, 2026, 10, 19, 7), now, paris), std::nullopt); // past the forecast
    EXPECT_TRUE(info.wear(local(paris, 2026, 10, 19, 7), now, paris).empty());
}

TEST(WeatherHourLookup, DaysTheClocksShortenOrLengthenCountAsOne)
{
    const auto paris = zone("Europe/Paris");
    const auto info = turningCold();
    // 29 March 2026 has 23 hours in Paris, 25 October 2026 has 25.
    EXPECT_EQ(info.hour(local(paris, 2026, 3, 30, 0, 30), local(paris, 2026, 3, 29, 23, 30), paris), info.hours[24]);
    // 25 hours pass between these two times, yet the result is date 1, hour 0.
    EXPECT_EQ(info.hour(local(paris, 2026, 10, 26, 0, 30), local(paris, 2026, 10, 25, 0, 30), paris), info.hours[24]);
    // 24 hours pass here within one date. Dividing elapsed time by 24 hours would give date 1, so
    // the dates themselves have to be compared.
    EXPECT_EQ(info.hour(local(paris, 2026, 10, 25, 23, 30), local(paris, 2026, 10, 25, 0, 30), paris), info.hours[23]);
}

TEST(WeatherAhead, StripRunsIntoTheNextDates)
{
    const auto info = turningCold();
    // Start hour, number of entries, step in hours. The step runs over the list across midnight:
    // index 22 is followed by 25, which is 1 o'clock on date 1, and the eighth entry is index 43,
    // 19 o'clock.
    const auto strip = info.ahead(22, 8, 3);
    EXPECT_EQ(hoursOf(strip), (std::vector<std::int64_t>{22, 1, 4, 7, 10, 13, 16, 19}));
    EXPECT_EQ(strip[1].day, 1);
    EXPECT_EQ(strip[1], info.hours[25]);
    EXPECT_EQ(strip[0], (Hour{22, 15, 0, 0, 0, false})); // the current values
}

TEST(WeatherAhead, EdgesOfTheStrip)
{
    const auto info = turningCold();
    auto shortToday = info;
    shortToday.hours.erase(shortToday.hours.begin() + 5);

    EXPECT_TRUE(shortToday.ahead(5, 8, 1).empty()); // start hour missing from today
    EXPECT_EQ(info.ahead(22, 100, 24).size(), 3u); // 22 on each of the three dates
    EXPECT_EQ(info.ahead(0, 100, 1).size(), 72u);
    // Adding this step to index 22 would overflow, so the strip must end after its first entry
    // without computing the next index.
    EXPECT_EQ(info.ahead(22, 8, std::numeric_limits<std::int64_t>::max()).size(), 1u);
    // A step of zero or less would never reach the end of the list, so it gives an empty strip, as
    // does a count of zero or less.
    EXPECT_TRUE(info.ahead(22, 8, 0).empty());
    EXPECT_TRUE(info.ahead(22, 8, -3).empty());
    EXPECT_TRUE(info.ahead(22, 0, 3).empty());
    EXPECT_TRUE(info.ahead(22, -1, 3).empty());
    EXPECT_TRUE(WeatherInfo{}.ahead(0, 8, 1).empty());
}

TEST(WeatherTexts, SummariesAndSymbolsByCode)
{
    struct Case {
        std::int64_t code;
        std::string_view summary;
        std::string_view day;
        std::string_view night;
    };
    // Unlisted codes, negative and extreme ones included, fall back to "Clear", which differs from
    // the "Clear sky" of code 0. Code 62 falls back too although it lies between two rain codes,
    // so 61 to 67 is not one unbroken range.
    const Case cases[] = {
        {0, "Clear sky", "sun.max.fill", "moon.stars.fill"},
        {1, "Partly cloudy", "cloud.sun.fill", "cloud.moon.fill"},
        {2, "Partly cloudy", "cloud.sun.fill", "cloud.moon.fill"},
        {3, "Overcast", "cloud.fill", "cloud.fill"},
        {4, "Clear", "sun.max.fill", "moon.stars.fill"},
        {45, "Foggy", "cloud.fog.fill", "cloud.fog.fill"},
        {48, "Foggy", "cloud.fog.fill", "cloud.fog.fill"},
        {51, "Drizzle", "cloud.drizzle.fill", "cloud.drizzle.fill"},
        {57, "Drizzle", "cloud.drizzle.fill", "cloud.drizzle.fill"},
        {61, "Rain", "cloud.rain.fill", "cloud.rain.fill"},
        {67, "Rain", "cloud.rain.fill", "cloud.rain.fill"},
        {80, "Rain", "cloud.rain.fill", "cloud.rain.fill"},
        {82, "Rain", "cloud.rain.fill", "cloud.rain.fill"},
        {71, "Snow", "cloud.snow.fill", "cloud.snow.fill"},
        {77, "Snow", "cloud.snow.fill", "cloud.snow.fill"},
        {86, "Snow", "cloud.snow.fill", "cloud.snow.fill"},
        {95, "Thunderstorm", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"},
        {99, "Thunderstorm", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"},
        {62, "Clear", "sun.max.fill", "moon.stars.fill"},
        {100, "Clear", "sun.max.fill", "moon.stars.fill"},
        {-1, "Clear", "sun.max.fill", "moon.stars.fill"},
        {std::numeric_limits<std::int64_t>::min(), "Clear", "sun.max.fill", "moon.stars.fill"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WeatherInfo::summary(c.code), c.summary) << c.code;
        // The flag means night, the opposite sense of isDay.
        EXPECT_EQ(WeatherInfo::symbol(c.code, false), c.day) << c.code;
        EXPECT_EQ(WeatherInfo::symbol(c.code, true), c.night) << c.code;
    }
}

TEST(WeatherTexts, Degrees)
{
    struct Case {
        double celsius;
        bool fahrenheit;
        std::string text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 20 °C is 20 × 9 / 5 + 32 = 68 °F. Halves round away from zero, so -2.5 gives -3, and -0.4
    // must not show as "-0". Dashes replace values that are not finite or whose result exceeds a
    // signed 64-bit integer, whose limit is about 9.22e18: 9.3e18 is out, -9.2e18 still fits.
    const Case cases[] = {
        {20, true, "68\u00B0"},
        {-40, true, "-40\u00B0"},
        {-0.4, false, "0\u00B0"},
        {-2.5, false, "-3\u00B0"},
        {2.5, false, "3\u00B0"},
        {21.49, false, "21\u00B0"},
        {std::nan(""), false, "--\u00B0"},
        {inf, false, "--\u00B0"},
        {-inf, true, "--\u00B0"},
        {1e300, true, "--\u00B0"},
        {9.3e18, false, "--\u00B0"},
        {-9.2e18, false, "-9200000000000000000\u00B0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeatherInfo::degrees(c.celsius, c.fahrenheit), c.text) << c.celsius << (c.fahrenheit ? " F" : " C");
}

TEST(WeatherInfoRecord, EqualityComparesEveryField)
{
    const auto info = warmingDay();
    // The copy is reset before each change, so each inequality has one cause.
    auto other = info;
    EXPECT_EQ(info, other);
    other.hours[5].isDay = !other.hours[5].isDay;
    EXPECT_NE(info, other);
    other = info;
    other.days.push_back(WeatherInfo::Day{});
    EXPECT_NE(info, other);
    other = info;
    other.city = "Paris";
    EXPECT_NE(info, other);
}
