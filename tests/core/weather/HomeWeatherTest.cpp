/*
 * Checks a cache of the home screen's forecast, which decides at each refresh whether to fetch, to
 * keep what it has or to clear it. A fetch needs the weather preference, access to the location,
 * no other fetch in flight and a last success that is over half an hour old. Fetches wait in the
 * fake service until a test answers them, and the clock is virtual, so a test sets the order and
 * the timing of both. Listeners of changed hear of a new forecast or a clearing. Tests with a
 * table build a new cache for each case, so no case inherits another's state.
 */
#include "core/weather/HomeWeather.h"

#include "core/ports/LocationAuthorization.h"
#include "core/ports/WeatherPreference.h"
#include "core/weather/WeatherInfo.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakeWeatherService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using namespace quellora;
using namespace std::chrono_literals;
using quellora::testing::FakeWeatherService;
using quellora::testing::VirtualTime;
using Authorization = LocationAuthorizationStatus;

namespace {

// The status can be changed between two refreshes. It starts as granted so that a plain refresh
// fetches.
class FakeLocationAuthorization final : public LocationAuthorization {
public:
    LocationAuthorizationStatus authorizationStatus() const override { return status; }
    LocationAuthorizationStatus status = LocationAuthorizationStatus::authorizedWhenInUse;
};

// Starts as wanted, for the same reason as the location status.
class FakeWeatherPreference final : public WeatherPreference {
public:
    bool showWeather() const override { return show; }
    bool show = true;
};

// Makes a new object at each call, so tests compare the forecasts by value and not by pointer.
std::shared_ptr<const WeatherInfo> forecast(double tempC)
{
    auto info = std::make_shared<WeatherInfo>();
    info->city = "Lyon";
    info->tempC = tempC;
    return info;
}

// Holds one cache with its fakes and counts how often it reports a change.
class HomeWeatherTest : public ::testing::Test {
protected:
    HomeWeatherTest()
    {
        m_counting = weather.changed.connect([this] { ++notifications; });
    }

    // Refreshes and answers the fetch that starts with `answer`; false when
    // no fetch started.
    bool refreshAnswering(const std::shared_ptr<const WeatherInfo>& answer)
    {
        // No earlier fetch may be waiting here: its presence would pass for a new one, and it
        // would get the answer.
        weather.refresh();
        if (service.pending.empty())
            return false;
        service.answer(answer);
        return true;
    }

    bool refreshStartsFetch()
    {
        // Comparing the counts keeps an earlier fetch that is still waiting from passing for a new
        // one. The new fetch is left unanswered.
        const auto before = service.pending.size();
        weather.refresh();
        return service.pending.size() > before;
    }

