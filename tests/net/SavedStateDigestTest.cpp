// What every machine of a network game must hold alike (the state digest) survives a save and a load: a
// computer-only game saved and loaded holds the digest it had, plays on with the digests of the game that was
// never saved, and names its next ships as that game names them. The digest holds the sea zones, their names and
// their order. A navy read back, from a saved game or a navy stream, keeps each task force's ships in
// their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ai/TAutoGreatPower.h"
#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "net/StateDigest.h"
#include "platform/McAppStream.h"
#include "support/GameFixture.h"
#include "world/text/PlaceNames.h"
#include "world/countries/UCountry.h"
#include "world/countries/UGreatPower.h"
#include "world/map/UMap.h"
#include "world/map/UOcean.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"
#include "world/units/TCivMgr.h"
#include "worldgen/GameMapMaker.h"
#include "worldgen/SeedText.h"

namespace {

// Where two state blocks first part, for the failure's message.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return "none";
    char text[96];
    std::snprintf(text, sizeof text, "at byte %zu of %zu / %zu;", i, a.size(), b.size());
    std::string out = text;
    // The first few bytes that differ, each as before/after.
    int shown = 0;
    for (size_t k = i; k < a.size() && k < b.size() && shown < 24; ++k)
        if (a[k] != b[k]) {
            std::snprintf(text, sizeof text, " %zu:%02x/%02x", k, a[k], b[k]);
            out += text;
            ++shown;
        }
    return out;
}

// Saved and loaded in this process: the state digest is the one the game held.
void ExpectDigestKeptByALoad(const char* when)
{
    const std::vector<uint8_t> before = NetworkStateBytes();
    const std::vector<uint8_t> saved = MakeSavedGameBytes();
    ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded) << when;
    const std::vector<uint8_t> after = NetworkStateBytes();
    EXPECT_TRUE(before == after) << when << ": " << FirstDifference(before, after);
}

class SavedStateDigestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the game's computer-only play has it: land combat, the computer players and the fleets.
        InstallGameMapMaker(true);
        InstallArmyManager();
        InstallComputerPlayers();
        InstallNavy();
    }
    void TearDown() override
    {
        FreeRunningGame();
        RemoveNavy();
        InstallComputerPlayers(false);
        RemoveArmyManager();
        gTurnEngineHooks.fMakeRandomMap = nullptr;
    }
};

// The names of a task force's ships, in its order.
std::vector<std::string> ShipOrder(const TTaskForce& force)
{
    std::vector<std::string> names;
    for (const ShipNode& node : force.fShips) names.push_back(node.fShip->fName);
    return names;
}

// A task force of three ships, two of one category: read back from a saved game and from a navy stream, its ships
// stand in the order they stood (reading used to turn the two of one category round), and their hold states and
// selections are kept.
TEST(NavyReadBackTest, ATaskForcesShipsComeBackInTheirOrder)
{
    InstallArmyManager();
    InstallNavy();
    const bool hadCivilians = gCivMgr != nullptr;
    {
        gametest::TGame game;
        for (const char* name : {"Aurora", "Boreas", "Cassia"}) {
            const std::string n = name;
            CreateShip(name[0] == 'C' ? 12 : 3, nullptr, 0, &n);
        }
        auto* force = new TTaskForce(nullptr, 0);
        for (int i = 0; i < 3; ++i) force->AddShip(GetShipAt(i));
        force->fMission = kMissionPatrol;
        force->fShips[1].fSelected = false;
        force->fShips[1].fShip->fHoldState = 2;
        gNavyMgr->AddTaskForce(force);
        const std::vector<std::string> order = ShipOrder(*force);
        ASSERT_EQ(order.size(), 3u);
        ASSERT_EQ(force->fShips[0].fShip->GetCategory(), force->fShips[1].fShip->GetCategory());

        const auto expectAsBefore = [&order](const char* when) {
            ASSERT_NE(gNavyMgr->fFirstTaskForce, nullptr) << when;
            const TTaskForce& read = *gNavyMgr->fFirstTaskForce;
            EXPECT_EQ(ShipOrder(read), order) << when;
            ASSERT_EQ(read.fShips.size(), 3u) << when;
            EXPECT_FALSE(read.fShips[1].fSelected) << when;
            EXPECT_EQ(read.fShips[1].fShip->fHoldState, 2) << when;
        };
        // A saved game, loaded twice: the order holds at every read.
        std::vector<uint8_t> saved = MakeSavedGameBytes();
        for (int load = 0; load < 2; ++load) {
            ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
            expectAsBefore("loaded");
            saved = MakeSavedGameBytes();
        }
        // A navy stream, as every machine reads the host's each turn.
        for (int read = 0; read < 2; ++read) {
            std::vector<uint8_t> bytes;
            THandleStream out;
            out.Init(&bytes, 0);
            gNavyMgr->WriteNavy(out, -1);
            bytes.resize(size_t(out.GetPosition()));
            THandleStream in;
            in.Init(&bytes, 0);
            gNavyMgr->ReadNavy(in, -1);
            ASSERT_FALSE(in.Failed());
            expectAsBefore("read from a navy stream");
        }
    }
    // The load made the civilians' manager the small game has none of: it goes with the game, or a later test's
    // game that makes its own loses it.
    if (!hadCivilians) delete gCivMgr;
    RemoveNavy();
    RemoveArmyManager();
}

