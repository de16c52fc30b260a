// The screen audit finds each kind of fault on a small screen of test pictures: a text pane too narrow for
// its text, labels printed over each other, a text in the colour of its own background, a pixel of the
// transparency colour, a button that draws nothing or only an empty box, and a modal dialog behind a
// window; a screen without these gives no finding.
#include "tests/framework/WidgetFixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/UPictureButton.h"
#include "tools/ScreenAudit.h"

namespace {

using wtest::Place;
using wtest::Plain;
using wtest::TestPalette;
using wtest::TestPicture;

constexpr int32_t kScreen = 7300; // the number the findings are listed under
constexpr int16_t kLightPicture = 3001; // light grey, the backdrop
constexpr int16_t kGreyPicture = 3002;  // mid grey
constexpr int16_t kButtonPicture = 3003; // black with a white label across its middle
constexpr int16_t kKeyedPicture = 3004;  // black with a square of the transparency index
constexpr int16_t kBoxPicture = 3005;    // a black frame round a plain grey face: a button without a label

constexpr uint8_t kLight = 240, kGrey = 100, kBlack = 0;

class ScreenAuditTest : public wtest::WidgetTest {
protected:
    // Greys (index i is i, i, i), the transparency index magenta.
    TestPalette Palette() const override
    {
        TestPalette palette;
        for (int32_t i = 0; i < 256; ++i) palette[size_t(i)] = PaletteEntry{uint8_t(i), uint8_t(i), uint8_t(i), 0};
        palette[16] = PaletteEntry{255, 0, 255, 0};
        return palette;
    }
    std::vector<TestPicture> Pictures() const override
    {
        return {Plain(kLightPicture, 640, 480, kLight), Plain(kGreyPicture, 200, 100, kGrey),
                TestPicture{kButtonPicture, 60, 24,
                            [](int32_t x, int32_t y) { return uint8_t(x >= 12 && x < 48 && y >= 9 && y < 15 ? 255 : 0); }},
                TestPicture{kBoxPicture, 60, 24,
                            [](int32_t x, int32_t y) {
                                return uint8_t(x == 0 || y == 0 || x == 59 || y == 23 ? kBlack : kGrey);
                            }},
                TestPicture{kKeyedPicture, 40, 40,
                            [](int32_t x, int32_t y) { return uint8_t(x >= 10 && x < 14 && y >= 10 && y < 13 ? 16 : 0); }}};
    }
    // A screen of its own over the root window: the light backdrop and a grey patch.
    TView* Screen()
    {
        auto* screen = Place<TView>(fRoot, "scrn", Rect{0, 0, 640, 480});
        Place<TPicture>(screen, "back", Rect{0, 0, 640, 480}, kLightPicture);
        Place<TPicture>(screen, "grey", Rect{300, 200, 500, 300}, kGreyPicture);
        return screen;
    }
    static TStaticText* Text(TView* super, const char (&id)[5], Rect frame, const std::string& text,
                             COLORREF colour)
    {
        auto* view = Place<TStaticText>(super, id, frame);
        view->SetTextColor(colour, false);
        view->SetText(text, false);
        return view;
    }
    std::vector<std::string> Audit()
    {
        fRoot->ForceRedraw();
        Run(20);
        tools::ScreenAudit audit;
        audit.AuditNow(kScreen, [this](uint32_t ms) { Run(ms); });
        std::vector<std::string> lines;
        for (const tools::AuditFinding& f : audit.Findings()) lines.push_back(tools::FormatFinding(f));
        return lines;
    }
};

struct AuditCase {
    const char* fName;
    std::function<void(TView* screen)> fBuild;
    const char* fFinding; // the start of the one finding expected, "" for none
};

TEST_F(ScreenAuditTest, TheAuditFindsEachKindOfFaultAndNothingOnASoundScreen)
{
    const COLORREF black = os::MakeRGB(0, 0, 0);
    const COLORREF grey = os::MakeRGB(kGrey, kGrey, kGrey);
    const std::vector<AuditCase> cases = {
        {"a sound screen",
         [&](TView* s) {
             Text(s, "capt", Rect{20, 20, 300, 60}, "The harvest is in.", black);
             Place<TPictureButton>(s, "okay", Rect{20, 100, 80, 124}, kButtonPicture);
         },
         ""},
        {"a pane too narrow for its text",
         [&](TView* s) { Text(s, "narr", Rect{20, 20, 160, 36}, "The harvest is in and the granaries are full.", black); },
         "7300 'narr': text of "},
        {"a word wider than its pane", [&](TView* s) { Text(s, "word", Rect{20, 20, 40, 60}, "Granaries", black); },
         "7300 'word': text wider than its box"},
        {"two labels printed over each other",
         [&](TView* s) {
             Text(s, "lab1", Rect{20, 20, 200, 40}, "Wallachia", black);
             Text(s, "lab2", Rect{40, 22, 220, 42}, "Craiova", black);
         },
         "7300 'lab2': text printed over another text: \"Craiova\" over \"Wallachia\""},
        {"a text in the colour of its background",
         [&](TView* s) { Text(s, "dark", Rect{320, 220, 480, 260}, "Summer, 1840", grey); },
         "7300 'dark': contrast 1.0:1 < 4.5:1"},
        {"a pixel of the transparency colour",
         [&](TView* s) { Place<TPicture>(s, "keyd", Rect{100, 300, 140, 340}, kKeyedPicture); },
         "7300 'keyd': 12 pixels of the transparency colour"},
        {"a button that draws nothing", [&](TView* s) { Place<TPictureButton>(s, "blnk", Rect{20, 100, 80, 124}); },
         "7300 'blnk': a shown, enabled button draws nothing"},
        {"a button whose frame draws round an empty face",
         [&](TView* s) { Place<TPictureButton>(s, "box ", Rect{20, 100, 80, 124}, kBoxPicture); },
         "7300 'box ': a shown, enabled button draws a blank box"},
    };
    for (const AuditCase& c : cases) {
        SCOPED_TRACE(c.fName);
        TView* screen = Screen();
        c.fBuild(screen);
        const std::vector<std::string> findings = Audit();
        if (*c.fFinding == '\0') {
            EXPECT_TRUE(findings.empty()) << findings.front();
        } else {
            ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "none" : findings.back());
            EXPECT_EQ(findings[0].rfind(c.fFinding, 0), 0u) << findings[0];
        }
        fRoot->RemoveSubView(screen);
        screen->Free();
    }
}

