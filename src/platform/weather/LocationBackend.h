#pragma once

#include "core/ports/PositioningSource.h"

#include <functional>

namespace quellora::platform {

// One position at a time from the system's location service. Made by the
// location module (LocationModule), so that the program links no positioning
// library until the weather first asks where it is.
class LocationBackend {
public:
    enum class Failure {
        // The desktop's location agent said no, now or after an earlier yes.
        accessDenied,
        // No answer in time, an unusable position, or the service failed.
        other,
    };

    virtual ~LocationBackend() = default;

    // Asks for one position within `timeoutMs`; the answer comes later on the
    // main loop, through onPosition or onFailure.
    virtual void requestUpdate(int timeoutMs) = 0;

    std::function<void(Coordinate)> onPosition;
    std::function<void(Failure)> onFailure;
};

} // namespace quellora::platform

// The module's one entry point: the GeoClue backend for the desktop entry
// `desktopId`, owned by the caller; null when the system has no location
// service.
class QString;
extern "C" quellora::platform::LocationBackend* quellora_create_location_backend(const QString& desktopId);
