// The domestic screens' pictures: each painted under the panes of its template (a socket under each
// button, a well under each cluster, a groove under each bar, goods under the markers that cross them
// out), on the paper, wood and leather the other screens use; and the technologies' pictures, each a
// scene of what the technology brought (a soldier with the new arms, a ship, goods, a worked site).
#include "tools/DomesticArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/PaneBuilder.h"
#include "framework/UAmountBars.h"
#include "screens/domestic/IndustryTemplates.h"
#include "screens/domestic/TechnologyTemplates.h"
#include "screens/domestic/UTechStore.h"
#include "screens/map/MapTemplates.h"
#include "tools/ArtDraw.h"
#include "tools/IndustryArt.h"
#include "tools/MapArt.h"
#include "world/industry/UCommodity.h"

namespace tools {

using namespace draw;

namespace {

constexpr Rgba kLeather{92, 46, 30, 255};
constexpr Rgba kFaceLight{250, 236, 200, 255};
constexpr Rgba kWellShade{40, 26, 14, 255};
constexpr Rgba kSky{178, 204, 226, 255};
constexpr Rgba kHorizon{232, 226, 206, 255};

bool IsClass(const PaneSpec& p, const char* name)
{
    return std::strcmp(p.fClass, name) == 0;
}
bool ClassHas(const PaneSpec& p, const char* part)
{
    return std::strstr(p.fClass, part) != nullptr;
}

// The panes the game draws a button's picture in.
bool IsButton(const PaneSpec& p)
{
    return ClassHas(p, "Button") || ClassHas(p, "Arrow") || IsClass(p, "TNoHilitePicture");
}

// A bevelled edge just inside the rectangle: light above and left, dark below and right (or the other
// way round for a sunken one).
void Bevel(RgbaImage& img, int left, int top, int right, int bottom, bool sunk, Rgba light, Rgba dark)
{
    if (sunk) std::swap(light, dark);
    FillRectangle(img, left, top, right, top + 1, light);
    FillRectangle(img, left, top, left + 1, bottom, light);
    FillRectangle(img, left, bottom - 1, right, bottom, dark);
    FillRectangle(img, right - 1, top, right, bottom, dark);
}

// The rectangle filled with a texture mixed toward a tint (amount 0..256), clipped to the picture.
void Panel(RgbaImage& img, const RgbaImage& texture, int left, int top, int right, int bottom, Rgba tint,
           int amount)
{
    for (int y = std::max(top, 0); y < std::min(bottom, img.fHeight); ++y)
        for (int x = std::max(left, 0); x < std::min(right, img.fWidth); ++x)
            img.At(x, y) = Mix(texture.Wrapped(x, y), tint, amount);
}

// Darkens the rectangle's inside toward its edges (a socket or a well).
void Recess(RgbaImage& img, int left, int top, int right, int bottom, int depth)
{
    for (int y = std::max(top, 0); y < std::min(bottom, img.fHeight); ++y)
        for (int x = std::max(left, 0); x < std::min(right, img.fWidth); ++x) {
            const int edge = std::min({x - left, right - 1 - x, y - top, bottom - 1 - y});
            const int t = std::max(0, depth - edge * 24);
            img.At(x, y) = Mix(img.At(x, y), kWellShade, std::min(200, t));
        }
}

// A thin ink frame with a gold line inside it, the border of a picture or a page.
void GoldFrame(RgbaImage& img, int left, int top, int right, int bottom)
{
    FrameRectangle(img, left, top, right, bottom, kInk);
    FrameRectangle(img, left + 1, top + 1, right - 1, bottom - 1, kGold);
    FrameRectangle(img, left + 2, top + 2, right - 2, bottom - 2, Shade(kGold, 60));
}

// The picture lit toward a pale paper around a point: fully within the inner radius, fading to nothing at
// the outer one, so the light has no edge.
void LightSpot(RgbaImage& img, int cx, int cy, int inner, int outer)
{
    for (int y = std::max(cy - outer, 0); y <= std::min(cy + outer, img.fHeight - 1); ++y)
        for (int x = std::max(cx - outer, 0); x <= std::min(cx + outer, img.fWidth - 1); ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d >= outer) continue;
            const double t = d <= inner ? 1.0 : (outer - d) / (outer - inner);
            img.At(x, y) = Mix(img.At(x, y), {252, 248, 236, 255}, int(110 * t));
        }
}

// Fits a sprite into the box and lays it with its bottom on the box's bottom, centred across.
void PlaceBottom(RgbaImage& img, const RgbaImage& sprite, int left, int top, int width, int height)
{
    if (sprite.Empty()) return;
    const RgbaImage s = Fit(TrimTransparent(sprite), width, height, true);
    Over(img, s, left + (width - s.fWidth) / 2, top + height - s.fHeight);
}

} // namespace

std::vector<PaneBox> PanesOverPicture(const ViewTemplate& t, int32_t picture)
{
    std::vector<PaneBox> boxes;
    int base = -1; // the depth of the picture's pane, once found
    int32_t originX[256] = {}, originY[256] = {};
    int boxAt[256];
    std::fill(std::begin(boxAt), std::end(boxAt), -1);
    for (const PaneSpec& p : t.fPanes) {
        const int d = p.fDepth;
        if (base >= 0 && d <= base) break; // past the picture's pane and its subpanes
        const int32_t x = d == 0 ? 0 : originX[d - 1] + p.fLeft;
        const int32_t y = d == 0 ? 0 : originY[d - 1] + p.fTop;
        if (base < 0) {
            if (p.fPicture && *p.fPicture == picture) {
                base = d;
                originX[d] = originY[d] = 0; // the picture's own coordinates
            } else {
                originX[d] = x, originY[d] = y;
            }
            continue;
        }
        originX[d] = x, originY[d] = y;
        boxes.push_back({&p, x, y, p.fWidth, p.fHeight, d - base, d - base > 1 ? boxAt[d - 1] : -1});
        boxAt[d] = int(boxes.size()) - 1;
    }
    return boxes;
}

