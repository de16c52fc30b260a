// Minor-nation tests: the set-up constants and capital, the trade round's stocks, orders and
// payments for bought land, answers to offers, joining an empire, conquest and the saved form.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/RunTimeRandom.h"
#include "tests/support/GameFixture.h"
#include "tests/world/MapTestSupport.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/TSimMgr.h"
#include "world/map/TTown.h"
#include "world/map/UOcean.h"
#include "world/units/TCivUnit.h"
#include "world/units/TMilitaryUnit.h"

using gametest::TGame;

namespace {

int gDraw = 0;
int FixedDraw()
{
    return gDraw;
}

} // namespace

// Outside the tests the nations draw from the game's run-time generator, so a game repeats from
// its seed whichever way it is run.
TEST(Minors, TheNationsDrawFromTheGamesRunTimeGenerator)
{
    RunTimeRandom expected;
    for (uint32_t seed : {1u, 77u, 123456789u}) {
        expected.Seed(seed);
        SetRunTimeRandState(seed);
        EXPECT_EQ(gMinorRandom(), expected.Next()) << seed;
        EXPECT_EQ(gMinorRandom(), expected.Next()) << seed;
        EXPECT_EQ(GetRunTimeRandState(), expected.GetState()) << seed;
    }
}

TEST(Minors, InitSetsTheNationsPricesAndTradingGroup)
{
    struct Case {
        int id;
        int16_t maxGood, secondGood, resource, farm, coal, iron, oil;
        int16_t firstPartner;
    };
    const Case cases[] = {
        {7, 1100, 570, 195, 90, 105, 138, 144, 7},   {10, 1250, 615, 135, 66, 141, 144, 111, 7},
        {11, 1300, 630, 190, 88, 108, 141, 147, 11}, {18, 1650, 735, 125, 62, 147, 132, 105, 15},
        {21, 1800, 770, 140, 68, 138, 123, 117, 19}, {22, 1850, 785, 120, 60, 150, 135, 108, 19},
    };
    TGame game;
    for (const Case& c : cases) {
        const TMinor& m = game.Minor(c.id);
        EXPECT_EQ(m.fMaxGoodPrice, c.maxGood) << c.id;
        EXPECT_EQ(m.fSecondGoodPrice, c.secondGood) << c.id;
        EXPECT_EQ(m.fResourcePrice, c.resource) << c.id;
        EXPECT_EQ(m.fFarmPrice, c.farm) << c.id;
        EXPECT_EQ(m.fCoalPrice, c.coal) << c.id;
        EXPECT_EQ(m.fIronPrice, c.iron) << c.id;
        EXPECT_EQ(m.fOilPrice, c.oil) << c.id;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(m.fPartners[size_t(i)], c.firstPartner + i) << c.id;
        EXPECT_TRUE(m.IsTradePartner(c.firstPartner + 3));
        EXPECT_FALSE(m.IsTradePartner(c.firstPartner + 4));
        EXPECT_EQ(m.fWantedGood, kMinorNone);
        EXPECT_EQ(m.fStock[7], 5) << "food";
    }
}

TEST(Minors, InitCountsResourcesAndPlacesTheCapital)
{
    TGame game;
    // Nation 9's three tiles carry resources 2, 3 and 4.
    const TMinor& nine = game.Minor(9);
    EXPECT_EQ(nine.fStock[2], 1);
    EXPECT_EQ(nine.fStock[3], 1);
    EXPECT_EQ(nine.fResourceSlots[4], 1);
    // Its only tile beside the sea (its own waters to the west) is the capital.
    EXPECT_EQ(nine.fCapitalTile, MakeTileIndex(20, 20));
    EXPECT_TRUE(gMapMgr->fTiles[size_t(nine.fCapitalTile)].fFlags & kTileNationalCapital);

    // A marked capital wins; a nation without coast still gets one; a nation without land none.
    gMapMgr->fTiles[size_t(game.Minor(10).fCapitalTile)].fFlags = 0;
    TileRec& marked = gMapMgr->fTiles[size_t(MakeTileIndex(20, 22))];
    marked.fFlags = kTileNationalCapital;
    auto* again = new TMinor;
    again->Init(10);
    EXPECT_EQ(again->fCapitalTile, MakeTileIndex(20, 22));
    again->Free();
    for (int i = 0; i < 3; ++i) gMapMgr->fTiles[size_t(MakeTileIndex(20 + i, 24))].fCoastSides = 0;
    auto* inland = new TMinor;
    inland->Init(11);
    EXPECT_GE(inland->fCapitalTile, MakeTileIndex(20, 24));
    EXPECT_LE(inland->fCapitalTile, MakeTileIndex(22, 24));
    inland->Free();
    for (int i = 0; i < 3; ++i) gMapMgr->fTiles[size_t(MakeTileIndex(20 + i, 26))].fOwner = 3;
    auto* landless = new TMinor;
    landless->Init(12);
    EXPECT_EQ(landless->fCapitalTile, -1);
    landless->Free();
}

