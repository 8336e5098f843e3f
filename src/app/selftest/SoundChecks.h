#pragma once

#include "core/selftest/SelfTestReport.h"

#include <optional>
#include <string>

namespace quellora::app::selftest {

// The folder of effect sounds the program carries, when it runs from its
// installed layout (a "dovrel" data folder beside its bin/ folder or among the
// system's data folders); absent for a bare executable, which carries none.
std::optional<std::string> carriedEffectSoundsFolder();

// The sound checks; the check that every sound is carried runs only with a
// folder. The group's own entry point passes the carried folder.
void soundChecks(const quellora::selftest::Check& check, const std::optional<std::string>& soundsFolder);

} // namespace quellora::app::selftest
