// The civilians' orders played by clicks on the map at the Normal level: the engineer lays a railway and
// builds a depot, the prospector searches and reports what it found, a refused job says why on the
// information bar, and the map shades the tiles where the chosen civilian's work cannot go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EndToEndOrders.h"
#include "app/CivScreenHooks.h"
#include "framework/UUtilities.h"
#include "world/text/TextFormat.h"
#include "world/units/EngineerWorks.h"

namespace {

// A person at the screens answers the civilians' dialogs and reads their messages, as under a window.
struct CivilianScreensShown {
    CivilianScreensShown() { InstallCivScreenHooks(&ViewMgrCivScreenHooks()); }
    ~CivilianScreensShown() { InstallCivScreenHooks(nullptr); }
};

std::string ClickText(int item, const std::string& first = {})
{
    std::string out;
    FormatText(out, ListItemText(kListCivClickTexts, item), {first});
    return out;
}

} // namespace

class EndToEndOrdersCiviliansTest : public EndToEndOrdersTest {
protected:
    TGreatPower* fPower = nullptr;

    bool StartWithCivilians()
    {
        const int16_t power = StartAtNormal();
        if (power < 0) return false;
        fPower = gGreatPowers[size_t(power)];
        return true;
    }
    // The power's first civilian of the kind.
    TCivUnit* Civilian(int kind) const
    {
        for (TCivUnit* unit : fPower->fCivilians)
            if (unit->fKind == kind) return unit;
        return nullptr;
    }
    static TMapDialog* Map() { return MapFrame() ? MapFrame()->fMapView : nullptr; }
    // A point inside the tile on the map, the map scrolled to it first when it lies beyond the view.
    Point TilePoint(int32_t tile)
    {
        if (!Map()->IsTileVisible(tile) || PointOfTile(Map(), tile, kQuadrantLowerLeft).h < 0) {
            MapFrame()->CenterOnTile(tile);
            Run(100);
        }
        return PointOfTile(Map(), tile, kQuadrantLowerLeft);
    }
    // The pointer rests on the tile: the information bar's text then.
    std::string HoverText(int32_t tile)
    {
        const Point at = TilePoint(tile);
        os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
        Run(100);
        return InfoBarText();
    }
    void ClickTile(int32_t tile) { ClickPoint(TilePoint(tile)); }
    // The civilian picked by a click on it, as a person picks a unit on the map.
    bool Pick(TCivUnit* unit)
    {
        if (gCivMgr->CurrentUnit() != unit) ClickTile(unit->fLocation);
        return gCivMgr->CurrentUnit() == unit;
    }
    // The first neighbour of the unit's tile where a click gives the code; capitals aside, where a click
    // reaches the province's army first.
    static int32_t NeighbourWithClick(const TCivUnit& unit, std::initializer_list<int> codes)
    {
        int16_t around[kNumDirections];
        gMapMgr->GetTileNeighbors(unit.fLocation, around);
        for (int16_t n : around) {
            const TileRec* t = gMapMgr->GetTile(n);
            if (!t || (t->fFlags & (kTileNationalCapital | kTileProvinceCapital))) continue;
            for (int code : codes)
                if (gCivMgr->ClassifyClick(n, kQuadrantLowerLeft) == code) return n;
        }
        return -1;
    }
    // The shade in the middle of the tile's square on the screen: of the pixels of one parity of the
    // checkerboard (the better one), the share in percent that are palette index 255.
    int32_t ShadePercent(int32_t tile)
    {
        const Point at = TilePoint(tile);
        Run(100);
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        int32_t inParity[2] = {0, 0}, total = 0;
        for (int32_t y = at.v - 40; y < at.v - 8; ++y)
            for (int32_t x = at.h; x < at.h + 32; ++x, ++total)
                inParity[(x + y) & 1] += frame[size_t(y) * os::kFrameWidth + size_t(x)] == 255;
        return std::max(inParity[0], inParity[1]) * 200 / total;
    }
};

