// The saved-game file: its fixed header (shown by the load and save screens without loading the
// game), the order in which every manager and country writes itself, the refusals of old, foreign
// and damaged files, and the saved-game document the class-library document calls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "oslayer/Bytes.h"
#include "oslayer/Fs.h"
#include "platform/TObject.h"

class TStream;

// 'KLVO' stored as a little-endian 32-bit value: the file begins "OVLK".
constexpr uint32_t kSavedGameTag = os::MakeFourCC("KLVO");
constexpr int kSavedGameHeaderSize = 6560;
constexpr int kSaveTitleSize = 32;
constexpr int kPreviewSize = 6480;
constexpr int kHeaderNameSize = 32;

constexpr int kListLoadRefusals = 10039;   // item 7: not a saved game of this game; item 8: too old
constexpr int kRefusalNotOurs = 7;
constexpr int kRefusalTooOld = 8;
constexpr int kRefusalNewer = 73; // entry 74: made by a newer version of the game
constexpr int kRefusalNetworkSave = 55; // entry 56: a saved network game cannot be played alone
// A whole game is a few hundred kilobytes; a larger file is no saved game and is refused by its size
// before a byte of it is read.
constexpr uint64_t kMaxSavedGameSize = uint64_t(64) << 20;

constexpr int kListLoadErrors = 10072;     // item 15: the file is damaged
constexpr int kLoadErrorDamaged = 15;

struct SavedGameHeaderRec {
    uint32_t fTag = kSavedGameTag;
    int32_t fVersion = 0;
    int32_t fGameId = 0;                                 // the network game's identifier
    std::array<char, kSaveTitleSize> fTitle{};           // raw bytes; no terminator when full
    std::array<uint8_t, kPreviewSize> fPreview{};        // owner-or-zone byte of every tile
    int16_t fYearIndex = 0;                              // turn / 4
    int8_t fDifficulty = 0;
    int8_t fCurrentPower = -1;
    std::array<char, kHeaderNameSize> fCountryName{};    // the current power's display name
};

void PackSavedGameHeader(const SavedGameHeaderRec& header, uint8_t out[kSavedGameHeaderSize]);
// Reads the header from the first kSavedGameHeaderSize bytes; false when there are fewer.
bool UnpackSavedGameHeader(const uint8_t* bytes, size_t size, SavedGameHeaderRec& header);

// The save title the save screen fills in and a read copies back.
extern std::array<char, kSaveTitleSize> gSaveTitle;
// The application's language code, carried in the saved game (the game application object keeps it).
extern int32_t gGameLanguageCode;
// The network game's identifier (the multiplayer manager keeps it).
extern int32_t gMultiplayerGameId;

// Entries of the object order that other parts of the game fill in (the animator, the navy and army
// managers, the map views and the help manager). A part reads into a staging area of its own and
// makes it current only on Commit; Discard drops what a failed read left. Unset entries write and
// read nothing.
struct SavedGamePartHooks {
    void (*fWrite)(TStream& s) = nullptr;
    void (*fRead)(TStream& s) = nullptr;
    void (*fCommit)() = nullptr;
    void (*fDiscard)() = nullptr;
};
enum SavedGamePart { kPartAnimator, kPartNavy, kPartArmy, kPartMapViews, kPartHelp, kNumSavedGameParts };
extern SavedGamePartHooks gSavedGameParts[kNumSavedGameParts];
// Puts every entry back as the game has it: the animator's record installed, the others empty.
void ResetSavedGameParts();

enum class LoadResult {
    kLoaded,
    kRefusedTag,       // not "OVLK"
    kRefusedVersion,   // older than the oldest readable version
    kRefusedGame,      // a network client opening another game's file
    kDamaged,          // cut short, bytes out of range or an archive error
    kNoFile,           // the file could not be opened
    kRefusedNetwork,   // a saved network game opened as a game played alone (gSingleGameTakesNetworkSaves)
    kRefusedNewer,     // written by a newer version of the game than this program
};

// Writes the whole game: the header, then every object in the fixed order.
void WriteSavedGame(TStream& s);
// The same bytes, telling `partBegins` the name of each part ("header", "simulation", "ocean", "country 7" ...)
// just before its first byte, so a reader of the bytes can tell the parts apart.
void WriteSavedGame(TStream& s, const std::function<void(const std::string& part)>& partBegins);
// Reads a whole game. The objects are read into fresh managers and countries made for the purpose;
// only when everything was read are they swapped in for the running ones (which are freed). Any
// refusal or damage leaves the running game exactly as it was and shows its message.
LoadResult ReadSavedGame(TStream& s);

// The bytes of a saved game of the running game.
std::vector<uint8_t> MakeSavedGameBytes();
// The same into `out`, whose block is kept for the next save: a caller that saves again and again (a
// fuzz target, a check of every turn) writes into memory it already has.
void MakeSavedGameBytes(std::vector<uint8_t>& out);
// Whether the running game saves exactly `bytes`, compared as it is written: no copy of the game is made.
bool GameSavesAs(std::span<const uint8_t> bytes);
// The whole file at path: written beside the old one and renamed over it only when complete. On failure,
// `error` says so in the system's words and `why` in the terms a player is told.
bool SaveGameToFile(const std::string& path, std::string* error = nullptr, os::WriteFailure* why = nullptr);
// The bytes of the saved game at path, for a load: a file that is no plain file, is larger than any saved
// game or cannot be read shows the damaged-file message and gives false.
bool ReadSavedGameFile(const std::string& path, std::vector<uint8_t>& bytes);
LoadResult LoadGameFromFile(const std::string& path);
// The language's text of the message the reader shows for a refusal (empty for kLoaded), for where no
// message box is seen.
std::string LoadRefusalText(LoadResult result);
// The bytes are read where they are, without a copy.
LoadResult LoadGameFromBytes(std::span<const uint8_t> bytes);

// The saved-game document: the class-library document hands it the archive holder of the file.
class TKelvoFileBasedDocument : public TFileBasedDocument {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    LoadResult fLastResult = LoadResult::kLoaded;   // what the latest ReadDocument did

    void ReadDocument(TArchiveHolder& holder, int flag) override;
    void WriteDocument(TArchiveHolder& holder, int flag) override;
};
