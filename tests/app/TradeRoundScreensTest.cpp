// The trade round's screens in the running program on a game a few turns in whose power 1 a person plays:
// the round puts the person's offers on the offer desk (the waiting sheet before, the offer sheet with the
// quantity held to the free cargo space), the answers by button and key go to the market and the round goes
// on; the deal book's lines and statement follow the power's records; the newspaper page lays its articles
// out in columns; and each screen draws a pinned frame (the trade book open on the desk and the deal book's
// market pages among them).
#include "RunningGame.h"
#include "FixedCountryNames.h"
#include "app/GameApp.h"
#include "app/GameHooks.h"
#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "oslayer/WindowSurface.h"
#include "platform/RunTimeRandom.h"
#include "screens/shell/HelpMgr.h"
#include "screens/trade/DealBook.h"
#include "screens/trade/DealTabControl.h"
#include "screens/trade/NewspaperView.h"
#include "screens/trade/OfferDesk.h"
#include "screens/trade/TradeBook.h"
#include "tests/support/FramePin.h"
#include "framework/TextFit.h"
#include "tools/BarTexts.h"
#include "world/countries/UGreatPower.h"
#include "world/diplomacy/TDiplomacyMgr.h"
#include "world/hooks/WorldHooks.h"
#include "world/hooks/WorldPromptHooks.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TNewsMgr.h"
#include "world/managers/TTechMgr.h"
#include "world/managers/TTradeMgr.h"
#include "world/text/TextFormat.h"
#include "world/turn/AutoPlay.h"
#include "world/turn/TSimMgr.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

// Two deals alike field by field, as the trade record packs them.
bool SameDeal(const DealRec& a, const DealRec& b)
{
    uint8_t packedA[kDealRecSize];
    uint8_t packedB[kDealRecSize];
    a.Pack(packedA);
    b.Pack(packedB);
    return std::equal(packedA, packedA + kDealRecSize, packedB);
}

constexpr int16_t kLocalPower = 1;
constexpr int16_t kSeller = 0;
constexpr os::TargetId kBoxWatcher = 0x7FFF7A3B;
constexpr uint64_t kWaitingDeskHash = 0xb7a68b7d281e5f53ull;
// The offer's sheet and the newspaper name countries: the test gives them fixed names, so the frames repeat.
constexpr uint64_t kOfferDeskHash = 0x428449f1b2589e11ull;
constexpr uint64_t kDealBookHash = 0x837bc3eb3f8428dfull;
constexpr uint64_t kTradeBookHash = 0x0102c7894cae594bull;
constexpr uint64_t kTradeBookNationsHash = 0x6da9dec8580c5c3dull;
constexpr uint64_t kMarketHash = 0xcf472715cea433c2ull;
constexpr uint64_t kNewspaperHash = 0x63ec1fcf04788351ull;
constexpr uint64_t kDealBookWithDealsHash = 0xb0874da77a363b32ull;
constexpr uint64_t kDealBookMinorNationsHash = 0x17f408aba48f8a59ull;

FourCC Tag(const char* s)
{
    return (FourCC(uint8_t(s[0])) << 24) | (FourCC(uint8_t(s[1])) << 16) | (FourCC(uint8_t(s[2])) << 8) |
           FourCC(uint8_t(s[3]));
}

std::string Formatted(const std::string& templ, std::initializer_list<std::string_view> args)
{
    std::string out;
    FormatText(out, templ, args);
    return out;
}

std::string Money(int32_t amount)
{
    std::string out;
    FormatMoney(amount, out);
    return out;
}

std::string Name(int32_t country)
{
    std::string out;
    gSimMgr->GetCountryName(out, country);
    return out;
}

class TradeRoundScreensTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        InstallWorldPromptHooks(nullptr);
        os::SetMessageHandler(kBoxWatcher, {});
        RunningGameTest::TearDown();
    }
    bool Start()
    {
        if (!StartGame("Trade", kLocalPower)) return false;
        fPower = gGreatPowers[kLocalPower];
        // A message box that comes up is noted with its text and answered.
        os::SetMessageHandler(kBoxWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            ++fMessages;
            gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(kBoxWatcher, 1, 20);
        return fPower && fPower->fCity && gTradeMgr;
    }
    static TView* Find(const char* id) { return TViewMgr::FindMainSubview(Tag(id)); }
    static TOfferDeskPicture* Desk() { return dynamic_cast<TOfferDeskPicture*>(Find("main")); }
    static std::string TextOf(const char* id)
    {
        auto* text = dynamic_cast<TStaticText*>(Find(id));
        return text ? text->GetText() : std::string("(none)");
    }
    static bool At(const char* id, Point where)
    {
        TView* view = Find(id);
        return view && view->fLocation.h == where.h && view->fLocation.v == where.v;
    }
    // The person bids for the food and the resources the nations sell, with one trader (cargo 2).
    void SetUpMarket()
    {
        fPower->fHuman = 1;
        fPower->fStandingBid.fill(0);
        for (int32_t c : {kCannedFood, kCotton, kWool, kTimber, kCoal, kIron, kHorses})
            fPower->fStandingBid[size_t(c)] = -1;
        fPower->fStandingBid[kClothing] = -1;
        fPower->fCity->fShipCounts.fill(0);
        fPower->fCity->fShipCounts[1] = 1;
        fPower->fTreasury = 100000;
        // The computer power 0 offers 30 clothing, the first commodity of the deal order.
        TGreatPower* seller = gGreatPowers[kSeller];
        seller->fCity->Stock(kClothing) = 60;
        seller->fStandingBid[kClothing] = 30;
    }
    std::vector<uint8_t> Frame()
    {
        Run(50);
        os::ComposeAndPresent();
        return os::ComposedFrame();
    }

    TGreatPower* fPower = nullptr;
    int32_t fMessages = 0;
};

TEST_F(TradeRoundScreensTest, TheRoundPutsTheOfferOnTheDeskHoldsItToTheCargoSpaceAndGoesOnWithTheAnswer)
{
    ASSERT_TRUE(Start());
    SetUpMarket();
    InstallWorldPromptHooks(&ScreenPromptHooks());
    gSimMgr->DoTradeRound();
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenTradeRound);
    TOfferDeskPicture* desk = Desk();
    ASSERT_NE(desk, nullptr);
    ASSERT_TRUE(gTradeMgr->IsWaitingForAnswer()) << "the person's offer holds the round";
    const DealRec offer = gTradeMgr->WaitingOffer();
    EXPECT_EQ(offer.fBuyer, kLocalPower);

    // The offer sheet in front, the waiting sheet parked; the quantity is held to the free cargo space.
    const int32_t free = fPower->GetFreeMerchantCapacity();
    ASSERT_GT(free, 0);
    const int32_t held = std::min<int32_t>(free, offer.fAmountOffered);
    EXPECT_TRUE(At("shee", kDeskSheetShown));
    EXPECT_TRUE(At("wait", kDeskParked));
    EXPECT_EQ(desk->fFullAmountFits, offer.fAmountOffered <= free ? 1 : 0);
    EXPECT_EQ(desk->fQuantity, held);
    auto* field = dynamic_cast<TNumberText*>(Find("purc"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->fMaximum, held);
    EXPECT_EQ(field->GetText(), std::to_string(held));
    std::string price;
    FormatMoney(offer.fPrice, price);
    EXPECT_EQ(TextOf("offe"), Formatted(ListItemText(10048, 12), {Name(offer.fSeller), std::to_string(offer.fAmountOffered),
                                                                   ListItemText(10011, offer.fCommodity), price}));
    EXPECT_EQ(dynamic_cast<TPicture*>(Find("icon"))->fPictureId, 700 + offer.fCommodity);
    EXPECT_EQ(static_cast<TNumberText*>(Find("mCap"))->GetValue(), free);

    // More than the fleet carries, or a number too large for any quantity, is refused with the capacity.
    const int32_t money = fPower->fTreasury;
    for (const std::string& typed : {std::to_string(held + 1), std::string("4294967297"), std::string("-1")}) {
        SCOPED_TRACE(typed);
        os::ClearShownMessageBoxes();
        const int32_t before = fMessages;
        field->SetText(typed, false);
        EXPECT_FALSE(desk->AnswerOffer(Tag("acce")));
        Run(100);
        EXPECT_EQ(fMessages, before + 1) << "the message box";
        EXPECT_TRUE(gTradeMgr->IsWaitingForAnswer()) << "the offer stays open";
        EXPECT_EQ(fPower->fTreasury, money);
    }

    // Return accepts what is typed: the deal is made and the round goes on.
    field->SetText(std::to_string(held), false);
    KeyEventRec enter;
    enter.fCode = 13;
    desk->DoKeyEvent(enter);
    Run(100);
    EXPECT_EQ(fPower->fTraded[size_t(offer.fCommodity)], held);
    EXPECT_EQ(fPower->fTreasury, money - held * offer.fPrice);
    EXPECT_EQ(fPower->GetFreeMerchantCapacity(), free - held);
    EXPECT_FALSE(gTradeMgr->IsWaitingForAnswer() && SameDeal(gTradeMgr->WaitingOffer(), offer))
        << "the round went on past the answered deal";
}

