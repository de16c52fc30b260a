// The navy in a whole saved game: saving and loading gives back the same ship order, the admirals on the
// same flagships and the task forces with the same ships in the same order and selections; a refused file leaves the
// running navy as it was. The invasions carried out at sea in the last military phase come back with the
// navy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "platform/McAppStream.h"
#include "tests/support/GameFixture.h"
#include "world/savedgame/ReadVersion.h"
#include "world/savedgame/USavedGame.h"

namespace {

std::vector<std::string> ShipNames()
{
    std::vector<std::string> names;
    for (const TShip* s = gFirstShip; s; s = s->fNext) names.push_back(s->fName);
    return names;
}

class NavyInGame {
public:
    NavyInGame()
    {
        InstallArmyManager();
        InstallNavy();
    }
    ~NavyInGame()
    {
        RemoveNavy();
        RemoveArmyManager();
    }
};

TEST(NavySavedGameTest, TheNavyLoadsBackWithTheGame)
{
    NavyInGame installed;
    gametest::TGame game;
    for (const char* name : {"Aurora", "Boreas", "Cassia", "Delos"}) {
        const std::string n = name;
        CreateShip(name[0] == 'C' ? 12 : 3, nullptr, name[0] == 'D' ? 1 : 0, &n);
    }
    TShip* dreadnought = GetShipAt(1); // Cassia
    TAdmiral* admiral = NewAdmiral(0);
    admiral->fSkill = 120;
    admiral->SetFlagship(dreadnought);
    auto* force = new TTaskForce(nullptr, 0);
    force->AddShip(GetShipAt(2)); // Boreas
    force->AddShip(dreadnought);
    force->AddShip(GetShipAt(3)); // Aurora, a frigate as Boreas: she joins in front of her
    ASSERT_EQ(force->fShips[1].fShip->fName, "Boreas");
    force->fShips[1].fSelected = false;
    force->fMission = kMissionPatrol;
    gNavyMgr->AddTaskForce(force);
    const std::vector<std::string> names = ShipNames();
    const std::vector<uint8_t> saved = MakeSavedGameBytes();

    // The running navy changes; the load brings the saved one back.
    FreeAllShips();
    ASSERT_EQ(LoadGameFromBytes(saved), LoadResult::kLoaded);
    EXPECT_EQ(ShipNames(), names);
    ASSERT_NE(gFirstAdmiral, nullptr);
    ASSERT_NE(gFirstAdmiral->fFlagship, nullptr);
    EXPECT_EQ(gFirstAdmiral->fFlagship->fName, "Cassia");
    EXPECT_EQ(gFirstAdmiral->fSkill, 120);
    ASSERT_NE(gNavyMgr->fFirstTaskForce, nullptr);
    const TTaskForce& read = *gNavyMgr->fFirstTaskForce;
    ASSERT_EQ(read.GetShipCount(), 3);
    EXPECT_EQ(read.fShips[0].fShip->fName, "Aurora") << "ships of one category keep their order";
    EXPECT_EQ(read.fShips[1].fShip->fName, "Boreas");
    EXPECT_EQ(read.fShips[2].fShip->fName, "Cassia");
    EXPECT_TRUE(read.fShips[0].fSelected);
    EXPECT_FALSE(read.fShips[1].fSelected);
    EXPECT_TRUE(read.fShips[2].fSelected);
    EXPECT_EQ(read.fFlagship->fName, "Cassia");
    EXPECT_EQ(MakeSavedGameBytes(), saved);

    // A file cut inside the navy is refused and the running navy stays as it is.
    std::vector<uint8_t> cut = saved;
    const std::string marker = "Boreas";
    auto at = std::search(cut.begin(), cut.end(), marker.begin(), marker.end());
    ASSERT_NE(at, cut.end());
    cut.erase(at + 3, cut.end());
    EXPECT_NE(LoadGameFromBytes(cut), LoadResult::kLoaded);
    EXPECT_EQ(ShipNames(), names);
    EXPECT_EQ(MakeSavedGameBytes(), saved);
}

// The navy's part of a saved game as the game writes it.
std::vector<uint8_t> NavyPartBytes()
{
    std::vector<uint8_t> bytes;
    THandleStream out;
    out.Init(&bytes, 0);
    gSavedGameParts[kPartNavy].fWrite(out);
    bytes.resize(size_t(out.GetPosition()));
    return bytes;
}

// Reads the navy's part as a file of the version; true when it read whole and was made the game's.
bool ReadNavyPart(std::vector<uint8_t> bytes, int32_t version)
{
    THandleStream in;
    in.Init(&bytes, 1);
    {
        TReadVersionScope scope(version);
        gSavedGameParts[kPartNavy].fRead(in);
    }
    if (in.Failed() || in.GetPosition() != int32_t(bytes.size())) {
        gSavedGameParts[kPartNavy].fDiscard();
        return false;
    }
    gSavedGameParts[kPartNavy].fCommit();
    return true;
}

// The invasions carried out at sea stay until the next military phase begins, and a computer invasion lands
// its troops by them when that phase gives its orders: the navy's part keeps them (a count, then each
// province with its bits). A file of the version before reads none; a damaged record is refused and the
// running navy keeps its own.
TEST(NavySavedGameTest, TheInvasionsCarriedOutAtSeaLoadBack)
{
    NavyInGame installed;
    gametest::TGame game;
    gNavyMgr->fInvasionMask[17] = 0b101;
    gNavyMgr->fInvasionMask[300] = 0b10;
    const auto mask = gNavyMgr->fInvasionMask;
    const std::vector<uint8_t> part = NavyPartBytes();
    // The record ends the part: a count of 2, then 17 and 300, each with its bits.
    const std::vector<uint8_t> record = {2, 0, 17, 0, 0b101, 44, 1, 0b10};
    ASSERT_GE(part.size(), record.size());
    ASSERT_TRUE(std::equal(record.begin(), record.end(), part.end() - long(record.size())));

    gNavyMgr->fInvasionMask.fill(0);
    ASSERT_TRUE(ReadNavyPart(part, kSavedGameVersion));
    EXPECT_EQ(gNavyMgr->fInvasionMask, mask);
    EXPECT_TRUE(gNavyMgr->InvasionCarriedOut(2, 17));
    EXPECT_FALSE(gNavyMgr->InvasionCarriedOut(1, 17));

    const std::vector<uint8_t> older(part.begin(), part.end() - long(record.size()));
    ASSERT_TRUE(ReadNavyPart(older, kVersionMilitaryCarryOver - 1));
    EXPECT_TRUE(std::all_of(gNavyMgr->fInvasionMask.begin(), gNavyMgr->fInvasionMask.end(),
                            [](uint8_t bits) { return bits == 0; }));

    ASSERT_TRUE(ReadNavyPart(part, kSavedGameVersion));
    struct Damage {
        const char* what;
        std::vector<uint8_t> record;
    };
    const Damage damages[] = {
        {"a count below 0", {0xFF, 0xFF}},
        {"a count above the provinces", {0x81, 1}},
        {"a province below 0", {1, 0, 0xFF, 0xFF, 1}},
        {"a province past the list", {1, 0, 0x80, 1, 1}},
        {"a province without bits", {1, 0, 17, 0, 0}},
        {"a province named twice", {2, 0, 17, 0, 1, 17, 0, 4}},
        {"fewer provinces than counted", {2, 0, 17, 0, 1}},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = older;
        bytes.insert(bytes.end(), d.record.begin(), d.record.end());
        EXPECT_FALSE(ReadNavyPart(bytes, kSavedGameVersion)) << d.what;
        EXPECT_EQ(gNavyMgr->fInvasionMask, mask) << d.what;
    }
}

} // namespace
