/*
 * Forwards each call to the AlarmController, which is held by reference and must outlive this
 * adapter; nothing is cached, so answers are the controller's own at that moment.
 */
#include "core/home/HomeEngine.h"

#include "core/engine/AlarmController.h"

namespace quellora::home {

std::optional<NextRing> EngineForHome::nextRing(TimePoint from) const
{
    return m_controller.nextRing(from);
}

Signal<>& EngineForHome::changed()
{
    return m_controller.changed();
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