// The person clicks the desk's buttons while the offer waits (the Forms card, a tab of the book and its
// close zone, the box of no more offers) and then types the amount and presses Return: after each click the
// amount field has the keys again, and what was typed is what is bought. The Forms card kept the keys for the
// window: the field still showed the whole offer, and Return bought all of it.
TEST_F(TradeRoundScreensTest, AfterEveryButtonOfTheDeskTheAmountFieldTakesTheKeysAndReturnBuysWhatWasTyped)
{
    ASSERT_TRUE(Start());
    SetUpMarket();
    InstallWorldPromptHooks(&ScreenPromptHooks());
    gSimMgr->DoTradeRound();
    TOfferDeskPicture* desk = Desk();
    ASSERT_NE(desk, nullptr);
    ASSERT_TRUE(gTradeMgr->IsWaitingForAnswer());
    const DealRec offer = gTradeMgr->WaitingOffer();
    auto* field = dynamic_cast<TNumberText*>(Find("purc"));
    ASSERT_NE(field, nullptr);
    ASSERT_GE(field->fMaximum, 2) << "an offer of more than the one unit typed";
    const int32_t money = fPower->fTreasury;
    const int16_t traded = fPower->fTraded[size_t(offer.fCommodity)];

    const auto click = [this](const char* id) {
        TView* view = Find(id);
        if (!view) return false;
        const Rect at = view->GetGlobalFrame();
        const int x = (at.left + at.right) / 2, y = (at.top + at.bottom) / 2;
        os::headless::QueueMouseDown(os::NowMs() + 1, x, y);
        os::headless::QueueMouseUp(os::NowMs() + 20, x, y);
        Run(150);
        return true;
    };
    // The amount typed over what the field held: BackSpace, then 1.
    const auto typeOne = [&] {
        os::headless::QueueKey(os::NowMs() + 1, os::VK_BACK);
        os::headless::QueueText(os::NowMs() + 20, "1");
        Run(150);
    };
    const struct {
        const char* fWhat;
        std::vector<const char*> fClicks;
    } kCases[] = {
        {"the Forms card", {"ForM"}},
        {"a tab of the trade book, then its close zone", {"tabs", "done"}},
        {"the box of no more offers, ticked and cleared", {"nomo", "nomo"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fWhat);
        for (const char* id : c.fClicks) ASSERT_TRUE(click(id)) << id;
        EXPECT_EQ(desk->fBookOpen, 0);
        EXPECT_EQ(os::GetFocusSurface(), field->fEditControl) << "the field has the keys";
        typeOne();
        EXPECT_EQ(field->GetText(), "1");
        EXPECT_TRUE(gTradeMgr->IsWaitingForAnswer() && SameDeal(gTradeMgr->WaitingOffer(), offer));
    }
    EXPECT_FALSE(dynamic_cast<TToggleButton*>(Find("nomo"))->IsOn());

    os::headless::QueueKey(os::NowMs() + 1, os::VK_RETURN);
    Run(200);
    EXPECT_EQ(fPower->fTraded[size_t(offer.fCommodity)], traded + 1) << "one bought, as typed";
    EXPECT_EQ(fPower->fTreasury, money - offer.fPrice);
}

TEST_F(TradeRoundScreensTest, EscapeRefusesTheOfferWithTheStopFlagAndTheWaitingSheetComesBetweenOffers)
{
    ASSERT_TRUE(Start());
    SetUpMarket();
    gViewMgr->ShowScreen(kScreenTradeRound, kLocalPower);
    TOfferDeskPicture* desk = Desk();
    ASSERT_NE(desk, nullptr);
    // The round's opening message: the waiting sheet with its text and no icon.
    gViewMgr->ForwardToMainView(-1, 0, 0, 0, 22);
    EXPECT_TRUE(At("wait", kDeskWaitShown));
    EXPECT_TRUE(At("shee", kDeskParked));
    EXPECT_EQ(TextOf("text"), Formatted(ListItemText(10048, 11), {""}));
    EXPECT_FALSE(Find("icow")->fShown);
    EXPECT_FALSE(Find("ForM")->IsEnabled());
    // Another power's deal: the waiting sheet names the commodity and shows its icon.
    gViewMgr->ForwardToMainView(3, kSeller, 0, 0, kCoal);
    EXPECT_EQ(TextOf("text"), Formatted(ListItemText(10048, 10), {ListItemText(10011, kCoal)}));
    EXPECT_TRUE(Find("icow")->fShown);
    EXPECT_EQ(dynamic_cast<TPicture*>(Find("icow"))->fPictureId, 700 + kCoal);

    // An offer larger than the free cargo space opens with the space as quantity and maximum; more is
    // refused and the offer stays open.
    fPower->fFreeMerchantCapacity = 12;
    desk->PresentOffer(kLocalPower, kSeller, 40, 120, kCoal);
    EXPECT_EQ(desk->fFullAmountFits, 0);
    EXPECT_EQ(desk->fQuantity, 12);
    auto* field = dynamic_cast<TNumberText*>(Find("purc"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->fMaximum, 12);
    field->SetText("13", false);
    const int32_t shown = fMessages;
    EXPECT_FALSE(desk->AnswerOffer(Tag("acce")));
    Run(100);
    EXPECT_EQ(fMessages, shown + 1);
    EXPECT_TRUE(Find("acce")->IsEnabled()) << "still open";

    // The person's own offer that fits: the full quantity; Escape refuses it.
    fPower->fFreeMerchantCapacity = 50;
    const int16_t before = fPower->fTraded[kCoal];
    desk->PresentOffer(kLocalPower, kSeller, 7, 120, kCoal);
    EXPECT_EQ(desk->fFullAmountFits, 1);
    EXPECT_EQ(desk->fQuantity, 7);
    EXPECT_TRUE(At("shee", kDeskSheetShown));
    auto* stop = dynamic_cast<TToggleButton*>(Find("nomo"));
    ASSERT_NE(stop, nullptr);
    stop->SetOn(true, false);
    KeyEventRec escape;
    escape.fCode = 27;
    desk->DoKeyEvent(escape);
    Run(50);
    EXPECT_EQ(desk->fQuantity, 0) << "refused";
    EXPECT_EQ(desk->fStopFlag, 1);
    EXPECT_EQ(fPower->fTraded[kCoal], before);
    EXPECT_FALSE(Find("acce")->IsEnabled());
    EXPECT_FALSE(Find("reje")->IsEnabled());
    // The refusal is on the power's records: kind 1, quantity 0, the offered price.
    const int n = fPower->GetCommodityOfferCount(kCoal);
    ASSERT_GT(n, 0);
    int16_t kind = 0, quantity = -1, country = -1;
    int32_t value = 0;
    ASSERT_TRUE(fPower->GetCommodityOffer(kCoal, n, kind, quantity, country, value));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(quantity, 0);
    EXPECT_EQ(country, kSeller);
    EXPECT_EQ(value, 120);
}

// The waiting sheet of a trade round lies on the offer sheet's place below the Forms card, which it covered
// ("rms"), also once the trade book closes over it; and the card is called by the name on its face wherever a
// text names it (it was "the explanation button" in the help and "the adviser's button" in its advice).
TEST_F(TradeRoundScreensTest, TheWaitingSheetLeavesTheFormsCardWholeAndTheCardHasOneName)
{
    ASSERT_TRUE(Start());
    gTechMgr->fWorldHasTech[kTechOil] = 0;
    gViewMgr->ShowScreen(kScreenTradeRound, kLocalPower);
    TOfferDeskPicture* desk = Desk();
    ASSERT_NE(desk, nullptr);
    const auto apart = [](const char* what) {
        const Rect wait = Find("wait")->GetGlobalFrame();
        const Rect card = Find("ForM")->GetGlobalFrame();
        const Rect sheet{kDeskSheetShown.h, kDeskSheetShown.v, kDeskSheetShown.h + 510, kDeskSheetShown.v + 313};
        EXPECT_TRUE(wait.right <= card.left || wait.left >= card.right || wait.bottom <= card.top ||
                    wait.top >= card.bottom)
            << what << ": the waiting sheet covers the Forms card";
        EXPECT_TRUE(wait.left >= sheet.left && wait.right <= sheet.right && wait.top >= sheet.top &&
                    wait.bottom <= sheet.bottom)
            << what << ": the waiting sheet lies on the offer sheet's place";
    };
    gViewMgr->ForwardToMainView(-1, 0, 0, 0, 22);
    EXPECT_TRUE(At("wait", kDeskWaitShown));
    apart("the round's opening");
    gViewMgr->ForwardToMainView(3, kSeller, 0, 0, kCoal);
    apart("another power's deal");
    desk->HandleEvent(kEvtDealTab + 2, Find("tabs"), nullptr);
    EXPECT_TRUE(At("wait", kDeskParked)) << "the trade book takes its place";
    desk->HandleEvent(20, Find("done"), nullptr);
    EXPECT_TRUE(At("wait", kDeskWaitShown));
    apart("the trade book closed");

    const std::string face = "Forms"; // the card's face (the desk's picture)
    for (const std::string& text : {ListItemText(10048, 9), ListItemText(31, 23)}) {
        EXPECT_NE(text.find(face), std::string::npos) << text;
        EXPECT_EQ(text.find("button"), std::string::npos) << text;
    }
}

TEST_F(TradeRoundScreensTest, TheTabsOpenTheTradeBookAndTheAdviceCyclesThroughItsModes)
{
    ASSERT_TRUE(Start());
    gTechMgr->fWorldHasTech[kTechOil] = 0;
    gViewMgr->ShowScreen(kScreenTradeRound, kLocalPower);
    TOfferDeskPicture* desk = Desk();
    ASSERT_NE(desk, nullptr);
    fPower->fFreeMerchantCapacity = 10;
    ASSERT_NE(gHelpMgr, nullptr);
    gHelpMgr->fOfferTextMode = 0;
    desk->PresentOffer(kLocalPower, kSeller, 5, 90, kTimber);
    auto* tabs = dynamic_cast<TDealTabControl*>(Find("tabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->fTabCount, 15);
    // Tab 2 is hardware; the book takes the sheet's place.
    desk->HandleEvent(kEvtDealTab + 2, tabs, nullptr);
    EXPECT_EQ(desk->fBookOpen, 1);
    EXPECT_TRUE(At("book", kDeskBookShown));
    EXPECT_TRUE(At("shee", kDeskParked));
    EXPECT_EQ(desk->fPictureId, kOfferDeskBookPicture);
    EXPECT_EQ(TextOf("titL"), Formatted(ListItemText(10049, 3), {ListItemText(10001, kHardware)}));
    // The book's close zone brings the offer back.
    desk->HandleEvent(20, Find("done"), nullptr);
    EXPECT_EQ(desk->fBookOpen, 0);
    EXPECT_TRUE(At("shee", kDeskSheetShown));
    EXPECT_EQ(desk->fPictureId, kOfferDeskPicture);
    EXPECT_EQ(tabs->fSelectedTab, -1);

    // Mode 0 asks for the button; each press moves to the next mode.
    EXPECT_EQ(TextOf("info"), ListItemText(10048, 9));
    const std::string first = TextOf("info");
    desk->HandleEvent(10, Find("ForM"), nullptr);
    EXPECT_NE(TextOf("info"), first);
    desk->HandleEvent(10, Find("ForM"), nullptr);
    EXPECT_NE(TextOf("info").find(Formatted(ListItemText(10084, 8), {Name(kSeller)})), std::string::npos)
        << "a great power sells as it pleases";
    desk->HandleEvent(10, Find("ForM"), nullptr);
    EXPECT_EQ(TextOf("info"), first);

    // The advice names the goods as they read inside a sentence, and as the label where they head the figures.
    OfferAdviceFacts needy;
    needy.fMode = 1;
    needy.fNeed = 10;
    EXPECT_NE(TOfferDeskPicture::AdviceText(needy, 3, 1, "Ruritania", kCoal).find("We need more coal than we have."),
              std::string::npos);
    OfferAdviceFacts figures;
    figures.fMode = 2;
    EXPECT_NE(TOfferDeskPicture::AdviceText(figures, 9, 1, "Ruritania", kCoal).find("Coal: stock"), std::string::npos)
        << "the figures' line starts with the goods' label";
}

// During the round the person clicks the offered commodity's tab: the trade book lists the nations that sell
// it, the one offering among them, with the flags of those they sold to, and the nations that bid for it, each
// beside its flag.
TEST_F(TradeRoundScreensTest, TheTradeBookListsTheRoundsSellersAndBiddersUnderTheirFlags)
{
    ASSERT_TRUE(Start());
    GiveCountriesFixedNames();
    SetUpMarket();
    InstallWorldPromptHooks(&ScreenPromptHooks());
    // The round as the phase machine runs it: the bidders' lines then show their free cargo space.
    gSimMgr->fRunningPhase = kPhEverybodyDoTrade;
    gSimMgr->DoTradeRound();
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenTradeRound);
    ASSERT_TRUE(gTradeMgr->IsWaitingForAnswer());
    const DealRec offer = gTradeMgr->WaitingOffer();
    auto* tabs = dynamic_cast<TDealTabControl*>(Find("tabs"));
    ASSERT_NE(tabs, nullptr);
    int32_t tab = -1;
    for (int32_t t = 0; t < tabs->fTabCount; ++t)
        if (DealTabCommodity(t, DealTabsOilKnown()) == offer.fCommodity) tab = t;
    ASSERT_GE(tab, 0);
    Click(tabs, Point{tabs->fSize.h / 2, tabs->fInset.top + tab * tabs->fTabHeight + tabs->fTabHeight / 2});
    EXPECT_EQ(tabs->fSelectedTab, tab);
    ASSERT_EQ(Desk()->fBookOpen, 1);
    const auto nations = [](const char* page) {
        std::vector<int16_t> out;
        for (TView* view : Find(page)->fSubViews) {
            if (auto* seller = dynamic_cast<TTradeOfferNationView*>(view)) out.push_back(seller->fCountry);
            if (auto* bidder = dynamic_cast<TTradeBidNationView*>(view)) out.push_back(bidder->fCountry);
        }
        return out;
    };
    const std::vector<int16_t> sellers = nations("tsol");
    const std::vector<int16_t> bidders = nations("tbou");
    EXPECT_NE(std::find(sellers.begin(), sellers.end(), offer.fSeller), sellers.end());
    EXPECT_NE(std::find(bidders.begin(), bidders.end(), kLocalPower), bidders.end());
    for (int16_t country : sellers) EXPECT_TRUE(gTradeMgr->IsOfferer(offer.fCommodity, country)) << country;
    for (int16_t country : bidders) EXPECT_TRUE(gTradeMgr->IsBidder(offer.fCommodity, country)) << country;
    const std::vector<uint8_t> frame = Frame();
    frametest::ExpectFramePinned(frame, kTradeBookNationsHash, "TradeBookNations");
}

TEST(OfferAdviceTest, TheModesPickTheirPartsByEmbassyEmpireAndNeed)
{
    const std::string seller = "Ruritania";
    struct Case {
        const char* fName;
        OfferAdviceFacts fFacts;
        int16_t fSeller;
        std::vector<int32_t> fParts; // entries of list 10084 (string n is entry n + 1), in order
    };
    OfferAdviceFacts plain;
    plain.fMode = 1;
    OfferAdviceFacts embassy = plain;
    embassy.fEmbassy = 2;
    OfferAdviceFacts needy = plain;
    needy.fNeed = 10;
    OfferAdviceFacts empire = plain;
    empire.fSellerInEmpire = true;
    empire.fEmbassy = 1;
    OfferAdviceFacts favoured;
    favoured.fMode = 2;
    favoured.fFavouredPower = 1;
    favoured.fEmbassy = 1;
    OfferAdviceFacts favoursNobody = favoured;
    favoursNobody.fFavouredPower = -1;
    const Case cases[] = {
        {"neither A nor B", plain, 3, {5, 6, 7}},
        {"embassy of level 2", embassy, 3, {0, 1, 4}},
        {"industry needs it", needy, 3, {0, 3}},
        {"a nation of the empire", empire, 9, {16, 7}},
        {"a nation that favours the buyer", favoured, 9, {14, 11, 13}},
        {"a nation that favours no great power", favoursNobody, 9, {18, 11, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        const std::string text = TOfferDeskPicture::AdviceText(c.fFacts, c.fSeller, 1, seller, kCoal);
        EXPECT_EQ(text.find(" ."), std::string::npos) << "no name left out: " << text;
        size_t at = 0;
        for (int32_t part : c.fParts) {
            const std::string templ = ListItemText(10084, part);
            // The parts' fixed words appear in order.
            const std::string head = templ.substr(0, templ.find('['));
            const size_t found = text.find(head.empty() ? templ.substr(templ.find(']') + 1) : head, at);
            EXPECT_NE(found, std::string::npos) << part << ": " << text;
            if (found != std::string::npos) at = found;
        }
    }
}

TEST_F(TradeRoundScreensTest, TheDealBookListsThePowersRecordsAndItsStatement)
{
    ASSERT_TRUE(Start());
    fPower->ClearCommodityOffers();
    for (auto& row : fPower->fMinorTrade) row.fill(0);
    const int32_t market = gTradeMgr->GetPrice(kCoal);
    // Coal: bought at the market price, bought dearer, refused; steel: sold, and a shipment lost four ways.
    fPower->AddCommodityOffer(1, 3, 4, kCoal, market);
    fPower->AddCommodityOffer(1, 4, 2, kCoal, market + 50);
    fPower->AddCommodityOffer(1, 5, 0, kCoal, market);
    fPower->AddCommodityOffer(0, 2, 6, kSteel, gTradeMgr->GetPrice(kSteel));
    fPower->AddCommodityOffer(0, 6, 3, kSteel, gTradeMgr->GetPrice(kSteel) + 1);
    for (int32_t loss : {-123456, -123457, -123458, -123459}) fPower->AddCommodityOffer(0, 2, 0, kSteel, loss);
    fPower->fDebtTurns = 0;
    GiveCountriesFixedNames();
    gViewMgr->ShowScreen(kScreenDealBook, kLocalPower);
    auto* book = dynamic_cast<TDealBookPicture*>(Find("main"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->fShownPower, kLocalPower);
    // The commodities' headings on their slates, the lines and the statement a line apart.
    frametest::ExpectFramePinned(Frame(), kDealBookWithDealsHash, "DealBookWithDeals");
    auto* bought = dynamic_cast<TPageView*>(Find("boug"));
    auto* sold = dynamic_cast<TPageView*>(Find("sold"));
    ASSERT_TRUE(bought && sold);
    EXPECT_EQ(TextOf("titL"), ListItemText(10048, 24)) << "the resource text 25";
    EXPECT_EQ(TextOf("rtil"), ListItemText(10048, 25));

    // The heading names the goods as a label, the lines inside their sentences.
    const std::string coal = ListItemText(10001, kCoal);
    const std::string coalInText = ListItemText(10011, kCoal);
    const std::string steelInText = ListItemText(10011, kSteel);
    const auto desk = [](int32_t n) { return ListItemText(10048, n); };
    const std::vector<std::string> boughtLines = {
        Formatted(desk(20), {"4", coalInText, Name(3)}),
        Formatted(desk(18), {"2", coalInText, Name(4), Money(market + 50)}),
        Formatted(desk(22), {Name(5), coalInText}),
    };
    const std::vector<std::string> soldLines = {
        Formatted(desk(21), {"6", steelInText, Name(2)}),
        Formatted(desk(19), {"3", steelInText, Name(6), Money(gTradeMgr->GetPrice(kSteel) + 1)}),
        Formatted(desk(31), {Name(2)}) + " " + desk(33),
        Formatted(desk(31), {Name(2)}) + " " + desk(32),
        Formatted(desk(31), {Name(2)}) + " " + desk(35),
        Formatted(desk(31), {Name(2)}) + " " + desk(35),
    };
    ASSERT_EQ(bought->fHeaders.size(), 1u);
    EXPECT_EQ(static_cast<TCommodityLine*>(bought->fHeaders[0])->Text(),
              coal + " " + Money(gTradeMgr->GetPrice(kCoal)));
    ASSERT_EQ(bought->fLines.size(), boughtLines.size());
    for (size_t i = 0; i < boughtLines.size(); ++i) {
        auto* line = dynamic_cast<TDealLine*>(bought->fLines[i]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->fSectionHeader, 1);
        EXPECT_EQ(line->Text(), boughtLines[i]) << i;
    }
    // The sold page: steel's lines, then the statement (no minor nations' trade).
    ASSERT_EQ(sold->fLines.size(), soldLines.size() + 1);
    for (size_t i = 0; i < soldLines.size(); ++i) {
        auto* line = dynamic_cast<TDealLine*>(sold->fLines[i]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->Text(), soldLines[i]) << i;
    }
    auto* totals = dynamic_cast<TTradeTotalsLine*>(sold->fLines.back());
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(totals->fHeight, 120);
    EXPECT_EQ(TTradeTotalsView::Rows(kLocalPower).size(), 4u);

    // In debt the statement has the interest row and a taller line.
    fPower->fDebtTurns = 2;
    fPower->fInterestRate = 7;
    const std::vector<TradeTotalsRow> rows = TTradeTotalsView::Rows(kLocalPower);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4].fLabel, Formatted(desk(28), {"7"}));
    EXPECT_EQ(rows[4].fY, rows[0].fY + 4 * TTradeTotalsView::RowPitch());
    EXPECT_GT(TTradeTotalsView::RowPitch(), FontHeightForStyle(MakeTextStyle(0, 12, 11114))) << "lines apart";
    // Every label ends clear of its figure (the labels start at 8; the sales and the minor nations'
    // figures at 128, the others' at 124 with a loss's minus sign), the interest's at a rate of two
    // figures too: "Interest at 14%" ran into its amount.
    fPower->fInterestRate = 99;
    SetPortTextStyle(0, 12, 11114);
    const std::vector<TradeTotalsRow> labels = TTradeTotalsView::Rows(kLocalPower);
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_LE(8 + StringWidth(labels[i].fLabel) + 6, i == 0 || i == 3 ? 128 : 124) << labels[i].fLabel;
    fPower->fInterestRate = 7;
    book->fShownPower = kNoShownPower;
    book->ShowPage(0, kLocalPower);
    EXPECT_EQ(dynamic_cast<TTradeTotalsLine*>(sold->fLines.back())->fHeight, 150);

    // A commodity tab switches to the market pages; a tab without commodity does nothing; the bookmark
    // switches back.
    gTechMgr->fWorldHasTech[kTechOil] = 0;
    TView* tabs = Find("tabs");
    book->HandleEvent(kEvtDealTab + 16, tabs, nullptr);
    EXPECT_EQ(book->fMarketMode, 0);
    book->HandleEvent(kEvtDealTab + 0, tabs, nullptr);
    EXPECT_EQ(book->fMarketMode, 1);
    EXPECT_TRUE(At("tsol", Point{65, 89}));
    EXPECT_TRUE(At("sold", Point{1000, 1000}));
    EXPECT_EQ(book->fPictureId, kDealBookMarketPicture);
    EXPECT_EQ(TextOf("titL"), Formatted(ListItemText(10049, 3), {ListItemText(10001, kClothing)}));
    EXPECT_TRUE(Find("mark")->IsEnabled());
    book->HandleEvent(10, Find("mark"), nullptr);
    EXPECT_EQ(book->fMarketMode, 0);
    EXPECT_TRUE(At("sold", Point{65, 89}));
    EXPECT_EQ(book->fPictureId, kDealBookPicture);
    EXPECT_FALSE(Find("mark")->IsEnabled());
}

// The statement holds what the turn's grants and missions took from the treasury, on a row of its own, and
// its result counts them: it read -$100 while a grant of $1,000 had left the treasury too.
TEST_F(TradeRoundScreensTest, TheStatementHoldsTheTurnsGrantsAndMissions)
{
    ASSERT_TRUE(Start());
    fPower->fDebtTurns = 0;
    fPower->fTreasury = 20000;
    fPower->fCreditLimit = 0;
    fPower->fDiplomacyPaidTurn = -1; // nothing paid this turn yet
    int32_t granted = -1, consulate = -1;
    for (int32_t m = kNumGreatPowers; m < kNumCountries && consulate < 0; ++m)
        if (gCountries[size_t(m)] && gDiplomacyMgr->GetEmbassyLevel(kLocalPower, m) == 0)
            (granted < 0 ? granted : consulate) = m;
    ASSERT_GE(consulate, 0);
    ASSERT_EQ(TTradeTotalsView::Rows(kLocalPower).size(), 4u) << "nothing paid yet";
    const int32_t income = fPower->GetNetIncome();
    ASSERT_TRUE(fPower->SetGrant(granted, 1000 + kGrantRenewed));
    ASSERT_TRUE(fPower->SetDiplomaticAction(consulate, kActConsulate));

    const std::vector<TradeTotalsRow> rows = TTradeTotalsView::Rows(kLocalPower);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4].fLabel, ListItemText(10048, 45));
    EXPECT_EQ(rows[4].fAmount, -(1000 + kConsulateCost));
    EXPECT_EQ(fPower->GetNetIncome(), income - 1000 - kConsulateCost) << "the statement's result";
    gViewMgr->ShowScreen(kScreenDealBook, kLocalPower);
    auto* sold = dynamic_cast<TPageView*>(Find("sold"));
    ASSERT_NE(sold, nullptr);
    auto* totals = dynamic_cast<TTradeTotalsLine*>(sold->fLines.back());
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(totals->fHeight, 150) << "room for the row";
}

// An offer made while no cargo space was left never reached the person: the deal book says so, and keeps
// "Refused" for the offers the person turned down.
TEST_F(TradeRoundScreensTest, TheDealBookTellsAnOfferNeverPutFromOneRefused)
{
    ASSERT_TRUE(Start());
    fPower->ClearCommodityOffers();
    const int32_t market = gTradeMgr->GetPrice(kCoal);
    fPower->AddCommodityOffer(1, 5, 0, kCoal, market); // refused on the offer desk
    fPower->AddCommodityOffer(1, 4, 0, kCoal, 0);      // not put: no cargo space was left
    GiveCountriesFixedNames();
    gViewMgr->ShowScreen(kScreenDealBook, kLocalPower);
    auto* bought = dynamic_cast<TPageView*>(Find("boug"));
    ASSERT_NE(bought, nullptr);
    const std::string coalInText = ListItemText(10011, kCoal);
    std::vector<std::string> lines;
    for (TLineData* data : bought->fLines)
        if (auto* line = dynamic_cast<TDealLine*>(data)) lines.push_back(line->Text());
    const std::vector<std::string> expected = {Formatted(ListItemText(10048, 22), {Name(5), coalInText}),
                                               Formatted(ListItemText(10048, 36), {Name(4), coalInText})};
    EXPECT_EQ(std::multiset<std::string>(lines.begin(), lines.end()),
              std::multiset<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(ListItemText(10048, 36).find("Refused"), std::string::npos);
}

// An offer of the power's that no cargo space was left to ship to a nation: the deal book's sold page says so
// beside what was sold.
TEST_F(TradeRoundScreensTest, TheDealBookTellsAnOfferThatFoundNoCargoSpace)
{
    ASSERT_TRUE(Start());
    fPower->ClearCommodityOffers();
    const int32_t market = gTradeMgr->GetPrice(kCoal);
    fPower->AddCommodityOffer(0, 7, 8, kCoal, market);           // sold to nation 7
    fPower->AddCommodityOffer(0, 9, 0, kCoal, kDealMarkNoCargo); // nation 9 missed it: no cargo space left
    GiveCountriesFixedNames();
    gViewMgr->ShowScreen(kScreenDealBook, kLocalPower);
    auto* sold = dynamic_cast<TPageView*>(Find("sold"));
    ASSERT_NE(sold, nullptr);
    const std::string coalInText = ListItemText(10011, kCoal);
    std::vector<std::string> lines;
    for (TLineData* data : sold->fLines)
        if (auto* line = dynamic_cast<TDealLine*>(data)) lines.push_back(line->Text());
    const std::vector<std::string> expected = {Formatted(ListItemText(10048, 21), {"8", coalInText, Name(7)}),
                                               Formatted(ListItemText(10048, 40), {Name(9), coalInText})};
    EXPECT_EQ(lines, expected);
    EXPECT_NE(ListItemText(10048, 40).find("cargo"), std::string::npos);
}

// The deal book reads in the order the trade round went: with one hold free the round put the canned food
// to the person first (bought), then found no cargo space for the cotton; the clothing came before both. The
// bought page lists the commodities in the round's order, finished goods, materials, then resources.
TEST_F(TradeRoundScreensTest, TheDealBookFollowsTheOrderOfTheRound)
{
    ASSERT_TRUE(Start());
    fPower->ClearCommodityOffers();
    // As the round put them: clothing refused, one canned food bought, the cotton offered with no hold left.
    fPower->AddCommodityOffer(1, 10, 0, kClothing, gTradeMgr->GetPrice(kClothing));
    fPower->AddCommodityOffer(1, 8, 1, kCannedFood, gTradeMgr->GetPrice(kCannedFood));
    fPower->AddCommodityOffer(1, 9, 0, kCotton, 0); // not asked, no price: no cargo space was left
    GiveCountriesFixedNames();
    gViewMgr->ShowScreen(kScreenDealBook, kLocalPower);
    auto* bought = dynamic_cast<TPageView*>(Find("boug"));
    ASSERT_NE(bought, nullptr);
    std::vector<std::string> lines;
    for (TLineData* data : bought->fLines)
        if (auto* line = dynamic_cast<TDealLine*>(data)) lines.push_back(line->Text());
    const auto desk = [](int32_t n) { return ListItemText(10048, n); };
    const std::vector<std::string> expected = {
        Formatted(desk(22), {Name(10), ListItemText(10011, kClothing)}),
        Formatted(desk(20), {"1", ListItemText(10011, kCannedFood), Name(8)}),
        Formatted(desk(36), {Name(9), ListItemText(10011, kCotton)}),
    };
    EXPECT_EQ(lines, expected);
    std::vector<int16_t> headings;
    for (TLineData* data : bought->fHeaders)
        if (auto* header = dynamic_cast<TCommodityLine*>(data)) headings.push_back(header->fCommodity);
    EXPECT_EQ(headings, (std::vector<int16_t>{kClothing, kCannedFood, kCotton}));
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        Frame();
        os::headless::WriteFrameBmp(std::string(keep) + "/deal-book-order.bmp");
    }
}

// Every record of the deal book stands whole on its page in the ledger's body type, whatever the nations' and
// the goods' names: with the longest country name the data set makes and with twelve of the widest letter, and
// with the goods whose names read widest in a sentence, every kind of record on both pages. A record that runs
// to a third line takes a taller line; its type is never set smaller. (The window shows the 640 x 480 frame, at
// 1280 x 960 each pixel doubled: a record whole in the frame is whole at both sizes.)
TEST_F(TradeRoundScreensTest, EveryRecordOfTheDealBookStandsWholeInTheBodyTypeWithTheLongestNames)
{
    ASSERT_TRUE(Start());
    const std::string longest = tools::FindLongestNames().fCountry;
    // The two goods whose names read widest in a sentence, in the ledger's type.
    const os::Font& body = GetFontForStyle(MakeTextStyle(0, kBodyTextSize, 11114));
    std::vector<int32_t> goods(kNumTradedCommodities);
    std::iota(goods.begin(), goods.end(), 0);
    std::sort(goods.begin(), goods.end(), [&body](int32_t a, int32_t b) {
        return body.MeasureWidth(ListItemText(10011, a)) > body.MeasureWidth(ListItemText(10011, b));
    });
    struct Case {
        std::string fName; // every country's name
        int32_t fBought;   // the goods of the purchases' page
        int32_t fSold;     // the goods of the sales' page
    };
    const Case cases[] = {{longest, goods[0], goods[1]}, {"Mmmmmmmmmmmm", goods[1], goods[0]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName + ", " + ListItemText(10011, c.fBought) + " and " + ListItemText(10011, c.fSold));
        for (int32_t country = 0; country < kNumCountries; ++country) {
            gSimMgr->fCountryNames[size_t(country)] = c.fName;
            if (gCountries[country]) gCountries[country]->fName = gCountries[country]->fOriginalName = c.fName;
        }
        fPower->ClearCommodityOffers();
        for (auto& row : fPower->fMinorTrade) row.fill(0);
        const int32_t bought = gTradeMgr->GetPrice(c.fBought), sold = gTradeMgr->GetPrice(c.fSold);
        // Bought, bought dearer, refused, and never put to the person for each reason.
        for (const auto& [quantity, price] :
             {std::pair{4, bought}, {2, bought + 50}, {0, bought}, {0, 0}, {0, kDealMarkNoMoreWanted},
              {0, kDealMarkPersonAway}, {0, kDealMarkNotPut}, {0, kDealMarkSoldOut}})
            fPower->AddCommodityOffer(1, 9, quantity, c.fBought, price);
        // Sold, sold dearer, a shipment lost four ways, and no cargo space left to ship to a nation.
        for (const auto& [quantity, price] : {std::pair{6, sold}, {3, sold + 1}, {0, -123456}, {0, -123457},
                                              {0, -123458}, {0, -123459}, {0, kDealMarkNoCargo}})
            fPower->AddCommodityOffer(0, 9, quantity, c.fSold, price);
        gViewMgr->ShowScreen(kScreenDealBook, kLocalPower);
        auto* book = dynamic_cast<TDealBookPicture*>(Find("main"));
        ASSERT_NE(book, nullptr);
        book->fShownPower = kNoShownPower; // the names changed: the pages are built anew
        book->ShowPage(0, kLocalPower);
        std::multiset<std::string> records;
        for (const char* id : {"boug", "sold"})
            for (TLineData* data : dynamic_cast<TPageView*>(Find(id))->fLines)
                if (auto* line = dynamic_cast<TDealLine*>(data)) records.insert(line->Text());
        ASSERT_EQ(records.size(), 15u);
        // Each page pair in turn: each record's text view in the body type, its lines whole in the view, the
        // view within its page.
        std::multiset<std::string> shown;
        for (int16_t pair = 0; pair <= book->fLastPage; ++pair) {
            book->ShowPage(pair, kLocalPower);
            for (const char* id : {"boug", "sold"}) {
                auto* page = dynamic_cast<TPageView*>(Find(id));
                if (!page->fShown) continue;
                for (TView* view : page->fSubViews) {
                    auto* text = dynamic_cast<TStaticText*>(view);
                    if (!text || !records.contains(text->GetText())) continue;
                    shown.insert(text->GetText());
                    EXPECT_EQ(text->fTextStyle.fSize, kBodyTextSize) << text->GetText();
                    EXPECT_LE(text->GetTextHeight(), text->fSize.v) << "cut: " << text->GetText();
                    EXPECT_LE(text->fLocation.v + text->fSize.v, page->fSize.v) << text->GetText();
                }
            }
        }
        EXPECT_EQ(shown, records) << "every record on a page";
    }
}

// Offers never put to the person are told with why, as the round recorded them: turns run off (the person was
// not there to ask, the whole cargo space unused), the person's "no more" of the goods this round, and the cargo
// space gone. None of the first two reads as if the cargo space had run out. In every round some sellers sell
// all they offer to the buyers before the person: those offers are told as sold to others.
TEST_F(TradeRoundScreensTest, TheDealBookTellsWhyEachOfferWasNeverPutToThePerson)
{
    struct Case {
        const char* fName;
        int32_t fShips;     // traders of class 1 in the person's fleet
        int32_t fRunOff;    // turns being run off during the round
        bool fNoMore;       // each offer put is refused with "no more of these this round"
        int32_t fMark;      // the value of the records not asked
        int32_t fText;      // their line, list 10048
    };
    const Case cases[] = {
        {"turns run off", 1, 5, false, kDealMarkPersonAway, 42},
        {"no more of the goods", 1, 0, true, kDealMarkNoMoreWanted, 41},
        {"no cargo space", 0, 0, false, 0, 36},
    };
    int32_t soldOut = 0;
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        SetUpMarket();
        fPower->fCity->fShipCounts[1] = int16_t(c.fShips);
        InstallWorldPromptHooks(&ScreenPromptHooks());
        gAutoPlayTurns = c.fRunOff;
        gSimMgr->DoTradeRound();
        gAutoPlayTurns = 0;
        for (int32_t answered = 0; gTradeMgr->IsWaitingForAnswer() && answered < 200; ++answered) {
            ASSERT_TRUE(c.fNoMore) << "no offer is put";
            const DealRec o = gTradeMgr->WaitingOffer();
            gTradeMgr->ExecuteDeal(kLocalPower, o.fSeller, 0, o.fPrice, o.fCommodity, true, false);
            gTradeMgr->NextDeal(); // as the command the answer posts goes on with the round
        }
        ASSERT_FALSE(gTradeMgr->IsWaitingForAnswer());
        if (c.fRunOff > 0) EXPECT_EQ(fPower->GetFreeMerchantCapacity(), fPower->fMerchantCapacity);
        GiveCountriesFixedNames();
        gViewMgr->ShowScreen(kScreenDealBook, kLocalPower);
        auto* bought = dynamic_cast<TPageView*>(Find("boug"));
        ASSERT_NE(bought, nullptr);
        int32_t notAsked = 0;
        for (TLineData* data : bought->fLines) {
            auto* line = dynamic_cast<TDealLine*>(data);
            if (!line) continue;
            int16_t kind = 0, quantity = 0, partner = 0;
            int32_t value = 0;
            ASSERT_TRUE(fPower->GetCommodityOffer(line->fCommodity, line->fEntry, kind, quantity, partner, value));
            const std::string goods = ListItemText(10011, line->fCommodity);
            if (value == kDealMarkSoldOut) {
                EXPECT_EQ(line->Text(), Formatted(ListItemText(10048, 44), {Name(partner), goods}));
                ++soldOut;
                continue;
            }
            if (c.fNoMore && value != c.fMark) {
                // The offer refused on the desk.
                EXPECT_EQ(line->Text(), Formatted(ListItemText(10048, 22), {Name(partner), goods}));
                continue;
            }
            ++notAsked;
            EXPECT_EQ(value, c.fMark);
            EXPECT_EQ(line->Text(), Formatted(ListItemText(10048, c.fText), {Name(partner), goods}));
            if (c.fMark != 0) EXPECT_EQ(line->Text().find("cargo"), std::string::npos) << line->Text();
        }
        EXPECT_GT(notAsked, 0);
    }
    EXPECT_GT(soldOut, 0);
}

TEST_F(TradeRoundScreensTest, ABookOfOnePagePairOffersNoCornerAndTheMinorNationsGetTheirSection)
{
    ASSERT_TRUE(Start());
    fPower->ClearCommodityOffers();
    for (auto& row : fPower->fMinorTrade) row.fill(0);
    ASSERT_TRUE(gCountries[7] && gCountries[9]);
    fPower->fMinorTrade[0][kCoal] = 300; // nation 7 paid for coal
    fPower->fMinorTrade[2][kCoal] = -40;
    fPower->fDebtTurns = 0;
    GiveCountriesFixedNames();
    gViewMgr->ShowScreen(kScreenDealBook, kLocalPower);
    auto* book = dynamic_cast<TDealBookPicture*>(Find("main"));
    auto* sold = dynamic_cast<TPageView*>(Find("sold"));
    ASSERT_TRUE(book && sold);
    frametest::ExpectFramePinned(Frame(), kDealBookMinorNationsHash, "DealBookMinorNations");
    EXPECT_EQ(book->fLastPage, 0);
    EXPECT_FALSE(Find("rcor")->fShown);
    EXPECT_FALSE(Find("lcor")->fShown);
    // The title line, the two nations' lines under coal's header, the statement.
    ASSERT_EQ(sold->fLines.size(), 4u);
    EXPECT_EQ(static_cast<TTextLine*>(sold->fLines[0])->fText, ListItemText(10049, 7));
    for (size_t i = 1; i < 3; ++i) EXPECT_EQ(sold->fLines[i]->fSectionHeader, 1);
    EXPECT_EQ(static_cast<TTextLine*>(sold->fLines[1])->fText, Name(7) + ": " + Money(300));
    EXPECT_EQ(static_cast<TTextLine*>(sold->fLines[2])->fText, Name(9) + ": " + Money(-40));
    EXPECT_NE(dynamic_cast<TTradeTotalsLine*>(sold->fLines.back()), nullptr);
}

TEST(NewsArgumentsTest, ListsJoinTheirNamesAndMissingPlacesReadEmpty)
{
    EXPECT_EQ(JoinNames({"A"}, " & "), "A");
    EXPECT_EQ(JoinNames({"A", "B"}, " & "), "A & B");
    EXPECT_EQ(JoinNames({"A", "B", "C"}, " & "), "A, B & C");
    EXPECT_EQ(JoinNames({}, " & "), "");
    // No map, no zones: a province or sea zone that does not exist is empty text, as is an unknown kind.
    EXPECT_EQ(NewsArgumentText(kNewsArgProvince, 123456), "");
    EXPECT_EQ(NewsArgumentText(kNewsArgSeaZone, 99), "");
    EXPECT_EQ(NewsArgumentText(kNewsArgSeaZone, -3), "");
    EXPECT_EQ(NewsArgumentText(17, 5), "");
}

// A headline set in capitals sets the names filled into it in capitals too ("FIGHTING AT UDIRSE", not
// "FIGHTING AT Udirse"); a text with small letters of its own is left as it was filled in.
TEST(NewsArgumentsTest, AHeadlineInCapitalsSetsItsNamesInCapitals)
{
    struct Case {
        const char* fTemplate;
        std::string fFilled;
        std::string fShown;
    };
    const Case kCases[] = {
        {"FIGHTING AT [1]", "FIGHTING AT Udirse", "FIGHTING AT UDIRSE"},
        {"WANTED: [1]", "WANTED: cotton", "WANTED: COTTON"},
        {"VICTORY AT [1]", "VICTORY AT K\xf6nigsberg \xe6", "VICTORY AT K\xd6NIGSBERG \xc6"},
        {"The army [2c] has won at [1].", "The army of Wessex has won at Udirse.", "The army of Wessex has won at Udirse."},
        {"[1]", "Udirse", "Udirse"},
        {"Fa\xe7" "ade AT [1]", "Fa\xe7" "ade AT Udirse", "Fa\xe7" "ade AT Udirse"},
    };
    for (const Case& c : kCases) EXPECT_EQ(InTemplateCase(c.fTemplate, c.fFilled), c.fShown) << c.fTemplate;
}

TEST_F(TradeRoundScreensTest, TheNewspaperLaysItsArticlesOutInThreeColumnsWithoutGaps)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(gNewsMgr, nullptr);
    gNewsMgr->MakePages();
    NewsPage& page = gNewsMgr->fPages[kLocalPower];
    int32_t articles = 0;
    for (const NewsSlotRec& slot : page) articles += slot.IsEmpty() ? 0 : 1;
    ASSERT_GT(articles, 3) << "the page has stories";
    // The middle of the first column is emptied: the third article follows the first.
    page[1] = NewsSlotRec{};
    // An argument that names a province that does not exist reads as nothing.
    page[0].fArgumentType = {kNewsArgProvince, kNewsArgSeaZone, 0, 0};
    page[0].fArgument = {999999, 999999, 0, 0};
    gViewMgr->ShowScreen(kScreenNewspaper, kLocalPower);
    auto* view = dynamic_cast<TNewspaperView*>(Find("main"));
    ASSERT_NE(view, nullptr);
    std::vector<std::vector<TView*>> columns(3);
    for (TView* sub : view->fSubViews)
        if (dynamic_cast<TDeluxeText*>(sub))
            for (size_t c = 0; c < 3; ++c)
                if (sub->fLocation.h == kNewsColumnLefts[c]) columns[c].push_back(sub);
    for (auto& column : columns)
        std::sort(column.begin(), column.end(), [](TView* a, TView* b) { return a->fLocation.v < b->fLocation.v; });
    int32_t blocks = 0;
    for (size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        int32_t y = kNewsColumnTop;
        for (TView* block : columns[c]) {
            EXPECT_EQ(block->fLocation.v, y) << "each block starts where the one above ends";
            EXPECT_EQ(block->fSize.h, kNewsBlockSize.h);
            EXPECT_EQ(block->fSize.v, static_cast<TStaticText*>(block)->GetTextHeight() + 8);
            y += block->fSize.v;
            ++blocks;
        }
        int32_t expected = 0;
        for (int32_t r = 0; r < 3; ++r) expected += page[size_t(3 * c + r)].IsEmpty() ? 0 : 2;
        EXPECT_EQ(int32_t(columns[c].size()), expected);
    }
    EXPECT_GT(blocks, 0);
    // The dateline and the season's figure.
    const int32_t turn = gSimMgr->GetTurn();
    EXPECT_EQ(TextOf("date"), ListItemText(10000, turn % 4) + ", " + std::to_string(turn / 4 + 1815));
    EXPECT_EQ(TextOf(kNewsSeasonLine), NewsSpecialLine(turn, kLocalPower));
    EXPECT_FALSE(TextOf(kNewsSeasonLine).empty());
    // Shown again, the page is laid out anew, not twice.
    gViewMgr->ShowScreen(kScreenNewspaper, kLocalPower);
    view = dynamic_cast<TNewspaperView*>(Find("main"));
    int32_t again = 0;
    for (TView* sub : view->fSubViews) again += dynamic_cast<TDeluxeText*>(sub) ? 1 : 0;
    EXPECT_EQ(again, blocks);
    // Goods read as labels in a headline and as they do inside a sentence in an article's body.
    const int32_t goods = (1 << kCoal) | (1 << kIron);
    EXPECT_EQ(NewsArgumentText(kNewsArgCommodities, goods), "Coal and Iron Ore");
    EXPECT_EQ(NewsArgumentText(kNewsArgCommodities, goods, true), "coal and iron ore");
}

