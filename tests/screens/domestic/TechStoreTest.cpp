// The technology store on a small game: which technologies the page lists and in what order, how it pages,
// the middle column of each line by the power's status and prerequisites, and buying and cancelling (the
// treasury and credit the power may spend, the refund, the captions).
#include "screens/domestic/UTechStore.h"

#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "screens/domestic/DomesticText.h"
#include "screens/domestic/TechnologyTemplates.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TemplateTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace templatetest;

// Runs each test against the template of number 2300 and a small game world. A test writes its
// state into gTechMgr and the power, calls fPage->FillItems, and only then looks at lines or
// views, because the expected change shows up after a fill. Views are looked up again after each
// fill instead of being kept.
class TechStoreTest : public ::testing::Test {
protected:
    // The power the page is filled for. Tests that press a button also set gSimMgr->fCurrentPower
    // to it, since a press itself names no power.
    static constexpr int32_t kPower = 0;

    // A fatal assertion here keeps the test body from running, so the tests may use fPage without
    // checking it for null.
    void SetUp() override
    {
        fTree.reset(BuildTechnologyTemplates(nullptr, 2300));
        ASSERT_NE(fTree, nullptr);
        fTree->DoPostCreate(0);
        fPage = dynamic_cast<TTechStorePage*>(fTree->FindSubView(MakeFourCC("page")));
        ASSERT_NE(fPage, nullptr);
    }
    // Frees the panes while fGame still exists. fPage points into this tree and must not be used
    // afterwards.
    void TearDown() override { fTree.reset(); }

    // Only the technologies given are in the world.
    static void Invent(std::initializer_list<int32_t> technologies)
    {
        // The clearing makes each call replace the last one, so a test can invent six technologies
        // and then eleven without leftovers. The page does not follow by itself; FillItems must
        // come next.
        gTechMgr->fWorldHasTech.fill(0);
        for (int32_t t : technologies) gTechMgr->fWorldHasTech[size_t(t)] = 1;
    }
    // Reads the line data of all pages in page order, whereas ShownItems reads the views of one
    // page. With eleven technologies invented this would give eleven entries and ShownItems five.
    // Lines of another class are skipped.
    std::vector<int32_t> ListedTechnologies() const
    {
        std::vector<int32_t> out;
        for (const TLineData* line : fPage->fLines)
            if (auto* item = dynamic_cast<const TTechItemLine*>(line)) out.push_back(item->fTechnology);
        return out;
    }
    // The views of the page now shown, top to bottom.
    std::vector<TTechItemView*> ShownItems() const
    {
        std::vector<TTechItemView*> out;
        for (TView* view : fPage->fSubViews)
            if (auto* item = dynamic_cast<TTechItemView*>(view)) out.push_back(item);
        // Sorting by the top edge makes front() the highest line on the page whatever order the
        // subviews are held in.
        std::sort(out.begin(), out.end(),
                  [](const TView* a, const TView* b) { return a->fLocation.v < b->fLocation.v; });
        return out;
    }
    // Searches the shown page only: a technology listed on a later page gives null just as an
    // unlisted one does.
    TTechItemView* Item(int32_t technology) const
    {
        for (TTechItemView* view : ShownItems())
            if (view->fTechnology == technology) return view;
        return nullptr;
    }
    // Null means that the line has no 'purc' button, which is how the tests tell a line that
    // offers or cancels a purchase from one that shows something else. A null item also gives
    // null, so Button(Item(n)) needs no check in between.
    static TTextPictureButton* Button(TView* item)
    {
        return item ? dynamic_cast<TTextPictureButton*>(item->FindSubView(MakeFourCC("purc"))) : nullptr;
    }
    // Hands the event straight to the line with its button as the source. The item must not be
    // null. A line without the button would pass a null source, which counts as no click.
    static void Press(TTechItemView* item)
    {
        item->DoEvent(kEvtPictureDefault, item->FindSubView(MakeFourCC("purc")), nullptr);
    }
    // The array of five takes exactly four characters and the terminator, so an identifier of the
    // wrong length does not compile.
    TView* Corner(const char (&id)[5]) const { return fTree->FindSubView(MakeFourCC(id)); }

    // Declared before fTree so that the game is destroyed after the panes.
    gametest::TGame fGame;
    std::unique_ptr<TView, TreeDeleter> fTree;
    TTechStorePage* fPage = nullptr;
};

