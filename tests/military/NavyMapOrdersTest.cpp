// Fleet clicks and cursors on the strategic map, every case a row of one table: markers, zones, reach,
// ports and provinces, with and without a selected task force; then the orders a click gives.
#include <gtest/gtest.h>

#include "tests/military/NavyTestSupport.h"
#include "world/map/UMap.h"

namespace {

using namespace navytest;

constexpr int kLandB = 10 * kMapColumns + 60; // province 3 of B, on the coast of S1
constexpr int kLandC = 10 * kMapColumns + 62; // province 4 of C, on the coast of S1

class NavyMapOrdersTest : public testing::Test {
protected:
    NavyWorld fW;
    TTaskForce* fSelected = nullptr;

    void SetUp() override
    {
        fW.fWorld.fSim.fCurrentPower = int16_t(kA);
        for (auto [tile, province, owner] : {std::tuple{kLandB, 3, kB}, std::tuple{kLandC, 4, kC}}) {
            TileRec& t = fW.fWorld.fMap.fTiles[size_t(tile)];
            t.fTerrain = 0;
            t.fProvince = int16_t(province);
            t.fOwner = int8_t(owner);
            fW.fWorld.fMap.fProvinces[size_t(province)].fOwner = int8_t(owner);
            fW.fSea[1]->AddCoastalProvince(province);
        }
    }

    // A of the local power: one frigate (3 zones a turn) in the zone, selected in the ocean.
    void Select(TZone* zone)
    {
        TShip* s = NavyWorld::Ship(kFrigate, zone, kA, "Sel");
        fSelected = new TTaskForce(zone, kA);
        fSelected->AddShip(s);
        gOcean->fSelectedTaskForce = fSelected;
    }

    TileRec& Tile(int tile) { return fW.fWorld.fMap.fTiles[size_t(tile)]; }
};

struct ClickRow {
    const char* name;
    int tile;        // the tile clicked
    int marker;      // its marker byte, -2 untouched
    int selectedIn;  // zone index of the selected task force, -1 none
    int classify;    // ClassifyNavyClick
    int navyCursor;  // GetNavyCursor
    int orderCursor; // GetTaskForceOrderCursor
    int orderCode;   // GetOrderCodeForTile
};

TEST_F(NavyMapOrdersTest, EveryClickAndCursorIsARowOfTheTable)
{
    const int s0 = NavyWorld::SeaTile(0), s1 = NavyWorld::SeaTile(1), s2 = NavyWorld::SeaTile(2),
              s3 = NavyWorld::SeaTile(3);
    const ClickRow rows[] = {
        {"nothing marked, nothing selected", s2, -2, -1, 0, 0, 0, 0},
        {"an order marker", s2, 5, -1, 11, 1011, 1011, 0},
        {"a fleet marker of B", s2, kMarkerFirstFleet + kB, -1, 3, 1010, 1010, 0},
        {"another zone's marker", s2, kMarkerOpenSea, 1, 9, 1009, 1009, 15},
        {"the selected zone's marker", s1, kMarkerOpenSea, 1, 10, 1011, 1011, 12},
        {"own zone: patrol", s1, -2, 1, 0, 0, 1014, 12},
        {"a zone in reach: sail", s2, -2, 1, 0, 0, 1013, 15},
        {"an unreachable zone", s3, -2, 1, 0, 0, 1008, 1},
        {"a zone two steps on, in reach of speed 3", s2, -2, 0, 0, 0, 1013, 15},
        {"an enemy coast province: invade", kLandB, -2, 1, 0, 0, 1015, 16},
        {"a province at peace", kLandC, -2, 1, 0, 0, 1008, 1},
        {"a coast out of reach of the fleet's zone", kLandB, -2, 3, 0, 0, 1008, 1},
        {"sea beside the selection, nothing selected", s0, -2, -1, 0, 0, 0, 0},
        {"the waters of an own fleet, nothing selected: choose it", s3, -2, -1, 9, 1009, 1009, 0},
    };
    NavyWorld::Ship(kFrigate, fW.fSea[3], kA, "A in S3");
    // B's fleet in S2, the first of its task forces: the one a marker of B names.
    TTaskForce* fleetB = NavyWorld::Force({NavyWorld::Ship(kFrigate, fW.fSea[2], kB, "B")}, kMissionPatrol);
    for (const ClickRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.marker != -2) {
            Tile(row.tile).fZoneMarker = int8_t(row.marker);
            Tile(row.tile).fZonePresence = 0;
        }
        if (row.selectedIn >= 0) Select(fW.fSea[size_t(row.selectedIn)]);
        gClickedTaskForce = nullptr;
        EXPECT_EQ(ClassifyNavyClick(row.tile, 0), row.classify);
        if (row.classify >= 2 && row.classify <= 8) {
            EXPECT_EQ(gClickedTaskForce, fleetB);
        }
        EXPECT_EQ(GetNavyCursor(row.tile, 0), row.navyCursor);
        EXPECT_EQ(GetTaskForceOrderCursor(row.tile, 0), row.orderCursor);
        EXPECT_EQ(GetOrderCodeForTile(row.tile, 0), row.orderCode);
        Tile(row.tile).fZoneMarker = -1;
        if (fSelected) {
            gOcean->fSelectedTaskForce = nullptr;
            TShip* ship = fSelected->fShips[0].fShip;
            fSelected->Free();
            ship->Free();
            fSelected = nullptr;
        }
    }
}

