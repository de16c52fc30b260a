// A fleet's posture set by a person on the navy toolbar, on the scenario whose power starts with a fleet at
// sea: choosing the fleet lights its posture's button; a click on another button sets the posture and lights
// that one alone; 'next' goes on to the next sea where a ship waits.
#include "EndToEndOrders.h"

namespace {

FourCC PostureButton(int32_t posture)
{
    return os::MakeFourCC({'a', 'g', 'r', char('0' + posture), 0});
}

// The posture button lit on the navy toolbar ("agr0" to "agr2"), -1 none or more than one.
int32_t LitPosture()
{
    int32_t lit = -1;
    for (int32_t p = 0; p < 3; ++p) {
        auto* button = dynamic_cast<TControl*>(TViewMgr::FindMainSubview(PostureButton(p)));
        if (!button || !button->fHilite) continue;
        if (lit >= 0) return -1;
        lit = p;
    }
    return lit;
}

TEST_F(EndToEndOrdersTest, TheToolbarsPostureButtonsSetTheChosenFleetsPosture)
{
    int16_t power = -1;
    TZone* home = nullptr;
    TTaskForce* fleet = StartScenarioWithFleetChosen(power, home);
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(LitPosture(), fleet->fPosture) << "the chosen fleet's posture is lit";
    for (const int32_t posture : {2, 0, 1}) {
        SCOPED_TRACE(posture);
        ASSERT_TRUE(ClickPane(PostureButton(posture)));
        EXPECT_EQ(fleet->fPosture, posture);
        EXPECT_EQ(LitPosture(), posture);
    }

    // 'next' goes on from the chosen fleet to the next sea where a ship of the power waits for orders.
    TZone* further = home->fNext;
    while (further && further->fCode < kFirstZoneCode) further = further->fNext;
    ASSERT_NE(further, nullptr) << "a sea after the fleet's";
    auto* ship = new TShip;
    ship->Init(1, further, power, nullptr);
    ASSERT_TRUE(ClickPane("next"));
    EXPECT_EQ(MapFrame()->fSelectedZone, further);
    ASSERT_NE(gOcean->fSelectedTaskForce, nullptr);
    EXPECT_EQ(gOcean->fSelectedTaskForce->fZone, further);
}

} // namespace
