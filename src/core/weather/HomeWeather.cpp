#include "core/weather/HomeWeather.h"

#include "core/ports/LocationAuthorization.h"
#include "core/ports/WeatherPreference.h"
#include "core/ports/WeatherService.h"
#include "core/weather/WeatherInfo.h"

#include <utility>

namespace quellora {

HomeWeather::HomeWeather(WeatherService& service, const LocationAuthorization& location,
                         const WeatherPreference& preference, const Clock& clock)
    : m_service(service)
    , m_location(location)
    , m_preference(preference)
    , m_clock(clock)
    , m_self(std::make_shared<HomeWeather*>(this))
{
}

void HomeWeather::refresh()
{
    if (!wanted()) {
        // The last fetch's moment stays, so switching back on within the half
        // hour does not ask the service again.
        setInfo(nullptr);
        return;
    }
    if (m_fetching || isFresh())
        return;

    m_fetching = true;
    std::weak_ptr<HomeWeather*> self = m_self;
    m_service.fetch([self](std::shared_ptr<const WeatherInfo> fetched) {
        if (auto alive = self.lock())
            (*alive)->finishFetch(std::move(fetched));
    });
}

bool HomeWeather::wanted() const
{
    return m_preference.showWeather() && isLocationAccessGranted(m_location.authorizationStatus());
}

bool HomeWeather::isFresh() const
{
    if (!m_fetchedAt)
        return false;
    const auto elapsed = m_clock.now() - *m_fetchedAt;
    // A clock set back before the last fetch says nothing about its age: ask
    // again rather than wait for the clock to catch up.
    return elapsed >= Millis(0) && elapsed <= freshFor;
}

void HomeWeather::finishFetch(std::shared_ptr<const WeatherInfo> fetched)
{
    m_fetching = false;
    // A failure keeps the previous forecast and its moment, so the next
    // refresh tries again at once.
    if (!fetched)
        return;
    // Weather switched off or access withdrawn while the fetch ran: the answer
    // must not bring the forecast back.
    if (!wanted())
        return;
    m_fetchedAt = m_clock.now();
    setInfo(std::move(fetched));
}

void HomeWeather::setInfo(std::shared_ptr<const WeatherInfo> info)
{
    const bool same = info == m_info || (info && m_info && *info == *m_info);
    m_info = std::move(info);
    if (!same)
        changed.notify();
}

} // namespace quellora