// A foreign fleet sent to invade a province of the local power shows its power's fleet marker off the
// threatened coast; a click there names that task force (the power's second), for the fleet report.
TEST_F(NavyMapOrdersTest, AnInvasionOfTheLocalPowerIsMarkedWithTheInvadersFleet)
{
    const int kLandA = NavyWorld::SeaTile(1) + 1; // province 5 of A, beside the sea of S1
    TileRec& land = Tile(kLandA);
    land.fTerrain = 0;
    land.fProvince = 5;
    land.fOwner = int8_t(kA);
    fW.fWorld.fMap.fProvinces[5].fOwner = int8_t(kA);
    fW.fSea[1]->AddCoastalProvince(5);
    // Task forces join the head of the list: the patrol, made last, comes first.
    TTaskForce* invasion = NavyWorld::Force({NavyWorld::Ship(kFrigate, fW.fSea[1], kB, "B invasion")}, kMissionInvade);
    invasion->fTargetProvince = fW.fWorld.fMap.GetProvince(5);
    NavyWorld::Force({NavyWorld::Ship(kFrigate, fW.fSea[2], kB, "B patrol")}, kMissionPatrol);
    UpdateNavalMarkers();
    int marked = -1;
    for (int tile = 0; tile < kNumTiles; ++tile)
        if (Tile(tile).fZoneMarker == kMarkerFirstFleet + kB && Tile(tile).fZonePresence == 1) marked = tile;
    ASSERT_GE(marked, 0) << "no marker of B's second task force";
    EXPECT_EQ(GetZoneOfTile(marked), fW.fSea[1]);
    gClickedTaskForce = nullptr;
    EXPECT_EQ(ClassifyNavyClick(marked, 0), kB + 2) << "a click on the marker asks for B's fleet report";
    EXPECT_EQ(gClickedTaskForce, invasion);
}

TEST_F(NavyMapOrdersTest, PortsAreEnteredAtHomeAndBlockadedOnlyFromOffTheirMouth)
{
    TTaskForce offPort(fW.fSea[1], kA);
    TTaskForce away(fW.fSea[0], kA);
    TTaskForce inPort(fW.fPort, kA);
    EXPECT_EQ(offPort.GetOrderForZone(fW.fPort), 14);
    EXPECT_EQ(away.GetOrderForZone(fW.fPort), 1);
    EXPECT_EQ(inPort.GetOrderForZone(fW.fPort), 1);  // its own zone, a port: nothing
    EXPECT_EQ(offPort.GetOrderForZone(nullptr), 12); // at sea: patrol here
    fW.fWorld.fSim.fCurrentPower = int16_t(kB);
    EXPECT_EQ(away.GetOrderForZone(fW.fPort), 13); // the local power's own port
    fW.fWorld.fSim.fCurrentPower = int16_t(kC);
    EXPECT_EQ(offPort.GetOrderForZone(fW.fPort), 1); // no war with the port's owner
}

TEST_F(NavyMapOrdersTest, AClickOrdersTheSelectedTaskForceAndTheArmySeesTheTransport)
{
    Select(fW.fSea[1]);
    TTaskForce* t = fSelected;
    EXPECT_TRUE(gNavyMgr->OrderSelectedTaskForce(kLandB, 0));
    EXPECT_EQ(t->fMission, kMissionInvade);
    EXPECT_EQ(t->GetTargetProvinceIndex(), 3);
    EXPECT_TRUE(gNavyMgr->IsListed(t));
    EXPECT_EQ(gGetInvasionCapacity(kA, 3), kShipTroopCapacity[kFrigate]);
    EXPECT_EQ(gOcean->fSelectedTaskForce, nullptr); // the order ends the selection

    gOcean->fSelectedTaskForce = t;
    EXPECT_FALSE(gNavyMgr->OrderSelectedTaskForce(NavyWorld::SeaTile(3), 0)); // out of reach
    EXPECT_TRUE(gNavyMgr->OrderSelectedTaskForce(NavyWorld::SeaTile(2), 0));
    EXPECT_EQ(t->fMission, kMissionSail);
    EXPECT_EQ(t->fTargetZone, fW.fSea[2]);
    EXPECT_EQ(gGetInvasionCapacity(kA, 3), 0);
    TShip* ship = t->fShips[0].fShip;
    gNavyMgr->ResolveMovesAndBattles(); // the move happens in the navy turn; the sail order ends there
    EXPECT_EQ(ship->fZone, fW.fSea[2]);
    EXPECT_FALSE(gNavyMgr->IsListed(t) && t->fMission == kMissionSail);
    fSelected = nullptr;
}

