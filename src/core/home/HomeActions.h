#pragma once

#include "core/home/Readiness.h"
#include "core/model/Alarm.h"

namespace quellora {
class AppState;
class EffectSounds;
} // namespace quellora

namespace quellora::home {

class HomeEngine;

// The changes the home screen makes to the stored alarms and settings. They
// only write: the engine follows the store's changes by itself.
class HomeActions {
public:
    HomeActions(AppState& state, HomeEngine& engine, EffectSounds& sounds);

    void setEnabled(const Alarm& alarm, bool enabled);
    // Stores a copy with a new id that has never rung and skips nothing.
    void duplicate(const Alarm& alarm);
    // The confirmed delete.
    void remove(const Alarm& alarm);
    void skipNext(const Alarm& alarm);
    void clearSkip(const Alarm& alarm);
    void preview(const Alarm& alarm);
    // Turns the fix's setting on and writes it.
    void applyFix(ReadinessFix fix);

private:
    AppState& m_state;
    HomeEngine& m_engine;
    EffectSounds& m_sounds;
};

} // namespace quellora::home
