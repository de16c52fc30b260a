// The game panels against a game of the test's own (stub links): the amount bars' clicks and their
// clusters' rules, the trade row's cards, the labour orders' steps, the placards and arrows, the combat
// report's pages, the army toolbar's counts, the civilian description's counts and clicks, the civilian
// report's text, the transport rows and the warning panel; the ship order's bar and cluster, the civilian
// toolbar's unit buttons and the strategic battle summary; and the divisions by zero the panels guard.
#include "WidgetFixture.h"

#include <map>
#include <set>

#include "oslayer/GfxTextObserver.h"

#include "framework/UAmountBars.h"
#include "framework/UArmyInfo.h"
#include "framework/UArtWorlds.h"
#include "framework/UCityBars.h"
#include "framework/UCivToolbar.h"
#include "framework/UCombatReport.h"
#include "framework/UIconBar.h"
#include "framework/UPanelHooks.h"
#include "framework/UPlacards.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "platform/TObject.h"

namespace {

using wtest::IdText;
using wtest::Place;
using wtest::Plain;
using wtest::TestPicture;

// A panel that notes the events its children send and the order changes it hears of.
class TPanelNotes : public TView, public TOrderChangeNotice {
public:
    // The numbers are kept in order of arrival, without their sources. Tests that count the events
    // of one step clear the list just before it.
    std::vector<int32_t> fEvents;
    // The count runs on through a whole test, so a test compares running totals rather than the
    // changes of a single step.
    int32_t fChanges = 0;
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        // Noting comes before the base class handles the event, so an event that climbs up from a
        // child is counted here whatever happens to it afterwards.
        fEvents.push_back(number);
        return TView::DoEvent(number, source, event);
    }
    void NoteOrderChanged() override { ++fChanges; }
};

// An amount-bar cluster that notes the amounts it is given.
class TAmountNotes : public TAmtBarCluster {
public:
    std::vector<int32_t> fAmounts;
    // The base class is not called, so no order or label changes: the test sees the bare amount
    // that the bar worked out from the click.
    void SetAmount(int32_t amount) override { fAmounts.push_back(amount); }
};

// The orders of the test's industry: quantity and maximum by slot, and every quantity asked for.
struct StubIndustry {
    // The key is the order's slot. A slot that is not in the map is answered with default facts,
    // as for an order that does not exist.
    std::map<int32_t, OrderFacts> fOrders;
    // Refused quantities are in here too, because the request is noted before it is checked
    // against the maximum.
    std::vector<int32_t> fAsked;
};

// The panels reach the game through three hook tables, which SetUp fills with a small game: power
// 2 is at the controls, names are made from numbers, and the orders live in fIndustry. A test
// replaces single hooks through Hooks() before it builds or fills the panel that asks for them,
// places the panel's parts under fPanel with the four-letter ids the panel looks for, and then
// works it by clicks or by events handed over directly.
class PanelsTest : public wtest::WidgetTest {
protected:
    std::vector<TestPicture> Pictures() const override
    {
        std::vector<TestPicture> pictures;
        // The fill colour is the picture's number modulo 200, enough to tell these small pictures
        // from the backdrop's 30.
        for (int16_t id : {2111, 2112, 2113, 2114, 2125, 2126, 2127, 2128, 1205, 9429, 1080, 1084})
            pictures.push_back(Plain(id, 17, 20, uint8_t(id % 200)));
        // The headquarters button and the army placards both take their pictures from this run.
        // The colour is the number modulo 100, so picture 1225 is seen as index 25. A greyed
        // placard of model 14 needs 1220 + 14 + 30 = 1264, which is still inside the run.
        for (int16_t id = 1220; id < 1280; ++id) pictures.push_back(Plain(id, 42, 53, uint8_t(id % 100)));
        pictures.push_back(Plain(kArrowStripPicture, 44, 16, 70));
        pictures.push_back(Plain(kReportStripPicture, 217, 24, 71));
        pictures.push_back(Plain(kTerrainIconStripPicture, 501, 20, 72));
        pictures.push_back(Plain(kSmallIconStripPicture, 460, 24, 73));
        pictures.push_back(Plain(kResourceIconStripPicture, 1900, 26, 74));
        // Index 30 is what the pixel checks read as "nothing drawn here", so what a test draws
        // over it must have another colour.
        pictures.push_back(Plain(4000, 640, 480, 30)); // a backdrop
        // A civilian unit button (released, pressed) and two cells of the unit-image strip: the first
        // civilian's image whole, the second's with its left half transparent.
        pictures.push_back(Plain(1300, 64, 68, 41));
        pictures.push_back(Plain(1301, 64, 68, 42));
        pictures.push_back(Plain(400, 64, 64, 90));
        // The halves meet at x 32, so the button test reads column 10 for the transparent half and
        // column 40 for the solid one.
        pictures.push_back(TestPicture{401, 64, 64, [](int32_t x, int32_t) { return uint8_t(x < 32 ? 16 : 91); }});
        return pictures;
    }
    std::vector<std::pair<int32_t, std::string>> Strings() const override
    {
        // The bracketed numbers are filled in by the fFormatText hook of SetUp. Some goods stand
        // here twice, capitalised and in lower case, so an expected "coal" also shows which of the
        // two lists the text was taken from.
        return {{1001301, "Skirmish"},
                {1001305, "Decisive Battle"},
                {1001501, "light"},
                {1001506, "total"},
                {1000801, "Miner"},
                {1002913, "Click a highlighted tile for its job."},
                {1002924, "No tile is left for its job."},
                {1000802, "Prospector"},
                {1002001, "[1] in [2]."},
                {1002002, "Building a railway."},
                {1002007, "Opening a mine for [1] and [2]."},
                {1002009, "The unit has moved."},
                {1002010, "Done in [1] months."},
                {1002011, "Opening a mine for [1]."},
                {1000102, "Wool"},
                {1000104, "Coal"},
                {1000105, "Iron"},
                {1001104, "coal"},
                {1001105, "iron"},
                {1001107, "oil"},
                {1001122, "gems"},
                {1001123, "gold"},
                {1002915, "Depot [1]"},
                {1002916, "Port [1]"},
                {1002917, "Fort [1]"},
                {1002918, "Swamps [1]"},
                {1002919, "Sheep hills [1]"},
                {1002920, "Hills [1]"},
                {1002921, "Mountains [1]"},
                {1002922, "Dig [1]"},
                {1002923, "Pump [1]"},
                {1000207, "Forestry"},
                {1000213, "Logging"},
                {1000224, "Dynamite"},
                {1002202, "Light Infantry"},
                {1002204, "Elite Infantry"},
                {1004581, "Battle of [1]"},
                {1004582, "Victor: [1]"},
                {1004583, "Vanquished: [1]"},
                {1005211, "Yours: [1]"},
                {1005215, "Theirs: [1]"},
                {1000701, "Militia"},
                {1000702, "Regulars"},
                {1000705, "Hussars"},
                {1000730, "Siege Guns"},
                {1003714, "All carried."},
                {1003715, "Rails full."},
                {1003716, "None carried."},
                {1004042, "At capacity."},
                {1004043, "No labour."},
                {1004044, "No [1]."},
                {1004045, "No money."},
                {1004046, "No materials."}};
    }
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A new view manager for each test starts the count of open bids afresh. The trade rows
        // share that count, so one left over from another test would change which bid cards are
        // shown.
        gViewMgr = new TViewMgr();
        fPanel = new TPanelNotes();
        // The panel lies at the root's origin with the size of the frame, so rectangles given to
        // its direct children are frame coordinates as well.
        fPanel->Init(0, fRoot, Point{0, 0}, Point{640, 480});
        PanelGameHooks hooks;
        // Tests make something the player's own by giving it owner 2, and another's by any other
        // number.
        hooks.fCurrentPower = [] { return 2; };
        hooks.fCountryName = [](int32_t country) { return "Land" + std::to_string(country); };
        hooks.fProvinceName = [](int32_t province) { return "Province" + std::to_string(province); };
        InstallPanelGameHooks(hooks);
        ToolbarGameHooks toolbar;
        // Each argument replaces the first place where its mark stands: "[1] in [2]." with Miner
        // and Province12 becomes "Miner in Province12.". An argument whose mark is missing from
        // the text is dropped.
        toolbar.fFormatText = [](const std::string& templ, const std::vector<std::string>& args) {
            std::string out = templ;
            for (size_t i = 0; i < args.size(); ++i) {
                const std::string mark = "[" + std::to_string(i + 1) + "]";
                if (size_t at = out.find(mark); at != std::string::npos)
                    out.replace(at, mark.size(), args[i]);
            }
            return out;
        };
        toolbar.fRequestScreen = [this](int32_t phase) { fRequested.push_back(phase); };
        InstallToolbarGameHooks(toolbar);
        OrderViewHooks orders;
        // The lookup uses find, so asking about an unknown slot does not add it to the map. The
        // power is not looked at: there is one industry for whoever asks.
        orders.fFacts = [this](int32_t power, int32_t order) {
            auto found = fIndustry.fOrders.find(order);
            return found == fIndustry.fOrders.end() ? OrderFacts{} : found->second;
        };
        orders.fSetQuantity = [this](int32_t power, int32_t order, int32_t quantity) {
            fIndustry.fAsked.push_back(quantity);
            // Unlike the lookup above, this adds a default entry when the slot is new, so a test
            // sets up the order before anything asks for a quantity.
            OrderFacts& o = fIndustry.fOrders[order];
            // A refusal leaves the stored quantity as it was and answers false. With a maximum of
            // 8 reached, a request for 9 is noted in fAsked and the order stays at 8.
            if (quantity < 0 || quantity > o.fMaxQuantity) return false;
            o.fQuantity = int16_t(quantity);
            return true;
        };
        InstallOrderViewHooks(orders);
    }
    void TearDown() override
    {
        // The hooks hold this fixture and, where a test has set its own, references to locals of
        // the test body that no longer exist. They are replaced by empty tables before anything
        // else is taken down.
        InstallPanelGameHooks({});
        InstallToolbarGameHooks({});
        InstallOrderViewHooks({});
        FreeSharedArtWorlds();
        delete gViewMgr;
        WidgetTest::TearDown();
    }
    // This is the installed table itself, so a hook assigned through it takes effect at the next
    // question and lasts until TearDown.
    static PanelGameHooks& Hooks() { return GetPanelGameHooks(); }
    static std::string Text(TView* in, const char (&id)[5])
    {
        auto* text = dynamic_cast<TStaticText*>(in->FindSubView(MakeFourCC(id)));
        // A missing or differently typed view gives a readable word instead of a null pointer, so
        // the check fails with a message and the test goes on.
        return text ? text->GetText() : "(none)";
    }
    template <class View> static View* Find(TView* in, const char (&id)[5])
    {
        // The answer is null both when no child has the id and when the child is of another type.
        return dynamic_cast<View*>(in->FindSubView(MakeFourCC(id)));
    }
    void ClickView(TView* view, int32_t x, int32_t y)
    {
        // The point is given in the view's own coordinates, and the global frame turns it into the
        // frame coordinates that Click needs, however deep the view is nested.
        const Rect at = view->GetGlobalFrame();
        Click(at.left + x, at.top + y);
    }

    // A trade row of the commodity with its bar, number, arrows and cards, set up as the template does.
    TTradeCluster* MakeTradeRow(int32_t commodity, int32_t top)
    {
        auto* row = Place<TTradeCluster>(fPanel, "rs0 ", Rect{0, top, 240, top + 20});
        // The id given to Place only fills the argument. The row's real id is made from its
        // commodity, and it has to be there before DoPostCreate runs.
        row->fIdentifier = TradeRowId(commodity);
        Place<TTraderAmtBar>(row, " bar", Rect{20, 2, 110, 10});
        Place<TStaticText>(row, "Sell", Rect{0, 0, 20, 20});
        Place<TPicture>(row, "left", Rect{110, 0, 120, 20}, 2111);
        Place<TPicture>(row, "rght", Rect{120, 0, 130, 20}, 2111);
        Place<TPicture>(row, "gree", Rect{130, 0, 140, 20}, 2111);
        // The card's picture depends on the commodity: 13 has a pair of its own, 2126 and 2128,
        // and the others use 2112 for the bid and 2114 for the offer.
        Place<TTradeOrderPicture>(row, "card", Rect{180, 0, 197, 20}, commodity == 13 ? 2126 : 2112);
        Place<TTradeOrderPicture>(row, "offr", Rect{163, 0, 180, 20}, commodity == 13 ? 2128 : 2114);
        // This comes after the parts are placed, since it already acts on them: for a power
        // without cargo space the arrows and the bar are hidden once it has run.
        row->DoPostCreate(0);
        return row;
    }

    TPanelNotes* fPanel = nullptr;
    StubIndustry fIndustry;
    // The screens asked for through the toolbar's hook are noted here in order, and none is
    // opened.
    std::vector<int32_t> fRequested;
};

