// The window, headless: the frame as bytes and as a BMP, scripted input turned into window messages, key
// state, message boxes, and where the frame sits in a window of any size.
#include "oslayer/Window.h"
#include "oslayer/App.h"
#include "oslayer/BoxQuote.h"
#include "oslayer/Bytes.h"
#include "oslayer/Clock.h"
#include "oslayer/Fs.h"
#include "oslayer/Headless.h"
#include "oslayer/MessageBox.h"
#include "oslayer/WindowBackend.h"
#include "oslayer/WindowGeometry.h"
#include "oslayer/WindowKeys.h"
#include "oslayer/WindowMessages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os::ResetApp();
        os::headless::ClearInput();
        os::ClearShownMessageBoxes();
        ASSERT_EQ(os::StartBackend(os::BackendKind::kHeadless), os::BackendKind::kHeadless);
        ASSERT_TRUE(os::OpenMainWindow("Test"));
    }
    void TearDown() override
    {
        os::StopBackend();
        os::ResetApp();
        os::headless::ClearInput();
        os::ClearShownMessageBoxes();
    }

    os::ScopedVirtualClock fClock{0};
};

struct Seen {
    uint32_t fMessage;
    uintptr_t fWParam;
    intptr_t fLParam;
    uint32_t fAtMs;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << std::hex << "{0x" << s.fMessage << ", 0x" << s.fWParam << ", 0x" << s.fLParam << std::dec
               << " @" << s.fAtMs << "}";
}

TEST_F(WindowTest, FrameIsKeptAsBytesWithItsPalette)
{
    EXPECT_TRUE(os::headless::PresentedFrame().empty());
    std::vector<uint8_t> pixels(size_t(os::kFrameWidth) * os::kFrameHeight);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + i / os::kFrameWidth);
    os::FramePalette palette{};
    for (int i = 0; i < 256; ++i) palette[i] = os::FrameColour{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
    os::PresentFrame(pixels, palette);
    EXPECT_EQ(os::headless::PresentedFrame(), pixels);
    EXPECT_EQ(os::headless::PresentedPalette()[200].fGreen, 55);
    EXPECT_EQ(os::headless::PresentCount(), 1);
    os::PresentFrame(std::span<const uint8_t>(pixels.data(), 100), palette); // too short: ignored
    EXPECT_EQ(os::headless::PresentCount(), 1);
}

