#pragma once

#include "core/ports/LocationAuthorization.h"
#include "core/util/Signal.h"

#include <vector>

namespace quellora {

// A position on the globe in degrees.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

// The platform's location service, used one answer at a time: the program
// never follows the position. Requests answer later on the main loop through
// the signals, never inside the request itself.
class PositioningSource : public LocationAuthorization {
public:
    // Brings up the platform's permission prompt for use while the program runs;
    // the answer arrives as authorizationChanged.
    virtual void requestWhenInUseAuthorization() = 0;
    // Asks for one coarse position; the answer is located or failed.
    virtual void requestLocation() = 0;

    Signal<> authorizationChanged;
    // Newest last is not promised: the first entry is the one to use.
    Signal<const std::vector<Coordinate>&> located;
    Signal<> failed;
};

} // namespace quellora
