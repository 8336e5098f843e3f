#pragma once

#include "UniqueFd.h"

#include <sys/types.h>

#include <string>
#include <string_view>

namespace quellora::lidguard {

// Everything below runs as root on folders that sit next to ones a user owns,
// so paths are walked one component at a time on folder descriptors and a
// symbolic link is never followed.

// Opens the absolute `path` from "/" down. Every folder on the way must be a
// real folder owned by root that nobody else can write to; a sticky folder
// such as /tmp is accepted, since others cannot replace root's entries in it.
// With `create`, missing folders are made by root with mode 755. An invalid
// descriptor when any of this fails.
UniqueFd openRootFolderChain(std::string_view path, bool create);

// Opens the folder `name` inside `parentFd` when it is a real folder owned by
// `owner`.
UniqueFd openOwnedFolder(int parentFd, const std::string& name, uid_t owner);

// Replaces `name` in `folderFd` in one step with a file holding `content`, so
// a reader never sees half of it. The file is always a new one of root's, made
// without following a link, so in a folder of a user's own the worst that user
// can do is spoil the one file they read.
bool writeFileAtomically(int folderFd, const std::string& name, std::string_view content, mode_t mode);

// Whether `name` exists in `folderFd`, without following a link.
bool entryExists(int folderFd, const std::string& name);

// Deletes the entry `name` of `folderFd` (never a folder), ignoring errors.
void removeEntry(int folderFd, const std::string& name);

} // namespace quellora::lidguard
