// Escape in the running program, pressed as a person presses it (a key through the window's events): a box
// whose only way out is its OK closes as the OK closes it (the name-form question of a new game, the battle
// report's detail book, a message box), a box with a Cancel among other buttons cancels, and an adviser's
// briefing in front of a screen closes alone, the screen under it staying until the next Escape.
#include "RunningGame.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/TControl.h"
#include "framework/TWindow.h"
#include "framework/UViewMgr.h"
#include "military/UArmyMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "screens/map/BattleDetailBook.h"
#include "screens/shell/HelpMgr.h"
#include "screens/shell/HelpWindows.h"
#include "screens/shell/NameClassQuestion.h"
#include "world/turn/TSimMgr.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int16_t kLocalPower = 1;
constexpr os::TargetId kWatcher = 0x7FFF2701;
constexpr uint32_t kGiveUpMs = 2000; // a box Escape left standing is closed by the test after this

// The identifier of four letters, kNoIdentifier for "".
FourCC IdOfButton(const char* id)
{
    if (!*id) return kNoIdentifier;
    return (FourCC(uint8_t(id[0])) << 24) | (FourCC(uint8_t(id[1])) << 16) | (FourCC(uint8_t(id[2])) << 8) |
           FourCC(uint8_t(id[3]));
}

class EscapeOneWayOutTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        os::KillTimer(kWatcher, 1);
        os::SetMessageHandler(kWatcher, {});
        RunningGameTest::TearDown();
    }
    // Watches the modal windows: the first one seen gets Escape through the window's events; one still
    // standing a while later did not answer it and is closed by its OK (or its Cancel) so the test goes on.
    void WatchAndPressEscape()
    {
        os::SetMessageHandler(kWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* window = gModalWindows.front();
            if (window != fWindow) {
                fWindow = window;
                fSeenAt = os::NowMs();
                ++fWindowsSeen;
                os::headless::QueueKey(os::NowMs() + 5, os::VK_ESCAPE);
            } else if (os::NowMs() - fSeenAt > kGiveUpMs) {
                ++fLeftStanding;
                fSeenAt = os::NowMs();
                window->Dismiss(window->FindSubView(MakeFourCC("cncl")) ? MakeFourCC("cncl") : MakeFourCC("okay"),
                                false);
            }
            return 0;
        });
        os::SetTimer(kWatcher, 1, 20);
    }

    TWindow* fWindow = nullptr;
    uint32_t fSeenAt = 0;
    int fWindowsSeen = 0;
    int fLeftStanding = 0;
};

// Each box posed as the game poses it; Escape closes it with the answer its way out gives.
TEST_F(EscapeOneWayOutTest, EscapeLeavesABoxByItsOnlyWayOut)
{
    struct Case {
        const char* fWhat;
        std::function<FourCC()> fPose; // poses the box; the answer it closed with
        FourCC fAnswer;                // the way out Escape takes
    };
    const std::vector<Case> kCases = {
        {"the name-form question of a new game",
         [] {
             const std::vector<NameClassChoice> choices = {{0, "Wan"}, {1, "the Wan"}};
             // The first form stays chosen: the question's OK.
             return AskNameClassInDialog("Which kind of word is this name?", choices) == 0 ? MakeFourCC("okay")
                                                                                           : kNoIdentifier;
         },
         MakeFourCC("okay")},
        {"the battle report's detail book",
         [] {
             BattleReportRec report;
             report.fSideCountry = {int8_t(kLocalPower), 2};
             if (!PoseBattleDetailBook(report)) return kNoIdentifier;
             return MakeFourCC("okay");
         },
         MakeFourCC("okay")},
        {"a message box with only an OK",
         [] {
             const bool ok = gViewMgr->ShowMessageBox("A note with nothing to choose.", MessagePictureSpec{}, 0, false);
             return ok ? MakeFourCC("okay") : kNoIdentifier;
         },
         MakeFourCC("okay")},
    };
    ASSERT_TRUE(StartGame("Escape", kLocalPower, 1));
    WatchAndPressEscape();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fWhat);
        fWindow = nullptr;
        fWindowsSeen = fLeftStanding = 0;
        const FourCC answer = c.fPose();
        EXPECT_EQ(fWindowsSeen, 1) << "the box came up";
        EXPECT_EQ(fLeftStanding, 0) << "Escape closed the box";
        EXPECT_EQ(answer, c.fAnswer);
        EXPECT_TRUE(gModalWindows.empty());
    }
}

