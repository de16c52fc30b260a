// The trade book lists, for one commodity, the sellers from nation 22 down to 0 and the bidders from 0 up to
// 22 when the power at the controls trades the commodity, else one line of text; it keeps the commodity it
// lists; its corners lead to the pages there are.
#include "screens/trade/TradeBook.h"

#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "screens/trade/TradeScreenClasses.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Assembles a trade book by hand on the game fixture's world and checks what it lists for a
// commodity. The tests write orders straight into the market and call ShowCommodity, which fills
// the sell and buy pages and sets the page count. Lines then turns a page back into a string of
// countries and texts to compare. The text hook answers with list and item numbers, so the
// expectations say which string was chosen without depending on its wording.
class TradeBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Strings of list 10048 get two places to fill in, so a test can see the values put into
        // them; the others come back as the bare list and item.
        GetViewMgrGameHooks().fListString = [](int32_t list, int32_t item) {
            return "L" + std::to_string(list) + "." + std::to_string(item) +
                   (list == 10048 ? " [1]/[2]" : "");
        };
        // Nation 0 is the power at the controls, so its own order decides whether a commodity's
        // sellers and bidders are listed.
        gSimMgr->fCurrentPower = 0;
        fBook = new TTradeBookView();
        fBook->Init(0, nullptr, Point{0, 0}, Point{500, 400});
        fSell = new TTradePageSellView();
        // The page size matters to the tests: the width of 224 comes back as the header's width,
        // and the height of 130 decides how many lines fit on a page.
        fSell->Init(fBook, Point{10, 10}, Point{224, 130});
        fSell->fIdentifier = MakeFourCC("tsol");
        fBuy = new TTradePageBuyView();
        fBuy->Init(fBook, Point{260, 10}, Point{224, 130});
        fBuy->fIdentifier = MakeFourCC("tbou");
        for (const char* id : {"lcor", "rcor"}) {
            auto* corner = new TView();
            corner->Init(0, fBook, Point{0, 380}, Point{20, 20});
            // The first letter of the table's id picks between two literals.
            corner->fIdentifier = MakeFourCC(id[0] == 'l' ? "lcor" : "rcor");
        }
        for (const char* id : {"titL", "rtil"}) {
            auto* title = new TDropShadowText();
            title->Init(fBook, Point{0, 0}, Point{200, 20}, 0, 0, -1, 0);
            title->fIdentifier = MakeFourCC(id[0] == 't' ? "titL" : "rtil");
        }
        // Called once the pages, corners and titles hang in the book with their ids set. The
        // corner test expects fLeftCorner and fRightCorner to be filled in after this.
        fBook->DoPostCreate(0);
    }
    void TearDown() override
    {
        // Only the book is freed here; the other panes were initialised with it as their
        // superview. The hook is global, so it is cleared for the tests that follow.
        fBook->Free();
        GetViewMgrGameHooks().fListString = nullptr;
    }
    void Order(int16_t commodity, int country, int16_t order)
    {
        // A positive order is an offer of that many units and -1 is a bid. The value goes directly
        // into the market, without the steps a player's order would take.
        gTradeMgr->fMarket[size_t(commodity)].fOrders[size_t(country)] = order;
    }
    // The countries of a page's nation lines in order, after its text lines ("T").
    static std::string Lines(const TPageView& page)
    {
        std::string out;
        for (const TLineData* line : page.fLines) {
            if (!out.empty()) out += ",";
            // The line's class tells what to print: a seller or bidder gives its country number, a
            // text line gives "T:" and its text. A header followed by sellers 20 and 9 reads
            // "T:L10049.1,20,9".
            if (auto* offer = dynamic_cast<const TTradeOfferNationLine*>(line))
                out += std::to_string(offer->fCountry);
            else if (auto* bid = dynamic_cast<const TTradeBidNationLine*>(line))
                out += std::to_string(bid->fCountry);
            else if (auto* text = dynamic_cast<const TTextLine*>(line))
                out += "T:" + text->fText;
        }
        return out;
    }

    gametest::TGame fGame;
    TTradeBookView* fBook = nullptr;
    TTradePageSellView* fSell = nullptr;
    TTradePageBuyView* fBuy = nullptr;
};

TEST_F(TradeBookTest, SellersComeFromTheLastNationDownAndBiddersFromTheFirstUp)
{
    Order(kCoal, 0, -1); // the power at the controls bids
    // Entered in ascending order, so the descending list expected below cannot simply be the order
    // of entry.
    for (int country : {2, 9, 20}) Order(kCoal, country, 4);
    for (int country : {5, 17}) Order(kCoal, country, -1);
    fBook->ShowCommodity(int16_t(kCoal));
    EXPECT_EQ(Lines(*fSell), "T:L10049.1,20,9,2");
    EXPECT_EQ(Lines(*fBuy), "T:L10049.2,0,5,17");
    EXPECT_EQ(fSell->fCommodity, kCoal);
    EXPECT_EQ(fBuy->fCommodity, kCoal);
    auto* header = dynamic_cast<TTextLine*>(fSell->fLines.front());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->fJustification, 1);
    EXPECT_EQ(header->fWidth, 224);
    EXPECT_EQ(header->fHeight, 28);
    EXPECT_EQ(fSell->fLines[1]->fHeight, 48);
    EXPECT_EQ(fBuy->fLines[1]->fHeight, 36);
    EXPECT_EQ(static_cast<TStaticText*>(fBook->FindSubView(MakeFourCC("titL")))->GetText(), "L10049.3");
}

