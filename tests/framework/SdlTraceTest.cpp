// One trace of mouse, keys and text through the headless window and through the SDL window (under a real
// display): both must end with the same events and the same frame, and the SDL window must show that frame
// scaled with its aspect kept (on an Xvfb of its own where there is no display).
#include "tests/support/FrameworkFixture.h"
#include "tests/support/SdlDisplayRun.h"

#include <string>

#include "framework/USmallViews.h"
#include "oslayer/WindowGeometry.h"
#include "oslayer/WindowKeys.h"

namespace {

using fwtest::FrameworkTest;
using fwtest::Seen;
using os::headless::InputKind;
using os::headless::ScriptedInput;

struct TraceResult {
    std::vector<Seen> fEvents;
    std::vector<int32_t> fKeys;
    FourCC fModalResult = 0;
    std::string fTyped;
    std::vector<uint8_t> fFrame;
    std::vector<uint32_t> fWindowPixels; // SDL only
    int fWindowWidth = 0;
    int fWindowHeight = 0;
    os::FramePalette fPalette{};
    std::vector<Point> fEdge; // edge-scroll calls after the pointer went to the left edge
    os::BackendKind fBackend = os::BackendKind::kNone;
    bool fWindowOpened = false;
};

class SdlTraceTest : public FrameworkTest {
protected:
    void SetUp() override {} // each test builds its own back ends
    void TearDown() override {}

    void Inject(InputKind kind, int x = 0, int y = 0, int key = 0)
    {
        os::headless::InjectInputNow(ScriptedInput{0, kind, x, y, 0, key});
        Run(30);
    }

    std::string SdlReport(const TraceResult& headless);

