#pragma once

#include "core/missions/MissionDifficulty.h"

#include "core/engine/RingingSession.h"
#include "core/ports/Clock.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

class EffectSounds;

// The chance behind the problems. The mission view hands in one seeded from its
// own seed; tests script it. A problem draws its numbers in the order they are
// written (a, b, c, d) and then, where it has two forms, tosses one coin.
class MathDraw {
public:
    virtual ~MathDraw() = default;
    // A whole number from low to high, both included, every value equally likely.
    virtual int number(int low, int high) = 0;
    virtual bool coin() = 0;
};

struct MathProblem {
    std::string prompt;
    int answer = 0;

    // `count` problems, each drawn on its own; none for a count of 0 or below.
    static std::vector<MathProblem> make(int count, MissionDifficulty difficulty, MathDraw& draw);
    // One problem of the difficulty's level.
    static MathProblem single(MissionDifficulty difficulty, MathDraw& draw);

    bool operator==(const MathProblem&) const = default;
};

// What the digits typed so far say about an answer.
enum class MathVerdict {
    waiting, // nothing typed yet, or a wrong value still shorter than the answer
    wrong,   // a wrong value as long as the answer, or longer
    solved,  // the answer
};

MathVerdict judgeMathEntry(std::string_view entry, int answer);

// Keys of the keyboard that erase rather than type.
enum class MathKey { other, backspace, forwardDelete };

// A series of problems answered digit by digit, without an enter key: a right
// answer moves on at once, a wrong one sounds, shakes the prompt and clears
// the entry. The last right answer reports the mission solved, and reports
// again each time it is entered again; the receiver counts one per step.
class MathMission {
public:
    using Report = std::function<void(MissionOutcome)>;

    static constexpr std::string_view title = "Solve to Wake";
    static constexpr std::string_view instruction = "Get them all right to stop the alarm.";
    // The entry line while nothing is typed.
    static constexpr std::string_view emptyEntry = "?";
    static constexpr std::size_t maxEntryLength = 6;
    // The keypad's digit rows, top to bottom, above its C, 0 and erase row.
    static constexpr int keypadRows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    // The card takes the keyboard focus this long after it first appears.
    static constexpr Millis focusDelay{300};

    // One problem more than the difficulty, from 2 to 6.
    static int problemCount(MissionDifficulty difficulty);
    static std::vector<MathProblem> problemsFor(MissionDifficulty difficulty, MathDraw& draw);

    MathMission(std::vector<MathProblem> problems, EffectSounds& sounds, Report onComplete);

    // A digit from the keypad or the keyboard; ignored once the entry is full.
    void typeDigit(int digit);
    void deleteLast();
    void clear();
    // A key press while the card has the focus: `text` is what the press
    // produces. False when the press is not the mission's and goes on to the
    // rest of the window.
    bool keyPressed(std::string_view text, MathKey key);

    const std::vector<MathProblem>& problems() const { return m_problems; }
    // The problem being answered; stays on the last one once it is solved.
    std::size_t index() const { return m_index; }
    const MathProblem* current() const;
    const std::string& entry() const { return m_entry; }
    std::string_view entryLine() const { return m_entry.empty() ? emptyEntry : std::string_view(m_entry); }
    // Flips on every wrong answer; the prompt shakes on each flip.
    bool shake() const { return m_shake; }

private:
    void judge();

    std::vector<MathProblem> m_problems;
    EffectSounds& m_sounds;
    Report m_onComplete;
    std::size_t m_index = 0;
    std::string m_entry;
    bool m_shake = false;
};

} // namespace quellora
