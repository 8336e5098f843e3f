/*
 * Passes each home screen action to its owner: stored data to AppState, skipping and previews to
 * the engine, with a sound for switching and deleting.
 */
#include "core/home/HomeActions.h"

#include "core/home/HomeEngine.h"
#include "core/ports/EffectSounds.h"
#include "core/store/AppState.h"

namespace quellora::home {

HomeActions::HomeActions(AppState& state, HomeEngine& engine, EffectSounds& sounds)
    : m_state(state), m_engine(engine), m_sounds(sounds)
{
}

void HomeActions::setEnabled(const Alarm& alarm, bool enabled)
{
    m_sounds.play(enabled ? AppSound::on : AppSound::off, 1.0F);
    m_state.setEnabled(enabled, alarm.id);
}

void HomeActions::duplicate(const Alarm& alarm)
{
    // The original stays untouched. The new id comes before storing, so the copy does not share
    // its identity with the source.
    Alarm copy = alarm;
    copy.id = Uuid::generate();
    copy.lastTriggered.reset();
    copy.skipNextDate.reset();
    m_state.addAlarm(std::move(copy));
}

void HomeActions::remove(const Alarm& alarm)
{
    m_sounds.play(AppSound::off, 1.0F);
    m_state.deleteAlarm(alarm);
}

void HomeActions::skipNext(const Alarm& alarm)
{
    m_engine.skipNext(alarm.id);
}

void HomeActions::clearSkip(const Alarm& alarm)
{
    m_state.clearSkip(alarm.id);
}

void HomeActions::preview(const Alarm& alarm)
{
    m_engine.preview(alarm);
}

void HomeActions::applyFix(ReadinessFix fix)
{
    // The qualified name selects the free function; the plain one would find this method.
    m_state.changeSettings([fix](Settings& settings) { home::applyFix(fix, settings); });
}

} // namespace quellora::home
