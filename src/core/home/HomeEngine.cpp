#include "core/home/HomeEngine.h"

#include "core/engine/AlarmController.h"

namespace quellora::home {

std::optional<std::pair<Alarm, TimePoint>> EngineForHome::nextFireDate(TimePoint from) const
{
    return m_controller.scheduler().nextFireDate(from);
}

std::optional<TimePoint> EngineForHome::awakeHoldStart() const
{
    return m_controller.awakeHoldStart();
}

void EngineForHome::skipNext(const Uuid& alarmId)
{
    m_controller.skipNext(alarmId);
}

void EngineForHome::preview(const Alarm& alarm)
{
    m_controller.preview(alarm);
}

} // namespace quellora::home
