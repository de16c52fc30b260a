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

// Builds both worlds (a missing icon picture leaves its cell blank); safe to call again.
void LoadSharedArtWorlds();
void FreeSharedArtWorlds();
// The worlds; each is built on first use when LoadSharedArtWorlds has not run.
GWorldPtr UnitIconWorld();
GWorldPtr ScrollBarArtWorld();
