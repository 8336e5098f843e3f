#pragma once

#include <memory>

namespace quellora {

class RingingSession;

// The floating wake-up-check panel of the hardcore check.
class HardcoreCheckWindowController {
public:
    virtual ~HardcoreCheckWindowController() = default;

    // Shows the panel for a session in the hardcore-check phase, above other
    // windows without taking focus; brings it to front when already up.
    virtual void show(std::shared_ptr<const RingingSession> session) = 0;
    // The session shows the check complete: the panel holds it a moment,
    // then fades out by itself.
    virtual void finish() = 0;
    // Removes the panel at once.
    virtual void dismiss() = 0;
};

} // namespace quellora
