// Books: the page view splits its lines into pages by height with their section headers, shows a page by
// making the lines' views, and the book's corners turn the pages.
#include "WidgetFixture.h"

#include "framework/UBook.h"
#include "framework/UUtilities.h"

namespace {

using wtest::Plain;
using wtest::TestPicture;

// A line that notes where it was laid out.
class TNotedLine : public TLineData {
public:
    // Points to the test's own list, so that all lines write into one sequence; a line without a
    // list notes nothing.
    std::vector<std::pair<int32_t, Point>>* fNotes = nullptr;
    int32_t fNumber = 0;
    // No view is made, only the number and position noted, so the layout can be checked without
    // any drawing. The order of the notes is the order in which the page lays out its lines.
    void MakeViews(TPageView* page, Point topLeft) override
    {
        (void)page;
        if (fNotes) fNotes->push_back({fNumber, topLeft});
    }
};

class BookTest : public wtest::WidgetTest {
protected:
    std::vector<TestPicture> Pictures() const override
    {
        // The sizes match the frames used below: the book is 480 by 400, and each corner is 41 by
        // 36, as in 53 - 12 and 392 - 356.
        return {Plain(3500, 480, 400, 30), Plain(3505, 41, 36, 31), Plain(3506, 41, 36, 32)};
    }
    std::vector<std::pair<int32_t, std::string>> Strings() const override
    {
        // The texts that the two page corners are expected to carry once the book's DoPostCreate
        // has run.
        return {{1003211, "Turn to the next page."}, {1003212, "Turn back to the previous page."}};
    }

