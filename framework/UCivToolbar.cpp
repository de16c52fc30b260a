// The civilian toolbar, its description panel and the civilian report.
#include "framework/UCivToolbar.h"

#include <algorithm>
#include <vector>

#include "framework/TWindow.h"
#include "framework/UArtWorlds.h"
#include "framework/UPlacards.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "oslayer/WindowKeys.h"

// Shows a civilian unit: its portrait and orders in the toolbar, what its kind can do in the
// description panel, and its present job in the report. TCivToolbar::ShowUnit passes the unit to
// the panel, which counts the country's untaken tiles by terrain class and asks for a redraw.
// Drawing records where the count icons stand, and the click and help methods search those
// rectangles, so counts answer the pointer after a draw. The other help places are computed afresh
// by HelpSpots. Game facts come through the panel hooks, each tested before its call.
const os::RuntimeClass TCivToolbar::kRuntimeClass = os::DeclareClass<TCivToolbar, TCluster>("TCivToolbar");
const os::RuntimeClass TCivDescription::kRuntimeClass =
    os::DeclareClass<TCivDescription, TView>("TCivDescription");
const os::RuntimeClass TCivReport::kRuntimeClass = os::DeclareClass<TCivReport, TPicture>("TCivReport");

// The counters belong to the class, so a draw that records the icon places anew in one view clears
// them for all views.
std::array<int16_t, kTerrainClassAreas> TCivDescription::sClickCounters{};

void RegisterCivToolbarClasses()
{
    for (const os::RuntimeClass* cls :
         {&TCivToolbar::kRuntimeClass, &TCivDescription::kRuntimeClass, &TCivReport::kRuntimeClass})
        os::detail::RegisterClass(cls);
}

namespace {

constexpr int32_t kListCommodityNamesInText = 10011;
constexpr int32_t kListCivilianKinds = 10008;
constexpr int32_t kListCivilianReport = 10020;
constexpr int32_t kListCivilianWork = 10021;
constexpr int32_t kListCivilianPanel = 10029;
constexpr int32_t kPortraitHelpItem = 12; // "The civilian you command. Click a highlighted tile ..."
constexpr int32_t kPortraitIdleHelpItem = 23; // ... where no tile is left for its job
constexpr int32_t kCountHelpItem = 13;    // a count's icon: "[1] here: [2]. ..."
constexpr int32_t kListTerrainFacts = 10069; // item c: the name of terrain class c
constexpr int32_t kNameBaseline = 80;      // the kind's name, clear of the portrait above it
constexpr int16_t kPortraitPicture = 1080; // plus the kind
constexpr int32_t kIconStep = 20;          // strip x of an icon: 20 x its number
constexpr int32_t kWorksIconX = 420;       // the engineer's works, 27 x 20 each
constexpr int32_t kWorksIconWidth = 27;
constexpr int32_t kPriceMargin = 5; // the engineer's prices end this far from the panel's right edge
constexpr int32_t kLevelPictureWidth = 38;
constexpr int32_t kLevelPictureHeight = 26;
constexpr int32_t kTechBoardOfTrade = 19; // opens the prospector's minerals beyond coal and iron
constexpr int32_t kListTechnologies = 10002; // item t: the name of technology t
constexpr int32_t kWorkHelpItem = 14;        // the depot's, the port's and the fort's help follow
constexpr int32_t kMineralHelpItem = 21;     // a mineral a miner digs; the next, one a driller pumps
constexpr int32_t kEngineerRowsTop = 120;    // the baseline of the first work's line
constexpr int32_t kEngineerRowStep = 24;
constexpr int32_t kWorkCosts[3] = {2000, 3000, 5000}; // depot, port, first fort

// Civilian kinds.
constexpr int32_t kMiner = 0, kProspector = 1, kFarmer = 2, kForester = 3, kEngineer = 4, kRancher = 5,
                  kFisherman = 6, kDeveloper = 7, kDriller = 8;
// Commodities the panels name.
constexpr int32_t kCotton = 0, kWool = 1, kTimber = 2, kCoal = 3, kIron = 4, kOil = 6, kGrain = 17,
                  kProduce = 18, kFish = 19, kLivestock = 20, kGems = 21, kGold = 22;

// The resource icon strip's column of each kind's level pictures, -1 none.
int32_t LevelColumn(int32_t kind)
{
    // Each column is a whole number of 38 pixel level pictures, as 228 = 6 x 38. The -1 makes
    // DrawOther return before it draws anything.
    switch (kind) {
    case kMiner:
        return 228;
    case kFarmer:
        return 0;
    case kForester:
        return 114;
    case kRancher:
        return 798;
    case kFisherman:
        return 912;
    case kDeveloper:
        return 1064;
    case kDriller:
        return 684;
    default:
        return -1;
    }
}

// The order fixes the layout: DrawOther puts item i at its place i and has four places, so the
// farmer's produce, item 2, starts the second line. Kinds without a list of their own get an empty
// one.
std::vector<int32_t> WorkCommodities(int32_t kind)
{
    switch (kind) {
    case kMiner:
        return {kCoal, kIron, kGems, kGold};
    case kFarmer:
        return {kCotton, kGrain, kProduce};
    case kForester:
        return {kTimber};
    case kRancher:
        return {kWool, kLivestock};
    case kFisherman:
        return {kFish};
    case kDriller:
        return {kOil};
    default:
        return {};
    }
}

bool IsMineral(int32_t commodity)
{
    return commodity == kCoal || commodity == kIron || commodity == kOil || commodity == kGems ||
           commodity == kGold;
}

int32_t DevelopmentLevel(int32_t power, int32_t commodity)
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    return hooks.fDevelopmentLevel ? hooks.fDevelopmentLevel(power, commodity) : 0;
}