const ViewTemplate* DomesticTemplateOf(int32_t picture, int32_t* shownAs)
{
    int32_t named = picture;
    // One construction dialog (9270 in its table) and one expansion dialog (9251) serve every building.
    if (picture >= 9250 && picture <= 9309) named = (picture - 9250) % 5 == 0 ? 9270 : 9251;
    if (shownAs) *shownAs = named;
    for (const TemplateFamily* family : {&BuildingTemplates(), &TechnologyTemplates(), &MapScreenTemplates()})
        for (const ViewTemplate& t : family->Templates())
            for (const PaneSpec& p : t.fPanes)
                if (p.fDepth <= 2 && p.fPicture && *p.fPicture == named) return &t;
    return nullptr;
}

const TechSubject& TechnologySubject(int technology)
{
    using K = TechSubjectKind;
    static const TechSubject kSubjects[kTechnologies] = {
        {K::kUnit, 2, 0},      // flintlock muskets: the line's musketeer
        {K::kBuilding, 11, 1}, // steam engine: an engine house and its chimney
        {K::kResource, 0, 1},  // seed drill: drilled farmland
        {K::kGoods, 0, 0},     // cotton gin: ginned cotton
        {K::kShip, 6, 0},      // clipper ships
        {K::kResource, 2, 1},  // steam pumps: a deep mine
        {K::kResource, 1, 0},  // forestry: a managed wood
        {K::kResource, 7, 0},  // animal husbandry: the flock
        {K::kGoods, 8, 0},     // improved fibres: cloth
        {K::kShip, 5, 0},      // steamships
        {K::kGoods, 17, 0},    // crop rotation: grain
        {K::kUnit, 10, 0},     // percussion caps: line infantry
        {K::kBuilding, 4, 2},  // mechanised logging: the lumber mill
        {K::kUnit, 14, 0},     // rifled cannon
        {K::kUnit, 17, 0},     // breech-loading rifles: riflemen
        {K::kShip, 7, 0},      // ironclads
        {K::kGoods, 5, 0},     // scientific breeding: horses
        {K::kResource, 0, 0},  // mechanical reaper: the harvest
        {K::kGoods, 18, 0},    // chemical fertiliser: produce
        {K::kResource, 6, 1},  // oil drilling: a derrick
        {K::kGoods, 20, 0},    // feed lots: livestock
        {K::kShip, 9, 0},      // steel warships
        {K::kUnit, 18, 0},     // smokeless powder: infantry
        {K::kResource, 3, 1},  // dynamite: a mine
        {K::kShip, 11, 0},     // compound engines
        {K::kUnit, 19, 0},     // magazine rifles: shock troops
        {K::kGoods, 6, 0},     // rotary drilling: oil
        {K::kShip, 13, 0},     // turbine engines
        {K::kBuilding, 6, 3}, // internal combustion engine: the refinery of its fuel
    };
    return kSubjects[std::clamp(technology, 0, kTechnologies - 1)];
}

// --- The technologies' pictures ----------------------------------------------------------------------

RgbaImage ArtBook::TechnologyScene(int technology, int32_t width, int32_t height)
{
    // Sky above, the subject's ground below (sea for ships, a table of paper for goods, grass for the
    // rest), the subject standing on the ground line.
    const TechSubject& s = TechnologySubject(technology);
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    const RgbaImage& grass = Texture("grass/green");
    const RgbaImage sea = Sea(0);
    if (paper.Empty() || grass.Empty() || sea.Empty()) return RgbaImage();
    RgbaImage img(width, height);
    const int horizon = height * 62 / 100;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (s.fKind == TechSubjectKind::kGoods) {
                img.At(x, y) = y < horizon ? Mix(paper.Wrapped(x, y), kHorizon, 60)
                                           : Mix(paper.Wrapped(x, y), {150, 108, 62, 255}, 150);
            } else if (y < horizon) {
                img.At(x, y) = Mix(kSky, kHorizon, y * 256 / std::max(1, horizon));
            } else {
                const RgbaImage& ground = s.fKind == TechSubjectKind::kShip ? sea : grass;
                img.At(x, y) = ground.Wrapped(x, y);
            }
        }
    // Engraved shading: fine horizontal lines over the sky, as a print would show it.
    if (s.fKind != TechSubjectKind::kGoods)
        for (int y = 1; y < horizon; y += 3)
            for (int x = 0; x < width; ++x) img.At(x, y) = Mix(img.At(x, y), kInk, 18);
    const int boxW = width * 84 / 100, boxH = height * 80 / 100;
    const int boxTop = s.fKind == TechSubjectKind::kShip ? horizon + height / 8 - boxH : height * 92 / 100 - boxH;
    RgbaImage subject;
    switch (s.fKind) {
    case TechSubjectKind::kUnit:
        subject = Unit(s.fIndex, boxW, boxH, false);
        break;
    case TechSubjectKind::kShip:
        subject = Ship(s.fIndex, boxW, boxH);
        break;
    case TechSubjectKind::kGoods:
        subject = CommoditySprite(s.fIndex, boxW, boxH);
        break;
    case TechSubjectKind::kResource:
        subject = ResourceArt(s.fIndex, s.fVariant == 1, boxW, boxH);
        break;
    case TechSubjectKind::kBuilding:
        subject = BuildingArt(s.fIndex, s.fVariant);
        break;
    }
    if (subject.Empty()) return RgbaImage();
    PlaceBottom(img, subject, (width - boxW) / 2, boxTop, boxW, boxH);
    return img;
}

