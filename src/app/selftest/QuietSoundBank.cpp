/*
 * Builds a muted bank on members declared before it, and clears its record and chimes between
 * checks.
 */
#include "app/selftest/QuietSoundBank.h"

namespace quellora::app::selftest {

QuietSoundBank::QuietSoundBank() : m_bank(m_silence, m_timers, [] { return Settings{}; })
{
    m_bank.setMuted(true);
}

void QuietSoundBank::reset()
{
    m_bank.clearAsked();
    m_bank.resetAnswerChimes();
}

} // namespace quellora::app::selftest
