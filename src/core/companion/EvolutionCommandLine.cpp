/*
 * Reads the evolution stages and render options from command-line arguments. Each flag's value is
 * the argument right after it; number flags pass through a check that separates text that is no
 * number, which counts as not given, from a number out of range, which is an error. renderRequest
 * builds on stages(), and the first error found is returned in place of a result.
 */
#include "core/companion/EvolutionCommandLine.h"

#include "core/missions/MissionPreviewOptions.h"

#include <algorithm>

namespace quellora::EvolutionCommandLine {

namespace {

constexpr int defaultFromStage = 4;
constexpr std::string_view defaultFolder = "evolution-render";

// An optional sign and digits only: such a text is meant as a number even
// when it is too large for 64 bits, so it is refused rather than ignored.
bool looksLikeWholeNumber(std::string_view text)
{
    // A lone sign becomes empty here and so does not count as a number.
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// The stage a flag names: nothing when the flag gives no number, an error
// when the number is no stage.
Result<std::optional<int>> stageValue(const std::vector<std::string>& arguments, std::string_view flag)
{
    const auto text = valueAfter(arguments, flag);
    if (!text || !looksLikeWholeNumber(*text))
        return std::optional<int>();
    const auto number = parseStrictInteger(*text);
    // A failed parse at this point means digits that do not fit the integer, since other text has
    // already returned. The range check also makes the cast to int lossless.
    if (!number || *number < 0 || *number > lastStage)
        return Error{quoted(flag) + " " + std::string(*text) + " is not a stage: stages go from 0 to "
                     + std::to_string(lastStage) + "."};
    return std::optional<int>(static_cast<int>(*number));
}

} // namespace

// The first occurrence of the flag decides, and a flag in last place has no value. The next
// argument is taken as it is, even if it is another flag. The view points into the arguments,
// which must outlive it.
std::optional<std::string_view> valueAfter(const std::vector<std::string>& arguments, std::string_view flag)
{
    const auto found = std::find(arguments.begin(), arguments.end(), flag);
    if (found == arguments.end() || std::next(found) == arguments.end())
        return std::nullopt;
    return std::string_view(*std::next(found));
}

Result<EvolutionStages> stages(const std::vector<std::string>& arguments)
{
    auto from = stageValue(arguments, fromFlag);
    if (!from)
        return from.error();
    auto to = stageValue(arguments, toFlag);
    if (!to)
        return to.error();
    EvolutionStages result;
    result.from = from->value_or(defaultFromStage);
    // The outer value is the parse result, the inner one whether a stage was given, so an explicit
    // stage 0 still counts. Without one, the default start of 4 ends at 5, while starting at the
    // last stage is refused because no next stage exists.
    if (*to) {
        result.to = **to;
    } else if (result.from == lastStage) {
        return Error{"stage " + std::to_string(lastStage) + " is the last one: give " + quoted(toFlag)
                     + " to say where its evolution ends."};
    } else {
        result.to = result.from + 1;
    }
    return result;
}

Result<EvolutionRenderRequest> renderRequest(const std::vector<std::string>& arguments)
{
    EvolutionRenderRequest request;
    const auto folder = valueAfter(arguments, renderFlag);
    // The default folder stands in only when no value follows the flag; an explicitly empty
    // argument is refused.
    request.folder = std::string(folder.value_or(defaultFolder));
    if (request.folder.empty())
        return Error{"the output folder is empty."};
    auto chosen = stages(arguments);
    if (!chosen)
        return chosen.error();
    request.stages = *chosen;
    // Text that is no whole number leaves maxBytes at its initial value, while 0, negative and too
    // large numbers are errors.
    if (const auto text = valueAfter(arguments, maxBytesFlag); text && looksLikeWholeNumber(*text)) {
        const auto limit = parseStrictInteger(*text);
        if (!limit || *limit <= 0)
            return Error{quoted(maxBytesFlag) + " " + std::string(*text)
                         + " is no size: give a positive number of bytes."};
        request.maxBytes = *limit;
    }
    return request;
}

} // namespace quellora::EvolutionCommandLine
