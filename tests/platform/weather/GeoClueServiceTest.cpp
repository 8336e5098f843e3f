// The location through Qt Positioning's GeoClue backend against a GeoClue
// service on the test run's private system bus (geoclue2_mock.py): a position
// arrives, the agent's refusal is a denial, and a service that never answers
// ends in no forecast once the time limit passes.
// The core's headers come before Qt's, whose keyword macros they would meet.
#include "core/ports/ForecastSource.h"
#include "core/weather/LocatedWeatherService.h"
#include "core/weather/LocationManager.h"
#include "platform/time/QtTime.h"
#include "platform/weather/GeoPositioningSource.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace quellora::platform {
namespace {

using Status = LocationAuthorizationStatus;
constexpr int geoClueWaitMs = 60000;
const QString serviceName = QStringLiteral("org.freedesktop.GeoClue2");

class CountingForecasts final : public ForecastSource {
public:
    void fetch(double latitude, double longitude, std::string, Done done) override
    {
        asked.push_back({latitude, longitude});
        done(std::nullopt);
    }
    std::vector<Coordinate> asked;
};

class GeoClueServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray bus = qgetenv("QUELLORA_TEST_SYSTEM_BUS");
        if (bus.isEmpty())
            GTEST_SKIP() << "no private system bus (tests/services/system-bus.sh)";
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
        if (!probe.waitForFinished(geoClueWaitMs) || probe.exitCode() != 0)
            GTEST_SKIP() << "python3-dbusmock is not installed";
        // Qt's backend talks to the system bus of this process, which is the
        // private one from here on; the data folder takes the backend's
        // remembered position.
        m_dataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME"))
                                                                : std::optional(QByteArray());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(m_data.path().string()));
    }

    void TearDown() override
    {
        if (m_mock.state() != QProcess::NotRunning) {
            m_mock.terminate();
            if (!m_mock.waitForFinished(geoClueWaitMs))
                m_mock.kill();
        }
        if (!m_dataHome)
            return;
        if (m_dataHome->isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", *m_dataHome);
    }

    // The service answering as `answer` says, once it owns its name.
    void startService(const char* answer)
    {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), qEnvironmentVariable("QUELLORA_TEST_SYSTEM_BUS"));
        m_mock.setProcessEnvironment(environment);
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                      QStringLiteral("--template"), QStringLiteral(GEOCLUE_MOCK_TEMPLATE), QStringLiteral("-p"),
                      QStringLiteral(R"({"answer": "%1", "latitude": 48.137, "longitude": 11.575})")
                          .arg(QLatin1String(answer))});
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return QDBusConnection::systemBus().interface()->isServiceRegistered(serviceName).value(); },
            geoClueWaitMs))
            << "the GeoClue mock did not take its name on the private system bus";
    }

    std::unique_ptr<GeoPositioningSource> makeSource()
    {
        return std::make_unique<GeoPositioningSource>(QStringLiteral("com.dovrel.app"), m_memory);
    }

    // One fetch of the forecast for wherever the computer is; true when it
    // finished within the deadline, with `forecast` set to what came.
    bool fetchWeather(WeatherService& weather, std::shared_ptr<const WeatherInfo>& forecast)
    {
        bool finished = false;
        weather.fetch([&](std::shared_ptr<const WeatherInfo> answer) {
            finished = true;
            forecast = std::move(answer);
        });
        return QTest::qWaitFor([&] { return finished; }, geoClueWaitMs);
    }

    testing::TempDir m_data;
    testing::TempDir m_folder;
    QSettings m_memory{QString::fromStdString(m_folder / "memory.ini"), QSettings::IniFormat};
    QtTimerService m_timers;
    CountingForecasts m_forecasts;
    QProcess m_mock;
    // XDG_DATA_HOME before the test; a null array when it was not set.
    std::optional<QByteArray> m_dataHome;
};

TEST_F(GeoClueServiceTest, APositionArrivesAndTheGrantIsRemembered)
{
    startService("locate");
    auto source = makeSource();
    EXPECT_EQ(source->authorizationStatus(), Status::notDetermined);
    LocationManager location(*source, m_timers);
    LocatedWeatherService weather(location, m_forecasts);

    std::shared_ptr<const WeatherInfo> forecast;
    ASSERT_TRUE(fetchWeather(weather, forecast));
    ASSERT_EQ(m_forecasts.asked.size(), 1u) << "the forecast is asked for the position";
    EXPECT_DOUBLE_EQ(m_forecasts.asked[0].latitude, 48.137);
    EXPECT_DOUBLE_EQ(m_forecasts.asked[0].longitude, 11.575);
    EXPECT_EQ(source->authorizationStatus(), Status::authorizedWhenInUse);

    // The agent knows the program by its desktop entry.
    QDBusInterface client(serviceName, QStringLiteral("/org/freedesktop/GeoClue2/Client/1"),
                          QStringLiteral("org.freedesktop.DBus.Properties"), QDBusConnection::systemBus());
    const QDBusReply<QVariant> desktopId = client.call(
        QStringLiteral("Get"), QStringLiteral("org.freedesktop.GeoClue2.Client"), QStringLiteral("DesktopId"));
    EXPECT_EQ(desktopId.value().toString(), QStringLiteral("com.dovrel.app"));

    // A later run starts granted and asks for the position straight away.
    source.reset();
    auto again = makeSource();
    EXPECT_EQ(again->authorizationStatus(), Status::authorizedWhenInUse);
    LocationManager secondLocation(*again, m_timers);
    std::optional<std::optional<Coordinate>> answer;
    secondLocation.requestLocation([&](std::optional<Coordinate> position) { answer = position; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, geoClueWaitMs));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ(**answer, (Coordinate{48.137, 11.575}));
}

TEST_F(GeoClueServiceTest, TheAgentsRefusalIsADenialAndNoForecast)
{
    startService("deny");
    auto source = makeSource();
    LocationManager location(*source, m_timers);
    LocatedWeatherService weather(location, m_forecasts);

    std::shared_ptr<const WeatherInfo> forecast = std::make_shared<const WeatherInfo>();
    ASSERT_TRUE(fetchWeather(weather, forecast));
    EXPECT_EQ(forecast, nullptr);
    EXPECT_TRUE(m_forecasts.asked.empty());
    EXPECT_EQ(source->authorizationStatus(), Status::denied);
}

TEST_F(GeoClueServiceTest, AServiceThatNeverAnswersEndsInNoForecastAtTheTimeLimit)
{
    startService("silent");
    auto source = makeSource();
    LocationManager location(*source, m_timers, Millis(1500));
    LocatedWeatherService weather(location, m_forecasts);

    std::shared_ptr<const WeatherInfo> forecast = std::make_shared<const WeatherInfo>();
    ASSERT_TRUE(fetchWeather(weather, forecast));
    EXPECT_EQ(forecast, nullptr);
    EXPECT_TRUE(m_forecasts.asked.empty());
    EXPECT_EQ(source->authorizationStatus(), Status::notDetermined) << "no answer is no refusal";
}

} // namespace
} // namespace quellora::platform