TEST_F(TradeRoundScreensTest, TheNewspaperSetsItsStoriesInTheLargestTypeThatEndsAboveThePageBottom)
{
    ASSERT_TRUE(Start());
    gNewsMgr->MakePages();
    NewsPage& page = gNewsMgr->fPages[kLocalPower];
    // Every story headed by the article text's first line, one line long, and a body of the text's first
    // bytes.
    constexpr int32_t kHeadlineBytes = 12;
    struct Case {
        int32_t fBodyBytes; // of the article text, from its start
        int16_t fBodySize;
        bool fEveryStory;
        const char* fWhy;
    };
    const Case cases[] = {
        {60, kNewsTypes[0].fBody, true, "short stories in the full type"},
        {130, kNewsTypes[1].fBody, true, "longer ones a size smaller"},
        {900, kNewsTypes[2].fBody, false, "more than the page holds: each column keeps what fits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fWhy);
        for (NewsSlotRec& slot : page) {
            slot = NewsSlotRec{};
            slot.fStory = {1, 0, kHeadlineBytes, 0, c.fBodyBytes, 0};
            slot.fFiller = 1;
        }
        gViewMgr->ShowScreen(kScreenNewspaper, kLocalPower);
        auto* view = dynamic_cast<TNewspaperView*>(Find("main"));
        ASSERT_NE(view, nullptr);
        // Which type fits depends on the fonts' measures: checked where the system's fonts are installed.
        const bool measured = std::filesystem::exists(frametest::kDejaVuSans);
        if (measured) EXPECT_EQ(view->fBodySize, c.fBodySize);
        std::array<int32_t, 3> blocks{};
        for (TView* sub : view->fSubViews) {
            if (!dynamic_cast<TDeluxeText*>(sub)) continue;
            EXPECT_LE(sub->fLocation.v + sub->fSize.v, kNewsPageBottom) << "a block below the page";
            for (size_t column = 0; column < 3; ++column)
                blocks[column] += sub->fLocation.h == kNewsColumnLefts[column] ? 1 : 0;
        }
        for (const int32_t n : blocks) {
            EXPECT_GE(n, 2) << "each column shows its first story";
            if (!measured) continue;
            if (c.fEveryStory)
                EXPECT_EQ(n, 6);
            else
                EXPECT_LT(n, 6);
        }
    }
}

TEST_F(TradeRoundScreensTest, EachScreenDrawsAPinnedFrame)
{
    ASSERT_TRUE(Start());
    GiveCountriesFixedNames();
    gTechMgr->fWorldHasTech[kTechOil] = 0;
    struct Shot {
        const char* fName;
        uint64_t fHash;
        std::function<void()> fShow;
    };
    const Shot shots[] = {
        {"OfferDeskWaiting", kWaitingDeskHash,
         [] {
             gViewMgr->ShowScreen(kScreenTradeRound, kLocalPower);
             gViewMgr->ForwardToMainView(-1, 0, 0, 0, 22);
         }},
        {"OfferDeskOffer", kOfferDeskHash,
         [this] {
             fPower->fFreeMerchantCapacity = 12;
             gHelpMgr->fOfferTextMode = 1;
             Desk()->PresentOffer(kLocalPower, kSeller, 20, 150, kCoal);
         }},
        // The offer's tabs open the trade book at a commodity's market (tab 2, hardware).
        {"OfferDeskTradeBook", kTradeBookHash, [] { Desk()->HandleEvent(kEvtDealTab + 2, Find("tabs"), nullptr); }},
        {"DealBook", kDealBookHash, [] { gViewMgr->ShowScreen(kScreenDealBook, kLocalPower); }},
        // The deal book's tabs turn it to a commodity's market (tab 9, cotton).
        {"DealBookMarket", kMarketHash, [] { Find("main")->HandleEvent(kEvtDealTab + 9, Find("tabs"), nullptr); }},
        {"Newspaper", kNewspaperHash,
         [] {
             RunTimeSrand(1815);
             // The council's vote that elected nobody heads the page, the fillers follow.
             gNewsMgr->PostEvent(kNewsCouncilVote, 0, 2);
             gNewsMgr->MakePages();
             gViewMgr->ShowScreen(kScreenNewspaper, kLocalPower);
         }},
    };
    for (const Shot& shot : shots) {
        os::ClearShownMessageBoxes();
        shot.fShow();
        const std::vector<uint8_t> first = Frame();
        frametest::ExpectFramePinned(first, shot.fHash, shot.fName);
        EXPECT_TRUE(os::ShownMessageBoxes().empty()) << shot.fName << ": no view is missing";
        EXPECT_EQ(fMessages, 0) << shot.fName;
        TViewMgr::FindMainSubview(MakeFourCC("main"))->ForceRedraw();
        EXPECT_EQ(Frame(), first) << shot.fName << " draws the same frame again";
    }
}

} // namespace
