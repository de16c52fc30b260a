// The game view and the framework windows' hosts, driven through a stand-in tree: window styles by kind,
// the private messages, painting, mouse and key delivery (modal and front windows), edge scrolling.
#include "platform/IncludeView.h"
#include "platform/McWindow.h"
#include "platform/PrivateMessages.h"

#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/ResMod.h"
#include "oslayer/Window.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"
#include "platform/MainFrm.h"
#include "platform/NativeDialogs.h"
#include "platform/ResourceMgr.h"
#include "platform/TObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace hl = os::headless;

// A tree as the hosts see it: notes every call, paints one colour.
class FakeTree : public HostedView {
public:
    // One line for each logged call, in the order they came. The tests compare whole sequences, so
    // changing a text here means changing the expectations below.
    std::vector<std::string> fLog;
    // The window that shows this tree. The game view sets it through HostSetHostWindow, while the
    // tests with a CMcWindow set it by hand after making the window.
    CHostWindow* fHost = nullptr;
    int32_t fKind = 0;
    bool fTitleBar = false;
    bool fOnTop = false;
    // The place on the screen. The host takes it as the origin, so a tree at 300,200 gets a
    // pointer at 310,215 as 10,15.
    Rect fFrame{0, 0, 640, 480};
    // The palette index painted over the clip. Giving each tree its own index lets a test tell
    // from one pixel which window lies on top.
    uint8_t fFill = 9;
    // The trees are locals or members of the tests, so closing one cannot delete it. This flag
    // records that it was asked for.
    bool fFreed = false;

    void HostDrawAll(const Rect& clip, DrawContext* dc) override
    {
        fLog.push_back("draw " + std::to_string(clip.left) + "," + std::to_string(clip.top) + "," +
                       std::to_string(clip.right) + "," + std::to_string(clip.bottom));
        // The log notes the clip that was passed, but the filling follows the clip of the drawing
        // context, so painting stays within what the host allows.
        os::FillRect(ScreenImage(),
                     os::IntRect{dc->fClip.left, dc->fClip.top, dc->fClip.right, dc->fClip.bottom}, fFill);
    }
    bool HostMouseDown(Point where, const MouseEventRec* event) override
    {
        // The record is optional: the game view passes one with the button in it, while a floating
        // window passes null, which is logged as "no record".
        fLog.push_back("down " + std::to_string(where.h) + "," + std::to_string(where.v) +
                       (event ? " button " + std::to_string(event->fButton) : " no record"));
        return true;
    }
    bool HostMouseUp(Point where) override
    {
        fLog.push_back("up " + std::to_string(where.h) + "," + std::to_string(where.v));
        return true;
    }
    // Not logged, since the exact sequences in the mouse tests would otherwise also have to list
    // cursor checks.
    bool HostAdjustCursor(Point) override { return false; }
    void HostRefreshPointerText(Point where) override
    {
        fLog.push_back("pointer " + std::to_string(where.h) + "," + std::to_string(where.v));
    }
    void HostKeyEvent(KeyEventRec& key) override { fLog.push_back("key " + std::to_string(key.fCode)); }
    void HostDialogKeyEvent(KeyEventRec& key) override
    {
        fLog.push_back("dialog key " + std::to_string(key.fCode));
    }
    void HostSetHostWindow(CHostWindow* host) override
    {
        fHost = host;
        fLog.push_back("host");
    }
    void HostFindMain() override { fLog.push_back("find main"); }
    void HostForceRedraw() override { fLog.push_back("force redraw"); }
    void HostUpdate() override { fLog.push_back("update"); }
    void HostCloseAndFree() override
    {
        fLog.push_back("close and free");
        fFreed = true;
        if (fHost) {
            // The member is emptied before the message goes out, and the local keeps the pointer
            // for the send. If the host's own teardown asks the tree to close again, that call
            // finds no host and does not send a second destroy.
            CHostWindow* host = fHost;
            fHost = nullptr;
            host->Send(kMsgMcWindow, kMcWindowDestroy, 0);
        }
    }
    void HostForgetHost() override { fHost = nullptr; }
    COLORREF HostTextColor() override { return 0; }
    int32_t HostWindowKind() override { return fKind; }
    bool HostTitleBarFlag() override { return fTitleBar; }
    bool HostStayOnTopFlag() override { return fOnTop; }
    Rect HostFrame() override { return fFrame; }
    uint32_t HostIdentifier() override { return 0x646C6720; }
    void HostMoved(Point) override {}
};

