// The screen audit finds each kind of fault on a small screen of test pictures: a text pane too narrow for its
// text, a text pane below the bottom of the page it stands in, labels printed over each other, a text in the colour
// of its own background, a text typed into an entry field in its field's colour, a text set a few pixels high, a
// label covered by a picture drawn after it (on the screen, or in a map's world as the maps draw theirs), a map's
// label that reads only through its shadow or whose letters lie on a dark part of a light map, a pixel of the
// transparency colour, a button that draws nothing or only an empty box or that gives the information bar no help
// text of its own (a zone over the picture too), a hidden view no click reaches that gives the bar its help, a view
// whose help a view in front of it keeps from the bar, an entry field that gives no help, a face whose word spaces
// run its words together, a list whose help is lost over its items, a list's chosen row faint on its bar, a view
// that redrawn alone leaves pixels unlike its window's whole redraw, a modal dialog behind a window, and a text the
// game puts in the screen's bar that the bar cuts; a screen without these gives no finding.
#include "tests/framework/WidgetFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"
#include "framework/UViewMgr.h"
#include "oslayer/GfxText.h"
#include "platform/QuickDraw.h"
#include "screens/shell/MapPreview.h"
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
constexpr uint8_t kDarkBand = 70; // black reads on it at 2.4:1

// A map as the game's maps draw theirs: its label drawn once into a world of the screen's size (at the
// screen's coordinates), the world copied to the screen at every repaint, then its flag drawn.
class TLabelledMap : public TView {
public:
    os::IntRect fFlag; // where the flag stands, in screen pixels
    uint8_t fFace = kBlack;
    int32_t fShadow = -1; // the colour of a shadow drawn first, a pixel right and down; none when -1
    os::IntRect fBand;    // a dark band of the map under the label (a country's fill)
    void Draw(const Rect& rect) override
    {
        (void)rect;
        if (fWorld.IsEmpty()) {
            fWorld = os::Image(os::kFrameWidth, os::kFrameHeight, true);
            fWorld.Fill(kLight);
            os::FillRect(fWorld, fBand, kDarkBand);
            const os::Font& font = GetFontForStyle(MakeTextStyle(0, 12, 0));
            if (fShadow >= 0) os::DrawTextLine(fWorld, font, 101, 401, "Austria", uint8_t(fShadow));
            os::DrawTextLine(fWorld, font, 100, 400, "Austria", fFace);
        }
        const os::IntRect frame{fGlobalOrigin.h, fGlobalOrigin.v, fGlobalOrigin.h + fSize.h, fGlobalOrigin.v + fSize.v};
        os::StretchCopy(fWorld, frame, ScreenImage(), frame, os::RasterOp::kCopy);
        os::FillRect(ScreenImage(), fFlag, kGrey);
    }

private:
    os::Image fWorld;
};

