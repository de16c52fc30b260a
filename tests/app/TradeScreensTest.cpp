// The Board of Trade and the transport ledger in the running program on a game a few turns in whose power 1
// a person plays: the screens come up through the phase machine's requests, the rows show and keep the
// power's orders, an offer stays within the stock and the cargo space, the fourth buy order hides the other
// bid cards, leaving the Board of Trade hands the rows to the power, the ledger's lines carry the power's
// transport, and each screen draws a pinned frame.
#include "RunningGame.h"
#include "app/GameApp.h"
#include "framework/DisplayMgr.h"
#include "framework/McAppUI.h"
#include "framework/ScreenNumbers.h"
#include "framework/TWindow.h"
#include "framework/UAmountBars.h"
#include "framework/UArmyInfo.h"
#include "framework/UArrows.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "framework/UWidgetEvents.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/WindowMessages.h"
#include "screens/map/TradeTransportRows.h"
#include "tests/support/FramePin.h"
#include "tests/support/SdlDisplayRun.h"
#include "world/countries/UGreatPower.h"
#include "world/industry/UCity.h"
#include "world/industry/UCommodity.h"
#include "world/managers/TTechMgr.h"
#include "world/turn/AutoPlay.h"
#include "world/text/TextFormat.h"
#include "world/turn/TSimMgr.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int16_t kLocalPower = 1;
constexpr uint64_t kBoardFrameHash = 0x38d8f84c06679e60ull;
constexpr uint64_t kBoardWithOilFrameHash = 0xcc472161bf762b5cull;
constexpr uint64_t kLedgerFrameHash = 0xdc7f7a2d3fb0f67eull;
constexpr uint64_t kBidLimitFrameHash = 0x08157d3ec89d68d9ull;
constexpr os::TargetId kDialogWatcher = 0x7FFF7A38;

struct ScreenCase {
    int32_t fScreen;
    uint64_t fHash;
    const char* fName;
};
const ScreenCase kScreenCases[] = {{kScreenTrade, kBoardFrameHash, "BoardOfTrade"},
                                   {kScreenTrade2, kBoardWithOilFrameHash, "BoardOfTradeWithOil"},
                                   {kScreenTransport, kLedgerFrameHash, "TransportLedger"}};

class TradeScreensTest : public RunningGameTest {
protected:
    void TearDown() override
    {
        os::SetMessageHandler(kDialogWatcher, {});
        RunningGameTest::TearDown();
    }
    bool Start()
    {
        if (!StartGame("Trade", kLocalPower)) return false;
        fPower = gGreatPowers[kLocalPower];
        fCity = fPower ? fPower->fCity : nullptr;
        // A message box that comes up is answered and noted.
        os::SetMessageHandler(kDialogWatcher, [this](const os::Message& m) -> intptr_t {
            if (m.fMessage != os::WM_TIMER || gModalWindows.empty()) return 0;
            ++fMessages;
            gModalWindows.front()->Dismiss(MakeFourCC("okay"), true);
            return 0;
        });
        os::SetTimer(kDialogWatcher, 1, 20);
        if (!fCity) return false;
        // Oil unknown, a merchant fleet, no orders standing.
        gTechMgr->fWorldHasTech[kTechOil] = 0;
        fPower->fMerchantCapacity = 20;
        fPower->fStandingBid.fill(0);
        return true;
    }
    // The screen the phase machine shows for the optional phase.
    void Request(int32_t phase)
    {
        gSimMgr->RequestScreen(phase);
        Run(100);
    }
    static FourCC Tag(const char* s)
    {
        return (FourCC(uint8_t(s[0])) << 24) | (FourCC(uint8_t(s[1])) << 16) | (FourCC(uint8_t(s[2])) << 8) |
               FourCC(uint8_t(s[3]));
    }
    static TView* Find(const char* id) { return TViewMgr::FindMainSubview(Tag(id)); }
    static TTradeCluster* Row(const char* id) { return dynamic_cast<TTradeCluster*>(Find(id)); }
    static TView* In(TView* view, const char* id) { return view ? view->FindSubView(Tag(id)) : nullptr; }
    static int32_t Sell(TTradeCluster* row) { return row ? row->GetSellAmount() : -99; }
    static void ClickCard(TTradeCluster* row, const char* id)
    {
        if (auto* card = dynamic_cast<TTradeOrderPicture*>(In(row, id)))
            card->DoMouseDown(Point{2, 2}, nullptr, 0, 0);
    }
    std::vector<std::vector<uint8_t>> DrawScreens();
    std::vector<uint8_t> Frame()
    {
        Run(50);
        os::ComposeAndPresent();
        return os::ComposedFrame();
    }

