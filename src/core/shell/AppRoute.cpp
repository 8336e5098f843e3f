/*
 * Makes the editor route with its own copy of the alarm, so later edits to the original don't
 * reach it, and gives routes their text key and their comparison.
 */
#include "core/shell/AppRoute.h"

#include "core/model/Alarm.h"

namespace quellora {

AppRoute AppRoute::editor(const Alarm& alarm)
{
    return AppRoute(Kind::editor, std::make_shared<const Alarm>(alarm));
}

std::string AppRoute::key() const
{
    switch (m_kind) {
    case Kind::editor:
        return "editor-" + (m_alarm ? m_alarm->id.toString() : std::string());
    case Kind::dashboard:
        return "dashboard";
    case Kind::companion:
        return "companion";
    case Kind::settings:
        return "settings";
    case Kind::stats:
        return "stats";
    case Kind::weather:
        return "weather";
    }
    return {};
}

bool AppRoute::operator==(const AppRoute& other) const
{
    if (m_kind != other.m_kind)
        return false;
    if (m_kind != Kind::editor)
        return true;
    // With either alarm missing the pointers are compared, not the contents: two nulls are equal,
    // one null is not.
    if (!m_alarm || !other.m_alarm)
        return m_alarm == other.m_alarm;
    return *m_alarm == *other.m_alarm;
}

} // namespace quellora