// Without the hook no technology counts as owned: the prospector then has two rows, and all the
// engineer's lands are still to learn.
bool OwnsTechnology(int32_t power, int32_t tech)
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    return hooks.fOwnsTechnology && hooks.fOwnsTechnology(power, tech);
}

void PanelText()
{
    SetPortTextStyleEx(0, 10, kColorIdInfoText, 3);
}

// The prospector's rows: two, or five once the power owns the technology that makes oil a mineral.
int32_t ProspectorRows()
{
    // Five is also the number of classes CategoriesOf gives and of entries in fCounts; DrawKind1
    // indexes both by row, so a higher number here would run past them.
    return OwnsTechnology(panel::CurrentPower(), kTechBoardOfTrade) ? 5 : 2;
}

// A mineral icon of the prospector's rows: what may be found in the row's land, and where it is drawn.
struct MineralIcon {
    int32_t fCommodity;
    Rect fArea;
};

// DrawKind1 draws from this list and HelpSpots takes its rectangles from it, which keeps a
// mineral's help on its icon. The rows must step as the loop in DrawKind1 does, or the minerals
// would drift away from their counts.
std::vector<MineralIcon> ProspectorMinerals(int32_t rows)
{
    std::vector<MineralIcon> icons;
    int32_t y = 104;
    for (int32_t i = 0; i < rows; ++i) {
        const std::vector<int32_t> needs = i == 0   ? std::vector<int32_t>{kCoal, kIron}
                                           : i == 1 ? std::vector<int32_t>{kCoal, kIron, kGold, kGems}
                                                    : std::vector<int32_t>{kOil};
        // Right of the row's count, whose two figures end by 50.
        const Point places[] = {{52, y - 4}, {82, y - 4}, {52, y + 24}, {84, y + 24}};
        // A row can name at most four minerals, one for each entry of the places above.
        for (size_t k = 0; k < needs.size(); ++k)
            icons.push_back({needs[k], Rect{places[k].h, places[k].v, places[k].h + 20, places[k].v + 24}});
        // Row 1 holds its four minerals on two lines, so it takes 24 pixels more. The rows start
        // at 104, 132, 184, 212 and 240.
        y += 28 + (i == 1 ? 24 : 0);
    }
    return icons;
}

// The engineer's work of a line (0 depot, 1 port, 2 fort): its line from the icon to the price.
Rect EngineerWorkRow(int32_t line, int32_t width)
{
    const int32_t y = kEngineerRowsTop + kEngineerRowStep * line;
    return Rect{10, y - 16, width - kPriceMargin, y + 4};
}

// The lands the engineer's rails reach only with a technology: the icon, the technology and its help.
struct LandToLearn {
    int32_t fIcon;
    int32_t fTech;
    int32_t fHelpItem;
};
// Two lands share technology 12, so both leave the panel together once it is owned.
constexpr LandToLearn kLandsToLearn[] = {{10, 6, 17}, {7, 12, 18}, {8, 12, 19}, {9, 23, 20}};

// Those the power does not yet own, with where each icon is drawn: left to right from (10, 216), four to a
// row.
std::vector<std::pair<LandToLearn, Rect>> LandsStillToLearn()
{
    std::vector<std::pair<LandToLearn, Rect>> lands;
    for (const LandToLearn& land : kLandsToLearn) {
        if (OwnsTechnology(panel::CurrentPower(), land.fTech)) continue;
        // The place comes from the number of lands kept so far, not from the table index, so an
        // owned technology leaves no gap. With technology 6 owned, icon 7 moves up to x = 10. A
        // fifth land would start a second row at y = 238.
        const int32_t shown = int32_t(lands.size());
        const int32_t x = 10 + 28 * (shown % 4);
        const int32_t y = 216 + 22 * (shown / 4);
        lands.emplace_back(land, Rect{x, y, x + 20, y + 20});
    }
    return lands;
}