    TGreatPower* fPower = nullptr;
    TCity* fCity = nullptr;
    int32_t fMessages = 0;
};

TEST_F(TradeScreensTest, TheBoardShowsThePowersOrdersAndFreesOilAndFuelWhileOilIsUnknown)
{
    ASSERT_TRUE(Start());
    fCity->Stock(kTimber) = 40;
    fCity->Stock(kSteel) = 2;
    fPower->fStandingBid[kCoal] = -1;
    fPower->fStandingBid[kTimber] = 12;
    fPower->fStandingBid[kSteel] = 9; // more than the stock: the refresh keeps it to 2
    Request(kOptPhTrade);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenTrade);
    EXPECT_EQ(fMessages, 0);
    EXPECT_EQ(Find("rs6 "), nullptr) << "oil's row is freed";
    EXPECT_EQ(Find("ma5 "), nullptr) << "fuel's row is freed";
    TTradeCluster* coal = Row("rs3 ");
    TTradeCluster* timber = Row("rs2 ");
    TTradeCluster* steel = Row("ma4 ");
    ASSERT_TRUE(coal && timber && steel);
    EXPECT_TRUE(coal->IsBidOpen());
    EXPECT_EQ(static_cast<TPicture*>(In(coal, "card"))->fPictureId, 2111);
    EXPECT_FALSE(In(coal, "Sell")->fShown);
    EXPECT_TRUE(timber->IsOfferOpen());
    EXPECT_EQ(Sell(timber), 12);
    EXPECT_TRUE(In(timber, "Sell")->fShown);
    EXPECT_EQ(Sell(steel), 2);
    EXPECT_EQ(timber->fHelpText, ListItemText(10001, kTimber));
    // The set-up's texts replace the placeholders.
    EXPECT_EQ(static_cast<TStaticText*>(Find("topT"))->GetText(), ListItemText(10033, 12));
    // The cargo box reads what the offers leave of the fleet's 20: 12 timber and 2 steel on offer.
    EXPECT_EQ(static_cast<TDropShadowNumberText*>(Find("mCap"))->GetValue(), 20 - 14);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
        bmpfile::Write(frametest::FrameImage(Frame()), std::string(keep) + "/board-cargo-shared.bmp");

    // Leaving the board hands the rows to the power as its orders.
    timber->HandleEvent(kEvtStepDown, nullptr, nullptr);
    EXPECT_EQ(static_cast<TDropShadowNumberText*>(Find("mCap"))->GetValue(), 20 - 13) << "and follows them";
    ClickCard(coal, "card");
    ClickCard(Row("gd0 "), "card");
    gViewMgr->ShowScreen(kScreenCity, kLocalPower);
    Run(50);
    EXPECT_EQ(fPower->GetTradeBid(kTimber), 11);
    EXPECT_EQ(fPower->GetTradeBid(kCoal), 0);
    EXPECT_EQ(fPower->GetTradeBid(kClothing), -1);
    EXPECT_EQ(fPower->GetTradeBid(kSteel), 2);
    EXPECT_EQ(fPower->fStandingBid[kTimber], 11) << "the orders are kept for the next visit";
    EXPECT_EQ(fPower->fStandingBid[kClothing], -1);
}

TEST_F(TradeScreensTest, WithOilKnownTheSecondBoardKeepsEveryRow)
{
    ASSERT_TRUE(Start());
    gTechMgr->fWorldHasTech[kTechOil] = 1;
    fCity->Stock(kOil) = 6;
    fPower->fStandingBid[kOil] = 6;
    Request(kOptPhTrade);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenTrade2);
    TTradeCluster* oil = Row("rs6 ");
    ASSERT_NE(oil, nullptr);
    ASSERT_NE(Row("ma5 "), nullptr);
    EXPECT_TRUE(oil->fShown);
    EXPECT_EQ(Sell(oil), 6);
    EXPECT_EQ(oil->fLocation.v, 98 + 20 * 16);
}

