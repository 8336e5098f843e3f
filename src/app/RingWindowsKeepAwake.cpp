/*
 * Keeps two facts, whether a hold is wanted and which windows are up, and works out the whole hold
 * again whenever either is told. The two calls can therefore come in either order.
 */
#include "app/RingWindowsKeepAwake.h"

#include "core/util/Log.h"

#include <utility>

namespace quellora::app {

RingWindowsKeepAwake::RingWindowsKeepAwake(Inhibitor inhibitor, std::function<bool()> sessionInhibitMissing)
    : m_inhibitor(std::move(inhibitor)), m_sessionInhibitMissing(std::move(sessionInhibitMissing))
{
}

void RingWindowsKeepAwake::setWanted(bool wanted)
{
    m_wanted = wanted;
    apply();
}

void RingWindowsKeepAwake::windowsUp(const std::vector<QWindow*>& windows)
{
    m_windows = windows;
    apply();
}

void RingWindowsKeepAwake::apply()
{
    const bool holding = m_wanted && !m_windows.empty();
    // Passed on before the early return below, so a release gets through too: with two windows up,
    // wanted gives a list of two, and not wanted an empty list that lets both go.
    if (m_inhibitor.holdOn)
        m_inhibitor.holdOn(holding ? m_windows : std::vector<QWindow*>{});
    if (!holding || m_toldMissing)
        return;
    const bool offered = m_inhibitor.isOffered && m_inhibitor.isOffered();
    // The session's answer comes a moment after the hold was taken: asked
    // again at every front tick.
    if (!offered && m_sessionInhibitMissing && m_sessionInhibitMissing()) {
        m_toldMissing = true;
        log::notice("neither the desktop nor the compositor offers an idle inhibit: the screen may blank or lock "
                    "while the alarm rings");
    }
}

} // namespace quellora::app
