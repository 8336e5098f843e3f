/*
 * Runs the rules of one aim round: which target a click hits, what a miss costs and where new
 * targets go. The constructor, shoot and expire change the field and then call fill, which tops it
 * up through place. The result depends on the seed and the order of calls, because place draws
 * from one shared random state. Once the goal is reached, shoot and expire leave the round
 * unchanged.
 */
#include "core/missions/AimRound.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quellora {

namespace {

// Caps the search on a crowded field. Changing it can alter how many numbers are drawn, and so the
// position of later targets for the same seed.
constexpr int maxCandidates = 32;

double distance(AimRound::Point a, AimRound::Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

AimRound::Level AimRound::level(MissionDifficulty difficulty)
{
    using Named = MissionDifficulty::Level;
    switch (difficulty.level()) {
    case Named::veryEasy:
        return Level{8, 64, std::nullopt, 1, 0};
    case Named::easy:
        return Level{12, 54, std::nullopt, 1, 1};
    case Named::medium:
        return Level{16, 46, 2.6, 2, 1};
    case Named::hard:
        return Level{20, 40, 2.0, 3, 1};
    case Named::brutal:
        break;
    }
    // Brutal leaves the switch and lands here, so there is a return for whatever value the switch
    // does not name.
    return Level{26, 34, 1.5, 3, 2};
}

AimRound::AimRound(Level level, Size field, std::uint64_t seed) : m_level(level), m_field(field), m_random{seed}
{
    // Needs the level, field and random state, which are all initialized by now. No target has
    // been hit yet, so there is no spot to avoid.
    fill(std::nullopt);
}

AimRound::AimRound(MissionDifficulty difficulty, std::uint64_t seed) : AimRound(level(difficulty), standardField, seed)
{
}

std::optional<std::size_t> aimTargetHit(const std::vector<AimRound::Target>& targets, AimRound::Point at, double radius)
{
    std::optional<std::size_t> nearest;
    double nearestDistance = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // The radius is inclusive: at diameter 54 it is 29, and a click exactly 29 away hits.
        // Where two targets are both in reach, the nearer centre wins.
        const double d = distance(at, targets[i].point);
        // Strictly nearer only, so among equal distances the earliest stays.
        if (d <= radius && (!nearest || d < nearestDistance)) {
            nearest = i;
            nearestDistance = d;
        }
    }
    return nearest;
}

AimRound::Shot AimRound::shoot(Point at)
{
    // Clicks after the end are not counted as shots.
    if (isDone())
        return Shot::done(at);
    ++m_shots;

    const auto index = aimTargetHit(m_targets, at, hitRadius());
    if (!index) {
        // Capped at the hits won so the count never goes negative: three hits at a cost of 2 lose
        // 2, then 1, then 0.
        const int cost = std::min(m_hits, m_level.missCost);
        m_hits -= cost;
        // Lost hits can raise the wanted count again and bring a target back.
        fill(std::nullopt);
        return Shot::miss(cost);
    }

    // A copy, because the erase below would leave a reference pointing at another target or past
    // the end. Its centre is still needed for fill and for the result.
    const Target hit = m_targets[*index];
    ++m_hits;
    std::erase_if(m_targets, [&](const Target& target) { return target.id == hit.id; });
    if (m_hits < m_level.goal) {
        fill(hit.point);
        return Shot::hit(hit.point);
    }
    m_targets.clear();
    return Shot::done(hit.point);
}

void AimRound::expire(int id)
{
    if (isDone())
        return;
    const auto found =
        std::find_if(m_targets.begin(), m_targets.end(), [id](const Target& target) { return target.id == id; });
    if (found == m_targets.end())
        return;
    // Copied before the erase invalidates the iterator, so the replacement can be kept away from
    // the spot just left.
    const Point from = found->point;
    std::erase_if(m_targets, [id](const Target& target) { return target.id == id; });
    fill(from);
}

// Tries random spots and keeps the one whose nearest obstacle is farthest away, stopping early
// once a spot is two diameters clear. If none is, the best of the tries is used, so targets may
// end up closer than that.
AimRound::Point AimRound::place(std::optional<Point> awayFrom)
{
    std::vector<Point> obstacles;
    obstacles.reserve(m_targets.size() + 1);
    for (const Target& target : m_targets)
        obstacles.push_back(target.point);
    // The target that just left is no longer in the list, so its spot is added by hand.
    if (awayFrom)
        obstacles.push_back(*awayFrom);

    const double margin = edgeMargin();
    // The range for centres, not for whole targets. At diameter 46 the margin is 29 and the span
    // 482, so a draw of 0.5 gives x = 0.5 * 482 + 29 = 270, the middle of the standard field.
    const double widthSpan = m_field.width - (margin + margin);
    const double heightSpan = m_field.height - (margin + margin);

    // Below any real distance, so the first candidate always replaces the fallback centre.
    double bestDistance = -1;
    Point answer{m_field.width * 0.5, m_field.height * 0.5};
    for (int drawn = 0; drawn < maxCandidates; ++drawn) {
        // Two draws per candidate, x first: the self-test replays this order.
        const double ux = m_random.unit();
        const double uy = m_random.unit();
        const Point candidate{ux * widthSpan + margin, uy * heightSpan + margin};

        // With no obstacles this stays at the maximum, and the first candidate is taken after one
        // pair of draws.
        double d = std::numeric_limits<double>::max();
        for (const Point& obstacle : obstacles)
            d = std::min(d, distance(candidate, obstacle));

        if (d > bestDistance) {
            answer = candidate;
            bestDistance = d;
        }
        if (d >= 2 * m_level.diameter)
            break;
    }
    return answer;
}

// Only adds targets, up to min(goal - hits, together), so the field thins out near the end. With
// goal 26 and three together, 25 hits leave one target; a miss costing 2 drops to 23 hits and
// brings back two.
void AimRound::fill(std::optional<Point> awayFrom)
{
    // The lower limit of 0 matters because a negative count cast to size_t would become huge and
    // the loop would not end in practice.
    const auto wanted = static_cast<std::size_t>(std::max(0, std::min(m_level.goal - m_hits, m_level.together)));
    while (m_targets.size() < wanted) {
        // Ids start at 1 and are never reused within a round, so a late expire cannot strike a
        // newer target. Each target is placed before it joins the list, and the next one then
        // keeps its distance from it.
        ++m_shown;
        const Point centre = place(awayFrom);
        m_targets.push_back(Target{m_shown, centre});
    }
}

} // namespace quellora
