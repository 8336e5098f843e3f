#pragma once

#include "core/ports/Clock.h"

#include <optional>
#include <string>

namespace quellora {

// What the shell does with a request to end the program.
enum class TerminateAnswer {
    refuse,        // an alarm rings or a snooze is pending: nothing changes
    hideToMenuBar, // not asked for by the status menu's Quit: the program only hides
    terminateNow,
};

// Why a Quit the user asked for was refused, in a line the window shows; empty
// when nothing stands in the way.
std::string refusedQuitReason(bool ringingActive, bool snoozePending);

// What the shell does when the user asks for the program again (a second
// launch, the taskbar).
enum class ReopenAnswer {
    ignore, // just hidden: a stray second request is dropped
    openMainWindow,
    nothing, // the window is already up
};

// The quit and reopen rules of the program and the state they need. The
// program lives in the tray: closing its window or asking it to quit only hides
// it; only the status menu's Quit ends it, and never while an alarm rings or a
// snooze is pending.
class QuitAndReopen {
public:
    // A reopen request this soon after hiding is ignored: the same click that
    // hid the window may arrive twice.
    static constexpr Millis reopenGuard{750};

    // The status menu's Quit: the next terminate request may end the program.
    void requestUserQuit() { m_userInitiatedQuit = true; }

    TerminateAnswer shouldTerminate(bool ringingActive, bool snoozePending);

    void markHidden(TimePoint now);
    void markShown();

    ReopenAnswer shouldReopen(TimePoint now, bool hasVisibleWindow) const;

    bool userInitiatedQuit() const { return m_userInitiatedQuit; }
    bool hiddenToMenuBar() const { return m_hiddenToMenuBar; }
    std::optional<TimePoint> ignoreReopenUntil() const { return m_ignoreReopenUntil; }

private:
    bool m_userInitiatedQuit = false;
    bool m_hiddenToMenuBar = false;
    std::optional<TimePoint> m_ignoreReopenUntil;
};

} // namespace quellora
