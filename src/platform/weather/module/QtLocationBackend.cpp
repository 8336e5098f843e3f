/*
 * Translates the signals of a Qt Positioning source into the two callbacks of LocationBackend.
 * requestUpdate starts one request on the source; its position is checked before it goes to
 * onPosition, and errors or unusable positions go to onFailure. Both callbacks may be unset, in
 * which case the answer is dropped.
 */
#include "platform/weather/module/QtLocationBackend.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>

#include <cmath>

namespace quellora::platform {

QtLocationBackend::QtLocationBackend(QGeoPositionInfoSource* source) : m_source(source)
{
    // The unique_ptr must be the sole owner; a QObject parent would delete the source a second
    // time.
    m_source->setParent(nullptr);
    // A town is all a forecast needs; the coarse methods spare the satellites.
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);
    QObject::connect(m_source.get(), &QGeoPositionInfoSource::positionUpdated, m_source.get(),
                     [this](const QGeoPositionInfo& info) { positionUpdated(info); });
    QObject::connect(m_source.get(), &QGeoPositionInfoSource::errorOccurred, m_source.get(),
                     [this](QGeoPositionInfoSource::Error error) {
                         // Not a failure, so it must not end a request.
                         if (error == QGeoPositionInfoSource::NoError)
                             return;
                         fail(error == QGeoPositionInfoSource::AccessError ? Failure::accessDenied : Failure::other);
                     });
}

QtLocationBackend::~QtLocationBackend() = default;

void QtLocationBackend::requestUpdate(int timeoutMs)
{
    m_source->requestUpdate(timeoutMs);
}

void QtLocationBackend::positionUpdated(const QGeoPositionInfo& info)
{
    const auto coordinate = info.coordinate();
    if (!info.isValid() || !coordinate.isValid() || !std::isfinite(coordinate.latitude())
        || !std::isfinite(coordinate.longitude())) {
        // Reported as a failure, so that the request still gets an answer.
        fail(Failure::other);
        return;
    }
    if (onPosition)
        onPosition(Coordinate{coordinate.latitude(), coordinate.longitude()});
}

void QtLocationBackend::fail(Failure failure)
{
    if (onFailure)
        onFailure(failure);
}

} // namespace quellora::platform
