// The check of a network game's names.
#include "world/text/NameCheck.h"

#include "oslayer/CodePage.h"
#include "world/text/TLanguageMgr.h"

// Typed, stored and UTF-8 names all end in this check, so they share one set of rules.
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
    // The display form drops a leading class letter, so a stored name of nothing but that letter
    // is checked as empty text.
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

std::string CutName(std::string_view text, size_t letters)
{
    // A limit past the end keeps the whole text. "New York" cut to 4 letters is "New ", which the
    // loop trims to "New"; the cast lets byte 0xA0 match where char is signed.
    std::string_view kept = text.substr(0, letters);
    while (!kept.empty() && (kept.back() == ' ' || uint8_t(kept.back()) == 0xA0)) kept.remove_suffix(1);
    return std::string(kept);
}

std::string GameNameOf(std::string_view typed)
{
    return CutName(typed, kMaxGameNameLetters);
}

NameFault GameNameFromUtf8(std::string_view utf8, std::string& name, bool& cut)
{
    size_t end = 0;
    // Counts characters while `end` moves in bytes: a two-byte "é" uses up one letter, so the cut
    // never splits it.
    for (size_t letters = 0; end < utf8.size() && letters < kMaxGameNameLetters; ++letters) {
        uint32_t code = 0;
        end += os::Utf8CharacterAt(utf8, end, code);
    }
    // Tells only of letters dropped here; blanks trimmed below do not set it.
    cut = end < utf8.size();
    // Converted into a local, so a failed conversion leaves `name` as it was.
    std::string bytes;
    switch (os::Utf8ToCp1252(utf8.substr(0, end), bytes)) {
    case os::Utf8Conversion::kNotUtf8: return NameFault::kNotText;
    case os::Utf8Conversion::kNotInCodePage: return NameFault::kNotShown;
    case os::Utf8Conversion::kDone: break;
    }
    name = GameNameOf(bytes);
    return CheckTypedName(name);
}

int32_t NameFaultEntry(NameFault fault)
{
    // A usable name has no entry and falls through to 0.
    switch (fault) {
    case NameFault::kEmpty: return 12;
    case NameFault::kControl: return 13;
    case NameFault::kNotText: return 14;
    case NameFault::kNotShown: return 15;
    case NameFault::kUsable: break;
    }
    return 0;
}
