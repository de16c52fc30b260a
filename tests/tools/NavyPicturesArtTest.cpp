// The navy's pictures in the data set agree with what the game cuts from them: each warship class's cell
// of the warship sheet at the navy roster's column (unselected, and selected one box further, as the battle
// detail book shows it) holds the ship the sea battle's field draws for the class; each merchant class's
// cell of the merchant sheet and each class's cell of the shipyard's sheet hold the class's own ship. The
// sea battle's end pictures show open sea, without the land battlefield's hexes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "CommittedPalette.h"
#include "military/UNavyTacBattle.h"
#include "military/UTacNavyViews.h"
#include "screens/map/BattleDetailBook.h"
#include "screens/map/UOceanViews.h"
#include "tools/ArtDraw.h"
#include "tools/ArtImage.h"
#include "tools/ArtSources.h"
#include "tools/MapArt.h"
#include "tools/PaletteMaker.h"

namespace {

namespace fs = std::filesystem;
using tools::Rgba;
using tools::RgbaImage;

constexpr int kCellWidth = 80, kCellHeight = 45;
constexpr int kFieldCell = 50;
constexpr int kShipClasses = 14;

// A picture of the default data set: its size and recipe.
struct Listed {
    int fWidth = 0, fHeight = 0;
    std::string fRecipe;
};

std::map<int, Listed> ArtPictures()
{
    std::map<int, Listed> pictures;
    for (const auto& entry : fs::directory_iterator(fs::path(TV_SOURCE_DIR) / "data" / "pictures")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            Listed p;
            int id = 0;
            std::string kind;
            if (!(words >> id >> p.fWidth >> p.fHeight >> kind) || kind != "art") continue;
            std::getline(words >> std::ws, p.fRecipe);
            pictures.emplace(id, p);
        }
    }
    return pictures;
}

// A colour of its own for each piece of ship art (never one of the sheets' plates or inks).
Rgba ArtColour(int k)
{
    return Rgba{uint8_t(30 + 17 * k), uint8_t(230 - 13 * k), uint8_t(60 + (k * 71) % 160), 255};
}