// After a landing that failed, the invading fleet keeps its orders while the war lasts, and none of its ships
// is free to be chosen: a click on its waters opens its report (whose Cancel frees the ships) and says so,
// instead of choosing an empty fleet. A ship of the zone that is free is chosen as before.
TEST_F(NavyMapOrdersTest, AFleetWhoseShipsAllHaveOrdersIsReachedByAClickOnItsWaters)
{
    std::vector<std::string> orders(26);
    orders[14] = "Choose your ships in [1].";
    orders[24] = "Show the fleet's orders: Cancel frees it.";
    orders[25] = "Invading [1]: click, then Cancel frees it.";
    fW.fWorld.fSim.fStringLists[kListFleetOrders] = orders;
    fW.fWorld.fMap.SetProvinceName(3, "Crete");
    static TTaskForce* reported;
    reported = nullptr;
    gNavyScreenHooks.fShowTaskForceReport = [](TTaskForce* t) { reported = t; };
    const int waters = NavyWorld::SeaTile(1);

    TTaskForce* invasion =
        NavyWorld::Force({NavyWorld::Ship(kFrigate, fW.fSea[1], kA, "Invader")}, kMissionInvade);
    invasion->fTargetProvince = fW.fWorld.fMap.GetProvince(3);
    NavyWorld::Force({NavyWorld::Ship(kFrigate, fW.fSea[1], kA, "Patroller")}, kMissionPatrol);
    EXPECT_EQ(ClassifyNavyClick(waters, 0), 9);
    EXPECT_EQ(NavyClickText(waters, 0), "Invading Crete: click, then Cancel frees it.");
    EXPECT_TRUE(gNavyMgr->HandleMapClick(waters, 0));
    EXPECT_EQ(reported, invasion) << "the invasion's report, where Cancel frees its ships";
    EXPECT_EQ(gOcean->fSelectedTaskForce, nullptr) << "no empty fleet chosen";

    invasion->fMission = kMissionPatrol;
    EXPECT_EQ(NavyClickText(waters, 0), "Show the fleet's orders: Cancel frees it.");

    reported = nullptr;
    TShip* free = NavyWorld::Ship(kFrigate, fW.fSea[1], kA, "Free");
    EXPECT_EQ(NavyClickText(waters, 0), "Choose your ships in Sea 1.");
    EXPECT_TRUE(gNavyMgr->HandleMapClick(waters, 0));
    EXPECT_EQ(reported, nullptr);
    ASSERT_NE(gOcean->fSelectedTaskForce, nullptr);
    EXPECT_EQ(gOcean->fSelectedTaskForce->fShips.size(), 1u);
    EXPECT_EQ(gOcean->fSelectedTaskForce->fShips[0].fShip, free);
    gOcean->SelectZone(nullptr);
    gNavyScreenHooks.fShowTaskForceReport = nullptr;
}

// A fleet pointed at the local power's own coast is told the land is its own, not that there is no war.
TEST_F(NavyMapOrdersTest, PointingAtOwnLandSaysItIsOurs)
{
    std::vector<std::string> orders(26);
    orders[9] = "No war with [1]'s owner.";
    orders[23] = "[1] is ours: no landing there.";
    fW.fWorld.fSim.fStringLists[kListFleetOrders] = orders;
    fW.fWorld.fMap.SetProvinceName(3, "Aragon");
    fW.fWorld.fMap.SetProvinceName(4, "Kent");
    fW.fWorld.fMap.fProvinces[3].fOwner = int8_t(kA);
    Tile(kLandB).fOwner = int8_t(kA);
    Select(fW.fSea[1]);
    EXPECT_EQ(NavyClickText(kLandB, 0), "Aragon is ours: no landing there.");
    EXPECT_EQ(NavyClickText(kLandC, 0), "No war with Kent's owner.");
    gOcean->fSelectedTaskForce = nullptr;
    TShip* ship = fSelected->fShips[0].fShip;
    fSelected->Free();
    ship->Free();
    fSelected = nullptr;
}

} // namespace