// ---- Amount bars ----

TEST_F(PanelsTest, AClickInABarSetsTheQuantityAtThatPoint)
{
    struct Case {
        int32_t fX;
        int32_t fLabel;
        int32_t fExpected;
    };
    // With a bar 100 wide and a full scale of 10, one unit takes 10 pixels, and the amounts agree
    // with x * 10 / 100 + 1: 5 gives 1, 50 gives 6 and 99 gives 10. Only near the left end does
    // the number already shown matter, so that a click there can take a set amount back to 0.
    const Case kCases[] = {
        {3, 2, 0}, // near the left end: 0 when something is set
        {3, 0, 1}, // ... and 1 when nothing is
        {5, 0, 1}, {50, 0, 6}, {99, 0, 10},
    };
    for (const Case& c : kCases) {
        auto* cluster = Place<TAmountNotes>(fPanel, "clus", Rect{100, 100, 300, 130});
        auto* bar = Place<TAmtBar>(cluster, " bar", Rect{0, 0, 100, 10});
        bar->fFullScale = 10;
        // The bar learns whether something is set from the text of 'move', so the case writes its
        // label there before the click.
        Place<TStaticText>(cluster, "move", Rect{0, 12, 40, 28})->SetText(std::to_string(c.fLabel), false);
        ClickView(bar, c.fX, 3);
        // One click must give exactly one amount. The assertion also keeps the next line from
        // reading an empty list.
        ASSERT_EQ(cluster->fAmounts.size(), 1u) << "x " << c.fX;
        EXPECT_EQ(cluster->fAmounts[0], c.fExpected) << "x " << c.fX << ", label " << c.fLabel;
        // The next case puts its cluster at the same place, so this one has to go or it would
        // still be there to take the click.
        cluster->Free();
    }
}

TEST_F(PanelsTest, ABarWithoutWidthOrScaleSetsNothingItCannotDivide)
{
    auto* cluster = Place<TAmountNotes>(fPanel, "clus", Rect{100, 100, 300, 130});
    auto* bar = Place<TAmtBar>(cluster, " bar", Rect{0, 0, 0, 10});
    bar->fFullScale = 10;
    // A bar without width has no point that a click could land on, so the press is handed to it
    // directly.
    bar->DoMouseDown(Point{0, 3}, nullptr, 0, 0);
    EXPECT_TRUE(cluster->fAmounts.empty()) << "a bar of width 0 stands for no quantity";
    // A trade bar of a power without merchant capacity keeps the amount the click gave.
    Hooks().fMerchantCapacity = [](int32_t) { return 0; };
    auto* row = MakeTradeRow(3, 200);
    auto* trader = Find<TTraderAmtBar>(row, " bar");
    ASSERT_NE(trader, nullptr);
    // The merchant capacity would be the divisor for the bar's fill and limit. At 0 the amount
    // passes through unchanged, and both lengths stay 0.
    EXPECT_EQ(trader->ClampAmount(4, 2), 4);
    EXPECT_EQ(trader->fFill, 0);
    EXPECT_EQ(trader->fLimit, 0);
}

TEST_F(PanelsTest, AnOfferStartsAtWhatCanBeShippedAndTheArrowsKeepItBetweenOneAndThat)
{
    // The stock of 5 is larger than the cargo space of 3, so the space is the bound that decides:
    // the offer opens at 3 and cannot be raised.
    Hooks().fStock = [](int32_t, int32_t) { return 5; };
    Hooks().fMerchantCapacity = [](int32_t) { return 3; };
    Place<TStaticText>(fPanel, "mCap", Rect{500, 0, 540, 20})->SetText("3", false);
    TTradeCluster* row = MakeTradeRow(3, 100);
    TView* offer = row->FindSubView(MakeFourCC("offr"));
    ClickView(offer, 2, 2);
    EXPECT_TRUE(row->IsOfferOpen());
    EXPECT_EQ(row->GetSellAmount(), 3) << "the least of the stock and the fleet's cargo space";
    EXPECT_EQ(fSounds.back(), 17001);
    row->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_EQ(row->GetSellAmount(), 3);
    // The third step finds the offer at 1 and leaves it there. The arrows never withdraw an offer;
    // that takes a second click on its card.
    for (int32_t expected : {2, 1, 1}) {
        row->HandleEvent(kEvtStepDown, nullptr, nullptr);
        EXPECT_EQ(row->GetSellAmount(), expected);
    }
    ClickView(offer, 2, 2);
    EXPECT_FALSE(row->IsOfferOpen());
    EXPECT_EQ(row->GetSellAmount(), 0);
    EXPECT_FALSE(row->FindSubView(MakeFourCC("Sell"))->fShown);
}

// Each offer may ask for the whole cargo space, but the offers share it: the window's cargo box reads what is
// left of it as they rise and fall (none below nothing).
TEST_F(PanelsTest, TheCargoBoxReadsWhatTheOffersLeaveOfTheSharedSpace)
{
    // One good's stock of 8 fits into the space of 10, but two such offers do not. That makes the
    // box run out while each offer alone is still allowed.
    Hooks().fStock = [](int32_t, int32_t) { return 8; };
    Hooks().fMerchantCapacity = [](int32_t) { return 10; };
    auto* box = Place<TStaticText>(fPanel, "mCap", Rect{500, 0, 540, 20});
    box->SetText("10", false);
    TTradeCluster* coal = MakeTradeRow(3, 100);
    TTradeCluster* iron = MakeTradeRow(4, 130);
    // The box is read again at each call, so the checks below follow it from step to step.
    auto left = [&] { return box->GetText(); };
    ClickView(coal->FindSubView(MakeFourCC("offr")), 2, 2);
    EXPECT_EQ(coal->GetSellAmount(), 8);
    EXPECT_EQ(left(), "2");
    // Two offers of 8 ask for 16 of the 10, and the box shows 0 where the plain difference would
    // be -6.
    ClickView(iron->FindSubView(MakeFourCC("offr")), 2, 2);
    EXPECT_EQ(iron->GetSellAmount(), 8) << "an offer may still ask for the whole space it finds";
    EXPECT_EQ(left(), "0");
    // Coal falls to 5, but 5 + 8 is still 13, so the box stays at 0. Only when iron comes down to
    // 4 does 10 - 5 - 4 leave 1.
    for (int32_t i = 0; i < 3; ++i) coal->HandleEvent(kEvtStepDown, nullptr, nullptr);
    EXPECT_EQ(left(), "0");
    for (int32_t i = 0; i < 4; ++i) iron->HandleEvent(kEvtStepDown, nullptr, nullptr);
    EXPECT_EQ(coal->GetSellAmount(), 5);
    EXPECT_EQ(iron->GetSellAmount(), 4);
    EXPECT_EQ(left(), "1");
    iron->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_EQ(left(), "0");
    // The second click on the card withdraws all of coal's 5, so only iron's 5 are taken from the
    // 10.
    ClickView(coal->FindSubView(MakeFourCC("offr")), 2, 2);
    EXPECT_FALSE(coal->IsOfferOpen());
    EXPECT_EQ(left(), "5") << "a withdrawn offer gives its space back";
}

TEST_F(PanelsTest, AtFourOpenBidsTheOtherRowsBidCardsGoAndComeBackWhenOneCloses)
{
    Hooks().fStock = [](int32_t, int32_t) { return 5; };
    Hooks().fMerchantCapacity = [](int32_t) { return 4; };
    Place<TStaticText>(fPanel, "mCap", Rect{500, 0, 540, 20})->SetText("3", false);
    std::vector<TTradeCluster*> rows;
    // The rows are 20 high and stand 25 apart, so they do not overlap and a click reaches the row
    // it is meant for.
    for (int32_t c = 0; c < 6; ++c) rows.push_back(MakeTradeRow(c, 30 + 25 * c));
    for (int32_t c = 0; c < 4; ++c) ClickView(rows[size_t(c)]->FindSubView(MakeFourCC("card")), 2, 2);
    // The number of open bids is kept in the view manager, where the rows share it. This is how
    // rows 4 and 5 know to hide their cards although nothing was done to them.
    EXPECT_EQ(gViewMgr->GetCounter(), 4);
    for (int32_t c = 4; c < 6; ++c) EXPECT_FALSE(rows[size_t(c)]->FindSubView(MakeFourCC("card"))->fShown);
    EXPECT_FALSE(rows[5]->MayTurnOn(nullptr)) << "no member turns on while four bids are open";
    // Closing row 1's bid takes the count from 4 to 3. Rows 4 and 5 get their cards back, and row
    // 1 goes back to the idle picture 2112.
    ClickView(rows[1]->FindSubView(MakeFourCC("card")), 2, 2);
    EXPECT_EQ(gViewMgr->GetCounter(), 3);
    for (int32_t c : {1, 4, 5}) {
        auto* card = Find<TPicture>(rows[size_t(c)], "card");
        EXPECT_TRUE(card->fShown) << c;
        EXPECT_EQ(card->fPictureId, 2112) << c;
    }
    // Opening an offer on a row whose bid is open closes the bid.
    ClickView(rows[0]->FindSubView(MakeFourCC("offr")), 2, 2);
    // A row has either a bid or an offer. The bid that closes here also leaves the shared count,
    // which goes from 3 to 2.
    EXPECT_FALSE(rows[0]->IsBidOpen());
    EXPECT_EQ(gViewMgr->GetCounter(), 2);
}

