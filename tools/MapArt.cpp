// The data set's art: pictures converted from the free art packages and pictures the builder draws.
#include "tools/MapArt.h"

#include "tools/LoungeArt.h"
#include "tools/ProviderPickArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "framework/UViewMgr.h"
#include "tools/ArtDraw.h"
#include "tools/IndustryArt.h"
#include "world/map/UMap.h"

namespace tools {

using namespace draw;

namespace {

// The navy toolbar's panel (picture 1534), which the ship placards lie on.
constexpr int32_t kNavyPanelWidth = 112;
constexpr int32_t kNavyPanelHeight = 269;

// The stretch of the square's border each side of a tile covers, as a segment.
struct Segment {
    double ax, ay, bx, by;
};
constexpr Segment kSides[6] = {{32, 0, 63.5, 0},    {63.5, 0, 63.5, 63.5}, {32, 63.5, 63.5, 63.5},
                               {0, 63.5, 32, 63.5}, {0, 0, 0, 63.5},       {0, 0, 32, 0}};

// Where a blob of terrain in the middle of a tile fades into the ground around it: 256 inside, 0 outside.
int BlobWeight(int x, int y, uint32_t seed, double radius)
{
    const double dx = std::abs(x + 0.5 - 32), dy = std::abs(y + 0.5 - 32);
    const double d = std::max({dx, dy * 1.05, (dx + dy) * 0.74}) + (Noise(x, y, seed, 8) - 0.5) * 9;
    const double t = (radius + 4 - d) / 8;
    return int(std::clamp(t, 0.0, 1.0) * 256);
}

RgbaImage Blend(const RgbaImage& outside, const RgbaImage& inside, uint32_t seed, double radius)
{
    RgbaImage out = outside;
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x)
            out.At(x, y) = Mix(outside.At(x, y), inside.At(x, y), BlobWeight(x, y, seed, radius));
    return out;
}

// Draws the sprite at each point, wrapping around the square so a repeated picture has no seam.
void StampWrapped(RgbaImage& dst, const RgbaImage& sprite, const std::vector<SidePoint>& centres)
{
    for (const SidePoint& c : centres)
        for (int dy : {-kTileSize, 0, kTileSize})
            for (int dx : {-kTileSize, 0, kTileSize})
                Over(dst, sprite, c.fX - sprite.fWidth / 2 + dx, c.fY - sprite.fHeight / 2 + dy);
}

// The heraldic tinctures.
constexpr Rgba kGules{178, 34, 40, 255}, kAzure{36, 70, 150, 255}, kVert{30, 110, 56, 255},
    kOr{232, 190, 48, 255}, kArgent{244, 242, 234, 255}, kSable{28, 26, 30, 255}, kPurpure{110, 46, 120, 255},
    kTenne{196, 104, 36, 255};

constexpr Heraldry kHeraldry[23] = {
    {kGules, kOr, 0, 3},       {kAzure, kArgent, 5, 0}, {kVert, kOr, 4, 1},      {kOr, kSable, 0, 3},
    {kPurpure, kArgent, 7, 1}, {kTenne, kSable, 2, 2},  {kSable, kOr, 6, 0},     {kArgent, kGules, 5, 0},
    {kAzure, kOr, 2, 1},       {kGules, kArgent, 1, 0}, {kVert, kArgent, 7, 2},  {kOr, kAzure, 4, 0},
    {kArgent, kVert, 3, 0},    {kSable, kArgent, 5, 0}, {kAzure, kGules, 1, 4},  {kGules, kOr, 6, 0},
    {kOr, kPurpure, 2, 2},     {kArgent, kAzure, 4, 1}, {kVert, kGules, 3, 0},   {kPurpure, kOr, 0, 4},
    {kTenne, kArgent, 1, 1},   {kArgent, kSable, 7, 4}, {kAzure, kArgent, 6, 2},
};

// The seasons of the picture sets after the first: "autumn" and "winter" after a terrain recipe.
int SeasonOf(const std::string& word)
{
    return word == "autumn" ? 1 : word == "winter" ? 2 : 0;
}

// Autumn turns green to ochre and russet and winter to frosted grey, each by how green a pixel is, so the
// kinds of land stay as far apart as in summer; water, rock and sand keep their colours.
RgbaImage SeasonColours(const RgbaImage& img, int season)
{
    if (season == 0 || img.Empty()) return img;
    return Recolour(img, [season](Rgba p) {
        const int green = int(p.g) - std::max(int(p.r), int(p.b));
        if (green <= 0) return p;
        if (season == 1) {
            p.r = uint8_t(std::min(255, int(p.r) + green * 11 / 10 + 12));
            p.g = uint8_t(std::max(0, int(p.g) - green * 2 / 5));
            p.b = uint8_t(int(p.b) * 4 / 5);
            return p;
        }
        const int light = (int(p.r) + int(p.g) + int(p.b)) / 3;
        const Rgba frost{uint8_t(std::min(255, light + 70)), uint8_t(std::min(255, light + 76)),
                         uint8_t(std::min(255, light + 86)), p.a};
        return Mix(p, frost, std::min(256, 120 + green * 4));
    });
}

} // namespace

void FillCircle(RgbaImage& img, double cx, double cy, double radius, Rgba colour)
{
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
        for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
            if (x < 0 || y < 0 || x >= img.fWidth || y >= img.fHeight) continue;
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= radius * radius) img.At(x, y) = colour;
        }
}

void StrokeLine(RgbaImage& img, double x0, double y0, double x1, double y1, double width, Rgba colour)
{
    const int left = int(std::min(x0, x1) - width) - 1, right = int(std::max(x0, x1) + width) + 1;
    const int top = int(std::min(y0, y1) - width) - 1, bottom = int(std::max(y0, y1) + width) + 1;
    for (int y = std::max(top, 0); y <= std::min(bottom, img.fHeight - 1); ++y)
        for (int x = std::max(left, 0); x <= std::min(right, img.fWidth - 1); ++x)
            if (SegmentDistance(x + 0.5, y + 0.5, x0, y0, x1, y1) <= width / 2) img.At(x, y) = colour;
}

void FillRectangle(RgbaImage& img, int32_t left, int32_t top, int32_t right, int32_t bottom, Rgba colour)
{
    for (int32_t y = std::max(top, 0); y < std::min(bottom, img.fHeight); ++y)
        for (int32_t x = std::max(left, 0); x < std::min(right, img.fWidth); ++x) img.At(x, y) = colour;
}

const Heraldry& NationHeraldry(int country)
{
    return kHeraldry[std::clamp(country, 0, 22)];
}

Rgba NationColour(int country, const PaletteMapper& palette)
{
    return palette.Colour(uint8_t(TViewMgr::GetPaletteIndex(std::clamp(country, 0, 22))));
}

