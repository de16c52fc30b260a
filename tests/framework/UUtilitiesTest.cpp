// The screens' helpers: text colour ids and styles, text views and help texts found by id, worlds from
// pictures, events posted to views, keys, buckets, text lines, files, texts cut to a width, error reports.
#include "tests/framework/WidgetFixture.h"

#include <fstream>

#include "framework/DisplayMgr.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "oslayer/File.h"
#include "oslayer/WindowKeys.h"

namespace {

using fwtest::Seen;
using wtest::Place;
using wtest::Plain;

class UtilitiesTest : public wtest::WidgetTest {
protected:
    // The top ten rows run from 40 to 69 across and the rest is 80, so the halves share no value.
    // A picture turned upside down would show 80 at the top instead of 43 at column 3.
    std::vector<wtest::TestPicture> Pictures() const override
    {
        return {wtest::TestPicture{6000, 30, 20,
                                   [](int32_t x, int32_t y) { return uint8_t(y < 10 ? 40 + x : 80); }}};
    }
    // The keys are the list number times 100 plus the item: list 10032, item 3 is 1003203. The
    // tests below ask for items 1 and 3.
    std::vector<std::pair<int32_t, std::string>> Strings() const override
    {
        return {{1003201, "Open the game menu."}, {1003203, "Ask what a part of the screen is for."}};
    }
    // The root window stands in as the display manager's main view.
    void UseRootAsMainView()
    {
        gDisplayMgr = new TDisplayMgr();
        gDisplayMgr->fMainView = fRoot;
    }
    void TearDown() override
    {
        // Just the tests that call UseRootAsMainView have a display manager to take down. The root
        // is let go first, as it belongs to the base fixture.
        if (gDisplayMgr) {
            gDisplayMgr->fMainView = nullptr;
            delete gDisplayMgr;
            gDisplayMgr = nullptr;
        }
        WidgetTest::TearDown();
    }
};

TEST(ColorIds, MapToTheirPaletteIndicesZeroIsBlackAndAnythingElseIsAnIndex)
{
    // The edges matter most: 11110 lies just below the named ids and stays a plain index, 0x10005
    // keeps its low 16 bits and gives 5, and 0 is the exception that becomes 255.
    const std::pair<int32_t, int32_t> kCases[] = {
        {11111, 0},   {11112, 19},  {11113, 203}, {11114, 92},
        {11115, 210}, {11116, 40},  {11117, 1},   {11118, 1},
        {11119, 42},  {11120, 201}, {11121, 27},  {11122, 48},
        {11123, 200}, {11124, 227}, {5, 5},       {11110, 11110 & 0xFFFF},
        {0x10005, 5},   {0, 255}, // the default text colour: black, not the white of entry 0
    };
    for (const auto& [id, index] : kCases) EXPECT_EQ(ColorIdToColorRef(id), PaletteIndex(index)) << id;
}

TEST(TextStyles, TakeTheirFontFromTheSizeAndArePlain)
{
    struct Case {
        int16_t fFace, fSize;
        int32_t fColorId;
        TextStyleRec fStyle;
    };
    // Size 11 takes font 3 where 12 and 14 take font 1. The face passed in is dropped, even bold,
    // and the style comes out with face 0.
    const Case kCases[] = {
        {1, 12, 11111, TextStyleRec{1, 0, 12, PaletteIndex(0)}},
        {0, 11, 11116, TextStyleRec{3, 0, 11, PaletteIndex(40)}},
        {kFaceBold, 14, 7, TextStyleRec{1, 0, 14, PaletteIndex(7)}},
    };
    for (const Case& c : kCases) EXPECT_EQ(MakeTextStyle(c.fFace, c.fSize, c.fColorId), c.fStyle) << c.fSize;
    // The longer form keeps what the short one discards: the font number 22 and the bold face are
    // stored as given.
    EXPECT_EQ(MakeTextStyleEx(kFaceBold, 9, 11114, 22), (TextStyleRec{22, kFaceBold, 9, PaletteIndex(92)}));
    // The port's style and the fore colour are global, so they are reset before the check and
    // again after it, to leave nothing for later tests.
    ResetDrawingLayer();
    SetPortTextStyle(0, 14, 11114);
    EXPECT_EQ(GetTextStyle(), (TextStyleRec{1, 0, 14, PaletteIndex(92)}));
    EXPECT_EQ(gForeColor, PaletteIndex(92));
    ResetDrawingLayer();
}

TEST_F(UtilitiesTest, TextViewsAndHelpTextsAreFoundByIdOnTheMainView)
{
    UseRootAsMainView();
    auto* title = Place<TStaticText>(fRoot, "ttl1", Rect{10, 10, 200, 30});
    auto* flag = Place<TControl>(fRoot, "Flag", Rect{10, 40, 40, 60});
    SetupTextViewById(MakeFourCC("ttl1"), 0, 14, 11114, 1, "Title");
    EXPECT_EQ(title->GetText(), "Title");
    EXPECT_EQ(title->fTextStyle, MakeTextStyle(0, 14, 11114));
    EXPECT_EQ(title->fJustification, 1);
    // This form is given the view itself and a list and item, and replaces all that the call by id
    // had set.
    SetupTextViewFromList(title, 0, 12, 11111, -1, 10032, 3);
    EXPECT_EQ(title->GetText(), "Ask what a part of the screen is for.");
    SetHelpStringById(10032, 1, MakeFourCC("Flag"));
    EXPECT_EQ(flag->fHelpText, "Open the game menu.");
    EXPECT_EQ(flag->fHelpFlag, 1);
    // The view that was given the text is returned, so a caller can tell a hit from the null that
    // an unknown id yields further down.
    EXPECT_EQ(SetHelpTextById("Given", MakeFourCC("Flag")), flag);
    EXPECT_EQ(flag->fHelpText, "Given");
    EXPECT_EQ(FindMainSubview(MakeFourCC("none")), nullptr);
    EXPECT_EQ(SetHelpTextById("Nowhere", MakeFourCC("none")), nullptr);
}

TEST_F(UtilitiesTest, ADropShadowStyleSetsTheStyleColourAndTheSecondColour)
{
    auto* text = Place<TDropShadowText>(fRoot, "seas", Rect{10, 10, 200, 30});
    // The second colour comes before the text colour in the arguments: 11116 ends in fSecondColor
    // as index 40, and 11111 in the style.
    SetDropShadowTextStyle(text, 0, 12, 11116, 11111);
    EXPECT_EQ(text->fTextStyle, MakeTextStyle(0, 12, 11111));
    EXPECT_EQ(text->fSecondColor, PaletteIndex(40));
    auto* number = Place<TDropShadowNumberText>(fRoot, "year", Rect{10, 40, 200, 60});
    number->SetEnabledRedraw(false, false);
    SetDropShadowNumberTextStyle(number, 0, 14, 11116, 11111);
    EXPECT_EQ(number->fTextStyle, MakeTextStyle(0, 14, 11111));
    EXPECT_EQ(number->fSecondColor, PaletteIndex(40));
}

TEST_F(UtilitiesTest, AWorldMadeFromAPictureHoldsItTopRowFirst)
{
    GWorldPtr world = MakeGWorldFromPicture(6000);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->fImage->Width(), 30);
    EXPECT_EQ(world->fImage->Height(), 20);
    EXPECT_EQ(world->fImage->GetPixel(3, 0), 43);
    EXPECT_EQ(world->fImage->GetPixel(3, 15), 80);
    // Takes the address of the pointer and clears it, so the caller is not left holding a world
    // that is gone.
    TDisplayMgr::DisposeWorld(&world);
    EXPECT_EQ(world, nullptr);
    EXPECT_EQ(MakeGWorldFromPicture(6001), nullptr) << "a missing picture gives no world";
    EXPECT_FALSE(PictureExists(6001)) << "even after the drawing layer made a blank for it";
}