TEST_F(TradeBookTest, ACommodityThePowerDoesNotTradeShowsOneTextAndAnEmptyBuyPage)
{
    for (int country : {2, 9}) Order(kCoal, country, 4);
    Order(kCoal, 5, -1);
    fBook->ShowCommodity(int16_t(kCoal));
    EXPECT_EQ(Lines(*fSell), "T:L10049.4");
    EXPECT_EQ(Lines(*fBuy), "");
    // The same commodity again changes nothing; -1 empties the pages.
    const TLineData* kept = fSell->fLines.front();
    fBook->ShowCommodity(int16_t(kCoal));
    // Compares the pointer and not the text, because a page filled anew would read the same.
    EXPECT_EQ(fSell->fLines.front(), kept);
    fBook->ShowCommodity(-1);
    EXPECT_EQ(fBook->fPageCount, 0);
    EXPECT_EQ(Lines(*fBuy), "");
    // For -1 the sell page still holds its one line of text; only the buy page has no lines at
    // all.
    EXPECT_EQ(Lines(*fSell), "T:L10049.4");
    EXPECT_EQ(fSell->fCommodity, -1);
}

TEST_F(TradeBookTest, TheCornersLeadToThePagesThereAre)
{
    TView* left = fBook->fLeftCorner;
    TView* right = fBook->fRightCorner;
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // One page: no corner.
    Order(kCoal, 0, 3);
    Order(kCoal, 4, 2);
    fBook->ShowCommodity(int16_t(kCoal));
    EXPECT_EQ(fBook->fPageCount, 1);
    EXPECT_FALSE(left->fShown);
    EXPECT_FALSE(right->fShown);
    // Two pages of sellers (two lines of 48 fit a page of 130 below the header): the right corner on page 1,
    // the left one on page 2.
    for (int country = 7; country < 12; ++country) Order(kOil, country, 1);
    Order(kOil, 0, -1);
    fBook->ShowCommodity(int16_t(kOil));
    // Sellers 7 to 11 make five lines of 48. The header and two of them take 28 + 2 * 48 = 124 of
    // the 130, and a third would need 172.
    ASSERT_GE(fBook->fPageCount, 2);
    EXPECT_EQ(fBook->fCurrentPage, 1);
    EXPECT_FALSE(left->fShown);
    EXPECT_TRUE(right->fShown);
    // Both corners send the same event, so the sender is what tells the book which way to turn.
    fBook->HandleEvent(kEvtPictureDefault, right, nullptr);
    EXPECT_EQ(fBook->fCurrentPage, 2);
    EXPECT_TRUE(left->fShown);
    // On page 2 the right corner depends on whether a third page exists, so the expectation is
    // worked out from the page count.
    EXPECT_EQ(right->fShown != 0, fBook->fPageCount > 2);
    EXPECT_EQ(fSell->fCurrentPage, 2);
    fBook->HandleEvent(kEvtPictureDefault, left, nullptr);
    EXPECT_EQ(fBook->fCurrentPage, 1);
}

TEST_F(TradeBookTest, AnOfferOfOneUnitHasNoNumber)
{
    Order(kCoal, 3, 1);
    Order(kCoal, 4, 12);
    // rfind with position 0 tests only the start of the string, so equality with 0 means "begins
    // with". Item 7 is the wording for one unit, item 8 the one with a number.
    EXPECT_EQ(TTradeOfferNationView::OfferText(kCoal, 3).rfind("L10048.7", 0), 0u);
    EXPECT_EQ(TTradeOfferNationView::OfferText(kCoal, 4).rfind("L10048.8", 0), 0u);
    EXPECT_NE(TTradeOfferNationView::OfferText(kCoal, 4).find("/12"), std::string::npos);
    // A seller's line carries the help text when the power at the controls bids for the commodity.
    Order(kCoal, 0, -1);
    fBook->ShowCommodity(int16_t(kCoal));
    ASSERT_FALSE(fSell->fSubViews.empty());
    // Without this flag the loop would pass even if the page held no offer view.
    bool found = false;
    for (TView* view : fSell->fSubViews)
        if (auto* offer = dynamic_cast<TTradeOfferNationView*>(view)) {
            found = true;
            // The brackets are expected as they stand: the help text is the list string with its
            // places not filled in.
            EXPECT_EQ(offer->fHelpText, "L10048.2 [1]/[2]") << "help text 3, counted as help texts are";
        }
    EXPECT_TRUE(found);
}

TEST_F(TradeBookTest, TheClassesAreMadeByName)
{
    // Registration comes first so that FromName can find the classes.
    RegisterTradeScreenClasses();
    for (const char* name :
         {"TTradeBookView", "TTradePageSellView", "TTradePageBuyView", "TTradeScreenPicture"}) {
        const os::RuntimeClass* cls = os::RuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        os::Object* object = cls->CreateObject();
        EXPECT_NE(dynamic_cast<TView*>(object), nullptr) << name;
        // The object was made without Init and has no superview, so the test deletes it itself,
        // also when the cast above fails.
        delete object;
    }
}

} // namespace
