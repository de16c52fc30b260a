// The end of a battle a person commands, reached and answered as a hand can, on land (--battle) and at sea
// (--sea-battle): the side deployed by its toolbar's button, the first turn ended by D pressed twice at
// once and the gear (the computer's button) clicked at the next turn (on land also: the gear clicked and D
// pressed at once in the first turn), and the end picture answered by a click on its OK, by Escape alone
// (its only way out), by clicks elsewhere (on the field and on the toolbar's done button) and then OK, or by
// the battle's keys (done, skip, next target) and then OK. The game goes on from the battle; nothing freed
// meanwhile is touched again (the sanitizers of the debug build stop the run at once when something is).
//
// The gear and D at once would hand one turn on twice: the gear's move for the unit posts the next move,
// and D would post another. Were both taken, two chains of moves would run to the end with the computer
// fighting the person's side; the end picture posed by one, the other's next move would run under it,
// finish the battle and let the turn go on to the map, which frees the battle screen while the picture
// stands: its field view touched once the picture is answered is then a freed object.
#include "RunningGame.h"
#include "app/DeveloperBattle.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/UViewMgr.h"
#include "military/UNavyTacBattle.h"
#include "military/UTacBattle.h"
#include "military/UTacViews.h"
#include "oslayer/WindowMessages.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr os::TargetId kWatcher = 0x7FFF3821;
constexpr int kEscape = 27;

enum class Answer { kOk, kEscape, kClickElsewhereThenOk, kKeysThenOk };

// How the person's first fighting turn is handed on.
enum class FirstTurn {
    kDoneTwice,         // D twice at once; the gear at the next turn
    kGearAndDoneAtOnce, // the gear clicked and D pressed at the same moment
};

struct HandCase {
    const char* fName;
    DeveloperBattleKind fKind;
    Answer fAnswer;
    FirstTurn fFirstTurn = FirstTurn::kDoneTwice;
};

class BattleEndHandTest : public RunningGameTest, public ::testing::WithParamInterface<HandCase> {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kWatcher, {});
        RunningGameTest::TearDown();
    }
    static Point Centre(TView* view)
    {
        const Rect r = view->GetGlobalFrame();
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void QueueClickOn(TView* view, uint32_t delay)
    {
        if (!view) return;
        const Point at = Centre(view);
        os::headless::QueueClick(os::NowMs() + delay, at.h, at.v);
    }
    // The end picture answered as the case's hand does; every other modal window as a person goes on.
    void Watch()
    {
        os::SetMessageHandler(kWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            TWindow* window = gModalWindows.front();
            TView* dialog = window->FindSubView(MakeFourCC("DLOG"));
            if (dynamic_cast<TTacticalHolaPicture*>(dialog)) {
                window->Dismiss(MakeFourCC("cncl"), true); // the person commands the side
            } else if (dynamic_cast<TTacticalAdiosPicture*>(dialog)) {
                if (fEndWindow != window) {
                    fEndWindow = window;
                    ++fEndPictures;
                    fEndAt = os::NowMs();
                    if (auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeFourCC("info"))))
                        fEndInfo = info->GetText();
                    AnswerEnd(window);
                } else if (os::NowMs() - fEndAt > 4000) {
                    ++fUnanswered; // the hand's OK did not close it
                    window->Dismiss(MakeFourCC("okay"), true);
                }
            } else {
                window->Dismiss(MakeFourCC("okay"), true);
            }
            return 0;
        });
        os::SetTimer(kWatcher, 1, 20);
    }
    void AnswerEnd(TWindow* window)
    {
        uint32_t delay = 10;
        switch (GetParam().fAnswer) {
        case Answer::kOk:
            break;
        case Answer::kEscape:
            // The picture's only way out is its OK: Escape answers it alone.
            os::headless::QueueKey(os::NowMs() + delay, kEscape);
            return;
        case Answer::kKeysThenOk:
            // The battle's keys typed at the dialog: done, skip and next target.
            for (const int key : {'d', 's', ' ', 'd'}) {
                os::headless::QueueKey(os::NowMs() + delay, key);
                delay += 20;
            }
            break;
        case Answer::kClickElsewhereThenOk:
            QueueClickOn(TViewMgr::FindMainSubview(MakeFourCC("DLOG")), delay);
            QueueClickOn(TViewMgr::FindMainSubview(MakeFourCC("done")), delay + 30);
            QueueClickOn(TViewMgr::FindMainSubview(MakeFourCC("auto")), delay + 60);
            delay += 120;
            break;
        }
        QueueClickOn(window->FindSubView(MakeFourCC("okay")), delay);
    }
    TTacticalBattle* Battle() const
    {
        if (GetParam().fKind == DeveloperBattleKind::kSea) return DeveloperSeaBattle();
        return gTacticalBattle;
    }
    bool PersonsTurn(const TTacticalBattle* battle) const
    {
        const TTacticalPlayer* person = battle->fSides[0];
        return battle->fFighting && battle->fOutcome == kTacUndecided && battle->fCurrentUnit &&
               battle->fCurrentUnit->fSide == 0 && battle->fBusy && person && person->fPerson &&
               !person->fAutomatic && gModalWindows.empty();
    }

    TWindow* fEndWindow = nullptr;
    uint32_t fEndAt = 0;
    int fEndPictures = 0;
    int fUnanswered = 0;
    std::string fEndInfo;
};

