/*
 * Turns process arguments into a mission and a difficulty for the preview, and builds the
 * preview's title. Each flag is looked up on its own, so their order is free. Bad input is never
 * reported: a value that cannot be used falls back to its default.
 */
#include "core/missions/MissionPreviewOptions.h"

#include <algorithm>
#include <charconv>

namespace quellora {

namespace {

constexpr std::string_view missionFlag = "--preview-mission";
constexpr std::string_view difficultyFlag = "--difficulty";
constexpr int defaultDifficulty = 2;

std::optional<std::string_view> flagValue(const std::vector<std::string>& arguments, std::string_view flag)
{
    // The next argument is taken whatever it looks like: in "--preview-mission --difficulty 3" the
    // mission name is "--difficulty", which falls back to math, while the difficulty is still read
    // as 3. The result points into the arguments, which must outlive it.
    const auto found = std::find(arguments.begin(), arguments.end(), flag);
    if (found == arguments.end() || std::next(found) == arguments.end())
        return std::nullopt;
    return std::string_view(*std::next(found));
}

std::string_view displayName(MissionType mission)
{
    switch (mission) {
    case MissionType::tap:
        return "Tap to Stop";
    case MissionType::math:
        return "Math";
    case MissionType::typing:
        return "Typing";
    case MissionType::missingSymbol:
        return "Missing Symbol";
    case MissionType::colorTiles:
        return "Color Tiles";
    case MissionType::aim:
        return "Aim Trainer";
    // The preview shows math in its place; named for completeness.
    case MissionType::clicks:
        return "Clicks";
    }
    return "Math";
}

} // namespace

std::optional<std::int64_t> parseStrictInteger(std::string_view text)
{
    std::string_view digits = text;
    bool negative = false;
    // The sign is taken off by hand because from_chars accepts a minus but no plus. One sign at
    // most is removed, so "+-7" fails the digit check below, and so does a lone "-".
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Read with its sign, so the most negative value still fits.
    const std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size())
        return std::nullopt;
    return value;
}

MissionPreviewOptions MissionPreviewOptions::fromArguments(const std::vector<std::string>& arguments)
{
    MissionPreviewOptions options;
    if (const auto name = flagValue(arguments, missionFlag)) {
        const auto mission = missionTypeFromRaw(*name);
        if (mission && *mission != MissionType::clicks)
            options.mission = *mission;
    }
    // Held in 64 bits up to the conversion that clamps, so a huge number becomes 5 instead of
    // wrapping. "0" gives 1, while "abc" gives the default 2.
    std::int64_t difficulty = defaultDifficulty;
    if (const auto text = flagValue(arguments, difficultyFlag))
        difficulty = parseStrictInteger(*text).value_or(defaultDifficulty);
    options.difficulty = difficulty;
    return options;
}

std::string missionPreviewTitle(MissionType mission)
{
    return std::string(displayName(mission)) + " \u00B7 preview";
}

} // namespace quellora
