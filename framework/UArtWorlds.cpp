// The shared sprite worlds.
#include "framework/UArtWorlds.h"

#include "framework/DisplayMgr.h"
#include "framework/UUtilities.h"

namespace {

GWorldPtr gUnitIcons = nullptr;
GWorldPtr gScrollArt = nullptr;

// Runs `draw` with the world current and the pen plain, restoring the current world afterwards.
template <typename Draw> void DrawInto(GWorldPtr world, Draw draw)
{
    GWorldPtr keptWorld = nullptr;
    GDHandle keptDevice = nullptr;
    GetGWorld(&keptWorld, &keptDevice);
    SetGWorld(world, nullptr);
    PenNormal();
    draw();
    SetGWorld(keptWorld, keptDevice);
}

void BuildUnitIcons()
{
    gUnitIcons = NewWidgetWorld(Rect{0, 0, kIconWidth * kIconCount, kIconHeight});
    if (!gUnitIcons) return;
    DrawInto(gUnitIcons, [] {
        ForeColorIndex(0);
        PaintRect(Rect{0, 0, kIconWidth * kIconCount, kIconHeight});
        for (int32_t i = 0; i < kIconCount; ++i) {
            const int16_t id = int16_t(kFirstIconPicture + i);
            if (!PictureExists(id)) continue;
            PicHandle picture = GetPicture(id);
            if (!picture || !*picture) continue;
            const Rect cell{kIconWidth * i, 0, kIconWidth * (i + 1), kIconHeight};
            DrawPicture(picture, cell);
            DisposePicture(picture);
        }
    });
}

void BuildScrollArt()
{
    gScrollArt = MakeGWorldFromPicture(kScrollBarArtPicture);
    if (gScrollArt) return;
    const int32_t height = kScrollThumbTop + kScrollThumbHeight;
    gScrollArt = NewWidgetWorld(Rect{0, 0, kScrollBarWidth, height});
    if (!gScrollArt) return;
    DrawInto(gScrollArt, [height] {
        ForeColorIndex(4); // the track
        PaintRect(Rect{0, 0, kScrollBarWidth, kScrollTrackRows});
        ForeColorIndex(8); // its edges
        PaintRect(Rect{0, 0, 2, kScrollTrackRows});
        PaintRect(Rect{kScrollBarWidth - 2, 0, kScrollBarWidth, kScrollTrackRows});
        ForeColorIndex(10); // the thumb
        PaintRect(Rect{3, kScrollThumbTop, kScrollBarWidth - 3, height});
        ForeColorIndex(2);
        PaintRect(Rect{5, kScrollThumbTop + 8, kScrollBarWidth - 5, kScrollThumbTop + 10});
    });
}

} // namespace

void LoadSharedArtWorlds()
{
    FreeSharedArtWorlds();
    BuildUnitIcons();
    BuildScrollArt();
}

void FreeSharedArtWorlds()
{
    TDisplayMgr::DisposeWorld(&gUnitIcons);
    TDisplayMgr::DisposeWorld(&gScrollArt);
}

GWorldPtr UnitIconWorld()
{
    if (!gUnitIcons) BuildUnitIcons();
    return gUnitIcons;
}

GWorldPtr ScrollBarArtWorld()
{
    if (!gScrollArt) BuildScrollArt();
    return gScrollArt;
}
