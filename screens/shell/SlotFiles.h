// The saved-game slot files: their names under "Save/", and saving the running game into a slot (the
// turn engine's autosave among the callers). The load/save screen that lists the slots uses the same names.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "world/savedgame/USavedGame.h"

constexpr int32_t kNumSaveSlots = 8;        // slots 0-7, the player's own saves
constexpr int32_t kQuietAutosaveSlot = 162; // the autosave file, not announced to other players
constexpr int32_t kListSaveTexts = 10072;   // entry 9: the autosave's title
constexpr int32_t kAutosaveTitleEntry = 9;
constexpr int32_t kUntitledSaveEntry = 46;  // an untitled save's title: [1] the power, [2] the season, [3] the year
constexpr int32_t kSlotGameIdUnreadable = -3; // ReadSlotGameId of a file without a game id

// "Save/" + prefix + the slot number (or "A" for the autosave slots 161 and 162) + ".tlv". A null prefix is
// "mult" in a network game and "slot" otherwise.
std::string MakeSlotPath(int32_t slot, const char* prefix);
// The network game id at offset 8 of a slot file; kSlotGameIdUnreadable when fewer than 12 bytes can be read.
int32_t ReadSlotGameId(const std::string& path);
// A slot file's head, read without loading the game. kUnusable: the file exists but is shorter than the head,
// is not a saved game of this game, or was written by a version this program cannot read, or a folder stands
// in the file's place; such a slot is shown as unusable, with the reason, and never offered for loading.
enum class SlotState { kMissing, kUsable, kUnusable };
// Why an unusable slot cannot be loaded.
enum class SlotFault { kNone, kCutShort, kNotOurs, kTooOld, kNewer, kFolder };
struct SlotHead {
    SlotState fState = SlotState::kMissing;
    SlotFault fFault = SlotFault::kNone;
    SavedGameHeaderRec fHeader;
    std::string Title() const;       // at most 31 characters, up to the first zero
    std::string CountryName() const; // at most 32 characters, up to the first zero
};
SlotHead ReadSlotHead(const std::string& path);
// The head from the bytes at the start of a file that is there (any number; the first
// kSavedGameHeaderSize are read): kUsable or kUnusable as above.
SlotHead ParseSlotHead(std::span<const uint8_t> bytes);

// Saves the running game into the slot's file through the asset manager. The autosave slot's title is the
// language's autosave title; a host's autosave goes into the numbered slot that already holds its game.
// The file is written beside the old one and renamed over it, so a failed save leaves the old file whole.
// False when nothing was saved.
bool SaveGameToSlot(int32_t slot, const char* prefix);
// Loads the game of a slot file; false when the file is missing or the saved-game reader refused it.
bool LoadGameFromSlot(int32_t slot, const char* prefix);
// On the host of a network game, after a save: the save flag, and the clients told to save their copies
// ('save' with the flag; a quiet save is not announced as one made on request).
void AnnounceNetworkSave(bool saved, bool announce);
// A title for a save the player left untitled: the power at the controls and the date ("Westmark, Spring
// 1816"), at most 31 characters.
std::string MakeUntitledSaveTitle();
// gSaveTitle = the title, cut to the 31 characters the head holds.
void SetSaveTitle(const std::string& title);
