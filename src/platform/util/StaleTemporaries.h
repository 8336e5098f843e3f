#pragma once

#include <chrono>
#include <string_view>

namespace quellora::platform {

// Whether `name` is `pattern` (ending in "XXXXXX") with its six characters
// filled in as mkostemp fills them: letters and digits.
bool isTemporaryFrom(std::string_view pattern, std::string_view name);

// Removes from the open folder `folder` the temporaries made from `pattern`
// that were last written at least `age` ago: left by writers that died before
// their rename. Regular files only, never followed, so nothing else that
// happens to match is touched. The folder's descriptor stays open.
void removeStaleTemporaries(int folder, std::string_view pattern, std::chrono::seconds age);

} // namespace quellora::platform