RgbaImage ArtBook::TechnologyButton(int technology, bool pressed, int32_t width, int32_t height)
{
    // The store line's picture button: the scene in a gold frame on a raised plate; pressed, the plate
    // sinks and the scene moves a pixel down and right.
    RgbaImage img(width, height, kInk);
    FillRectangle(img, 1, 1, width - 1, height - 1, pressed ? Shade(kLeather, 80) : kLeather);
    Bevel(img, 1, 1, width - 1, height - 1, pressed, {196, 120, 84, 255}, {44, 20, 12, 255});
    const int shift = pressed ? 1 : 0;
    RgbaImage scene = TechnologyScene(technology, width - 10, height - 10);
    if (scene.Empty()) return RgbaImage();
    if (pressed) scene = Recolour(scene, [](Rgba p) { return Shade(p, 85); });
    Over(img, scene, 5 + shift, 5 + shift);
    GoldFrame(img, 3 + shift, 3 + shift, width - 3 + shift, height - 3 + shift);
    return img;
}

RgbaImage ArtBook::TechnologyPlate(int technology, int32_t width, int32_t height)
{
    RgbaImage img(width, height, kInk);
    const RgbaImage scene = TechnologyScene(technology, width - 6, height - 6);
    if (scene.Empty()) return RgbaImage();
    Over(img, scene, 3, 3);
    GoldFrame(img, 0, 0, width, height);
    return img;
}

RgbaImage ArtBook::TechnologyPage(int technology, int32_t width, int32_t height)
{
    // The text page fills the screen: wood under the toolbar and the information line, the scene as a
    // printed plate across the page, and a ruled paper sheet under the text pane at the lower right (the
    // template's places on a 640 x 480 screen, scaled for another size).
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    const RgbaImage& wood = Art(kFreecol, std::string(kFreecolUi) + "bg_brown.png");
    if (paper.Empty() || wood.Empty()) return RgbaImage();
    const auto sx = [&](int x) { return x * width / 640; };
    const auto sy = [&](int y) { return y * height / 480; };
    RgbaImage img(width, height);
    Panel(img, paper, 0, 0, width, height, kHorizon, 40);
    FrameRectangle(img, 0, 0, width, height, kInk);
    // The toolbar (the season, the treasury and the end button) and the information line on wood.
    Panel(img, wood, 0, 0, sx(244), sy(100), kInk, 0);
    Bevel(img, 0, 0, sx(244), sy(100), false, kFaceLight, kInk);
    Panel(img, wood, sx(244), 0, width, sy(28), kInk, 0);
    Bevel(img, sx(244), 0, width, sy(28), false, kFaceLight, kInk);
    // The end button's face where the page's toolbar keeps its control (its place in the toolbar at
    // (3, 6), the button at (5, 32) in it): a click there turns the page, so it has to look like a button.
    const RgbaImage end = Button({"button", "wood", "down", "@end"}, sx(31), sy(51));
    if (end.Empty()) return RgbaImage();
    Over(img, end, sx(8), sy(38));
    // The plate: right of the toolbar above, the whole width below it, left of the power's patch.
    const int plateLeft = sx(14), plateTop = sy(108), plateRight = sx(576), plateBottom = sy(326);
    const RgbaImage scene = TechnologyScene(technology, plateRight - plateLeft, plateBottom - plateTop);
    if (scene.Empty()) return RgbaImage();
    Over(img, scene, plateLeft, plateTop);
    GoldFrame(img, plateLeft - 3, plateTop - 3, plateRight + 3, plateBottom + 3);
    // The power's patch in a socket.
    Recess(img, sx(581), sy(32), sx(639), sy(110), 60);
    // Left of the text: the subject again, small, in its own frame; under the text: a ruled sheet.
    const RgbaImage plate = TechnologyPlate(technology, sx(150), sy(120));
    if (plate.Empty()) return RgbaImage();
    Over(img, plate, sx(76), sy(338));
    const int textLeft = sx(299), textTop = sy(331), textRight = sx(607), textBottom = sy(461);
    Panel(img, paper, textLeft, textTop, textRight, textBottom, kFaceLight, 170);
    for (int y = textTop + 15; y < textBottom - 2; y += 15)
        FillRectangle(img, textLeft + 4, y, textRight - 4, y + 1, Mix(kFaceLight, kSky, 120));
    FrameRectangle(img, textLeft, textTop, textRight, textBottom, Shade(kInk, 160));
    return img;
}

// --- Pictures painted to their templates -------------------------------------------------------------

RgbaImage ArtBook::ProductSprite(uint32_t cluster, int32_t width, int32_t height)
{
    const int32_t commodity = CommodityOfTag(cluster);
    if (commodity >= 0) return CommoditySprite(commodity, width, height);
    if (cluster == templates::Id("trai")) return WorkerSprite(2, width, height);
    if (cluster == templates::Id("prof")) return WorkerSprite(3, width, height);
    if (cluster == templates::Id("popu")) return WorkerSprite(1, width, height);
    if (cluster == templates::Id("rail"))
        return Sprite(kFreecol, std::string(kFreecolImages) + "units/wagon/wagonTrain.png", width, height);
    if (cluster == templates::Id("powe")) {
        // A bolt of lightning.
        RgbaImage bolt(width, height);
        const double w = width, h = height;
        FillPolygon(bolt,
                    {{w * 0.62, 0}, {w * 0.28, h * 0.55}, {w * 0.5, h * 0.55}, {w * 0.36, h}, {w * 0.76, h * 0.4},
                     {w * 0.54, h * 0.4}, {w * 0.74, 0}},
                    {250, 210, 60, 255});
        return Outlined(bolt, kInk);
    }
    return RgbaImage();
}

