// A look at the industry screen's pictures before the screen exists: composes the town picture and the
// buildings at chosen levels as the screen composes them (its sites, its order, the expansion and extra
// pictures, the station's clock), optionally with the outlines of the buildings' hit masks.
#pragma once

#include <vector>

#include "tools/IndustryArt.h"
#include "tools/PictureModule.h"

namespace tools {

struct IndustryScene {
    int fLevel[kIndustryBuildings];      // picture level 0-3 of each building; -1 not shown
    bool fExpanding[kIndustryBuildings]; // an expansion under way (buildings 0-5 at levels 1-3)
    bool fExtras[2] = {false, false};    // 7070 with the houses, 7071 with the railway
    int fHour = 10, fMinuteStep = 2;     // the clock: hour 0-11 and five-minute step 0-11
    bool fMaskOutlines = false;          // frame each building's hit region
    int fAnimationFrame = -1;            // the frame of the working buildings' smoke, -1 none
};

// The picture numbers the renderer reads.
std::vector<int> IndustryPictureIds();
// The outline of a hit mask as the screen traces it: every second row holding a pixel that differs from
// the picture's first one gives its leftmost point (top to bottom), then its rightmost (bottom to top).
std::vector<std::pair<int, int>> TraceMaskOutline(const ModulePicture& mask);
Canvas RenderIndustry(const PictureModule& pictures, const IndustryScene& scene);

} // namespace tools