TEST_F(PanelsTest, ARowOfAPowerWithoutMerchantCapacityHidesItsArrowsBarAndOfferCard)
{
    Hooks().fStock = [](int32_t, int32_t) { return 5; };
    Hooks().fMerchantCapacity = [](int32_t) { return 0; };
    TTradeCluster* row = MakeTradeRow(13, 100);
    for (const char* id : {"left", "rght", " bar", "gree"}) {
        // The id is copied into an array of five characters, four letters and the end mark,
        // because MakeFourCC is given an array here and a plain pointer has lost its length.
        const char name[5] = {id[0], id[1], id[2], id[3], 0};
        EXPECT_FALSE(row->FindSubView(MakeFourCC(name))->fShown) << id;
    }
    // Even a direct request to show the idle offer card leaves it hidden while there is no cargo
    // space.
    row->ShowOfferIdle();
    EXPECT_FALSE(row->FindSubView(MakeFourCC("offr"))->fShown);
}

TEST_F(PanelsTest, LabourOrdersRoundToTheirStepAndIndustryOrdersColourAtCapacity)
{
    Hooks().fLabourValue = [](int32_t) { return 40; };
    // The last two values are the quantity set and the most the order takes, here 0 and 20. Slot 7
    // is the one that the cluster named 'food' works on.
    fIndustry.fOrders[7] = OrderFacts{true, 0, -1, -1, 0, 0, 0, 0, 0, 0, 20};
    auto* food = Place<TRailCluster>(fPanel, "food", Rect{10, 10, 210, 40});
    Place<TRailAmtBar>(food, " bar", Rect{0, 0, 100, 8});
    Place<TStaticText>(food, "move", Rect{0, 10, 30, 26});
    food->DoPostCreate(0);
    EXPECT_EQ(food->fStep, 2);
    EXPECT_EQ(food->fFullScale, 20) << "half the labour value";
    // The list is emptied so that it holds just what the next two calls ask for.
    fIndustry.fAsked.clear();
    food->SetAmount(5);
    food->SetAmount(4);
    // With a step of 2, the 5 goes up to 6, while 4 is already a multiple and stays. A quantity
    // off the step never reaches the order.
    EXPECT_EQ(fIndustry.fAsked, (std::vector<int32_t>{6, 4}));
    EXPECT_EQ(Text(food, "move"), "4");
    food->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_EQ(fIndustry.fOrders[7].fQuantity, 6) << "the arrows move one step";

    // Capacity 8, quantity 5 and maximum 8: over a bar 80 wide this gives a fill of 5 * 80 / 8 =
    // 50 and a limit of 8 * 80 / 8 = 80.
    fIndustry.fOrders[8] = OrderFacts{true, 8, 0, -1, 0, 0, 0, 0, 0, 5, 8};
    auto* fabric = Place<TIndustryCluster>(fPanel, "fabr", Rect{10, 60, 210, 90});
    auto* bar = Place<TIndustryAmtBar>(fabric, " bar", Rect{0, 0, 80, 8});
    Place<TStaticText>(fabric, "move", Rect{0, 10, 30, 26});
    fabric->DoPostCreate(0);
    EXPECT_EQ(bar->fColorCode, 58);
    EXPECT_EQ(bar->fFill, 50);
    EXPECT_EQ(bar->fLimit, 80);
    // Three steps bring the order from 5 to 8, its building's capacity. The bar's colour then
    // changes from 58 to 52.
    fabric->HandleEvent(kEvtStepUp, nullptr, nullptr);
    fabric->HandleEvent(kEvtStepUp, nullptr, nullptr);
    fabric->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_EQ(fIndustry.fOrders[8].fQuantity, 8);
    EXPECT_EQ(bar->fColorCode, 52) << "at its building's capacity";
    // This asks for 9, which the stub industry turns down, so quantity and bar stay as they were.
    fabric->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_EQ(fIndustry.fOrders[8].fQuantity, 8) << "the order refuses more than its maximum";
    // Six changes were accepted before this point: 6, 4 and 6 for the food order and three steps
    // for the fabric. The bound is kept lower than that.
    EXPECT_GE(fPanel->fChanges, 4);

    // An order whose building has no capacity shows an empty bar.
    fIndustry.fOrders[9] = OrderFacts{true, 0, 0, -1, 0, 0, 0, 0, 0, 3, 4};
    auto* lumber = Place<TIndustryCluster>(fPanel, "lumb", Rect{10, 100, 210, 130});
    auto* empty = Place<TIndustryAmtBar>(lumber, " bar", Rect{0, 0, 80, 8});
    Place<TStaticText>(lumber, "move", Rect{0, 10, 30, 26});
    // The bar is set up by its own DoPostCreate here, without the cluster's. With a capacity of 0
    // there is nothing to divide 3 * 80 by, so fill and limit are both 0.
    empty->DoPostCreate(0);
    EXPECT_EQ(empty->fFill, 0);
    EXPECT_EQ(empty->fLimit, 0);
}

// The ship order's cluster shows nothing ordered whatever it is asked, and its bar spans the population
// figure of the power at the controls.
TEST_F(PanelsTest, TheShipOrderShowsNothingOrderedWhateverItIsAsked)
{
    // Another power would get -1, so the full scale of 12 below proves that the bar asked for the
    // power at the controls.
    Hooks().fShipyardScale = [](int32_t power) { return power == 2 ? 12 : -1; };
    Place<TPicture>(fPanel, "back", Rect{0, 0, 640, 480}, 4000);
    // The text starts at 7, so the 0 read later is a change made by the order and not the state it
    // began with.
    Place<TStaticText>(fPanel, "turn", Rect{400, 10, 440, 30})->SetText("7", false);
    auto* ships = Place<TShipyardCluster>(fPanel, "ship", Rect{100, 200, 300, 240});
    auto* bar = Place<TShipAmtBar>(ships, " bar", Rect{20, 4, 120, 14});
    auto* move = Place<TStaticText>(ships, "move", Rect{60, 20, 90, 36});
    auto* left = Place<TPicture>(ships, "left", Rect{0, 0, 17, 20}, 1080);
    auto* right = Place<TPicture>(ships, "rght", Rect{130, 0, 147, 20}, 1084);
    EXPECT_EQ(ships->fValue, 999);
    bar->DoPostCreate(0);
    EXPECT_EQ(bar->fLimit, 100) << "the bar's width";
    EXPECT_EQ(bar->fFullScale, 12);
    EXPECT_EQ(bar->fFill, 0);
    EXPECT_EQ(bar->fColorCode, 58);

    // The bar draws its line with a pen four pixels high from its left end to the fill, and nothing else.
    const uint8_t line = uint8_t(TViewMgr::GetPaletteIndex(58));
    // If the two indices were the same, the counts and pixel reads below would say nothing about
    // the line.
    ASSERT_NE(line, 30) << "the line must differ from the backdrop";
    const Rect at = bar->GetGlobalFrame();
    bar->SetBar(30, 100);
    // The line covers both of its end columns, 0 to 30, which makes 31 columns. Its rows are 1 to
    // 4 of the bar, so rows 0 and 5 keep the backdrop.
    EXPECT_EQ(CountIndex(at, line), 31 * 4);
    EXPECT_EQ(Pixel(at.left, at.top + 1), line);
    EXPECT_EQ(Pixel(at.left + 30, at.top + 4), line);
    EXPECT_EQ(Pixel(at.left + 31, at.top + 1), 30);
    EXPECT_EQ(Pixel(at.left, at.top), 30);
    EXPECT_EQ(Pixel(at.left, at.top + 5), 30);

    // Asked for 5: 'move' shows 0 under the bar's left end, the bar is empty in the order's colour, the
    // screen's 'turn' shows 0 and the screen hears of the change.
    move->SetText("3", false);
    // Text and colour are moved away from the expected values first, so the 0 and the 58 read
    // below must come from SetAmount.
    bar->fColorCode = 52;
    ships->SetAmount(5);
    EXPECT_EQ(Text(ships, "move"), "0");
    EXPECT_EQ(bar->fFill, 0);
    EXPECT_EQ(bar->fLimit, 0);
    EXPECT_EQ(bar->fColorCode, 58);
    EXPECT_EQ(CountIndex(at, line), 0) << "an empty bar draws no line";
    // The text was placed at (60, 20). It moves to the bar's left end at 20 and its bottom edge at
    // 14, both in the cluster's coordinates.
    EXPECT_EQ(move->fLocation.h, 20);
    EXPECT_EQ(move->fLocation.v, 14);
    EXPECT_EQ(Text(fPanel, "turn"), "0");
    EXPECT_EQ(fPanel->fChanges, 1);

    // The right arrow asks for one more; the left arrow asks for one less only while 'move' is not 0; a
    // click in the bar asks for the amount at the point. Each time the order shows 0 again.
    struct ArrowCase {
        TView* fSource; // null: a click in the bar
        const char* fMove;
        int32_t fChanges;
    };
    // The last number is the running total of changes. The first request made it 1; the right
    // arrow makes it 2, the left arrow at 0 adds nothing, the left arrow at 2 makes it 3, and the
    // click in the bar makes it 4.
    const ArrowCase kCases[] = {{right, "0", 2}, {left, "0", 2}, {left, "2", 3}, {nullptr, "0", 4}};
    for (const ArrowCase& c : kCases) {
        // The text is set again for each case, since the request before it has put it back to 0.
        move->SetText(c.fMove, false);
        if (c.fSource)
            ships->HandleEvent(kEvtPictureDefault, c.fSource, nullptr);
        else
            ClickView(bar, 50, 3);
        EXPECT_EQ(fPanel->fChanges, c.fChanges) << (c.fSource ? IdText(c.fSource->fIdentifier) : "bar")
                                                << " with 'move' " << c.fMove;
        EXPECT_EQ(Text(ships, "move"), "0");
    }
}