// Fixture packages: freecol's sailing ships and the tile set's unit sheet, every ship a block of its own
// colour.
class NavyPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!tools::PngSupported()) GTEST_SKIP() << "built without libpng";
        const fs::path root = fs::temp_directory_path() /
                              ("tv_navyart_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(root);
        const fs::path freecol = root / "freecol", freeciv = root / "freeciv";
        fs::create_directories(freecol / "DEBIAN");
        std::ofstream(freecol / "DEBIAN/control") << "Package: freecol\nVersion: 1.0-1\n";
        fs::create_directories(freeciv / "DEBIAN");
        std::ofstream(freeciv / "DEBIAN/control") << "Package: freeciv-data\nVersion: 3.0.6-1\n";
        const fs::path ships = freecol / "usr/share/games/freecol/default/resources/images/units/ship";
        const fs::path amplio = freeciv / "usr/share/games/freeciv/amplio2";
        fs::create_directories(ships);
        fs::create_directories(amplio);
        std::string error;
        int k = 0;
        for (const char* name : {"caravel", "merchantman", "galleon", "frigate", "manOWar", "privateer"}) {
            RgbaImage ship(60, 40, tools::draw::kClear);
            tools::FillRectangle(ship, 4, 6, 56, 36, ArtColour(k++));
            ASSERT_TRUE(tools::SavePng((ships / (std::string(name) + ".png")).string(), ship, &error)) << error;
        }
        RgbaImage sheet(1 + 65 * 16, 1 + 49 * 16, tools::draw::kClear);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 16; ++column)
                tools::FillRectangle(sheet, 1 + 65 * column + 6, 1 + 49 * row + 10, 1 + 65 * column + 58,
                                     1 + 49 * row + 42, ArtColour(k++));
        ASSERT_TRUE(tools::SavePng((amplio / "units.png").string(), sheet, &error)) << error;
        // Wesnoth's sea and grass, a speckled hex of its colour each.
        const fs::path wesnoth = root / "wesnoth";
        fs::create_directories(wesnoth / "DEBIAN");
        std::ofstream(wesnoth / "DEBIAN/control") << "Package: wesnoth-1.16-data\nVersion: 1.16.9-1\n";
        const fs::path terrain = wesnoth / "usr/share/games/wesnoth/1.16/data/core/images/terrain";
        for (const auto& [name, colour] :
             {std::pair{"water/ocean-A01", Rgba{40, 90, 150, 255}}, std::pair{"grass/green", Rgba{90, 140, 60, 255}},
              std::pair{"grass/semi-dry", Rgba{120, 140, 70, 255}}, std::pair{"grass/dry", Rgba{150, 140, 80, 255}}}) {
            RgbaImage hex(72, 72, colour);
            for (int y = 0; y < 72; ++y)
                for (int x = 0; x < 72; ++x)
                    if ((x * 7 + y * 13) % 11 == 0) hex.At(x, y) = tools::draw::Shade(colour, 85);
            fs::create_directories((terrain / name).parent_path());
            ASSERT_TRUE(tools::SavePng((terrain / (std::string(name) + ".png")).string(), hex, &error)) << error;
        }
        fSources.Discover({freecol.string(), freeciv.string(), wesnoth.string()}, (root / "no-status").string(),
                          (root / "no-system").string());
        ASSERT_TRUE(fSources.Has("freecol") && fSources.Has("freeciv-data"));
        fPictures = ArtPictures();
    }
    RgbaImage Picture(int id)
    {
        const auto it = fPictures.find(id);
        if (it == fPictures.end()) {
            ADD_FAILURE() << "picture " << id << " is not in the lists";
            return RgbaImage();
        }
        std::string error;
        const auto made = fBook.Make(it->second.fRecipe, it->second.fWidth, it->second.fHeight, &error);
        EXPECT_TRUE(made.has_value()) << id << ": " << error;
        return made ? *made : RgbaImage();
    }
    // The colour most of a ship's opaque pixels in the box have (a plate's or an ink's not counted); none
    // (alpha 0) for a box with no ship.
    static Rgba ShipColour(const RgbaImage& img, int left, int top, int width, int height)
    {
        std::map<uint32_t, int> counts;
        for (int y = top; y < top + height && y < img.fHeight; ++y)
            for (int x = left; x < left + width && x < img.fWidth; ++x) {
                if (x < 0 || y < 0) continue;
                const Rgba p = img.At(x, y);
                if (p.a != 255 || (p.r == 226 && p.g == 206 && p.b == 150) || p == tools::draw::kInk) continue;
                ++counts[uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b];
            }
        uint32_t best = 0;
        int most = 0;
        for (const auto& [colour, count] : counts)
            if (count > most) best = colour, most = count;
        if (most < 200) return tools::draw::kClear;
        return Rgba{uint8_t(best >> 16), uint8_t(best >> 8), uint8_t(best), 255};
    }
    // The class's own ship, as every screen of the class draws it.
    Rgba ClassColour(int shipClass)
    {
        std::string error;
        const auto ship = fBook.Make("ship " + std::to_string(shipClass), 78, 43, &error);
        EXPECT_TRUE(ship.has_value()) << error;
        return ship ? ShipColour(*ship, 0, 0, 78, 43) : tools::draw::kClear;
    }

    tools::ArtSources fSources;
    const tools::PaletteMapper fMapper{ReadCommittedPalette()};
    tools::ArtBook fBook{fSources, fMapper};
    std::map<int, Listed> fPictures;
};

