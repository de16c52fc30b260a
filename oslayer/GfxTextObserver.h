// Every text the drawing layer draws, told to an observer before its pixels are drawn (the pixels under
// it are then the picture the text stands on): the screen audit measures each against its box and its
// background.
#pragma once

#include <cstdint>
#include <string_view>

#include "oslayer/GfxText.h"

namespace os {

// One text drawn. A line drawn by DrawTextLine has a box of its own advance, from its top to its bottom,
// and no word break.
struct TextDrawn {
    const Image* fImage = nullptr;
    const Font* fFont = nullptr;
    IntRect fBox;                 // the rectangle the text was given
    std::string_view fText;
    uint32_t fFlags = 0;
    uint8_t fValue = 0;           // the palette index the text draws in
    const Region* fClip = nullptr;
    bool fLine = false;           // drawn by DrawTextLine
};
using TextDrawObserver = void (*)(const TextDrawn& text);
// One observer at a time; null stops observing. Returns the one before.
TextDrawObserver SetTextDrawObserver(TextDrawObserver observer);

}  // namespace os