// ---- Placards ----

TEST_F(PanelsTest, PlacardsShowTheirCountAndArmyPlacardsHoldUnitsBack)
{
    struct BadgeCase {
        int32_t fCount;
        int32_t fX;
    };
    // The badge starts left of the middle, 20 for a width of 40, by 2 pixels for one digit and 4
    // more for each further one: 7 gives 18, 42 gives 14 and 123 gives 10.
    for (const BadgeCase& c : {BadgeCase{7, 20 - 2}, BadgeCase{42, 20 - 6}, BadgeCase{123, 20 - 10}})
        EXPECT_EQ(TPlacard::BadgeX(40, c.fCount), c.fX) << c.fCount;
    auto* placard = Place<TPlacard>(fPanel, "plac", Rect{10, 10, 50, 50}, 1205);
    // The placard starts without a count, and one with nothing to show is hidden from the
    // beginning.
    placard->DoPostCreate(0);
    EXPECT_FALSE(placard->fShown);
    placard->SetCount(3, true);
    EXPECT_TRUE(placard->fShown);
    placard->SetCount(0, true);
    EXPECT_FALSE(placard->fShown);

    int32_t idle = 0;
    // Class 4 becomes model 14, which makes the placard's picture 1220 + 14. Without units the
    // greyed one stands 30 further on.
    Hooks().fUnitModel = [](int32_t power, int32_t unitClass) { return unitClass + 10; };
    Hooks().fSelectedProvince = [] { return 17; };
    // The hook answers with the new number of free units, or -1 for a class or province that does
    // not match. The count of 1 below shows that the placard asked for class 4, which stands in
    // its id 'pic4', and for the selected province 17.
    Hooks().fReleaseUnitOfClass = [&idle](int32_t unitClass, int32_t province) {
        return unitClass == 4 && province == 17 ? ++idle : -1;
    };
    auto* army = Place<TArmyPlacard>(fPanel, "pic4", Rect{60, 10, 107, 63});
    army->SetCount(0, true);
    EXPECT_EQ(army->fPictureId, 1220 + 14 + 30) << "greyed without units";
    auto* plus = Place<TPicture>(fPanel, "plus", Rect{0, 0, 1, 1});
    // The event is handed over with the 'plus' picture as its source, which is how the placard
    // knows that one more unit is wanted.
    army->HandleEvent(kEvtPictureDefault, plus, nullptr);
    EXPECT_EQ(army->fCount, 1);
    EXPECT_EQ(army->fPictureId, 1220 + 14);
}

TEST_F(PanelsTest, ANumberedArrowSendsTheHalfItIsReleasedOver)
{
    // The button is 42 high, so y 5 lies in its upper half and y 30 in its lower one.
    auto* arrow = Place<TNumberedArrowButton>(fPanel, "arr3", Rect{100, 100, 112, 142});
    arrow->SetNumber(4, true);
    const Rect at = arrow->GetGlobalFrame();
    Press(at.left + 5, at.top + 5);
    // fPressed names the half under the pointer: 2 for the upper, 1 for the lower and 0 for none.
    EXPECT_EQ(arrow->fPressed, 2);
    Move(at.left + 5, at.top + 30);
    EXPECT_EQ(arrow->fPressed, 1);
    // The press began on the upper half, but the half at the release decides, so the event is a
    // step down.
    Release(at.left + 5, at.top + 30);
    EXPECT_EQ(arrow->fPressed, 0);
    ASSERT_FALSE(fPanel->fEvents.empty());
    EXPECT_EQ(fPanel->fEvents.back(), kEvtStepDown);
    Click(at.left + 5, at.top + 5);
    EXPECT_EQ(fPanel->fEvents.back(), kEvtStepUp);
}

// The number between the arrows stands in one colour on a plate of one other colour: an offset shadow over
// the panel behind made a 2 read as an 8 at this size.
TEST_F(PanelsTest, ANumberedArrowsNumberStandsOnAPlateOfItsOwn)
{
    Place<TPicture>(fPanel, "back", Rect{0, 0, 640, 480}, 4000);
    auto* arrow = Place<TNumberedArrowButton>(fPanel, "arr3", Rect{100, 100, 111, 142});
    arrow->SetNumber(2, true);
    // The frame holds one palette index for each pixel, row after row, so a pixel's place is y *
    // kFrameWidth + x.
    const std::vector<uint8_t> frame = Frame();
    std::map<uint8_t, int> seen;
    // These rows, 14 to 24 of the button, are the band between the two arrows where the number
    // stands. The loop counts how many pixels of each index lie in it.
    for (int32_t y = 100 + 14; y < 100 + 25; ++y)
        for (int32_t x = 100; x < 111; ++x) ++seen[frame[size_t(y) * os::kFrameWidth + size_t(x)]];
    ASSERT_EQ(seen.size(), 2u) << "the plate and the number, nothing else";
    EXPECT_EQ(seen.count(30), 0u) << "the backdrop does not show through";
}

TEST_F(PanelsTest, TheHeadquartersButtonInStateTwoIsDisabledAndShowsItsFourthPicture)
{
    auto* hq = Place<THQButton>(fPanel, "hq  ", Rect{10, 10, 40, 40}, 1220);
    hq->DoPostCreate(0);
    hq->SetState(2);
    EXPECT_FALSE(hq->IsEnabled());
    // The four pictures follow each other from the button's own: 1220 released, 1221 pressed, 1222
    // for state 1 and 1223 for state 2.
    EXPECT_EQ(hq->fPictureId, 1223);
    hq->SetState(0);
    EXPECT_TRUE(hq->IsEnabled());
    EXPECT_EQ(hq->fPictureId, 1220);
}

// Pressed, the headquarters button shows its second picture and stays pressed (a radio choice), sending its
// selection; the hilite events press and release it; disabled (state 2), no press or event reaches it.
TEST_F(PanelsTest, TheHeadquartersButtonIsPressedByAClickAndByItsHiliteEventsWhileEnabled)
{
    // The button starts from picture 1224 here, so 1225 is pressed, 1226 is state 1 and 1227 is
    // disabled.
    auto* hq = Place<THQButton>(fPanel, "hq  ", Rect{10, 10, 40, 40}, 1224);
    hq->DoPostCreate(0);
    EXPECT_EQ(hq->fEventNumber, kEvtRadioSelect);
    // Events from setting up the button are dropped, so the count below belongs to the click
    // alone.
    fPanel->fEvents.clear();
    Click(20, 20);
    EXPECT_EQ(hq->fHilite, 1);
    EXPECT_EQ(hq->fPictureId, 1225) << "the pressed picture";
    EXPECT_EQ(std::count(fPanel->fEvents.begin(), fPanel->fEvents.end(), kEvtRadioSelect), 1);
    EXPECT_EQ(Pixel(20, 20), 1225 % 100) << "drawn pressed";

    // Released by its hilite-off event, it shows its state's picture: state 1's third picture.
    hq->SetState(1);
    // The state's picture is put up at once, even though the click before had left the button
    // pressed.
    EXPECT_EQ(hq->fPictureId, 1226);
    hq->HandleEvent(kEvtHiliteOn, hq, nullptr);
    EXPECT_EQ(hq->fPictureId, 1225);
    hq->HandleEvent(kEvtHiliteOff, hq, nullptr);
    EXPECT_EQ(hq->fHilite, 0);
    EXPECT_EQ(hq->fPictureId, 1226) << "back to the state's picture, not the first";
    // A selection that comes while it is pressed leaves it pressed.
    hq->SetHilite(true, false);
    hq->HandleEvent(kEvtRadioSelect, hq, nullptr);
    EXPECT_EQ(hq->fHilite, 1);
    // Released without an event, the button also returns to its state's picture, and the next
    // selection then has something to press.
    hq->SetHilite(false, true);
    EXPECT_EQ(hq->fPictureId, 1226);
    hq->HandleEvent(kEvtRadioSelect, hq, nullptr);
    EXPECT_EQ(hq->fHilite, 1) << "the selection presses it";

    // Disabled: neither the hilite events nor a click press it, and nothing is sent.
    hq->SetState(2);
    // Going to state 2 releases the button as well, so a disabled button does not stay pressed.
    EXPECT_EQ(hq->fHilite, 0);
    EXPECT_EQ(hq->fPictureId, 1227);
    // The call is tried once directly and once through the event, since both are ways to press the
    // button from the program.
    hq->SetPressedIfEnabled(true, true);
    hq->HandleEvent(kEvtHiliteOn, hq, nullptr);
    EXPECT_EQ(hq->fHilite, 0);
    EXPECT_EQ(hq->fPictureId, 1227);
    fPanel->fEvents.clear();
    Click(20, 20);
    EXPECT_EQ(hq->fHilite, 0);
    EXPECT_TRUE(fPanel->fEvents.empty());
}

// The portrait of the civilian commanded tells how to give it its job while a tile is highlighted for it, and
// that none is left where none is (a prospector whose land is all searched).
TEST_F(PanelsTest, TheCivilianPortraitTellsWhetherATileIsLeftForItsJob)
{
    auto* toolbar = Place<TCivToolbar>(fPanel, "ucvl", Rect{0, 300, 640, 380});
    auto* portrait = Place<TPicture>(toolbar, "unit", Rect{10, 4, 74, 68});
    // The address of this number serves as the unit's handle. It only has to differ from null, and
    // its value is not used.
    int32_t miner = 0;
    // The case with work comes back after the one without, so a text that changes once and then
    // sticks would be noticed.
    for (const bool hasWork : {true, false, true}) {
        CivilianFacts facts{&miner, 0, 100, 0, 0, 2};
        facts.fHasWork = hasWork;
        toolbar->ShowUnit(&facts);
        EXPECT_TRUE(portrait->fShown);
        EXPECT_EQ(portrait->fHelpText,
                  hasWork ? "Click a highlighted tile for its job." : "No tile is left for its job.");
    }
}

