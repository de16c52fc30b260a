// The saved game cut into its parts, as the copies of a network game are compared: the parts are the whole saved
// game in its order; what each machine keeps for itself is set aside and nothing of the world is, each change of
// the world named by its part.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ai/TAutoGreatPower.h"
#include "app/SavedWorldParts.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "platform/McAppStream.h"
#include "platform/RunTimeRandom.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/map/TTown.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/units/TMilitaryUnit.h"
#include "world/savedgame/NetworkGameRecord.h"
#include "world/savedgame/USavedGame.h"
#include "world/text/PlaceNames.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TMilitaryUnit.h"
#include "worldgen/GameMapMaker.h"

namespace {

// Plays a short computer-only game before each fixture test and keeps it only as saved bytes. A
// test loads those bytes into the global running game, changes something there, has the game cut
// into named parts and compares them with the parts of another load. Because a change is made in
// the one running game, it is freed before the next load, so that no change carries over. The
// comparison itself is also tested alone, on small parts written by hand, which needs no game.
class SavedWorldPartsTest : public ::testing::Test {
protected:
    std::vector<uint8_t> fSaved; // a computer-only game after two turns

    void SetUp() override
    {
        InstallGameMapMaker(true);
        InstallArmyManager();
        InstallComputerPlayers();
        InstallNavy();
        THeadlessGame game;
        ASSERT_TRUE(game.NewGame("Amber Fold", 2));
        AutoPlayResult result;
        game.RunTurns(2, result, AutoPlayOptions{});
        ASSERT_EQ(result.fTurnsPlayed, 2) << result.fError;
        fSaved = MakeSavedGameBytes();
        // Only the bytes remain after set-up; a test has to load them before it touches any of the
        // game's globals.
        FreeRunningGame();
    }
    void TearDown() override
    {
        // A test may end with its game still loaded, as the first one does and as a failed ASSERT
        // can cause, so the game goes first. The managers then go in the reverse of the order they
        // were installed in.
        FreeRunningGame();
        RemoveNavy();
        InstallComputerPlayers(false);
        RemoveArmyManager();
        InstallGameMapMaker(false);
    }
};

TEST_F(SavedWorldPartsTest, ThePartsAreTheWholeSavedGameInItsOrder)
{
    ASSERT_EQ(LoadGameFromBytes(fSaved), LoadResult::kLoaded);
    std::vector<uint8_t> whole;
    THandleStream s;
    s.Init(&whole, 1 << 16);
    WriteSavedGame(s);
    // The vector is cut to the stream's position, so that room beyond the last byte written does
    // not count in the comparison.
    whole.resize(size_t(s.GetPosition()));

    std::vector<uint8_t> joined;
    std::vector<std::string> names;
    for (const SavedWorldPart& part : SavedWorldParts()) {
        joined.insert(joined.end(), part.fBytes.begin(), part.fBytes.end());
        names.push_back(part.fName);
    }
    // Equality of the joined bytes shows that no byte is lost, doubled or moved between parts; the
    // names are checked separately below.
    EXPECT_TRUE(joined == whole);
    std::vector<std::string> expected = {"header",     "language", "simulation", "animator", "trade", "diplomacy",
                                         "technology", "map",      "ocean",      "zone links", "navy", "army"};
    // The countries' parts stand between "army" and "unit chains", numbered from 0, and the
    // comparison below holds them to that order.
    for (int c = 0; c < kNumCountries; ++c) expected.push_back("country " + std::to_string(c));
    for (const char* name : {"unit chains", "views", "map views", "news", "help"})
        expected.emplace_back(name);
    EXPECT_EQ(names, expected);
}

// Each copy loaded anew and changed: what a machine keeps for itself leaves every shared part as it was; a change
// of the world is found, in its part.
TEST_F(SavedWorldPartsTest, WhatAMachineKeepsForItselfIsSetAsideAndTheWorldIsNot)
{
    ASSERT_EQ(LoadGameFromBytes(fSaved), LoadResult::kLoaded);
    // The reference comes from an unchanged load of the same bytes, so whatever a case finds to
    // differ comes from its own change.
    const std::vector<SavedWorldPart> reference = SharedWorldPartsOfLoadedGame();
    FreeRunningGame();
    // No game is loaded at this point, so the capital's tile is looked up only when a case runs,
    // after its load.
    const auto capital = [] { return gGreatPowers[3]->fCapitalTile; };
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* part; // the part found to differ; null when none
    };
    const Case kCases[] = {
        {"another power at the controls", [] { gSimMgr->fCurrentPower = 4; }, nullptr},
        {"the run-time and name generators moved on",
         [] {
             SetRunTimeRandState(GetRunTimeRandState() + 17);
             RestorePlaceNameState(PlaceNameState() + 5);
         },
         nullptr},
        {"the map screen's marks", [&] { gMapMgr->fTiles[size_t(capital())].fHighlight = 1; }, nullptr},
        {"the computer players' province figure", [] { gMapMgr->fProvinces[5].fEvaluation += 40; }, nullptr},
        {"a power's money and stocks", [] {
             // Two objects are changed in one case, the power and its city; if either figure were
             // counted as shared, the case would fail.
             gGreatPowers[2]->fTreasury += 500;
             gGreatPowers[2]->fCity->fStocks[3] += 7;
         }, nullptr},
        {"the ordinals that name a power's next units", [] { ++gGreatPowers[5]->fUnitOrdinals[0]; }, nullptr},
        {"a sea zone's mark of the fleets there", [] { gZoneList->fPresence ^= 4; }, nullptr},
        {"a port zone named otherwise", [] { FirstPortZone()->fName = "Port of Elsewhere"; }, "ocean"},
        {"a sea's neighbours in another order",
         [] {
             // The neighbours stay the same and only their order changes, so "zone links" differs
             // while "ocean" does not. The sea needs at least two neighbours: with one, the swap
             // would change nothing and the case would fail.
             TZone* sea = FirstPortZone()->fNeighbours.front();
             std::swap(sea->fNeighbours.front(), sea->fNeighbours.back());
         },
         "zone links"},
        {"a tile's rails", [&] { gMapMgr->fTiles[size_t(capital() + 1)].fRails ^= 1; }, "map"},
        {"a country named otherwise", [] { gCountries[9]->fName = "Elsewhere"; }, "country 9"},
        {"a unit of another strength", [] { gGreatPowers[6]->fUnits.front()->fStrength -= 1; }, "country 6"},
        {"a capital town on another tile", [] { gGreatPowers[3]->fTowns.front()->fTile += 1; }, "country 3"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(LoadGameFromBytes(fSaved), LoadResult::kLoaded);
        c.change();
        const std::vector<SavedWorldDifference> differences =
            CompareSavedWorldParts(reference, SharedWorldPartsOfLoadedGame());
        if (!c.part) {
            // The message is evaluated only when the check fails, that is when the list has a
            // first entry to name.
            EXPECT_TRUE(differences.empty()) << differences.front().fPart;
        } else {
            // Exactly one difference is wanted, so a change that spills into a second part fails
            // too. The check is an ASSERT because the next line reads the first entry.
            ASSERT_EQ(differences.size(), 1u);
            EXPECT_EQ(differences.front().fPart, c.part);
        }
        FreeRunningGame();
    }
}

TEST(SavedWorldComparisonTest, NamesEachPartThatDiffersWithItsFirstByte)
{
    const std::vector<SavedWorldPart> a = {{"map", {1, 2, 3}}, {"ocean", {4, 5}}, {"country 7", {6}}};
    const struct {
        const char* what;
        std::vector<SavedWorldPart> b;
        // Each expected pair is a part's name and the offset, from 0, of its first differing byte.
        // Where one part is the beginning of the other, the offset is the shorter length: {4, 5}
        // against {4} gives 1, and {1, 2, 3} against {1, 2, 3, 0} gives 3. Parts are matched by
        // name, so "country 7" against "country 8" gives two entries at 0, the reference's part
        // first.
        std::vector<std::pair<std::string, size_t>> differences;
    } kCases[] = {
        {"the same", a, {}},
        {"a byte", {{"map", {1, 9, 3}}, {"ocean", {4, 5}}, {"country 7", {6}}}, {{"map", 1}}},
        {"a part cut short", {{"map", {1, 2, 3}}, {"ocean", {4}}, {"country 7", {6}}}, {{"ocean", 1}}},
        {"a part longer", {{"map", {1, 2, 3, 0}}, {"ocean", {4, 5}}, {"country 7", {6}}}, {{"map", 3}}},
        {"a part missing and one more",
         {{"map", {1, 2, 3}}, {"ocean", {4, 5}}, {"country 8", {6}}},
         {{"country 7", 0}, {"country 8", 0}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, size_t>> found;
        for (const SavedWorldDifference& d : CompareSavedWorldParts(a, c.b)) found.emplace_back(d.fPart, d.fFirstByte);
        EXPECT_EQ(found, c.differences);
    }
}


// A network game's record: each machine's own player name and seat secrets are set aside; the seats' players
// and the game's name are the world's, and a seat held by another player is found in the record's part.
TEST_F(SavedWorldPartsTest, TheNetworkRecordIsComparedWithoutTheMachinesOwnNameAndSecrets)
{
    NetworkGameRecord hosts;
    hosts.fPlayerIds = {100, 201, 202, 0, 0, 0, 0};
    hosts.fSlotNames[1] = "Ida";
    hosts.fPlayerName = "Host";
    hosts.fGameName = "Evening";
    hosts.fGameId = 77;
    hosts.fSeatSecrets = {11, 12, 13, 0, 0, 0, 0};
    const auto partsWith = [this](const NetworkGameRecord& record) {
        // This is an EXPECT because the lambda returns a value, and a gtest ASSERT can only leave
        // a function that returns nothing.
        EXPECT_EQ(LoadGameFromBytes(fSaved), LoadResult::kLoaded);
        gSimMgr->fNetworkRecord = record;
        std::vector<SavedWorldPart> parts = SharedWorldPartsOfLoadedGame();
        FreeRunningGame();
        return parts;
    };
    const std::vector<SavedWorldPart> reference = partsWith(hosts);
    // Without this check the empty comparison below would also pass if the record were left out of
    // the parts altogether.
    ASSERT_TRUE(std::ranges::any_of(reference, [](const SavedWorldPart& p) { return p.fName == "network game"; }));

    NetworkGameRecord joining = hosts;
    joining.fPlayerName = "Ida";
    // The joining machine holds only the secret of seat 1, 12, where the host holds 11, 12 and 13;
    // the player ids and seat names stay as the host has them.
    joining.fSeatSecrets = {0, 12, 0, 0, 0, 0, 0};
    EXPECT_TRUE(CompareSavedWorldParts(reference, partsWith(joining)).empty());

    NetworkGameRecord otherSeat = hosts;
    // Seat 2 passes from player 202 to 203 and the host's name and secrets are kept, so the player
    // id alone must account for the difference.
    otherSeat.fPlayerIds[2] = 203;
    const std::vector<SavedWorldDifference> differences = CompareSavedWorldParts(reference, partsWith(otherSeat));
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences.front().fPart, "network game");
}

} // namespace
