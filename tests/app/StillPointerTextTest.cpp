// The information bar under a still pointer in the running program: a click that changes the control under
// the pointer (the technology store's purchase button turned into its cancel, the Board of Trade's standing
// order cancelled) leaves the bar telling what the control under the pointer does now, as a movement of the
// pointer there would, not what it did before the click.
#include "RunningGame.h"
#include "framework/TWindow.h"
#include "framework/UAmountBars.h"
#include "framework/UTextWidgets.h"
#include "framework/UViewMgr.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "screens/domestic/UTechStore.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTechMgr.h"
#include "world/turn/TSimMgr.h"

#include <functional>
#include <string>

namespace {

constexpr int16_t kLocalPower = 1;
constexpr int32_t kTechnology = 2; // offered to the power at the price of 1000: its prerequisite is owned

class StillPointerTextTest : public RunningGameTest {
protected:
    std::string Bar() const { return gInfoBar ? gInfoBar->GetText() : std::string("(no bar)"); }
    // The pointer moved to the frame point and resting there.
    void PointAt(Point at)
    {
        os::headless::QueueMouseMove(os::NowMs() + 1, at.h, at.v);
        Run(60);
    }
    // What a movement of the pointer onto the point tells: from a place of the screen with nothing under it
    // back to the point.
    std::string TextOfAMovementTo(Point at)
    {
        PointAt(Point{2, 2});
        PointAt(at);
        return Bar();
    }
};

// The store's purchase button and the Board of Trade's card of a standing order for timber: the pointer rests
// on the control, tells what it does, and is clicked; the bar then tells what the control under the still
// pointer does after the click ("Cancel the purchase ...", the card for a new order or the row under it).
TEST_F(StillPointerTextTest, AClickThatChangesTheControlUnderThePointerLeavesTheBarTellingItsNewUse)
{
    struct Case {
        const char* fWhat;
        int32_t fPhase;                              // the screen the turn shows
        std::function<void(TGreatPower&)> fPrepare; // before the screen comes up
        std::function<TView*()> fControl;            // the control clicked
    };
    const Case kCases[] = {
        {"the store's purchase becomes its cancel", kOptPhTechStore,
         [](TGreatPower& power) {
             gTechMgr->fStatus[kLocalPower][kTechnology] = kTechNotOwned;
             power.fTreasury = 50000;
         },
         [] {
             auto* page = dynamic_cast<TTechStorePage*>(TViewMgr::FindMainSubview(MakeFourCC("page")));
             for (TView* view : page ? page->fSubViews : std::vector<TView*>{})
                 if (auto* item = dynamic_cast<TTechItemView*>(view); item && item->fTechnology == kTechnology)
                     return item->FindSubView(MakeFourCC("purc"));
             return static_cast<TView*>(nullptr);
         }},
        {"the Board of Trade's standing order cancelled", kOptPhTrade,
         [](TGreatPower& power) {
             power.fMerchantCapacity = 20;
             power.fStandingBid.fill(0);
             power.fStandingBid[size_t(kTimber)] = -1;
         },
         [] {
             TView* row = TViewMgr::FindMainSubview(TradeRowId(kTimber));
             return row ? row->FindSubView(MakeFourCC("card")) : nullptr;
         }},
    };
    ASSERT_TRUE(StartGame("Industry", kLocalPower));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fWhat);
        TGreatPower* power = gGreatPowers[kLocalPower];
        ASSERT_NE(power, nullptr);
        c.fPrepare(*power);
        gSimMgr->RequestScreen(c.fPhase);
        Run(100);
        TView* control = c.fControl();
        ASSERT_NE(control, nullptr);
        const Rect frame = control->GetGlobalFrame();
        const Point at{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
        PointAt(at);
        const std::string before = Bar();
        EXPECT_EQ(before, control->fHelpText);
        os::headless::QueueMouseDown(os::NowMs() + 1, at.h, at.v);
        Run(30);
        os::headless::QueueMouseUp(os::NowMs() + 1, at.h, at.v);
        Run(80);
        const std::string after = Bar();
        EXPECT_NE(after, before) << "the bar kept the text the control no longer has";
        EXPECT_EQ(after, TextOfAMovementTo(at));
    }
}

} // namespace