void ArtBook::SchoolStory(RgbaImage& img, uint32_t area, int left, int top, int right, int bottom)
{
    const int height = bottom - top - 2;
    auto arrow = [&](double from, double to) {
        const double y = top + height / 2.0 + 1;
        StrokeLine(img, from, y, to, y, 1.6, kInk);
        StrokeLine(img, to - 4, y - 3, to, y, 1.6, kInk);
        StrokeLine(img, to - 4, y + 3, to, y, 1.6, kInk);
    };
    if (area == templates::Id("equ1")) {
        PlaceBottom(img, WorkerSprite(1, 26, height), left + 4, top + 1, 26, height);
        arrow(left + 34, right - 4);
    } else if (area == templates::Id("equ2")) {
        const int half = (right - left) / 2;
        PlaceBottom(img, CommoditySprite(kPaper, 28, 21), left + 4, top + 1, half - 6, height - 2);
        PlaceBottom(img, Sprite(kFreecol, std::string(kFreecolImages) + "misc/coin.png", 22, 22), left + half,
                    top + 1, half - 4, height - 2);
    } else if (area == templates::Id("equ3")) {
        arrow(left + 4, left + 24);
        const int third = (right - left - 28) / 2;
        PlaceBottom(img, WorkerSprite(2, 26, height), left + 28, top + 1, third, height);
        PlaceBottom(img, WorkerSprite(3, 26, height), left + 28 + third, top + 1, third, height);
    }
}

