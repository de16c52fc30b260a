// Whether the system lets this user read a path: told apart from a file that is missing or damaged, so the
// player hears the true reason.
#pragma once

#include <string_view>

namespace os {

// True when the system refuses this user to read the path (a file or a folder), or to pass through a folder
// on the way to it: "permission denied". False when it may be read, or is missing, or fails otherwise. A
// pipe is never waited on.
bool ReadForbidden(std::string_view path);

} // namespace os
