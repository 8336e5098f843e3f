/*
 * Words the consequence line of the awake check from the time left to answer, which is capped at
 * the check's full interval.
 */
#include "core/ringing/AwakeCheckText.h"

#include "core/engine/AwakeCheck.h"

#include <algorithm>
#include <chrono>

namespace quellora::ringing {

std::string awakeCheckMessage(std::optional<Millis> answerWindow)
{
    const Millis window = std::min(answerWindow.value_or(AwakeCheck::interval), AwakeCheck::interval);
    // 119 seconds floor to "1 minute"; 59 seconds, zero or a negative rest read "under a minute".
    const auto minutes = std::chrono::floor<std::chrono::minutes>(window).count();
    std::string left;
    if (minutes < 1)
        left = "under a minute";
    else if (minutes == 1)
        left = "1 minute";
    else
        left = std::to_string(minutes) + " minutes";
    return "No answer in " + left + ", and it rings again.";
}

} // namespace quellora::ringing
