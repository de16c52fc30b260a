// The game palette built from a bitmap's colour table.
#include "platform/GamePalette.h"

bool CGamePalette::Init(const CDib& dib)
{
    if (dib.EntryCount() == 0 || !dib.ColorTable()) return false;
    auto palette = std::make_unique<LogPalette>();
    palette->fEntries.resize(dib.EntryCount());
    for (uint32_t i = 0; i < dib.EntryCount(); ++i) {
        const PaletteEntry c = dib.ColorAt(i);
        palette->fEntries[i] = {c.fRed, c.fGreen, c.fBlue, 0};
    }
    fLogPalette = std::move(palette);  // the previous logical palette goes here
    fHasPaletteObject = true;
    return true;
}

int32_t CGamePalette::Realize(bool forceBackground) const
{
    return fLogPalette ? int32_t(fLogPalette->fEntries.size()) : 0;
}
