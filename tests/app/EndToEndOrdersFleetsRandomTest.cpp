// A person's fleet in a new random world at Normal, by clicks on the fleets' map, on several seeds: the
// frigate built at the shipyard lies in the capital's port (before it, the fleets' map answers for its seas
// with the fleets' words, whichever panel is up); the magnifying glass's help says what its map
// is for; the fleet is chosen by a click on its port's anchor, gets its panel, sails from zone to zone
// (chosen again at sea by a click on its waters) to the mouth of a neighbouring minor nation's port at
// war, blockades it, is given the invasion of a coastal province of that nation from the blockade's report,
// and carries an army that lands there. The information bar says what each click will do. And the mark of
// an attack on the detailed map, on the screen, is an arrow pointing its way.
#include "EndToEndOrders.h"
#include "oslayer/Headless.h"
#include "tests/support/FramePin.h"
#include "screens/map/UMacViewMgr.h"
#include "tools/ArtImage.h"
#include "tools/ArtSources.h"
#include "tools/MapArt.h"
#include "tools/Pictures.h"
#include "world/industry/UCity.h"
#include "world/map/TOcean.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int32_t kFrigateRow = 4; // the shipyard's row of frigates (order slot 43 + 4)
constexpr int32_t kMapPanelTexts = 10034;
constexpr int32_t kZoomHelp = 5;

bool Says(const std::string& bar, const std::string& part)
{
    return bar.find(part) != std::string::npos;
}

// A sea's name as the fleet orders' sentences take it, with its article ("Sail to the Sea of Azov.").
std::string NameOf(const TZone* zone)
{
    std::string name;
    if (zone) zone->GetNameInText(name);
    return name;
}

int32_t ShipsIn(const TZone* zone, int16_t power)
{
    int32_t n = 0;
    for (TShip* s = gFirstShip; s; s = s->fNext) n += s->fOwner == power && s->fZone == zone;
    return n;
}

TShip* FirstShipOf(int16_t power)
{
    for (TShip* s = gFirstShip; s; s = s->fNext)
        if (s->fOwner == power) return s;
    return nullptr;
}

// The war's aim: a minor nation with a port on the seas, the sea zone off its port's mouth, and a coastal
// province of it on that zone that the army in the capital cannot reach by land in one march.
struct SeaTarget {
    int32_t fEnemy = -1;
    TZone* fPort = nullptr;
    TZone* fMouth = nullptr;
    int32_t fProvince = -1;
};

} // namespace

