/*
 * Runs a ring's screen, sound and video without going through the ring flow. Starting builds a
 * session marked as a preview, puts it on screen and only then brings up video, sound and the
 * watch; ending takes them down in the opposite order and closes the flow last. No state is kept
 * here: the context's session alone tells whether something is running.
 */
#include "core/engine/RingPreview.h"

#include "core/engine/EngineContext.h"
#include "core/engine/RingAttention.h"
#include "core/engine/RingAudio.h"
#include "core/ports/EffectSounds.h"
#include "core/ports/RingingWindowController.h"

namespace quellora {

RingPreview::RingPreview(EngineContext& context, RingAudio& audio, RingAttention& attention)
    : m_context(context), m_audio(audio), m_attention(attention)
{
}

void RingPreview::start(const Alarm& alarm)
{
    if (m_context.session())
        return;
    auto& sounds = m_context.services.sounds;
    auto session = m_context.makeSession(alarm, alarm.missionDifficulty, RingingSession::Phase::ringing,
                                         alarm.missionList(), true, RingTrigger::scheduled);
    sounds.resetAnswerChimes();
    m_context.setSession(session);
    m_context.showRingWindows(session, RingScreenLook::Mode::windowed);
    const bool video = m_attention.beginVideo(alarm, session);
    const Loudness loudness = alarm.extraLoud ? Loudness::extraLoud : Loudness::normal;
    // At volume 0.6, a playing video with normal loudness starts the sound at 0, while extra loud,
    // or no video, starts it at 0.6.
    const float level = video && loudness == Loudness::normal ? 0.0f : static_cast<float>(alarm.volume);
    m_audio.start(alarm.sound, loudness, level, VolumeGuard::off);
    m_attention.startWatch(alarm, loudness);
}

void RingPreview::solved()
{
    // Ending first stops the ring's sound before the closing sound is played.
    end();
    m_context.services.sounds.play(AppSound::sunrise, 1.0f);
}

void RingPreview::end()
{
    m_attention.stopWatch();
    m_audio.stop();
    m_context.services.ringingWindows.dismiss();
    m_context.endFlow();
}

} // namespace quellora