TEST_F(TechStoreTest, ThePageListsTheInventedTechnologiesNewestFirstButNeverTechnologyZero)
{
    // Technology 0 is invented here on purpose: the expected list of five shows that it is left
    // out even when the world has it.
    Invent({0, 1, 2, 5, 9, 28});
    fPage->FillItems(kPower);
    EXPECT_EQ(ListedTechnologies(), (std::vector<int32_t>{28, 9, 5, 2, 1}));
    // Five lines fit on the one page; no corner leads anywhere.
    EXPECT_EQ(fPage->fPageCount, 1);
    EXPECT_EQ(ShownItems().size(), 5u);
    EXPECT_FALSE(Corner("lcor")->fShown);
    EXPECT_FALSE(Corner("rcor")->fShown);
    // The lines stand 63 apart from the top of the page: 0, 63, 126, 189 and 252.
    for (size_t i = 0; i < ShownItems().size(); ++i) {
        EXPECT_EQ(ShownItems()[i]->fLocation, (Point{0, int32_t(63 * i)}));
        EXPECT_EQ(ShownItems()[i]->fSize, kTechLineSize);
    }
    // Filled again for another visit: the same lines, not twice as many.
    fPage->FillItems(kPower);
    EXPECT_EQ(ListedTechnologies().size(), 5u);
}

TEST_F(TechStoreTest, WithNothingInventedThePageIsEmptyAndBothCornersAreHidden)
{
    Invent({});
    fPage->FillItems(kPower);
    EXPECT_TRUE(ListedTechnologies().empty());
    EXPECT_TRUE(ShownItems().empty());
    EXPECT_FALSE(Corner("lcor")->fShown);
    EXPECT_FALSE(Corner("rcor")->fShown);
}

TEST_F(TechStoreTest, FiveLinesFillAPageAndTheCornersTurnThePages)
{
    Invent({1, 2, 3, 4, 5, 6});
    fPage->FillItems(kPower);
    EXPECT_EQ(fPage->fPageCount, 2) << "the sixth line starts page 2";
    EXPECT_EQ(ShownItems().size(), 5u);
    // Eleven lines split as 5 + 5 + 1: page 1 runs from 11 to 7, page 2 from 6 to 2, and page 3
    // holds only 1.
    Invent({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    fPage->FillItems(kPower);
    EXPECT_EQ(fPage->fPageCount, 3);
    // Must be fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(ShownItems().size(), 5u);
    EXPECT_EQ(ShownItems().front()->fTechnology, 11) << "the newest heads page 1";
    EXPECT_FALSE(Corner("lcor")->fShown);
    EXPECT_TRUE(Corner("rcor")->fShown);
    // The book turns the page forward twice: the last page holds the oldest one.
    TView* book = fTree->FindSubView(MakeFourCC("main"));
    // The turn is an event to the book with the corner as its source, not an event to the corner
    // or to the page.
    book->DoEvent(kEvtPictureDefault, Corner("rcor"), nullptr);
    EXPECT_EQ(ShownItems().front()->fTechnology, 6);
    EXPECT_TRUE(Corner("lcor")->fShown);
    book->DoEvent(kEvtPictureDefault, Corner("rcor"), nullptr);
    ASSERT_EQ(ShownItems().size(), 1u);
    EXPECT_EQ(ShownItems().front()->fTechnology, 1);
    EXPECT_FALSE(Corner("rcor")->fShown);
}

TEST_F(TechStoreTest, TheMiddleColumnFollowsStatusAndPrerequisites)
{
    // Technology 8 needs 7 and 3; 5 needs 1; 17 needs 10; 23 needs 5 and 12.
    Invent({5, 8, 17, 23});
    TTechMgr& tech = *gTechMgr;
    // Start from nothing owned, so that each line's column depends only on the statuses set below.
    tech.fStatus[kPower].fill(kTechNotOwned);
    tech.fStatus[kPower][0] = kTechOwned;
    tech.fStatus[kPower][1] = kTechOwned;
    tech.fStatus[kPower][3] = kTechOwned; // 8 lacks only its first prerequisite, 7
    tech.fStatus[kPower][10] = kTechOwned;
    tech.fStatus[kPower][17] = kTechBought;
    tech.fStatus[kPower][5] = kTechOwned;
    tech.fYearAcquired[kPower][5] = 12;
    fPage->FillItems(kPower);
    // Four lines fit on one page, so Item finds each of the cases below without turning pages.
    ASSERT_EQ(ShownItems().size(), 4u);

    struct ColumnCase {
        int32_t fTechnology;
        bool fButton;
    };
    const ColumnCase cases[] = {
        {5, false},  // owned: the year it came
        {8, false},  // 7 missing
        {17, true},  // bought: the button cancels
        {23, false}, // 12 missing (5 is owned)
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.fTechnology);
        TTechItemView* item = Item(c.fTechnology);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Button(item) != nullptr, c.fButton);
        auto* picture = dynamic_cast<TUpDownPictureButton*>(item->FindSubView(MakeFourCC("desc")));
        ASSERT_NE(picture, nullptr);
        // Picture numbers advance by two per technology: technology 8 has kTechPictureBase + 16.
        EXPECT_EQ(picture->fPictureId, kTechPictureBase + 2 * c.fTechnology);
        EXPECT_TRUE(picture->IsEnabled());
    }
    // A technology whose prerequisites the power owns offers itself at its price.
    tech.fStatus[kPower][7] = kTechOwned;
    // The button is looked up only after this refill, which brings the new status of technology 7
    // into the lines.
    fPage->FillItems(kPower);
    TTextPictureButton* buy = Button(Item(8));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->fCaption, MoneyText(3000));
    EXPECT_EQ(buy->fLocation, (Point{186, 18}));
    EXPECT_EQ(buy->fSize, (Point{83, 24}));
}

