/*
 * Turns single answers from a location backend into an authorization status and notifications of a
 * position or a failure. The first request creates the backend through LocationModule, unless one
 * was handed in at construction; requests then go to its requestUpdate, and the callbacks set in
 * adopt bring the answers back. A position that arrives without a grant changes the status first
 * and is kept for the next requestLocation. The grant is read from the settings at construction
 * and written or removed in setStatus.
 */
#include "platform/weather/GeoPositioningSource.h"

#include "platform/weather/LocationModule.h"

#include <QSettings>
#include <QTimer>

#include <utility>

namespace quellora::platform {

namespace {

const QString grantKey = QStringLiteral("weather/locationGranted");

} // namespace

// rememberedStatus reads m_memory while m_status is being initialised, so m_memory must stay
// declared before m_status in the class.
GeoPositioningSource::GeoPositioningSource(const QString& desktopId, QSettings& memory, QObject* parent)
    : QObject(parent), m_backend(nullptr), m_memory(memory), m_status(rememberedStatus()), m_desktopId(desktopId)
{
}

GeoPositioningSource::GeoPositioningSource(std::unique_ptr<LocationBackend> backend, QSettings& memory, QObject* parent)
    : QObject(parent), m_backend(nullptr), m_memory(memory), m_status(rememberedStatus())
{
    adopt(std::move(backend));
}

GeoPositioningSource::~GeoPositioningSource() = default;

LocationAuthorizationStatus GeoPositioningSource::rememberedStatus() const
{
    return m_memory.value(grantKey, false).toBool() ? LocationAuthorizationStatus::authorizedWhenInUse
                                                    : LocationAuthorizationStatus::notDetermined;
}

void GeoPositioningSource::adopt(std::unique_ptr<LocationBackend> backend)
{
    m_backend = std::move(backend);
    if (!m_backend) {
        // No location service on this system: nothing to ask, nobody to ask.
        // The remembered grant stays for a later run that has one.
        m_status = LocationAuthorizationStatus::restricted;
        return;
    }
    m_backend->onPosition = [this](Coordinate position) { positionUpdated(position); };
    m_backend->onFailure = [this](LocationBackend::Failure failure) { failedWith(failure); };
}

void GeoPositioningSource::ensureBackend()
{
    if (!m_desktopId)
        return;
    // Emptied before the backend is made, so creation is tried once, even when it yields null.
    const QString desktopId = *std::exchange(m_desktopId, std::nullopt);
    const auto before = m_status;
    adopt(LocationModule().createBackend(desktopId));
    // adopt sets the restricted status directly, past setStatus, so the stored grant survives and
    // the change has to be announced here.
    if (m_status != before)
        authorizationChanged.notify();
}

void GeoPositioningSource::requestWhenInUseAuthorization()
{
    ensureBackend();
    if (m_backend)
        m_backend->requestUpdate(updateTimeoutMs);
}

void GeoPositioningSource::requestLocation()
{
    ensureBackend();
    if (!m_backend) {
        // Deferred to the event loop, so the failure arrives after this call has returned.
        QTimer::singleShot(0, this, [this] { failed.notify(); });
        return;
    }
    if (auto position = std::exchange(m_grantPosition, std::nullopt)) {
        QTimer::singleShot(0, this, [this, position = *position] { located.notify({position}); });
        return;
    }
    m_backend->requestUpdate(updateTimeoutMs);
}

void GeoPositioningSource::positionUpdated(Coordinate position)
{
    if (!isLocationAccessGranted(m_status)) {
        // Stored before setStatus, because a listener may call requestLocation from within the
        // notification and should find it.
        m_grantPosition = position;
        setStatus(LocationAuthorizationStatus::authorizedWhenInUse);
        return;
    }
    located.notify({position});
}

void GeoPositioningSource::failedWith(LocationBackend::Failure failure)
{
    if (failure == LocationBackend::Failure::accessDenied) {
        // The agent said no (now, or after an earlier yes).
        m_grantPosition.reset();
        setStatus(LocationAuthorizationStatus::denied);
    }
    // A refusal ends the request as well, so this follows authorizationChanged; other failures
    // leave the status alone.
    failed.notify();
}

void GeoPositioningSource::setStatus(LocationAuthorizationStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    if (isLocationAccessGranted(status))
        m_memory.setValue(grantKey, true);
    else
        m_memory.remove(grantKey);
    authorizationChanged.notify();
}

} // namespace quellora::platform
