/*
 * Remembers a single mission view and hands it back only while the same session object still lives
 * and the identity matches; a view destroyed meanwhile reads as null.
 */
#include "ui/ringing/MissionKeeper.h"

namespace quellora::ui {

QWidget* MissionKeeper::find(const RingingSession& session, const std::string& identity) const
{
    const auto shown = m_session.lock();
    if (shown.get() != &session || m_identity != identity)
        return nullptr;
    return m_view;
}

void MissionKeeper::remember(const std::shared_ptr<const RingingSession>& session, const std::string& identity,
                             QWidget* missionView)
{
    m_session = session;
    m_identity = identity;
    m_view = missionView;
}

} // namespace quellora::ui
