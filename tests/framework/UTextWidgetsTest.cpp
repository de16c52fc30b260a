// Text widgets: numbers read from their text, drop shadows where the game puts them, the deluxe text's own
// colours and vertical centring, and the info bar that shows the help text of the view under the pointer.
#include "tests/framework/WidgetFixture.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "framework/TextFit.h"
#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "framework/UUtilities.h"

namespace {

using wtest::Place;

constexpr uint8_t kStyleIndex = 200;  // the style colour: the shadow of a drop-shadow text
constexpr uint8_t kSecondIndex = 201; // the colour drawn over it

// The bounding box of the pixels of an index in a frame rectangle (empty when there are none).
Rect Extent(const std::vector<uint8_t>& frame, const Rect& area, uint8_t index)
{
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            if (frame[size_t(y) * os::kFrameWidth + size_t(x)] == index)
                box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
    return box.left == INT_MAX ? Rect{} : box;
}

class TextWidgetTest : public wtest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        GetViewMgrGameHooks().fListString = [](int32_t list, int32_t item) {
            return std::to_string(list) + "/" + std::to_string(item);
        };
    }
    void TearDown() override
    {
        GetViewMgrGameHooks().fListString = nullptr;
        WidgetTest::TearDown();
    }
    // The game's information bar along the bottom of the screen, installed as the global one.
    TInfoBarText* InstallInfoBar()
    {
        auto* bar = new TInfoBarText();
        bar->Init(fRoot, Point{0, 440}, Point{640, 30}, Rect{}, MakeTextStyle(0, 12, 11111), 0);
        gInfoBar = bar;
        return bar;
    }
};

TEST_F(TextWidgetTest, ANumberTextReadsItsValueFromItsText)
{
    struct Case {
        const char* fText;
        int32_t fValue;
    };
    const Case kCases[] = {{"12", 12}, {"  -12x", -12}, {"", 0}, {"x", 0}, {"+7", 7}};
    auto* number = Place<TMyNumberText>(fRoot, "numb", Rect{10, 10, 100, 30});
    number->SetEnabledRedraw(false, false); // a readout: no edit control
    number->fValue = 99;
    for (const Case& c : kCases) {
        number->fText = c.fText;
        EXPECT_EQ(number->GetValue(), c.fValue) << '"' << c.fText << '"';
    }
    EXPECT_EQ(number->fValue, 99) << "the value field is left alone";
}

struct ShadowCase {
    const char* fName;
    int16_t fJustification;
    Rect fInset;
};

TEST_F(TextWidgetTest, ADropShadowTextDrawsItsSecondColourOnePixelUpAndLeftEvenBeyondItsFrame)
{
    const ShadowCase kCases[] = {
        {"left, at the frame's edge", 0, Rect{}},
        {"centred", 1, Rect{}},
        {"right, inset", -1, Rect{2, 2, 2, 2}},
    };
    const Rect frame{100, 100, 300, 140};
    const Rect around{frame.left - 2, frame.top - 2, frame.right + 2, frame.bottom + 2};
    for (const ShadowCase& c : kCases) {
        SCOPED_TRACE(c.fName);
        auto* text = Place<TDropShadowText>(fRoot, "shad", frame);
        text->fInset = c.fInset;
        text->SetJustification(c.fJustification, false);
        text->SetText("Treasury", false);
        SetDropShadowTextStyle(text, 0, 12, 11120 /* 201 */, 11123 /* 200 */);
        Repaint();
        const std::vector<uint8_t> shot = Frame();
        const Rect shadow = Extent(shot, around, kStyleIndex);
        const Rect top = Extent(shot, around, kSecondIndex);
        ASSERT_FALSE(EmptyRect(shadow));
        ASSERT_FALSE(EmptyRect(top));
        EXPECT_EQ(top.left, shadow.left - 1);
        EXPECT_EQ(top.top, shadow.top - 1);
        EXPECT_EQ(top.right, shadow.right - 1);
        text->Free();
    }
}

