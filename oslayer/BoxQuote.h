// Names quoted in a message box's text, kept to a length that fits a line of the box.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace os {

// A name a box's text quotes (a path, a language asked for), cut to at most `width` bytes by putting "..."
// in place of its middle, so that a long one stays on one line of the box with the words around it and the
// box fits the screen; both ends stay, the start that says where and the end that says which. A name that
// fits is returned as it is. A UTF-8 character is never cut in two. A control byte (a NUL, a line break) is
// shown as "\x" and its two hex digits, so that the text around it stays whole and on its line.
constexpr size_t kBoxQuoteWidth = 48;
std::string ShortenForBox(std::string_view name, size_t width = kBoxQuoteWidth);

} // namespace os
