/*
 * Counts taps up to a goal fixed at construction, then hands the final count to a callback.
 * Progress, mood, size and texts are computed from that count on request, so a tap refreshes
 * nothing. A tap carries no position, so the circle test is a separate call.
 */
#include "core/missions/ClickMission.h"

#include "core/model/Garden.h"

#include <algorithm>
#include <array>

namespace quellora {

namespace {

constexpr std::array<int, 5> goals = {15, 25, 40, 60, 90};

} // namespace

int ClickMission::goal(MissionDifficulty difficulty)
{
    return goals[static_cast<std::size_t>(difficulty.value() - MissionDifficulty::lowest)];
}

int ClickMission::companionStage(std::int64_t growthPoints)
{
    return Garden::stageFor(growthPoints);
}

bool ClickMission::countsClickAt(double x, double y)
{
    // The radius is 110: a click at (10, 10) gives 100² + 100² = 20000, above 12100, and misses.
    const double radius = frameSide / 2.0;
    const double dx = x - radius;
    const double dy = y - radius;
    return dx * dx + dy * dy <= radius * radius;
}

ClickMission::ClickMission(MissionDifficulty difficulty, Report onComplete)
    : m_goal(goal(difficulty)), m_onComplete(std::move(onComplete))
{
}

void ClickMission::tap()
{
    // Returning before the increment holds the count at the goal, so the report below cannot
    // repeat.
    if (m_clicks >= m_goal)
        return;
    ++m_clicks;
    m_pop = !m_pop;
    if (m_clicks >= m_goal && m_onComplete)
        m_onComplete(MissionOutcome{m_clicks});
}

double ClickMission::progress() const
{
    return static_cast<double>(m_clicks) / static_cast<double>(m_goal);
}

double ClickMission::cappedProgress() const
{
    return std::min(progress(), 1.0);
}

MissionCompanionMood ClickMission::mood() const
{
    const double p = progress();
    if (p < 0.5)
        return MissionCompanionMood::asleep;
    return p < 1.0 ? MissionCompanionMood::waking : MissionCompanionMood::happy;
}

double ClickMission::companionScale() const
{
    // Full progress gives 0.78 + 0.22 = 1.0; half progress with the pop set gives 0.89 * 1.12,
    // about 0.997.
    return (smallestScale + scaleGrowth * cappedProgress()) * (m_pop ? popScale : 1.0);
}

std::string ClickMission::instruction() const
{
    return "Tap it " + std::to_string(m_goal) + " times.";
}

std::string ClickMission::counter() const
{
    return std::to_string(m_clicks) + " / " + std::to_string(m_goal);
}

} // namespace quellora