TEST_F(TextWidgetTest, ADropShadowNumberTextTakesTheDefaultSecondColourAndStaysInItsFrame)
{
    const Rect frame{100, 100, 300, 140};
    auto* number = Place<TDropShadowNumberText>(fRoot, "year", frame);
    EXPECT_EQ(number->fSecondColor, 0u);
    number->SetEnabledRedraw(false, false);
    number->SetText("1888", false);
    SetDropShadowNumberTextStyle(number, 0, 14, 11120, 11123);
    Repaint();
    const std::vector<uint8_t> shot = Frame();
    const Rect around{98, 98, 302, 142};
    const Rect shadow = Extent(shot, around, kStyleIndex);
    const Rect top = Extent(shot, around, kSecondIndex);
    ASSERT_FALSE(EmptyRect(top));
    EXPECT_GE(top.left, frame.left) << "its clip is its frame";
    EXPECT_EQ(top.bottom, shadow.bottom - 1);
}

TEST_F(TextWidgetTest, ADeluxeTextDrawsInItsOwnColoursWithAnOptionalShadow)
{
    auto* text = new TDeluxeText();
    text->Init(fRoot, Point{100, 100}, Point{200, 40}, Rect{}, MakeTextStyle(0, 12, 11123), 0);
    EXPECT_EQ(text->fTextColor, PaletteIndex(200)) << "the style's colour";
    EXPECT_FALSE(text->IsEnabled()) << "inactive after Init";
    text->SetText("Deluxe", true);
    Repaint();
    const Rect around{98, 98, 302, 142};
    EXPECT_TRUE(EmptyRect(Extent(Frame(), around, kSecondIndex))) << "no shadow yet";
    text->fShadowColor = PaletteIndex(kSecondIndex);
    text->fShadowFlag = 1;
    text->ForceRedraw();
    Run(20);
    const std::vector<uint8_t> shot = Frame();
    const Rect shadow = Extent(shot, around, kSecondIndex);
    const Rect body = Extent(shot, around, kStyleIndex);
    EXPECT_EQ(shadow.left, body.left + 1);
    EXPECT_EQ(shadow.top, body.top + 1);
    text->SetActive(true);
    EXPECT_TRUE(text->IsEnabled());
    text->DoPostCreate(0);
    EXPECT_FALSE(text->IsEnabled()) << "made from a template: inactive";
}

TEST_F(TextWidgetTest, ADeluxeTextTakesItsTextFromAListCountedFromOne)
{
    auto* text = new TDeluxeText();
    text->Init(fRoot, Point{100, 100}, Point{200, 40}, Rect{}, MakeTextStyle(0, 12, 11123), 0);
    text->SetTextFromList(10032, 1);
    EXPECT_EQ(text->GetText(), "10032/0");
}

TEST_F(TextWidgetTest, CentringVerticallySplitsTheSpareHeight)
{
    auto* text = new TDeluxeText();
    text->Init(fRoot, Point{100, 100}, Point{200, 40}, Rect{}, MakeTextStyle(0, 12, 11123), 0);
    text->SetText("One line", false);
    const int32_t height = text->CentreVertically(false);
    ASSERT_GT(height, 0);
    struct Case {
        int32_t fViewHeight;
        int32_t fInset;
    };
    const Case kCases[] = {{height + 20, 10}, {height + 21, 10}, {height, 0}, {height - 1, 0}};
    for (const Case& c : kCases) {
        text->SetSize(Point{200, c.fViewHeight}, false);
        EXPECT_EQ(text->CentreVertically(false), height);
        EXPECT_EQ(text->fInset.top, c.fInset) << c.fViewHeight;
        EXPECT_EQ(text->fInset.bottom, c.fInset) << c.fViewHeight;
    }
}

TEST_F(TextWidgetTest, TheInfoBarReplacesItsTextOnlyForAnotherView)
{
    auto* bar = new TInfoBarText();
    bar->Init(fRoot, Point{0, 440}, Point{640, 30}, Rect{}, MakeTextStyle(0, 12, 11111), 0);
    bar->SetDefaultColors();
    EXPECT_EQ(bar->fJustification, -1);
    EXPECT_EQ(bar->fTextColor, ColorIdToColorRef(11116));
    EXPECT_EQ(bar->fShadowColor, ColorIdToColorRef(11111));
    EXPECT_EQ(bar->fTextStyle.fColor, ColorIdToColorRef(11111));
    EXPECT_EQ(bar->fShadowFlag, 1);
    const Rect a{10, 10, 50, 50};
    bar->ShowTextFor("first", a);
    bar->ShowTextFor("second", a);
    EXPECT_EQ(bar->GetText(), "first");
    bar->ShowTextFor("other view", Rect{60, 10, 90, 50});
    EXPECT_EQ(bar->GetText(), "other view");
    bar->ShowText("direct");
    EXPECT_EQ(bar->GetText(), "direct");
    bar->ShowTextFor("back to a", a);
    EXPECT_EQ(bar->GetText(), "back to a") << "a direct text forgets the last view";
}

