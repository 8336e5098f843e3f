#pragma once

#include <memory>
#include <string>

namespace quellora {

struct Alarm;

// The screens of the main window. Only the editor carries a payload: a copy of
// the alarm being edited.
class AppRoute {
public:
    enum class Kind { editor, dashboard, companion, settings, stats, weather };

    static AppRoute editor(const Alarm& alarm);
    static AppRoute dashboard() { return AppRoute(Kind::dashboard); }
    static AppRoute companion() { return AppRoute(Kind::companion); }
    static AppRoute settings() { return AppRoute(Kind::settings); }
    static AppRoute stats() { return AppRoute(Kind::stats); }
    static AppRoute weather() { return AppRoute(Kind::weather); }

    Kind kind() const { return m_kind; }
    // The edited alarm; null unless kind() is editor.
    const Alarm* alarm() const { return m_alarm.get(); }

    // The route's identity for the view layer: the same key shows the same
    // screen; another key builds a new one. The editor's is "editor-" and the
    // alarm's identifier in upper case.
    std::string key() const;

    // Same case and, for the editor, equal alarms field by field: two versions
    // of one alarm are different routes with the same key.
    bool operator==(const AppRoute& other) const;

private:
    explicit AppRoute(Kind kind, std::shared_ptr<const Alarm> alarm = {}) : m_kind(kind), m_alarm(std::move(alarm)) {}

    Kind m_kind;
    std::shared_ptr<const Alarm> m_alarm; // shared, never changed: copying a route stays cheap
};

} // namespace quellora
