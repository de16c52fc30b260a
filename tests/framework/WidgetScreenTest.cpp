// A screen made of the widget set, laid out as a pane table: a toolbar with its buttons and readouts, a check
// box, radio pictures, an arrow stepper, a deluxe text, colour-keyed and world-kept pictures, an animation
// and the info bar. Clicked and animated through the window, it draws a pinned frame headless, and the same
// frame through the SDL window under a real display (Xvfb). TV_KEEP_FRAMES=DIR writes the frames there as BMP
// files; TV_HOLD_WINDOW_MS=N keeps the SDL window up that long for a screenshot.
#include "tests/framework/WidgetFixture.h"
#include "tests/support/SdlDisplayRun.h"

#include <cinttypes>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "framework/UAnimator.h"
#include "framework/UArrows.h"
#include "framework/UPictureButton.h"
#include "framework/UTextWidgets.h"
#include "framework/UToolBar.h"
#include "framework/UUtilities.h"
#include "framework/ViewTemplates.h"
#include "oslayer/GfxText.h"
#include "oslayer/WindowGeometry.h"
#include "tests/support/BmpFile.h"

namespace {

using os::headless::InputKind;
using os::headless::ScriptedInput;

// Drives one screen from its pane table to a composed frame, once for each back end, and compares
// the two results. DemoLayout names the panes, DemoPictures and GamePalette supply pixels and
// colours, and RunScreen installs the game hooks, builds the views, injects the clicks, steps the
// animator and copies what it finds into a ScreenResult before tearing down. The test checks the
// headless result, then passes it to SdlReport, which repeats the run. Hooks, fonts, animator and
// info bar are globals, so the runs must follow one another. The clicked points and the pinned
// hash depend on the layout and change with it.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";
// The frame the screen below draws with the DejaVu fonts.
constexpr uint64_t kExpectedHash = 0xfc03b4d7dee82f4eull;
// Ties the animation to its view: RunScreen gives the animation this key and TDemoWorkView looks
// it up by the same one. With two different keys the view would show just its plain panel.
constexpr AnimationKey kWorkKey = 1;

// ---- The screen's own views ----

// A stepper: the arrows' steps count its number up and down.
class TDemoStepper : public TCluster {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    // Returns 0 for a step it has used up; other events, and steps that arrive when there is no
    // number pane, go on to TCluster.
    int32_t DoEvent(int32_t number, TEventHandler* source, TEvent* event) override
    {
        auto* count = dynamic_cast<TNumberText*>(FindSubView(MakeFourCC("numb")));
        if (count && (number == kEvtStepUp || number == kEvtStepDown)) {
            // One up or down per event, so the two up clicks and the one down click in RunScreen
            // end at the 1 the test expects.
            count->SetValue(count->fValue + (number == kEvtStepUp ? 1 : -1), true);
            return 0;
        }
        return TCluster::DoEvent(number, source, event);
    }
};
const os::RuntimeClass TDemoStepper::kRuntimeClass = os::DeclareClass<TDemoStepper, TCluster>("TDemoStepper");
// The layout names its classes by string, so the name declared above must stay the same as the one
// in DemoLayout's pane.
const os::ClassRegistrar sRegisterTDemoStepper(TDemoStepper::kRuntimeClass);

// A panel that shows the animation of its key, as the map shows a civilian at work.
class TDemoWorkView : public TView {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
    // The view holds no pointer to the animation but looks it up at each draw, so an animation
    // that is not there leaves the panel and no stale pointer. The whole extent is painted
    // whatever part was asked for.
    void Draw(const Rect& rect) override
    {
        (void)rect;
        ForeColorIndex(32);
        PaintRect(GetExtent());
        if (TAnimation* work = FindAnimationFor(gAnimator, kWorkKey)) work->Draw(Point{0, 0});
    }
};
const os::RuntimeClass TDemoWorkView::kRuntimeClass = os::DeclareClass<TDemoWorkView, TView>("TDemoWorkView");
const os::ClassRegistrar sRegisterTDemoWorkView(TDemoWorkView::kRuntimeClass);

// ---- The layout ----

PaneSpec Pane(uint8_t depth, const char* cls, const char (&tag)[5], const char (&id)[5], int32_t l, int32_t t,
              int32_t w, int32_t h, int32_t picture = -1, bool shown = true, bool enabled = true)
{
    PaneSpec p;
    p.fDepth = depth;
    p.fClass = cls;
    // The tag parameters are references to arrays of five chars, four letters and the closing
    // zero, so a tag of another length does not compile. That is why "end " carries a trailing
    // space.
    p.fTag = MakeFourCC(tag);
    p.fIdentifier = MakeFourCC(id);
    p.fLeft = l;
    p.fTop = t;
    p.fWidth = w;
    p.fHeight = h;
    p.fShown = shown;
    p.fEnabled = enabled;
    // -1 stands for no picture and leaves the field at the default PaneSpec gives it.
    if (picture != -1) p.fPicture = picture;
    return p;
}

// Takes the pane by value and returns the changed copy, so it can wrap a Pane call inside the
// table. Colour index 20 is a starting value; RunScreen restyles the caption and the description
// later.
PaneSpec Text(PaneSpec p, const char* text, int16_t size, int16_t justification)
{
    p.fText = PaneText{text, 1, 0, size, PaletteIndex(20), justification};
    return p;
}

// The order of the rows matters: a pane of depth 2 belongs to the depth 1 pane before it, and its
// position counts from that parent. The second radio at (40, 0) in the cluster at (40, 150) covers
// x 80 to 103 and y 150 to 173 on the screen.
ViewTemplate DemoLayout()
{
    ViewTemplate t{9999, {}};
    // Built apart from the table because Pane has no parameter for the cluster's tag. It names the
    // first radio while the test expects the second at the end, so the selection must have come
    // from the click.
    PaneSpec radios = Pane(1, "TUberCluster", "clus", "rads", 40, 150, 200, 30);
    radios.fClusterTag = MakeFourCC("rad1");
    t.fPanes = {
        Pane(0, "TView", "view", "scrn", 0, 0, 640, 480),
        Pane(1, "TBackgroundPicture", "pict", "main", 0, 0, 640, 480, 9100),
        Pane(1, "TToolBarCluster", "clus", "tool", 0, 0, 640, 48),
        Pane(2, "TPictureButton", "pict", "Flag", 8, 8, 32, 32, 9105, false),
        Pane(2, "TUpDownPictureButton", "pict", "trad", 60, 9, 60, 30, 9110),
        Pane(2, "TUpDownPictureButton", "pict", "dipl", 130, 9, 60, 30, 9110),
        Pane(2, "TUpDownPictureButton", "pict", "city", 200, 9, 60, 30, 9110),
        Text(Pane(2, "TDropShadowText", "stat", "seas", 280, 14, 150, 22, -1, true, false), "", 12, 1),
        Text(Pane(2, "TDropShadowText", "stat", "trea", 440, 14, 100, 22, -1, true, false), "", 12, 1),
        Pane(2, "TTextPictureButton", "pict", "end ", 560, 9, 60, 30, 9110),
        Pane(1, "TCzechBox", "pict", "cbox", 40, 80, 20, 20, 9120),
        Text(Pane(1, "TDropShadowText", "stat", "cbxt", 68, 80, 150, 22, -1, true, false), "Hints on", 12, 0),
        radios,
        Pane(2, "TRadioPictureButton", "pict", "rad1", 0, 0, 24, 24, 9130),
        Pane(2, "TRadioPictureButton", "pict", "rad2", 40, 0, 24, 24, 9130),
        Pane(2, "TRadioPictureButton", "pict", "rad3", 80, 0, 24, 24, 9130),
        Pane(1, "TDemoStepper", "clus", "step", 40, 210, 120, 40),
        Pane(2, "TArrowsControl", "pict", "arws", 0, 0, 20, 40, 9140),
        Text(Pane(2, "TDropShadowNumberText", "nmbr", "numb", 30, 8, 60, 24, -1, true, false), "", 14, 0),
        Text(Pane(1, "TDeluxeText", "tevw", "desc", 280, 80, 320, 110), "", 12, 0),
        Pane(1, "TColorKeyPicture", "pict", "ckey", 280, 220, 80, 60, 9150),
        Pane(1, "TMegaPicture", "pict", "mega", 400, 220, 100, 60, 9160),
        Pane(1, "TDemoWorkView", "view", "work", 540, 220, 60, 60),
        Pane(1, "TInfoBarText", "tevw", "curs", 0, 446, 640, 30),
    };
    return t;
}

// ---- The pictures, in the game's palette ----

uint8_t Cube(int32_t r, int32_t g, int32_t b) // 0-5 each
{
    // Each component counts as a digit in base 6, from index 36 up: Cube(4, 0, 0) is 36 + 144 =
    // 180 and Cube(5, 5, 5) is 251. A component above 5 would run into the next digit and give
    // another colour.
    return uint8_t(36 + r * 36 + g * 6 + b);
}

bool Border(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The ring is one pixel wide: in a 60 by 30 picture it is columns 0 and 59 and rows 0 and 29.
    return x == 0 || y == 0 || x == w - 1 || y == h - 1;
}

// Each picture is a function from a pixel to a palette index, so the pixels come out the same in
// both runs and the frame's hash can be pinned.
std::vector<wtest::TestPicture> DemoPictures()
{
    using P = wtest::TestPicture;
    std::vector<P> p;
    p.push_back(P{9100, 640, 480, [](int32_t x, int32_t y) -> uint8_t {
                      // The toolbar takes rows 0 to 47: the last row is a line of index 20, the
                      // rest alternates between 24 and 25 every 80 pixels.
                      if (y < 48) return uint8_t(y == 47 ? 20 : 24 + (x / 80) % 2); // the toolbar's panel
                      if (y >= 440) return 22;                                      // the info bar's
                      // The toolbar and the info bar have returned already, so this edge applies
                      // to rows 48 to 439: four pixels left and right, and rows 436 to 439 at the
                      // bottom.
                      if (x < 4 || x >= 636 || y >= 436) return 20;
                      // A checkerboard of 16 pixel squares: at (16, 48) the sum is 1 + 3, even,
                      // which gives 18; at (32, 48) it is 2 + 3, odd, which gives 17.
                      return uint8_t(((x / 16 + y / 16) % 2) ? 17 : 18);
                  }});
    p.push_back(P{9105, 32, 32,
                  [](int32_t x, int32_t y) { return uint8_t(Border(x, y, 32, 32) ? 20 : Cube(4, 0, 0)); }});
    // The layout names just the first picture of this pair and of the two below; the second has
    // another fill or mark. The lambdas capture the id by value because they outlive the loop's
    // variable.
    for (int16_t id : {9110, 9111})
        p.push_back(P{id, 60, 30, [id](int32_t x, int32_t y) {
                          return uint8_t(Border(x, y, 60, 30) ? 20 : id == 9110 ? 31 : 27);
                      }});
    for (int16_t id : {9120, 9121})
        p.push_back(P{id, 20, 20, [id](int32_t x, int32_t y) {
                          if (Border(x, y, 20, 20)) return uint8_t(20);
                          // Both diagonals, cut to columns 4 to 15. The limits mirror each other,
                          // 19 - 4 = 15, so the cross sits in the middle of the 20 pixel box.
                          const bool cross = id == 9121 && (x == y || x == 19 - y) && x > 3 && x < 16;
                          return cross ? Cube(0, 0, 4) : uint8_t(17);
                      }});
    for (int16_t id : {9130, 9131})
        p.push_back(P{id, 24, 24, [id](int32_t x, int32_t y) {
                          // The squared distance from the centre saves a root: above 121 is
                          // outside the circle, 101 to 121 is its rim, and below 25 is the dot of
                          // the second picture. At (12, 1) it is 121, still rim; at (12, 2) it is
                          // 100, already inside.
                          const int32_t d = (x - 12) * (x - 12) + (y - 12) * (y - 12);
                          if (d > 121) return uint8_t(18);
                          if (d > 100) return uint8_t(20);
                          return id == 9131 && d < 25 ? Cube(0, 3, 0) : uint8_t(17);
                      }});
    p.push_back(P{9140, 20, 40, [](int32_t x, int32_t y) {
                      // Two triangles pointing away from the middle row.
                      const int32_t fromTip = y < 20 ? y - 3 : 36 - y;
                      // The half-width grows by one pixel every two rows from the tip. Row 3 has
                      // just column 10, row 16 has fromTip 13 and columns 4 to 16; the lower
                      // triangle mirrors this from row 36 up to row 23.
                      return uint8_t(fromTip >= 0 && fromTip < 14 && std::abs(x - 10) <= fromTip / 2 ? 22
                                                                                                     : 32);
                  }});
    p.push_back(P{9150, 80, 60, [](int32_t x, int32_t y) {
                      const int32_t d = (x - 40) * (x - 40) + (y - 30) * (y - 30);
                      // A ring between radius 20 and 30. The hole and the outside share index 16,
                      // so the keying must let the background through in both places.
                      return uint8_t(d < 400 ? 16 : d < 900 ? Cube(0, 4, 1) : 16);
                  }});
    p.push_back(P{9160, 100, 60,
                  [](int32_t x, int32_t y) { return uint8_t((x + y) % 20 < 6 ? Cube(3, 1, 4) : 16); }});
    for (int16_t f = 0; f < 5; ++f)
        p.push_back(P{int16_t(14000 + f), 40, 40, [f](int32_t x, int32_t y) {
                          // The bar moves seven pixels a frame: it starts at 4, 11, 18, 25 and 32,
                          // and the last one ends at 37, inside the 40 pixel picture. An animation
                          // that is a frame off therefore changes the frame's hash.
                          const int32_t bar = 4 + f * 7;
                          return uint8_t(x >= bar && x < bar + 6 && y > 4 && y < 36 ? Cube(5, 2, 0) : 16);
                      }});
    return p;
}

// The game palette from the data set's source.
wtest::TestPalette GamePalette()
{
    // Starts from the default palette, so an index the file does not set, or a file that cannot be
    // opened, still leaves a usable colour.
    wtest::TestPalette palette = wtest::DefaultTestPalette();
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/palette.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int32_t index = -1, r = 0, g = 0, b = 0;
        // A line counts when all four numbers parse and the index lies in 0 to 255, which keeps
        // the write inside the palette.
        if (fields >> index >> r >> g >> b && index >= 0 && index < 256)
            palette[size_t(index)] = PaletteEntry{uint8_t(r), uint8_t(g), uint8_t(b), 0};
    }
    return palette;
}