TEST_F(EndToEndOrdersCiviliansTest, TheEngineerLaysARailwayAndATileBesideADepotIsRefusedWithItsReason)
{
    ASSERT_TRUE(StartWithCivilians());
    CivilianScreensShown screens;
    TCivUnit* engineer = Civilian(kCivEngineer);
    ASSERT_NE(engineer, nullptr);
    ASSERT_TRUE(Pick(engineer));
    const int32_t capital = engineer->fLocation;

    // A neighbour the engineer can lay a railway to: the information bar names the cost, the click pays it.
    const int32_t next = NeighbourWithClick(*engineer, {kClickRailEastWest, kClickRailNorthEast, kClickRailSouthEast});
    ASSERT_GE(next, 0) << "no tile beside the capital takes a railway";
    const int32_t cost = TCivMgr::RailCost(next);
    std::string money;
    FormatMoney(cost, money);
    EXPECT_EQ(HoverText(next), ClickText(15, money));
    const int32_t before = fPower->fTreasury;
    ClickTile(next);
    EXPECT_EQ(engineer->fOrder, kCivBuildRail);
    EXPECT_EQ(before - fPower->fTreasury, cost);
    EXPECT_EQ(engineer->fLocation, next);
    ASSERT_TRUE(EndTurn());
    EXPECT_EQ(engineer->fOrder, kCivIdle);
    const int16_t direction = int16_t(GetDirectionToward(capital, next));
    EXPECT_NE(gMapMgr->GetTile(capital)->fRails & DirectionBit(direction), 0) << "the railway is built";

    // Its new tile lies beside the capital's depot: no depot, no port, no fort there. The tile is shaded,
    // the information bar says why, and a click leaves the engineer as it was.
    ASSERT_TRUE(Pick(engineer));
    ASSERT_FALSE(ComputeEngineerOptions(next, fPower->fID).Any());
    const std::string why = ClickText(kRefusedNothingToBuild - 1);
    EXPECT_EQ(HoverText(next), why);
    const size_t dialogs = fSeen.fDialogs.size();
    ClickTile(next);
    EXPECT_EQ(fSeen.fDialogs.size(), dialogs) << "no engineer dialog with nothing to offer";
    EXPECT_EQ(engineer->fOrder, kCivIdle);
    EXPECT_EQ(InfoBarText(), why);
    // A shaded tile in view: the information bar tells why the railway cannot go there.
    int32_t shaded = -1;
    for (int32_t tile = 0; tile < kNumTiles && shaded < 0; ++tile) {
        const TileRec& t = gMapMgr->fTiles[size_t(tile)];
        const int code = gCivMgr->ClassifyClick(tile, kQuadrantLowerLeft);
        if ((code == kClickMove || code == kClickImpossible) && Map()->IsTileVisible(tile) &&
            !(t.fFlags & (kTileNationalCapital | kTileProvinceCapital)) && PointOfTile(Map(), tile, kQuadrantLowerLeft).h >= 0)
            shaded = tile;
    }
    ASSERT_GE(shaded, 0);
    const std::string text = HoverText(shaded);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, gCivMgr->ClickText(shaded, kQuadrantLowerLeft));
}

TEST_F(EndToEndOrdersCiviliansTest, TheEngineerBuildsADepotWhereNoneServes)
{
    ASSERT_TRUE(StartWithCivilians());
    CivilianScreensShown screens;
    TCivUnit* engineer = Civilian(kCivEngineer);
    ASSERT_NE(engineer, nullptr);
    ASSERT_TRUE(Pick(engineer));
    // A tile of ours away from every depot and port, where the engineer walks: a click on a shaded tile.
    int32_t site = -1;
    for (int32_t tile = 0; tile < kNumTiles && site < 0; ++tile) {
        const TileRec& t = gMapMgr->fTiles[size_t(tile)];
        if (t.fOwner == fPower->fID && t.fHighlight != 0 && IsRailTerrain(t.fTerrain, fPower->fID) &&
            ComputeEngineerOptions(tile, fPower->fID).fDepot && !gMapMgr->FindUnitOnTile(tile, fPower->fID) &&
            gCivMgr->ClassifyClick(tile, kQuadrantLowerLeft) == kClickMove)
            site = tile;
    }
    ASSERT_GE(site, 0);
    EXPECT_EQ(HoverText(site), ClickText(20, ClickText(kRefusedNotAdjacent - 1)));
    ClickTile(site);
    ASSERT_EQ(engineer->fLocation, site);
    ASSERT_TRUE(EndTurn());

    // Its own tile takes a depot: the dialog offers it, and the depot is paid and built in three turns.
    ASSERT_TRUE(Pick(engineer));
    EXPECT_EQ(HoverText(site), ClickText(14));
    fAnswers.push_back(Press("rail"));
    const int32_t before = fPower->fTreasury;
    ClickTile(site);
    EXPECT_EQ(engineer->fOrder, kCivBuildDepot);
    EXPECT_EQ(before - fPower->fTreasury, kDepotCost);
    for (int turn = 0; turn < 3; ++turn) ASSERT_TRUE(EndTurn());
    EXPECT_NE(gMapMgr->GetTile(site)->fFlags & kTileDepot, 0) << "the depot stands";
}

