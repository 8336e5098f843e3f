/*
 * Checks the chain behind one weather fetch: the service asks for a position, passes it to the
 * forecast source and hands the result to the caller's completion. A test plays the positioning
 * side by notifying located, and virtual time drives both the location's limit and the source's
 * two-second delay. Whichever step fails, the completion gets null, and it gets it after fetch has
 * returned. Once the service is destroyed, a fetch still waiting for its position ends without a
 * request or a result.
 */
#include "core/weather/LocatedWeatherService.h"

#include "core/ports/ForecastSource.h"
#include "core/weather/LocationManager.h"
#include "core/weather/WeatherInfo.h"
#include "support/VirtualTime.h"
#include "support/fakes/FakePositioningSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace quellora;
using namespace std::chrono_literals;
using quellora::testing::FakePositioningSource;
using quellora::testing::VirtualTime;
using Authorization = LocationAuthorizationStatus;

namespace {

// Answers each request two seconds later on the loop, as the network would.
class SlowForecastSource final : public ForecastSource {
public:
    explicit SlowForecastSource(TimerService& timers) : m_timers(timers) {}

    // The answer is settled when the request comes in, so changing the answers flag later does not
    // affect requests under way. The latitude doubles as the temperature, which lets a test see
    // which position a forecast belongs to.
    void fetch(double latitude, double longitude, std::string city, Done done) override
    {
        asked.push_back({latitude, longitude});
        cities.push_back(city);
        std::optional<WeatherInfo> answer;
        if (answers) {
            answer = WeatherInfo{};
            answer->city = city;
            answer->tempC = latitude;
        }
        m_pending.push_back(m_timers.once(2s, [done = std::move(done), answer] { done(answer); }));
    }

    // When false, requests are still recorded but end with an empty result.
    bool answers = true;
    std::vector<Coordinate> asked;
    std::vector<std::string> cities;

private:
    TimerService& m_timers;
    std::vector<Timer> m_pending;
};

class LocatedWeatherServiceTest : public ::testing::Test {
protected:
    VirtualTime time{TimePoint{} + 1000h};
    FakePositioningSource positions;
    // The 30 seconds are the time limit for finding a position.
    LocationManager location{positions, time, 30s};
    SlowForecastSource forecasts{time};
    // Optional so that a test can destroy the service early while the location and the source live
    // on.
    std::optional<LocatedWeatherService> service{std::in_place, location, forecasts};

    std::vector<std::shared_ptr<const WeatherInfo>> results;
    WeatherService::Completion collect()
    {
        // Results are kept in order of arrival, nulls included, so their number also tells how
        // many fetches have ended.
        return [this](std::shared_ptr<const WeatherInfo> info) { results.push_back(std::move(info)); };
    }
};

TEST_F(LocatedWeatherServiceTest, AsksForTheForecastAtTheFoundPosition)
{
    positions.status = Authorization::authorizedWhenInUse;
    service->fetch(collect());
    // Nothing can be asked of the source before a position is known.
    EXPECT_TRUE(forecasts.asked.empty());
    positions.located.notify({{48.8566, 2.3522}});
    ASSERT_EQ(forecasts.asked.size(), 1u);
    EXPECT_EQ(forecasts.asked[0], (Coordinate{48.8566, 2.3522}));
    EXPECT_EQ(forecasts.cities[0], "");
    // The request is out, but its answer is still two seconds away.
    EXPECT_TRUE(results.empty());

    time.advance(2s);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(results[0]->tempC, 48.8566);
    EXPECT_EQ(results[0]->city, "");
}

TEST_F(LocatedWeatherServiceTest, NoPositionOrNoForecastGivesNullLater)
{
    // Refused access: no request goes out.
    positions.status = Authorization::denied;
    service->fetch(collect());
    // The refusal is known at once, yet the completion must not run inside fetch; it takes a turn
    // of the loop, with no time passing.
    EXPECT_TRUE(results.empty());
    time.runPending();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]);

    // A prompt nobody answers ends at the location's time limit.
    positions.status = Authorization::notDetermined;
    service->fetch(collect());
    // Exactly the limit the location was given above.
    time.advance(30s);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[1]);

    // The service gives no forecast.
    positions.status = Authorization::authorizedAlways;
    forecasts.answers = false;
    service->fetch(collect());
    positions.located.notify({{1, 2}});
    time.advance(2s);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[2]);
    // Of the three fetches only the last had a position, so only that one reached the source.
    EXPECT_EQ(forecasts.asked.size(), 1u);
}

TEST_F(LocatedWeatherServiceTest, OverlappingFetchesEachGetTheirOwnForecast)
{
    positions.status = Authorization::authorizedWhenInUse;
    service->fetch(collect());
    service->fetch(collect());
    // The second fetch joins the position request already under way, and the one position then
    // serves both. The forecasts are not shared: each fetch sends its own request.
    EXPECT_EQ(positions.locationRequests, 1);
    positions.located.notify({{10, 20}});
    EXPECT_EQ(forecasts.asked.size(), 2u);
    time.advance(2s);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0] && results[1]);
}

TEST_F(LocatedWeatherServiceTest, APositionAfterTheServiceIsGoneIsDropped)
{
    positions.status = Authorization::authorizedWhenInUse;
    service->fetch(collect());
    service.reset();
    positions.located.notify({{10, 20}});
    // Longer than the source's two seconds, so a forecast requested by mistake would have arrived
    // by now.
    time.advance(5s);
    EXPECT_TRUE(forecasts.asked.empty());
    EXPECT_TRUE(results.empty());
}

} // namespace