// Saved at turn 60 and at turn 120, each time loaded back in the same process: the digest is the one the game held
// before, on worlds not picked for it.
TEST_F(SavedStateDigestTest, AComputerGameSavedAndLoadedKeepsItsDigest)
{
    for (const char* seed : {"Harbour Lights", "Quiet Frontier"})
        for (int turns : {60, 120}) {
            SCOPED_TRACE(std::string(seed) + ", turn " + std::to_string(turns));
            THeadlessGame game;
            ASSERT_TRUE(game.NewGame(seed, 2));
            AutoPlayResult result;
            game.RunTurns(turns, result, AutoPlayOptions{});
            ASSERT_EQ(result.fTurnsPlayed, turns) << result.fError;
            ExpectDigestKeptByALoad("after the load");
            FreeRunningGame();
        }
}

// The digest every machine compares at a turn's end holds the sea zones: a port zone of another name, name
// pattern or number, the zones in another order, or a sea's neighbours in another order, is seen at once, and
// put back, the digest is the game's again. (Machines that founded the capitals in other orders held their ports
// under other names and in another order, and the digest agreed.)
TEST_F(SavedStateDigestTest, TheComparedDigestHoldsTheZonesTheirNamesAndTheirOrder)
{
    THeadlessGame game;
    ASSERT_TRUE(game.NewGame("Lantern Quay", 2));
    TPortZone* port = FirstPortZone();
    ASSERT_NE(port, nullptr);
    TPortZone* other = NextPortZone(port);
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(port->fNeighbours.empty());
    TZone* sea = port->fNeighbours.front();
    ASSERT_GE(sea->fNeighbours.size(), 2u);
    const std::string digest = NetworkStateDigest();
    struct Change {
        const char* what;
        std::function<void()> make, undo;
    };
    std::string name;
    int16_t pattern = 0;
    const Change kChanges[] = {
        {"a port named otherwise",
         [&] {
             name = port->fName;
             port->fName = "Port of Elsewhere";
         },
         [&] { port->fName = name; }},
        {"a port of another name pattern",
         [&] {
             pattern = port->fNamePattern;
             port->fNamePattern = int16_t(20 + (pattern + 1) % 4);
         },
         [&] { port->fNamePattern = pattern; }},
        {"two ports of each other's numbers", [&] { std::swap(port->fNumber, other->fNumber); },
         [&] { std::swap(port->fNumber, other->fNumber); }},
        {"two ports in each other's places on the list",
         [&] {
             std::swap(port->fNumber, other->fNumber);
             OrderZonesByNumber();
             std::swap(port->fNumber, other->fNumber);
         },
         [&] { OrderZonesByNumber(); }},
        {"a sea's neighbours in another order", [&] { std::reverse(sea->fNeighbours.begin(), sea->fNeighbours.end()); },
         [&] { std::reverse(sea->fNeighbours.begin(), sea->fNeighbours.end()); }},
    };
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        change.make();
        EXPECT_NE(NetworkStateDigest(), digest);
        change.undo();
        EXPECT_EQ(NetworkStateDigest(), digest);
    }
}