class EndToEndOrdersFleetsRandomTest : public EndToEndOrdersTest,
                                       public ::testing::WithParamInterface<const char*> {
protected:
    // The minor nation nearest by sea to the power's port, a neighbour on land where one qualifies.
    static SeaTarget ChooseSeaTarget(int16_t power, TZone* home, int32_t from)
    {
        SeaTarget best;
        int32_t bestScore = INT32_MAX;
        for (TZone* port = gZoneList; port; port = port->fNext) {
            const int32_t enemy = port->fCode;
            if (!port->IsPortZone() || enemy < kNumGreatPowers || enemy >= kDipMapCountries ||
                port->fNeighbours.empty() || !gSimMgr->IsCountryActive(enemy) ||
                gCountries[size_t(enemy)]->fStatus != kStatusIndependent)
                continue;
            TZone* mouth = port->fNeighbours.front();
            int32_t province = -1;
            bool neighbour = false;
            for (int32_t p = 0; p < kNumProvinces; ++p) {
                if (gMapMgr->GetProvinceRuler(p) != enemy) continue;
                for (int32_t q = 0; q < kNumProvinces && !neighbour; ++q)
                    neighbour = gMapMgr->GetProvinceRuler(q) == power && gMapMgr->AreProvincesAdjacent(p, q);
                if (province < 0 && mouth->HasAdjacentProvince(p) && !gMapMgr->AreProvincesAdjacent(p, from))
                    province = p;
            }
            if (province < 0) continue;
            const int32_t score = ZoneDistance(home, mouth) + (neighbour ? 0 : 100);
            if (score < bestScore) bestScore = score, best = SeaTarget{enemy, port, mouth, province};
        }
        return best;
    }
    // A tile of the zone on the fleets' map where `wanted` holds (the map scrolled to it when it lies
    // beyond the view, as a person scrolls), its point in the window; (-1, -1) when there is none.
    template <typename Wanted> static Point ZonePoint(const TZone* zone, Wanted wanted, int32_t& tile)
    {
        tile = FindOnFleetsMap([&](int32_t t) { return GetZoneOfTile(t) == zone && wanted(t); });
        for (int32_t t = 0; t < kNumTiles && tile < 0; ++t)
            if (GetZoneOfTile(t) == zone && wanted(t)) tile = t;
        return tile < 0 ? Point{-1, -1} : OceanPointOf(tile);
    }
    // The pointer over the point: the bar's words there.
    std::string BarAt(Point at)
    {
        CursorAt(at);
        return InfoBarText();
    }
    // The fleet sails one turn's way toward the zone: to the zone in reach nearest to it, clicked where the
    // chosen fleet's order is to sail there. False when no such zone is in reach.
    bool SailToward(TTaskForce* fleet, TZone* goal)
    {
        TZone* step = nullptr;
        int32_t nearest = INT32_MAX;
        for (TZone* z = gZoneList; z; z = z->fNext)
            if (!z->IsPortZone() && fleet->CanReach(z) && fleet->GetOrderForZone(z) == 15 &&
                ZoneDistance(z, goal) < nearest)
                nearest = ZoneDistance(z, goal), step = z;
        if (!step) return Fail("no sea zone in reach");
        int32_t tile = -1;
        const Point at = ZonePoint(
            step, [](int32_t t) { return ClassifyNavyClick(t, 0) == 0 && GetOrderCodeForTile(t, 0) == 15; },
            tile);
        if (at.h < 0) return Fail("the zone has no tile to click");
        EXPECT_EQ(CursorAt(at), MapCursor(1013)) << "the cursor offers to sail";
        EXPECT_EQ(InfoBarText(), ListText(kListFleetOrders, 21, {NameOf(step)}))
            << "the bar says where the fleet would sail";
        ClickPoint(at);
        if (fleet->fMission != kMissionSail || fleet->fTargetZone != step)
            return Fail("the click gave no sail order");
        // The bar tells the order while the fleets' map stays in front, and no longer once the map has
        // gone on to a civilian that waits for orders, on the detailed map.
        if (!MapFrame()->fDetailedShown) EXPECT_TRUE(Says(InfoBarText(), NameOf(step))) << InfoBarText();
        else EXPECT_FALSE(Says(InfoBarText(), NameOf(step))) << InfoBarText();
        return true;
    }
    // Units of the selected province held back, a class at a time from the costliest, by a click on the lower
    // half of the class's counter on the army toolbar, until the fleet standing off the target carries the
    // rest. False when it never does.
    bool HoldBackUntilTheFleetCarries(int32_t target)
    {
        const int32_t capacity = gNavyMgr->GetInvasionCapacity(gSimMgr->GetCurrentPower(), target, nullptr);
        for (int32_t unitClass = 9; unitClass > 0 && gArmyMgr->GetSelectedTransportNeed() > capacity;
             --unitClass) {
            const char id[5] = {'a', 'r', 'r', char('0' + unitClass), 0};
            TView* counter = Main()->FindSubView(MakeFourCC(id));
            while (counter && Shown(counter) && gArmyMgr->GetSelectedTransportNeed() > capacity) {
                const int32_t need = gArmyMgr->GetSelectedTransportNeed();
                const Rect at = counter->GetGlobalFrame();
                ClickPoint(Point{(at.left + at.right) / 2, at.bottom - 3});
                if (gArmyMgr->GetSelectedTransportNeed() == need) break;
            }
        }
        const int32_t need = gArmyMgr->GetSelectedTransportNeed();
        return (need > 0 && need <= capacity) ||
               Fail("the army cannot be brought within the fleet's capacity");
    }
    // With the army selected, a click on the province across the sea where the order cursor offers the
    // attack. True when units of the army are ordered there.
    bool AttackFromTheSea(int32_t from, int32_t target)
    {
        TMapDialog* map = ArmyMap();
        auto offers = [&](int32_t tile, int32_t q) {
            return gMapMgr->GetTile(tile)->fProvince == target && gArmyMgr->ClassifyOrderClick(tile, q) == 5;
        };
        Point at = FindOnMap(map, offers);
        if (at.h < 0) {
            MapFrame()->CenterOnTile(gMapMgr->GetProvince(target)->fCapitalTile);
            Run(100);
            at = FindOnMap(map, offers);
        }
        if (at.h < 0) return Fail("the attack is not offered in view");
        ClickPoint(at);
        return OrderedTo(from, target) > 0 || Fail("no unit was ordered across the sea");
    }
    // The fleet at sea chosen by a click on its own waters (a tile of its zone without a marker).
    TTaskForce* ChooseAtSea(TZone* zone)
    {
        if (!ShowFleetsMap()) return nullptr;
        int32_t tile = -1;
        const Point at = ZonePoint(
            zone,
            [](int32_t t) { return gMapMgr->GetTile(t)->fZoneMarker < 0 && ClassifyNavyClick(t, 0) == 9; },
            tile);
        if (at.h < 0) return Fail("the fleet's waters offer no choice"), nullptr;
        EXPECT_EQ(CursorAt(at), MapCursor(1009)) << "the pointer over the fleet's waters offers to choose it";
        EXPECT_EQ(InfoBarText(), ListText(kListFleetOrders, 14, {NameOf(zone)}));
        ClickPoint(at);
        TTaskForce* chosen = gOcean->fSelectedTaskForce;
        if (!chosen || chosen->fZone != zone) return Fail("the click on the waters chose no fleet"), nullptr;
        return chosen;
    }
};

