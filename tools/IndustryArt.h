// Where the industry screen's pictures stand: the sites at which the screen places each building's
// pictures (their top-left corners), the ground each building's art covers, the order in which the
// screen composes them, and the pictures' numbers. Shared by the data set's art and by the tool that
// lays the pictures out as the screen would.
#pragma once

#include <cstdint>

namespace tools {

constexpr int kIndustryBuildings = 16;
constexpr int kIndustryLevels = 4; // picture levels 0 (the site, or a building going up) to 3

// A building's site (where the screen puts the top-left corner of its pictures) and the box of the
// screen its art fills at the highest level, both in screen coordinates of the 640 x 480 screen.
struct IndustryPlot {
    int fSiteX, fSiteY;
    int fLeft, fTop, fRight, fBottom;
};
// By building number: 0 textile mill, 1 clothing factory, 2 steel mill, 3 factory, 4 lumber mill,
// 5 furniture factory, 6 oil refinery, 7 shipyard, 8 armory, 9 trade school, 10 university, 11 power
// plant, 12 cannery, 13 warehouse, 14 railway, 15 the town's houses.
constexpr IndustryPlot kIndustryPlots[kIndustryBuildings] = {
    {200, 235, 202, 236, 340, 310}, {340, 300, 400, 310, 505, 400}, {281, 184, 338, 186, 515, 305},
    {340, 266, 470, 266, 588, 372}, {87, 286, 120, 318, 280, 420},  {230, 310, 298, 352, 415, 478},
    {340, 139, 394, 150, 515, 224}, {240, 35, 240, 36, 330, 102},   {50, 220, 52, 222, 165, 318},
    {50, 107, 52, 128, 142, 184},   {50, 35, 54, 74, 124, 132},     {340, 139, 488, 139, 588, 220},
    {82, 35, 118, 74, 238, 140},    {300, 35, 306, 40, 396, 108},   {340, 44, 342, 60, 588, 190},
    {150, 95, 150, 104, 290, 190},
};

// The order the screen composes the buildings in (later ones stand in front).
constexpr int kIndustryDrawOrder[kIndustryBuildings] = {12, 13, 7, 10, 14, 15, 9, 6, 11, 2, 3, 8, 0, 1, 4, 5};

// Picture numbers: building b at level l, its form while an expansion goes up (buildings 0-5, levels
// 1-3) and its hit mask.
constexpr int BuildingPictureId(int building, int level)
{
    return 7000 + 16 * level + building;
}
constexpr int BuildingExpansionId(int building, int level)
{
    return 7300 + 16 * level + building;
}
constexpr int BuildingMaskId(int building, int level)
{
    return 7100 + 16 * level + building;
}
// The two extra pictures: 7070 with the town's houses, 7071 with the railway, and where they go.
constexpr int kIndustryExtraIds[2] = {7070, 7071};
constexpr int kIndustryExtraAt[2][2] = {{60, 166}, {323, 109}};
constexpr int kIndustryExtraSize[2][2] = {{82, 52}, {52, 48}};
// The railway station's clock: its centre on the screen (at level 2 it stands elsewhere).
constexpr int kClockCentre[2][2] = {{531, 107}, {508, 127}};

// The working buildings' animations: row 3 g + level - 1 for group g (buildings 0-6, then the power
// plant), up to three slots each; a slot's rectangle is in the town picture's coordinates, 50 pixels
// left of and 35 above the screen's. Picture 15000 + 10 g + 3 (level - 1) + slot holds the frames side
// by side, each the rectangle's size.
struct IndustryAnimation {
    int fLeft, fTop, fRight, fBottom, fFrames; // fFrames 0: an empty slot
};
constexpr IndustryAnimation kIndustryAnimations[24][3] = {
    {{272, 252, 287, 266, 12}, {}, {}},
    {{272, 252, 287, 266, 12}, {211, 209, 228, 224, 14}, {}},
    {{211, 212, 273, 271, 11}, {}, {}},
    {{436, 346, 451, 361, 12}, {}, {}},
    {{425, 332, 451, 361, 12}, {363, 278, 391, 305, 12}, {}},
    {{425, 332, 451, 361, 12}, {371, 291, 409, 331, 12}, {}},
    {{364, 183, 402, 235, 24}, {389, 237, 462, 269, 24}, {}},
    {{341, 182, 402, 247, 24}, {367, 237, 461, 283, 24}, {}},
    {{344, 161, 358, 188, 9}, {369, 263, 377, 271, 21}, {302, 239, 319, 250, 11}},
    {{472, 282, 499, 334, 25}, {442, 317, 464, 326, 9}, {}},
    {{479, 292, 498, 334, 12}, {454, 250, 483, 277, 24}, {}},
    {{474, 213, 538, 275, 12}, {443, 289, 520, 332, 26}, {}},
    {{179, 324, 195, 342, 12}, {180, 350, 210, 371, 23}, {}},
    {{141, 292, 169, 321, 24}, {194, 343, 218, 361, 25}, {121, 325, 160, 338, 25}},
    {{185, 345, 224, 381, 19}, {94, 326, 146, 368, 19}, {}},
    {{284, 374, 299, 388, 12}, {273, 402, 322, 439, 11}, {}},
    {{303, 328, 327, 351, 13}, {}, {}},
    {{273, 327, 294, 348, 12}, {304, 324, 328, 347, 13}, {340, 362, 360, 381, 11}},
    {{441, 152, 463, 170, 7}, {}, {}},
    {{}, {}, {}},
    {{}, {}, {}},
    {{464, 130, 488, 153, 13}, {}, {}},
    {{}, {}, {}},
    {{}, {}, {}},
};
constexpr int kIndustryAnimationOffset[2] = {50, 35};
constexpr int AnimationPictureId(int group, int level, int slot)
{
    return 15000 + 10 * group + 3 * (level - 1) + slot;
}

// The size of a building's pictures: from its site to the far corner of its box. Picture 7000 (the
// first building's site) is as large as the largest, since the screen composes every picture in a
// scratch picture of its size.
struct PictureSize {
    int32_t fWidth, fHeight;
};
constexpr PictureSize BuildingPictureSize(int building)
{
    const IndustryPlot& p = kIndustryPlots[building];
    return {p.fRight - p.fSiteX, p.fBottom - p.fSiteY};
}
constexpr PictureSize LargestBuildingPictureSize()
{
    PictureSize s{0, 0};
    for (int b = 0; b < kIndustryBuildings; ++b) {
        const PictureSize t = BuildingPictureSize(b);
        s.fWidth = t.fWidth > s.fWidth ? t.fWidth : s.fWidth;
        s.fHeight = t.fHeight > s.fHeight ? t.fHeight : s.fHeight;
    }
    return s;
}
constexpr PictureSize BuildingPictureSize(int building, int level)
{
    return building == 0 && level == 0 ? LargestBuildingPictureSize() : BuildingPictureSize(building);
}

} // namespace tools
