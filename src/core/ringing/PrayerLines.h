#pragma once

#include "core/ports/Clock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quellora {

class Calendar;

// The short morning prayers that fade in and out inside the prayer ring, and
// the rules that choose three of them and say which one shows when.
namespace PrayerLines {

inline constexpr std::size_t count = 120;

// Fixed list: the day's line and the shuffle pick by position.
const std::array<std::string_view, count>& all();

// The positions in all() of one prayer's three lines: the line of the day
// (consecutive days take consecutive lines, wrapping after the last), then
// two others from a shuffle seeded with `seed`. Always three different ones.
std::array<std::size_t, 3> pick(std::size_t dayIndex, std::uint64_t seed);

// The line of the calendar day of `day`: its day number within the era,
// modulo the collection's size.
std::size_t dayIndex(TimePoint day, const Calendar& calendar);
// Whole seconds from 2001-01-01 00:00:00 UTC to `start`; 0 before it.
std::uint64_t seed(TimePoint start);

// The three lines of a prayer started at `start`, for the calendar day `day`.
std::vector<std::string> lines(TimePoint day, TimePoint start, const Calendar& calendar);

struct Shown {
    std::string text;
    double opacity = 0;
    bool operator==(const Shown&) const = default;
};

// Which line shows `at` seconds into a prayer of `total` seconds, and how
// strongly: each line owns an equal slot, shows for 80 % of it (42 s at most)
// and fades in and out over 3 s.
Shown line(double at, double total, const std::vector<std::string>& lines);

} // namespace PrayerLines

} // namespace quellora
