// The battlefields of the default data set: each source converts to a file the land battle takes whole,
// leaves both deployment zones room at every field width, and is built into the table module and Data/
// under the name the battle opens; bad sources are refused with their place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "military/UArmyBattle.h"
#include "oslayer/ResMod.h"
#include "tools/DataSet.h"

namespace {

namespace fs = std::filesystem;

// Reads the source of battlefield n, counted from 1, in binary so that its line ends reach the
// converter unchanged. A file that cannot be opened gives an empty string and no error here, so a
// gap in the numbering has to show up in the caller's checks.
std::string ReadSource(int n)
{
    std::ifstream in(std::string(TV_SOURCE_DIR) + "/data/battlefields/" + std::to_string(n) + ".txt",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BattlefieldData, EverySourceMakesAWholeFileWithRoomInBothZones)
{
    for (int n = 1; n <= kBattlefieldTypes; ++n) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(tools::ConvertBattlefield(ReadSource(n), "b", bytes, &error)) << n << ": " << error;
        ASSERT_EQ(bytes.size(), size_t(kBattlefieldFileSize));
        BattlefieldTerrain terrain{};
        ASSERT_TRUE(ParseBattlefieldFile(bytes, terrain, error)) << n << ": " << error;
        // The sources count from 1 and BattlefieldFileName from 0, so source 1 is index 0 and must
        // be named data/001.tab. The fixed 00 makes a three-digit name only while n has one digit.
        EXPECT_EQ(BattlefieldFileName(n - 1), "data/00" + std::to_string(n) + ".tab");
        // At every field width: the attacker's columns 3-5 and the defender's W - 5 to W - 3, rows 1-14,
        // hold at least 30 of their 42 hexes passable.
        for (int w = kTacMinFieldWidth; w <= kTacMaxFieldWidth; ++w) {
            // A narrower field uses the right-hand end of each stored row. With a width 2 less
            // than the row length, skip is 2 and the attacker's columns 3 to 5 are read at offsets
            // 5 to 7 of the row.
            const int skip = kTacLandRowLength - w;
            int attacker = 0, defender = 0;
            for (int row = 1; row < kTacLandRows; ++row) {
                for (int c = 3; c <= 5; ++c)
                    attacker += terrain[size_t(row * kTacLandRowLength + skip + c)] != kTacImpassable;
                for (int c = w - 5; c <= w - 3; ++c)
                    defender += terrain[size_t(row * kTacLandRowLength + skip + c)] != kTacImpassable;
            }
            EXPECT_GE(attacker, 30) << n << " width " << w;
            EXPECT_GE(defender, 30) << n << " width " << w;
        }
    }
}

TEST(BattlefieldData, BadSourcesAreRefusedWithTheirPlace)
{
    const std::string row(29, '0');
    // Each row is 29 cells and a line end, 30 characters, so cutting the text at 14 * 30 leaves
    // exactly 14 whole rows.
    std::string rows;
    for (int i = 0; i < 15; ++i) rows += row + "\n";
    struct Case {
        std::string text;
        const char* mention;
    };
    // The last three texts put one bad row before 15 good ones. They hold 16 rows as well, yet the
    // bad row is what must be reported. The comment line counts towards the place, which is why
    // the short row after it is expected at b:2.
    const Case cases[] = {
        {rows.substr(0, 14 * 30), "14 rows"},
        {rows + row + "\n", "more than 15 rows"},
        {"# a comment\n" + row.substr(1) + "\n" + rows, "b:2: a row holds 29"},
        {row.substr(0, 28) + "5\n" + rows, "'5' is no terrain"},
        {row.substr(0, 28) + "x\n" + rows, "'x' is no terrain"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(tools::ConvertBattlefield(c.text, "b", out, &error)) << c.mention;
        EXPECT_NE(error.find(c.mention), std::string::npos) << error;
    }
    std::vector<uint8_t> out;
    std::string error;
    // The carriage returns must not count as cells: each row is 28 ones and a 4, so cell 28 is the
    // 4 and byte 29 is already the separator.
    std::string crlf = "# comment\r\n";
    for (int i = 0; i < 15; ++i) crlf += std::string(28, '1') + "4\r\n";
    ASSERT_TRUE(tools::ConvertBattlefield(crlf, "b", out, &error)) << error;
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[28], 4);
    EXPECT_EQ(out[29], 0) << "the separator";
}

TEST(BattlefieldData, TheDataSetHoldsTheFilesWhereTheBattleLooks)
{
    const fs::path folder = fs::temp_directory_path() / ("tv_battlefields_" + std::to_string(::getpid()));
    // A failed ASSERT leaves the test before the removal at its end, so a folder from an earlier
    // run with the same process id may still be here.
    fs::remove_all(folder);
    tools::BuildOptions o;
    o.fSources = std::string(TV_SOURCE_DIR) + "/data";
    o.fOut = (folder / "game").string();
    o.fFontFolder = (folder / "fonts").string();
    // Small dummy files take the place of the fonts, so the build does not depend on those
    // installed on the machine. Each stream is a temporary, closed at the end of its statement and
    // so written out before the build starts.
    for (const tools::FontSource& f : tools::kFontSources) {
        fs::create_directories((folder / "fonts" / f.fSystemPath).parent_path());
        std::ofstream(folder / "fonts" / f.fSystemPath) << "font";
    }
    std::string error;
    ASSERT_TRUE(tools::BuildDataSet(o, nullptr, &error)) << error;
    os::ResModule language;
    ASSERT_TRUE(language.LoadFile((folder / "game" / "Data" / "English.irg").string(), &error)) << error;
    // The table module's path comes from the language module's own string and is taken relative to
    // the game folder, so this also checks that the string leads to a module that loads.
    std::string tables;
    ASSERT_TRUE(language.GetString(tools::kLangTableModule, tables));
    os::ResModule module;
    ASSERT_TRUE(module.LoadFile((folder / "game" / tables).string(), &error)) << error;
    for (int n = 1; n <= kBattlefieldTypes; ++n) {
        const std::string name = BattlefieldFileName(n - 1);
        const auto bytes = module.FindData(os::ResKey::Name("TABLE"), os::ResKey::Name(name));
        EXPECT_EQ(bytes.size(), size_t(kBattlefieldFileSize)) << name;
        // The loose file is checked besides the module's entry. If it is missing, file_size
        // throws, which fails the test.
        EXPECT_EQ(fs::file_size(folder / "game" / "Data" / ("00" + std::to_string(n) + ".tab")),
                  uintmax_t(kBattlefieldFileSize));
    }
    fs::remove_all(folder);
}

} // namespace