TEST_F(WindowTest, FrameWrittenAsBottomUpBmp)
{
    std::vector<uint8_t> pixels(size_t(os::kFrameWidth) * os::kFrameHeight, 3);
    pixels[0] = 9;                  // top-left
    pixels[pixels.size() - 1] = 11; // bottom-right
    os::FramePalette palette{};
    palette[9] = os::FrameColour{10, 20, 30};
    os::PresentFrame(pixels, palette);

    char folder[] = "/tmp/tv_bmp_test_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/frame.bmp";
    ASSERT_TRUE(os::headless::WriteFrameBmp(path));
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(os::ReadWholeFile(path, bmp));
    std::system((std::string("rm -rf ") + folder).c_str());

    const uint32_t offset = 14 + 40 + 1024;
    ASSERT_EQ(bmp.size(), offset + 640u * 480u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(os::LoadU32LE(&bmp[2]), bmp.size());
    EXPECT_EQ(os::LoadU32LE(&bmp[10]), offset);
    EXPECT_EQ(os::LoadI32LE(&bmp[18]), 640);
    EXPECT_EQ(os::LoadI32LE(&bmp[22]), 480); // positive height: bottom-up
    EXPECT_EQ(os::LoadU16LE(&bmp[28]), 8);
    EXPECT_EQ(bmp[54 + 9 * 4 + 0], 30); // colour table is blue, green, red, 0
    EXPECT_EQ(bmp[54 + 9 * 4 + 2], 10);
    EXPECT_EQ(bmp[offset + 479u * 640u], 9); // the top row is stored last
    EXPECT_EQ(bmp[offset + 639], 11);        // the bottom row first
}

TEST(WindowBmpTest, RowsArePaddedToFourBytes)
{
    const std::vector<uint8_t> pixels{1, 2, 3, 4, 5, 6}; // 3 x 2, top-down
    const std::vector<uint8_t> bmp = os::headless::EncodeBmp8(pixels, 3, 2, os::FramePalette{});
    const size_t offset = 14 + 40 + 1024;
    ASSERT_EQ(bmp.size(), offset + 8);
    const std::vector<uint8_t> rows(bmp.begin() + offset, bmp.end());
    EXPECT_EQ(rows, (std::vector<uint8_t>{4, 5, 6, 0, 1, 2, 3, 0}));
    EXPECT_TRUE(os::headless::EncodeBmp8(pixels, 4, 2, os::FramePalette{}).empty()); // too few pixels
}

TEST_F(WindowTest, ScriptedInputBecomesWindowMessages)
{
    std::vector<Seen> seen;
    os::SetMessageHandler(os::kMainWindowId, [&](const os::Message& m) -> intptr_t {
        seen.push_back(Seen{m.fMessage, m.fWParam, m.fLParam, os::NowMs()});
        if (m.fMessage == os::WM_LBUTTONDOWN) {
            EXPECT_TRUE(os::IsKeyDown(os::VK_LBUTTON));
            EXPECT_FALSE(os::IsKeyDownNow(os::VK_LBUTTON)); // its release has arrived already
            EXPECT_TRUE(os::IsKeyDown(os::VK_SHIFT));
            EXPECT_FALSE(os::IsKeyDown(os::VK_CONTROL));
        }
        return os::DefaultMessageHandling(m);
    });
    using os::headless::InputKind;
    os::headless::QueueMouseMove(100, 320, 240);
    os::headless::QueueInput({150, InputKind::kKeyDown, 0, 0, 0, os::VK_LSHIFT});
    os::headless::QueueClick(200, 639, 479);
    os::headless::QueueInput({250, InputKind::kKeyUp, 0, 0, 0, os::VK_LSHIFT});
    os::headless::QueueClick(300, 5, 6, 1);
    os::headless::QueueKey(400, 'A');
    os::headless::QueueChar(400, 'a');
    os::headless::QueueClose(1000);
    os::headless::QueueMouseMove(2000, 1, 1); // after the close: never delivered
    EXPECT_EQ(os::headless::PendingInputCount(), 12u);

    EXPECT_EQ(os::RunLoop(), 0); // WM_CLOSE to the window ends the program
    const std::vector<Seen> expected{
        {os::WM_MOUSEMOVE, 0, os::MakeMouseLParam(320, 240), 100},
        {os::WM_KEYDOWN, os::VK_SHIFT, os::kKeyDownLParam, 150},
        {os::WM_LBUTTONDOWN, os::MK_LBUTTON | os::MK_SHIFT, 639 | (479 << 16), 200},
        {os::WM_LBUTTONUP, os::MK_SHIFT, 639 | (479 << 16), 200},
        {os::WM_KEYUP, os::VK_SHIFT, os::kKeyUpLParam, 250},
        {os::WM_RBUTTONDOWN, os::MK_RBUTTON, 5 | (6 << 16), 300},
        {os::WM_RBUTTONUP, 0, 5 | (6 << 16), 300},
        {os::WM_KEYDOWN, 'A', os::kKeyDownLParam, 400},
        {os::WM_KEYUP, 'A', os::kKeyUpLParam, 400},
        {os::WM_CHAR, 'a', os::kKeyDownLParam, 400},
        {os::WM_CLOSE, 0, 0, 1000},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(os::NowMs(), 1000u); // the clock jumped from input to input instead of sleeping
    EXPECT_EQ(os::headless::PendingInputCount(), 1u);
}

// Typed text arrives as UTF-8; the game's texts are single bytes of its code page, so each character the
// code page holds comes as one WM_CHAR of its byte (a name typed with accents is the name the fonts draw), and
// controls, characters the code page lacks and bytes that are no UTF-8 are dropped.
TEST_F(WindowTest, TypedTextArrivesAsTheGamesBytes)
{
    std::string typed;
    os::SetMessageHandler(os::kMainWindowId, [&](const os::Message& m) -> intptr_t {
        if (m.fMessage == os::WM_CHAR) typed.push_back(char(m.fWParam));
        return 0;
    });
    os::PostTextInput("Jos\xc3\xa9 M\xc3\xbcller \xe2\x82\xac\xc5\x93"); // "José Müller €œ"
    os::PostTextInput("\xc5\x81\xf0\x9f\x8c\x8d\t\x1b\x7f\xc2\x85\xc2\x81\xff!"); // Ł, a globe, controls, a stray byte
    os::headless::QueueClose(10);
    os::RunLoop();
    EXPECT_EQ(typed, "Jos\xe9 M\xfcller \x80\x9c!");
}

TEST_F(WindowTest, KeyStateAndSystemKeys)
{
    std::vector<Seen> seen;
    os::SetMessageHandler(os::kMainWindowId, [&](const os::Message& m) -> intptr_t {
        seen.push_back(Seen{m.fMessage, m.fWParam, m.fLParam, os::NowMs()});
        return 0;
    });
    using os::headless::InputKind;
    os::headless::QueueInput({10, InputKind::kKeyDown, 0, 0, 0, os::VK_RCONTROL});
    os::headless::QueueInput({20, InputKind::kKeyDown, 0, 0, 0, 'Q'});
    os::headless::QueueInput({30, InputKind::kKeyDown, 0, 0, 0, 'Q'}); // held: a repeat
    os::headless::QueueInput({40, InputKind::kKeyDown, 0, 0, 0, os::VK_LMENU});
    os::headless::QueueInput({50, InputKind::kKeyDown, 0, 0, 0, os::VK_F1 + 3});
    os::headless::QueueInput({60, InputKind::kKeyUp, 0, 0, 0, os::VK_LMENU});
    os::RunLoop();
    EXPECT_TRUE(os::IsKeyDown(os::VK_CONTROL));
    EXPECT_TRUE(os::IsKeyDown(os::VK_RCONTROL));
    EXPECT_TRUE(os::IsKeyDown('Q'));
    EXPECT_FALSE(os::IsKeyDown(os::VK_MENU));
    EXPECT_FALSE(os::IsKeyDown(os::VK_SHIFT));
    EXPECT_FALSE(os::IsKeyDown(-1));
    EXPECT_FALSE(os::IsKeyDown(100000));
    const std::vector<Seen> expected{
        {os::WM_KEYDOWN, os::VK_CONTROL, os::kKeyDownLParam, 10},
        {os::WM_KEYDOWN, 'Q', os::kKeyDownLParam, 20},
        {os::WM_CHAR, 0x11, os::kKeyDownLParam, 20}, // Ctrl+Q types the control character 17
        {os::WM_KEYDOWN, 'Q', os::kKeyRepeatLParam, 30},
        {os::WM_CHAR, 0x11, os::kKeyDownLParam, 30},
        {os::WM_SYSKEYDOWN, os::VK_MENU, os::kKeyDownLParam, 40},
        {os::WM_SYSKEYDOWN, os::VK_F1 + 3, os::kKeyDownLParam, 50},
        {os::WM_SYSKEYUP, os::VK_MENU, os::kKeyUpLParam, 60},
    };
    EXPECT_EQ(seen, expected);
    os::StopBackend();
    EXPECT_FALSE(os::IsKeyDown(os::VK_CONTROL)); // a new back end starts with no key held
}

TEST_F(WindowTest, TimersAndInputInterleaveOnTheVirtualClock)
{
    std::vector<Seen> seen;
    os::SetMessageHandler(os::kMainWindowId, [&](const os::Message& m) -> intptr_t {
        seen.push_back(Seen{m.fMessage, m.fWParam, m.fLParam, os::NowMs()});
        if (m.fMessage == os::WM_TIMER && os::NowMs() >= 50) os::KillTimer(os::kMainWindowId, 4);
        return 0;
    });
    os::SetTimer(os::kMainWindowId, 4, 17);
    os::headless::QueueMouseMove(40, 2, 3);
    os::RunLoop();
    const std::vector<Seen> expected{
        {os::WM_TIMER, 4, 0, 17},
        {os::WM_TIMER, 4, 0, 34},
        {os::WM_MOUSEMOVE, 0, 2 | (3 << 16), 40},
        {os::WM_TIMER, 4, 0, 51},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(WindowTest, MessageBoxesAreRecordedAndAnsweredFromTheScript)
{
    EXPECT_EQ(os::ShowMessageBox("Failure", "Nil Pointer", os::BoxKind::kWarning), os::kAnswerOk);
    EXPECT_EQ(os::ShowMessageBox("Quit", "Really?", os::BoxKind::kQuestion, os::kBoxYesNo), os::kAnswerYes);
    os::QueueMessageBoxAnswer(os::kAnswerNo);
    EXPECT_EQ(os::ShowMessageBox("Quit", "Really?", os::BoxKind::kQuestion, os::kBoxYesNo), os::kAnswerNo);
    const auto& boxes = os::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].fTitle, "Failure");
    EXPECT_EQ(boxes[0].fText, "Nil Pointer");
    EXPECT_EQ(boxes[0].fKind, os::BoxKind::kWarning);
    EXPECT_EQ(boxes[2].fAnswer, os::kAnswerNo);
    os::StopBackend();
    // Without any back end (tools, other layers' tests) boxes are recorded the same way.
    EXPECT_EQ(os::ShowMessageBox("Error!!!!!", "Out of Memory!!!", os::BoxKind::kError, os::kBoxRetryCancel),
              os::kAnswerRetry);
    EXPECT_EQ(os::ShownMessageBoxes().size(), 4u);
}

TEST(MessageBoxTextTest, LongLinesBreakAtTheirLastSpaceBeforeTheWidth)
{
    const std::pair<const char*, const char*> kCases[] = {
        {"fits ten", "fits ten"},
        {"one two three four", "one two\nthree four"},           // width 10: "one two th" is too long
        {"one two\nthree four five", "one two\nthree four\nfive"}, // the text's own breaks stay
        {"a verylongwordindeed b", "a\nverylongwordindeed\nb"},  // a word longer than a line stays whole
        {"exactly10c next", "exactly10c\nnext"},
        {"", ""},
    };
    for (const auto& [text, shown] : kCases) EXPECT_EQ(os::WrapBoxText(text, 10), shown) << text;
}

// A quoted name is cut in its middle to fit a box's line; both ends stay, and no UTF-8 character is split.
TEST(MessageBoxTextTest, ALongQuotedNameIsShortenedInItsMiddle)
{
    const std::string path = "/home/player/" + std::string(5000, 'd') + "/Save/slot1.tlv";
    const std::string shown = os::ShortenForBox(path);
    EXPECT_EQ(shown.size(), os::kBoxQuoteWidth);
    EXPECT_EQ(shown.rfind("/home/player/", 0), 0u) << shown;                                     // where
    EXPECT_EQ(shown.substr(shown.size() - 15), "/Save/slot1.tlv") << shown;                        // which
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    const std::pair<std::string, std::string> kCases[] = {
        {"Data/PictUniv.gob", "Data/PictUniv.gob"}, // fits: as it is
        {std::string(48, 'x'), std::string(48, 'x')},
        {std::string(49, 'x'), std::string(22, 'x') + "..." + std::string(23, 'x')},
        {"", ""},
    };
    for (const auto& [name, wanted] : kCases) EXPECT_EQ(os::ShortenForBox(name), wanted) << name;
    EXPECT_EQ(os::ShortenForBox("abcdefghij", 7), "ab...ij");
    EXPECT_EQ(os::ShortenForBox("abcdefghij", 2), "..");
    // Two-byte characters: the cut moves to a character's start, so the text stays whole UTF-8.
    std::string accents;
    for (int i = 0; i < 40; ++i) accents += "\xC3\xA9"; // é
    const std::string cut = os::ShortenForBox(accents, 20);
    EXPECT_LE(cut.size(), 20u);
    const size_t dots = cut.find("...");
    ASSERT_NE(dots, std::string::npos);
    EXPECT_EQ(dots % 2, 0u) << "the head ends inside a character";
    EXPECT_EQ((cut.size() - dots - 3) % 2, 0u) << "the tail starts inside a character";
    // The box then breaks the words around it: every line fits.
    const std::string text = "A file required by the program, '" + shown + "', is there but cannot be read.";
    const std::string wrapped = os::WrapBoxText(text);
    size_t start = 0;
    for (size_t end; (end = wrapped.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, os::kBoxLineWidth);
    EXPECT_LE(wrapped.size() - start, os::kBoxLineWidth);
}

TEST_F(WindowTest, ARunThatShowsBoxesAllTheTimeKeepsOnlyTheLatest)
{
    const size_t shown = os::kMaxRecordedBoxes * 5 + 3;
    for (size_t i = 0; i < shown; ++i) os::ShowMessageBox("Notice", std::to_string(i), os::BoxKind::kInfo);
    const auto& boxes = os::ShownMessageBoxes();
    ASSERT_LE(boxes.size(), os::kMaxRecordedBoxes);
    ASSERT_GE(boxes.size(), os::kMaxRecordedBoxes / 2);
    EXPECT_EQ(boxes.back().fText, std::to_string(shown - 1));
    for (size_t i = 1; i < boxes.size(); ++i) // the latest, in the order shown
        EXPECT_EQ(std::stoul(boxes[i].fText), std::stoul(boxes[i - 1].fText) + 1);
}

TEST_F(WindowTest, HeadlessRunsOnItsOwnVirtualClockWhenNoneIsInstalled)
{
    os::StopBackend();
    {
        // Out from under the fixture's virtual clock, the back end brings its own.
        os::Clock* fixtureClock = os::SetCurrentClock(nullptr);
        ASSERT_EQ(os::StartBackend(os::BackendKind::kHeadless), os::BackendKind::kHeadless);
        EXPECT_TRUE(os::CurrentClock().IsVirtual());
        EXPECT_TRUE(os::IsHeadless());
        os::SetTimer(os::kMainWindowId, 1, 60000); // a minute passes at once
        os::SetMessageHandler(os::kMainWindowId, [](const os::Message& m) -> intptr_t {
            os::KillTimer(os::kMainWindowId, 1);
            return 0;
        });
        const uint32_t before = os::NowMs();
        os::RunLoop();
        EXPECT_EQ(os::NowMs() - before, 60000u);
        os::StopBackend();
        EXPECT_FALSE(os::CurrentClock().IsVirtual());
        os::SetCurrentClock(fixtureClock);
    }
    EXPECT_EQ(os::CurrentBackend(), os::BackendKind::kNone);
}

struct FitCase {
    int windowW, windowH;
    os::FrameArea rect;
};

TEST(WindowGeometryTest, FrameKeepsItsAspectCentred)
{
    const FitCase kCases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}}, // bars left and right
        {800, 800, {0, 100, 800, 600}},     // bars above and below
        {641, 480, {0, 0, 640, 480}},       {0, 480, {0, 0, 0, 0}},
    };
    for (const FitCase& c : kCases) {
        const os::FrameArea r = os::FitFrame(c.windowW, c.windowH);
        EXPECT_EQ(r.fLeft, c.rect.fLeft) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(r.fTop, c.rect.fTop) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(r.fWidth, c.rect.fWidth) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(r.fHeight, c.rect.fHeight) << c.windowW << "x" << c.windowH;
    }
}

