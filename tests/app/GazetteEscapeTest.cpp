// Escape on the Gazette, turn after turn, as a person presses it once the paper is up and nothing stands over
// it: one press closes it, whatever the step that showed it is still doing.
#include "EndToEndScript.h"
#include "platform/IncludeView.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kSeed = "Harrowgate";
constexpr int32_t kTurns = 20;

class GazetteEscapeTest : public EndToEndScript {
protected:
    struct Press {
        int32_t fTurn = 0;
        bool fSuspended = false; // the game's input suspended as the key was pressed
        bool fClosed = false;
    };
    std::vector<Press> fPresses;

    // Plays on to the map as PlayOnToMap does, but each Gazette is closed by one press of Escape the moment
    // it is up with no window over it.
    bool PlayOnWithEscape()
    {
        int32_t pressedTurn = -1;
        for (int32_t i = 0; i < 2400; ++i) {
            Run(10);
            if (AtMap()) return true;
            if (!gModalWindows.empty() || TScreenHold::IsHeld()) continue;
            const int32_t screen = gViewMgr->fCurrentScreen;
            if (screen == kScreenNewspaper && pressedTurn != gSimMgr->GetTurn()) {
                pressedTurn = gSimMgr->GetTurn();
                Press press{pressedTurn, IsGameInputSuspended(), false};
                os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
                for (int32_t k = 0; k < 100 && gViewMgr->fCurrentScreen == kScreenNewspaper; ++k) Run(20);
                press.fClosed = gViewMgr->fCurrentScreen != kScreenNewspaper;
                fPresses.push_back(press);
                if (!press.fClosed) return Fail("one Escape left the Gazette up");
                continue;
            }
            if (!CloseBriefing()) continue;
            if (screen == kScreenTradeRound) {
                AnswerOffer();
                continue;
            }
            if (screen == kScreenMainMap || screen == kScreenNewspaper || screen == kScreenBattle ||
                screen == kScreenBattle2)
                continue;
            TView* end = nullptr;
            for (const char* id : {"end ", "okay"}) {
                TView* v = gDisplayMgr->GetMainView()->FindSubView(Four(id));
                if (!end && v && v->IsEnabled() && Shown(v)) end = v;
            }
            if (end) ClickPoint(Centre(end));
        }
        return Fail("the turn did not come back to the map");
    }
};

TEST_F(GazetteEscapeTest, OnePressOfEscapeClosesTheGazetteEveryTurn)
{
    ASSERT_TRUE(StartWatched());
    int16_t power = -1;
    ASSERT_TRUE(MakeWorldAndPickPower(kSeed, power));
    ASSERT_GE(PlaceCapital(power), 0);
    ASSERT_TRUE(PlayOnToMap());
    const int32_t first = gSimMgr->GetTurn();
    for (int32_t tries = 0; tries < 2 * kTurns && gSimMgr->GetTurn() < first + kTurns && !fGameOver; ++tries) {
        const int32_t turn = gSimMgr->GetTurn();
        ASSERT_TRUE(ClickPane("DONE")) << "turn " << turn;
        for (int32_t i = 0; i < 100 && gSimMgr->GetTurn() == turn && AtMap(); ++i) Run(20);
        ASSERT_TRUE(PlayOnWithEscape()) << "turn " << turn;
    }
    // A Gazette every turn, each closed by its one press, none of them with the game's input suspended.
    EXPECT_EQ(fPresses.size(), size_t(kTurns));
    for (const Press& p : fPresses) {
        EXPECT_TRUE(p.fClosed) << "turn " << p.fTurn;
        EXPECT_FALSE(p.fSuspended) << "turn " << p.fTurn;
    }
}

} // namespace