RgbaImage ArtBook::PaintedToTemplate(int32_t picture, int32_t width, int32_t height)
{
    int32_t shownAs = picture;
    const ViewTemplate* t = DomesticTemplateOf(picture, &shownAs);
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    const RgbaImage& wood = Art(kFreecol, std::string(kFreecolUi) + "bg_brown.png");
    if (!t) {
        fError = "no template shows picture " + std::to_string(picture);
        return RgbaImage();
    }
    if (paper.Empty() || wood.Empty()) return RgbaImage();
    const std::vector<PaneBox> boxes = PanesOverPicture(*t, shownAs);
    RgbaImage img(width, height);
    const bool store = shownAs == 2300;

    if (store) {
        // The store: wood around an open ledger whose page the lines fill; the column titles' band at the
        // top of the page, a rule between every two lines, the page corners at the bottom.
        Panel(img, wood, 0, 0, width, height, kInk, 0);
        Panel(img, paper, 12, 34, width - 12, height - 2, kLeather, 200);
        Panel(img, paper, 16, 37, width - 16, height - 5, kHorizon, 30);
        FrameRectangle(img, 12, 34, width - 12, height - 2, kInk);
        FrameRectangle(img, 15, 36, width - 15, height - 4, kInk);
    } else {
        // A window or dialog: paper in a leather border, a title band where the name and capacity stand.
        Panel(img, paper, 0, 0, width, height, kHorizon, 30);
        FrameRectangle(img, 0, 0, width, height, kInk);
        FrameRectangle(img, 1, 1, width - 1, height - 1, kLeather);
        FrameRectangle(img, 2, 2, width - 2, height - 2, Shade(kLeather, 140));
        FrameRectangle(img, 4, 4, width - 4, height - 4, Shade(kInk, 200));
    }

    // The building's name, capacity and provinces are written light: one dark band under all of them.
    if (!store) {
        int left = width, top = height, right = 0, bottom = 0;
        for (const PaneBox& b : boxes) {
            const PaneSpec& p = *b.fPane;
            if (!p.fShown || !IsClass(p, "TStaticText")) continue;
            if (p.fIdentifier != templates::Id("name") && p.fIdentifier != templates::Id("capT") &&
                p.fIdentifier != templates::Id("prov"))
                continue;
            left = std::min(left, b.fLeft), top = std::min(top, b.fTop);
            right = std::max(right, b.fLeft + b.fWidth), bottom = std::max(bottom, b.fTop + b.fHeight);
        }
        if (left < right) {
            left = std::max(left - 4, 5), top = std::max(top - 2, 5);
            right = std::min(right + 4, width - 5), bottom = std::min(bottom + 2, height - 5);
            Panel(img, paper, left, top, right, bottom, kWellShade, 200);
            Bevel(img, left, top, right, bottom, true, kFaceLight, kInk);
        }
    }

    // Construction and expansion dialogs: the building as it will stand, in a vignette left of the costs.
    if (picture >= 9250 && picture <= 9309) {
        const int building = (picture - 9250) / 5, step = (picture - 9250) % 5;
        // The cost stands below "Cost:" (the dialog shows it at run time): one slate under both. The "-or-"
        // between a building's two ways of working stands where the dialog moves it for that building.
        Panel(img, paper, 227, 47, 313, 127, kWellShade, 200);
        Bevel(img, 227, 47, 313, 127, true, kFaceLight, kInk);
        static constexpr int kOrLeft[7] = {152, 0, 0, 205, 208, 0, 0};
        if (shownAs == 9270 && building < 7 && kOrLeft[building] > 0) {
            Panel(img, paper, kOrLeft[building] - 2, 234, kOrLeft[building] + 32, 251, kWellShade, 200);
            Bevel(img, kOrLeft[building] - 2, 234, kOrLeft[building] + 32, 251, true, kFaceLight, kInk);
        }
        const int level = step == 0 ? 1 : std::min(step, 3);
        const int left = 14, top = 38, right = 220, bottom = shownAs == 9270 ? 188 : 186;
        const RgbaImage& grass = Texture("grass/green");
        if (grass.Empty()) return RgbaImage();
        const int ground = top + (bottom - top) * 70 / 100;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                img.At(x, y) = y < ground ? Mix(kSky, kHorizon, (y - top) * 256 / (ground - top))
                                          : grass.Wrapped(x, y);
        const RgbaImage art = step == 4 ? Building(building, 3, 1) : BuildingArt(building, level);
        if (art.Empty()) return RgbaImage();
        PlaceBottom(img, art, left + 8, top + 6, right - left - 16, bottom - top - 12);
        GoldFrame(img, left - 3, top - 3, right + 3, bottom + 3);
    }

    // A toolbar's cluster is wider than what it holds (the page's titles stand inside it): a plate of wood
    // goes under each of its panes alone.
    for (const PaneBox& b : boxes)
        if (b.fParent >= 0 && IsClass(*boxes[size_t(b.fParent)].fPane, "TToolBarCluster")) {
            Panel(img, wood, b.fLeft - 4, b.fTop - 4, b.fLeft + b.fWidth + 4, b.fTop + b.fHeight + 4, kInk, 0);
            Bevel(img, b.fLeft - 4, b.fTop - 4, b.fLeft + b.fWidth + 4, b.fTop + b.fHeight + 4, false,
                  kFaceLight, kInk);
        }
    // The panes: the background's sockets, wells and fields under them.
    struct Box {
        int fLeft, fTop, fRight, fBottom;
    };
    std::vector<Box> inputs; // where the inputs' signs stand
    for (const PaneBox& b : boxes) {
        const PaneSpec& p = *b.fPane;
        const int l = b.fLeft, tp = b.fTop, r = b.fLeft + b.fWidth, bt = b.fTop + b.fHeight;
        if (r <= 0 || bt <= 0 || l >= width || tp >= height) continue;
        if (IsClass(p, "TIndustryCluster") || IsClass(p, "TRailCluster")) {
            Panel(img, paper, l, tp, r, bt, {255, 255, 255, 255}, 70);
            Recess(img, l, tp, r, bt, 90);
            Bevel(img, l, tp, r, bt, true, kFaceLight, Shade(kLeather, 80));
            const RgbaImage product = ProductSprite(p.fIdentifier, 32, 24);
            if (!product.Empty()) PlaceBottom(img, product, l + 8, tp + 6, 34, 24);
        } else if (ClassHas(p, "AmtBar")) {
            FillRectangle(img, l - 1, tp - 1, r + 1, bt + 1, kInk);
            FillRectangle(img, l, tp, r, bt, Shade(kLeather, 60));
        } else if (p.fIdentifier == templates::Id("move") && b.fParent >= 0) {
            // A cluster's order figure is written light and follows the end of the bar's line: a dark
            // track runs under the whole bar for it.
            for (const PaneBox& bar : boxes) {
                if (bar.fParent != b.fParent || bar.fPane->fIdentifier != templates::Id("bar ")) continue;
                const int top = bar.fTop + bar.fHeight, left = bar.fLeft - 4;
                const int right = bar.fLeft + bar.fWidth + b.fWidth;
                Panel(img, paper, left, top, right, top + 13, kWellShade, 200);
                Bevel(img, left, top, right, top + 13, true, kFaceLight, kInk);
            }
        } else if (p.fTag == templates::Id("nmbr")) {
            Panel(img, paper, l - 1, tp - 1, r + 1, bt + 1, {255, 255, 255, 255}, 120);
            FrameRectangle(img, l - 2, tp - 2, r + 2, bt + 2, Shade(kInk, 160));
        } else if (IsButton(p)) {
            continue; // its socket is cut last, over whatever lies near it
        } else if (IsClass(p, "TEditText")) {
            Panel(img, paper, l, tp, r, bt, {255, 255, 255, 255}, 140);
            Bevel(img, l - 2, tp - 2, r + 2, bt + 2, true, kFaceLight, Shade(kLeather, 80));
        } else if (p.fShown && (p.fIdentifier == templates::Id("or  ") || p.fIdentifier == templates::Id("cos1") ||
                                p.fIdentifier == templates::Id("cos2") ||
                                ((p.fIdentifier == templates::Id("cost") || p.fIdentifier == templates::Id("buck")) &&
                                 !(picture >= 9250 && picture <= 9309)) ||
                                ((p.fIdentifier == templates::Id("tex1") || p.fIdentifier == templates::Id("tex2")) &&
                                 picture >= 9250 && picture <= 9309))) {
            // Texts the game writes light: the costs, the "or" between two inputs and the construction
            // dialog's account of the building stand on dark slate.
            Panel(img, paper, l, tp, r, bt, kWellShade, 200);
            Bevel(img, l, tp, r, bt, true, kFaceLight, kInk);
        } else if (IsClass(p, "TInfoBarText")) {
            Panel(img, paper, l, tp, r, bt, kWellShade, 210);
            Bevel(img, l, tp, r, bt, true, kFaceLight, kInk);
        } else if (IsClass(p, "TDropShadowText") && store && b.fDepth >= 2) {
            // The season and the treasury: dark slots for their light, shadowed text.
            Panel(img, paper, l, tp, r, bt, kWellShade, 190);
            Bevel(img, l, tp, r, bt, true, kFaceLight, kInk);
        } else if (IsClass(p, "TDropShadowText") && !store) {
            // The history window's title: a ruled band.
            FillRectangle(img, l, bt - 2, r, bt - 1, kInk);
            FillRectangle(img, l, bt, r, bt + 1, kGold);
        } else if (IsClass(p, "TScrollView")) {
            Panel(img, paper, l, tp, r, bt, {255, 255, 255, 255}, 90);
            Bevel(img, l - 1, tp - 1, r + 1, bt + 1, true, kFaceLight, Shade(kLeather, 80));
        } else if (IsClass(p, "TPicture") && p.fShown && b.fWidth >= 32) {
            FillRectangle(img, l - 2, tp - 2, r + 2, bt + 2, kInk);
            GoldFrame(img, l - 2, tp - 2, r + 2, bt + 2);
        } else if ((p.fIdentifier & 0xFFFFFF00u) == (templates::Id("equa") & 0xFFFFFF00u)) {
            FillRectangle(img, l, tp, r, tp + 1, Shade(kGold, 70));
            FillRectangle(img, l, bt - 1, r, bt, Shade(kGold, 70));
            SchoolStory(img, p.fIdentifier, l, tp, r, bt);
        } else if (p.fTag == templates::Id("stat") && p.fWidth == 14 && p.fHeight == 14) {
            // A marker crosses out an input the building lacks: the input's goods stand under it.
            const int32_t c = CommodityOfTag(p.fIdentifier);
            const std::string civilians = std::string(kFreecolImages) + "units/civilian/";
            auto startsAs = [&](const char (&prefix)[5]) {
                return (p.fIdentifier & 0xFFFFFF00u) == (templates::Id(prefix) & 0xFFFFFF00u);
            };
            RgbaImage goods;
            if (c >= 0)
                goods = CommoditySprite(c, 28, 21);
            else if (startsAs("pap "))
                goods = CommoditySprite(kPaper, 28, 21);
            else if (p.fIdentifier == templates::Id("labV"))
                goods = Sprite(kFreecol, civilians + "freeColonist.png", 28, 26);
            else if (p.fIdentifier == templates::Id("untV"))
                goods = WorkerSprite(1, 28, 26);
            else if (p.fIdentifier == templates::Id("traV"))
                goods = WorkerSprite(2, 28, 26);
            else if (startsAs("mon "))
                goods = Sprite(kFreecol, std::string(kFreecolImages) + "misc/coin.png", 24, 24);
            // Money follows the price written left of its marker; any other sign stands up and left of its
            // marker, which is written at the sign's lower right corner, on the paper beside it.
            Box sign = startsAs("mon ") ? Box{l + 10, tp - 19, l + 38, tp + 7} : Box{l - 29, tp - 19, l - 1, tp + 7};
            // A text on its slate beside the sign (a price) keeps a few pixels of paper from it.
            for (const PaneBox& o : boxes) {
                if (!o.fPane->fShown || !IsClass(*o.fPane, "TStaticText") || o.fPane->fIdentifier == p.fIdentifier) continue;
                const int oRight = o.fLeft + o.fWidth, oBottom = o.fTop + o.fHeight;
                if (o.fTop >= sign.fBottom || oBottom <= sign.fTop || o.fLeft < sign.fLeft) continue;
                const int shift = sign.fRight + 4 - o.fLeft;
                if (shift > 0 && oRight > sign.fLeft) sign.fLeft -= shift, sign.fRight -= shift;
            }
            if (!goods.Empty()) PlaceBottom(img, goods, sign.fLeft, sign.fTop, 28, 26);
            if (!goods.Empty() && !startsAs("mon ")) inputs.push_back(sign);
            // The marker is written red, small, at the top left of its pane: the paper under it is lit a
            // little, fading out with no edge, so that the red reads, and nothing there looks like a box to
            // tick while the building lacks nothing.
            LightSpot(img, l + 6, tp + 6, 7, 12);
        }
    }
    // A plus between two inputs side by side, unless an "or" stands between them.
    std::sort(inputs.begin(), inputs.end(), [](const Box& a, const Box& b) { return a.fLeft < b.fLeft; });
    for (size_t i = 0; i < inputs.size(); ++i)
        for (size_t j = i + 1; j < inputs.size(); ++j) {
            const Box& a = inputs[i];
            const Box& b = inputs[j];
            if (std::abs(a.fTop - b.fTop) > 4) continue;
            bool alternative = false;
            for (const PaneBox& o : boxes)
                alternative = alternative || (o.fPane->fIdentifier == templates::Id("or  ") && o.fPane->fShown &&
                                              o.fLeft < b.fLeft && o.fLeft + o.fWidth > a.fRight - 8 &&
                                              o.fTop < a.fBottom && o.fTop + o.fHeight > a.fTop);
            if (!alternative) {
                const double x = (a.fRight + b.fLeft) / 2.0, y = (a.fTop + a.fBottom) / 2.0 + 2;
                StrokeLine(img, x - 3, y, x + 3, y, 1.6, kInk);
                StrokeLine(img, x, y - 3, x, y + 3, 1.6, kInk);
            }
            break; // only the next input along the row
        }
    // A building that makes one of two goods from its inputs (the "or" stands right of every input): an
    // arrow from the inputs, the first goods before the "or" and the second after it.
    std::vector<FourCC> products;
    for (const PaneBox& b : boxes)
        if (IsClass(*b.fPane, "TIndustryCluster")) products.push_back(b.fPane->fIdentifier);
    for (const PaneBox& o : boxes) {
        if (o.fPane->fIdentifier != templates::Id("or  ") || !o.fPane->fShown || products.size() != 2 ||
            inputs.empty())
            continue;
        const Box& last = inputs.back();
        if (o.fLeft < last.fRight) continue;
        const int top = o.fTop + o.fHeight / 2 - 13;
        const int firstLeft = o.fLeft - 32;
        PlaceBottom(img, ProductSprite(products[0], 28, 24), firstLeft, top, 28, 26);
        PlaceBottom(img, ProductSprite(products[1], 28, 24), o.fLeft + o.fWidth + 3, top, 28, 26);
        const double y = top + 15, from = last.fRight + 4, to = firstLeft - 4;
        if (to - from >= 8) {
            StrokeLine(img, from, y, to, y, 1.6, kInk);
            StrokeLine(img, to - 4, y - 3, to, y, 1.6, kInk);
            StrokeLine(img, to - 4, y + 3, to, y, 1.6, kInk);
        }
    }
    // A socket one pixel larger than each shown button, so its edges sit in a dark recess. The page
    // corners are not sunk: a corner that leads nowhere is hidden, and the page's paper shows there.
    for (const PaneBox& b : boxes) {
        if (!IsButton(*b.fPane) || !b.fPane->fShown) continue;
        if (b.fPane->fIdentifier == templates::Id("lcor") || b.fPane->fIdentifier == templates::Id("rcor"))
            continue;
        const int l = b.fLeft - 1, tp = b.fTop - 1, r = b.fLeft + b.fWidth + 1, bt = b.fTop + b.fHeight + 1;
        FillRectangle(img, std::max(l, 0), std::max(tp, 0), std::min(r, width), std::min(bt, height), kInk);
        Recess(img, l, tp, r, bt, 120);
    }
    // The end-of-turn and query buttons of the toolbars are not shown but take clicks: the picture draws
    // them, as the industry screen's does.
    for (const PaneBox& b : boxes) {
        const PaneSpec& p = *b.fPane;
        if (!store || p.fShown || !IsButton(p)) continue;
        const bool end = p.fIdentifier == templates::Id("end ");
        if (end || p.fIdentifier == templates::Id("quer"))
            IndustryToolButton(img, b.fLeft, b.fTop, b.fWidth, b.fHeight, end, false);
    }
    // The page: a double rule under the column titles and a rule between every two of the store's lines.
    for (const PaneBox& b : boxes) {
        if (!IsClass(*b.fPane, "TTechStorePage")) continue;
        const int left = b.fLeft, right = b.fLeft + b.fWidth;
        FillRectangle(img, left, b.fTop - 6, right, b.fTop - 5, kInk);
        FillRectangle(img, left, b.fTop - 4, right, b.fTop - 3, Shade(kInk, 200));
        for (int y = b.fTop + kTechLineSize.v; y < b.fTop + b.fHeight; y += kTechLineSize.v)
            FillRectangle(img, left, y, right, y + 1, Shade(kInk, 120));
    }
    return img;
}

