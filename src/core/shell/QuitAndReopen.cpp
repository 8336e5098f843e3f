/*
 * Answers quit and reopen requests from two flags and a deadline kept between calls.
 * requestUserQuit() must come before shouldTerminate() for a quit to end the program. markHidden()
 * and markShown() report the window's state, which shouldReopen() then judges.
 */
#include "core/shell/QuitAndReopen.h"

namespace quellora {

TerminateAnswer QuitAndReopen::shouldTerminate(bool ringingActive, bool snoozePending)
{
    if (ringingActive || snoozePending) {
        // A refused Quit must not linger: a later Ctrl+Q still only hides.
        m_userInitiatedQuit = false;
        return TerminateAnswer::refuse;
    }
    if (!m_userInitiatedQuit)
        return TerminateAnswer::hideToMenuBar;
    return TerminateAnswer::terminateNow;
}

std::string refusedQuitReason(bool ringingActive, bool snoozePending)
{
    if (ringingActive)
        return "Quellora can't quit while an alarm is ringing.";
    if (snoozePending)
        return "Quellora can't quit while a snoozed alarm is waiting to ring again.";
    return {};
}

void QuitAndReopen::markHidden(TimePoint now)
{
    m_hiddenToMenuBar = true;
    m_ignoreReopenUntil = now + reopenGuard;
}

void QuitAndReopen::markShown()
{
    m_hiddenToMenuBar = false;
    m_ignoreReopenUntil.reset();
}

ReopenAnswer QuitAndReopen::shouldReopen(TimePoint now, bool hasVisibleWindow) const
{
    // Hidden at time t, a request at t + 749 ms is dropped and one at t + 750 ms opens the window.
    if (m_hiddenToMenuBar && m_ignoreReopenUntil && now < *m_ignoreReopenUntil)
        return ReopenAnswer::ignore;
    if (!hasVisibleWindow || m_hiddenToMenuBar)
        return ReopenAnswer::openMainWindow;
    return ReopenAnswer::nothing;
}

} // namespace quellora
