/*
 * Steps through a list of equations, each answered by picking a symbol. The list is drawn on the
 * first appearance, and until then picks are ignored. A wrong pick is remembered for the view and
 * leaves the equation in place; a right one advances or, on the last, calls the callback.
 */
#include "core/missions/MissingSymbolMission.h"

#include "core/ports/EffectSounds.h"

#include <algorithm>
#include <utility>

namespace quellora {

int MissingSymbolMission::roundCount(MissionDifficulty difficulty)
{
    return difficulty.value() + 1;
}

MissingSymbolMission::MissingSymbolMission(MissionDifficulty difficulty, SplitMix64 random, EffectSounds& sounds,
                                           std::function<void(MissionOutcome)> onComplete)
    : m_difficulty(difficulty), m_random(random), m_sounds(sounds), m_onComplete(std::move(onComplete))
{
}

void MissingSymbolMission::appear()
{
    // A filled list doubles as the mark that drawing is done, so a view that reappears keeps its
    // equations and position.
    if (!m_rounds.empty())
        return;
    m_rounds = SymbolRound::make(roundCount(m_difficulty), m_difficulty, m_random);
    changed.notify();
}

const SymbolRound* MissingSymbolMission::current() const
{
    if (m_index < 0 || m_index >= static_cast<int>(m_rounds.size()))
        return nullptr;
    return &m_rounds[static_cast<std::size_t>(m_index)];
}

MissingSymbolMission::PickResult MissingSymbolMission::pick(std::string_view symbol)
{
    const SymbolRound* round = current();
    if (!round)
        return PickResult::ignored;

    if (!round->isCorrect(symbol)) {
        m_sounds.play(AppSound::wrong, 1.0f);
        // The pick is copied, since the view passed in may not outlive this call.
        m_wrongPick = std::string(symbol);
        changed.notify();
        return PickResult::wrong;
    }

    // Clearing before the branch removes the mark on both the next and the solved path.
    m_wrongPick.reset();
    if (m_index + 1 < static_cast<int>(m_rounds.size())) {
        m_sounds.playAnswerChime();
        ++m_index;
        changed.notify();
        return PickResult::next;
    }
    // The last equation stays on screen; the host replaces the view.
    changed.notify();
    if (m_onComplete)
        m_onComplete(MissionOutcome{0});
    return PickResult::solved;
}

} // namespace quellora
