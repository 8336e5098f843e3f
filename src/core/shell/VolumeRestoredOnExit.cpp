/*
 * Wraps the system volume and keeps the state saved at a ring's first raise until restore() or
 * restoreForExit() hands it back. After restoreForExit(), raises and holds stop here, while
 * restore() still passes through.
 */
#include "core/shell/VolumeRestoredOnExit.h"

namespace quellora {

std::vector<SavedVolume> VolumeRestoredOnExit::enforceAudibleEverywhere(float floor, bool unmute)
{
    if (m_exiting)
        return {};
    auto saved = m_volume.enforceAudibleEverywhere(floor, unmute);
    // A second raise within one ring sees the raised levels: keep the first.
    if (!m_outstanding)
        m_outstanding = saved;
    return saved;
}

void VolumeRestoredOnExit::holdAudible(std::optional<float> floor, bool unmute)
{
    if (m_exiting)
        return;
    m_volume.holdAudible(floor, unmute);
}

void VolumeRestoredOnExit::restore(const std::vector<SavedVolume>& saved)
{
    m_outstanding.reset();
    m_volume.restore(saved);
}

void VolumeRestoredOnExit::restoreForExit()
{
    // Set even with nothing to restore, so that a later raise is blocked too.
    m_exiting = true;
    if (!m_outstanding)
        return;
    auto saved = std::move(*m_outstanding);
    m_outstanding.reset();
    m_volume.restore(saved);
}

} // namespace quellora
