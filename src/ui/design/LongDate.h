#pragma once

#include "core/ports/Clock.h"
#include "core/time/Calendar.h"

#include <QLocale>
#include <QString>

namespace quellora::ui {

// The date under a clock, "EEEE, MMMM d" with the locale's names for the day
// and month ("Wednesday, December 16", "Mittwoch, Dezember 16"), on the
// calendar's own day.
QString longDateText(TimePoint moment, const Calendar& calendar, const QLocale& locale = QLocale());

} // namespace quellora::ui