TEST_F(UtilitiesTest, AnEventPostedToAViewIsHandledAtOnce)
{
    auto* source = Place<TControl>(fRoot, "srce", Rect{10, 10, 20, 20});
    // No Run follows the post, so the event can be in the root's list only if it was handled
    // within the call.
    PostViewEvent(fRoot, 666, source);
    EXPECT_EQ(fRoot->fSeen, (std::vector<Seen>{{666, MakeFourCC("srce")}}));
}

TEST_F(UtilitiesTest, TheRightButtonsCodeAsksForTheKeyD)
{
    EXPECT_FALSE(IsKeyDown(2));
    // The key is queued one tick ahead and Run lets the message loop reach it. Code 2 and 'D' must
    // then agree, and code 2 must drop again once the key is up.
    os::headless::QueueKeyDown(os::NowMs() + 1, 'D');
    Run(10);
    EXPECT_TRUE(IsKeyDown(2));
    EXPECT_TRUE(IsKeyDown('D'));
    os::headless::QueueKeyUp(os::NowMs() + 1, 'D');
    Run(10);
    EXPECT_FALSE(IsKeyDown(2));
}

TEST(Buckets, AreFoundByTakingTheWidthsOffInOrder)
{
    const int32_t widths[] = {10, 20, 30};
    // Widths 10, 20 and 30 put the borders at 10, 30 and 60. For 25, taking off 10 leaves 15, less
    // than 20, so it is bucket 1. A value on a border belongs to the next bucket, and from 60 on
    // the result is 3, the number of widths.
    const std::pair<int32_t, int32_t> kCases[] = {{25, 1}, {5, 0},  {0, 0},   {10, 1},
                                                  {59, 2}, {60, 3}, {1000, 3}};
    for (const auto& [value, bucket] : kCases) EXPECT_EQ(FindBucket(widths, value), bucket) << value;
    EXPECT_EQ(FindBucket({}, 5), 0) << "no widths: no bucket to read past";
    // A width of zero holds nothing: 0 is not less than 0, so both are passed over and the result
    // is again the number of widths.
    const int32_t zeros[] = {0, 0};
    EXPECT_EQ(FindBucket(zeros, 0), 2);
}

