// The settings key as a file: values survive a new key object, the C switch's deletion takes "Settings"
// alone.
#include "oslayer/Settings.h"

#include "oslayer/Fs.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
