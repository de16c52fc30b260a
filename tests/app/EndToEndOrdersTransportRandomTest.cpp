// Moves by transport and the intelligence estimate, played by clicks in random worlds at the Normal level
// started from the start menu, the same script over each seed: an army moved by the army's transport to a
// distant province of our own stands there after the turn, and a click on a foreign capital opens the
// estimate's window with its texts.
#include "EndToEndOrders.h"

#include <string>
#include <vector>

namespace {

// Seed texts of random worlds, taken as they came to mind.
const char* const kSeeds[] = {"Bramblecote", "Quillon", "Ostergard"};

class EndToEndOrdersTransportRandomTest : public EndToEndOrdersTest,
                                          public ::testing::WithParamInterface<const char*> {
protected:
    // The units of the province a selection takes: idle, of a class that marches.
    static std::vector<TMilitaryUnit*> IdleMobileUnits(int32_t province)
    {
        std::vector<TMilitaryUnit*> units;
        for (TMilitaryUnit* unit : gMapMgr->ListProvinceUnits(province))
            if (unit->fOrder == kOrderIdle && unit->GetUnitClass() != 0) units.push_back(unit);
        return units;
    }
    static int32_t TransportNeed(const std::vector<TMilitaryUnit*>& units)
    {
        int32_t need = 0;
        for (const TMilitaryUnit* unit : units) need += unit->GetArmsCost();
        return need;
    }
    static std::string ProvinceName(int32_t p)
    {
        std::string name;
        gMapMgr->GetProvinceName(p, name);
        return name;
    }
};

// The first province of the power (by number) with units that march and the transport to carry them all,
// and the first province of the power that does not border it; the army selected by a click on its capital,
// the distant province clicked, the turn ended.
TEST_P(EndToEndOrdersTransportRandomTest, AnArmyMovedByTransportStandsInTheDistantProvinceAfterTheTurn)
{
    const int16_t power = StartAtNormal(GetParam());
    ASSERT_GE(power, 0);
    TGreatPower* great = gGreatPowers[size_t(power)];
    int32_t from = -1, to = -1;
    for (int32_t p = 0; p < kNumProvinces && to < 0; ++p) {
        const std::vector<TMilitaryUnit*> units = IdleMobileUnits(p);
        if (gMapMgr->GetProvinceRuler(p) != power || units.empty() || TransportNeed(units) > great->fMilitaryTransport)
            continue;
        for (int32_t q = 0; q < kNumProvinces && to < 0; ++q)
            if (q != p && gMapMgr->GetProvinceRuler(q) == power && !gMapMgr->AreProvincesAdjacent(p, q)) from = p, to = q;
    }
    ASSERT_GE(to, 0) << "no army the transport carries and no distant province of our own";

    ASSERT_TRUE(SelectArmy(from));
    const std::vector<TMilitaryUnit*> army = IdleMobileUnits(from);
    const int32_t capacity = great->fMilitaryTransport;
    const Point at = PointInProvince(4, to);
    ASSERT_GE(at.h, 0) << "the distant province offers a move by transport";
    Hover(at);
    EXPECT_EQ(os::CurrentWindowCursor(), MapCursor(kArmyOrderCursorTable[4])) << "the transport's cursor";
    EXPECT_NE(InfoBarText().find("transport"), std::string::npos) << InfoBarText();
    ClickPoint(at);
    EXPECT_EQ(OrderedTo(from, to), int32_t(army.size())) << "the whole army goes";
    EXPECT_EQ(great->fMilitaryTransport, capacity - TransportNeed(army)) << "the transport is paid for";
    Keep("TransportOrdered");

    ASSERT_TRUE(EndTurn());
    for (const TMilitaryUnit* unit : army) {
        EXPECT_EQ(unit->fLocation, to) << unit->fName << " stands in " << ProvinceName(to);
        EXPECT_EQ(unit->fTarget, -1) << unit->fName << ": the move was carried out";
    }
    EXPECT_EQ(OrderedTo(from, to), 0);
}

// With an army of ours selected, a click on the capital of a foreign province beside one of ours opens the
// estimate's window: whose province, its name, the estimate in quotes and our source, with the labels of
// the data set; the window's spare label stays hidden.
TEST_P(EndToEndOrdersTransportRandomTest, AClickOnAForeignCapitalOpensTheIntelligenceEstimatesWindow)
{
    const int16_t power = StartAtNormal(GetParam());
    ASSERT_GE(power, 0);
    const int32_t home = gMapMgr->GetTile(gGreatPowers[size_t(power)]->fCapitalTile)->fProvince;
    int32_t foreign = -1;
    for (int32_t p = 0; p < kNumProvinces && foreign < 0; ++p) {
        const int32_t ruler = gMapMgr->GetProvinceRuler(p);
        if (ruler < 0 || ruler == power) continue;
        for (int32_t q = 0; q < kNumProvinces && foreign < 0; ++q)
            if (gMapMgr->GetProvinceRuler(q) == power && gMapMgr->AreProvincesAdjacent(p, q)) foreign = p;
    }
    ASSERT_GE(foreign, 0) << "a foreign province beside one of ours";
    ASSERT_TRUE(SelectArmy(home));
    const Point at = PointInProvince(8, foreign);
    ASSERT_GE(at.h, 0) << "the foreign capital in view";
    Hover(at);
    EXPECT_EQ(os::CurrentWindowCursor(), MapCursor(kArmyOrderCursorTable[8]));

    IntelligenceWindow seen;
    ReadIntelligenceWindow(seen, "IntelligenceEstimate");
    ClickPoint(at);
    Run(300);
    ASSERT_EQ(seen.fWindows, 1) << "the estimate's window";
    std::string owner;
    TCountry::GetDisplayName(gCountries[size_t(gMapMgr->GetProvince(foreign)->fOwner)], owner);
    EXPECT_EQ(seen.fText["titl"], ListText(10052, 5));
    EXPECT_EQ(seen.fText["lab1"], ListText(10052, 6));
    EXPECT_EQ(seen.fText["gpee"], owner);
    EXPECT_EQ(seen.fText["lab2"], ListText(10052, 7));
    EXPECT_EQ(seen.fText["zone"], ProvinceName(foreign));
    EXPECT_EQ(seen.fText["lab4"], ListText(10052, 4));
    for (const char* id : {"titl", "lab1", "gpee", "lab2", "zone", "ship", "lab4", "adam"}) {
        EXPECT_FALSE(seen.fText[id].empty()) << id;
        EXPECT_TRUE(seen.fShown[id]) << id;
    }
    EXPECT_FALSE(seen.fShown["lab3"]) << "the spare label is hidden";
    // The estimate as the army manager builds it, in quotes; the source one of ours beside the province.
    std::string source, estimate;
    ASSERT_TRUE(BuildProvinceIntelligence(foreign, source, estimate));
    EXPECT_EQ(seen.fText["ship"], "\"" + estimate + "\"");
    EXPECT_EQ(seen.fText["adam"], source);
    EXPECT_TRUE(gModalWindows.empty()) << "OK closed the window";
    EXPECT_TRUE(AtMap());
}

INSTANTIATE_TEST_SUITE_P(RandomWorlds, EndToEndOrdersTransportRandomTest, ::testing::ValuesIn(kSeeds));

} // namespace
