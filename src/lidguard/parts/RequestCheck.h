#pragma once

#include "UniqueFd.h"

#include <sys/types.h>

#include <optional>
#include <string>

namespace quellora::lidguard {

// Where the requests of one user lie: <base>/requests/<uid>/request.json.
struct RequestLocation {
    std::string base; // root's folder that holds "requests" and the owner marker
    uid_t uid = 0;

    std::string userFolderName() const { return std::to_string(uid); }
    std::string requestPath() const { return base + "/requests/" + userFolderName() + "/" + fileName; }

    static constexpr const char* fileName = "request.json";
};

// Why a request counts as none; `valid` when it holds.
enum class RequestVerdict {
    valid,
    noFolder,    // the folders are missing or not as installed: root's, then the user's
    missing,     // no entry at the path
    notRegular,  // a link, folder, pipe or device
    wrongOwner,  // the file belongs to another user
    linked,      // it has more than one name
    oversize,    // larger than a record can be
    unreadable,  // reading failed or the file changed under the check
    malformed,   // no strict record
    uidMismatch, // the record names another user than the file's owner
    foreignPid,  // no process of that user with the record's pid
    stale,       // heartbeat more than 8 s old
    ahead,       // heartbeat more than 5 s in the future
};

struct RequestCheck {
    RequestVerdict verdict = RequestVerdict::missing;
    std::string sessionID; // of a valid request
};

// The user's own request folder, under root's folders; invalid when it is
// missing or not as installed.
UniqueFd openUserFolder(const RequestLocation& location);

// Reads the request once, by descriptor: the user owns its folder and may
// swap the file at any moment, so what is checked is what is read. `now` is
// seconds since 1970 UTC.
RequestCheck checkRequest(const RequestLocation& location, double now);

// Deletes the request file, when its folder is still the user's; errors are
// ignored.
void deleteRequest(const RequestLocation& location);

// The real user id of process `pid`, from its /proc entry; nothing when the
// process does not exist.
std::optional<uid_t> processRealUid(pid_t pid);

} // namespace quellora::lidguard