TEST(McWindowStyleTest, StylesByKind)
{
    struct Case {
        int32_t fKind;
        bool fTitleBar;
        bool fOnTop;
        uint32_t fStyle;
        uint32_t fExStyle;
        bool fKnown;
    };
    // 0x44000000 is common to all rows, and 0x00020000 to all but kind 0: kind 3 comes to
    // 0x44820000. For kind 48 the title bar flag chooses between WS_SYSMENU and WS_POPUP. Kind 6
    // is not known, yet it still gets a usable style, the same as kind 2, and only fKnownKind
    // tells them apart.
    const Case cases[] = {
        {0, false, false, 0x44000000u | 0x00FC0000u, WS_EX_TOOLWINDOW, true},
        {8, false, false, 0x44000000u | 0x00020000u | 0x00FC0000u, WS_EX_TOOLWINDOW, true},
        {1, false, false, 0x44000000u | 0x00020000u | 0x00400000u, 0, true},
        {9, false, false, 0x44000000u | 0x00020000u | 0x00400000u, 0, true},
        {2, false, false, 0x44000000u | 0x00020000u, 0, true},
        {3, false, false, 0x44000000u | 0x00020000u | 0x00800000u, 0, true},
        {4, false, false, 0x44000000u | 0x00020000u | 0x00C80000u, WS_EX_TOOLWINDOW, true},
        {5, false, true, 0x44000000u | 0x00020000u | 0x00CC0000u, WS_EX_TOPMOST, true},
        {48, true, false, 0x44000000u | 0x00020000u | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, true},
        {48, false, false, 0x44000000u | 0x00020000u | WS_CAPTION | WS_POPUP, WS_EX_TOOLWINDOW, true},
        {8000, false, false, 0x44000000u | 0x00020000u | WS_CAPTION | WS_POPUP, WS_EX_TOOLWINDOW, true},
        {6, false, false, 0x44000000u | 0x00020000u, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fKind);
        const McWindowStyle s = StyleForWindowKind(c.fKind, c.fTitleBar, c.fOnTop);
        EXPECT_EQ(s.fStyle, c.fStyle);
        EXPECT_EQ(s.fExStyle, c.fExStyle);
        EXPECT_EQ(s.fKnownKind, c.fKnown);
    }
}

TEST(IncludeViewGeometryTest, ClientAreaCentredInTheRectangle)
{
    // The client area is 640 by 480. In 800 by 600 the spare 160 and 120 are halved, which gives
    // the corner 80,60. The second rectangle is only 490 by 380, and there the area starts at its
    // left top corner and runs over its right and bottom edges.
    EXPECT_EQ(CIncludeView::CalcWindowRect(Rect{0, 0, 800, 600}), (Rect{80, 60, 720, 540}));
    EXPECT_EQ(CIncludeView::CalcWindowRect(Rect{10, 20, 500, 400}), (Rect{10, 20, 650, 500}));
}

class ViewHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application, the queued input and the drawing layer are shared by the whole process,
        // so each test first clears what an earlier one may have left. The backend and the main
        // window have to exist before the view is made.
        os::ResetApp();
        hl::ClearInput();
        os::StartBackend(os::BackendKind::kHeadless);
        os::OpenMainWindow("Test");
        ResetDrawingLayer();
        fView = std::make_unique<CIncludeView>();
        fView->OnInitialUpdate();
        // Adopting the tree already logs "host" and "find main", so every test that compares the
        // whole log of fRoot starts with these two unless it clears the log first.
        fView->SetRootView(&fRoot);
        FrameworkHooks hooks;
        // The hooks read the members when they are called, so a test changes the modal or front
        // window just by assigning fModal or fFront.
        hooks.fModalHost = [this] { return fModal; };
        hooks.fFrontHost = [this] { return fFront; };
        hooks.fTrackerEnd = [this](uint32_t, int32_t x, int32_t y) {
            fLog.push_back("end " + std::to_string(x) + "," + std::to_string(y));
        };
        InstallFrameworkHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks go first because they capture the fixture. The view is then released while the
        // backend still runs, and before fRoot, which it points to, is destroyed.
        InstallFrameworkHooks({});
        SetEdgeScrollHook({});
        fView.reset();
        os::StopBackend();
        os::ResetApp();
        hl::ClearInput();
        ResetDrawingLayer();
    }
    void Run(uint32_t ms) { os::RunLoopFor(ms); }

    // Declared first, so that the virtual clock is in place before any other member is made and
    // outlasts them all. The times given to the input queue are milliseconds on this clock, which
    // starts at 0.
    os::ScopedVirtualClock fClock{0};
    std::unique_ptr<CIncludeView> fView;
    FakeTree fRoot;
    CHostWindow* fModal = nullptr;
    CHostWindow* fFront = nullptr;
    std::vector<std::string> fLog;
};