TEST_F(ScreenAuditTest, AModalDialogBehindAWindowIsFoundAndOneInFrontIsNot)
{
    Place<TPicture>(fRoot, "back", Rect{0, 0, 640, 480}, kLightPicture);
    const auto open = [](TWindow* window, const char (&id)[5], Rect frame) {
        window->Init(0, nullptr, Point{frame.left, frame.top}, Point{frame.right - frame.left, frame.bottom - frame.top});
        window->fIdentifier = MakeFourCC(id);
        Place<TPicture>(window, "face", Rect{0, 0, frame.right - frame.left, frame.bottom - frame.top}, kGreyPicture);
        window->Open();
        return window;
    };
    for (const bool dialogFirst : {true, false}) {
        SCOPED_TRACE(dialogFirst ? "the dialog opened before the floating window" : "the dialog opened after it");
        TWindow* floater = nullptr;
        TWindow* dialog = nullptr;
        if (dialogFirst) dialog = open(new TWindow(), "DLOG", Rect{100, 100, 300, 200});
        floater = open(new TFloatWindow(), "bldg", Rect{150, 120, 350, 220});
        if (!dialogFirst) dialog = open(new TWindow(), "DLOG", Rect{100, 100, 300, 200});
        PushModalWindow(dialog);
        Run(20);
        tools::ScreenAudit audit;
        audit.CheckModalOrder(kScreen);
        const std::vector<tools::AuditFinding> findings = audit.Findings();
        if (dialogFirst) {
            ASSERT_EQ(findings.size(), 1u);
            EXPECT_EQ(tools::FormatFinding(findings[0]), "7300 'DLOG': the modal window lies behind the window 'bldg'");
        } else {
            EXPECT_TRUE(findings.empty());
        }
        RemoveModalWindow(dialog);
        dialog->CloseAndFree();
        floater->CloseAndFree();
        Run(20);
    }
}

TEST_F(ScreenAuditTest, AnItemOfAStringListIsMeasuredInItsPane)
{
    TView* screen = Screen();
    TStaticText* title = Text(screen, "titL", Rect{20, 20, 120, 36}, "", os::MakeRGB(0, 0, 0));
    tools::ScreenAudit audit;
    audit.CheckTextFits(kScreen, title, "Steel");
    EXPECT_TRUE(audit.Findings().empty());
    audit.CheckTextFits(kScreen, title, "The Canned Food and the Steel Rails");
    ASSERT_EQ(audit.Findings().size(), 1u);
    EXPECT_EQ(tools::FormatFinding(audit.Findings()[0]).rfind("7300 'titL': item of ", 0), 0u);
}

TEST(ScreenAuditContrast, TheContrastRatioIsTheWebGuidelinesOne)
{
    const os::PaletteEntry black{0, 0, 0}, white{255, 255, 255}, grey{118, 118, 118};
    EXPECT_NEAR(tools::ContrastRatio(black, white), 21.0, 1e-9);
    EXPECT_NEAR(tools::ContrastRatio(white, white), 1.0, 1e-9);
    EXPECT_NEAR(tools::ContrastRatio(grey, white), 4.54, 0.01);
    EXPECT_EQ(tools::NeededContrast(tools::kLargeTextPixels), 3.0);
    EXPECT_EQ(tools::NeededContrast(tools::kLargeTextPixels - 1), 4.5);
}

} // namespace