// In a network game every machine draws a nation's capital site from the game's shared identifier: each
// machine's own draws stand wherever its own work left them, and a site drawn from them would differ from
// the host's.
TEST(Minors, ANetworkGamesCapitalSiteComesFromTheSharedIdentifier)
{
    // Nation 11, made anew in a fresh world with its capital taken away, on a machine of this role.
    const auto drawnSite = [](int16_t role, int32_t gameId, int machineDraw) {
        TGame game;
        gMinorRandom = FixedDraw;
        gDraw = machineDraw;
        for (int i = 0; i < 3; ++i) gMapMgr->fTiles[size_t(MakeTileIndex(20 + i, 24))].fFlags = 0;
        // Every sea tile marked: no port site anywhere, so the site is drawn among all three of its tiles.
        for (TileRec& t : gMapMgr->fTiles)
            if (IsSeaTile(t)) t.fZoneMarker = kMarkerHarbour;
        gSimMgr->fNetworkRole = role;
        gMultiplayerGameId = gameId;
        auto* nation = new TMinor;
        nation->Init(11);
        const int site = nation->fCapitalTile;
        nation->Free();
        gSimMgr->fNetworkRole = 0;
        gMultiplayerGameId = 0;
        return site;
    };
    // A game of one machine draws its own.
    EXPECT_NE(drawnSite(0, 0, 0), drawnSite(0, 0, 1));
    EXPECT_NE(drawnSite(0, 0, 1), drawnSite(0, 0, 2));
    for (int32_t gameId : {1, 4242, 1797298684}) {
        const int hosts = drawnSite(1, gameId, 0);
        EXPECT_GE(hosts, MakeTileIndex(20, 24)) << gameId;
        EXPECT_LE(hosts, MakeTileIndex(22, 24)) << gameId;
        for (int draw : {1, 2, 3}) EXPECT_EQ(drawnSite(2, gameId, draw), hosts) << gameId << " " << draw;
    }
}

TEST(Minors, JoiningNeedsAClearLeadInRelations)
{
    struct Case {
        int toTwo, toFour;
        bool joins;
    };
    const Case cases[] = {
        {260, 255, false}, {260, 300, true}, {300, 260, true}, {249, 0, false}, {250, 239, true}};
    for (const Case& c : cases) {
        TGame game;
        TMinor& m = game.Minor(13);
        for (int p = 0; p < kNumGreatPowers; ++p) gDiplomacyMgr->fRelation[13][size_t(p)] = 0;
        gDiplomacyMgr->fRelation[13][2] = int16_t(c.toTwo);
        gDiplomacyMgr->fRelation[13][4] = int16_t(c.toFour);
        EXPECT_EQ(m.ConsidersJoining(2, 301), c.joins) << c.toTwo << " " << c.toFour;
        EXPECT_FALSE(m.ConsidersJoining(2, 303));
    }
}

TEST(Minors, AnAcceptedOfferBringsTheNationIntoTheEmpire)
{
    TGame game;
    TMinor& m = game.Minor(14);
    for (int p = 0; p < kNumGreatPowers; ++p) gDiplomacyMgr->fRelation[14][size_t(p)] = 0;
    gDiplomacyMgr->fRelation[14][1] = 255;
    auto* unit = new TMilitaryUnit;
    unit->Init(0, 14, &m, 0);
    m.AddIncomingOffer(1, 301);
    EXPECT_EQ(m.fStatus, kStatusEmpireBase + 1);
    EXPECT_TRUE(m.fUnits.empty());
    EXPECT_EQ(unit->fOwner, 1);
    EXPECT_EQ(game.Power(1).GetNoticeState(10), 50);
    // Without the lead it stays independent.
    game.Minor(15).AddIncomingOffer(2, 301);
    EXPECT_EQ(game.Minor(15).fStatus, kStatusIndependent);
}

