// A fixture art source for the screens' pictures: an unpacked freecol package whose interface textures
// (wood, paper, leather) are noisy squares, and, when this machine has the DejaVu fonts, an unpacked
// fonts-dejavu-core with them, so that text on the pictures can be set.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <optional>
#include <sstream>

#include "CommittedPalette.h"
#include "tools/ArtImage.h"
#include "tools/ArtSources.h"
#include "tools/MapArt.h"
#include "tools/Pictures.h"

namespace screenart {

namespace fs = std::filesystem;

inline const fs::path kSystemDejaVu = "/usr/share/fonts/truetype/dejavu";

// The unpack folders of the two packages under a fresh temporary folder named after the test.
inline std::vector<std::string> FixturePackages(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("tv_" + name + "_" +
                                                         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(folder);
    const fs::path freecol = folder / "freecol", fonts = folder / "fonts";
    fs::create_directories(freecol / "DEBIAN");
    std::ofstream(freecol / "DEBIAN/control") << "Package: freecol\nVersion: 1.0-1\n";
    const fs::path ui = freecol / "usr/share/games/freecol/base/resources/images/ui";
    fs::create_directories(ui);
    tools::RgbaImage texture(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const uint8_t v = uint8_t(150 + (x * 7 + y * 13) % 40);
            texture.At(x, y) = {v, uint8_t(v * 7 / 8), uint8_t(v * 3 / 4), 255};
        }
    for (const char* file : {"bg_brown.png", "bg_paper.png", "bg_button.png"}) {
        std::string error;
        EXPECT_TRUE(tools::SavePng((ui / file).string(), texture, &error)) << error;
    }
    std::vector<std::string> folders{freecol.string()};
    std::error_code ec;
    if (fs::exists(kSystemDejaVu / "DejaVuSerif.ttf", ec)) {
        fs::create_directories(fonts / "DEBIAN");
        std::ofstream(fonts / "DEBIAN/control") << "Package: fonts-dejavu-core\nVersion: 2.37-1\n";
        const fs::path into = fonts / "usr/share/fonts/truetype/dejavu";
        fs::create_directories(into);
        for (const char* file : {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSans-Bold.ttf"})
            fs::copy_file(kSystemDejaVu / file, into / file, fs::copy_options::overwrite_existing, ec);
        folders.push_back(fonts.string());
    }
    return folders;
}

// A book over the fixture packages, skipped where pictures cannot be read or text cannot be set.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!tools::PngSupported()) GTEST_SKIP() << "built without libpng";
        fSources.Discover(FixturePackages(::testing::UnitTest::GetInstance()->current_test_info()->name()),
                          "/nonexistent/status", "/nonexistent");
        if (!fSources.Has("fonts-dejavu-core")) GTEST_SKIP() << "no DejaVu fonts on this machine";
    }
    tools::RgbaImage Make(const std::string& recipe, int width, int height)
    {
        std::string error;
        const std::optional<tools::RgbaImage> img = fBook.Make(recipe, width, height, &error);
        EXPECT_TRUE(img) << recipe << ": " << error;
        return img ? *img : tools::RgbaImage(width, height);
    }

    tools::ArtSources fSources;
    tools::PaletteMapper fMapper{ReadCommittedPalette()};
    tools::ArtBook fBook{fSources, fMapper};
};

} // namespace screenart
