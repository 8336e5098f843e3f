/*
 * Takes the day from the calendar handed in, so the weekday and date follow that calendar and not
 * the system's time zone.
 */
#include "ui/design/LongDate.h"

#include <QDate>

namespace quellora::ui {

QString longDateText(TimePoint moment, const Calendar& calendar, const QLocale& locale)
{
    const DateComponents local = calendar.components(moment);
    return locale.toString(QDate(local.year, local.month, local.day), QStringLiteral("dddd, MMMM d"));
}

} // namespace quellora::ui