void DrawArms(RgbaImage& img, int country, int32_t left, int32_t top, int32_t width, int32_t height,
              bool flag)
{
    const Heraldry& h = NationHeraldry(country);
    const double cx = left + width / 2.0, cy = top + height / 2.0;
    for (int32_t y = top; y < top + height; ++y)
        for (int32_t x = left; x < left + width; ++x) {
            if (x < 0 || y < 0 || x >= img.fWidth || y >= img.fHeight) continue;
            const double u = (x + 0.5 - left) / width, v = (y + 0.5 - top) / height;
            // A shield: straight sides, a rounded point below.
            if (!flag && v > 0.55) {
                const double w = 0.5 * std::sqrt(std::max(0.0, 1 - std::pow((v - 0.55) / 0.45, 2)));
                if (std::abs(u - 0.5) > w) continue;
            }
            bool charge = false;
            switch (h.fDivision) {
            case 1:
                charge = u >= 0.5;
                break;
            case 2:
                charge = v >= 0.5;
                break;
            case 3:
                charge = (u >= 0.5) != (v >= 0.5);
                break;
            case 4:
                charge = std::abs(u - v) < 0.16;
                break;
            case 5:
                charge = std::abs(u - (flag ? 0.36 : 0.5)) < 0.1 || std::abs(v - 0.5) < 0.1;
                break;
            case 6:
                charge = std::abs(u - v) < 0.1 || std::abs(u + v - 1) < 0.1;
                break;
            case 7:
                charge = v < 0.3;
                break;
            default:
                break;
            }
            img.At(x, y) = charge ? h.fCharge : h.fField;
        }
    const double r = std::min(width, height) * (h.fDivision == 7 ? 0.22 : 0.2);
    const double chargeY = h.fDivision == 7 ? top + height * 0.62 : cy;
    const Rgba c = h.fDivision == 0 || h.fDivision == 7 ? h.fCharge : h.fField == kArgent ? kSable : kArgent;
    switch (h.fCharge2) {
    case 1:
        DrawStar(img, cx, chargeY, r * 1.2, c);
        break;
    case 2:
        FillCircle(img, cx, chargeY, r, c);
        break;
    case 3: { // a crown: a band with three points
        const double w = r * 2.4;
        FillRectangle(img, int(cx - w / 2), int(chargeY), int(cx + w / 2), int(chargeY + r * 0.8), c);
        for (int k = 0; k < 3; ++k) {
            const double px = cx - w / 2 + w * (0.5 * k);
            StrokeLine(img, px, chargeY, std::clamp(px, cx - w / 2 + 1, cx + w / 2 - 1), chargeY - r,
                       std::max(1.0, r / 2.5), c);
        }
        break;
    }
    case 4:
        for (int32_t y = int(chargeY - r * 1.4); y <= int(chargeY + r * 1.4); ++y)
            for (int32_t x = int(cx - r); x <= int(cx + r); ++x)
                if (x >= 0 && y >= 0 && x < img.fWidth && y < img.fHeight &&
                    std::abs(x + 0.5 - cx) / r + std::abs(y + 0.5 - chargeY) / (r * 1.4) <= 1)
                    img.At(x, y) = c;
        break;
    default:
        break;
    }
    if (flag || width < 12) return;
    // The shield's outline.
    for (int32_t y = top; y < top + height; ++y)
        for (int32_t x = left; x < left + width; ++x) {
            if (x < 0 || y < 0 || x >= img.fWidth || y >= img.fHeight || img.At(x, y).a == 0) continue;
            auto out = [&](int i, int j) {
                return i < left || j < top || i >= left + width || j >= top + height || i >= img.fWidth ||
                       j >= img.fHeight || img.At(i, j).a == 0;
            };
            if (out(x - 1, y) || out(x + 1, y) || out(x, y - 1) || out(x, y + 1)) img.At(x, y) = kInk;
        }
}

ArtBook::ArtBook(const ArtSources& sources, const PaletteMapper& palette, std::vector<uint8_t> politicalMap)
    : fSources(sources), fPalette(palette), fPoliticalMap(std::move(politicalMap))
{
}

const std::vector<std::string>& ArtBook::RecipeWords()
{
    static const std::vector<std::string> kWords = {
        "terrain",   "river",       "rail",    "civilian",  "town",      "army",       "flags",
        "fleets",    "commodity",   "badges",  "region",    "coat",      "unit",       "unitsheet",
        "armysheet", "portrait",    "ship",    "shipsheet", "resources", "smallicons", "worldicons",
        "plate",     "detail",      "markers", "fill",      "industry",  "building",   "industryextra",
        "placard",   "armyplacard", "upgrade", "smoke",     "mapframe",  "mapbutton",
        "battlefield", "battlefort", "battlewalls", "battletrenches", "battlebutton", "battleblast",
        "orderwindow", "battleframe", "battleend", "battlestart", "briefing", "battlesea", "battleships",
        "battlewind",
        "techbutton",  "techplate",  "techpage",    "painted",
        "engineerstrip", "engineerbutton", "civilianwork", "industrybutton", "pagecorner", "expansionflag",
        "screen",    "globe",       "tab",     "notice", "button", "lounge",
        "ledgerline", "dealtabs", "tradeslider", "diptabs", "mapkey", "grantsplate", "providerpick"};
    return kWords;
}

const RgbaImage& ArtBook::Art(const std::string& package, const std::string& pattern)
{
    const std::string key = package + "|" + pattern;
    auto it = fCache.find(key);
    if (it != fCache.end()) return it->second;
    RgbaImage img;
    std::string error;
    if (!fSources.LoadPng(package, pattern, img, &error)) {
        fError = error;
        img = RgbaImage();
    }
    return fCache[key] = img;
}

const RgbaImage& ArtBook::Texture(const std::string& name)
{
    const std::string key = "texture|" + name;
    auto it = fCache.find(key);
    if (it != fCache.end()) return it->second;
    const RgbaImage& hex = Art(kWesnoth, std::string(kWesnothTerrain) + name + ".png");
    RgbaImage square;
    if (!hex.Empty()) {
        // The hexes of a 72 x 72 tile lie in columns 54 pixels apart, every other column 36 pixels lower;
        // so the pattern repeats every 108 x 72 pixels. Two periods down, one across, scale to the square.
        constexpr int kPeriodX = 108, kPeriodY = 144;
        RgbaImage field(kPeriodX + 216, kPeriodY + 216, hex.At(hex.fWidth / 2, hex.fHeight / 2));
        for (int col = -1; col <= 6; ++col)
            for (int row = -1; row <= 6; ++row) Over(field, hex, col * 54, row * 72 + ((col & 1) ? 36 : 0));
        square = Scale(Crop(field, 108, 72, kPeriodX, kPeriodY), kTileSize, kTileSize);
        for (Rgba& p : square.fPixels) p.a = 255;
    }
    return fCache[key] = square;
}

RgbaImage ArtBook::Sprite(const std::string& package, const std::string& pattern, int32_t width,
                          int32_t height, bool bottom)
{
    const RgbaImage& art = Art(package, pattern);
    if (art.Empty()) return RgbaImage();
    return Fit(TrimTransparent(ReplaceTeamColour(art, {40, 60, 150, 255})), width, height, bottom);
}

