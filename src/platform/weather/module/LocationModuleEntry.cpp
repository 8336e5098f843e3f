// The location module's entry point: the GeoClue backend of Qt Positioning.
#include "platform/weather/LocationBackend.h"
#include "platform/weather/module/QtLocationBackend.h"

#include <QGeoPositionInfoSource>
#include <QVariantMap>

// C linkage keeps the name unmangled and default visibility exports it, so LocationModule can find
// it by its string.
extern "C" __attribute__((visibility("default"))) quellora::platform::LocationBackend*
quellora_create_location_backend(const QString& desktopId)
{
    const QVariantMap parameters{{QStringLiteral("desktopId"), desktopId}};
    QGeoPositionInfoSource* source =
        QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"), parameters, nullptr);
    // Null, when Qt cannot create the source, reaches GeoPositioningSource::adopt and becomes the
    // restricted status.
    return source ? new quellora::platform::QtLocationBackend(source) : nullptr;
}
