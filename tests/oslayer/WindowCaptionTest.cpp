// Captions of surfaces, headless: the title bar drawn above the client area, its close box, dragging the
// window inside its bounds, and what reaches the surface meanwhile.
#include "oslayer/WindowSurface.h"

#include "oslayer/App.h"
#include "oslayer/Clock.h"
#include "oslayer/Headless.h"
#include "oslayer/Window.h"
#include "oslayer/WindowMessages.h"

#include <gtest/gtest.h>

#include "tests/support/SurfaceFixture.h"

#include <string>
#include <vector>

namespace {

namespace hl = os::headless;

constexpr uint8_t kBar = 1;   // the caption's navy
constexpr uint8_t kWhite = 2; // its ink and the close box's light edge
constexpr uint8_t kFace = 3;  // the close box's face

class WindowCaptionTest : public SurfaceFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        os::FramePalette palette;
        palette.fill(os::FrameColour{255, 0, 255});
        palette[0] = {0, 0, 0};
        palette[kBar] = {0, 0, 128};
        palette[kWhite] = {255, 255, 255};
        palette[kFace] = {192, 192, 192};
        os::SetSurfacePalette(palette);
        fGame = MakeSurface({0, 0, 640, 480}, 10);
        fWindow = MakeSurface({100, 100, 300, 200}, 20);
        os::CaptionSpec look;
        look.fCloseBox = true;
        look.fDragBounds = os::IntRect{0, 0, 640, 440};
        os::SetSurfaceCaption(fWindow, look);
        os::RunLoopFor(10);
    }
    std::vector<Seen> SeenBy(os::SurfaceId id, uint32_t message) const
    {
        std::vector<Seen> out;
        for (const Seen& m : fSeen)
            if (m.fId == id && m.fMessage == message) out.push_back(m);
        return out;
    }
    void Press(int x, int y)
    {
        hl::QueueMouseDown(os::NowMs() + 1, x, y);
        os::RunLoopFor(10);
    }
    void Move(int x, int y)
    {
        hl::QueueMouseMove(os::NowMs() + 1, x, y);
        os::RunLoopFor(10);
    }
    void Release(int x, int y)
    {
        hl::QueueMouseUp(os::NowMs() + 1, x, y);
        os::RunLoopFor(10);
    }

    os::SurfaceId fGame = 0;
    os::SurfaceId fWindow = 0;
};

uint8_t Pixel(int x, int y)
{
    return os::ComposedFrame()[size_t(y) * os::kFrameWidth + size_t(x)];
}

TEST_F(WindowCaptionTest, TheCaptionGrowsTheWindowUpwardWithItsCloseBoxAtTheRight)
{
    EXPECT_EQ(os::GetSurfaceRect(fWindow), (os::IntRect{100, 100, 300, 200})); // the client area stays
    EXPECT_EQ(os::SurfaceCaptionRect(fWindow), (os::IntRect{100, 100 - os::kCaptionHeight, 300, 100}));
    EXPECT_EQ(os::SurfaceWindowFrameRect(fWindow), (os::IntRect{100, 100 - os::kCaptionHeight, 300, 200}));
    const os::IntRect box = os::SurfaceCloseBoxRect(fWindow);
    EXPECT_EQ(box.right, 298);
    EXPECT_GT(box.top, 100 - os::kCaptionHeight);
    EXPECT_LT(box.bottom, 100);
    EXPECT_EQ(Pixel(110, 92), kBar);
    EXPECT_EQ(Pixel(box.left + 1, box.bottom - 2), kFace);
    EXPECT_EQ(Pixel(box.left, box.top), kWhite); // raised
    EXPECT_EQ(Pixel(150, 150), 20);
    EXPECT_EQ(Pixel(150, 84), 10); // above the caption: the game view
    // The title, in white on the bar, left of the close box and cut before it.
    os::CaptionSpec titled;
    titled.fCloseBox = true;
    titled.fFont = os::Font(os::FontSpec{12, 700, false, false, "Small Fonts"});
    os::SetSurfaceCaption(fWindow, titled);
    os::SetSurfaceCaptionTitle(fWindow, std::string(60, 'W'));
    EXPECT_EQ(os::SurfaceCaptionTitle(fWindow), std::string(60, 'W'));
    os::RunLoopFor(10);
    int inked = 0;
    for (int y = 85; y < 100; ++y)
        for (int x = 100; x < box.left - 1; ++x) inked += Pixel(x, y) == kWhite;
    EXPECT_GT(inked, 20);
    EXPECT_EQ(Pixel(box.left - 1, 95), kBar);
    // Without a close box the bar runs to the edge; without a caption the game view shows there again.
    os::CaptionSpec plain;
    os::SetSurfaceCaption(fWindow, plain);
    os::RunLoopFor(10);
    EXPECT_TRUE(os::SurfaceCloseBoxRect(fWindow).IsEmpty());
    EXPECT_EQ(Pixel(box.left + 1, box.bottom - 2), kBar);
    os::RemoveSurfaceCaption(fWindow);
    os::RunLoopFor(10);
    EXPECT_EQ(Pixel(110, 92), 10);
    EXPECT_EQ(os::SurfaceAtFramePoint(110, 92), fGame);
}

