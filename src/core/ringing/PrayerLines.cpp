/*
 * Chooses three texts for a day and a start time, and computes which text shows at a given moment
 * and how opaque it is. lines feeds dayIndex and seed into pick and copies the texts at the
 * returned positions out of all(). The shuffle's generator is seeded from the start time, so the
 * same day, start and calendar give the same lines again. line knows nothing of that choice and
 * divides the time evenly among the texts it receives.
 */
#include "core/ringing/PrayerLines.h"

#include "core/missions/SplitMix64.h"
#include "core/time/Calendar.h"

#include <date/date.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quellora::PrayerLines {

namespace {

// Holds the full product of two 64-bit values; __extension__ keeps pedantic builds from warning
// about the non-standard type.
__extension__ using Wide = unsigned __int128;

// A value below `bound` without the bias of a plain remainder (Lemire's
// nearly divisionless method): the low half of the product decides whether
// the draw fell in the short last stretch and has to be drawn again.
std::uint64_t below(SplitMix64& generator, std::uint64_t bound)
{
    Wide product = static_cast<Wide>(generator.next()) * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
        // This is 2^64 modulo bound, done in 64 bits because 0 − bound wraps around; for a bound
        // of 10 it is 6. It is smaller than bound, so the test above skips the division for most
        // draws when bound is small.
        const std::uint64_t threshold = (std::uint64_t{0} - bound) % bound;
        while (low < threshold) {
            product = static_cast<Wide>(generator.next()) * bound;
            low = static_cast<std::uint64_t>(product);
        }
    }
    // The high half is the draw scaled down to 0 ... bound − 1.
    return static_cast<std::uint64_t>(product >> 64);
}

// 2001-01-01 00:00:00 UTC, the moment the seed counts from.
constexpr TimePoint seedOrigin{Millis(978307200000)};

constexpr double fade = 3.0;
constexpr double longestShow = 42.0;
constexpr double shownShare = 0.8;

} // namespace

std::array<std::size_t, 3> pick(std::size_t dayIndex, std::uint64_t seed)
{
    const std::size_t first = dayIndex % count;
    // Holds every position except the day's, so the two shuffled lines can repeat neither it nor
    // each other.
    std::array<std::size_t, count - 1> rest{};
    std::size_t next = 0;
    for (std::size_t index = 0; index < count; ++index)
        if (index != first)
            rest[next++] = index;

    // This generator starts one increment further than the missions' so
    // that one seed gives the two different sequences.
    SplitMix64 generator{seed + SplitMix64::increment};
    // Each step swaps a random remaining entry into position. Later swaps touch only higher
    // positions, so rest[0] and rest[1] are settled after two steps.
    for (std::size_t position = 0; rest.size() - position >= 2; ++position) {
        const auto offset = static_cast<std::size_t>(below(generator, rest.size() - position));
        if (offset != 0)
            std::swap(rest[position], rest[position + offset]);
    }
    return {first, rest[0], rest[1]};
}

std::size_t dayIndex(TimePoint day, const Calendar& calendar)
{
    const DateComponents local = calendar.components(day);
    if (local.year < 1)
        return 0;
    const date::year_month_day ymd{date::year{local.year}, date::month{static_cast<unsigned>(local.month)},
                                   date::day{static_cast<unsigned>(local.day)}};
    if (!ymd.ok())
        return 0;
    const date::sys_days eraStart{date::year{1} / date::January / 1};
    // 1 January of year 1 is day 1, so the ordinal is positive here and the remainder cannot be
    // negative. Day 120 wraps to 0.
    const auto ordinal = (date::sys_days{ymd} - eraStart).count() + 1;
    return static_cast<std::size_t>(ordinal % static_cast<long long>(count));
}

std::uint64_t seed(TimePoint start)
{
    // Returning early keeps a negative difference from turning into a huge unsigned seed.
    if (start <= seedOrigin)
        return 0;
    return static_cast<std::uint64_t>((start - seedOrigin).count() / 1000);
}

std::vector<std::string> lines(TimePoint day, TimePoint start, const Calendar& calendar)
{
    std::vector<std::string> chosen;
    for (const std::size_t index : pick(dayIndex(day, calendar), seed(start)))
        chosen.emplace_back(all()[index]);
    return chosen;
}

Shown line(double at, double total, const std::vector<std::string>& lines)
{
    const auto n = lines.size();
    if (n == 0 || !(total > 0))
        return {};
    const double slot = total / static_cast<double>(n);
    // The cap just below the total keeps the final moment inside the last slot; the min on the
    // next line covers rounding in the division.
    const double t = std::isnan(at) ? 0.0 : std::clamp(at, 0.0, std::max(total - 0.001, 0.0));
    const auto k = std::min(static_cast<std::size_t>(t / slot), n - 1);
    const double sinceSlot = t - static_cast<double>(k) * slot;
    // With 90 seconds and three lines a slot is 30 and the window 24. At 31.5 the second line is
    // 1.5 seconds into its slot and has opacity 0.5. The cap of 42 takes over for slots above 52.5
    // seconds.
    const double window = std::min(shownShare * slot, longestShow);
    double opacity = 0;
    // The lowest of full, rise and fall wins, so a window under 6 seconds never reaches full
    // opacity. After the window the text is still returned, with opacity 0.
    if (sinceSlot < window)
        opacity = std::max(0.0, std::min({1.0, sinceSlot / fade, (window - sinceSlot) / fade}));
    return {lines[k], opacity};
}

} // namespace quellora::PrayerLines
