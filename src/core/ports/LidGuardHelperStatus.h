#pragma once

namespace quellora {

// What the privileged lid-guard helper is doing right now, as far as the
// program can see it from outside.
enum class LidGuardHelperActivity {
    holding,           // it keeps the computer from sleeping on a closed lid
    notHolding,        // not (yet, or no longer) holding; no known reason
    stoppedLowBattery, // it let go because the battery ran low
    stoppedHot,        // it let go because the computer ran hot
    failed,            // it could not keep the computer from sleeping
};

class LidGuardHelperStatus {
public:
    virtual ~LidGuardHelperStatus() = default;

    // Cheap enough to ask on every heartbeat and every status read.
    virtual LidGuardHelperActivity activity() const = 0;
};

} // namespace quellora
