#pragma once

#include <memory>

namespace quellora {

class RingingSession;

// The full-screen ring windows, one per display.
class RingingWindowController {
public:
    virtual ~RingingWindowController() = default;

    // Shows `session` on every display unless ring windows are already up.
    // Immersive hides the panels and taskbar and keeps the windows in front.
    virtual void show(std::shared_ptr<RingingSession> session, bool use24Hour, int gardenStage,
                      bool gardenWilted, bool immersive) = 0;
    // Closes every ring window, gives the screen back and forgets the session.
    // Safe when nothing is up.
    virtual void dismiss() = 0;
    virtual bool hasWindows() const = 0;
    // Closes the windows but keeps the session and the immersive state.
    virtual void teardownWindows(bool keepTimer) = 0;
    // Builds one window per current display for the kept session.
    virtual void buildWindows() = 0;
    virtual void raiseAll() = 0;
};

} // namespace quellora
