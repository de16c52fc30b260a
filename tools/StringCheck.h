// The string check: every entry of the string-list register (platform/StringLists.h) must be in a string
// module with a text, and every string list the code names must be in the register.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "oslayer/ResMod.h"

namespace tools {

struct MissingString {
    int32_t fList;
    int32_t fEntry;
    std::string fWhat;
};

// Every registered entry the module lacks or holds empty, in register order.
std::vector<MissingString> FindMissingStrings(const os::ResModule& strings);

// The string modules of a game folder: the module each language module in Data/ names, as paths inside
// the folder. False with `error` set when a language module cannot be read or names none.
bool FindStringModules(const std::string& gameFolder, std::vector<std::string>& modules, std::string* error);

// A string list the code names, and where.
struct CodeListUse {
    int32_t fList;
    std::string fWhere; // "file:line"
};

// Scans the game's sources under `root` (the folders the game is built from, not the tests) for string list
// numbers: named list constants ("kList... = 10057", "k...Strings = 10083") and numbers handed straight to
// the text routines ("ListString(10057, kind)"). Lists are 7351, 8000-8099 and 10000-10099.
std::vector<CodeListUse> FindListNumbersInCode(const std::string& root);

// The uses whose list the register does not name.
std::vector<CodeListUse> UnregisteredLists(const std::vector<CodeListUse>& uses);

} // namespace tools