// The rule Escape follows, read off each kind of box: its cancel button where it names one; else its only
// way out; else its Cancel among its other buttons; else nothing (a guess could order what was not asked).
TEST_F(EscapeOneWayOutTest, EscapeFindsTheWayOutOfEachKindOfBox)
{
    ASSERT_TRUE(StartGame("Escape", kLocalPower, 1));
    struct Case {
        const char* fWhat;
        std::vector<std::pair<const char*, int32_t>> fButtons; // identifier and event number
        const char* fDefault;
        const char* fCancel;
        const char* fEscape; // the button Escape presses, "" none
    };
    const Case kCases[] = {
        {"only an OK that dismisses", {{"okay", kEvtDismiss}}, "", "", "okay"},
        {"only an OK named the default", {{"okay", 10}}, "okay", "", "okay"},
        {"a Cancel named the cancel button", {{"okay", kEvtDismiss}, {"cncl", kEvtDismiss}}, "okay", "cncl", "cncl"},
        {"OK and Cancel, neither named", {{"okay", kEvtDismiss}, {"canc", kEvtDismiss}}, "", "", "canc"},
        {"two ways on and no Cancel", {{"next", kEvtDismiss}, {"end ", kEvtDismiss}}, "", "", ""},
        {"a default and another way out", {{"okay", 10}, {"more", kEvtDismiss}}, "okay", "", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fWhat);
        auto* window = new TWindow();
        window->Init(0, nullptr, Point{100, 100}, Point{200, 100});
        int32_t left = 0;
        for (const auto& [id, event] : c.fButtons) {
            auto* button = new TControl();
            button->Init(0, window, Point{left, 50}, Point{60, 24});
            button->fIdentifier = IdOfButton(id);
            button->SetEventNumber(event);
            left += 70;
        }
        window->SetDefaultAndCancel(IdOfButton(c.fDefault), IdOfButton(c.fCancel));
        // Escape looks for a way out only in a box posed modally (a floating window has its own Escape).
        EXPECT_EQ(window->GetDialogBehavior()->EscapeButton(), IdOfButton(c.fCancel)) << "not posed";
        PushModalWindow(window);
        EXPECT_EQ(window->GetDialogBehavior()->EscapeButton(), IdOfButton(c.fEscape));
        RemoveModalWindow(window);
        window->Free();
    }
}

// An adviser's briefing in front of the industry screen: the first Escape closes the briefing and the
// screen stays; the next Escape is the screen's own and leaves it.
TEST_F(EscapeOneWayOutTest, TheFirstEscapeClosesTheBriefingInFrontAndNotTheScreen)
{
    ASSERT_TRUE(StartGame("Escape", kLocalPower, 1));
    // The industry screen is opened from the map, as its button there opens it: the game made for the test
    // stands at the person's turn on the map (a screen returns to the step it interrupted).
    gSimMgr->fRunningPhase = kPhMap;
    gSimMgr->fPhase = kPhWaitingToEndTurn;
    gViewMgr->ShowScreen(kScreenMainMap, kLocalPower);
    Run(100);
    WatchAndPressEscape(); // a window an Escape opens (the map's game menu) is left by Escape
    gSimMgr->RequestScreen(kOptPhCity);
    Run(300);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenCity);
    ASSERT_NE(gHelpMgr, nullptr);
    gHelpMgr->ShowScreenHelp();
    Run(100);
    ASSERT_NE(gHelpMgr->fHelpWindow, nullptr) << "the briefing stands in front";
    os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
    Run(300);
    EXPECT_EQ(gHelpMgr->fHelpWindow, nullptr) << "the first Escape closed the briefing";
    EXPECT_EQ(gViewMgr->fCurrentScreen, kScreenCity) << "the screen under the briefing stays";
    os::headless::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
    Run(600);
    EXPECT_NE(gViewMgr->fCurrentScreen, kScreenCity) << "the next Escape is the screen's own";
}

} // namespace
