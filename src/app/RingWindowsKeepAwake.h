#pragma once

#include <functional>
#include <vector>

class QWindow;

namespace quellora::app {

// While a ring holds the display awake ("Keep screen awake while ringing"),
// its windows also hold the compositor's idle inhibitor: a compositor's own
// idle timeouts (swayidle's blanking and locking) obey that, not the
// session's inhibit. Where neither is to be had, one log line says so.
class RingWindowsKeepAwake {
public:
    struct Inhibitor {
        // Makes exactly the windows given hold an inhibitor; empty where the
        // compositor offers none.
        std::function<void(const std::vector<QWindow*>&)> holdOn;
        // Whether the compositor offers one at all.
        std::function<bool()> isOffered;
    };

    // `sessionInhibitMissing`: whether the desktop offers no inhibit of its
    // own, as far as is known yet.
    RingWindowsKeepAwake(Inhibitor inhibitor, std::function<bool()> sessionInhibitMissing);

    // The ring's keep-awake hold was taken (true) or released.
    void setWanted(bool wanted);
    // The ring windows now up; told again at every front tick.
    void windowsUp(const std::vector<QWindow*>& windows);

private:
    void apply();

    Inhibitor m_inhibitor;
    std::function<bool()> m_sessionInhibitMissing;
    bool m_wanted = false;
    std::vector<QWindow*> m_windows;
    bool m_toldMissing = false;
};

} // namespace quellora::app