// With oil known, oil's and fuel's rows stand whole inside the second board's table (its last row ends at
// 438), their offers set, and the board shows the same frame before and after it is drawn again whole.
TEST_F(TradeScreensTest, WithOilKnownOilsAndFuelsRowsStandWholeInsideTheTable)
{
    ASSERT_TRUE(Start());
    gTechMgr->fWorldHasTech[kTechOil] = 1;
    fCity->Stock(kOil) = 5;
    fCity->Stock(kFuel) = 4;
    fPower->fStandingBid[kOil] = 3;
    fPower->fStandingBid[kFuel] = 2;
    Request(kOptPhTrade);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenTrade2);
    const struct {
        const char* fId;
        int32_t fRow, fOffer;
    } rows[] = {{"rs6 ", 16, 3}, {"ma5 ", 9, 2}};
    for (const auto& r : rows) {
        TTradeCluster* row = Row(r.fId);
        ASSERT_NE(row, nullptr) << r.fId;
        EXPECT_TRUE(row->IsVisible()) << r.fId;
        EXPECT_EQ(row->fLocation.v, 98 + 20 * r.fRow) << r.fId;
        EXPECT_LE(row->fLocation.v + row->fSize.v, 438) << r.fId;
        EXPECT_EQ(Sell(row), r.fOffer) << r.fId;
        for (const char* part : {"card", "offr", "left", "gree", "rght", "bar "})
            EXPECT_TRUE(In(row, part) && In(row, part)->IsVisible()) << r.fId << " " << part;
    }
    const std::vector<uint8_t> shown = Frame();
    if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
        bmpfile::Write(frametest::FrameImage(shown), std::string(keep) + "/board-with-oil.bmp");
    TViewMgr::FindMainSubview(MakeFourCC("main"))->ForceRedraw();
    EXPECT_EQ(Frame(), shown);
}

// A row set up draws the window at once. Oil's and fuel's rows, freed while oil is unknown, are never drawn
// in their first state, so nothing of them stays under the table: the board shows the same frame before and
// after it is drawn again whole, whichever row (before oil's, between oil's and fuel's, after fuel's) has
// the offer that sets its bar.
TEST_F(TradeScreensTest, WhileOilIsUnknownNoFreedRowLeavesItsBarUnderTheTable)
{
    ASSERT_TRUE(Start());
    const struct {
        int32_t fCommodity;
        const char* fName;
    } cases[] = {{kTimber, "timber"}, {kSteel, "steel"}, {kHardware, "hardware"}};
    const char* const kRowIds[] = {"rs0 ", "rs1 ", "rs2 ", "rs3 ", "rs4 ", "rs5 ", "rs6 ", "ma0 ", "ma1 ",
                                   "ma2 ", "ma3 ", "ma4 ", "ma5 ", "gd0 ", "gd1 ", "gd2 ", "gd3 "};
    for (const auto& c : cases) {
        // Leaving the board keeps its orders: they are set once it is left.
        gViewMgr->ShowScreen(kScreenCity, kLocalPower);
        Run(50);
        fPower->fStandingBid.fill(0);
        fCity->Stock(c.fCommodity) = 3;
        fPower->fStandingBid[c.fCommodity] = 2;
        Request(kOptPhTrade);
        ASSERT_EQ(Sell(Row(kRowIds[c.fCommodity])), 2) << c.fName;
        ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenTrade) << c.fName;
        ASSERT_EQ(Find("rs6 "), nullptr) << c.fName;
        ASSERT_EQ(Find("ma5 "), nullptr) << c.fName;
        const std::vector<uint8_t> shown = Frame();
        if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
            bmpfile::Write(frametest::FrameImage(shown), std::string(keep) + "/board-" + c.fName + ".bmp");
        TViewMgr::FindMainSubview(MakeFourCC("main"))->ForceRedraw();
        const std::vector<uint8_t> whole = Frame();
        ASSERT_EQ(whole.size(), shown.size());
        // Where the two frames differ, if anywhere.
        Rect differs{os::kFrameWidth, os::kFrameHeight, -1, -1};
        for (size_t i = 0; i < whole.size(); ++i)
            if (whole[i] != shown[i]) {
                const int32_t x = int32_t(i % os::kFrameWidth), y = int32_t(i / os::kFrameWidth);
                differs = Rect{std::min(differs.left, x), std::min(differs.top, y), std::max(differs.right, x),
                               std::max(differs.bottom, y)};
            }
        EXPECT_EQ(differs.right, -1) << c.fName << ": something the screen no longer has stays drawn within x "
                                     << differs.left << "-" << differs.right << ", y " << differs.top << "-"
                                     << differs.bottom;
        fCity->Stock(c.fCommodity) = 0;
    }
}

