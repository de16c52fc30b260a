// The intelligence estimate's sources: the army's scouts and commanders in the provinces of ours beside the
// province, and the best ship of ours in a sea zone off its coast, with its admiral. The better source
// names itself and sets how close the estimate comes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "military/UNavy.h"
#include "tests/military/ArmyTestSupport.h"
#include "world/map/UOcean.h"

using namespace armytest;

namespace {

constexpr int kFrigate = 3;
constexpr int kDreadnought = 12;
constexpr int kCommander = 27;

// The army's small world with two open seas, the navy installed: the first off the coast of C's province
// 4 and of B's province 2, the second off A's distant province 6 only.
class IntelligenceWorld : public ArmyWorld {
public:
    std::unique_ptr<TOcean> fOcean;
    TZone* fOffShore = nullptr;
    TZone* fElsewhere = nullptr;

    IntelligenceWorld()
    {
        ResetZoneNumbering();
        fOcean = std::make_unique<TOcean>();
        gOcean = fOcean.get();
        for (int i = 0; i < 2; ++i) {
            fOcean->fZones.push_back(std::make_unique<TZone>());
            TZone* zone = fOcean->fZones.back().get();
            zone->fName = i == 0 ? "Narrow Sea" : "Far Sea";
            zone->fCode = int16_t(kFirstZoneCode + i);
        }
        fOffShore = fOcean->fZones[0].get();
        fElsewhere = fOcean->fZones[1].get();
        fOffShore->AddCoastalProvince(4);
        fOffShore->AddCoastalProvince(2);
        fElsewhere->AddCoastalProvince(6);
        InstallNavy();
        std::vector<std::string> texts(12, "");
        texts[1] = "Scouts in";
        texts[2] = "Admiral";
        texts[3] = "Lookouts aboard the";
        texts[9] = "none";
        fWorld.fSim.fStringLists[10052] = texts;
        fWorld.fSim.fStringLists[10022] = std::vector<std::string>(22, "units");
        fWorld.fSim.SetCurrentPower(kA);
    }
    ~IntelligenceWorld()
    {
        RemoveNavy();
        fOcean.reset();
        gOcean = nullptr;
        while (gZoneList) gZoneList->Free();
    }
    IntelligenceWorld(const IntelligenceWorld&) = delete;
    IntelligenceWorld& operator=(const IntelligenceWorld&) = delete;

    TShip* Ship(int owner, int shipClass, TZone* zone, const std::string& name)
    {
        return CreateShip(shipClass, zone, owner, &name);
    }
    void Admiral(TShip* ship, int skill, const std::string& name)
    {
        auto* admiral = new TAdmiral(ship->fOwner);
        admiral->fName = name;
        admiral->fSkill = int16_t(skill);
        admiral->SetFlagship(ship);
    }
    TMilitaryUnit* Commander(int province, int experience)
    {
        TMilitaryUnit* unit = Place(kA, kCommander, province);
        unit->fName = "General Brand";
        unit->fExperience = int16_t(experience);
        return unit;
    }
};

struct SourceCase {
    const char* what;
    int province;
    std::function<void(IntelligenceWorld&)> setUp;
    bool found;
    std::string source;       // the source named ("" when none is found)
    int commanderExperience;  // a commander of this experience alone beside the province gives the same
                              // estimate (-1: no such check)
};

TEST(ArmyIntelligence, TheBestOwnShipOffTheCoastIsASourceWithItsAdmiral)
{
    const SourceCase cases[] = {
        {"no province of ours beside, no ship", 4, [](IntelligenceWorld&) {}, false, "", -1},
        {"a ship of ours without an admiral off the coast: its lookouts", 4,
         [](IntelligenceWorld& w) { w.Ship(kA, kFrigate, w.fOffShore, "Swift"); }, true,
         "Lookouts aboard the Swift", -1},
        {"a foreign ship off the coast is no source", 4,
         [](IntelligenceWorld& w) { w.Admiral(w.Ship(kB, kDreadnought, w.fOffShore, "Theirs"), 400, "Other"); },
         false, "", -1},
        {"a ship of ours off another coast is no source", 4,
         [](IntelligenceWorld& w) { w.Admiral(w.Ship(kA, kDreadnought, w.fElsewhere, "Far"), 400, "Away"); },
         false, "", -1},
        {"the admiral off the coast, level 3", 4,
         [](IntelligenceWorld& w) { w.Admiral(w.Ship(kA, kFrigate, w.fOffShore, "Swift"), 250, "Halvard"); },
         true, "Admiral Adm. Halvard", 200},
        {"of two ships the admiral's is the best, even a smaller one", 4,
         [](IntelligenceWorld& w) {
             w.Ship(kA, kDreadnought, w.fOffShore, "Great");
             w.Admiral(w.Ship(kA, kFrigate, w.fOffShore, "Swift"), 420, "Halvard");
         },
         true, "Admiral Adm. Halvard", 400},
        {"the admiral knows more than the scouts beside", 2,
         [](IntelligenceWorld& w) { w.Admiral(w.Ship(kA, kFrigate, w.fOffShore, "Swift"), 100, "Halvard"); },
         true, "Admiral Adm. Halvard", 100},
        {"the scouts beside stay ahead of a ship without an admiral", 2,
         [](IntelligenceWorld& w) { w.Ship(kA, kDreadnought, w.fOffShore, "Great"); }, true, "Scouts in", -1},
        {"a commander who knows more than the admiral stays the source", 2,
         [](IntelligenceWorld& w) {
             w.Commander(1, 300);
             w.Admiral(w.Ship(kA, kFrigate, w.fOffShore, "Swift"), 150, "Halvard");
         },
         true, "General Brand", 300},
        {"an admiral of the commander's level does not displace him", 2,
         [](IntelligenceWorld& w) {
             w.Commander(1, 250);
             w.Admiral(w.Ship(kA, kFrigate, w.fOffShore, "Swift"), 299, "Halvard");
         },
         true, "General Brand", 250},
    };
    for (const SourceCase& c : cases) {
        std::string estimate;
        {
            IntelligenceWorld w;
            for (int i = 0; i < 7; ++i) w.Place(c.province == 4 ? kC : kB, i % 2 ? kInfantry : kCavalry, c.province);
            c.setUp(w);
            std::string source;
            EXPECT_EQ(BuildProvinceIntelligence(c.province, source, estimate), c.found) << c.what;
            if (!c.found) continue;
            EXPECT_EQ(source.substr(0, c.source.size()), c.source) << c.what;
            EXPECT_EQ(estimate.back(), '.') << c.what;
        }
        if (c.commanderExperience < 0) continue;
        // The source's level sets the odds: a commander of the same level alone gives the same estimate.
        IntelligenceWorld w;
        for (int i = 0; i < 7; ++i) w.Place(c.province == 4 ? kC : kB, i % 2 ? kInfantry : kCavalry, c.province);
        if (c.province == 4) w.fWorld.fMap.fProvinces[5].fOwner = kA; // a province of ours beside 4
        w.Commander(c.province == 4 ? 5 : 1, c.commanderExperience);
        std::string source;
        std::string same;
        ASSERT_TRUE(BuildProvinceIntelligence(c.province, source, same)) << c.what;
        EXPECT_EQ(source, "General Brand") << c.what;
        EXPECT_EQ(same, estimate) << c.what;
    }
}

} // namespace
