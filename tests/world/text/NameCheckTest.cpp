// The names a person gives a network game and its players: those every machine could show as they are typed
// are usable; empty or blank ones, those with line breaks, carriage returns, tabs, escapes or other control
// characters, and bytes that are no UTF-8 text are refused, each with the entry of the text that says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "world/text/NameCheck.h"

namespace {

TEST(NameCheck, EachFaultOfATypedNameIsFoundAndNamed)
{
    struct Row {
        const char* what;
        std::string name;
        NameFault fault;
    };
    const Row rows[] = {
        {"a plain name", "Evening Game", NameFault::kUsable},
        {"signs and figures", "Game #2 (1815)", NameFault::kUsable},
        {"letters beyond ASCII", "\xc3\x89t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8c\x8d", NameFault::kUsable},
        {"a blank inside", " a ", NameFault::kUsable},
        {"empty", "", NameFault::kEmpty},
        {"blanks alone", "    ", NameFault::kEmpty},
        {"a line break", "one\ntwo", NameFault::kControl},
        {"a carriage return", "one\r", NameFault::kControl},
        {"a tab", "\tone", NameFault::kControl},
        {"an escape", "\x1b[31mred", NameFault::kControl},
        {"a zero byte", std::string("a\0b", 3), NameFault::kControl},
        {"a delete", "a\x7f", NameFault::kControl},
        {"a C1 control", "a\xc2\x9b", NameFault::kControl},
        {"a stray continuation byte", "a\x80", NameFault::kNotText},
        {"a lead byte alone", "a\xc3", NameFault::kNotText},
        {"a sequence cut by another", "a\xe2\x82z", NameFault::kNotText},
        {"an overlong slash", "\xc0\xaf", NameFault::kNotText},
        {"an overlong three-byte form", "\xe0\x80\xaf", NameFault::kNotText},
        {"a surrogate", "\xed\xa0\x80", NameFault::kNotText},
        {"past U+10FFFF", "\xf4\x90\x80\x80", NameFault::kNotText},
        {"a byte no UTF-8 has", "\xfe", NameFault::kNotText},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(CheckTypedName(row.name), row.fault);
        // Without a language a stored name is checked whole.
        EXPECT_EQ(CheckStoredName(row.name), row.fault);
    }
    EXPECT_EQ(NameFaultEntry(NameFault::kUsable), 0);
    EXPECT_EQ(NameFaultEntry(NameFault::kEmpty), 12);
    EXPECT_EQ(NameFaultEntry(NameFault::kControl), 13);
    EXPECT_EQ(NameFaultEntry(NameFault::kNotText), 14);
}

// A name cut to its field's length keeps whole characters: the cut never leaves bytes that are no text.
TEST(NameCheck, ACutNameEndsWhereACharacterEnds)
{
    const std::string name = "Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln"; // "Grüße aus Köln"
    for (size_t bytes = 0; bytes <= name.size() + 2; ++bytes) {
        SCOPED_TRACE(bytes);
        const std::string cut = CutAtCharacter(name, bytes);
        EXPECT_LE(cut.size(), bytes);
        EXPECT_EQ(name.compare(0, cut.size(), cut), 0);
        EXPECT_GE(cut.size() + 1, std::min(bytes, name.size())); // at most one byte short of a two-byte letter
        if (!cut.empty()) EXPECT_NE(CheckTypedName(cut), NameFault::kNotText);
    }
    EXPECT_EQ(CutAtCharacter(name, 3), "Gr");
    EXPECT_EQ(CutAtCharacter(name, 4), "Gr\xc3\xbc");
}

} // namespace
