/*
 * Checks the timing and music of the evolution scene, then whether this machine's idle time and
 * volume can be read and set. The first part is pure computation; the second depends on the
 * services passed in.
 */
#include "app/selftest/SystemAndRingGroups.h"

#include "core/companion/EvolutionTimeline.h"
#include "core/ports/IdleTime.h"
#include "core/sound/EvolutionJingleSynth.h"
#include "core/sound/VolumeController.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quellora::app::selftest {

namespace {

constexpr std::size_t jingleSamples = 507150; // 11.5 s at 44.1 kHz
constexpr float loudestJingleSample = 0.86f;

} // namespace

void evolutionAndMachineChecks(const Check& check, const IdleTime& idleTime, OutputVolumeControl& volume)
{
    check("evolution flickers speed up", holds([] {
              const auto& swaps = EvolutionTimeline::swapTimes();
              // A shorter list fails outright, which also rules out passing because there were no
              // gaps to compare.
              if (swaps.size() < 16)
                  return false;
              for (std::size_t i = 2; i < swaps.size(); ++i)
                  if (swaps[i] - swaps[i - 1] > swaps[i - 1] - swaps[i - 2] + 1e-9)
                      return false;
              return true;
          }));
    check("evolution flickers stay before the flash", holds([] {
              const auto& swaps = EvolutionTimeline::swapTimes();
              // Looks at the two ends only, which covers the rest as long as the times ascend.
              return !swaps.empty() && swaps.front() >= 3.0 && swaps.back() < 7.6;
          }));
    check("evolution music matches the picture", holds([] {
              const auto samples = EvolutionJingleSynth::samples();
              if (samples.size() != jingleSamples)
                  return false;
              float loudest = 0.0f;
              for (const float sample : samples) {
                  // Must come before the maximum: std::max would keep the old value on a NaN and
                  // hide it.
                  if (!std::isfinite(sample))
                      return false;
                  loudest = std::max(loudest, std::abs(sample));
              }
              return loudest <= loudestJingleSample;
          }));
    check("keyboard/mouse idle time is readable", holds([&] { return idleTime.seconds().has_value(); }));
    VolumeController controller(volume);
    check("system volume is readable", holds([&] { return controller.currentVolume().has_value(); }));
    // Written back at the level just read, so what the user hears is unchanged.
    if (const auto level = controller.currentVolume())
        check("system volume can be set (to its current level)", holds([&] { return controller.setVolume(*level); }));
}

} // namespace quellora::app::selftest
