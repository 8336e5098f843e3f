#pragma once

#include <string>

namespace quellora::platform {

// The running distribution's name and version as the user knows it, e.g.
// "Debian GNU/Linux 12", from os-release; "Linux" when there is none.
std::string distributionText();

} // namespace quellora::platform
