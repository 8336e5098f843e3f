/*
 * Turns sets of days into JSON arrays of calendar numbers and back, and into short display text.
 * Writing and reading use two number conversions that undo each other, so a written set reads back
 * equal. The named sets for weekdays and weekends are built once and shared by reference.
 */
#include "core/model/Weekday.h"

#include "core/json/JsonReader.h"

namespace quellora {

const WeekdaySet& workWeekdays()
{
    static const WeekdaySet days = {
        Weekday::monday, Weekday::tuesday, Weekday::wednesday, Weekday::thursday, Weekday::friday};
    return days;
}

const WeekdaySet& weekendDays()
{
    static const WeekdaySet days = {Weekday::saturday, Weekday::sunday};
    return days;
}

int weekdayNumber(Weekday day)
{
    // Monday (case 0) is 2, ..., Saturday (case 5) is 7, Sunday (case 6) is 1.
    return (static_cast<int>(day) + 1) % 7 + 1;
}

std::optional<Weekday> weekdayFromNumber(std::int64_t number)
{
    if (number < 1 || number > 7)
        return std::nullopt;
    // Adding 5 instead of subtracting 2 keeps the sum from going negative: 1 gives 6 (Sunday), 2
    // gives 0 (Monday).
    return static_cast<Weekday>((number + 5) % 7);
}

std::string_view shortLabel(Weekday day)
{
    static constexpr std::array<std::string_view, 7> labels = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return labels[static_cast<std::size_t>(day)];
}

std::string summarizeDays(const WeekdaySet& days, std::string_view whenEmpty)
{
    if (days.empty())
        return std::string(whenEmpty);
    if (days == workWeekdays())
        return "Weekdays";
    if (days == weekendDays())
        return "Weekends";
    // A set holds no duplicates, so its size alone proves that all seven days are in it.
    if (days.size() == allWeekdays.size())
        return "Every day";
    std::string text;
    for (auto day : days) { // a set of Weekday iterates Monday first
        if (!text.empty())
            text.push_back(' ');
        text.append(shortLabel(day));
    }
    return text;
}

nlohmann::json toJson(const WeekdaySet& days)
{
    auto array = nlohmann::json::array();
    for (auto day : days)
        array.push_back(weekdayNumber(day));
    return array;
}

Status decode(const nlohmann::json& value, WeekdaySet& out, std::string_view path)
{
    std::vector<std::int64_t> numbers;
    if (auto status = json::decode(value, numbers, path); !status)
        return status;
    // Filled apart from `out`, so a bad number late in the array leaves the caller's set
    // unchanged. Repeated numbers collapse into one day.
    WeekdaySet days;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto day = weekdayFromNumber(numbers[i]);
        if (!day)
            return json::failure(json::elementPath(path, i), "weekday number outside 1-7");
        days.insert(*day);
    }
    out = std::move(days);
    return Status::success();
}

} // namespace quellora
