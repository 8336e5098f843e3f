/*
 * Links an aim round, which has no clock, to timers, sounds and the view. A click goes to the
 * round first, then target lifetimes are matched to the new field, and only then come marks,
 * sounds and the change signal. Expiry takes a similar path from a timer: the round replaces the
 * target, the lifetimes are matched again and the view is told. No lifetime runs until appear is
 * called.
 */
#include "core/missions/AimMission.h"

#include "core/ports/EffectSounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quellora {

AimMission::AimMission(AimRound round, TimerService& timers, EffectSounds& sounds, HitSound hitSound,
                       std::function<void(MissionOutcome)> onComplete)
    : m_round(std::move(round)),
      m_timers(timers),
      m_sounds(sounds),
      m_hitSound(std::move(hitSound)),
      m_onComplete(std::move(onComplete))
{
}

void AimMission::appear()
{
    // Set before the sync, which does nothing while it is false. A repeated call leaves running
    // lifetimes as they are.
    m_appeared = true;
    syncTargetLifetimes();
}

AimRound::Shot AimMission::shoot(Point at)
{
    const AimRound::Shot shot = m_round.shoot(at);
    // Runs on each click, since a hit swaps a target and a miss can bring one back. After the
    // final hit the field is empty, so the remaining lifetimes are dropped.
    syncTargetLifetimes();
    switch (shot.kind) {
    case AimRound::Shot::Kind::hit:
        show(m_bursts, Mark{0, shot.point, 0}, burstShown);
        changed.notify();
        // The round has already counted the hit, so the first of 12 passes 1/12. The finishing hit
        // takes the other branch and reports completion instead of playing this sound.
        if (m_hitSound)
            m_hitSound(progress());
        break;
    case AimRound::Shot::Kind::done:
        show(m_bursts, Mark{0, shot.point, 0}, burstShown);
        // The view hears of the finished round before the completion callback runs.
        changed.notify();
        if (m_onComplete)
            m_onComplete(MissionOutcome{0});
        break;
    case AimRound::Shot::Kind::miss:
        // Uses the click point because a miss result carries no point of its own.
        show(m_misses, Mark{0, at, shot.cost}, missShown);
        m_sounds.play(AppSound::wrong, 1.0f);
        // Only a real loss shakes the row: a miss with no hits to lose still sounds and shows its
        // ring, but costs 0.
        if (shot.cost > 0)
            m_shake = !m_shake;
        changed.notify();
        break;
    }
    return shot;
}

// `list` is captured by reference until the timer fires, so it has to be one of this object's
// members, never a local. Bursts and misses share one id counter because their timers share one
// map; the id the caller passes is overwritten.
void AimMission::show(std::vector<Mark>& list, Mark mark, Millis duration)
{
    // Marks leave on their own schedules, each by its own id.
    mark.id = m_nextMarkId++;
    list.push_back(mark);
    const std::uint64_t id = mark.id;
    m_markTimers[id] = m_timers.once(duration, [this, &list, id] {
        std::erase_if(list, [id](const Mark& entry) { return entry.id == id; });
        m_markTimers.erase(id);
        changed.notify();
    });
}

void AimMission::syncTargetLifetimes()
{
    const auto& lifetime = m_round.level().lifetime;
    if (!m_appeared || !lifetime)
        return;
    const auto& targets = m_round.targets();
    // A target that left the field takes its lifetime with it.
    std::erase_if(m_lifetimes, [&](const auto& entry) {
        return std::none_of(targets.begin(), targets.end(),
                            [&](const AimRound::Target& target) { return target.id == entry.first; });
    });
    // Level lifetimes are in seconds: 2.6 becomes 2600 ms. Rounding keeps a product just under a
    // whole number from losing a millisecond.
    const Millis span(std::llround(*lifetime * 1000.0));
    for (const AimRound::Target& target : targets) {
        // A target already being timed keeps its countdown; without this, each click would start
        // the waiting targets afresh.
        if (m_lifetimes.count(target.id))
            continue;
        const int id = target.id;
        m_lifetimes[id] = m_timers.once(span, [this, id] {
            m_lifetimes.erase(id);
            // The replacement has a new id, so the sync below gives it a full lifetime. At medium,
            // targets 1 and 2 start; when 1 expires, 3 appears with its own timer while 2 runs on.
            m_round.expire(id);
            syncTargetLifetimes();
            changed.notify();
        });
    }
}

double AimMission::progress() const
{
    // Avoids dividing by zero and agrees with isDone, which is true at once for such a goal.
    if (m_round.level().goal <= 0)
        return 1.0;
    return static_cast<double>(m_round.hits()) / static_cast<double>(m_round.level().goal);
}

MissionCompanionMood AimMission::mood() const
{
    if (m_round.isDone())
        return MissionCompanionMood::happy;
    // Misses can take progress back, so the mood can too: 8 of 16 is waking, and 7 of 16 is asleep
    // again.
    return progress() < 0.5 ? MissionCompanionMood::asleep : MissionCompanionMood::waking;
}

std::string AimMission::instruction() const
{
    return "Hit " + std::to_string(m_round.level().goal) + (m_round.level().lifetime ? " z's. Be quick." : " z's.");
}

std::string AimMission::accessibilityLabel() const
{
    return "Aim field. " + std::to_string(m_round.hits()) + " of " + std::to_string(m_round.level().goal) +
           " targets hit.";
}

} // namespace quellora