// The height of a face's small letters: the rows an "x" drawn in it takes.
int32_t SmallLetterHeight(const os::Font& font)
{
    os::Image scratch(40, 40, true);
    scratch.Fill(0);
    os::DrawTextLine(scratch, font, 2, 20, "x", 1);
    int32_t top = 40, bottom = -1;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            if (scratch.GetPixel(x, y) == 1) top = std::min(top, y), bottom = std::max(bottom, y);
    return bottom < top ? 0 : bottom - top + 1;
}

// A text the bar's own type holds stands in it; every longer text takes the bar's one smaller type, chosen
// by the bar's height: the screens' body type (whose face is narrower) where two of its lines stand in the
// bar, else (the map's bar is 22 pixels high and its refusals name two long provinces) the compact type: the
// heading face's 8 points, without the shadow; never smaller. A text that fits in none of them is cut (the
// bar says so, and the screen audit lists it); the next short text is set in the bar's own type again.
TEST_F(TextWidgetTest, TheInfoBarSetsALongTextSmallerButNeverIllegibly)
{
    const std::string longText = "Transport: not visited this turn. Carry goods to your industry.";
    const std::string veryLong = longText + " " + longText + " " + longText;
    enum Type { kOwn, kBody, kCompact };
    struct Case {
        const char* fWhat;
        Point fSize;
        std::string fText;
        bool fDirect; // ShowText, else ShowTextFor
        Type fType;   // the type the text is set in
        bool fWhole;
    };
    const Case kCases[] = {
        {"a short text", {275, 22}, "Zoom.", true, kOwn, true},
        {"two lines in a bar of 30",
         {201, 30},
         "Start the game with this world and this country.",
         true,
         kBody,
         true},
        {"the map's bar", {275, 22}, longText, true, kCompact, true},
        {"the map's bar, for a view", {275, 22}, longText, false, kCompact, true},
        {"the offer desk's bar", {201, 22}, longText, false, kCompact, true},
        // The map's refusals and orders with the longest names the name maker makes.
        {"a refused transport",
         {275, 22},
         "Not possible: transport for 999 more; Sanallen-Linnirandrairs needs 999.",
         true,
         kCompact,
         true},
        {"a move by sea",
         {275, 22},
         "Click to send Sanallen-Linnirandrairs's army to Chuitsiupiantsy Chianik by transport (999 of 999).",
         true,
         kCompact,
         true},
        {"no border",
         {275, 22},
         "Not possible: Chuitsiupiantsy Chianik does not border Sanallen-Linnirandrairs, and no fleet landed "
         "there.",
         true,
         kCompact,
         true},
        {"a fleet's choice",
         {275, 22},
         "Choose your ships in the Strait of Sanallen-Linnirandrairs.",
         true,
         kCompact,
         true},
        {"a text too long for any type", {201, 22}, veryLong, true, kCompact, false},
    };
    const TextStyleRec heading = MakeTextStyle(0, 12, 11111);
    const TextStyleRec body = MakeTextStyle(0, kBodyTextSize, 11111);
    ASSERT_NE(heading.fFamily, body.fFamily) << "the bar's type and the body type are different faces";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fWhat);
        auto* bar = new TInfoBarText();
        bar->Init(fRoot, Point{0, 400}, c.fSize, Rect{}, heading, 0);
        bar->SetDefaultColors();
        if (c.fDirect)
            bar->ShowText(c.fText);
        else
            bar->ShowTextFor(c.fText, Rect{1, 1, 20, 20});
        EXPECT_EQ(bar->GetText(), c.fText);
        EXPECT_EQ(bar->fWhole, c.fWhole);
        if (c.fWhole) EXPECT_LE(bar->GetTextHeight() + 2, c.fSize.v) << "the text stands whole in the bar";
        const TextStyleRec shown = bar->fTextStyle;
        const auto holds = [&](TextStyleRec style, int32_t reserve) {
            bar->SetTextStyle(style, false);
            const bool fits = bar->GetTextHeight() + reserve <= c.fSize.v;
            bar->SetTextStyle(shown, false);
            return fits;
        };
        switch (c.fType) {
        case kOwn:
            EXPECT_EQ(shown.fFamily, heading.fFamily);
            EXPECT_EQ(shown.fSize, 12);
            EXPECT_FALSE(bar->fCompact);
            break;
        case kBody:
            EXPECT_EQ(shown.fFamily, body.fFamily);
            EXPECT_EQ(shown.fSize, kBodyTextSize);
            EXPECT_FALSE(bar->fCompact);
            EXPECT_TRUE(bar->BodyTypeTakesTwoLines());
            EXPECT_FALSE(holds(heading, 3)) << "the body type only when the bar's own cannot hold the text";
            break;
        case kCompact: {
            EXPECT_TRUE(bar->fCompact);
            EXPECT_EQ(shown.fFamily, heading.fFamily) << "the broad face, whose small letters stand apart";
            EXPECT_EQ(shown.fSize, kCompactTextSize);
            EXPECT_FALSE(holds(heading, 3)) << "the compact type only when the bar's own cannot hold the text";
            EXPECT_FALSE(bar->HoldsInBodyType(c.fText));
            const os::Font& font = GetFontForStyle(shown);
            EXPECT_GE(font.Height(), 10) << "a legible line";
            EXPECT_GE(SmallLetterHeight(font), 5) << "legible small letters";
            break;
        }
        }
        bar->ShowText("Zoom.");
        EXPECT_EQ(bar->fTextStyle.fSize, 12) << "a short text after it";
        EXPECT_EQ(bar->fTextStyle.fFamily, heading.fFamily) << "a short text after it";
        EXPECT_FALSE(bar->fCompact) << "a short text after it";
        bar->Free();
    }
}