std::optional<RgbaImage> ArtBook::Make(const std::string& recipe, int32_t width, int32_t height,
                                       std::string* error)
{
    fError.clear();
    const std::vector<std::string> w = Words(recipe);
    const std::string what = w.empty() ? "" : w[0];
    const int n = Number(w, 1);
    RgbaImage img;
    if (what == "terrain" && n >= 0 && n <= 50 && (w.size() == 2 || (w.size() == 3 && SeasonOf(w[2]) > 0))) {
        fSeason = w.size() == 3 ? SeasonOf(w[2]) : 0;
        img = SeasonColours(Terrain(n), fSeason);
        fSeason = 0;
    }
    else if (what == "river" && n >= 0 && n < 24)
        img = River(n);
    else if (what == "rail" && n >= 0 && n < 6)
        img = Rail(n, w.size() > 2 && w[2] == "building");
    else if (what == "civilian" && n >= 0 && n < 9)
        img = Civilian(n, w.size() > 2 && w[2] == "lit" ? 1 : w.size() > 2 && w[2] == "unavailable" ? 2 : 0);
    else if (what == "town" && w.size() > 1)
        img = Town(recipe.substr(5));
    else if (what == "army" && n >= 0 && n < 8)
        img = Army(n);
    else if (what == "flags")
        img = SmallFlags(width, height);
    else if (what == "fleets" && n >= 0 && n < 3 && Number(w, 2) >= 0 && Number(w, 2) < 7)
        img = Fleets(n, Number(w, 2), width, height);
    else if (what == "commodity" && n >= 0 && n < 23)
        img = Commodity(n);
    else if (what == "badges" && n >= 0 && n < 2)
        img = Badges(n, width, height);
    else if (what == "region" && n >= 0 && n < 23)
        img = RegionMask(n, width, height);
    else if (what == "coat" && n >= 0 && n < 23)
        img = Coat(n, width, height);
    else if (what == "unit" && n >= 0 && n < 30)
        img = UnitOnPanel(n, width, height, Number(w, 2) == 1);
    else if (what == "unitsheet")
        img = UnitSheet(width, height, false);
    else if (what == "armysheet")
        img = UnitSheet(width, height, true);
    else if (what == "portrait" && n >= 0 && n < 9)
        img = Portrait(n, width, height);
    else if (what == "resources")
        img = ResourceStrip(width, height);
    else if (what == "smallicons")
        img = SmallIcons(width, height);
    else if (what == "worldicons")
        img = WorldIcons(width, height);
    else if (what == "plate" && n >= 0 && n < 23)
        img = Plate(n, width, height);
    else if (what == "detail" && n >= 0 && n < 8)
        img = DetailWorld(n, width, height);
    else if (what == "markers" && n >= 0 && n < 3 && Number(w, 2) >= 0 && Number(w, 2) < 7)
        img = CountryMarkers(n, Number(w, 2), width, height);
    else if (what == "fill" && ((n >= 0 && n < 7) || (w.size() > 1 && w[1] == "minor")))
        img = MapFill(n, width, height);
    else if (what == "armyplacard" && n >= 0 && n < 30)
        img = ArmyPlacard(n, w.size() > 2 && w[2] == "grey", width, height);
    else if (what == "upgrade")
        img = UpgradeButton(width, height);
    else if (what == "industry")
        img = IndustryBackground(width, height);
    else if (what == "battlefield" && n >= 0 && n < 4)
        img = BattleField(n, width, height);
    else if (what == "battlefort")
        img = BattleFort(width, height);
    else if (what == "battlewalls" && n >= 0 && n < 5)
        img = BattleWalls(n, width, height);
    else if (what == "battletrenches")
        img = BattleTrenches(width, height);
    else if (what == "battlebutton" && w.size() > 1)
        img = BattleButton(w[1], w.size() > 2 && w[2] == "down", width, height);
    else if (what == "battleframe")
        img = BattleFrame(width, height, w.size() > 1 && w[1] == "sea");
    else if (what == "battlesea")
        img = BattleSea(width, height);
    else if (what == "battleships")
        img = BattleShips(width, height);
    else if (what == "battlewind" && n >= 0 && n < 6)
        img = BattleWind(n, width, height);
    else if (what == "battleend" && n >= 0 && n < 7 && w.size() > 2 && (w[2] == "won" || w[2] == "lost") &&
             (w.size() == 3 || (w.size() == 4 && w[3] == "sea")))
        img = BattleEnd(n, w[2] == "won", w.size() == 4, width, height);
    else if (what == "battlestart")
        img = BattleStart(width, height);
    else if (what == "briefing")
        img = BriefingPage(width, height);
    else if (what == "battleblast" && w.size() > 2 && Number(w, 2) >= 0)
        img = BattleBlast(w[1], Number(w, 2), width, height);
    else if (what == "mapframe")
        img = MapFrame(width, height, w.size() > 1 && w[1] == "editor");
    else if (what == "button" && w.size() > 3)
        img = Button(w, width, height);
    else if (what == "lounge")
        img = LoungeArt(recipe, width, height);
    else if (what == "providerpick")
        img = ProviderPickArt(recipe, width, height);
    else if (what == "mapbutton" && w.size() > 1)
        img = MapButton(w[1], w.size() > 2 && w[2] == "pressed", width, height);
    else if (what == "building" && n >= 0 && n < 16 && Number(w, 2) >= 0 && Number(w, 2) < 4)
        img = Building(n, Number(w, 2),
                       w.size() > 3 && w[3] == "expanding" ? 1
                       : w.size() > 3 && w[3] == "mask"    ? 2
                                                           : 0);
    else if (what == "smoke" && n >= 0 && n < 24 && Number(w, 2) >= 0 && Number(w, 2) < 3 &&
             kIndustryAnimations[n][Number(w, 2)].fFrames > 0)
        img = IndustryAnimation(n, Number(w, 2));
    else if (what == "industryextra" && n >= 0 && n < 2)
        img = IndustryExtra(n);
    else if (what == "placard" && n >= 1 && n <= 13)
        img = IndustryPlacard(n, width, height);
    else if (what == "techbutton" && n >= 0 && n < 29)
        img = TechnologyButton(n, w.size() > 2 && w[2] == "pressed", width, height);
    else if (what == "techplate" && n >= 0 && n < 29)
        img = TechnologyPlate(n, width, height);
    else if (what == "techpage" && n >= 0 && n < 29)
        img = TechnologyPage(n, width, height);
    else if (what == "painted" && n >= 0)
        img = PaintedToTemplate(n, width, height);
    else if (what == "civilianwork" && n >= 0 && n < 9 && Number(w, 2) >= 0 && Number(w, 3) > Number(w, 2))
        img = CivilianWork(n, Number(w, 2), Number(w, 3));
    else if (what == "industrybutton" && w.size() > 1 && (w[1] == "end" || w[1] == "query")) {
        img = RgbaImage(width, height);
        IndustryToolButton(img, 0, 0, width, height, w[1] == "end", w.size() > 2 && w[2] == "pressed");
    } else if (what == "pagecorner" && w.size() > 1 && (w[1] == "back" || w[1] == "next"))
        img = PageCorner(w[1] == "next", width, height);
    else if (what == "expansionflag")
        img = ExpansionFlag(width, height);
    else if (what == "engineerstrip" && n >= 0 && n < 3)
        img = EngineerStrip(n, width, height);
    else if (what == "engineerbutton" && w.size() > 1)
        img = EngineerButton(w[1], w.size() > 2 && w[2] == "pressed", width, height);
    else if (what == "ship" && n >= 0 && n < 14) {
        img = Ship(n, width, height);
        // "ship N panel LEFT TOP": on the navy toolbar's panel as it lies under the placard, since the
        // placard is drawn as a plain picture and a clear pixel would show the key colour.
        if (!img.Empty() && w.size() > 4 && w[2] == "panel") {
            RgbaImage under = Crop(MapButton("panel", false, kNavyPanelWidth, kNavyPanelHeight), Number(w, 3, 0),
                                   Number(w, 4, 0), width, height);
            if (!under.Empty()) {
                Over(under, img, 0, 0);
                img = std::move(under);
            }
        }
    }
    else if (what == "shipsheet")
        img = ShipSheet(w.size() > 1 ? w[1] : std::string(), width, height);
    else if (what == "orderwindow")
        img = OrderWindow(w, width, height);

    else if (what == "screen")
        img = Screen(recipe.substr(recipe.find(' ') + 1), width, height);
    else if (what == "globe" && n >= 0 && Number(w, 2) > n)
        img = Globe(n, Number(w, 2), width, height, Number(w, 3, 0), Number(w, 4, 0));
    else if (what == "tab" && n >= 0 && n < 10) {
        // "tab N [LEFT TOP] [LABEL]": the label is the words after the number that are not the place.
        std::string label;
        for (size_t i = 2; i < w.size(); ++i)
            if (Number(w, i) < 0) label += (label.empty() ? "" : " ") + w[i];
        img = Tab(n, width, height, Number(w, 2), Number(w, 3), label);
    }
    else if (what == "notice" && n >= 0)
        img = Notice(n, width, height);
    else if (what == "ledgerline" && w.size() > 4 && n >= -1 && n < 23) {
        // The label is the rest of the recipe after the line's place.
        std::string label;
        for (size_t i = 4; i < w.size(); ++i) label += (label.empty() ? "" : " ") + w[i];
        img = LedgerLine(n, Number(w, 2, 0), Number(w, 3, 0), label, width, height);
    } else if (what == "dealtabs" && w.size() > 2)
        img = DealTabs(w[1] == "oil", w[2] == "selected", width, height);
    else if (what == "tradeslider")
        img = TradeSlider(width, height);
    else if (what == "diptabs" && w.size() > 2)
        img = DiplomacyTabs(w[1] == "right", w[2], w.size() > 3 && w[3] == "phase", width, height);
    else if (what == "mapkey" && n >= 0 && n < 5)
        img = MapKey(n, width, height);
    else if (what == "grantsplate")
        img = GrantsPlate(width, height);
    else {
        if (error) *error = "unknown art recipe \"" + recipe + "\"";
        return std::nullopt;
    }
    if (img.Empty() || !fError.empty()) {
        if (error) *error = "art recipe \"" + recipe + "\": " + (fError.empty() ? "no picture" : fError);
        return std::nullopt;
    }
    if (img.fWidth != width || img.fHeight != height) img = Fit(img, width, height);
    return img;
}

// --- Terrain ---------------------------------------------------------------------------------------