void TextAt(const std::string& text, int32_t x, int32_t y)
{
    MoveTo(int16_t(x), int16_t(y));
    DrawString(text);
}

void StyleText(TView* view, int16_t size, const std::string& text)
{
    // A view that was not found is passed over, so the report's other texts are still set.
    if (!view) return;
    SetupTextView(view, 0, size, kFirstTextColorId + 3, 1, text.c_str());
    view->ForceRedraw();
}

} // namespace

// What a commodity's resource yields at each development level.
int32_t YieldAt(int32_t commodity, int32_t level)
{
    level = std::clamp(level, 0, 3);
    // The first group yields something even undeveloped, while the minerals need a level: at level
    // 0 timber gives 1 and coal 0; at level 2 grain gives 3, coal 4 and gems 2.
    switch (commodity) {
    case kCotton:
    case kWool:
    case kTimber:
    case kGrain:
    case kProduce:
    case kFish:
    case kLivestock:
        return level + 1;
    case kCoal:
    case kIron:
    case kOil:
        return 2 * level;
    case 5: // horses
        return 1;
    case kGems:
    case kGold:
        return level;
    default:
        return 0;
    }
}

// ---- TCivToolbar ----

void TCivToolbar::ShowUnit(const CivilianFacts* unit)
{
    // The kind is taken from the facts even when their fUnit tests false, although the portrait
    // and the description below treat such facts as no unit.
    fKind = int16_t(unit ? unit->fKind : -1);
    if (auto* portrait = dynamic_cast<TPicture*>(FindSubView(MakeFourCC("unit")))) {
        if (unit && unit->fUnit) {
            portrait->SetPicture(int16_t(kPortraitPicture + unit->fKind), false);
            portrait->SetShown(true, true);
            // The portrait says whom it shows, and where its job may go or that none is left for it.
            SetViewHelpText(
                ListItemText(kListCivilianPanel, unit->fHasWork ? kPortraitHelpItem : kPortraitIdleHelpItem),
                portrait);
            portrait->ForceRedraw();
        } else {
            portrait->SetShown(false, true);
        }
    }
    if (auto* description = dynamic_cast<TCivDescription*>(FindSubView(MakeFourCC("back"))))
        description->SetUnit(unit && unit->fUnit ? unit : nullptr);
}

int32_t TCivToolbar::DoEvent(int32_t number, TEventHandler* source, TEvent* event)
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    // Events from the toolbar itself, or from a source that is not a view, skip this block and go
    // straight to the base class.
    if (auto* from = dynamic_cast<TView*>(source); from && from != this) {
        const FourCC id = from->fIdentifier;
        // The identifier's last character is its low byte. Masking it off compares the 'sel' part,
        // and the range test then admits 'sel0' to 'sel5'.
        const bool unitButton = (id & 0xFFFFFF00u) == (MakeFourCC("sel0") & 0xFFFFFF00u) &&
                                (id & 0xFF) >= '0' && (id & 0xFF) <= '5';
        if (number == kEvtRadioSelect && unitButton) {
            if (auto* button = dynamic_cast<TCivilianButton*>(from); button && hooks.fSelectCivilian)
                hooks.fSelectCivilian(button->fUnit.fUnit);
        } else if (number == kEvtPictureDefault) {
            // The 0 stands for a button that gives no order, and lets the test for 'garr' below
            // have its turn.
            const int32_t order = id == MakeFourCC("dfnd")   ? 2
                                  : id == MakeFourCC("latr") ? 3
                                  : id == MakeFourCC("done") ? 4
                                                             : 0;
            if (order != 0 && hooks.fSetCivilianOrder) {
                hooks.fSetCivilianOrder(order);
            } else if (id == MakeFourCC("garr")) {
                // Control turns the button into the way to the roster. The key is tested before
                // the hook, so a click with Control held never disbands the unit, even when there
                // is no view manager to show the roster.
                if (IsKeyDown(os::VK_CONTROL)) {
                    if (gViewMgr) gViewMgr->ShowCivRoster();
                } else if (hooks.fDisbandCivilian) {
                    hooks.fDisbandCivilian();
                }
            }
        }
    }
    // The base class sees each event, also one that was acted on above.
    return TCluster::DoEvent(number, source, event);
}

