// The settings key as a file: values survive a new key object, the C switch's deletion takes "Settings"
// alone.
#include "oslayer/Settings.h"

#include "oslayer/Fs.h"
#include "tests/support/PipeRescuer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <unistd.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tv_settings_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        fRoot = pattern;
        os::SetSettingsRoot(fRoot);
    }
    void TearDown() override
    {
        os::SetSettingsRoot("");
        std::system(("rm -rf '" + fRoot + "'").c_str());
    }
    std::string fRoot;
};

TEST_F(SettingsTest, ValuesSurviveANewKeyAndNamesIgnoreCase)
{
    {
        os::SettingsKey key("Orvane", "Talvorensia");
        EXPECT_EQ(key.GetInt("AutoRes", 666), 666);
        EXPECT_EQ(key.GetString("Language", ""), "");
        EXPECT_TRUE(key.SetString("Language", "ENGLISH"));
        EXPECT_TRUE(key.SetInt("AutoRes", 1));
        EXPECT_TRUE(key.SetInt("Pref3", -5));
        EXPECT_TRUE(key.SetString("PlayerName", "line one\nback\\slash = x\r"));
        EXPECT_TRUE(key.SetInt("autores", 0)); // the same value under another case
    }
    EXPECT_TRUE(os::FileExists(fRoot + "/Orvane/Talvorensia/Settings"));
    os::SettingsKey again("Orvane", "Talvorensia");
    EXPECT_EQ(again.GetString("language", "?"), "ENGLISH");
    EXPECT_EQ(again.GetInt("AutoRes", 666), 0);
    EXPECT_EQ(again.GetInt("Pref3", 0), -5);
    EXPECT_EQ(again.GetString("PlayerName", ""), "line one\nback\\slash = x\r");
    EXPECT_EQ(again.fValues.size(), 4u);
    // A text where a number is wanted reads as 0, as the profile functions read it.
    EXPECT_EQ(again.GetInt("Language", 7), 0);
}

TEST_F(SettingsTest, DeletingTakesTheSettingsFileAloneAndToleratesMissingKeys)
{
    os::SettingsKey missing("Orvane", "Talvorensia");
    missing.DeleteSettings(); // neither folder exists: nothing happens
    EXPECT_FALSE(os::DirectoryExists(fRoot + "/Orvane"));

    os::SettingsKey key("Orvane", "Talvorensia");
    ASSERT_TRUE(key.SetString("Language", "ENGLISH"));
    ASSERT_TRUE(os::WriteWholeFile(fRoot + "/Orvane/Talvorensia/Other", std::span<const uint8_t>()));
    key.DeleteSettings();
    EXPECT_FALSE(os::FileExists(fRoot + "/Orvane/Talvorensia/Settings"));
    EXPECT_TRUE(os::FileExists(fRoot + "/Orvane/Talvorensia/Other"));
    EXPECT_EQ(key.GetString("Language", "none"), "none");
    os::SettingsKey fresh("Orvane", "Talvorensia");
    EXPECT_EQ(fresh.GetString("Language", "none"), "none");
}

