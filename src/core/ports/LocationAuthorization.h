#pragma once

namespace quellora {

// The platform's answer to whether the program may use the computer's location.
enum class LocationAuthorizationStatus {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    authorizedAlways = 3,
    authorizedWhenInUse = 4,
};

// The program only ever asks for access while in use, so that grant counts the
// same as an unlimited one wherever the status is judged.
constexpr bool isLocationAccessGranted(LocationAuthorizationStatus status)
{
    return status == LocationAuthorizationStatus::authorizedAlways
        || status == LocationAuthorizationStatus::authorizedWhenInUse;
}

// The current location authorisation status, read on the main thread.
class LocationAuthorization {
public:
    virtual ~LocationAuthorization() = default;

    // notDetermined when the platform has no location service or cannot say.
    virtual LocationAuthorizationStatus authorizationStatus() const = 0;
};

} // namespace quellora
