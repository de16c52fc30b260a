// The data set installs the language's grammar table as Data/preplut.<the language's code>.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/DataSet.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored, so two results compare equal only for identical
// contents; a file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GrammarDataSet, TheEnglishTableIsInstalledUnderTheLanguageCode)
{
    const fs::path folder =
        fs::temp_directory_path() /
        ("tv_grammar_dataset_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A failed ASSERT returns before the removal at the end, so a folder left under the same name
    // is cleared first.
    fs::remove_all(folder);
    tools::BuildOptions o;
    o.fSources = std::string(TV_SOURCE_DIR) + "/data";
    o.fOut = (folder / "game").string();
    o.fFontFolder = (folder / "fonts").string();
    for (const tools::FontSource& f : tools::kFontSources) {
        // An ofstream creates no directories, so each font's parent folders must exist before its
        // short text is written.
        fs::create_directories((folder / "fonts" / f.fSystemPath).parent_path());
        std::ofstream(folder / "fonts" / f.fSystemPath) << "font " << f.fGameName;
    }
    std::string error;
    ASSERT_TRUE(tools::BuildDataSet(o, nullptr, &error)) << error;
    const fs::path table = folder / "game" / "Data" / "preplut.ENG";
    // Checked before reading, because ReadAll gives a missing table as empty text instead of
    // failing.
    ASSERT_TRUE(fs::is_regular_file(table));
    EXPECT_EQ(ReadAll(table), ReadAll(fs::path(TV_SOURCE_DIR) / "data" / "grammar" / "preplut.eng"));
    fs::remove_all(folder);
}

} // namespace