TEST_F(SettingsTest, DamagedLinesAreSkippedAndEscapesRoundTrip)
{
    ASSERT_TRUE(os::MakeDirectories(fRoot + "/Orvane/Talvorensia"));
    const std::string text =
        "no equals sign\n=empty name\n#Language=X\nAutoRes=12abc\nLanguage=A\nlanguage=B\r\n"
        "Tail=\\";
    ASSERT_TRUE(os::WriteWholeFile(
        fRoot + "/Orvane/Talvorensia/Settings",
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    os::SettingsKey key("Orvane", "Talvorensia");
    EXPECT_EQ(key.GetInt("AutoRes", 666), 12);
    EXPECT_EQ(key.GetString("Language", ""), "B");
    EXPECT_EQ(key.GetString("Tail", "?"), "\\");
    EXPECT_EQ(key.fValues.size(), 3u);
    for (const std::string s : {"", "a\\", "\\n", "x\ny\rz", "\\\\\\"})
        EXPECT_EQ(os::UnescapeSettingValue(os::EscapeSettingValue(s)), s);
}

TEST_F(SettingsTest, AHugeFileKeepsEverySettingItHoldsAndLosesNoneOnTheNextWrite)
{
    ASSERT_TRUE(os::MakeDirectories(fRoot + "/Orvane/Talvorensia"));
    const std::string path = fRoot + "/Orvane/Talvorensia/Settings";
    // Settings before and after megabytes of what is no setting: a value line far too long, then many
    // comment lines, then a later line of a name that was set before.
    std::string text = "Language=ENGLISH\nPref3=7\nJunk=" + std::string(3 << 20, 'j') + "\nAfterJunk=1\n";
    for (int i = 0; i < 40000; ++i) text += "# padding line " + std::to_string(i) + "\n";
    text += "AutoRes=1\npref3=8";
    ASSERT_GT(text.size(), size_t(3) << 20); // megabytes: far beyond any settings file the game writes
    ASSERT_TRUE(os::WriteWholeFile(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    {
        os::SettingsKey key("Orvane", "Talvorensia");
        EXPECT_EQ(key.GetString("Language", ""), "ENGLISH");
        EXPECT_EQ(key.GetInt("AutoRes", 666), 1);
        EXPECT_EQ(key.GetInt("AfterJunk", 0), 1);
        EXPECT_EQ(key.GetInt("Pref3", 0), 8);             // the later line wins
        EXPECT_EQ(key.GetString("Junk", "none"), "none"); // no value the game writes is that long
        EXPECT_TRUE(key.SetInt("Pref0", 4));
    }
    EXPECT_LT(os::FileSize(path), 1024);
    os::SettingsKey again("Orvane", "Talvorensia");
    EXPECT_EQ(again.GetString("Language", ""), "ENGLISH");
    EXPECT_EQ(again.GetInt("AutoRes", 666), 1);
    EXPECT_EQ(again.GetInt("pref3", 0), 8);
    EXPECT_EQ(again.GetInt("Pref0", 0), 4);
    EXPECT_EQ(again.fValues.size(), 5u);
}

TEST_F(SettingsTest, LinesReadInPiecesOfAnySizeGiveTheSameValues)
{
    const std::string text = "a=1\r\nB=two\n#c=3\n=x\nnone\nA=4\n" + std::string(5000, 'x') + "=long\nlast=5";
    std::map<std::string, std::string> whole;
    {
        os::SettingsParser parser;
        parser.Feed(text);
        whole = parser.Finish();
    }
    EXPECT_EQ(whole, (std::map<std::string, std::string>{{"A", "4"}, {"B", "two"}, {"last", "5"}}));
    for (size_t piece : {size_t(1), size_t(2), size_t(7), size_t(4096)}) {
        os::SettingsParser parser;
        for (size_t at = 0; at < text.size(); at += piece)
            parser.Feed(std::string_view(text).substr(at, piece));
        EXPECT_EQ(parser.Finish(), whole) << piece;
    }
    // Past the number of names a file can hold, new names are passed over; those held still change.
    std::string many;
    for (size_t i = 0; i < os::SettingsParser::kMaxNames + 10; ++i) many += "n" + std::to_string(i) + "=v\n";
    many += "N0=changed\n";
    os::SettingsParser parser;
    parser.Feed(many);
    const auto values = parser.Finish();
    EXPECT_EQ(values.size(), os::SettingsParser::kMaxNames);
    EXPECT_EQ(values.at("N0"), "changed");
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    ASSERT_TRUE(os::MakeDirectories(fRoot + "/Orvane/Talvorensia"));
    const std::string path = fRoot + "/Orvane/Talvorensia/Settings";
    {
        // A pipe where the file belongs: nothing waits on it, and it stays what it is.
        testpipe::PipeRescuer pipe(path);
        ASSERT_TRUE(pipe.Made());
        os::SettingsKey key("Orvane", "Talvorensia");
        EXPECT_EQ(key.GetInt("AutoRes", 666), 666);
        EXPECT_FALSE(key.SetInt("AutoRes", 1));
        EXPECT_EQ(key.GetInt("AutoRes", 666), 1); // kept in memory for this run
        EXPECT_FALSE(os::FileExists(path));
        EXPECT_FALSE(pipe.Stop());
    }
    // A file the user cannot read (root reads everything, so only where the test does not run as root).
    if (::geteuid() != 0) {
        const std::string text = "Language=ENGLISH\n";
        ASSERT_TRUE(os::WriteWholeFile(
            path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        os::SettingsKey key("Orvane", "Talvorensia");
        EXPECT_FALSE(key.SetInt("AutoRes", 1));
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(os::SettingsKey("Orvane", "Talvorensia").GetString("Language", ""), "ENGLISH");
    }
}

struct OversizeCase {
    const char* what;
    int64_t size; // the file's size: a setting line, then a hole of zeros
    bool read;    // its settings are taken
};

const OversizeCase kOversizeCases[] = {
    {"at the limit", os::SettingsKey::kMaxFileBytes, true},
    {"one byte past the limit", os::SettingsKey::kMaxFileBytes + 1, false},
    {"a gigabyte", int64_t(1) << 30, false},
};

TEST_F(SettingsTest, AFileTooLargeForSettingsIsNotReadAndKeptAsItIs)
{
    ASSERT_TRUE(os::MakeDirectories(fRoot + "/Orvane/Talvorensia"));
    const std::string path = fRoot + "/Orvane/Talvorensia/Settings";
    const std::string text = "Language=ENGLISH\n";
    for (const OversizeCase& c : kOversizeCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(os::WriteWholeFile(
            path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
        ASSERT_EQ(::truncate(path.c_str(), c.size), 0); // sparse: made at once, whatever its size
        os::SettingsKey key("Orvane", "Talvorensia");
        EXPECT_EQ(key.GetString("Language", "none"), c.read ? "ENGLISH" : "none");
        EXPECT_EQ(key.fKeepFile, !c.read);
        if (c.read) continue;
        // A change is kept for this run only; the file stays whole, its setting in its place.
        EXPECT_FALSE(key.SetInt("AutoRes", 1));
        EXPECT_EQ(key.GetInt("AutoRes", 666), 1);
        EXPECT_EQ(os::FileSize(path), c.size);
        std::string head(text.size(), '\0');
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::fread(head.data(), 1, head.size(), file), head.size());
        std::fclose(file);
        EXPECT_EQ(head, text);
    }
}

TEST(SettingsRootTest, FollowsTheEnvironmentUnlessOverridden)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    os::SetSettingsRoot("");
    EXPECT_EQ(os::SettingsRoot(), "/tmp/xdg-test");
    os::SetSettingsRoot("/elsewhere");
    EXPECT_EQ(os::SettingsRoot(), "/elsewhere");
    EXPECT_EQ(os::SettingsKey("Orvane", "Talvorensia").FilePath(), "/elsewhere/Orvane/Talvorensia/Settings");
    os::SetSettingsRoot("");
    if (saved)
        ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