// One bar, one look for its longer texts, within a margin: texts of every length from one word to a few
// lines, shown one after the other, are set in the bar's own type or in one other type (a text longer than
// two lines of the body type may take the compact type as well), and each whole text keeps 4 pixels clear
// left and right and a pixel above and below (the shadow's pixel besides). The bars took a point smaller,
// then the body type, then the compact type from one hover to the next, and two compact lines filled a
// 21-pixel bar with the letters on the frame.
TEST_F(TextWidgetTest, TheInfoBarsLongerTextsTakeOneLookWithinAMargin)
{
    const std::string words = "The civilian you command. Click a highlighted tile for its job, or join a game that "
                              "another player hosts, or send Sanallen-Linnirandrairs's army by transport.";
    const TextStyleRec heading = MakeTextStyle(0, 12, 11111);
    for (const Point size : {Point{275, 22}, Point{201, 30}, Point{214, 30}, Point{233, 33}, Point{274, 52},
                             Point{318, 25}, Point{360, 22}}) {
        SCOPED_TRACE(std::to_string(size.h) + " x " + std::to_string(size.v));
        auto* bar = new TInfoBarText();
        bar->Init(fRoot, Point{0, 400}, size, Rect{}, heading, 0);
        bar->SetDefaultColors();
        // Whether two lines of the body type stand in the bar with their margins.
        const bool bodyBar = 2 * GetFontForStyle(MakeTextStyle(0, kBodyTextSize, 11111)).Height() + 2 <= size.v;
        std::set<std::pair<int32_t, int32_t>> looks; // the types of the texts the bar's own does not hold
        for (size_t end = words.find(' '); end != std::string::npos; end = words.find(' ', end + 1)) {
            const std::string text = words.substr(0, end);
            bar->ShowText(text);
            const TextStyleRec& shown = bar->fTextStyle;
            const bool own = shown.fFamily == heading.fFamily && shown.fSize == 12;
            if (!own && bar->fWhole && !(bar->fCompact && bodyBar))
                looks.insert({shown.fFamily, shown.fSize});
            EXPECT_GE(bar->fInset.left, 4) << text;
            EXPECT_GE(bar->fInset.right, 4) << text;
            if (bar->fWhole) EXPECT_LE(bar->GetTextHeight() + (own ? 3 : 2), size.v) << text;
        }
        EXPECT_LE(looks.size(), 1u) << "the bar's longer texts take more than one look";
        bar->Free();
    }
}

