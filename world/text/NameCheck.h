// Whether a name a person gives to a network game (the game's own, a player's) can be used. Such a name is
// shown as it was given on every machine, in the game's single-byte text: it may not be empty (blanks alone
// count as empty), nor hold a line break, a carriage return, a tab, an escape or any other control character,
// nor a byte the game's code page gives no character. The entry field and the command line refuse such a name
// where it is typed, and the host refuses it in a player's claim of a seat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class NameFault : uint8_t { kUsable, kEmpty, kControl, kNotText, kNotShown };

// A name as it is typed and shown (the game's bytes).
NameFault CheckTypedName(std::string_view shown);
// A name as it is stored, a class letter before it where the language gives one: checked as it is shown.
NameFault CheckStoredName(std::string_view stored);
// A name given as UTF-8 (on the command line) turned into the game's bytes in `name` and checked: bytes that
// are no UTF-8 are kNotText, a character the game's code page lacks is kNotShown.
NameFault NameFromUtf8(std::string_view utf8, std::string& name);

// A name cut to the letters it holds (the game's text has one byte a letter, so no letter is split), then the
// blanks (spaces and no-break spaces) at its end taken off: a cut that lands after a blank keeps no blank.
std::string CutName(std::string_view text, size_t letters);

// The most letters a network game's name holds: the session lists the game by a name of at most 31, every
// machine shows it in the lounge, and a game hosted from the command line makes its world from it (a world's
// name holds 32). The game's name is CutName of the name given to 31 letters.
constexpr size_t kMaxGameNameLetters = 31;
std::string GameNameOf(std::string_view typed);
// A game's name given as UTF-8 (on the command line): cut to its first kMaxGameNameLetters letters, turned
// into the game's bytes, the blanks at its end taken off, and then checked (what the cut dropped is never
// looked at). `cut` says whether the name given was longer than the name kept holds.
NameFault GameNameFromUtf8(std::string_view utf8, std::string& name, bool& cut);

// The string list and entry of the text that tells the person why the name was refused (0 for a usable name).
constexpr int32_t kListNameRefusals = 10073;
int32_t NameFaultEntry(NameFault fault);