RgbaImage ArtBook::WindowPaper(int32_t width, int32_t height)
{
    const RgbaImage& paper = Art(kFreecol, std::string(kFreecolUi) + "bg_paper.png");
    if (paper.Empty()) return RgbaImage();
    RgbaImage img(width, height);
    Panel(img, paper, 0, 0, width, height, kHorizon, 30);
    return img;
}

// --- The store's page corners and the building windows' flag -----------------------------------------

RgbaImage ArtBook::PageCorner(bool next, int32_t width, int32_t height)
{
    // The page's bottom corner turned up: the page's back shows in the fold, with its shadow on the page,
    // and a small arrow says which way the leaf turns.
    RgbaImage img = WindowPaper(width, height);
    if (img.Empty()) return img;
    const RgbaImage sheet = img;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int fromCorner = (next ? width - 1 - x : x) * height + (height - 1 - y) * width;
            const int fold = width * height * 3 / 4;
            if (fromCorner < fold - width * 2)
                img.At(x, y) = Mix(sheet.Wrapped(x + 7, y + 3), {176, 150, 110, 255}, 120); // the page's back
            else if (fromCorner < fold)
                img.At(x, y) = kInk; // the fold's edge
            else if (fromCorner < fold + width * 4)
                img.At(x, y) = Mix(img.At(x, y), kWellShade, 90); // its shadow
        }
    const double cx = next ? width * 0.72 : width * 0.28, cy = height * 0.72, r = std::min(width, height) * 0.16;
    const double dir = next ? 1 : -1;
    StrokeLine(img, cx - dir * r, cy, cx + dir * r * 0.4, cy, 1.6, kInk);
    FillPolygon(img, {{cx + dir * r * 1.1, cy}, {cx + dir * r * 0.2, cy - r * 0.7}, {cx + dir * r * 0.2, cy + r * 0.7}},
                kInk);
    return img;
}

