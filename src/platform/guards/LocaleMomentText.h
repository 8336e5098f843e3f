#pragma once

#include "core/ports/Clock.h"

#include <QLocale>
#include <QTimeZone>

#include <string>

namespace quellora::platform {

// A moment as the locale writes an abbreviated date, then its time on the
// clock the user chose, as every time of the program reads ("Jun 15, 2026,
// 7:00 PM" in American English on the 12-hour clock), in `zone`.
std::string abbreviatedDateShortTime(TimePoint moment, bool use24Hour, const QLocale& locale, const QTimeZone& zone);

// The same in the user's locale and time zone.
std::string abbreviatedDateShortTime(TimePoint moment, bool use24Hour);

} // namespace quellora::platform