TEST_F(ViewHostTest, AdoptsPaintsAndReleasesItsTree)
{
    EXPECT_EQ(fRoot.fLog, (std::vector<std::string>{"host", "find main"}));
    EXPECT_EQ(gIncludeView, fView.get());
    Run(10);
    EXPECT_EQ(fRoot.fLog.back(), "draw 0,0,640,480");
    // The frame is 640 pixels wide, so index 1000 is column 360 of row 1, well inside the view,
    // and must show the tree's fill.
    EXPECT_EQ(os::ComposedFrame()[1000], 9);
    fRoot.fLog.clear();
    // A parameter of 1 repeats the adoption of the present tree, and 0 lets it go, after which
    // GetRootView gives null.
    fView->Send(kMsgIncludeRoot, 1);
    EXPECT_EQ(fRoot.fLog, (std::vector<std::string>{"host", "find main"}));
    fView->Send(kMsgIncludeRoot, 0);
    EXPECT_EQ(fView->GetRootView(), nullptr);
    const Rect r{0, 0, 10, 10};
    // This makes a paint due, so the empty log below shows that the view handled it without a tree
    // and not that nothing was to be painted.
    fView->InvalidateRect(&r);
    fRoot.fLog.clear();
    Run(10);
    EXPECT_TRUE(fRoot.fLog.empty()); // no tree: nothing drawn
    // By the Windows convention a nonzero answer means that the background has been dealt with, so
    // no default erasing takes place.
    EXPECT_EQ(fView->Send(os::WM_ERASEBKGND), 1);
}

TEST_F(ViewHostTest, MouseMessagesReachTheRootUnlessInputIsOff)
{
    hl::QueueClick(5, 30, 40);
    hl::QueueClick(10, 31, 41, 1);
    Run(20);
    // The paint that was still due comes before the first click. Each press is followed by its
    // release at the same place, and the tracker's end is noted separately in fLog.
    EXPECT_EQ(fRoot.fLog,
              (std::vector<std::string>{"host", "find main", "draw 0,0,640,480", "down 30,40 button 0",
                                        "up 30,40", "down 31,41 button 1", "up 31,41"}));
    EXPECT_EQ(fLog, (std::vector<std::string>{"end 30,40", "end 31,41"}));
    fRoot.fLog.clear();
    fLog.clear();
    std::vector<Point> scrolls;
    SetEdgeScrollHook([&](int32_t x, int32_t y, int32_t) { scrolls.push_back(Point{x, y}); });
    EXPECT_EQ(fView->SetInputEnabled(0), 1);
    EXPECT_TRUE(IsGameViewInputSuspended());
    // The clock has moved on by now, so later input is queued relative to the present time and not
    // to the start of the test.
    hl::QueueClick(os::NowMs() + 5, 30, 40);
    hl::QueueMouseMove(os::NowMs() + 6, 2, 2);
    Run(30);
    EXPECT_TRUE(fRoot.fLog.empty());
    EXPECT_TRUE(fLog.empty());
    // The timer keeps reporting the pointer; the move itself did not.
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.back(), (Point{2, 2}));
    fView->SetInputEnabled(1);
}