RgbaImage ArtBook::Terrain(int cell)
{
    switch (cell) {
    case 0:
        return Texture("grass/green");
    case 5:
        return Sea(0);
    case 38:
    case 39:
    case 40:
    case 41:
        return Sea(cell - 37);
    case 22:
    case 23:
    case 24:
        return Coast(cell - 21, false, false);
    case 33:
    case 34:
    case 35:
        return Coast(cell - 32, true, false);
    case 42:
    case 43:
    case 44:
        return Coast(cell - 41, false, true);
    case 45:
        return Coast(1, true, true);
    case 50: { // beyond the edge of a flat map: blank parchment, hatched
        RgbaImage img(kTileSize, kTileSize, {226, 214, 184, 255});
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x)
                if ((x + y) % 8 == 0) img.At(x, y) = {190, 174, 140, 255};
        return img;
    }
    default:
        break;
    }
    // Base pictures show the terrain as a patch in the middle; edge pictures (copied into the parts of a
    // tile next to a neighbour of the same kind) show it from border to border, so patches join.
    static const std::map<int, std::pair<int, bool>> kFeature = {
        {1, {1, false}},   {16, {1, true}},  {2, {2, false}},   {17, {2, true}},   {18, {18, true}},
        {3, {3, false}},   {19, {3, true}},  {20, {20, true}},  {11, {11, false}}, {30, {11, true}},
        {31, {31, true}},  {4, {4, false}},  {21, {4, true}},   {6, {6, false}},   {25, {6, true}},
        {27, {27, true}},  {36, {36, true}}, {14, {14, true}},  {7, {7, false}},   {26, {7, true}},
        {8, {8, false}},   {10, {8, true}},  {9, {9, false}},   {13, {9, true}},   {12, {12, true}},
        {15, {15, false}}, {37, {15, true}}, {28, {28, false}}, {29, {28, true}},  {32, {32, true}},
        {46, {46, false}}, {47, {46, true}}, {48, {48, false}}, {49, {48, true}},
    };
    auto it = kFeature.find(cell);
    if (it == kFeature.end()) return RgbaImage();
    return TerrainFeature(it->second.first, it->second.second);
}

RgbaImage ArtBook::TerrainFeature(int kind, bool edge)
{
    const RgbaImage& grass = Texture("grass/green");
    if (grass.Empty()) return RgbaImage();
    const uint32_t seed = uint32_t(kind * 7 + (edge ? 1 : 0));
    auto patch = [&](const RgbaImage& ground, double radius = 22) {
        return edge ? ground : Blend(grass, ground, seed, radius);
    };
    // Fields: rows of furrows or plants in a colour over a ground.
    auto fields = [&](const RgbaImage& ground, Rgba row, int spacing, bool dots) {
        RgbaImage f = ground;
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x) {
                const int band = (x + y / 2) / 16; // fields of different crops side by side
                const bool on =
                    dots ? ((y % spacing == 1) && ((x + band * 2) % 3 == 0)) : ((y + band * 2) % spacing < 1);
                if (on) f.At(x, y) = Mix(f.At(x, y), row, 180);
                if ((x + y / 2) % 16 == 0) f.At(x, y) = Mix(f.At(x, y), {90, 110, 50, 255}, 160); // hedgerows
            }
        return patch(f, 24);
    };
    switch (kind) {
    case 1:
    case 48: { // forests: broadleaf, and the dark fir forest of class 15
        const bool fir = kind == 48;
        RgbaImage floor = Recolour(grass, [&](Rgba p) {
            return Mix(Shade(p, fir ? 70 : 82), {60, 90, 40, 255}, 60);
        });
        RgbaImage img = patch(floor, 24);
        const std::string tree = fir                ? "forest/pine.png"
                                 : fSeason == 1 ? "forest/deciduous-fall.png"
                                 : fSeason == 2 ? "forest/deciduous-winter-snow.png"
                                                : "forest/deciduous-summer.png";
        const RgbaImage& art = Art(kWesnoth, std::string(kWesnothTerrain) + tree);
        if (art.Empty()) return RgbaImage();
        const RgbaImage trees = Fit(TrimTransparent(art), edge ? 40 : 54, edge ? 40 : 54);
        if (edge)
            StampWrapped(img, trees, {{16, 16}, {48, 16}, {0, 44}, {32, 44}});
        else
            Over(img, trees, 7, 5);
        return img;
    }
    case 2:
    case 18:
    case 28:
    case 32: { // hills; wool hills are drier; the second edge leans to rock
        const RgbaImage& h = Texture(kind == 28 || kind == 32 ? "hills/dry" : "hills/regular");
        if (h.Empty()) return RgbaImage();
        RgbaImage ground = h;
        if (kind == 18 || kind == 32)
            ground = Recolour(h, [](Rgba p) { return Mix(p, {128, 118, 100, 255}, 90); });
        return patch(ground, 23);
    }
    case 3:
    case 11:
    case 19:
    case 20:
    case 30:
    case 31: { // mountains: rock with peaks drawn over it
        const RgbaImage& rock = Texture("hills/dry");
        if (rock.Empty()) return RgbaImage();
        RgbaImage ground = Recolour(rock, [](Rgba p) { return Mix(p, {120, 112, 100, 255}, 120); });
        if (kind == 20 || kind == 31) ground = Texture("hills/regular");
        RgbaImage img = patch(ground, 24);
        const bool snowy = kind == 11 || kind == 30 || kind == 31;
        const RgbaImage& art = Art(kWesnoth, std::string(kWesnothTerrain) +
                                                 (snowy ? "mountains/snow.png" : "mountains/basic.png"));
        if (art.Empty()) return RgbaImage();
        const RgbaImage peak = TrimTransparent(art);
        if (edge)
            StampWrapped(img, Fit(peak, 30, 30), {{16, 18}, {48, 18}, {0, 48}, {32, 48}});
        else
            Over(img, Fit(peak, 54, 54), 5, 3);
        return img;
    }
    case 4: { // swamp: dark water and reeds
        const RgbaImage& water = Texture("swamp/water");
        const RgbaImage& reed = Art(kWesnoth, std::string(kWesnothTerrain) + "swamp/reed.png");
        if (water.Empty() || reed.Empty()) return RgbaImage();
        RgbaImage img = patch(Recolour(water, [](Rgba p) { return Mix(p, {104, 128, 84, 255}, 150); }), 24);
        const RgbaImage reeds = Fit(TrimTransparent(reed), 26, 24);
        StampWrapped(img, reeds,
                     edge ? std::vector<SidePoint>{{14, 14}, {46, 14}, {30, 46}, {62, 46}}
                          : std::vector<SidePoint>{{22, 24}, {42, 38}});
        return img;
    }
    case 6:
    case 27:
    case 36:
    case 14: { // desert sands, four patterns
        const char* names[] = {"sand/desert", "sand/desert2", "sand/desert3", "sand/desert4"};
        const int v = kind == 6 ? 0 : kind == 27 ? 1 : kind == 36 ? 2 : 3;
        const RgbaImage& sand = Texture(names[v]);
        if (sand.Empty()) return RgbaImage();
        return patch(sand, 24);
    }
    case 7: { // grain: golden fields
        const RgbaImage& dry = Texture("grass/dry");
        if (dry.Empty()) return RgbaImage();
        return fields(Recolour(dry,
                               [](Rgba p) {
                                   return Mix(p, {214, 178, 80, 255}, 90);
                               }),
                      {150, 110, 40, 255}, 4, false);
    }
    case 8: { // cotton: green rows with white bolls
        const RgbaImage& semi = Texture("grass/semi-dry");
        if (semi.Empty()) return RgbaImage();
        return fields(semi, {250, 250, 244, 255}, 4, true);
    }
    case 9:
    case 12: { // pasture for cattle, and the dry grass of horse country, fenced
        const RgbaImage& g = Texture(kind == 9 ? "grass/green" : "grass/dry");
        if (g.Empty()) return RgbaImage();
        RgbaImage ground = kind == 9 ? Recolour(g,
                                                [](Rgba p) {
                                                    return Mix(p, {150, 190, 90, 255}, 80);
                                                })
                                     : g;
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x)
                if ((y % 32 == 12 && x % 4 != 3) || (x % 32 == 20 && y % 4 != 3))
                    ground.At(x, y) = {110, 80, 50, 255};
        return kind == 12 ? ground : patch(ground, 24);
    }
    case 15: { // orchards and market gardens: rows of small round trees
        RgbaImage ground = Recolour(grass, [](Rgba p) { return Mix(p, {130, 160, 70, 255}, 60); });
        for (int y = 6; y < kTileSize; y += 12)
            for (int x = (y / 12 % 2) * 6 + 3; x < kTileSize; x += 12) {
                FillCircle(ground, x + 1, y + 1, 3.6, {40, 60, 24, 255});
                FillCircle(ground, x, y, 3.4, {60, 120, 40, 255});
                FillCircle(ground, x - 1, y - 1, 1.5, {110, 170, 70, 255});
            }
        return patch(ground, 24);
    }
    case 46: { // polar snow
        const RgbaImage& snow = Texture("frozen/snow");
        if (snow.Empty()) return RgbaImage();
        return patch(Recolour(snow, [](Rgba p) { return Mix(p, {176, 190, 200, 255}, 90); }), 25);
    }
    default:
        return RgbaImage();
    }
}

