#pragma once

#include "core/stats/CalendarNames.h"

#include <QLocale>

namespace quellora::ui {

// The month and weekday names of `locale` in the forms that stand alone (a
// title, a column head), not the forms inside a date.
stats::CalendarNames calendarNames(const QLocale& locale = QLocale());

} // namespace quellora::ui