    TraceResult RunTrace(os::BackendKind backend)
    {
        Build(backend);
        TraceResult out;
        out.fBackend = fBackend;
        out.fWindowOpened = os::MainWindowOpen();
        fwtest::MakeControl(fRoot, MakeFourCC("btn1"), Rect{100, 100, 200, 140}, 7);
        fwtest::MakeControl(fRoot, MakeFourCC("chk1"), Rect{100, 200, 140, 240}, kEvtCheckBox);
        auto* edit = new TEditText();
        edit->Init(fRoot, Point{300, 100}, Point{160, 24}, 12);
        edit->fIdentifier = MakeFourCC("name");
        edit->SetText("", false);
        fRoot->fFill = 0; // white under the edit control's black text and border
        fRoot->ForceRedraw();
        Run(50);
        // Press on the button, drag out and back, release inside.
        Inject(InputKind::kMouseMove, 150, 120);
        Inject(InputKind::kMouseDown, 150, 120);
        Inject(InputKind::kMouseMove, 250, 120);
        Inject(InputKind::kMouseMove, 160, 125);
        Inject(InputKind::kMouseUp, 160, 125);
        // The check box on; a press on the button released outside.
        Inject(InputKind::kMouseDown, 120, 220);
        Inject(InputKind::kMouseUp, 120, 220);
        Inject(InputKind::kMouseDown, 150, 120);
        Inject(InputKind::kMouseMove, 400, 400);
        Inject(InputKind::kMouseUp, 400, 400);
        // Text into the edit control, then Control+S to the screen.
        Inject(InputKind::kMouseDown, 310, 110);
        Inject(InputKind::kMouseUp, 310, 110);
        for (const char c : std::string("Hi there")) Inject(InputKind::kChar, 0, 0, static_cast<uint8_t>(c));
        Inject(InputKind::kMouseDown, 600, 400); // back to the game view
        Inject(InputKind::kMouseUp, 600, 400);
        Inject(InputKind::kKeyDown, 0, 0, os::VK_CONTROL);
        Inject(InputKind::kKeyDown, 0, 0, 'S');
        Inject(InputKind::kKeyUp, 0, 0, 'S');
        Inject(InputKind::kKeyUp, 0, 0, os::VK_CONTROL);
        // Numeric pad 1 and F9 arrive as the codes the map's keys share with 'a' and 'x'.
        Inject(InputKind::kKeyDown, 0, 0, os::VK_NUMPAD0 + 1);
        Inject(InputKind::kKeyUp, 0, 0, os::VK_NUMPAD0 + 1);
        Inject(InputKind::kKeyDown, 0, 0, os::VK_F1 + 8);
        Inject(InputKind::kKeyUp, 0, 0, os::VK_F1 + 8);
        // The pointer at the left edge: the move and then the 17 ms timer report it.
        SetEdgeScrollHook([&out](int32_t x, int32_t y, int32_t) { out.fEdge.push_back(Point{x, y}); });
        Inject(InputKind::kMouseMove, 2, 300);
        Run(60);
        SetEdgeScrollHook({});
        // A modal dialog dismissed by Escape.
        auto* dialog = new TWindow();
        dialog->Init(0, nullptr, Point{200, 150}, Point{240, 120});
        dialog->fKind = 1;
        fwtest::MakeControl(dialog, MakeFourCC("cncl"), Rect{140, 70, 220, 100}, kEvtDismiss);
        dialog->SetDefaultAndCancel(kNoIdentifier, MakeFourCC("cncl"));
        os::headless::InjectInputNow(ScriptedInput{0, InputKind::kKeyDown, 0, 0, 0, os::VK_ESCAPE});
        os::headless::InjectInputNow(ScriptedInput{0, InputKind::kKeyUp, 0, 0, 0, os::VK_ESCAPE});
        out.fModalResult = dialog->PoseModally();
        Run(50);
        dialog->CloseAndFree();
        Run(50);
        out.fEvents = fRoot->fSeen;
        out.fKeys = fRoot->fKeys;
        out.fTyped = edit->GetText();
        os::ComposeAndPresent();
        out.fFrame = os::ComposedFrame();
        os::ReadWindowPixels(out.fWindowPixels, out.fWindowWidth, out.fWindowHeight);
        out.fPalette = os::SurfacePalette();
        Teardown();
        return out;
    }
};

// What the SDL run differs in from the headless one: "same", "skip" without an SDL window, else the
// differences, one per line.
std::string SdlTraceTest::SdlReport(const TraceResult& headless)
{
    const TraceResult sdl = RunTrace(os::BackendKind::kSdl);
    // No SDL built in, or no window could be opened on this display.
    if (sdl.fBackend != os::BackendKind::kSdl || !sdl.fWindowOpened) return "skip";
    std::string out;
    if (sdl.fEvents != headless.fEvents) out += "events differ\n";
    if (sdl.fKeys != headless.fKeys) out += "keys differ\n";
    if (sdl.fModalResult != headless.fModalResult) out += "modal result differs\n";
    if (sdl.fTyped != headless.fTyped) out += "typed text differs: " + sdl.fTyped + "\n";
    if (sdl.fFrame != headless.fFrame) out += "the frame differs\n";
    // Real time: the timer's count varies, but it ran, and every call saw the pointer at the edge.
    if (sdl.fEdge.size() < 3) out += "edge scrolling was not called enough\n";
    for (const Point& p : sdl.fEdge)
        if (!(p == Point{2, 300})) out += "edge scrolling saw another point\n";
    // The window shows the frame scaled with its aspect kept: every window pixel is the palette colour of
    // the frame pixel that WindowToFrame names for it.
    if (sdl.fWindowWidth <= 0 || sdl.fWindowPixels.empty()) {
        out += "no window pixels\n";
    } else if (sdl.fFrame.size() == size_t(os::kFrameWidth) * os::kFrameHeight) {
        const os::FrameArea fit = os::FitFrame(sdl.fWindowWidth, sdl.fWindowHeight);
        int mismatches = 0;
        for (int y = fit.fTop; y < fit.fTop + fit.fHeight; y += 3) {
            for (int x = fit.fLeft; x < fit.fLeft + fit.fWidth; x += 3) {
                const os::FramePoint p = os::WindowToFrame(fit, x, y);
                const os::FrameColour c =
                    sdl.fPalette[sdl.fFrame[size_t(p.fY) * os::kFrameWidth + size_t(p.fX)]];
                const uint32_t want =
                    0xFF000000u | (uint32_t(c.fRed) << 16) | (uint32_t(c.fGreen) << 8) | c.fBlue;
                if ((sdl.fWindowPixels[size_t(y) * size_t(sdl.fWindowWidth) + size_t(x)] | 0xFF000000u) !=
                    want)
                    ++mismatches;
            }
        }
        if (mismatches) out += std::to_string(mismatches) + " window pixels differ from the scaled frame\n";
    }
    return out.empty() ? "same" : out;
}

TEST_F(SdlTraceTest, TheSameTraceGivesTheSameFrameUnderBothBackEnds)
{
    const TraceResult headless = RunTrace(os::BackendKind::kHeadless);
    // A click into the edit text sends its number when the press is taken and again when the tracked
    // release comes inside.
    EXPECT_EQ(headless.fEvents, (std::vector<Seen>{{7, MakeFourCC("btn1")},
                                                   {kEvtCheckBox, MakeFourCC("chk1")},
                                                   {kEvtEditTextDefault, MakeFourCC("name")},
                                                   {kEvtEditTextDefault, MakeFourCC("name")}}));
    // Escape went to the modal dialog only.
    EXPECT_EQ(headless.fKeys, (std::vector<int32_t>{os::VK_CONTROL, 'S', 97, 120}));
    EXPECT_EQ(headless.fModalResult, MakeFourCC("cncl"));
    EXPECT_EQ(headless.fTyped, "Hi there");
    ASSERT_GE(headless.fEdge.size(), 4u);
    for (const Point& p : headless.fEdge) EXPECT_EQ(p, (Point{2, 300}));

    TV_EXPECT_SAME_UNDER_SDL([this, &headless] { return SdlReport(headless); });
}

} // namespace