TEST_F(TradeScreensTest, AnOfferNeverExceedsTheStockNorTheCargoSpace)
{
    ASSERT_TRUE(Start());
    fPower->fMerchantCapacity = 7;
    fCity->Stock(kTimber) = 50;
    fCity->Stock(kCoal) = 3;
    Request(kOptPhTrade);
    TTradeCluster* timber = Row("rs2 ");
    TTradeCluster* coal = Row("rs3 ");
    ASSERT_TRUE(timber && coal);
    ClickCard(timber, "offr");
    EXPECT_EQ(Sell(timber), 7) << "the offer starts at what the fleet can carry";
    timber->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_EQ(Sell(timber), 7);
    // A click at the far end of the bar asks one more than the bar's scale.
    auto* bar = dynamic_cast<TAmtBar*>(In(timber, "bar "));
    ASSERT_NE(bar, nullptr);
    bar->DoMouseDown(Point{int32_t(bar->fSize.h - 1), 3}, nullptr, 0, 0);
    EXPECT_LE(Sell(timber), 7);
    timber->SetAmount(30);
    EXPECT_EQ(Sell(timber), 7);
    ClickCard(coal, "offr");
    EXPECT_EQ(Sell(coal), 3) << "the offer starts at the stock";
    coal->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_EQ(Sell(coal), 3);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
        bmpfile::Write(frametest::FrameImage(Frame()), std::string(keep) + "/BoardOfTradeOffers.bmp");
    gViewMgr->ShowScreen(kScreenCity, kLocalPower);
    Run(50);
    EXPECT_EQ(fPower->GetTradeBid(kTimber), 7);
    EXPECT_EQ(fPower->GetTradeBid(kCoal), 3);
}

TEST_F(TradeScreensTest, TheFourthBuyOrderHidesTheOtherCardsAndTheyComeBackAtThree)
{
    ASSERT_TRUE(Start());
    for (int32_t c : {kCotton, kWool, kTimber}) fPower->fStandingBid[size_t(c)] = -1;
    Request(kOptPhTrade);
    EXPECT_EQ(gViewMgr->GetCounter(), 3) << "the set-up counts the buy orders";
    for (const char* id : {"rs3 ", "rs4 ", "ma0 ", "gd0 ", "gd3 "})
        EXPECT_TRUE(In(Row(id), "card")->fShown) << id;
    ClickCard(Row("rs3 "), "card");
    EXPECT_EQ(gViewMgr->GetCounter(), 4);
    for (const char* id : {"rs4 ", "ma0 ", "gd0 ", "gd3 "}) {
        TView* card = In(Row(id), "card");
        ASSERT_NE(card, nullptr) << id;
        EXPECT_FALSE(card->fShown) << id;
    }
    EXPECT_TRUE(Row("rs0 ")->IsBidOpen());
    ClickCard(Row("rs0 "), "card");
    EXPECT_EQ(gViewMgr->GetCounter(), 3);
    for (const char* id : {"rs0 ", "rs4 ", "ma0 ", "gd0 "}) {
        auto* card = dynamic_cast<TPicture*>(In(Row(id), "card"));
        ASSERT_NE(card, nullptr) << id;
        EXPECT_TRUE(card->fShown) << id;
    }
    EXPECT_EQ(static_cast<TPicture*>(In(Row("gd0 "), "card"))->fPictureId, 2126);
}

