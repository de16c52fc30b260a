// A readable listing of what a resource module holds: each resource's type, name, language and size, and
// for bitmaps their dimensions, for string tables their strings.
#pragma once

#include <string>

#include "oslayer/ResMod.h"

namespace tools {

std::string ListModule(const os::ResModule& module, bool withStrings);

}  // namespace tools