TEST_F(EndToEndOrdersCiviliansTest, TheProspectorSearchesAndReportsWhatItFound)
{
    ASSERT_TRUE(StartWithCivilians());
    CivilianScreensShown screens;
    TCivUnit* prospector = Civilian(kCivProspector);
    ASSERT_NE(prospector, nullptr);
    ASSERT_TRUE(Pick(prospector));
    // Where the prospector may search, the information bar says so and the click orders it.
    const Point at = FindOnMap(Map(), [](int32_t tile, int32_t q) {
        return q == kQuadrantLowerLeft && gCivMgr->ClassifyClick(tile, q) == kClickProspect;
    });
    ASSERT_GE(at.h, 0) << "nowhere to prospect in view";
    int32_t site = -1;
    for (int32_t tile = 0; tile < kNumTiles && site < 0; ++tile)
        if (Map()->IsTileVisible(tile) && PointOfTile(Map(), tile, kQuadrantLowerLeft).h == at.h &&
            PointOfTile(Map(), tile, kQuadrantLowerLeft).v == at.v)
            site = tile;
    ASSERT_GE(site, 0);
    EXPECT_EQ(HoverText(site), ClickText(16));
    ClickTile(site);
    EXPECT_EQ(prospector->fOrder, kCivProspect);

    // The next turn it comes back for orders with a word of what it found there (the other windows of the
    // turn are read and closed as a person does).
    std::string province;
    gMapMgr->GetProvinceName(gMapMgr->GetTile(site)->fProvince, province);
    std::string report;
    ModalAnswer readReport = [&](TWindow* window) {
        auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info")));
        if (info && info->GetText().find(province) != std::string::npos)
            report = info->GetText();
        else
            fAnswers.push_back(readReport);
        return AnswerAsAPerson(window);
    };
    fAnswers.push_back(readReport);
    ASSERT_TRUE(EndTurn());
    EXPECT_NE(gMapMgr->GetTile(site)->fProspected & (1u << fPower->fID), 0u) << "the tile is prospected";
    const bool found = gMapMgr->HasMineralResource(site);
    EXPECT_EQ(report.find(found ? ClickText(21).substr(0, 10) : ClickText(22).substr(0, 10)), 0u) << report;
}

TEST_F(EndToEndOrdersCiviliansTest, TheMapShadesTheTilesWhereTheChosenCivilianCannotWork)
{
    ASSERT_TRUE(StartWithCivilians());
    CivilianScreensShown screens;
    TCivUnit* engineer = Civilian(kCivEngineer);
    ASSERT_NE(engineer, nullptr);
    ASSERT_TRUE(Pick(engineer));
    const int32_t open = NeighbourWithClick(*engineer, {kClickRailEastWest, kClickRailNorthEast, kClickRailSouthEast});
    int32_t shaded = -1;
    for (int32_t tile = 0; tile < kNumTiles && shaded < 0; ++tile) {
        const TileRec& t = gMapMgr->fTiles[size_t(tile)];
        if (t.fHighlight != 0 && t.fOwner == fPower->fID && !gMapMgr->FindUnitOnTile(tile, fPower->fID) &&
            Map()->IsTileVisible(tile) && PointOfTile(Map(), tile, kQuadrantLowerLeft).v >= 48 &&
            !(t.fFlags & (kTileNationalCapital | kTileProvinceCapital)))
            shaded = tile;
    }
    ASSERT_GE(open, 0);
    ASSERT_GE(shaded, 0);
    // Every other pixel of a shaded square carries the shade (the middle of the square lies half under
    // the neighbouring rows' squares); a tile where the work can go shows its own picture.
    EXPECT_GE(ShadePercent(shaded), 45);
    EXPECT_LT(ShadePercent(open), 35);
    Keep("civilians-engineer-range");
}