// Something the views show the pointer changed: the tree under a pointer that rests on the window is asked
// again at the pointer's place, in its host's coordinates, once for every request made before it could be;
// nothing is asked of a pointer never seen over the window, while a press is held (the capture, the
// tracker's), or while the game view takes no input.
TEST_F(ViewHostTest, ARequestAsksTheTreeUnderAStillPointerOnce)
{
    FakeTree floating;
    floating.fFrame = Rect{300, 200, 400, 260};
    // The host is made with new and never deleted here: the destroy message at the end of the test
    // takes it away.
    auto* host = new CMcWindow(&floating);
    floating.fHost = host;
    host->Send(kMsgMcWindow, kMcWindowShow);
    // Painting adds lines of its own while the loop runs, so only the "pointer" lines are picked
    // out for comparison.
    const auto asked = [](const FakeTree& tree) {
        std::vector<std::string> out;
        for (const std::string& line : tree.fLog)
            if (line.rfind("pointer ", 0) == 0) out.push_back(line);
        return out;
    };
    Run(20);
    RequestPointerTextRefresh();
    Run(50);
    EXPECT_TRUE(asked(fRoot).empty()) << "the pointer was never over the window";

    struct Case {
        const char* fWhat;
        int fX, fY;
        bool fCapture, fInputOff;
        std::vector<std::string> fRoot, fFloating;
    };
    // The game view starts at the window's corner, so 120,90 stays as it is. The floating window
    // starts at 300,200, so 310,215 becomes 10,15, and the tree below it is not asked.
    const Case cases[] = {
        {"over the game view", 120, 90, false, false, {"pointer 120,90"}, {}},
        {"over the floating window", 310, 215, false, false, {}, {"pointer 10,15"}},
        {"a press held", 120, 90, true, false, {}, {}},
        {"the game view's input off", 120, 90, false, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fWhat);
        // The move is handled before the logs are cleared and before the capture or the input is
        // changed, so the pointer rests at a known place when the requests come.
        hl::QueueMouseMove(os::NowMs() + 1, c.fX, c.fY);
        Run(20);
        fRoot.fLog.clear();
        floating.fLog.clear();
        if (c.fCapture) os::SetSurfaceCapture(fView->Surface());
        if (c.fInputOff) fView->SetInputEnabled(0);
        RequestPointerTextRefresh();
        // Two requests before the loop runs again must lead to a single question, which is why the
        // expected lists hold one line and not two.
        RequestPointerTextRefresh();
        Run(50);
        EXPECT_EQ(asked(fRoot), c.fRoot);
        EXPECT_EQ(asked(floating), c.fFloating);
        // Both are undone after every case, whichever of them it had set, so that the next one
        // starts with no capture and with the input on.
        os::ReleaseSurfaceCapture();
        fView->SetInputEnabled(1);
    }
    host->Send(kMsgMcWindow, kMcWindowDestroy);
}

TEST_F(ViewHostTest, KeysGoToTheRootAndTheFrontWindowOrOnlyToTheModalOne)
{
    FakeTree floating;
    floating.fFrame = Rect{100, 100, 200, 160};
    auto* host = new CMcWindow(&floating);
    floating.fHost = host;
    fFront = host;
    hl::QueueKey(5, os::VK_F1);
    hl::QueueKey(6, 'H');
    Run(10);
    // Code 72 is 'H', which came second. The root and the front window both get each key.
    EXPECT_EQ(fRoot.fLog.back(), "key 72");
    EXPECT_EQ(fRoot.fLog[fRoot.fLog.size() - 2], "key 104"); // F1 is the help key
    // A window host passes each key on twice, first as a plain key event and then as a dialog key
    // event, so one key gives two lines.
    EXPECT_EQ(floating.fLog,
              (std::vector<std::string>{"key 104", "dialog key 104", "key 72", "dialog key 72"}));
    // The same host is now both modal and in front. It must still get the key only once, and the
    // root must get nothing.
    fModal = host;
    fRoot.fLog.clear();
    floating.fLog.clear();
    hl::QueueKey(os::NowMs() + 1, os::VK_ESCAPE);
    Run(10);
    EXPECT_TRUE(fRoot.fLog.empty());
    EXPECT_EQ(floating.fLog, (std::vector<std::string>{"key 27", "dialog key 27"}));
    // Keys sent to the host itself are swallowed.
    floating.fLog.clear();
    host->Send(os::WM_KEYDOWN, 'A');
    EXPECT_TRUE(floating.fLog.empty());
    // The hooks hand out these pointers, so they are emptied before the host behind them is
    // destroyed.
    fModal = nullptr;
    fFront = nullptr;
    host->Send(kMsgMcWindow, kMcWindowDestroy);
}