TEST(ErrorReports, NameWhereAndWhatInTheGamesWords)
{
    // The first three numbers are printed in another order than they are passed: 3, -1, 7 becomes
    // (7,3,-1). Date and time are arguments too, which keeps the expected text fixed.
    EXPECT_EQ(MakeErrorReport(3, -1, 7, "UMap", 120, "Jan  1 1999", "12:00:00"),
              "ERROR (7,3,-1)\n\nPlease record this information:\n'UMap' (line 120) compiled Jan  1 1999 at "
              "12:00:00");
}

class FileHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so the tests of this fixture do not share a file.
        fPath = (std::filesystem::temp_directory_path() /
                 ("tv_lines_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
    }
    // Removing a file that is not there is no error for std::filesystem::remove, so a test may
    // delete its file itself.
    void TearDown() override { std::filesystem::remove(fPath); }
    // Binary mode keeps CR, LF and zero bytes as given. The temporary stream closes at the end of
    // the statement, so the bytes are in the file before the test opens it.
    void Write(const std::string& bytes) { std::ofstream(fPath, std::ios::binary) << bytes; }
    std::string fPath;
};

TEST_F(FileHelpersTest, ATextLineEndsAtAnyLineEndAndIsAlwaysTerminated)
{
    struct Case {
        const char* fName;
        std::string fBytes;
        int32_t fCount;
        std::vector<std::string> fLines; // successive reads
    };
    // With a count of 3, "abcdef" is read as "abc", then "def", then an empty line at the end of
    // the file. An empty line and the end of the file both return 0, so the count alone does not
    // tell them apart. The text with a zero inside is built with its length, 5, or it would stop
    // at the zero.
    const Case kCases[] = {
        {"CR and LF: the LF is the next, empty line", std::string("abc\r\ndef"), 10, {"abc", "", "def", ""}},
        {"a zero ends a line", std::string("ab\0cd", 5), 10, {"ab", "cd"}},
        {"count characters without a line end are terminated", "abcdef", 3, {"abc", "def", ""}},
        {"the file ends inside a line", "xyz", 10, {"xyz", ""}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fName);
        Write(c.fBytes);
        os::File file(fPath, os::FileMode::kRead);
        ASSERT_TRUE(file.IsOpen());
        for (const std::string& expected : c.fLines) {
            // One place more than the count, for the terminator. The filling of '#' ensures that a
            // zero found in the buffer was put there by ReadTextLine.
            std::vector<char> buffer(size_t(c.fCount) + 1, '#');
            const int32_t stored = ReadTextLine(buffer.data(), c.fCount, file);
            EXPECT_EQ(std::string(buffer.data()), expected);
            EXPECT_EQ(stored, int32_t(expected.size()));
        }
    }
}

TEST_F(FileHelpersTest, FilesAreTestedAndDeleted)
{
    EXPECT_FALSE(FileExists(fPath));
    EXPECT_FALSE(DeleteFileAt(fPath)) << "a missing file cannot be deleted";
    Write("x");
    EXPECT_TRUE(FileExists(fPath));
    EXPECT_TRUE(DeleteFileAt(fPath));
    EXPECT_FALSE(FileExists(fPath));
}

TEST_F(UtilitiesTest, ATextIsCutToAWidthWithDotsOrNotAtAll)
{
    // Must come before the widths are taken: the measuring here and the cutting below have to use
    // the same font.
    SetPortTextStyle(0, 12, 11111);
    const std::string text = "Kingdom of the Two Rivers";
    const int32_t full = StringWidth(text);
    struct Case {
        const char* fName;
        int32_t fWidth;
    };
    // The widths are taken from the measured text, so the cases keep their meaning in any font.
    // The last two leave no room for a letter with its dots.
    const Case kCases[] = {{"fits", full},
                           {"a little narrower", full - 1},
                           {"half", full / 2},
                           {"narrower than one letter and the dots", 2},
                           {"negative", -5}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fName);
        std::string cut = text;
        TruncateTextToWidth(cut, c.fWidth);
        if (c.fWidth >= full) {
            EXPECT_EQ(cut, text);
        } else if (cut.empty()) {
            // An empty result is accepted only where not even the first letter and the dots would
            // fit.
            EXPECT_LT(c.fWidth, StringWidth(text.substr(0, 1) + "..."));
        } else {
            EXPECT_LE(StringWidth(cut), c.fWidth);
            // Stops the case before the sizes below are subtracted from, and asks for at least two
            // letters ahead of the dots.
            ASSERT_GT(cut.size(), 4u);
            EXPECT_EQ(cut.substr(cut.size() - 3), "...");
            EXPECT_EQ(text.compare(0, cut.size() - 3, cut, 0, cut.size() - 3), 0);
            // One more character would not have fitted.
            EXPECT_GT(StringWidth(text.substr(0, cut.size() - 2) + "..."), c.fWidth);
        }
    }
}

} // namespace
