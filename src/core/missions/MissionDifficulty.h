#pragma once

#include <cstdint>
#include <string_view>

namespace quellora {

// How hard an alarm's missions are: one of five named levels. Any number
// (the state file's, the command line's, a slider's) becomes a difficulty
// only through the clamp to the nearest level, so every mission can rely on
// 1 to 5 and none keeps a range of its own. It reads as its number.
class MissionDifficulty {
public:
    enum class Level { veryEasy = 1, easy, medium, hard, brutal };

    static constexpr int lowest = static_cast<int>(Level::veryEasy);
    static constexpr int highest = static_cast<int>(Level::brutal);

    constexpr MissionDifficulty(Level level) : m_level(level) {}
    constexpr MissionDifficulty(std::int64_t number)
        : m_level(static_cast<Level>(number < lowest    ? lowest
                                     : number > highest ? highest
                                                        : number))
    {
    }

    constexpr Level level() const { return m_level; }
    constexpr int value() const { return static_cast<int>(m_level); }
    constexpr operator int() const { return value(); }
    // This many levels harder, at most Brutal.
    constexpr MissionDifficulty harder(int steps) const { return MissionDifficulty(std::int64_t{value()} + steps); }
    // "Very easy", "Easy", "Medium", "Hard" or "Brutal".
    constexpr std::string_view name() const
    {
        switch (m_level) {
        case Level::veryEasy:
            return "Very easy";
        case Level::easy:
            return "Easy";
        case Level::medium:
            return "Medium";
        case Level::hard:
            return "Hard";
        case Level::brutal:
            break;
        }
        return "Brutal";
    }

private:
    Level m_level;
};

} // namespace quellora