TEST_P(BattleEndHandTest, TheEndPictureAnsweredAsAHandDoesLeavesTheGameGoingOn)
{
    const HandCase& c = GetParam();
    ASSERT_TRUE(LayArtData());
    fApp = std::make_unique<CGameApp>(std::vector<std::string>{});
    ASSERT_TRUE(fApp->InitInstance());
    std::string error;
    ASSERT_TRUE(StartDeveloperBattle("Front", &error, c.fKind)) << error;
    Watch();
    const int32_t screen = c.fKind == DeveloperBattleKind::kSea ? kScreenBattle2 : kScreenBattle;
    for (int i = 0; i < 600 && !(gViewMgr->fCurrentScreen == screen && Battle()); ++i) Run(50);
    TTacticalBattle* battle = Battle();
    ASSERT_NE(battle, nullptr) << "the battle screen came up";
    const uint32_t serial = battle->fSerial;
    int turns = 0;
    // The side is placed by the toolbar's button, its first turn ended by D twice at once, and from its next
    // turn the computer fights it.
    for (int i = 0; i < 2400 && fEndPictures == 0; ++i) {
        if (Battle() != battle || battle->fSerial != serial) break;
        if (!battle->fFighting && battle->fSideToMove == 0 && gModalWindows.empty() &&
            battle->fSides[0]->fPerson) {
            QueueClickOn(TViewMgr::FindMainSubview(MakeFourCC("retr")), 5);
        } else if (PersonsTurn(battle)) {
            if (turns++ == 0 && c.fFirstTurn == FirstTurn::kGearAndDoneAtOnce) {
                QueueClickOn(TViewMgr::FindMainSubview(MakeFourCC("auto")), 5);
                os::headless::QueueKey(os::NowMs() + 5, 'd');
            } else if (turns == 1) {
                os::headless::QueueKey(os::NowMs() + 5, 'd');
                os::headless::QueueKey(os::NowMs() + 5, 'd');
            } else {
                QueueClickOn(TViewMgr::FindMainSubview(MakeFourCC("auto")), 5);
            }
        }
        Run(50);
    }
    ASSERT_EQ(fEndPictures, 1) << "the battle came to its end picture";
    // The game goes on: the battle screen gives way and nothing is left posed.
    for (int i = 0; i < 400 && (gViewMgr->fCurrentScreen == screen || !gModalWindows.empty()); ++i) Run(50);
    Run(500);
    EXPECT_EQ(fUnanswered, 0) << "the hand's OK closed the end picture";
    EXPECT_NE(gViewMgr->fCurrentScreen, screen) << "the game went on from the battle";
    EXPECT_FALSE(fEndInfo.empty()) << "the end picture tells the losses";
}

INSTANTIATE_TEST_SUITE_P(
    Hands, BattleEndHandTest,
    ::testing::Values(HandCase{"LandOk", DeveloperBattleKind::kLand, Answer::kOk},
                      HandCase{"LandEscape", DeveloperBattleKind::kLand, Answer::kEscape},
                      HandCase{"SeaEscape", DeveloperBattleKind::kSea, Answer::kEscape},
                      HandCase{"LandClickElsewhere", DeveloperBattleKind::kLand,
                               Answer::kClickElsewhereThenOk},
                      HandCase{"LandKeys", DeveloperBattleKind::kLand, Answer::kKeysThenOk},
                      HandCase{"SeaKeys", DeveloperBattleKind::kSea, Answer::kKeysThenOk},
                      HandCase{"SeaOk", DeveloperBattleKind::kSea, Answer::kOk},
                      HandCase{"SeaClickElsewhere", DeveloperBattleKind::kSea, Answer::kClickElsewhereThenOk},
                      HandCase{"LandGearAndDoneAtOnce", DeveloperBattleKind::kLand, Answer::kOk,
                               FirstTurn::kGearAndDoneAtOnce}),
    [](const ::testing::TestParamInfo<HandCase>& info) { return std::string(info.param.fName); });

} // namespace