// Answers the view manager's request for a help text. A pair that is not in the table gives an
// empty string; item 19 is the text the test expects while the pointer rests on the trade button.
std::string HelpText(int32_t list, int32_t item)
{
    static const std::map<std::pair<int32_t, int32_t>, std::string> kTexts = {
        {{10032, 0}, "Open the game menu."},
        {{10032, 19}, "Board of Trade: set the nation's trade offers and bids."},
        {{10032, 20}, "Diplomacy: treaties, embassies, grants and trade policies."},
        {{10032, 21}, "Industry: buildings, workers and production."},
        {{10032, 7}, "Finish here and go on with the turn."},
        {{10032, 18}, "Season"},
        {{10032, 8}, "Year"},
        {{10032, 9}, "Treasury"},
    };
    auto it = kTexts.find({list, item});
    return it == kTexts.end() ? std::string() : it->second;
}

std::string Money(int32_t amount)
{
    std::string digits = std::to_string(amount);
    // Works from the right, so a comma put in does not shift the places still to come: 1234567
    // becomes 1234,567 at place 4 and then 1,234,567 at place 1. For 55555 there is one comma, at
    // place 2.
    for (int32_t at = int32_t(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return "$" + digits;
}

// Holds copies, since the widgets are gone by the time the results are compared. The frame is kept
// as palette indexes, the window as 32-bit pixels.
struct ScreenResult {
    std::vector<uint8_t> fFrame;
    os::FramePalette fPalette{};
    std::vector<uint32_t> fWindowPixels; // SDL only
    int fWindowWidth = 0;
    int fWindowHeight = 0;
    bool fWindowOpened = false;
    os::BackendKind fBackend = os::BackendKind::kNone;
    std::string fInfoText;
    bool fChecked = false;
    FourCC fRadio = 0;
    int32_t fCount = 0;
    std::string fSeason;
    std::string fTreasury;
};

class WidgetScreenTest : public wtest::WidgetTest {
protected:
    void SetUp() override {} // each run makes its own back end
    void TearDown() override {}
    std::vector<wtest::TestPicture> Pictures() const override { return DemoPictures(); }
    wtest::TestPalette Palette() const override { return GamePalette(); }

    void Inject(InputKind kind, int x = 0, int y = 0)
    {
        // The application runs after each input, so one event is dealt with before the next is
        // injected.
        os::headless::InjectInputNow(ScriptedInput{0, kind, x, y, 0, 0});
        Run(30);
    }
    void ClickAt(int x, int y)
    {
        Inject(InputKind::kMouseMove, x, y);
        Inject(InputKind::kMouseDown, x, y);
        Inject(InputKind::kMouseUp, x, y);
    }

    ScreenResult RunScreen(os::BackendKind backend);
    std::string SdlReport(const ScreenResult& headless);
};

ScreenResult WidgetScreenTest::RunScreen(os::BackendKind backend)
{
    Build(backend);
    OpenTestModules();
    ScreenResult out;
    // Records the back end that Build ended up with, which may differ from the one asked for;
    // SdlReport relies on this to tell a real SDL run.
    out.fBackend = fBackend;
    out.fWindowOpened = os::MainWindowOpen();
    // Remembered for the end of the run, where the fonts are put back just if they were changed
    // here. The hash is checked under the same condition, as other fonts draw other pixels.
    const bool fonts = std::filesystem::exists(std::string(kDejaVu) + "/DejaVuSerif.ttf");
    if (fonts) {
        // The data set's fonts: DejaVu Sans Bold for the game's bold face, DejaVu Serif for the book face.
        os::SetFontFolder(kDejaVu);
        os::MapFace("Belwe Bd BT", "DejaVuSans-Bold.ttf");
        os::MapFace("Book Antiqua", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf");
        os::FlushFonts();
    }
    ToolbarGameHooks hooks;
    // The fixed answers can be traced to the readouts: country 2 is the one ShowReadouts asks for,
    // Winter with turn 292 reads "Winter, 1888", and 55555 passes through Money to "$55,555".
    hooks.fIsCountryActive = [](int32_t country) { return country == 2; };
    hooks.fTreasury = [](int32_t) { return 55555; };
    hooks.fFormatMoney = Money;
    hooks.fSeasonText = [] { return std::string("Winter"); };
    hooks.fTurn = [] { return 292; };
    InstallToolbarGameHooks(std::move(hooks));
    GetViewMgrGameHooks().fListString = HelpText;

    // The screen, built from its table as the view factory builds every screen.
    TView* screen = BuildTemplate(nullptr, DemoLayout());
    EXPECT_NE(screen, nullptr);
    if (!screen) return out;
    // Nothing is drawn while the views are half made. The returned state is handed back afterwards
    // rather than simply switching drawing on.
    const int32_t drawing = SuspendDrawing();
    // The screen gets its parent and its host window first, so both are in place when the creation
    // calls run.
    fRoot->AddSubView(screen, true);
    screen->SetHostWindow(fRoot->GetHostWindow());
    screen->DoPostCreate(0);
    screen->FinishCreate();
    SetDrawingEnabled(drawing);
    // What its set-up does: captions, styles, the readouts and help texts, the info bar.
    auto* end = dynamic_cast<TTextPictureButton*>(screen->FindSubView(MakeFourCC("end ")));
    if (end) {
        end->fCaption = "Done";
        end->fTextSize = 12;
        end->fTextColorId = 11116;
        end->fShadowColorId = 11111;
    }
    if (auto* caption = dynamic_cast<TDropShadowText*>(screen->FindSubView(MakeFourCC("cbxt"))))
        SetDropShadowTextStyle(caption, 0, 12, 11116, 11111);
    auto* description = dynamic_cast<TDeluxeText*>(screen->FindSubView(MakeFourCC("desc")));
    if (description) {
        description->SetStyle(0, 12, 20);
        description->fShadowColor = ColorIdToColorRef(11111);
        description->fShadowFlag = 1;
        description->SetText("The toolbar above, a check box, three radio pictures and a stepper; pictures "
                             "keyed over the background and a worker at his task.",
                             false);
    }
    if (auto* mega = dynamic_cast<TMegaPicture*>(screen->FindSubView(MakeFourCC("mega"))))
        mega->SetDrawFlags(kMegaTransparent | kMegaWhole, false);
    auto* toolbar = dynamic_cast<TToolBarCluster*>(screen->FindSubView(MakeFourCC("tool")));
    if (toolbar) {
        toolbar->ShowReadouts(2);
        toolbar->SetHelpTexts();
    }
    // Must be set before the pointer moves: the help text of the button under it is read back
    // through this global at the end.
    gInfoBar = dynamic_cast<TInfoBarText*>(screen->FindSubView(MakeFourCC("curs")));
    if (gInfoBar) gInfoBar->SetDefaultColors();
    // Comes before the idler and the animation are added, since both calls use the gAnimator it
    // sets up.
    ReplaceGameAnimator();
    fApp->InstallIdler(gAnimator, false); // stepped here, so both back ends see the same frames
    auto* work = new TCivAnimation2();
    // The rectangle is 40 by 40, the size of the animation's pictures, with a margin of ten pixels
    // in the 60 by 60 view.
    work->Init(screen->FindSubView(MakeFourCC("work")), Rect{10, 10, 50, 50}, 0, kWorkKey);
    gAnimator->AddAnimation(work);
    fRoot->ForceRedraw();
    Run(50);

    // The player at work: the check box, the second radio, the stepper up twice and down once, the pointer
    // over the trade button; the worker three frames on.
    ClickAt(50, 90);
    // The centre of the second radio: 40 + 40 + 12 across and 150 + 12 down.
    ClickAt(92, 162);
    // The arrows cover y 210 to 249, so 215 falls in the upper triangle's half and steps up, while
    // 245 falls in the lower half and steps down.
    ClickAt(50, 215);
    ClickAt(50, 215);
    ClickAt(50, 245);
    // The last input, so that the info bar ends on the trade button's text: the button covers x 60
    // to 119 and y 9 to 38.
    Inject(InputKind::kMouseMove, 90, 20);
    // Five idle steps make one animation frame, so fifteen steps bring the three frames.
    for (int32_t i = 0; i < 3 * 5; ++i) gAnimator->DoIdle(1);
    Run(50);

    out.fInfoText = gInfoBar ? gInfoBar->GetText() : std::string();
    if (auto* box = dynamic_cast<TCzechBox*>(screen->FindSubView(MakeFourCC("cbox"))))
        out.fChecked = box->IsChecked();
    if (auto* radios = dynamic_cast<TCluster*>(screen->FindSubView(MakeFourCC("rads"))))
        out.fRadio = radios->GetSelection();
    if (auto* count = dynamic_cast<TNumberText*>(screen->FindSubView(MakeFourCC("numb"))))
        out.fCount = count->fValue;
    if (auto* t = dynamic_cast<TStaticText*>(screen->FindSubView(MakeFourCC("seas"))))
        out.fSeason = t->GetText();
    if (auto* t = dynamic_cast<TStaticText*>(screen->FindSubView(MakeFourCC("trea"))))
        out.fTreasury = t->GetText();
    // Composed once more before reading, so that the frame, the palette and the window's pixels
    // belong to the same state.
    os::ComposeAndPresent();
    out.fFrame = os::ComposedFrame();
    out.fPalette = os::SurfacePalette();
    os::ReadWindowPixels(out.fWindowPixels, out.fWindowWidth, out.fWindowHeight);
    if (const char* keep = std::getenv("TV_KEEP_FRAMES")) {
        // Each back end has its own file name, so the second run does not overwrite the first
        // one's frame.
        const std::string name = fBackend == os::BackendKind::kSdl ? "/widgets-sdl.bmp" : "/widgets.bmp";
        os::headless::WriteFrameBmp(std::string(keep) + name);
    }
    if (const char* hold = std::getenv("TV_HOLD_WINDOW_MS"); hold && fBackend == os::BackendKind::kSdl) {
        const uint32_t until = os::NowMs() + uint32_t(std::atoi(hold));
        while (os::MsBetween(os::NowMs(), until) > 0) Run(50);
    }

    // The animation was given a view of this screen, so the animator goes before Teardown takes
    // the views away.
    FreeGameAnimator();
    InstallToolbarGameHooks({});
    GetViewMgrGameHooks().fListString = nullptr;
    if (fonts) {
        os::SetFontFolder("Data");
        os::MapDefaultFaces();
        os::FlushFonts();
    }
    Teardown();
    CloseTestModules();
    return out;
}

// Returns "same" when all agrees, "skip" when there was no real SDL window, and otherwise one line
// for each kind of difference.
std::string WidgetScreenTest::SdlReport(const ScreenResult& headless)
{
    const ScreenResult sdl = RunScreen(os::BackendKind::kSdl);
    if (sdl.fBackend != os::BackendKind::kSdl || !sdl.fWindowOpened) return "skip";
    std::string out;
    if (sdl.fInfoText != headless.fInfoText) out += "info bar differs: " + sdl.fInfoText + "\n";
    if (sdl.fChecked != headless.fChecked || sdl.fRadio != headless.fRadio || sdl.fCount != headless.fCount)
        out += "the widgets' states differ\n";
    if (sdl.fFrame != headless.fFrame) out += "the frame differs\n";
    if (sdl.fWindowWidth <= 0 || sdl.fWindowPixels.empty()) {
        out += "no window pixels\n";
    } else if (sdl.fFrame.size() == size_t(os::kFrameWidth) * os::kFrameHeight) {
        // The window shows the frame scaled with its aspect kept.
        const os::FrameArea fit = os::FitFrame(sdl.fWindowWidth, sdl.fWindowHeight);
        int mismatches = 0;
        // Samples every third pixel both ways, a ninth of the picture, and stays inside the fitted
        // area so that the bars beside it are not compared.
        for (int y = fit.fTop; y < fit.fTop + fit.fHeight; y += 3) {
            for (int x = fit.fLeft; x < fit.fLeft + fit.fWidth; x += 3) {
                const os::FramePoint p = os::WindowToFrame(fit, x, y);
                const os::FrameColour c =
                    sdl.fPalette[sdl.fFrame[size_t(p.fY) * os::kFrameWidth + size_t(p.fX)]];
                const uint32_t want =
                    0xFF000000u | (uint32_t(c.fRed) << 16) | (uint32_t(c.fGreen) << 8) | c.fBlue;
                // The alpha byte is set on both sides, so whatever alpha the window reports does
                // not count as a difference.
                if ((sdl.fWindowPixels[size_t(y) * size_t(sdl.fWindowWidth) + size_t(x)] | 0xFF000000u) !=
                    want)
                    ++mismatches;
            }
        }
        if (mismatches) out += std::to_string(mismatches) + " window pixels differ from the scaled frame\n";
    }
    return out.empty() ? "same" : out;
}

TEST_F(WidgetScreenTest, TheScreenDrawsItsPinnedFrameHeadlessAndTheSameUnderARealDisplay)
{
    const ScreenResult headless = RunScreen(os::BackendKind::kHeadless);
    EXPECT_EQ(headless.fSeason, "Winter, 1888");
    EXPECT_EQ(headless.fTreasury, "$55,555");
    EXPECT_EQ(headless.fInfoText, "Board of Trade: set the nation's trade offers and bids.");
    EXPECT_TRUE(headless.fChecked);
    EXPECT_EQ(headless.fRadio, MakeFourCC("rad2"));
    EXPECT_EQ(headless.fCount, 1);
    // Stops the test here on a wrong size, because the row copies below read exactly this many
    // bytes.
    ASSERT_EQ(headless.fFrame.size(), size_t(os::kFrameWidth) * os::kFrameHeight);
    if (std::filesystem::exists(std::string(kDejaVu) + "/DejaVuSerif.ttf")) {
        os::Image image(os::kFrameWidth, os::kFrameHeight, true);
        for (int32_t y = 0; y < os::kFrameHeight; ++y)
            std::copy_n(headless.fFrame.begin() + std::ptrdiff_t(y) * os::kFrameWidth, os::kFrameWidth,
                        image.Line(y));
        // Taken before the palette is set, so the hash rests on the indexes and not on the frame's
        // colours. The palette is filled in later just for the picture written on a mismatch.
        const uint64_t hash = image.Hash();
        if (hash != kExpectedHash) {
            os::Palette palette;
            for (size_t i = 0; i < 256; ++i)
                palette.fEntries[i] = os::PaletteEntry{headless.fPalette[i].fRed, headless.fPalette[i].fGreen,
                                                       headless.fPalette[i].fBlue, 0};
            image.fPalette = palette;
            const bool written = bmpfile::Write(image, "WidgetScreen.bmp");
            char got[32];
            std::snprintf(got, sizeof got, "0x%016" PRIx64, hash);
            ADD_FAILURE() << "frame hash " << got << " differs from the pinned one; the frame is "
                          << (written ? std::filesystem::absolute("WidgetScreen.bmp").string()
                                      : "not written");
        }
    }

    TV_EXPECT_SAME_UNDER_SDL([this, &headless] { return SdlReport(headless); });
}

} // namespace
