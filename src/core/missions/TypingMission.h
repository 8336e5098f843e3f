#pragma once

#include "core/missions/MissionDifficulty.h"

#include "core/engine/RingingSession.h"
#include "core/ports/Clock.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

// The chance behind the phrase. The mission view hands in one seeded from its
// own seed; tests script it.
class TypingDraw {
public:
    virtual ~TypingDraw() = default;
    // A position below `count` (which is at least 1), every one equally likely.
    virtual std::size_t index(std::size_t count) = 0;
};

// How one character of the phrase is shown.
enum class TypingMark {
    typedRight, // typed, and equal to the phrase's once both are lowercased
    typedWrong, // typed, and different
    next,       // the next character to type
    ahead,      // not reached yet
};

struct TypingRun {
    std::string character;
    TypingMark mark;

    bool operator==(const TypingRun&) const = default;
};

// One phrase to type exactly, letter case aside. Lengths and positions count
// characters as the user sees them, not bytes. Any edit that leaves the text
// equal to the phrase reports the mission solved; the receiver counts one
// report per step.
class TypingMission {
public:
    using Report = std::function<void(MissionOutcome)>;

    static constexpr std::string_view instruction = "Type it exactly.";
    // The hidden field takes the keyboard focus this long after it first appears.
    static constexpr Millis focusDelay{300};

    // Difficulties 1 to 4 have their own lists; every other value gets the fifth.
    static std::span<const std::string_view> phrases(MissionDifficulty difficulty);
    static std::string_view title(MissionDifficulty difficulty);
    static std::string_view pickPhrase(MissionDifficulty difficulty, TypingDraw& draw);

    TypingMission(std::string phrase, Report onComplete);

    // The field's text after the user changed it. Text longer than the phrase
    // is cut back to the phrase's length; the field must show typed() after.
    void edit(std::string text);

    const std::string& phrase() const { return m_phrase; }
    const std::string& typed() const { return m_typed; }
    // One run per character of the phrase; typing beyond it shows nothing.
    std::vector<TypingRun> runs() const;
    // "3 / 14": the characters typed (at most the phrase's) of the phrase's.
    std::string counter() const;

private:
    std::string m_phrase;
    std::vector<std::string> m_phraseCharacters;
    Report m_onComplete;
    std::string m_typed;
};

} // namespace quellora