TEST_F(PanelsTest, ACivilianButtonShowsItsUnitsImageAndMakesTheUnitCurrent)
{
    // The units that the toolbar makes current are noted by their handles, which here are the
    // addresses of two local numbers.
    std::vector<void*> selected;
    // The strip's cells are 64 wide, so kind 1 takes the second cell, picture 401, and the others
    // the first, picture 400.
    Hooks().fUnitImageColumn = [](const CivilianFacts& unit) { return unit.fKind == 1 ? 64 : 0; };
    Hooks().fSelectCivilian = [&selected](void* unit) { selected.push_back(unit); };
    Place<TPicture>(fPanel, "back", Rect{0, 0, 640, 480}, 4000);
    auto* toolbar = Place<TCivToolbar>(fPanel, "ucvl", Rect{0, 300, 640, 380});
    auto* prospectorButton = Place<TCivilianButton>(toolbar, "sel0", Rect{100, 4, 164, 72}, 1300);
    auto* minerButton = Place<TCivilianButton>(toolbar, "sel1", Rect{200, 4, 264, 72}, 1300);
    int32_t miner = 0;
    int32_t prospector = 0;
    const CivilianFacts minerFacts{&miner, 0, 100, 0, 0, 2};
    const CivilianFacts prospectorFacts{&prospector, 1, 101, 0, 0, 2};

    // A unit shows and enables the button, which takes the unit's column of the unit-image strip.
    prospectorButton->SetShown(false, false);
    // The button is hidden and disabled beforehand, so it must be SetUnit that turns both around.
    prospectorButton->SetEnabledRedraw(false, false);
    prospectorButton->SetUnit(&prospectorFacts);
    EXPECT_TRUE(prospectorButton->fShown);
    EXPECT_TRUE(prospectorButton->IsEnabled());
    EXPECT_EQ(prospectorButton->fImageOffset, 64);
    EXPECT_EQ(prospectorButton->fEventNumber, 12);
    minerButton->SetUnit(&minerFacts);
    EXPECT_EQ(minerButton->fImageOffset, 0);

    // Drawn: the button's picture, then the unit's 64 x 64 image from (0, 2), its transparent pixels
    // leaving the picture.
    const Rect at = prospectorButton->GetGlobalFrame();
    // The image covers rows 2 to 65 of the button's 68, so row 1 above it and row 66 below it show
    // the button's own picture, index 41.
    EXPECT_EQ(Pixel(at.left + 10, at.top + 1), 41) << "the picture above the image";
    EXPECT_EQ(Pixel(at.left + 10, at.top + 30), 41) << "the picture through the image's transparent half";
    EXPECT_EQ(Pixel(at.left + 40, at.top + 2), 91);
    EXPECT_EQ(Pixel(at.left + 40, at.top + 65), 91);
    EXPECT_EQ(Pixel(at.left + 40, at.top + 66), 41) << "below the image";
    const Rect minerAt = minerButton->GetGlobalFrame();
    // The first civilian's image has no transparent part, so the same column that let the picture
    // through on the other button shows 90 here.
    EXPECT_EQ(Pixel(minerAt.left + 10, minerAt.top + 30), 90);
    // A disabled button draws the image alone.
    prospectorButton->SetEnabledRedraw(false, true);
    EXPECT_EQ(Pixel(at.left + 10, at.top + 30), 30) << "the backdrop through the transparent half";
    EXPECT_EQ(Pixel(at.left + 40, at.top + 30), 91);

    // A click turns the button on, and the toolbar makes its unit current.
    ClickView(minerButton, 40, 30);
    // One click selects once, and the handle is the miner's although the other button was filled
    // first.
    EXPECT_EQ(selected, std::vector<void*>{&miner});

    // No unit hides the button: none at all, or facts without a unit.
    prospectorButton->SetUnit(nullptr);
    EXPECT_FALSE(prospectorButton->fShown);
    // Default facts carry a null unit handle, and that alone makes them count as no unit.
    const CivilianFacts none;
    minerButton->SetUnit(&none);
    EXPECT_FALSE(minerButton->fShown);
    EXPECT_EQ(minerButton->fUnit.fUnit, nullptr);
}

// ---- Combat report, army toolbar ----

CombatUnitEntry Entry(int32_t strength, int32_t losses, uint8_t level = 0)
{
    // Name and kind are the same for every entry, since the report's pages, title and loss classes
    // are tested by strength, losses and the number of entries.
    CombatUnitEntry e;
    e.fName = "1st Foot";
    e.fKind = 2;
    e.fLevel = level;
    e.fStrength = strength;
    e.fLosses = losses;
    return e;
}

TEST_F(PanelsTest, TheCombatReportCountsItsPagesAndTurnsThem)
{
    auto* report = Place<TCombatReportView>(fPanel, "DLOG", Rect{0, 0, 240, 340}, 4000);
    for (const char* id : {"titl", "repo", "loss", "orde", "page"}) {
        const char name[5] = {id[0], id[1], id[2], id[3], 0};
        Place<TStaticText>(report, name, Rect{0, 0, 200, 20});
    }
    auto* up = Place<TPicture>(report, "pgup", Rect{10, 330, 30, 340}, 1205);
    auto* down = Place<TPicture>(report, "pgdn", Rect{40, 330, 60, 340}, 1205);
    CombatReportRec record;
    record.fFirstSide = 2;
    record.fSecondSide = 9;
    // Losses of 1500 from a strength of 1000 would be 150 per cent. Held to the strength they are
    // 100 per cent, which reads as "total".
    record.fSides[0] = {Entry(1000, 1500, 5)}; // losses above the strength count as the whole strength
    record.fSides[1] = {Entry(1000, 0)};
    report->SetUpDialog(std::any(record), 0, 0);
    // Pages count from 0, so the last page 2 means three: the summary, then one for the single
    // entry of each side. The text shown to the player counts from 1.
    EXPECT_EQ(report->fLastPage, 2);
    EXPECT_EQ(Text(report, "titl"), "Skirmish Report");
    EXPECT_EQ(Text(report, "page"), "Page 1 of 3");
    EXPECT_NE(Text(report, "loss").find("Land2: total"), std::string::npos) << Text(report, "loss");
    report->HandleEvent(kEvtPictureDefault, down, nullptr);
    EXPECT_EQ(report->fPage, 1);
    // The title belongs to the summary and is hidden on the pages that list units.
    EXPECT_FALSE(report->FindSubView(MakeFourCC("titl"))->fShown);
    Repaint(); // a unit of level 5 has no level mark (its strip would have a negative width)
    report->HandleEvent(kEvtPictureDefault, down, nullptr);
    EXPECT_EQ(report->fPage, 2);
    EXPECT_FALSE(down->fShown);
    // Two steps back from page 2 reach the first page, where the arrow for going back is hidden,
    // just as the other one is on the last page.
    report->HandleEvent(kEvtPictureDefault, up, nullptr);
    report->HandleEvent(kEvtPictureDefault, up, nullptr);
    EXPECT_EQ(report->fPage, 0);
    EXPECT_FALSE(up->fShown);
    EXPECT_EQ(Text(report, "page"), "Page 1 of 3");

    // The five entries of the first side do not fit on one page and take pages 1 and 2. The empty
    // second side adds none, so the last page is again 2.
    record.fSides[0] = std::vector<CombatUnitEntry>(5, Entry(2000, 10));
    record.fSides[1] = {};
    report->ShowReport(record);
    EXPECT_EQ(report->fLastPage, 2) << "five entries and none: the second side has no page";
    EXPECT_NE(Text(report, "loss").find("Land9: \n"), std::string::npos)
        << "a side without strength has no loss class: " << Text(report, "loss");
    // Nine units of 2000 make a decisive battle, where two units of 1000 made a skirmish.
    record.fSides[1] = std::vector<CombatUnitEntry>(4, Entry(2000, 10));
    EXPECT_EQ(TCombatReportView::TitleText(record), "Decisive Battle Report");
    // Without strength there is no percentage to work out, and -1 stands for no loss class.
    EXPECT_EQ(TCombatReportView::LossClass(0, 0), -1);
    // The division is a whole-number one, so 1 * 100 / 1000 gives 0 and the loss falls in the
    // lowest class.
    EXPECT_EQ(TCombatReportView::LossClass(1, 1000), 0) << "the first side lost nothing: 1 x 100 / strength";
}

TEST_F(PanelsTest, TheArmyToolbarCountsThePlayersUnitsByClass)
{
    Hooks().fProvinceUnits = [](int32_t province) {
        // The first value is the unit's class and the second its order. Two units of class 3 hold
        // order 4, one of class 0 holds order 0, and one of class 5 holds order 7, which the
        // toolbar leaves out.
        return std::vector<ProvinceUnitFacts>{{3, 4, false}, {3, 4, false}, {0, 0, false}, {5, 7, false}};
    };
    auto* toolbar = Place<TArmyToolbar>(fPanel, "uarm", Rect{0, 0, 640, 60});
    for (int32_t c = 0; c < 10; ++c) {
        // The ids end in the class's digit, 'pic0' to 'pic9' and 'arr0' to 'arr9', and the toolbar
        // finds the placard and the arrow of a class by them.
        const char pic[5] = {'p', 'i', 'c', char('0' + c), 0};
        const char arr[5] = {'a', 'r', 'r', char('0' + c), 0};
        Place<TArmyPlacard>(toolbar, pic, Rect{60 * c, 0, 60 * c + 42, 53});
        Place<TNumberedArrowButton>(toolbar, arr, Rect{60 * c + 44, 0, 60 * c + 56, 42});
    }
    Place<TPicture>(toolbar, "garr", Rect{600, 0, 620, 20}, 1205);
    toolbar->ShowProvince(40);
    EXPECT_EQ(Find<TArmyPlacard>(toolbar, "pic3")->fCount, 2);
    EXPECT_TRUE(Find<TNumberedArrowButton>(toolbar, "arr3")->fShown);
    // The placard counts both units, while the arrow counts only those that are free to go, and
    // with order 4 neither is.
    EXPECT_EQ(Find<TNumberedArrowButton>(toolbar, "arr3")->fNumber, 0) << "both held back";
    EXPECT_EQ(Find<TArmyPlacard>(toolbar, "pic0")->fCount, 1);
    EXPECT_FALSE(Find<TNumberedArrowButton>(toolbar, "arr0")->fShown) << "class 0 never shows an arrow";
    EXPECT_EQ(Find<TArmyPlacard>(toolbar, "pic5")->fCount, 0)
        << "an order other than 0, 2, 3, 4 is not counted";
    EXPECT_EQ(Find<TPicture>(toolbar, "garr")->fPictureId, 1205);
}

// One text the drawing layer drew: where its pen stood (left end and baseline) and whether it was bold.
struct DrawnLine {
    std::string fText;
    int32_t fX;
    int32_t fBaseline;
    bool fBold;
    // The comparison covers all four members, so a line with the right words at the wrong place or
    // in the wrong weight fails too.
    bool operator==(const DrawnLine&) const = default;
};
// With this a failed comparison prints the text, place and weight of each line.
std::ostream& operator<<(std::ostream& out, const DrawnLine& line)
{
    return out << "\"" << line.fText << "\" at (" << line.fX << ", " << line.fBaseline << ")"
               << (line.fBold ? " bold" : "");
}

