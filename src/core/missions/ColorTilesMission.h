#pragma once

#include "core/missions/MissionDifficulty.h"

#include "core/engine/RingingSession.h"
#include "core/missions/SplitMix64.h"
#include "core/ports/TimerService.h"
#include "core/util/Signal.h"

#include <functional>
#include <optional>
#include <set>
#include <string_view>

namespace quellora {

class EffectSounds;

// The rules and timing of the tile-memory mission that its view drives: a
// square grid lights a few tiles for a moment, darkens them, and the user
// taps every tile that was lit, for a few rounds. A wrong tap shows the same
// pattern again after a short pause, to be recalled from the start.
//
// Every new showing re-arms the one pending timer, so a delayed step that a
// later showing replaced never runs.
class ColorTilesMission {
public:
    enum class Phase { memorize, recall };
    // How a tile is filled: lit in the accent colour, marked as the wrong
    // tap, or dark.
    enum class TileFill { lit, wrong, dark };
    enum class TapResult { ignored, found, roundDone, solved, wrong };

    static constexpr std::string_view title = "Memorize the Tiles";
    static constexpr std::string_view memorizeInstruction = "Remember the lit tiles\u2026";
    static constexpr std::string_view recallInstruction = "Tap the tiles that were lit.";
    // How long a wrong tap stays marked before the pattern shows again.
    static constexpr Millis wrongPause{500};

    // Tiles per side of the square grid: 3 at difficulty 1 up to 7 at 5.
    static int gridSide(MissionDifficulty difficulty);
    // Tiles lit per round; always leaves at least one dark.
    static int litCount(MissionDifficulty difficulty);
    // Rounds to recall: 2 up to 4.
    static int roundCount(MissionDifficulty difficulty);
    // How long the lit pattern stays visible, in seconds.
    static double memorizeSeconds(MissionDifficulty difficulty);
    static Millis memorizeDelay(MissionDifficulty difficulty);

    ColorTilesMission(MissionDifficulty difficulty, SplitMix64 random, TimerService& timers, EffectSounds& sounds,
                      std::function<void(MissionOutcome)> onComplete);
    ColorTilesMission(const ColorTilesMission&) = delete;
    ColorTilesMission& operator=(const ColorTilesMission&) = delete;

    // Emitted after any change the view draws.
    Signal<> changed;

    // The view came into sight: a new pattern for the current round.
    void appear();
    // A tap on tile `tile`, numbered row by row from the top left.
    TapResult tap(int tile);

    TileFill fill(int tile) const;
    std::string_view instruction() const;

    MissionDifficulty difficulty() const { return m_difficulty; }
    int side() const { return gridSide(m_difficulty); }
    int tileCount() const { return side() * side(); }
    Phase phase() const { return m_phase; }
    const std::set<int>& targets() const { return m_targets; }
    const std::set<int>& found() const { return m_found; }
    std::optional<int> wrong() const { return m_wrong; }
    // Rounds completed so far.
    int round() const { return m_round; }
    // Whether a delayed step (the end of a showing or of a pause) is pending.
    bool isWaiting() const { return m_pending.armed(); }

private:
    std::set<int> pickTargets();
    void startRound();
    void showPattern();
    void showAgainAfterPause();

    const MissionDifficulty m_difficulty;
    SplitMix64 m_random;
    TimerService& m_timers;
    EffectSounds& m_sounds;
    std::function<void(MissionOutcome)> m_onComplete;

    Phase m_phase = Phase::memorize;
    std::set<int> m_targets;
    std::set<int> m_found;
    std::optional<int> m_wrong;
    int m_round = 0;
    Timer m_pending;
};

} // namespace quellora