TCivToolbar* FindCivToolbar()
{
    // The cast gives null both when no such subview is found and when it is of another class, so
    // callers must test the result.
    return dynamic_cast<TCivToolbar*>(TViewMgr::FindMainSubview(MakeFourCC("uciv")));
}

// ---- TCivDescription ----

std::array<int16_t, kCivCategories> TCivDescription::CategoriesOf(int32_t kind)
{
    // Entry i names the class counted in fCounts[i], and the drawing takes the entries from the
    // front, so the order decides which counts show first. The prospector's first two are those
    // shown before the technology that adds three rows.
    switch (kind) {
    case kMiner:
        return {8, 9, -1, -1, -1};
    case kProspector:
        return {8, 9, 10, 11, 12};
    case kFarmer:
        // Class 2 has to stay last: DrawOther leaves off the third count while the power's cotton
        // level is 0.
        return {6, 5, 2, -1, -1};
    case kForester:
        return {13, -1, -1, -1, -1};
    case kRancher:
        return {3, 7, -1, -1, -1};
    case kDriller:
        return {10, 11, 12, -1, -1};
    case kEngineer:
    case kFisherman:
    case kDeveloper:
        return {-1, -1, -1, -1, 0};
    default:
        return {-1, -1, -1, -1, -1};
    }
}

void TCivDescription::Recount(const CivilianFacts& unit)
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    // The counts are for the country that owns the unit's tile, which need not be the power whose
    // technology and levels the panel reads.
    fCountry = int16_t(hooks.fTileOwner ? hooks.fTileOwner(unit.fTile) : -1);
    // Cleared before the early return, so that a missing hook or a tile without an owner leaves
    // zeros and not the counts of an earlier unit.
    fCounts.fill(0);
    if (!hooks.fCountryTiles || fCountry < 0) return;
    const std::array<int16_t, kCivCategories> categories = CategoriesOf(fKind);
    for (const CountryTileFacts& tile : hooks.fCountryTiles(fCountry)) {
        // DoMouseDown leaves out taken tiles in the same way. The two tests must agree, or the
        // figure shown would differ from the number of tiles the clicks step through.
        if (tile.fTaken) continue;
        for (size_t i = 0; i < categories.size(); ++i)
            if (categories[i] == tile.fTerrainClass) ++fCounts[i];
    }
}

void TCivDescription::SetUnit(const CivilianFacts* unit)
{
    if (!unit) {
        // With the kind forgotten, the next unit counts as a change even if it is of the kind
        // shown before, and passes the test below.
        fKind = -1;
        return;
    }
    if (unit->fKind == fKind) return;
    fKind = int16_t(unit->fKind);
    if (fKind >= 0 && fKind <= kDriller && fKind != kEngineer && fKind != kFisherman) {
        // Draw records icon places only while this is false. Left true, the rectangles of the
        // former kind would go on answering clicks under the new kind's icons.
        fAreasRecorded = false;
        Recount(*unit);
    }
    ForceRedraw();
}

Point TCivDescription::WindowToView(Point p)
{
    // DrawOther keeps part of its layout in window coordinates, and taking off the view's own
    // origin turns them into panel coordinates. With the view at (500, 100), the window point
    // (540, 353) becomes (40, 253).
    const Point origin = LocalToWindowPoint(Point{0, 0});
    return Point{p.h - origin.h, p.v - origin.v};
}

void TCivDescription::DrawCentred(const std::string& text, int32_t y)
{
    // The style must be set before StringWidth, which measures in the port's current font;
    // otherwise the line would be centred by the width of some other style.
    PanelText();
    TextAt(text, fSize.h / 2 - StringWidth(text) / 2, y);
}

void TCivDescription::DrawCountIcon(int32_t category, int32_t count, const Rect& icon, Point text, bool plain)
{
    // The guard passes over the -1 of an unused entry and keeps the index within fAreas.
    if (category < 0 || category >= kTerrainClassAreas) return;
    if (GWorldPtr strip = PictureStripWorld(kTerrainIconStripPicture)) {
        if (plain) BackColorIndex(int16_t(TViewMgr::GetPaletteIndex(kFirstTextColorId + 1)));
        // The strip holds one 20 pixel square per terrain class, so class 8 is copied from x 160
        // to 180.
        CopyWorldToPort(strip, Rect{kIconStep * category, 0, kIconStep * category + 20, 20}, icon, !plain);
    }
    // The place is recorded even when the icon strip could not be had, so the count still answers
    // the pointer. Enabling the view here undoes the disabling in Draw, so after a recording draw
    // it is enabled only if at least one count was drawn.
    if (!fAreasRecorded) {
        fAreas[size_t(category)] = icon;
        SetEnabledRedraw(true, false);
    }
    PanelText();
    TextAt(std::to_string(count), text.h, text.v);
}

