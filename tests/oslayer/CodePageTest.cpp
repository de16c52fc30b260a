// The game's code page against Unicode: every byte has its character and back, UTF-8 text becomes the game's
// bytes where the code page holds each character, and the game's bytes read as UTF-8 for the terminal and logs.
#include "oslayer/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePageTest, EveryByteRoundTripsThroughUnicodeAndUtf8)
{
    std::string all;
    for (int b = 1; b < 256; ++b) {
        const auto byte = uint8_t(b);
        EXPECT_EQ(os::Cp1252ByteOf(os::Cp1252CodePoint(byte)), b) << b;
        all.push_back(char(byte));
    }
    std::string back;
    EXPECT_EQ(os::Utf8ToCp1252(os::Cp1252ToUtf8(all), back), os::Utf8Conversion::kDone);
    EXPECT_EQ(back, all);
    EXPECT_EQ(os::Cp1252ToUtf8("Jos\xe9 \x80"), "Jos\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(os::Cp1252CodePoint(0x9C), 0x0153u); // oe
    EXPECT_EQ(os::Cp1252ByteOf(0x0141), -1);       // L with stroke: not in the code page
    EXPECT_EQ(os::Cp1252ByteOf(0x80), -1);         // the C1 control whose byte is the euro sign
    for (const uint8_t undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_FALSE(os::IsCp1252Assigned(undefined));
    EXPECT_TRUE(os::IsCp1252Assigned(0x80));
    EXPECT_TRUE(os::IsCp1252Assigned(0xFF));
}

TEST(CodePageTest, Utf8ThatIsNoTextOrNotInTheCodePageIsTold)
{
    std::string out;
    EXPECT_EQ(os::Utf8ToCp1252("Ab\xc3", out), os::Utf8Conversion::kNotUtf8);
    EXPECT_EQ(out, "Ab"); // what came before the fault
    EXPECT_EQ(os::Utf8ToCp1252("\xc0\xaf", out), os::Utf8Conversion::kNotUtf8);
    EXPECT_EQ(os::Utf8ToCp1252("\xe4\xb8\xad", out), os::Utf8Conversion::kNotInCodePage);
    uint32_t code = 0;
    EXPECT_EQ(os::Utf8CharacterAt("\xe2\x82\xac", 0, code), 3u);
    EXPECT_EQ(code, 0x20ACu);
    EXPECT_EQ(os::Utf8CharacterAt("\xffz", 0, code), 1u);
    EXPECT_EQ(code, 0xFFFDu);
}

} // namespace
