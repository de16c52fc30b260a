// Composing the industry screen's pictures as the screen does; see IndustryRender.h.
#include "tools/IndustryRender.h"

#include <algorithm>
#include <cstdlib>

namespace tools {

namespace {

// The first row holds x offsets and the second y offsets, in pixels from the clock's centre to the
// hand's tip. Since y grows downward, hour 0 gives (0, -2), straight up, and hour 3 gives (2, 1).
constexpr int kClockHour[2][12] = {{0, 1, 2, 2, 2, 1, 0, -2, -2, -2, -2, -1},
                                   {-2, -2, -1, 1, 2, 2, 2, 2, 0, -1, -2, -2}};
constexpr int kClockMinute[2][12] = {{0, 2, 3, 3, 2, 2, 0, -2, -3, -3, -2, -1},
                                     {-3, -2, 0, 2, 3, 4, 3, 3, 0, -1, -3, -3}};

// Integer line stepping that plots both end points; equal ends give a single pixel. dy is kept
// negative so that one error term serves every direction. From (0, 0) to (2, 1), err starts at 1
// and the pixels are (0, 0), (1, 1), (2, 1).
void Line(Canvas& out, int x0, int y0, int x1, int y1, uint8_t colour)
{
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        out.Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before either step, so both tests see the same error and a diagonal move can
        // advance x and y together.
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

} // namespace

std::vector<int> IndustryPictureIds()
{
    std::vector<int> ids = {6000, kIndustryExtraIds[0], kIndustryExtraIds[1]};
    for (int b = 0; b < kIndustryBuildings; ++b)
        for (int l = 0; l < kIndustryLevels; ++l) {
            ids.push_back(BuildingPictureId(b, l));
            ids.push_back(BuildingMaskId(b, l));
            // Mirrors the choice of expansion picture in RenderIndustry; the two conditions must
            // change together.
            if (b < 6 && l > 0) ids.push_back(BuildingExpansionId(b, l));
        }
    // Numbers of empty animation slots are listed too, since kIndustryAnimations isn't consulted
    // here.
    for (int g = 0; g < 8; ++g)
        for (int l = 1; l < kIndustryLevels; ++l)
            for (int slot = 0; slot < 3; ++slot) ids.push_back(AnimationPictureId(g, l, slot));
    return ids;
}

std::vector<std::pair<int, int>> TraceMaskOutline(const ModulePicture& mask)
{
    std::vector<std::pair<int, int>> left, right;
    if (mask.fPixels.empty()) return {};
    // The top left pixel defines the background, so a mask's region must leave that corner free.
    const uint8_t background = mask.fPixels[0];
    for (int y = 0; y < mask.fHeight; y += 2) {
        const uint8_t* row = &mask.fPixels[size_t(y) * size_t(mask.fWidth)];
        // Only the outermost pixels of a row count: gaps inside it vanish, and a row with one
        // pixel yields the same point on both sides.
        int first = -1, last = -1;
        for (int x = 0; x < mask.fWidth; ++x)
            if (row[x] != background) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        left.emplace_back(first, y);
        right.emplace_back(last, y);
    }
    std::vector<std::pair<int, int>> polygon = left;
    // Reversing the right side makes the points run round the shape, ending at the topmost row's
    // right point.
    polygon.insert(polygon.end(), right.rbegin(), right.rend());
    return polygon;
}

Canvas RenderIndustry(const PictureModule& pictures, const IndustryScene& scene)
{
    Canvas out(640, 480, 255);
    pictures.Copy(out, 6000, 0, 0, 640, 480, 0, 0, false);
    // Draws a whole picture at its own size; a number the module lacks is skipped.
    auto place = [&](int id, int x, int y) {
        if (const ModulePicture* p = pictures.Find(id))
            pictures.Copy(out, id, 0, 0, p->fWidth, p->fHeight, x, y, true);
    };
    for (int b : kIndustryDrawOrder) {
        const int level = scene.fLevel[b];
        // Skipping here also drops the extra picture tied to the building.
        if (level < 0) continue;
        const IndustryPlot& p = kIndustryPlots[b];
        int id = BuildingPictureId(b, level);
        // The power plant has just two pictures here: levels 1 to 3 all show 7027, level 0 shows
        // 7011.
        if (b == 11)
            id = level == 0 ? BuildingPictureId(11, 0) : BuildingPictureId(11, 1);
        else if (level > 0 && b < 6 && scene.fExpanding[b])
            id = BuildingExpansionId(b, level);
        place(id, p.fSiteX, p.fSiteY);
        // Drawn straight after its building, so buildings later in the order can cover it.
        if (b == 15 && scene.fExtras[0])
            place(kIndustryExtraIds[0], kIndustryExtraAt[0][0], kIndustryExtraAt[0][1]);
        if (b == 14 && scene.fExtras[1])
            place(kIndustryExtraIds[1], kIndustryExtraAt[1][0], kIndustryExtraAt[1][1]);
    }
    // The working buildings' animations, one frame of each.
    if (scene.fAnimationFrame >= 0)
        for (int g = 0; g < 8; ++g) {
            const int level = scene.fLevel[g < 7 ? g : 11];
            // Besides hiding idle sites, this keeps the row index below from falling short of the
            // group's first row.
            if (level < 1) continue;
            for (int slot = 0; slot < 3; ++slot) {
                const IndustryAnimation& a = kIndustryAnimations[3 * g + level - 1][slot];
                if (a.fFrames <= 0) continue;
                // One counter drives animations of differing lengths: at 30, a 12-frame strip 15
                // pixels wide shows frame 6, read from x = 90.
                const int w = a.fRight - a.fLeft, h = a.fBottom - a.fTop,
                          f = scene.fAnimationFrame % a.fFrames;
                pictures.Copy(out, AnimationPictureId(g, level, slot), f * w, 0, w, h,
                              a.fLeft + kIndustryAnimationOffset[0], a.fTop + kIndustryAnimationOffset[1],
                              true);
            }
        }
    // The station's clock: the hour hand in the second power's colour, the minute hand in black.
    const LogPalette& palette = pictures.Palette();
    if (scene.fLevel[14] >= 0 && !palette.fEntries.empty()) {
        const int* c = kClockCentre[scene.fLevel[14] == 2 ? 1 : 0];
        // Clamped because both values index the 12-entry hand tables.
        const int h = std::clamp(scene.fHour, 0, 11), m = std::clamp(scene.fMinuteStep, 0, 11);
        Line(out, c[0], c[1], c[0] + kClockHour[0][h], c[1] + kClockHour[1][h], 42);
        Line(out, c[0], c[1], c[0] + kClockMinute[0][m], c[1] + kClockMinute[1][m], 255);
    }
    if (scene.fMaskOutlines && !palette.fEntries.empty()) {
        const uint8_t frame = Nearest(palette, 255, 224, 64);
        for (int b = 0; b < kIndustryBuildings; ++b) {
            if (scene.fLevel[b] < 0) continue;
            const ModulePicture* mask = pictures.Find(BuildingMaskId(b, scene.fLevel[b]));
            if (!mask) continue;
            const auto poly = TraceMaskOutline(*mask);
            const IndustryPlot& p = kIndustryPlots[b];
            for (size_t i = 0; i + 1 < poly.size(); ++i)
                Line(out, p.fSiteX + poly[i].first, p.fSiteY + poly[i].second, p.fSiteX + poly[i + 1].first,
                     p.fSiteY + poly[i + 1].second, frame);
            // Closes the outline along the top, from the last point back to the first.
            if (!poly.empty())
                Line(out, p.fSiteX + poly.back().first, p.fSiteY + poly.back().second,
                     p.fSiteX + poly[0].first, p.fSiteY + poly[0].second, frame);
        }
    }
    return out;
}

} // namespace tools