RgbaImage ArtBook::ExpansionFlag(int32_t width, int32_t height)
{
    // Shown in a building's window while its construction or expansion is ordered: a builder's pennant on
    // its pole, over the window's paper.
    RgbaImage img = WindowPaper(width, height);
    if (img.Empty()) return img;
    const double pole = width * 0.18;
    StrokeLine(img, pole, 2, pole, height - 1, 2, kInk);
    FillCircle(img, pole, 2, 2, kGold);
    const std::vector<std::pair<double, double>> pennant = {
        {pole + 1, 3}, {width - 3.0, 3}, {width - 10.0, height * 0.33}, {width - 3.0, height * 0.62}, {pole + 1, height * 0.62}};
    FillPolygon(img, pennant, kInk);
    FillPolygon(img, {{pole + 2, 4.5}, {width - 6.0, 4.5}, {width - 12.5, height * 0.33}, {width - 6.0, height * 0.6 - 1},
                      {pole + 2, height * 0.6 - 1}},
                {176, 40, 30, 255});
    // A hammer across the pennant.
    StrokeLine(img, pole + 8, height * 0.5, pole + 20, height * 0.12, 1.6, kFaceLight);
    FillRectangle(img, int(pole + 16), 3 + int(height * 0.05), int(pole + 24), 7 + int(height * 0.05), kFaceLight);
    return img;
}

