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

// Replaces `name` in root's `folderFd` in one step with a file holding
// `content`, so a reader never sees half of it. The file is always a new one,
// made without following a link: not for a folder of a user's, who could move
// each new file of root's away and keep it.
bool writeFileAtomically(int folderFd, const std::string& name, std::string_view content, mode_t mode);

// Opens root's own folder `name` inside root's `parentFd`, made with mode 700
// when missing; nobody else may enter it, so what lies in it stays root's.
UniqueFd openPrivateRootFolder(int parentFd, const std::string& name);

// Opens root's regular file `name` in root's private `folderFd` for
// rewriting, made empty with `mode` when missing.
UniqueFd openPrivateFile(int folderFd, const std::string& name, mode_t mode);

// Rewrites the whole of the file `fd` in place. A reader that takes a shared
// flock() on it never sees half of the content; one that does not may.
bool rewriteInPlace(int fd, std::string_view content);

// Makes `name` in `targetFolderFd` a name of `file`, the file `sourceName` of
// root's private `sourceFolderFd`, unless it is one already. Only names inside
// the target folder are ever touched, none is followed, and no file is made:
// whatever is done to the target folder's names, the file stays the one file.
bool linkInto(int sourceFolderFd, const std::string& sourceName, int file, int targetFolderFd, const std::string& name);

// Whether `name` exists in `folderFd`, without following a link.
bool entryExists(int folderFd, const std::string& name);

// Deletes the entry `name` of `folderFd` (never a folder), ignoring errors.
void removeEntry(int folderFd, const std::string& name);

} // namespace quellora::lidguard