TEST_F(TradeScreensTest, AnOpenOffersQuantitySaysTheCargoSpaceItTakesAndWhatIsLeftForPurchases)
{
    ASSERT_TRUE(Start());
    fPower->fMerchantCapacity = 7;
    fCity->Stock(kCoal) = 3;
    fCity->Stock(kTimber) = 50;
    Request(kOptPhTrade);
    TTradeCluster* coal = Row("rs3 ");
    TTradeCluster* timber = Row("rs2 ");
    ASSERT_TRUE(coal && timber);
    const auto share = [](int32_t commodity, int32_t amount, int32_t left) {
        std::string out;
        FormatText(out, ListItemText(10033, 36),
                   {ListItemText(10011, commodity), std::to_string(amount), std::to_string(left)});
        return out;
    };
    const auto expectShare = [&](TTradeCluster* row, const std::string& text) {
        for (const char* id : {"bar ", "gree", "Sell"}) EXPECT_EQ(In(row, id)->fHelpText, text) << id;
    };
    // The fleet's figure says what it is, as its picture does.
    EXPECT_EQ(Find("mCap")->fHelpText, ListItemText(10033, 3));
    expectShare(coal, std::string());
    ClickCard(coal, "offr");
    ASSERT_EQ(Sell(coal), 3);
    expectShare(coal, share(kCoal, 3, 4));
    // A second offer takes the rest by default: both quantities say that nothing is left for purchases.
    ClickCard(timber, "offr");
    ASSERT_EQ(Sell(timber), 7);
    expectShare(timber, share(kTimber, 7, 0));
    expectShare(coal, share(kCoal, 3, 0));
    // Withdrawing one gives the other's figures back.
    ClickCard(timber, "offr");
    EXPECT_EQ(Sell(timber), 0);
    expectShare(timber, std::string());
    expectShare(coal, share(kCoal, 3, 4));
}

TEST_F(TradeScreensTest, EachCardAndArrowSaysWhatAClickDoesAndTheScreenSaysWhyTheBuyCardsWent)
{
    ASSERT_TRUE(Start());
    for (int32_t c : {kCotton, kWool, kTimber}) fPower->fStandingBid[size_t(c)] = -1;
    fCity->Stock(kSteel) = 12;
    Request(kOptPhTrade);
    // An offer card names the good's buyers as well: the finished goods' include the minor nations, no
    // computer power buys fabric, paper or fuel, and the rest go to powers short of them.
    const auto buyers = [](int32_t commodity) {
        if (commodity >= kClothing && commodity <= kArms) return ListItemText(10033, 39);
        if (commodity == kFabric || commodity == kPaper || commodity == kFuel) return ListItemText(10033, 38);
        return ListItemText(10033, 37);
    };
    const auto help = [&buyers](int32_t item, int32_t commodity) {
        std::string out;
        FormatText(out, ListItemText(10033, item), {ListItemText(10011, commodity), buyers(commodity)});
        return out;
    };
    struct Case {
        const char* fRow;
        const char* fCard;
        int32_t fItem;
        int32_t fCommodity;
    };
    // The idle cards offer the order, the open ones say it stands and how to take it back.
    const Case before[] = {{"rs3 ", "card", 29, kCoal}, {"rs0 ", "card", 30, kCotton}, {"ma4 ", "offr", 31, kSteel}};
    for (const Case& c : before) EXPECT_EQ(In(Row(c.fRow), c.fCard)->fHelpText, help(c.fItem, c.fCommodity)) << c.fRow;
    ClickCard(Row("ma4 "), "offr");
    EXPECT_EQ(In(Row("ma4 "), "offr")->fHelpText, help(32, kSteel));
    EXPECT_NE(help(31, kFabric).find(ListItemText(10033, 38)), std::string::npos);
    for (const Case& c : {Case{"ma1 ", "offr", 31, kFabric}, Case{"gd0 ", "offr", 31, kClothing}})
        EXPECT_EQ(In(Row(c.fRow), c.fCard)->fHelpText, help(c.fItem, c.fCommodity)) << c.fRow;
    // The open offer's quantity arrows say which way they move it.
    EXPECT_EQ(In(Row("ma4 "), "left")->fHelpText, help(34, kSteel));
    EXPECT_EQ(In(Row("ma4 "), "rght")->fHelpText, help(35, kSteel));
    ClickCard(Row("rs3 "), "card");
    EXPECT_EQ(In(Row("rs3 "), "card")->fHelpText, help(30, kCoal));
    // At four orders the other buy cards are gone, and the screen says why under the rows.
    EXPECT_EQ(gViewMgr->GetCounter(), 4);
    EXPECT_FALSE(In(Row("ma4 "), "card")->fShown);
    os::ClearShownMessageBoxes();
    frametest::ExpectFramePinned(Frame(), kBidLimitFrameHash, "BoardOfTradeAtTheBidLimit");
    EXPECT_TRUE(os::ShownMessageBoxes().empty());
}

