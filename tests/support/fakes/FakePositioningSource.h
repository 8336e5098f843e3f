#pragma once

#include "core/ports/PositioningSource.h"

namespace quellora::testing {

// Records what is asked of it; the test plays the platform's answers.
class FakePositioningSource final : public PositioningSource {
public:
    LocationAuthorizationStatus authorizationStatus() const override { return status; }
    void requestWhenInUseAuthorization() override { ++promptsShown; }
    void requestLocation() override { ++locationRequests; }

    // The user answered the prompt, or changed the setting.
    void changeAuthorization(LocationAuthorizationStatus next)
    {
        status = next;
        authorizationChanged.notify();
    }

    LocationAuthorizationStatus status = LocationAuthorizationStatus::notDetermined;
    int promptsShown = 0;
    int locationRequests = 0;
};

} // namespace quellora::testing