// When its overlord is conquered the nation is freed, and the overlord's units standing in its
// provinces become the nation's again; units elsewhere stay with the overlord.
TEST(Minors, AFreedNationTakesBackItsArmy)
{
    TGame game;
    TMinor& m = game.Minor(14);
    for (int p = 0; p < kNumGreatPowers; ++p) gDiplomacyMgr->fRelation[14][size_t(p)] = 0;
    gDiplomacyMgr->fRelation[14][1] = 255;
    auto* home = new TMilitaryUnit;
    home->Init(0, 14, &m, 0);
    m.AddIncomingOffer(1, 301);
    ASSERT_EQ(m.fStatus, kStatusEmpireBase + 1);
    ASSERT_EQ(home->fOwner, 1);
    auto* abroad = new TMilitaryUnit;
    abroad->Init(0, 1, &game.Power(1), 0);
    gDiplomacyMgr->FreeEmpireOf(1);
    EXPECT_EQ(m.fStatus, kStatusIndependent);
    EXPECT_EQ(home->fOwner, 14);
    EXPECT_EQ(m.fUnits, std::vector<TMilitaryUnit*>{home});
    EXPECT_EQ(abroad->fOwner, 1);
    const auto& theirs = game.Power(1).fUnits;
    EXPECT_EQ(std::count(theirs.begin(), theirs.end(), home), 0);
    EXPECT_EQ(std::count(theirs.begin(), theirs.end(), abroad), 1);
}

// A power's declared war reaches the nation at the end of the diplomacy: the enemy's civilians leave its land
// for a free tile next to their capital, or, with none free, are taken off the map and out of their owner's
// list; a neutral power's stay where they are.
TEST(Minors, AWarDeclaredOnTheNationSendsTheEnemysCiviliansAway)
{
    constexpr int kNation = 16;
    const int row = 2 + 2 * kNation;
    const int home = MakeTileIndex(21, 2 + 2 * 1); // the only land next to power 1's capital
    for (const bool homeTaken : {false, true}) {
        SCOPED_TRACE(homeTaken ? "no free tile at home" : "a free tile at home");
        TGame game;
        std::vector<TCivUnit*> stayHome;
        if (homeTaken) {
            stayHome.push_back(new TCivUnit);
            stayHome.back()->Init(2, home, &game.Power(1));
        }
        auto* enemy = new TCivUnit;
        enemy->Init(1, MakeTileIndex(21, row), &game.Power(1));
        auto* neutral = new TCivUnit;
        neutral->Init(1, MakeTileIndex(22, row), &game.Power(2));
        gDiplomacyMgr->DeclareWar(1, kNation);
        gDiplomacyMgr->ResolvePendingWar();
        ASSERT_TRUE(gDiplomacyMgr->AreAtWar(1, kNation));
        if (homeTaken) {
            EXPECT_EQ(game.Power(1).fCivilians, stayHome);
        } else {
            EXPECT_EQ(game.Power(1).fCivilians, std::vector<TCivUnit*>{enemy});
            EXPECT_EQ(enemy->fLocation, home);
        }
        EXPECT_EQ(game.Power(2).fCivilians, std::vector<TCivUnit*>{neutral});
        EXPECT_EQ(neutral->fLocation, MakeTileIndex(22, row));
    }
}

TEST(Minors, NeverWantsTheSameFinishedGoodTwiceInARow)
{
    TGame game;
    gMinorRandom = FixedDraw;
    gDraw = 10; // always draws 13 first
    for (int c = 0; c < 17; ++c) gTradeMgr->SetPrice(c, 500);
    TMinor& m = game.Minor(8);
    m.PlanTrade();
    EXPECT_EQ(m.fWantedGood, 13);
    EXPECT_EQ(m.fOrders[13], -1);
    m.PlanTrade();
    EXPECT_NE(m.fWantedGood, 13);
    EXPECT_EQ(m.fSecondWantedGood, 13); // 500 is below its second-good price
    // Above the highest price it wants nothing.
    gTradeMgr->SetPrice(14, 5000);
    m.fWantedGood = 13;
    m.PlanTrade();
    EXPECT_EQ(m.fWantedGood, kMinorNone);
}