RgbaImage ArtBook::Sea(int wave)
{
    static const char* kFrames[] = {"water/ocean-A01", "water/ocean-A04", "water/ocean-A07",
                                    "water/ocean-A10", "water/ocean-A13"};
    const RgbaImage& water = Texture(kFrames[std::clamp(wave, 0, 4)]);
    if (water.Empty()) return RgbaImage();
    // A calmer, lighter sea than the art's, closer to the tinted seas of printed maps.
    RgbaImage img = Recolour(water, [](Rgba p) { return Mix(p, {92, 138, 178, 255}, 150); });
    if (wave == 0) return img;
    // Wave variants: a few engraved wave strokes.
    for (int k = 0; k < 2 + wave; ++k) {
        const double cx = 8 + int(Hash(uint32_t(k), uint32_t(wave), 77) % 48);
        const double cy = 8 + int(Hash(uint32_t(k), uint32_t(wave), 78) % 48);
        for (double t = -5; t <= 5; t += 0.5) {
            const int x = int(cx + t), y = int(cy - 1.2 * std::sin((t + 5) / 10 * std::numbers::pi * 2));
            if (x >= 0 && y >= 0 && x < kTileSize && y < kTileSize) img.At(x, y) = {196, 220, 236, 255};
        }
    }
    return img;
}

RgbaImage ArtBook::Coast(int v, bool alternate, bool mouths)
{
    const RgbaImage sea = Sea(0);
    const RgbaImage& grass = Texture("grass/green");
    if (sea.Empty() || grass.Empty()) return RgbaImage();
    // The sides with land: all six, the even sides, or the odd sides (the three corner shapes).
    bool land[6];
    for (int d = 0; d < 6; ++d) land[d] = v == 1 || (v == 2 && d % 2 == 0) || (v == 3 && d % 2 == 1);
    const uint32_t seed = alternate ? 31 : 17;
    RgbaImage img = sea;
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x) {
            double d = 1e9;
            for (int s = 0; s < 6; ++s)
                if (land[s])
                    d = std::min(d, SegmentDistance(x + 0.5, y + 0.5, kSides[s].ax, kSides[s].ay,
                                                    kSides[s].bx, kSides[s].by));
            if (mouths) // inlets where a river meets the coast, at the middles of the sides
                for (const SidePoint& m : kSideMiddle) {
                    const double dx = x + 0.5 - m.fX, dy = y + 0.5 - m.fY;
                    if (std::sqrt(dx * dx + dy * dy) < 15 && std::min(std::abs(dx), std::abs(dy)) < 3.5)
                        d = std::max(d, 20.0);
                }
            const double shore =
                13 + (Noise(x, y, seed, 8) - 0.5) * 10 + (Noise(x, y, seed + 1, 4) - 0.5) * 3;
            Rgba& p = img.At(x, y);
            if (d < shore - 3.5)
                p = grass.At(x, y);
            else if (d < shore - 1.2)
                p = Mix(kSand, grass.At(x, y), 40);
            else if (d < shore)
                p = kInk; // the drawn coastline
            else if (d > shore + 3 && d < shore + 4)
                p = Mix(p, {200, 222, 236, 255}, 150); // water-lining
            else if (d > shore + 7 && d < shore + 7.8)
                p = Mix(p, {180, 208, 228, 255}, 110);
        }
    return img;
}

RgbaImage ArtBook::River(int piece)
{
    RgbaImage img(kTileSize, kTileSize);
    // A river runs from the middle of one side to the middle of another, bending through the centre; a
    // spring rises in a small pool and runs out by one side.
    std::vector<std::pair<double, double>> path;
    auto bezier = [&](SidePoint a, SidePoint c, SidePoint b) {
        for (int i = 0; i <= 48; ++i) {
            const double t = i / 48.0;
            path.emplace_back((1 - t) * (1 - t) * a.fX + 2 * t * (1 - t) * c.fX + t * t * b.fX,
                              (1 - t) * (1 - t) * a.fY + 2 * t * (1 - t) * c.fY + t * t * b.fY);
        }
    };
    const SidePoint centre{32, 32};
    // Variant pieces of the same pair wander a little differently.
    const SidePoint bend{32 + (piece % 2 ? 4 : -4), 32 + (piece % 3 == 0 ? 3 : -3)};
    bool spring = piece >= 16;
    if (!spring)
        bezier(kSideMiddle[kRiverJoinSides[piece][0]], bend, kSideMiddle[kRiverJoinSides[piece][1]]);
    else
        bezier(centre,
               {(centre.fX + kSideMiddle[kRiverSpringSide[piece - 16]].fX) / 2 + 3,
                (centre.fY + kSideMiddle[kRiverSpringSide[piece - 16]].fY) / 2 - 3},
               kSideMiddle[kRiverSpringSide[piece - 16]]);
    for (size_t i = 1; i < path.size(); ++i)
        StrokeLine(img, path[i - 1].first, path[i - 1].second, path[i].first, path[i].second, 5.0, kInk);
    for (size_t i = 1; i < path.size(); ++i)
        StrokeLine(img, path[i - 1].first, path[i - 1].second, path[i].first, path[i].second, 3.2,
                   kRiverBlue);
    for (size_t i = 1; i < path.size(); ++i)
        StrokeLine(img, path[i - 1].first, path[i - 1].second, path[i].first, path[i].second, 1.2,
                   kRiverLight);
    if (spring) {
        FillCircle(img, 32, 32, 5, kInk);
        FillCircle(img, 32, 32, 4, kRiverBlue);
        FillCircle(img, 31, 31, 1.8, kRiverLight);
    }
    return img;
}

RgbaImage ArtBook::Rail(int direction, bool building)
{
    RgbaImage img(kTileSize, kTileSize);
    const SidePoint end = kSideMiddle[direction];
    const double dx = end.fX - 32.0, dy = end.fY - 32.0, len = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / len, uy = dy / len;
    // Sleepers across the line every 5 pixels; the rails over them (a built line only).
    for (double t = 3; t <= len; t += 5) {
        const double cx = 32 + ux * t, cy = 32 + uy * t;
        StrokeLine(img, cx - uy * 4, cy + ux * 4, cx + uy * 4, cy - ux * 4, 1.6,
                   building ? Rgba{150, 110, 70, 255} : Rgba{92, 62, 36, 255});
    }
    if (!building) {
        for (int side : {-1, 1})
            StrokeLine(img, 32 + side * uy * 2, 32 - side * ux * 2, end.fX + side * uy * 2,
                       end.fY - side * ux * 2, 1.2, kInk);
    } else {
        for (double t = 0; t + 3 <= len; t += 8) // surveyed, not laid: a dashed line
            StrokeLine(img, 32 + ux * t, 32 + uy * t, 32 + ux * (t + 3), 32 + uy * (t + 3), 1.2, kInk);
    }
    FillCircle(img, 32, 32, 3, kInk);
    return img;
}

// --- Towns, civilians, armies, fleets ----------------------------------------------------------------