// A bar given its type again while it shows a text (a screen's set-up gives its bar the screen's colours,
// and the map's set-up runs again at each refresh of the map, its last words still on the bar) shows the
// text as a bar given the type first shows it: fitted anew in the new type, centred in the bar. The map's
// bar kept the compact type's box, 10 pixels high, and drew a text the bar's own type takes two lines for
// in that type: its second line was cut, until the pointer gave the bar other words.
TEST_F(TextWidgetTest, ABarGivenItsTypeAgainFitsTheTextItShows)
{
    struct Restyle {
        const char* fWhat;
        std::function<void(TInfoBarText&)> fApply;
    };
    const Restyle kRestyles[] = {
        {"its default colours", [](TInfoBarText& bar) { bar.SetDefaultColors(); }},
        {"other colours", [](TInfoBarText& bar) { bar.SetColors(11115, 11116); }},
        {"a type of its own", [](TInfoBarText& bar) { bar.SetTextStyleRec(MakeTextStyle(0, 14, 11116), true); }},
    };
    const char* const kTexts[] = {
        "Zoom.",
        "The land here takes no such work. Click to move.",
        "Not possible: Chuitsiupiantsy Chianik does not border Sanallen-Linnirandrairs.",
    };
    const TextStyleRec heading = MakeTextStyle(0, 12, 11111);
    for (const Point size : {Point{275, 22}, Point{201, 30}}) {
        for (const Restyle& restyle : kRestyles) {
            for (const char* text : kTexts) {
                SCOPED_TRACE(std::string(restyle.fWhat) + ", " + std::to_string(size.h) + " x " +
                             std::to_string(size.v) + ": " + text);
                // The bar given its type after the text, and one given it before.
                auto* bar = new TInfoBarText();
                bar->Init(fRoot, Point{0, 400}, size, Rect{}, heading, 0);
                bar->SetDefaultColors();
                bar->ShowText(text);
                restyle.fApply(*bar);
                auto* fresh = new TInfoBarText();
                fresh->Init(fRoot, Point{0, 400}, size, Rect{}, heading, 0);
                fresh->SetDefaultColors();
                restyle.fApply(*fresh);
                fresh->ShowText(text);
                EXPECT_EQ(bar->GetText(), text);
                EXPECT_EQ(bar->fTextStyle.fFamily, fresh->fTextStyle.fFamily);
                EXPECT_EQ(bar->fTextStyle.fSize, fresh->fTextStyle.fSize);
                EXPECT_EQ(bar->fTextStyle.fColor, fresh->fTextStyle.fColor);
                EXPECT_EQ(bar->fCompact, fresh->fCompact);
                EXPECT_EQ(bar->fWhole, fresh->fWhole);
                EXPECT_EQ(bar->fInset, fresh->fInset) << "the text's box";
                if (fresh->fWhole)
                    EXPECT_LE(bar->GetTextHeight(), size.v - bar->fInset.top - bar->fInset.bottom)
                        << "the text stands whole in its box";
                bar->Free();
                fresh->Free();
            }
        }
    }
}

// Fitting a text legibly tells whether it fits: a text that even the body type cannot hold is left cut in
// the body type, and the caller knows it.
TEST_F(TextWidgetTest, FittingATextLegiblyTellsWhetherItFits)
{
    const std::string longText = "Transport: not visited this turn. Carry goods to your industry.";
    struct Case {
        Point fSize;
        std::string fText;
        bool fFits;
    };
    const Case kCases[] = {
        {{275, 21}, "Zoom.", true},
        {{201, 30}, "Start the game with this world and this country.", true},
        {{275, 21}, longText, false},
        {{201, 21}, longText + " " + longText, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fText);
        TStaticText* text = Place<TStaticText>(fRoot, "text", Rect{0, 0, c.fSize.h, c.fSize.v});
        text->SetText(c.fText, false);
        EXPECT_EQ(FitTextLegibly(*text, 12), c.fFits);
        EXPECT_EQ(text->GetTextHeight() <= c.fSize.v, c.fFits);
        if (!c.fFits) EXPECT_EQ(text->fTextStyle.fSize, kBodyTextSize) << "left in the body type";
        fRoot->RemoveSubView(text);
        text->Free();
    }
}

// A pane fitted again starts from its starting size's own face, whatever the text before it fell to: a text
// that fits the heading face is set in it, as on a pane that showed nothing before.
TEST_F(TextWidgetTest, FittingATextLegiblyAgainStartsFromTheStartingFace)
{
    const std::string longText = "Transport: not visited this turn. Carry goods to your industry.";
    TStaticText* text = Place<TStaticText>(fRoot, "text", Rect{0, 0, 275, 21});
    text->SetText(longText, false);
    EXPECT_FALSE(FitTextLegibly(*text, 14));
    ASSERT_NE(text->fTextStyle.fFamily, MakeTextStyle(0, 14, 0).fFamily) << "the long text fell to the body face";
    text->SetText("Zoom.", false);
    EXPECT_TRUE(FitTextLegibly(*text, 14));
    EXPECT_EQ(text->fTextStyle.fFamily, MakeTextStyle(0, 14, 0).fFamily);
    EXPECT_EQ(text->fTextStyle.fSize, 14);
    fRoot->RemoveSubView(text);
    text->Free();
}

