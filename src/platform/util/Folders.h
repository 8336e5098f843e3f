#pragma once

#include "core/util/Result.h"

#include <string>

namespace quellora::platform {

// mkdir -p: every missing folder on the way to `path` is made, with access for
// the user alone. A folder that is there already is left as it is.
Status makeFolders(const std::string& path);

} // namespace quellora::platform
