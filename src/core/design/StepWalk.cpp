/*
 * Moves the explainer's highlight and builds the strips' contents and spoken text. StepWalk keeps
 * the walking index apart from the pinned one, so unpinning shows the step where the walk stopped.
 */
#include "core/design/StepWalk.h"

namespace quellora::design {

void StepWalk::setStepCount(int count)
{
    m_count = count;
    // An index past the new end goes back to the first step. A count of zero leaves the index
    // alone, and tick() then refuses to move, which also keeps its modulo from dividing by zero.
    if (m_count > 0 && m_playing >= m_count)
        m_playing = 0;
}

bool StepWalk::tick()
{
    if (m_pinned || m_count <= 0)
        return false;
    m_playing = (m_playing + 1) % m_count;
    return true;
}

double timerRingFill(bool on, bool past)
{
    return on || past ? 1.0 : 0.15;
}

std::string explainerSpokenText(const ExplainerContent& content)
{
    std::string text;
    for (std::size_t i = 0; i < content.steps.size(); ++i) {
        if (i > 0)
            text += ", then ";
        // For idleGuardExplainer(10) the result is "No mouse, no keys, then 10 minutes, then Your
        // alarm rings. Only during the hours you pick."
        text += content.steps[i].caption;
    }
    if (content.note)
        text += ". " + *content.note;
    return text;
}

ExplainerContent idleGuardExplainer(int minutes)
{
    using Motion = ExplainerStep::Motion;
    return {{
                {"cursorarrow", "No mouse, no keys", Motion::asleep},
                {"timer", std::to_string(minutes) + " minutes", Motion::timer},
                {"bell.fill", "Your alarm rings", Motion::ring},
            },
            std::string("Only during the hours you pick.")};
}

ExplainerContent noWayOutExplainer(bool lid)
{
    using Motion = ExplainerStep::Motion;
    static const std::vector<ExplainerStep> always{
        {"speaker.slash.fill", "Sound off", Motion::none},
        {"bell.fill", "It still rings", Motion::ring},
    };
    std::vector<ExplainerStep> steps;
    if (lid)
        steps.push_back({"laptopcomputer", "Lid closed", Motion::none});
    // The shared steps are copied in after the optional lid step, so the lid comes first.
    steps.insert(steps.end(), always.begin(), always.end());
    return {std::move(steps), std::string("Until the mission is done.")};
}

} // namespace quellora::design