TEST_F(TextWidgetTest, ThePointerOverAViewShowsItsHelpInTheInfoBar)
{
    auto* bar = InstallInfoBar();
    auto* button = Place<TControl>(fRoot, "butn", Rect{100, 100, 160, 124});
    SetViewHelpText("Press to go on.", button);
    auto* other = Place<TControl>(fRoot, "othr", Rect{200, 100, 260, 124});
    SetViewHelpText("Another help.", other);
    Move(120, 110);
    EXPECT_EQ(bar->GetText(), "Press to go on.");
    Move(220, 110);
    EXPECT_EQ(bar->GetText(), "Another help.");
    bar->Free();
    EXPECT_EQ(gInfoBar, nullptr) << "the bar's going clears the global";
    Move(120, 110); // no info bar: nothing to show, nothing to crash
}

// A view that gives the bar its own text while the pointer is over it, as the toolbar's panels do, and has
// no help text of its own.
class TTextGivingView : public TView {
public:
    bool AdjustCursor(Point where, RgnHandle cursorRgn) override
    {
        if (gInfoBar) gInfoBar->ShowText("Given by the view.");
        return TView::AdjustCursor(where, cursorRgn);
    }
};

// The pointer leaving a view with help for one without empties the bar, whether the text came from the
// view's help or was shown directly (after a click); a view giving the bar a text of its own keeps it; an
// item without help shows the help of the list round it.
TEST_F(TextWidgetTest, ThePointerOnAViewWithoutHelpEmptiesTheInfoBar)
{
    auto* bar = InstallInfoBar();
    auto* button = Place<TControl>(fRoot, "butn", Rect{100, 100, 160, 124});
    SetViewHelpText("Press to go on.", button);
    Place<TControl>(fRoot, "plai", Rect{200, 100, 260, 124});
    Place<TTextGivingView>(fRoot, "givr", Rect{300, 100, 360, 124});
    // A list with help whose items answer the pointer and have none of their own, and a pane whose help is
    // empty on purpose round an item.
    auto* list = Place<TControl>(fRoot, "list", Rect{400, 100, 500, 160});
    SetViewHelpText("Pick a difficulty.", list);
    list->fSubviewCursorFlag = 1;
    Place<TControl>(list, "itm1", Rect{0, 0, 100, 20})->fCursorFlag = 1;
    auto* quiet = Place<TControl>(fRoot, "quie", Rect{400, 200, 500, 260});
    SetViewHelpText("", quiet);
    quiet->fSubviewCursorFlag = 1;
    Place<TControl>(quiet, "itm2", Rect{0, 0, 100, 20})->fCursorFlag = 1;
    // A hidden row no click reaches tells nothing of what is not shown; a button drawn only while pressed
    // and a zone over a picture, which a click still acts on, keep their help.
    auto* hiddenRow = Place<TControl>(fRoot, "hrow", Rect{100, 300, 200, 320});
    SetViewHelpText("Coal: 4 of 9 carried", hiddenRow);
    hiddenRow->SetEnabledRedraw(false, false);
    hiddenRow->SetShown(false, false);
    auto* hiddenButton = Place<TPictureButton>(fRoot, "hbut", Rect{300, 300, 360, 324});
    SetViewHelpText("Save the game.", hiddenButton);
    hiddenButton->SetShown(false, false);
    auto* zone = Place<TControl>(fRoot, "door", Rect{400, 300, 460, 380});
    SetViewHelpText("Leave the lounge.", zone);
    zone->SetShown(false, false);
    struct Step {
        const char* fWhat;
        Point fTo;
        const char* fDirect; // shown directly before the move, or null
        const char* fShown;
    };
    const Step kSteps[] = {
        {"over the button", {120, 110}, nullptr, "Press to go on."},
        {"onto the plain view", {220, 110}, nullptr, ""},
        {"a text after a click, then onto the plain view",
         {230, 110},
         "Textile Mill: click the site to build",
         ""},
        {"onto the view that gives its own", {320, 110}, nullptr, "Given by the view."},
        {"back over the button", {130, 110}, nullptr, "Press to go on."},
        {"over an item of the list", {420, 110}, nullptr, "Pick a difficulty."},
        {"over the list below its item", {420, 150}, nullptr, "Pick a difficulty."},
        {"over an item of the pane with empty help", {420, 210}, nullptr, ""},
        {"over a hidden row", {150, 310}, nullptr, ""},
        {"over a button drawn only while pressed", {320, 310}, nullptr, "Save the game."},
        {"over a zone over the picture", {430, 340}, nullptr, "Leave the lounge."},
    };
    for (const Step& step : kSteps) {
        if (step.fDirect) bar->ShowText(step.fDirect);
        Move(step.fTo.h, step.fTo.v);
        EXPECT_EQ(bar->GetText(), step.fShown) << step.fWhat;
    }
    bar->Free();
}