TEST(WindowGeometryTest, WindowPositionsMapBackToFramePixels)
{
    struct Case {
        int windowW, windowH, x, y, fx, fy;
    };
    const Case kCases[] = {
        {640, 480, 0, 0, 0, 0},
        {640, 480, 639, 479, 639, 479},
        {1280, 960, 1, 1, 0, 0}, // each frame pixel is 2 x 2 window pixels
        {1280, 960, 2, 3, 1, 1},
        {1280, 960, 1279, 959, 639, 479},
        {1920, 1080, 240, 0, 0, 0}, // the first pixel right of the bar
        {1920, 1080, 1679, 1079, 639, 479},
        {1920, 1080, 100, 500, 0, 222}, // over the left bar: held to the edge
        {1920, 1080, 1900, -20, 639, 0},
        {800, 800, 400, 400, 320, 240},
    };
    for (const Case& c : kCases) {
        const os::FramePoint p = os::WindowToFrame(os::FitFrame(c.windowW, c.windowH), c.x, c.y);
        EXPECT_EQ(p.fX, c.fx) << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y;
        EXPECT_EQ(p.fY, c.fy) << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y;
    }
}

TEST(WindowGeometryTest, APointerBeyondTheFrameKeepsTheFramesScale)
{
    // The edge scrolling's zone is four frame pixels wide whatever the window's scale, and a pointer that has
    // left the window still counts from the frame's edge: at twice the scale, 8 window pixels beyond the
    // left edge are 4 frame pixels.
    struct Case {
        int windowW, windowH, x, y, fx, fy;
    };
    const Case kCases[] = {
        {640, 480, 0, 0, 0, 0},          {640, 480, -1, 240, -1, 240},   {640, 480, 650, 490, 650, 490},
        {1280, 960, -1, -2, -1, -1},     {1280, 960, -8, 100, -4, 50},   {1280, 960, 1287, 959, 643, 479},
        {1920, 1080, 100, 500, -63, 222}, // over the left bar: beyond the frame's edge
        {1920, 1080, 1680, 1079, 640, 479}, {640, 480, -100000000, 0, -(1 << 20), 0},
    };
    for (const Case& c : kCases) {
        const os::FramePoint p = os::WindowToFrameBeyond(os::FitFrame(c.windowW, c.windowH), c.x, c.y);
        EXPECT_EQ(p.fX, c.fx) << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y;
        EXPECT_EQ(p.fY, c.fy) << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y;
    }
}

