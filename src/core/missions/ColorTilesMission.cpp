/*
 * Runs a loop of showing and recalling tile patterns, moved on by one timer and by taps. Starting
 * a round draws the targets and shows them; the timer then opens recall, where taps are judged
 * against them. A wrong tap leads back to the showing with the targets kept, while a completed set
 * draws new ones or reports the end. Views read the state after each change signal.
 */
#include "core/missions/ColorTilesMission.h"

#include "core/ports/EffectSounds.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace quellora {

int ColorTilesMission::gridSide(MissionDifficulty difficulty)
{
    return difficulty.value() + 2;
}

int ColorTilesMission::litCount(MissionDifficulty difficulty)
{
    // 3 to 7 of 9 to 49 tiles: a dark tile always stays.
    return difficulty.value() + 2;
}

int ColorTilesMission::roundCount(MissionDifficulty difficulty)
{
    return std::clamp(difficulty.value(), 2, 4);
}

double ColorTilesMission::memorizeSeconds(MissionDifficulty difficulty)
{
    // Each level adds 0.14 s for its extra tile but takes off 0.22 s, so harder patterns show for
    // less time: 0.42 + 1.38 = 1.8 s at difficulty 1, 0.98 + 0.5 = 1.48 s at 5.
    return litCount(difficulty) * 0.14 + (1.6 - 0.22 * difficulty.value());
}

Millis ColorTilesMission::memorizeDelay(MissionDifficulty difficulty)
{
    return Millis(std::llround(memorizeSeconds(difficulty) * 1000.0));
}

ColorTilesMission::ColorTilesMission(MissionDifficulty difficulty, SplitMix64 random, TimerService& timers,
                                     EffectSounds& sounds, std::function<void(MissionOutcome)> onComplete)
    : m_difficulty(difficulty)
    , m_random(random)
    , m_timers(timers)
    , m_sounds(sounds)
    , m_onComplete(std::move(onComplete))
{
}

void ColorTilesMission::appear()
{
    startRound();
}

std::set<int> ColorTilesMission::pickTargets()
{
    // Duplicates are drawn again; the lit count always leaves a tile dark.
    std::uniform_int_distribution<int> tile(0, tileCount() - 1);
    const auto lit = static_cast<std::size_t>(litCount(m_difficulty));
    std::set<int> targets;
    while (targets.size() < lit)
        targets.insert(tile(m_random));
    return targets;
}

void ColorTilesMission::startRound()
{
    m_targets = pickTargets();
    showPattern();
}

void ColorTilesMission::showPattern()
{
    // Tiles found before a wrong tap are forgotten here, while the targets stay, so the user
    // starts over on the same pattern.
    m_found.clear();
    m_wrong.reset();
    m_phase = Phase::memorize;
    m_pending = m_timers.once(memorizeDelay(m_difficulty), [this] {
        m_phase = Phase::recall;
        changed.notify();
    });
    changed.notify();
}

void ColorTilesMission::showAgainAfterPause()
{
    m_pending = m_timers.once(wrongPause, [this] { showPattern(); });
}

ColorTilesMission::TapResult ColorTilesMission::tap(int tile)
{
    if (m_phase == Phase::memorize || tile < 0 || tile >= tileCount())
        return TapResult::ignored;

    if (!m_targets.count(tile)) {
        m_sounds.play(AppSound::wrong, 1.0f);
        m_wrong = tile;
        // The phase stays at recall during the pause, so taps are still judged; another wrong one
        // moves the mark and starts the pause again.
        showAgainAfterPause();
        changed.notify();
        return TapResult::wrong;
    }

    m_found.insert(tile);
    // Only targets get into the found set, so equal sets mean that all are found. Tapping a found
    // tile again changes nothing and returns found.
    if (m_found != m_targets) {
        changed.notify();
        return TapResult::found;
    }
    if (m_round + 1 >= roundCount(m_difficulty)) {
        // The last pattern stays lit; the host replaces the view.
        changed.notify();
        if (m_onComplete)
            m_onComplete(MissionOutcome{0});
        return TapResult::solved;
    }
    m_sounds.playAnswerChime();
    // The round number goes up before the next round starts, because starting it emits the change
    // signal and listeners should read the new number.
    ++m_round;
    startRound();
    return TapResult::roundDone;
}

ColorTilesMission::TileFill ColorTilesMission::fill(int tile) const
{
    if (m_phase == Phase::memorize)
        return m_targets.count(tile) ? TileFill::lit : TileFill::dark;
    if (m_found.count(tile))
        return TileFill::lit;
    if (m_wrong == tile)
        return TileFill::wrong;
    return TileFill::dark;
}

std::string_view ColorTilesMission::instruction() const
{
    return m_phase == Phase::memorize ? memorizeInstruction : recallInstruction;
}

} // namespace quellora