// The control under a still pointer changes: the bar tells what the pointer rests on now, as a movement of the
// pointer would (its new help, the view that takes its place, nothing where it went), once the change is done;
// words a click gave the bar stay until the pointer moves.
TEST_F(TextWidgetTest, TheBarFollowsTheControlUnderAStillPointer)
{
    const Rect kButton{100, 100, 160, 124};
    struct Case {
        const char* fWhat;
        std::function<void(TControl* button, TView* root)> fChange;
        const char* fDirect; // given to the bar directly before the change, or null
        const char* fShown;
    };
    const Case kCases[] = {
        {"its help changes", [](TControl* b, TView*) { SetViewHelpText("Cancel the purchase.", b); }, nullptr,
         "Cancel the purchase."},
        {"it is hidden and disabled",
         [](TControl* b, TView*) {
             b->SetShown(false, true);
             b->SetEnabledRedraw(false, true);
         },
         nullptr, ""},
        {"another control takes its place",
         [kButton](TControl* b, TView* root) {
             b->Free();
             SetViewHelpText("Move the next unit.", Place<TControl>(root, "next", kButton));
         },
         nullptr, "Move the next unit."},
        {"it shrinks from under the pointer", [](TControl* b, TView*) { b->SetSize(Point{10, 24}, true); },
         nullptr, ""},
        {"a view with help is put over it",
         [kButton](TControl*, TView* root) {
             SetViewHelpText("The order stands.", Place<TView>(root, "covr", kButton));
         },
         nullptr, "The order stands."},
        {"a click gave the bar its own words", [](TControl* b, TView*) { SetViewHelpText("Cancel it.", b); },
         "Bought.", "Bought."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fWhat);
        auto* bar = InstallInfoBar();
        auto* button = Place<TControl>(fRoot, "butn", kButton);
        SetViewHelpText("Buy this technology.", button);
        Move(120, 110);
        ASSERT_EQ(bar->GetText(), "Buy this technology.");
        if (c.fDirect) bar->ShowText(c.fDirect);
        c.fChange(button, fRoot);
        Run(30);
        EXPECT_EQ(bar->GetText(), c.fShown);
        for (const FourCC id : {MakeFourCC("butn"), MakeFourCC("next"), MakeFourCC("covr")})
            if (TView* view = fRoot->FindSubView(id); view && view != fRoot) view->Free();
        bar->Free();
        Move(2, 2);
    }
}

TEST_F(TextWidgetTest, AnInfoBarOverAPictureHasThePictureRepaintedBehindTheNewText)
{
    auto* bar = new TInfoBarPictureText();
    bar->Init(fRoot, Point{100, 400}, Point{300, 30}, Rect{}, MakeTextStyle(0, 12, 11111), 0);
    bar->SetDefaultColors();
    Repaint();
    fRoot->fFill = 23;
    bar->ShowTextFor("text", Rect{1, 1, 2, 2});
    Run(20);
    EXPECT_EQ(fView->LastPaintClip(), (Rect{100, 400, 400, 430}));
    EXPECT_EQ(Pixel(399, 429), 23) << "the window behind the bar was painted anew";
    const int32_t paints = fView->PaintCount();
    bar->ShowTextFor("same view", Rect{1, 1, 2, 2});
    Run(20);
    EXPECT_EQ(fView->PaintCount(), paints);
    EXPECT_EQ(bar->GetText(), "text");
}

} // namespace