TEST_F(NavyPicturesTest, EachClassesShipIsTheSameOnTheFieldInTheBooksAndAtTheShipyard)
{
    std::map<uint32_t, int> seen;
    for (int c = 1; c < kShipClasses; ++c) {
        const Rgba own = ClassColour(c);
        ASSERT_EQ(own.a, 255) << "class " << c << " has a ship";
        const auto [at, fresh] = seen.emplace(uint32_t(own.r) << 16 | uint32_t(own.g) << 8 | own.b, c);
        ASSERT_TRUE(fresh) << "classes " << at->second << " and " << c << " look alike: the fixture tells nothing";
    }
    const RgbaImage field = Picture(kSeaShipSheet);
    const RgbaImage warships = Picture(kWarshipSheet);
    const RgbaImage merchants = Picture(kMerchantShipSheet);
    const RgbaImage shipyard = Picture(9807);
    ASSERT_EQ(kWarshipSheet, kShipSheetPicture) << "the book and the roster cut the same sheet";
    for (int c = 0; c < kShipClasses; ++c) {
        SCOPED_TRACE("ship class " + std::to_string(c));
        const Rgba own = ClassColour(c);
        if (const int type = SeaTypeOfShipClass(c); type >= 0) {
            // The field's ship of the class (both facings), the roster's unselected cell and the book's
            // selected one (its boxes are checked: one box width on).
            const int column = ShipSheetColumn(c);
            for (int facing = 0; facing < 2; ++facing)
                EXPECT_EQ(ShipColour(field, kFieldCell * type, kFieldCell * facing, kFieldCell, kFieldCell), own);
            EXPECT_EQ(ShipColour(warships, column, 0, kCellWidth, kCellHeight), own) << "the roster's cell";
            EXPECT_EQ(ShipColour(warships, column + kCellWidth, 0, kCellWidth, kCellHeight), own)
                << "the book's cell";
            EXPECT_NE(warships.At(column + kCellWidth + 20, 0), warships.At(column + 20, 0))
                << "the selected cell stands out from the unselected one";
        } else if (c > 0) {
            EXPECT_EQ(ShipColour(merchants, MerchantSheetX(c), 0, kCellWidth, kCellHeight), own)
                << "the raid book's cell";
        }
        if (c > 0)
            EXPECT_EQ(ShipColour(shipyard, kCellWidth * (c - 1), 0, kCellWidth, kCellHeight), own)
                << "the shipyard's cell";
    }
}

// The end pictures of a sea battle: the sea in the scene (blue over green), and none of the land
// battlefield's hex lines across it (rows 30 pixels apart, every 30th row drawn darker): the land's end
// pictures show open country without them too.
double Brightness(const RgbaImage& img, int y, int left, int right)
{
    double sum = 0;
    for (int x = left; x < right; ++x) sum += img.At(x, y).r + img.At(x, y).g + img.At(x, y).b;
    return sum / (right - left);
}

TEST_F(NavyPicturesTest, TheBattlesEndPicturesShowOpenSeaOrCountryWithoutTheFieldsHexes)
{
    const auto noHexLines = [](const RgbaImage& img, const std::string& what) {
        // Below the horizon and above the texts' ground, left of the ship and the standard: a hex line's
        // row would be about half as bright as the rows beside it.
        for (const int line : {120, 150}) {
            const double around = (Brightness(img, line - 3, 2, 34) + Brightness(img, line - 2, 2, 34) +
                                   Brightness(img, line + 2, 2, 34) + Brightness(img, line + 3, 2, 34)) / 4;
            EXPECT_GT(Brightness(img, line, 2, 34), 0.8 * around) << what << ": a hex line at row " << line;
        }
    };
    for (int power = 0; power < 7; ++power)
        for (const bool won : {true, false}) {
            SCOPED_TRACE(std::to_string(power) + (won ? " won" : " lost"));
            const int sea = TacSeaEndPicture(won, power);
            const RgbaImage img = Picture(sea);
            ASSERT_EQ(img.fWidth, 235);
            ASSERT_EQ(img.fHeight, 350);
            int blue = 0, pixels = 0;
            for (int y = 110; y < 158; ++y)
                for (const int x : {4, 8, 226, 230}) {
                    const Rgba p = img.At(x, y);
                    blue += p.b > p.g && p.b > p.r;
                    ++pixels;
                }
            EXPECT_GT(blue, pixels * 3 / 4) << "picture " << sea << " shows the sea";
            noHexLines(img, "picture " + std::to_string(sea));
            const int land = (won ? 3821 : 3835) + power;
            noHexLines(Picture(land), "picture " + std::to_string(land));
            EXPECT_NE(fPictures[sea].fRecipe, fPictures[land].fRecipe);
        }
}

} // namespace