// The world's tiles as each machine made or restored them are compared without the bytes each machine keeps for
// itself, and with every other. (A restored game's tiles held the selection mask its saved copy held: the search
// for a free tile beside the capital a machine founded last marks that capital, and each machine founds the
// capitals in its own order, so one joining machine's `world` differed from the host's.)
TEST_F(SavedStateDigestTest, TheWorldDigestSetsAsideWhatEachMachineKeepsAndSeesTheRest)
{
    THeadlessGame game;
    ASSERT_TRUE(game.NewGame("Lantern Quay", 2));
    const int capital = gGreatPowers[1]->fCapitalTile;
    ASSERT_GE(capital, 0);
    const std::string digest = WorldTilesDigest();
    const std::string state = NetworkStateDigest();
    struct Change {
        const char* what;
        std::function<void(TileRec&)> make;
        bool seen;
    };
    const Change kChanges[] = {
        {"the selection mask", [](TileRec& t) { t.fHighlight ^= 1; }, false},
        {"a move arrow", [](TileRec& t) { t.fMoveArrow = 3; }, false},
        {"a site marker", [](TileRec& t) { t.fSiteMarker = 2; }, false},
        {"a fleet's marker", [](TileRec& t) { t.fZoneMarker = int8_t(kMarkerFirstFleet + 4); }, false},
        {"the zone presence", [](TileRec& t) { t.fZonePresence = 9; }, false},
        {"a harbour's marker", [](TileRec& t) { t.fZoneMarker = kMarkerHarbour; }, true},
        {"the rails", [](TileRec& t) { t.fRails ^= 1; }, true},
        {"the owner", [](TileRec& t) { t.fOwner = int8_t(t.fOwner + 1); }, true},
        {"the flags", [](TileRec& t) { t.fFlags ^= kTileDepot; }, true},
    };
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        const TileRec kept = gMapMgr->fTiles[size_t(capital)];
        change.make(gMapMgr->fTiles[size_t(capital)]);
        EXPECT_EQ(WorldTilesDigest() != digest, change.seen);
        EXPECT_EQ(NetworkStateDigest() != state, change.seen);
        gMapMgr->fTiles[size_t(capital)] = kept;
    }
    EXPECT_EQ(WorldTilesDigest(), digest);
}

// Every sea zone's neighbours and coastal provinces, in their order.
std::vector<uint8_t> ZoneLinkOrder()
{
    std::vector<uint8_t> bytes;
    THandleStream out;
    out.Init(&bytes, 4096);
    WriteZoneLinkOrder(out);
    bytes.resize(size_t(out.GetPosition()));
    return bytes;
}

// A computer-only game saved at a turn's start and loaded back plays on turn by turn with the state digest of the
// game that was never saved, and ends with its saved game. Each case parted within its first turns before the
// game kept what carries from one turn to the next: a computer power's production per building (its purchases
// of the next turn), the great powers with ships in each sea zone (the port pass forms escorts by them), the
// order of the units standing together in a province (a battle takes them in that order), and a naval
// mission's lead ship and task force. The zones' links come back in the world maker's order, which the read
// rebuilds otherwise (a fleet sails by the first neighbour nearer its goal: the games parted tens of turns on).
// Later games parted by what a turn's military phase leaves for the next: a computer power's force figures
// (the next civilian phase sends an idle engineer to fortify the province they rate highest) and the invasions
// carried out at sea (the next military phase lands an invasion's troops by them before the fleets sail).
struct PlayOnCase {
    const char* fSeed;
    int fSavedAt; // the turn the game is saved at
    int fTurns;   // played on after the save, and after the load
};
const PlayOnCase kPlayOnCases[] = {
    {"Saltmarsh Crossing", 60, 6}, // a power's purchases parted one turn on (its money by 1000)
    {"Harbour Lights", 30, 6},     // the escorts formed in port parted, and the run-time generator with them
    {"Saltmarsh Crossing", 30, 6}, // two units of a province swapped their places after a battle
    {"Harbour Lights", 90, 6},     // an engineer went to fortify another province
    {"Harbour Lights", 85, 6},     // an invasion's troops stayed at home and its province was not taken
};

TEST_F(SavedStateDigestTest, AComputerGameSavedAndLoadedPlaysOnAsTheUnsavedOne)
{
    for (const PlayOnCase& c : kPlayOnCases) {
        SCOPED_TRACE(std::string(c.fSeed) + ", saved at turn " + std::to_string(c.fSavedAt));
        THeadlessGame game;
        ASSERT_TRUE(game.NewGame(c.fSeed, 2));
        AutoPlayResult result;
        game.RunTurns(c.fSavedAt, result, AutoPlayOptions{});
        ASSERT_EQ(result.fTurnsPlayed, c.fSavedAt) << result.fError;
        const std::vector<uint8_t> saved = MakeSavedGameBytes();
        const std::vector<uint8_t> links = ZoneLinkOrder();

        // Each turn's state as the game that was never saved has it, then as the loaded game has it.
        const auto playOn = [&game, &c] {
            std::vector<std::vector<uint8_t>> states;
            for (int turn = 0; turn < c.fTurns; ++turn) {
                AutoPlayResult onward;
                game.RunTurns(1, onward, AutoPlayOptions{});
                states.push_back(NetworkStateBytes());
            }
            return std::make_pair(states, HashGameState());
        };
        const auto [unsaved, unsavedEnd] = playOn();
        ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
        EXPECT_TRUE(ZoneLinkOrder() == links) << "the zones' links: " << FirstDifference(links, ZoneLinkOrder());
        const auto [loaded, loadedEnd] = playOn();
        ASSERT_EQ(loaded.size(), unsaved.size());
        bool parted = false;
        for (size_t turn = 0; turn < unsaved.size() && !parted; ++turn) {
            parted = unsaved[turn] != loaded[turn];
            EXPECT_FALSE(parted) << "parted " << turn + 1 << " turns after the load: "
                                 << FirstDifference(unsaved[turn], loaded[turn]);
        }
        EXPECT_EQ(loadedEnd, unsavedEnd) << "the saved games at the end differ";
        FreeRunningGame();
    }
}