// A label drawn into a world the screen never shows (a map of an earlier screen), where the screen now
// shows a blot of the label's colour over most of it (its first letters smeared a pixel every way, no
// readable text) and its ground elsewhere.
class TBlottedLabel : public TView {
public:
    void Draw(const Rect& rect) override
    {
        (void)rect;
        const os::Font& font = GetFontForStyle(MakeTextStyle(0, 12, 0));
        if (fWorld.IsEmpty()) {
            fWorld = os::Image(os::kFrameWidth, os::kFrameHeight, true);
            fWorld.Fill(kLight);
            os::DrawTextLine(fWorld, font, 100, 400, "Austria", kBlack);
        }
        // A blot, not a text drawn on the screen.
        const os::TextDrawObserver observer = os::SetTextDrawObserver(nullptr);
        for (const auto& [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            os::DrawTextLine(ScreenImage(), font, 100 + dx, 400 + dy, "Austr", kBlack);
        os::SetTextDrawObserver(observer);
    }

private:
    os::Image fWorld;
};

// A pane that sets its figure in a box wider than itself, as a row of figures does: the pane cuts it.
class TOverlongFigure : public TView {
public:
    void Draw(const Rect& rect) override
    {
        (void)rect;
        TextBox("The harvest is in.", Rect{0, 0, 260, 14}, 0);
    }
};

// An item of a list that empties the information bar when the pointer rests on it, as the items of a list
// once did: the list's own help is lost over it.
class TClearingItem : public TControl {
public:
    bool ShowHelpAndCursor(Point where, RgnHandle cursorRgn) override
    {
        (void)where, (void)cursorRgn;
        if (gInfoBar) gInfoBar->ClearText();
        return true;
    }
};

// A row that gives the information bar its help text whether it is shown or not.
class THelpfulRow : public TControl {
public:
    bool ShowHelpAndCursor(Point where, RgnHandle cursorRgn) override
    {
        (void)where, (void)cursorRgn;
        if (gInfoBar) gInfoBar->ShowTextFor(fHelpText, GetGlobalFrame());
        return true;
    }
};

// A map that draws a flag on a pole over its ground, but only when the update meets the pole's foot: a
// pane over the flag redrawn alone brings back the ground and leaves the pole standing.
class TFlagOnAPole : public TView {
public:
    bool fWholeFlag = false; // the flag drawn wherever the update meets it
    void Draw(const Rect& rect) override
    {
        PaintOf(Rect{0, 0, fSize.h, fSize.v}, kLight);
        const Rect flag{40, 20, 60, 32}, pole{40, 20, 42, 50};
        Rect meets{};
        if (SectRect(fWholeFlag ? Rect{40, 20, 60, 50} : Rect{40, 44, 42, 50}, rect, meets)) {
            PaintOf(flag, 0);
            PaintOf(pole, 0);
        }
    }

private:
    static void PaintOf(const Rect& r, uint8_t value)
    {
        ForeColorIndex(value);
        PaintRect(r);
        ForeColorIndex(0);
    }
};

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
        // A decoration: as the templates make one, a click does not reach it.
        Place<TPicture>(screen, "grey", Rect{300, 200, 500, 300}, kGreyPicture)->SetEnabledRedraw(false, false);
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
    // An information bar the screen's buttons show their help in.
    static TInfoBarText* InfoBar(TView* super)
    {
        auto* bar = Place<TInfoBarText>(super, "curs", Rect{20, 440, 620, 470});
        bar->SetColors(11114, 11116);
        gInfoBar = bar;
        return bar;
    }
    // The audit started before the screen is first drawn, as the game's tour starts it.
    std::vector<std::string> Audit(tools::ScreenAudit& audit)
    {
        fRoot->ForceRedraw();
        Run(20);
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
    const COLORREF pale = os::MakeRGB(kLight - 10, kLight - 10, kLight - 10);
    const std::vector<AuditCase> cases = {
        {"a sound screen",
         [&](TView* s) {
             Text(s, "capt", Rect{20, 20, 300, 60}, "The harvest is in.", black);
             Place<TPictureButton>(s, "okay", Rect{20, 100, 80, 124}, kButtonPicture)->SetHelpText("Go on.");
             InfoBar(s);
         },
         ""},
        {"a map's label clear of its flag",
         [&](TView* s) {
             Place<TLabelledMap>(s, "map ", Rect{0, 300, 640, 480})->fFlag = os::IntRect{200, 385, 204, 402};
         },
         ""},
        {"a map's dark label over a light shadow on its light ground",
         [&](TView* s) {
             auto* map = Place<TLabelledMap>(s, "map ", Rect{0, 300, 640, 480});
             map->fShadow = kLight + 10;
         },
         ""},
        {"a map's light label that reads only through its dark shadow",
         [&](TView* s) {
             auto* map = Place<TLabelledMap>(s, "map ", Rect{0, 300, 640, 480});
             map->fFace = kLight + 10;
             map->fShadow = kBlack;
         },
         "7300 'map ': label's letters under 3.0:1 on their ground: 100% of their pixels (median 1.1:1, text "
         "#fafafa): \"Austria\""},
        // Most of its box is light, so the box's ground reads well; the letters over the band do not.
        {"a map's dark label whose last letters lie on a dark band",
         [&](TView* s) {
             Place<TLabelledMap>(s, "map ", Rect{0, 300, 640, 480})->fBand = os::IntRect{128, 380, 146, 410};
         },
         "7300 'map ': label's letters under 3.0:1 on their ground: "},
        {"a map's label of an earlier screen under a blot of its colour",
         [&](TView* s) {
             Place<TBlottedLabel>(s, "blot", Rect{0, 300, 640, 480});
         },
         ""},
        {"a text pane below the bottom of its page",
         [&](TView* s) {
             TView* page = Place<TView>(s, "page", Rect{20, 20, 300, 100});
             Text(page, "low ", Rect{10, 70, 270, 110}, "The harvest is in.", black);
         },
         "7300 'low ': text runs below the bottom of 'page'"},
        {"a label covered by a picture drawn after it",
         [&](TView* s) {
             Text(s, "name", Rect{20, 20, 200, 40}, "Austria", black);
             Place<TPicture>(s, "flag", Rect{40, 18, 44, 42}, kGreyPicture);
         },
         "7300 'name': text covered by what 'flag' draws after it: \"Austria\""},
        {"a map's label covered by the flag it draws after copying its world",
         [&](TView* s) {
             Place<TLabelledMap>(s, "map ", Rect{0, 300, 640, 480})->fFlag = os::IntRect{120, 385, 124, 402};
         },
         "7300 'map ': label covered by what its pane draws after it: \"Austria\""},
        {"a text set a few pixels high",
         [&](TView* s) {
             TStaticText* text = Text(s, "tiny", Rect{20, 20, 300, 40}, "Standing: 40% of the best", black);
             TextStyleRec style = text->fTextStyle;
             style.fSize = 6;
             text->SetTextStyle(style, false);
         },
         "7300 'tiny': text set 7 px high, under 9 px"},
        {"an information bar's help text set smaller than the body text",
         [&](TView* s) {
             TInfoBarText* bar = InfoBar(s);
             bar->SetTextStyle(MakeTextStyleEx(0, 8, 11114, 1), false);
             bar->TDeluxeText::SetText("Transport: not visited this turn.", false);
         },
         "7300 'curs': information-bar text set 10 px high, under the body text's 14 px"},
        {"a text typed into an entry field in its field's colour",
         [&](TView* s) {
             auto* field = new TEditText();
             field->Init(s, Point{20, 20}, Point{200, 22}, 30);
             field->fIdentifier = MakeFourCC("plan");
             field->SetTextColor(pale, false);
             field->ActivateInWindow(false);
             os::headless::QueueText(os::NowMs() + 5, "Wessex");
             Run(20);
         },
         "7300 'plan': typed contrast 1.1:1 < 3.0:1"},
        {"a button that gives no help text",
         [&](TView* s) {
             InfoBar(s);
             Place<TPictureButton>(s, "okay", Rect{20, 100, 80, 124}, kButtonPicture);
         },
         "7300 'okay': a control the pointer answers gives no help text"},
        {"a picture a click acts on that gives no help text",
         [&](TView* s) {
             InfoBar(s);
             Place<TPicture>(s, "tabs", Rect{20, 100, 80, 124}, kButtonPicture);
         },
         "7300 'tabs': a control the pointer answers gives no help text"},
        {"a button the pointer passes over to its row's help text",
         [&](TView* s) {
             InfoBar(s);
             TView* row = Place<TView>(s, "row ", Rect{10, 90, 300, 130});
             row->SetHelpText("Clothing");
             Place<TPictureButton>(row, "buy ", Rect{10, 10, 70, 34}, kButtonPicture)->fCursorFlag = 0;
         },
         "7300 'buy ': a control the pointer answers gives only the help text of 'row ' round it"},
        {"a hidden row no click reaches that still gives its help text",
         [&](TView* s) {
             InfoBar(s);
             auto* row = Place<THelpfulRow>(s, "hidn", Rect{10, 90, 300, 130});
             row->SetHelpText("Coal: 4 of 9 carried");
             row->SetEnabledRedraw(false, false);
             row->SetShown(false, false);
         },
         "7300 'hidn': a hidden view gives the information bar its help text: \"Coal: 4 of 9 carried\""},
        {"a hidden row no click reaches, with help the pointer passes by",
         [&](TView* s) {
             InfoBar(s);
             auto* row = Place<TControl>(s, "hidn", Rect{10, 90, 300, 130});
             row->SetHelpText("Coal: 4 of 9 carried");
             row->SetEnabledRedraw(false, false);
             row->SetShown(false, false);
         },
         ""},
        {"a hidden row no click reaches, which says nothing",
         [&](TView* s) {
             InfoBar(s);
             auto* row = Place<TControl>(s, "hidn", Rect{10, 90, 300, 130});
             row->SetEnabledRedraw(false, false);
             row->SetShown(false, false);
         },
         ""},
        {"a zone over the screen's picture that tells what a click there does",
         [&](TView* s) {
             InfoBar(s);
             auto* zone = Place<TControl>(s, "door", Rect{10, 90, 300, 130});
             zone->SetHelpText("Leave the lounge.");
             zone->SetShown(false, false);
         },
         ""},
        {"a zone over the screen's picture that says nothing",
         [&](TView* s) {
             InfoBar(s);
             Place<TControl>(s, "door", Rect{10, 90, 300, 130})->SetShown(false, false);
         },
         "7300 'door': a control the pointer answers gives no help text"},
        {"a picture with help that a view in front of it covers",
         [&](TView* s) {
             InfoBar(s);
             Place<TPicture>(s, "face", Rect{20, 100, 80, 160}, kGreyPicture)
                 ->SetHelpText("The civilian you command.");
             Place<TView>(s, "over", Rect{10, 90, 200, 200})->SetHelpText(std::string());
         },
         "7300 'face': the help text of a view never reaches the bar: 'over' lies over it"},
        {"a picture with help that a view in front of it tells alike",
         [&](TView* s) {
             InfoBar(s);
             Place<TPicture>(s, "face", Rect{20, 100, 80, 160}, kGreyPicture)->SetHelpText("Cargo space: 4.");
             Place<TView>(s, "over", Rect{10, 90, 200, 200})->SetHelpText("Cargo space: 4.");
         },
         ""},
        {"an entry field that gives no help text",
         [&](TView* s) {
             InfoBar(s);
             auto* field = new TEditText();
             field->Init(s, Point{20, 100}, Point{200, 22}, 30);
             field->fIdentifier = MakeFourCC("plan");
             field->SetTextColor(os::MakeRGB(0, 0, 0), false);
             s->RemoveSubView(field);
             s->AddSubView(field, true); // in front of the screen's picture, as a template places a field
             field->ActivateInWindow(false);
         },
         "7300 'plan': an entry field the pointer rests on gives no help text"},
        {"an entry field that says what it takes",
         [&](TView* s) {
             InfoBar(s);
             auto* field = new TEditText();
             field->Init(s, Point{20, 100}, Point{200, 22}, 30);
             field->fIdentifier = MakeFourCC("plan");
             field->SetTextColor(os::MakeRGB(0, 0, 0), false);
             field->SetHelpText("Type a seed text.");
             s->RemoveSubView(field);
             s->AddSubView(field, true);
             field->ActivateInWindow(false);
         },
         ""},
        {"a list whose items keep its help",
         [&](TView* s) {
             InfoBar(s);
             auto* list = Place<TControl>(s, "list", Rect{10, 90, 300, 170});
             list->SetHelpText("Pick a difficulty.");
             Place<TControl>(list, "itm1", Rect{0, 0, 290, 20});
         },
         ""},
        {"a list whose help is lost over its items",
         [&](TView* s) {
             InfoBar(s);
             auto* list = Place<TControl>(s, "list", Rect{10, 90, 300, 170});
             list->SetHelpText("Pick a difficulty.");
             Place<TClearingItem>(list, "itm1", Rect{0, 0, 290, 20});
         },
         "7300 'itm1': the help text of 'list' is lost over its item: \"Pick a difficulty.\""},
        {"a text cut by the pane it stands in",
         [&](TView* s) {
             Place<TOverlongFigure>(s, "cut ", Rect{20, 20, 100, 40});
         },
         "7300 'cut ': text cut at the right by its pane: \"The harvest is in.\""},
        {"a pane too narrow for its text",
         [&](TView* s) {
             Text(s, "narr", Rect{20, 20, 160, 36}, "The harvest is in and the granaries are full.", black);
         },
         "7300 'narr': text of "},
        {"a word wider than its pane",
         [&](TView* s) {
             Text(s, "word", Rect{20, 20, 40, 60}, "Granaries", black);
         },
         "7300 'word': text wider than its box"},
        {"two labels printed over each other",
         [&](TView* s) {
             Text(s, "lab1", Rect{20, 20, 200, 40}, "Wallachia", black);
             Text(s, "lab2", Rect{40, 22, 220, 42}, "Craiova", black);
         },
         "7300 'lab2': text printed over another text: \"Craiova\" over \"Wallachia\""},
        {"a text in the colour of its background",
         [&](TView* s) {
             Text(s, "dark", Rect{320, 220, 480, 260}, "Summer, 1840", grey);
         },
         "7300 'dark': contrast 1.0:1 < 3.0:1"},
        {"a small text at 3.6:1 (the rules' red on its parchment reads 3.7:1)",
         [&](TView* s) {
             Text(s, "fair", Rect{20, 20, 300, 40}, "Sound Effects", os::MakeRGB(125, 125, 125));
         },
         ""},
        {"a small text at 2.8:1",
         [&](TView* s) {
             Text(s, "fain", Rect{20, 20, 300, 40}, "Sound Effects", os::MakeRGB(145, 145, 145));
         },
         "7300 'fain': contrast 2.8:1 < 3.0:1"},
        {"a pixel of the transparency colour",
         [&](TView* s) {
             Place<TPicture>(s, "keyd", Rect{100, 300, 140, 340}, kKeyedPicture);
         },
         "7300 'keyd': 12 pixels of the transparency colour"},
        {"a map whose flag a pane over it redraws whole",
         [&](TView* s) {
             auto* map = Place<TFlagOnAPole>(s, "map ", Rect{100, 300, 300, 400});
             map->fWholeFlag = true;
             Place<TView>(map, "over", Rect{50, 10, 90, 30});
         },
         ""},
        {"a map whose flag a pane over it leaves as a pole",
         [&](TView* s) {
             auto* map = Place<TFlagOnAPole>(s, "map ", Rect{100, 300, 300, 400});
             Place<TView>(map, "over", Rect{50, 10, 90, 30});
         },
         "7300 'over': a redraw of the TView alone leaves 100 pixels unlike its window's whole redraw, "
         "within "
         "(150, 320)-(160, 330)"},
        {"a button that draws nothing",
         [&](TView* s) {
             Place<TPictureButton>(s, "blnk", Rect{20, 100, 80, 124});
         },
         "7300 'blnk': a shown, enabled button draws nothing"},
        {"a button whose frame draws round an empty face",
         [&](TView* s) {
             Place<TPictureButton>(s, "box ", Rect{20, 100, 80, 124}, kBoxPicture);
         },
         "7300 'box ': a shown, enabled button draws a blank box"},
    };
    for (const AuditCase& c : cases) {
        SCOPED_TRACE(c.fName);
        tools::ScreenAudit audit;
        TView* screen = Screen();
        c.fBuild(screen);
        const std::vector<std::string> findings = Audit(audit);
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

// The words of a text as its own face sets them: the book face under its full hinting at a 14-pixel cell
// (here under another file's name, which the renderer hints fully) runs words together, and is found; the
// same face as the game's book face file, set at its design advances, is not.
TEST_F(ScreenAuditTest, AFaceWhoseWordSpacesRunTogetherIsFound)
{
    const std::string oldStandard = "/usr/share/fonts/truetype/fonts-oldstandard/OldStandard-Regular.ttf";
    if (!std::filesystem::exists(oldStandard)) GTEST_SKIP() << "fonts-oldstandard missing";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tv_audit_word_spaces";
    std::filesystem::create_directories(folder);
    for (const char* name : {"Antqua.ttf", "Hinted.ttf"})
        std::filesystem::copy_file(oldStandard, folder / name,
                                   std::filesystem::copy_options::overwrite_existing);
    os::SetFontFolder(folder.string());
    const struct {
        const char* fFile;
        const char* fFinding;
    } kCases[] = {
        {"Hinted.ttf",
         "7300 'help': text whose word spaces stand no wider than the gaps between its letters"},
        {"Antqua.ttf", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fFile);
        os::MapFace("Book Antiqua", c.fFile);
        // The drawing layer keeps the font last asked for: another one asked for, the new file is read.
        (void)GetFontForStyle(MakeTextStyle(0, 30, 0));
        tools::ScreenAudit audit;
        TView* screen = Screen();
        TStaticText* text =
            Text(screen, "help", Rect{20, 20, 620, 40},
                 "Your world in miniature. Click a great power to play it.", os::MakeRGB(0, 0, 0));
        text->SetTextStyle(MakeTextStyle(0, 10, 0), false); // the body type: the book face, a 14-pixel cell
        text->SetTextColor(os::MakeRGB(0, 0, 0), false);
        const std::vector<std::string> findings = Audit(audit);
        if (*c.fFinding == '\0') {
            EXPECT_TRUE(findings.empty()) << findings.front();
        } else {
            ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "none" : findings.back());
            EXPECT_EQ(findings[0].rfind(c.fFinding, 0), 0u) << findings[0];
        }
        fRoot->RemoveSubView(screen);
        screen->Free();
    }
    os::SetFontFolder("Data");
    os::MapDefaultFaces();
    std::filesystem::remove_all(folder);
}

// Several faults of one screen are each listed once, in the order of their panes, whatever order the screen
// drew them in.
TEST_F(ScreenAuditTest, TheFaultsOfOneScreenAreListedInTheOrderOfTheirPanes)
{
    tools::ScreenAudit audit;
    TView* screen = Screen();
    Text(screen, "word", Rect{20, 20, 40, 60}, "Granaries", os::MakeRGB(0, 0, 0));
    Text(screen, "dark", Rect{320, 220, 480, 260}, "Summer, 1840", os::MakeRGB(kGrey, kGrey, kGrey));
    const std::vector<std::string> findings = Audit(audit);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].rfind("7300 'dark': contrast", 0), 0u) << findings[0];
    EXPECT_EQ(findings[1].rfind("7300 'word': text wider than its box", 0), 0u) << findings[1];
}

// Each row of a list is chosen in turn and read on the bar under it (the pressed row's bar too); the list's
// own choice is put back after.
TEST_F(ScreenAuditTest, EachRowOfAListIsReadOnItsChosenBar)
{
    struct ViewMgrForTheBars {
        ViewMgrForTheBars() { gViewMgr = new TViewMgr(); }
        ~ViewMgrForTheBars()
        {
            delete gViewMgr;
            gViewMgr = nullptr;
        }
    } viewMgr;
    constexpr int16_t kWhiteBar = 13; // colour codes: palette index 250
    constexpr int16_t kGreyBar = 17;  // palette index 65
    const struct {
        const char* fName;
        int16_t fChosenBar, fPressedBar;
        std::vector<std::string> fFindings; // their starts
    } cases[] = {
        {"dark rows on white bars", kWhiteBar, kWhiteBar, {}},
        {"dark rows on a dark chosen bar",
         kGreyBar,
         kWhiteBar,
         {"7300 'itm1': chosen row: contrast 1.1:1 < 3.0:1", "7300 'itm2': chosen row: contrast 1.1:1 < 3.0:1"}},
        {"dark rows on a dark pressed bar", kWhiteBar, kGreyBar, {"7300 'itm1': pressed row: contrast", "7300 'itm2': pressed row: contrast"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fName);
        TView* screen = Screen();
        auto* list = Place<TRadioTextCluster>(screen, "list", Rect{20, 150, 220, 200});
        list->fSelectedColor = c.fChosenBar;
        list->fHiliteColor = c.fPressedBar;
        for (const auto& [id, text] : {std::pair{MakeFourCC("itm1"), "Easy"}, std::pair{MakeFourCC("itm2"), "Hard"}}) {
            auto* item = dynamic_cast<TDropShadowText*>(list->AddItem(id, 0, text, 20, -1));
            ASSERT_NE(item, nullptr);
            item->SetTextStyle(MakeTextStyle(0, 14, 0), false);
            item->fSecondColor = os::MakeRGB(70, 70, 70);
        }
        list->SelectItem(MakeFourCC("itm2"), false);
        fRoot->ForceRedraw();
        Run(20);
        tools::ScreenAudit audit;
        audit.CheckSelectedRows(kScreen);
        const std::vector<tools::AuditFinding> findings = audit.Findings();
        std::string listed;
        for (const tools::AuditFinding& f : findings) listed += tools::FormatFinding(f) + "\n";
        ASSERT_EQ(findings.size(), c.fFindings.size()) << listed;
        for (size_t i = 0; i < findings.size(); ++i)
            EXPECT_EQ(tools::FormatFinding(findings[i]).rfind(c.fFindings[i], 0), 0u) << tools::FormatFinding(findings[i]);
        EXPECT_EQ(list->fItemSelection, MakeFourCC("itm2"));
        for (TView* item : list->fSubViews) {
            const auto* row = dynamic_cast<TRadioText*>(item);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->fSelected, row->fIdentifier == MakeFourCC("itm2") ? 1 : 0);
            EXPECT_EQ(row->fHilite, 0);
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

// The texts the game puts in a screen's information bar besides its views' help (tools/BarTexts) are each
// shown in the screen's bar and drawn as the bar draws it: a text that stands whole, in the body type or,
// where the body type cannot hold it, in the compact type, gives no finding; one too long for the bar even
// so is cut at the bottom.
TEST_F(ScreenAuditTest, EachTextOfTheScreensBarIsShownInTheBar)
{
    struct Case {
        const char* fText;
        const char* fFinding; // the start of the one finding expected, "" for none
    };
    const std::string tooLong =
        "Not possible: Chuitsiupiantsy Chianik does not border Sanallen-Linnirandrairs, and no "
        "fleet landed there. Not possible: armies cannot march into the sea.";
    const Case kCases[] = {
        {"Click to select the army of Weangtoun.", ""},
        {"Not possible: transport for 999 more; Sanallen-Linnirandrairs needs 999.", ""},
        {tooLong.c_str(), "7300 'curs': text of 3 lines cut at the bottom"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fText);
        tools::ScreenAudit audit;
        TView* screen = Screen();
        auto* bar = Place<TInfoBarText>(screen, "curs", Rect{240, 5, 515, 26});
        bar->SetColors(11114, 11116);
        gInfoBar = bar;
        fRoot->ForceRedraw();
        Run(20);
        audit.CheckBarTexts(kScreen, {c.fText});
        EXPECT_EQ(bar->GetText(), "") << "the bar's own text is put back";
        const std::vector<tools::AuditFinding> findings = audit.Findings();
        if (*c.fFinding == '\0') {
            EXPECT_TRUE(findings.empty()) << tools::FormatFinding(findings.front());
        } else {
            ASSERT_EQ(findings.size(), 1u);
            EXPECT_EQ(tools::FormatFinding(findings[0]).rfind(c.fFinding, 0), 0u)
                << tools::FormatFinding(findings[0]);
        }
        fRoot->RemoveSubView(screen);
        screen->Free();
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
    // One bar for every size of text: the game's 3:1.
    for (const int32_t pixels : {9, 12, 16, 17, 30}) EXPECT_EQ(tools::NeededContrast(pixels), 3.0) << pixels;
}

} // namespace