RgbaImage ArtBook::Civilian(int cell, int form)
{
    // The strip's order of civilians: engineer, farmer, miner, prospector, developer, fisherman, forester,
    // rancher, driller.
    static const char* kArt[9] = {"hardyPioneer",      "expertFarmer",     "expertOreMiner",
                                  "expertSilverMiner", "elderStatesman",   "expertFisherman",
                                  "expertLumberJack",  "expertFurTrapper", "masterBlacksmith"};
    RgbaImage figure =
        Sprite(kFreecol, std::string(kFreecolImages) + "units/civilian/" + kArt[cell] + ".png", 40, 52);
    if (figure.Empty()) return RgbaImage();
    if (form == 1) figure = Outlined(figure, kHighlight);
    if (form == 2) figure = Greyed(figure);
    RgbaImage img(kTileSize, kTileSize);
    Over(img, figure, 12, 4);
    return img;
}

RgbaImage ArtBook::Town(const std::string& what)
{
    const std::string settlements = std::string(kFreecolImages) + "settlements/";
    const std::string buildings = std::string(kFreecolImages) + "buildings/";
    RgbaImage img(kTileSize, kTileSize);
    auto place = [&](const RgbaImage& s, int x, int y) {
        if (s.Empty()) return false;
        Over(img, s, x, y);
        return true;
    };
    bool ok = true;
    if (what == "capital")
        ok = place(Sprite(kFreecol, settlements + "large.png", 60, 46), 2, 14);
    else if (what == "city 0")
        ok = place(Sprite(kFreecol, settlements + "small.png", 44, 34), 10, 24);
    else if (what == "city 1")
        ok = place(Sprite(kFreecol, settlements + "medium.png", 52, 40), 6, 20);
    else if (what == "city 2")
        ok = place(Sprite(kFreecol, settlements + "large.png", 58, 44), 3, 16);
    else if (what == "minor capital")
        ok = place(Sprite(kWesnoth, std::string(kWesnothTerrain) + "castle/castle-tile.png", 46, 44), 9, 14);
    else if (what == "minor city")
        ok = place(Sprite(kWesnoth, std::string(kWesnothTerrain) + "village/human-city.png", 40, 46), 12, 12);
    else if (what.rfind("fort ", 0) == 0) {
        static const char* kForts[3] = {"stockade.png", "fort.png", "fortress.png"};
        const int level = Number(Words(what), 1);
        if (level < 1 || level > 3) return RgbaImage();
        ok = place(Sprite(kFreecol, buildings + kForts[level - 1], 40, 30), 24, 34);
    } else {
        // Ports and depots: "port", "depot", "port depot", each with "connected" or "cut off".
        const bool port = what.find("port") != std::string::npos;
        const bool depot = what.find("depot") != std::string::npos;
        const bool cut = what.find("cut") != std::string::npos;
        RgbaImage docks = port ? Sprite(kFreecol, buildings + "docks.png", 34, 26) : RgbaImage(1, 1);
        RgbaImage station = depot ? Sprite(kFreecol, buildings + "depot.png", 30, 24) : RgbaImage(1, 1);
        if (docks.Empty() || station.Empty()) return RgbaImage();
        if (cut) { // a place no railway reaches: faded
            docks = Greyed(docks);
            station = Greyed(station);
        }
        if (port) Over(img, docks, 30, 38);
        if (depot) Over(img, station, 2, 38);
    }
    return ok ? img : RgbaImage();
}

RgbaImage ArtBook::Army(int n)
{
    static const char* kArt[4] = {"units/soldier/soldier.png", "units/soldier/veteranSoldier.png",
                                  "units/soldier/colonialRegular.png", "units/civilian/kingsRegular.png"};
    RgbaImage figure = Sprite(kFreecol, std::string(kFreecolImages) + kArt[n / 2], 16, 36);
    if (figure.Empty()) return RgbaImage();
    RgbaImage img(18, 38);
    if (n % 2) {
        // The selected army: the figure lit in the highlight's colour on a bright ring, all of it edged in
        // black, so its blink shows on dark ground (the light figure and ring) and on light ground (the
        // black edge) alike.
        constexpr Rgba kEdge{0, 0, 0, 255};
        for (int y = 29; y < 38; ++y)
            for (int x = 0; x < 18; ++x) {
                const double dx = (x + 0.5 - 9) / 9.0, dy = (y + 0.5 - 33.6) / 4.4;
                const double r = dx * dx + dy * dy;
                if (r <= 1.0) img.At(x, y) = r >= 0.7 ? kEdge : r >= 0.3 ? kHighlight : kEdge;
            }
        Over(img, Recolour(figure, [](Rgba p) {
                 Rgba lit = Mix(p, kHighlight, 120);
                 lit.a = p.a;
                 return lit;
             }),
             1, 1);
        return Outlined(img, kEdge);
    }
    Over(img, figure, 1, 1);
    return img;
}

RgbaImage ArtBook::SmallFlags(int32_t width, int32_t height)
{
    // Flags of 9 x 6: the seven great powers at x = 9 c, then the one flag every minor nation shows.
    RgbaImage img(width, height);
    for (int c = 0; c < 8; ++c) {
        const int country = c < 7 ? c : 7;
        DrawArms(img, country, c * 9, 0, 9, height, true);
        if (c == 7) FillRectangle(img, c * 9, 0, c * 9 + 9, height, NationColour(7, fPalette));
    }
    return img;
}

RgbaImage ArtBook::Fleets(int era, int country, int32_t width, int32_t height)
{
    // Nineteen 64 x 64 cells, cell f for the tile's marker f (the fleet map's numbering): 1-6 the order
    // markers (a buoy, then blockade, in harbour, sail, patrol, invade) as signs on the power's medallion,
    // 7-13 the fleets of powers 0-6 in their colours and flags, 14 the fleet in port, 16 the fleet at sea;
    // 15 and 17, the lit forms of 14 and 16, and 18 are the power's ships too. The ships follow the era:
    // sail, then ironclads, then steel.
    static const char* kEraShips[3][3] = {{"u.frigate", "u.galleon", "u.caravel"},
                                          {"u.ironclad", "u.transport", "u.frigate"},
                                          {"u.battleship", "u.cruiser", "u.destroyer"}};
    const RgbaImage& sheet = Art(kFreeciv, "usr/share/games/freeciv/amplio2/units.png");
    if (sheet.Empty()) return RgbaImage();
    // The cells of the tile set's unit sheet: 64 x 48 at (1 + 65 column, 1 + 49 row).
    static const std::map<std::string, std::pair<int, int>> kCells = {
        {"u.frigate", {0, 13}},  {"u.galleon", {1, 15}},   {"u.caravel", {1, 3}},  {"u.ironclad", {0, 14}},
        {"u.transport", {1, 6}}, {"u.battleship", {0, 2}}, {"u.cruiser", {0, 10}}, {"u.destroyer", {1, 11}}};
    RgbaImage img(width, height);
    for (int f = 0; f < width / kTileSize; ++f) {
        if (f >= 1 && f <= 6) { // the order markers
            RgbaImage sign = OrderMarker(f, country, 40);
            Over(img, sign, f * kTileSize + 12, 12);
            continue;
        }
        // A foreign power's fleet in its own colours and flag; every other cell the power's own.
        const int owner = f >= 7 && f <= 13 ? f - 7 : country;
        const auto cell = kCells.at(kEraShips[std::clamp(era, 0, 2)][(f / 2) % 3]);
        RgbaImage ship = Fit(TrimTransparent(Crop(sheet, 1 + 65 * cell.second, 1 + 49 * cell.first, 64, 48)),
                             56, 40, true);
        ship = ReplaceTeamColour(ship, NationColour(owner, fPalette));
        RgbaImage marker(kTileSize, kTileSize);
        Over(marker, ship, 4, 14);
        // The owner's flag at the masthead.
        DrawArms(marker, owner, 44, 6, 14, 9, true);
        if (f == 15 || f == 17) marker = Outlined(marker, kHighlight);
        Over(img, marker, f * kTileSize, 0);
    }
    return img;
}