void TCivDescription::Draw(const Rect& rect)
{
    // A recording draw starts with no areas, counters at 0 and the view disabled, and
    // DrawCountIcon fills the areas in again. This must come before the kind's own drawing, which
    // would otherwise have its new rectangles wiped.
    if (!fAreasRecorded) {
        fAreas.fill(Rect{});
        sClickCounters.fill(0);
        SetEnabledRedraw(false, false);
    }
    if (fKind == kProspector)
        DrawKind1(rect);
    else if (fKind == kEngineer)
        DrawKind4(rect);
    else if (fKind != -1 && fKind != kDeveloper)
        DrawOther(rect);
    // Set only after the kind has been drawn, since DrawCountIcon stops recording once it is true.
    // Later draws then keep both the areas and the click counters, so a plain redraw does not send
    // the player back to the first tile.
    fAreasRecorded = true;
    // Without a kind there is no name to look up. The developer does go on from here, and its name
    // is all the panel draws for it.
    if (fKind == -1) return;
    const std::string name = ListItemText(kListCivilianKinds, fKind);
    SetPortTextStyle(0, 12, kFirstTextColorId + 1);
    // Measured after the 12 point style is set, so the name is centred by the width it is drawn
    // with.
    const int32_t x = fSize.h / 2 - StringWidth(name) / 2;
    // Under the portrait (its bottom 68 pixels down the panel), above the panel's first line.
    SetForeColor(ColorIdToColorRef(kColorIdInfoShadow));
    // The shadow goes first, one pixel right and down, so that the name drawn next lies over it.
    TextAt(name, x + 1, kNameBaseline + 1);
    SetForeColor(ColorIdToColorRef(kColorIdInfoText));
    TextAt(name, x, kNameBaseline);
    // The text colour is state of the port, so it is put back to black for whatever draws next.
    SetForeColor(os::MakeRGB(0, 0, 0));
}

void TCivDescription::DrawKind1(const Rect& rect)
{
    (void)rect;
    PanelText();
    TextAt(ListItemText(kListCivilianPanel, 5), 5, 96);
    const int32_t rows = ProspectorRows();
    const std::array<int16_t, kCivCategories> categories = CategoriesOf(kProspector);
    int32_t y = 104;
    for (int32_t i = 0; i < rows; ++i) {
        // Row 1 is taller, and its icon is lowered to stand midway beside its two lines of
        // minerals: the row starts at 132, the minerals span 128 to 180, and the icon runs from
        // 144 to 164.
        const int32_t iconY = i == 1 ? y + 12 : y;
        DrawCountIcon(categories[size_t(i)], fCounts[size_t(i)], Rect{12, iconY, 32, iconY + 20},
                      Point{34, y + 20}, false);
        // The same step as in ProspectorMinerals; a change to one needs the other.
        y += 28 + (i == 1 ? 24 : 0);
    }
    if (GWorldPtr goods = PictureStripWorld(kSmallIconStripPicture))
        for (const MineralIcon& icon : ProspectorMinerals(rows))
            CopyWorldToPort(goods, Rect{kIconStep * icon.fCommodity, 0, kIconStep * icon.fCommodity + 20, 24},
                            icon.fArea, true);
}

void TCivDescription::DrawKind4(const Rect& rect)
{
    (void)rect;
    PanelText();
    TextAt(ListItemText(kListCivilianPanel, 6), 12, 96);
    GWorldPtr strip = PictureStripWorld(kTerrainIconStripPicture);
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t y = kEngineerRowsTop + kEngineerRowStep * i;
        PanelText();
        TextAt(ListItemText(kListCivilianPanel, 7 + i), 40, y);
        // The price ends at the panel's right margin, however many digits it has.
        const std::string price = panel::FormatMoney(kWorkCosts[i]);
        // The start is found from the measured width, so the style must already be set. A price 30
        // pixels wide in a panel 120 wide starts at 120 - 5 - 30 = 85.
        TextAt(price, fSize.h - kPriceMargin - StringWidth(price), y);
        // The works stand side by side in the terrain strip from x 420, so the fort, i = 2, is
        // copied from 474 to 501. Without the strip the names and prices are still drawn.
        if (strip)
            CopyWorldToPort(
                strip,
                Rect{kWorksIconX + kWorksIconWidth * i, 0, kWorksIconX + kWorksIconWidth * (i + 1), 20},
                Rect{10, y - 16, 10 + kWorksIconWidth, y + 4}, true);
    }
    DrawCentred(ListItemText(kListCivilianPanel, 10), 212);
    // The lands the power's technology does not yet let the rails cross.
    if (strip)
        for (const auto& [land, area] : LandsStillToLearn())
            CopyWorldToPort(strip, Rect{kIconStep * land.fIcon, 0, kIconStep * land.fIcon + 20, 20}, area,
                            true);
}

