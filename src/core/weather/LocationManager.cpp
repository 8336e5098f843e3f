#include "core/weather/LocationManager.h"

#include <utility>

namespace quellora {

LocationManager::LocationManager(PositioningSource& source, TimerService& timers, Millis timeLimit)
    : m_source(source), m_timers(timers), m_timeLimit(timeLimit)
{
    m_authorizationConnection = m_source.authorizationChanged.connect([this] { authorizationChanged(); });
    m_locatedConnection = m_source.located.connect([this](const std::vector<Coordinate>& locations) {
        finish(locations.empty() ? std::nullopt : std::optional<Coordinate>(locations.front()));
    });
    m_failedConnection = m_source.failed.connect([this] { finish(std::nullopt); });
}

void LocationManager::requestLocation(Done done)
{
    const bool alreadyAsking = isWaiting();
    m_waiting.push_back(std::move(done));
    if (alreadyAsking)
        return; // the request in flight answers this caller too

    m_deadline = m_timers.once(m_timeLimit, [this] { finish(std::nullopt); });
    const auto status = m_source.authorizationStatus();
    if (isLocationAccessGranted(status)) {
        m_source.requestLocation();
    } else if (status == LocationAuthorizationStatus::notDetermined) {
        m_source.requestWhenInUseAuthorization();
    } else {
        // Refused: answered without a prompt, but on a later turn of the loop.
        std::weak_ptr<void> alive = m_lifetime.weak();
        m_timers.post([this, alive] {
            if (!alive.expired())
                finish(std::nullopt);
        });
    }
}

void LocationManager::authorizationChanged()
{
    // A grant reported while nobody waits asks for nothing: there is nobody
    // to hand the position to.
    if (!isWaiting())
        return;
    const auto status = m_source.authorizationStatus();
    if (isLocationAccessGranted(status))
        m_source.requestLocation();
    else if (status != LocationAuthorizationStatus::notDetermined)
        finish(std::nullopt);
}

void LocationManager::finish(std::optional<Coordinate> answer)
{
    m_deadline.reset();
    // Callers may ask again from inside their answer; that starts a new round.
    auto waiting = std::exchange(m_waiting, {});
    for (auto& done : waiting)
        if (done)
            done(answer);
}

} // namespace quellora