// A sale that stood above the stock is shown cut to it, and leaving the Board keeps the cut figure as the
// sale for the turns to come (the rules keep this): the row and its sale card say so while the person can
// still set it again. A newcomer's sale of clothing, its stock 0 that turn, sold nothing for nine turns
// without a word.
TEST_F(TradeScreensTest, ASaleAboveTheStockIsToldCutOnTheBoardAndLeavingTheBoardKeepsTheCut)
{
    ASSERT_TRUE(Start());
    fCity->Stock(kClothing) = 0;
    fCity->Stock(kSteel) = 2;
    fCity->Stock(kTimber) = 40;
    fPower->fStandingBid[kClothing] = 1;
    fPower->fStandingBid[kSteel] = 9;
    fPower->fStandingBid[kTimber] = 3;
    Request(kOptPhTrade);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenTrade);
    const auto cut = [](int32_t commodity, int32_t stood, int32_t shown) {
        std::string out;
        FormatText(out, ListItemText(10033, 40),
                   {ListItemText(10001, commodity), std::to_string(stood), std::to_string(shown)});
        return out;
    };
    const struct {
        const char* fRow;
        int32_t fCommodity;
        std::string fHelp;
        int32_t fKept; // the sale after the Board is left
    } kRows[] = {
        {"gd0 ", kClothing, cut(kClothing, 1, 0), 0},
        {"ma4 ", kSteel, cut(kSteel, 9, 2), 2},
        {"rs2 ", kTimber, ListItemText(10001, kTimber), 3},
    };
    for (const auto& r : kRows) {
        SCOPED_TRACE(r.fRow);
        TTradeCluster* row = Row(r.fRow);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->fHelpText, r.fHelp);
        if (row->IsOfferOpen() && r.fCommodity != kTimber) EXPECT_EQ(In(row, "offr")->fHelpText, r.fHelp);
    }
    EXPECT_NE(cut(kClothing, 1, 0).find(ListItemText(10001, kClothing)), std::string::npos);
    gViewMgr->ShowScreen(kScreenCity, kLocalPower);
    Run(50);
    for (const auto& r : kRows) EXPECT_EQ(fPower->fStandingBid[size_t(r.fCommodity)], r.fKept) << r.fRow;
}

TEST_F(TradeScreensTest, APowerWithoutMerchantShipsLosesItsOffersButKeepsItsBuyOrders)
{
    ASSERT_TRUE(Start());
    fPower->fMerchantCapacity = 0;
    fCity->Stock(kTimber) = 10;
    fPower->fStandingBid[kTimber] = 5;
    fPower->fTradeBid[kTimber] = 5;
    fPower->fStandingBid[kCoal] = -1;
    Request(kOptPhTrade);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenTrade);
    EXPECT_EQ(fMessages, 1) << "the board says that nothing can be traded";
    EXPECT_EQ(fPower->GetTradeBid(kTimber), 0);
    EXPECT_EQ(Sell(Row("rs2 ")), 0);
    EXPECT_FALSE(Row("rs2 ")->IsOfferOpen());
    EXPECT_TRUE(Row("rs3 ")->IsBidOpen());
    EXPECT_EQ(fPower->GetTradeBid(kCoal), -1);
}

