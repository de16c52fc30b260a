// The names a person gives a network game and its players, in the game's single-byte text: those every machine
// could show as they are typed are usable; empty or blank ones, those with line breaks, carriage returns, tabs,
// escapes or other control characters, and bytes the code page gives no character are refused, each with the
// entry of the text that says why. A name given as UTF-8 on the command line becomes the game's bytes.
#include <gtest/gtest.h>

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
        // As the window's text input gives them: one byte a letter.
        {"Latin letters beyond ASCII", "Jos\xe9 M\xfcller, \xc9t\xe9", NameFault::kUsable},
        {"the code page's signs below 0xA0", "\x80 \x8a\x9a \x93quoted\x94", NameFault::kUsable},
        {"a blank inside", " a ", NameFault::kUsable},
        {"empty", "", NameFault::kEmpty},
        {"blanks alone", "    ", NameFault::kEmpty},
        {"no-break spaces alone", " \xa0\xa0", NameFault::kEmpty},
        {"a line break", "one\ntwo", NameFault::kControl},
        {"a carriage return", "one\r", NameFault::kControl},
        {"a tab", "\tone", NameFault::kControl},
        {"an escape", "\x1b[31mred", NameFault::kControl},
        {"a zero byte", std::string("a\0b", 3), NameFault::kControl},
        {"a delete", "a\x7f", NameFault::kControl},
        {"undefined 0x81", "a\x81", NameFault::kNotText},
        {"undefined 0x8D", "\x8d" "a", NameFault::kNotText},
        {"undefined 0x8F", "a\x8f", NameFault::kNotText},
        {"undefined 0x90", "a\x90", NameFault::kNotText},
        {"undefined 0x9D", "a\x9d", NameFault::kNotText},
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
    EXPECT_EQ(NameFaultEntry(NameFault::kNotShown), 15);
}