TEST_P(EndToEndOrdersFleetsRandomTest, TheFleetInPortSailsBlockadesAndCarriesAnArmyThatLands)
{
    const int16_t power = StartAtNormal(GetParam());
    ASSERT_GE(power, 0);
    TZone* home = FindZoneByNumber(FindCapitalPortZone(power));
    ASSERT_NE(home, nullptr) << "the capital has a port";
    const int32_t from = gCountries[size_t(power)]->GetCapitalProvince();
    const SeaTarget aim = ChooseSeaTarget(power, home, from);
    ASSERT_GE(aim.fEnemy, 0) << "a minor nation with a port on the seas";

    // Before it has a ship, a civilian of the power chosen as the turn began: on the fleets' map the
    // port's anchor and the seas answer with the fleets' words, not the civilian's, and a click there gives
    // the civilian no work.
    ASSERT_TRUE(ShowFleetsMap());
    ASSERT_EQ(MapFrame()->fMode, kMapModeCivilians);
    ASSERT_NE(gCivMgr->CurrentUnit(), nullptr);
    const std::string noShips = ListText(kListFleetOrders, 26);
    int32_t seaTile = -1;
    const Point sea = ZonePoint(
        home->fNeighbours.front(), [](int32_t t) { return gMapMgr->GetTile(t)->fZoneMarker < 0; }, seaTile);
    for (const Point at : {OceanPointOf(home->fLabelOrigin), sea}) {
        ASSERT_GE(at.h, 0);
        EXPECT_EQ(BarAt(at), noShips);
        ClickPoint(at);
        EXPECT_EQ(InfoBarText(), noShips);
        EXPECT_EQ(MapFrame()->fMode, kMapModeCivilians);
    }
    Keep((std::string("FleetsMapWithoutShips-") + GetParam()).c_str());
    ASSERT_TRUE(ClickPane("ZmIn"));

    // The same with the capital's army selected on the detailed map, its panel up: over the anchor and the
    // seas of the fleets' map the fleets answer, not the army (no army marches into the sea there), and a
    // click there puts the fleets' panel in the army's place.
    ASSERT_TRUE(SelectArmy(from));
    ASSERT_TRUE(ShowFleetsMap());
    ASSERT_EQ(MapFrame()->fMode, kMapModeArmies);
    // The map may stand elsewhere now: the sea's point is found again.
    const Point seaAgain = ZonePoint(
        home->fNeighbours.front(), [](int32_t t) { return gMapMgr->GetTile(t)->fZoneMarker < 0; }, seaTile);
    for (const Point at : {OceanPointOf(home->fLabelOrigin), seaAgain}) {
        ASSERT_GE(at.h, 0);
        EXPECT_EQ(BarAt(at), noShips);
    }
    ClickPoint(OceanPointOf(home->fLabelOrigin));
    EXPECT_EQ(InfoBarText(), noShips);
    EXPECT_EQ(MapFrame()->fMode, kMapModeNavies) << "the fleets' panel took the army's place";
    EXPECT_EQ(gArmyMgr->fSelectedProvince, -1);
    Keep((std::string("FleetsMapWithoutShipsFromTheArmy-") + GetParam()).c_str());
    ASSERT_TRUE(ClickPane("ZmIn"));

    // A new power at Normal has no warship and no arms: the two a frigate wants are put in the capital's
    // stock (as a purchase would bring them), and the frigate is ordered at the shipyard by clicks. War is
    // declared on the minor nation on the diplomacy screen; the turn's end builds the frigate.
    gGreatPowers[size_t(power)]->fCity->Stock(kArms) += 2;
    ASSERT_EQ(OrderInBuilding(power, kShipyard, kSlotFirstShip, kFrigateRow), 1);
    ASSERT_TRUE(BackToMap());
    ASSERT_TRUE(ProposeOnDiplomacyMap(power, "scr4", aim.fEnemy));
    ASSERT_TRUE(BackToMap());
    ASSERT_TRUE(EndTurn());
    ASSERT_TRUE(gDiplomacyMgr->AtWarBeforeThisTurn(power, int16_t(aim.fEnemy)));
    ASSERT_EQ(ShipsIn(home, power), 1) << "the frigate lies in the capital's port";

    // The magnifying glass says what its map is for, and shows it.
    TView* glass = Main()->FindSubView(MakeFourCC("ZmOt"));
    ASSERT_NE(glass, nullptr);
    PointAt(Centre(glass));
    EXPECT_EQ(InfoBarText(), ListText(kMapPanelTexts, kZoomHelp));
    EXPECT_LE(gInfoBar->GetTextHeight(), gInfoBar->fSize.v) << "the help fits the bar";
    ASSERT_TRUE(ShowFleetsMap());

    // The fleet in port chosen by a click on the port's anchor (its harbour), a civilian of the power
    // chosen as the turn began: over the anchor the fleets answer, not the civilian. The fleet's panel shows
    // its frigate.
    ASSERT_EQ(MapFrame()->fMode, kMapModeCivilians);
    ASSERT_NE(gCivMgr->CurrentUnit(), nullptr);
    const Point anchor = OceanPointOf(home->fLabelOrigin);
    ASSERT_GE(anchor.h, 0);
    EXPECT_EQ(CursorAt(anchor), MapCursor(1009)) << "the pointer over the anchor offers to choose the fleet";
    EXPECT_EQ(InfoBarText(), ListText(kListFleetOrders, 14, {NameOf(home)}));
    ClickPoint(anchor);
    TTaskForce* fleet = gOcean->fSelectedTaskForce;
    ASSERT_NE(fleet, nullptr) << "the click on the anchor chose the fleet";
    EXPECT_EQ(fleet->fZone, home);
    EXPECT_EQ(MapFrame()->fMode, kMapModeNavies);
    EXPECT_EQ(InfoBarText(), ListText(kListFleetOrders, 13, {NameOf(home)}));
    auto* frigates = dynamic_cast<TShipFractionCluster*>(Main()->FindSubView(MakeFourCC("cls1")));
    ASSERT_NE(frigates, nullptr);
    EXPECT_TRUE(Shown(frigates) && frigates->fTotal == 1 && frigates->fSelected == 1)
        << "the panel shows the frigate";
    Keep((std::string("FleetChosenInPort-") + GetParam()).c_str());

    // From zone to zone toward the mouth of the enemy's port, chosen again each turn by a click on its
    // waters.
    for (int32_t turn = 0; turn < 8 && FirstShipOf(power)->fZone != aim.fMouth; ++turn) {
        if (turn > 0) {
            fleet = ChooseAtSea(FirstShipOf(power)->fZone);
            ASSERT_NE(fleet, nullptr);
        }
        ASSERT_TRUE(SailToward(fleet, aim.fMouth));
        ASSERT_TRUE(EndTurn());
    }
    ASSERT_EQ(FirstShipOf(power)->fZone, aim.fMouth) << "the fleet reached the mouth of the enemy's port";

    // The blockade: a click on the enemy's port.
    fleet = ChooseAtSea(aim.fMouth);
    ASSERT_NE(fleet, nullptr);
    int32_t portTile = -1;
    const Point port = ZonePoint(
        aim.fPort, [](int32_t t) { return ClassifyNavyClick(t, 0) == 0 && GetOrderCodeForTile(t, 0) == 14; },
        portTile);
    ASSERT_GE(port.h, 0) << "the enemy's port can be clicked";
    EXPECT_EQ(CursorAt(port), MapCursor(1012));
    EXPECT_EQ(InfoBarText(), ListText(kListFleetOrders, 20, {NameOf(aim.fPort)}));
    ClickPoint(port);
    ASSERT_EQ(fleet->fMission, kMissionBlockade);
    EXPECT_EQ(fleet->fTargetZone, aim.fPort);
    ASSERT_TRUE(EndTurn());
    ASSERT_TRUE(gNavyMgr->IsListed(fleet)) << "the blockade goes on";
    EXPECT_EQ(fleet->fMission, kMissionBlockade);

    // The blockade's mark opens its report; Cancel there frees the fleet and chooses it again. A click on
    // the province's coast gives it the invasion.
    ASSERT_TRUE(ShowFleetsMap());
    ASSERT_TRUE(IsValidTile(fleet->fMarkerTile));
    const Point mark = OceanPointOf(fleet->fMarkerTile);
    EXPECT_EQ(CursorAt(mark), MapCursor(1011));
    EXPECT_EQ(InfoBarText(), ListText(kListFleetOrders, 16));
    fAnswers.push_back(Press("canc"));
    ClickPoint(mark);
    RunUntil([] { return gModalWindows.empty(); }, 100);
    fleet = gOcean->fSelectedTaskForce;
    ASSERT_NE(fleet, nullptr) << "Cancel on the report chose the fleet again";
    EXPECT_EQ(fleet->fZone, aim.fMouth);
    std::string province;
    gMapMgr->GetProvinceName(aim.fProvince, province);
    int32_t coastTile = -1;
    const Point coast = [&] {
        const int32_t tile = FindOnFleetsMap([&](int32_t t) {
            return GetTileProvince(t) == aim.fProvince && ClassifyNavyClick(t, 0) == 0 &&
                   ClassifyArmyClick(t, 2) == 0 && GetOrderCodeForTile(t, 0) == 16;
        });
        coastTile = tile;
        return tile < 0 ? Point{-1, -1} : OceanPointOf(tile);
    }();
    ASSERT_GE(coast.h, 0) << "the province's coast is on the fleets' map";
    EXPECT_EQ(CursorAt(coast), MapCursor(1015));
    EXPECT_EQ(InfoBarText(), ListText(kListFleetOrders, 22, {province}));
    ClickPoint(coast);
    ASSERT_EQ(fleet->fMission, kMissionInvade);
    ASSERT_TRUE(EndTurn());
    ASSERT_NE(gNavyMgr->fInvasionMask[size_t(aim.fProvince)] & (1u << power), 0u)
        << "the fleet stands off the coast";

    // The army in the capital embarks: chosen by a click on its capital, the artillery held back on the army
    // toolbar (a frigate carries two units' worth), then a click on the province.
    if (!gArmyMgr->ProvinceHasIdleMobileUnit(from)) PressKey('A');
    ASSERT_TRUE(SelectArmy(from));
    ASSERT_TRUE(HoldBackUntilTheFleetCarries(aim.fProvince));
    ASSERT_TRUE(AttackFromTheSea(from, aim.fProvince))
        << "the attack from the sea was taken: the army embarked";
    ASSERT_TRUE(EndTurn());
    bool fought = false;
    for (const BattleReportRec& report : gArmyMgr->fReports)
        fought = fought || ((report.fKind == 0 || report.fKind == 4) && report.fPlace == aim.fProvince &&
                            report.fSideCountry[size_t(report.fAttackingSide & 1)] == power);
    const bool taken =
        gMapMgr->GetProvinceRuler(aim.fProvince) == power && Marching(power, aim.fProvince) > 0;
    EXPECT_TRUE(fought || taken) << "the army landed: a battle in the province, or the province taken";
}

