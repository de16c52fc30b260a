// The offer desk's advice on food. The workers eat it rather than the industry, so the adviser counts it
// needed while the next meal would leave workers unfed, as the minister's warning of hungry workers does,
// and counts the food the round has already bought: a person told "Our workers will go hungry" at the end
// of the turn is not told "We have enough canned food for now" by the offer of it a moment later.
#include "RunningGame.h"
#include "framework/ScreenNumbers.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "screens/shell/HelpMgr.h"
#include "screens/trade/OfferDesk.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/industry/UPopulation.h"
#include "world/text/TextFormat.h"

#include <string>

namespace {

constexpr int16_t kBuyer = 1;
constexpr int16_t kSeller = 0;
constexpr int32_t kListAdvice = 10084;
constexpr int32_t kNeedMore = 3;            // "We need more [1] than we have."
constexpr int32_t kCommoditiesInText = 10011;
constexpr int32_t kFoods[] = {kGrain, kProduce, kFish, kLivestock, kCannedFood};

std::string NeedMoreText(int32_t commodity)
{
    std::string out;
    FormatText(out, ListItemText(kListAdvice, kNeedMore), {ListItemText(kCommoditiesInText, commodity)});
    return out;
}

class OfferFoodAdviceTest : public RunningGameTest {
protected:
    // The person's power on the trade round's desk with the adviser's plain advice, its larder empty.
    bool Start()
    {
        if (!StartGame("Larder", kBuyer)) return false;
        fPower = gGreatPowers[kBuyer];
        if (!fPower || !fPower->fCity || !fPower->fCity->fPopulation || !gHelpMgr) return false;
        gViewMgr->ShowScreen(kScreenTradeRound, kBuyer);
        gHelpMgr->fOfferTextMode = 1;
        fPower->fFreeMerchantCapacity = 10;
        for (const int32_t c : kFoods) {
            fPower->fCity->Stock(c) = 0;
            fPower->fTransport[size_t(c)] = 0;
            fPower->fTraded[size_t(c)] = 0;
        }
        return Desk() != nullptr;
    }
    static TOfferDeskPicture* Desk()
    {
        return dynamic_cast<TOfferDeskPicture*>(TViewMgr::FindMainSubview(MakeFourCC("main")));
    }
    // The advice shown when the commodity is offered.
    static std::string AdviceOn(int32_t commodity)
    {
        Desk()->PresentOffer(kBuyer, kSeller, 4, 70, int16_t(commodity));
        auto* info = dynamic_cast<TStaticText*>(TViewMgr::FindMainSubview(MakeFourCC("info")));
        return info ? info->GetText() : std::string();
    }
    bool WorkersGoHungry() const
    {
        int32_t idled = 0, starving = 0;
        fPower->fCity->fPopulation->PreviewFood(idled, starving);
        return starving > 0;
    }

    TGreatPower* fPower = nullptr;
};

TEST_F(OfferFoodAdviceTest, EveryFoodIsNeededWhileTheWorkersWouldGoHungry)
{
    ASSERT_TRUE(Start());
    ASSERT_GT(fPower->fCity->fPopulation->fHeadCount, 0);
    ASSERT_TRUE(WorkersGoHungry()) << "the minister warns of hungry workers";
    for (const int32_t c : kFoods) {
        SCOPED_TRACE(c);
        const std::string advice = AdviceOn(c);
        EXPECT_NE(advice.find(NeedMoreText(c)), std::string::npos) << advice;
    }
    // A commodity of the industry keeps its own measure: no mill of the power works coal yet.
    fPower->fCity->fCapacity[size_t(kSteelMill)] = 0;
    EXPECT_EQ(AdviceOn(kCoal).find(NeedMoreText(kCoal)), std::string::npos);
}

TEST_F(OfferFoodAdviceTest, FoodEnoughInStoreOrBoughtThisRoundIsNotNeeded)
{
    ASSERT_TRUE(Start());
    const int32_t everyone = fPower->fCity->fPopulation->fHeadCount + 1; // a canned food feeds a worker
    struct Case {
        const char* fName;
        int32_t fStock;  // canned food in store
        int32_t fBought; // canned food bought earlier in the round
    };
    const Case cases[] = {
        {"in store", everyone, 0},
        {"bought this round", 0, everyone},
        {"half of each", everyone / 2 + 1, everyone / 2 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        fPower->fCity->Stock(kCannedFood) = int16_t(c.fStock);
        fPower->fTraded[size_t(kCannedFood)] = int16_t(c.fBought);
        const std::string advice = AdviceOn(kCannedFood);
        EXPECT_EQ(advice.find(NeedMoreText(kCannedFood)), std::string::npos) << advice;
        EXPECT_FALSE(advice.empty());
    }
    // Short by more than the round bought, it is needed again.
    fPower->fCity->Stock(kCannedFood) = 0;
    fPower->fTraded[size_t(kCannedFood)] = int16_t(everyone / 4);
    const std::string advice = AdviceOn(kCannedFood);
    EXPECT_NE(advice.find(NeedMoreText(kCannedFood)), std::string::npos) << advice;
}

} // namespace
