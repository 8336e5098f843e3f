#include "platform/guards/LocaleMomentText.h"

#include "core/model/TimeOfDay.h"

#include <QDateTime>
#include <QRegularExpression>

namespace quellora::platform {

namespace {

// Qt offers long and short dates only; the long one without its weekday and
// with the month's short name is the abbreviated one ("MMM d, yyyy").
QString abbreviatedDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[,\\s]*"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

} // namespace

std::string abbreviatedDateShortTime(TimePoint moment, bool use24Hour, const QLocale& locale, const QTimeZone& zone)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(moment.time_since_epoch().count(), zone);
    return locale.toString(local.date(), abbreviatedDateFormat(locale)).toStdString() + ", "
           + formatTimeOfDay(local.time().hour(), local.time().minute(), use24Hour);
}

std::string abbreviatedDateShortTime(TimePoint moment, bool use24Hour)
{
    return abbreviatedDateShortTime(moment, use24Hour, QLocale::system(), QTimeZone::systemTimeZone());
}

} // namespace quellora::platform