TEST(WindowMessagesTest, MouseParametersPackAsTheHostPacksThem)
{
    EXPECT_EQ(os::MakeMouseLParam(0x123, 0x45), 0x00450123);
    EXPECT_EQ(os::MouseX(os::MakeMouseLParam(-3, 7)), -3);
    EXPECT_EQ(os::MouseY(os::MakeMouseLParam(-3, -7)), -7);
}

TEST(WindowGeometryTest, FramePointsMapToTheWindowAndBackExactly)
{
    const int sizes[][2] = {{640, 480},   {1280, 960}, {1000, 700}, {801, 599},
                            {1920, 1080}, {700, 1000}, {333, 250}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        const os::FrameArea area = os::FitFrame(size[0], size[1]);
        int wrong = 0;
        for (int y = 0; y < os::kFrameHeight; ++y) {
            for (int x = 0; x < os::kFrameWidth; x += (y % 7 == 0 ? 1 : 53)) {
                const os::FramePoint w = os::FrameToWindow(area, x, y);
                const os::FramePoint back = os::WindowToFrame(area, w.fX, w.fY);
                // Scaled down, several frame pixels share a window pixel: the window pixel then shows the
                // first of them.
                if (area.fWidth >= os::kFrameWidth && !(back.fX == x && back.fY == y)) ++wrong;
                if (w.fX < area.fLeft || w.fX >= area.fLeft + area.fWidth || w.fY < area.fTop ||
                    w.fY >= area.fTop + area.fHeight)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