TEST_F(ViewHostTest, WindowHostsShowHideRaiseAndClose)
{
    FakeTree a, b;
    // The two frames overlap between 150 and 200 on both axes. The point 170,170 lies in both, so
    // its colour tells which window is on top: 30 for A and 40 for B.
    a.fFrame = Rect{100, 100, 200, 200};
    a.fFill = 30;
    a.fOnTop = true;
    b.fFrame = Rect{150, 150, 250, 250};
    b.fFill = 40;
    auto* hostA = new CMcWindow(&a);
    auto* hostB = new CMcWindow(&b);
    a.fHost = hostA;
    b.fHost = hostB;
    EXPECT_FALSE(hostA->IsWindowVisible()); // until the window shows it
    hostA->Send(kMsgMcWindow, kMcWindowShow);
    hostB->Send(kMsgMcWindow, kMcWindowShow);
    Run(10);
    const auto pixel = [](int x, int y) { return os::ComposedFrame()[size_t(y) * 640 + size_t(x)]; };
    EXPECT_EQ(pixel(170, 170), 30); // A stays on top
    EXPECT_EQ(os::IsSurfaceTopmost(hostA->Surface()), true);
    a.fOnTop = false;
    // Without its topmost place A falls behind B, which was shown later, and the shared pixel
    // turns from 30 to 40.
    os::SetSurfaceTopmost(hostA->Surface(), false);
    Run(10);
    EXPECT_EQ(pixel(170, 170), 40);
    // A click on A brings it in front of B, and reaches its tree without an event record.
    hl::QueueClick(os::NowMs() + 1, 110, 110);
    Run(10);
    EXPECT_EQ(pixel(170, 170), 30);
    EXPECT_EQ(a.fLog.back(), "up 10,10");
    // The click at 110,110 arrives as 10,10, counted from A's corner at 100,100.
    EXPECT_EQ(a.fLog[a.fLog.size() - 2], "down 10,10 no record");
    hostB->Send(kMsgMcWindow, kMcWindowHide);
    EXPECT_FALSE(hostB->IsWindowVisible());
    const int32_t before = ReportedAssertionCount();
    // An unknown parameter is reported as one assertion and otherwise ignored. The count is
    // compared with the one just before, since it goes on from earlier reports.
    hostB->Send(kMsgMcWindow, 9);
    EXPECT_EQ(ReportedAssertionCount(), before + 1);
    // WM_CLOSE: the window closes and frees itself, which destroys the host.
    const os::SurfaceId surfaceB = hostB->Surface();
    os::SendMessage(surfaceB, os::WM_CLOSE);
    EXPECT_TRUE(b.fFreed);
    EXPECT_FALSE(os::SurfaceExists(surfaceB));
    // Closing a framework window must not end the program, unlike closing the main window would be
    // expected to.
    EXPECT_FALSE(os::QuitRequested());
    // Deleting a host with its window still attached closes and frees the window.
    delete hostA;
    EXPECT_TRUE(a.fFreed);
}

TEST_F(ViewHostTest, TheEdgeScrollTimerRunsEvery17Milliseconds)
{
    std::vector<uint32_t> at;
    SetEdgeScrollHook([&](int32_t, int32_t, int32_t) { at.push_back(os::NowMs()); });
    // The run lasts 103 ms. Ticks at 17, 34 and so on up to 102 give six calls, and the extra
    // millisecond keeps the last one inside the run.
    Run(17 * 6 + 1);
    ASSERT_EQ(at.size(), 6u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 17u);
}

TEST_F(ViewHostTest, UnderAnotherProgramsWindowTheTimerLeavesTheMapAlone)
{
    std::vector<uint32_t> at;
    SetEdgeScrollHook([&](int32_t, int32_t, int32_t) { at.push_back(os::NowMs()); });
    hl::SetWindowInFront(false);
    Run(17 * 6 + 1);
    EXPECT_TRUE(at.empty());
    // A mouse move over the window still counts, as the host delivers it to a window that is not in front.
    hl::QueueMouseMove(os::NowMs() + 1, 3, 3);
    // The run is shorter than one timer interval and ends at 108 ms, before the tick due at 119,
    // so the single call can only come from the move.
    Run(5);
    EXPECT_EQ(at.size(), 1u);
    hl::SetWindowInFront(true);
    at.clear();
    // The timer kept its rhythm meanwhile: from 108 to 143 ms the ticks at 119 and 136 fall into
    // the run, which makes two.
    Run(17 * 2 + 1);
    EXPECT_EQ(at.size(), 2u);
}

