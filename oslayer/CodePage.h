// The game's texts are single bytes of the Windows-1252 code page; the system around it (the command line,
// the terminal, typed text) speaks Unicode as UTF-8. These convert between the two.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace os {

// The Unicode character of a byte of the code page. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for themselves.
uint32_t Cp1252CodePoint(uint8_t byte);
// The byte of a Unicode character, the inverse of the above; -1 when the code page has no such character.
int32_t Cp1252ByteOf(uint32_t code);
// Whether the code page gives the byte a character (false only for the five undefined bytes).
bool IsCp1252Assigned(uint8_t byte);

// A name's bytes as the game's text: shown as they came on every machine (some letter, figure or sign among
// them), or blanks alone (the blank and the no-break space show nothing), or holding a control character (a
// line break, a tab, an escape, the delete...), or a byte the code page leaves undefined.
enum class NameBytes : uint8_t { kShown, kBlank, kControl, kUndefined };
NameBytes CheckNameBytes(std::string_view name);

// The character of UTF-8 text that starts at `at` (at < text.size()) and its length in bytes; a byte that
// starts no UTF-8 character is taken alone as U+FFFD, which the code page lacks.
size_t Utf8CharacterAt(std::string_view text, size_t at, uint32_t& code);

enum class Utf8Conversion : uint8_t { kDone, kNotUtf8, kNotInCodePage };
// UTF-8 text as the game's bytes; `out` holds what was converted before a fault.
Utf8Conversion Utf8ToCp1252(std::string_view utf8, std::string& out);
// The game's bytes as UTF-8 text.
std::string Cp1252ToUtf8(std::string_view text);

} // namespace os
