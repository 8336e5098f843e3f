#pragma once

#include "app/selftest/SelfTestGroups.h"

#include <string>

namespace quellora {
class AudioFileDecoder;
}

namespace quellora::app::selftest {

// What the rule checks read beyond fixed values: the sound import's fixture
// is one of the program's own effect sounds, read from the folder they are
// installed in, and decoded as any picked sound is.
struct RuleCheckResources {
    std::string effectSoundsFolder;
    AudioFileDecoder& decoder;
};

// The checks of ruleChecks(check) with the resources given, so that a test can
// take the fixture away or break it.
void ruleChecks(const Check& check, const RuleCheckResources& resources);

} // namespace quellora::app::selftest