// The command line speaks UTF-8: a name there becomes the game's bytes, and one the game could not show, or
// bytes that are no UTF-8, are refused before anything is hosted.
TEST(NameCheck, ANameGivenAsUtf8BecomesTheGamesBytes)
{
    struct Row {
        const char* what;
        std::string utf8;
        NameFault fault;
        std::string bytes; // the game's bytes when usable
    };
    const Row rows[] = {
        {"ASCII", "Evening", NameFault::kUsable, "Evening"},
        {"Latin letters", "Jos\xc3\xa9 M\xc3\xbcller", NameFault::kUsable, "Jos\xe9 M\xfcller"},
        {"the euro sign and curly quotes", "\xe2\x82\xac \xe2\x80\x9c" "A\xe2\x80\x9d", NameFault::kUsable,
         "\x80 \x93" "A\x94"},
        {"a letter the code page lacks", "\xc5\x81\xc3\xb3" "d\xc5\xba", NameFault::kNotShown, ""},
        {"a globe", "\xf0\x9f\x8c\x8d", NameFault::kNotShown, ""},
        {"a C1 control", "a\xc2\x85", NameFault::kNotShown, ""},
        {"a Latin-1 byte alone", "Jos\xe9", NameFault::kNotText, ""},
        {"a lead byte alone", "a\xc3", NameFault::kNotText, ""},
        {"an overlong slash", "\xc0\xaf", NameFault::kNotText, ""},
        {"a surrogate", "\xed\xa0\x80", NameFault::kNotText, ""},
        {"past U+10FFFF", "\xf4\x90\x80\x80", NameFault::kNotText, ""},
        {"a tab", "a\tb", NameFault::kControl, ""},
        {"a no-break space alone", "\xc2\xa0", NameFault::kEmpty, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string name;
        EXPECT_EQ(NameFromUtf8(row.utf8, name), row.fault);
        if (row.fault == NameFault::kUsable) EXPECT_EQ(name, row.bytes);
    }
}

// A game's name at the cut: the name given is cut to the letters a game's name holds first, then the blanks at
// the end of what is kept are taken off, and only then is the name checked, so a cut that lands after a blank
// keeps no blank, and whatever the cut drops (a letter the code page lacks, bytes that are no text) is never
// looked at. Before, a cut after a blank kept it (and named the game, and made its world, with it), and a
// letter the code page lacks after the 31st refused the whole name.
TEST(NameCheck, ANameIsCutThenTrimmedThenChecked)
{
    const std::string a10 = "Abcdefghij", k10 = "Klmnopqrst";
    struct Row {
        const char* what;
        std::string given; // the game's bytes (typed) or UTF-8 (the command line)
        NameFault fault;
        std::string kept;  // the game's name, when usable
        bool cut;          // the name given was longer than a game's name
    };
    const Row typedRows[] = {
        {"a short name keeps its letters", "Evening", NameFault::kUsable, "Evening", false},
        {"blanks at the end of a short name", "Evening \xa0 ", NameFault::kUsable, "Evening", false},
        {"a blank inside stays", " Evening Game", NameFault::kUsable, " Evening Game", false},
        {"a cut that lands on a blank", a10 + " " + k10 + " Uvwxyzab Cdef", NameFault::kUsable,
         a10 + " " + k10 + " Uvwxyzab", true},
        {"a cut after two blanks", a10 + " " + k10 + " Uvwxyza  Cdef", NameFault::kUsable,
         a10 + " " + k10 + " Uvwxyza", true},
        {"a cut after a no-break space", a10 + " " + k10 + " Uvwxyzab\xa0" "Cdef", NameFault::kUsable,
         a10 + " " + k10 + " Uvwxyzab", true},
        {"a cut that drops a control character", std::string(31, 'e') + "\t", NameFault::kUsable,
         std::string(31, 'e'), true},
        {"a cut that drops an undefined byte", std::string(31, 'e') + "\x81", NameFault::kUsable,
         std::string(31, 'e'), true},
        {"blanks alone up to the cut", std::string(31, ' ') + "Evening", NameFault::kEmpty, "", true},
        {"an undefined byte before the cut", std::string(30, 'e') + "\x81" "e", NameFault::kNotText, "", true},
    };
    for (const Row& row : typedRows) {
        SCOPED_TRACE(row.what);
        const std::string name = GameNameOf(row.given);
        EXPECT_EQ(CheckTypedName(name), row.fault);
        if (row.fault == NameFault::kUsable) EXPECT_EQ(name, row.kept);
    }

    const Row utf8Rows[] = {
        {"a short name", "Evening", NameFault::kUsable, "Evening", false},
        {"31 letters, one accented at the 31st", std::string(30, 'a') + "\xc3\xa9", NameFault::kUsable,
         std::string(30, 'a') + "\xe9", false},
        {"an accented letter at the 32nd, cut", std::string(31, 'a') + "\xc3\xa9", NameFault::kUsable,
         std::string(31, 'a'), true},
        {"a letter the code page lacks after the 31st", std::string(31, 'a') + "\xc5\x81" "x", NameFault::kUsable,
         std::string(31, 'a'), true},
        {"bytes that are no text after the 31st", std::string(31, 'a') + "\xff", NameFault::kUsable,
         std::string(31, 'a'), true},
        {"a cut that lands on a blank", a10 + " " + k10 + " Uvwxyzab Cdef", NameFault::kUsable,
         a10 + " " + k10 + " Uvwxyzab", true},
        {"a cut after a no-break space", a10 + " " + k10 + " Uvwxyzab\xc2\xa0" "Cdef", NameFault::kUsable,
         a10 + " " + k10 + " Uvwxyzab", true},
        {"blanks at the end of a short name", "Evening  ", NameFault::kUsable, "Evening", false},
        {"a letter the code page lacks before the cut", std::string(30, 'a') + "\xc5\x81" "x", NameFault::kNotShown,
         "", true},
        {"blanks alone up to the cut", std::string(31, ' ') + "Evening", NameFault::kEmpty, "", true},
    };
    for (const Row& row : utf8Rows) {
        SCOPED_TRACE(row.what);
        std::string name;
        bool cut = !row.cut;
        EXPECT_EQ(GameNameFromUtf8(row.given, name, cut), row.fault);
        EXPECT_EQ(cut, row.cut);
        if (row.fault == NameFault::kUsable) EXPECT_EQ(name, row.kept);
    }
}

} // namespace
