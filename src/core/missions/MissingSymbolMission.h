#pragma once

#include "core/missions/MissionDifficulty.h"

#include "core/engine/RingingSession.h"
#include "core/missions/SplitMix64.h"
#include "core/missions/SymbolRound.h"
#include "core/util/Signal.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

class EffectSounds;

// The rules of the missing-symbol mission that its view drives: a few
// equations drawn once, one pick at a time, a red mark on a wrong pick until
// a right one clears it. Solving the last equation reports, and so does every
// later right pick on it; the receiver counts one report per step.
class MissingSymbolMission {
public:
    static constexpr std::string_view title = "Missing Symbol";
    static constexpr std::string_view instruction = "Find the missing sign.";

    enum class PickResult { ignored, next, solved, wrong };

    // 2 equations at difficulty 1 up to 6 at 5.
    static int roundCount(MissionDifficulty difficulty);

    MissingSymbolMission(MissionDifficulty difficulty, SplitMix64 random, EffectSounds& sounds,
                         std::function<void(MissionOutcome)> onComplete);

    // Emitted after any change the view draws.
    Signal<> changed;

    // The view came into sight: draws the equations the first time only.
    void appear();
    // A pick of operator `symbol` on the current equation.
    PickResult pick(std::string_view symbol);

    MissionDifficulty difficulty() const { return m_difficulty; }
    const std::vector<SymbolRound>& rounds() const { return m_rounds; }
    int index() const { return m_index; }
    // The equation on screen; absent before the first appearance.
    const SymbolRound* current() const;
    const std::optional<std::string>& wrongPick() const { return m_wrongPick; }

private:
    const MissionDifficulty m_difficulty;
    SplitMix64 m_random;
    EffectSounds& m_sounds;
    std::function<void(MissionOutcome)> m_onComplete;
    std::vector<SymbolRound> m_rounds;
    int m_index = 0;
    std::optional<std::string> m_wrongPick;
};

} // namespace quellora