TEST_F(TradeScreensTest, TheLedgerFillsItsLinesFromThePowersTransport)
{
    ASSERT_TRUE(Start());
    Request(kOptPhTransport);
    ASSERT_EQ(gViewMgr->fCurrentScreen, kScreenTransport);
    auto* total = dynamic_cast<TTransportPicture*>(Find("tota"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->fMaximum, fPower->fTransportCapacity);
    EXPECT_EQ(total->fAmount, fPower->fTransportUsed);
    EXPECT_NE(In(total, "text"), nullptr);
    EXPECT_EQ(total->fHelpText, ListItemText(10037, 0));
    int32_t shown = 0;
    for (int32_t c = 0; c < kNumCommodities; ++c) {
        if (!HasTransportRow(c)) continue;
        SCOPED_TRACE(c);
        auto* line = dynamic_cast<TTransportPicture*>(TViewMgr::FindMainSubview(kCommodityTags[size_t(c)]));
        ASSERT_NE(line, nullptr);
        const TransportRowFigures figures = ComputeTransportRow(*fPower, c);
        EXPECT_GE(line->fLimit, -1);
        if (figures.fMaximum == 0) {
            EXPECT_FALSE(line->fShown);
            EXPECT_EQ(In(line, "left"), nullptr);
            EXPECT_EQ(In(line, "rght"), nullptr);
            // A hidden line tells nothing of goods the ledger does not show: the pointer passes it by.
            EXPECT_TRUE(line->fHelpText.empty());
            EXPECT_FALSE(line->WantsCursor());
            continue;
        }
        ++shown;
        EXPECT_TRUE(line->fShown);
        EXPECT_EQ(line->fMaximum, figures.fMaximum);
        EXPECT_EQ(line->fCommodity, c);
        EXPECT_NE(dynamic_cast<TRightLeftView*>(In(line, "left")), nullptr);
        EXPECT_NE(dynamic_cast<TRightLeftView*>(In(line, "rght")), nullptr);
        EXPECT_NE(In(line, "text"), nullptr);
        EXPECT_EQ(In(line, "valu") != nullptr, c == kGems || c == kGold);
        EXPECT_EQ(line->fHelpText, figures.fText);
    }
    EXPECT_GT(shown, 0) << "the power's territory delivered something";
}

TEST_F(TradeScreensTest, TheLedgersSteppersCarryOneMoreOrOneLessWithinSupplyAndCapacity)
{
    ASSERT_TRUE(Start());
    fPower->fSupply.fill(0);
    fPower->fTransport.fill(0);
    fPower->fTransportUsed = 0;
    fPower->fTransportCapacity = 2;
    fPower->fSupply[kCoal] = 5;
    gViewMgr->ShowScreen(kScreenTransport, kLocalPower);
    Run(50);
    auto* coal = dynamic_cast<TTransportPicture*>(Find("coal"));
    ASSERT_NE(coal, nullptr);
    ASSERT_TRUE(coal->fShown);
    EXPECT_FALSE(Find("iron")->fShown) << "a line without supply is hidden";
    TView* up = In(coal, "rght");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(coal->fSubViews.front()->fIdentifier == MakeFourCC("rght") ||
                  coal->fSubViews.front()->fIdentifier == MakeFourCC("left"),
              true)
        << "the steppers lie behind the line's texts";
    for (int i = 0; i < 4; ++i) coal->HandleEvent(kEvtStepUp, up, nullptr);
    EXPECT_EQ(fPower->fTransport[kCoal], 2) << "no more than the capacity";
    EXPECT_EQ(fPower->fTransportUsed, 2);
    coal->HandleEvent(kEvtStepDown, In(coal, "left"), nullptr);
    EXPECT_EQ(fPower->fTransport[kCoal], 1);
    // Showing the ledger again keeps one text and one pair of steppers a line.
    gViewMgr->ShowScreen(kScreenTransport, kLocalPower);
    Run(50);
    coal = dynamic_cast<TTransportPicture*>(Find("coal"));
    ASSERT_NE(coal, nullptr);
    int32_t texts = 0;
    for (TView* sub : coal->fSubViews) texts += sub->fIdentifier == MakeFourCC("text");
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(coal->fSubViews.size(), 3u);
}

TEST_F(TradeScreensTest, FreeCapacityIsNeverNegativeAndABuildingWithoutCapacitySetsNoLimit)
{
    ASSERT_TRUE(Start());
    fPower->fSupply[kTimber] = 4;
    fCity->fCapacity[kLumberMill] = 5;
    fCity->Stock(kTimber) = 3;
    EXPECT_EQ(ComputeTransportRow(*fPower, kTimber).fFreeCapacity, 7);
    fCity->Stock(kTimber) = 10;
    EXPECT_EQ(ComputeTransportRow(*fPower, kTimber).fFreeCapacity, 0) << "a full industry takes no more";
    fCity->Stock(kTimber) = 40;
    EXPECT_EQ(ComputeTransportRow(*fPower, kTimber).fFreeCapacity, 0) << "never below 0";
    fCity->fCapacity[kLumberMill] = 0;
    EXPECT_EQ(ComputeTransportRow(*fPower, kTimber).fFreeCapacity, -1);
    fCity->fCapacity[kSteelMill] = 4;
    fCity->Stock(kCoal) = 1;
    EXPECT_EQ(ComputeTransportRow(*fPower, kCoal).fFreeCapacity, 3) << "the steel mill takes its capacity";
    // The pairs: cotton with wool, fish with livestock.
    fPower->fSupply[kCotton] = 2;
    fPower->fSupply[kWool] = 3;
    fPower->fTransport[kWool] = 1;
    const TransportRowFigures cotton = ComputeTransportRow(*fPower, kCotton);
    EXPECT_EQ(cotton.fMaximum, 5);
    EXPECT_EQ(cotton.fCurrent, 1);
    EXPECT_NE(cotton.fText.find(ListItemText(10037, 2)), std::string::npos);
    EXPECT_EQ(ComputeTransportRow(*fPower, kGold).fFreeCapacity, -1);
    EXPECT_NE(ComputeTransportRow(*fPower, kGems).fText.find("$500"), std::string::npos);
    for (int32_t c : {kWool, kCannedFood, kPaper, kArms, kLivestock}) EXPECT_FALSE(HasTransportRow(c)) << c;
}

// The three screens as the running program draws them, one frame each; none when the game does not start.
std::vector<std::vector<uint8_t>> TradeScreensTest::DrawScreens()
{
    std::vector<std::vector<uint8_t>> frames;
    if (!Start()) return frames;
    for (const ScreenCase& c : kScreenCases) {
        gTechMgr->fWorldHasTech[kTechOil] = c.fScreen == kScreenTrade2 ? 1 : 0;
        gViewMgr->ShowScreen(c.fScreen, kLocalPower);
        // The pointer rests at the frame's corner in both back ends: a real window's pointer rests where the
        // display put it, and the screens tell of what lies under it.
        Run(50);
        os::headless::InjectInputNow({os::NowMs(), os::headless::InputKind::kMouseMove, 0, 479});
        frames.push_back(Frame());
        if (os::CurrentBackend() == os::BackendKind::kSdl) {
            std::vector<uint32_t> pixels;
            int width = 0, height = 0;
            if (!os::ReadWindowPixels(pixels, width, height) || width <= 0) return {};
            if (const char* keep = std::getenv("TV_KEEP_FRAMES"))
                bmpfile::Write(frametest::FrameImage(frames.back()),
                             std::string(keep) + "/" + c.fName + "-sdl.bmp");
        }
    }
    return frames;
}

TEST_F(TradeScreensTest, EachScreenDrawsAPinnedFrame)
{
    ASSERT_TRUE(Start());
    for (const ScreenCase& c : kScreenCases) {
        gTechMgr->fWorldHasTech[kTechOil] = c.fScreen == kScreenTrade2 ? 1 : 0;
        os::ClearShownMessageBoxes();
        gViewMgr->ShowScreen(c.fScreen, kLocalPower);
        const std::vector<uint8_t> first = Frame();
        frametest::ExpectFramePinned(first, c.fHash, c.fName);
        // Every view the set-ups and the picture look for is there (oil's and fuel's rows are not looked for
        // once freed): no failure box.
        EXPECT_TRUE(os::ShownMessageBoxes().empty()) << c.fName;
        // Drawn again, with the shared world holding this screen or not, the frame is the same.
        TViewMgr::FindMainSubview(MakeFourCC("main"))->ForceRedraw();
        EXPECT_EQ(Frame(), first) << c.fName;
        gDisplayMgr->fCopiedScreen = 0;
        TViewMgr::FindMainSubview(MakeFourCC("main"))->ForceRedraw();
        EXPECT_EQ(Frame(), first) << c.fName;
    }
    fApp->ExitInstance(0);
    fApp.reset();

    // The same frames in a real window.
    const std::vector<std::vector<uint8_t>> frames = DrawScreens();
    ASSERT_EQ(frames.size(), 3u);
    fApp->ExitInstance(0);
    fApp.reset();
    TV_EXPECT_SAME_UNDER_SDL([this, &frames] {
        os::StopBackend();
        os::ResetApp();
        if (os::StartBackend(os::BackendKind::kSdl) != os::BackendKind::kSdl) return std::string("skip");
        const std::vector<std::vector<uint8_t>> sdl = DrawScreens();
        if (sdl.empty()) return std::string("no frame under SDL");
        return sdl == frames ? std::string("same") : std::string("a frame differs under SDL");
    });
}

} // namespace
