// The sea battle screen's toolbar on its template: a click on an aiming item sets the aim of the fleet at
// this machine and so what a hit does (to the hull, the crew or the sails); the wind picture follows the
// battle's wind. The clicks come through the window's own dispatch, as a person's do.
#include <gtest/gtest.h>

#include "framework/UPictureButton.h"
#include "military/UNavyTacBattle.h"
#include "military/UTacNavyViews.h"
#include "screens/map/TacBattleTemplates.h"
#include "tests/military/NavyTestSupport.h"
#include "tests/support/FrameworkFixture.h"

namespace {

using namespace navytest;

class SeaBattleToolbarTest : public fwtest::FrameworkTest {
protected:
    void TearDown() override
    {
        if (fScreen) fScreen->Free();
        fScreen = nullptr;
        fwtest::FrameworkTest::TearDown();
    }
    // The sea battle screen built from its template in the window, its toolbar set up as a screen's is.
    void BuildScreen()
    {
        fScreen = BuildBattleTemplates(nullptr, kSeaBattleScreenTemplate);
        ASSERT_NE(fScreen, nullptr);
        fRoot->AddSubView(fScreen, true);
        fScreen->SetHostWindow(fRoot->GetHostWindow());
        fToolbar = dynamic_cast<TTacNavyToolbar*>(fScreen->FindSubView(MakeFourCC("tool")));
        fView = dynamic_cast<TTacNavyView*>(fScreen->FindSubView(MakeFourCC("DLOG")));
        ASSERT_NE(fToolbar, nullptr);
        ASSERT_NE(fView, nullptr);
        fScreen->DoPostCreate(0);
    }
    void Click(const char (&id)[5])
    {
        TView* pane = fToolbar->FindSubView(MakeFourCC(id));
        ASSERT_NE(pane, nullptr) << id;
        const Rect at = pane->GetGlobalFrame();
        os::headless::QueueClick(os::NowMs() + 1, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
        Run(40);
    }
    int WindPicture() const
    {
        return dynamic_cast<TPicture*>(fToolbar->FindSubView(MakeFourCC("wind")))->fPictureId;
    }

    TView* fScreen = nullptr;
    TTacNavyToolbar* fToolbar = nullptr;
    TTacNavyView* fView = nullptr;
};

TEST_F(SeaBattleToolbarTest, TheAimingItemsSetTheAimAndWhatAHitDoes)
{
    NavyWorld w;
    w.fWorld.fSim.SetCurrentPower(kA); // the attacker's fleet is commanded at this machine
    TShip* dread = NavyWorld::Ship(kDreadnought, w.fSea[0], kA, "Dread");
    TShip* bulwark = NavyWorld::Ship(kBattleship, w.fSea[1], kB, "Bulwark");
    gPostNextMoveCommand = nullptr;
    TNavyBattle battle;
    auto* ours = new TNavyHumanPlayer;
    ours->Init(NavyWorld::Force({dread}, kMissionPatrol), true, true, kA);
    auto* theirs = new TNavyAutoPlayer;
    theirs->Init(NavyWorld::Force({bulwark}, kMissionPatrol), false, false, kB);
    battle.SetUp(ours, theirs);
    BuildScreen();
    fView->Setup(&battle);
    EXPECT_EQ(fToolbar->GetSelection(), MakeFourCC("hull"));

    TNavyTacUnit* shooter = AsNavyTacUnit(ours->fUnits.at(0));
    TNavyTacUnit* target = AsNavyTacUnit(theirs->fUnits.at(0));
    shooter->fExperienceLevel = 4; // at one hex with a range of 13, a sure hit
    battle.DeployUnit(shooter, 8 * kSeaRowLength + 2, false);
    battle.DeployUnit(target, 8 * kSeaRowLength + 3, false);
    battle.fFighting = 1;
    // The defender's ship is to move: the person's choice is still the aim of the fleet at this machine.
    battle.fSideToMove = 1;

    // One hit of 0.02 x 15 x 2800 = 840 (839.99994 in single precision) on a battleship of 1800 points and
    // a sail of 60, by the item clicked.
    struct Case {
        const char (&fItem)[5];
        int fMode;
        int fHull, fCrew, fSail;
    };
    const Case cases[] = {
        {"crew", kAimCrew, 1800 - 209, 1800 - 629, 60},
        {"sail", kAimSails, 1800 - 209, 1800, 50},
        {"hull", kAimHull, 1800 - 839, 1800 - 209, 60},
    };
    for (const Case& c : cases) {
        Click(c.fItem);
        EXPECT_EQ(ours->fAimingMode, c.fMode) << c.fItem;
        EXPECT_EQ(theirs->fAimingMode, kAimHull) << c.fItem << ": the other side's aim stays its own";
        EXPECT_EQ(fToolbar->GetSelection(), MakeFourCC(c.fItem));
        for (const FourCC other : {MakeFourCC("crew"), MakeFourCC("hull"), MakeFourCC("sail")})
            EXPECT_EQ(dynamic_cast<TControl*>(fToolbar->FindSubView(other))->fHilite != 0,
                      other == MakeFourCC(c.fItem))
                << c.fItem << " chosen";
        target->fHull = target->fStrength = 1800;
        target->fSail = 60;
        shooter->fMayFire = 1;
        battle.ResolveFire(shooter, target->fHex);
        EXPECT_EQ(target->fHull, c.fHull) << c.fItem;
        EXPECT_EQ(target->fStrength, c.fCrew) << c.fItem;
        EXPECT_EQ(target->fSail, c.fSail) << c.fItem;
    }

    // The wind picture follows the wind, which blows toward each direction in turn.
    EXPECT_EQ(WindPicture(), kSeaWindPicture + battle.fWind);
    for (int d : {3, 0, 5, 1, 4, 2}) {
        battle.SetWind(d);
        EXPECT_EQ(WindPicture(), kSeaWindPicture + d) << d;
    }
    battle.fView = nullptr;
    fView->fBattle = nullptr;
}

} // namespace