// A packed 8-bit picture of one colour.
std::vector<uint8_t> PlainPicture(int32_t width, int32_t height, uint8_t colour)
{
    BitmapInfoHeader h;
    h.fWidth = width;
    h.fHeight = height;
    h.fBitCount = 8;
    // The size is a 40-byte header, 256 palette entries of 4 bytes and the pixels. Everything is
    // first filled with the colour, then the header and the palette are written over it, so only
    // the pixels keep it. A 64 by 48 picture has 3072 pixel bytes, 4136 in all.
    std::vector<uint8_t> out(40 + 1024 + size_t(DibComputedImageSize(h)), colour);
    h.Store(out.data());
    for (int i = 0; i < 256; ++i) {
        // Entry i becomes the grey of brightness i, with the fourth byte of each entry left at
        // zero.
        out[40 + i * 4 + 0] = out[40 + i * 4 + 1] = out[40 + i * 4 + 2] = uint8_t(i);
        out[40 + i * 4 + 3] = 0;
    }
    return out;
}

TEST_F(ViewHostTest, TheSplashHoldsTheWaitCursorAndAnyPressEndsIt)
{
    // A title picture smaller than the screen: the splash stands in the middle with the game view around.
    const std::filesystem::path module =
        std::filesystem::temp_directory_path() / ("tv_splash_" + std::to_string(::getpid()) + ".gob");
    os::ResModWriter writer;
    writer.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Name("950.BMP"), PlainPicture(64, 48, 7));
    ASSERT_TRUE(writer.WriteFile(module.string()));
    CResourceMgr resources;
    ASSERT_TRUE(resources.OpenPictureModule(module.string(), kSlotUniversalPictures));
    // The global points to a local of this test, so it has to be set back to null before the test
    // ends.
    gResourceMgr = &resources;
    CMainFrame frame;
    frame.Create();
    const int32_t showSplash = gShowSplash;
    gShowSplash = 1;

    struct Case {
        const char* what;
        // A negative x stands for "no click", so the coordinates of a real click must not be below
        // zero.
        int x, y; // a click there, or a key when x is -1
    };
    // The picture is 64 by 48 in the middle of 640 by 480, so it covers about 288 to 352 across
    // and 216 to 264 down. The point 320,240 lies on it and 5,6 far outside.
    const Case kCases[] = {
        {"a click beside the picture", 5, 6}, {"a click on it", 320, 240}, {"a key", -1, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Ending the splash switches the frame to game mode, so the flag is put back for each
        // case. Otherwise the check below would pass from the second case on without the press
        // having done anything.
        frame.fGameMode = false;
        ShowSplash(&frame);
        ASSERT_TRUE(SplashShown());
        EXPECT_TRUE(WaitCursorShown());
        Run(100);
        EXPECT_TRUE(WaitCursorShown()); // while it is up, whatever else runs
        // Cleared only now, so that a "down" or "key" line found below must come from this case's
        // press.
        fRoot.fLog.clear();
        if (c.x >= 0)
            hl::QueueClick(os::NowMs() + 1, c.x, c.y);
        else
            hl::QueueKey(os::NowMs() + 1, os::VK_SPACE);
        Run(10);
        EXPECT_FALSE(SplashShown());
        EXPECT_FALSE(WaitCursorShown());
        EXPECT_TRUE(frame.fGameMode);
        // The press is then handled as usual: a click by the view under the pointer, where it was.
        const std::string expected =
            c.x >= 0 ? "down " + std::to_string(c.x) + "," + std::to_string(c.y) + " button 0"
                     : "key " + std::to_string(os::VK_SPACE);
        // The line is searched for and not compared with the whole log, because taking the splash
        // away may add paint lines around it.
        EXPECT_NE(std::find(fRoot.fLog.begin(), fRoot.fLog.end(), expected), fRoot.fLog.end());
    }
    gShowSplash = showSplash;
    // The splash is discarded while the resource manager is still set, and the picture module is
    // removed from the disk last.
    DiscardSplash();
    gResourceMgr = nullptr;
    std::filesystem::remove(module);
}

} // namespace