TEST_F(WindowCaptionTest, AClickOnTheCloseBoxPostsCloseAndAPressLeftElsewhereDoesNot)
{
    const os::IntRect box = os::SurfaceCloseBoxRect(fWindow);
    const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
    struct Case {
        const char* fName;
        int fReleaseX, fReleaseY;
        size_t fCloses;
    };
    const Case cases[] = {
        {"released on the box", x, y, 1},
        {"released on the client area", 150, 150, 0},
        {"released on the title", 120, y, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        fSeen.clear();
        Press(x, y);
        ASSERT_EQ(SeenBy(fWindow, os::WM_NCLBUTTONDOWN).size(), 1u);
        EXPECT_EQ(SeenBy(fWindow, os::WM_NCLBUTTONDOWN)[0].fWParam, os::HTCLOSE);
        EXPECT_EQ(Pixel(box.left, box.top), 0);                            // held down: sunken
        Move(c.fReleaseX, c.fReleaseY);
        Release(c.fReleaseX, c.fReleaseY);
        EXPECT_EQ(SeenBy(fWindow, os::WM_CLOSE).size(), c.fCloses);
        // The caption keeps the pointer to itself: the client area and the game view saw no button.
        EXPECT_TRUE(SeenBy(fWindow, os::WM_LBUTTONDOWN).empty());
        EXPECT_TRUE(SeenBy(fWindow, os::WM_LBUTTONUP).empty());
        EXPECT_TRUE(SeenBy(fGame, os::WM_LBUTTONUP).empty());
        EXPECT_EQ(Pixel(box.left, box.top), kWhite);
    }
}

TEST_F(WindowCaptionTest, DraggingTheCaptionMovesTheWindowInsideItsBounds)
{
    Press(150, 95);
    ASSERT_EQ(SeenBy(fWindow, os::WM_NCLBUTTONDOWN).size(), 1u);
    EXPECT_EQ(SeenBy(fWindow, os::WM_NCLBUTTONDOWN)[0].fWParam, os::HTCAPTION);
    Move(170, 135);
    EXPECT_EQ(os::GetSurfaceRect(fWindow), (os::IntRect{120, 140, 320, 240}));
    const auto moves = SeenBy(fWindow, os::WM_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(os::MouseX(moves[0].fLParam), 120);
    EXPECT_EQ(os::MouseY(moves[0].fLParam), 140);
    EXPECT_EQ(Pixel(130, 130), kBar);
    EXPECT_EQ(Pixel(130, 150), 20);
    // Far past the corners: the whole window, caption included, stays inside the bounds.
    Move(-300, -300);
    EXPECT_EQ(os::SurfaceWindowFrameRect(fWindow), (os::IntRect{0, 0, 200, 100 + os::kCaptionHeight}));
    Move(900, 900);
    EXPECT_EQ(os::SurfaceWindowFrameRect(fWindow), (os::IntRect{440, 440 - 100 - os::kCaptionHeight, 640, 440}));
    Release(900, 900);
    EXPECT_TRUE(SeenBy(fWindow, os::WM_CLOSE).empty());
    // Done: the pointer reaches the client area where the window now stands, in its coordinates.
    fSeen.clear();
    Move(200, 200);
    EXPECT_EQ(os::SurfaceWindowFrameRect(fWindow).top, 440 - 100 - os::kCaptionHeight);
    Press(450, 400);
    const auto downs = SeenBy(fWindow, os::WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(os::MouseX(downs[0].fLParam), 10);
    EXPECT_EQ(os::MouseY(downs[0].fLParam), 400 - 340);
}

TEST_F(WindowCaptionTest, AWindowInFrontTakesTheClicksOverTheCaptionAndAGoneWindowEndsTheDrag)
{
    const os::SurfaceId front = MakeSurface({140, 80, 200, 120}, 30);
    os::RunLoopFor(10);
    Press(150, 90);
    EXPECT_EQ(SeenBy(front, os::WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(SeenBy(fWindow, os::WM_NCLBUTTONDOWN).empty());
    Release(150, 90);
    // Destroyed while dragged: the pointer goes back to the surfaces under it.
    Press(110, 95);
    os::DestroySurface(fWindow);
    fSeen.clear();
    Move(50, 50);
    Release(50, 50);
    EXPECT_EQ(SeenBy(fGame, os::WM_LBUTTONUP).size(), 1u);
}

} // namespace