void TCivDescription::DrawOther(const Rect& rect)
{
    (void)rect;
    const int32_t column = LevelColumn(fKind);
    // A kind without level pictures gets nothing from this method, neither yields nor counts.
    if (column < 0) return;
    const int32_t power = panel::CurrentPower();
    const std::vector<int32_t> work = WorkCommodities(fKind);
    DrawCentred(ListItemText(kListCivilianPanel, 1), 106);
    int32_t level = 0;
    // The best level among the kind's commodities chooses the one picture, while the yields below
    // each use their own commodity's level.
    for (int32_t commodity : work) level = std::max(level, DevelopmentLevel(power, commodity));
    // Levels 0 and 1 share the first picture. For a miner at level 3, a is 2, and the picture is
    // copied from x 228 + 76 = 304 to 342.
    const int32_t a = std::max(level - 1, 0);
    if (GWorldPtr levels = PictureStripWorld(kResourceIconStripPicture)) {
        const Point top = WindowToView(Point{0, 300});
        // Only the height comes from a window coordinate; across, the picture is placed from the
        // panel's middle, and -11 to +27 keeps its width of 38.
        const Rect to{fSize.h / 2 - 11, top.v, fSize.h / 2 + 27, top.v + kLevelPictureHeight};
        CopyWorldToPort(levels,
                        Rect{column + kLevelPictureWidth * a, 0, column + kLevelPictureWidth * (a + 1),
                             kLevelPictureHeight},
                        to, true);
    }
    DrawCentred(ListItemText(kListCivilianPanel, 2), 162);
    const Point workPlaces[] = {{540, 353}, {588, 353}, {540, 378}, {588, 378}};
    // These two kinds have a single commodity, moved to x 540 + 27 = 567, the same x as the
    // forester's one count further down.
    const int32_t shift = fKind == kForester || fKind == kDriller ? 27 : 0;
    GWorldPtr goods = PictureStripWorld(kSmallIconStripPicture);
    // The limit of four keeps the index within workPlaces should a kind's list grow.
    for (size_t i = 0; i < work.size() && i < 4; ++i) {
        const Point at = WindowToView(Point{workPlaces[i].h + shift, workPlaces[i].v});
        const Rect icon{at.h, at.v, at.h + 20, at.v + 24};
        if (goods)
            CopyWorldToPort(goods, Rect{kIconStep * work[i], 0, kIconStep * work[i] + 20, 24}, icon, true);
        BackColorIndex(int16_t(TViewMgr::GetPaletteIndex(kFirstTextColorId + 1)));
        PanelText();
        // The figure is the yield at the power's present level, not the level itself: a miner
        // whose coal is at level 2 sees 4 beside the coal icon.
        TextAt(std::to_string(YieldAt(work[i], DevelopmentLevel(power, work[i]))), icon.right + 4,
               icon.bottom - 4);
    }
    // This number also picks the row of kRowX, so it has to stay from 0 to 3. The fisherman keeps
    // 0 and shows a yield but no counts.
    int32_t categories = 0;
    switch (fKind) {
    case kMiner:
    case kRancher:
        categories = 2;
        break;
    case kFarmer:
        // The third count, for class 2, appears once the power's cotton level is above 0.
        categories = DevelopmentLevel(power, kCotton) == 0 ? 2 : 3;
        break;
    case kForester:
        categories = 1;
        break;
    case kDriller:
        categories = 3;
        break;
    default:
        break;
    }
    // Three counts stand 38 apart, each figure 2 pixels after its icon: two figures of the small type fit
    // before the next icon (33 apart, the second figure ran under it).
    static const std::vector<int32_t> kRowX[] = {{}, {567}, {540, 588}, {522, 560, 598}};
    // Measured from the icon's left edge: the icon is 20 wide, so the figure starts 2 pixels after
    // it in a row of three and 4 pixels after it in a shorter row.
    const int32_t figureGap = categories == 3 ? 22 : 24;
    const std::array<int16_t, kCivCategories> kinds = CategoriesOf(fKind);
    for (int32_t i = 0; i < categories; ++i) {
        const Point at = WindowToView(Point{kRowX[categories][size_t(i)], 422});
        // The icon's place was turned from window into panel coordinates, but the figure's
        // baseline, 256, is a panel coordinate already.
        DrawCountIcon(kinds[size_t(i)], fCounts[size_t(i)], Rect{at.h, at.v, at.h + 20, at.v + 20},
                      Point{at.h + figureGap, 256}, true);
    }
}