TEST(Minors, GoldFromBoughtLandPaysTheBuyer)
{
    TGame game;
    auto savedOutput = gGetResourceOutput;
    gGetResourceOutput = [](int, int) { return 4; };
    TMinor& m = game.Minor(16);
    TileRec& t = gMapMgr->fTiles[size_t(MakeTileIndex(20, 2 + 2 * 16))];
    t.fResource[0] = 22;
    t.fLandBuyer = 1;
    gDiplomacyMgr->fRelation[16][1] = 255;
    const int32_t before = game.Power(1).fTreasury;
    m.PrepareTradeTurn();
    EXPECT_EQ(game.Power(1).fTreasury - before, 800);
    EXPECT_EQ(m.fLandOutputByPower[22][1], 4);
    EXPECT_EQ(m.fStock[7], 2);
    gGetResourceOutput = savedOutput;
}

// The trade round starts every nation with one pass over the map; each ends as its own round start
// leaves it, and the buyers of land are paid the same.
TEST(Minors, TheRoundStartOfAllNationsMatchesEachNationsOwn)
{
    TGame game;
    auto savedOutput = gGetResourceOutput;
    gGetResourceOutput = [](int tile, int slot) { return 1 + (tile + slot) % 3; };
    for (int nation : {8, 16, 21}) {
        TileRec& t = gMapMgr->fTiles[size_t(MakeTileIndex(20, 2 + 2 * nation))];
        t.fResource[0] = 22;
        t.fLandBuyer = int8_t(nation % kNumGreatPowers);
        gDiplomacyMgr->fRelation[nation][nation % kNumGreatPowers] = 200;
    }
    struct Snapshot {
        std::vector<MinorCommodityRow> stock, slots, output;
        std::vector<int32_t> treasury;
    };
    auto take = [&](const std::vector<int32_t>& before) {
        Snapshot s;
        for (TMinor* m : gMinors) {
            if (!m) continue;
            s.stock.push_back(m->fStock);
            s.slots.push_back(m->fResourceSlots);
            s.output.push_back(m->fLandOutput);
        }
        for (int p = 0; p < kNumGreatPowers; ++p) s.treasury.push_back(game.Power(p).fTreasury - before[size_t(p)]);
        return s;
    };
    auto treasuries = [&] {
        std::vector<int32_t> t;
        for (int p = 0; p < kNumGreatPowers; ++p) t.push_back(game.Power(p).fTreasury);
        return t;
    };
    std::vector<int32_t> before = treasuries();
    for (TMinor* m : gMinors)
        if (m) m->PrepareTradeTurn();
    const Snapshot each = take(before);
    before = treasuries();
    TMinor::PrepareTradeTurns();
    const Snapshot all = take(before);
    EXPECT_EQ(all.stock, each.stock);
    EXPECT_EQ(all.slots, each.slots);
    EXPECT_EQ(all.output, each.output);
    EXPECT_EQ(all.treasury, each.treasury);
    EXPECT_NE(each.treasury, std::vector<int32_t>(kNumGreatPowers, 0)); // the bought gold was paid for
    gGetResourceOutput = savedOutput;
}

TEST(Minors, SalesFromBoughtLandShareWithTheBuyerEvenWithoutStock)
{
    TGame game;
    TMinor& m = game.Minor(17);
    m.fLandOutput[3] = 6;
    m.fLandOutputByPower[3][2] = 6;
    gDiplomacyMgr->fRelation[17][2] = 255;
    const int32_t before = game.Power(2).fTreasury;
    m.fStock[3] = 0; // nothing to share by: the whole-unit figure stands
    m.RecordTrade(3, -4, 100);
    EXPECT_EQ(game.Power(2).fTreasury - before, 400);
    EXPECT_EQ(m.fSold[3], -4);
    m.fStock[3] = 8; // 6 / 8 of 4 units at 100: 300, below the whole-unit 400
    m.RecordTrade(3, -4, 100);
    EXPECT_EQ(game.Power(2).fTreasury - before, 800);
}

