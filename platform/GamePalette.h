// The game palette: 256 colours taken from the colour table of picture 950, as a palette object together
// with the logical palette it was made from.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/CDib.h"

// Indices other code gives a role.
constexpr uint8_t kPaletteIndexWhite = 0;         // a fore colour by index 0 is drawn pure white
constexpr uint8_t kPaletteIndexTransparent = 16;  // the transparent colour of sprite copies
constexpr uint8_t kPaletteIndexBackColor = 19;    // the default back colour
constexpr uint8_t kPaletteIndexBlack = 255;       // a fore colour by index 255 is drawn pure black

class CGamePalette {
public:
    CGamePalette() = default;
    ~CGamePalette() = default;
    CGamePalette(const CGamePalette&) = delete;
    CGamePalette& operator=(const CGamePalette&) = delete;

    // False, changing nothing, when the bitmap has no colour table; else replaces the logical palette by one
    // entry per colour-table entry (flags 0) and makes the palette object from it.
    bool Init(const CDib& dib);
    // The drawing layer takes the entries from here when it realizes the palette; returns the entry count.
    int32_t Realize(bool forceBackground) const;

    bool HasPalette() const { return fHasPaletteObject; }
    const LogPalette* GetLogPalette() const { return fLogPalette.get(); }

private:
    bool fHasPaletteObject = false;          // the palette object exists
    std::unique_ptr<LogPalette> fLogPalette; // version 0x300, one entry per colour-table entry
};
