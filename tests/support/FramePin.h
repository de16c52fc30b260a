// A headless frame compared with its pinned hash. The hash is checked only where the system's DejaVu fonts
// are installed (the data set's text falls back to boxes without them); on a mismatch the frame is written
// as a BMP beside the test for a person to look at.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "oslayer/Gfx.h"
#include "tests/support/BmpFile.h"
#include "oslayer/Window.h"
#include "platform/QuickDraw.h"

namespace frametest {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The art data set a person lays over a screen test's folder to look at the screens (TV_ART_DATA), or null.
// An empty value counts as none: laid over as a path it would copy the whole file system.
inline const char* ArtDataFolder()
{
    const char* art = std::getenv("TV_ART_DATA");
    return art && *art ? art : nullptr;
}

// Copies the art data set's files over `dataFolder`; true when there is none to lay or all were copied.
inline bool LayArtData(const std::string& dataFolder)
{
    const char* art = ArtDataFolder();
    if (!art) return true;
    std::error_code error;
    std::filesystem::copy(art, dataFolder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    return !error;
}

// The 640 x 480 frame's bytes as an image in the game palette.
inline os::Image FrameImage(const std::vector<uint8_t>& frame)
{
    os::Image image(os::kFrameWidth, os::kFrameHeight, true);
    for (int32_t y = 0; y < os::kFrameHeight; ++y)
        std::copy_n(frame.begin() + std::ptrdiff_t(y) * os::kFrameWidth, os::kFrameWidth, image.Line(y));
    image.fPalette = GetGamePalette();
    return image;
}

inline void ExpectFramePinned(const std::vector<uint8_t>& frame, uint64_t pinned, const std::string& name)
{
    ASSERT_EQ(frame.size(), size_t(os::kFrameWidth) * os::kFrameHeight) << name;
    if (!std::filesystem::exists(kDejaVuSans)) return;
    const os::Image image = FrameImage(frame);
    const uint64_t hash = image.Hash();
    if (hash == pinned) return;
    const std::string file = name + ".bmp";
    const bool written = bmpfile::Write(image, file);
    char got[32];
    char was[32];
    std::snprintf(got, sizeof got, "0x%016" PRIx64, hash);
    std::snprintf(was, sizeof was, "0x%016" PRIx64, pinned);
    ADD_FAILURE() << name << ": frame hash " << got << " differs from the pinned " << was << "; the frame is "
                  << (written ? std::filesystem::absolute(file).string() : "not written");
}

} // namespace frametest