RgbaImage ArtBook::Badges(int half, int32_t width, int32_t height)
{
    // The banner strip: 16 x 16 badges in 80 cells; picture 1422 holds cells 0-63 and picture 1423 the
    // rest. Cells 22-28 the great powers' capitals, 29 a minor nation's capital, 38-44 the powers' ports,
    // 45 a minor nation's port; from x = 1024 on, 32-pixel flag marks of the powers (cells 64, 66, ...),
    // and of the minor nations at 1248. Other cells hold a power's plain badge.
    RgbaImage img(width, height);
    for (int cell = 0; cell * 16 < width; ++cell) {
        const int x = half * 1024 + cell * 16;
        const int left = cell * 16;
        if (x >= 1024) { // flag marks: a pennant on a staff, 32 pixels a mark
            const int country = (x - 1024) / 32;
            if ((x - 1024) % 32) continue;
            StrokeLine(img, left + 2, 1, left + 2, 15, 1.2, kInk);
            DrawArms(img, country < 7 ? country : 7, left + 3, 2, 11, 8, true);
            continue;
        }
        const int c16 = x / 16;
        if (c16 >= 22 && c16 <= 29) { // capitals: a star in the power's colour
            const int country = c16 - 22;
            FillCircle(img, left + 8, 8, 7.5, kInk);
            FillCircle(img, left + 8, 8, 6.5, NationColour(country < 7 ? country : 7, fPalette));
            DrawStar(img, left + 8, 8, 5.5, {250, 244, 220, 255});
        } else if (c16 >= 38 && c16 <= 45) { // ports: an anchor
            const int country = c16 - 38;
            FillCircle(img, left + 8, 8, 7.5, kInk);
            FillCircle(img, left + 8, 8, 6.5, NationColour(country < 7 ? country : 7, fPalette));
            const Rgba w{250, 244, 220, 255};
            StrokeLine(img, left + 8, 3, left + 8, 13, 1.5, w);
            StrokeLine(img, left + 5, 6, left + 11, 6, 1.3, w);
            StrokeLine(img, left + 4, 10, left + 8, 13, 1.3, w);
            StrokeLine(img, left + 12, 10, left + 8, 13, 1.3, w);
        } else {
            DrawArms(img, c16 % 23, left + 2, 1, 12, 14, false);
        }
    }
    return img;
}

RgbaImage ArtBook::RegionMask(int country, int32_t width, int32_t height)
{
    // The country's tiles on the political map at five pixels a tile, set pixels black on white, made as
    // the game makes a region from a list of tiles: each tile's square and one-pixel bridges toward
    // tiles of its own in the next row, each added by exclusive-or (a pixel added twice is clear again),
    // so a corner between two sea neighbours loses its pixel. The diplomacy screens' regions are read
    // from these pictures.
    if (fPoliticalMap.size() != size_t(kNumTiles)) {
        fError = "no political map";
        return RgbaImage();
    }
    std::vector<uint8_t> set(size_t(width) * size_t(height), 0);
    auto flip = [&](int x, int y, int w, int h) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (i >= 0 && j >= 0 && i < width && j < height)
                    set[size_t(j) * size_t(width) + size_t(i)] ^= 1;
    };
    auto owner = [&](int tile) { return tile < 0 ? -1 : int(fPoliticalMap[size_t(tile)]); };
    auto sea = [&](int tile) { return tile >= 0 && fPoliticalMap[size_t(tile)] >= 23; };
    int16_t n[kNumDirections];
    for (int tile = 0; tile < kNumTiles; ++tile) {
        if (owner(tile) != country) continue;
        const int col = tile % kMapColumns, row = tile / kMapColumns;
        // The tile's cell at 16 pixels a tile, scaled by 5/16 with the fraction cut toward zero.
        const int x0 = 49 + (16 * col - (row % 2 == 0 ? 8 : 0)) * 5 / 16, y0 = 45 + row * 5;
        flip(x0, y0, 5, 5);
        ::GetTileNeighbors(tile, n, false);
        enum { kNE, kE, kSE, kSW, kW, kNW };
        auto bridge = [&](int a, int b) {
            return n[a] >= 0 && n[b] >= 0 && owner(n[a]) != country && owner(n[b]) == country;
        };
        auto coast = [&](int a, int b) { return n[a] >= 0 && n[b] >= 0 && sea(n[a]) && sea(n[b]); };
        if (bridge(kE, kSE)) flip(x0 + 5, y0 + 4, 1, 1);
        if (coast(kW, kSW)) flip(x0, y0 + 4, 1, 1);
        if (bridge(kE, kNE)) flip(x0 + 5, y0, 1, 1);
        if (coast(kW, kNW)) flip(x0, y0, 1, 1);
        if (bridge(kW, kSW)) flip(x0 - 1, y0 + 4, 1, 1);
        if (coast(kE, kSE)) flip(x0 + 4, y0 + 4, 1, 1);
        if (bridge(kW, kNW)) flip(x0 - 1, y0, 1, 1);
        if (coast(kE, kNE)) flip(x0 + 4, y0, 1, 1);
    }
    RgbaImage img(width, height, {255, 255, 255, 255});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (set[size_t(y) * size_t(width) + size_t(x)]) img.At(x, y) = {0, 0, 0, 255};
    return img;
}

RgbaImage ArtBook::Coat(int country, int32_t width, int32_t height)
{
    RgbaImage img(width, height, {236, 226, 200, 255});
    const int w = width * 3 / 4, h = std::min(height * 3 / 4, w * 4 / 3);
    DrawArms(img, country, (width - w) / 2, (height - h) / 2, w, h, false);
    return img;
}

// --- Units, civilians and ships of the screens --------------------------------------------------------

namespace {

// The tile set's unit sheet: 64 x 48 cells at (1 + 65 column, 1 + 49 row), by row and column.
struct SheetCell {
    int fRow = 0, fColumn = 0;
};
// The thirty military unit kinds: eight classes (garrison, three of foot, two mounted, two guns) in three
// eras, then engineers and commanders. Figures of the century only: freecol's soldiers, horsemen,
// pioneers and mounted officers, the tile set's musketeers, riflemen, cavalry and guns.
struct UnitArt {
    const char* fFreecol; // a freecol figure, or null for a cell of the tile set
    SheetCell fCell;
};
constexpr UnitArt kUnitArt[30] = {
    {nullptr, {0, 19}},
    {"units/soldier/colonialRegular.png", {}},
    {"units/soldier/soldier.png", {}},
    {"units/soldier/veteranSoldier.png", {}},
    {nullptr, {1, 12}},
    {"units/dragoon/dragoon.png", {}},
    {"units/wagon/artillery.png", {}},
    {nullptr, {0, 4}},
    {nullptr, {1, 16}},
    {nullptr, {1, 2}},
    {nullptr, {1, 2}},
    {nullptr, {2, 5}},
    {nullptr, {1, 12}},
    {nullptr, {1, 9}},
    {nullptr, {2, 3}},
    {nullptr, {2, 3}},
    {nullptr, {1, 2}},
    {nullptr, {1, 2}},
    {nullptr, {2, 5}},
    {nullptr, {2, 0}},
    {nullptr, {1, 9}},
    {"units/cavalry/kingsRegular.png", {}},
    {nullptr, {2, 3}},
    {nullptr, {0, 1}},
    {"units/pioneer/pioneer.png", {}},
    {"units/pioneer/hardyPioneer.png", {}},
    {nullptr, {2, 14}},
    {"units/scout/seasonedScout.png", {}},
    {"units/scout/kingsRegular.png", {}},
    {"units/scout/veteranSoldier.png", {}},
};

} // namespace

RgbaImage ArtBook::Unit(int kind, int32_t width, int32_t height, bool facingLeft)
{
    RgbaImage figure;
    if (kUnitArt[kind].fFreecol) {
        figure = Sprite(kFreecol, std::string(kFreecolImages) + kUnitArt[kind].fFreecol, width, height);
    } else {
        const RgbaImage& sheet = Art(kFreeciv, "usr/share/games/freeciv/amplio2/units.png");
        if (sheet.Empty()) return RgbaImage();
        const SheetCell c = kUnitArt[kind].fCell;
        figure = Fit(TrimTransparent(Crop(sheet, 1 + 65 * c.fColumn, 1 + 49 * c.fRow, 64, 48)), width, height,
                     true);
    }
    if (figure.Empty()) return RgbaImage();
    // The figures face left in the art: the right-facing form is the mirror image.
    return facingLeft ? figure : MirrorX(figure);
}

