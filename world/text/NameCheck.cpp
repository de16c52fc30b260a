// The check of a network game's names.
#include "world/text/NameCheck.h"

#include "oslayer/CodePage.h"
#include "world/text/TLanguageMgr.h"

NameFault CheckTypedName(std::string_view shown)
{
    bool anything = false;
    for (const char ch : shown) {
        const auto byte = uint8_t(ch);
        // The C0 controls (line breaks, tabs, the escape) and the delete.
        if (byte < 0x20 || byte == 0x7F) return NameFault::kControl;
        if (!os::IsCp1252Assigned(byte)) return NameFault::kNotText;
        // The blank and the no-break space show nothing.
        if (byte != ' ' && byte != 0xA0) anything = true;
    }
    return anything ? NameFault::kUsable : NameFault::kEmpty;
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
