/*
 * Puts the session on screen into one line of text for test failure messages: phaseName words the
 * phase, and describeScreen adds the alarm's label, the trigger, the recheck mark and the snooze
 * count.
 */
#pragma once

#include "core/engine/RingingSession.h"

#include <memory>
#include <string>

namespace quellora::testing {

inline const char* phaseName(RingingSession::Phase phase)
{
    using Phase = RingingSession::Phase;
    switch (phase) {
    case Phase::gentle:
        return "sunrise";
    case Phase::ringing:
        return "ringing";
    case Phase::prayer:
        return "prayer";
    case Phase::celebration:
        return "celebration";
    case Phase::awakeCheck:
        return "awake check";
    case Phase::hardcoreCheck:
        return "hardcore check";
    }
    // Reached only when the value matches none of the cases above.
    return "?";
}

// What is on screen, in words, so a failure names the flow that got in the way.
inline std::string describeScreen(const std::shared_ptr<const RingingSession>& session)
{
    // A null session reads as an empty screen, and must be caught before the dereferences below.
    if (!session)
        return "nothing";
    return "alarm " + session->alarm().label + " (" + phaseName(session->phase())
           + (session->trigger() == RingingSession::Trigger::idleGuard ? ", Idle Guard" : "")
           + (session->isRecheck() ? ", ring again" : "") + ", snooze count " + std::to_string(session->snoozeCount())
           + ")";
}

} // namespace quellora::testing
