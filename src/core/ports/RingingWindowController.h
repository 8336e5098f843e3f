#pragma once

#include <memory>

namespace quellora {

class RingingSession;

// How the ring windows show a session.
struct RingScreenLook {
    enum class Mode {
        // Hides the panels and taskbar and keeps the windows in front.
        immersive,
        // The editor's preview: an ordinary window the user can leave.
        windowed,
    };
    bool use24Hour = false;
    int gardenStage = 0;
    bool gardenWilted = false;
    // The settings' sunrise: off keeps the ring screen's sky at night.
    bool sunriseEnabled = true;
    Mode mode = Mode::immersive;
};

// The full-screen ring windows, one per display.
class RingingWindowController {
public:
    virtual ~RingingWindowController() = default;

    // Shows `session` on every display unless ring windows are already up.
    virtual void show(std::shared_ptr<const RingingSession> session, const RingScreenLook& look) = 0;
    // Closes every ring window, gives the screen back and forgets the session.
    // Safe when nothing is up.
    virtual void dismiss() = 0;
    virtual bool hasWindows() const = 0;
    // Whether the timer that keeps the windows in front outlives a teardown.
    enum class FrontKeeping { stop, keep };
    // Closes the windows but keeps the session and the immersive state.
    virtual void teardownWindows(FrontKeeping frontKeeping) = 0;
    // Builds one window per current display for the kept session.
    virtual void buildWindows() = 0;
    virtual void raiseAll() = 0;
};

} // namespace quellora
