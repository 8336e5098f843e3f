#pragma once

#include "core/selftest/SelfTestReport.h"

#include <chrono>
#include <string>

namespace quellora::app::selftest {

struct UpdateCheckSetup {
    // The maker's version feed, as this build was configured.
    std::string ourFeed;
    // How long one check of the fake site may take before it counts as failed.
    std::chrono::milliseconds stepLimit{10000};
    // false: the fake site takes every request and never answers.
    bool siteAnswers = true;
};

UpdateCheckSetup standardUpdateCheckSetup();

// The update checker against fake sites in memory; nothing reaches the
// network, the install folder or another process.
void updateChecks(const quellora::selftest::Check& check, const UpdateCheckSetup& setup);

} // namespace quellora::app::selftest