RgbaImage ArtBook::UnitOnPanel(int kind, int32_t width, int32_t height, bool facingLeft)
{
    // The battle toolbar shows these pictures as they are, so the figure stands on a framed panel.
    const RgbaImage figure = Unit(kind, width - 4, height - 4, facingLeft);
    if (figure.Empty()) return RgbaImage();
    RgbaImage img(width, height, Rgba{236, 228, 206, 255});
    for (int k = 0; k < width; ++k) img.At(k, 0) = img.At(k, height - 1) = kInk;
    for (int k = 0; k < height; ++k) img.At(0, k) = img.At(width - 1, k) = kInk;
    Over(img, figure, 2, 2);
    return img;
}

RgbaImage ArtBook::UnitSheet(int32_t width, int32_t height, bool chooser)
{
    RgbaImage img(width, height);
    if (!chooser) {
        // Cells of 50 x 50: column = unit kind; row 0 facing right, row 1 facing left.
        for (int kind = 0; kind < 30 && kind * 50 < width; ++kind)
            for (int row = 0; row < 2 && row * 50 < height; ++row) {
                const RgbaImage u = Unit(kind, 50, 50, row == 1);
                if (u.Empty()) return RgbaImage();
                Over(img, u, kind * 50, row * 50);
            }
        return img;
    }
    // The garrison's chooser: a 128-pixel column per kind, the unchosen picture and the chosen one beside it.
    for (int kind = 0; kind < 30 && kind * 128 < width; ++kind)
        for (int chosen = 0; chosen < 2; ++chosen) {
            const int left = kind * 128 + chosen * 64;
            FillRectangle(img, left, 0, left + 63, height,
                          chosen ? Rgba{226, 206, 150, 255} : Rgba{236, 228, 206, 255});
            const RgbaImage u = Unit(kind, 58, height - 4, false);
            if (u.Empty()) return RgbaImage();
            Over(img, u, left + 2, 2);
            if (chosen) {
                for (int k = 0; k < 63; ++k) img.At(left + k, 0) = img.At(left + k, height - 1) = kInk;
                for (int k = 0; k < height; ++k) img.At(left, k) = img.At(left + 62, k) = kInk;
            }
        }
    return img;
}

RgbaImage ArtBook::Portrait(int kind, int32_t width, int32_t height)
{
    // Civilian kinds in the game's order: miner, prospector, farmer, forester, engineer, rancher,
    // fisherman, developer, driller.
    static const char* kArt[9] = {"expertOreMiner",   "expertSilverMiner", "expertFarmer",
                                  "expertLumberJack", "hardyPioneer",      "expertFurTrapper",
                                  "expertFisherman",  "elderStatesman",    "masterBlacksmith"};
    const RgbaImage figure =
        Sprite(kFreecol, std::string(kFreecolImages) + "units/civilian/" + kArt[kind] + ".png", width - 6,
               height - 6);
    if (figure.Empty()) return RgbaImage();
    RgbaImage img(width, height, {232, 220, 190, 255});
    for (int y = 0; y < height; ++y) // a vignette of the paper behind the figure
        for (int x = 0; x < width; ++x) {
            const int dx = 2 * x - width, dy = 2 * y - height;
            const int t = std::min(256, (dx * dx + dy * dy) * 256 / (width * width + height * height));
            img.At(x, y) = Mix(img.At(x, y), {176, 150, 110, 255}, t);
        }
    Over(img, figure, 3, 3);
    for (int x = 0; x < width; ++x) img.At(x, 0) = img.At(x, height - 1) = kInk;
    for (int y = 0; y < height; ++y) img.At(0, y) = img.At(width - 1, y) = kInk;
    return img;
}

RgbaImage ArtBook::Ship(int shipClass, int32_t width, int32_t height)
{
    // The fourteen ship classes: sailing ships from freecol's, steam and steel from the tile set; the
    // freighter, the dreadnought and the battlecruiser are derived from the transport, the battleship
    // and the cruiser (longer, darker).
    struct ShipArt {
        const char* fFreecol;
        SheetCell fCell;
        int fStretch; // percent of width
        int fShade;   // percent of brightness
    };
    static const ShipArt kShips[14] = {
        {"units/ship/caravel.png", {}, 100, 100},
        {"units/ship/merchantman.png", {}, 100, 100},
        {"units/ship/galleon.png", {}, 100, 100},
        {"units/ship/frigate.png", {}, 100, 100},
        {"units/ship/manOWar.png", {}, 100, 100},
        {nullptr, {1, 6}, 100, 100},
        {"units/ship/privateer.png", {}, 100, 100},
        {nullptr, {0, 13}, 100, 100},
        {nullptr, {0, 14}, 100, 100},
        {nullptr, {0, 2}, 100, 100},
        {nullptr, {1, 6}, 115, 92},
        {nullptr, {0, 10}, 100, 100},
        {nullptr, {0, 2}, 125, 80},
        {nullptr, {0, 10}, 125, 85},
    };
    const ShipArt& a = kShips[shipClass];
    RgbaImage ship;
    if (a.fFreecol) {
        const RgbaImage& art = Art(kFreecol, std::string(kFreecolImages) + a.fFreecol);
        if (art.Empty()) return RgbaImage();
        ship = TrimTransparent(art);
    } else {
        const RgbaImage& sheet = Art(kFreeciv, "usr/share/games/freeciv/amplio2/units.png");
        if (sheet.Empty()) return RgbaImage();
        ship = TrimTransparent(Crop(sheet, 1 + 65 * a.fCell.fColumn, 1 + 49 * a.fCell.fRow, 64, 48));
    }
    if (a.fStretch != 100) ship = Scale(ship, ship.fWidth * a.fStretch / 100, ship.fHeight);
    if (a.fShade != 100) ship = Recolour(ship, [&](Rgba p) { return Shade(p, a.fShade); });
    return Fit(ship, width, height, true);
}

RgbaImage ArtBook::ShipSheet(const std::string& layout, int32_t width, int32_t height)
{
    // The cells of 80 x 45 where the screens read them. The warships' sheet (the navy roster and the battle
    // detail book) gives each warship class the unselected picture and the selected one beside it, at the
    // class's column; the merchant ships' sheet a cell each to the five merchant classes; the shipyard's
    // sheet a cell to every class from class 1 on, in class order.
    constexpr int kCell = 80;
    std::vector<std::pair<int, int>> cells; // (left edge, class)
    bool pairs = false;
    if (layout == "warships") {
        for (const int c : kWarshipSheetClasses) cells.emplace_back(WarshipSheetColumn(c), c);
        pairs = true;
    } else if (layout == "merchants") {
        for (const int c : kMerchantSheetClasses) cells.emplace_back(MerchantSheetColumn(c), c);
    } else if (layout == "shipyard") {
        for (int c = 1; c < 14; ++c) cells.emplace_back(kCell * (c - 1), c);
    } else {
        return RgbaImage();
    }
    RgbaImage img(width, height);
    for (const auto& [left, shipClass] : cells) {
        const int cell = kCell;
        if (left + cell * (pairs ? 2 : 1) > width) return RgbaImage(); // the sheet is too narrow for its cells
        const RgbaImage s = Ship(shipClass, cell - 2, height - 2);
        if (s.Empty()) return RgbaImage();
        Over(img, s, left + 1, 1);
        if (!pairs) continue;
        // The selected one: the ship on a lit plate in an ink frame, as the garrison's chooser marks a unit.
        const int chosen = left + cell;
        FillRectangle(img, chosen, 0, chosen + cell - 1, height, Rgba{226, 206, 150, 255});
        for (int k = 0; k < cell - 1; ++k) img.At(chosen + k, 0) = img.At(chosen + k, height - 1) = kInk;
        for (int k = 0; k < height; ++k) img.At(chosen, k) = img.At(chosen + cell - 2, k) = kInk;
        Over(img, s, chosen + 1, 1);
    }
    return img;
}

int WarshipSheetColumn(int shipClass)
{
    for (size_t k = 0; k < std::size(kWarshipSheetClasses); ++k)
        if (kWarshipSheetClasses[k] == shipClass) return int(160 * k);
    return -1;
}

int MerchantSheetColumn(int shipClass)
{
    for (size_t k = 0; k < std::size(kMerchantSheetClasses); ++k)
        if (kMerchantSheetClasses[k] == shipClass) return int(80 * k);
    return -1;
}

} // namespace tools
