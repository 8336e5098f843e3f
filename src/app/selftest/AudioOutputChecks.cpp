/*
 * Checks which outputs an alarm would play on and that an audio engine can be bound to the
 * built-in speakers, without playing a sound. The outputs and the volume control come from the
 * caller, so the answers depend on the machine.
 */
#include "app/selftest/SystemAndRingGroups.h"

#include "core/sound/AlarmAudioEngine.h"
#include "core/sound/AlarmSoundBuffers.h"
#include "core/sound/VolumeController.h"
#include "platform/time/QtTime.h"

#include <algorithm>
#include <set>

namespace quellora::app::selftest {

namespace {

// The twin is made but never started; should it ever be, it has nothing to
// play and opens no stream.
class NothingToPlay final : public AlarmSoundBuffers {
public:
    std::shared_ptr<const AudioBuffer> makeBuffer(const AlarmSound&) override { return nullptr; }
};

} // namespace

void audioOutputChecks(const Check& check, AudioOutputBackend& outputs, OutputVolumeControl& volume)
{
    VolumeController controller(volume);
    const auto alarmOutputs = [&] { return controller.alarmOutputs(); };
    check("an alarm plays where the computer's sound goes", holds([&] {
              const auto defaultOutput = outputs.defaultOutput();
              // With no default output there is nothing to compare, so the check passes.
              if (!defaultOutput)
                  return true;
              const auto devices = alarmOutputs();
              return !devices.empty() && devices.front() == *defaultOutput;
          }));
    check("an alarm never plays twice on one output", holds([&] {
              const auto devices = alarmOutputs();
              // A set drops repeats: outputs A, B, A give 2 against 3 and fail.
              return std::set<AudioDeviceId>(devices.begin(), devices.end()).size() == devices.size();
          }));
    const auto speakers = outputs.builtInSpeakers();
    // Without built-in speakers the last check is not reported at all.
    if (!speakers)
        return;
    check("the speakers' twin is bound to the computer's speakers", holds([&] {
              // Declared before the twin, so they are destroyed after it.
              platform::QtTimerService timers;
              NothingToPlay buffers;
              const AlarmAudioEngine twin(outputs, buffers, timers, *speakers, false);
              return twin.boundDevice() == *speakers;
          }));
}

} // namespace quellora::app::selftest
