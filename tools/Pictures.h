// Pictures of the default data set: the palette read from its text source, placeholder pictures drawn with
// a small built-in type face, and the packed bitmaps (header, colour table, pixels) a module stores.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CDib.h"

namespace tools {

// An 8-bit picture being drawn: top row first in fPixels, width x height bytes.
struct Canvas {
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    std::vector<uint8_t> fPixels;

    Canvas(int32_t width, int32_t height, uint8_t fill);
    void Set(int32_t x, int32_t y, uint8_t index);
    void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t index);
    void FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t thickness,
                   uint8_t index);
    // Upper-case letters, digits, space and a few signs; others draw as a box. Cells of 6 x 8 at scale 1.
    void DrawText(int32_t x, int32_t y, std::string_view text, int32_t scale, uint8_t index);
    static int32_t TextWidth(std::string_view text, int32_t scale);
};

// Reads the palette source: 256 lines "index red green blue comment", each index once. Empty lines and
// lines starting with '#' are skipped.
bool ParsePalette(std::string_view text, LogPalette& out, std::string* error);

// A bitmap resource: a 40-byte header, the 256-entry colour table and the rows bottom-up, each padded to 4.
std::vector<uint8_t> PackDib(const Canvas& canvas, const LogPalette& palette);

// The pictures the data set draws.
// Their colours are the palette's nearest to the ones they want, so any palette serves.
Canvas DrawPlaceholder(int32_t id, int32_t width, int32_t height, std::string_view label,
                       const LogPalette& palette);
// The parts of a label between its '|' signs (one part when there is none).
std::vector<std::string> SplitAtBars(std::string_view text);
// A screen plan: the title at the top, then labelled plates where the screen's click zones or panes lie. The
// label is "TITLE|LEFT TOP WIDTH HEIGHT TEXT|..."; a plate that does not read as five fields is left out.
Canvas DrawLayout(int32_t width, int32_t height, std::string_view label, const LogPalette& palette);
// The palette entry nearest to a colour (never the transparent entry 16, nor one only the game draws in).
uint8_t Nearest(const LogPalette& palette, int r, int g, int b);
// A 32 x 32 cursor (tools/CursorArt.cpp): an arrow pointing at the hot spot (0, 0) and the sign of what a
// click does; the top-left pixel holds the transparent entry, which nothing else in the cursor uses.
Canvas DrawCursor(int32_t id, const LogPalette& palette);
constexpr int32_t kFirstCursor = 1000;
constexpr int32_t kCursorCount = 54; // "~C1000" to "~C1053"

} // namespace tools
