/*
 * Runs the question that follows a finished ring as a cycle over two one-shot timers. The first
 * leads from schedule() through present() to ask(), which puts a session on screen and arms the
 * second. From there the cycle leaves by confirm(), by ringAgain() when the second timer runs out,
 * or by setAside(), whose record resume() feeds back into ask(). The ring's request travels along
 * the whole way, since ringing again needs its alarm and occurrence.
 */
#include "core/engine/AwakeCheck.h"

#include "core/engine/EngineContext.h"
#include "core/engine/RingAudio.h"
#include "core/model/Settings.h"
#include "core/ports/EffectSounds.h"
#include "core/ports/PowerManager.h"
#include "core/ports/RingingWindowController.h"

namespace quellora {

AlarmSound AwakeCheck::chime()
{
    AlarmSound sound;
    sound.kind = AlarmSound::Kind::synth;
    sound.tone = SynthTone::chimes;
    return sound;
}

AwakeCheck::AwakeCheck(EngineContext& context, RingAudio& audio) : m_context(context), m_audio(audio) {}

void AwakeCheck::schedule(const RingRequest& ring)
{
    m_pending = true;
    auto& power = m_context.services.power;
    power.preventSleepUntilAlarm();
    // The wake is set for the moment the ask timer below runs out, and only if the setting asks
    // for it.
    if (m_context.settings().wakeMacFromSleep)
        power.scheduleWake(m_context.services.clock.now() + interval);
    m_askTimer = m_context.services.timers.once(interval, m_context.guarded([this, ring] { present(ring); }));
}

void AwakeCheck::present(const RingRequest& ring)
{
    // Cleared before the branch: from here the check is either asked or held back, and no longer
    // counts as due.
    m_pending = false;
    if (m_context.session()) {
        m_context.holdBack(HeldBackWork{.kind = HeldBackWork::Kind::awakeCheck, .request = ring});
        return;
    }
    ask(ring, interval);
}

void AwakeCheck::ask(const RingRequest& ring, Millis answerWindow)
{
    m_audio.prepareRing();
    const Alarm& alarm = ring.alarm;
    // The session is made as a scheduled one whatever started the ring; the real trigger stays in
    // the request, where ringAgain() picks it up.
    auto session = m_context.makeSession(alarm, alarm.missionDifficulty, RingingSession::Phase::awakeCheck,
                                         alarm.missionList(), false, RingTrigger::scheduled);
    session->setAwakeAnswerWindow(answerWindow);
    m_context.setSession(session);
    m_context.showRingWindows(session, RingScreenLook::Mode::immersive);
    m_audio.start(chime(), Loudness::normal, chimeVolume, VolumeGuard::on);
    m_asked = ring;
    m_answerTimer = m_context.services.timers.once(
        answerWindow, m_context.guardedFor(session, [this, ring](RingingSession&) { ringAgain(ring); }));
}

void AwakeCheck::setAside()
{
    // The answer timer counts real time: a clock set back or forward
    // meanwhile neither lengthens nor shortens what is left.
    if (m_asked)
        m_setAside = SetAside{.ring = *m_asked, .left = m_answerTimer.remaining()};
    m_asked.reset();
    // The timer may go only now: its remaining time had to be read first.
    m_answerTimer.reset();
    // The ring that takes over raises the outputs and takes the holds afresh.
    m_audio.stop();
    m_context.services.ringingWindows.dismiss();
    m_context.clearSession();
}

bool AwakeCheck::resume()
{
    if (!m_setAside || m_context.session())
        return false;
    // Copied out before the record is cleared, as ask() still needs both parts. A check
    // interrupted two minutes after asking has three left and gets those three, not a fresh five.
    const SetAside aside = *m_setAside;
    m_setAside.reset();
    ask(aside.ring, aside.left);
    return true;
}

void AwakeCheck::confirm()
{
    m_asked.reset();
    m_answerTimer.reset();
    m_audio.endRing();
    m_context.services.sounds.play(AppSound::up, 1.0f);
    m_context.services.ringingWindows.dismiss();
    // The pass runs on the spot, so an alarm due by now is reported before endFlow() closes this
    // flow.
    m_context.scheduler.rescan();
    m_context.endFlow();
    m_context.standDown();
    m_context.tickIdleGuardUnlessTicking();
}

void AwakeCheck::ringAgain(const RingRequest& ring)
{
    m_asked.reset();
    m_answerTimer.reset();
    m_audio.stop();
    m_context.services.ringingWindows.dismiss();
    // The ring again stands for the checked occurrence: snoozed, it is kept
    // across a restart like the ring it repeats.
    m_context.endFlow(HeldBackWork{.kind = HeldBackWork::Kind::ring,
                                   .request = RingRequest{.alarm = ring.alarm,
                                                          .trigger = ring.trigger,
                                                          .idleMinutes = ring.idleMinutes,
                                                          .isRecheck = true,
                                                          .occurrence = ring.occurrence,
                                                          .dueIn = ring.dueIn}});
}

} // namespace quellora
