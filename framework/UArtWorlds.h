// The shared sprite worlds that widgets copy rectangles out of, made once at start-up by the map-view
// manager's picture loading and freed with it: the unit-icon world (icon n, 32 by 24 pixels, at x = 32 n;
// icon n is also picture 700 + n) and the scroll-bar art world (the track in rows 0-299, the thumb in rows
// 300-317, as wide as a bar).
#pragma once

#include <cstdint>

#include "platform/QuickDraw.h"

constexpr int32_t kIconWidth = 32;
constexpr int32_t kIconHeight = 24;
constexpr int32_t kIconCount = 23; // the commodities' icons
constexpr int16_t kFirstIconPicture = 700;
constexpr int32_t kScrollBarWidth = 25;
constexpr int32_t kScrollTrackRows = 300;
constexpr int32_t kScrollThumbTop = 300;
constexpr int32_t kScrollThumbHeight = 18;
// The art of the scroll bar; where the picture modules lack it, plain art stands in (a grey track with a
// darker thumb).
constexpr int16_t kScrollBarArtPicture = 3001;

// The picture strips the game panels copy from, each a world of its picture (none when the picture is
// missing): the combat report's scales, the numbered arrow buttons' arrows, the terrain-class icons of the
// civilian panel (20 x 20 at x = 20 x class; the engineer's works, 27 x 20, from x 420), the small goods
// icons (20 x 24 at x = 20 x commodity) and the resource icons (38 x 26 cells).
constexpr int16_t kReportStripPicture = 804;
constexpr int16_t kArrowStripPicture = 805;
constexpr int16_t kTerrainIconStripPicture = 806;
constexpr int16_t kSmallIconStripPicture = 750;
constexpr int16_t kResourceIconStripPicture = 751;
// The unit-image strip: 64 x 64 cells of the units and objects the map shows, in this order of pictures.
constexpr int32_t kUnitImageSize = 64;
int32_t UnitImageCellOfPicture(int16_t pictureId); // -1 for a picture not in the strip

// Builds both worlds (a missing icon picture leaves its cell blank); safe to call again.
void LoadSharedArtWorlds();
void FreeSharedArtWorlds();
// The worlds; each is built on first use when LoadSharedArtWorlds has not run.
GWorldPtr UnitIconWorld();
GWorldPtr ScrollBarArtWorld();
// A strip of the list above, made on first use and kept until FreeSharedArtWorlds.
GWorldPtr PictureStripWorld(int16_t pictureId);
GWorldPtr UnitImageWorld();
