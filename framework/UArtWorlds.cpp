// The shared sprite worlds.
#include "framework/UArtWorlds.h"

#include "framework/DisplayMgr.h"
#include "framework/UUtilities.h"

#include <map>
#include <vector>

namespace {

// Builds offscreen worlds from pictures and hands out shared pointers to them. Each getter returns
// the kept world or builds it on the spot, so LoadSharedArtWorlds only does the work for the icons
// and the scroll art ahead of time. Drawing goes through DrawInto, which puts the caller's world
// back afterwards. FreeSharedArtWorlds disposes of all the worlds together, so pointers obtained
// earlier must not be used after it or after a reload.
GWorldPtr gUnitIcons = nullptr;
GWorldPtr gScrollArt = nullptr;
GWorldPtr gUnitImages = nullptr;
std::map<int16_t, GWorldPtr> gStrips; // by picture; none for a missing picture

// The pictures of the unit-image strip, cell by cell: the civilians, lit and unavailable (the ranchers
// have none), the army markers, the objects of the map.
std::vector<int16_t> UnitImagePictures()
{
    // A picture's place in this list is its cell number for both UnitImageCellOfPicture and
    // UnitImageWorld, so inserting an id shifts the cells behind it. The first loop fills cells 0
    // to 23, as three of its 27 ids are left out: picture 404 is cell 4 and 406 is cell 5.
    std::vector<int16_t> pictures;
    for (int16_t id = 400; id <= 426; ++id)
        if (id != 405 && id != 414 && id != 423) pictures.push_back(id);
    for (int16_t id = 550; id <= 557; ++id) pictures.push_back(id);
    for (int16_t id = 560; id <= 562; ++id) pictures.push_back(id);
    for (int16_t id : {10104, 10105, 578, 579}) pictures.push_back(id);
    return pictures;
}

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

// Overwrites gUnitIcons without disposing of an old world, so callers first make sure there is
// none.
void BuildUnitIcons()
{
    gUnitIcons = NewWidgetWorld(Rect{0, 0, kIconWidth * kIconCount, kIconHeight});
    if (!gUnitIcons) return;
    DrawInto(gUnitIcons, [] {
        // Filling the strip first gives the cell of a missing picture a defined colour.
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
    // The picture wins when it can be loaded; the drawn art keeps the same layout, 300 track rows
    // and 18 thumb rows, 318 in all.
    gScrollArt = MakeGWorldFromPicture(kScrollBarArtPicture);
    if (gScrollArt) return;
    const int32_t height = kScrollThumbTop + kScrollThumbHeight;
    gScrollArt = NewWidgetWorld(Rect{0, 0, kScrollBarWidth, height});
    if (!gScrollArt) return;
    DrawInto(gScrollArt, [&] {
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
    // Freeing first keeps a repeated call from leaking worlds; it also drops the strips and the
    // unit images, which come back on their next use.
    FreeSharedArtWorlds();
    BuildUnitIcons();
    BuildScrollArt();
}

void FreeSharedArtWorlds()
{
    for (auto& [id, world] : gStrips) TDisplayMgr::DisposeWorld(&world);
    gStrips.clear();
    TDisplayMgr::DisposeWorld(&gUnitImages);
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

int32_t UnitImageCellOfPicture(int16_t pictureId)
{
    const std::vector<int16_t> pictures = UnitImagePictures();
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] == pictureId) return int32_t(i);
    return -1;
}

GWorldPtr PictureStripWorld(int16_t pictureId)
{
    auto found = gStrips.find(pictureId);
    if (found != gStrips.end()) return found->second;
    GWorldPtr world = MakeGWorldFromPicture(pictureId);
    // A null result is stored too, so a missing picture is tried once and then answered from the
    // map until the strips are freed.
    gStrips[pictureId] = world;
    return world;
}

GWorldPtr UnitImageWorld()
{
    if (gUnitImages) return gUnitImages;
    const std::vector<int16_t> pictures = UnitImagePictures();
    gUnitImages = NewWidgetWorld(Rect{0, 0, kUnitImageSize * int32_t(pictures.size()), kUnitImageSize});
    if (!gUnitImages) return nullptr;
    DrawInto(gUnitImages, [&pictures] {
        ForeColorIndex(16); // what no picture covers stays transparent
        PaintRect(Rect{0, 0, kUnitImageSize * int32_t(pictures.size()), kUnitImageSize});
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (!PictureExists(pictures[i])) continue;
            PicHandle picture = GetPicture(pictures[i]);
            if (!picture || !*picture) continue;
            // Picture 406 in cell 5, for example, lands at x 320 to 384.
            const int32_t x = kUnitImageSize * int32_t(i);
            DrawPicture(picture, Rect{x, 0, x + kUnitImageSize, kUnitImageSize});
            DisposePicture(picture);
        }
    });
    return gUnitImages;
}