std::vector<DrawnLine>& DrawnLines()
{
    // The observer's lambda captures nothing, so it needs a list it can reach without one. The
    // list outlives a single test and is cleared before each drawing that is checked.
    static std::vector<DrawnLine> lines;
    return lines;
}

TEST_F(PanelsTest, TheStrategicBattleSummaryNamesThePlaceTheSidesAndTheirUnits)
{
    Place<TPicture>(fPanel, "back", Rect{0, 0, 640, 480}, 4000);
    auto* summary = Place<TStratReportView>(fPanel, "sumr", Rect{200, 40, 440, 400});
    const Rect at = summary->GetGlobalFrame();
    // The observer that was set before is kept and put back after the cases, so later drawing does
    // not go on filling this list.
    const os::TextDrawObserver kept = os::SetTextDrawObserver([](const os::TextDrawn& text) {
        // The box gives the top of the text, and adding the font's ascent gives the baseline. A
        // weight of 700 or more counts as bold.
        DrawnLines().push_back(DrawnLine{std::string(text.fText), text.fBox.left,
                                         text.fBox.top + text.fFont->Ascent(), text.fFont->Request().fWeight >= 700});
    });
    struct SummaryCase {
        const char* fName;
        BattleSummaryRec fRecord;
        // Lines stand 16 pixels apart, and the loser's head comes 32 below the last line before
        // it: 112 to 144 with two winner lines, and 80 to 112 when the winner has none.
        std::vector<DrawnLine> fExpected; // in the view's coordinates
    };
    BattleSummaryRec both;
    both.fWinner = 2;
    both.fLoser = 9;
    both.fProvince = 12;
    // The index is the unit kind counted from 0, while the names in the fixture's strings count
    // from 1: kind 1 is Regulars, 4 is Hussars and 29 is Siege Guns. Kinds with a count of 0 get
    // no line.
    both.fWinnerCounts[1] = 3;
    both.fWinnerCounts[4] = 1;
    both.fLoserCounts[29] = 5;
    BattleSummaryRec routed = both; // the winner lost no unit kind's count: none of its lines
    routed.fWinnerCounts = {};
    routed.fLoserCounts[0] = 2;
    // The place, winner and loser heads are entries 81-83 of the battle texts: the fixture's words there
    // differ from any the code could hold.
    const SummaryCase kCases[] = {
        {"units on both sides",
         both,
         {{"Battle of Province12", 12, 64, true},
          {"Victor: Land2", 12, 80, true},
          {"3 Regulars", 12, 96, false},
          {"1 Hussars", 12, 112, false},
          {"Vanquished: Land9", 12, 144, true},
          {"5 Siege Guns", 12, 160, false}}},
        {"no winner lines",
         routed,
         {{"Battle of Province12", 12, 64, true},
          {"Victor: Land2", 12, 80, true},
          {"Vanquished: Land9", 12, 112, true},
          {"2 Militia", 12, 128, false},
          {"5 Siege Guns", 12, 144, false}}},
    };
    for (const SummaryCase& c : kCases) {
        summary->SetReport(c.fRecord);
        // The list is cleared after the report is set and right before the frame is drawn, so it
        // holds the lines of this one drawing.
        DrawnLines().clear();
        Frame();
        std::vector<DrawnLine> drawn;
        for (DrawnLine line : DrawnLines()) {
            // The observer reports frame coordinates. Taking off the view's corner gives the
            // view's own, in which the expected lines are written.
            line.fX -= at.left;
            line.fBaseline -= at.top;
            drawn.push_back(line);
        }
        EXPECT_EQ(drawn, c.fExpected) << c.fName;
    }
    os::SetTextDrawObserver(kept);
    // A dialog hands the view its summary the same way.
    summary->SetUpDialog(std::any(both), 0, 0);
    EXPECT_EQ(summary->fReport.fLoserCounts[29], 5);
    EXPECT_EQ(summary->fReport.fWinnerCounts[1], 3);
    // The view is painted white where no text is.
    const uint8_t paper = Pixel(at.left + 200, at.top + 20);
    // The paper must differ from the backdrop, or the reads inside and outside the view would not
    // tell the two apart.
    EXPECT_NE(paper, 30);
    EXPECT_EQ(Pixel(at.left + 2, at.bottom - 2), paper);
    EXPECT_EQ(Pixel(at.left - 1, at.top + 20), 30) << "nothing outside the view";
}

// ---- The civilian panels ----

TEST_F(PanelsTest, ACountOfTheCivilianDescriptionCyclesThroughItsTiles)
{
    std::vector<int32_t> centred;
    // The values are the tile, its class and whether it is taken. Class 8 has tiles 100, 102 and
    // 103, but 102 is taken, which leaves two; class 9 has the single tile 101.
    std::vector<CountryTileFacts> tiles = {{100, 8, false}, {101, 9, false}, {102, 8, true}, {103, 8, false}};
    Hooks().fTileOwner = [](int32_t) { return 2; };
    Hooks().fCountryTiles = [&tiles](int32_t country) {
        return country == 2 ? tiles : std::vector<CountryTileFacts>{};
    };
    Hooks().fCentreOnTile = [&centred](int32_t tile) { centred.push_back(tile); };
    auto* description = Place<TCivDescription>(fPanel, "back", Rect{520, 0, 640, 480});
    // The handle is a number made into a pointer. It only marks that there is a unit and is not
    // read through in this test.
    CivilianFacts miner{reinterpret_cast<void*>(1), 0, 100, 0, 0, 2};
    description->SetUnit(&miner);
    EXPECT_EQ(description->fCounts[0], 2) << "the taken tile is not counted";
    EXPECT_EQ(description->fCounts[1], 1);
    // The clickable areas are recorded while the panel is drawn, so this must come before the
    // areas are read or clicked.
    Repaint();
    ASSERT_TRUE(description->fAreasRecorded);
    // Areas are found by the tile's class, here 8, while the counts go by the row: the same class
    // has its count in fCounts[0].
    const Rect area = description->fAreas[8];
    ASSERT_FALSE(EmptyRect(area));
    // The first click goes to 100 and the second to 103, past the taken 102. The third finds no
    // further tile and starts again at 100.
    for (int i = 0; i < 3; ++i) ClickView(description, area.left + 2, area.top + 2);
    EXPECT_EQ(centred, (std::vector<int32_t>{100, 103, 100}));
    // A second unit of the same kind neither recounts nor redraws.
    tiles.clear();
    // The tile list is empty by now, so the count still being 2 shows that it was not worked out
    // again.
    description->SetUnit(&miner);
    EXPECT_EQ(description->fCounts[0], 2);
    // A class without tiles takes the player nowhere.
    centred.clear();
    // The count still reads 2, but the click looks for tiles anew and finds none, so the view is
    // not moved.
    ClickView(description, area.left + 2, area.top + 2);
    EXPECT_TRUE(centred.empty());
}

TEST_F(PanelsTest, AProspectorShowsFiveRowsOnlyWithTheTechnologyThatOpensThem)
{
    bool owns = false;
    Hooks().fTileOwner = [](int32_t) { return 2; };
    // Both the power's ownership and the number of the technology must fit, and owns is read at
    // each call, so the test can switch it between two drawings.
    Hooks().fOwnsTechnology = [&owns](int32_t power, int32_t tech) { return owns && tech == 19; };
    auto* description = Place<TCivDescription>(fPanel, "back", Rect{520, 0, 640, 480});
    CivilianFacts prospector{reinterpret_cast<void*>(1), 1, 100, 0, 0, 2};
    description->SetUnit(&prospector);
    Repaint();
    // A row that is not drawn leaves its area empty, so the number of areas that are not empty is
    // the number of rows shown.
    auto recorded = [description] {
        int n = 0;
        for (const Rect& r : description->fAreas) n += !EmptyRect(r);
        return n;
    };
    EXPECT_EQ(recorded(), 2);
    owns = true;
    // The areas are already marked as recorded, so the mark is taken away to have the next drawing
    // record the rows anew.
    description->fAreasRecorded = false;
    Repaint();
    EXPECT_EQ(recorded(), 5);
}

// The places of the civilian panel the pointer rests on say what they are in the information bar: the
// engineer's three works with their prices; the lands its rails cross only with a technology, each with
// the technology's name, for those the power does not yet own; the prospector's minerals, with who works
// each (oil's rows only once the power owns the technology that opens them). Off them the bar is empty.
TEST_F(PanelsTest, TheEngineersWorksTheLandsStillToLearnAndTheProspectorsMineralsSayWhatTheyAre)
{
    auto* bar = new TInfoBarText();
    bar->Init(fRoot, Point{0, 440}, Point{500, 30}, Rect{}, MakeTextStyle(0, 12, 11111), 0);
    // The panels write to whatever bar this shared pointer names, so it must be set before the
    // pointer moves.
    gInfoBar = bar;
    // The hook reads this set at each question, and each case fills it with the technologies its
    // power owns.
    std::set<int32_t> owned;
    Hooks().fTileOwner = [](int32_t) { return 2; };
    Hooks().fOwnsTechnology = [&owned](int32_t, int32_t tech) { return owned.count(tech) > 0; };
    auto* description = Place<TCivDescription>(fPanel, "back", Rect{520, 0, 640, 480});
    constexpr int32_t kProspector = 1, kEngineer = 4;
    struct SpotCase {
        const char* fName;
        int32_t fKind;
        std::set<int32_t> fOwned;
        Point fAt; // in the panel
        std::string fSaid;
    };
    // The lands still to learn stand 28 pixels apart from x 20 and close up as they are learnt:
    // with technology 6 owned, the sheep hills move from 48 to 20 and the place at 104 is empty.
    // Logging opens two of the four lands, so technologies 6, 12 and 23 are enough to empty the
    // row. Each technology's name is the entry one above its number.
    const SpotCase kCases[] = {
        {"the depot's line", kEngineer, {}, {60, 114}, "Depot 2000"},
        {"the port's price", kEngineer, {}, {110, 138}, "Port 3000"},
        {"the fort's icon", kEngineer, {}, {20, 162}, "Fort 5000"},
        {"the first land to learn", kEngineer, {}, {20, 226}, "Swamps Forestry"},
        {"the second", kEngineer, {}, {48, 226}, "Sheep hills Logging"},
        {"the third", kEngineer, {}, {76, 226}, "Hills Logging"},
        {"the fourth", kEngineer, {}, {104, 226}, "Mountains Dynamite"},
        {"swamps learnt: the sheep hills first", kEngineer, {6}, {20, 226}, "Sheep hills Logging"},
        {"swamps learnt: no fourth", kEngineer, {6}, {104, 226}, ""},
        {"all learnt", kEngineer, {6, 12, 23}, {20, 226}, ""},
        {"below the works", kEngineer, {}, {60, 190}, ""},
        {"coal in the hills", kProspector, {}, {62, 112}, "Dig coal"},
        {"iron in the hills", kProspector, {}, {92, 112}, "Dig iron"},
        {"gold in the mountains", kProspector, {}, {62, 168}, "Dig gold"},
        {"gems in the mountains", kProspector, {}, {94, 168}, "Dig gems"},
        {"no oil before its technology", kProspector, {}, {62, 192}, ""},
        {"oil in the desert", kProspector, {19}, {62, 192}, "Pump oil"},
        {"oil in the last row", kProspector, {19}, {62, 248}, "Pump oil"},
    };
    for (const SpotCase& c : kCases) {
        SCOPED_TRACE(c.fName);
        owned = c.fOwned;
        // A second unit of the same kind would not make the panel redraw, and the technologies may
        // have changed since the last case, so the unit is taken away first.
        description->SetUnit(nullptr);
        const CivilianFacts unit{reinterpret_cast<void*>(1), c.fKind, 100, 0, 0, 2};
        description->SetUnit(&unit);
        Repaint();
        // The pointer leaves the panel first, so that coming to the spot is a real change even
        // when two cases use the same place.
        Move(0, 0);
        // With this text in the bar, an expected empty text proves that the bar was cleared and
        // not merely left alone.
        bar->ShowText("(before)");
        // The panel starts at x 520 and at the top of the frame, so only the x needs shifting.
        Move(520 + c.fAt.h, c.fAt.v);
        EXPECT_EQ(bar->GetText(), c.fSaid);
    }
    // The shared pointer is cleared before the bar is freed, so nothing can write to a view that
    // is gone.
    gInfoBar = nullptr;
    bar->Free();
}

