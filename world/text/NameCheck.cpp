// The check of a network game's names.
#include "world/text/NameCheck.h"

#include "oslayer/CodePage.h"
#include "world/text/TLanguageMgr.h"

NameFault CheckTypedName(std::string_view shown)
{
    switch (os::CheckNameBytes(shown)) {
    case os::NameBytes::kBlank: return NameFault::kEmpty;
    case os::NameBytes::kControl: return NameFault::kControl;
    case os::NameBytes::kUndefined: return NameFault::kNotText;
    case os::NameBytes::kShown: break;
    }
    return NameFault::kUsable;
}

NameFault CheckStoredName(std::string_view stored)
{
    if (gLanguageMgr) return CheckTypedName(gLanguageMgr->GetDisplayForm(stored));
    // Without a language manager a stored name is the typed one behind a blank.
    return CheckTypedName(stored);
}

NameFault NameFromUtf8(std::string_view utf8, std::string& name)
{
    switch (os::Utf8ToCp1252(utf8, name)) {
    case os::Utf8Conversion::kNotUtf8: return NameFault::kNotText;
    case os::Utf8Conversion::kNotInCodePage: return NameFault::kNotShown;
    case os::Utf8Conversion::kDone: break;
    }
    return CheckTypedName(name);
}

std::string GameNameOf(std::string_view typed)
{
    return std::string(typed.substr(0, kMaxGameNameLetters));
}

int32_t NameFaultEntry(NameFault fault)
{
    switch (fault) {
    case NameFault::kEmpty: return 12;
    case NameFault::kControl: return 13;
    case NameFault::kNotText: return 14;
    case NameFault::kNotShown: return 15;
    case NameFault::kUsable: break;
    }
    return 0;
}
