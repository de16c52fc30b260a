// The widget tests' fixture: the framework's headless game view with a picture module of small test pictures
// (one palette for all, so picture indices reach the frame unchanged), the clicks' sounds recorded, and
// helpers that press, drag and release the mouse through the window and read the frame.
#pragma once

#include "tests/support/FrameworkFixture.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/USmallViews.h"
#include "framework/UViewMgr.h"
#include "oslayer/ResMod.h"
#include "platform/CDib.h"
#include "platform/ResourceMgr.h"

namespace wtest {

// One test picture: its number, size, and the palette index of each pixel (x, y from the top).
struct TestPicture {
    int16_t fId;
    int32_t fWidth;
    int32_t fHeight;
    std::function<uint8_t(int32_t x, int32_t y)> fPixel;
};

inline TestPicture Plain(int16_t id, int32_t width, int32_t height, uint8_t index)
{
    return TestPicture{id, width, height, [index](int32_t, int32_t) { return index; }};
}

// Entry i: red i, green 255 - i, blue 7 i; index 16 is the transparent magenta all the same.
inline PaletteEntry TestPaletteEntry(int32_t i)
{
    if (i == 16) return PaletteEntry{255, 0, 255, 0};
    return PaletteEntry{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
}

using TestPalette = std::array<PaletteEntry, 256>;
inline TestPalette DefaultTestPalette()
{
    TestPalette palette;
    for (int32_t i = 0; i < 256; ++i) palette[size_t(i)] = TestPaletteEntry(i);
    return palette;
}

// A packed bottom-up 8-bit picture with the palette.
inline std::vector<uint8_t> PackPicture(const TestPicture& p,
                                        const TestPalette& palette = DefaultTestPalette())
{
    BitmapInfoHeader h;
    h.fWidth = p.fWidth;
    h.fHeight = p.fHeight;
    h.fBitCount = 8;
    const int32_t stride = (p.fWidth + 3) & ~3;
    std::vector<uint8_t> out(40 + 1024 + size_t(stride) * size_t(p.fHeight), 0);
    h.Store(out.data());
    for (int32_t i = 0; i < 256; ++i) {
        const PaletteEntry e = palette[size_t(i)];
        out[40 + size_t(i) * 4 + 0] = e.fBlue;
        out[40 + size_t(i) * 4 + 1] = e.fGreen;
        out[40 + size_t(i) * 4 + 2] = e.fRed;
    }
    for (int32_t y = 0; y < p.fHeight; ++y)
        for (int32_t x = 0; x < p.fWidth; ++x)
            out[40 + 1024 + size_t(p.fHeight - 1 - y) * size_t(stride) + size_t(x)] = p.fPixel(x, y);
    return out;
}

class WidgetTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        OpenTestModules();
    }
    void TearDown() override
    {
        GetViewMgrGameHooks().fPlaySound = nullptr;
        FrameworkTest::TearDown();
        CloseTestModules();
    }
    // The picture and string modules of the test, opened by a resource manager of their own.
    void OpenTestModules()
    {
        fFolder = std::filesystem::temp_directory_path() /
                  ("tv_widgets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(fFolder);
        os::ResModWriter module;
        std::vector<TestPicture> pictures = Pictures();
        pictures.push_back(Plain(kPalettePicture, 1, 1, 0));
        for (const TestPicture& p : pictures)
            module.Add(os::ResKey::Id(os::kResTypeBitmap), os::ResKey::Name(std::to_string(p.fId) + ".BMP"),
                       PackPicture(p, Palette()));
        const std::string path = (fFolder / "PictTest.gob").string();
        ASSERT_TRUE(module.WriteFile(path));
        gResourceMgr = new CResourceMgr();
        ASSERT_TRUE(gResourceMgr->OpenPictureModule(path, kSlotUniversalPictures));
        os::ResModWriter strings;
        for (const auto& [id, text] : Strings()) strings.SetString(uint32_t(id), text);
        const std::string stringPath = (fFolder / "StrTest.irg").string();
        ASSERT_TRUE(strings.WriteFile(stringPath));
        ASSERT_TRUE(gResourceMgr->OpenStringModule(stringPath));
        gResourceMgr->GetPalette();
        gResourceMgr->ConnectDrawingLayer();
        GetViewMgrGameHooks().fPlaySound = [this](int32_t sound) { fSounds.push_back(sound); };
    }
    // After the views that hold pictures are gone.
    void CloseTestModules()
    {
        GetViewMgrGameHooks().fPlaySound = nullptr;
        delete gResourceMgr;
        gResourceMgr = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(fFolder, ec);
    }
    // The pictures of the test module (picture 950, the palette, is added).
    virtual std::vector<TestPicture> Pictures() const { return {}; }
    // The colour table of every test picture; picture 950 makes it the game palette.
    virtual TestPalette Palette() const { return DefaultTestPalette(); }
    // The strings of the test string module: (list x 100 + entry, text).
    virtual std::vector<std::pair<int32_t, std::string>> Strings() const { return {}; }

    void Press(int32_t x, int32_t y)
    {
        os::headless::QueueMouseDown(os::NowMs() + 1, x, y);
        Run(10);
    }
    void Move(int32_t x, int32_t y)
    {
        os::headless::QueueMouseMove(os::NowMs() + 1, x, y);
        Run(10);
    }
    void Release(int32_t x, int32_t y)
    {
        os::headless::QueueMouseUp(os::NowMs() + 1, x, y);
        Run(10);
    }
    void Click(int32_t x, int32_t y)
    {
        Press(x, y);
        Release(x, y);
    }
    // Paints everything waiting and hands back the frame's pixel.
    uint8_t Pixel(int32_t x, int32_t y)
    {
        Run(5);
        os::ComposeAndPresent();
        const std::vector<uint8_t>& frame = os::ComposedFrame();
        return frame.empty() ? 0 : frame[size_t(y) * os::kFrameWidth + size_t(x)];
    }
    // The whole frame after everything waiting has been painted.
    std::vector<uint8_t> Frame()
    {
        Run(5);
        os::ComposeAndPresent();
        return os::ComposedFrame();
    }
    // How many pixels of a frame rectangle show the index.
    int32_t CountIndex(const Rect& area, uint8_t index)
    {
        const std::vector<uint8_t> frame = Frame();
        int32_t n = 0;
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                n += frame[size_t(y) * os::kFrameWidth + size_t(x)] == index;
        return n;
    }
    void Repaint()
    {
        fRoot->ForceRedraw();
        Run(20);
    }

    std::filesystem::path fFolder;
    std::vector<int32_t> fSounds;
};

// A view of a test class placed in a superview at a frame, by the template runtime's own steps.
template <class View> View* Place(TView* super, const char (&id)[5], Rect frame, int16_t picture = -1)
{
    auto* view = new View();
    view->TView::Init(0, super, Point{frame.left, frame.top},
                      Point{frame.right - frame.left, frame.bottom - frame.top});
    view->fIdentifier = MakeFourCC(id);
    if constexpr (std::is_base_of_v<TPicture, View>)
        if (picture != -1) view->SetPicture(picture, false);
    return view;
}

inline std::string IdText(FourCC c)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += char((c >> shift) & 0xFF);
    return s;
}

} // namespace wtest
