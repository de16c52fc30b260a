// The fleet orders a person gives on the fleets' map by clicks, on the scenario whose power starts with a
// fleet at sea: choosing a fleet, leaving a ship behind and sending the rest to another sea zone (the move
// made in the navy turn), an order out of reach refused with its reason, the fleet roster and a ship
// renamed there, the fleets dissolved, a blockade, and an invasion that the army's attack then lands.
#include "EndToEndOrders.h"

#include <string>

namespace {

// The sea zone of the power's first warship.
TZone* FleetZone(int16_t power)
{
    for (TShip* s = gFirstShip; s; s = s->fNext)
        if (s->fOwner == power) return s->fZone;
    return nullptr;
}

int32_t ShipsIn(const TZone* zone, int16_t power)
{
    int32_t n = 0;
    for (TShip* s = gFirstShip; s; s = s->fNext) n += s->fOwner == power && s->fZone == zone;
    return n;
}

bool Says(const std::string& bar, const std::string& part)
{
    return bar.find(part) != std::string::npos;
}

} // namespace

TEST_F(EndToEndOrdersTest, AFleetIsChosenSplitAndSentToSeaAndAFarZoneIsRefused)
{
    const int16_t power = StartScenarioWithFleet();
    ASSERT_GE(power, 0);
    TZone* home = FleetZone(power);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(ShipsIn(home, power), 2);
    TTaskForce* fleet = ChooseFleet(home);
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(fleet->GetShipCount(), 2);

    // Far beyond a frigate's three zones a turn: the cursor refuses and the click says why.
    const int32_t far = FindOnFleetsMap([&](int32_t tile) {
        TZone* z = GetZoneOfTile(tile);
        return gMapMgr->GetTile(tile)->fZoneMarker < 0 && z && !z->IsPortZone() && ZoneDistance(home, z) > 3;
    });
    ASSERT_GE(far, 0) << "no far sea zone in view";
    const Point farPoint = OceanPointOf(far);
    EXPECT_EQ(CursorAt(farPoint), MapCursor(1008));
    ClickPoint(farPoint);
    EXPECT_EQ(fleet->fMission, kMissionNone);
    EXPECT_TRUE(Says(InfoBarText(), "beyond the fleet's reach")) << InfoBarText();

    // One frigate stays behind; the other sails to the next sea zone.
    ASSERT_TRUE(LeaveOneShipBehind(1));
    TZone* next = nullptr;
    for (TZone* z : home->fNeighbours)
        if (!next && !z->IsPortZone()) next = z;
    ASSERT_NE(next, nullptr);
    const int32_t sea = FindOnFleetsMap([&](int32_t tile) {
        return GetZoneOfTile(tile) == next && ClassifyNavyClick(tile, 0) == 0;
    });
    ASSERT_TRUE(OrderFleetAt(sea, 15));
    EXPECT_EQ(fleet->fMission, kMissionSail);
    EXPECT_EQ(fleet->fTargetZone, next);
    EXPECT_EQ(fleet->GetShipCount(), 1) << "the frigate left behind is free";
    std::string name;
    next->GetName(name);
    EXPECT_TRUE(Says(InfoBarText(), "sails for " + name)) << InfoBarText();

    ASSERT_TRUE(EndTurn());
    EXPECT_EQ(ShipsIn(next, power), 1) << "the fleet sailed in the navy turn";
    EXPECT_EQ(ShipsIn(home, power), 1);
}

TEST_F(EndToEndOrdersTest, AShipIsRenamedOnTheRosterAndTheFleetsAreDissolved)
{
    const int16_t power = StartScenarioWithFleet();
    ASSERT_GE(power, 0);
    TZone* home = FleetZone(power);
    ASSERT_NE(ChooseFleet(home), nullptr);

    // A click on the chosen fleet's marker opens its roster; a click on a ship's name renames it.
    const std::string newName = "Resolute";
    fAnswers.push_back(Press("name"));
    fAnswers.push_back([newName](TWindow* window) {
        if (!window->FindSubView(MakeFourCC("name")) || window->FindSubView(MakeFourCC("chec"))) return false;
        os::headless::QueueKey(os::NowMs() + 20, os::VK_END);
        for (int i = 0; i < 30; ++i) os::headless::QueueKey(os::NowMs() + 30 + uint32_t(i), os::VK_BACK);
        os::headless::QueueText(os::NowMs() + 80, newName);
        os::headless::QueueKey(os::NowMs() + 140, os::VK_RETURN);
        return true;
    });
    fAnswers.push_back(Press("okay"));
    const Point marker = OceanPointOf(home->fMarkerTile);
    EXPECT_EQ(CursorAt(marker), MapCursor(1011)) << "the chosen fleet's marker offers its roster";
    ClickPoint(marker);
    Run(1500);
    EXPECT_TRUE(fAnswers.empty()) << "the roster and the rename dialog were answered";
    int32_t renamed = 0;
    for (TShip* s = gFirstShip; s; s = s->fNext) renamed += s->fOwner == power && s->fName == newName;
    EXPECT_EQ(renamed, 1);

    // Its own sea zone: a patrol, listed with its marker; key N dissolves every fleet of the power.
    TTaskForce* fleet = gOcean->fSelectedTaskForce;
    ASSERT_NE(fleet, nullptr);
    const int32_t own = FindOnFleetsMap([&](int32_t tile) {
        return GetZoneOfTile(tile) == home && ClassifyNavyClick(tile, 0) == 0;
    });
    ASSERT_TRUE(OrderFleetAt(own, 12));
    EXPECT_EQ(fleet->fMission, kMissionPatrol);
    PressKey('N');
    EXPECT_FALSE(gNavyMgr->IsListed(fleet));
    for (TShip* s = gFirstShip; s; s = s->fNext)
        if (s->fOwner == power) EXPECT_TRUE(s->fTaskForce == nullptr || s->fTaskForce == gOcean->fSelectedTaskForce);
    EXPECT_TRUE(Says(InfoBarText(), "dissolved")) << InfoBarText();
}