// --- The engineer's dialog ----------------------------------------------------------------------------

RgbaImage ArtBook::EngineerStrip(int part, int32_t width, int32_t height)
{
    // The dialog is laid from three strips: the top (0) with the title's ruled band, middle strips (2)
    // repeated as far as the options need, and the bottom (1); the border runs down both sides.
    RgbaImage img = WindowPaper(width, height);
    if (img.Empty()) return img;
    const int top = part == 0 ? 0 : -8, bottom = part == 1 ? height : height + 8;
    FrameRectangle(img, 0, top, width, bottom, kInk);
    FrameRectangle(img, 1, top + 1, width - 1, bottom - 1, kLeather);
    FrameRectangle(img, 2, top + 2, width - 2, bottom - 2, Shade(kLeather, 140));
    FrameRectangle(img, 4, top + 4, width - 4, bottom - 4, Shade(kInk, 200));
    if (part == 0) {
        FillRectangle(img, 40, 22, width - 48, 23, kInk);
        FillRectangle(img, 40, 24, width - 48, 25, kGold);
    }
    return img;
}

RgbaImage ArtBook::EngineerButton(const std::string& work, bool pressed, int32_t width, int32_t height)
{
    // An option's button: the work the engineer would build (a fort, a railway depot, a port's docks) on
    // a raised plate; pressed, the plate sinks.
    const std::string buildings = std::string(kFreecolImages) + "buildings/";
    const char* art = work == "fort" ? "fort.png" : work == "depot" ? "depot.png" : "docks.png";
    const RgbaImage sprite = Sprite(kFreecol, buildings + art, width - 6, height - 6);
    if (sprite.Empty()) return RgbaImage();
    RgbaImage img(width, height, kInk);
    FillRectangle(img, 1, 1, width - 1, height - 1, pressed ? Shade(kHorizon, 80) : kHorizon);
    Bevel(img, 1, 1, width - 1, height - 1, pressed, {255, 250, 236, 255}, {120, 80, 40, 255});
    const int shift = pressed ? 1 : 0;
    Over(img, sprite, (width - sprite.fWidth) / 2 + shift, height - 3 - sprite.fHeight + shift);
    return img;
}

// --- The civilians' work on the map --------------------------------------------------------------------

RgbaImage ArtBook::CivilianWork(int kind, int frame, int frames)
{
    // Frame `frame` of a civilian kind's work (the game's kinds: miner, prospector, farmer, forester,
    // engineer, rancher, fisherman, developer, driller): the figure where the map draws the civilian, its
    // tool swung through the frames, and dust or spray where the tool strikes.
    static const char* kArt[9] = {"expertOreMiner",   "expertSilverMiner", "expertFarmer",
                                  "expertLumberJack", "hardyPioneer",      "expertFurTrapper",
                                  "expertFisherman",  "elderStatesman",    "masterBlacksmith"};
    // The tool: handle length, head colour, and what its strike throws up.
    struct Tool {
        double fLength;
        Rgba fHead;
        Rgba fDust;
    };
    static const Tool kTools[9] = {
        {16, {70, 72, 78, 255}, {120, 110, 100, 255}},  {12, {150, 150, 160, 255}, {200, 180, 120, 255}},
        {17, {90, 80, 70, 255}, {120, 90, 50, 255}},     {15, {170, 170, 180, 255}, {200, 160, 100, 255}},
        {16, {80, 80, 84, 255}, {140, 110, 70, 255}},    {20, {110, 80, 50, 255}, {150, 140, 90, 255}},
        {26, {60, 50, 40, 255}, {200, 220, 240, 255}},   {8, {246, 240, 222, 255}, {246, 240, 222, 255}},
        {14, {70, 72, 78, 255}, {40, 36, 34, 255}},
    };
    const RgbaImage figure =
        Sprite(kFreecol, std::string(kFreecolImages) + "units/civilian/" + kArt[kind] + ".png", 40, 52);
    if (figure.Empty()) return RgbaImage();
    RgbaImage img(kTileSize, kTileSize);
    const int bob = frame % 2;
    Over(img, figure, 12, 4 + bob);
    const Tool& tool = kTools[kind];
    const double t = frames > 1 ? double(frame) / (frames - 1) : 0;
    const double angle = (-70 + 100 * t) * 3.14159265358979 / 180; // raised, then struck down
    const double hx = 44, hy = 30 + bob;
    const double ex = hx + std::sin(angle) * tool.fLength, ey = hy - std::cos(angle) * tool.fLength;
    if (kind == 7) { // the developer holds up his deed
        FillRectangle(img, int(ex) - 4, int(ey) - 3, int(ex) + 5, int(ey) + 4, kInk);
        FillRectangle(img, int(ex) - 3, int(ey) - 2, int(ex) + 4, int(ey) + 3, tool.fHead);
        return img;
    }
    StrokeLine(img, hx, hy, ex, ey, 1.6, {120, 84, 44, 255});
    FillCircle(img, ex, ey, 2.2, tool.fHead);
    if (frame == frames - 1 || (frames > 2 && frame == frames - 2))
        for (int k = 0; k < 5; ++k) // the strike's dust (or spray)
            FillCircle(img, ex + (int(Hash(uint32_t(k), uint32_t(frame), uint32_t(kind)) % 9) - 4),
                       ey - 1 - int(Hash(uint32_t(k), 7, uint32_t(kind)) % 5), 0.9, tool.fDust);
    return img;
}

} // namespace tools
