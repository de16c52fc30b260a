// Conversions between the game's code page (Windows-1252) and Unicode.
#include "oslayer/CodePage.h"

#include <array>

namespace os {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; a zero marks a byte the code page leaves undefined.
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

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

uint32_t Cp1252CodePoint(uint8_t byte)
{
    if (byte >= 0x80 && byte <= 0x9F && kCp1252High[byte - 0x80] != 0) return kCp1252High[byte - 0x80];
    return byte;
}

int32_t Cp1252ByteOf(uint32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return int32_t(code);
    for (size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == code) return int32_t(0x80 + i);
    if (code >= 0x80 && code <= 0x9F && kCp1252High[code - 0x80] == 0) return int32_t(code);
    return -1;
}

bool IsCp1252Assigned(uint8_t byte) { return byte < 0x80 || byte > 0x9F || kCp1252High[byte - 0x80] != 0; }

NameBytes CheckNameBytes(std::string_view name)
{
    bool anything = false;
    for (const char ch : name) {
        const auto byte = uint8_t(ch);
        // The C0 controls (line breaks, tabs, the escape) and the delete.
        if (byte < 0x20 || byte == 0x7F) return NameBytes::kControl;
        if (!IsCp1252Assigned(byte)) return NameBytes::kUndefined;
        if (byte != ' ' && byte != 0xA0) anything = true;
    }
    return anything ? NameBytes::kShown : NameBytes::kBlank;
}

size_t Utf8CharacterAt(std::string_view text, size_t at, uint32_t& code)
{
    if (const size_t length = Utf8SequenceAt(text, at, code); length > 0) return length;
    code = 0xFFFD;
    return 1;
}

Utf8Conversion Utf8ToCp1252(std::string_view utf8, std::string& out)
{
    out.clear();
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        uint32_t code = 0;
        const size_t length = Utf8SequenceAt(utf8, at, code);
        if (length == 0) return Utf8Conversion::kNotUtf8;
        const int32_t byte = Cp1252ByteOf(code);
        if (byte < 0) return Utf8Conversion::kNotInCodePage;
        out.push_back(char(byte));
        at += length;
    }
    return Utf8Conversion::kDone;
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const uint32_t code = Cp1252CodePoint(uint8_t(ch));
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

} // namespace os