// A nation buys what a great power offers at once: the seller is paid once, ships the goods in its
// merchant fleet and notes the sale in its deal book.
TEST(Minors, ABuyingNationPaysTheSellerOnce)
{
    TGame game;
    TMinor& m = game.Minor(8);
    TGreatPower& seller = game.Power(1);
    m.fWantedGood = 14;
    seller.fFreeMerchantCapacity = 10;
    const int32_t treasury = seller.fTreasury;
    EXPECT_FALSE(m.HandleTradeOffer(1, 3, 400, 14));
    EXPECT_EQ(seller.fTreasury - treasury, 1200);
    EXPECT_EQ(seller.fSalesTotal, 1200);
    EXPECT_EQ(seller.fTraded[14], -3);
    EXPECT_EQ(seller.fFinishedGoodsSold, 3);
    EXPECT_EQ(seller.fFreeMerchantCapacity, 7);
    ASSERT_EQ(seller.GetCommodityOfferCount(14), 1);
    EXPECT_EQ(m.fWantedBought, 3);
    // Bought once, the nation wants no more of it this round.
    EXPECT_FALSE(m.WantsOffersFor(14));
    m.HandleTradeOffer(1, 2, 400, 14);
    EXPECT_EQ(seller.fTreasury - treasury, 1200);
}

TEST(Minors, ConquestHandsTheCapitalAndRaisesTheNotice)
{
    TGame game;
    TMinor& m = game.Minor(19);
    ASSERT_NE(m.fCapitalTile, -1);
    gMapMgr->fTiles[size_t(MakeTileIndex(20, 2 + 2 * 19))].fLandBuyer = 4;
    m.BeConquered(3);
    EXPECT_EQ(m.fStatus, kStatusConqueredBase + 3);
    ASSERT_FALSE(game.Power(3).fTowns.empty());
    EXPECT_EQ(game.Power(3).fTowns.back()->fTile, m.fCapitalTile);
    EXPECT_EQ(game.Power(3).fTowns.back()->fHasDepot, 1); // the capital serves the conqueror's rails
    EXPECT_EQ(game.Power(3).GetNoticeState(6), 50);
    EXPECT_EQ(game.Power(3).fNoticeArg[6], 19);
    EXPECT_EQ(m.fTradePolicy[4], kTradePolicyEmbargo);
    EXPECT_EQ(m.fTradePolicy[3], kTradePolicyNormal);
    EXPECT_EQ(gMapMgr->fTiles[size_t(MakeTileIndex(20, 2 + 2 * 19))].fLandBuyer, -1);
    m.RestoreIndependence();
    EXPECT_EQ(m.fStatus, kStatusIndependent);
    EXPECT_EQ(m.fTradePolicy[4], kTradePolicyNormal);
}

TEST(Minors, SavedFormRoundTripsAndOlderFilesLackResourceSlots)
{
    TGame game;
    TMinor& m = game.Minor(20);
    m.fResourceSlots[5] = 3;
    m.fWantedGood = 15;
    m.fStock[2] = 9;
    const std::vector<uint8_t> bytes = maptest::WriteBytes(m);
    TMinor copy;
    copy.fID = 20;
    bool all = false;
    ASSERT_TRUE(maptest::ReadBytes(copy, bytes, kSavedGameVersion, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(maptest::WriteBytes(copy), bytes);
    EXPECT_EQ(copy.fResourceSlots[5], 3);
    // Version 57 ends before the resource slots.
    TMinor old;
    std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 2 * kNumCountries);
    ASSERT_TRUE(maptest::ReadBytes(old, shorter, 57, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(old.fResourceSlots[5], 0);
    EXPECT_EQ(old.fStock[2], 9);
    // A wanted good outside the finished goods is damage.
    TMinor bad;
    std::vector<uint8_t> damaged = bytes;
    const size_t wanted = bytes.size() - 2 * kNumCountries - 8 - 8; // fWantedGood among the 16-bit fields
    damaged[wanted] = 99;
    damaged[wanted + 1] = 0;
    EXPECT_FALSE(maptest::ReadBytes(bad, damaged, kSavedGameVersion));
}
