/*
 * Moves through the pages of the first-run walk and supplies their texts and sky levels. The back
 * and next methods check the bounds themselves, so the step stays between 0 and lastStep and a
 * call at either end does nothing.
 */
#include "core/onboarding/OnboardingFlow.h"

namespace quellora::onboarding {

std::string_view escapeLevelTitle(AntiEscapeLevel level)
{
    switch (level) {
    case AntiEscapeLevel::off:
        return "Off";
    case AntiEscapeLevel::standard:
        return "Standard";
    case AntiEscapeLevel::hard:
        return "Hard";
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new level is left out.
    return {};
}

std::string_view escapeLevelCaption(AntiEscapeLevel level)
{
    switch (level) {
    case AntiEscapeLevel::off:
        return "Leave the lid open at night.";
    case AntiEscapeLevel::standard:
        return "Once it rings, closing the lid won't stop it. Leave it open at night.";
    case AntiEscapeLevel::hard:
        return "Close the lid for the night, it still rings. Keep it plugged in.";
    }
    return {};
}

void OnboardingFlow::back()
{
    if (canGoBack())
        --m_step;
}

void OnboardingFlow::next()
{
    if (canContinue())
        ++m_step;
}

SkyLevels OnboardingFlow::skyLevels(int step)
{
    if (step <= 0)
        return {0.0, 0.0};
    if (step == 1)
        return {1.0, 0.0};
    if (step == 2)
        return {0.8, 0.45};
    // Step 3 and everything after it share these levels, so the sky stays the same when the quick
    // setup follows page 3.
    return {0.3, 1.0};
}

std::string_view OnboardingFlow::title() const
{
    switch (m_step) {
    case 0:
        return "Quellora";
    case 1:
        return "Solve it to stop it";
    case 2:
        return "No way out";
    case 3:
        return "It grows every morning you're up";
    default:
        return {};
    }
}

std::string_view OnboardingFlow::line() const
{
    switch (m_step) {
    case 0:
        return "The computer alarm that makes sure you're really up.";
    case 1:
        return "No mission, no silence.";
    case 2:
        // Without a lid the text leaves out the advice about closing it.
        return m_hasLid ? "Close the lid, turn it down: it keeps ringing." : "Turn it down: it keeps ringing.";
    case 3:
        return "Miss a day and it wilts.";
    default:
        return {};
    }
}

} // namespace quellora::onboarding
