// The check of a network game's names.
#include "world/text/NameCheck.h"

#include "world/text/TLanguageMgr.h"

namespace {

// The length of the UTF-8 sequence that starts at `at` (1 to 4), or 0 when the bytes there are no such
// sequence: a stray continuation byte, a sequence cut short, an overlong form, a surrogate or a code past
// U+10FFFF.
size_t Utf8SequenceAt(std::string_view text, size_t at, uint32_t& code)
{
    const auto byte = [&text](size_t i) { return uint8_t(text[i]); };
    const uint8_t lead = byte(at);
    size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

} // namespace

NameFault CheckTypedName(std::string_view shown)
{
    bool anything = false;
    for (size_t at = 0; at < shown.size();) {
        uint32_t code = 0;
        const size_t length = Utf8SequenceAt(shown, at, code);
        if (length == 0) return NameFault::kNotText;
        // The C0 controls (line breaks, tabs, the escape), the delete and the C1 controls.
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return NameFault::kControl;
        if (code != ' ') anything = true;
        at += length;
    }
    return anything ? NameFault::kUsable : NameFault::kEmpty;
}

NameFault CheckStoredName(std::string_view stored)
{
    if (gLanguageMgr) return CheckTypedName(gLanguageMgr->GetDisplayForm(stored));
    // Without a language manager a stored name is the typed one behind a blank.
    return CheckTypedName(stored);
}

std::string CutAtCharacter(std::string_view name, size_t bytes)
{
    if (name.size() <= bytes) return std::string(name);
    size_t cut = bytes;
    while (cut > 0 && (uint8_t(name[cut]) & 0xC0) == 0x80) --cut;
    return std::string(name.substr(0, cut));
}

int32_t NameFaultEntry(NameFault fault)
{
    switch (fault) {
    case NameFault::kEmpty: return 12;
    case NameFault::kControl: return 13;
    case NameFault::kNotText: return 14;
    case NameFault::kUsable: break;
    }
    return 0;
}
