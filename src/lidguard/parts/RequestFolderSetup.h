#pragma once

#include <sys/types.h>

#include <string>

namespace quellora::lidguard {

// Makes <base>/requests/<uid> the user's own folder (owner uid:gid, mode 700)
// under root's folders, which it creates as needed, "requests" itself with mode
// 711 (passable, not listable); an existing folder is handed over again,
// anything else in its place (a link, a file) is refused.
// On failure `failure` says why.
bool makeUserRequestFolder(const std::string& base, uid_t uid, gid_t gid, std::string& failure);

} // namespace quellora::lidguard
