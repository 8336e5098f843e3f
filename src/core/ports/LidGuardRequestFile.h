#pragma once

#include "core/util/Result.h"

#include <string_view>

namespace quellora {

// The one request file that the lid-guard helper watches for this user.
class LidGuardRequestFile {
public:
    virtual ~LidGuardRequestFile() = default;

    // Replaces the file with `content` in one step, so the helper never reads
    // half a request; never creates the folder it lives in.
    virtual Status write(std::string_view content) = 0;
    // Deletes the file; a missing file and every other error are ignored.
    virtual void remove() = 0;
};

} // namespace quellora
