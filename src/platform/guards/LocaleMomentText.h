#pragma once

#include "core/ports/Clock.h"

#include <QLocale>
#include <QTimeZone>

#include <string>

namespace quellora::platform {

// A moment as the locale writes an abbreviated date and a short time
// ("Jun 15, 2026, 7:00 PM" in American English), in `zone`.
std::string abbreviatedDateShortTime(TimePoint moment, const QLocale& locale, const QTimeZone& zone);

// The same in the user's locale and time zone.
std::string abbreviatedDateShortTime(TimePoint moment);

} // namespace quellora::platform
