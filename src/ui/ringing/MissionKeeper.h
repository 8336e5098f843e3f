#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace quellora {
class RingingSession;
}

namespace quellora::ui {

// A mission belongs to its ring, not to the window that shows it: a ring
// screen built again for the same step (a display came or went, the system
// woke) takes over the mission view of the screen it replaces, with its
// problem and what was already solved and typed. Only a new step or a new
// round starts a mission over. The keeper owns nothing: a mission view lives
// as long as a screen holds it.
class MissionKeeper {
public:
    // The mission view `session` shows at `identity`, while one exists.
    QWidget* find(const RingingSession& session, const std::string& identity) const;
    void remember(const std::shared_ptr<const RingingSession>& session, const std::string& identity,
                  QWidget* missionView);

private:
    std::weak_ptr<const RingingSession> m_session;
    std::string m_identity;
    QPointer<QWidget> m_view;
};

} // namespace quellora::ui
