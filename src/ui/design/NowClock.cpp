/*
 * Answers with the given function, or with the system's milliseconds since the epoch when that
 * function is empty.
 */
#include "ui/design/NowClock.h"

#include <QDateTime>

namespace quellora::ui {

TimePoint NowClock::now() const
{
    return m_now ? m_now() : TimePoint(Millis(QDateTime::currentMSecsSinceEpoch()));
}

} // namespace quellora::ui