void TCivDescription::DoMouseDown(Point where, const MouseEventRec* event, int32_t b, int32_t c)
{
    (void)event, (void)b, (void)c;
    const PanelGameHooks& hooks = GetPanelGameHooks();
    for (int32_t category = 0; category < kTerrainClassAreas; ++category) {
        const Rect& area = fAreas[size_t(category)];
        // Classes without a drawn count have an empty rectangle and are passed over. The right and
        // bottom edges do not belong to the area, so a point on the border of two icons that touch
        // hits one of them.
        if (EmptyRect(area) || where.h < area.left || where.h >= area.right || where.v < area.top ||
            where.v >= area.bottom)
            continue;
        // The list is built again at each click, so a tile taken since the count was drawn is no
        // longer visited.
        std::vector<int32_t> matching;
        if (hooks.fCountryTiles)
            for (const CountryTileFacts& tile : hooks.fCountryTiles(fCountry))
                if (!tile.fTaken && tile.fTerrainClass == category) matching.push_back(tile.fTile);
        // No tile of the class: nothing to take the player to.
        if (matching.empty()) return;
        int16_t& n = sClickCounters[size_t(category)];
        // The counter wraps when it passes the end. With three tiles the clicks go to 0, 1 and 2,
        // and then 3 % 3 returns to 0; if the list has shrunk to two, a counter of 3 goes on at 1.
        // A negative counter restarts at 0. The empty list has returned already, so the remainder
        // never divides by zero.
        if (n < 0 || size_t(n) >= matching.size())
            n = int16_t(size_t(std::max<int16_t>(n, 0)) % matching.size());
        if (hooks.fCentreOnTile) hooks.fCentreOnTile(matching[size_t(n)]);
        // Advanced after the move, so the counter holds the index for the next click; as a
        // reference it changes the shared entry.
        ++n;
        return;
    }
}

int32_t TCivDescription::CountAt(Point where) const
{
    // This is the hit test of DoMouseDown as well, and the two must agree, or the bar would
    // describe one count while the click acts on another.
    for (int32_t category = 0; category < kTerrainClassAreas; ++category) {
        const Rect& area = fAreas[size_t(category)];
        if (!EmptyRect(area) && where.h >= area.left && where.h < area.right && where.v >= area.top &&
            where.v < area.bottom)
            return category;
    }
    return -1;
}

std::string TCivDescription::CountHelp(int32_t category) const
{
    const std::array<int16_t, kCivCategories> categories = CategoriesOf(fKind);
    // Stays 0 when the class is not among those of the kind shown.
    int32_t count = 0;
    for (size_t i = 0; i < categories.size(); ++i)
        if (categories[i] == category) count = fCounts[i];
    return panel::FormatText(ListItemText(kListCivilianPanel, kCountHelpItem),
                             {ListItemText(kListTerrainFacts, category), std::to_string(count)});
}

std::vector<CivPanelSpot> TCivDescription::HelpSpots() const
{
    // Built on each call, so a technology gained since the last one changes the places at once.
    std::vector<CivPanelSpot> spots;
    if (fKind == kEngineer) {
        // The items follow one another in the order of the works, so the depot takes 14, the port
        // 15 and the fort 16.
        for (int32_t line = 0; line < 3; ++line)
            spots.push_back({EngineerWorkRow(line, fSize.h),
                             panel::FormatText(ListItemText(kListCivilianPanel, kWorkHelpItem + line),
                                               {panel::FormatMoney(kWorkCosts[line])})});
        for (const auto& [land, area] : LandsStillToLearn())
            spots.push_back({area, panel::FormatText(ListItemText(kListCivilianPanel, land.fHelpItem),
                                                     {ListItemText(kListTechnologies, land.fTech)})});
    } else if (fKind == kProspector) {
        // The comparison with oil adds 0 or 1 to the item number: oil takes the driller's text,
        // item 22, and the other minerals the miner's, item 21.
        for (const MineralIcon& icon : ProspectorMinerals(ProspectorRows()))
            spots.push_back(
                {icon.fArea, panel::FormatText(ListItemText(kListCivilianPanel,
                                                            kMineralHelpItem + (icon.fCommodity == kOil)),
                                               {ListItemText(kListCommodityNamesInText, icon.fCommodity)})});
    }
    return spots;
}

bool TCivDescription::WantsCursor()
{
    return TView::WantsCursor() || fKind == kEngineer || fKind == kProspector;
}