// Seed texts a person might type; not chosen for what their worlds hold.
INSTANTIATE_TEST_SUITE_P(Seeds, EndToEndOrdersFleetsRandomTest,
                         ::testing::Values("Harrowgate", "Kestrel Bay", "Ironmere"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

namespace {

// The test game folder's pictures are numbered placeholders: the armies' marks are put in as the data set
// draws them with the art (drawn, they need no art package), in the game's palette. With the art data set
// laid over the folder (TV_ART_DATA) its own pictures stay.
bool UseTheDataSetsMarks()
{
    if (frametest::ArtDataFolder()) return true;
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/palette.txt");
    std::stringstream text;
    text << in.rdbuf();
    LogPalette palette;
    std::string error;
    if (!tools::ParsePalette(text.str(), palette, &error)) return false;
    const tools::ArtSources none;
    const tools::PaletteMapper mapper(palette);
    tools::ArtBook book(none, mapper);
    const std::optional<tools::RgbaImage> marks = book.Make("detail 1", 768, 64, &error);
    GWorldPtr world = gMacViewMgr ? gMacViewMgr->fDetailWorlds[1] : nullptr;
    if (!marks || !world || !world->fImage) return false;
    const tools::Canvas canvas = mapper.Quantise(*marks);
    os::Image& image = *world->fImage;
    for (int32_t y = 0; y < std::min(image.Height(), canvas.fHeight); ++y)
        for (int32_t x = 0; x < std::min(image.Width(), canvas.fWidth); ++x)
            image.Line(y)[x] = canvas.fPixels[size_t(y) * size_t(canvas.fWidth) + size_t(x)];
    return true;
}
} // namespace

// An attack on the neighbouring minor, ordered by clicks, shows its mark on the tile beside the province's
// capital: on the screen the mark's red pixels form an arrow pointing the way of the attack (its head, the
// wider end, toward the capital), not a ship.
TEST_F(EndToEndOrdersTest, TheMarkOfAnAttackOnTheMapIsAnArrowPointingItsWay)
{
    const int16_t power = StartAtNormal("Harrowgate");
    ASSERT_GE(power, 0);
    Front front;
    ASSERT_TRUE(AtWarOnTheFront(power, front));
    ASSERT_TRUE(UseTheDataSetsMarks());
    if (!gArmyMgr->ProvinceHasIdleMobileUnit(front.fFrom)) PressKey('A');
    ASSERT_TRUE(MarchArmy(front.fFrom, front.fTo));
    int32_t mark = -1;
    for (int32_t tile = 0; tile < kNumTiles && mark < 0; ++tile)
        if (gMapMgr->GetTile(tile)->fMoveArrow >= 7 && gMapMgr->GetTile(tile)->fMoveArrow <= 12) mark = tile;
    ASSERT_GE(mark, 0) << "the attack has its mark";
    const int32_t direction = gMapMgr->GetTile(mark)->fMoveArrow - 7;
    TMapDialog* map = ArmyMap();
    MapFrame()->CenterOnTile(mark);
    map->ResetTileCache();
    // The tile's square as the screen shows it; then as it shows it without the mark, whose pixels are
    // those that differ.
    auto square = [&] {
        map->UncacheTile(mark);
        map->ForceRedraw();
        Run(200);
        os::ComposeAndPresent();
        int32_t x = 0, y = 0;
        map->TileToViewPoint(mark, Point{map->fOriginX, map->fOriginY}, y, x, 1);
        const Point corner = map->LocalToGlobal(x, y);
        std::vector<uint8_t> pixels;
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        for (int32_t j = 0; j < 64; ++j)
            for (int32_t i = 0; i < 64; ++i) {
                const int32_t fx = corner.h + i, fy = corner.v + j;
                const bool in = fx >= 0 && fy >= 0 && fx < os::kFrameWidth && fy < os::kFrameHeight;
                EXPECT_TRUE(in) << "the tile is on the screen";
                pixels.push_back(in ? frame[size_t(fy) * os::kFrameWidth + size_t(fx)] : 0);
            }
        return pixels;
    };
    const std::vector<uint8_t> marked = square();
    Keep("AttackMarkOnTheMap");
    const uint8_t code = gMapMgr->GetTile(mark)->fMoveArrow;
    gMapMgr->GetTile(mark)->fMoveArrow = 0;
    const std::vector<uint8_t> bare = square();
    gMapMgr->GetTile(mark)->fMoveArrow = code;
    const os::FramePalette& palette = os::headless::PresentedPalette();
    const double kSlant[6][2] = {{0.45, -0.89}, {1, 0}, {0.45, 0.89}, {-0.45, 0.89}, {-1, 0}, {-0.45, -0.89}};
    const double ux = kSlant[direction][0], uy = kSlant[direction][1];
    // The mark's red fill, measured along the way it points (u, from the tile's middle) and across it (v).
    double pull = 0;
    int32_t drawn = 0, red = 0, headWidth = 0, tailWidth = 0;
    for (int32_t j = 0; j < 64; ++j)
        for (int32_t i = 0; i < 64; ++i) {
            const size_t at = size_t(j) * 64 + size_t(i);
            if (marked[at] == bare[at]) continue;
            ++drawn;
            const os::FrameColour c = palette[marked[at]];
            if (!(c.fRed > 150 && c.fGreen < 100 && c.fBlue < 100)) continue;
            ++red;
            const double u = (i + 0.5 - 32) * ux + (j + 0.5 - 32) * uy;
            const double v = std::abs(-(i + 0.5 - 32) * uy + (j + 0.5 - 32) * ux);
            pull += u;
            if (u > 0) headWidth = std::max(headWidth, int32_t(v));
            if (u < -10) tailWidth = std::max(tailWidth, int32_t(v));
        }
    EXPECT_GT(drawn, 300) << "the mark reads at the map's scale";
    EXPECT_GT(red * 2, drawn) << "an attack's mark is red";
    EXPECT_GT(pull, 0) << "it points the way of the attack";
    EXPECT_GT(headWidth * 2, tailWidth * 3) << "its head is wider than its shaft: an arrow";
}
