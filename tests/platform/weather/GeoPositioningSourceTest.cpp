/*
 * Drives the location source with a backend whose answers the test gives by hand, and checks the
 * access status, the signals and the requests that reach the backend. ScriptedBackend records each
 * request and stays silent until answer() or fail() emits its signal, while Heard counts what the
 * source passes on. The grant lives in an ini file, so a second source built on the same settings
 * stands for the next run of the program. One test uses the real location module instead and reads
 * the process's memory map to see when it is loaded.
 */
#include "platform/weather/GeoPositioningSource.h"
#include "platform/weather/module/QtLocationBackend.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QSettings>
#include <QTest>

#include <memory>
#include <vector>

namespace quellora::platform {
namespace {

using Status = LocationAuthorizationStatus;
// Only an upper limit: qWaitFor returns as soon as its condition holds.
constexpr int positionWaitMs = 60000;

// A backend the test answers for, as GeoClue's would after the agent's prompt.
class ScriptedBackend final : public QGeoPositionInfoSource {
public:
    ScriptedBackend() : QGeoPositionInfoSource(nullptr) {}

    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 1000; }
    Error error() const override { return m_error; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int timeout) override
    {
        // Nothing is emitted here, so the test decides when the answer comes and can look at the
        // source while the request is still open.
        ++requests;
        lastTimeout = timeout;
    }

    void answer(double latitude, double longitude)
    {
        // The time is always valid, so an answer is bad only through its coordinate.
        emit positionUpdated(QGeoPositionInfo(QGeoCoordinate(latitude, longitude), QDateTime::currentDateTimeUtc()));
    }
    void fail(Error error)
    {
        // Stored before the signal, so a slot that calls error() reads the same value it was
        // handed.
        m_error = error;
        emit errorOccurred(error);
    }

    int requests = 0;
    int lastTimeout = -1;

private:
    Error m_error = NoError;
};

// Wraps the backend for the source while the test keeps the raw pointer to script it with.
std::unique_ptr<LocationBackend> adopted(ScriptedBackend* backend)
{
    return std::make_unique<QtLocationBackend>(backend);
}

// Listens from construction on. The handlers capture this, so a Heard has to stay where it was
// built; a copy would not be counted into.
struct Heard {
    int authorizationChanges = 0;
    int failures = 0;
    std::vector<std::vector<Coordinate>> locations;
    std::vector<Connection> connections;

    explicit Heard(PositioningSource& source)
    {
        connections.push_back(source.authorizationChanged.connect([this] { ++authorizationChanges; }));
        connections.push_back(source.failed.connect([this] { ++failures; }));
        connections.push_back(source.located.connect([this](const auto& list) { locations.push_back(list); }));
    }
};

// The folder is declared before the settings because their path is built from it, and it outlives
// them, since QSettings still writes pending changes in its destructor. Each test gets its own
// pair, so no grant leaks from one test to another.
class GeoPositioningSourceTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    QSettings memory{QString::fromStdString(dir / "memory.ini"), QSettings::IniFormat};
};

TEST_F(GeoPositioningSourceTest, NoBackendIsRestrictedAndEveryRequestFailsLater)
{
    GeoPositioningSource source(std::unique_ptr<LocationBackend>{}, memory);
    Heard heard(source);
    EXPECT_EQ(source.authorizationStatus(), Status::restricted);
    source.requestLocation();
    // Still zero straight after the call: the failure comes through the event loop, which qWaitFor
    // runs below.
    EXPECT_EQ(heard.failures, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.failures == 1; }, positionWaitMs));
}

// The location module and Qt Positioning's plugins wait for the first
// request: a program with the weather off never loads them.
TEST_F(GeoPositioningSourceTest, TheLocationPluginLoadsOnTheFirstRequestOnly)
{
    // Looks for a piece of a library's path among the files mapped into this process; a map that
    // cannot be opened counts as not loaded.
    const auto mapped = [](const char* library) {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
    };
    const auto pluginMapped = [&] { return mapped("/position/libqtposition"); };
    // A loaded library may stay mapped for the rest of the process, so the checks below mean
    // something only when neither is there yet.
    if (pluginMapped() || mapped("libquellora_location"))
        GTEST_SKIP() << "an earlier test of this process loaded the module";
    // With a remembered grant the source reports access without having to load the module for it.
    memory.setValue(QStringLiteral("weather/locationGranted"), true);
    GeoPositioningSource source(QStringLiteral("com.dovrel.app"), memory);
    EXPECT_EQ(source.authorizationStatus(), Status::authorizedWhenInUse);
    EXPECT_FALSE(pluginMapped());
    EXPECT_FALSE(mapped("libquellora_location"));

    // The plugin talks to the system bus: the test run's private one, which
    // the GeoClue tests of this process use too.
    const QByteArray bus = qgetenv("QUELLORA_TEST_SYSTEM_BUS");
    // The checks above need no bus and have already run; only the request itself is skipped.
    if (bus.isEmpty())
        GTEST_SKIP() << "no private system bus (tests/services/system-bus.sh) for the request";
    // Set before the request, because the bus address is read when the connection is opened.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus);
    source.requestLocation();
    EXPECT_TRUE(mapped("libquellora_location"));
    if (QGeoPositionInfoSource::availableSources().contains(QStringLiteral("geoclue2")))
        EXPECT_TRUE(pluginMapped());
    else
        EXPECT_EQ(source.authorizationStatus(), Status::restricted);
    // A system without the service keeps the grant for a run that has one.
    EXPECT_TRUE(memory.value(QStringLiteral("weather/locationGranted")).toBool());
}