TEST_F(PanelsTest, TheCivilianReportSaysWhereTheUnitIsWhatItDoesAndForHowLong)
{
    Hooks().fTileProvince = [](int32_t) { return 12; };
    // The fourth value is the order. A unit that has only moved gets no line about the time,
    // although its fifth value is 2 here as well.
    CivilianFacts moved{reinterpret_cast<void*>(1), 0, 100, 1, 2, 2};
    EXPECT_EQ(TCivReport::ReportText(moved), "Miner in Province12.\nThe unit has moved.");
    // The fifth value is multiplied by three months: 2 makes the 6 of this report, and 1 makes the
    // 3 of the mine further down.
    CivilianFacts railway{reinterpret_cast<void*>(1), 1, 100, 5, 2, 2};
    EXPECT_EQ(TCivReport::ReportText(railway),
              "Prospector in Province12.\nBuilding a railway.\nDone in 6 months.");
    // A miner at work names the minerals of its tile (coal 3, iron 4; wool 1 is none).
    static TileResourceFacts tile;
    Hooks().fTileResources = [](int32_t) { return tile; };
    CivilianFacts mining{reinterpret_cast<void*>(1), 0, 100, 10, 1, 2};
    tile.fResource = {3, 4};
    const std::string both = TCivReport::ReportText(mining);
    // With one mineral left, the report uses another sentence, one that names a single good, so no
    // "and" with an empty place remains.
    tile.fResource = {1, 4};
    const std::string one = TCivReport::ReportText(mining);
    EXPECT_EQ(both, "Miner in Province12.\nOpening a mine for coal and iron.\nDone in 3 months.");
    EXPECT_EQ(one, "Miner in Province12.\nOpening a mine for iron.\nDone in 3 months.");
}

// ---- Army report, transport, warning panel ----

TEST_F(PanelsTest, TheArmyReportListsTheClassesWithUnitsAndWhoseOrdersTheyFollow)
{
    // Province 5 belongs to power 2, which is at the controls, and any other to power 4. That
    // decides between "Yours" and "Theirs" below.
    Hooks().fProvinceOwner = [](int32_t province) { return province == 5 ? 2 : 4; };
    auto* info = Place<TArmyInfoView>(fPanel, "DLOG", Rect{0, 0, 300, 300}, 4000);
    for (const char* id : {"titl", "lab2", "lab3", "whom", "gene", "ords"}) {
        const char name[5] = {id[0], id[1], id[2], id[3], 0};
        Place<TStaticText>(info, name, Rect{0, 0, 200, 20});
    }
    ArmyReportRec record;
    record.fProvince = 5;
    // The classes count from 0 and their names from 1, so class 1 is Light Infantry and class 3
    // Elite Infantry. Classes without units are left out of the list.
    record.fCounts[1] = 3;
    record.fCounts[3] = 1;
    info->SetUpDialog(std::any(record), 0, 0);
    EXPECT_EQ(Text(info, "whom"), "3 Light Infantry, 1 Elite Infantry");
    EXPECT_EQ(Text(info, "ords"), "Yours: Province5");
    // The dialog also takes the bare counts, and the province then comes from the second argument,
    // here 6.
    info->SetUpDialog(std::any(record.fCounts), 6, 0);
    EXPECT_EQ(Text(info, "ords"), "Theirs: Province6");
}

TEST_F(PanelsTest, TransportRowsShipWithinSupplyAndCapacityAndSplitTheirPairs)
{
    TransportFacts facts;
    facts.fCapacity = 20;
    facts.fSupply[0] = 3;  // cotton
    facts.fSupply[1] = 4;  // wool
    facts.fSupply[19] = 2; // fish
    facts.fSupply[20] = 5; // livestock
    facts.fSupply[3] = 3;  // coal
    facts.fTransport[3] = 3;
    // The used capacity is added up from the rows each time, so it cannot drift away from what
    // they ship.
    auto total = [&facts] {
        int32_t used = 0;
        for (int32_t t : facts.fTransport) used += t;
        return used;
    };
    facts.fUsed = total();
    // The hook gives the facts as they stand at that moment, so a row sees what another row has
    // changed when it next asks.
    Hooks().fTransport = [&facts](int32_t) { return facts; };
    Hooks().fSetTransport = [&facts, &total](int32_t, int32_t c, int32_t value) {
        facts.fTransport[size_t(c)] = value;
        facts.fUsed = total();
    };
    // Cotton costs more than wool, and that decides which of the two a shared row ships first.
    // Fish and livestock cost the same.
    Hooks().fPrice = [](int32_t c) { return c == 0 ? 120 : 100; };
    auto row = [this](int16_t commodity, int32_t top) {
        auto* r = Place<TTransportPicture>(fPanel, "row ", Rect{10, top, 240, top + 24}, 4000);
        // The commodity given is the first of a pair for some rows: row 0 stands for cotton and
        // wool, and row 19 for fish and livestock.
        r->fCommodity = commodity;
        r->fMaximum = 10;
        Place<TStaticText>(r, "text", Rect{0, 0, 90, 12});
        return r;
    };
    auto* totalRow = Place<TTransportPicture>(fPanel, "tota", Rect{10, 400, 240, 424}, 4000);
    totalRow->fMaximum = 20;
    TTransportPicture* coal = row(3, 10);
    fSounds.clear();
    coal->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_TRUE(fSounds.empty()) << "the whole supply ships already";
    // One step down takes coal from 3 to 2, and a step that is carried out is heard, unlike the
    // refused one before it.
    coal->HandleEvent(kEvtStepDown, nullptr, nullptr);
    EXPECT_EQ(facts.fTransport[3], 2);
    EXPECT_EQ(fSounds, (std::vector<int32_t>{7000}));

    TTransportPicture* fibres = row(0, 40);
    // Three of the five steps use up the cotton supply of 3, and the other two go to wool.
    for (int i = 0; i < 5; ++i) fibres->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_EQ(facts.fTransport[0], 3) << "the dearer cotton first";
    EXPECT_EQ(facts.fTransport[1], 2);

    TTransportPicture* catch_ = row(19, 70);
    for (int i = 0; i < 4; ++i) catch_->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_EQ(facts.fTransport[19], 2);
    EXPECT_EQ(facts.fTransport[20], 2);
    // The steps down empty the second of the pair first: livestock gives up its 2, and the third
    // step takes one fish.
    for (int i = 0; i < 3; ++i) catch_->HandleEvent(kEvtStepDown, nullptr, nullptr);
    EXPECT_EQ(facts.fTransport[19], 1);
    EXPECT_EQ(facts.fTransport[20], 0);

    // With the capacity all used no up arrow ships more; the down arrows still work.
    facts.fCapacity = facts.fUsed;
    const int32_t before = facts.fTransport[0] + facts.fTransport[1];
    fibres->HandleEvent(kEvtStepUp, nullptr, nullptr);
    EXPECT_EQ(facts.fTransport[0] + facts.fTransport[1], before);
    fibres->HandleEvent(kEvtStepDown, nullptr, nullptr);
    EXPECT_EQ(facts.fTransport[0] + facts.fTransport[1], before - 1);
    // The total row takes its amount when it is drawn, so the frame must be painted before that
    // amount is read.
    Repaint();
    EXPECT_EQ(totalRow->fAmount, facts.fUsed) << "the total follows every row";
    EXPECT_EQ(Text(coal, "text"), "2  /  10");
    // The filled part starts at 97 and is 113 pixels long when the row is full. A maximum of 0
    // gives the start itself, without a division.
    EXPECT_EQ(TTransportPicture::FilledEnd(97, 0, 0), 97) << "a row that can ship nothing is empty";
    EXPECT_EQ(TTransportPicture::FilledEnd(97, 10, 10), 97 + 113);
}

