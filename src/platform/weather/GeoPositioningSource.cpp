#include "platform/weather/GeoPositioningSource.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QSettings>
#include <QTimer>
#include <QVariantMap>

#include <cmath>
#include <utility>

namespace quellora::platform {

namespace {

const QString kGrantKey = QStringLiteral("weather/locationGranted");

QGeoPositionInfoSource* makeGeoClueBackend(const QString& desktopId)
{
    const QVariantMap parameters{{QStringLiteral("desktopId"), desktopId}};
    return QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"), parameters, nullptr);
}

} // namespace

GeoPositioningSource::GeoPositioningSource(const QString& desktopId, QSettings& memory, QObject* parent)
    : QObject(parent), m_backend(nullptr), m_memory(memory), m_status(rememberedStatus()), m_desktopId(desktopId)
{
}

GeoPositioningSource::GeoPositioningSource(QGeoPositionInfoSource* backend, QSettings& memory, QObject* parent)
    : QObject(parent), m_backend(nullptr), m_memory(memory), m_status(rememberedStatus())
{
    adopt(backend);
}

LocationAuthorizationStatus GeoPositioningSource::rememberedStatus() const
{
    return m_memory.value(kGrantKey, false).toBool() ? LocationAuthorizationStatus::authorizedWhenInUse
                                                     : LocationAuthorizationStatus::notDetermined;
}

void GeoPositioningSource::adopt(QGeoPositionInfoSource* backend)
{
    m_backend = backend;
    if (!m_backend) {
        // No location service on this system: nothing to ask, nobody to ask.
        // The remembered grant stays for a later run that has one.
        m_status = LocationAuthorizationStatus::restricted;
        return;
    }
    m_backend->setParent(this);
    // A town is all a forecast needs; the coarse methods spare the satellites.
    m_backend->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);
    connect(m_backend, &QGeoPositionInfoSource::positionUpdated, this, &GeoPositioningSource::positionUpdated);
    connect(m_backend, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error error) { errorOccurred(static_cast<int>(error)); });
}

void GeoPositioningSource::ensureBackend()
{
    if (!m_desktopId)
        return;
    const QString desktopId = *std::exchange(m_desktopId, std::nullopt);
    const auto before = m_status;
    adopt(makeGeoClueBackend(desktopId));
    if (m_status != before)
        authorizationChanged.notify();
}

void GeoPositioningSource::requestWhenInUseAuthorization()
{
    ensureBackend();
    if (m_backend)
        m_backend->requestUpdate(kUpdateTimeoutMs);
}

void GeoPositioningSource::requestLocation()
{
    ensureBackend();
    if (!m_backend) {
        QTimer::singleShot(0, this, [this] { failed.notify(); });
        return;
    }
    if (auto position = std::exchange(m_grantPosition, std::nullopt)) {
        QTimer::singleShot(0, this, [this, position = *position] { located.notify({position}); });
        return;
    }
    m_backend->requestUpdate(kUpdateTimeoutMs);
}

void GeoPositioningSource::positionUpdated(const QGeoPositionInfo& info)
{
    const auto coordinate = info.coordinate();
    if (!info.isValid() || !coordinate.isValid() || !std::isfinite(coordinate.latitude())
        || !std::isfinite(coordinate.longitude())) {
        failed.notify();
        return;
    }
    const Coordinate position{coordinate.latitude(), coordinate.longitude()};
    if (!isLocationAccessGranted(m_status)) {
        m_grantPosition = position;
        setStatus(LocationAuthorizationStatus::authorizedWhenInUse);
        return;
    }
    located.notify({position});
}

void GeoPositioningSource::errorOccurred(int error)
{
    switch (static_cast<QGeoPositionInfoSource::Error>(error)) {
    case QGeoPositionInfoSource::NoError:
        return;
    case QGeoPositionInfoSource::AccessError:
        // The agent said no (now, or after an earlier yes).
        m_grantPosition.reset();
        setStatus(LocationAuthorizationStatus::denied);
        failed.notify();
        return;
    default:
        failed.notify();
        return;
    }
}

void GeoPositioningSource::setStatus(LocationAuthorizationStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    if (isLocationAccessGranted(status))
        m_memory.setValue(kGrantKey, true);
    else
        m_memory.remove(kGrantKey);
    authorizationChanged.notify();
}

} // namespace quellora::platform