// The next names a country's ships (and commanders and towns) take, drawn as a new ship draws its own.
std::vector<std::string> NextShipNames(int country, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name;
        gCountries[size_t(country)]->MakePlaceName(name);
        names.push_back(name);
    }
    return names;
}

// A game saved at turn 60 and loaded, by the same program or by one whose name generator stands elsewhere (a
// program started afresh seeds it from its start), holds the state digest it had and names its next ships as the
// game that was never saved names them: the saved game keeps the name generator's state. (The unsaved game is
// played on between the save and the load, so the generator has moved on meanwhile.)
class SavedGamePlaysOnTest : public SavedStateDigestTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SavedGamePlaysOnTest, ALoadedGameNamesItsNextShipsAsTheUnsavedOne)
{
    const bool otherProgram = GetParam();
    for (const char* seed : {"Harbour Lights", "Saltmarsh Crossing"}) {
        SCOPED_TRACE(seed);
        THeadlessGame game;
        ASSERT_TRUE(game.NewGame(seed, 2));
        AutoPlayResult result;
        game.RunTurns(60, result, AutoPlayOptions{});
        ASSERT_EQ(result.fTurnsPlayed, 60) << result.fError;
        const std::vector<uint8_t> saved = MakeSavedGameBytes();
        const std::string digest = NetworkStateDigest();
        const uint32_t namesAtSave = PlaceNameState();
        std::vector<std::vector<std::string>> unsaved;
        for (int power = 0; power < kNumGreatPowers; ++power)
            if (gCountries[size_t(power)]) unsaved.push_back(NextShipNames(power, 6));

        AutoPlayResult onward;
        game.RunTurns(10, onward, AutoPlayOptions{});
        ASSERT_NE(PlaceNameState(), namesAtSave) << "the unsaved game drew names after the save";
        if (otherProgram) gNameSeed.SetState(SeedClockNow() ^ 0x5A5A5A5Au);

        ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
        EXPECT_EQ(NetworkStateDigest(), digest);
        EXPECT_EQ(PlaceNameState(), namesAtSave);
        std::vector<std::vector<std::string>> loaded;
        for (int power = 0; power < kNumGreatPowers; ++power)
            if (gCountries[size_t(power)]) loaded.push_back(NextShipNames(power, 6));
        EXPECT_EQ(loaded, unsaved);
        FreeRunningGame();
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, SavedGamePlaysOnTest, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "LoadedByAnotherProgram" : "LoadedByTheSameProgram";
});

// The game state's record holds the name generator's state; a record of the version before it (four bytes
// shorter) is read whole and takes no state, so that an older saved game loads and names on from wherever the
// generator stands.
TEST_F(SavedStateDigestTest, TheRecordHoldsTheNameGeneratorsStateAndAnOlderOneReadsWithout)
{
    gametest::TGame game;
    RestorePlaceNameState(0x00C0FFEEu);
    std::vector<uint8_t> bytes;
    THandleStream out;
    out.Init(&bytes, 4096);
    gSimMgr->Write(out);
    bytes.resize(size_t(out.GetPosition()));
    const auto read = [](std::vector<uint8_t> record, int32_t version) {
        THandleStream in;
        in.Init(&record, 1);
        {
            TReadVersionScope scope(version);
            gSimMgr->Read(in);
        }
        return !in.Failed() && in.GetPosition() == int32_t(record.size());
    };
    ASSERT_TRUE(read(bytes, kSavedGameVersion));
    ASSERT_TRUE(gSimMgr->fSavedNameState.has_value());
    EXPECT_EQ(*gSimMgr->fSavedNameState, 0x00C0FFEEu);
    bytes.resize(bytes.size() - 4);
    ASSERT_TRUE(read(bytes, kVersionNameGenerator - 1));
    EXPECT_FALSE(gSimMgr->fSavedNameState.has_value());
}

} // namespace