// The local power's fleet in its port is chosen by a click on the port's harbour or on the sea off its mouth
// (where none of its ships is at sea); chosen, the harbour opens its roster and the sea off it is a sail
// order. An enemy's harbour stays the place of the blockade.
TEST_F(NavyMapOrdersTest, AFleetInPortIsChosenByItsHarbourOrTheSeaOffItsMouth)
{
    const int harbour = NavyWorld::SeaTile(1) + 2;
    Tile(harbour).fTerrain = kSeaTerrain;
    Tile(harbour).fOwner = int8_t(kFirstZoneCode + 1);
    Tile(harbour).fZoneMarker = kMarkerHarbour;
    fW.fPort->fLabelOrigin = int16_t(harbour);
    fW.fWorld.fSim.fCurrentPower = int16_t(kB); // the port's own power
    const int offMouth = NavyWorld::SeaTile(1);
    EXPECT_EQ(ClassifyNavyClick(harbour, 0), 0) << "no ship in port: nothing to choose";
    EXPECT_EQ(ClassifyNavyClick(offMouth, 0), 0);
    NavyWorld::Ship(kFrigate, fW.fPort, kB, "B in port");
    for (const int tile : {harbour, offMouth}) {
        SCOPED_TRACE(tile == harbour ? "the harbour" : "the sea off the mouth");
        EXPECT_EQ(ClassifyNavyClick(tile, 0), 9);
        EXPECT_EQ(GetNavyCursor(tile, 0), 1009);
        EXPECT_TRUE(gNavyMgr->HandleMapClick(tile, 0));
        ASSERT_NE(gOcean->fSelectedTaskForce, nullptr);
        EXPECT_EQ(gOcean->fSelectedTaskForce->fZone, fW.fPort) << "the fleet in port is chosen";
        EXPECT_EQ(ClassifyNavyClick(harbour, 0), 10) << "the chosen fleet's harbour: its roster";
        EXPECT_EQ(ClassifyNavyClick(offMouth, 0), 0) << "the sea off the mouth: an order";
        EXPECT_EQ(GetOrderCodeForTile(offMouth, 0), 15);
        gOcean->SelectZone(nullptr);
    }
    // A ship of B at sea in S1: its waters choose it, not the port's.
    NavyWorld::Ship(kFrigate, fW.fSea[1], kB, "B at sea");
    EXPECT_TRUE(gNavyMgr->HandleMapClick(offMouth, 0));
    ASSERT_NE(gOcean->fSelectedTaskForce, nullptr);
    EXPECT_EQ(gOcean->fSelectedTaskForce->fZone, fW.fSea[1]);
    gOcean->SelectZone(nullptr);
    // A, at war with B, with a fleet off the mouth: B's harbour is where it blockades.
    fW.fWorld.fSim.fCurrentPower = int16_t(kA);
    Select(fW.fSea[1]);
    EXPECT_EQ(ClassifyNavyClick(harbour, 0), 0);
    EXPECT_EQ(GetTaskForceOrderCursor(harbour, 0), 1012);
    EXPECT_EQ(GetOrderCodeForTile(harbour, 0), 14);
    gOcean->fSelectedTaskForce = nullptr;
    TShip* ship = fSelected->fShips[0].fShip;
    fSelected->Free();
    ship->Free();
    fSelected = nullptr;
}

// The fleet orders' texts name a sea as a sentence reads it, with its article where its pattern takes one,
// and a text that opens with the name starts with a capital.
TEST_F(NavyMapOrdersTest, TheOrdersNameASeaAsASentenceReadsIt)
{
    std::vector<std::string> patterns(2 * kZoneNamePatterns, "[1]");
    patterns[2] = "Sea of [1]";
    patterns[2 + kZoneNamePatterns] = "the Sea of [1]";
    patterns[0] = "Lake [1]";
    patterns[kZoneNamePatterns] = "Lake [1]";
    fW.fWorld.fSim.fStringLists[kListZoneNamePatterns] = patterns;
    std::vector<std::string> orders(23);
    orders[4] = "[1] is out of reach.";
    orders[21] = "Sail to [1].";
    fW.fWorld.fSim.fStringLists[kListFleetOrders] = orders;
    struct Case {
        int zone;
        int16_t pattern;
        const char* name;
        const char* said;
    };
    const Case cases[] = {
        {2, 2, "Sea of Azov", "Sail to the Sea of Azov."},
        {3, 2, "Sea of Riga", "The Sea of Riga is out of reach."},
        {2, 0, "Lake Ladoga", "Sail to Lake Ladoga."},
        {3, 0, "Lake Onega", "Lake Onega is out of reach."},
    };
    Select(fW.fSea[1]);
    for (const Case& c : cases) {
        fW.fSea[size_t(c.zone)]->fNamePattern = c.pattern;
        fW.fSea[size_t(c.zone)]->fName = c.name;
        EXPECT_EQ(NavyClickText(NavyWorld::SeaTile(c.zone), 0), c.said) << c.name;
    }
    gOcean->fSelectedTaskForce = nullptr;
    TShip* ship = fSelected->fShips[0].fShip;
    fSelected->Free();
    ship->Free();
    fSelected = nullptr;
}