    VirtualTime time{TimePoint(Millis(1'780'000'000'000))};
    FakeWeatherService service;
    FakeLocationAuthorization location;
    FakeWeatherPreference preference;
    // Declared after the four objects it is built from, so they exist before it and outlive it.
    HomeWeather weather{service, location, preference, time};
    int notifications = 0;

private:
    // Declared last and so destroyed first, while the cache and the counter its callback uses
    // still exist.
    Connection m_counting;
};

TEST_F(HomeWeatherTest, FirstRefreshFetchesAtOnceAndPublishesTheForecast)
{
    EXPECT_EQ(weather.info(), nullptr);
    ASSERT_TRUE(refreshStartsFetch());
    // Starting a fetch shows nothing and tells nobody; only its answer does.
    EXPECT_EQ(weather.info(), nullptr);
    EXPECT_EQ(notifications, 0);

    service.answer(forecast(12));
    ASSERT_NE(weather.info(), nullptr);
    EXPECT_EQ(*weather.info(), *forecast(12));
    EXPECT_EQ(notifications, 1);
}

// How long after a successful fetch the next refresh comes, and whether it
// asks again. The clock set back before the fetch tells nothing about the
// forecast's age, so it asks again at once.
TEST_F(HomeWeatherTest, AsksAgainOnlyAfterHalfAnHourOrWhenTheClockWasSetBack)
{
    // The shift is the forecast's age at the second refresh, negative when the clock went back.
    struct Case {
        std::string name;
        Millis shift;
        bool fetches;
    };
    // The limit itself still counts as fresh: at exactly 1800 s there is no fetch, one millisecond
    // later there is. A negative age counts as stale however small it is.
    const Case cases[] = {
        {"at once", 0ms, false},
        {"1799 s later", 1799s, false},
        {"1800 s later", 1800s, false},
        {"1800.001 s later", 1800s + 1ms, true},
        {"1801 s later", 1801s, true},
        {"a day later", 24h, true},
        {"clock set back 1 ms", -1ms, true},
        {"clock set back 10 minutes", -10min, true},
        {"clock set back a day", -24h, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualTime clock(TimePoint(Millis(1'780'000'000'000)));
        FakeWeatherService fetches;
        HomeWeather cache{fetches, location, preference, clock};
        cache.refresh();
        ASSERT_EQ(fetches.pending.size(), 1u);
        // Answered with no time passing, so the shift below is the exact age.
        fetches.answer(forecast(12));

        clock.jumpTo(clock.now() + c.shift);
        cache.refresh();
        // The first fetch has been answered and is no longer pending, so a count of 1 means a new
        // one.
        EXPECT_EQ(fetches.pending.size(), c.fetches ? 1u : 0u);
        // The old forecast stays on show while its replacement is on the way.
        EXPECT_NE(cache.info(), nullptr);
    }
}

TEST_F(HomeWeatherTest, FreshnessCountsFromTheEndOfTheFetchNotItsStart)
{
    weather.refresh();
    time.advance(5min);
    service.answer(forecast(12));

    // This is 35 minutes after the start but exactly 30 after the answer, so the forecast is still
    // fresh; the extra second makes it stale.
    time.advance(30min);
    EXPECT_FALSE(refreshStartsFetch());
    time.advance(1s);
    EXPECT_TRUE(refreshStartsFetch());
}

// Refreshes while a fetch is in flight do nothing, however long it takes;
// once it ends the usual rule applies again.
TEST_F(HomeWeatherTest, OneFetchAtATime)
{
    // The slow cases last longer than the half hour, so staleness alone must not start a second
    // fetch.
    struct Case {
        std::string name;
        Millis fetchTakes;
        bool succeeds;
        bool fetchesRightAfter;
    };
    const Case cases[] = {
        {"quick success", 1s, true, false},
        {"slow success", 2h, true, false},
        {"quick failure", 1s, false, true},
        {"slow failure", 2h, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualTime clock(TimePoint(Millis(1'780'000'000'000)));
        FakeWeatherService fetches;
        HomeWeather cache{fetches, location, preference, clock};
        cache.refresh();
        // Refreshes four times during the fetch, every 30 minutes for one that takes two hours.
        // The last refresh comes at the very moment the answer does.
        for (Millis waited{0}; waited < c.fetchTakes; waited += c.fetchTakes / 4) {
            clock.advance(c.fetchTakes / 4);
            cache.refresh();
        }
        EXPECT_EQ(fetches.pending.size(), 1u);

        // A null answer is how the service reports a failure. After a success the age is 0 and the
        // cache waits; a failure leaves no success to count from, so it asks again.
        fetches.answer(c.succeeds ? forecast(12) : nullptr);
        cache.refresh();
        EXPECT_EQ(fetches.pending.size(), c.fetchesRightAfter ? 1u : 0u);
    }
}

TEST_F(HomeWeatherTest, FailedFetchKeepsThePreviousForecastAndItsMoment)
{
    ASSERT_TRUE(refreshAnswering(forecast(12)));
    // Past the half hour, so that the next refresh really starts a fetch.
    time.advance(31min);
    ASSERT_TRUE(refreshAnswering(nullptr));
    // A failure neither clears the forecast nor reports a change.
    EXPECT_EQ(*weather.info(), *forecast(12));
    EXPECT_EQ(notifications, 1);

    // The failure did not count as a fetch: the next refresh asks again, and a
    // success then starts a new half hour from its own end.
    time.advance(1s);
    ASSERT_TRUE(refreshAnswering(forecast(9)));
    EXPECT_EQ(*weather.info(), *forecast(9));
    EXPECT_EQ(notifications, 2);
    time.advance(30min);
    EXPECT_FALSE(refreshStartsFetch());
}

TEST_F(HomeWeatherTest, AnEqualForecastNotifiesNobody)
{
    ASSERT_TRUE(refreshAnswering(forecast(12)));
    time.advance(31min);
    // A second fetch does run and brings a different object with equal contents, so the comparison
    // must look at the values.
    ASSERT_TRUE(refreshAnswering(forecast(12)));
    EXPECT_EQ(notifications, 1);
}

// Which settings show weather. Access while in use is the only kind the
// program asks for, so it counts as granted like unlimited access.
TEST_F(HomeWeatherTest, ShowsWeatherOnlyWhenWantedAndLocationGranted)
{
    struct Case {
        std::string name;
        bool show;
        Authorization status;
        bool shown;
    };
    const Case cases[] = {
        {"granted always", true, Authorization::authorizedAlways, true},
        {"granted when in use", true, Authorization::authorizedWhenInUse, true},
        {"not determined", true, Authorization::notDetermined, false},
        {"restricted", true, Authorization::restricted, false},
        {"denied", true, Authorization::denied, false},
        {"weather off, granted", false, Authorization::authorizedWhenInUse, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualTime clock(TimePoint(Millis(1'780'000'000'000)));
        FakeWeatherService fetches;
        FakeLocationAuthorization access;
        FakeWeatherPreference wants;
        HomeWeather cache{fetches, access, wants, clock};
        int changes = 0;
        auto counting = cache.changed.connect([&] { ++changes; });
        // The cache is filled while access is granted, so that in the refused cases there is
        // something to clear.
        cache.refresh();
        fetches.answer(forecast(12));
        ASSERT_NE(cache.info(), nullptr);

        wants.show = c.show;
        access.status = c.status;
        // Old enough to fetch again where weather is allowed, so the permission alone decides the
        // outcome.
        clock.advance(31min);
        cache.refresh();
        fetches.answer(forecast(14));
        EXPECT_EQ(cache.info() != nullptr, c.shown);
        // The first forecast is one change. The second is either the new forecast, whose 14
        // degrees differ from 12, or the clearing.
        EXPECT_EQ(changes, 2);
    }
}

TEST_F(HomeWeatherTest, ClearingTwiceNotifiesOnce)
{
    ASSERT_TRUE(refreshAnswering(forecast(12)));
    preference.show = false;
    weather.refresh();
    EXPECT_EQ(weather.info(), nullptr);
    // Clearing is a change too, the second after the forecast's arrival.
    EXPECT_EQ(notifications, 2);

    // There is nothing left to clear, so nobody is told, and no fetch starts while weather is off.
    weather.refresh();
    EXPECT_EQ(notifications, 2);
    EXPECT_TRUE(service.pending.empty());
}

// Clearing leaves the last fetch's moment alone: switched back on within the
// half hour, the screens stay without weather until it has passed.
TEST_F(HomeWeatherTest, OffAndOnAgainWaitsOutTheHalfHour)
{
    // No time passes between the answer and switching off, so the delay is also the age of the
    // last fetch.
    struct Case {
        std::string name;
        Millis backOnAfter;
        bool fetches;
    };
    const Case cases[] = {
        {"back on at once", 0ms, false},
        {"back on after 29 minutes", 29min, false},
        {"back on after exactly 30 minutes", 30min, false},
        {"back on after 1801 s", 1801s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualTime clock(TimePoint(Millis(1'780'000'000'000)));
        FakeWeatherService fetches;
        FakeWeatherPreference wants;
        HomeWeather cache{fetches, location, wants, clock};
        cache.refresh();
        fetches.answer(forecast(12));

        wants.show = false;
        cache.refresh();
        clock.advance(c.backOnAfter);
        wants.show = true;
        cache.refresh();
        EXPECT_EQ(fetches.pending.size(), c.fetches ? 1u : 0u);
        // Null in each case: the old forecast was cleared, and a fetch that has just started is
        // not answered yet.
        EXPECT_EQ(cache.info(), nullptr);
    }
}

TEST_F(HomeWeatherTest, AnswerArrivingAfterWeatherWasSwitchedOffShowsNothing)
{
    weather.refresh();
    preference.show = false;
    weather.refresh();
    // The fetch began while weather was wanted, so the setting has to count when the answer
    // arrives as well. Nothing was ever shown, so there is no change to report.
    service.answer(forecast(12));
    EXPECT_EQ(weather.info(), nullptr);
    EXPECT_EQ(notifications, 0);

    // The dropped answer did not count: switched on again, it asks at once.
    preference.show = true;
    EXPECT_TRUE(refreshStartsFetch());
}

TEST_F(HomeWeatherTest, AnswerArrivingAfterTheCacheIsGoneIsDropped)
{
    FakeWeatherService fetches;
    {
        HomeWeather cache{fetches, location, preference, time};
        // The cache is destroyed at the end of this block with its fetch unanswered, while the
        // service lives on and still holds the completion.
        cache.refresh();
    }
    ASSERT_EQ(fetches.pending.size(), 1u);
    // There is nothing to compare: the late answer must simply not reach into the destroyed cache.
    fetches.answer(forecast(12));
}

} // namespace