TEST_F(TechStoreTest, TheMissingPrerequisitesAreNamedOneOrBoth)
{
    // Technology 23 needs 5 and 12; technology 8 needs 7 and 3.
    struct MissingCase {
        std::vector<int32_t> fOwned;
        int32_t fTechnology;
        // The first slot is filled first: with 5 owned, technology 23 lacks only its second
        // prerequisite, yet 12 comes back in fFirst and fSecond is 0.
        int16_t fFirst, fSecond; // 0: none
    };
    const MissingCase cases[] = {
        {{}, 23, 5, 12},  // both missing: both named
        {{5}, 23, 12, 0}, // only the second missing: named as the one
        {{12}, 23, 5, 0}, // only the first missing
        {{3}, 8, 7, 0},
    };
    for (const MissingCase& c : cases) {
        gTechMgr->fStatus[kPower].fill(kTechNotOwned);
        gTechMgr->fStatus[kPower][0] = kTechOwned;
        for (int32_t t : c.fOwned) gTechMgr->fStatus[kPower][size_t(t)] = kTechOwned;
        // Starting at -1 shows that a 0 in the result was written by the call and not left over.
        int16_t first = -1, second = -1;
        gTechMgr->GetMissingPrerequisites(c.fTechnology, kPower, first, second);
        EXPECT_EQ(first, c.fFirst) << c.fTechnology;
        EXPECT_EQ(second, c.fSecond) << c.fTechnology;
    }
}

TEST_F(TechStoreTest, BuyingAndCancellingRestoresTheTreasuryAndTheCaption)
{
    Invent({8});
    TGreatPower& power = fGame.Power(kPower);
    gSimMgr->fCurrentPower = kPower;
    // Owning 3 and 7 completes the prerequisites of technology 8; without them its line would have
    // no button to press.
    for (int32_t t : {0, 3, 7}) gTechMgr->fStatus[kPower][size_t(t)] = kTechOwned;
    gTechMgr->fStatus[kPower][8] = kTechNotOwned;
    power.fTreasury = 5000;
    power.fCreditLimit = 0;
    fPage->FillItems(kPower);
    TTechItemView* item = Item(8);
    TTextPictureButton* button = Button(item);
    ASSERT_NE(button, nullptr);
    // The first press buys: 5000 - 3000 leaves 2000, and the caption stops being the price.
    Press(item);
    EXPECT_EQ(gTechMgr->GetStatus(kPower, 8), kTechBought);
    EXPECT_EQ(power.fTreasury, 2000);
    EXPECT_NE(button->fCaption, MoneyText(3000));
    // The same item and button serve for the second press without a refill, so a purchase has to
    // update the line in place. The full 3000 comes back.
    Press(item);
    EXPECT_EQ(gTechMgr->GetStatus(kPower, 8), kTechNotOwned);
    EXPECT_EQ(power.fTreasury, 5000);
    EXPECT_EQ(button->fCaption, MoneyText(3000));
    EXPECT_EQ(gTechMgr->GetYearAcquired(kPower, 8), 0);
}