// A refused arrow of a transport ledger's line, and a mill's arrow or bar asked for more than the order
// takes, say why in the information bar, every time (a second click past the mark as well); a click past the
// mark orders the most the order takes.
TEST_F(PanelsTest, ARefusedArrowOrBarClickSaysWhyInTheInfoBar)
{
    auto* bar = new TInfoBarText();
    bar->Init(fRoot, Point{0, 440}, Point{500, 30}, Rect{}, MakeTextStyle(0, 12, 11111), 0);
    gInfoBar = bar;

    TransportFacts facts;
    facts.fCapacity = 10;
    facts.fSupply[3] = 3; // coal, all of it carried
    facts.fTransport[3] = 3;
    facts.fUsed = 3;
    Hooks().fTransport = [&facts](int32_t) { return facts; };
    Hooks().fSetTransport = [&facts](int32_t, int32_t c, int32_t value) {
        // The used capacity is changed by the difference between the new and the old amount, so it
        // has to be set right by hand wherever the test writes an amount directly.
        facts.fUsed += value - facts.fTransport[size_t(c)];
        facts.fTransport[size_t(c)] = value;
    };
    auto* coal = Place<TTransportPicture>(fPanel, "row ", Rect{10, 10, 240, 34}, 4000);
    coal->fCommodity = 3;
    coal->fMaximum = 10;
    Place<TStaticText>(coal, "text", Rect{0, 0, 90, 12});
    // The marker text is put into the bar before the arrow is worked, so the text returned shows
    // whether the arrow said anything at all.
    const auto arrow = [&](int32_t event) {
        bar->ShowText("(before)");
        coal->HandleEvent(event, nullptr, nullptr);
        return bar->GetText();
    };
    EXPECT_EQ(arrow(kEvtStepUp), "All carried.");
    // More supply takes away the first reason, and a capacity equal to the 3 in use puts the other
    // one in its place.
    facts.fSupply[3] = 5;
    facts.fCapacity = 3;
    EXPECT_EQ(arrow(kEvtStepUp), "Rails full.");
    // With nothing carried there is nothing to step down from, whatever supply and capacity are.
    facts.fTransport[3] = 0;
    facts.fUsed = 0;
    EXPECT_EQ(arrow(kEvtStepDown), "None carried.");
    facts.fCapacity = 10;
    EXPECT_EQ(arrow(kEvtStepUp), "(before)") << "an arrow that ships says nothing";
    EXPECT_EQ(facts.fTransport[3], 1);

    // The steel mill's order: coal (3) and iron (4) in, bounded as the case says.
    auto* steel = Place<TIndustryCluster>(fPanel, "stee", Rect{10, 60, 210, 90});
    auto* steelBar = Place<TIndustryAmtBar>(steel, " bar", Rect{0, 0, 80, 8});
    Place<TStaticText>(steel, "move", Rect{0, 10, 30, 26});
    struct Case {
        const char* fName;
        // An input of -1 means that there is none. The stocks belong to the inputs in order, and
        // fLimit names what holds the order back.
        int16_t fInput1, fInput2, fStock1, fStock2, fLimit;
        std::string fSaid;
    };
    // When materials are the limit, the input with the smaller stock is named: iron with 6 coal to
    // 2 iron, and coal with 1 to 2. Without a known input the general text is used. In the last
    // three cases both stocks are 9, so the text must follow the limit and not the stocks.
    const Case kCases[] = {
        {"iron runs out first", 3, 4, 6, 2, kOrderLimitMaterials, "No iron."},
        {"coal runs out first", 3, 4, 1, 2, kOrderLimitMaterials, "No coal."},
        {"one input", 4, -1, 3, 0, kOrderLimitMaterials, "No iron."},
        {"no input known", -1, -1, 0, 0, kOrderLimitMaterials, "No materials."},
        {"the building's capacity", 3, 4, 9, 9, kOrderLimitCapacity, "At capacity."},
        {"labour", 3, 4, 9, 9, kOrderLimitLabour, "No labour."},
        {"money", 3, 4, 9, 9, kOrderLimitMoney, "No money."},
    };
    const auto order = [](const Case& c) {
        // The capacity of 8 is the bar's scale, but the order takes at most 2, so most of the bar
        // lies past the mark. The quantity starts at 0.
        OrderFacts facts{true, 8, c.fInput1, c.fInput2, c.fStock1, c.fStock2, 0, 0, 0, 0, 2};
        facts.fLimit = c.fLimit;
        return facts;
    };
    // The order has to be in the industry before the cluster is set up, since that is when it
    // first asks about it.
    fIndustry.fOrders[11] = order(kCases[0]);
    steel->DoPostCreate(0);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fName);
        // A fresh order puts the quantity back to 0, so the first click of each case really has
        // something to change.
        fIndustry.fOrders[11] = order(c);
        // Past the mark, the bar's right end: the order goes to its most, and the bar says why.
        bar->ShowText("(before)");
        // The click is on the last pixel of a bar 80 wide, near the full scale of 8 and far above
        // the 2 that the order takes.
        ClickView(steelBar, 79, 4);
        EXPECT_EQ(fIndustry.fOrders[11].fQuantity, 2);
        EXPECT_EQ(bar->GetText(), c.fSaid);
        // A second click there, and the arrow at the most, say it again.
        bar->ShowText("(before)");
        ClickView(steelBar, 79, 4);
        EXPECT_EQ(bar->GetText(), c.fSaid);
        bar->ShowText("(before)");
        // The order stands at 2, so the arrow asks for 3. It is refused with the same words, and
        // the quantity does not move.
        steel->HandleEvent(kEvtStepUp, nullptr, nullptr);
        EXPECT_EQ(bar->GetText(), c.fSaid);
        EXPECT_EQ(fIndustry.fOrders[11].fQuantity, 2);
    }
    // Within the order's most nothing is said.
    bar->ShowText("(before)");
    steel->HandleEvent(kEvtStepDown, nullptr, nullptr);
    EXPECT_EQ(fIndustry.fOrders[11].fQuantity, 1);
    EXPECT_EQ(bar->GetText(), "(before)");
    // As with any test that sets the shared pointer, it is cleared before its bar is freed.
    gInfoBar = nullptr;
    bar->Free();
}

TEST_F(PanelsTest, TheWarningPanelOffersTheDepartmentsThatAskAndEndsTheTurn)
{
    // Two bits are set, and two departments ask: the first and the fourth line are shown, while
    // the second and third stay hidden.
    Hooks().fDepartmentsWord = [] { return uint32_t(0x1001); };
    auto* warning = Place<TWarningView>(fPanel, "DLOG", Rect{100, 100, 400, 400}, 4000);
    for (int i = 1; i <= 5; ++i) {
        const char msg[5] = {'m', 's', 'g', char('0' + i), 0};
        const char pic[5] = {'p', 'i', 'c', char('0' + i), 0};
        // The lines and their buttons are hidden at first, so those seen later were shown by the
        // panel when it was set up.
        Place<TStaticText>(warning, msg, Rect{40, 30 * i, 200, 30 * i + 20})->SetShown(false, false);
        auto* button = Place<TUpDownPictureButton>(warning, pic, Rect{10, 30 * i, 30, 30 * i + 20}, 1205);
        button->SetEventNumber(kEvtDismiss);
        button->SetShown(false, false);
    }
    Place<TStaticText>(warning, "titl", Rect{10, 0, 290, 20});
    // The panel fills its lines here, so the texts and buttons must be in place and the
    // departments' hook must already answer.
    warning->DoPostCreate(0);
    EXPECT_EQ(Text(warning, "titl"), "Ministers request orders:");
    EXPECT_EQ(Text(warning, "msg1"), "Diplomacy");
    EXPECT_EQ(Text(warning, "msg4"), "Transport");
    EXPECT_EQ(Text(warning, "msg5"), "End Turn Now");
    EXPECT_FALSE(warning->FindSubView(MakeFourCC("msg2"))->fShown);
    EXPECT_FALSE(warning->FindSubView(MakeFourCC("pic3"))->fShown);
    ClickView(warning->FindSubView(MakeFourCC("pic4")), 5, 5);
    ClickView(warning->FindSubView(MakeFourCC("pic5")), 5, 5);
    // The fourth department's button asks for its own screen, 105, and the last button then asks
    // for 5, the end of the turn.
    EXPECT_EQ(fRequested, (std::vector<int32_t>{105, 5}));
}

TEST_F(PanelsTest, TheWorkforceBarsShowThePoolAndKeepTheTreasuryHidden)
{
    // The hook puts the power itself into the first count, so the 4 read in 'untr' proves that the
    // cluster asked for the power it was given and not for the one at the controls.
    Hooks().fLabourPool = [](int32_t power) { return LabourCounts{power, 7, 3}; };
    Hooks().fTreasury = [](int32_t) { return 12345; };
    auto* bars = Place<TCityBarCluster>(fPanel, "bars", Rect{0, 0, 300, 40});
    for (const char* id : {"untr", "trai", "prof", "trea"}) {
        const char name[5] = {id[0], id[1], id[2], id[3], 0};
        Place<TNumberText>(bars, name, Rect{0, 0, 40, 20});
    }
    bars->ShowCity(4);
    EXPECT_EQ(Find<TNumberText>(bars, "untr")->GetValue(), 4);
    EXPECT_EQ(Find<TNumberText>(bars, "prof")->GetValue(), 3);
    EXPECT_EQ(Find<TNumberText>(bars, "trea")->GetValue(), 12345);
    // The treasury's number is kept up to date although it is hidden, so its value can be read
    // without being shown.
    EXPECT_FALSE(Find<TNumberText>(bars, "trea")->fShown);

    auto* counter = Place<TProductionCluster>(fPanel, "prod", Rect{0, 50, 100, 80});
    auto* step = Place<TPicture>(counter, "valu", Rect{0, 0, 10, 10});
    fPanel->fEvents.clear();
    counter->HandleEvent(kEvtStepUp, step, nullptr);
    EXPECT_EQ(std::count(fPanel->fEvents.begin(), fPanel->fEvents.end(), kEvtStepUp), 1)
        << "without the pair and the reference the step only climbs the chain";
    // Both are needed for the counter to hand the step to the screen: a reference, and a first
    // value of the pair that is not 0.
    counter->fReference = 1;
    counter->SetPair(3, 0);
    // The list is cleared so that the two arrivals counted below come from one and the same step.
    fPanel->fEvents.clear();
    counter->HandleEvent(kEvtStepUp, step, nullptr);
    EXPECT_EQ(std::count(fPanel->fEvents.begin(), fPanel->fEvents.end(), kEvtStepUp), 2)
        << "handed to the screen, then up the chain";
    // The counter's two values are kept as set through its table; the steps go by the pair alone.
    TProductionCluster* asCluster = counter;
    asCluster->SetFirst(7);
    asCluster->SetSecond(-2);
    EXPECT_EQ(counter->fFirst, 7);
    EXPECT_EQ(counter->fSecond, -2);
    // The pair's first value is now 0 while the counter's own first value is still 7, and only the
    // pair decides.
    counter->SetPair(0, 5);
    fPanel->fEvents.clear();
    counter->HandleEvent(kEvtStepDown, step, nullptr);
    EXPECT_EQ(std::count(fPanel->fEvents.begin(), fPanel->fEvents.end(), kEvtStepDown), 1)
        << "without the pair's first value the step only climbs the chain, whatever the first value says";
    // Made by a template, it needs its value pane.
    const int32_t checks = ReportedAssertionCount();
    counter->DoPostCreate(0);
    EXPECT_EQ(ReportedAssertionCount(), checks) << "the value pane is there";
    // This counter gets no 'valu' child, so its set-up has to raise the number of reports.
    auto* bare = Place<TProductionCluster>(fPanel, "pro2", Rect{0, 90, 100, 120});
    bare->DoPostCreate(0);
    EXPECT_GT(ReportedAssertionCount(), checks) << "a counter without its value pane is reported";
}

} // namespace