    TPageView* MakePage(TView* super, Point size, FourCC id = MakeFourCC("page"))
    {
        auto* page = new TPageView();
        page->Init(super, Point{0, 0}, size);
        page->fIdentifier = id;
        return page;
    }
    // Lines numbered from 1 (negative numbers are headers).
    TNotedLine* Line(int32_t number, int32_t height, int16_t header = 0, int16_t reserve = 0)
    {
        auto* line = new TNotedLine();
        // A header of 0 means none and 1 the first section header added. The reserve is room that
        // must still be free below the line for it to stay on the page.
        line->Init(header, reserve, Point{100, height});
        line->fNotes = &fNotes;
        line->fNumber = number;
        return line;
    }
    std::vector<std::pair<int32_t, Point>> fNotes;
};

TEST_F(BookTest, TenLinesOfThirtyInAHundredPixelPageStartPagesAtOneFourSevenAndTen)
{
    TPageView* page = MakePage(fRoot, Point{200, 100});
    // One less than the height of 100. A line fits while its bottom edge is at most 99.
    EXPECT_EQ(page->fBottomMargin, 99);
    // Three lines end at 90; a fourth would end at 120, past 99, so each full page holds three.
    for (int32_t i = 1; i <= 10; ++i) page->AddLine(Line(i, 30));
    page->Paginate();
    // Page starts are line numbers counted from 1, not indexes from 0.
    EXPECT_EQ(page->fPageStarts, (std::vector<int32_t>{1, 4, 7, 10}));
    EXPECT_EQ(page->fPageCount, 4);
    page->ShowPage(2);
    EXPECT_EQ(fNotes, (std::vector<std::pair<int32_t, Point>>{{4, {0, 0}}, {5, {0, 30}}, {6, {0, 60}}}));
    EXPECT_EQ(page->fCurrentPage, 2);
    // Out of range: nothing changes.
    fNotes.clear();
    // Page 5 is past the last of four and page 0 is before the first. Neither is moved to the
    // nearest page; the call does nothing.
    page->ShowPage(5);
    page->ShowPage(0);
    EXPECT_TRUE(fNotes.empty());
    EXPECT_EQ(page->fCurrentPage, 2);
}

TEST_F(BookTest, AReserveMovesALineToTheNextPageWithoutTakingRoomItself)
{
    TPageView* page = MakePage(fRoot, Point{200, 100});
    page->AddLine(Line(1, 30));
    page->AddLine(Line(2, 30, 0, 40)); // needs 30 + 40 below y 30: 100 > 99
    page->AddLine(Line(3, 30));
    page->Paginate();
    EXPECT_EQ(page->fPageStarts, (std::vector<int32_t>{1, 2}));
    // Drops the old lines, so that the next ones are numbered from 1 again.
    page->Clear();
    page->AddLine(Line(1, 30));
    page->AddLine(Line(2, 30, 0, 39)); // 30 + 30 + 39 = 99: it fits
    page->AddLine(Line(3, 30));
    page->Paginate();
    EXPECT_EQ(page->fPageStarts, (std::vector<int32_t>{1}));
}

TEST_F(BookTest, ASectionHeaderTakesItsRoomAndIsRepeatedAtTheTopOfAPage)
{
    TPageView* page = MakePage(fRoot, Point{200, 100});
    page->AddSectionHeader(Line(-1, 20));
    for (int32_t i = 1; i <= 5; ++i) page->AddLine(Line(i, 30, 1));
    page->Paginate();
    // 20 + 30 + 30 = 80; the third line would end at 110: page 2 starts with it, its header first.
    EXPECT_EQ(page->fPageStarts, (std::vector<int32_t>{1, 3, 5}));
    page->ShowPage(2);
    EXPECT_EQ(fNotes, (std::vector<std::pair<int32_t, Point>>{{-1, {0, 0}}, {3, {0, 20}}, {4, {0, 50}}}));
}

TEST_F(BookTest, TwoPagesSideBySideTurnTwoAtATimeAndTheCornersShowOnlyWhereTheyLead)
{
    auto* book = new TBook();
    book->Init(fRoot, Point{0, 0}, Point{480, 400}, 0, 0, 3500);
    TPageView* page = MakePage(book, Point{400, 100});
    // The page view's width of 400 is split between the two pages shown, 200 for each.
    page->fPagesShown = 2;
    auto* left = wtest::Place<TPageCorner>(book, "lcor", Rect{12, 356, 53, 392}, 3506);
    auto* right = wtest::Place<TPageCorner>(book, "rcor", Rect{431, 356, 472, 392}, 3505);
    // Called once both corners are in the book, as their help texts are set by then.
    book->DoPostCreate(0);
    EXPECT_EQ(left->fHelpText, "Turn back to the previous page.");
    EXPECT_EQ(right->fHelpText, "Turn to the next page.");
    for (int32_t i = 1; i <= 15; ++i) page->AddLine(Line(i, 30)); // five pages of three
    page->Paginate();
    ASSERT_EQ(page->fPageCount, 5);
    page->ShowPage(1);
    // Called by hand because the page was shown directly; after a click on a corner the book does
    // this itself.
    book->UpdatePageCorners(1);
    // Two columns of 200: pages 1 and 2.
    EXPECT_EQ(fNotes.front(), (std::pair<int32_t, Point>{1, {0, 0}}));
    EXPECT_EQ(fNotes.back(), (std::pair<int32_t, Point>{6, {200, 60}}));
    EXPECT_FALSE(left->fShown);
    // A corner that leads nowhere is switched off as well as hidden.
    EXPECT_FALSE(left->IsEnabled());
    EXPECT_TRUE(right->fShown);
    // The right corner's lower-right half turns two pages.
    Run(10);
    Click(431 + 35, 356 + 30);
    EXPECT_EQ(page->fCurrentPage, 3);
    EXPECT_TRUE(left->fShown);
    Click(431 + 35, 356 + 30);
    // The left page goes 1, 3, 5. Page 5 stands alone, and the next pair would start at 7, past
    // the last page.
    EXPECT_EQ(page->fCurrentPage, 5);
    EXPECT_FALSE(right->fShown) << "on the last pair the right corner is hidden";
    EXPECT_FALSE(right->IsEnabled());
    // The left corner takes only its lower-left half (x < y).
    Click(12 + 30, 356 + 5);
    // The click was at (30, 5) within the corner, so x is not less than y and nothing turns; the
    // next one, at (5, 30), does turn back.
    EXPECT_EQ(page->fCurrentPage, 5);
    Click(12 + 5, 356 + 30);
    EXPECT_EQ(page->fCurrentPage, 3);
}

TEST_F(BookTest, ViewsMarkedDontAndTheBooksButtonsSurviveEveryPageChange)
{
    TPageView* page = MakePage(fRoot, Point{200, 100});
    auto* kept = wtest::Place<TPicture>(page, "keep", Rect{0, 0, 10, 10});
    // This view is kept for its user value, the one below for its identifier 'okay'; they are two
    // separate rules.
    kept->fUserValue = int32_t(MakeFourCC("dont"));
    auto* okay = wtest::Place<TPicture>(page, "okay", Rect{0, 0, 10, 10});
    auto* text = new TTextLine();
    text->Init(0, 0, Point{100, 30}, -1, 0);
    text->SetText("A line of the page");
    page->AddLine(text);
    auto* picture = new TPictureLine();
    picture->Init(0, 0, Point{41, 36}, 3505);
    page->AddLine(picture);
    page->Paginate();
    page->ShowPage(1);
    // Two kept views and one view for each of the two lines.
    ASSERT_EQ(page->fSubViews.size(), 4u);
    TStaticText* made = nullptr;
    TPicture* pictured = nullptr;
    for (TView* view : page->fSubViews) {
        if (auto* t = dynamic_cast<TStaticText*>(view)) made = t;
        // The kept views are pictures too, so they are ruled out to find the one made for the
        // picture line.
        if (auto* p = dynamic_cast<TPicture*>(view); p && view != kept && view != okay) pictured = p;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetText(), "A line of the page");
    EXPECT_EQ(made->fLocation, (Point{0, 0}));
    EXPECT_EQ(made->fTextStyle, MakeTextStyle(0, 12, kFirstTextColorId));
    ASSERT_NE(pictured, nullptr);
    EXPECT_EQ(pictured->fPictureId, 3505);
    // It starts where the text line of height 30 ends.
    EXPECT_EQ(pictured->fLocation, (Point{0, 30}));
    page->ShowPage(1);
    EXPECT_EQ(page->fSubViews.size(), 4u) << "the line views are made anew, not added to";
    page->Clear();
    // Clear takes away the lines and the views made for them, but not the two kept views.
    EXPECT_EQ(page->fSubViews.size(), 2u);
    EXPECT_NE(std::find(page->fSubViews.begin(), page->fSubViews.end(), kept), page->fSubViews.end());
    EXPECT_NE(std::find(page->fSubViews.begin(), page->fSubViews.end(), okay), page->fSubViews.end());
    EXPECT_EQ(page->fPageCount, 0);
    EXPECT_TRUE(page->fLines.empty());
    // A text line's style parts keep the high byte of each colour component.
    TTextLine styled;
    styled.SetStyleParts(2, 1, 14, 0x1234, 0xFF00, 0x00FF);
    // 0x1234 gives 0x12 and 0xFF00 gives 0xFF, while 0x00FF gives 0. A COLORREF has red in the
    // lowest byte and green in the next, so the result is 0xFF12.
    EXPECT_EQ(styled.fStyle.fColor, COLORREF(0x12 | 0xFF << 8));
    EXPECT_EQ(styled.fStyle.fFamily, 2);
}

} // namespace