bool TCivDescription::ShowHelpAndCursor(Point where, RgnHandle cursorRgn)
{
    // The base class runs first and its answer is returned in each case; the text put in the bar
    // below does not change it.
    const bool handled = TView::ShowHelpAndCursor(where, cursorRgn);
    if (!gInfoBar) return handled;
    const int32_t category = CountAt(where);
    // A count under the pointer wins over the other places, and its text ends the search.
    if (category >= 0) {
        gInfoBar->ShowTextFor(CountHelp(category), LocalToGlobalRect(fAreas[size_t(category)]));
        return handled;
    }
    for (const CivPanelSpot& spot : HelpSpots())
        if (where.h >= spot.fArea.left && where.h < spot.fArea.right && where.v >= spot.fArea.top &&
            where.v < spot.fArea.bottom) {
            gInfoBar->ShowTextFor(spot.fHelp, LocalToGlobalRect(spot.fArea));
            break;
        }
    return handled;
}

// ---- TCivReport ----

std::string TCivReport::ReportText(const CivilianFacts& unit)
{
    const PanelGameHooks& hooks = GetPanelGameHooks();
    auto item = [](int32_t index) { return ListItemText(kListCivilianReport, index); };
    const std::string kindName = ListItemText(kListCivilianKinds, unit.fKind);
    // The -1 stands for an unknown province when no hook can tell it.
    const int32_t province = hooks.fTileProvince ? hooks.fTileProvince(unit.fTile) : -1;
    std::string text = panel::FormatText(item(0), {kindName, panel::ProvinceName(province)}) + "\n";
    switch (unit.fOrder) {
    // This order's line has no line break because nothing follows it: the turns left are omitted
    // for order 1 at the end.
    case 1:
        text += item(8);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        // Orders 5 to 8 use items 1 to 4, so order 6 takes item 2.
        text += item(unit.fOrder - 4) + "\n";
        break;
    case 10: {
        const TileResourceFacts tile =
            hooks.fTileResources ? hooks.fTileResources(unit.fTile) : TileResourceFacts{};
        // Only a miner on a tile whose upper level is 0 has its minerals named; other work under
        // this order gets the general sentence below.
        if (unit.fKind == kMiner && tile.fUpperLevel == 0) {
            std::vector<std::string> minerals;
            for (int32_t resource : tile.fResource)
                if (IsMineral(resource)) minerals.push_back(ListItemText(kListCommodityNamesInText, resource));
            // One mineral, or none with an empty name, takes item 10. From two on, item 6 names
            // the first two in the tile's order and leaves out the rest.
            if (minerals.size() < 2)
                text += panel::FormatText(item(10), {minerals.empty() ? std::string() : minerals[0]});
            else
                text += panel::FormatText(item(6), {minerals[0], minerals[1]});
            text += "\n";
        } else {
            // The developer has a sentence of its own, item 5; the rest share item 7, with the
            // work's name for their kind filled in.
            text += panel::FormatText(item(unit.fKind == kDeveloper ? 5 : 7),
                                      {ListItemText(kListCivilianWork, unit.fKind)}) +
                    "\n";
        }
        break;
    }
    default:
        break;
    }
    // Each turn counts as 3 in the text, so 2 turns left are shown as 6. An order without a case
    // above still gets this line, right after the first.
    if (unit.fOrder != 1) text += panel::FormatText(item(9), {std::to_string(unit.fTurnsLeft * 3)});
    return text;
}

void TCivReport::ShowUnit(const CivilianFacts& unit)
{
    // Only this text depends on the unit; the three titles are fixed items of the report's list.
    StyleText(FindSubView(MakeFourCC("info")), 12, ReportText(unit));
    StyleText(FindSubView(MakeFourCC("ttl0")), 14, ListItemText(kListCivilianReport, 12));
    StyleText(FindSubView(MakeFourCC("ttl1")), 12, ListItemText(kListCivilianReport, 13));
    StyleText(FindSubView(MakeFourCC("ttl2")), 12, ListItemText(kListCivilianReport, 14));
}

void TCivReport::SetUpDialog(const std::any& record, int32_t a, int32_t b)
{
    (void)a, (void)b;
    const PanelGameHooks& hooks = GetPanelGameHooks();
    // The pointer form of any_cast gives null for a record of another type and does not throw, so
    // such a record can go on to the hook, which turns it into facts. With neither, the dialog's
    // texts are left as they are.
    if (const auto* facts = std::any_cast<CivilianFacts>(&record))
        ShowUnit(*facts);
    else if (hooks.fCivilian)
        ShowUnit(hooks.fCivilian(record));
}