TEST_F(GeoPositioningSourceTest, TheAgentsYesGrantsAccessAndIsRemembered)
{
    auto* backend = new ScriptedBackend;
    {
        // The block ends this source before the next one is built, so nextRun can know of the
        // grant only through the settings.
        GeoPositioningSource source(adopted(backend), memory);
        Heard heard(source);
        EXPECT_EQ(source.authorizationStatus(), Status::notDetermined);

        source.requestWhenInUseAuthorization();
        EXPECT_EQ(backend->requests, 1);
        EXPECT_EQ(backend->lastTimeout, GeoPositioningSource::updateTimeoutMs);
        // The signal arrives inside this call, so the status and the counters can be checked
        // without running the event loop. The position is held back, as only access was asked for.
        backend->answer(45.76, 4.84);
        EXPECT_EQ(source.authorizationStatus(), Status::authorizedWhenInUse);
        EXPECT_EQ(heard.authorizationChanges, 1);
        EXPECT_TRUE(heard.locations.empty());

        // The request the grant starts gets the position that came with it.
        source.requestLocation();
        // Still one request: the held position serves this call.
        EXPECT_EQ(backend->requests, 1);
        EXPECT_TRUE(heard.locations.empty()) << "never inside the request";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.locations.empty(); }, positionWaitMs));
        EXPECT_EQ(heard.locations[0], (std::vector<Coordinate>{{45.76, 4.84}}));

        // Later requests ask the backend.
        source.requestLocation();
        // The held position is used up after one delivery, so this call reaches the backend, and
        // the different coordinate below shows that the first is not repeated.
        EXPECT_EQ(backend->requests, 2);
        backend->answer(48.86, 2.35);
        ASSERT_EQ(heard.locations.size(), 2u);
        EXPECT_EQ(heard.locations[1], (std::vector<Coordinate>{{48.86, 2.35}}));
    }
    GeoPositioningSource nextRun(adopted(new ScriptedBackend), memory);
    EXPECT_EQ(nextRun.authorizationStatus(), Status::authorizedWhenInUse);
}

TEST_F(GeoPositioningSourceTest, TheAgentsNoDeniesAndForgetsAnEarlierGrant)
{
    memory.setValue(QStringLiteral("weather/locationGranted"), true);
    auto* backend = new ScriptedBackend;
    {
        GeoPositioningSource source(adopted(backend), memory);
        Heard heard(source);
        EXPECT_EQ(source.authorizationStatus(), Status::authorizedWhenInUse);
        source.requestLocation();
        // One access error has three effects: the status turns to denied, the change is announced
        // once and the open request fails once.
        backend->fail(QGeoPositionInfoSource::AccessError);
        EXPECT_EQ(source.authorizationStatus(), Status::denied);
        EXPECT_EQ(heard.authorizationChanges, 1);
        EXPECT_EQ(heard.failures, 1);
    }
    // A refusal is not carried over: the next run asks the agent again.
    GeoPositioningSource nextRun(adopted(new ScriptedBackend), memory);
    // Not determined rather than authorized, although the grant was set at the start: the refusal
    // removed it from the settings.
    EXPECT_EQ(nextRun.authorizationStatus(), Status::notDetermined);
}

TEST_F(GeoPositioningSourceTest, OtherFailuresAndBadPositionsFailWithoutChangingAccess)
{
    memory.setValue(QStringLiteral("weather/locationGranted"), true);
    auto* backend = new ScriptedBackend;
    GeoPositioningSource source(adopted(backend), memory);
    Heard heard(source);

    backend->fail(QGeoPositionInfoSource::UpdateTimeoutError);
    backend->fail(QGeoPositionInfoSource::ClosedError);
    backend->fail(QGeoPositionInfoSource::NoError);
    backend->answer(qQNaN(), 4.84);
    backend->answer(95, 4.84); // off the globe
    // Five events but four failures: the timeout, the closed backend, the NaN latitude and
    // latitude 95, which lies beyond the limit of 90, count one each, while NoError counts
    // nothing.
    EXPECT_EQ(heard.failures, 4);
    EXPECT_TRUE(heard.locations.empty());
    EXPECT_EQ(heard.authorizationChanges, 0);
    EXPECT_EQ(source.authorizationStatus(), Status::authorizedWhenInUse);
}

} // namespace
} // namespace quellora::platform