// The price is 3000 and the funds are the treasury plus the credit limit divided by 100. 2000 with
// 100000 gives 2000 + 1000 = 3000 and buys; with 99999 the credit counts as 999, the sum is 2999,
// and nothing is bought.
TEST_F(TechStoreTest, FundsEqualToThePriceBuyOneLessDoesNot)
{
    Invent({8});
    TGreatPower& power = fGame.Power(kPower);
    gSimMgr->fCurrentPower = kPower;
    for (int32_t t : {0, 3, 7}) gTechMgr->fStatus[kPower][size_t(t)] = kTechOwned;
    struct FundsCase {
        int32_t fTreasury;
        int32_t fCreditLimit; // hundredths
        bool fBought;
    };
    const FundsCase cases[] = {
        {3000, 0, true},      // exactly the price
        {2999, 0, false},     // one less
        {2000, 100000, true}, // treasury and credit together
        {2000, 99999, false}, // the credit truncates toward zero: 999
        {-500, 350000, true}, // the credit covers a debt
        {-1, 0, false},
    };
    for (const FundsCase& c : cases) {
        SCOPED_TRACE(c.fTreasury);
        // An earlier case may have bought the technology, and a press on a bought line would
        // cancel it instead.
        gTechMgr->fStatus[kPower][8] = kTechNotOwned;
        power.fTreasury = c.fTreasury;
        power.fCreditLimit = c.fCreditLimit;
        fPage->FillItems(kPower);
        Press(Item(8));
        EXPECT_EQ(gTechMgr->GetStatus(kPower, 8), c.fBought ? kTechBought : kTechNotOwned);
        // The whole price comes out of the treasury, which may go below zero: -500 with 3500 of
        // credit ends at -3500. A refused purchase leaves it untouched.
        EXPECT_EQ(power.fTreasury, c.fBought ? c.fTreasury - 3000 : c.fTreasury);
    }
}

TEST_F(TechStoreTest, ANegativeTreasuryWithoutCreditBuysOnlyWhatIsFree)
{
    TGreatPower& power = fGame.Power(kPower);
    gSimMgr->fCurrentPower = kPower;
    power.fTreasury = -2000;
    power.fCreditLimit = 0;
    // Funds stop at zero instead of going to -2000. That is why technology 1 at price 0 can still
    // be bought, while technology 2 at 1000 cannot.
    EXPECT_EQ(TechnologyFunds(kPower), 0);
    Invent({1, 2});
    gTechMgr->fStatus[kPower][1] = kTechNotOwned; // price 0
    gTechMgr->fStatus[kPower][2] = kTechNotOwned; // price 1000
    fPage->FillItems(kPower);
    Press(Item(1));
    Press(Item(2));
    EXPECT_EQ(gTechMgr->GetStatus(kPower, 1), kTechBought);
    EXPECT_EQ(gTechMgr->GetStatus(kPower, 2), kTechNotOwned);
    EXPECT_EQ(power.fTreasury, -2000);
    // Powers outside the range 0 to 6 have no funds.
    EXPECT_EQ(TechnologyFunds(-1), 0);
    EXPECT_EQ(TechnologyFunds(7), 0);
}

TEST_F(TechStoreTest, OnlyClicksOfTheLinesOwnButtonsCount)
{
    Invent({8});
    gSimMgr->fCurrentPower = kPower;
    for (int32_t t : {0, 3, 7}) gTechMgr->fStatus[kPower][size_t(t)] = kTechOwned;
    gTechMgr->fStatus[kPower][8] = kTechNotOwned;
    // Far more than the price of 3000, so a refusal below cannot come from a lack of money.
    fGame.Power(kPower).fTreasury = 50000;
    fPage->FillItems(kPower);
    TTechItemView* item = Item(8);
    ASSERT_NE(item, nullptr);
    // Each call breaks one condition: no source at all, a picture that is not part of the line,
    // and the right button with an event that is not a click.
    item->DoEvent(kEvtPictureDefault, nullptr, nullptr);
    item->DoEvent(kEvtPictureDefault, Corner("lcor"), nullptr);
    item->DoEvent(13, item->FindSubView(MakeFourCC("purc")), nullptr);
    EXPECT_EQ(gTechMgr->GetStatus(kPower, 8), kTechNotOwned);
    EXPECT_EQ(fGame.Power(kPower).fTreasury, 50000);
}

} // namespace
