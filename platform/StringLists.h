// Every string list the game reads, with the entries it asks for: the one register the data-set check
// (tools/check-strings) holds the string module against, so a text the game asks for is never missing.
#pragma once

#include <cstdint>
#include <span>

// A run of entries of one string list. Entries are numbered as the string module stores them (string
// list x 100 + entry); the game-state manager's items count from 0, so its item n is entry n + 1.
struct StringListUse {
    int32_t fList;
    int32_t fFirstEntry;
    int32_t fLastEntry;
    const char* fWhat; // who asks and for what
};

// The whole register, in list order. A list the code reads must be here (a test scans the sources
// for list numbers and holds them against it).
std::span<const StringListUse> StringListUses();

// Whether the register names this list at all.
bool IsRegisteredStringList(int32_t list);
