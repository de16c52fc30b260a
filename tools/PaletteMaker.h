// How the game palette (data/palette.txt) was made: the entries the code gives a fixed meaning keep the
// colours chosen for them here, and the other entries are the colours of the converted art, reduced by
// median cut. It is made once and committed; the data-set build reads the file and never recomputes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ArtImage.h"

namespace tools {

struct FixedColour {
    int fIndex;
    uint8_t fRed, fGreen, fBlue;
    const char* fMeaning;
    bool fNoArt = false; // the art is never set in it: only the game draws in its colour
};
// The palette entries with a fixed meaning: white 0, the transparent magenta 16, the back colour 19,
// black 255, the countries' and interface colours of the view manager's colour codes, the text colours.
const std::vector<FixedColour>& FixedColours();
// Whether the entry is one the art is never set in (the converter and the placeholders pass it by).
bool IsNoArtEntry(int index);

// Reduces the opaque pixels of the pictures to `count` colours (median cut over their histogram; the
// same pictures give the same colours, in a fixed order: dark to light).
std::vector<Rgba> MedianCut(const std::vector<RgbaImage>& pictures, size_t count);

// The palette source text: the fixed entries, the art's colours in the remaining indices.
std::string MakePaletteText(const std::vector<RgbaImage>& pictures);

} // namespace tools
