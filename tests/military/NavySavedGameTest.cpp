// The navy in a whole saved game: saving and loading gives back the same ship order, the admirals on the
// same flagships and the task forces with the same ships in the same order and selections; a refused file leaves the
// running navy as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "military/UArmyMgr.h"
#include "military/UNavy.h"
#include "tests/support/GameFixture.h"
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

} // namespace
